// A box raised by queued work while the user moves a window, on a real
// display alone and under a window manager: by a caption drag (the button
// still held when the box comes) or by keys after the system menu's Move,
// also chosen there by Alt+Space and Return. The move ends as the box comes,
// the box takes the real keyboard and mouse and is answered, and the window
// then has the keyboard and takes input again.

#include "DialogX11Fixture.h"

#include "platform/sys/MainThread.h"
#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/message/TlxSkinMessage.h"

#include "tests/skin/dialogs/x11/WindowManagerView.h"

#include <memory>
#include <ostream>

namespace {

constexpr unsigned long KeySymRight = 0xff53;
constexpr unsigned long KeySymSpace = 0x0020;
constexpr unsigned long KeySymAlt = 0xffe9;

struct TMoveCase {
    const char* Name;
    bool Manager;
    bool ByKeys; // a move by keys from the system menu, else a caption drag
    bool Click;  // the box answered by a click on its button, else by Enter
    bool ByMenu; // the Move chosen in the system menu by Alt+Space and Return
};

void PrintTo(const TMoveCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class BoxDuringMoveX11 : public DialogX11Fixture, public ::testing::WithParamInterface<TMoveCase> {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam().Manager) {
            StartManagerInFreshProcess();
            if (IsSkipped() || HasFatalFailure() || !Fresh) return;
        }
        Application->Initialize();
        Main = new TForm(nullptr);
        Main->SetBorderStyle(bsSingle);
        Main->SetBounds(100, 100, 500, 400);
        Main->SetKeyPreview(true);
        Main->OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { ++MainKeys; };
        Main->Show();
        ASSERT_TRUE(PumpUntil([&] { return KeyboardFocus(Other()) == Backend().WindowOf(Main->Handle()); }));
        Pump();
    }
    void TearDown() override {
        Application->OnIdle = nullptr;
        if (Main) Main->Free();
        while (Application->ComponentCount() > 0)
            Application->Components(Application->ComponentCount() - 1)->Free();
        Manager.reset();
        X11Fixture::TearDown();
    }

    TForm* Main = nullptr;
    int MainKeys = 0;
};

} // namespace

TEST_P(BoxDuringMoveX11, TheMoveEndsAndTheBoxIsAnsweredThenTheWindowTakesInputAgain) {
    if (!Fresh) return;
    const TMoveCase& c = GetParam();
    const HWND main = Main->Handle();
    TRect placed;
    GetWindowRect(main, placed);
    const TPoint caption{placed.Left + 150, placed.Top + 8};
    ASSERT_EQ(SendMessage(main, WM_NCHITTEST, 0, PointToLParam(caption)), HTCAPTION);
    TMessageRecorder rec({main}, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});

    // The failed conversion's box comes from a call queued once the window
    // has begun to move.
    int result = -2;
    bool queued = false, boxHadKeyboard = false, moveEnded = false;
    const uint64_t observer = AddMessageObserver([&](HWND wnd, const TMessage& m) {
        if (wnd != main || m.Msg != WM_MOVING || queued) return;
        queued = true;
        QueueInMainThread([&] {
            ActWhenShown<TlxMessageForm>(
                ShownForm<TlxMessageForm>,
                [&](TlxMessageForm* box) {
                    boxHadKeyboard = true;
                    moveEnded = rec.Count(WM_EXITSIZEMOVE) == 1 && GetCapture() == nullptr;
                    if (!c.ByKeys) MouseUp({caption.X + 30, caption.Y + 20}); // the drag's button
                    if (c.Click) {
                        auto* ok = dynamic_cast<TlxSkinButton*>(box->FindComponent("OK"));
                        Click(ok->ClientToScreen({ok->Width() / 2, ok->Height() / 2}));
                    } else {
                        Key(KeySymReturn);
                    }
                },
                [this](unsigned long w) { return KeyboardFocus(Other()) == w; }, 30, -1);
            auto* msg = new TlxSkinMessage(Main);
            result = msg->MessageDlg("The file was deleted", mtWarning, TMsgDlgButtons{mbOK}, 0);
            Application->OnIdle = nullptr;
        });
    });
    // Every input the move needs before the box comes is given at once: the
    // loops it starts wait for it.
    if (c.ByMenu) {
        KeyDown(KeySymAlt);
        Key(KeySymSpace);
        KeyUp(KeySymAlt);
        Key(KeySymReturn);
        Key(KeySymRight);
    } else if (c.ByKeys) {
        PostMessage(main, WM_SYSCOMMAND, SC_MOVE, PointToLParam(caption)); // the system menu's Move
        Key(KeySymRight);
    } else {
        MouseDown(caption);
        MouseMove({caption.X + 30, caption.Y + 20});
    }
    // A move that never brings the box is ended by a loss of capture.
    const uintptr_t watchdog =
        SetTimer(nullptr, 0, 30000, [](HWND, uintptr_t, uint64_t) { ReleaseCapture(); });
    EXPECT_TRUE(PumpUntil([&] { return result != -2; }, 40000));
    KillTimer(nullptr, watchdog);
    RemoveMessageObserver(observer);
    EXPECT_TRUE(queued) << "the window did not move";
    EXPECT_TRUE(boxHadKeyboard) << "the box never had the keyboard";
    EXPECT_TRUE(moveEnded) << "the move was still on while the box was up";
    EXPECT_EQ(result, mrOk) << "the box was not answered";
    EXPECT_EQ(rec.Count(WM_EXITSIZEMOVE), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    // The window has the keyboard again and takes a key.
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main; }));
    EXPECT_TRUE(PumpUntil([&] { return KeyboardFocus(Other()) == Backend().WindowOf(main); }));
    const int keysBefore = MainKeys;
    Key(KeySymSpace);
    EXPECT_TRUE(PumpUntil([&] { return MainKeys > keysBefore; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxDuringMoveX11,
                         ::testing::Values(TMoveCase{"DragAlone", false, false, false, false},
                                           TMoveCase{"DragAloneByClick", false, false, true, false},
                                           TMoveCase{"KeysAlone", false, true, false, false},
                                           TMoveCase{"KeysChosenByReturnAlone", false, true, false, true},
                                           TMoveCase{"DragUnderAManager", true, false, false, false},
                                           TMoveCase{"KeysUnderAManager", true, true, false, false},
                                           TMoveCase{"KeysUnderAManagerByClick", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });
