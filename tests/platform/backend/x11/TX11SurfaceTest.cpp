// What other X clients (a window manager) see of our windows.

#include "X11Fixture.h"
#include "XPixelProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <string>
#include <vector>

namespace {

// A property's raw items (format 8 as bytes, 32 as longs).
template <class T> std::vector<T> Property(Display* dpy, Window w, const char* name) {
    // The 4096 length is in 4-byte units and the property is not deleted. Xlib hands format-32
    // items back as longs, so T must be long for them and char for format 8. A failed call or an
    // absent property gives an empty vector.
    Atom actual;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::vector<T> out;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 4096, False, AnyPropertyType, &actual,
                           &format, &n, &after, &data) == Success &&
        data)
        out.assign(reinterpret_cast<T*>(data), reinterpret_cast<T*>(data) + n);
    if (data) XFree(data);
    return out;
}

std::string StringProperty(Display* dpy, Window w, const char* name) {
    // The bytes are taken as they are, with no terminator, so a UTF-8 title compares directly with
    // std::string.
    auto bytes = Property<char>(dpy, w, name);
    return std::string(bytes.begin(), bytes.end());
}

Window FocusWindow(Display* dpy) {
    Window f = 0;
    int revert = 0;
    // The focus may also be None or PointerRoot, which come back as their own values. The revert
    // mode is ignored.
    XGetInputFocus(dpy, &f, &revert);
    return f;
}

} // namespace

using TX11Surfaces = X11Fixture;

TEST_F(TX11Surfaces, FormsCarryTheirWindowManagerProperties) {
    const std::string title = "视频转换器 Converter";
    HWND main =
        MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(100, 80, 400, 300), nullptr, {}, 0, 0, title.c_str());
    // The third argument makes main the owner of second. That ownership is what the transient-for
    // check at 383 relies on.
    HWND second = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(150, 120, 200, 100), main);
    Pump();
    Display* dpy = Other();
    Window mw = Backend().WindowOf(main), sw = Backend().WindowOf(second);
    ASSERT_NE(mw, 0u);

    // No decorations: the Motif hints name decorations and give none.
    auto motif = Property<long>(dpy, mw, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_TRUE(motif[0] & 2);
    EXPECT_EQ(motif[2], 0);
    EXPECT_EQ(StringProperty(dpy, mw, "_NET_WM_NAME"), title);
    XClassHint ch{};
    // XGetClassHint allocates both strings, so each is freed with XFree after the check.
    ASSERT_TRUE(XGetClassHint(dpy, mw, &ch));
    EXPECT_STRNE(ch.res_name, "");
    XFree(ch.res_name);
    XFree(ch.res_class);
    auto protocols = Property<long>(dpy, mw, "WM_PROTOCOLS");
    // WM_PROTOCOLS must list exactly WM_DELETE_WINDOW. A window manager then sends a close
    // request, which CloseRequestBecomesAClose turns into WM_SYSCOMMAND and WM_CLOSE.
    EXPECT_EQ(protocols, std::vector<long>{static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False))});
    XSizeHints size{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(dpy, mw, &size, &supplied));
    // USPosition marks (100,80) as a position the user gave, which a window manager is asked to
    // keep.
    EXPECT_TRUE(size.flags & USPosition);
    EXPECT_EQ((TPoint{size.x, size.y}), (TPoint{100, 80}));

    // The title follows SetWindowText.
    SetWindowText(main, "第二 title");
    Pump();
    EXPECT_EQ(StringProperty(dpy, mw, "_NET_WM_NAME"), "第二 title");

    // A secondary form is transient for the main one; the main one for none.
    Window owner = 0;
    EXPECT_TRUE(XGetTransientForHint(dpy, sw, &owner));
    EXPECT_EQ(owner, mw);
    EXPECT_FALSE(XGetTransientForHint(dpy, mw, &owner));
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, mw, &wa);
    // The main form is not override-redirect, so a window manager can manage it. The popups tested
    // below are the opposite.
    EXPECT_FALSE(wa.override_redirect);
}

