/*
 * Gives controls their own system windows and manages their children. Each created window is
 * registered in a handle map and gets a message handler that runs WindowProc. While that runs, the
 * next handler is kept in FCallNext so that DefaultHandler can pass messages on. Windows are
 * created parent first and destroyed children first. Children are kept in two lists, windowless
 * then windowed, and are placed by alignment and then by anchors. Windowless children are painted
 * into the parent's DC. Keys are offered to the form as dialog keys, then to the form's preview,
 * then to the control's events.
 */
#include "platform/vcl/TWinControl.h"

#include "platform/base/ScopeGuard.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <map>

namespace {

// A function-local static, so the map exists at its first use. It holds each window made by
// CreateWindowHandle until DestroyHandle erases it.
std::map<HWND, TWinControl*>& HandleMap() {
    static std::map<HWND, TWinControl*> map;
    return map;
}

// A control that snaps its own size can ask for another pass; this many are allowed.
constexpr int MaxAlignPasses = 4;

} // namespace

// Returns nullptr for a window not made here or already destroyed.
TWinControl* TWinControl::FindControl(HWND Wnd) {
    auto& map = HandleMap();
    auto it = map.find(Wnd);
    return it == map.end() ? nullptr : it->second;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Leave the parent while this is still a whole TWinControl.
    if (FParent) FParent->RemoveControl(this);
    // Children go with their parent, windowed and windowless alike.
    while (!FControls.empty() || !FWinControls.empty()) {
        // Takes the last windowed child while any remain, then the last windowless one.
        // RemoveControl drops it from its list before Free, so the loop ends once both lists are
        // empty.
        TControl* child =
            !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
        RemoveControl(child);
        child->Free();
    }
    // Runs after the children are gone, so only this control's own window is left to destroy.
    DestroyHandle();
}

// ---- the window

void TWinControl::CreateParams(TCreateParams& Params) {
    // Builds the creation parameters from the control's fields. WS_CHILD is always set, and
    // FParent->Handle() creates the parent's window first when it has none. With no parent,
    // WndParent stays null and CreateWnd refuses.
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (FVisible) Params.Style |= WS_VISIBLE;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent ? FParent->Handle() : nullptr;
    if (FControlStyle.Contains(csDoubleClicks)) Params.ClassStyle |= CS_DBLCLKS;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // A child style with no parent window cannot be created.
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw EComponentError("Control '" + Name() + "' has no parent window");
    CreateWindowHandle(params);
    // CreateWindowHandle leaves FHandle null on failure, and that is reported here as an error.
    if (!FHandle) throw EOSError("Cannot create a window for '" + Name() + "'");
}

