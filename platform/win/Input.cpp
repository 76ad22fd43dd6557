// Mouse and keyboard: routing of backend input to windows, capture, key
// state, hit-testing, double clicks, the wheel, translation to characters.

#include "platform/win/WinInternal.h"

#include <cstdlib>

namespace {

// A window and its hit code; a null Wnd means nothing was hit.
struct THit {
    HWND Wnd = nullptr;
    int Code = HTNOWHERE;
};

THit HitTestIn(TWindow* w, TPoint pt);

THit HitTestList(const std::vector<TWindow*>& list, TPoint pt, bool topLevel) {
    // Handles are copied first and re-resolved because hit-test handlers may create or destroy
    // windows and change the list; the first window in list order that claims the point wins.
    std::vector<HWND> order;
    for (TWindow* c : list)
        order.push_back(c->Handle);
    for (HWND h : order) {
        TWindow* c = W(h);
        if (!c || !c->Visible()) continue;
        if (topLevel) {
            // Minimized top-level windows are skipped; a disabled one is not, so it is reported as
            // HTERROR instead of letting the click through to the window beneath.
            if (c->ShowState == TShowState::ssMinimized) continue;
            // Layered and transparent: clicks fall through.
            if ((c->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
                continue;
        } else if (!c->Enabled() || (c->ExStyle & WS_EX_TRANSPARENT)) {
            continue;
        }
        if (!PointInWindowShape(c, pt)) continue;
        THit hit = HitTestIn(c, pt);
        if (hit.Wnd) return hit;
    }
    return {};
}

THit HitTestIn(TWindow* w, TPoint pt) {
    HWND wnd = w->Handle;
    if (!w->Enabled()) return {wnd, HTERROR}; // a disabled top-level window (modal owner)
    TPoint co = ClientOriginOnScreen(w);
    TRect client = Bounds(co.X, co.Y, w->ClientRect.Width(), w->ClientRect.Height());
    // Children are tried only when the point lies in the client area; if none claims it, this
    // window is asked itself.
    if (client.Contains(pt) && !w->Children.empty()) {
        THit hit = HitTestList(w->Children, pt, false);
        if (hit.Wnd) return hit;
        if (!W(wnd)) return {};
    }
    int code = static_cast<int>(SendMessage(wnd, WM_NCHITTEST, 0, PointToLParam(pt)));
    // HTTRANSPARENT lets the point fall to the next sibling or the window underneath.
    if (code == HTTRANSPARENT || !W(wnd)) return {};
    return {wnd, code};
}

THit HitTestScreen(TPoint pt) {
    return HitTestList(WS().TopLevels(), pt, true);
}

// Builds the MK_ flags from the down bit of the tracked key table, so it reflects input seen so
// far.
WPARAM MouseKeyState() {
    auto& ws = WS();
    WPARAM k = 0;
    if (ws.FKeys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (ws.FKeys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (ws.FKeys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (ws.FKeys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (ws.FKeys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// Any button other than right or middle counts as left.
int ButtonVKey(TMouseButton b) {
    switch (b) {
    case TMouseButton::mbRight:
        return VK_RBUTTON;
    case TMouseButton::mbMiddle:
        return VK_MBUTTON;
    default:
        return VK_LBUTTON;
    }
}

// Client message numbers of a button: down, up, double click.
uint32_t ButtonMessage(TMouseButton b, int which) {
    // Relies on the down, up and double-click messages of each button being consecutive, so which
    // is 0, 1 or 2.
    uint32_t base = b == TMouseButton::mbLeft    ? WM_LBUTTONDOWN
                    : b == TMouseButton::mbRight ? WM_RBUTTONDOWN
                                                 : WM_MBUTTONDOWN;
    return base + which;
}

uint32_t ToNonClient(uint32_t clientMsg) {
    if (clientMsg == WM_MOUSEMOVE) return WM_NCMOUSEMOVE;
    // The non-client button messages keep the client block's order, so a fixed offset maps, for
    // example, WM_RBUTTONUP to WM_NCRBUTTONUP.
    return clientMsg - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
}

// Bit 0x80 is the down state, bit 1 the toggle; the toggle flips only on a press that was not
// already down, so autorepeat leaves it: Caps Lock from 0x00 becomes 0x81 on press and 0x01 on
// release.
void SetKey(int vk, bool down) {
    auto& ws = WS();
    uint8_t& k = ws.FKeys[vk & 0xFF];
    if (down && !(k & 0x80)) k ^= 1; // toggle state flips on each press
    k = down ? (k | 0x80) : (k & ~0x80);
    // Left and right variants keep the generic key in step.
    auto mirror = [&](int generic, int l, int r) {
        // The generic key stays down while either side is down, so releasing left Shift with right
        // Shift held keeps VK_SHIFT down.
        if (vk == l || vk == r) {
            bool any = (ws.FKeys[l] & 0x80) || (ws.FKeys[r] & 0x80);
            ws.FKeys[generic] = any ? (ws.FKeys[generic] | 0x80) : (ws.FKeys[generic] & ~0x80);
        }
    };
    mirror(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    mirror(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    mirror(VK_MENU, VK_LMENU, VK_RMENU);
}

bool KeyDown(int vk) {
    return (WS().FKeys[vk & 0xFF] & 0x80) != 0;
}

void FillMouse(TMsg& out, HWND wnd, uint32_t msg, WPARAM wp, LPARAM lp, TPoint screen) {
    out = TMsg{};
    out.hwnd = wnd;
    out.message = msg;
    out.wParam = wp;
    out.lParam = lp;
    out.time = GetTickCount();
    out.pt = screen;
}

// Tracking is one-shot: a leave is posted once when the pointer reaches another window or moves
// between client and non-client area of the tracked one, and tracking then stops.
void CheckMouseLeave(HWND now, bool nonClient) {
    auto& ws = WS();
    if (!ws.FTracking) return;
    bool trackedNc = (ws.FTrackFlags & TME_NONCLIENT) != 0;
    if (ws.FTracking == now && trackedNc == nonClient) return;
    HWND left = ws.FTracking;
    ws.FTracking = nullptr;
    PostMessage(left, trackedNc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE);
}

// The target and message of a mouse event; false when nobody gets it.
bool RouteMouse(const TRawInput& in, uint32_t clientMsg, TMsg& out) {
    // Capture wins over hit-testing; after every SendMessage the window is checked again, since
    // handlers may destroy it, and a destroyed target drops the event.
    auto& ws = WS();
    TPoint pt = in.Pos;
    if (HWND cap = ws.FCapture; cap && W(cap)) {
        // Captured: always a client message, coordinates may be negative.
        TPoint cp = pt;
        ScreenToClient(cap, cp);
        CheckMouseLeave(cap, false);
        FillMouse(out, cap, clientMsg, MouseKeyState(), PointToLParam(cp), pt);
        return true;
    }
    THit hit = HitTestScreen(pt);
    if (!hit.Wnd) {
        CheckMouseLeave(nullptr, false);
        return false;
    }
    HWND wnd = hit.Wnd;
    bool press = clientMsg != WM_MOUSEMOVE && in.Kind == TRawInputKind::riButtonDown;
    if (hit.Code == HTERROR) {
        // A disabled window: only the cursor is asked about.
        SendMessage(wnd, WM_SETCURSOR, HwndToWParam(wnd),
                    MakeLParam(HTERROR, static_cast<int32_t>(clientMsg)));
        return false;
    }
    bool eat = false;
    if (press) {
        TWindow* top = TopLevelOf(W(wnd));
        if (top && top->Handle != ws.FActive) {
            // A press in an inactive top-level window asks about activation first; a 0 reply
            // counts as activate, and the eat replies swallow the click after the cursor is set.
            LRESULT ma = SendMessage(wnd, WM_MOUSEACTIVATE, HwndToWParam(top->Handle),
                                     MakeLParam(hit.Code, static_cast<int32_t>(clientMsg)));
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) && W(top->Handle) &&
                !(top->ExStyle & WS_EX_NOACTIVATE))
                ActivateWindow(top->Handle, WA_CLICKACTIVE);
            eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
        }
    }
    if (!W(wnd)) return false;
    SendMessage(wnd, WM_SETCURSOR, HwndToWParam(wnd), MakeLParam(hit.Code, static_cast<int32_t>(clientMsg)));
    if (eat || !W(wnd)) return false;
    bool client = hit.Code == HTCLIENT;
    CheckMouseLeave(wnd, !client);
    if (press) {
        // Parents hear of presses in their children.
        for (TWindow* c = W(wnd); c && c->IsChild() && !(c->ExStyle & WS_EX_NOPARENTNOTIFY);) {
            // The notice climbs parent by parent until a window that is not a child or asks not to
            // notify its parent.
            HWND parent = c->Parent->Handle;
            TPoint pp = pt;
            ScreenToClient(parent, pp);
            SendMessage(parent, WM_PARENTNOTIFY, MakeWParam(static_cast<int32_t>(clientMsg), 0),
                        PointToLParam(pp));
            c = W(parent);
        }
        if (!W(wnd)) return false;
        // Double clicks: the same window, button and area within the time and
        // distance limits; client ones only for windows that ask for them.
        uint32_t msgKind = client ? clientMsg : ToNonClient(clientMsg);
        uint64_t now = GetTickCount();
        int halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        bool wants = !client || (W(wnd)->ClassStyle & CS_DBLCLKS);
        // After a double click the next press starts anew, so a third quick click is a plain
        // press; with the 4-pixel metric a press must land within 2 pixels each way of the last
        // one and within the double-click time, 500 ms by default.
        bool dbl = wants && !ws.FClickWasDouble && ws.FClickWnd == wnd && ws.FClickMsg == msgKind &&
                   now - ws.FClickTime <= ws.FDoubleClickTime && std::abs(pt.X - ws.FClickPos.X) <= halfX &&
                   std::abs(pt.Y - ws.FClickPos.Y) <= halfY;
        ws.FClickWnd = wnd;
        ws.FClickMsg = msgKind;
        ws.FClickTime = now;
        ws.FClickPos = pt;
        ws.FClickWasDouble = dbl;
        // Down becomes double click, two messages later.
        if (dbl) clientMsg += 2;
    }
    if (client) {
        TPoint cp = pt;
        ScreenToClient(wnd, cp);
        FillMouse(out, wnd, clientMsg, MouseKeyState(), PointToLParam(cp), pt);
    } else {
        // Non-client messages carry the hit code in WParam and screen coordinates in LParam.
        FillMouse(out, wnd, ToNonClient(clientMsg), static_cast<WPARAM>(static_cast<intptr_t>(hit.Code)),
                  PointToLParam(pt), pt);
    }
    return true;
}

// Repeat count 1 with flags for Alt held, previously down and released; the key code itself plays
// no part.
LPARAM KeyData(int vk, bool up, bool wasDown) {
    (void)vk;
    LPARAM lp = 1;
    if (KeyDown(VK_MENU)) lp |= KEYDATA_ALT_DOWN;
    if (wasDown) lp |= KEYDATA_WAS_DOWN;
    if (up) lp |= KEYDATA_KEY_UP;
    return lp;
}

} // namespace

// Returns true with out filled when the input becomes a message; false when it only updated state
// or nobody receives it.
bool ConvertRawInput(const TRawInput& in, TMsg& out) {
    auto& ws = WS();
    switch (in.Kind) {
    case TRawInputKind::riMouseMove:
        ws.FCursorPos = in.Pos;
        return RouteMouse(in, WM_MOUSEMOVE, out);
    case TRawInputKind::riButtonDown:
        ws.FCursorPos = in.Pos;
        ws.FMenuKeyAlone = false;
        SetKey(ButtonVKey(in.Button), true);
        return RouteMouse(in, ButtonMessage(in.Button, 0), out);
    case TRawInputKind::riButtonUp:
        ws.FCursorPos = in.Pos;
        SetKey(ButtonVKey(in.Button), false);
        return RouteMouse(in, ButtonMessage(in.Button, 1), out);
    case TRawInputKind::riWheel: {
        ws.FCursorPos = in.Pos;
        // Partial deltas accumulate until a full notch: three deltas of 40 make one step of 120 on
        // the third, and -130 gives one negative step and keeps -10.
        ws.FWheelRest += in.WheelDelta;
        int steps = ws.FWheelRest / WHEEL_DELTA;
        if (steps == 0) return false;
        ws.FWheelRest -= steps * WHEEL_DELTA;
        // As on Linux desktops the wheel goes to the window under the pointer
        // (the captured one while the mouse is captured), focused or not; a
        // window that does not use it hands it on to its parent.
        HWND target = nullptr;
        if (HWND cap = ws.FCapture; cap && W(cap)) {
            target = cap;
        } else if (THit hit = HitTestScreen(in.Pos); hit.Code != HTERROR) {
            target = hit.Wnd;
        }
        // A disabled window under the pointer, or no window, gets no wheel.
        if (!W(target)) return false;
        FillMouse(out, target, WM_MOUSEWHEEL,
                  MakeWParam(static_cast<int32_t>(MouseKeyState()), steps * WHEEL_DELTA),
                  PointToLParam(in.Pos), in.Pos);
        return true;
    }
    case TRawInputKind::riKeyDown:
    case TRawInputKind::riKeyUp: {
        // Characters are allowed again on each key event; the undelivered path below sets the flag
        // back.
        ws.FDropKeyChars = false;
        bool down = in.Kind == TRawInputKind::riKeyDown;
        bool wasDown = KeyDown(in.VKey);
        // A fresh press of Alt or F10 with neither Shift nor Ctrl held arms the menu key; any
        // other key disarms it, while repeats and releases of a menu key leave it as it is.
        const bool menuKey =
            in.VKey == VK_MENU || in.VKey == VK_LMENU || in.VKey == VK_RMENU || in.VKey == VK_F10;
        // Shift or Ctrl held makes it a chord (Shift+F10 is the context menu key),
        // however the chord's keys are let go.
        if (down && !wasDown)
            ws.FMenuKeyAlone = menuKey && !KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL);
        else if (!menuKey)
            ws.FMenuKeyAlone = false;
        SetKey(in.VKey, down);
        HWND target = ws.FFocus;
        // Alt without Ctrl, F10, the release of Alt and either sided Alt key make system key
        // messages.
        bool sys = (KeyDown(VK_MENU) && !KeyDown(VK_CONTROL)) || in.VKey == VK_F10 ||
                   (in.VKey == VK_MENU && !down) || in.VKey == VK_LMENU || in.VKey == VK_RMENU;
        if (!W(target)) {
            // Without a focused window the active one gets the keys as system keys.
            target = ws.FActive;
            sys = true;
        }
        auto& press = ws.FKeyPress[in.VKey & 0xFF];
        // A fresh press records its target as owner; repeats and the release reach the target only
        // when it is the owner or, with the inside flag, a descendant of it.
        if (down && !wasDown) press = {W(target) ? target : nullptr, false};
        const bool owned = W(target) && W(press.Owner) &&
                           (press.Owner == target || (press.Inside && IsChild(press.Owner, target)));
        // The record is cleared on release after the check was taken, so the next press starts
        // clean.
        if (!down) press = {};
        if (!W(target)) return false;
        if ((wasDown || !down) && !owned) {
            // A repeat or release of a press that went elsewhere (or was never
            // seen) acts nowhere.
            ws.FDropKeyChars = down;
            return false;
        }
        out = TMsg{};
        out.hwnd = target;
        out.message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        out.wParam = static_cast<WPARAM>(in.VKey);
        out.lParam = KeyData(in.VKey, !down, wasDown);
        out.time = GetTickCount();
        out.pt = ws.FCursorPos;
        return true;
    }
    // A release the backend saw outside every window only clears the state and produces no
    // message.
    case TRawInputKind::riKeyReleasedElsewhere:
        SetKey(in.VKey, false);
        ws.FKeyPress[in.VKey & 0xFF] = {};
        ws.FMenuKeyAlone = false;
        return false;
    case TRawInputKind::riChar: {
        if (ws.FDropKeyChars) return false;
        // Characters go to the focus, else the active window; a character following an undelivered
        // key was already dropped above.
        HWND target = W(ws.FFocus) ? ws.FFocus : ws.FActive;
        if (!W(target)) return false;
        out = TMsg{};
        out.hwnd = target;
        out.message = WM_CHAR;
        out.wParam = in.Char;
        out.lParam = 1;
        out.time = GetTickCount();
        out.pt = ws.FCursorPos;
        return true;
    }
    case TRawInputKind::riAppDeactivate:
    case TRawInputKind::riAppActivate: {
        bool activate = in.Kind == TRawInputKind::riAppActivate;
        // Repeated notices of the same state are ignored.
        if (activate == ws.FAppActive) return false;
        if (!activate) {
            HWND old = ws.FActive;
            // ActivateWindow gets the null window while the application is still marked active, so
            // it deactivates normally; the flag is lowered afterwards.
            ActivateWindow(nullptr, WA_INACTIVE);
            ws.FAppActive = false;
            // Minimizing may already have left no window active: the one
            // active last is still the one to come back to.
            if (old) ws.FLastActive = old;
            for (HWND t : GetChildWindows(nullptr))
                SendMessage(t, WM_ACTIVATEAPP, 0);
        } else if (W(ws.FLastActive)) {
            // Reactivation restores the window active last; ActivateWindow then raises the
            // application flag and broadcasts WM_ACTIVATEAPP.
            ActivateWindow(ws.FLastActive, WA_ACTIVE);
        }
        return false;
    }
    case TRawInputKind::riClose:
        // Posted rather than sent, so the close runs in queue order from the loop.
        if (W(in.Window)) PostMessage(in.Window, WM_SYSCOMMAND, SC_CLOSE);
        return false;
    }
    return false;
}

// For input consumed before routing: the cursor position and key state stay current, any owner of
// the key is forgotten, and characters made from a taken key press are dropped.
void KeepStateOfTakenInput(const TRawInput& in) {
    auto& ws = WS();
    switch (in.Kind) {
    case TRawInputKind::riMouseMove:
    case TRawInputKind::riWheel:
        ws.FCursorPos = in.Pos;
        break;
    case TRawInputKind::riButtonDown:
    case TRawInputKind::riButtonUp:
        ws.FCursorPos = in.Pos;
        ws.FMenuKeyAlone = false;
        SetKey(ButtonVKey(in.Button), in.Kind == TRawInputKind::riButtonDown);
        break;
    case TRawInputKind::riKeyDown:
    case TRawInputKind::riKeyUp:
    case TRawInputKind::riKeyReleasedElsewhere: {
        const bool down = in.Kind == TRawInputKind::riKeyDown;
        ws.FMenuKeyAlone = false;
        SetKey(in.VKey, down);
        ws.FKeyPress[in.VKey & 0xFF] = {};
        // Characters the backend made of a taken key go with it.
        ws.FDropKeyChars = down;
        break;
    }
    default:
        break;
    }
}

void QueueRawInput(const TRawInput& input) {
    auto* ws = WSOrNull();
    if (!ws) return;
    {
        // The lock covers only the push; the loop is woken after it is released.
        std::lock_guard lock(ws->FQueueLock);
        ws->FInput.push_back(input);
    }
    ws->WakeLoop();
}

// The pointer grab goes to the top-level surface holding the window, or is dropped for null; the
// previous holder learns the new one through WM_CAPTURECHANGED.
HWND SetCapture(HWND wnd) {
    auto& ws = WS();
    if (wnd && !W(wnd)) return nullptr;
    HWND old = ws.FCapture;
    ws.FCapture = wnd;
    TWindow* top = TopLevelOf(W(wnd));
    ws.Backend().SetPointerGrab(top ? top->Surface.get() : nullptr);
    if (old && old != wnd && W(old)) SendMessage(old, WM_CAPTURECHANGED, 0, HwndToLParam(wnd));
    return old;
}

bool ReleaseCapture() {
    auto* ws = WSOrNull();
    if (!ws || !ws->FCapture) return true;
    HWND old = ws->FCapture;
    // State is cleared before notifying, so the handler already sees no capture; the result is
    // always true.
    ws->FCapture = nullptr;
    ws->Backend().SetPointerGrab(nullptr);
    if (W(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() {
    auto* ws = WSOrNull();
    return ws && W(ws->FCapture) ? ws->FCapture : nullptr;
}

int16_t GetKeyState(int vkey) {
    auto* ws = WSOrNull();
    if (!ws) return 0;
    uint8_t k = ws->FKeys[vkey & 0xFF];
    // Down maps to bit 0x8000, making the result negative, and the toggle to bit 1; callers test
    // down with < 0.
    return static_cast<int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

int16_t GetAsyncKeyState(int vkey) {
    // Reads the same tracked table, keeping only the down bit.
    return static_cast<int16_t>(GetKeyState(vkey) & 0x8000);
}

bool GetCursorPos(TPoint& pt) {
    auto* ws = WSOrNull();
    if (!ws) return false;
    pt = ws->FCursorPos;
    return true;
}

void SetKeyPressOwner(int vkey, HWND wnd, bool inside) {
    auto* ws = WSOrNull();
    // Only a key currently down can be given an owner; inside lets descendants of the owner
    // receive its repeats and release.
    if (!ws || !KeyDown(vkey)) return;
    ws->FKeyPress[vkey & 0xFF] = {W(wnd) ? wnd : nullptr, inside};
}

HWND KeyPressOwner(int vkey) {
    auto* ws = WSOrNull();
    if (!ws || !KeyDown(vkey)) return nullptr;
    HWND owner = ws->FKeyPress[vkey & 0xFF].Owner;
    return W(owner) ? owner : nullptr;
}

// After this, repeats and releases of keys already held reach no window until pressed again.
void DisownHeldKeys() {
    auto* ws = WSOrNull();
    if (!ws) return;
    for (auto& press : ws->FKeyPress)
        press = {};
}

HWND WindowFromPoint(TPoint pt) {
    if (!WSOrNull()) return nullptr;
    THit hit = HitTestScreen(pt);
    return hit.Wnd;
}

bool TrackMouseEvent(TTrackMouseEvent& track) {
    auto& ws = WS();
    // Only one window is tracked at a time, and cancel affects it only if it names that window; a
    // request without TME_LEAVE fails.
    if (track.dwFlags & TME_CANCEL) {
        if (ws.FTracking == track.hwndTrack) ws.FTracking = nullptr;
        return true;
    }
    if (!W(track.hwndTrack) || !(track.dwFlags & TME_LEAVE)) return false;
    ws.FTracking = track.hwndTrack;
    ws.FTrackFlags = track.dwFlags;
    // Already outside: the leave comes at once.
    if (WindowFromPoint(ws.FCursorPos) != track.hwndTrack && ws.FCapture != track.hwndTrack) {
        ws.FTracking = nullptr;
        PostMessage(track.hwndTrack, (track.dwFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE);
    }
    return true;
}

uint32_t GetDoubleClickTime() {
    // 500 ms applies without a window state, and setting 0 restores it.
    return WSOrNull() ? WS().FDoubleClickTime : 500;
}
void SetDoubleClickTime(uint32_t ms) {
    WS().FDoubleClickTime = ms ? ms : 500;
}

int GetSystemMetrics(int index) {
    // Metrics are fixed values except the screen size, from the monitor at the origin or else the
    // primary one, and the monitor count; unknown indexes give 0.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        TMonitorInfo mi;
        if (!WSOrNull() || !GetMonitorInfo(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), mi)) return 0;
        return index == SM_CXSCREEN ? mi.rcMonitor.Width() : mi.rcMonitor.Height();
    }
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CYCAPTION:
        return 20;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CMONITORS:
        return WSOrNull() ? static_cast<int>(EnumDisplayMonitors().size()) : 0;
    }
    return 0;
}

namespace {

// The character a key gives on a US layout, or 0.
uint32_t KeyChar(int vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code, so Ctrl+C gives 3; Shift and Caps Lock cancel
        // each other, so Shift with Caps on gives lower case.
        if (ctrl) return static_cast<uint32_t>(vk - 'A' + 1);
        bool upper = shift != caps;
        return static_cast<uint32_t>(upper ? vk : vk + 32);
    }
    // Ctrl with anything but a letter gives no character; numpad digits ignore Shift.
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? static_cast<uint32_t>(")!@#$%^&*("[vk - '0']) : static_cast<uint32_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<uint32_t>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_ESCAPE:
        return 0x1B;
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    }
    return 0;
}

} // namespace

bool TranslateMessage(const TMsg& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    auto& ws = WS();
    int vk = static_cast<int>(message.wParam);
    // Ctrl counts only without Alt, so Ctrl+Alt combinations give the plain character instead of a
    // control code; Caps Lock comes from its toggle bit.
    bool ctrl = KeyDown(VK_CONTROL) && !KeyDown(VK_MENU);
    uint32_t ch = KeyChar(vk, KeyDown(VK_SHIFT), ctrl, (ws.FKeys[VK_CAPITAL] & 1) != 0);
    if (!ch) return false;
    TMsg m = message;
    // A system key-down gives WM_SYSCHAR, anything else WM_CHAR, keeping the window, time and
    // point of the key message.
    m.message = message.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    m.wParam = ch;
    {
        // The character comes next, before anything posted meanwhile.
        std::lock_guard lock(ws.FQueueLock);
        ws.FPosted.push_front(m);
    }
    return true;
}
