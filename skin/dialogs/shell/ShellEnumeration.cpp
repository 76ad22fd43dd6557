#include "skin/dialogs/shell/ShellEnumeration.h"

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TShellNamespace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TDirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// A link of the folder whose text leads onto another mount: looked at
// after the folder's own entries, beside the links onto other mounts.
struct TFarLink {
    TShellItem Item;
    std::string Name;
    std::string Mount; // where its text leads
};

// What the looks at far links found, shared with door jobs that may end
// after the listing (held in the kernel).
struct TFarLooks {
    struct TLook {
        bool Done = false;
        bool Reached = false;
        bool Ok = false;
        struct stat St {};
    };
    std::mutex Lock;
    std::vector<TLook> Looks; // guarded by Lock; one a far link
};

// The mount Name (a link in the folder Fd, at Here) leads onto by its text,
// when that is not Own: read in the folder, on its own mount.
std::string FarMountOf(int Fd, const char* Name, const std::string& Here, const std::string& Own) {
    char target[PATH_MAX];
    const ssize_t n = readlinkat(Fd, Name, target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target)) return {};
    const std::string_view text(target, static_cast<size_t>(n));
    const std::string lands = NormalizePath(text, Here);
    std::string mount = TFileDoor::Instance().MountOf(lands);
    return mount == Own ? std::string() : mount;
}

// Looks at the far links, a door job for each mount they lead onto, side
// by side: a link onto a mount that does not answer holds only its own job,
// and links onto two dead mounts cost one bound, not two. The listing's own
// job waits for them, saying it still works (its folder is not what it
// waits on). A look not done is a link listed unread.
std::vector<TFarLooks::TLook> LookAtFarLinks(const std::vector<TFarLink>& Links, const std::string& Here) {
    auto looks = std::make_shared<TFarLooks>();
    looks->Looks.resize(Links.size());
    std::map<std::string, std::vector<size_t>> byMount;
    for (size_t i = 0; i < Links.size(); ++i)
        byMount[Links[i].Mount].push_back(i);
    std::vector<TFileDoor::TStarted> started;
    for (auto& [mount, indexes] : byMount) {
        std::vector<std::pair<size_t, std::string>> paths;
        for (size_t i : indexes)
            paths.emplace_back(i, JoinPath(Here, Links[i].Name));
        started.push_back(TFileDoor::Instance().Start(
            {},
            [looks, paths] {
                for (const auto& [i, path] : paths) {
                    TFarLooks::TLook look;
                    const std::string& at = path;
                    look.Reached = TFileDoor::Visit(at, [&] { look.Ok = stat(at.c_str(), &look.St) == 0; });
                    look.Done = true;
                    std::lock_guard<std::mutex> lock(looks->Lock);
                    looks->Looks[i] = look;
                    if (!look.Reached) return;
                }
            },
            nullptr));
    }
    for (TFileDoor::TStarted& s : started)
        while (!s.Wait() && TFileDoor::Progress()) {
        }
    std::lock_guard<std::mutex> lock(looks->Lock);
    return looks->Looks;
}

} // namespace

// The listing itself, in one door job (or on a worker). An entry that is a
// mount point is never stat'ed: looking at it asks its mount, which may not
// answer, so its kind is what its folder says of it. A link is followed as
// a visit of the door; one whose text leads onto another mount is looked
// at once the folder is read, in a job of its own beside the links onto
// other mounts (LookAtFarLinks), so a link onto a mount that does not answer
// holds that mount and that job only, and is listed unread. Each look is a call of its own to the door, which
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
    const std::string own = TFileDoor::Instance().MountOf(here);
    std::vector<TFarLink> far;
    // The item made of an entry's looks: what a link onto a mount that does
    // not answer is known as, a broken link's own look, or what it is.
    auto add = [&](TShellItem item, const char* name, bool isLink, bool reached, bool ok, struct stat st) {
        if (!reached) {
            // Onto a mount that does not answer: nothing is known of it
            // but that it is a link, most often to a folder.
            if (!types.Contains(otFolders)) return;
            item.Kind = ikDirectory;
            item.Stat.IsLink = true;
            listing.Items.push_back(std::move(item));
            return;
        }
        if (!ok) {
            // A broken link, a loop of links (or a name gone meanwhile): the
            // link's own stat.
            TFileDoor::Progress();
            ok = fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            isLink = ok && S_ISLNK(st.st_mode);
        }
        const bool folder = ok && S_ISDIR(st.st_mode);
        if (folder ? !types.Contains(otFolders) : !types.Contains(otNonFolders)) return;
        item.Kind = folder ? ikDirectory : ikFile;
        if (ok) item.Stat = ShellStatOf(st, isLink);
        listing.Items.push_back(std::move(item));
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
        bool reached = true;
        if (isLink) {
            if (std::string mount = FarMountOf(fd, name, here, own); !mount.empty()) {
                far.push_back({std::move(item), name, std::move(mount)});
                continue;
            }
            reached = TFileDoor::Visit(JoinPath(here, name), [&] { ok = fstatat(fd, name, &st, 0) == 0; });
        } else {
            ok = fstatat(fd, name, &st, 0) == 0;
        }
        add(std::move(item), name, isLink, reached, ok, st);
    }
    if (!far.empty() && listing.ErrorCode == 0) {
        const std::vector<TFarLooks::TLook> looks = LookAtFarLinks(far, here);
        for (size_t i = 0; i < far.size(); ++i)
            add(std::move(far[i].Item), far[i].Name.c_str(), true, looks[i].Done && looks[i].Reached,
                looks[i].Ok, looks[i].St);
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
    // Links onto other mounts are looked at beside it (a link onto a mount
    // that does not answer is listed unread), so only the folder's own
    // mount can hold it: one bound at most.
    std::optional<TShellListing> listing = door.Run<TShellListing>(path, list);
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
