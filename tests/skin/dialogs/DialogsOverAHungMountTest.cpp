// A FUSE mount that stops answering, beside the folders the user works in
// and in the mount table the dialogs are given: the folder dialog and the
// open dialog go to a folder typed outside home and OK answers, while the
// mount's root is looked at only off the GUI thread; links from home lead
// onto it; a folder shown of it stops answering under the user's hand. In
// every case the GUI thread comes back while the mount still holds its
// request, and the user is told in the program's words. Each case runs in a
// process and mount namespace of its own.

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/filectrl/TlxSkinFileListBox.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/seldir/TlxSkinSelectDirectoryDialog.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "tests/skin/dialogs/message/MessageBoxDriver.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <linux/fuse.h>
#include <unistd.h>

namespace {

class TDialogsOverAHungMountTest : public TShellViewTest {
protected:
    // In the case's own process: a private mount namespace, a FUSE mount at
    // Root/mnt that holds every request, a folder of the user's at Root/own
    // (outside home), and a mount table holding the mount.
    bool Prepare(bool Hang = true) {
        if (!StartMountCase()) return false;
        TFileDoor::Instance().ReopenMountTable();
        mkdir((Root + "/own").c_str(), 0755);
        Temp.Write("own/clip.avi", "x");
        Mount = std::make_unique<THungMount>(Root + "/mnt", std::vector<TFuseEntry>{{"inside", "", true},
                                                                                    {"inside/clip.avi", "x"},
                                                                                    {"videos", "", true},
                                                                                    {"sub", "", true}});
        EXPECT_EQ(Mount->Error(), "");
        if (!Mount->Error().empty()) return false;
        TShellEnvironment env = ShellNamespace().Environment();
        env.Volumes = ParseMountTable("duva-test " + Root + "/mnt fuse.duva-test rw 0 0\n");
        SetShellEnvironment(env);
        if (Hang) Mount->Hang();
        // From here on the GUI thread reaches the case's folders only
        // through the door.
        WatchGuiFileCalls(Root);
        Watching = true;
        return true;
    }
    void TearDown() override {
        if (Watching) {
            EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{}) << "made by the GUI thread itself";
            StopWatchingGuiFileCalls();
        }
        TShellViewTest::TearDown();
    }
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
    // Links made in home: name, target.
    void Link(const std::vector<std::pair<std::string, std::string>>& Links) const {
        for (const auto& [name, target] : Links)
            EXPECT_EQ(symlink(target.c_str(), (Home + "/" + name).c_str()), 0) << name;
        TakeGuiFileCalls(); // the test's own
    }
    // The program's own words for what the dialogs say of a place that does
    // not answer, and the texts around them.
    TlxSkinData* ChineseSkin() {
        auto* strings = new TlxResourceStrData(Form);
        for (const char* line : {
                 "MSG_FOLDERNOTANSWERING=文件夹无响应。它所在的磁盘或网络位置没有应答，请稍后重试。",
                 "MSG_FILENOTANSWERING=文件无响应。它所在的磁盘或网络位置没有应答，请稍后重试。",
                 "MSG_ERR_TIMEDOUT=磁盘或网络位置没有响应（%s）",
                 "MSG_FOLDERNOTFOUND=找不到文件夹。请检查路径是否正确，然后重试。",
                 "MSG_FILENOTFOUND=找不到文件。请检查文件名是否正确，然后重试。",
                 "MSG_RENAMEFAILED=无法重命名为“%s”：%s",
                 "MSG_NEWFOLDERFAILED=无法创建文件夹“%s”：%s",
                 "MSG_TRASHFAILED=无法将“%s”移到回收站：%s",
                 "MSG_MI_OPEN=打开",
                 "MSG_NOTANSWERING=%s（无响应）",
             })
            strings->ResStrings().Insert(0, line);
        auto* skin = new TlxSkinData(Form);
        skin->SetResourceStrData(strings);
        return skin;
    }
    // Serves the window until the list has read its folder (or found it
    // does not answer): the window does not wait for it.
    void ReadWhole(TlxCustomShellListView* L) {
        Session.RunUntil([&] { return L->ReadState() != TlxCustomShellListView::TReadState::rsReading; },
                         60000);
    }
    static bool SaysItDoesNotAnswer(const std::string& Text) {
        return Text.find("无响应") != std::string::npos || Text.find("没有响应") != std::string::npos;
    }

