/*
 * Checks the file list view: mask filtering, the report columns and sorting by header clicks, Back
 * up to Places, keeping the selection across a refresh, type-ahead, double clicks and keys, the
 * scroll position when entering or refreshing, renaming and the context menu, following a linked
 * tree, auto refresh, deleted folders, and captions taken from a skin's string table. List builds
 * each view and counts every OnPathChanged into PathChanges. Names and Row read the view's
 * Folders, so checks see items in the order the view holds them. Rows and menu items are reached
 * by name, and Session drives clicks, keys and time.
 */
#include "skin/dialogs/shell/TlxCustomShellListView.h"

#include "platform/base/Strings.h"
#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "tests/skin/controls/RecordingShellOpener.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"

#include <sys/time.h>

namespace {

class TShellListTest : public TShellViewTest {
protected:
    // Builds a list in the given style, counts each path change into PathChanges, and pumps so the
    // control exists before a test sets its path.
    TlxSkinFileListView* List(TViewStyle Style = vsReport) {
        auto* l = Make<TlxSkinFileListView>(10, 10, 360, 260);
        l->SetViewStyle(Style);
        l->OnPathChanged = [this](TObject*) { ++PathChanges; };
        Session.Pump();
        return l;
    }
    // Returns the display names of Folders in view order; files are included too, as the mask
    // cases show.
    static std::vector<std::string> Names(const TlxCustomShellListView* L) {
        std::vector<std::string> names;
        for (const TShellItem& item : L->Folders())
            names.push_back(item.DisplayName);
        return names;
    }
    // Gives the index in Folders of the first item with that display name, or -1; tests use -1 to
    // show an item is gone.
    static int Row(const TlxCustomShellListView* L, const std::string& Name) {
        for (size_t i = 0; i < L->Folders().size(); ++i)
            if (L->Folders()[i].DisplayName == Name) return static_cast<int>(i);
        return -1;
    }
    // Gives a point 3 pixels into the named row's label, at its vertical centre, in the
    // coordinates At returns for Session clicks.
    TPoint RowPoint(TlxCustomShellListView* L, const std::string& Name) {
        TRect r = L->ItemRect(Row(L, Name), drLabel);
        return At(L, r.Left + 3, (r.Top + r.Bottom) / 2);
    }
    // Clicks the context-menu item with that component name rather than its caption, so it works
    // whatever the captions' language; an unknown name fails the test.
    static void Run(TlxCustomShellListView* L, const char* Name) {
        TMenuItem* items = L->ContextMenu()->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Name() == Name) return items->Items(i)->Click();
        FAIL() << Name;
    }
    void SetTime(const std::string& Path, int64_t Sec) {
        // Sets both the access and the modification time of Path to Sec seconds since the epoch.
        timeval times[2] = {{Sec, 0}, {Sec, 0}};
        utimes(Path.c_str(), times);
    }
    int PathChanges = 0;
};

} // namespace

TEST_F(TShellListTest, MasksFilterFilesButNeverFolders) {
    for (const char* f : {"clip.AVI", "movie.mp4", "notes.txt", "README"})
        WriteFile(std::string("a/") + f);
    TlxSkinFileListView* l = List();
    l->SetPath(Home + "/a");
    // Folder b passes every mask. The cases cover a description before a bar, semicolon lists with
    // or without a space, extensions matched without case (*.avi takes clip.AVI), an empty mask or
    // a bare word matching no file, and * matching README, which has no extension.
    struct TCase {
        const char* Mask;
        std::vector<std::string> Names;
    };
    const TCase cases[] = {
        {"*.*|*.*", {"b", "clip.AVI", "movie.mp4", "notes.txt", "README"}},
        {"*.avi;*.mp4", {"b", "clip.AVI", "movie.mp4"}},
        {"Video files|*.avi; *.mp4", {"b", "clip.AVI", "movie.mp4"}},
        {"", {"b"}},
        {"*", {"b", "clip.AVI", "movie.mp4", "notes.txt", "README"}},
        {"Text", {"b"}},
    };
    for (const TCase& c : cases) {
        l->SetMask(c.Mask);
        EXPECT_EQ(Names(l), c.Names) << c.Mask;
    }
}

