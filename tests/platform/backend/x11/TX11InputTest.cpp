// The window system's routing scenarios, driven by real X input.

#include "X11Fixture.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// The hit code for the caption's right end. It comes back unchanged as the WParam of
// WM_NCLBUTTONDOWN, as the case at (285, 110) checks.
constexpr int kCustomHit = 119;

// A 200 x 150 popup at (100, 100) with a frame of (5, 20, 5, 5): the caption
// strip is HTCAPTION left of x 180 (window coordinates) and the custom code
// 119 right of it; the side strips size.
HWND RoutingWindow() {
    return MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr, [](HWND w, TMessage& m) {
        if (m.Msg == WM_NCCALCSIZE) {
            auto* p = LParamToPtr<TNCCalcSizeParams>(m.LParam);
            // The client area is the window less 5 on the left, right and bottom and 20 on top.
            // For the window at (100, 100) it spans screen (105, 120) to (295, 245).
            p->rgrc[0] = {p->rgrc[0].Left + 5, p->rgrc[0].Top + 20, p->rgrc[0].Right - 5,
                          p->rgrc[0].Bottom - 5};
            return true;
        }
        if (m.Msg == WM_NCHITTEST) {
            TRect r;
            GetWindowRect(w, r);
            TPoint p = LParamToPoint(m.LParam);
            // Hit testing works in window coordinates: screen (150, 105) gives (50, 5), inside the
            // 20 pixel caption and left of 180, so HTCAPTION.
            int x = p.X - r.Left, y = p.Y - r.Top;
            // The caption is tested first, so its corners are caption or custom. The bottom is
            // tested after the sides, so the bottom corners give HTLEFT or HTRIGHT.
            m.Result = y < 20     ? (x >= 180 ? kCustomHit : HTCAPTION)
                       : x < 5    ? HTLEFT
                       : x >= 195 ? HTRIGHT
                       : y >= 145 ? HTBOTTOM
                                  : HTCLIENT;
            return true;
        }
        // Non-client presses and double clicks are claimed as handled, so their default handling
        // does not run.
        return m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCLBUTTONDBLCLK;
    });
}

// The mouse messages the capture test records, client and non-client alike.
const std::set<uint32_t> kMouse = {WM_MOUSEMOVE,   WM_LBUTTONDOWN,   WM_LBUTTONUP,   WM_LBUTTONDBLCLK,
                                   WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK};

Window FocusWindow(Display* dpy) {
    Window f = 0;
    int revert = 0;
    // The window holding the X focus as the given connection sees it. The revert mode is ignored.
    XGetInputFocus(dpy, &f, &revert);
    return f;
}

} // namespace

using TX11Input = X11Fixture;

TEST_F(TX11Input, PressesGiveClientOrNonClientMessagesByHitCode) {
    struct TCase {
        TPoint Screen;
        uint32_t Msg;
        intptr_t WParam;
        TPoint Coords;
    };
    // Client coordinates are taken from the client origin at screen (105, 120): (150, 150) gives
    // (45, 30), and (294, 244), the client's last pixel, gives (189, 124). Non-client messages
    // carry the screen point as it is: (102, 200) is x 2 in the window, so HTLEFT, and (200, 247)
    // is y 147, so HTBOTTOM.
    const TCase cases[] = {
        {{150, 150}, WM_LBUTTONDOWN, MK_LBUTTON, {45, 30}},
        {{294, 244}, WM_LBUTTONDOWN, MK_LBUTTON, {189, 124}},
        {{150, 105}, WM_NCLBUTTONDOWN, HTCAPTION, {150, 105}},
        {{285, 110}, WM_NCLBUTTONDOWN, kCustomHit, {285, 110}},
        {{102, 200}, WM_NCLBUTTONDOWN, HTLEFT, {102, 200}},
        {{200, 247}, WM_NCLBUTTONDOWN, HTBOTTOM, {200, 247}},
    };
    for (const auto& c : cases) {
        HWND win = RoutingWindow(); // a new window each time: no double clicks
        Pump();
        // Records only the message this case expects, on this window, so exactly one must arrive.
        TMessageRecorder rec({win}, {c.Msg});
        Click(c.Screen);
        Pump();
        ASSERT_EQ(rec.Messages().size(), 1u) << c.Screen.X << "," << c.Screen.Y;
        EXPECT_EQ(static_cast<intptr_t>(rec.Messages()[0].WParam), c.WParam)
            << c.Screen.X << "," << c.Screen.Y;
        EXPECT_EQ(LParamToPoint(rec.Messages()[0].LParam), c.Coords) << c.Screen.X << "," << c.Screen.Y;
        // Destroyed before the next case, so the next window at the same place gets the click.
        DestroyWindow(win);
    }
}

