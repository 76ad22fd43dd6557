/*
 * Checks the shell combo box: its entries for Places, home, desktop, the computer and its volumes,
 * each with an indent; the chain of folders that setting a path inserts below its nearest listed
 * ancestor; and how choosing an entry moves a linked tree and list, which move it back. Each view
 * fires its change event once per move. Combo and Make build controls, and a pump lets each finish
 * its first listing before a check reads it. The last case holds a mount at the door's gate to
 * show that a path step reuses what the root's listing read.
 */
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldMountGate.h"

namespace {

class TShellComboTest : public TShellViewTest {
protected:
    // Builds the combo at a fixed place and pumps once, so its first listing is done before any
    // check reads ItemsEx.
    TlxSkinShellComboBox* Combo() {
        auto* c = Make<TlxSkinShellComboBox>(10, 10, 250, 22);
        Session.Pump();
        return c;
    }
    // Each entry as "caption/indent".
    static std::vector<std::string> Entries(const TlxCustomShellComboBox* C) {
        // Encodes each extended item as caption and indent joined by a slash, e.g. "Home/1", so a
        // whole list compares as one vector.
        std::vector<std::string> entries;
        for (const TlxItemEx& item : C->ItemsEx())
            entries.push_back(item.Caption + "/" + std::to_string(item.Indent));
        return entries;
    }
    // Gives the index of the first entry with that caption, or -1 when none has it; a later
    // duplicate caption is never found.
    static int Index(const TlxCustomShellComboBox* C, const std::string& Caption) {
        for (size_t i = 0; i < C->ItemsEx().size(); ++i)
            if (C->ItemsEx()[i].Caption == Caption) return static_cast<int>(i);
        return -1;
    }
};

// Lists the first five entries a default combo shows; the sixth is the network volume, whose name
// varies, so only its indent is checked.
const std::vector<std::string> TopEntries = {"Places/0", "Home/1", "Desktop/1", "Computer/1",
                                             "File System/2"};

} // namespace

TEST_F(TShellComboTest, ListsPlacesThenTheComputersVolumesAndInsertsTheChainToAFolder) {
    TlxSkinShellComboBox* c = Combo();
    std::vector<std::string> top = Entries(c);
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 5),
              std::vector<std::string>(TopEntries.begin(), TopEntries.begin() + 5));
    EXPECT_TRUE(top[5].ends_with("/2")) << "the network volume, " << top[5];
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->Items()->Count(), 6);

    // Home/a/b/c is not listed, so a, b and c are inserted under Home with indents 2, 3 and 4,
    // before Desktop, and c at index 4 is selected.
    c->SetPath(Home + "/a/b/c");
    std::vector<std::string> chain = Entries(c);
    EXPECT_EQ(std::vector<std::string>(chain.begin(), chain.begin() + 6),
              (std::vector<std::string>{"Places/0", "Home/1", "a/2", "b/3", "c/4", "Desktop/1"}));
    EXPECT_EQ(c->ItemIndex(), 4);
    EXPECT_EQ(c->Path(), Home + "/a/b/c");
    EXPECT_EQ(c->Items()->Get(4), "c");

    // Computer is already an entry, so the inserted chain goes away and the count is back to six.
    c->SetPath("Computer");
    EXPECT_EQ(Entries(c).size(), 6u) << "a listed folder inserts nothing";
    EXPECT_EQ(c->ItemIndex(), 3);

    // A missing folder throws EInvalidPath. SetRoot(Home) then lists home at indent 0 and its own
    // folders at 1.
    EXPECT_THROW(c->SetPath(Home + "/missing"), EInvalidPath);
    c->SetRoot(Home);
    EXPECT_EQ(Entries(c), (std::vector<std::string>{"Home/0", "a/1", "Desktop/1", "z/1"}));
    c->SetPath("/");
    EXPECT_EQ(c->ItemIndex(), 0) << "a folder outside the root selects the root";
}

