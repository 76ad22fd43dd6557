// The message box on a real display: shown over a form, dismissed with a
// real click and with the Enter key.

#include "DialogX11Fixture.h"
#include "XDesktopProbe.h"

#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/message/TlxSkinMessage.h"
#include "tests/support/ChildProcess.h"

#include "tests/skin/dialogs/x11/WindowManagerView.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class TlxSkinMessageX11 : public DialogX11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Application->Initialize();
        Main = new TForm(nullptr);
        Main->SetBounds(100, 100, 400, 300);
        Main->Show();
        ASSERT_TRUE(PumpUntil([&] { return WindowViewable(Backend().WindowOf(Main->Handle())); }));
        Msg = new TlxSkinMessage(Main);
    }
    void TearDown() override {
        Application->OnIdle = nullptr;
        if (Main) Main->Free();
        while (Application->ComponentCount() > 0)
            Application->Components(Application->ComponentCount() - 1)->Free();
        X11Fixture::TearDown();
    }

    // MessageDlg with [OK, Cancel]; Act runs once the box is on the screen.
    int Run(const std::function<void(TlxMessageForm*)>& Act) {
        ActWhenShown<TlxMessageForm>(ShownForm<TlxMessageForm>, Act, {}, 60, -1);
        int result = Msg->MessageDlg("Shown on a real display", mtInformation, {mbOK, mbCancel}, 0);
        Application->OnIdle = nullptr;
        return result;
    }

    TForm* Main = nullptr;
    TlxSkinMessage* Msg = nullptr;
};

} // namespace

TEST_F(TlxSkinMessageX11, ABoxOverAFormIsATransientModalDialogDismissedByARealClick) {
    std::vector<std::string> type, state;
    unsigned long owner = 0;
    const int result = Run([&](TlxMessageForm* box) {
        const unsigned long w = Backend().WindowOf(box->Handle());
        owner = TransientFor(Other(), w);
        type = AtomNames(Other(), w, "_NET_WM_WINDOW_TYPE");
        state = AtomNames(Other(), w, "_NET_WM_STATE");
        auto* cancel = dynamic_cast<TlxSkinButton*>(box->FindComponent("Cancel"));
        Click(cancel->ClientToScreen({cancel->Width() / 2, cancel->Height() / 2}));
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(owner, Backend().WindowOf(Main->Handle()));
    EXPECT_EQ(type, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL"), state.end());
    // The box is gone from the display, the form takes input again.
    EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
    EXPECT_EQ(Screen->FormCount(), 1);
}

TEST_F(TlxSkinMessageX11, ABoxIsDismissedWithTheEnterKey) {
    EXPECT_EQ(Run([&](TlxMessageForm*) { Key(KeySymReturn); }), mrOk);
    EXPECT_EQ(Screen->FormCount(), 1);
}

// Raised while another program has the keyboard, the box asks to be looked
// at (the urgency hint and the attention state) and leaves the keyboard
// where it is, until the user turns to it.
class TlxSkinMessageAttentionX11 : public TlxSkinMessageX11, public ::testing::WithParamInterface<bool> {};

TEST_P(TlxSkinMessageAttentionX11, ABoxRaisedWhileAnotherProgramIsActiveAsksForAttentionUntilActivated) {
    const bool underManager = GetParam();
    std::unique_ptr<TWindowManager> manager;
    if (underManager) {
        REQUIRE_WINDOW_MANAGER();
        if (RunCaseInFreshProcess()) return;
        manager = std::make_unique<TWindowManager>(DisplayName());
    }
    // The program has the keyboard first, and knows it.
    ASSERT_TRUE(PumpUntil([&] { return KeyboardFocus(Other()) == Backend().WindowOf(Main->Handle()); }));
    Pump();
    const unsigned long other = MapOtherWindow(Other(), 0, 0, 300, 200);
    ASSERT_TRUE(PumpUntil([&] { return WindowViewable(other); }));
    if (underManager)
        RequestActivation(Other(), other);
    else
        GiveFocus(Other(), other);
    ASSERT_TRUE(PumpUntil([&] { return KeyboardFocus(Other()) == other && !GetActiveWindow(); }));
    auto demands = [&](unsigned long w) {
        const auto state = AtomNames(Other(), w, "_NET_WM_STATE");
        return std::find(state.begin(), state.end(), "_NET_WM_STATE_DEMANDS_ATTENTION") != state.end();
    };
    bool urgent = false, demanded = false, keyboardKept = false, cleared = false;
    const int result = Run([&](TlxMessageForm* box) {
        const unsigned long w = Backend().WindowOf(box->Handle());
        urgent = PumpUntil([&] { return UrgencyHint(Other(), w); });
        demanded = PumpUntil([&] { return demands(w); });
        keyboardKept = KeyboardFocus(Other()) == other;
        // The user turns to it: the task bar, or a click on it.
        if (underManager)
            RequestActivation(Other(), w);
        else
            Click(box->ClientToScreen({4, 4}));
        cleared = PumpUntil([&] { return !UrgencyHint(Other(), w) && !demands(w); });
        Key(KeySymReturn);
    });
    EXPECT_TRUE(urgent) << "no urgency hint";
    EXPECT_TRUE(demanded) << "no attention state";
    EXPECT_TRUE(keyboardKept) << "the box took the keyboard from the other program";
    EXPECT_TRUE(cleared) << "still asking once activated";
    EXPECT_EQ(result, mrOk);
}

INSTANTIATE_TEST_SUITE_P(Desktops, TlxSkinMessageAttentionX11, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "UnderAManager" : "Alone");
                         });
