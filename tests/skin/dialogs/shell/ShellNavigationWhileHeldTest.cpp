// Going somewhere in the shell views never holds the window on a mount: the
// places and routes are known without a look, a folder to show or select is
// looked at on a door thread for one slice and gone to when the answer
// comes, the context menu asks only what the door knows, and a folder's
// watch is added when the door answers. The mount is a folder given as a
// user-space volume whose calls are held at the door's gate, as the kernel
// holds a call on a hung mount, and answered before the door's bound: no
// case waits for it.

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TMenu.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/dialogs/shell/ShellViewMenu.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TShellWatchHub.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldMountGate.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// Holds the first door job on Path at the door's gate until the window's
// loop comes round (a queued call), as a folder slow to list does: a window
// that waits for it holds it the longer.
class THeldUntilTheWindowServes {
public:
    explicit THeldUntilTheWindowServes(std::string Path) : FState(std::make_shared<TState>()) {
        TFileDoor::SetJobGate([state = FState, Path](const std::string&) {
            if (TFileDoor::Here() != Path) return;
            std::unique_lock<std::mutex> lock(state->Lock);
            if (std::exchange(state->Taken, true)) return;
            state->Changed.wait(lock, [&] { return state->Let; });
        });
        QueueInMainThread([state = FState] { Let(*state); });
    }
    ~THeldUntilTheWindowServes() {
        Let(*FState);
        TFileDoor::SetJobGate(nullptr);
    }
    THeldUntilTheWindowServes(const THeldUntilTheWindowServes&) = delete;
    THeldUntilTheWindowServes& operator=(const THeldUntilTheWindowServes&) = delete;

private:
    struct TState {
        std::mutex Lock;
        std::condition_variable Changed;
        bool Taken = false, Let = false; // guarded by Lock
    };
    static void Let(TState& State) {
        std::lock_guard<std::mutex> lock(State.Lock);
        State.Let = true;
        State.Changed.notify_all();
    }
    std::shared_ptr<TState> FState;
};

class TShellNavigationWhileHeldTest : public TShellHeldMountTest {
protected:
    void SetUp() override {
        TShellHeldMountTest::SetUp();
        MakeDir("held/videos");
        TShellEnvironment env = ShellNamespace().Environment();
        // A user's folder on the mount: a place the namespace names.
        env.UserDirs.push_back({"VIDEOS", Mount + "/videos"});
        SetShellEnvironment(env);
    }
    // The system's kind of namespace, its user's folders loaded from a
    // config home on the mount whose user-dirs file says UserDirs.
    TShellEnvironment ConfigHomeOnTheMount(const std::string& UserDirs) {
        MakeDir("held/config");
        WriteFile("held/config/user-dirs.dirs", UserDirs);
        TShellEnvironment env;
        env.Home = Home;
        env.ConfigHome = Mount + "/config";
        env.Volumes = ShellNamespace().Environment().Volumes;
        env.LoadUserDirs = true;
        return env;
    }
    static TShellItem Folder(const std::string& Path) {
        TShellItem item;
        item.Kind = ikDirectory;
        item.Path = Path;
        item.DisplayName = item.Name();
        return item;
    }
};

} // namespace

// Places, the computer's children, a route and the way up are the
// namespace's own: none of them looks at a folder.
TEST_F(TShellNavigationWhileHeldTest, PlacesAndRoutesAreKnownWithoutALook) {
    THeldMountGate gate(Mount);
    const TShellNamespace& space = ShellNamespace();
    TShellItem clip;
    clip.Kind = ikFile;
    clip.Path = Mount + "/videos/deep/clip.mp4";
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"places", [&] { EXPECT_EQ(space.Places().size(), 4u); }},
        {"the computer", [&] { EXPECT_EQ(space.ComputerChildren().size(), 2u); }},
        {"a route", [&] { EXPECT_EQ(space.Route(clip).size(), 4u); }},
        {"the way up", [&] { EXPECT_EQ(space.Up(clip)->Path, Mount + "/videos/deep"); }},
        {"a place's item", [&] { EXPECT_EQ(space.ItemFor(Mount + "/videos").Kind, ikDirectory); }},
    };
    for (const auto& [what, call] : calls) {
        call();
        EXPECT_TRUE(Answering()) << what << " waited on the mount";
    }
    EXPECT_EQ(gate.Held(), 0);
}