TEST_F(TShellListTest, ReportStyleBuildsFourColumnsAndSizeTwiceSortsDescending) {
    // Sizes of 3000, 1 and 500 bytes make size order differ from name order.
    WriteFile("big.bin", std::string(3000, 'x'));
    WriteFile("small.bin", "x");
    WriteFile("mid.bin", std::string(500, 'x'));
    TlxSkinFileListView* l = List();
    l->SetPath(Home);
    ASSERT_EQ(l->Columns()->Count(), 4);
    const char* captions[] = {"Name", "Size", "Type", "Modified"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l->Column(i)->Caption(), captions[i]);
    // Folders sort before files, and each group sorts by name without case, so Desktop falls
    // between a and z.
    EXPECT_EQ(Names(l), (std::vector<std::string>{"a", "Desktop", "z", "big.bin", "mid.bin", "small.bin"}));

    l->SetItemIndex(Row(l, "mid.bin"));
    // Aims 10 pixels into the second header column, Size, at half the header's height.
    const TPoint size = At(l, l->Column(0)->Width() + 10, l->HeaderHeight() / 2);
    // The first click sorts by size ascending (1, 500, 3000), with folders kept above the files.
    Session.Click(size);
    Session.Pump();
    EXPECT_EQ(Names(l), (std::vector<std::string>{"a", "Desktop", "z", "small.bin", "mid.bin", "big.bin"}));
    // Advancing a second keeps the next click from counting as a double click. That click turns
    // the sort descending, which puts files first and the folders after them in reverse name
    // order.
    Session.Advance(1000);
    Session.Click(size);
    Session.Pump();
    EXPECT_TRUE(l->SortDescending());
    EXPECT_EQ(Names(l), (std::vector<std::string>{"big.bin", "mid.bin", "small.bin", "z", "Desktop", "a"}));
    EXPECT_EQ(l->GetSelectedFile(), Home + "/mid.bin") << "the selection follows its item";
    // F5 reads the folder again in the order chosen.
    WriteFile("huge.bin", std::string(9000, 'x'));
    // The list needs focus to get F5. huge.bin, at 9000 bytes, comes first because column 1 and
    // the descending order are kept.
    l->SetFocus();
    Session.Key(VK_F5);
    Session.Pump();
    EXPECT_EQ(l->SortColumn(), 1);
    EXPECT_TRUE(l->SortDescending());
    EXPECT_EQ(Names(l),
              (std::vector<std::string>{"huge.bin", "big.bin", "mid.bin", "small.bin", "z", "Desktop", "a"}));

    // Places show the name column alone, and a click on another does nothing.
    l->SetPath("Places");
    EXPECT_EQ(l->Columns()->Count(), 1);
}

TEST_F(TShellListTest, BackGoesUpAndStopsAtPlaces) {
    TlxSkinFileListView* l = List();
    l->SetPath(Home + "/a/b");
    struct TStep {
        const char* Path;
        int Changes;
    };
    // Each Back goes to the parent: Home/a/b, then Home/a, then Home, then Places, where one more
    // Back changes nothing. PathChanges - 1 discounts the initial SetPath.
    for (TStep s : {TStep{"/a", 1}, TStep{"", 2}, TStep{"Places", 3}, TStep{"Places", 3}}) {
        l->Back();
        EXPECT_EQ(l->Path(), s.Path == std::string("Places") ? "Places" : Home + s.Path);
        EXPECT_EQ(PathChanges - 1, s.Changes);
    }
    EXPECT_EQ(Names(l), (std::vector<std::string>{"Home", "Desktop", "Computer"}));
}

TEST_F(TShellListTest, RefreshKeepsTheSameFileSelectedWhenANewOneSortsAbove) {
    WriteFile("m.txt");
    WriteFile("n.txt");
    TlxSkinFileListView* l = List();
    l->SetPath(Home);
    // b.txt sorts above n.txt and moves it down a row, yet n.txt stays selected, so the refresh
    // matches by file, not by index.
    l->SetItemIndex(Row(l, "n.txt"));
    WriteFile("b.txt");
    l->Refresh();
    EXPECT_EQ(l->GetSelectedFile(), Home + "/n.txt");
    // A selected file gone: the row of the same index is selected.
    l->SetItemIndex(Row(l, "m.txt"));
    // m.txt sits just above n.txt, so once m.txt is removed n.txt takes its index.
    unlink((Home + "/m.txt").c_str());
    l->Refresh();
    EXPECT_EQ(l->GetSelectedFile(), Home + "/n.txt");
}

