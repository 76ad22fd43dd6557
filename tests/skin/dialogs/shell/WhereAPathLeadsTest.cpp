// What a path names is where the system takes it, not what its text shows:
// a typed "~/nas/../ok" is the folder beside nas's target; a loop of links,
// or a chain of more than 40, is said as such in the folder and open
// dialogs; a folder reached through a link onto a mount that may stop
// answering is not watched, as the mount's own folders are not.

#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/seldir/TlxSkinSelectDirectoryDialog.h"
#include "skin/dialogs/shell/TShellWatchHub.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"

#include <unistd.h>

namespace {

class TWhereAPathLeadsTest : public TShellViewTest {
protected:
    void Link(const std::string& Target, const std::string& Name) const {
        ASSERT_EQ(symlink(Target.c_str(), (Home + "/" + Name).c_str()), 0) << Name;
    }
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
    // What the folder dialog, on home, does with Typed and OK: the folder
    // chosen, or what the box said.
    std::pair<std::string, std::string> ChooseFolder(const std::string& Typed) {
        auto* dialog = new TlxSkinSelectDirectoryDialog(Form);
        dialog->SetShowToolBar(true);
        dialog->SetDirectory(Home);
        std::string told;
        const bool ok = RunDialog<bool>(
            Session, [&] { return dialog->Execute(); },
            {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
                 f->DirEdit->SetFocus();
                 f->DirEdit->SetText(Typed);
                 Session.Click(Centre(f->OkButton));
                 // OK closes the dialog once the tree has gone to the folder,
                 // which on a busy machine may be well after the look at the
                 // text answered, or a box says why it cannot.
                 Session.RunUntil([&] { return f->ModalResult() != mrNone || !told.empty(); }, 30000);
             }),
             OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
                 told = m->Message->Caption();
                 Session.Key(VK_RETURN);
             }),
             OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) { Session.Click(Centre(f->CancelButton)); })},
            Form);
        const std::string chosen = ok ? dialog->Directory() : std::string();
        dialog->Free();
        return {chosen, told};
    }
    // What the open dialog, on home, does with Typed and Enter: the folder
    // it lists then, and what the box said.
    std::pair<std::string, std::string> OpenTyped(const std::string& Typed) {
        auto* dialog = new TlxSkinOpenDialog(Form);
        dialog->SetInitialDir(Home);
        std::string told, listed;
        RunDialog<bool>(
            Session, [&] { return dialog->Execute(); },
            {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                 f->FileNameEdit->SetText(Typed);
                 f->FileNameEdit->SetFocus();
                 Session.Key(VK_RETURN);
                 Settle(Session);
                 if (const TShellItem* folder = f->FileListView->RootFolder()) listed = folder->Path;
             }),
             OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
                 told = m->Message->Caption();
                 Session.Key(VK_RETURN);
             }),
             OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { Session.Click(Centre(f->CancelButton)); })},
            Form);
        dialog->Free();
        return {listed, told};
    }
    // A loop (a link to itself) and a chain of 41 links in home.
    void MakeLoops() const {
        Link(Home + "/loop", "loop");
        MakeDir("end");
        std::string target = Home + "/end";
        for (int i = 0; i < 41; ++i) {
            const std::string name = "chain" + std::to_string(i);
            Link(target, name);
            target = Home + "/" + name;
        }
    }
};

constexpr const char* kLoopText = "Too many levels of symbolic links";

} // namespace

TEST_F(TWhereAPathLeadsTest, DotDotAfterALinkGoesUpFromWhereTheLinkLeads) {
    mkdir((Root + "/far").c_str(), 0755);
    mkdir((Root + "/far/share").c_str(), 0755);
    mkdir((Root + "/far/ok").c_str(), 0755);
    Link(Root + "/far/share", "nas");
    EXPECT_EQ(ChooseFolder("~/nas/../ok"), std::make_pair(Root + "/far/ok", std::string()));
    EXPECT_EQ(OpenTyped("~/nas/../ok"), std::make_pair(Root + "/far/ok", std::string()));
}

TEST_F(TWhereAPathLeadsTest, ALoopOfLinksIsSaidAsSuch) {
    MakeLoops();
    for (const char* typed : {"~/loop", "~/chain40"}) {
        SCOPED_TRACE(typed);
        const auto [chosen, told] = ChooseFolder(typed);
        EXPECT_EQ(chosen, "");
        EXPECT_NE(told.find(kLoopText), std::string::npos) << told;
        const auto [listed, openTold] = OpenTyped(typed);
        EXPECT_EQ(listed, Home);
        EXPECT_NE(openTold.find(kLoopText), std::string::npos) << openTold;
    }
    // A chain of 40 still leads where it goes.
    EXPECT_EQ(ChooseFolder("~/chain39").first, Home + "/chain39");
}

TEST_F(TWhereAPathLeadsTest, AFolderReachedThroughALinkOntoAMountThatMayStopAnsweringIsNotWatched) {
    // The test's volume at Root/data is a user-space mount as far as the
    // views know; home's nas leads into it.
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("share " + Root + "/data fuse.share rw 0 0\n");
    SetShellEnvironment(env);
    mkdir((Root + "/data/videos").c_str(), 0755);
    Link(Root + "/data/videos", "nas");
    MakeDir("own");
    TShellWatchHub& hub = TShellWatchHub::Instance();
    EXPECT_TRUE(hub.Subscribe(Home + "/own", false, {nfFileNameChange}, [] {}))
        << "a folder of home is watched";
    EXPECT_FALSE(hub.Subscribe(Root + "/data/videos", false, {nfFileNameChange}, [] {}));
    EXPECT_FALSE(hub.Subscribe(Home + "/nas", false, {nfFileNameChange}, [] {}))
        << "where the link leads decides";
}