    std::unique_ptr<THungMount> Mount;
    bool Watching = false;
};

} // namespace

// A file typed into the open dialog on a mount that answers is looked at
// once: the walk of its links, one stat and the open that tells it may be
// read, not a walk and a stat for each question the dialog has of it. On a
// share slow on every call each of those calls is seconds.
TEST_F(TDialogsOverAHungMountTest, AFileTypedIntoTheOpenDialogIsLookedAtOnce) {
    if (!Prepare(false)) return;
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetInitialDir(Home);
    std::vector<TFuseCall> calls;
    const bool opened = RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            ReadWhole(f->FileListView);
            f->FileNameEdit->SetText(Root + "/mnt/inside/clip.avi");
            f->FileNameEdit->SetFocus();
            Mount->RecordCalls();
            Session.Key(VK_RETURN);
            Session.RunUntil([&] { return TDoorQuestion::Pending() == 0 && f->ModalResult() != mrNone; },
                             30000);
            calls = Mount->TakeCalls();
            if (f->ModalResult() == mrNone) Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_TRUE(opened);
    EXPECT_EQ(dialog->FileName(), Root + "/mnt/inside/clip.avi");
    // Its name looked up by the walk, the stat and the open: three times.
    const auto lookups = std::count(calls.begin(), calls.end(), TFuseCall{FUSE_LOOKUP, "inside/clip.avi"});
    EXPECT_LE(lookups, 3) << DescribeCalls(calls);
    EXPECT_LE(calls.size(), 12u) << DescribeCalls(calls);
}

// OK on a folder typed into the folder dialog on a share slow on every
// call: the typed look and the tree's way there both answer past the
// window's slice, and the one OK takes the folder once the tree is there.
TEST_F(TDialogsOverAHungMountTest, OneOkTakesAFolderTypedOnASlowShare) {
    if (!Prepare(false)) return;
    Mount->SetDelay(300);
    auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
    dialog->SetShowToolBar(true);
    dialog->SetDirectory(Home);
    const bool ok = RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
            f->DirEdit->SetFocus();
            f->DirEdit->SetText(Root + "/mnt/videos");
            Session.Click(Centre(f->OkButton));
            Session.RunUntil([&] { return f->ModalResult() != mrNone; }, 30000);
            if (f->ModalResult() == mrNone) Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_TRUE(ok) << "a second OK was needed";
    EXPECT_EQ(dialog->Directory(), Root + "/mnt/videos");
    Mount->SetDelay(0);
}

TEST_F(TDialogsOverAHungMountTest, TheFolderDialogTakesAFolderTypedOutsideHome) {
    if (!Prepare()) return;
    auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
    dialog->SetShowToolBar(true);
    dialog->SetDirectory(Home);
    THungMountWatchdog watchdog(*Mount);
    std::string mountRow;
    const bool ok = WhileShown<TlxSelDirDlgForm, bool>(
        Session, [&] { return dialog->Execute(); },
        [&](TlxSelDirDlgForm* f) {
            f->DirEdit->SetFocus();
            f->DirEdit->SetText(Root + "/own");
            Session.Click(Centre(f->OkButton));
            // OK closes the dialog once the tree's way there, read folder by
            // folder, ends: however long that takes on a busy machine.
            Session.RunUntil([&] { return f->ModalResult() != mrNone; }, 30000);
            TShellItem mount;
            mount.Path = Root + "/mnt";
            if (TTreeNode* n = f->DirTreeView->FindNodeByID(mount, f->DirTreeView->Items()->GetFirstNode()))
                mountRow = n->Text();
        });
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialog->Directory(), Root + "/own");
    EXPECT_EQ(mountRow, "mnt") << "listed on the way, its root not waited for";
    EXPECT_TRUE(Mount->WaitUntilHeld()) << "its root is looked at, off the GUI thread";
}

