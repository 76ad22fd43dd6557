#include "skin/dialogs/shell/ShellEnumeration.h"

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TShellNamespace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TDirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

} // namespace

// The listing itself, in one door job (or on a worker). An entry that is a
// mount point is never stat'ed: looking at it asks its mount, which may not
// answer, so its kind is what its folder says of it. A link is followed as
// a visit of the door: a link onto a mount that does not answer holds that
// mount, not the folder's, and once the mount is known not to answer the
// link is listed unread. Each look is a call of its own to the door, which
// judges the calls one by one: a folder of any size lists while its disk
// answers.
TShellListing ListDirectoryHere(const std::string& path, TShellObjectTypes types, const TShellBatch& OnBatch,
                                const std::function<bool()>& Wanted) {
    TShellListing listing;
    auto fail = [&](int error) {
        listing.ErrorCode = error;
        listing.Error = std::strerror(error);
    };
    // Where the folder lies with its links followed: its entries are known
    // as mount points by that.
    std::string here = TFileDoor::Here();
    if (here.empty()) here = path;
    const std::vector<std::string> mountPoints = TFileDoor::Instance().MountPointsIn(here);
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return listing;
    }
    std::unique_ptr<DIR, TDirCloser> dir(fdopendir(fd));
    if (!dir) {
        fail(errno);
        close(fd);
        return listing;
    }
    // A batch goes once full, or once it has waited ShellBatchMs (a slow
    // share's few items show as they come).
    auto told = std::chrono::steady_clock::now();
    auto tell = [&](bool last) {
        if (!OnBatch || listing.Items.empty()) return;
        if (!last && listing.Items.size() < ShellBatchSize &&
            std::chrono::steady_clock::now() - told < std::chrono::milliseconds(ShellBatchMs))
            return;
        OnBatch(std::exchange(listing.Items, {}));
        told = std::chrono::steady_clock::now();
    };
    for (;;) {
        tell(false);
        // Each entry's looks are calls of their own; a job given up (one of
        // them held) has nobody to list for.
        if (!TFileDoor::Progress()) {
            fail(ETIMEDOUT);
            break;
        }
        if (Wanted && !Wanted()) {
            fail(ECANCELED);
            break;
        }
        errno = 0;
        dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0) fail(errno);
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (name[0] == '.' && !types.Contains(otHidden)) continue;
        TShellItem item;
        item.Path = JoinPath(path, name);
        item.DisplayName = DisplayNameOfBytes(name);
        if (!mountPoints.empty() &&
            std::binary_search(mountPoints.begin(), mountPoints.end(), JoinPath(here, name))) {
            const bool folder = entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN;
            if (folder ? !types.Contains(otFolders) : !types.Contains(otNonFolders)) continue;
            item.Kind = folder ? ikDirectory : ikFile;
            listing.Items.push_back(std::move(item));
            continue;
        }
        struct stat st {};
        bool isLink = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            // The link's own stat, in this folder: only a link leads elsewhere.
            isLink = fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            TFileDoor::Progress();
        }
        bool ok = false;
        if (isLink) {
            const bool reached =
                TFileDoor::Visit(JoinPath(here, name), [&] { ok = fstatat(fd, name, &st, 0) == 0; });
            if (!reached) {
                // Onto a mount that does not answer: nothing is known of it
                // but that it is a link, most often to a folder.
                if (!types.Contains(otFolders)) continue;
                item.Kind = ikDirectory;
                item.Stat.IsLink = true;
                listing.Items.push_back(std::move(item));
                continue;
            }
        } else {
            ok = fstatat(fd, name, &st, 0) == 0;
        }
        if (!ok) {
            // A broken link, a loop of links (or a name gone meanwhile): the
            // link's own stat.
            TFileDoor::Progress();
            ok = fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            isLink = ok && S_ISLNK(st.st_mode);
        }
        bool folder = ok && S_ISDIR(st.st_mode);
        if (folder ? !types.Contains(otFolders) : !types.Contains(otNonFolders)) continue;
        item.Kind = folder ? ikDirectory : ikFile;
        if (ok) item.Stat = ShellStatOf(st, isLink);
        listing.Items.push_back(std::move(item));
    }
    tell(true);
    return listing;
}

TShellListing ListDirectoryInBatches(const std::string& path, TShellObjectTypes types,
                                     const TShellBatchSink& sink, size_t batchSize) {
    // Once the sink wants no more, the listing ends at its next entry.
    bool wanted = true;
    return ListDirectoryHere(
        path, types,
        [&](std::vector<TShellItem>&& Items) {
            for (size_t at = 0; wanted && at < Items.size(); at += batchSize) {
                const size_t end = std::min(Items.size(), at + std::max<size_t>(batchSize, 1));
                std::vector<TShellItem> batch(
                    std::make_move_iterator(Items.begin() + static_cast<std::ptrdiff_t>(at)),
                    std::make_move_iterator(Items.begin() + static_cast<std::ptrdiff_t>(end)));
                wanted = sink(batch);
            }
        },
        [&] { return wanted; });
}

TShellListing ListDirectory(const std::string& path, TShellObjectTypes types) {
    // One door job for the whole listing.
    const std::function<TShellListing()> list = [path, types] { return ListDirectoryHere(path, types); };
    TFileDoor& door = TFileDoor::Instance();
    std::optional<TShellListing> listing = door.Run<TShellListing>(path, list);
    // Late: the call held either the folder's mount or one a link of it led
    // onto. Either is known not to answer now, so a second call fails at once
    // or lists the folder without that link.
    if (!listing) listing = door.Run<TShellListing>(path, list);
    if (listing) return std::move(*listing);
    TShellListing silent;
    silent.ErrorCode = ETIMEDOUT;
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
    listing.ErrorCode = ENOTDIR;
    listing.Error = std::strerror(ENOTDIR);
    return listing;
}
