#include "WinTestUtil.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The screen rectangle of the built-in system menu each time it shows.
class TSystemMenuWatch {
public:
    TSystemMenuWatch() {
        FObserver = AddMessageObserver([this](HWND AWnd, const TMessage&) {
            TRect r;
            if (GetClassName(AWnd) == "#SystemMenu" && IsWindowVisible(AWnd) && GetWindowRect(AWnd, r))
                Shown = r;
        });
    }
    ~TSystemMenuWatch() { RemoveMessageObserver(FObserver); }
    std::optional<TRect> Shown;

private:
    uint64_t FObserver;
};

void AltSpace(THeadlessSession& S) {
    S.KeyDown(VK_MENU);
    S.Key(VK_SPACE);
    S.KeyUp(VK_MENU);
}

} // namespace

// After a move by keys to an edge, only part of the caption is on the
// screen: Alt+Space opens the menu inside the work area of the monitor
// nearest its point all the same. It opened at the window's corner, wholly
// off the screen at the left and bottom edges.
TEST(SystemMenu, OpensInsideTheWorkAreaAfterAMoveByKeysToAnEdge) {
    struct TCase {
        const char* Name;
        int Key;
        TRect Window;   // before the move
        TRect Expected; // the work area the menu lies in
    };
    // Two monitors side by side, each with a panel at its bottom.
    const TRect left = Rect(0, 0, 800, 600), right = Rect(800, 0, 1600, 600);
    const TRect leftWork = Rect(0, 0, 800, 560), rightWork = Rect(800, 0, 1600, 580);
    const TCase cases[] = {
        {"left", VK_LEFT, Bounds(100, 100, 200, 150), leftWork},
        {"bottom", VK_DOWN, Bounds(100, 100, 200, 150), leftWork},
        {"right", VK_RIGHT, Bounds(1300, 100, 200, 150), rightWork},
        {"bottom of the second monitor", VK_DOWN, Bounds(1300, 100, 200, 150), rightWork},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THeadlessSession s;
        s.Backend().SetMonitors({{left, leftWork, true}, {right, rightWork, false}});
        HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, c.Window);
        s.Pump();
        AltSpace(s);
        s.Key('M');
        for (int i = 0; i < 300; ++i)
            s.Key(c.Key);
        s.Key(VK_RETURN);
        s.Pump();
        TSystemMenuWatch watch;
        AltSpace(s);
        s.Key(VK_ESCAPE);
        s.Pump();
        ASSERT_TRUE(watch.Shown.has_value()) << "no menu";
        const TRect& m = *watch.Shown;
        EXPECT_TRUE(m.Left >= c.Expected.Left && m.Top >= c.Expected.Top && m.Right <= c.Expected.Right &&
                    m.Bottom <= c.Expected.Bottom)
            << "the menu at (" << m.Left << ", " << m.Top << ", " << m.Right << ", " << m.Bottom
            << ") leaves the work area";
        DestroyWindow(w);
    }
}
