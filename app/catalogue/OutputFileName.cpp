#include "app/catalogue/OutputFileName.h"

#include "platform/sys/TFileDoor.h"

#include <cctype>
#include <filesystem>
#include <vector>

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

bool SameNameIgnoringCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
        if (a != b && std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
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

TDiskEntryFunc DiskEntryExcept(std::vector<std::string> AFiles) {
    // Only a file already at the path can be an input, and only one of the
    // same name (by case too, for file systems that ignore it): those alone
    // are looked at, so the common case costs no call to the system.
    return [files = std::move(AFiles)](const std::string& APath) {
        const TDiskEntry entry = DiskEntry(APath);
        if (entry != TDiskEntry::File) return entry;
        const std::string_view name = LastName(APath);
        struct stat at {};
        bool looked = false;
        for (const std::string& file : files) {
            if (!SameNameIgnoringCase(LastName(file), name)) continue;
            if (!looked && lstat(APath.c_str(), &at) != 0) return entry;
            looked = true;
            // The input may lie on another mount: a hold there silences that
            // one, not the output folder's. One that does not answer may be
            // this very file, so the name is not taken as free.
            bool same = false;
            if (!TFileDoor::Visit(file, [&] {
                    struct stat st {};
                    same = stat(file.c_str(), &st) == 0 && st.st_dev == at.st_dev && st.st_ino == at.st_ino;
                }))
                return TDiskEntry::Other;
            if (same) return TDiskEntry::Other;
        }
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