TEST_F(TShellListTest, KeysTypeAheadAndDoubleClicks) {
    WriteFile("alpha.txt");
    WriteFile("beta.txt");
    WriteFile("bravo.txt");
    TlxSkinFileListView* l = List(vsList);
    int dblClicks = 0;
    l->OnDblClick = [&](TObject*) { ++dblClicks; };
    l->SetPath(Home);
    l->SetFocus();
    l->SetItemIndex(0);

    // Both typed keys form one prefix, which passes beta and lands on bravo.
    Session.Type("br");
    Session.Pump();
    EXPECT_EQ(l->GetSelectedFile(), Home + "/bravo.txt");

    // Two clicks on one row with no time advanced make one double click. On a file it fires
    // OnDblClick and leaves the path as it is.
    Session.Click(RowPoint(l, "beta.txt"));
    Session.Click(RowPoint(l, "beta.txt"));
    Settle(Session);
    EXPECT_EQ(dblClicks, 1);
    EXPECT_EQ(l->Path(), Home) << "a file is no folder to enter";

    // The advance keeps these clicks from pairing with the last ones, so they form a new double
    // click, which enters folder a.
    Session.Advance(1000);
    Session.Click(RowPoint(l, "a"));
    Session.Click(RowPoint(l, "a"));
    Settle(Session);
    EXPECT_EQ(dblClicks, 2);
    EXPECT_EQ(l->Path(), Home + "/a");

    // Return enters the selected folder b, Backspace goes back to a, and F5 reads a again so
    // new.txt appears.
    l->SetItemIndex(Row(l, "b"));
    Session.Key(VK_RETURN);
    Settle(Session);
    EXPECT_EQ(l->Path(), Home + "/a/b");
    Session.Key(VK_BACK);
    Session.Pump();
    EXPECT_EQ(l->Path(), Home + "/a");
    WriteFile("a/new.txt");
    Session.Key(VK_F5);
    Session.Pump();
    EXPECT_NE(Row(l, "new.txt"), -1);
}

// In the multi-column list a folder entered starts at its beginning, where
// its sub-folders sort; F5 keeps the place scrolled to.
TEST_F(TShellListTest, EnteringAFolderStartsAtItsBeginningAndRefreshStaysPut) {
    // many holds 300 files. other holds the folders d1 and d2 plus 300 files, so its folders sort
    // first.
    for (const char* dir : {"many", "other", "other/d1", "other/d2"})
        MakeDir(dir);
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(1000 + i);
        WriteFile("many/f" + n + ".avi");
        WriteFile("other/g" + n + ".avi");
    }
    TlxSkinFileListView* l = List(vsList);
    l->SetPath(Home + "/many");
    // Scrolling far in the multi-column list moves TopIndex past 0, and F5 must leave it there.
    l->Scroll(100000, 0);
    const int scrolled = l->TopIndex();
    ASSERT_GT(scrolled, 0);
    l->SetFocus();
    Session.Key(VK_F5);
    Session.Pump();
    EXPECT_EQ(l->TopIndex(), scrolled);

    // Entering other resets TopIndex to 0 and keeps d1's bounds inside the client width.
    l->SetPath(Home + "/other");
    Session.Pump();
    EXPECT_EQ(l->TopIndex(), 0);
    const TRect first = l->ItemRect(Row(l, "d1"), drBounds);
    EXPECT_GE(first.Left, 0);
    EXPECT_LE(first.Right, l->ClientWidth());
}

TEST_F(TShellListTest, RenameByLabelEditingAndTheContextMenu) {
    WriteFile("clip.avi");
    std::vector<std::string> opened;
    // The opener collects each opening into opened as the verb and the path; ShellOpen on a file
    // records "open" and its path.
    TRecordingShellOpener opener(opened);
    TlxSkinFileListView* l = List();
    l->SetPath(Home);
    l->SetFocus();

    l->SetItemIndex(Row(l, "clip.avi"));
    Run(l, "ShellOpen");
    EXPECT_EQ(opened, (std::vector<std::string>{"open " + Home + "/clip.avi"}));

    // F2 starts editing, and typing a replaces the name. Enter then hits the existing folder a:
    // one error, and the file is kept.
    Session.Key(VK_F2);
    Settle(Session);
    ASSERT_TRUE(l->LabelEditor()->Editing());
    Session.Type("a");
    Session.Key(VK_RETURN);
    Settle(Session);
    EXPECT_EQ(Errors.size(), 1u) << "a folder \"a\" exists";
    EXPECT_TRUE(IsExistingFile(Home + "/clip.avi"));
    Session.Key(VK_F2);
    Settle(Session);
    Session.Type("movie.avi");
    Session.Key(VK_RETURN);
    Settle(Session);
    EXPECT_TRUE(IsExistingFile(Home + "/movie.avi"));
    EXPECT_EQ(l->GetSelectedFile(), Home + "/movie.avi");

    // ShellNewFolder makes "New Folder", selects it and begins editing; Cancel keeps that name.
    Run(l, "ShellNewFolder");
    Settle(Session);
    EXPECT_TRUE(IsExistingDirectory(Home + "/New Folder"));
    EXPECT_EQ(l->SelectedFolder()->DisplayName, "New Folder");
    EXPECT_TRUE(l->LabelEditor()->Editing());
    l->LabelEditor()->Cancel();

    // ShellOpen on a folder enters it, and Back returns to home.
    Run(l, "ShellOpen");
    Settle(Session);
    EXPECT_EQ(l->Path(), Home + "/New Folder");
    l->Back();
    l->SetItemIndex(Row(l, "movie.avi"));
    // ShellTrash moves movie.avi into the trash under Home/.local/share, and its row is gone after
    // the command.
    Run(l, "ShellTrash");
    Settle(Session);
    EXPECT_FALSE(IsExistingFile(Home + "/movie.avi"));
    EXPECT_TRUE(IsExistingFile(Home + "/.local/share/Trash/files/movie.avi"));
    EXPECT_EQ(Row(l, "movie.avi"), -1);
}

