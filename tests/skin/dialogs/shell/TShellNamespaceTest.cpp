/*
 * Tests TShellNamespace built from a fixed TShellEnvironment: its places, the volumes under the
 * computer, routes from the places down to any item, and how root-folder names and paths resolve.
 * The last case checks the system namespace, read from HOME and XDG_CONFIG_HOME. TNamespaceFixture
 * lays out a home with XDG user folders and a mounted stick inside a temporary folder. Its Make
 * builds a fresh namespace on each call, so cases share nothing. Step turns items into short
 * strings, so whole routes compare as string vectors.
 */
#include "skin/dialogs/shell/TShellNamespace.h"

#include "platform/sys/MainThread.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "tests/support/THeldFolder.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A home with a desktop and documents, a volume mounted beside it, all in a
// temporary folder; the mount table is a fixture text.
struct TNamespaceFixture {
    TTempFolder Temp;
    // Drops the last character of Temp.Path(), so joining Root with "/home" gives one path.
    std::string Root = Temp.Path().substr(0, Temp.Path().size() - 1);
    std::string Home = Root + "/home";
    std::string Volume = Root + "/media/Stick";

    TNamespaceFixture() {
        for (const char* dir :
             {"/home", "/home/Desktop", "/home/Desktop/sub", "/home/Documents", "/home/Videos",
              "/home/Videos/x", "/config", "/media", "/media/Stick", "/media/Stick/clips"})
            mkdir((Root + dir).c_str(), 0755);
        // The three user folders become places after Home, in this order, with the computer last.
        Temp.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                            "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                                            "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    }

    TShellNamespace Make() const {
        TShellEnvironment env;
        env.Home = Home;
        env.ConfigHome = Root + "/config";
        env.UserDirs = ReadUserDirs(env.ConfigHome, env.Home);
        // The network volume's mount point does not exist, so it can be listed only without being
        // stat'ed.
        env.Volumes = ParseMountTable("/dev/sdb1 " + Volume +
                                      " vfat rw 0 0\n"
                                      "nas:/x /net/unreachable nfs4 rw 0 0\n");
        return TShellNamespace(env);
    }
};

// An item as a route step: "places", "computer", or its path.
std::string Step(const TShellItem& item) {
    if (item.Kind == ikPlaces) return "places";
    if (item.Kind == ikComputer) return "computer";
    return item.Path;
}

} // namespace

TEST(TShellNamespace, PlacesAndComputerChildren) {
    TNamespaceFixture f;
    TShellNamespace space = f.Make();
    std::vector<std::string> places;
    for (const TShellItem& item : space.Places())
        places.push_back(Step(item));
    // Home leads, the three user folders follow, and the computer closes the list.
    EXPECT_EQ(places, (std::vector<std::string>{f.Home, f.Home + "/Desktop", f.Home + "/Documents",
                                                f.Home + "/Videos", "computer"}));
    EXPECT_EQ(space.Places()[0].DisplayName, "Home");

    std::vector<TShellItem> computer = space.ComputerChildren();
    // The root file system, the stick, and the network share, in that order.
    ASSERT_EQ(computer.size(), 3u);
    EXPECT_EQ(computer[0].Path, "/");
    EXPECT_EQ(computer[0].Volume, vkRoot);
    EXPECT_EQ(computer[1].DisplayName, "Stick");
    EXPECT_EQ(computer[1].Volume, vkFixed); // not below /media: a fixed disk
    EXPECT_EQ(computer[2].Volume, vkNetwork);
    EXPECT_FALSE(computer[2].Stat.Valid) << "a network mount is not stat'ed to be listed";
}