void TWinControl::CreateWindowHandle(const TCreateParams& P) {
    HWND wnd = CreateWindowEx(P.ExStyle, P.WinClassName, P.Caption, P.Style, P.X, P.Y, P.Width, P.Height,
                              P.WndParent, P.ClassStyle);
    if (!wnd) return;
    FHandle = wnd;
    // The map entry lets FindControl turn a window back into this control. FHandlerId is kept so
    // that DestroyHandle can remove the same handler.
    HandleMap()[wnd] = this;
    FHandlerId = PushWindowHandler(
        wnd, [this](HWND w, TMessage& m, const TCallNext& next) { HandleWindowMessage(w, m, next); });
    // The window measured its frame before this control could answer
    // WM_NCCALCSIZE: a control that draws its own frame is asked now.
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::HandleWindowMessage(HWND Wnd, TMessage& Message, const TCallNext& Next) {
    // The handler can be called for another window, such as a child reached through the same
    // chain; those messages go straight on.
    if (Wnd != FHandle) {
        Next(Message);
        return;
    }
    TKeepAlive alive(this);
    // Saved and restored around the call, so a message sent while another is being handled gets
    // its own next handler. DefaultHandler then always calls the innermost one.
    const TCallNext* saved = FCallNext;
    FCallNext = &Next;
    try {
        WindowProc(Message);
    } catch (...) {
        // No exception crosses the window system.
        if (Application) Application->HandleException(this);
    }
    // Restored after a caught exception as well, because the catch does not rethrow.
    FCallNext = saved;
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    {
        // csCreating holds only during CreateWnd; the guard clears it even when CreateWnd throws.
        FControlState.Include(csCreating);
        TScopeGuard created([this] { FControlState.Exclude(csCreating); });
        CreateWnd();
    }
    // Reads the real position back, since the window system may have placed it differently.
    UpdateBounds();
    // Iterates a copy, as creating a child's window can reach code that changes FWinControls.
    for (TWinControl* child : std::vector<TWinControl*>(FWinControls))
        child->CreateHandle();
    Realign();
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // The parent's window must exist first, because CreateParams reads its handle.
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::DestroyChildHandles() {
    for (TWinControl* child : FWinControls)
        child->DestroyHandle();
}

// A no-op without a window. The children's windows go first, so none outlives its parent window.
void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    FControlState.Include(csDestroyingHandle);
    DestroyChildHandles();
    HWND wnd = FHandle;
    // The map entry and FHandle are cleared before DestroyWindow, so FindControl no longer returns
    // this control during destruction. A message for the old window then fails the Wnd != FHandle
    // test.
    HandleMap().erase(wnd);
    FHandle = nullptr;
    // Without a ready window system the window is not destroyed, but the control forgets it all
    // the same.
    if (WindowSystemReady()) {
        // Late messages of the dying window must not reach this object.
        RemoveWindowHandler(wnd, FHandlerId);
        DestroyWindow(wnd);
    }
    FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    // The focused control is noted before destruction. The control objects survive; only their
    // windows are rebuilt.
    TCustomForm* form = GetParentForm(this);
    HWND focus = WindowSystemReady() ? GetFocus() : nullptr;
    TWinControl* focused = FindControl(focus);
    bool hadFocus = focused && (focused == this || ContainsControl(focused));
    DestroyHandle();
    HandleNeeded();
    // Focus is restored only if that control got a window back and can still take focus.
    if (hadFocus && focused->HandleAllocated() && focused->CanFocus()) {
        ::SetFocus(focused->WindowHandle());
        if (form) form->SetFocusedControl(focused);
    }
}

void TWinControl::UpdateBounds() {
    if (!FHandle) return;
    TRect r;
    // The window rect is in screen coordinates. For example, a window at screen (300,200) sized
    // 100x50, in a parent whose client starts at screen (250,150), gets bounds (50,50)-(150,100).
    GetWindowRect(FHandle, r);
    if (FParent && FParent->HandleAllocated()) {
        TPoint tl = r.TopLeft();
        ::ScreenToClient(FParent->WindowHandle(), tl);
        r = {tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height()};
    } else if (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) {
        // A child window of a window that is not our parent control (an MDI
        // child in its client): its bounds are in that window's client.
        HWND parent = ::GetParent(FHandle);
        if (!parent) return;
        TPoint tl = r.TopLeft();
        ::ScreenToClient(parent, tl);
        r = {tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height()};
    }
    // Equal bounds change nothing and trigger no alignment.
    if (r == BoundsRect()) return;
    bool resized = r.Width() != FWidth || r.Height() != FHeight;
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
    UpdateAnchorRules();
    RequestAlign();
    // Only a change of size realigns the children and fires Resize. Resize is held back while
    // loading.
    if (resized) {
        Realign();
        if (!ComponentState().Contains(csLoading)) Resize();
    }
}

// ---- children

int TWinControl::ControlCount() const {
    // Indexes run over the windowless children first, then the windowed ones.
    return static_cast<int>(FControls.size() + FWinControls.size());
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount())
        throw EListError("Control index out of bounds (" + std::to_string(Index) + ")");
    int n = static_cast<int>(FControls.size());
    // With 2 windowless and 3 windowed children, index 3 maps to FWinControls[1].
    return Index < n ? FControls[Index] : FWinControls[Index - n];
}

void TWinControl::InsertControl(TControl* AControl) {
    // FChildChanges counts every insert and removal.
    ++FChildChanges;
    AControl->FParent = this;
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        // A windowed child goes to the end of both the z-order list and the tab list. Its window
        // is made at once if this control already has one.
        FWinControls.push_back(win);
        FTabList.push_back(win);
        if (FHandle) win->HandleNeeded();
    } else {
        FControls.push_back(AControl);
        AControl->Invalidate();
    }
    AControl->UpdateAnchorRules();
    // LParam 1 announces an insert; RemoveControl sends 0.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    // Aligns with the new child first among its equals.
    AlignControl(AControl);
}