// A view told to go to a folder on the mount returns within the slice and
// says it is still looking; once the mount answers it is there.
TEST_F(TShellNavigationWhileHeldTest, AViewGoesToAFolderOnceItsLookAnswers) {
    const std::string target = Mount + "/videos";
    struct TCase {
        const char* Name;
        std::function<void()> Go;
        std::function<std::string()> Shown;
        std::function<bool()> Looking;
    };
    auto* list = Make<TlxSkinFileListView>(10, 10, 300, 200);
    auto* tree = Make<TlxSkinDirTreeView>(320, 10, 200, 300);
    auto* combo = Make<TlxSkinShellComboBox>(10, 220, 300, 24);
    Session.Pump();
    const auto pending = [] { return TDoorQuestion::Pending() > 0; };
    const auto backHome = [&] {
        list->SetPath(Home);
        tree->SetPath(Home);
        combo->SetPath(Home);
    };
    const TCase cases[] = {
        {"the list", [&] { list->SetPathFromID(Folder(target)); }, [&] { return list->Path(); },
         [&] { return list->Looking(); }},
        {"the tree", [&] { tree->SetPathFromID(Folder(target)); }, [&] { return tree->Path(); }, pending},
        {"the list's path", [&] { list->SetPath(target); }, [&] { return list->Path(); },
         [&] { return list->Looking(); }},
        {"the tree's path", [&] { tree->SetPath(target); }, [&] { return tree->Path(); }, pending},
        {"the combo box's path", [&] { combo->SetPath(target); }, [&] { return combo->Path(); }, pending},
    };
    for (const TCase& c : cases) {
        backHome();
        THeldMountGate gate(Mount);
        c.Go();
        EXPECT_TRUE(Answering()) << c.Name << " waited on the mount";
        EXPECT_TRUE(c.Looking()) << c.Name;
        EXPECT_EQ(c.Shown(), Home) << c.Name << " stays until the answer";
        gate.Answer();
        Settle(Session);
        EXPECT_EQ(c.Shown(), target) << c.Name;
    }
    EXPECT_EQ(Errors, std::vector<std::string>{});
}

// A folder on a mount the door found silent is a folder not known yet,
// never none: a view given its path goes there at once, and what is said of
// it is that it does not answer, never that it is missing.
TEST_F(TShellNavigationWhileHeldTest, AFolderOnASilentMountIsNotKnownYetNeverNone) {
    const std::string target = Mount + "/videos";
    auto* list = Make<TlxSkinFileListView>(10, 10, 300, 200);
    auto* tree = Make<TlxSkinDirTreeView>(320, 10, 200, 300);
    auto* combo = Make<TlxSkinShellComboBox>(10, 220, 300, 24);
    Session.Pump();
    THeldMountGate gate(Mount);
    // A look held past a short bound: the door takes the mount as silent.
    EXPECT_EQ(TFileDoor::Instance().Run<int>(
                  target, [] { return 1; }, 300),
              std::nullopt);
    ASSERT_FALSE(Answering());
    struct TCase {
        const char* Name;
        std::function<void()> Go;
        std::function<std::string()> Shown;
    };
    const TCase cases[] = {
        {"the list's path", [&] { list->SetPath(target); }, [&] { return list->Path(); }},
        {"the tree's path", [&] { tree->SetPath(target); }, [&] { return tree->Path(); }},
        {"the combo box's path", [&] { combo->SetPath(target); }, [&] { return combo->Path(); }},
    };
    for (const TCase& c : cases) {
        EXPECT_NO_THROW(c.Go()) << c.Name << " took the folder for none";
        Settle(Session);
        EXPECT_EQ(c.Shown(), target) << c.Name;
    }
    for (const std::string& error : Errors)
        EXPECT_NE(error.find("does not answer"), std::string::npos) << error;
    gate.Answer();
}

