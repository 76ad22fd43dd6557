// A box or dialog and a stay-on-top tool window (a conversion's preview), on
// a real display alone and under a window manager, the tool window shown
// before the box or while it waits: the box stacks above that window, has
// the keyboard and is answered with Enter; afterwards the keyboard is back
// on the main window and the tool window on top again.

#include "DialogX11Fixture.h"

#include "platform/vcl/TApplication.h"
#include "skin/dialogs/message/TlxSkinMessage.h"

#include "tests/skin/dialogs/x11/WindowManagerView.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

namespace {

struct TModalCase {
    const char* Name;
    bool Manager;
    bool MessageBox;   // the message box, else a form of its own
    bool PreviewFirst; // the preview is up before the box, else made while it waits
};

// Cases are listed by name (not by the bytes of the record).
void PrintTo(const TModalCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ModalOverStayOnTopX11 : public DialogX11Fixture, public ::testing::WithParamInterface<TModalCase> {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam().Manager) {
            StartManagerInFreshProcess();
            if (IsSkipped() || HasFatalFailure() || !Fresh) return;
        }
        Application->Initialize();
        Application->CreateForm(Main);
        Main->SetBounds(100, 100, 500, 400);
        Main->Show();
        ASSERT_TRUE(PumpUntil([&] { return WindowViewable(Backend().WindowOf(Main->Handle())); }));
        if (!GetParam().PreviewFirst) return;
        MakePreview();
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == Preview->Handle(); }));
    }
    // The preview as the converter makes it on its first frame: over the
    // middle of the main window.
    void MakePreview() {
        Preview = new TForm(nullptr);
        Preview->SetFormStyle(fsStayOnTop);
        Preview->SetBorderStyle(bsToolWindow);
        Preview->SetBorderIcons(TBorderIcons{biSystemMenu});
        Preview->HandleNeeded();
        Preview->SetBounds(120, 110, 460, 380);
        Preview->Show();
        ASSERT_TRUE(PumpUntil([&] { return WindowViewable(Backend().WindowOf(Preview->Handle())); }));
    }
    void TearDown() override {
        Application->OnIdle = nullptr;
        if (Preview) Preview->Free();
        while (Application->ComponentCount() > 0)
            Application->Components(Application->ComponentCount() - 1)->Free();
        Manager.reset();
        X11Fixture::TearDown();
    }

    // Shows the case's modal window; Act runs once it is on the screen.
    void Run(const std::function<void(TCustomForm*)>& Act) {
        TForm* dialog = nullptr;
        ActWhenShown<TCustomForm>(
            [] {
                TCustomForm* modal = nullptr;
                for (int i = 0; i < Screen->FormCount(); ++i)
                    if (TCustomForm* f = Screen->Forms(i); f->Visible() && f->FormState().Contains(fsModal))
                        modal = f;
                return modal;
            },
            Act, [this](unsigned long w) { return KeyboardFocus(Other()) == w; }, 60, -1, true);
        if (GetParam().MessageBox) {
            auto* msg = new TlxSkinMessage(Main);
            Result = msg->MessageDlg("A task failed; the end of this text and the button must show",
                                     mtWarning, TMsgDlgButtons{mbOK}, 0);
        } else {
            dialog = new TForm(nullptr);
            dialog->SetBorderStyle(bsDialog);
            dialog->SetPosition(poScreenCenter);
            dialog->SetBounds(0, 0, 300, 200);
            dialog->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) {
                if (Key == VK_RETURN) dialog->SetModalResult(mrOk);
            };
            dialog->SetKeyPreview(true);
            Result = dialog->ShowModal();
            dialog->Free();
        }
        Application->OnIdle = nullptr;
    }

    TForm* Main = nullptr;
    TForm* Preview = nullptr;
    int Result = 0;
};

} // namespace