TEST(TShellNamespace, RoutesAncestorsAndUp) {
    TNamespaceFixture f;
    TShellNamespace space = f.Make();
    const std::string& h = f.Home;
    struct Case {
        const char* Name;
        TShellItem Item;
        std::vector<std::string> Route;
    };
    // Each case gives the full route from places; the ancestor and up checks below are derived
    // from it.
    const Case cases[] = {
        {"under home", space.ItemFor(h + "/Videos/x"), {"places", h + "/Videos", h + "/Videos/x"}},
        {"under the desktop",
         space.ItemFor(h + "/Desktop/sub"),
         {"places", h + "/Desktop", h + "/Desktop/sub"}},
        {"under a volume",
         space.ItemFor(f.Volume + "/clips"),
         {"places", "computer", f.Volume, f.Volume + "/clips"}},
        {"a system folder", space.ItemFor("/usr/share"), {"places", "computer", "/", "/usr", "/usr/share"}},
        {"home itself", space.ItemFor(h), {"places", h}},
        {"the root", space.ItemFor("/"), {"places", "computer", "/"}},
        {"the computer", space.ComputerItem(), {"places", "computer"}},
        {"places", space.PlacesItem(), {"places"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> route;
        for (const TShellItem& item : space.Route(c.Item))
            route.push_back(Step(item));
        EXPECT_EQ(route, c.Route) << c.Name;
        EXPECT_EQ(space.Route(c.Item).back(), c.Item) << c.Name;

        std::vector<TShellItem> ancestors = space.Ancestors(c.Item);
        // The ancestors are the route without the item itself, e.g. a route of three steps for
        // Videos/x gives two.
        EXPECT_EQ(ancestors.size(), c.Route.size() - 1) << c.Name;
        std::optional<TShellItem> up = space.Up(c.Item);
        // Only places itself has a one-step route and nothing above it.
        if (c.Route.size() == 1) {
            EXPECT_FALSE(up) << c.Name;
        } else {
            ASSERT_TRUE(up) << c.Name;
            // Up is the step just before the item, e.g. "/usr" for "/usr/share".
            EXPECT_EQ(Step(*up), c.Route[c.Route.size() - 2]) << c.Name;
        }
    }
    // Anchors carry their place names along the route.
    EXPECT_EQ(space.Route(space.ItemFor("/usr"))[2].DisplayName, "File System");
}

TEST(TShellNamespace, ResolvesRootNamesAndPaths) {
    TNamespaceFixture f;
    TShellNamespace space = f.Make();
    EXPECT_EQ(space.Resolve("rfDesktop").Kind, ikPlaces);
    // rfDesktop resolves to the places item, not to the desktop folder; rfDesktopDirectory below
    // gives the folder.
    EXPECT_EQ(space.Resolve("RFMYCOMPUTER").Kind, ikComputer) << "root names compare without case";
    EXPECT_EQ(space.Resolve("rfPersonal").Path, f.Home + "/Documents");
    EXPECT_EQ(space.Resolve("rfDesktopDirectory").Path, f.Home + "/Desktop");
    // rfAppData maps to the config home given in the environment.
    EXPECT_EQ(space.Resolve("rfAppData").Path, f.Root + "/config");
    // A trailing separator is dropped from the resolved path.
    EXPECT_EQ(space.Resolve(f.Home + "/Videos/").Path, f.Home + "/Videos");
    EXPECT_EQ(TShellNamespace::RootFolderIndex("rftemplates"), static_cast<int>(TRootFolder::rfTemplates));
    EXPECT_EQ(TShellNamespace::RootFolderIndex("rfNothing"), -1);

    // Each bad input must throw EInvalidPath, whose message quotes the input. A missing throw is
    // reported by ADD_FAILURE; any other exception type escapes the try and fails the case.
    for (std::string bad : {std::string(), std::string("rfPrinters"), std::string("home"),
                            f.Home + "/missing", std::string("C:")}) {
        try {
            space.Resolve(bad);
            ADD_FAILURE() << "resolved: " << bad;
        } catch (const EInvalidPath& e) {
            EXPECT_EQ(e.Message(), "Error setting path: \"" + bad + "\"");
        }
    }
}

// A folder on a share that does not answer is not known yet: taken as a
// folder, never refused as a path that names none.
TEST(TShellNamespace, ResolvesAFolderWhereTheShareDoesNotAnswerAsNotKnownYet) {
    TNamespaceFixture f;
    TShellNamespace space = f.Make();
    const std::string share = f.Home + "/Videos/x";
    // The folder is made to stop answering before it is resolved.
    THeldFolder held(share);
    held.Silence();
    ASSERT_FALSE(held.Answering());
    TShellItem item;
    // Resolving a folder that does not answer must not throw; the path is kept and the item counts
    // as a folder.
    EXPECT_NO_THROW(item = space.Resolve(share + "/"));
    EXPECT_EQ(item.Path, share);
    EXPECT_TRUE(item.IsFolder());
}

TEST(TShellNamespace, PathsCompareAsBytes) {
    TNamespaceFixture f;
    TShellNamespace space = f.Make();
    // Paths that differ only in case name different items, and the lower-case one names no folder,
    // so it fails to resolve.
    EXPECT_FALSE(space.ItemFor(f.Home + "/videos") == space.ItemFor(f.Home + "/Videos"));
    EXPECT_THROW(space.Resolve(f.Home + "/videos"), EInvalidPath);
}

// The system's namespace comes from HOME and XDG_CONFIG_HOME; its user's
// folders are read through the door and join the places.
TEST(TShellNamespace, TheSystemsNamespaceTakesHomeAndTheUserFoldersOfItsConfigHome) {
    TNamespaceFixture f;
    // Setting these before clearing the environment makes ShellNamespace build the system's
    // namespace from them.
    setenv("HOME", f.Home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (f.Root + "/config").c_str(), 1);
    SetShellEnvironment(std::nullopt);
    EXPECT_EQ(ShellNamespace().Environment().Home, f.Home);
    // The user folders arrive later than the home, so the case waits for them; the EXPECT below
    // reports a timeout.
    WaitServingFor([] { return !ShellNamespace().UserDir("VIDEOS").empty(); }, 30000);
    EXPECT_EQ(ShellNamespace().UserDir("VIDEOS"), f.Home + "/Videos");
    // Five places, as in the fixture: home, three user folders and the computer.
    EXPECT_EQ(ShellNamespace().Places().size(), 5u);
    // Clears the namespace built on this case's temporary home.
    SetShellEnvironment(std::nullopt);
}
