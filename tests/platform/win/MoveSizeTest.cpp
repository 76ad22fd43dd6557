#include "WinTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::set<uint32_t> kLoop = {WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_WINDOWPOSCHANGED,
                                  WM_EXITSIZEMOVE};

std::vector<uint32_t> Distinct(const std::vector<uint32_t>& v) {
    std::vector<uint32_t> out;
    for (uint32_t m : v)
        if (out.empty() || out.back() != m) out.push_back(m);
    return out;
}

// Moves AWindow by the keys APress gives: during a drag of its caption from
// (150, 110) to ADragTo, or else from the system menu's Move.
void MoveByKeys(THeadlessSession& s, HWND AWindow, bool AByCaption, TPoint ADragTo,
                const std::function<void()>& APress) {
    if (AByCaption) {
        s.MouseDown({150, 110});
        s.MouseMove(ADragTo);
    }
    APress();
    if (AByCaption)
        s.Pump();
    else
        SendMessage(AWindow, WM_SYSCOMMAND, SC_MOVE, PointToLParam({150, 110}));
    s.Pump();
}

} // namespace

TEST(MoveSizeLoop, CaptionDragMovesAndHandlerCanPinX) {
    THeadlessSession s;
    bool pinX = true;
    HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr,
                        [&](HWND, TMessage& m) {
                            if (m.Msg == WM_MOVING && pinX) {
                                auto* r = LParamToPtr<TRect>(m.LParam);
                                OffsetRect(*r, 100 - r->Left, 0);
                            }
                            return false;
                        });
    s.Pump();
    TMessageRecorder rec({w}, kLoop);
    s.Drag({150, 110}, {250, 160}); // on the built-in caption, by (100, 50)
    s.Pump();
    EXPECT_EQ(Distinct(rec.Msgs()),
              (std::vector<uint32_t>{WM_ENTERSIZEMOVE, WM_MOVING, WM_WINDOWPOSCHANGED, WM_MOVING,
                                     WM_WINDOWPOSCHANGED, WM_MOVING, WM_WINDOWPOSCHANGED, WM_MOVING,
                                     WM_WINDOWPOSCHANGED, WM_EXITSIZEMOVE}));
    TRect r;
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(100, 150, 200, 150));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the button let go during the drag is still held";

    pinX = false;
    s.Drag({150, 160}, {250, 210});
    s.Pump();
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(200, 200, 200, 150));
}

TEST(MoveSizeLoop, DragBelowThresholdMovesNothing) {
    THeadlessSession s;
    HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, Bounds(100, 100, 200, 150));
    s.Pump();
    TMessageRecorder rec({w}, kLoop);
    s.Drag({150, 110}, {153, 107}, 3);
    s.Pump();
    EXPECT_TRUE(rec.Msgs().empty());
    TRect r;
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(100, 100, 200, 150));
}

TEST(MoveSizeLoop, EscapePutsTheWindowBack) {
    THeadlessSession s;
    HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, Bounds(100, 100, 200, 150));
    s.Pump();
    s.MouseDown({150, 110});
    s.MouseMove({200, 200});
    s.Key(VK_ESCAPE);
    s.MouseUp({200, 200});
    s.Pump();
    TRect r;
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(100, 100, 200, 150));
}