void TWinControl::RemoveControl(TControl* AControl) {
    // Does nothing for a control that is not a child of this one.
    if (AControl->FParent != this) return;
    ++FChildChanges;
    // Sent before the child leaves the lists, so handlers can still find it there.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    auto windowed = std::find(FWinControls.begin(), FWinControls.end(), AControl);
    if (windowed != FWinControls.end()) {
        TWinControl* win = *windowed;
        // The form hears of a windowed child's removal before its window is destroyed.
        if (TCustomForm* form = GetParentForm(this)) form->ControlRemoving(win);
        win->DestroyHandle();
        FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), win), FWinControls.end());
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), win), FTabList.end());
    } else {
        AControl->Invalidate();
        FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    }
    // A removed child cannot keep the mouse capture.
    if (GetCaptureControl() == AControl) SetCaptureControl(nullptr);
    AControl->FParent = nullptr;
    // Skipped while this control is being destroyed, since the remaining children are about to go
    // as well.
    if (!ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    // Walks up from Control through its parents. It is true for this control itself and for any
    // descendant.
    for (const TControl* c = Control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

// Pos is in this control's client coordinates, which is the space of the children's BoundsRect.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    auto hit = [&](TControl* c) {
        return c->Visible() && (AllowDisabled || c->Enabled()) && c->BoundsRect().Contains(Pos);
    };
    // Windowed children are tried before windowless ones. Within each list the search runs from
    // the back, which SetZOrder treats as the top.
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    // ControlCount is read on each pass, because a handler may change the children.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        TKeepAlive alive(c);
        c->WindowProc(Message);
        // The first nonzero Result ends the broadcast, so later children never see the message.
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(uint32_t Msg) {
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Perform(Msg);
}

void TWinControl::SetParentComponent(TComponent* Value) {
    TControl::SetParentComponent(Value);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Applies a tab order that SetTabOrder could only remember while the component was loading.
    if (FTabOrderWanted >= 0) SetTabOrder(FTabOrderWanted);
    // Runs an alignment that was deferred during loading.
    if (FAlignPending) Realign();
}

// ---- alignment

void TWinControl::DisableAlign() {
    // Nestable. Each call needs a matching EnableAlign.
    ++FAlignLevel;
}

void TWinControl::EnableAlign() {
    // An extra call at level zero is ignored. The outermost enable realigns only if a request was
    // deferred meanwhile.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
    AlignControl(nullptr);
}

void TWinControl::AlignControl(TControl* AControl) {
    // While disabled, loading or destroying, the request is only recorded for later.
    if (FAlignLevel > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) {
        FAlignPending = true;
        return;
    }
    // A request from inside an alignment pass is not nested; it asks for one more pass instead.
    if (FAligning) {
        // A child changed while being aligned: one more pass after this one.
        FAlignAgain = true;
        return;
    }
    FAligning = true;
    FAlignPending = false;
    TScopeGuard aligned([this] { FAligning = false; });
    // The loop runs at most MaxAlignPasses times in all: after the fourth pass, ++passes gives 4,
    // and the loop stops.
    int passes = 0;
    do {
        FAlignAgain = false;
        TRect r = ClientRect();
        AlignControls(AControl, r);
        // The requesting control gets first place only in the first pass.
        AControl = nullptr;
    } while (FAlignAgain && ++passes < MaxAlignPasses);
}

// The base class uses the whole client area. Subclasses may shrink it for their borders.
void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    AdjustClientRect(Rect);
    // Orders controls nearest their edge first: tops ascending, and for alBottom the bottom edge
    // descending through negation. For example, alTop children at FTop 40 and 10 are placed with
    // the one at 10 first.
    auto key = [](TControl* c, TAlign a) {
        switch (a) {
        case alTop:
            return c->FTop;
        case alBottom:
            return -(c->FTop + c->FHeight);
        case alLeft:
            return c->FLeft;
        case alRight:
            return -(c->FLeft + c->FWidth);
        default:
            return 0;
        }
    };
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        // The control that asked goes first among equals; the rest keep their order.
        std::vector<TControl*> list;
        if (AControl && AControl->FParent == this && AControl->FAlign == a && AControl->FVisible)
            list.push_back(AControl);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c == AControl || c->FAlign != a || !c->FVisible) continue;
            // Inserts before the first control with a larger key, so equal keys keep their list
            // order.
            auto pos =
                std::find_if(list.begin(), list.end(), [&](TControl* o) { return key(c, a) < key(o, a); });
            list.insert(pos, c);
        }
        // Each control takes a strip from the remaining Rect. For a client of 200x100, an alTop
        // child of height 20 gets (0,0,200,20) and Rect.Top becomes 20. An alBottom child of
        // height 30 then gets top 100-30=70. Each alClient child gets all that is left.
        for (TControl* c : list) {
            int l = Rect.Left, t = Rect.Top, w = Rect.Width(), h = Rect.Height();
            switch (a) {
            case alTop:
                h = c->FHeight;
                break;
            case alBottom:
                h = c->FHeight;
                t = Rect.Bottom - h;
                break;
            case alLeft:
                w = c->FWidth;
                break;
            case alRight:
                w = c->FWidth;
                l = Rect.Right - w;
                break;
            default:
                break;
            }
            // Marks the move as coming from alignment, so SetBounds keeps the anchor rules instead
            // of taking new ones.
            c->FAnchorMove = true;
            c->SetBounds(l, t, w, h);
            c->FAnchorMove = false;
            // The control may have kept another size (constraints, a skin):
            // the space it takes is the size it has.
            switch (a) {
            case alTop:
                Rect.Top += c->FHeight;
                break;
            case alBottom:
                Rect.Bottom -= c->FHeight;
                break;
            case alLeft:
                Rect.Left += c->FWidth;
                break;
            case alRight:
                Rect.Right -= c->FWidth;
                break;
            default:
                break;
            }
        }
    }
    // Anchors are applied after alignment, in the client area as it now is.
    AnchorControls();
}

