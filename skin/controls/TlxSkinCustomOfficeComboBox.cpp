/*
 * Implements an office combo box: a face with an item area and a drop-down button, plus a popup
 * office list, owned by the box, that holds the items and the selection. The box forwards item
 * data to the popup and hooks its window procedure, so presses inside the popup end in the box's
 * own MouseUp. While the list is open the box drives it from its own mouse moves, its keys and a
 * scroll timer. DropDown sizes and places the popup and remembers FOldItemIndex; CloseUp hides it
 * and then either fires the events or restores that index. CalcRects must run after every size,
 * style or skin change, because painting and hit tests read Button.R and CBItem.R.
 */
#include "skin/controls/TlxSkinCustomOfficeComboBox.h"

#include "platform/sys/TDesktopServices.h"
#include "skin/controls/ComboKeyStep.h"
#include "skin/controls/PopupPlacement.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/engine/DataSkinListControls.h"

#include <algorithm>

namespace {

// Timer id on the box's own window; it drives auto-scrolling while the pointer is held above or
// below the open popup.
constexpr uintptr_t ScrollTimer = 1;
// Period of that timer in milliseconds; each tick moves the popup's highlight by one row.
constexpr uint32_t ScrollMs = 25;

} // namespace

TlxSkinCustomOfficeComboBox::TlxSkinCustomOfficeComboBox(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable};
    SetTabStop(true);
    FDefaultFont.SetName("Arial");
    FDefaultFont.SetHeight(14);
    FDefaultFont.SetColor(clWindowText);
    FDefaultFont.SetStyle({});
    SetFont(FDefaultFont);
    SetSkinDataName("combobox");
    // Held by the box itself, not among its components: it must outlive
    // everything the box's teardown may still send it.
    FListBoxHolder.reset(new TlxPopupOfficeListBox(nullptr));
    FListBox = FListBoxHolder.get();
    FListBox->SetMouseMoveChangeIndex(true);
    FListBox->SetVisible(false);
    // Every message of the popup passes here first.
    FListBoxWindowProc = FListBox->WindowProc;
    FListBox->WindowProc = [this](TMessage& M) { ListBoxWindowProcHook(M); };
    SetBounds(Left(), Top(), 120, 41);
    // Gives Button and CBItem rectangles before the first paint or hit test.
    CalcRects();
}

TlxSkinCustomOfficeComboBox::~TlxSkinCustomOfficeComboBox() {
    // StartTimer never sets the timer without a window, so there is nothing to kill when no handle
    // exists.
    if (HandleAllocated()) KillTimer(WindowHandle(), ScrollTimer);
    // The popup goes first, with its own window procedure back: the hook
    // reaches into this box.
    FListBox->WindowProc = FListBoxWindowProc;
    FListBoxHolder.reset();
}

void TlxSkinCustomOfficeComboBox::Fire(const TNotifyEvent& Event) {
    if (Event) Event(this);
}

void TlxSkinCustomOfficeComboBox::Change() {
    Fire(OnChange);
}

// ---- Properties

void TlxSkinCustomOfficeComboBox::SetItemIndex(int Value) {
    // The popup's SetItemIndex can run the row's OnClick, which may free the box, so the box is
    // kept alive and checked afterwards.
    TKeepAlive alive(this);
    FListBox->SetItemIndex(Value);
    if (FreePending()) return;
    // Reads the index back from the popup rather than using Value, so the box remembers whatever
    // the popup actually holds.
    FOldItemIndex = FListBox->ItemIndex();
    Invalidate();
    // During design or loading the box still repaints, but no events fire.
    if (Designing() || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    Fire(OnClick);
    if (FreePending()) return;
    Change();
}

void TlxSkinCustomOfficeComboBox::SetImages(TCustomImageList* Value) {
    FListBox->SetImages(Value);
    Invalidate();
}

void TlxSkinCustomOfficeComboBox::SetToolButtonStyle(bool Value) {
    if (FToolButtonStyle == Value) return;
    FToolButtonStyle = Value;
    // In tool-button style the whole control is drawn as one button, so sizing from the skin
    // picture is switched off.
    if (Value) FUseSkinSize = false;
    CalcRects();
    Invalidate();
}

void TlxSkinCustomOfficeComboBox::SetUseSkinSize(bool Value) {
    if (FUseSkinSize == Value) return;
    FUseSkinSize = Value;
    ChangeSkinData();
}

void TlxSkinCustomOfficeComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (!Skinned()) Invalidate();
}

void TlxSkinCustomOfficeComboBox::SetDropDownCount(int Value) {
    // Zero is accepted; DropDown then keeps the popup's current height.
    if (Value >= 0) FDropDownCount = Value;
}

