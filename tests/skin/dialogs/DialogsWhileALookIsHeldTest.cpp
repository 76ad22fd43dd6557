// A path the user types into the open or folder dialog is looked at on a
// door thread: the window waits one slice for it, then serves the user
// while the look is held, says it is still looking, takes a second Enter or
// OK as the same look, and acts when the answer comes; a dialog cancelled
// meanwhile drops the answer. The mount is a folder given as a FUSE volume
// whose calls are held at the door's gate, as the kernel holds a call on a
// hung mount, and answered before the door's bound: no case waits for it.

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/seldir/TlxSkinSelectDirectoryDialog.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldMountGate.h"

namespace {

class TDialogsWhileALookIsHeldTest : public TShellHeldMountTest {
protected:
    void SetUp() override {
        TShellHeldMountTest::SetUp();
        MakeDir("held/videos");
    }
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }

    // What the window showed right after the user's keys, while the look
    // was held at the gate.
    struct TMeanwhile {
        bool Answering = false; // the door had not judged the mount silent
        int Looks = 0;          // questions asked and not answered
        bool QueuedCallRan = false;
        std::string Caption;
        int LooksAfterAgain = 0; // after a second Enter or OK
    };
    // Gives keys, then notes what the window shows while the look is held.
    TMeanwhile WhileHeld(THeldMountGate& Gate, TCustomForm* Form, const std::function<void()>& Keys,
                         const std::function<void()>& Again) {
        TMeanwhile m;
        QueueInMainThread([&m] { m.QueuedCallRan = true; });
        Keys();
        Session.Pump();
        Session.RunUntil([&] { return Gate.Held() > 0 || !TFileDoor::Instance().Answering(Mount); }, 30000);
        m.Answering = TFileDoor::Instance().Answering(Mount);
        m.Looks = TDoorQuestion::Pending();
        m.Caption = Form->Caption();
        Again();
        Session.Pump();
        m.LooksAfterAgain = TDoorQuestion::Pending();
        return m;
    }
};

} // namespace

TEST_F(TDialogsWhileALookIsHeldTest,
       TheOpenDialogServesTheWindowWhileATypedFolderIsLookedAtAndEntersItAfter) {
    THeldMountGate gate(Mount);
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetInitialDir(Home);
    TMeanwhile meanwhile;
    std::string entered, captionAfter;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            f->FileNameEdit->SetText(Mount + "/videos");
            f->FileNameEdit->SetFocus();
            meanwhile = WhileHeld(
                gate, f, [&] { Session.Key(VK_RETURN); }, [&] { Session.Key(VK_RETURN); });
            gate.Answer();
            Session.RunUntil([&] { return !f->Looking(); }, 30000);
            if (const TShellItem* folder = f->FileListView->RootFolder()) entered = folder->Path;
            captionAfter = f->Caption();
            Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_TRUE(meanwhile.Answering) << "the window waited until the door judged the mount";
    EXPECT_TRUE(meanwhile.QueuedCallRan);
    EXPECT_EQ(meanwhile.Looks, 1);
    EXPECT_NE(meanwhile.Caption.find("Reading..."), std::string::npos) << meanwhile.Caption;
    EXPECT_EQ(meanwhile.LooksAfterAgain, 1) << "a second Enter looked again";
    EXPECT_EQ(entered, Mount + "/videos");
    EXPECT_EQ(captionAfter.find("Reading..."), std::string::npos) << captionAfter;
}

TEST_F(TDialogsWhileALookIsHeldTest,
       TheFolderDialogServesTheWindowWhileATypedFolderIsLookedAtAndTakesItAfter) {
    THeldMountGate gate(Mount);
    auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
    dialog->SetShowToolBar(true);
    dialog->SetDirectory(Home);
    TMeanwhile meanwhile;
    const bool ok = RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
            f->DirEdit->SetFocus();
            f->DirEdit->SetText(Mount + "/videos");
            meanwhile = WhileHeld(
                gate, f, [&] { Session.Click(Centre(f->OkButton)); },
                [&] { Session.Click(Centre(f->OkButton)); });
            gate.Answer();
        })},
        Form);
    EXPECT_TRUE(meanwhile.Answering) << "the window waited until the door judged the mount";
    EXPECT_TRUE(meanwhile.QueuedCallRan);
    EXPECT_EQ(meanwhile.Looks, 1);
    EXPECT_NE(meanwhile.Caption.find("Reading..."), std::string::npos) << meanwhile.Caption;
    EXPECT_EQ(meanwhile.LooksAfterAgain, 1) << "a second OK looked again";
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialog->Directory(), Mount + "/videos");
}

