#include "skin/dialogs/shell/TMountAnswers.h"

#include "platform/sys/MainThread.h"
#include "skin/dialogs/filectrl/FilePaths.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {

struct TDirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// What a root holds, read until each kind has been seen (the kind from the
// entry itself where the file system gives it, else from a stat).
TMountAnswers::TRootContents ListRoot(const std::string& MountPoint) {
    TMountAnswers::TRootContents contents;
    std::unique_ptr<DIR, TDirCloser> dir(opendir(MountPoint.c_str()));
    if (!dir) return contents;
    while (dirent* e = readdir(dir.get())) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        bool folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A link may lead onto another mount: visited through the door.
            TFileDoor::Visit(JoinPath(MountPoint, e->d_name), [&] {
                struct stat st {};
                folder = fstatat(dirfd(dir.get()), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
            });
        }
        const bool hidden = e->d_name[0] == '.';
        (folder ? (hidden ? contents.HiddenFolders : contents.Folders)
                : (hidden ? contents.HiddenFiles : contents.Files)) = true;
        if (contents.Folders && contents.Files && contents.HiddenFolders && contents.HiddenFiles) break;
    }
    return contents;
}

} // namespace

TMountAnswers& TMountAnswers::Instance() {
    // Lives for the whole process: a held call may return at any time.
    static auto* answers = new TMountAnswers;
    return *answers;
}

TMountAnswers::TMountAnswers() {
    // What the door learns of a mount is news for the views.
    TFileDoor::Instance().Listen([this](const std::string& MountPoint) { FListeners.Tell(MountPoint); });
}

// ---- the mounts

void TMountAnswers::SetGivenVolumes(const std::vector<TVolume>& Volumes) {
    FGivenMountPoints.clear();
    std::vector<std::string> all;
    for (const TVolume& v : Volumes) {
        all.push_back(v.MountPoint);
        if (MayStopAnswering(v.FsType)) FGivenMountPoints.push_back(v.MountPoint);
    }
    TFileDoor::Instance().SetGivenMountPoints(std::move(all));
    FGuarded.clear();
}

const std::vector<std::string>& TMountAnswers::GuardedMountPoints() {
    const std::vector<TMountEntry> kernel = TFileDoor::Instance().KernelMounts();
    FGuarded.clear();
    for (const TMountEntry& m : kernel)
        if (MayStopAnswering(m.FsType)) FGuarded.push_back(m.MountPoint);
    FGuarded.insert(FGuarded.end(), FGivenMountPoints.begin(), FGivenMountPoints.end());
    std::sort(FGuarded.begin(), FGuarded.end());
    FGuarded.erase(std::unique(FGuarded.begin(), FGuarded.end()), FGuarded.end());
    // A mount gone takes what was known of it along.
    std::erase_if(FMounts, [&](const auto& m) {
        return !m.second.Probing && !std::binary_search(FGuarded.begin(), FGuarded.end(), m.first);
    });
    return FGuarded;
}

std::string TMountAnswers::GuardedMountOf(std::string_view Path) {
    // The innermost: a path below two guarded mounts waits on the nearer.
    std::string found;
    for (const std::string& m : GuardedMountPoints())
        if (m.size() > found.size() && IsPathBelowOrSame(Path, m)) found = m;
    return found;
}

// ---- calls

std::optional<TMountAnswers::TRootContents> TMountAnswers::Root(const std::string& MountPoint) {
    TMount& m = FMounts[MountPoint];
    if (m.Root || m.Probing || !Answering(MountPoint)) return m.Root;
    m.Probing = true;
    auto contents = std::make_shared<TRootContents>();
    // Nobody waits for a probe: it is told when it answers or is late.
    TFileDoor::Instance().Start(
        MountPoint, [MountPoint, contents] { *contents = ListRoot(MountPoint); },
        [MountPoint, contents](bool Answered) {
            Instance().ProbeAnswered(MountPoint, Answered ? std::optional(*contents) : std::nullopt);
        });
    return std::nullopt;
}

void TMountAnswers::ForgetRoot(const std::string& MountPoint) {
    if (auto it = FMounts.find(MountPoint); it != FMounts.end()) it->second.Root.reset();
}

void TMountAnswers::ProbeAnswered(const std::string& MountPoint, std::optional<TRootContents> Contents) {
    TMount& m = FMounts[MountPoint];
    m.Probing = false;
    m.Root = Contents;
    FListeners.Tell(MountPoint);
}

// ---- listeners

TMountAnswers::TListenerId
TMountAnswers::Listen(std::function<void(const std::string& MountPoint)> OnChange) {
    return FListeners.Add(std::move(OnChange));
}

void TMountAnswers::Unlisten(TListenerId Id) {
    FListeners.Remove(Id);
}