TEST_F(TDialogsOverAHungMountTest, TheOpenDialogListsTheFolderHoldingTheMountAndTakesAFileThere) {
    if (!Prepare()) return;
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetInitialDir(Home);
    THungMountWatchdog watchdog(*Mount);
    std::vector<std::string> shown;
    const bool ok = RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            // The folder holding the mount, typed, then a file beside it.
            f->FileNameEdit->SetText(Root);
            f->FileNameEdit->SetFocus();
            Session.Key(VK_RETURN);
            Settle(Session);
            ReadWhole(f->FileListView);
            for (const TShellItem& item : f->FileListView->Folders())
                shown.push_back(item.DisplayName);
            f->FileNameEdit->SetText(Root + "/own/clip.avi");
            Session.Click(Centre(f->OpenButton));
        })},
        Form);
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialog->FileName(), Root + "/own/clip.avi");
    EXPECT_EQ(shown, (std::vector<std::string>{"config", "data", "home", "mnt", "own"}));
}

namespace {

// Links in home that lead onto the mount by ways its path's text does not
// show, and what the user types.
struct TLinkCase {
    const char* Name;
    // Made in home: name, then target (relative to the case's root).
    std::vector<std::pair<std::string, std::string>> Links;
    // Typed ("~" is home; "@" stands for the root of the case).
    std::string Typed;
    // The folder chosen, relative to home; empty where the user is told the
    // folder does not answer.
    std::string Chosen;
};

const TLinkCase LinkCases[] = {
    {"ASingleLink", {{"nas", "@/mnt"}}, "~/nas/videos", ""},
    {"AChainOfTwo", {{"far", "@/home/near"}, {"near", "@/mnt/sub"}}, "~/far", ""},
    {"ALinkToTheMountsParent", {{"alias", "@"}}, "@/home/z", "z"},
    {"DoubledSlashes", {{"alias", "@"}}, "@//home//alias//mnt//videos", ""},
};

class TLinksIntoAHungMountTest : public TDialogsOverAHungMountTest,
                                 public ::testing::WithParamInterface<TLinkCase> {
protected:
    std::string Spelt(std::string Text) const {
        for (size_t at; (at = Text.find('@')) != std::string::npos;)
            Text.replace(at, 1, Root);
        return Text;
    }
    void MakeLinks() const {
        std::vector<std::pair<std::string, std::string>> links;
        for (const auto& [name, target] : GetParam().Links)
            links.emplace_back(name, Spelt(target));
        Link(links);
    }
};

void PrintTo(const TLinkCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

std::string LinkCaseName(const ::testing::TestParamInfo<TLinkCase>& Info) {
    return Info.param.Name;
}

} // namespace

// The folder dialog on home, its tree showing the links, takes a typed path
// through them: onto the mount the user is told it does not answer; beside
// it the folder is taken.
TEST_P(TLinksIntoAHungMountTest, TheFolderDialogTakesATypedPath) {
    if (!Prepare()) return;
    MakeLinks();
    auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetShowToolBar(true);
    dialog->SetDirectory(Home);
    THungMountWatchdog watchdog(*Mount);
    std::string told;
    bool stayed = false;
    const bool ok = RunDialog<bool>(
        Session, [&] { return dialog->Execute(); },
        {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             f->DirEdit->SetFocus();
             f->DirEdit->SetText(Spelt(GetParam().Typed));
             Session.Click(Centre(f->OkButton));
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             told = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             stayed = f->ModalResult() == mrNone;
             Session.Click(Centre(f->CancelButton));
         })},
        Form);
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
    if (GetParam().Chosen.empty()) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(SaysItDoesNotAnswer(told)) << told;
    } else {
        EXPECT_TRUE(ok);
        EXPECT_EQ(dialog->Directory(), Home + "/" + GetParam().Chosen);
        EXPECT_EQ(told, "");
    }
}

