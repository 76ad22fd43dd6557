// The shell views' commands on a folder whose mount holds their calls, as
// the kernel holds a call on a share that stopped answering: F2, the label
// editor's Enter, New Folder and Move to Trash give the window back within
// a slice while the view says it is still at it, the same command again
// asks nothing more, and the change is made and shown once the mount
// answers. The mount is a folder given as a FUSE volume whose calls are held
// at the door's gate, and answered before the door's bound: no case waits
// for it.

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldMountGate.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class TShellCommandsWhileHeldTest : public TShellHeldMountTest {
protected:
    // The list on Folder with clip.avi selected, or the tree with Folder's
    // "sub" selected.
    TlxCustomShellListView* ListOn(const std::string& Folder) {
        auto* l = Make<TlxSkinFileListView>(10, 10, 360, 260);
        l->SetViewStyle(vsReport);
        l->SetPath(Folder);
        Settle(Session);
        for (size_t i = 0; i < l->Folders().size(); ++i)
            if (l->Folders()[i].DisplayName == "clip.avi") l->SetItemIndex(static_cast<int>(i));
        l->SetFocus();
        return l;
    }
    TlxCustomShellTreeView* TreeOn(const std::string& Folder) {
        auto* t = Make<TlxSkinDirTreeView>(10, 10, 220, 260);
        t->SetPath(Folder + "/sub");
        Settle(Session);
        t->SetFocus();
        return t;
    }
    template <class V> static void Run(V* View, const char* Name) {
        TMenuItem* items = View->ContextMenu()->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Name() == Name) return items->Items(i)->Click();
        ADD_FAILURE() << Name;
    }
    void Rename(const char* NewName) {
        Session.Key(VK_F2);
        Settle(Session);
        Session.Type(NewName);
    }
};

// A command on a view: what readies it before the mount holds (the editor
// opened), the command (given twice while held unless Once), and what holds
// once the mount answered. On the list clip.avi is selected in Dir, on the
// tree Dir's "sub".
struct TCommandCase {
    const char* Name;
    bool Tree;
    std::function<void()> Ready;
    std::function<void(TControl*)> Command;
    bool Once;
    std::function<void(TControl*, const std::string& Dir)> Check;
};

TlxCustomShellListView* AsList(TControl* C) {
    return static_cast<TlxCustomShellListView*>(C);
}
TlxCustomShellTreeView* AsTree(TControl* C) {
    return static_cast<TlxCustomShellTreeView*>(C);
}

} // namespace

