#pragma once

#include "skin/dialogs/shell/MountTable.h"
#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TShellItem.h"
#include "skin/dialogs/shell/UserDirs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the namespace comes from: the home folder, the config home, the
// user's folders and the mounted volumes. Tests build one from fixtures.
struct TShellEnvironment {
    std::string Home;       // absolute
    std::string ConfigHome; // absolute
    std::vector<TUserDir> UserDirs;
    std::vector<TVolume> Volumes;
    // The volumes follow the kernel's mount table while the program runs
    // (the system's environment; a test's keeps its own volumes).
    bool FollowMountTable = false;
    // The user's folders are read from the config home's user-dirs file
    // when the namespace is made (the system's environment), in a door job:
    // the file lies under home, on a mount that may not answer, so they
    // come when it answers (ShellNamespace).
    bool LoadUserDirs = false;

    // HOME, XDG_CONFIG_HOME (else home/.config) and the kernel's mount
    // table, followed; the user's folders to be loaded.
    static TShellEnvironment FromSystem();
};

// The namespace the shell views browse: "places" at the top (home, the
// user's folders, the computer), the computer (the root directory and the
// volumes), and the file system below them. Places and routes are known
// from the environment alone: the window never waits on a mount for them.
class TShellNamespace {
public:
    explicit TShellNamespace(TShellEnvironment environment);

    const TShellEnvironment& Environment() const { return FEnvironment; }
    // A volume mounted or unmounted: the computer lists these from now on.
    void SetVolumes(std::vector<TVolume> Volumes) { FEnvironment.Volumes = std::move(Volumes); }
    // The user's folders read: places list them from now on.
    void SetUserDirs(std::vector<TUserDir> UserDirs) { FEnvironment.UserDirs = std::move(UserDirs); }

    TShellItem PlacesItem() const;
    TShellItem ComputerItem() const;
    // Home, then the user's folders (desktop, documents, downloads, music,
    // pictures, videos: those that exist and differ from home), then the computer.
    std::vector<TShellItem> Places() const;
    // The root directory, then the volumes in table order.
    std::vector<TShellItem> ComputerChildren() const;

    // The user's folder for a key ("DESKTOP"), empty when there is none.
    std::string UserDir(std::string_view key) const;
    // The desktop and documents folders (home when the user has none).
    std::string DesktopFolder() const;
    std::string DocumentsFolder() const;

    // The TRootFolder value whose name equals name without case, else -1.
    static int RootFolderIndex(std::string_view name);
    // A root name (rfDesktop: places, rfMyComputer: computer, rfPersonal:
    // documents, rfDesktopDirectory: desktop, rfAppData: config home) or an
    // absolute path of an existing folder, or of one not known yet where
    // its file system does not answer (taken as a folder). Anything else,
    // an empty root included, raises EInvalidPath "Error setting path:
    // \"root\"". The folder is looked at through the door, which may wait on
    // its mount: a view asks TShellFolderLook::AskRoot instead.
    TShellItem Resolve(std::string_view root) const;
    // What a root names before any look: Known, the item of a name the
    // namespace knows (places, the computer, documents, desktop); else
    // Look, the folder to look at (rfAppData's config home, an absolute
    // path); neither for a root that names nothing.
    struct TRootName {
        std::optional<TShellItem> Known;
        std::string Look;
    };
    TRootName NameRoot(std::string_view root) const;
    // The item for root before any look: the one it names, a folder it
    // names taken as one, places for a root that names nothing.
    TShellItem RootAsNamed(std::string_view root) const;

    // The item for a folder or file path, named as the namespace shows it
    // (home, the root and volumes carry their place names). A place is
    // taken as it is; any other path is looked at through the door, which
    // may wait on its mount (ItemForPath).
    TShellItem ItemFor(const std::string& path) const;

    // The item for a path known to be a folder, never looked at: a place
    // as the namespace shows it, else a plain folder.
    TShellItem FolderFor(const std::string& path) const;
    // The place path is (home, a user's folder, the root, a volume) as the
    // namespace shows it; none for any other path. Nothing is looked at.
    std::optional<TShellItem> PlaceFor(const std::string& path) const;

    // The chain from places down to item, item last. Nothing is looked at:
    // the steps above item are folders by what they hold.
    std::vector<TShellItem> Route(const TShellItem& item) const;
    // The route without the item: places first, the direct parent last.
    std::vector<TShellItem> Ancestors(const TShellItem& item) const;
    // The direct parent; none for places.
    std::optional<TShellItem> Up(const TShellItem& item) const;

private:
    struct TAnchor {
        TShellItem Item;
        bool UnderComputer = false;
    };
    std::vector<TAnchor> Anchors() const;

    TShellEnvironment FEnvironment;
};