TEST_F(TShellComboTest, ChoosingAnEntryMovesTheTreeAndTheListAndTheyMoveItOnce) {
    TlxSkinShellComboBox* c = Combo();
    auto* t = Make<TlxSkinDirTreeView>(10, 40, 120, 200);
    auto* l = Make<TlxSkinFileListView>(140, 40, 200, 200);
    // Links the tree to the list and the combo to both; after the pump each view reports the combo
    // through ShellComboBox.
    t->SetShellListView(l);
    c->SetShellTreeView(t);
    c->SetShellListView(l);
    Session.Pump();
    EXPECT_EQ(t->ShellComboBox(), c);
    EXPECT_EQ(l->ShellComboBox(), c);
    int comboChanges = 0, treeChanges = 0, listChanges = 0;
    c->OnChange = [&](TObject*) { ++comboChanges; };
    t->OnChange = [&](TObject*, TTreeNode*) { ++treeChanges; };
    l->OnPathChanged = [&](TObject*) { ++listChanges; };

    // Choosing Desktop sets both views and gives one change event on each side, with no echo back
    // into the combo.
    c->SetItemIndex(Index(c, "Desktop"));
    EXPECT_EQ(t->Path(), Home + "/Desktop");
    EXPECT_EQ(l->Path(), Home + "/Desktop");
    EXPECT_EQ((std::vector<int>{comboChanges, treeChanges, listChanges}), (std::vector<int>{1, 1, 1}));

    // A move started by the list reaches the combo and the tree and brings each count to 2; the
    // tree's move below brings each to 3.
    l->SetPath(Home + "/a/b");
    EXPECT_EQ(c->Path(), Home + "/a/b");
    EXPECT_EQ(t->Path(), Home + "/a/b");
    EXPECT_EQ((std::vector<int>{comboChanges, treeChanges, listChanges}), (std::vector<int>{2, 2, 2}));

    t->SetPath(Home + "/a/b/c");
    EXPECT_EQ(c->Path(), Home + "/a/b/c");
    EXPECT_EQ(l->Path(), Home + "/a/b/c");
    EXPECT_EQ((std::vector<int>{comboChanges, treeChanges, listChanges}), (std::vector<int>{3, 3, 3}));

    // Freeing the views clears the combo's links, so choosing entry 0 afterwards changes only the
    // combo's own path.
    l->Free();
    t->Free();
    EXPECT_EQ(c->ShellTreeView(), nullptr);
    EXPECT_EQ(c->ShellListView(), nullptr);
    c->SetItemIndex(0);
    EXPECT_EQ(c->Path(), "Places");
}

// A root of the file system is listed when it is set, not again at each
// step of the path: with its mount held at the door's gate, a step comes
// back at once, before the door could judge the mount.
TEST_F(TShellComboTest, AStepOfThePathAsksNothingOfTheRootListedOnce) {
    // Makes a folder with a child and declares it a fuse mount in the environment's volume table,
    // so the combo treats it as a mount the door must judge.
    MakeDir("held");
    MakeDir("held/videos");
    const std::string mount = Home + "/held";
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("held " + mount + " fuse.held rw 0 0\n");
    SetShellEnvironment(env);
    TlxSkinShellComboBox* c = Combo();
    c->SetRoot(mount);
    EXPECT_EQ(Index(c, "videos"), 1) << "the root's child, read within the slice";
    // The gate holds the mount's answers until Answer. SetPathFromID takes the step as an item
    // rather than a path string, and it returns with the new path set although the mount is still
    // held.
    THeldMountGate gate(mount);
    TShellItem videos;
    videos.Kind = ikDirectory;
    videos.Path = mount + "/videos";
    c->SetPathFromID(videos);
    EXPECT_TRUE(TFileDoor::Instance().Answering(mount)) << "the step waited on the root";
    EXPECT_EQ(c->Path(), mount + "/videos");
    // Releasing the gate and serving until the door stops answering for the mount leaves no door
    // job pending after this case.
    gate.Answer();
    WaitServingFor([&] { return TFileDoor::Instance().Answering(mount); }, 30000);
}