TEST_F(TShellListTest, FollowsItsTreeAndMovesIt) {
    TlxSkinFileListView* l = List();
    auto* t = Make<TlxSkinDirTreeView>(10, 10, 100, 200);
    int treeChanges = 0;
    t->OnChange = [&](TObject*, TTreeNode*) { ++treeChanges; };
    // SetShellListView links the views both ways, so the list reports the tree as its partner.
    t->SetShellListView(l);
    EXPECT_EQ(l->ShellTreeView(), t);
    Session.Pump();

    // A tree move sets the list and fires one path change. A list move sets the tree and fires one
    // tree change, which brings PathChanges to 2.
    PathChanges = 0;
    t->SetPath(Home + "/a");
    EXPECT_EQ(l->Path(), Home + "/a");
    EXPECT_EQ(PathChanges, 1);

    treeChanges = 0;
    l->SetPath(Home + "/a/b/c");
    EXPECT_EQ(t->Path(), Home + "/a/b/c");
    EXPECT_EQ(treeChanges, 1);
    EXPECT_EQ(PathChanges, 2);

    // A new tree root passes to the list, which moves there; freeing the tree clears the list's
    // link.
    t->SetRoot(Home);
    EXPECT_EQ(l->Root(), Home);
    EXPECT_EQ(l->Path(), Home);
    t->Free();
    EXPECT_EQ(l->ShellTreeView(), nullptr);
}

TEST_F(TShellListTest, AutoRefreshShowsANewFileAndFollowsADeletedFolderUp) {
    TlxSkinFileListView* l = List();
    l->SetPath(Home + "/a/b/c");
    l->SetAutoRefresh(true);
    WriteFile("a/b/c/fresh.txt");
    // RunUntil serves the loop for up to 30 s until the watch's change has been applied.
    EXPECT_TRUE(Session.RunUntil([&] { return Row(l, "fresh.txt") != -1; }, 30000));
    // Removing the file and then folder c leaves the list at b, with no error box.
    unlink((Home + "/a/b/c/fresh.txt").c_str());
    rmdir((Home + "/a/b/c").c_str());
    EXPECT_TRUE(Session.RunUntil([&] { return l->Path() == Home + "/a/b"; }, 30000));
    EXPECT_TRUE(Errors.empty());
    // Freeing the list before b changes shows that its watch ends with it.
    l->Free();
    WriteFile("a/b/later.txt");
    Session.RunUntil([] { return false; }, 300); // a handler running now would touch a freed list
}

// Without AutoRefresh: F5 on a folder deleted meanwhile goes to its nearest
// existing ancestor, and a listed folder deleted since is not entered; no
// error box either way.
TEST_F(TShellListTest, DeletedFoldersAreLeftForTheNearestExistingOne) {
    TlxSkinFileListView* l = List();
    l->SetPath(Home + "/a/b/c");
    // With c and b gone, a is the nearest existing ancestor of the path shown.
    ASSERT_EQ(rmdir((Home + "/a/b/c").c_str()), 0);
    ASSERT_EQ(rmdir((Home + "/a/b").c_str()), 0);
    l->SetFocus();
    Session.Key(VK_F5);
    Session.Pump();
    EXPECT_EQ(l->Path(), Home + "/a");

    // x is listed by this Refresh and removed before Return, so entering it fails quietly and a is
    // read again.
    MakeDir("a/x");
    l->Refresh();
    l->SetItemIndex(Row(l, "x"));
    ASSERT_EQ(rmdir((Home + "/a/x").c_str()), 0);
    Session.Key(VK_RETURN);
    Settle(Session);
    EXPECT_EQ(l->Path(), Home + "/a");
    EXPECT_EQ(Row(l, "x"), -1) << "read again without it";
    EXPECT_TRUE(Errors.empty());
}