TEST_F(TX11Input, CaptureTakesEveryMessageAndPressInAReleaseOverBGoesToA) {
    // Capture is taken on the press and released on the release. Returning false leaves both
    // messages to default handling.
    HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, [](HWND w, TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN) SetCapture(w);
        if (m.Msg == WM_LBUTTONUP) ReleaseCapture();
        return false;
    });
    HWND b = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
    // The pointer rests over a before the recorder exists, so this move is not recorded.
    MouseMove({50, 50});
    Pump();
    TMessageRecorder rec({}, kMouse);
    MouseDown({50, 50});
    MouseMove({250, 50});
    MouseMove({500, 300}); // outside every window of ours
    MouseUp({500, 300});
    MouseMove({260, 50});
    Pump();
    // Under capture, the move over b and the move outside every window both go to a. After the
    // release, the last move over b goes to b.
    EXPECT_EQ(rec.Msgs(a), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(rec.Msgs(b), (std::vector<uint32_t>{WM_MOUSEMOVE}));
    // Message 2 is the captured move to (500, 300). Client a has its origin at (0, 0), so the
    // screen point comes through unchanged.
    EXPECT_EQ(LParamToPoint(rec.Messages()[2].LParam), (TPoint{500, 300}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TX11Input, CaptionDragMovesTheXWindowWithTheHandlersEdits) {
    bool pinX = true;
    HWND w = MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr,
                        [&](HWND, TMessage& m) {
                            if (m.Msg == WM_MOVING && pinX) {
                                auto* r = LParamToPtr<TRect>(m.LParam);
                                // While pinned, each proposed rectangle is shifted back so its
                                // left edge stays at 100, and only vertical motion remains.
                                OffsetRect(*r, 100 - r->Left, 0);
                            }
                            return false;
                        });
    Pump();
    TMessageRecorder rec({w}, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});
    // A drag by (100, 50) while pinned moves the window from (100, 100) to (100, 150).
    Drag({150, 110}, {250, 160});
    Pump();
    EXPECT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    TRect r;
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(100, 150, 200, 150));
    pinX = false;
    // Unpinned, the same drag from the caption at its new place lands the window at (200, 200).
    Drag({150, 160}, {250, 210});
    Pump();
    GetWindowRect(w, r);
    EXPECT_EQ(r, Bounds(200, 200, 200, 150));
    // The X window went along.
    Window child;
    int x = 0, y = 0;
    // Reads the server's own window position through the other connection.
    XTranslateCoordinates(Other(), Backend().WindowOf(w), DefaultRootWindow(Other()), 0, 0, &x, &y, &child);
    EXPECT_EQ((TPoint{x, y}), (TPoint{200, 200}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TX11Input, NoActivatePopupTakesNeitherActivationNorTheXFocus) {
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    HWND edit = MakeWindow(WS_CHILD | WS_VISIBLE, Bounds(10, 40, 100, 20), form);
    // The popup answers MA_NOACTIVATE, so a click on it must leave activation and focus where they
    // were.
    HWND popup = MakeWindow(WS_POPUP, Bounds(400, 100, 100, 100), form, [](HWND, TMessage& m) {
        if (m.Msg == WM_MOUSEACTIVATE) {
            m.Result = MA_NOACTIVATE;
            return true;
        }
        return false;
    });
    // Shown without activation, so the form is still active when the click comes.
    ShowWindow(popup, SW_SHOWNA);
    Pump();
    SetFocus(edit);
    Pump();
    ASSERT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(FocusWindow(Other()), Backend().WindowOf(form));
    TMessageRecorder rec({}, {WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_LBUTTONDOWN});
    Click({450, 150});
    Pump();
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(GetFocus(), edit);
    // Only the press arrives, with no activation or focus message at all.
    EXPECT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_LBUTTONDOWN}));
    EXPECT_EQ(rec.Messages()[0].Wnd, popup);
    EXPECT_EQ(FocusWindow(Other()), Backend().WindowOf(form));
}