TEST_P(ModalOverStayOnTopX11, TheModalWindowIsAboveThePreviewWithTheKeyboardAndTheMainWindowHasItAfterwards) {
    if (!Fresh) return;
    const unsigned long main = Backend().WindowOf(Main->Handle());
    unsigned long preview = 0;
    bool above = false, overMain = false, focused = false, previewShown = false;
    unsigned long owner = 0;
    Run([&](TCustomForm* modal) {
        const unsigned long w = Backend().WindowOf(modal->Handle());
        // A window manager decides on its keyboard and its place as it maps it.
        if (!GetParam().PreviewFirst) MakePreview();
        preview = Backend().WindowOf(Preview->Handle());
        previewShown = WindowViewable(preview);
        // A window shown meanwhile restacks them all (a skinned box's glow
        // layers do); the box stays above.
        HWND layer = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 8, 8), nullptr, {}, WS_EX_NOACTIVATE);
        Pump();
        above = PumpUntil([&] { return StackedAbove(Other(), w, preview); });
        overMain = StackedAbove(Other(), preview, main);
        focused = KeyboardFocus(Other()) == w;
        owner = TransientFor(Other(), w);
        DestroyWindow(layer);
        Key(KeySymReturn);
    });
    EXPECT_TRUE(previewShown) << "the preview did not show";
    EXPECT_TRUE(above) << "the modal window is under the preview";
    EXPECT_TRUE(overMain) << "the preview went under the main window";
    EXPECT_TRUE(focused) << "the modal window has not got the keyboard";
    EXPECT_EQ(owner, main);
    EXPECT_EQ(Result, mrOk) << "Enter did not answer it";
    // The box's owner is active again and has the keyboard, not the preview.
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == Main->Handle(); }))
        << "active: " << GetActiveWindow() << ", preview " << Preview->Handle();
    EXPECT_TRUE(PumpUntil([&] { return KeyboardFocus(Other()) == main; }))
        << "the keyboard is on " << KeyboardFocus(Other()) << ", the preview is " << preview;
    // Afterwards the preview is on top again.
    EXPECT_TRUE(GetWindowLongPtr(Preview->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    Pump();
    EXPECT_TRUE(PumpUntil([&] { return StackedAbove(Other(), preview, main); }));
    if (GetParam().Manager) {
        EXPECT_TRUE(PumpUntil([&] {
            const auto state = AtomNames(Other(), preview, "_NET_WM_STATE");
            return std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE") != state.end();
        }));
    }
}

// Under a window manager the user may pick the preview by Alt+Tab while the
// box waits, then the box again: the box comes back above the preview, with
// the keyboard, and Enter answers it.
class ModalAltTabX11 : public ModalOverStayOnTopX11 {};

TEST_P(ModalAltTabX11, TheModalWindowPickedAgainByAltTabIsAboveThePreview) {
    if (!Fresh) return;
    constexpr unsigned long KeySymAlt = 0xffe9, KeySymTab = 0xff09;
    const unsigned long preview = Backend().WindowOf(Preview->Handle());
    bool previewPicked = false, focused = false, above = false;
    Run([&](TCustomForm* modal) {
        const unsigned long w = Backend().WindowOf(modal->Handle());
        auto altTab = [&] {
            const std::vector<unsigned long> before = ViewablePopups(Other());
            KeyDown(KeySymAlt);
            Key(KeySymTab);
            // Alt let go before the manager shows its window list (and
            // holds the keyboard for it) would never end the list.
            PumpUntil([&] {
                for (unsigned long popup : ViewablePopups(Other()))
                    if (std::find(before.begin(), before.end(), popup) == before.end()) return true;
                return false;
            });
            KeyUp(KeySymAlt);
        };
        altTab();
        previewPicked = PumpUntil([&] { return KeyboardFocus(Other()) == preview; });
        altTab();
        focused = PumpUntil([&] { return KeyboardFocus(Other()) == w; });
        above = PumpUntil([&] { return StackedAbove(Other(), w, preview); });
        Key(KeySymReturn);
    });
    EXPECT_TRUE(previewPicked) << "Alt+Tab did not pick the preview";
    EXPECT_TRUE(focused) << "Alt+Tab did not pick the modal window again";
    EXPECT_TRUE(above) << "the modal window is under the preview";
    EXPECT_EQ(Result, mrOk) << "Enter did not answer it";
}

// The manager may give the preview the keyboard, raise it and give the
// keyboard back to the box before the program reads a word of it (Alt+Tab
// twice on a busy machine): the program still puts the preview back under
// the box.
class ModalFocusTripX11 : public ModalOverStayOnTopX11 {};

TEST_P(ModalFocusTripX11, TheModalWindowIsAboveAPreviewRaisedAndLeftBeforeTheProgramLooked) {
    if (!Fresh) return;
    const unsigned long preview = Backend().WindowOf(Preview->Handle());
    bool raised = false, back = false, above = false;
    // Waits on the server alone: the program reads nothing meanwhile.
    auto settle = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    Run([&](TCustomForm* modal) {
        const unsigned long w = Backend().WindowOf(modal->Handle());
        PumpUntil([&] { return StackedAbove(Other(), w, preview); });
        ActivateAsTaskBar(Other(), preview);
        raised =
            settle([&] { return KeyboardFocus(Other()) == preview && StackedAbove(Other(), preview, w); });
        ActivateAsTaskBar(Other(), w);
        back = settle([&] { return KeyboardFocus(Other()) == w; });
        above = PumpUntil([&] { return StackedAbove(Other(), w, preview); });
        Key(KeySymReturn);
    });
    EXPECT_TRUE(raised) << "the manager did not raise the preview";
    EXPECT_TRUE(back) << "the manager did not give the box the keyboard again";
    EXPECT_TRUE(above) << "the modal window stays under the preview";
    EXPECT_EQ(Result, mrOk) << "Enter did not answer it";
}

INSTANTIATE_TEST_SUITE_P(Cases, ModalFocusTripX11,
                         ::testing::Values(TModalCase{"DialogUnderAManager", true, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(Cases, ModalAltTabX11,
                         ::testing::Values(TModalCase{"BoxUnderAManager", true, true, true},
                                           TModalCase{"DialogUnderAManager", true, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(Cases, ModalOverStayOnTopX11,
                         ::testing::Values(TModalCase{"BoxAlone", false, true, true},
                                           TModalCase{"DialogAlone", false, false, true},
                                           TModalCase{"BoxUnderAManager", true, true, true},
                                           TModalCase{"DialogUnderAManager", true, false, true},
                                           TModalCase{"PreviewDuringBoxAlone", false, true, false},
                                           TModalCase{"PreviewDuringBoxUnderAManager", true, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });
