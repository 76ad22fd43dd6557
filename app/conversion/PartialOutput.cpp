#include "app/conversion/PartialOutput.h"

#include "app/catalogue/OutputFileName.h"
#include "platform/sys/CommitNewFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view Prefix = ".duva-partial-";
// The longest file name the usual file systems take, in bytes.
constexpr std::size_t MaxNameBytes = 255;

bool IsDigits(std::string_view AText) {
    if (AText.empty()) return false;
    for (char c : AText)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

bool ProcessRunning(long APid) {
    if (APid <= 0) return true; // no process to ask: never taken as gone
    return kill(static_cast<pid_t>(APid), 0) == 0 || errno != ESRCH;
}

std::string PartialOutputName(const std::string& AFinalName, int ASerial) {
    const std::string head = std::string(Prefix) + std::to_string(static_cast<long>(getpid())) + "-" +
                             std::to_string(ASerial) + "-";
    if (head.size() + AFinalName.size() <= MaxNameBytes) return head + AFinalName;
    const std::size_t dot = AFinalName.rfind('.');
    const std::string extension =
        dot != std::string::npos && AFinalName.size() - dot <= 16 ? AFinalName.substr(dot) : std::string();
    const std::string stem = AFinalName.substr(0, AFinalName.size() - extension.size());
    return head + FitFileName(stem, extension, MaxNameBytes - head.size());
}

bool IsPartialOutputName(const std::string& AName, long* APid) {
    const std::string_view name(AName);
    if (!name.starts_with(Prefix)) return false;
    const std::string_view rest = name.substr(Prefix.size());
    const std::size_t pidEnd = rest.find('-');
    if (pidEnd == std::string_view::npos || !IsDigits(rest.substr(0, pidEnd)) || pidEnd > 9) return false;
    const std::string_view afterPid = rest.substr(pidEnd + 1);
    const std::size_t serialEnd = afterPid.find('-');
    if (serialEnd == std::string_view::npos || !IsDigits(afterPid.substr(0, serialEnd)) ||
        serialEnd + 1 >= afterPid.size())
        return false;
    if (APid) *APid = std::stol(std::string(rest.substr(0, pidEnd)));
    return true;
}

int RemoveStalePartialOutputs(const std::string& AFolder, const std::vector<std::string>& AKept) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(AFolder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        long pid = 0;
        if (!IsPartialOutputName(name, &pid) || pid == static_cast<long>(getpid()) || ProcessRunning(pid) ||
            std::find(AKept.begin(), AKept.end(), name) != AKept.end())
            continue;
        // Not followed: a link or a folder of that name is not ours to remove.
        struct stat st {};
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) continue;
        if (unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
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
        struct stat st {};
        if (fstatat(AFolder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) return {};
        if (renameat2(AFolder, APartial.c_str(), AFolder, name.c_str(), RENAME_NOREPLACE) == 0) return name;
        if (errno == EEXIST) continue;
        if (linkat(AFolder, APartial.c_str(), AFolder, name.c_str(), 0) == 0) {
            unlinkat(AFolder, APartial.c_str(), 0);
            return name;
        }
        if (errno == EEXIST) continue;
        // Free a moment ago, and a name only this program makes.
        if (renameat(AFolder, APartial.c_str(), AFolder, name.c_str()) == 0) return name;
        return {};
    }
    return {};
}
