#include "skin/dialogs/shell/ShellEnumeration.h"

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TShellNamespace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TDirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// What a look at an entry found: not reached (it leads onto a mount that
// does not answer), or its stat (Ok), of its target for a link.
struct TEntryLook {
    bool Reached = true;
    bool Ok = false;
    bool IsLink = false;
    struct stat St {};
    std::string LeadsTo; // a far link's: the mount its target lies on
};

// A link of the folder whose text leads onto another mount: looked at
// after the folder's own entries, in a door job of its own.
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
        TEntryLook Found;
    };
    std::mutex Lock;
    std::condition_variable Came;
    std::vector<TLook> Looks; // guarded by Lock; one a far link
};

std::string LinkParentOf(const std::string& Path) {
    const size_t slash = Path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : Path.substr(0, slash);
}

// A link's text's parts in order, empty ones and "." left out, put before
// Parts.
void PushLinkParts(std::string_view Text, std::deque<std::string>& Parts) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= Text.size();) {
        size_t end = Text.find('/', at);
        if (end == std::string_view::npos) end = Text.size();
        if (const std::string_view part = Text.substr(at, end - at); !part.empty() && part != ".")
            parts.emplace_back(part);
        at = end + 1;
    }
    Parts.insert(Parts.begin(), parts.begin(), parts.end());
}

// The first mount other than Own that the way of Name (a link in the folder
// Fd, at Here) reaches, its links followed; empty when the way and its
// target stay on Own. Only links on Own are read, one name at a time, so
// no other mount is asked anything: a link whose text stays here but leads
// on through another link (a chain, a link through a link onto a share) is
// found to leave as surely as one whose text names the share.
std::string FarMountOf(int Fd, const char* Name, const std::string& Here, const std::string& Own) {
    char target[PATH_MAX];
    ssize_t n = readlinkat(Fd, Name, target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target)) return {};
    TFileDoor& door = TFileDoor::Instance();
    std::deque<std::string> parts;
    PushLinkParts(std::string_view(target, static_cast<size_t>(n)), parts);
    std::string at = target[0] == '/' ? "/" : Here;
    int links = 1;
    bool walking = true; // false: the rest is taken by its text
    while (!parts.empty()) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        if (part == "..") {
            at = LinkParentOf(at);
            continue;
        }
        const std::string next = JoinPath(at, part);
        if (std::string mount = door.MountOf(next); mount != Own) return mount;
        if (walking) {
            n = readlink(next.c_str(), target, sizeof target);
            TFileDoor::Progress();
            if (n > 0 && n < static_cast<ssize_t>(sizeof target) && ++links <= 40) {
                PushLinkParts(std::string_view(target, static_cast<size_t>(n)), parts);
                if (target[0] == '/') at = "/";
                continue;
            }
            // Not a link (then on), missing or past following: the stat
            // says so, here.
            walking = n < 0 && errno == EINVAL;
        }
        at = next;
    }
    std::string mount = door.MountOf(at);
    return mount == Own ? std::string() : mount;
}

// Starts the looks at the far links, a door job for each mount they lead
// onto, side by side: a link onto a mount that does not answer holds only
// its own job, and links onto two dead mounts cost one bound, not two. Each
// look notes where the link's target lies while it is there.
std::vector<TFileDoor::TStarted> StartFarLooks(const std::vector<TFarLink>& Links, const std::string& Here,
                                               const std::shared_ptr<TFarLooks>& Looks) {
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
            [Looks, paths] {
                TFileDoor& door = TFileDoor::Instance();
                for (const auto& [i, at] : paths) {
                    const std::string& path = at;
                    TEntryLook look;
                    look.IsLink = true;
                    look.Reached = TFileDoor::Visit(path, [&] {
                        look.Ok = stat(path.c_str(), &look.St) == 0;
                        char target[PATH_MAX];
                        if (look.Ok && realpath(path.c_str(), target)) look.LeadsTo = door.MountOf(target);
                    });
                    {
                        std::lock_guard<std::mutex> lock(Looks->Lock);
                        Looks->Looks[i] = {true, look};
                    }
                    Looks->Came.notify_all();
                    if (!look.Reached) return;
                }
            },
            nullptr));
    }
    return started;
}

