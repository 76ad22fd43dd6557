// The preview window on the headless window system: made once, centred, at
// the first frame's size or scaled to fit the work area; captioned with the
// frame's time; dragged from anywhere inside; closing it is final.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "media/AVBindings.h"
#include "media/engine/TPreviewer.h"
#include "platform/backend/headless/THeadlessSession.h"
#include "platform/backend/headless/TMessageRecorder.h"
#include "platform/gdi/TBitmap.h"
#include "platform/vcl/TScreen.h"

namespace {

TBitmap Filled(int AWidth, int AHeight, uint32_t APixel) {
    TBitmap b(AWidth, AHeight);
    b.Fill(APixel);
    return b;
}

TRect ClientOnScreen(HWND AWnd) {
    TRect r;
    GetClientRect(AWnd, r);
    TPoint origin{0, 0};
    ClientToScreen(AWnd, origin);
    OffsetRect(r, origin.X, origin.Y);
    return r;
}

} // namespace

TEST(TPreviewer, FirstFrameMakesACentredWindowOfItsSizeWithTheTimeAsCaption) {
    THeadlessSession session;
    TPreviewer previewer;
    EXPECT_EQ(previewer.FormHandle(), nullptr);

    TBitmap red = Filled(160, 120, 0xFFFF0000);
    ASSERT_TRUE(previewer.PaintFrame(&red, 1, 3723456789LL)); // 1 h 2 min 3.456789 s
    session.Pump();
    HWND wnd = previewer.FormHandle();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(GetWindowText(wnd), "01:02:03.456");
    EXPECT_EQ(GetWindowLongPtr(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowLongPtr(wnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    const TRect client = ClientOnScreen(wnd);
    EXPECT_EQ(client.Width(), 160);
    EXPECT_EQ(client.Height(), 120);
    TRect frame;
    GetWindowRect(wnd, frame);
    EXPECT_NEAR(frame.Left + frame.Width() / 2, Screen->Width() / 2, 1);
    EXPECT_NEAR(frame.Top + frame.Height() / 2, Screen->Height() / 2, 1);
    TBitmap shot = session.Screenshot();
    EXPECT_EQ(shot.ScanLine(client.Top + 60)[client.Left + 80] & 0xFFFFFF, 0xFF0000u);

    // Later frames keep the window and its size; an unknown time reads "N/A".
    TBitmap blue = Filled(320, 240, 0xFF0000FF);
    ASSERT_TRUE(previewer.PaintFrame(&blue, 2, AV_NOPTS_VALUE));
    session.Pump();
    EXPECT_EQ(previewer.FormHandle(), wnd);
    EXPECT_EQ(GetWindowText(wnd), "N/A");
    EXPECT_EQ(ClientOnScreen(wnd).Width(), 160);
    shot = session.Screenshot();
    EXPECT_EQ(shot.ScanLine(client.Top + 60)[client.Left + 80] & 0xFFFFFF, 0x0000FFu);
}

// A frame larger than the work area (a 1080p conversion on a small screen)
// is shown scaled to fit, keeping its aspect; the whole window, its caption
// with it, stays inside the work area. Later frames are scaled alike.
TEST(TPreviewer, AFrameLargerThanTheWorkAreaIsScaledToFitIt) {
    struct TCase {
        const char* Name;
        TRect Monitor, Work; // empty: the session's own 1024 x 768 screen with its task bar
    };
    const TCase cases[] = {
        {"1024 x 768 with a task bar", {}, {}},
        {"1280 x 1024", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"1280 x 1024 with a panel on top", {0, 0, 1280, 1024}, {0, 30, 1280, 1024}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THeadlessSession session;
        if (!c.Monitor.IsEmpty()) session.Backend().SetMonitors({{c.Monitor, c.Work, true}});
        session.Pump();
        const TRect work = Screen->WorkAreaRect();
        TPreviewer previewer;
        // Left half red, right half blue.
        TBitmap frame = Filled(1920, 1080, 0xFFFF0000);
        for (int y = 0; y < frame.Height(); ++y)
            std::fill_n(frame.ScanLine(y) + 960, 960, 0xFF0000FFu);
        ASSERT_TRUE(previewer.PaintFrame(&frame, 1, 0));
        session.Pump();
        HWND wnd = previewer.FormHandle();
        ASSERT_NE(wnd, nullptr);
        TRect window;
        GetWindowRect(wnd, window);
        EXPECT_GE(window.Left, work.Left);
        EXPECT_GE(window.Top, work.Top) << "the caption is on the screen";
        EXPECT_LE(window.Right, work.Right);
        EXPECT_LE(window.Bottom, work.Bottom);
        const TRect client = ClientOnScreen(wnd);
        EXPECT_NEAR(client.Width() * 1080.0 / 1920.0, client.Height(), 1.0) << "the frame keeps its aspect";
        EXPECT_TRUE(client.Width() == work.Width() - (window.Width() - client.Width()) ||
                    client.Height() == work.Height() - (window.Height() - client.Height()))
            << "as large as the work area lets it be";
        // The whole picture is there, scaled: its halves meet in the middle.
        TBitmap shot = session.Screenshot();
        auto at = [&](int x, int y) { return shot.ScanLine(y)[x] & 0xFFFFFF; };
        const int middle = client.Top + client.Height() / 2;
        EXPECT_EQ(at(client.Left, middle), 0xFF0000u);
        EXPECT_EQ(at(client.Left + client.Width() / 2 - 2, middle), 0xFF0000u);
        EXPECT_EQ(at(client.Left + client.Width() / 2 + 2, middle), 0x0000FFu);
        EXPECT_EQ(at(client.Right - 1, client.Bottom - 1), 0x0000FFu);

        // A later frame of the same size fills the window the same way.
        TBitmap green = Filled(1920, 1080, 0xFF00FF00);
        ASSERT_TRUE(previewer.PaintFrame(&green, 2, 40000));
        session.Pump();
        EXPECT_EQ(ClientOnScreen(wnd), client);
        shot = session.Screenshot();
        EXPECT_EQ(at(client.Right - 1, client.Bottom - 1), 0x00FF00u);
    }
}

TEST(TPreviewer, PressAnywhereInsideDragsTheWindow) {
    THeadlessSession session;
    TPreviewer previewer;
    TBitmap frame = Filled(200, 150, 0xFF808080);
    ASSERT_TRUE(previewer.PaintFrame(&frame, 1, 0));
    session.Pump();
    HWND wnd = previewer.FormHandle();
    TRect before;
    GetWindowRect(wnd, before);
    const TRect client = ClientOnScreen(wnd);
    session.Drag({client.Left + 150, client.Top + 120}, {client.Left + 110, client.Top + 60});
    session.Pump();
    TRect after;
    GetWindowRect(wnd, after);
    EXPECT_EQ(after.Left - before.Left, -40);
    EXPECT_EQ(after.Top - before.Top, -60);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(TPreviewer, ClosedWindowTakesNoFurtherFrames) {
    THeadlessSession session;
    TPreviewer previewer;
    TBitmap frame = Filled(64, 48, 0xFF00FF00);
    ASSERT_TRUE(previewer.PaintFrame(&frame, 1, 40000));
    session.Pump();
    HWND wnd = previewer.FormHandle();
    TMessageRecorder recorder({wnd}, {WM_SETTEXT, WM_PAINT});
    SendMessage(wnd, WM_CLOSE);
    session.Pump();
    EXPECT_TRUE(previewer.Closed());
    EXPECT_FALSE(IsWindowVisible(wnd));
    EXPECT_FALSE(previewer.PaintFrame(&frame, 2, 80000));
    session.Pump();
    EXPECT_EQ(recorder.Count(WM_SETTEXT), 0);
    EXPECT_EQ(GetWindowText(wnd), "00:00:00.040");
}

// The caption's close button and the system menu (Alt+Space, or a right
// click on the caption) close the window as the Close command does; a menu
// left with Esc changes nothing, and its Move takes the window to the mouse.
TEST(TPreviewer, TheCloseButtonAndTheSystemMenuCloseTheWindow) {
    struct TCase {
        const char* Name;
        std::function<void(THeadlessSession&, HWND)> Act;
        bool Closes;
    };
    auto closeButton = [](HWND wnd) {
        TRect r;
        GetWindowRect(wnd, r);
        TRect client = ClientOnScreen(wnd);
        return TPoint{r.Right - 8, (r.Top + client.Top) / 2};
    };
    auto altSpace = [](THeadlessSession& s) {
        s.KeyDown(VK_MENU);
        s.Key(VK_SPACE);
        s.KeyUp(VK_MENU);
    };
    const TCase cases[] = {
        {"close button", [&](THeadlessSession& s, HWND w) { s.Click(closeButton(w)); }, true},
        {"Alt+Space, Down, Enter",
         [&](THeadlessSession& s, HWND) {
             altSpace(s);
             s.Key(VK_DOWN);
             s.Key(VK_RETURN);
         },
         true},
        {"Alt+Space, C",
         [&](THeadlessSession& s, HWND) {
             altSpace(s);
             s.Key('C');
         },
         true},
        {"Alt+Space, Esc",
         [&](THeadlessSession& s, HWND) {
             altSpace(s);
             s.Key(VK_ESCAPE);
         },
         false},
        {"right click on the caption, then Close",
         [&](THeadlessSession& s, HWND w) {
             TRect r;
             GetWindowRect(w, r);
             const TPoint caption{r.Left + 20, r.Top + 8};
             s.Click(caption, TMouseButton::mbRight);
             // The menu opens at the click: Close is its second row.
             s.Click({caption.X + 20, caption.Y + 2 + 22 + 11});
         },
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THeadlessSession session;
        TPreviewer previewer;
        TBitmap frame = Filled(200, 150, 0xFF00FF00);
        ASSERT_TRUE(previewer.PaintFrame(&frame, 1, 40000));
        session.Pump();
        HWND wnd = previewer.FormHandle();
        EXPECT_EQ(SendMessage(wnd, WM_NCHITTEST, 0, PointToLParam(closeButton(wnd))), HTCLOSE);
        c.Act(session, wnd);
        session.Pump();
        EXPECT_EQ(previewer.Closed(), c.Closes);
        EXPECT_EQ(IsWindowVisible(wnd), !c.Closes);
        EXPECT_EQ(previewer.PaintFrame(&frame, 2, 80000), !c.Closes);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(TPreviewer, WithoutAWindowSystemFramesAreRefused) {
    TPreviewer previewer;
    TBitmap frame = Filled(64, 48, 0xFF00FF00);
    EXPECT_FALSE(previewer.PaintFrame(&frame, 1, 0));
    EXPECT_EQ(previewer.FormHandle(), nullptr);
}