// The open dialog shows home with the links, and a path typed through them
// onto the mount is told not to answer; beside it the folder is entered.
TEST_P(TLinksIntoAHungMountTest, TheOpenDialogShowsAndTakesATypedPath) {
    if (!Prepare()) return;
    MakeLinks();
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetInitialDir(Home);
    THungMountWatchdog watchdog(*Mount);
    std::vector<std::string> shown;
    std::string told, entered;
    const bool ok = RunDialog<bool>(
        Session, [&] { return dialog->Execute(); },
        {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
             ReadWhole(f->FileListView);
             for (const TShellItem& item : f->FileListView->Folders())
                 shown.push_back(item.DisplayName);
             f->FileNameEdit->SetText(Spelt(GetParam().Typed));
             f->FileNameEdit->SetFocus();
             Session.Key(VK_RETURN);
             Settle(Session);
             if (const TShellItem* folder = f->FileListView->RootFolder()) entered = folder->Path;
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             told = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { Session.Click(Centre(f->CancelButton)); })},
        Form);
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_FALSE(ok);
    for (const auto& [name, target] : GetParam().Links)
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name << " is listed";
    if (GetParam().Chosen.empty())
        EXPECT_TRUE(SaysItDoesNotAnswer(told)) << told;
    else
        EXPECT_EQ(entered, Home + "/" + GetParam().Chosen);
}

INSTANTIATE_TEST_SUITE_P(Links, TLinksIntoAHungMountTest, ::testing::ValuesIn(LinkCases), LinkCaseName);

namespace {

// What the user does in the open dialog on a folder of the mount, its files
// listed, once the mount has stopped answering.
struct TShownFolderCase {
    const char* Name;
    // Acts on the list with clip.avi selected.
    std::function<void(THeadlessSession&, TlxCustomShellListView*)> Act;
    // The user is told (else: the menu shows, in the table's words).
    bool Told;
};

void ClickShellMenu(TlxCustomShellListView* L, const char* Name) {
    TMenuItem* items = L->ContextMenu()->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Name() == Name) return items->Items(i)->Click();
    ADD_FAILURE() << Name;
}

const TShownFolderCase ShownFolderCases[] = {
    {"RightClick", nullptr, false},
    {"RenameByF2ThenEnter",
     [](THeadlessSession& S, TlxCustomShellListView*) {
         S.Key(VK_F2);
         S.Pump();
         S.Key(VK_END);
         S.Type("x");
         S.Key(VK_RETURN);
     },
     true},
    {"MoveToTrash", [](THeadlessSession&, TlxCustomShellListView* L) { ClickShellMenu(L, "ShellTrash"); },
     true},
    {"NewFolder", [](THeadlessSession&, TlxCustomShellListView* L) { ClickShellMenu(L, "ShellNewFolder"); },
     true},
};

class TShownFolderStopsAnsweringTest : public TDialogsOverAHungMountTest,
                                       public ::testing::WithParamInterface<TShownFolderCase> {};

void PrintTo(const TShownFolderCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

std::string ShownFolderCaseName(const ::testing::TestParamInfo<TShownFolderCase>& Info) {
    return Info.param.Name;
}

} // namespace

