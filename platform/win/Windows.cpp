// Window objects: creation, destruction, the tree, geometry, z-order, showing.

#include "platform/win/WinInternal.h"

#include <algorithm>

namespace {

// The list is kept topmost first, with every WS_EX_TOPMOST window ahead of the rest. A topmost
// window goes to the very front. Any other window skips past the leading run of topmost entries
// and goes just before the first window without the flag. For example, inserting a plain window N
// into [T1, T2, N1], where the T windows are topmost, gives [T1, T2, N, N1].
void InsertAtTop(std::vector<TWindow*>& list, TWindow* w) {
    // Topmost windows stay above the others.
    auto it = list.begin();
    if (!(w->ExStyle & WS_EX_TOPMOST))
        while (it != list.end() && ((*it)->ExStyle & WS_EX_TOPMOST))
            ++it;
    list.insert(it, w);
}

// Removes w from whichever list SiblingList gives for it, which is the parent's Children or the
// top-level list. Afterwards w is in no sibling list, so the caller must insert it again or forget
// it.
void Unlink(TWindow* w) {
    auto& list = WS().SiblingList(w);
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// Climbs from the child while the current window is a child without WS_EX_NOPARENTNOTIFY, sending
// WM_PARENTNOTIFY to each parent with the event in the low word of wParam. A parent that has the
// flag still hears of its own child but passes nothing further up. The parent is looked up again
// by handle after each send, so the walk stops if a handler destroyed it.
void ParentNotify(TWindow* child, uint32_t event, LPARAM lp) {
    HWND wnd = child->Handle;
    for (TWindow* c = W(wnd); c && c->IsChild() && !(c->ExStyle & WS_EX_NOPARENTNOTIFY);) {
        HWND parent = c->Parent->Handle;
        SendMessage(parent, WM_PARENTNOTIFY, MakeWParam(static_cast<int32_t>(event), 0), lp);
        c = W(parent);
    }
}

// The whole subtree is flagged before any message goes out. A DestroyWindow call made from a
// handler during the teardown therefore returns at once instead of starting a second destruction.
void MarkDestroying(TWindow* w) {
    w->Destroying = true;
    for (TWindow* c : w->Children)
        MarkDestroying(c);
}

// WM_DESTROY reaches a window before its children, top down. The child handles are copied first
// because a handler may change the Children list, and the window is looked up again after its own
// message in case the handler removed it.
void SendDestroy(HWND wnd) {
    SendMessage(wnd, WM_DESTROY);
    TWindow* w = W(wnd);
    if (!w) return;
    std::vector<HWND> kids;
    for (TWindow* c : w->Children)
        kids.push_back(c->Handle);
    for (HWND k : kids)
        SendDestroy(k);
}

// Runs bottom up: children get WM_NCDESTROY before their parent. A window's timers are killed
// before its last message. Only after that message is its surface hidden, its entry unlinked and
// the window handed to ForgetWindow.
void SendNcDestroyAndForget(HWND wnd) {
    TWindow* w = W(wnd);
    if (!w) return;
    std::vector<HWND> kids;
    for (TWindow* c : w->Children)
        kids.push_back(c->Handle);
    for (HWND k : kids)
        SendNcDestroyAndForget(k);
    KillTimersOf(wnd);
    SendMessage(wnd, WM_NCDESTROY);
    w = W(wnd);
    if (!w) return;
    if (w->Surface) w->Surface->SetVisible(false);
    Unlink(w);
    WS().ForgetWindow(w);
}

} // namespace

// Follows Parent links only, never Owner links. A null window gives null.
TWindow* TopLevelOf(TWindow* w) {
    while (w && w->IsChild())
        w = w->Parent;
    return w;
}

// Owned top-level windows are destroyed before w. Then the whole subtree is marked, hidden and
// stripped of input state, and the parent's old area is exposed. WM_DESTROY then goes out top down
// and WM_NCDESTROY bottom up, and finally the surfaces are restacked.
void TWindowSystem::DestroyNow(TWindow* w) {
    HWND wnd = w->Handle;
    // Owned windows go first, as their owner's lifetime bounds theirs.
    std::vector<HWND> owned;
    // The handles are collected first because DestroyWindow changes FTopLevels. Windows owned by
    // the owned windows are reached when DestroyWindow destroys each of these in turn.
    for (TWindow* t : FTopLevels)
        if (t->Owner == w) owned.push_back(t->Handle);
    for (HWND o : owned)
        DestroyWindow(o);
    // The handlers of the owned windows may already have destroyed w or begun destroying it, so it
    // is looked up again.
    w = Find(wnd);
    if (!w || w->Destroying) return;
    MarkDestroying(w);
    // The visibility and the screen rect are taken before WS_VISIBLE is cleared, because the
    // parent's exposure needs the old place.
    bool wasVisible = w->Visible();
    TRect screen = ScreenWindowRect(w);
    TWindow* parent = w->IsChild() ? w->Parent : nullptr;
    w->Style &= ~WS_VISIBLE;
    if (w->Surface) w->Surface->SetVisible(false);
    ForgetInputState(w);
    // Only a child exposes an area of its parent; a top-level window just has its surface hidden.
    if (wasVisible && parent) ExposeScreenArea(parent, screen);
    if (w->IsChild()) ParentNotify(w, WM_DESTROY, HwndToLParam(wnd));
    SendDestroy(wnd);
    SendNcDestroyAndForget(wnd);
    RestackSurfaces();
}

// Sends WM_NCCALCSIZE with wParam 1 and all three rects set to the window rect, which is in parent
// client coordinates for a child and screen coordinates for a top-level window. The handler
// shrinks rgrc[0] to the client area. The result is clamped inside the window rect, so Right is
// never below Left nor Bottom below Top, and is then made relative to the window's top-left. For
// example, window (100,50)-(300,250) and returned (104,80)-(296,246) give ClientRect
// (4,30)-(196,196).
void RecalcClient(TWindow* w) {
    TNCCalcSizeParams p;
    p.rgrc[0] = w->WindowRect;
    p.rgrc[1] = w->WindowRect;
    p.rgrc[2] = w->WindowRect;
    HWND wnd = w->Handle;
    SendMessage(wnd, WM_NCCALCSIZE, 1, PtrToLParam(&p));
    // The handler may have destroyed the window.
    w = W(wnd);
    if (!w) return;
    TRect c = p.rgrc[0];
    const TRect& r = w->WindowRect;
    // The clamp keeps a bad handler result inside the window. A Left of 350 against a Right edge
    // of 300 becomes 300, and Right is then clamped to 300, leaving an empty client area at the
    // right edge.
    c.Left = std::clamp(c.Left, r.Left, r.Right);
    c.Right = std::clamp(c.Right, c.Left, r.Right);
    c.Top = std::clamp(c.Top, r.Top, r.Bottom);
    c.Bottom = std::clamp(c.Bottom, c.Top, r.Bottom);
    OffsetRect(c, -r.Left, -r.Top);
    w->ClientRect = c;
}

// A child's WindowRect is relative to its parent's client area, so its screen origin is the
// parent's client origin plus Left and Top, found recursively. A top-level window's WindowRect is
// already in screen coordinates. For example, a top-level at (100,50) with its client at (4,30)
// puts a child at (10,20) on the screen at (114,100).
TPoint WindowOriginOnScreen(const TWindow* w) {
    if (w->IsChild()) {
        TPoint p = ClientOriginOnScreen(w->Parent);
        return {p.X + w->WindowRect.Left, p.Y + w->WindowRect.Top};
    }
    return w->WindowRect.TopLeft();
}

TPoint ClientOriginOnScreen(const TWindow* w) {
    TPoint p = WindowOriginOnScreen(w);
    return {p.X + w->ClientRect.Left, p.Y + w->ClientRect.Top};
}

TRect ScreenWindowRect(const TWindow* w) {
    TPoint p = WindowOriginOnScreen(w);
    return Bounds(p.X, p.Y, w->WindowRect.Width(), w->WindowRect.Height());
}

// Builds the window hidden and links it into the tree. It then sends WM_NCCREATE (a result of 0
// aborts), computes the client area, and sends WM_CREATE (a result of -1 aborts). Next it syncs
// the surface or notifies the parents, and sends WM_SIZE, then WM_MOVE, and shows the window last.
// Any send may destroy the window, so each step checks again and the function returns null when it
// is gone.
HWND CreateWindowEx(uint32_t exStyle, std::string_view className, std::string_view text, uint32_t style,
                    int x, int y, int width, int height, HWND parent, uint32_t classStyle,
                    TWindowHandler handler, LPARAM createParam) {
    auto& ws = WS();
    TWindow* p = ws.Find(parent);
    // A child needs an existing parent. For a top-level window the parent may be null, and when
    // given, its top-level window becomes the owner.
    if ((style & WS_CHILD) && !p) return nullptr;
    TWindow* w = ws.NewWindow();
    HWND wnd = w->Handle;
    w->ClassName = className;
    w->Text = text;
    // WS_VISIBLE is withheld so that no painting or activation happens before the creation
    // messages. ShowWindow sets it at the end.
    w->Style = style & ~WS_VISIBLE;
    w->ExStyle = exStyle;
    w->ClassStyle = classStyle;
    w->WindowRect = Bounds(x, y, std::max(width, 0), std::max(height, 0));
    if (style & WS_CHILD) {
        w->Parent = p;
        InsertAtTop(p->Children, w);
    } else {
        w->Owner = TopLevelOf(p);
        InsertAtTop(ws.TopLevels(), w);
    }
    if (handler) PushWindowHandler(wnd, std::move(handler));

    // On failure the half-built window goes through DestroyWindow, so its handlers still receive
    // WM_DESTROY and WM_NCDESTROY.
    if (SendMessage(wnd, WM_NCCREATE, 0, createParam) == 0 || !W(wnd)) {
        DestroyWindow(wnd);
        return nullptr;
    }
    RecalcClient(W(wnd));
    if (!W(wnd) || SendMessage(wnd, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(wnd);
        return nullptr;
    }
    w = W(wnd);
    if (!w) return nullptr;
    w->Created = true;
    if (!w->IsChild())
        SyncSurface(w);
    else
        ParentNotify(w, WM_CREATE, HwndToLParam(wnd));
    if (!W(wnd)) return nullptr;
    // WM_MOVE carries the client's top-left in the parent's coordinates: a window Left of 10 plus
    // a client Left of 4 gives 14.
    SendMessage(wnd, WM_SIZE, SIZE_RESTORED, MakeLParam(w->ClientRect.Width(), w->ClientRect.Height()));
    if ((w = W(wnd)) != nullptr)
        SendMessage(
            wnd, WM_MOVE, 0,
            PointToLParam({w->WindowRect.Left + w->ClientRect.Left, w->WindowRect.Top + w->ClientRect.Top}));
    if (!W(wnd)) return nullptr;
    // Children and WS_EX_NOACTIVATE windows are shown with SW_SHOWNA, so creating them never
    // changes the active window.
    if (style & WS_VISIBLE)
        ShowWindow(wnd, (style & WS_CHILD) || (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return W(wnd) ? wnd : nullptr;
}

// Returns false only when the window system is not running or the handle is unknown. While
// SubtreeBusy reports true, the window is only marked DestroyPending and true is returned without
// destroying it.
bool DestroyWindow(HWND wnd) {
    auto* ws = WSOrNull();
    TWindow* w = W(wnd);
    if (!ws || !w) return false;
    if (w->Destroying) return true;
    if (ws->SubtreeBusy(w)) {
        w->DestroyPending = true;
        return true;
    }
    ws->DestroyNow(w);
    return true;
}

bool IsWindow(HWND wnd) {
    return W(wnd) != nullptr;
}

// Every window up the parent chain must have its own visible flag set; owners play no part.
bool IsWindowVisible(HWND wnd) {
    for (TWindow* w = W(wnd); w; w = w->IsChild() ? w->Parent : nullptr)
        if (!w->Visible()) return false;
    return W(wnd) != nullptr;
}

bool IsWindowEnabled(HWND wnd) {
    TWindow* w = W(wnd);
    return w && w->Enabled();
}

// Returns the previous disabled state, and sends no WM_ENABLE when the state would not change.
// When disabling, capture and focus held by the window or any of its descendants are dropped
// before WM_ENABLE goes out.
bool EnableWindow(HWND wnd, bool enable) {
    TWindow* w = W(wnd);
    if (!w) return false;
    bool wasDisabled = !w->Enabled();
    if (enable == !wasDisabled) return wasDisabled;
    if (enable)
        w->Style &= ~WS_DISABLED;
    else {
        w->Style |= WS_DISABLED;
        // A disabled window keeps neither focus nor capture.
        auto& ws = WS();
        if (ws.FCapture && (ws.FCapture == wnd || IsChild(wnd, ws.FCapture))) ReleaseCapture();
        if (ws.FFocus && (ws.FFocus == wnd || IsChild(wnd, ws.FFocus))) SetFocus(nullptr);
    }
    SendMessage(wnd, WM_ENABLE, enable ? 1 : 0);
    return wasDisabled;
}

// Gives a child's parent, or a top-level window's owner.
HWND GetParent(HWND wnd) {
    TWindow* w = W(wnd);
    if (!w) return nullptr;
    if (w->IsChild()) return w->Parent->Handle;
    return w->Owner ? w->Owner->Handle : nullptr;
}

// A null newParent makes the window top-level. An unknown newParent is refused, and so is one that
// is wnd itself or has wnd as an ancestor. WindowRect is not converted, so its numbers are read in
// the new parent's coordinates. Returns the old parent or owner.
HWND SetParent(HWND wnd, HWND newParent) {
    TWindow* w = W(wnd);
    TWindow* np = W(newParent);
    if (!w || (newParent && !np)) return nullptr;
    for (TWindow* a = np; a; a = a->IsChild() ? a->Parent : nullptr)
        if (a == w) return nullptr; // would make a cycle
    HWND old = GetParent(wnd);
    bool vis = w->Visible();
    TRect screen = ScreenWindowRect(w);
    // Only a child's old area is exposed in its old parent.
    if (vis && w->IsChild()) ExposeScreenArea(w->Parent, screen);
    Unlink(w);
    if (np) {
        // Becoming a child destroys the surface, sets WS_CHILD, clears WS_POPUP and drops any
        // owner. Moving from one parent to another keeps these as they are.
        if (!w->IsChild()) {
            // Becoming a child drops the surface and top-level state.
            w->Surface.reset();
            w->Style |= WS_CHILD;
            w->Style &= ~WS_POPUP;
        }
        w->Parent = np;
        w->Owner = nullptr;
        InsertAtTop(np->Children, w);
    } else {
        w->Style &= ~WS_CHILD;
        w->Parent = nullptr;
        InsertAtTop(WS().TopLevels(), w);
        SyncSurface(w);
    }
    if (vis) InvalidateWhole(w, true, true);
    RestackSurfaces();
    FollowNativeChildren(w);
    return old;
}

HWND GetTopLevelWindow(HWND wnd) {
    TWindow* w = TopLevelOf(W(wnd));
    return w ? w->Handle : nullptr;
}

bool IsChild(HWND parent, HWND wnd) {
    TWindow* p = W(parent);
    TWindow* w = W(wnd);
    if (!p || !w) return false;
    // The search starts at wnd's parent, so a window is not its own child. Any depth counts, but
    // owned windows are not children.
    for (w = w->IsChild() ? w->Parent : nullptr; w; w = w->IsChild() ? w->Parent : nullptr)
        if (w == p) return true;
    return false;
}

std::string GetClassName(HWND wnd) {
    TWindow* w = W(wnd);
    return w ? w->ClassName : std::string();
}

// An unknown handle or index gives 0. GWL_HWNDPARENT reads the owner only for a top-level window.
intptr_t GetWindowLongPtr(HWND wnd, int index) {
    TWindow* w = W(wnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        return w->Style;
    case GWL_EXSTYLE:
        return w->ExStyle;
    case GWLP_USERDATA:
        return w->UserData;
    case GCL_STYLE:
        return w->ClassStyle;
    case GWL_HWNDPARENT:
        return !w->IsChild() && w->Owner ? reinterpret_cast<intptr_t>(w->Owner->Handle) : 0;
    }
    return 0;
}

intptr_t SetWindowLongPtr(HWND wnd, int index, intptr_t value) {
    TWindow* w = W(wnd);
    if (!w) return 0;
    // The old value is read before any change. An unknown index changes nothing and returns 0.
    intptr_t old = GetWindowLongPtr(wnd, index);
    switch (index) {
    case GWL_STYLE: {
        // Visibility changes through ShowWindow/SetWindowPos only.
        uint32_t keep = w->Style & (WS_VISIBLE | WS_CHILD);
        w->Style = (static_cast<uint32_t>(value) & ~(WS_VISIBLE | WS_CHILD)) | keep;
        break;
    }
    case GWL_EXSTYLE: {
        uint32_t before = w->ExStyle;
        w->ExStyle = static_cast<uint32_t>(value);
        // A change of WS_EX_LAYERED or WS_EX_TOPMOST on a top-level window resyncs its surface and
        // restacks. Toggling WS_EX_LAYERED also forgets any constant alpha already set.
        if ((before ^ w->ExStyle) & (WS_EX_LAYERED | WS_EX_TOPMOST)) {
            if ((before ^ w->ExStyle) & WS_EX_LAYERED) w->LayeredAlphaSet = false;
            if (!w->IsChild()) {
                SyncSurface(w);
                RestackSurfaces();
            }
        }
        break;
    }
    case GWLP_USERDATA:
        w->UserData = value;
        break;
    case GCL_STYLE:
        w->ClassStyle = static_cast<uint32_t>(value);
        break;
    case GWL_HWNDPARENT: {
        // A new owner for a top-level window; the display learns of it when
        // the window is next shown. An owner chain never loops back.
        if (w->IsChild()) return 0;
        TWindow* owner = TopLevelOf(W(reinterpret_cast<HWND>(value)));
        for (TWindow* o = owner; o; o = o->Owner)
            if (o == w) return 0;
        w->Owner = owner;
        break;
    }
    }
    return old;
}

bool SetWindowText(HWND wnd, std::string_view text) {
    // The text is copied into a std::string and passed by pointer. The result is true only when
    // the handler returns nonzero.
    std::string copy(text);
    return IsWindow(wnd) && SendMessage(wnd, WM_SETTEXT, 0, PtrToLParam(&copy)) != 0;
}

std::string GetWindowText(HWND wnd) {
    std::string out;
    if (IsWindow(wnd)) SendMessage(wnd, WM_GETTEXT, 0, PtrToLParam(&out));
    return out;
}

// Sibling lists run topmost first, so GW_CHILD and GW_HWNDFIRST give the top window and
// GW_HWNDNEXT the one below. An unknown cmd gives null.
HWND GetWindow(HWND wnd, unsigned cmd) {
    TWindow* w = W(wnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->Handle;
    if (cmd == GW_OWNER) return !w->IsChild() && w->Owner ? w->Owner->Handle : nullptr;
    auto& list = WS().SiblingList(w);
    auto it = std::find(list.begin(), list.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST:
        return list.front()->Handle;
    case GW_HWNDLAST:
        return list.back()->Handle;
    case GW_HWNDNEXT:
        return it + 1 != list.end() ? (*(it + 1))->Handle : nullptr;
    case GW_HWNDPREV:
        return it != list.begin() ? (*(it - 1))->Handle : nullptr;
    }
    return nullptr;
}

// A null parent lists the top-level windows. Only direct children are listed, top first; an
// unknown parent gives an empty list.
std::vector<HWND> GetChildWindows(HWND parent) {
    std::vector<HWND> out;
    if (!parent) {
        for (TWindow* t : WS().TopLevels())
            out.push_back(t->Handle);
    } else if (TWindow* p = W(parent)) {
        for (TWindow* c : p->Children)
            out.push_back(c->Handle);
    }
    return out;
}

bool GetWindowRect(HWND wnd, TRect& rect) {
    TWindow* w = W(wnd);
    if (!w) return false;
    rect = ScreenWindowRect(w);
    return true;
}

bool GetClientRect(HWND wnd, TRect& rect) {
    TWindow* w = W(wnd);
    if (!w) return false;
    rect = Rect(0, 0, w->ClientRect.Width(), w->ClientRect.Height());
    return true;
}

bool GetClientRectInWindow(HWND wnd, TRect& rect) {
    TWindow* w = W(wnd);
    if (!w) return false;
    rect = w->ClientRect;
    return true;
}

bool ClientToScreen(HWND wnd, TPoint& pt) {
    TWindow* w = W(wnd);
    if (!w) return false;
    TPoint o = ClientOriginOnScreen(w);
    pt = {pt.X + o.X, pt.Y + o.Y};
    return true;
}

// Subtracts the client origin. With the origin at (114,100), the screen point (120,130) becomes
// (6,30).
bool ScreenToClient(HWND wnd, TPoint& pt) {
    TWindow* w = W(wnd);
    if (!w) return false;
    TPoint o = ClientOriginOnScreen(w);
    pt = {pt.X - o.X, pt.Y - o.Y};
    return true;
}

namespace {

// HWND_TOPMOST and HWND_NOTOPMOST set or clear the flag on top-level windows only, and both then
// go through InsertAtTop like HWND_TOP. HWND_BOTTOM appends to the end. A handle puts w just below
// that window, and a handle not found among the siblings puts w at the top.
void Restack(TWindow* w, HWND after) {
    auto& list = WS().SiblingList(w);
    if (after == HWND_TOPMOST && !w->IsChild())
        w->ExStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST && !w->IsChild())
        w->ExStyle &= ~WS_EX_TOPMOST;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    if (after == HWND_BOTTOM) {
        list.push_back(w);
        return;
    }
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        InsertAtTop(list, w);
        return;
    }
    TWindow* a = W(after);
    auto it = std::find(list.begin(), list.end(), a);
    if (it == list.end())
        InsertAtTop(list, w);
    else
        list.insert(it + 1, w);
}

} // namespace

// NOMOVE and NOSIZE are filled from the current rect, then WM_WINDOWPOSCHANGING may rewrite pos,
// including its flags. The function then applies the rect, client area, z-order, visibility,
// surface, redraw and activation, and finally reports the resulting values in WM_WINDOWPOSCHANGED.
bool SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    TWindow* w = W(wnd);
    if (!w) return false;
    TWindowPos pos{wnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = w->WindowRect.Left;
        pos.y = w->WindowRect.Top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->WindowRect.Width();
        pos.cy = w->WindowRect.Height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(wnd, WM_WINDOWPOSCHANGING, 0, PtrToLParam(&pos));
        if (!(w = W(wnd))) return false;
    }
    // Flags are read back from pos because the changing handler may have changed them.
    flags = pos.flags;
    TRect oldScreen = ScreenWindowRect(w);
    bool wasVisible = IsWindowVisible(wnd);
    TRect newRect = Bounds(pos.x, pos.y, std::max(pos.cx, 0), std::max(pos.cy, 0));
    bool moved = newRect.TopLeft() != w->WindowRect.TopLeft();
    bool sized = newRect.Width() != w->WindowRect.Width() || newRect.Height() != w->WindowRect.Height();
    TRect oldClient = w->ClientRect;
    w->WindowRect = newRect;
    if (sized || moved || (flags & SWP_FRAMECHANGED)) {
        RecalcClient(w);
        if (!(w = W(wnd))) return false;
    }
    // The client counts as moved also when only its offset inside the window changed, as after a
    // frame change.
    bool clientMoved = moved || oldClient.TopLeft() != w->ClientRect.TopLeft();
    bool clientSized =
        oldClient.Width() != w->ClientRect.Width() || oldClient.Height() != w->ClientRect.Height();
    if (!(flags & SWP_NOZORDER)) Restack(w, pos.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW) w->Style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->Style &= ~WS_VISIBLE;
    bool nowVisible = IsWindowVisible(wnd);
    // A top-level window that becomes visible tells its surface whether to show without taking the
    // keyboard.
    if (!w->IsChild() && w->Surface && nowVisible && !wasVisible)
        w->Surface->SetShowsInactive((flags & SWP_NOACTIVATE) || (w->ExStyle & WS_EX_NOACTIVATE));
    if (!w->IsChild()) SyncSurface(w);
    RestackSurfaces();
    FollowNativeChildren(w);

    if (!(flags & SWP_NOREDRAW)) {
        TWindow* parent = w->IsChild() ? w->Parent : nullptr;
        // For a top-level window parent is null here. The old area is exposed when the window was
        // visible and then hid, moved, resized or changed z-order.
        if (wasVisible && (!nowVisible || moved || sized || !(flags & SWP_NOZORDER)))
            ExposeScreenArea(parent, oldScreen);
        // A top-level window that only moved is not invalidated; a child that moves or is
        // restacked is.
        if (nowVisible && (!wasVisible || sized || (flags & SWP_FRAMECHANGED) || (moved && parent)))
            InvalidateWhole(w, true, true);
        else if (nowVisible && !(flags & SWP_NOZORDER) && parent)
            InvalidateWhole(w, true, true);
    }

    // WM_WINDOWPOSCHANGED reports what actually happened: a call to the same place and size
    // arrives with SWP_NOMOVE and SWP_NOSIZE set, and with the final rect.
    if (!moved && !clientMoved) pos.flags |= SWP_NOMOVE;
    if (!sized && !clientSized) pos.flags |= SWP_NOSIZE;
    pos.x = w->WindowRect.Left;
    pos.y = w->WindowRect.Top;
    pos.cx = w->WindowRect.Width();
    pos.cy = w->WindowRect.Height();

    // Only a top-level window that was just shown is activated, and only when neither the flags
    // nor its extended style forbid it and it is not minimized.
    if (!w->IsChild() && nowVisible && !wasVisible && !(flags & SWP_NOACTIVATE) &&
        !(w->ExStyle & WS_EX_NOACTIVATE) && w->ShowState != TShowState::ssMinimized)
        ActivateWindow(wnd, WA_ACTIVE);
    // Hiding hands activation on and drops input state. The window is looked up again before each
    // step because each can send messages.
    if (wasVisible && !nowVisible) {
        if (TWindow* hw = W(wnd)) ActivateNextAfter(hw);
        if (TWindow* hw = W(wnd)) ForgetInputState(hw);
    }
    if (!W(wnd)) return true;
    SendMessage(wnd, WM_WINDOWPOSCHANGED, 0, PtrToLParam(&pos));
    return true;
}

// Never changes z-order or activation; repaint false skips the redraw.
bool MoveWindow(HWND wnd, int x, int y, int width, int height, bool repaint) {
    return SetWindowPos(wnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

// Starts from the work area of the nearest monitor and lets the WM_GETMINMAXINFO handler change
// the position and size. A work area of (0,0)-(1920,1040) gives Bounds(0,0,1920,1040) when the
// handler leaves it alone.
TRect MaximizedRect(TWindow* w) {
    TMonitorInfo mi;
    GetMonitorInfo(MonitorFromWindow(w->Handle, MONITOR_DEFAULTTONEAREST), mi);
    TMinMaxInfo mm;
    mm.ptMaxPosition = mi.rcWork.TopLeft();
    mm.ptMaxSize = {mi.rcWork.Width(), mi.rcWork.Height()};
    mm.ptMinTrackSize = {0, 0};
    mm.ptMaxTrackSize = {INT32_MAX / 2, INT32_MAX / 2};
    SendMessage(w->Handle, WM_GETMINMAXINFO, 0, PtrToLParam(&mm));
    return Bounds(mm.ptMaxPosition.X, mm.ptMaxPosition.Y, mm.ptMaxSize.X, mm.ptMaxSize.Y);
}

void SendSizeState(HWND wnd, WPARAM kind) {
    if (TWindow* w = W(wnd))
        SendMessage(wnd, WM_SIZE, kind, MakeLParam(w->ClientRect.Width(), w->ClientRect.Height()));
}

} // namespace

// Returns whether the window's own visible flag was set before the call.
bool ShowWindow(HWND wnd, int cmd) {
    TWindow* w = W(wnd);
    if (!w) return false;
    bool wasVisible = w->Visible();
    const uint32_t keep = SWP_NOMOVE | SWP_NOSIZE;
    switch (cmd) {
    case SW_HIDE:
        if (wasVisible) {
            SendMessage(wnd, WM_SHOWWINDOW, 0);
            SetWindowPos(wnd, nullptr, 0, 0, 0, 0, keep | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // Restoring from minimized or maximized puts back RestoreRect and shows the window even if
        // it was hidden. A window already in the normal state falls through to the plain show
        // path.
        if (w->ShowState != TShowState::ssNormal) {
            TRect r = w->RestoreRect;
            const bool wasMinimized = (w->Style & WS_MINIMIZE) != 0;
            w->ShowState = TShowState::ssNormal;
            w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            if (!wasVisible) SendMessage(wnd, WM_SHOWWINDOW, 1);
            SetWindowPos(wnd, nullptr, r.Left, r.Top, r.Width(), r.Height(),
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            // A window given back from the task bar is the one the user
            // works in again: active, its focused control with it.
            if ((w = W(wnd)) != nullptr && wasMinimized && !w->IsChild() && w->Enabled() &&
                !(w->ExStyle & WS_EX_NOACTIVATE))
                ActivateWindow(wnd, WA_ACTIVE);
            SendSizeState(wnd, SIZE_RESTORED);
            break;
        }
        [[fallthrough]];
    // A hidden window gets WM_SHOWWINDOW and is shown in place. SW_SHOWNA and SW_SHOWNOACTIVATE
    // also keep its z-order and the active window. An already visible top-level window is only
    // activated by SW_SHOW or SW_SHOWNORMAL.
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        if (!wasVisible) {
            SendMessage(wnd, WM_SHOWWINDOW, 1);
            uint32_t f = keep | SWP_SHOWWINDOW;
            if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) f |= SWP_NOACTIVATE | SWP_NOZORDER;
            SetWindowPos(wnd, nullptr, 0, 0, 0, 0, f);
        } else if (cmd == SW_SHOW || cmd == SW_SHOWNORMAL) {
            if (!w->IsChild() && !(w->ExStyle & WS_EX_NOACTIVATE)) ActivateWindow(wnd, WA_ACTIVE);
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (w->ShowState != TShowState::ssMinimized) {
            // RestoreRect is saved only from the normal state, so a maximized window that is
            // minimized later still restores to its size from before it was maximized.
            if (w->ShowState == TShowState::ssNormal) w->RestoreRect = w->WindowRect;
            w->ShowState = TShowState::ssMinimized;
            // Minimizing sets the style directly instead of calling SetWindowPos, so WindowRect
            // stays as it was. All three commands move activation on.
            w->Style = (w->Style & ~WS_MAXIMIZE) | WS_MINIMIZE | WS_VISIBLE;
            if (!wasVisible) SendMessage(wnd, WM_SHOWWINDOW, 1);
            if ((w = W(wnd)) != nullptr) {
                SyncSurface(w);
                RestackSurfaces();
                FollowNativeChildren(w);
                ActivateNextAfter(w);
                SendSizeState(wnd, SIZE_MINIMIZED);
            }
        }
        break;
    case SW_MAXIMIZE:
        if (w->ShowState != TShowState::ssMaximized) {
            if (w->ShowState == TShowState::ssNormal) w->RestoreRect = w->WindowRect;
            w->ShowState = TShowState::ssMaximized;
            w->Style = (w->Style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            // The maximized rect is computed before WM_SHOWWINDOW. A top-level window is always
            // activated afterwards, whatever the window's extended style.
            TRect r = MaximizedRect(w);
            if (!wasVisible) SendMessage(wnd, WM_SHOWWINDOW, 1);
            SetWindowPos(wnd, nullptr, r.Left, r.Top, r.Width(), r.Height(),
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            if ((w = W(wnd)) != nullptr && !w->IsChild()) ActivateWindow(wnd, WA_ACTIVE);
            SendSizeState(wnd, SIZE_MAXIMIZED);
        }
        break;
    }
    return wasVisible;
}

// IsIconic and IsZoomed read ShowState, not the style bits.
bool IsIconic(HWND wnd) {
    TWindow* w = W(wnd);
    return w && w->ShowState == TShowState::ssMinimized;
}

bool IsZoomed(HWND wnd) {
    TWindow* w = W(wnd);
    return w && w->ShowState == TShowState::ssMaximized;
}

// Raises the window without moving, sizing or activating it.
bool BringWindowToTop(HWND wnd) {
    return SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Raises w, then raises each visible window that w directly owns, in reverse list order, so they
// end above w in their former order. For example, [O1, O2, W] becomes [W, O1, O2], then [O2, W,
// O1], then [O1, O2, W]. Hidden owned windows stay where they were.
void BringTopLevelToTop(TWindow* w) {
    HWND wnd = w->Handle;
    Restack(w, HWND_TOP);
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    for (TWindow* t : WS().TopLevels())
        if (t->Owner == w && t->Visible()) owned.push_back(t->Handle);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (TWindow* o = W(*it)) Restack(o, HWND_TOP);
    (void)wnd;
    RestackSurfaces();
}