TEST_F(TShellCommandsWhileHeldTest, ACommandGivesTheWindowBackAndActsOnceTheMountAnswers) {
    auto key = [this](uint16_t Key) { return [this, Key](TControl*) { Session.Key(Key); }; };
    auto listMenu = [](const char* Item) { return [Item](TControl* C) { Run(AsList(C), Item); }; };
    auto treeMenu = [](const char* Item) { return [Item](TControl* C) { Run(AsTree(C), Item); }; };
    auto nothing = [] {};
    const TCommandCase cases[] = {
        {"ListF2", false, nothing, key(VK_F2), false,
         [](TControl* C, const std::string&) { EXPECT_TRUE(AsList(C)->LabelEditor()->Editing()); }},
        {"ListRename", false, [this] { Rename("renamed.avi"); }, key(VK_RETURN), true,
         [](TControl* C, const std::string& Dir) {
             EXPECT_TRUE(IsExistingFile(Dir + "/renamed.avi"));
             EXPECT_FALSE(IsExistingFile(Dir + "/clip.avi"));
             EXPECT_EQ(AsList(C)->GetSelectedFile(), Dir + "/renamed.avi");
         }},
        {"ListNewFolder", false, nothing, listMenu("ShellNewFolder"), false,
         [](TControl* C, const std::string& Dir) {
             EXPECT_TRUE(IsExistingDirectory(Dir + "/New Folder"));
             ASSERT_NE(AsList(C)->SelectedFolder(), nullptr);
             EXPECT_EQ(AsList(C)->SelectedFolder()->Path, Dir + "/New Folder");
             EXPECT_TRUE(AsList(C)->LabelEditor()->Editing());
         }},
        {"ListTrash", false, nothing, listMenu("ShellTrash"), false,
         [](TControl* C, const std::string& Dir) {
             EXPECT_FALSE(IsExistingFile(Dir + "/clip.avi"));
             for (const TShellItem& item : AsList(C)->Folders())
                 EXPECT_NE(item.DisplayName, "clip.avi");
         }},
        {"TreeF2", true, nothing, key(VK_F2), false,
         [](TControl* C, const std::string&) { EXPECT_TRUE(AsTree(C)->LabelEditor()->Editing()); }},
        {"TreeRename", true, [this] { Rename("renamed"); }, key(VK_RETURN), true,
         [](TControl* C, const std::string& Dir) {
             EXPECT_TRUE(IsExistingDirectory(Dir + "/renamed"));
             EXPECT_EQ(AsTree(C)->Path(), Dir + "/renamed");
         }},
        {"TreeNewFolder", true, nothing, treeMenu("ShellNewFolder"), false,
         [](TControl* C, const std::string& Dir) {
             EXPECT_TRUE(IsExistingDirectory(Dir + "/sub/New Folder"));
             EXPECT_EQ(AsTree(C)->Path(), Dir + "/sub/New Folder");
             EXPECT_TRUE(AsTree(C)->LabelEditor()->Editing());
         }},
        {"TreeTrash", true, nothing, treeMenu("ShellTrash"), false,
         [](TControl* C, const std::string& Dir) {
             EXPECT_FALSE(IsExistingDirectory(Dir + "/sub"));
             EXPECT_EQ(AsTree(C)->Path(), Dir);
         }},
    };
    TFileDoor& door = TFileDoor::Instance();
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string dir = Mount + "/" + c.Name;
        MakeDir(std::string("held/") + c.Name);
        MakeDir(std::string("held/") + c.Name + "/sub");
        WriteFile(std::string("held/") + c.Name + "/clip.avi");
        TControl* view = c.Tree ? static_cast<TControl*>(TreeOn(dir)) : ListOn(dir);
        auto changing = [&] { return c.Tree ? AsTree(view)->Changing() : AsList(view)->Changing(); };
        auto note = [&] { return c.Tree ? AsTree(view)->Note() : AsList(view)->ReadNote(); };
        c.Ready();
        bool answering = false, changingMeanwhile = false;
        std::string noteMeanwhile;
        int asked = 0, askedAgain = 0;
        {
            THeldMountGate gate(Mount);
            c.Command(view);
            Session.Pump();
            answering = door.Answering(Mount);
            changingMeanwhile = changing();
            noteMeanwhile = note();
            asked = TDoorQuestion::Pending();
            if (!c.Once) c.Command(view);
            Session.Pump();
            askedAgain = TDoorQuestion::Pending();
            gate.Answer();
            Settle(Session);
        }
        Session.Pump();
        EXPECT_TRUE(answering) << "the command waited until the door judged the mount";
        EXPECT_TRUE(changingMeanwhile);
        EXPECT_EQ(noteMeanwhile, "Reading...");
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(askedAgain, 1) << "the same command asked again";
        EXPECT_FALSE(changing());
        EXPECT_EQ(note(), "");
        c.Check(view, dir);
        EXPECT_EQ(Errors, std::vector<std::string>{});
        Errors.clear();
        view->Free();
        Session.Pump();
    }
}

// A view freed while its change is held: the change is made when the mount
// answers, and the answer reaches nobody.
TEST_F(TShellCommandsWhileHeldTest, AViewFreedMeanwhileDropsTheAnswer) {
    MakeDir("held/gone");
    WriteFile("held/gone/clip.avi");
    TlxCustomShellListView* l = ListOn(Mount + "/gone");
    {
        THeldMountGate gate(Mount);
        Run(l, "ShellTrash");
        Session.Pump();
        ASSERT_TRUE(l->Changing());
        l->Free();
        Session.Pump();
        gate.Answer();
        WaitServingFor([] { return TDoorQuestion::Pending() == 0; }, 30000);
    }
    Session.Pump();
    EXPECT_FALSE(IsExistingFile(Mount + "/gone/clip.avi"));
    EXPECT_EQ(Errors, std::vector<std::string>{});
}

// The folder a new folder is made in is read again past the window's slice:
// the list shows the new folder among its rows at once, selected with its
// name edited, and shows it once when the reading has ended.
TEST_F(TShellCommandsWhileHeldTest, ANewFolderIsSelectedAndNamedWhileItsFolderIsReadAgain) {
    MakeDir("held/list");
    WriteFile("held/list/clip.avi");
    TlxCustomShellListView* l = ListOn(Mount + "/list");
    const std::string made = Mount + "/list/New Folder";
    auto selected = [&] { return l->SelectedFolder() ? l->SelectedFolder()->Path : std::string(); };
    bool editing = false;
    std::string selectedMeanwhile;
    {
        // The command answers; the folder read again after it is held.
        THeldMountGate gate(Mount, 1);
        Run(l, "ShellNewFolder");
        Settle(Session);
        Session.RunUntil([&] { return gate.Held() > 0; }, 30000);
        editing = l->LabelEditor()->Editing();
        selectedMeanwhile = selected();
    }
    Session.RunUntil([&] { return l->ReadState() == TlxCustomShellListView::TReadState::rsRead; }, 30000);
    EXPECT_TRUE(IsExistingDirectory(made));
    EXPECT_TRUE(editing);
    EXPECT_EQ(selectedMeanwhile, made);
    EXPECT_EQ(selected(), made);
    EXPECT_TRUE(l->LabelEditor()->Editing());
    int rows = 0;
    for (const TShellItem& item : l->Folders())
        rows += item.Path == made;
    EXPECT_EQ(rows, 1);
}
