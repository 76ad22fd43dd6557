#include "skin/dialogs/shell/ShellViewContext.h"

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TMimeDatabase.h"
#include "skin/dialogs/shell/TMountAnswers.h"
#include "skin/dialogs/shell/TMountWatch.h"
#include "skin/dialogs/shell/TShellMimeTypes.h"

#include <map>
#include <memory>
#include <strings.h>

namespace {

std::unique_ptr<TShellNamespace>& Current() {
    static std::unique_ptr<TShellNamespace> space;
    return space;
}

// The system's namespace's look at the user's folders, while it is open.
TDoorQuestion& UserDirsLook() {
    static TDoorQuestion* look = new TDoorQuestion;
    return *look;
}

// The views that follow the volumes and places, and the mount watch held
// for them. GUI thread only.
struct TFollower {
    TShellVolumeFollower::THandler Volumes;
    TShellVolumeFollower::TPlacesHandler Places;
};
struct TVolumeFollowers {
    std::map<uint64_t, TFollower> Handlers;
    uint64_t NextId = 1;
    TMountWatch::TListenerId Watch = 0;
};

TVolumeFollowers& Followers() {
    static TVolumeFollowers* followers = new TVolumeFollowers;
    return *followers;
}

void TellFollowers(const std::function<void(const TFollower&)>& Tell) {
    TVolumeFollowers& f = Followers();
    std::vector<uint64_t> ids;
    for (const auto& [id, handler] : f.Handlers)
        ids.push_back(id);
    for (uint64_t id : ids) {
        // A view may free another one (a dialog closing) while it follows.
        auto it = f.Handlers.find(id);
        if (it == f.Handlers.end()) continue;
        const TFollower follower = it->second;
        try {
            Tell(follower);
        } catch (const Exception&) {
            // A view whose root went with the volume keeps its old one; the
            // others still follow, and no box interrupts the user.
        }
    }
}

void MountTableChanged() {
    if (!ShellNamespace().Environment().FollowMountTable) return;
    SetShellVolumes(ReadMountTable());
}

bool SameVolumes(const std::vector<TVolume>& A, const std::vector<TVolume>& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (A[i].MountPoint != B[i].MountPoint || A[i].Device != B[i].Device || A[i].FsType != B[i].FsType)
            return false;
    return true;
}

bool SameUserDirs(const std::vector<TUserDir>& A, const std::vector<TUserDir>& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (A[i].Key != B[i].Key || A[i].Path != B[i].Path) return false;
    return true;
}

// The user's folders could not be read whole (a mount did not answer, its
// look held past the bound or known silent): read again when a mount
// answers.
bool& UserDirsUnknown() {
    static bool unknown = false;
    return unknown;
}

// The user's folders of a namespace, read in one door job (the config home
// may lie on a share): the window waits a slice; an answer within it is the
// namespace's from the start, a later one (or one read again, Again) is set
// and told. What a silent mount held back is read again once a mount
// answers (UserDirsUnknown).
void ReadUserDirsAgain(const std::string& MountPoint);

void LoadUserDirs(const TShellEnvironment& Environment, bool Again = false) {
    if (!Environment.LoadUserDirs) return;
    static const TFileDoor::TListenerId listening = TFileDoor::Instance().Listen(ReadUserDirsAgain);
    (void)listening;
    struct TAnswer {
        std::vector<TUserDir> Dirs;
        bool Whole = false;
        bool Late = false;
    };
    auto answer = std::make_shared<TAnswer>();
    answer->Late = Again;
    UserDirsUnknown() = false;
    const bool answered = UserDirsLook().Ask(
        UserDirsFile(Environment.ConfigHome),
        [answer, config = Environment.ConfigHome, home = Environment.Home] {
            answer->Dirs = ReadUserDirs(config, home, &answer->Whole);
        },
        [answer](bool Answered) {
            if (!Current()) return;
            if (!Answered || !answer->Whole) UserDirsUnknown() = true;
            // Nothing known (the file's mount did not answer): the places
            // stay as they are.
            if (!Answered || (!answer->Whole && answer->Dirs.empty())) return;
            if (answer->Late)
                SetShellUserDirs(std::move(answer->Dirs));
            else
                Current()->SetUserDirs(std::move(answer->Dirs));
        });
    answer->Late = answer->Late || !answered;
}

// A mount answers again: the user's folders it held back are read again.
void ReadUserDirsAgain(const std::string& MountPoint) {
    if (!UserDirsUnknown() || !Current() || UserDirsLook().Open()) return;
    if (!TFileDoor::Instance().Answering(MountPoint)) return;
    LoadUserDirs(Current()->Environment(), true);
}

} // namespace