// The context menu of the mount's own row opens at once: whether it may be
// renamed is what the door knows of its mount points.
TEST_F(TShellNavigationWhileHeldTest, TheContextMenuAsksNothingOfTheMount) {
    THeldMountGate gate(Mount);
    auto* menu = new TlxSkinPopupMenu(Form);
    AddShellViewMenuItems(menu, {[] {}, [] {}, [] {}, [] {}, [] {}});
    const TShellItem mountRow = Folder(Mount);
    const TShellItem inside = Folder(Mount + "/videos");
    auto renamable = [&](const TShellItem& Item) {
        UpdateShellViewMenu(menu, &Item, nullptr, nullptr);
        for (int i = 0; i < menu->Items()->Count(); ++i)
            if (menu->Items()->Items(i)->Name() == "ShellRename") return menu->Items()->Items(i)->Enabled();
        return false;
    };
    EXPECT_FALSE(renamable(mountRow)) << "a mount point is not renamed";
    EXPECT_TRUE(renamable(inside));
    EXPECT_TRUE(Answering()) << "the menu waited on the mount";
    EXPECT_EQ(gate.Held(), 0);
}

// A watch on a folder of the mount is added when the door answers; the
// subscription is given at once.
TEST_F(TShellNavigationWhileHeldTest, AWatchIsAddedWhenTheDoorAnswers) {
    MakeDir("own");
    TShellWatchHub& hub = TShellWatchHub::Instance();
    std::unique_ptr<TShellWatchHub::TSubscription> held;
    {
        THeldMountGate gate(Mount);
        held = hub.Subscribe(Mount + "/videos", false, {nfFileNameChange}, [] {});
        EXPECT_TRUE(Answering()) << "the watch waited on the mount";
        ASSERT_TRUE(held);
        EXPECT_TRUE(held->Active()) << "not known yet";
        gate.Answer();
        WaitServingFor([&] { return !held->Active(); }, 30000);
    }
    EXPECT_FALSE(held->Active()) << "a folder on a mount that may stop answering is not watched";
    auto own = hub.Subscribe(Home + "/own", false, {nfFileNameChange}, [] {});
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->Active());
    held.reset();
    own.reset();
    EXPECT_EQ(hub.WatchCount(), 0u);
}

// The tree asked for a folder whose way goes through a folder still being
// read selects the deepest step it has and goes on as the reading comes,
// never waiting for it.
TEST_F(TShellNavigationWhileHeldTest, TheTreeGoesOnTheWayAsAFolderOnItIsRead) {
    auto* tree = Make<TlxSkinDirTreeView>(10, 10, 300, 300);
    Session.Pump();
    tree->SetPath(Home);
    {
        THeldUntilTheWindowServes held(Home + "/a");
        tree->SetPathFromID(Folder(Home + "/a/b/c"));
        Session.RunUntil([&] { return tree->Path() == Home + "/a/b/c"; }, 10000);
    }
    EXPECT_EQ(tree->Path(), Home + "/a/b/c");
    EXPECT_EQ(Errors, std::vector<std::string>{});
}

namespace {

// A view of the three given a root, and what it lists below it.
struct TRootedView {
    const char* Name;
    std::function<void(const std::string&)> SetRoot;
    std::function<std::string()> Root;
    std::function<std::vector<std::string>()> Children;
    // The view says it is still reading (the combo box shows its root
    // alone).
    std::function<bool()> Reading;
};

bool SaysReading(const std::string& Text) {
    return Text.find("Reading...") != std::string::npos;
}

std::vector<std::string> NodeTexts(const TTreeNode* Node) {
    std::vector<std::string> texts;
    for (int i = 0; Node && i < Node->Count(); ++i)
        texts.push_back(Node->Item(i)->Text());
    return texts;
}

} // namespace