// Move chosen from the system menu: the arrow keys move the window, Enter
// ends the move where it stands (a key after it is the window's own), Esc
// puts it back; a drag by the caption takes the arrows as well.
TEST(MoveSizeLoop, TheArrowKeysMoveEnterEndsAndEscapeCancels) {
    struct TCase {
        const char* Name;
        bool ByCaption;
        std::vector<int> Keys;
        TRect Expected;
        int KeysToWindow;
    };
    const std::vector<TCase> cases = {
        {"arrows, Enter", false, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, Bounds(116, 108, 200, 150), 0},
        {"Enter ends the move", false, {VK_LEFT, VK_RETURN, VK_LEFT}, Bounds(92, 100, 200, 150), 1},
        {"arrows, Esc", false, {VK_RIGHT, VK_UP, VK_ESCAPE}, Bounds(100, 100, 200, 150), 0},
        {"arrows while dragging", true, {VK_LEFT, VK_RETURN}, Bounds(142, 150, 200, 150), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THeadlessSession s;
        int keysToWindow = 0;
        HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, Bounds(100, 100, 200, 150),
                            nullptr, [&](HWND, TMessage& m) {
                                if (m.Msg == WM_KEYDOWN) ++keysToWindow;
                                return false;
                            });
        s.Pump();
        MoveByKeys(s, w, c.ByCaption, {200, 160}, [&] {
            for (int key : c.Keys)
                s.Key(key);
        });
        TRect r;
        GetWindowRect(w, r);
        EXPECT_EQ(r, c.Expected);
        EXPECT_EQ(keysToWindow, c.KeysToWindow);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(MoveSizeLoop, BottomRightDragRespectsMinMaxInfoAndSizingEdits) {
    struct TCase {
        TPoint To;
        bool SnapTo10;
        TRect Expected;
    };
    const TCase cases[] = {
        {{400, 350}, false, Bounds(100, 100, 300, 250)}, // free
        {{700, 650}, false, Bounds(100, 100, 400, 300)}, // max track size
        {{120, 120}, false, Bounds(100, 100, 80, 60)},   // min track size
        {{333, 287}, true, Bounds(100, 100, 230, 180)},  // WM_SIZING snaps to 10
    };
    for (const auto& c : cases) {
        THeadlessSession s;
        HWND w = MakeWindow(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr,
                            [&](HWND, TMessage& m) {
                                if (m.Msg == WM_GETMINMAXINFO) {
                                    auto* mm = LParamToPtr<TMinMaxInfo>(m.LParam);
                                    mm->ptMinTrackSize = {80, 60};
                                    mm->ptMaxTrackSize = {400, 300};
                                    return true;
                                }
                                if (m.Msg == WM_SIZING && c.SnapTo10) {
                                    EXPECT_EQ(m.WParam, WMSZ_BOTTOMRIGHT);
                                    auto* r = LParamToPtr<TRect>(m.LParam);
                                    r->Right = r->Left + r->Width() / 10 * 10;
                                    r->Bottom = r->Top + r->Height() / 10 * 10;
                                }
                                return false;
                            });
        s.Pump();
        ASSERT_EQ(SendMessage(w, WM_NCHITTEST, 0, PointToLParam({298, 248})), HTBOTTOMRIGHT);
        TMessageRecorder rec({w}, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_SIZE});
        s.Drag({298, 248}, {c.To.X - 2, c.To.Y - 2});
        s.Pump();
        TRect r;
        GetWindowRect(w, r);
        EXPECT_EQ(r, c.Expected) << c.To.X << "," << c.To.Y;
        EXPECT_EQ(rec.Msgs().front(), WM_ENTERSIZEMOVE);
        EXPECT_EQ(rec.Msgs().back(), WM_EXITSIZEMOVE);
        EXPECT_GE(rec.Count(WM_SIZE), 1);
    }
}

TEST(MoveSizeLoop, SystemCommandsChangeWindowState) {
    THeadlessSession s;
    s.Backend().SetMonitors({{Rect(0, 0, 800, 600), Rect(0, 0, 800, 560), true}});
    std::vector<WPARAM> sizes;
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(50, 50, 300, 200), nullptr,
                        [&](HWND, TMessage& m) {
                            if (m.Msg == WM_SIZE) sizes.push_back(m.WParam);
                            return false;
                        });
    s.Pump();
    sizes.clear();
    SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE);
    TRect r;
    GetWindowRect(w, r);
    EXPECT_EQ(r, Rect(0, 0, 800, 560));
    EXPECT_TRUE(IsZoomed(w));
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE);
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(50, 50, 300, 200));
    SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_NE(GetActiveWindow(), w);
    EXPECT_EQ(s.Backend().Stack().size(), 0u);
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(sizes.front(), SIZE_MAXIMIZED);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), SIZE_MINIMIZED), sizes.end());
    EXPECT_EQ(sizes.back(), SIZE_RESTORED);
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(IsWindow(w));
}

