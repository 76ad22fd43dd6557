/*
 * Carries out the shell views' changes to the file system (checking, renaming, making folders,
 * launching) and turns their refusals into messages. CanRenameShellItem runs MayRenameHere through
 * the TFileDoor singleton. RenameHere and MakeFolderHere return errno values, which RenameError
 * and NewFolderError wrap in an EShellFileError along with a string-table key, the display name
 * and the strerror text.
 */
#include "skin/dialogs/shell/ShellFileOps.h"

#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellTypes.h"

#include "platform/sys/Shell.h"
#include "platform/sys/TFileDoor.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

} // namespace

// The base is built first, so AName and AReason are read for the message before the member
// initialisers move them out.
EShellFileError::EShellFileError(TResKey AKey, std::string AName, std::string AReason)
    : EInvalidPath(FillShellText(AKey.DefaultText(), {AName, AReason})), Key(AKey), Name(std::move(AName)),
      Reason(std::move(AReason)) {}

bool MayRenameHere(const std::string& path) {
    struct stat self {
    }, parent{};
    // lstat does not follow a link, so a link to a mount point is judged as the link itself.
    if (lstat(path.c_str(), &self) != 0) return true; // the rename reports what is wrong
    // A folder on a different device than its parent (for example "/mnt/usb" below "/mnt"), or one
    // with the same inode as its parent, as "/" has, counts as a mount point.
    if (S_ISDIR(self.st_mode) && stat(ParentOf(path).c_str(), &parent) == 0 &&
        (parent.st_dev != self.st_dev || parent.st_ino == self.st_ino))
        return false; // a mount point
    return true;
}

bool CanRenameShellItem(const TShellItem& item) {
    if (item.IsVirtual() || item.Path.empty() || item.Path == "/") return false;
    const std::string path = item.Path;
    // The path is copied into the job, so it does not depend on item outliving the call; a job
    // that yields no value refuses.
    return TFileDoor::Instance().Run<bool>(path, [path] { return MayRenameHere(path); }).value_or(false);
}

int ShellNameError(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return EINVAL;
    if (name.size() > NAME_MAX) return ENAMETOOLONG;
    return 0;
}

EShellFileError RenameError(std::string_view newName, int error) {
    return EShellFileError("MSG_RENAMEFAILED", DisplayNameOfBytes(newName), std::strerror(error));
}

// Renames without ever replacing: the kernel's no-replace rename, and where a
// file system lacks it, a check just before a plain rename.
int RenameHere(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only EINVAL and ENOSYS fall back; any other refusal, EEXIST included, is returned as it
    // stands.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st {};
    // lstat also finds a dangling link at the target, so it is not replaced.
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string LabelEditText(const TShellItem& item) {
    std::string own = item.Name();
    return item.DisplayName == DisplayNameOfBytes(own) ? own : item.DisplayName;
}

TMadeFolder MakeFolderHere(const std::string& parent, const std::string& baseName) {
    // For base "New", the tries are "New", "New(2)", "New(3)" and so on; only EEXIST moves on to
    // the next number.
    for (int n = 1; n <= 10000; ++n) {
        std::string name = baseName;
        if (n > 1) name += "(" + std::to_string(n) + ")";
        std::string path = JoinPath(parent, name);
        if (mkdir(path.c_str(), 0777) == 0) return TMadeFolder{path, 0};
        // Any other error stops at once and reports the name that failed.
        if (errno != EEXIST) return TMadeFolder{path, errno};
        TFileDoor::Progress();
    }
    // When all 10000 names are taken, EEXIST is reported against the plain base name.
    return TMadeFolder{JoinPath(parent, baseName), EEXIST};
}

EShellFileError NewFolderError(const TMadeFolder& made) {
    return EShellFileError("MSG_NEWFOLDERFAILED", DisplayNameOfBytes(made.Path), std::strerror(made.Error));
}

bool ExecuteDefault(const TShellItem& item) {
    if (item.IsVirtual() || item.Path.empty()) return false;
    return ShellOpen(item.Path);
}