void TWinControl::AnchorControls() {
    TRect client = ClientRect();
    int cw = client.Width(), ch = client.Height();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Skips aligned children, children with no recorded rules, and the default left and top
        // anchors, which never move a control.
        if (c->FAlign != alNone || !c->FAnchorRulesSet || c->FAnchors == TAnchors{akLeft, akTop}) continue;
        // FAnchorParentSize is only changed when the rules are taken anew. A parent size equal to
        // it needs no move.
        if (c->FAnchorParentSize == TSize{cw, ch}) continue;
        int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
        const TRect& g = c->FAnchorGaps;
        bool left = c->FAnchors.Contains(akLeft), right = c->FAnchors.Contains(akRight);
        bool top = c->FAnchors.Contains(akTop), bottom = c->FAnchors.Contains(akBottom);
        // Anchored on both sides, the control stretches and keeps its gaps. Gaps of 10 and 20 in a
        // client 300 wide give l=10, w=270.
        if (left && right) {
            l = g.Left;
            w = cw - g.Right - g.Left;
        } else if (right) {
            l = cw - g.Right - w;
        } else if (!left && c->FAnchorParentSize.cx > 0) {
            l = c->FAnchorCentre.X * cw / c->FAnchorParentSize.cx - w / 2;
        }
        if (top && bottom) {
            t = g.Top;
            h = ch - g.Bottom - g.Top;
        } else if (bottom) {
            t = ch - g.Bottom - h;
        } else if (!top && c->FAnchorParentSize.cy > 0) {
            t = c->FAnchorCentre.Y * ch / c->FAnchorParentSize.cy - h / 2;
        }
        c->FAnchorMove = true;
        c->SetBounds(l, t, w, h);
        c->FAnchorMove = false;
    }
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY) {
    // Alignment is held off so that each SetBounds does not realign the others.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->FLeft + DeltaX, c->FTop + DeltaY, c->FWidth, c->FHeight);
    }
    // The pending flag is cleared so that EnableAlign does not realign and undo the scroll.
    FAlignPending = false;
    EnableAlign();
    Invalidate();
}

