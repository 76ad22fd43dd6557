// The main window on a private X server as a desktop runs it: what a window
// manager is asked for, and the keyboard after the window comes back.

#include "TRedirectingManager.h"
#include "TWindowManager.h"
#include "X11Fixture.h"
#include "XDesktopProbe.h"

#include "app/TForm1.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TMenu.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/dialogs/SkinDialogsRegistration.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TTempFolder.h"

namespace {

class TForm1WindowX11Test : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped()) return;
        RegisterSkinControls();
        RegisterSkinDialogClasses();
        RegisterMainFormClass();
        Application->Initialize();
        TSettings(Folder.Path() + "option.ini").WriteOutputFolder(Folder.Path());
        TForm1::SettingsFileName = Folder.Path() + "option.ini";
    }
    void TearDown() override {
        if (Form) Form->Free();
        TForm1::SettingsFileName.clear();
        X11Fixture::TearDown();
    }
    // The program's main window, as the program makes it.
    void Show() {
        Application->CreateForm(Form);
        Form->Show();
    }
    // Shown under a window manager: its X window once the manager has taken
    // it (it ignores requests about a window it has not taken yet), or 0.
    unsigned long ShowManaged() {
        Show();
        const unsigned long window = Backend().WindowOf(Form->Handle());
        return PumpUntil([&] { return WindowViewable(window); }, 30000) ? window : 0;
    }

    TTempFolder Folder;
    TForm1* Form = nullptr;
};

TEST_F(TForm1WindowX11Test, ASkinSwitchAsksTheWindowManagerOnlyForChangedGeometry) {
    TRedirectingManager manager(Other());
    Show();
    for (int i = 0; i < 3; ++i) {
        manager.Serve();
        Pump();
    }
    const unsigned long window = Backend().WindowOf(Form->Handle());
    ASSERT_NE(window, 0u);
    for (int skin : {1, 2, 0}) {
        manager.Clear();
        const TPoint at = WindowOnScreen(window);
        const TSize size = WindowSize(window);
        TRect current = Bounds(at.X, at.Y, size.cx, size.cy);
        ASSERT_TRUE(Form->ApplySkin(skin));
        Pump();
        manager.Serve();
        // A request that leaves the geometry as it was asks for nothing.
        for (const TConfigureRequest& r : manager.Requests(window)) {
            TRect asked = current;
            if (r.ValueMask & AsksX) OffsetRect(asked, r.X - asked.Left, 0);
            if (r.ValueMask & AsksY) OffsetRect(asked, 0, r.Y - asked.Top);
            if (r.ValueMask & AsksWidth) asked.Right = asked.Left + r.Width;
            if (r.ValueMask & AsksHeight) asked.Bottom = asked.Top + r.Height;
            EXPECT_NE(asked, current) << "skin " << skin << ": a request for the geometry the window has";
            current = asked;
        }
    }
}

TEST_F(TForm1WindowX11Test, MinimizedThroughItsFrameAndGivenBackTheWindowKeepsTheKeyboard) {
    REQUIRE_WINDOW_MANAGER();
    // After another case in this process the manager at times never maps the
    // new window.
    if (RunCaseInFreshProcess()) return;
    TWindowManager manager(DisplayName());
    // Taken and focused by the manager first.
    const unsigned long window = ShowManaged();
    ASSERT_NE(window, 0u);
    RequestActivation(Other(), window);
    ASSERT_TRUE(PumpUntil(
        [&] { return GetActiveWindow() == Form->Handle() && FocusedWindow(Other()) == window; }, 30000));
    Form->lxSkinButton9->SetFocus(); // the skin button, as a user leaves it
    Pump();

    // The frame's minimize command, as the system menu runs it; the task
    // bar's activation gives the window back.
    Form->lxLumivex1->SetWindowState(wsMinimized);
    ASSERT_TRUE(PumpUntil([&] { return WindowIconic(Other(), window); }, 30000));
    RequestActivation(Other(), window);
    ASSERT_TRUE(
        PumpUntil([&] { return !IsIconic(Form->Handle()) && FocusedWindow(Other()) == window; }, 30000));
    Pump();
    EXPECT_EQ(GetActiveWindow(), Form->Handle());
    EXPECT_EQ(GetFocus(), Form->lxSkinButton9->Handle()) << "the focused control comes back with the window";

    // Alt alone, then Down: the menu bar's first menu opens.
    Key(0xffe9); // Alt_L
    Key(0xff54); // Down
    ASSERT_TRUE(PumpUntil([&] { return Form->lxLumivex1->SkinMenu()->Visible(); }, 30000))
        << "no menu opened";
    TlxSkinPopupWindow* menu = Form->lxLumivex1->SkinMenu()->Windows(0);
    ASSERT_GT(menu->ItemCount(), 0);
    EXPECT_EQ(menu->Items(0)->MenuItem->Caption(), "添加一个文件");
    Key(0xff1b); // Escape
    Key(0xff1b);
    Pump();
}

// A window manager offered neither a maximise nor a size for the window it
// cannot draw at another size: the window keeps its size, whole and drawn.
TEST_F(TForm1WindowX11Test, AWindowManagerNeitherMaximisesNorSizesTheWindow) {
    REQUIRE_WINDOW_MANAGER();
    if (RunCaseInFreshProcess()) return;
    TWindowManager manager(DisplayName());
    const unsigned long window = ShowManaged();
    ASSERT_NE(window, 0u);
    Pump();
    const TSize size = WindowSize(window);
    ASSERT_EQ(size, (TSize{Form->Width(), Form->Height()}));
    const auto sizeChanged = [&] { return WindowSize(window) != size; };
    RequestMaximize(Other(), window);
    EXPECT_FALSE(PumpUntil(sizeChanged, 1500)) << "maximised";
    RequestSize(Other(), window, 600, 400);
    EXPECT_FALSE(PumpUntil(sizeChanged, 1500)) << "sized";
    EXPECT_EQ((TSize{Form->Width(), Form->Height()}), size);
    // A size the program gives it still goes through: announced first.
    SetWindowPos(Form->Handle(), nullptr, 0, 0, size.cx + 40, size.cy + 30,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return WindowSize(window) == TSize{size.cx + 40, size.cy + 30}; }, 30000));
}

} // namespace