TShellVolumeFollower::TShellVolumeFollower(THandler Volumes, TPlacesHandler Places) {
    TVolumeFollowers& f = Followers();
    FId = f.NextId++;
    f.Handlers.emplace(FId, TFollower{std::move(Volumes), std::move(Places)});
    if (!f.Watch) f.Watch = TMountWatch::Instance().Listen(MountTableChanged);
}

TShellVolumeFollower::~TShellVolumeFollower() {
    TVolumeFollowers& f = Followers();
    f.Handlers.erase(FId);
    if (f.Handlers.empty() && f.Watch) {
        TMountWatch::Instance().Unlisten(f.Watch);
        f.Watch = 0;
    }
}

void SetShellVolumes(std::vector<TVolume> Volumes) {
    auto& space = Current();
    if (!space) ShellNamespace();
    std::vector<TVolume> gone;
    for (const TVolume& old : space->Environment().Volumes) {
        bool kept = false;
        for (const TVolume& v : Volumes)
            kept = kept || (v.MountPoint == old.MountPoint && v.Device == old.Device);
        if (!kept) gone.push_back(old);
    }
    if (SameVolumes(space->Environment().Volumes, Volumes)) return;
    TMountAnswers::Instance().SetGivenVolumes(Volumes);
    space->SetVolumes(std::move(Volumes));
    TellFollowers([&gone](const TFollower& F) {
        if (F.Volumes) F.Volumes(gone);
    });
}

void SetShellUserDirs(std::vector<TUserDir> UserDirs) {
    auto& space = Current();
    if (!space) ShellNamespace();
    if (SameUserDirs(space->Environment().UserDirs, UserDirs)) return;
    space->SetUserDirs(std::move(UserDirs));
    TellFollowers([](const TFollower& F) {
        if (F.Places) F.Places();
    });
}

TShellItem ShellFolderAfterVolumeChange(const TShellItem& Item, const std::vector<TVolume>& Gone) {
    if (Item.IsVirtual()) return Item;
    const TShellNamespace& space = ShellNamespace();
    for (const TVolume& v : Gone)
        if (IsPathBelowOrSame(Item.Path, v.MountPoint)) {
            const size_t slash = v.MountPoint.find_last_of('/');
            const std::string holder = slash == 0 ? "/" : v.MountPoint.substr(0, slash);
            return space.FolderFor(holder);
        }
    return Item;
}

const TShellNamespace& ShellNamespace() {
    auto& space = Current();
    if (!space) {
        space = std::make_unique<TShellNamespace>(TShellEnvironment::FromSystem());
        TMountAnswers::Instance().SetGivenVolumes(space->Environment().Volumes);
        LoadUserDirs(space->Environment());
    }
    return *space;
}

void SetShellEnvironment(std::optional<TShellEnvironment> Environment) {
    // A look at the user's folders still open is for a namespace that goes
    // now.
    UserDirsLook().Cancel();
    UserDirsUnknown() = false;
    TMountAnswers::Instance().SetGivenVolumes(Environment ? Environment->Volumes : std::vector<TVolume>());
    Current() = Environment ? std::make_unique<TShellNamespace>(std::move(*Environment)) : nullptr;
    if (Current()) LoadUserDirs(Current()->Environment());
}

const TMimeDatabase& ShellMimeDatabase() {
    return TShellMimeTypes::Instance().Database();
}

void SetShellMimeDatabase(std::optional<TMimeDatabase> Database) {
    TShellMimeTypes::Instance().SetDatabase(std::move(Database));
}

std::optional<TShellItem> ShellItemOfPath(const std::string& Text) {
    const TShellNamespace& space = ShellNamespace();
    if (Text.empty()) return std::nullopt;
    if (Text == space.PlacesItem().DisplayName) return space.PlacesItem();
    if (Text == space.ComputerItem().DisplayName) return space.ComputerItem();
    std::string path;
    if (Text == "~" || Text.starts_with("~/"))
        path = ResolvePath(space.Environment().Home + Text.substr(1));
    else if (Text.starts_with('/'))
        path = ResolvePath(Text);
    else
        return std::nullopt;
    return space.ItemFor(path);
}

bool IsSilentMountPoint(const std::string& Path) {
    // Any mount the door found not answering, one mounted since the view
    // was made included.
    TFileDoor& door = TFileDoor::Instance();
    return !Path.empty() && door.IsMountPoint(Path) && !door.Answering(Path);
}

bool SameShellRoot(const std::string& A, const std::string& B) {
    return A.size() == B.size() && strncasecmp(A.data(), B.data(), A.size()) == 0;
}