// Hands a listing's items on in batches as they are read, or keeps them
// all where nobody takes them.
class TBatches {
public:
    TBatches(std::vector<TShellItem>& Items, const TShellBatch& OnBatch) : FItems(Items), FOnBatch(OnBatch) {}
    // The folder is open: the first batch waits from now, not from before
    // its opening, whose looks may take a while.
    void Begin() { FTold = std::chrono::steady_clock::now(); }
    // A batch goes once full, once it has waited ShellBatchMs (a slow
    // share's few items show as they come), or Now.
    void Tell(bool Now) {
        if (!FOnBatch || FItems.empty()) return;
        if (!Now && FItems.size() < ShellBatchSize &&
            std::chrono::steady_clock::now() - FTold < std::chrono::milliseconds(ShellBatchMs))
            return;
        Hand(std::exchange(FItems, {}));
        FTold = std::chrono::steady_clock::now();
    }
    // What the folder itself holds has all come: whatever waits goes, then
    // a batch of none says so.
    void Pause() {
        if (!FOnBatch) return;
        if (!FItems.empty()) Hand(std::exchange(FItems, {}));
        FOnBatch({});
        FTold = std::chrono::steady_clock::now();
    }

private:
    // A full batch's room is made at once for the next: the batch never
    // grows by copies of itself.
    void Hand(std::vector<TShellItem>&& Batch) {
        const bool full = Batch.size() >= ShellBatchSize;
        FOnBatch(std::move(Batch));
        if (full) FItems.reserve(ShellBatchSize);
    }

    std::vector<TShellItem>& FItems;
    const TShellBatch& FOnBatch;
    std::chrono::steady_clock::time_point FTold;
};

// One listing of a folder, in a door job or on a worker. An entry that is a
// mount point is never stat'ed: looking at it asks its mount, which may not
// answer, so its kind is what its folder says of it. A link whose way stays
// on the folder's mount (FarMountOf) is looked at as any entry; one whose
// way leads onto another mount, by its text or through further links, is
// looked at once the folder's own entries have gone, in a job of its own beside the
// links onto other mounts (StartFarLooks), so a link onto a mount that does
// not answer holds that mount and that job only, its row comes when its
// look does, and one that never does is listed unread. Each look is a call
// of its own to the door, which judges the calls one by one: a folder of
// any size lists while its disk answers.
class TListingPass {
public:
    TListingPass(const std::string& Path, TShellObjectTypes Types, const TShellBatch& OnBatch,
                 const std::function<bool()>& Wanted)
        : FPath(Path), FTypes(Types), FWanted(Wanted), FBatches(FListing.Items, OnBatch) {}

    TShellListing Run() {
        if (!Open()) return std::move(FListing);
        FBatches.Begin();
        for (;;) {
            FBatches.Tell(false);
            if (!GoOn()) break;
            errno = 0;
            const dirent* entry = readdir(FDir.get());
            if (!entry) {
                if (errno != 0) Fail(errno);
                break;
            }
            Read(*entry);
        }
        if (!FFar.empty() && FListing.ErrorCode == 0) {
            // The folder's own entries go first: only the far links wait.
            FBatches.Pause();
            LookAtFarLinks();
        }
        FBatches.Tell(true);
        return std::move(FListing);
    }

private:
    void Fail(int Error) {
        FListing.ErrorCode = Error;
        FListing.Error = std::strerror(Error);
    }

    // Each entry's looks are calls of their own; a job given up (one of
    // them held) has nobody to list for, nor has one nobody wants.
    bool GoOn() {
        if (!TFileDoor::Progress()) {
            Fail(ETIMEDOUT);
            return false;
        }
        if (FWanted && !FWanted()) {
            Fail(ECANCELED);
            return false;
        }
        return true;
    }

