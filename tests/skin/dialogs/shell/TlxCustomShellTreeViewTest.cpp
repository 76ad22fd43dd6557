/*
 * Checks the shell tree view: the default Places root and which rows are read or only offered,
 * selecting a path with its ancestors expanded, changing roots, refresh keeping expansion,
 * selection and top item, deleted folders, renames by label editing, the context menu's commands,
 * and auto refresh. Tree builds each view and counts every OnChange into Changes. Texts and Child
 * read a node's children by their text, and Run clicks a context-menu item by its component name.
 */
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"

#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellTrash.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace {

class TShellTreeTest : public TShellViewTest {
protected:
    // Builds the tree at a fixed place, counts each change into Changes, and pumps so its first
    // nodes exist.
    TlxSkinDirTreeView* Tree() {
        auto* t = Make<TlxSkinDirTreeView>(10, 10, 220, 260);
        t->OnChange = [this](TObject*, TTreeNode*) { ++Changes; };
        Session.Pump();
        return t;
    }
    static std::vector<std::string> Texts(const TTreeNode* Parent) {
        std::vector<std::string> texts;
        for (int i = 0; i < Parent->Count(); ++i)
            texts.push_back(Parent->Item(i)->Text());
        return texts;
    }
    // Gives the first child with that text, or nullptr when there is none.
    static TTreeNode* Child(const TTreeNode* Parent, const std::string& Text) {
        for (int i = 0; i < Parent->Count(); ++i)
            if (Parent->Item(i)->Text() == Text) return Parent->Item(i);
        return nullptr;
    }
    // Clicks the context-menu item with that component name; an unknown name fails the test.
    static void Run(TlxCustomShellTreeView* T, const char* Name) {
        TMenuItem* items = T->ContextMenu()->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Name() == Name) return items->Items(i)->Click();
        FAIL() << Name;
    }
    int Changes = 0;
};

} // namespace

TEST_F(TShellTreeTest, TheDefaultRootShowsPlacesExpandedAndNeverReadsANetworkVolume) {
    // The Places root is selected and expanded with its line hidden. Expanding Computer lists File
    // System and a second volume that shows an expander without being read.
    TlxSkinDirTreeView* t = Tree();
    TTreeNode* root = t->Items()->GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), "Places");
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(t->Selected(), root);
    EXPECT_FALSE(t->ShowRoot());
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"Home", "Desktop", "Computer"}));
    EXPECT_EQ(t->Path(), "Places");

    TTreeNode* computer = Child(root, "Computer");
    computer->Expand(false);
    ASSERT_EQ(computer->Count(), 2);
    EXPECT_EQ(computer->Item(0)->Text(), "File System");
    EXPECT_TRUE(computer->Item(1)->HasChildren()) << "the dead mount is offered, not read";
    EXPECT_EQ(computer->Item(1)->Count(), 0);
}

// Which rows are looked into is decided by where a folder is, not by its
// path's text: the folders reached through home's link onto a mount that
// may stop answering are offered, not read, as that mount's own are; home's
// own folders are looked into.
TEST_F(TShellTreeTest, FoldersThroughALinkOntoAMountThatMayStopAnsweringAreOfferedNotRead) {
    TShellEnvironment env = ShellNamespace().Environment();
    // Declares Root/data a fuse mount and links Home/nas to it, so the mount's folders are reached
    // by a path under Home.
    env.Volumes = ParseMountTable("share " + Root + "/data fuse.share rw 0 0\n");
    SetShellEnvironment(env);
    for (const char* dir : {"/data/empty", "/data/full", "/data/full/inside"})
        mkdir((Root + dir).c_str(), 0755);
    ASSERT_EQ(symlink((Root + "/data").c_str(), (Home + "/nas").c_str()), 0);
    // The door jobs that look into a folder of the mount.
    auto looks = std::make_shared<std::atomic<int>>(0);
    // The gate runs for each door job and counts jobs whose folder lies strictly below the mount;
    // reading data itself, which lists nas's children, is not counted.
    TFileDoor::SetJobGate([looks, data = Root + "/data"](const std::string&) {
        if (IsPathBelowOrSame(TFileDoor::Here(), data) && TFileDoor::Here() != data) ++*looks;
    });
    TlxSkinDirTreeView* t = Tree();
    t->SetRoot(Home);
    Session.Pump();
    TTreeNode* root = t->Items()->GetFirstNode();
    ASSERT_TRUE(root);
    TTreeNode* nas = Child(root, "nas");
    ASSERT_TRUE(nas);
    EXPECT_FALSE(Child(root, "z")->HasChildren()) << "home's own empty folder is looked into";
    nas->Expand(false);
    // Expansion is served until nas has two children. The gate is cleared before the checks, so
    // later jobs are not counted.
    Session.RunUntil([&] { return nas->Count() == 2; }, 30000);
    const int looked = *looks;
    TFileDoor::SetJobGate(nullptr);
    ASSERT_EQ(Texts(nas), (std::vector<std::string>{"empty", "full"}));
    EXPECT_TRUE(Child(nas, "empty")->HasChildren()) << "offered, not read";
    EXPECT_EQ(looked, 0) << "a folder of the mount was looked into";
}

