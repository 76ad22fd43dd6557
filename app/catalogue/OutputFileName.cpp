#include "app/catalogue/OutputFileName.h"

#include <filesystem>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxNumber = 10000;

// Two spellings of one path ("out//a.mp4", "out/./a.mp4") compare equal.
std::string Normal(std::string_view APath) {
    return std::filesystem::path(APath).lexically_normal().string();
}

// A last component that normalising leaves as it is.
bool PlainLastName(std::string_view AName) {
    return !AName.empty() && AName != "." && AName != "..";
}

std::string_view LastName(std::string_view APath) {
    const size_t slash = APath.rfind('/');
    return slash == std::string_view::npos ? APath : APath.substr(slash + 1);
}

// Normalising keeps a plain last component: paths whose plain last names
// differ are different. Every row's name is checked against every other row
// at the start of a run, so the common case costs no allocation.
bool SamePath(const std::string& APath, std::string_view ANormal, std::string_view ANormalName) {
    const std::string_view name = LastName(APath);
    if (name != ANormalName && PlainLastName(name) && PlainLastName(ANormalName)) return false;
    return Normal(APath) == ANormal;
}

std::string JoinPath(const std::string& AFolder, const std::string& AName) {
    if (AFolder.empty()) return AName;
    if (AFolder.back() == '/') return AFolder + AName;
    return AFolder + "/" + AName;
}

} // namespace

std::string FileNameOfPath(std::string_view APath) {
    const size_t slash = APath.rfind('/');
    return std::string(slash == std::string_view::npos ? APath : APath.substr(slash + 1));
}

std::string FileStem(std::string_view AFileName) {
    const size_t dot = AFileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(AFileName);
    return std::string(AFileName.substr(0, dot));
}

std::string FitFileName(std::string_view AStem, std::string_view ATail, std::size_t AMaxBytes) {
    std::string name(AStem);
    if (name.size() + ATail.size() > AMaxBytes && ATail.size() < AMaxBytes) {
        std::size_t end = AMaxBytes - ATail.size();
        // Back to the first byte of a character: continuation bytes are 10xxxxxx.
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        if (end > 0) name.resize(end);
    }
    return name + std::string(ATail);
}

std::size_t FileNameLimit(const std::string& AFolder) {
    const long limit = pathconf(AFolder.empty() ? "." : AFolder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

TDiskEntry DiskEntry(const std::string& APath) {
    struct stat st {};
    if (lstat(APath.c_str(), &st) != 0) return TDiskEntry::None;
    return S_ISREG(st.st_mode) ? TDiskEntry::File : TDiskEntry::Other;
}

TDiskEntryFunc DiskEntryExcept(std::span<const std::string> AFiles) {
    std::set<std::pair<dev_t, ino_t>> files;
    for (const std::string& file : AFiles) {
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.emplace(st.st_dev, st.st_ino);
    }
    return [files = std::move(files)](const std::string& APath) {
        const TDiskEntry entry = DiskEntry(APath);
        struct stat st {};
        if (entry == TDiskEntry::File && !files.empty() && lstat(APath.c_str(), &st) == 0 &&
            files.count({st.st_dev, st.st_ino}))
            return TDiskEntry::Other;
        return entry;
    };
}

std::string OutputFileName(const TOutputNameRequest& ARequest, const TDiskEntryFunc& AOnDisk,
                           std::span<const std::string> ATaken) {
    auto held = [&](const std::string& APath) {
        const std::string normal = Normal(APath);
        const std::string_view name = LastName(normal);
        for (const std::string& taken : ATaken)
            if (SamePath(taken, normal, name)) return true;
        return false;
    };
    const std::string own = FitFileName(ARequest.Stem, ARequest.Extension, ARequest.MaxNameBytes);
    auto free = [&](const std::string& AName) {
        const std::string path = JoinPath(ARequest.OutputFolder, AName);
        if (held(path)) return false;
        const TDiskEntry onDisk = AOnDisk(path);
        if (AName == own)
            return onDisk == TDiskEntry::None || (onDisk == TDiskEntry::File && !ARequest.Rename);
        return onDisk == TDiskEntry::None;
    };
    if (!ARequest.Current.empty() && free(ARequest.Current))
        return JoinPath(ARequest.OutputFolder, ARequest.Current);
    if (free(own)) return JoinPath(ARequest.OutputFolder, own);
    for (int n = 1; n <= MaxNumber; ++n) {
        const std::string candidate =
            FitFileName(ARequest.Stem, "_" + std::to_string(n) + ARequest.Extension, ARequest.MaxNameBytes);
        if (free(candidate)) return JoinPath(ARequest.OutputFolder, candidate);
    }
    return {};
}