TEST_F(TX11Input, PressInTheRegionsHoleReachesTheWindowBelow) {
    HWND below = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
    HWND ring = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(50, 50, 60, 60), below);
    // A 60 x 60 square less its middle 20 x 20. With the window at (50, 50), the hole spans screen
    // (70, 70) to (90, 90).
    TRegion shape = TRegion(Rect(0, 0, 60, 60)).Subtract(TRegion(Rect(20, 20, 40, 40)));
    SetWindowRgn(ring, new TRgnObj(shape), true);
    Pump();
    TMessageRecorder rec({}, {WM_LBUTTONDOWN});
    Click({80, 80}); // the hole
    Click({55, 55}); // the ring
    Pump();
    ASSERT_EQ(rec.Messages().size(), 2u);
    EXPECT_EQ(rec.Messages()[0].Wnd, below);
    EXPECT_EQ(rec.Messages()[1].Wnd, ring);
}

TEST_F(TX11Input, LosingTheXFocusDeactivatesAndGettingItBackReactivates) {
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    Pump();
    ASSERT_EQ(GetActiveWindow(), form);
    TMessageRecorder rec({form}, {WM_ACTIVATE, WM_ACTIVATEAPP});
    // Another program's window takes the focus.
    Display* dpy = Other();
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 500, 500, 50, 50, 0, 0, 0);
    XMapWindow(dpy, w);
    XSync(dpy, False);
    // Giving the X focus to another client's window counts as this application losing activation.
    XSetInputFocus(dpy, w, RevertToNone, CurrentTime);
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Deactivation sends WM_ACTIVATE with WA_INACTIVE first, then WM_ACTIVATEAPP.
    EXPECT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_EQ(LoPart(rec.Messages()[0].WParam), WA_INACTIVE);
    XSetInputFocus(dpy, Backend().WindowOf(form), RevertToNone, CurrentTime);
    Pump();
    EXPECT_EQ(GetActiveWindow(), form);
}

TEST_F(TX11Input, WheelNotchesAreStepsOf120ToTheWindowUnderThePointer) {
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    Pump();
    SetFocus(form);
    TMessageRecorder rec({form}, {WM_MOUSEWHEEL, WM_LBUTTONDOWN, WM_LBUTTONUP});
    // Buttons 4 and 5 are the X wheel's up and down. Each click is one notch and gives one wheel
    // message and no button messages.
    Click({100, 100}, 4);
    Click({100, 100}, 5);
    Click({100, 100}, 5);
    Pump();
    ASSERT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_MOUSEWHEEL, WM_MOUSEWHEEL, WM_MOUSEWHEEL}));
    // One notch up is +120 in the high word and one notch down is -120.
    EXPECT_EQ(HiPart(rec.Messages()[0].WParam), 120);
    EXPECT_EQ(HiPart(rec.Messages()[1].WParam), -120);
}

TEST_F(TX11Input, KeyTableGivesKeyAndCharacterMessages) {
    struct TCase {
        const char* Name;
        std::vector<unsigned long> Held; // modifiers, pressed first
        unsigned long Sym;
        std::vector<std::pair<uint32_t, WPARAM>> Expected;
    };
    // Ctrl+a gives character 1 and Shift+1 gives '!', while the key code stays the unshifted
    // key's. Keys without a character, such as the arrows and F1, give WM_KEYDOWN alone.
    const TCase cases[] = {
        {"a", {}, XK_a, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}}},
        {"Shift+a", {XK_Shift_L}, XK_a, {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}}},
        {"Ctrl+a", {XK_Control_L}, XK_a, {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 1}}},
        {"Shift+1", {XK_Shift_L}, XK_1, {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, '1'}, {WM_CHAR, '!'}}},
        {"Left", {}, XK_Left, {{WM_KEYDOWN, VK_LEFT}}},
        {"Down", {}, XK_Down, {{WM_KEYDOWN, VK_DOWN}}},
        {"Enter", {}, XK_Return, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}}},
        {"Esc", {}, XK_Escape, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 0x1B}}},
        {"Tab", {}, XK_Tab, {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}}},
        {"Delete", {}, XK_Delete, {{WM_KEYDOWN, VK_DELETE}}},
        {"Menu", {}, XK_Menu, {{WM_KEYDOWN, VK_APPS}}},
        {"F1", {}, XK_F1, {{WM_KEYDOWN, VK_F1}}},
        {"[", {}, XK_bracketleft, {{WM_KEYDOWN, 0xDB}, {WM_CHAR, '['}}},
    };
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    Pump();
    SetFocus(form);
    ASSERT_EQ(FocusWindow(Other()), Backend().WindowOf(form));
    for (const auto& c : cases) {
        // A fresh recorder for each case. Key-up messages are not recorded, so releases never
        // appear in Expected.
        TMessageRecorder rec({form}, {WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR});
        for (auto m : c.Held)
            KeyDown(m);
        Key(c.Sym);
        // Modifiers are released in the reverse order of their presses.
        for (auto it = c.Held.rbegin(); it != c.Held.rend(); ++it)
            KeyUp(*it);
        Pump();
        std::vector<std::pair<uint32_t, WPARAM>> got;
        for (auto& m : rec.Messages())
            got.emplace_back(m.Msg, m.WParam);
        EXPECT_EQ(got, c.Expected) << c.Name;
    }
}

TEST_F(TX11Input, KeyOfAnotherLayoutGivesItsCharacterAlone) {
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    Pump();
    SetFocus(form);
    // A key of the server's keyboard now types "é" (as a French layout would).
    Display* dpy = Other();
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(dpy, &minCode, &maxCode);
    int perCode = 0;
    // The highest key code's mapping is read only to learn how many symbols each key code holds.
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(maxCode), 1, &perCode);
    XFree(map);
    // The first two symbols are the key's unshifted and shifted ones, and the rest are cleared.
    std::vector<KeySym> syms(static_cast<size_t>(perCode), NoSymbol);
    syms[0] = XK_eacute;
    syms[1] = XK_Eacute;
    // The rebinding applies to every client of the server, including the framework's connection.
    XChangeKeyboardMapping(dpy, maxCode, perCode, syms.data(), 1);
    XSync(dpy, False);
    Pump(); // the mapping change reaches us
    TMessageRecorder rec({form}, {WM_KEYDOWN, WM_CHAR});
    XTestFakeKeyEvent(dpy, static_cast<unsigned>(maxCode), True, CurrentTime);
    XTestFakeKeyEvent(dpy, static_cast<unsigned>(maxCode), False, CurrentTime);
    Pump();
    // A key with no virtual key code of its own gives only WM_CHAR, carrying the character's code
    // point.
    ASSERT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_CHAR}));
    EXPECT_EQ(rec.Messages()[0].WParam, 0xE9u);
}

TEST_F(TX11Input, AKeyLetGoWhileAnotherProgramHasTheFocusIsUpWhenTheFocusComesBack) {
    // As when Alt+F4 closes a window under the held Alt: its release goes
    // wherever the focus went meanwhile.
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    Pump();
    SetFocus(form);
    Pump();
    KeyDown(XK_Alt_L);
    Pump();
    // GetKeyState is negative while the key is down.
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    Display* dpy = Other();
    const Window other = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 500, 500, 50, 50, 0, 0, 0);
    XMapWindow(dpy, other);
    XSync(dpy, False);
    // The focus moves away before the release, so the release goes to the other window.
    XSetInputFocus(dpy, other, RevertToNone, CurrentTime);
    Pump();
    KeyUp(XK_Alt_L);
    Pump();
    // Recording starts only here, so the recorder sees only what follows the focus coming back.
    TMessageRecorder rec({form}, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    XSetInputFocus(dpy, Backend().WindowOf(form), RevertToNone, CurrentTime);
    Pump();
    ASSERT_EQ(GetActiveWindow(), form);
    // Alt reads up once the focus is back, although its release went elsewhere, and no key message
    // is made up for it.
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_EQ(rec.Msgs(), std::vector<uint32_t>{}) << "the release is no key of this window's";
    Key(XK_Down);
    Pump();
    // A later key gives plain key messages, not system ones, which shows that Alt is no longer
    // taken as held.
    EXPECT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP}));
}