// ---- bounds and painting

TRect TWinControl::ClientRect() const {
    TRect r;
    // Falls back to TControl's rect when there is no window or GetClientRect fails.
    if (FHandle && WindowSystemReady() && GetClientRect(FHandle, r)) return r;
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin() const {
    if (FHandle && WindowSystemReady()) {
        TPoint p{0, 0};
        ::ClientToScreen(FHandle, p);
        return p;
    }
    return TControl::ClientOrigin();
}

bool TWinControl::Showing() const {
    // A control without a window is never showing.
    if (FHandle && WindowSystemReady()) return IsWindowVisible(FHandle);
    return false;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes become zero, and then the constraints apply. The no-op test compares the
    // result of both.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    FConstraints.Apply(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHandle && WindowSystemReady())
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // A move made by the program or the user takes new anchor gaps. Moves from alignment or
    // anchoring do not.
    if (!FAnchorMove) UpdateAnchorRules();
    RequestAlign();
    // Only a size change realigns the children; a pure move leaves them where they are.
    if (resized) {
        Realign();
        if (!ComponentState().Contains(csLoading)) Resize();
    }
}

void TWinControl::Invalidate() {
    // Opaque controls skip the background erase, since they paint every pixel themselves.
    if (FHandle && WindowSystemReady()) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (FHandle && WindowSystemReady()) UpdateWindow(FHandle);
}

void TWinControl::SetZOrder(bool TopMost) {
    if (FParent) {
        auto& list = FParent->FWinControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // The list order is the z order, with the back on top. The window is moved to match.
        if (TopMost)
            list.push_back(this);
        else
            list.insert(list.begin(), this);
    }
    if (FHandle && WindowSystemReady())
        SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::PaintWindow(HDC DC) {
    // Passes the DC in WParam, so the default handler draws into it and does not start its own
    // paint.
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t start = 0;
    if (First) {
        auto it = std::find(FControls.begin(), FControls.end(), First);
        // A First that is not one of the windowless children paints nothing.
        if (it == FControls.end()) return;
        start = static_cast<size_t>(it - FControls.begin());
    }
    // A copy, so that painting a child cannot change the list being walked.
    std::vector<TControl*> list(FControls.begin() + static_cast<long>(start), FControls.end());
    for (TControl* c : list) {
        if (!c->FVisible || c->FWidth <= 0 || c->FHeight <= 0) continue;
        if (!RectVisible(DC, c->BoundsRect())) continue;
        // Each child paints with its top-left as the origin and is clipped to its own size.
        // RestoreDC undoes both.
        int saved = SaveDC(DC);
        OffsetViewportOrgEx(DC, c->FLeft, c->FTop, nullptr);
        IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
    }
}

void TWinControl::PaintHandler(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    TPaintStruct ps;
    // A DC in WParam (from PaintTo or a parent's PaintControls) is drawn into directly. Otherwise
    // the update region is painted with BeginPaint and EndPaint.
    bool own = dc == nullptr;
    if (own) {
        dc = BeginPaint(FHandle, ps);
        if (!dc) return;
    }
    if (FControls.empty()) {
        PaintWindow(dc);
    } else {
        int saved = SaveDC(dc);
        // Opaque windowless children paint every pixel of their own: the
        // parent leaves their area alone.
        for (TControl* c : FControls)
            if (c->FVisible && c->FControlStyle.Contains(csOpaque))
                ExcludeClipRect(dc, c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight);
        PaintWindow(dc);
        RestoreDC(dc, saved);
        // Windowless children are painted last, over the window's own drawing and after the clip
        // is restored.
        PaintControls(dc, nullptr);
    }
    if (own) EndPaint(FHandle, ps);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (dc && !FControlStyle.Contains(csOpaque)) {
        HBRUSH brush = CreateSolidBrush(ColorToRGB(FColor));
        FillRect(dc, ClientRect(), brush);
        DeleteObject(brush);
    }
    // Always reports the background as erased, even when an opaque control skips the fill.
    Message.Result = 1;
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
    // csPaintCopy marks a paint into a caller's DC, not the screen, for as long as the copy runs.
    FControlState.Include(csPaintCopy);
    int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, X, Y, nullptr);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    // The same DC goes in WParam, so the paint handlers draw into it instead of calling
    // BeginPaint.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    // Windowed children cover the parent's drawing, lowest first.
    std::vector<TWinControl*> order = FWinControls;
    // With a window, the order comes from the actual child windows, reversed. It keeps those that
    // are this control's children or that have no parent control. Otherwise the FWinControls order
    // is used.
    if (FHandle && WindowSystemReady()) {
        order.clear();
        std::vector<HWND> kids = GetChildWindows(FHandle);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (TWinControl* c = FindControl(*it); c && (c->FParent == this || !c->FParent))
                order.push_back(c);
    }
    for (TWinControl* c : order) {
        if (!c->FVisible) continue;
        // A framed child window of ours that is no child control (an MDI
        // child): its client lies inside its frame.
        TRect client{0, 0, 0, 0};
        if (!c->FParent && c->FHandle && WindowSystemReady()) GetClientRectInWindow(c->FHandle, client);
        // Each child is drawn recursively at its own offset within this DC.
        c->PaintTo(DC, c->FLeft + client.Left, c->FTop + client.Top);
    }
    RestoreDC(DC, saved);
    FControlState.Exclude(csPaintCopy);
}

// ---- focus

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    // Updates the live window's style as well, so the window system's tab navigation agrees.
    if (FHandle && WindowSystemReady()) {
        intptr_t style = GetWindowLongPtr(FHandle, GWL_STYLE);
        SetWindowLongPtr(FHandle, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~intptr_t(WS_TABSTOP)));
    }
}

