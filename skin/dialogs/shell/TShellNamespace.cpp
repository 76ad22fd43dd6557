/*
 * Builds the places, computer and file-system hierarchy from a TShellEnvironment alone, without
 * looking at the disk except in ItemFor and Resolve. Anchors lists the home folder, the distinct
 * user folders, the root and each volume in a fixed order; Places, ComputerChildren, PlaceFor and
 * Route all read that list. NameRoot maps a root name or an absolute path to a known item or a
 * folder to look at. RootAsNamed takes that folder unlooked, while Resolve checks it. Route walks
 * from the deepest anchor holding a path down one component at a time.
 */
#include "skin/dialogs/shell/TShellNamespace.h"

#include "skin/dialogs/filectrl/FilePaths.h"

#include <array>
#include <cstdlib>
#include <strings.h>

namespace {

// RootFolderIndex returns a position in this array, and NameRoot compares it with TRootFolder
// values cast to int, so this order has to follow that enum's.
constexpr std::array<const char*, 23> kRootNames = {
    "rfDesktop",        "rfMyComputer",       "rfNetwork",
    "rfRecycleBin",     "rfAppData",          "rfCommonDesktopDirectory",
    "rfCommonPrograms", "rfCommonStartMenu",  "rfCommonStartup",
    "rfControlPanel",   "rfDesktopDirectory", "rfFavorites",
    "rfFonts",          "rfInternet",         "rfPersonal",
    "rfPrinters",       "rfPrintHood",        "rfPrograms",
    "rfRecent",         "rfSendTo",           "rfStartMenu",
    "rfStartup",        "rfTemplates",
};

// The user's folders that are places, in the order they are shown.
constexpr std::array kPlaceKeys = {"DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC", "PICTURES", "VIDEOS"};

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value falls back. For example, HOME unset gives "/", and a
    // missing XDG_CONFIG_HOME gives Home joined with ".config".
    return value && value[0] == '/' ? std::string(value) : fallback;
}

// A folder the namespace knows by its place, never looked at: its mount may
// not answer, and a place or a step of a route is a folder by what it is.
TShellItem Folder(const std::string& path) {
    TShellItem item;
    item.Kind = ikDirectory;
    item.Path = path;
    item.DisplayName = DisplayNameOfBytes(item.Name());
    return item;
}

TShellItem Named(TShellItem item, std::string name, TVolumeKind volume = vkNone, TResKey key = nullptr) {
    item.DisplayName = std::move(name);
    item.Volume = volume;
    item.NameKey = key;
    return item;
}

} // namespace

TShellEnvironment TShellEnvironment::FromSystem() {
    TShellEnvironment env;
    env.Home = NormalizePath(EnvOr("HOME", "/"));
    env.ConfigHome = NormalizePath(EnvOr("XDG_CONFIG_HOME", JoinPath(env.Home, ".config")));
    env.Volumes = ReadMountTable();
    env.FollowMountTable = true;
    env.LoadUserDirs = true;
    return env;
}

TShellNamespace::TShellNamespace(TShellEnvironment environment) : FEnvironment(std::move(environment)) {}

TShellItem TShellNamespace::PlacesItem() const {
    TShellItem item;
    item.Kind = ikPlaces;
    item.DisplayName = "Places";
    item.NameKey = "MSG_PLACES";
    return item;
}

TShellItem TShellNamespace::ComputerItem() const {
    TShellItem item;
    item.Kind = ikComputer;
    item.DisplayName = "Computer";
    item.NameKey = "MSG_COMPUTER";
    return item;
}

std::string TShellNamespace::UserDir(std::string_view key) const {
    for (const TUserDir& d : FEnvironment.UserDirs)
        if (d.Key == key) return d.Path;
    return {};
}

std::string TShellNamespace::DesktopFolder() const {
    std::string dir = UserDir("DESKTOP");
    return dir.empty() ? FEnvironment.Home : dir;
}

std::string TShellNamespace::DocumentsFolder() const {
    std::string dir = UserDir("DOCUMENTS");
    return dir.empty() ? FEnvironment.Home : dir;
}

std::vector<TShellItem> TShellNamespace::Places() const {
    std::vector<TShellItem> places;
    for (const TAnchor& a : Anchors())
        if (!a.UnderComputer) places.push_back(a.Item);
    places.push_back(ComputerItem());
    return places;
}

std::vector<TShellItem> TShellNamespace::ComputerChildren() const {
    std::vector<TShellItem> children;
    for (const TAnchor& a : Anchors())
        if (a.UnderComputer) children.push_back(a.Item);
    return children;
}

std::vector<TShellNamespace::TAnchor> TShellNamespace::Anchors() const {
    std::vector<TAnchor> anchors;
    // Push order is display order: home first, then the user folders, then the root and volumes
    // under the computer.
    anchors.push_back({Named(Folder(FEnvironment.Home), "Home", vkNone, "MSG_HOME"), false});
    for (const char* key : kPlaceKeys) {
        std::string dir = UserDir(key);
        // A user folder that is missing or equal to home is skipped, so home is never listed
        // twice.
        if (dir.empty() || dir == FEnvironment.Home) continue;
        anchors.push_back({Folder(dir), false});
    }
    anchors.push_back({Named(Folder("/"), "File System", vkRoot, "MSG_FILESYSTEM"), true});
    for (const TVolume& v : FEnvironment.Volumes)
        anchors.push_back({Named(Folder(v.MountPoint), v.Label, v.Kind), true});
    return anchors;
}