// Escape while the look is held closes the dialog; the answer, when it
// comes, changes nothing and tells nothing.
TEST_F(TDialogsWhileALookIsHeldTest, ADialogCancelledWhileItLooksDropsTheAnswer) {
    THeldMountGate gate(Mount);
    auto* folders = new TlxSkinSelectDirectoryDialog(Form);
    folders->SetShowToolBar(true);
    folders->SetDirectory(Home);
    const bool chose = RunDialog<bool>(
        Session, [&] { return folders->Execute(); }, {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
            f->DirEdit->SetFocus();
            f->DirEdit->SetText(Mount + "/videos");
            Session.Key(VK_RETURN);
            Session.Pump();
            Session.Key(VK_ESCAPE);
        })},
        Form);
    auto* files = new TlxSkinOpenDialog(Form);
    files->SetInitialDir(Home);
    const bool opened = RunDialog<bool>(
        Session, [&] { return files->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            f->FileNameEdit->SetText(Mount + "/videos");
            f->FileNameEdit->SetFocus();
            Session.Key(VK_RETURN);
            Session.Pump();
            Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_EQ(TDoorQuestion::Pending(), 2) << "both looks held";
    gate.Answer();
    WaitServingFor([] { return TDoorQuestion::Pending() == 0; }, 30000);
    Session.Pump();
    EXPECT_FALSE(chose);
    EXPECT_FALSE(opened);
    EXPECT_EQ(folders->Directory(), Home);
    EXPECT_EQ(Errors, std::vector<std::string>{});
}

// The folder dialog opened on a folder whose look is held shows at once, on
// home, and goes to the folder once the look answers.
TEST_F(TDialogsWhileALookIsHeldTest, TheFolderDialogOpensAtOnceOnAFolderLookedAtAndGoesThereAfter) {
    THeldMountGate gate(Mount);
    auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
    dialog->SetShowToolBar(true);
    dialog->SetDirectory(Mount + "/videos");
    bool answering = false;
    std::string shown, after;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
            answering = TFileDoor::Instance().Answering(Mount);
            shown = f->DirTreeView->Path();
            gate.Answer();
            Session.RunUntil([&] { return !f->Looking(); }, 30000);
            after = f->DirTreeView->Path();
            Session.Click(Centre(f->CancelButton));
        })},
        Form);
    EXPECT_TRUE(answering) << "the dialog showed once the door judged the mount";
    EXPECT_EQ(shown, Home);
    EXPECT_EQ(after, Mount + "/videos");
}

// The open dialog opened on a folder whose look is held shows at once, on
// home, its title saying it is looking, and lists the folder once the look
// answers, unless the user went elsewhere meanwhile; home, only a stand-in,
// is no folder Back returns to.
TEST_F(TDialogsWhileALookIsHeldTest, TheOpenDialogOpensAtOnceOnAFolderLookedAtAndGoesThereAfter) {
    MakeDir("elsewhere");
    struct TCase {
        const char* Name;
        bool MoveMeanwhile;
        std::string After;
    };
    const TCase cases[] = {
        {"left alone", false, Mount + "/videos"},
        {"moved meanwhile", true, Home + "/elsewhere"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THeldMountGate gate(Mount);
        auto* dialog = new TlxSkinOpenDialog(Form);
        dialog->SetTitle("Open");
        dialog->SetInitialDir(Mount + "/videos");
        bool answering = false;
        std::string shown, caption, after, captionAfter;
        std::vector<TShellItem> history;
        RunDialog<bool>(
            Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                answering = TFileDoor::Instance().Answering(Mount);
                // Home's own look, on a loaded machine, may outlast its slice.
                Session.RunUntil([&] { return !f->FileListView->Looking(); }, 30000);
                shown = f->FileListView->Path();
                caption = f->Caption();
                if (c.MoveMeanwhile) {
                    f->FileListView->SetPath(Home + "/elsewhere");
                    Session.RunUntil([&] { return !f->FileListView->Looking(); }, 30000);
                }
                gate.Answer();
                Settle(Session);
                after = f->FileListView->Path();
                captionAfter = f->Caption();
                history = f->FolderHistory;
                Session.Click(Centre(f->CancelButton));
            })},
            Form);
        EXPECT_TRUE(answering) << "the dialog showed once the door judged the mount";
        EXPECT_EQ(shown, Home);
        EXPECT_EQ(caption, "Open - Reading...");
        EXPECT_EQ(after, c.After);
        EXPECT_EQ(captionAfter, "Open");
        ASSERT_FALSE(history.empty());
        EXPECT_EQ(history.back().Path, c.After);
        if (!c.MoveMeanwhile) EXPECT_EQ(history.size(), 1u) << "home, the stand-in, stayed in the history";
        dialog->Free();
    }
}
