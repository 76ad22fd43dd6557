// The open and folder dialogs under a real window manager: each announces
// the least size at which its controls show, and a user's sizing stops
// there.

#include "DialogX11Fixture.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScreen.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/seldir/TlxSkinSelectDirectoryDialog.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "tests/skin/dialogs/x11/WindowManagerView.h"
#include "tests/support/TTempFolder.h"

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

class DialogMinimumSizeX11 : public DialogX11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mkdir((Temp.Path() + "home").c_str(), 0755);
        TShellEnvironment env;
        env.Home = Temp.Path() + "home";
        env.ConfigHome = Temp.Path() + "config";
        SetShellEnvironment(env);
        Application->Initialize();
    }
    void TearDown() override {
        Application->OnIdle = nullptr;
        while (Application->ComponentCount() > 0)
            Application->Components(Application->ComponentCount() - 1)->Free();
        SetShellEnvironment(std::nullopt);
        Manager.reset();
        X11Fixture::TearDown();
    }

    // Runs AExecute; Act runs once a form of the dialog is on the screen,
    // then the form is cancelled. A form never seen fails the test.
    template <class TDialogForm>
    void WhileShown(const std::function<bool()>& AExecute, const std::function<void(TDialogForm*)>& Act) {
        const auto acted = ActWhenShown<TDialogForm>(ShownForm<TDialogForm>, [&](TDialogForm* form) {
            Act(form);
            form->SetModalResult(mrCancel);
        });
        AExecute();
        Application->OnIdle = nullptr;
        EXPECT_TRUE(*acted) << "the dialog never showed";
    }

    // The form's window announces its least size; sized smaller by the
    // window manager's user, it stays at that size.
    void CheckLeastSize(TCustomForm* AForm, TSize ALeastClient) {
        const unsigned long window = Backend().WindowOf(AForm->Handle());
        const TSize frame{AForm->Width() - AForm->ClientWidth(), AForm->Height() - AForm->ClientHeight()};
        const auto [minWidth, minHeight] = MinSizeHint(Other(), window);
        EXPECT_EQ(minWidth, ALeastClient.cx + frame.cx);
        EXPECT_EQ(minHeight, ALeastClient.cy + frame.cy);
        AskForSize(Other(), window, 200, 150);
        PumpUntil([&] { return false; },
                  500); // it does not shrink: an absence, which only a short look shows
        EXPECT_GE(AForm->ClientWidth(), ALeastClient.cx);
        EXPECT_GE(AForm->ClientHeight(), ALeastClient.cy);
    }

    TTempFolder Temp;
};

} // namespace

TEST_F(DialogMinimumSizeX11, TheOpenDialogAnnouncesTheSizeAtWhichItsControlsShow) {
    StartManagerInFreshProcess();
    if (IsSkipped() || HasFatalFailure() || !Fresh) return;
    auto* dialog = new TlxSkinOpenDialog(Application);
    dialog->SetDialogWidth(120);
    dialog->SetDialogHeight(34);
    WhileShown<TlxOpenDlgForm>([&] { return dialog->Execute(); },
                               [&](TlxOpenDlgForm* f) { CheckLeastSize(f, f->MinClientSize()); });
}

TEST_F(DialogMinimumSizeX11, TheFolderDialogAnnouncesTheSizeAtWhichItsControlsShow) {
    StartManagerInFreshProcess();
    if (IsSkipped() || HasFatalFailure() || !Fresh) return;
    auto* dialog = new TlxSkinSelectDirectoryDialog(Application);
    dialog->SetShowToolBar(true);
    dialog->SetDialogWidth(120);
    dialog->SetDialogHeight(34);
    WhileShown<TlxSelDirDlgForm>([&] { return dialog->Execute(); },
                                 [&](TlxSelDirDlgForm* f) { CheckLeastSize(f, f->MinClientSize()); });
}