TEST_P(TShownFolderStopsAnsweringTest, TheWindowAnswers) {
    if (!Prepare(false)) return;
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetInitialDir(Root + "/mnt/inside");
    std::vector<std::string> shown;
    std::string menuOpen;
    std::unique_ptr<THungMountWatchdog> watchdog;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            ReadWhole(l);
            for (const TShellItem& item : l->Folders())
                shown.push_back(item.DisplayName);
            if (l->Folders().size() != 1) return Session.Click(Centre(f->CancelButton));
            const TRect r = l->ItemRect(0, drLabel);
            const TPoint row = l->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2});
            Session.Click(row);
            Session.Pump();
            Mount->Hang();
            watchdog = std::make_unique<THungMountWatchdog>(*Mount);
            Session.Click(row, TMouseButton::mbRight);
            Session.Pump();
            menuOpen = l->ContextMenu()->Items()->Items(0)->Caption();
            Session.Key(VK_ESCAPE);
            Session.Pump();
            if (GetParam().Act) GetParam().Act(Session, l);
            // What the command asked is answered at the door's bound.
            Settle(Session);
            Session.Click(Centre(f->CancelButton));
        })},
        Form);
    ASSERT_EQ(shown, (std::vector<std::string>{"clip.avi"}));
    ASSERT_TRUE(watchdog);
    EXPECT_FALSE(watchdog->Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_EQ(menuOpen, "打开");
    if (GetParam().Told) {
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_TRUE(SaysItDoesNotAnswer(Errors[0])) << Errors[0];
    } else {
        EXPECT_EQ(Errors, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(ShownFolder, TShownFolderStopsAnsweringTest, ::testing::ValuesIn(ShownFolderCases),
                         ShownFolderCaseName);

// A file or folder on the mount, opened: the user is told it does not
// answer, not that it is missing.
TEST_F(TDialogsOverAHungMountTest, WhatDoesNotAnswerIsSaidSoWhenOpened) {
    if (!Prepare()) return;
    THungMountWatchdog watchdog(*Mount);
    auto* folders = new TlxSkinSelectDirectoryDialog(Form);
    folders->SetCtrlSkinData(ChineseSkin());
    folders->SetShowToolBar(true);
    folders->SetDirectory(Root + "/own");
    std::string folderTold, fileTold;
    RunDialog<bool>(
        Session, [&] { return folders->Execute(); },
        {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             f->DirEdit->SetText(Root + "/mnt/inside");
             Session.Click(Centre(f->OkButton));
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             folderTold = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) { Session.Click(Centre(f->CancelButton)); })},
        Form);
    auto* files = new TlxSkinOpenDialog(Form);
    files->SetCtrlSkinData(ChineseSkin());
    files->SetInitialDir(Root + "/own");
    RunDialog<bool>(
        Session, [&] { return files->Execute(); },
        {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
             f->FileNameEdit->SetText(Root + "/mnt/inside/clip.avi");
             Session.Click(Centre(f->OpenButton));
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             fileTold = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { Session.Click(Centre(f->CancelButton)); })},
        Form);
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_NE(folderTold.find("文件夹无响应"), std::string::npos) << folderTold;
    EXPECT_NE(fileTold.find("文件无响应"), std::string::npos) << fileTold;
}

// A folder below the mount's root typed and entered by Enter, once the
// mount whose root answered stops answering: the user is told.
TEST_F(TDialogsOverAHungMountTest, ASubFolderThatDoesNotAnswerTypedIsToldOfByEnter) {
    if (!Prepare(false)) return;
    auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetShowToolBar(true);
    dialog->SetDirectory(Root + "/mnt");
    std::unique_ptr<THungMountWatchdog> watchdog;
    std::string told;
    bool answeringAfterEnter = false, queuedCallRan = false;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); },
        {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             Mount->Hang();
             watchdog = std::make_unique<THungMountWatchdog>(*Mount);
             f->DirEdit->SetFocus();
             f->DirEdit->SetText(Root + "/mnt/videos");
             QueueInMainThread([&] { queuedCallRan = true; });
             Session.Key(VK_RETURN);
             Session.Pump();
             // Back within a slice: the door has not judged the mount yet.
             answeringAfterEnter = TFileDoor::Instance().Answering(Root + "/mnt");
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             told = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) { Session.Click(Centre(f->CancelButton)); })},
        Form);
    ASSERT_TRUE(watchdog);
    EXPECT_FALSE(watchdog->Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_TRUE(answeringAfterEnter) << "Enter held the window until the door judged the mount";
    EXPECT_TRUE(queuedCallRan);
    EXPECT_NE(told.find("文件夹无响应"), std::string::npos) << told;
}