int TWinControl::TabOrder() const {
    // Returns -1 without a parent or when absent from the parent's tab list.
    if (!FParent) return -1;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    // While loading, the value is also kept so that Loaded can apply it once all siblings exist.
    if (ComponentState().Contains(csLoading)) FTabOrderWanted = Value;
    if (!FParent) return;
    auto& list = FParent->FTabList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The value is clamped to the list without this control. With 3 others, 10 becomes 3 (the end)
    // and -1 becomes 0.
    Value = std::clamp(Value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + Value, this);
}

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    // Every control from this one up to the form must be visible and enabled. The form is judged
    // separately.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    if (form) return form->Visible() && form->Enabled();
    // Without a form, a control with a parent passes on the chain check alone. A top-level control
    // must be visible and enabled itself.
    return FParent != nullptr || (FVisible && FEnabled);
}

bool TWinControl::Focused() const {
    return FHandle && WindowSystemReady() && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    // Inside a form, the form decides focus and the focus bookkeeping.
    if (TCustomForm* form = GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus()) throw EComponentError("Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    // Depth first: each control is followed by all of its descendants, before its next sibling.
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    // When CurControl is not in the list, forward search starts at index 0 and backward search at
    // n-1.
    int start = found == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(found - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[i];
        // Reaching CurControl again means a full lap found nothing. For 4 controls with the
        // current one at index 3, forward search tries 0, 1 and 2, then stops.
        if (c == CurControl) break;
        if (!c->CanFocus()) continue;
        if (CheckTabStop && !c->FTabStop) continue;
        if (CheckParent && CurControl && c->FParent != CurControl->FParent) continue;
        return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // When tab stops are not checked, only siblings of CurControl may receive focus.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

// ---- messages

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // The focus messages keep vsFocused in step. Gaining focus also makes this the form's
        // focused control.
        SetVisualStateItem(vsFocused, true);
        if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
        break;
    case WM_KILLFOCUS:
        SetVisualStateItem(vsFocused, false);
        break;
    case WM_SETCURSOR: {
        UpdateMouseControlFromCursor();
        TPoint p;
        // Only over the client area, and only when the control under the cursor asks for a
        // non-default cursor. Otherwise the message passes on.
        if (LoPart(static_cast<uint64_t>(Message.LParam)) == HTCLIENT && GetCursorPos(p)) {
            TControl* over = FindControlAtScreen(p);
            TCursor cursor = over ? over->Cursor() : crDefault;
            if (cursor != crDefault) {
                ::SetCursor(Screen ? Screen->CursorId(cursor) : IDC_ARROW);
                Message.Result = 1;
                return;
            }
        }
        break;
    }
    case WM_MOUSELEAVE:
        UpdateMouseControlFromCursor();
        break;
    case WM_CAPTURECHANGED:
        WindowCaptureChanged(this, LParamToHwnd(Message.LParam));
        break;
    case WM_MOUSEMOVE:
        // The mouse control is updated only while a real window message is handled, not for a
        // Perform.
        if (FCallNext) UpdateMouseControl(TControl::ClientToScreen(LParamToPoint(Message.LParam)));
        [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // A mouse message taken by a windowless child or a capturing child goes no further.
        if (IsControlMouseMsg(Message)) return;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The form gets the key as a dialog key or shortcut first, and then the key-down handlers.
        if (DialogKeyOffered(Message) || DoKeyDown(Message)) return;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (DoKeyUp(Message)) return;
        break;
    case WM_CHAR: {
        TCustomForm* form = GetParentForm(this);
        // The form's dialog-char handling runs first unless the control asks for all characters.
        if (form && !(Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) &&
            form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
            return;
        if (DoKeyPress(Message)) return;
        break;
    }
    case WM_SYSCHAR:
        if (TCustomForm* form = GetParentForm(this);
            form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
            return;
        break;
    }
    TControl::WndProc(Message);
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    TControl* target = nullptr;
    TControl* capture = GetCaptureControl();
    TPoint p = LParamToPoint(Message.LParam);
    // Capture by another control is honoured only for a direct child. Capture by this control
    // leaves the message to this control.
    if (capture && capture != this) {
        if (capture->FParent != this) return false;
        target = capture;
    } else if (!capture) {
        target = ControlAtPos(p, false);
    }
    if (!target) return false;
    // Converts the point to child coordinates. (50,30) over a child at (40,20) becomes (10,10).
    TMessage forwarded{Message.Msg, Message.WParam, PointToLParam({p.X - target->FLeft, p.Y - target->FTop}),
                       0};
    TKeepAlive alive(target);
    target->WindowProc(forwarded);
    // Copies the child's answer back to the original message.
    Message.Result = forwarded.Result;
    return true;
}

bool TWinControl::DialogKeyOffered(TMessage& Message) {
    auto key = static_cast<uint16_t>(Message.WParam);
    TCustomForm* form = GetParentForm(this);
    // A form shortcut wins over everything else.
    if (form && form->IsShortCut(key, KeyboardStateToShiftState())) return true;
    uint32_t mask = 0;
    switch (key) {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    }
    // Other keys, or keys with no form, are not offered.
    if (!mask || !form) return false;
    // A held key's repeats go where its press went: to the control that
    // claimed it (an open drop-down that Enter closed), or to the form,
    // which goes on moving the focus; Enter and Escape act once.
    const HWND formWnd = form->HandleAllocated() ? form->Handle() : nullptr;
    if (Message.LParam & KEYDATA_WAS_DOWN) {
        // A repeat goes to the control unless the form owns the press. Owned Tab and arrow repeats
        // are sent to the form again; Enter and Escape repeats are swallowed.
        if (!formWnd || KeyPressOwner(key) != formWnd) return false;
        if (mask == DLGC_WANTTAB || mask == DLGC_WANTARROWS) form->Perform(CM_DIALOGKEY, key, Message.LParam);
        return true;
    }
    // The control may claim the key, either through CM_WANTSPECIALKEY or its dialog code.
    if (Perform(CM_WANTSPECIALKEY, key, Message.LParam) != 0) return false;
    if (static_cast<uint32_t>(Perform(WM_GETDLGCODE)) & mask) return false;
    // The press is the form's from here on, wherever its handling moves the
    // focus inside the form.
    const HWND mine = HandleAllocated() ? Handle() : nullptr;
    const bool held = formWnd && mine && KeyPressOwner(key) == mine;
    // Ownership of the press moves to the form before it acts, since its handling may move focus
    // away from this control.
    if (held) SetKeyPressOwner(key, formWnd, true);
    const bool taken = form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0;
    // Handed back when the form did not take the key and still owns it.
    if (!taken && held && KeyPressOwner(key) == formWnd) SetKeyPressOwner(key, mine);
    return taken;
}

bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    // A form with KeyPreview sees the key first and may consume it.
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(Message)) return true;
    auto key = static_cast<uint16_t>(Message.WParam);
    KeyDown(key, KeyboardStateToShiftState());
    // The handlers may change or zero the key. The new value is written back, and zero means
    // consumed.
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(Message)) return true;
    auto key = static_cast<uint16_t>(Message.WParam);
    KeyUp(key, KeyboardStateToShiftState());
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(Message)) return true;
    auto ch = static_cast<char32_t>(Message.WParam);
    KeyPress(ch);
    Message.WParam = ch;
    return ch == 0;
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
    if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
    if (OnDockDrop) OnDockDrop(this, Source, X, Y);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
    bool allow = true;
    if (OnUnDock) OnUnDock(this, Client, NewTarget, allow);
    return allow;
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        PaintHandler(Message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(Message);
        return;
    case WM_WINDOWPOSCHANGED:
        // The bounds first: the WM_SIZE the default handler sends reads them.
        UpdateBounds();
        DefaultHandler(Message);
        return;
    case CM_DIALOGKEY:
        CMDialogKey(Message);
        return;
    case CM_DIALOGCHAR:
        CMDialogChar(Message);
        return;
    case CM_FOCUSCHANGED:
        CMFocusChanged(Message);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        return;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        return;
    case CM_TEXTCHANGED:
        CMTextChanged(Message);
        return;
    case CM_FONTCHANGED:
        CMFontChanged(Message);
        return;
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        return;
    }
    TControl::Dispatch(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
    // Inside a window message, this calls the next handler in the chain.
    if (FCallNext) {
        (*FCallNext)(Message);
        return;
    }
    // Outside one, only system messages reach DefWindowProc; CM_ messages end here.
    if (FHandle && WindowSystemReady() && Message.Msg < CM_BASE) DefWindowProc(FHandle, Message);
}

void TWinControl::CMDialogKey(TMessage& Message) {
    Broadcast(Message);
}

void TWinControl::CMDialogChar(TMessage& Message) {
    Broadcast(Message);
}

void TWinControl::CMFocusChanged(TMessage& Message) {
    // Every control hears of it, whatever the others answer.
    for (int i = 0; i < ControlCount(); ++i) {
        // Each child gets its own copy, so one child's Result cannot stop the rest, unlike
        // Broadcast.
        TMessage copy = Message;
        Controls(i)->WindowProc(copy);
    }
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
    // Applies only when hiding a control that has a window.
    if (FHandle && !FVisible && WindowSystemReady()) {
        // Hiding the focused control (or a parent of it) moves the focus on
        // first, so the old control is exited and the next one entered.
        TWinControl* focused = FindControl(GetFocus());
        TCustomForm* form = GetParentForm(this);
        // Applies only when the focused control is this one or inside it, and not the form itself.
        // Focus goes to the next tab stop, or to the form when there is none.
        if (focused && form && form != this && focused != form &&
            (focused == this || ContainsControl(focused))) {
            if (TWinControl* next = form->FindNextControl(focused, true, true, false))
                next->SetFocus();
            else
                ::SetFocus(form->Handle());
        }
    }
    if (FHandle) {
        ShowWindow(FHandle, FVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
        // The form forgets a hidden control, just as it does on removal.
        if (!FVisible)
            if (TCustomForm* form = GetParentForm(this)) form->ControlRemoving(this);
    } else if (FVisible && FParent && FParent->HandleAllocated()) {
        HandleNeeded();
    }
    (void)Message;
}

void TWinControl::CMEnabledChanged(TMessage&) {
    SetVisualStateItem(vsEnabled, FEnabled);
    // The visual state and the window's enabled state both follow FEnabled.
    if (FHandle) EnableWindow(FHandle, FEnabled);
    Invalidate();
}

void TWinControl::CMTextChanged(TMessage&) {
    if (FHandle) SetWindowText(FHandle, FText);
    Invalidate();
}

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::CMFontChanged(Message);
    // Children hear of the change so that those following the parent's font can update.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    TControl::CMColorChanged(Message);
    // Children are told in the same way for the parent's color.
    NotifyControls(CM_PARENTCOLORCHANGED);
}