void TlxSkinCustomOfficeComboBox::SetShowItemTitle(bool Value) {
    if (FShowItemTitle == Value) return;
    FShowItemTitle = Value;
    Invalidate();
}

void TlxSkinCustomOfficeComboBox::SetShowItemImage(bool Value) {
    if (FShowItemImage == Value) return;
    FShowItemImage = Value;
    Invalidate();
}

void TlxSkinCustomOfficeComboBox::SetShowItemText(bool Value) {
    if (FShowItemText == Value) return;
    FShowItemText = Value;
    Invalidate();
}

void TlxSkinCustomOfficeComboBox::DefaultFontChanged() {
    SetFont(FDefaultFont);
}

// ---- Skin and geometry

const TlxDataSkinComboBox& TlxSkinCustomOfficeComboBox::Skin() const {
    // A shared empty description, so callers can read fields without checking for a missing
    // description.
    static const TlxDataSkinComboBox none("");
    auto* d = dynamic_cast<const TlxDataSkinComboBox*>(Description());
    return d ? *d : none;
}

TRect TlxSkinCustomOfficeComboBox::FocusItemRect() const {
    const TlxDataSkinComboBox& d = Skin();
    return d.FocusItemRect.IsEmpty() ? d.SItemRect : d.FocusItemRect;
}

void TlxSkinCustomOfficeComboBox::CalcSize(int& W, int& H) {
    if (FUseSkinSize) {
        TlxSkinCustomControl::CalcSize(W, H);
        return;
    }
    // Only the width follows the skin's parts; the height is the user's.
    if (!Skinned()) return;
    // A result with no resize mode leaves Sized as it was.
    TlxSkinSize s = CalcSkinSizeFreeWidth(Geometry, W, H);
    if (s.ResizeMode != TlxResizeMode::None) Sized = s;
}

void TlxSkinCustomOfficeComboBox::SetControlRegion() {
    // The base class cuts a region from the skin picture only with UseSkinSize; otherwise the
    // control stays rectangular.
    if (FUseSkinSize) TlxSkinCustomControl::SetControlRegion();
}

void TlxSkinCustomOfficeComboBox::CalcRects() {
    const int w = Width(), h = Height();
    if (!Skinned() || FToolButtonStyle) {
        // The button is a 17 px strip with a 2 px margin on the right. For a 120 x 41 box:
        // Button.R = {101,2,118,39} and CBItem.R = {2,2,100,39}.
        Button.R = {w - 19, 2, w - 2, h - 2};
        CBItem.R = {2, 2, Button.R.Left - 1, h - 2};
        return;
    }
    if (FUseSkinSize) {
        // The face grows as the picture does: the item area is the client and
        // the button goes where its part of the picture goes.
        CBItem.R = CalcSkinSize(Geometry, w, h).NewClRect;
        Button.R = GetNewRect(Skin().ButtonRect);
        return;
    }
    // dw and dh are how far the box exceeds the skin picture. Example: picture 100 wide, RTPt.X
    // 20, box 130 wide gives dw 30.
    const int dw = w - Geometry.SkinRect.Width();
    const int dh = h - Geometry.SkinRect.Height();
    Button.R = Skin().ButtonRect;
    // The button moves right only when it lies in the fixed right part. In the example,
    // ButtonRect.Left 85 >= 100 - 20, so it shifts to 115.
    if (Skin().ButtonRect.Left >= Geometry.SkinRect.Width() - Geometry.RTPt.X) OffsetRect(Button.R, dw, 0);
    CBItem.R = Geometry.ClRect;
    CBItem.R.Right += dw;
    Button.R.Bottom += dh;
    CBItem.R.Bottom += dh;
}

void TlxSkinCustomOfficeComboBox::BoundsSet(bool Changed) {
    TlxSkinCustomControl::BoundsSet(Changed);
    CalcRects();
    Invalidate();
}

void TlxSkinCustomOfficeComboBox::SkinNameChanged() {
    TlxSkinCustomControl::SkinNameChanged();
    CalcRects();
}

void TlxSkinCustomOfficeComboBox::ChangeSkinData() {
    TlxSkinCustomControl::ChangeSkinData();
    CalcRects();
    Invalidate();
    // An unskinned box drops down an unskinned list.
    FListBox->SetSkinDataName(Skinned() ? FListBox->SkinDataName() : std::string());
    FListBox->SetSkinData(SkinData());
    CalcRects();
}

// ---- Opening and closing