// However many times an arrow key is pressed, a move by keys keeps part of the
// caption on the screen, as the mouse, which cannot leave it, does: a move
// from the system menu keeps the caption's middle on it, a drag the point the
// mouse holds. A press the other way then moves the window back at once.
TEST(MoveSizeLoop, KeysKeepPartOfTheCaptionOnTheScreen) {
    struct TCase {
        const char* Name;
        bool ByCaption; // arrows during a caption drag, else a move from the system menu
        int Key;
        int Back; // the key pressed once after, 0: none
        TPoint Expected;
        bool HalfCaptionUp; // Expected.Y less half the caption's height
    };
    // The window is 200 x 150 at (100, 100) on an 800 x 600 screen; the drag
    // holds (150, 110) and takes it 10 right and down first.
    const TCase cases[] = {
        {"left", false, VK_LEFT, 0, {-100, 100}, false},
        {"right", false, VK_RIGHT, 0, {699, 100}, false},
        {"up", false, VK_UP, 0, {100, 0}, true},
        {"down", false, VK_DOWN, 0, {100, 599}, true},
        {"left, then right", false, VK_LEFT, VK_RIGHT, {-92, 100}, false},
        {"up, then down", false, VK_UP, VK_DOWN, {100, 8}, true},
        {"left while dragging", true, VK_LEFT, 0, {-50, 110}, false},
        {"down while dragging", true, VK_DOWN, 0, {110, 589}, false},
    };
    const TRect screen = Rect(0, 0, 800, 600);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THeadlessSession s;
        s.Backend().SetMonitors({{screen, Rect(0, 0, 800, 560), true}});
        HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, Bounds(100, 100, 200, 150));
        s.Pump();
        TPoint client{0, 0};
        ClientToScreen(w, client);
        const int captionHeight = client.Y - 100;
        ASSERT_GT(captionHeight, 2);
        MoveByKeys(s, w, c.ByCaption, {160, 120}, [&] {
            for (int i = 0; i < 300; ++i)
                s.Key(c.Key);
            if (c.Back) s.Key(c.Back);
            s.Key(VK_RETURN);
        });
        TRect r;
        GetWindowRect(w, r);
        EXPECT_EQ(r.TopLeft(),
                  (TPoint{c.Expected.X, c.Expected.Y - (c.HalfCaptionUp ? captionHeight / 2 : 0)}));
        TRect seen;
        EXPECT_TRUE(IntersectRect(seen, Rect(r.Left, r.Top, r.Right, r.Top + captionHeight), screen));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// A move chosen from the system menu by Return: the Return's release comes
// during the move, which takes it, so the key is up afterwards and the next
// Return is a press of its own that reaches the window. The keys the move
// took (the arrows, the Esc or Return that ended it) reach nothing, their
// releases after it included.
TEST(MoveSizeLoop, TheReturnAfterAMoveChosenByReturnIsANewPress) {
    for (const int end : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(end == VK_ESCAPE ? "ended by Esc" : "ended by Return");
        THeadlessSession s;
        HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, Bounds(100, 100, 200, 150));
        s.Pump();
        TMessageRecorder rec({w}, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_KEYDOWN, WM_KEYUP});
        // Alt+Space opens the system menu with Move lit; Return chooses it.
        s.KeyDown(VK_MENU);
        s.Key(VK_SPACE);
        s.KeyUp(VK_MENU);
        s.Key(VK_RETURN);
        s.Key(VK_RIGHT);
        s.Key(VK_DOWN);
        s.KeyDown(end);
        s.Pump();
        EXPECT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
        TRect r;
        GetWindowRect(w, r);
        EXPECT_EQ(r.TopLeft(), (end == VK_ESCAPE ? TPoint{100, 100} : TPoint{108, 108}));
        for (const int key : {VK_RETURN, VK_RIGHT, VK_DOWN})
            if (key != end)
                EXPECT_GE(GetKeyState(key), 0) << "key " << key << " let go during the move is held";
        EXPECT_LT(GetKeyState(end), 0);
        rec.Clear();
        s.KeyUp(end);
        s.Key(VK_RETURN);
        s.Pump();
        ASSERT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP}));
        EXPECT_EQ(rec.Messages()[0].WParam, static_cast<WPARAM>(VK_RETURN));
        EXPECT_FALSE(rec.Messages()[0].LParam & KEYDATA_WAS_DOWN) << "the Return was taken for a repeat";
    }
}
