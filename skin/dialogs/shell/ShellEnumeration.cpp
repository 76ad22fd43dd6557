#include "skin/dialogs/shell/ShellEnumeration.h"

#include "platform/sys/MainThread.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TMountAnswers.h"
#include "skin/dialogs/shell/TShellNamespace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TDirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Where a link in folder points, by text (one link: a chain of them is
// followed by stat).
std::string LinkTarget(int folder, const char* name, const std::string& path) {
    char target[4096];
    const ssize_t n = readlinkat(folder, name, target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) return {};
    return NormalizePath(std::string_view(target, static_cast<size_t>(n)), path);
}

bool OnOneOf(const std::string& path, const std::vector<std::string>& mounts) {
    return std::any_of(mounts.begin(), mounts.end(),
                       [&](const std::string& m) { return IsPathBelowOrSame(path, m); });
}

// The listing itself. Guarded (the GUI thread's) names the mount points
// that may stop answering: an entry that is one is never stat'ed (its kind
// is what its folder says of it), and a link into one is followed only as
// long as its mount answers.
TShellListing ListDirectoryNow(const std::string& path, TShellObjectTypes types,
                               const std::vector<std::string>* guarded) {
    TShellListing listing;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        listing.Error = std::strerror(errno);
        return listing;
    }
    std::unique_ptr<DIR, TDirCloser> dir(fdopendir(fd));
    if (!dir) {
        listing.Error = std::strerror(errno);
        close(fd);
        return listing;
    }
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0) listing.Error = std::strerror(errno);
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (name[0] == '.' && !types.Contains(otHidden)) continue;
        TShellItem item;
        item.Path = JoinPath(path, name);
        struct stat st {};
        bool isLink = entry->d_type == DT_LNK;
        bool ok = false;
        if (guarded && std::binary_search(guarded->begin(), guarded->end(), item.Path)) {
            const bool folder = entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN;
            if (folder ? !types.Contains(otFolders) : !types.Contains(otNonFolders)) continue;
            item.Kind = folder ? ikDirectory : ikFile;
            item.DisplayName = DisplayNameOfBytes(name);
            listing.Items.push_back(std::move(item));
            continue;
        }
        if (std::string target; guarded && isLink && !(target = LinkTarget(fd, name, path)).empty() &&
                                OnOneOf(target, *guarded)) {
            const std::string at = item.Path;
            const std::optional<struct stat> followed =
                TMountAnswers::Instance().Run<struct stat>(target, [at] {
                    struct stat s {};
                    if (::stat(at.c_str(), &s) != 0) s.st_mode = 0;
                    return s;
                });
            ok = followed && followed->st_mode != 0;
            if (ok) st = *followed;
        } else {
            ok = fstatat(fd, name, &st, 0) == 0;
        }
        if (!ok) {
            // A broken link (or a name gone meanwhile): the link's own stat.
            ok = fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            isLink = ok && S_ISLNK(st.st_mode);
        } else if (entry->d_type == DT_UNKNOWN) {
            struct stat lst {};
            isLink = fstatat(fd, name, &lst, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(lst.st_mode);
        }
        bool folder = ok && S_ISDIR(st.st_mode);
        if (folder ? !types.Contains(otFolders) : !types.Contains(otNonFolders)) continue;
        item.Kind = folder ? ikDirectory : ikFile;
        item.DisplayName = DisplayNameOfBytes(name);
        if (ok) item.Stat = ShellStatOf(st, isLink);
        listing.Items.push_back(std::move(item));
    }
    return listing;
}

} // namespace

TShellListing ListDirectory(const std::string& path, TShellObjectTypes types) {
    if (!IsGuiThread()) return ListDirectoryNow(path, types, nullptr);
    TMountAnswers& answers = TMountAnswers::Instance();
    if (answers.GuardedMountOf(path).empty())
        return ListDirectoryNow(path, types, &answers.GuardedMountPoints());
    // A folder on a mount that may stop answering is read on a thread of its own.
    std::optional<TShellListing> listing =
        answers.Run<TShellListing>(path, [path, types] { return ListDirectoryNow(path, types, nullptr); });
    if (listing) return std::move(*listing);
    TShellListing silent;
    silent.Error = std::strerror(ETIMEDOUT);
    return silent;
}

TShellListing ListFolder(const TShellNamespace& space, const TShellItem& folder, TShellObjectTypes types) {
    TShellListing listing;
    switch (folder.Kind) {
    case ikPlaces:
        if (types.Contains(otFolders)) listing.Items = space.Places();
        return listing;
    case ikComputer:
        if (types.Contains(otFolders)) listing.Items = space.ComputerChildren();
        return listing;
    case ikDirectory:
        return ListDirectory(folder.Path, types);
    case ikFile:
        break;
    }
    listing.Error = std::strerror(ENOTDIR);
    return listing;
}