TPoint TlxSkinCustomOfficeComboBox::PopupOrigin(int PopupWidth, int PopupHeight) const {
    // The popup's right edge lines up with the box's right edge and its top with the box's bottom,
    // first in parent coordinates, then converted to screen coordinates.
    TPoint p{Left() + Width() - PopupWidth, Top() + Height()};
    if (Parent()) p = Parent()->ClientToScreen(p);
    // The work area of the monitor the box is on (else the primary one).
    const TPoint centre = ClientToScreen({Width() / 2, Height() / 2});
    // Used only when no monitor contains the box's centre and none is primary.
    TRect work{0, 0, 1024, 768};
    bool found = false;
    for (const TDesktopMonitor& m : DesktopServices().Monitors()) {
        // A monitor containing the centre wins and ends the search. The primary monitor is taken
        // meanwhile but leaves found false, so a later containing monitor still replaces it.
        if (m.Bounds.Contains(centre) || (!found && m.Primary)) {
            work = m.WorkArea;
            found = m.Bounds.Contains(centre);
            if (found) break;
        }
    }
    // Inside the work area, as the plain combo box's list.
    return PlacePopup(p, Height(), PopupWidth, PopupHeight, work);
}

void TlxSkinCustomOfficeComboBox::DropDown() {
    // With no items nothing opens and OnDropDown does not fire.
    if (Items()->Count() == 0) return;
    TKeepAlive alive(this);
    WasInLB = false;
    StopTimer();
    Fire(OnDropDown);
    if (FreePending()) return;
    // A ListBoxWidth of zero means the box's own width.
    const int width = FListBoxWidth != 0 ? FListBoxWidth : Width();
    FListBox->OnDrawItem = OnDrawItem;
    FListBox->SetSkinData(SkinData());
    int height = FListBox->Height();
    // Height priority: ListBoxHeight when positive, else DropDownCount rows (for example 7 gives
    // CalcHeight(7)), else the popup's current height.
    if (FListBoxHeight > 0)
        height = FListBoxHeight;
    else if (FDropDownCount > 0)
        height = FListBox->CalcHeight(FDropDownCount);
    FListBox->SetBounds(FListBox->Left(), FListBox->Top(), width, height);
    const TPoint origin = PopupOrigin(width, height);
    // The index the box keeps showing while open, which a cancelled close restores.
    FOldItemIndex = FListBox->ItemIndex();
    // Scrolled to the top for the first row, without telling anyone.
    if (FOldItemIndex == 0 && Items()->Count() > 1) {
        FListBox->SetActiveItem(1);
        FListBox->SetActiveItem(0);
    }
    FDropDown = true;
    if (FToolButtonStyle) Repaint();
    // With an animated fade-in, the press that opened the list no longer counts as held;
    // TrackListMouse sets FLBDown again on a move over the popup.
    if (FAlpha.AlphaBlend && FAlpha.AlphaBlendAnimation) FLBDown = false;
    FListBox->Show(origin, FAlpha);
}

void TlxSkinCustomOfficeComboBox::CloseUp(bool Accept) {
    TKeepAlive alive(this);
    StopTimer();
    // Closing an already closed list does nothing, not even OnCloseUp.
    if (!FListBox->Visible()) return;
    FListBox->Hide();
    const int index = FListBox->ItemIndex();
    // Only an in-range index is committed. FDropDown is cleared first, so handlers see the box
    // closed and showing the new item.
    if (Accept && index >= 0 && index < Items()->Count()) {
        FDropDown = false;
        Invalidate();
        Fire(OnClick);
        if (FreePending()) return;
        Change();
        if (FreePending()) return;
    } else {
        // Cancelling puts the popup back on the remembered row without firing events.
        FListBox->SetActiveItem(FOldItemIndex);
    }
    FDropDown = false;
    Invalidate();
    // OnCloseUp follows every Accept, including one that fell back to restoring because the index
    // was out of range.
    if (Accept) Fire(OnCloseUp);
}

bool TlxSkinCustomOfficeComboBox::CanCancelDropDown() const {
    return FListBox->Visible() && !FMouseIn;
}

// ---- Selection steps

void TlxSkinCustomOfficeComboBox::SelectPageUp(bool Commit) {
    FListBox->FindPageUp();
    if (Commit) SetItemIndex(FListBox->ItemIndex());
}

void TlxSkinCustomOfficeComboBox::SelectPageDown(bool Commit) {
    FListBox->FindPageDown();
    if (Commit) SetItemIndex(FListBox->ItemIndex());
}

void TlxSkinCustomOfficeComboBox::SelectPrior(bool Commit) {
    FListBox->FindUp();
    if (Commit) SetItemIndex(FListBox->ItemIndex());
}

