#pragma once

#include "platform/vcl/TComponentRef.h"
#include "skin/dialogs/shell/TShellNamespace.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TMimeDatabase;

// What every shell view of the process browses: one namespace, made from
// the system at first use, and the MIME database its type names and icons
// come from. GUI thread only.
//
// A namespace that loads the user's folders (the system's) reads them
// (ReadUserDirs) in one door job when it is made: the window waits one
// slice for it, and past it the places are home and the computer until the
// job answers, when the folders are set and the followers told
// (TShellVolumeFollower). What a mount that did not answer held back (the
// file, or a folder it names) is read again once a mount answers.
const TShellNamespace& ShellNamespace();
// Replaces the namespace (a program that wants other places, and tests);
// nullopt goes back to the system's, made from HOME and XDG_CONFIG_HOME as
// they are at its first use. Views read it at their next listing.
void SetShellEnvironment(std::optional<TShellEnvironment> Environment);

// The MIME database the views' icons and type names come from, as far as
// it has answered (TShellMimeTypes): the system's is read through the door
// from the first use on, and the views are told when it comes.
const TMimeDatabase& ShellMimeDatabase();
// Replaces it (tests); nullopt goes back to the system's, read again at the
// next use.
void SetShellMimeDatabase(std::optional<TMimeDatabase> Database);

// A view's hold on the namespace's volumes and places: while it lives,
// Volumes runs on the GUI thread after every change of the volumes (a
// volume mounted or unmounted while the program runs, when the namespace
// follows the mount table), with the volumes that went away, and Places
// after the places changed (the user's folders known). Views keep one each.
class TShellVolumeFollower {
public:
    using THandler = std::function<void(const std::vector<TVolume>& Gone)>;
    using TPlacesHandler = std::function<void()>;
    TShellVolumeFollower(THandler Volumes, TPlacesHandler Places);
    ~TShellVolumeFollower();
    TShellVolumeFollower(const TShellVolumeFollower&) = delete;
    TShellVolumeFollower& operator=(const TShellVolumeFollower&) = delete;

private:
    uint64_t FId;
};

// Replaces the namespace's volumes and tells the followers, as a change of
// the mount table does; the same volumes again change nothing.
void SetShellVolumes(std::vector<TVolume> Volumes);
// Replaces the namespace's user folders and tells the followers, as the
// system's folders read do; the same folders again change nothing.
void SetShellUserDirs(std::vector<TUserDir> UserDirs);

// Where a view showing Item goes after the volumes changed: Item itself
// while it lies on no volume in Gone, else the folder that held the mount
// point of its gone volume. Nothing is looked at: the view's own look at
// where it goes (TShellFolderLook) finds the nearest existing folder.
TShellItem ShellFolderAfterVolumeChange(const TShellItem& Item, const std::vector<TVolume>& Gone);

// The item a typed or stored path names: "~" and "~/..." below home, an
// absolute path worked out by text, and the namespace's own names of places
// and the computer. Empty when it names nothing the views can show.
std::optional<TShellItem> ShellItemOfPath(const std::string& Text);

// Path is the mount point of a mount that does not answer (TFileDoor).
bool IsSilentMountPoint(const std::string& Path);

// Root names and paths compare without case.
bool SameShellRoot(const std::string& A, const std::string& B);

// Sets a view's updating flag for its lifetime, then puts the old value back.
class TShellUpdating {
public:
    explicit TShellUpdating(bool& Flag) : FFlag(Flag), FSaved(Flag) { FFlag = true; }
    ~TShellUpdating() { FFlag = FSaved; }
    TShellUpdating(const TShellUpdating&) = delete;
    TShellUpdating& operator=(const TShellUpdating&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

// Links Self to Value through Link: the view linked before forgets Self, and
// Value adopts Self's root and links back (Back, SetBack: Value's link to
// views of Self's kind). The same view again changes nothing.
template <class A, class B>
void LinkShellView(A* Self, TComponentRef<B>& Link, B* Value, A* (B::*Back)() const, void (B::*SetBack)(A*)) {
    B* old = Link.Get();
    if (Value == old) return;
    Link.Set(Value);
    if (old && (old->*Back)() == Self) (old->*SetBack)(nullptr);
    if (Value) {
        Value->SetRoot(Self->Root());
        (Value->*SetBack)(Self);
    }
}