TEST_F(TShellTreeTest, SettingPathExpandsTheAncestorsAndSelectsTheFolderOnce) {
    TlxSkinDirTreeView* t = Tree();
    Changes = 0;
    // One SetPath fires one change although it expands every ancestor; c's third ancestor is Home.
    t->SetPath(Home + "/a/b/c");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(t->Path(), Home + "/a/b/c");
    EXPECT_EQ(t->Selected()->Text(), "c");
    for (TTreeNode* n = t->Selected()->Parent(); n; n = n->Parent())
        EXPECT_TRUE(n->Expanded()) << n->Text();
    EXPECT_EQ(t->Selected()->Parent()->Parent()->Parent()->Text(), "Home");

    // ~ stands for home. A missing or relative path throws and leaves the path at Home/a.
    t->SetPath("~/a");
    EXPECT_EQ(t->Path(), Home + "/a");
    EXPECT_THROW(t->SetPath(Home + "/missing"), EInvalidPath);
    EXPECT_THROW(t->SetPath("relative"), EInvalidPath);
    EXPECT_EQ(t->Path(), Home + "/a");
}

TEST_F(TShellTreeTest, ARootOfOtherCaseChangesNothingAndABadRootReverts) {
    TlxSkinDirTreeView* t = Tree();
    // Roots compare without case, so RFMYCOMPUTER keeps the same first node object. A missing
    // folder throws and restores both the previous root name and its node.
    t->SetRoot("rfMyComputer");
    EXPECT_EQ(t->Items()->GetFirstNode()->Text(), "Computer");
    TTreeNode* before = t->Items()->GetFirstNode();
    t->SetRoot("RFMYCOMPUTER");
    EXPECT_EQ(t->Items()->GetFirstNode(), before);
    EXPECT_THROW(t->SetRoot(Root + "/nothing"), EInvalidPath);
    EXPECT_EQ(t->Root(), "rfMyComputer");
    EXPECT_EQ(t->Items()->GetFirstNode()->Text(), "Computer");
    t->SetRoot(Home);
    EXPECT_EQ(Texts(t->Items()->GetFirstNode()), (std::vector<std::string>{"a", "Desktop", "z"}));
}

TEST_F(TShellTreeTest, RefreshKeepsExpandedNodesSelectionAndTopNodeAndShowsNewFolders) {
    // Twenty folders, d10 to d29, make home tall enough to scroll, and d15 is set as the top item.
    for (int i = 0; i < 20; ++i)
        MakeDir("d" + std::to_string(10 + i));
    TlxSkinDirTreeView* t = Tree();
    t->SetPath(Home + "/a/b");
    TTreeNode* home = t->Items()->GetFirstNode()->Item(0);
    t->SetTopItem(Child(home, "d15"));
    MakeDir("a/aa");
    Changes = 0;
    // Refreshing from the first node rebuilds the nodes, so home is looked up again. The new
    // folder aa shows, expansion, selection and top item are kept, and no change fires because the
    // path is the same.
    t->Refresh(t->Items()->GetFirstNode());
    home = t->Items()->GetFirstNode()->Item(0);
    TTreeNode* a = Child(home, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Expanded());
    EXPECT_TRUE(Child(a, "b")->Expanded());
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"aa", "b"}));
    EXPECT_EQ(t->Path(), Home + "/a/b");
    EXPECT_EQ(t->TopItem()->Text(), "d15");
    EXPECT_EQ(Changes, 0);
}