class TShellRootWhileHeldTest : public TShellNavigationWhileHeldTest {
protected:
    std::vector<TRootedView> Views() {
        auto* list = Make<TlxSkinFileListView>(10, 10, 300, 200);
        auto* tree = Make<TlxSkinDirTreeView>(320, 10, 200, 300);
        auto* combo = Make<TlxSkinShellComboBox>(10, 220, 300, 24);
        Session.Pump();
        auto listed = [list] {
            std::vector<std::string> names;
            for (const TShellItem& item : list->Folders())
                names.push_back(item.DisplayName);
            return names;
        };
        auto entries = [combo] {
            std::vector<std::string> names;
            for (const TlxItemEx& item : combo->ItemsEx())
                if (item.Indent == 1) names.push_back(item.Caption);
            return names;
        };
        return {
            {"the list", [list](const std::string& R) { list->SetRoot(R); }, [list] { return list->Root(); },
             listed, [list] { return SaysReading(list->ReadNote()); }},
            {"the tree", [tree](const std::string& R) { tree->SetRoot(R); }, [tree] { return tree->Root(); },
             [tree] { return NodeTexts(tree->Items()->GetFirstNode()); },
             [tree] {
                 const std::vector<std::string> rows = NodeTexts(tree->Items()->GetFirstNode());
                 return rows.size() == 1 && SaysReading(rows[0]);
             }},
            {"the combo box", [combo](const std::string& R) { combo->SetRoot(R); },
             [combo] { return combo->Root(); }, entries, [combo] { return combo->ItemsEx().size() == 1; }},
        };
    }
};

// A root on the mount is looked at for a slice: past it the view takes it
// as a folder and reads it, and fills in once the mount answers.
TEST_F(TShellRootWhileHeldTest, AViewGivenARootOnTheMountGivesTheWindowBackAndFillsInOnceItAnswers) {
    MakeDir("held/clips");
    MakeDir("held/clips/sub");
    const std::string target = Mount + "/clips";
    for (const TRootedView& view : Views()) {
        view.SetRoot(Home);
        THeldMountGate gate(Mount);
        view.SetRoot(target);
        EXPECT_TRUE(Answering()) << view.Name << " waited on the mount";
        EXPECT_EQ(view.Root(), target) << view.Name;
        EXPECT_TRUE(view.Reading()) << view.Name;
        const std::vector<std::string> sub{"sub"};
        EXPECT_NE(view.Children(), sub) << view.Name << " read it meanwhile";
        gate.Answer();
        Settle(Session);
        Session.RunUntil([&] { return view.Children() == sub; }, 10000);
        EXPECT_EQ(view.Children(), sub) << view.Name;
        EXPECT_EQ(view.Root(), target) << view.Name;
    }
    EXPECT_EQ(Errors, std::vector<std::string>{});
}

// A root the late answer finds to be no folder is said the way a path set
// is, and the view is back on its old root.
TEST_F(TShellRootWhileHeldTest, ARootFoundLateToBeNoFolderIsSaidAndTheOldRootComesBack) {
    const std::string target = Mount + "/none";
    for (const TRootedView& view : Views()) {
        view.SetRoot(Home);
        Session.RunUntil([&] { return !view.Reading(); }, 10000);
        const std::vector<std::string> home = view.Children();
        Errors.clear();
        THeldMountGate gate(Mount);
        EXPECT_NO_THROW(view.SetRoot(target)) << view.Name;
        EXPECT_TRUE(Answering()) << view.Name << " waited on the mount";
        gate.Answer();
        Settle(Session);
        Session.RunUntil([&] { return !Errors.empty() && !view.Reading(); }, 10000);
        Settle(Session);
        ASSERT_EQ(Errors.size(), 1u) << view.Name;
        EXPECT_NE(Errors[0].find(target), std::string::npos) << Errors[0];
        EXPECT_EQ(view.Root(), Home) << view.Name;
        EXPECT_EQ(view.Children(), home) << view.Name;
    }
}