// A mount made while the folder dialog shows the folder holding it, which
// then stops answering: its row is marked as not answering.
TEST_F(TDialogsOverAHungMountTest, AMountMadeWhileTheDialogShowsIsMarkedWhenItStopsAnswering) {
    if (!StartMountCase()) return;
    TFileDoor::Instance().ReopenMountTable();
    mkdir((Root + "/mnt").c_str(), 0755);
    auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetShowToolBar(true);
    dialog->SetDirectory(Root);
    std::unique_ptr<THungMountWatchdog> watchdog;
    std::string before, after, told;
    auto row = [&](TlxSelDirDlgForm* f) {
        TShellItem mount;
        mount.Path = Root + "/mnt";
        TTreeNode* n = f->DirTreeView->FindNodeByID(mount, f->DirTreeView->Items()->GetFirstNode());
        return n ? n->Text() : std::string("(none)");
    };
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); },
        {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             before = row(f);
             Mount =
                 std::make_unique<THungMount>(Root + "/mnt", std::vector<TFuseEntry>{{"inside", "", true}});
             Mount->Hang();
             watchdog = std::make_unique<THungMountWatchdog>(*Mount);
             f->DirEdit->SetFocus();
             f->DirEdit->SetText(Root + "/mnt/inside");
             Session.Click(Centre(f->OkButton));
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             told = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             Session.Pump();
             after = row(f);
             Session.Click(Centre(f->CancelButton));
         })},
        Form);
    ASSERT_TRUE(Mount && Mount->Error().empty());
    ASSERT_TRUE(watchdog);
    EXPECT_FALSE(watchdog->Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_EQ(before, "mnt");
    EXPECT_EQ(after, "mnt（无响应）");
    EXPECT_TRUE(SaysItDoesNotAnswer(told)) << told;
}

// The mount's row opened by a double-click in the open dialog: the user is
// told it does not answer, and the list stays where it was.
TEST_F(TDialogsOverAHungMountTest, AFolderThatDoesNotAnswerOpenedInTheListIsSaidSo) {
    if (!Prepare()) return;
    THungMountWatchdog watchdog(*Mount);
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetInitialDir(Root);
    std::string listed;
    bool answeringAfterOpen = false;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            ReadWhole(l);
            for (size_t i = 0; i < l->Folders().size(); ++i)
                if (l->Folders()[i].DisplayName == "mnt") {
                    const TRect r = l->ItemRect(static_cast<int>(i), drLabel);
                    const TPoint row = l->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2});
                    Session.Click(row);
                    Session.Click(row);
                    Session.Pump();
                    // Back within a slice: the door has not judged the mount yet.
                    answeringAfterOpen = TFileDoor::Instance().Answering(Root + "/mnt");
                    Settle(Session);
                }
            if (const TShellItem* folder = l->RootFolder()) listed = folder->Path;
            Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
    EXPECT_TRUE(answeringAfterOpen) << "opening the folder held the window until the door judged the mount";
    EXPECT_EQ(listed, Root);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("文件夹无响应"), std::string::npos) << Errors[0];
}

// A link in home onto the mount reads as not answering, as the mount's own
// row does; once the share answers, the row reads plainly again.
TEST_F(TDialogsOverAHungMountTest, ALinkOntoTheMountIsMarkedUntilItAnswers) {
    if (!Prepare()) return;
    Link({{"nas", Root + "/mnt"}});
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetInitialDir(Home);
    std::string marked, plain;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            ReadWhole(l);
            auto caption = [&] {
                for (size_t i = 0; i < l->Folders().size(); ++i)
                    if (l->Folders()[i].DisplayName == "nas")
                        return l->Items()->Item(static_cast<int>(i))->Caption();
                return std::string("(none)");
            };
            marked = caption();
            Mount->Answer();
            Session.RunUntil([&] { return caption() == "nas"; }, 60000);
            plain = caption();
            Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_EQ(marked, "nas（无响应）");
    EXPECT_EQ(plain, "nas");
}

