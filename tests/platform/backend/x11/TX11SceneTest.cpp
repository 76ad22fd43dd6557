// Pixels: the X server shows what the headless backend composes, and native
// child windows show what another client draws into them.

#include "X11Fixture.h"

#include "platform/backend/headless/THeadlessSession.h"
#include "platform/win/TNativeChildWindow.h"

#include <X11/Xlib.h>

#include <memory>

namespace {

// A form with a frame, two overlapping children (one with a region) and an
// open popup partly over the form.
struct TScene {
    HWND Form, Popup;
    TScene() {
        // The form's procedure trims its non-client frame to 4 pixels on the left, right and
        // bottom and 24 at the top. Its 320x240 window therefore has a 312x212 client area, which
        // is exactly the size the body child takes at 36. Returning true marks WM_NCCALCSIZE and
        // WM_NCPAINT as handled.
        Form = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(40, 30, 320, 240), nullptr, [](HWND w, TMessage& m) {
            if (m.Msg == WM_NCCALCSIZE) {
                auto* p = LParamToPtr<TNCCalcSizeParams>(m.LParam);
                p->rgrc[0] = {p->rgrc[0].Left + 4, p->rgrc[0].Top + 24, p->rgrc[0].Right - 4,
                              p->rgrc[0].Bottom - 4};
                return true;
            }
            if (m.Msg == WM_NCPAINT) {
                // The window DC covers the whole window, frame included, so this fill paints all
                // 320x240 blue. The client part is then covered by the body.
                HDC dc = GetWindowDC(w);
                dc->FillRect(Rect(0, 0, 320, 240), RGB(30, 60, 120));
                ReleaseDC(w, dc);
                return true;
            }
            return false;
        });
        HWND body = MakeColorWindow(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 312, 212), RGB(240, 240, 240), Form);
        MakeColorWindow(WS_CHILD | WS_VISIBLE, Bounds(20, 20, 120, 80), RGB(200, 30, 30), body);
        HWND round = MakeColorWindow(WS_CHILD | WS_VISIBLE, Bounds(100, 60, 90, 90), RGB(30, 160, 60), body);
        // The region is the union of two crossing rectangles: the 90x90 square with a 10-pixel
        // corner cut from each side. The green child spans 100..190 by 60..150, so its top-left
        // corner lies over the red child (20..140 by 20..100) and shows red there. Its other three
        // corners show the body.
        SetWindowRgn(round, new TRgnObj(TRegion(Rect(10, 0, 80, 90)).Union(TRegion(Rect(0, 10, 90, 80)))),
                     true);
        // The popup spans 300..450 by 200..300, past the form's right edge at 360 and bottom edge
        // at 270. It is created hidden and shown with SW_SHOWNA so it does not take activation
        // from the form.
        Popup = MakeColorWindow(WS_POPUP, Bounds(300, 200, 150, 100), RGB(255, 255, 225), Form,
                                WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
        ShowWindow(Popup, SW_SHOWNA);
    }
};

} // namespace

using TX11Pixels = X11Fixture;

TEST_F(TX11Pixels, SceneOnTheServerEqualsTheHeadlessComposite) {
    // Rect takes left, top, right, bottom. It runs from the form's top-left (40,30) to the popup's
    // bottom-right (450,300), giving a 410x270 capture.
    const TRect area = Rect(40, 30, 450, 300); // the form and the popup
    TScene scene;
    Pump();
    TBitmap shown = Screenshot(area);
    // The X windows are torn down before the headless session builds the same scene a second time.
    // The expected image then comes from a composite that never touched the server.
    DoneWindowSystem();

    TBitmap expected;
    {
        THeadlessSession s;
        TScene again;
        s.Pump();
        TBitmap all = s.Screenshot();
        expected.SetPixelFormat(pf32bit);
        expected.SetSize(area.Width(), area.Height());
        // The loop copies the area out of the full headless screen with its offset, so expected
        // pixel (0,0) is the screen's (40,30).
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                expected.ScanLine(y)[x] = all.ScanLine(area.Top + y)[area.Left + x];
    }
    ASSERT_EQ(shown.Width(), expected.Width());
    ASSERT_EQ(shown.Height(), expected.Height());
    // Only where a window of the scene lies: the desktops differ.
    const TRect form = Bounds(40, 30, 320, 240), popup = Bounds(300, 200, 150, 100);
    int differ = 0;
    TPoint first{-1, -1};
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            TPoint p{area.Left + x, area.Top + y};
            // Points outside both the form and the popup are skipped, even though they lie inside
            // the capture rectangle.
            if (!form.Contains(p) && !popup.Contains(p)) continue;
            // Only the low 24 bits are compared, so a differing top byte between the two captures
            // is not counted.
            if ((shown.ScanLine(y)[x] & 0xFFFFFF) != (expected.ScanLine(y)[x] & 0xFFFFFF)) {
                // first keeps the screen point of the earliest mismatch for the failure message,
                // while differ counts every mismatch.
                if (!differ) first = p;
                ++differ;
            }
        }
    EXPECT_EQ(differ, 0) << "first at " << first.X << "," << first.Y;
}

TEST_F(TX11Pixels, NativeChildCanBeDrawnByAnotherConnection) {
    HWND form = MakeColorWindow(WS_POPUP | WS_VISIBLE, Bounds(50, 50, 300, 200), RGB(255, 255, 255));
    // The form has no frame, so the child's screen origin is 50+20, 50+30 = (70,80). That point is
    // where the later screenshot is taken.
    HWND video = MakeColorWindow(WS_CHILD | WS_VISIBLE, Bounds(20, 30, 160, 120), RGB(0, 0, 255), form);
    Pump();
    TNativeChildWindow native(video);
    Window id = native.WindowId();
    ASSERT_NE(id, 0u);
    // Usable at once from another connection: mapped, 24 bits deep.
    Display* dpy = Other();
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(dpy, id, &wa));
    EXPECT_EQ(wa.depth, 24);
    EXPECT_EQ(wa.map_state, IsViewable);
    // The fill goes through the other connection's own GC. XSync waits until the server has done
    // it, so the repaint below comes after the orange is there.
    GC gc = XCreateGC(dpy, id, 0, nullptr);
    XSetForeground(dpy, gc, 0xFF8000);
    XFillRectangle(dpy, id, gc, 0, 0, 160, 120);
    XFreeGC(dpy, gc);
    XSync(dpy, False);
    // Our own painting of the host does not cover it.
    InvalidateRect(form, nullptr, true);
    Pump();
    TBitmap shot = Screenshot(Bounds(70, 80, 160, 120));
    ASSERT_FALSE(shot.Empty());
    for (TPoint p : {TPoint{0, 0}, TPoint{159, 119}, TPoint{80, 60}})
        EXPECT_EQ(shot.ScanLine(p.Y)[p.X] & 0xFFFFFF, 0xFF8000u) << p.X << "," << p.Y;
    EXPECT_EQ(Screenshot(Bounds(60, 60, 1, 1)).ScanLine(0)[0] & 0xFFFFFF, 0xFFFFFFu);

    // It follows its host and never changes its id.
    MoveWindow(video, 100, 40, 100, 80);
    Pump();
    EXPECT_EQ(native.WindowId(), id);
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(dpy, id, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    EXPECT_EQ((TPoint{x, y}), (TPoint{150, 90}));
    ShowWindow(video, SW_HIDE);
    Pump();
    XGetWindowAttributes(dpy, id, &wa);
    EXPECT_EQ(wa.map_state, IsUnmapped);
}