// What the views show comes from the string table of their skin: the names
// the namespace gives, the type words, the column titles and the context
// menu, and the name of a new folder. The items keep their own names, which
// paths typed and read still use.
TEST_F(TShellListTest, NamesTypesColumnsAndMenuComeFromTheStringTable) {
    // Inserts NAME=text lines into the resource strings, and the skin is handed to the list before
    // it shows Places.
    auto* strings = new TlxResourceStrData(Form);
    for (const char* line :
         {"MSG_PLACES=位置", "MSG_COMPUTER=计算机", "MSG_HOME=主文件夹", "FLV_NAME=名称", "FLV_TYPE=类型",
          "MSG_TYPE_FOLDER=文件夹", "MSG_TYPE_EXTFILE=%s 文件", "MSG_MI_OPEN=打开", "MSG_MI_TRASH=移到回收站",
          "MSG_MI_SORTBY=排序方式", "MSG_NEWFOLDER=新建文件夹", "MSG_RENAMEFAILED=无法重命名为“%s”：%s",
          "MSG_ERR_EXISTS=已存在同名的文件或文件夹（%s）"})
        strings->ResStrings().Insert(0, line);
    SD->SetResourceStrData(strings);
    WriteFile("clip.zzq");
    TlxSkinFileListView* l = List();
    l->SetSkinData(SD);
    l->SetPath("Places");
    // Three Places items show translated captions, while Folders keep their own names and Path
    // stays "Places".
    ASSERT_EQ(l->Items()->Count(), 3);
    EXPECT_EQ(l->Items()->Item(0)->Caption(), "主文件夹");
    EXPECT_EQ(l->Items()->Item(2)->Caption(), "计算机");
    EXPECT_EQ(Names(l), (std::vector<std::string>{"Home", "Desktop", "Computer"}));
    EXPECT_EQ(l->Path(), "Places");

    l->SetPath(Home);
    EXPECT_EQ(l->Column(0)->Caption(), "名称");
    EXPECT_EQ(l->Column(2)->Caption(), "类型");
    // (An owner-data list fills one item at a time.)
    EXPECT_EQ(l->Items()->Item(Row(l, "a"))->SubItems()->Strings(1), "文件夹");
    // An extension of no known type fills MSG_TYPE_EXTFILE with the extension upper-cased, so
    // clip.zzq gives "ZZQ 文件".
    EXPECT_EQ(l->Items()->Item(Row(l, "clip.zzq"))->SubItems()->Strings(1), "ZZQ 文件");

    // A right click on a row opens the context menu, whose captions are read before Escape closes
    // it. There are nine: open first, new folder third, trash sixth, sort by last.
    Session.Click(RowPoint(l, "clip.zzq"), TMouseButton::mbRight);
    Session.Pump();
    TMenuItem* items = l->ContextMenu()->Items();
    std::vector<std::string> captions;
    for (int i = 0; i < items->Count(); ++i)
        captions.push_back(items->Items(i)->Caption());
    Session.Key(VK_ESCAPE);
    Session.Pump();
    EXPECT_EQ(captions[0], "打开");
    EXPECT_EQ(captions[2], "新建文件夹");
    ASSERT_EQ(captions.size(), 9u);
    EXPECT_EQ(captions[5], "移到回收站");
    EXPECT_EQ(captions.back(), "排序方式");
    // The new folder takes the MSG_NEWFOLDER name and opens the editor, so typing a renames it
    // into a clash.
    Run(l, "ShellNewFolder");
    Settle(Session);
    EXPECT_TRUE(IsExistingDirectory(Home + "/新建文件夹"));
    // A refused change is told in the table's words, the system's reason in
    // them with its own text kept.
    Session.Type("a");
    Session.Key(VK_RETURN);
    Settle(Session);
    EXPECT_EQ(Errors, (std::vector<std::string>{"无法重命名为“a”：已存在同名的文件或文件夹（File exists）"}));
}