// A server that cannot report a held key's repeats as presses only sends each
// as a release and a press of the same moment: the window system sees one
// press, its repeats and one release, as from any other server.
TEST_F(TX11Input, RepeatsSentAsReleaseAndPressPairsAreRepeats) {
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    Pump();
    SetFocus(form);
    Pump();
    // The server then reports repeats to the program as such a server does.
    Bool supported = False;
    // Turning detectable auto-repeat off on the framework's own connection makes the server report
    // held keys as release and press pairs.
    XkbSetDetectableAutoRepeat(Backend().Display(), False, &supported);
    TMessageRecorder rec({form}, {WM_KEYDOWN, WM_KEYUP});
    Display* dpy = Other();
    const Window target = Backend().WindowOf(form);
    const unsigned code = XKeysymToKeycode(dpy, XK_space);
    // Sends a key event straight to the form's X window with a chosen time stamp, so each pair can
    // share one moment exactly.
    auto send = [&](int type, Time time) {
        XEvent ev{};
        ev.xkey.type = type;
        ev.xkey.display = dpy;
        ev.xkey.window = target;
        ev.xkey.root = DefaultRootWindow(dpy);
        ev.xkey.time = time;
        ev.xkey.keycode = code;
        ev.xkey.same_screen = True;
        XSendEvent(dpy, target, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev);
    };
    send(KeyPress, 1000);
    // The pairs at 1500 and 1533 each share one stamp and count as repeats. The release at 1600
    // stands alone and ends the press.
    for (Time t : {1500, 1533}) {
        send(KeyRelease, t);
        send(KeyPress, t);
    }
    send(KeyRelease, 1600);
    XSync(dpy, False);
    // Waits for one press, two repeats and one release.
    ASSERT_TRUE(PumpUntil([&] { return rec.Msgs().size() >= 4; }));
    ASSERT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}));
    // Only the first press lacks the flag that marks the key as already down.
    EXPECT_FALSE(rec.Messages()[0].LParam & KEYDATA_WAS_DOWN);
    EXPECT_TRUE(rec.Messages()[1].LParam & KEYDATA_WAS_DOWN);
    EXPECT_TRUE(rec.Messages()[2].LParam & KEYDATA_WAS_DOWN);
}

// Where the server reports a held key's repeats as presses only, a release
// and a press of the same moment are two presses given within one
// millisecond (xdotool's "key --delay 0 space space"): both reach the
// window, neither as a repeat.
TEST_F(TX11Input, TwoPressesInOneMillisecondAreTwoPresses) {
    HWND form = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
    Pump();
    SetFocus(form);
    Pump();
    Display* dpy = Other();
    const Window target = Backend().WindowOf(form);
    const unsigned code = XKeysymToKeycode(dpy, XK_space);
    // This connection sees the key events too, with the server's time stamps:
    // the presses are given again until the server stamped the first release
    // and the second press alike.
    XSelectInput(dpy, target, KeyPressMask | KeyReleaseMask);
    XSync(dpy, False);
    bool sameMoment = false;
    // Up to 50 tries, because whether the server stamps a release and the next press alike is a
    // matter of timing.
    for (int attempt = 0; attempt < 50 && !sameMoment; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        TMessageRecorder rec({form}, {WM_KEYDOWN, WM_KEYUP});
        // Press, release, press and release of space, sent as fast as this connection can.
        for (const Bool press : {True, False, True, False})
            XTestFakeKeyEvent(dpy, code, press, CurrentTime);
        XFlush(dpy);
        std::vector<Time> times;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (times.size() < 4 && std::chrono::steady_clock::now() < end) {
            if (!XPending(dpy)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            XEvent ev;
            XNextEvent(dpy, &ev);
            // Only this window's key events count, and other queued events are skipped.
            if ((ev.type == KeyPress || ev.type == KeyRelease) && ev.xkey.window == target)
                times.push_back(ev.xkey.time);
        }
        ASSERT_EQ(times.size(), 4u);
        // times[1] is the first release and times[2] the second press, so equal stamps are the
        // case under test.
        sameMoment = times[1] == times[2];
        Pump();
        // Whatever the stamps, the window must get two separate presses. The loop goes on only
        // until the same-moment case has occurred.
        ASSERT_EQ(rec.Msgs(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP}));
        EXPECT_FALSE(rec.Messages()[2].LParam & KEYDATA_WAS_DOWN)
            << "the second press was taken for a repeat";
    }
    // The test fails if no try produced that case, since it was then never exercised.
    EXPECT_TRUE(sameMoment) << "the server never gave the two presses one time stamp";
}
