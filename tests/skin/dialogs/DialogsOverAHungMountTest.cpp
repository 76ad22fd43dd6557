// A FUSE mount that stops answering, beside the folders the user works in
// and in the mount table the dialogs are given: the folder dialog and the
// open dialog go to a folder typed outside home and OK answers, while the
// mount's root is looked at only off the GUI thread. Each case runs in a
// process and mount namespace of its own.

#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/seldir/TlxSkinSelectDirectoryDialog.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/message/MessageBoxDriver.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"

#include <memory>

namespace {

class TDialogsOverAHungMountTest : public TShellViewTest {
protected:
    // In the case's own process: a private mount namespace, a FUSE mount at
    // Root/mnt that holds every request, a folder of the user's at Root/own
    // (outside home), and a mount table holding the mount.
    bool Prepare() {
        if (!StartMountCase()) return false;
        mkdir((Root + "/own").c_str(), 0755);
        Temp.Write("own/clip.avi", "x");
        Mount = std::make_unique<THungMount>(Root + "/mnt", std::vector<TFuseEntry>{{"inside", "", true}});
        EXPECT_EQ(Mount->Error(), "");
        if (!Mount->Error().empty()) return false;
        TShellEnvironment env = ShellNamespace().Environment();
        env.Volumes = ParseMountTable("duva-test " + Root + "/mnt fuse.duva-test rw 0 0\n");
        SetShellEnvironment(env);
        Mount->Hang();
        return true;
    }
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }

    std::unique_ptr<THungMount> Mount;
};

} // namespace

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
            Session.Pump();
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
            Session.Pump();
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