void TlxSkinCustomOfficeComboBox::SelectNext(bool Commit) {
    FListBox->FindDown();
    if (Commit) SetItemIndex(FListBox->ItemIndex());
}

void TlxSkinCustomOfficeComboBox::SelectFirst(bool Commit) {
    FListBox->FindFirst();
    if (Commit) SetItemIndex(FListBox->ItemIndex());
}

void TlxSkinCustomOfficeComboBox::SelectLast(bool Commit) {
    FListBox->FindLast();
    if (Commit) SetItemIndex(FListBox->ItemIndex());
}

// ---- Mouse

void TlxSkinCustomOfficeComboBox::MouseDown(TMouseButton AButton, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseDown(AButton, Shift, X, Y);
    if (FreePending()) return;
    // Taking the focus can run handlers that free the box, hence the check right after.
    if (!Focused() && CanFocus()) SetFocus();
    if (FreePending() || AButton != TMouseButton::mbLeft) return;
    // A press on the button or the item area, or anywhere in tool-button style, toggles the list;
    // a press elsewhere on the box only closes it.
    if (Button.MouseIn || PtInRect(CBItem.R, {X, Y}) || FToolButtonStyle) {
        Button.Down = true;
        Invalidate();
        if (!FListBox->Visible()) {
            WasInLB = false;
            // Marks the press as held, so dragging into the popup and releasing over it accepts
            // the row in MouseUp.
            FLBDown = true;
            DropDown();
        } else {
            CloseUp(false);
        }
    } else if (FListBox->Visible()) {
        CloseUp(false);
    }
}

void TlxSkinCustomOfficeComboBox::MouseMove(TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseMove(Shift, X, Y);
    if (FreePending()) return;
    // While the list is open the box has the mouse, so its moves are passed on to the popup.
    if (FListBox->Visible()) TrackListMouse();
    const bool in = PtInRect(Button.R, {X, Y});
    if (in != Button.MouseIn) {
        Button.MouseIn = in;
        Invalidate();
    }
}

void TlxSkinCustomOfficeComboBox::MouseUp(TMouseButton AButton, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // The release counts only after the pointer has been inside the list: over the visible popup
    // it accepts, elsewhere it cancels.
    if (FLBDown && WasInLB) {
        if (MouseCapture()) SetMouseCapture(false);
        FLBDown = false;
        const TPoint p = ClientToScreen({X, Y});
        CloseUp(FListBox->Visible() && FListBox->BoundsRect().Contains(p));
        if (FreePending()) return;
    } else {
        FLBDown = false;
    }
    TlxSkinCustomControl::MouseUp(AButton, Shift, X, Y);
    if (FreePending()) return;
    if (Button.Down) {
        Button.Down = false;
        Invalidate();
    }
}

void TlxSkinCustomOfficeComboBox::TrackListMouse() {
    TPoint cursor;
    GetCursorPos(cursor);
    // Cursor position relative to the popup's top-left corner.
    const TPoint p{cursor.X - FListBox->Left(), cursor.Y - FListBox->Top()};
    // Auto-scrolling needs a scroll bar and a pointer that has already been in the list.
    const bool canScroll = FListBox->ScrollBar() != nullptr && WasInLB;
    if (p.Y < 0 && canScroll) {
        // The timer restarts only when the direction changes, so moves in the same direction do
        // not keep resetting its period. Mode 1 steps up, mode 2 steps down.
        if (FTimerMode != 1) {
            FTimerMode = 1;
            StartTimer();
        }
    } else if (p.Y > FListBox->Height() && canScroll) {
        if (FTimerMode != 2) {
            FTimerMode = 2;
            StartTimer();
        }
    } else if (p.Y >= 0 && p.Y <= FListBox->Height()) {
        StopTimer();
        // Forwarded as a mouse move so the popup tracks the row under the pointer.
        FListBox->Perform(WM_MOUSEMOVE, 0, PointToLParam(p));
        WasInLB = true;
        // The first move inside after FLBDown was cleared re-arms it, and that move does not yet
        // count as having been in the list.
        if (!FLBDown) {
            FLBDown = true;
            WasInLB = false;
        }
    }
}

void TlxSkinCustomOfficeComboBox::StartTimer() {
    if (!HandleAllocated()) return;
    KillTimer(WindowHandle(), ScrollTimer);
    SetTimer(WindowHandle(), ScrollTimer, ScrollMs);
}

void TlxSkinCustomOfficeComboBox::StopTimer() {
    if (HandleAllocated()) KillTimer(WindowHandle(), ScrollTimer);
    // The mode is reset even when there is no window.
    FTimerMode = 0;
}