int TShellNamespace::RootFolderIndex(std::string_view name) {
    for (size_t i = 0; i < kRootNames.size(); ++i)
        if (name.size() == std::char_traits<char>::length(kRootNames[i]) &&
            strncasecmp(name.data(), kRootNames[i], name.size()) == 0)
            return static_cast<int>(i);
    return -1;
}

TShellNamespace::TRootName TShellNamespace::NameRoot(std::string_view root) const {
    switch (RootFolderIndex(root)) {
    case static_cast<int>(TRootFolder::rfDesktop):
        return {PlacesItem(), {}};
    case static_cast<int>(TRootFolder::rfMyComputer):
        return {ComputerItem(), {}};
    case static_cast<int>(TRootFolder::rfPersonal):
        return {FolderFor(DocumentsFolder()), {}};
    case static_cast<int>(TRootFolder::rfDesktopDirectory):
        return {FolderFor(DesktopFolder()), {}};
    case static_cast<int>(TRootFolder::rfAppData):
        return {std::nullopt, FEnvironment.ConfigHome};
    // A relative path names nothing and falls through to an empty TRootName.
    case -1:
        // Only absolute paths: there is no current directory to lean on.
        if (root.starts_with('/')) return {std::nullopt, NormalizePath(root)};
        break;
    // Root names with no meaning here, such as rfFonts, name nothing.
    default:
        break;
    }
    return {};
}

TShellItem TShellNamespace::RootAsNamed(std::string_view root) const {
    const TRootName name = NameRoot(root);
    if (name.Known) return *name.Known;
    // A root that names nothing shows places instead of raising, unlike Resolve.
    return name.Look.empty() ? PlacesItem() : FolderFor(name.Look);
}

TShellItem TShellNamespace::Resolve(std::string_view root) const {
    const TRootName name = NameRoot(root);
    if (name.Known) return *name.Known;
    if (!name.Look.empty()) {
        // A folder where the file system does not answer is not known yet,
        // and taken as one: no look waits for it.
        const std::optional<bool> folder = IsDirectoryIfKnown(name.Look);
        // No answer about the folder, so it is taken as a folder without a look.
        if (!folder) return FolderFor(name.Look);
        // A path that exists but is not a folder, or does not exist, falls through to the throw.
        if (*folder) return ItemFor(name.Look);
    }
    throw EInvalidPath("Error setting path: \"" + std::string(root) + "\"");
}

std::optional<TShellItem> TShellNamespace::PlaceFor(const std::string& path) const {
    for (const TAnchor& a : Anchors())
        if (a.Item.Path == path) return a.Item;
    return std::nullopt;
}

TShellItem TShellNamespace::ItemFor(const std::string& path) const {
    if (std::optional<TShellItem> place = PlaceFor(path)) return *place;
    return ItemForPath(path);
}

TShellItem TShellNamespace::FolderFor(const std::string& path) const {
    if (std::optional<TShellItem> place = PlaceFor(path)) return *place;
    return Folder(path);
}

std::vector<TShellItem> TShellNamespace::Route(const TShellItem& item) const {
    std::vector<TShellItem> route{PlacesItem()};
    if (item.Kind == ikPlaces) return route;
    if (item.Kind == ikComputer) {
        route.push_back(ComputerItem());
        return route;
    }
    // The deepest anchor holding the item: a user's folder under home wins
    // over home, a volume over the root.
    std::vector<TAnchor> anchors = Anchors();
    const TAnchor* best = nullptr;
    // The longest holding path wins. For "/home/u/Music/a.mp3" with anchors "/", "/home/u" and
    // "/home/u/Music", the Music folder is chosen.
    for (const TAnchor& a : anchors)
        if (!a.Item.Path.empty() && IsPathBelowOrSame(item.Path, a.Item.Path) &&
            (!best || a.Item.Path.size() > best->Item.Path.size()))
            best = &a;
    if (!best) return {PlacesItem(), item}; // not absolute: nothing holds it
    if (best->UnderComputer) route.push_back(ComputerItem());
    route.push_back(best->Item);
    std::string path = best->Item.Path;
    // rest is what follows the anchor. For item "/home/u/Music/a.mp3" and anchor "/home/u", rest
    // is "/Music/a.mp3". The walk pushes Folder("/home/u/Music"), then the item itself. An item
    // equal to its anchor leaves rest empty, so the route ends with the anchor's named item.
    std::string_view rest = std::string_view(item.Path).substr(path.size());
    while (!rest.empty()) {
        if (rest.front() == '/') rest.remove_prefix(1);
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // The remainder keeps its leading slash, which the next pass strips.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // Empty components from doubled slashes add no step.
        if (part.empty()) continue;
        path = JoinPath(path, part);
        // Each step holds the item: a folder, never looked at.
        route.push_back(rest.empty() ? item : Folder(path));
    }
    return route;
}

std::vector<TShellItem> TShellNamespace::Ancestors(const TShellItem& item) const {
    std::vector<TShellItem> route = Route(item);
    // Every route has places first, so popping the last step is always defined. For places itself
    // this leaves an empty list, and Up returns none.
    route.pop_back();
    return route;
}

std::optional<TShellItem> TShellNamespace::Up(const TShellItem& item) const {
    std::vector<TShellItem> ancestors = Ancestors(item);
    if (ancestors.empty()) return std::nullopt;
    return ancestors.back();
}