TEST_F(TX11Surfaces, ShapeEqualsTheRegionSetAndGoesWithIt) {
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(50, 50, 60, 60));
    // The ring is the 60x60 square with a 20x20 hole in the middle. The server may split it into
    // any set of rectangles, so it is compared as a region rather than rectangle by rectangle.
    TRegion ring = TRegion(Rect(0, 0, 60, 60)).Subtract(TRegion(Rect(20, 20, 40, 40)));
    SetWindowRgn(w, new TRgnObj(ring), true);
    Pump();
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(Other(), Backend().WindowOf(w), ShapeBounding, &count, &ordering);
    std::vector<TRect> got;
    for (int i = 0; i < count; ++i)
        got.push_back(Bounds(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    XFree(rects);
    EXPECT_TRUE(TRegion::FromRects(got).SameAs(ring));

    // Removing the region must drop the shape. The bounding rectangles of an unshaped window are
    // then just its own 60x60 bounds.
    SetWindowRgn(w, nullptr, true);
    Pump();
    rects = XShapeGetRectangles(Other(), Backend().WindowOf(w), ShapeBounding, &count, &ordering);
    got.clear();
    for (int i = 0; i < count; ++i)
        got.push_back(Bounds(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    XFree(rects);
    EXPECT_TRUE(TRegion::FromRects(got).SameAs(TRegion(Rect(0, 0, 60, 60))));
}

TEST_F(TX11Surfaces, PopupsAreOverrideRedirectAndNeverFocused) {
    HWND form = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 300, 300));
    struct TCase {
        const char* Name;
        uint32_t Style, ExStyle;
        const char* Type;
    };
    const TCase cases[] = {
        {"menu", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {"no-activate", WS_POPUP, WS_EX_NOACTIVATE, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {"glow", WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
    };
    Pump();
    // The form must hold the focus before any popup shows, or the check after each click would
    // prove nothing.
    ASSERT_EQ(FocusWindow(Other()), Backend().WindowOf(form));
    for (const auto& c : cases) {
        HWND p = MakeWindow(c.Style, Bounds(320, 20, 100, 100), form, {}, c.ExStyle);
        ShowWindow(p, SW_SHOWNA);
        Pump();
        Window pw = Backend().WindowOf(p);
        XWindowAttributes wa;
        XGetWindowAttributes(Other(), pw, &wa);
        EXPECT_TRUE(wa.override_redirect) << c.Name;
        EXPECT_EQ(wa.map_state, IsViewable) << c.Name;
        auto type = Property<long>(Other(), pw, "_NET_WM_WINDOW_TYPE");
        ASSERT_EQ(type.size(), 1u) << c.Name;
        EXPECT_EQ(type[0], static_cast<long>(XInternAtom(Other(), c.Type, False))) << c.Name;
        // (350,50) lies inside the popup at 320..420 by 20..120. After the click the focus must
        // still be the form, and the popup is destroyed before the next case.
        Click({350, 50});
        Pump();
        EXPECT_EQ(FocusWindow(Other()), Backend().WindowOf(form)) << c.Name;
        DestroyWindow(p);
        Pump();
    }
}

TEST_F(TX11Surfaces, ClickThroughLayerPassesThePressToTheWindowBelow) {
    HWND below = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
    HWND glow = MakeWindow(WS_POPUP, Bounds(0, 0, 200, 200), below, {}, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    ShowWindow(glow, SW_SHOWNA);
    Pump();
    // count starts at -1, so a call that leaves it untouched fails the check. Zero input
    // rectangles means no part of the glow takes pointer input.
    int count = -1, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(Other(), Backend().WindowOf(glow), ShapeInput, &count, &ordering);
    if (rects) XFree(rects);
    EXPECT_EQ(count, 0);
    // The recorder watches for WM_LBUTTONDOWN. The press over the glow must arrive once, and at
    // the window below it.
    TMessageRecorder rec({}, {WM_LBUTTONDOWN});
    Click({100, 100});
    Pump();
    ASSERT_EQ(rec.Messages().size(), 1u);
    EXPECT_EQ(rec.Messages()[0].Wnd, below);
}

TEST_F(TX11Surfaces, CloseRequestBecomesAClose) {
    HWND form = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
    Pump();
    TMessageRecorder rec({form}, {WM_SYSCOMMAND, WM_CLOSE});
    XEvent ev{};
    // This is the close request a window manager sends: WM_PROTOCOLS with WM_DELETE_WINDOW in l[0]
    // and a timestamp in l[1]. It is sent straight to the form's X window.
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Backend().WindowOf(form);
    ev.xclient.message_type = XInternAtom(Other(), "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(Other(), "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(Other(), ev.xclient.window, False, NoEventMask, &ev);
    Pump();
    // The request must become WM_SYSCOMMAND followed by WM_CLOSE, in that order. The default close
    // then destroys the form.
    EXPECT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(form));
}

TEST_F(TX11Surfaces, StayOnTopAndHiddenWindowsShowOnTheServer) {
    HWND form = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, {}, WS_EX_TOPMOST);
    Pump();
    Window fw = Backend().WindowOf(form);
    auto state = Property<long>(Other(), fw, "_NET_WM_STATE");
    // WS_EX_TOPMOST must appear as exactly one state, _NET_WM_STATE_ABOVE.
    EXPECT_EQ(state,
              std::vector<long>{static_cast<long>(XInternAtom(Other(), "_NET_WM_STATE_ABOVE", False))});
    ShowWindow(form, SW_HIDE);
    Pump();
    XWindowAttributes wa;
    XGetWindowAttributes(Other(), fw, &wa);
    EXPECT_EQ(wa.map_state, IsUnmapped);
    // Without a window manager a minimised form is simply not shown.
    ShowWindow(form, SW_SHOW);
    // SW_SHOW comes first so the form is mapped before SW_MINIMIZE. With no window manager the
    // minimised form is unmapped, and SW_RESTORE maps it again.
    ShowWindow(form, SW_MINIMIZE);
    Pump();
    XGetWindowAttributes(Other(), fw, &wa);
    EXPECT_EQ(wa.map_state, IsUnmapped);
    ShowWindow(form, SW_RESTORE);
    Pump();
    XGetWindowAttributes(Other(), fw, &wa);
    EXPECT_EQ(wa.map_state, IsViewable);
}

TEST_F(TX11Surfaces, AMoveByAnotherProgramIsFollowedInRootCoordinates) {
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(10, 10, 200, 150));
    Pump();
    const Window w = Backend().WindowOf(form);
    Display* dpy = Other();
    auto placed = [&] {
        TRect r;
        GetWindowRect(form, r);
        return r.TopLeft();
    };
    // No window manager: a program moves the window (xdotool windowmove).
    XMoveWindow(dpy, w, 300, 200);
    Pump();
    EXPECT_EQ(placed(), (TPoint{300, 200}));
    // In a frame of another program's, as a window manager holds it: its
    // moves inside the frame count from the frame's place.
    const Window frame = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 50, 60, 400, 300, 0, 0, 0);
    XMapWindow(dpy, frame);
    // The frame sits at (50,60) on the root. A move to (11,13) inside it puts the form at root
    // (50+11, 60+13) = (61,73), not at the frame-relative point.
    XReparentWindow(dpy, w, frame, 7, 9);
    Pump();
    XMoveWindow(dpy, w, 11, 13);
    Pump();
    EXPECT_EQ(placed(), (TPoint{61, 73}));
}

// A window the user can neither size nor maximise tells a window manager its
// one size and offers neither command; one that is sized keeps its commands.
// A size forced on it anyway is the size it has and paints whole.
TEST_F(TX11Surfaces, AFixedFormAnnouncesItsOneSizeAndTakesASizeForcedOnIt) {
    Display* dpy = Other();
    auto hints = [&](Window w) {
        XSizeHints size{};
        long supplied = 0;
        XGetWMNormalHints(dpy, w, &size, &supplied);
        return size;
    };
    // These are the bit values of the resize, minimize and maximize functions in the Motif hints'
    // functions field, at index 1.
    enum { Resize = 2, Minimize = 8, Maximize = 16 };
    HWND sizable = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(300, 10, 200, 150));
    HWND fixed = MakeColorWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                 Bounds(10, 10, 200, 150), RGB(200, 30, 40));
    Pump();
    const Window sw = Backend().WindowOf(sizable), fw = Backend().WindowOf(fixed);
    // The sizable form announces no maximum size and offers both resize and maximize.
    EXPECT_FALSE(hints(sw).flags & PMaxSize);
    EXPECT_EQ(Property<long>(dpy, sw, "_MOTIF_WM_HINTS").at(1) & (Resize | Maximize), Resize | Maximize);

    XSizeHints size = hints(fw);
    EXPECT_TRUE((size.flags & PMinSize) && (size.flags & PMaxSize));
    // TRect here only bundles min width, min height, max width and max height for one comparison.
    // Both pairs must equal the fixed form's 200x150.
    EXPECT_EQ((TRect{size.min_width, size.min_height, size.max_width, size.max_height}),
              (TRect{200, 150, 200, 150}));
    const auto motif = Property<long>(dpy, fw, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    // Flag bit 1 says the functions field is given. WS_MINIMIZEBOX without WS_MAXIMIZEBOX or
    // WS_THICKFRAME leaves minimize as the only function of the three.
    EXPECT_TRUE(motif[0] & 1) << "the functions are given";
    EXPECT_EQ(motif[1] & (Resize | Minimize | Maximize), Minimize);

    // Sized by the program, it announces the new size.
    SetWindowPos(fixed, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    size = hints(fw);
    EXPECT_EQ((TRect{size.min_width, size.min_height, size.max_width, size.max_height}),
              (TRect{260, 180, 260, 180}));

    // Sized by another program (xdotool windowsize): it follows and paints it all.
    XResizeWindow(dpy, fw, 400, 300);
    XSync(dpy, False);
    ASSERT_TRUE(PumpUntil([&] {
        TRect r;
        GetWindowRect(fixed, r);
        return r.Width() == 400 && r.Height() == 300;
    }));
    Pump();
    TRect client;
    GetClientRect(fixed, client);
    // The last client pixel is turned into screen coordinates, then into X-window coordinates by
    // subtracting the window's origin. It must hold RGB(200,30,40), read back as 0xC81E28, so the
    // whole forced size has been painted.
    TPoint corner{client.Right - 1, client.Bottom - 1};
    ClientToScreen(fixed, corner);
    TRect window;
    GetWindowRect(fixed, window);
    EXPECT_EQ(WindowPixel(dpy, fw, corner.X - window.Left, corner.Y - window.Top), 0xC81E28u);
}

// A hidden window sized through its layout makes no image on the server:
// each is a shared segment and round trips a loaded server is slow to
// answer. Shown, it makes one at the size it shows at, and its pixels are
// there.
TEST_F(TX11Surfaces, AHiddenWindowMakesItsServerImageOnlyWhenItShows) {
    HWND form = MakeWindow(WS_POPUP, Bounds(0, 0, 40, 30));
    // The hidden form is resized four times, ending at 40+80 by 30+40 = 120x70. No server image
    // may be made for any of these sizes.
    for (int i = 1; i <= 4; ++i)
        SetWindowPos(form, nullptr, 10, 10, 40 + 20 * i, 30 + 10 * i, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_EQ(Backend().ImagesMadeFor(form), 0);
    ShowWindow(form, SW_SHOWNOACTIVATE);
    Pump();
    // Showing makes exactly one image. The X window is 120 wide, the last size set.
    EXPECT_EQ(Backend().ImagesMadeFor(form), 1);
    const Window fw = Backend().WindowOf(form);
    XWindowAttributes wa;
    XGetWindowAttributes(Other(), fw, &wa);
    EXPECT_EQ(wa.map_state, IsViewable);
    EXPECT_EQ(wa.width, 120);
    ShowWindow(form, SW_HIDE);
    // Two more resizes while hidden make no image. Showing again makes only the second image, at
    // 100x50.
    SetWindowPos(form, nullptr, 0, 0, 90, 60, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    SetWindowPos(form, nullptr, 0, 0, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    Pump();
    EXPECT_EQ(Backend().ImagesMadeFor(form), 1);
    ShowWindow(form, SW_SHOWNOACTIVATE);
    Pump();
    EXPECT_EQ(Backend().ImagesMadeFor(form), 2);
}