TEST_F(TShellTreeTest, ADeletedSelectedFolderSelectsItsParentWithoutAnError) {
    TlxSkinDirTreeView* t = Tree();
    t->SetPath(Home + "/a/b/c");
    ASSERT_EQ(rmdir((Home + "/a/b/c").c_str()), 0);
    ASSERT_EQ(rmdir((Home + "/a/b").c_str()), 0);
    Changes = 0;
    // Refreshing the selected node with c and b gone selects a and fires one change.
    t->Refresh(t->Selected());
    EXPECT_EQ(t->Path(), Home + "/a");
    EXPECT_EQ(Changes, 1);

    // A click on a node whose folder went since it was listed.
    TTreeNode* z = Child(t->Items()->GetFirstNode()->Item(0), "z");
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(rmdir((Home + "/z").c_str()), 0);
    // DisplayRect(true) is the text's rectangle. A click on the removed z leaves the tree at Home,
    // drops z and fires the second change.
    const TRect r = z->DisplayRect(true);
    Session.Click(At(t, r.Left + 3, (r.Top + r.Bottom) / 2));
    Session.Pump();
    EXPECT_EQ(t->Path(), Home);
    EXPECT_EQ(Child(t->Selected(), "z"), nullptr);
    EXPECT_EQ(Changes, 2);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TShellTreeTest, LabelEditingRenamesAndKeepsEnterAndEscapeFromTheForm) {
    TlxSkinDirTreeView* t = Tree();
    // A default and a cancel button on the form catch Enter or Escape leaking out of the editor;
    // both count into okClicks.
    auto* ok = Make<TlxSkinButton>(300, 250, 80, 24);
    ok->SetDefault(true);
    int okClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    auto* cancel = Make<TlxSkinButton>(300, 280, 80, 24);
    cancel->SetCancel(true);
    cancel->OnClick = [&](TObject*) { ++okClicks; };
    t->SetPath(Home + "/z");
    t->SetFocus();
    Changes = 0;

    struct TCase {
        const char* Typed;
        int FinalKey;
        const char* Text; // the node's text afterwards
        size_t Errors;
    };
    const TCase cases[] = {
        {"zz", VK_RETURN, "zz", 0}, // renamed on disk and in the tree
        {"a", VK_RETURN, "zz", 1},  // a folder of that name exists: refused, shown
        {"q/r", VK_RETURN, "zz", 2},
        {"qq", VK_ESCAPE, "zz", 2}, // cancelled
    };
    // Each case starts with F2 on the selected folder and types over its name. Errors add up, so
    // the counts are totals: the clash with a makes 1, and the slash in q/r makes 2.
    for (const TCase& c : cases) {
        Session.Key(VK_F2);
        Settle(Session);
        ASSERT_TRUE(t->LabelEditor()->Editing()) << c.Typed;
        Session.Type(c.Typed);
        Session.Pump();
        Session.Key(c.FinalKey);
        Settle(Session);
        EXPECT_FALSE(t->LabelEditor()->Editing());
        EXPECT_EQ(t->Selected()->Text(), c.Text) << c.Typed;
        EXPECT_EQ(Errors.size(), c.Errors) << c.Typed;
    }
    EXPECT_TRUE(IsExistingDirectory(Home + "/zz"));
    EXPECT_FALSE(IsExistingDirectory(Home + "/z"));
    EXPECT_FALSE(IsExistingDirectory(Home + "/qq"));
    EXPECT_EQ(t->Path(), Home + "/zz");
    EXPECT_EQ(Changes, 1) << "the selected folder's new path is announced once";
    EXPECT_EQ(okClicks, 0) << "Enter and Escape stay the editor's";
}

TEST_F(TShellTreeTest, ContextMenuOpensCreatesAndTrashesFolders) {
    TlxSkinDirTreeView* t = Tree();
    t->SetPath(Home + "/a");
    // ShellOpen on a collapsed folder expands it.
    t->Selected()->Collapse(false);
    Run(t, "ShellOpen");
    EXPECT_TRUE(t->Selected()->Expanded());

    Run(t, "ShellNewFolder");
    Settle(Session);
    EXPECT_TRUE(IsExistingDirectory(Home + "/a/New Folder"));
    EXPECT_EQ(t->Path(), Home + "/a/New Folder");
    EXPECT_TRUE(t->LabelEditor()->Editing());
    t->LabelEditor()->Cancel();

    const std::string data = Root + "/data";
    // XDG_DATA_HOME sends the trash to Root/data and is unset afterwards. The trashinfo must begin
    // (rfind at 0) with the escaped path and a DeletionDate key, and the tree goes back to the
    // parent.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    Run(t, "ShellTrash");
    Settle(Session);
    unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(IsExistingDirectory(Home + "/a/New Folder"));
    EXPECT_TRUE(IsExistingDirectory(data + "/Trash/files/New Folder"));
    std::ifstream info(data + "/Trash/info/New Folder.trashinfo");
    std::stringstream text;
    text << info.rdbuf();
    EXPECT_EQ(text.str().rfind(
                  "[Trash Info]\nPath=" + EscapeTrashPath(Home + "/a/New Folder") + "\nDeletionDate=", 0),
              0u)
        << text.str();
    EXPECT_EQ(t->Path(), Home + "/a");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TShellTreeTest, AutoRefreshShowsANewFolderAndEndsWithTheTree) {
    TlxSkinDirTreeView* t = Tree();
    // The new folder is found by the watch alone, and the selected path stays a.
    t->SetPath(Home + "/a");
    t->SetAutoRefresh(true);
    MakeDir("a/fresh");
    EXPECT_TRUE(Session.RunUntil([&] { return Child(t->Selected(), "fresh") != nullptr; }, 30000));
    EXPECT_EQ(t->Path(), Home + "/a");

    t->Free();
    MakeDir("a/later");
    Session.RunUntil([] { return false; }, 300); // a handler running now would touch a freed tree
}
