#include "app/conversion/PartialOutput.h"

#include "app/catalogue/OutputFileName.h"
#include "platform/sys/CommitNewFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view Prefix = ".duva-partial-";
// The longest file name the usual file systems take, in bytes.
constexpr std::size_t MaxNameBytes = 255;
constexpr std::size_t RunDigits = 16;

bool IsDigits(std::string_view AText) {
    if (AText.empty()) return false;
    for (char c : AText)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsRun(std::string_view AText) {
    if (AText.size() != RunDigits) return false;
    for (char c : AText)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string DrawRun() {
    uint64_t bits = 0;
    // getrandom never fails for 8 bytes once the pool is ready; the clock and
    // the process stand in should it.
    if (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits))
        bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 31 +
               static_cast<uint64_t>(getpid());
    char text[RunDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// This process's run and the serials it gave, drawn anew in a forked copy.
struct TRunNames {
    std::mutex Lock;
    pid_t Pid = 0;
    std::string Run;
    uint64_t Serial = 0;
};

TRunNames& RunNames() {
    static TRunNames names;
    std::lock_guard lock(names.Lock);
    if (names.Pid != getpid()) {
        names.Pid = getpid();
        names.Run = DrawRun();
        names.Serial = 0;
    }
    return names;
}

} // namespace

const std::string& ThisRun() {
    return RunNames().Run;
}

bool ProcessRunning(long APid) {
    if (APid <= 0) return true; // no process to ask: never taken as gone
    return kill(static_cast<pid_t>(APid), 0) == 0 || errno != ESRCH;
}

std::string PartialOutputName(const std::string& AFinalName) {
    TRunNames& names = RunNames();
    uint64_t serial = 0;
    {
        std::lock_guard lock(names.Lock);
        serial = names.Serial++;
    }
    const std::string head = std::string(Prefix) + names.Run + "-" + std::to_string(serial) + "-";
    if (head.size() + AFinalName.size() <= MaxNameBytes) return head + AFinalName;
    const std::size_t dot = AFinalName.rfind('.');
    const std::string extension =
        dot != std::string::npos && AFinalName.size() - dot <= 16 ? AFinalName.substr(dot) : std::string();
    const std::string stem = AFinalName.substr(0, AFinalName.size() - extension.size());
    return head + FitFileName(stem, extension, MaxNameBytes - head.size());
}

std::optional<TPartialName> ParsePartialOutputName(std::string_view AName) {
    if (!AName.starts_with(Prefix)) return std::nullopt;
    const std::string_view rest = AName.substr(Prefix.size());
    const std::size_t ownerEnd = rest.find('-');
    if (ownerEnd == std::string_view::npos) return std::nullopt;
    const std::string_view owner = rest.substr(0, ownerEnd);
    TPartialName parts;
    if (IsRun(owner))
        parts.Run = std::string(owner);
    else if (IsDigits(owner) && owner.size() <= 9)
        parts.Pid = std::stol(std::string(owner));
    else
        return std::nullopt;
    const std::string_view afterOwner = rest.substr(ownerEnd + 1);
    const std::size_t serialEnd = afterOwner.find('-');
    if (serialEnd == std::string_view::npos || serialEnd > 20 || !IsDigits(afterOwner.substr(0, serialEnd)) ||
        serialEnd + 1 >= afterOwner.size())
        return std::nullopt;
    parts.Final = std::string(afterOwner.substr(serialEnd + 1));
    return parts;
}

std::string CreatePartialOutput(const std::string& AFolder, const std::string& AFinalName, int& AError) {
    const std::string folder = AFolder.empty() || AFolder.back() == '/' ? AFolder : AFolder + "/";
    AError = 0;
    // A name of this run is never there before it makes it: one that is
    // (put there by someone who read it) is left alone, and another taken.
    for (int tries = 0; tries < 8; ++tries) {
        const std::string path = folder + PartialOutputName(AFinalName);
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        AError = errno;
        if (AError != EEXIST) return {};
    }
    return {};
}

bool CommitPartialOutput(int AFolder, const std::string& APartial, const std::string& AFinal, bool AReplace,
                         int& AError, const TBeforeCopy& ABeforeCopy) {
    AError = 0;
    if (AReplace) {
        if (renameat(AFolder, APartial.c_str(), AT_FDCWD, AFinal.c_str()) == 0) return true;
        AError = errno;
        return false;
    }
    switch (CommitNewFile(AFolder, APartial, AT_FDCWD, AFinal, AError, ABeforeCopy)) {
    case TCommitResult::Done:
        return true;
    case TCommitResult::Taken:
        AError = EEXIST;
        return false;
    case TCommitResult::Failed:
        break;
    }
    return false;
}

std::string KeptOutputName(const std::string& AFinal, int ANumber) {
    const std::string name = FileNameOfPath(AFinal);
    const std::string stem = FileStem(name);
    const std::string mark = ANumber <= 1 ? " (未保存)" : " (未保存 " + std::to_string(ANumber) + ")";
    return FitFileName(stem, mark + name.substr(stem.size()), MaxNameBytes);
}

std::string KeepUnderVisibleName(int AFolder, const std::string& APartial, const std::string& AFinal) {
    for (int number = 1; number <= 100; ++number) {
        const std::string name = KeptOutputName(AFinal, number);
        if (renameat2(AFolder, APartial.c_str(), AFolder, name.c_str(), RENAME_NOREPLACE) == 0) return name;
        if (errno == EEXIST) continue;
        if (linkat(AFolder, APartial.c_str(), AFolder, name.c_str(), 0) == 0) {
            unlinkat(AFolder, APartial.c_str(), 0);
            return name;
        }
        if (errno == EEXIST) continue;
        // A share that renames only by replacing, whose client may take a
        // name for free from what it cached: the name is reserved by an
        // exclusive create, which the server answers, and the output renamed
        // onto that reservation only while the server, asked past the
        // client's caches, still holds it there.
        const int reserved =
            openat(AFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (reserved < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        struct stat ours {};
        const bool known = fstat(reserved, &ours) == 0;
        close(reserved);
        const std::optional<bool> held = known ? NameHoldsFile(AFolder, name, ours, 0) : std::nullopt;
        if (held == false) continue; // another client's file took it
        if (!held) return {};
        if (renameat(AFolder, APartial.c_str(), AFolder, name.c_str()) == 0) return name;
        // A share that renames onto no existing name: once the reservation
        // is gone, a rename there replaces nothing either.
        if (NameHoldsFile(AFolder, name, ours, 0) != true || unlinkat(AFolder, name.c_str(), 0) != 0)
            return {};
        if (renameat(AFolder, APartial.c_str(), AFolder, name.c_str()) == 0) return name;
        return {};
    }
    return {};
}