// A namespace that loads the user's folders from a config home on the
// mount is made without waiting on it: its places are home and the
// computer until the mount answers, then the user's folders join them in
// the views that show the places, and a view rooted at documents goes
// there.
TEST_F(TShellNavigationWhileHeldTest, TheUserFoldersOfAConfigHomeOnTheMountJoinThePlacesOnceItAnswers) {
    const TShellEnvironment env =
        ConfigHomeOnTheMount("XDG_MUSIC_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/z\"\n");
    THeldMountGate gate(Mount);
    SetShellEnvironment(env);
    EXPECT_TRUE(Answering()) << "the namespace waited on the mount";
    EXPECT_EQ(ShellNamespace().Places().size(), 2u) << "home and the computer";
    EXPECT_EQ(ShellNamespace().DocumentsFolder(), Home);

    auto* list = Make<TlxSkinFileListView>(10, 10, 300, 200);
    auto* tree = Make<TlxSkinDirTreeView>(320, 10, 200, 300);
    auto* combo = Make<TlxSkinShellComboBox>(10, 220, 300, 24);
    auto* documentsList = Make<TlxSkinFileListView>(10, 10, 300, 200);
    auto* documentsTree = Make<TlxSkinDirTreeView>(320, 10, 200, 300);
    auto* documentsCombo = Make<TlxSkinShellComboBox>(10, 220, 300, 24);
    documentsList->SetRoot("rfPersonal");
    documentsTree->SetRoot("rfPersonal");
    documentsCombo->SetRoot("rfPersonal");
    Session.Pump();
    const std::pair<const char*, std::function<std::string()>> documents[] = {
        {"the list", [&] { return documentsList->Path(); }},
        {"the tree", [&] { return documentsTree->RootFolder()->Path; }},
        {"the combo box", [&] { return documentsCombo->ItemsEx().at(0).Data.Path; }},
    };
    const std::pair<const char*, std::function<std::vector<std::string>()>> views[] = {
        {"the list",
         [&] {
             std::vector<std::string> names;
             for (const TShellItem& item : list->Folders())
                 names.push_back(item.DisplayName);
             return names;
         }},
        {"the tree", [&] { return NodeTexts(tree->Items()->GetFirstNode()); }},
        {"the combo box",
         [&] {
             std::vector<std::string> names;
             for (const TlxItemEx& item : combo->ItemsEx())
                 if (item.Indent == 1) names.push_back(item.Caption);
             return names;
         }},
    };
    for (const auto& [name, places] : views)
        EXPECT_EQ(places(), (std::vector<std::string>{"Home", "Computer"})) << name;
    for (const auto& [name, root] : documents)
        EXPECT_EQ(root(), Home) << name << ": documents are home until known";
    gate.Answer();
    WaitServingFor([] { return ShellNamespace().Places().size() == 4; }, 30000);
    Settle(Session);
    for (const auto& [name, places] : views)
        EXPECT_EQ(places(), (std::vector<std::string>{"Home", "z", "a", "Computer"})) << name;
    for (const auto& [name, root] : documents)
        EXPECT_EQ(root(), Home + "/z") << name;
    EXPECT_EQ(ShellNamespace().UserDir("MUSIC"), Home + "/a");
}

// The look at the user's folders held past the door's bound leaves the
// places as they were; once the mount answers the folders are read again
// and join the places, with no restart.
TEST_F(TShellNavigationWhileHeldTest, TheUserFoldersHeldPastTheBoundAreReadAgainWhenTheMountAnswers) {
    const TShellEnvironment env =
        ConfigHomeOnTheMount("XDG_VIDEOS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/z\"\n");
    THeldMountGate gate(Mount);
    SetShellEnvironment(env);
    auto* tree = Make<TlxSkinDirTreeView>(320, 10, 200, 300);
    Session.Pump();
    ASSERT_TRUE(WaitServingFor([&] { return !Answering(); }, 60000))
        << "the look was not held past the bound";
    EXPECT_EQ(ShellNamespace().Places().size(), 2u) << "home and the computer";
    gate.Answer();
    WaitServingFor([] { return ShellNamespace().Places().size() == 4; }, 30000);
    Settle(Session);
    EXPECT_EQ(ShellNamespace().UserDir("VIDEOS"), Home + "/a");
    EXPECT_EQ(ShellNamespace().DocumentsFolder(), Home + "/z");
    EXPECT_EQ(NodeTexts(tree->Items()->GetFirstNode()),
              (std::vector<std::string>{"Home", "z", "a", "Computer"}));
}