void TlxSkinCustomOfficeComboBox::ListBoxWindowProcHook(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // A click in the popup ends in the box's release handling.
        FLBDown = true;
        WasInLB = true;
        SetMouseCapture(true);
        return;
    case WM_LBUTTONUP:
    // The popup never handles other presses or releases itself; selection comes only through the
    // box's MouseUp.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return;
    case WM_MOUSEACTIVATE:
        if (FListBoxWindowProc) FListBoxWindowProc(Message);
        // The popup answers that it must not be activated, so clicking it leaves the form active.
        Message.Result = MA_NOACTIVATE;
        return;
    }
    if (FListBoxWindowProc) FListBoxWindowProc(Message);
}

// ---- Keys, focus and the rest

void TlxSkinCustomOfficeComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::KeyDown(Key, Shift);
    if (FreePending()) return;
    // Steps that open or close the list go to RunListStep with CloseUp and DropDown; when it
    // reports the key handled, nothing else runs.
    const TComboKeyStep step = ComboKeyStep(Key, Shift.Contains(ssAlt), FListBox->Visible());
    if (RunListStep(
            step, [this](bool Accept) { CloseUp(Accept); }, [this] { DropDown(); }))
        return;
    // The remaining steps commit, whether the list is open or closed.
    switch (step) {
    case TComboKeyStep::PageUp:
        SelectPageUp(true);
        break;
    case TComboKeyStep::PageDown:
        SelectPageDown(true);
        break;
    case TComboKeyStep::First:
        SelectFirst(true);
        break;
    case TComboKeyStep::Last:
        SelectLast(true);
        break;
    case TComboKeyStep::Prior:
        SelectPrior(true);
        break;
    case TComboKeyStep::Next:
        SelectNext(true);
        break;
    default:
        break;
    }
}

void TlxSkinCustomOfficeComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
        // The arrows always; Enter and Escape while the list is open.
        if (Message.WParam == VK_UP || Message.WParam == VK_DOWN || Message.WParam == VK_LEFT ||
            Message.WParam == VK_RIGHT ||
            (FListBox->Visible() && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE))) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_GETDLGCODE:
        // Asks the dialog to pass arrow keys to KeyDown instead of moving the focus.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_TIMER:
        // Only the scroll timer is handled here; other timers reach the base class.
        if (Message.WParam == ScrollTimer) {
            TKeepAlive alive(this);
            // Ticks move only the popup's highlight; nothing is committed until the close.
            if (FTimerMode == 1) FListBox->FindUp();
            if (FTimerMode == 2) FListBox->FindDown();
            return;
        }
        break;
    case WM_MOUSEWHEEL: {
        // Unfocused and closed, the wheel scrolls what holds the box.
        if (!Focused() && !FListBox->Visible()) break;
        TKeepAlive alive(this);
        // A non-positive delta moves to the next row, a positive one to the prior row. While open
        // only the popup moves; while closed each step fires OnClick and OnChange.
        const int delta = HiPart(Message.WParam);
        const bool commit = !FListBox->Visible();
        if (delta <= 0)
            SelectNext(commit);
        else
            SelectPrior(commit);
        Message.Result = 1;
        return;
    }
    case WM_SETFOCUS:
        TlxSkinCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case WM_KILLFOCUS: {
        TKeepAlive alive(this);
        TlxSkinCustomControl::Dispatch(Message);
        // Losing the focus cancels an open list.
        if (FListBox->Visible()) CloseUp(false);
        Invalidate();
        return;
    }
    case CM_CANCELMODE: {
        TKeepAlive alive(this);
        TlxSkinCustomControl::Dispatch(Message);
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        // Cancel mode sent by the box, its popup or the popup's scroll bar leaves the list open;
        // from any other control it closes it.
        const bool own = sender == this || sender == FListBox ||
                         (sender && sender == static_cast<TControl*>(FListBox->ScrollBar()));
        if (!own && FListBox->Visible()) CloseUp(false);
        return;
    }
    case CM_ENABLEDCHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        TlxSkinCustomControl::Dispatch(Message);
        // Enter and leave notices from other controls are passed on but do not change the box's
        // hover state.
        if (Message.LParam != reinterpret_cast<LPARAM>(static_cast<TControl*>(this))) return;
        FMouseIn = Message.Msg == CM_MOUSEENTER;
        if (!FMouseIn) Button.MouseIn = false;
        Invalidate();
        return;
    }
    }
    TlxSkinCustomControl::Dispatch(Message);
}