// The path box marks the mount while it does not answer; once it answers
// and F5 reads the folder again, the mark is gone and the folder lists.
TEST_F(TDialogsOverAHungMountTest, ThePathBoxLosesItsMarkOnceTheShareAnswers) {
    if (!Prepare(false)) return;
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetInitialDir(Root + "/mnt/inside");
    std::vector<std::string> silent, after;
    std::vector<std::string> listed;
    auto captions = [this](TlxOpenDlgForm* f) {
        std::vector<std::string> out;
        for (const TlxItemEx& item : f->ShellBox->ItemsEx())
            if (item.Data.Path == Root + "/mnt") out.push_back(item.Caption);
        return out;
    };
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            ReadWhole(l);
            Mount->Hang();
            l->SetFocus();
            Session.Key(VK_F5);
            Session.Pump();
            ReadWhole(l);
            silent = captions(f);
            Mount->Answer();
            Session.RunUntil([&] { return TFileDoor::Instance().Answering(Root + "/mnt"); }, 60000);
            l->SetFocus();
            Session.Key(VK_F5);
            Session.Pump();
            ReadWhole(l);
            after = captions(f);
            for (const TShellItem& item : l->Folders())
                listed.push_back(item.DisplayName);
            Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_EQ(silent, std::vector<std::string>{"mnt（无响应）"});
    EXPECT_EQ(after, std::vector<std::string>{"mnt"});
    EXPECT_EQ(listed, std::vector<std::string>{"clip.avi"}) << "F5 reads the folder the user is in";
}

// A folder of the mount typed in the open dialog is said to be a folder
// that does not answer; keys typed while the dialog waited do not close the
// box before the user has seen it.
TEST_F(TDialogsOverAHungMountTest, ATypedFolderThatDoesNotAnswerIsSaidSoAndKeysGivenMeanwhileAreDropped) {
    if (!Prepare()) return;
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetCtrlSkinData(ChineseSkin());
    dialog->SetInitialDir(Root + "/own");
    std::string told;
    bool answeringAfterEnter = false;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); },
        {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
             f->FileNameEdit->SetText(Root + "/mnt/videos");
             f->FileNameEdit->SetFocus();
             // Enter, and another one while the dialog waits.
             Session.Key(VK_RETURN);
             Session.Key(VK_RETURN);
             Session.Pump();
             // Back within a slice: the door has not judged the mount yet.
             answeringAfterEnter = TFileDoor::Instance().Answering(Root + "/mnt");
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             told = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { Session.Click(Centre(f->CancelButton)); })},
        Form);
    EXPECT_TRUE(answeringAfterEnter) << "Enter held the window until the door judged the mount";
    EXPECT_NE(told.find("文件夹无响应"), std::string::npos) << told;
}

// The file list box on a folder with a link onto the mount lists the folder
// (the link's look held the first listing); on the mount itself, once it
// stops answering, it says so instead of showing an empty list.
TEST_F(TDialogsOverAHungMountTest, TheFileListBoxListsBesideALinkOntoTheMountAndSaysWhatDoesNotAnswer) {
    if (!Prepare(false)) return;
    ASSERT_EQ(symlink((Root + "/mnt").c_str(), (Root + "/own/nas").c_str()), 0);
    TakeGuiFileCalls();
    auto* beside = Make<TlxSkinFileListBox>(10, 10, 160, 180);
    auto* inside = Make<TlxSkinFileListBox>(200, 10, 160, 180);
    inside->SetDirectory(Root + "/mnt/inside");
    Session.Pump();
    EXPECT_EQ(inside->Items()->Count(), 1);
    Mount->Hang();
    THungMountWatchdog watchdog(*Mount);
    beside->SetDirectory(Root + "/own");
    auto listed = [&] {
        for (int i = 0; i < beside->Items()->Count(); ++i)
            if (beside->Items()->Get(i) == "clip.avi") return true;
        return false;
    };
    EXPECT_TRUE(Session.RunUntil(listed, 60000)) << "the folder beside the mount lists";
    inside->SetMask("*.avi");
    Session.RunUntil([&] { return inside->Note().find("does not answer") != std::string::npos; }, 60000);
    EXPECT_NE(inside->Note().find("does not answer"), std::string::npos) << inside->Note();
    EXPECT_EQ(inside->Items()->Count(), 1) << "the note alone";
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
}