    bool Open() {
        // Where the folder lies with its links followed: its entries are
        // known as mount points by that.
        FHere = TFileDoor::Here();
        if (FHere.empty()) FHere = FPath;
        TFileDoor& door = TFileDoor::Instance();
        FMountPoints = door.MountPointsIn(FHere);
        FOwn = door.MountOf(FHere);
        FFd = open(FPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (FFd < 0) {
            Fail(errno);
            return false;
        }
        FDir.reset(fdopendir(FFd));
        if (!FDir) {
            Fail(errno);
            close(FFd);
            return false;
        }
        return true;
    }

    bool Wants(bool Folder) const { return FTypes.Contains(Folder ? otFolders : otNonFolders); }

    void Read(const dirent& Entry) {
        const char* name = Entry.d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
        if (name[0] == '.' && !FTypes.Contains(otHidden)) return;
        TShellItem item;
        item.Path = JoinPath(FPath, name);
        item.DisplayName = DisplayNameOfBytes(name);
        if (!FMountPoints.empty() &&
            std::binary_search(FMountPoints.begin(), FMountPoints.end(), JoinPath(FHere, name))) {
            const bool folder = Entry.d_type == DT_DIR || Entry.d_type == DT_UNKNOWN;
            if (!Wants(folder)) return;
            item.Kind = folder ? ikDirectory : ikFile;
            if (folder) item.LeadsTo = JoinPath(FHere, name);
            FListing.Items.push_back(std::move(item));
            return;
        }
        TEntryLook look;
        look.IsLink = Entry.d_type == DT_LNK;
        if (Entry.d_type == DT_UNKNOWN) {
            // The link's own stat, in this folder: only a link leads elsewhere.
            look.IsLink = fstatat(FFd, name, &look.St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(look.St.st_mode);
            TFileDoor::Progress();
        }
        if (!look.IsLink) {
            look.Ok = fstatat(FFd, name, &look.St, 0) == 0;
        } else if (std::string mount = FarMountOf(FFd, name, FHere, FOwn); !mount.empty()) {
            FFar.push_back({std::move(item), name, std::move(mount)});
            return;
        } else {
            // Its way stays on this mount: looked at as the folder's own.
            look.Ok = fstatat(FFd, name, &look.St, 0) == 0;
            if (look.Ok) look.LeadsTo = FOwn;
            TFileDoor::Progress();
        }
        Add(std::move(item), name, look);
    }

    // The item made of an entry's looks: what a link onto a mount that does
    // not answer is known as, a broken link's own look, or what it is.
    void Add(TShellItem Item, const char* Name, TEntryLook Look) {
        if (!Look.Reached) {
            // Onto a mount that does not answer: nothing is known of it
            // but that it is a link, most often to a folder.
            if (!FTypes.Contains(otFolders)) return;
            Item.Kind = ikDirectory;
            Item.Stat.IsLink = true;
            FListing.Items.push_back(std::move(Item));
            return;
        }
        if (!Look.Ok) {
            // A broken link, a loop of links (or a name gone meanwhile): the
            // link's own stat.
            TFileDoor::Progress();
            Look.Ok = fstatat(FFd, Name, &Look.St, AT_SYMLINK_NOFOLLOW) == 0;
            Look.IsLink = Look.Ok && S_ISLNK(Look.St.st_mode);
        }
        const bool folder = Look.Ok && S_ISDIR(Look.St.st_mode);
        if (!Wants(folder)) return;
        Item.Kind = folder ? ikDirectory : ikFile;
        if (Look.Ok) Item.Stat = ShellStatOf(Look.St, Look.IsLink);
        Item.LeadsTo = Look.IsLink ? std::move(Look.LeadsTo) : folder ? FOwn : std::string();
        FListing.Items.push_back(std::move(Item));
    }

    // Each far link's row goes as its look comes. The listing's own job
    // waits for them saying it still works (its folder is not what it waits
    // on); a look that never comes, its job ended or given up, is a link
    // listed unread.
    void LookAtFarLinks() {
        auto looks = std::make_shared<TFarLooks>();
        looks->Looks.resize(FFar.size());
        const std::vector<TFileDoor::TStarted> started = StartFarLooks(FFar, FHere, looks);
        std::vector<bool> added(FFar.size(), false);
        size_t left = FFar.size();
        while (left > 0) {
            // Read before the looks: a job that ended has put its looks.
            const bool ended = std::all_of(started.begin(), started.end(),
                                           [](const TFileDoor::TStarted& S) { return S.Ended(); });
            std::vector<std::pair<size_t, TEntryLook>> come;
            {
                std::unique_lock<std::mutex> lock(looks->Lock);
                auto any = [&] {
                    for (size_t i = 0; i < added.size(); ++i)
                        if (!added[i] && looks->Looks[i].Done) return true;
                    return false;
                };
                if (!ended) looks->Came.wait_for(lock, std::chrono::milliseconds(ShellBatchMs), any);
                for (size_t i = 0; i < added.size(); ++i)
                    if (!added[i] && looks->Looks[i].Done) come.emplace_back(i, looks->Looks[i].Found);
            }
            for (auto& [i, look] : come) {
                added[i] = true;
                --left;
                Add(std::move(FFar[i].Item), FFar[i].Name.c_str(), std::move(look));
            }
            FBatches.Tell(false);
            if (ended || !TFileDoor::Progress()) break;
            if (FWanted && !FWanted()) return Fail(ECANCELED);
        }
        TEntryLook unread;
        unread.Reached = false;
        for (size_t i = 0; i < FFar.size(); ++i)
            if (!added[i]) Add(std::move(FFar[i].Item), FFar[i].Name.c_str(), unread);
    }

    const std::string& FPath;
    const TShellObjectTypes FTypes;
    const std::function<bool()>& FWanted;
    TShellListing FListing;
    TBatches FBatches;
    std::string FHere; // the folder, its links followed
    std::string FOwn;  // the mount it lies on
    std::vector<std::string> FMountPoints;
    int FFd = -1;
    std::unique_ptr<DIR, TDirCloser> FDir;
    std::vector<TFarLink> FFar;
};

} // namespace

TShellListing ListDirectoryHere(const std::string& path, TShellObjectTypes types, const TShellBatch& OnBatch,
                                const std::function<bool()>& Wanted) {
    return TListingPass(path, types, OnBatch, Wanted).Run();
}

TShellListing ListDirectoryInBatches(const std::string& path, TShellObjectTypes types,
                                     const TShellBatchSink& sink, size_t batchSize) {
    // Once the sink wants no more, the listing ends at its next entry.
    bool wanted = true;
    return ListDirectoryHere(
        path, types,
        [&](std::vector<TShellItem>&& Items) {
            if (wanted && Items.size() <= std::max<size_t>(batchSize, 1)) {
                wanted = sink(Items);
                return;
            }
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
