/*
 * Keeps the checked and three-way state of a box that acts as a check box or, with FRadio, a radio
 * button, and turns mouse, key, accelerator and action changes into those states. SetChecked is
 * the hub: it sets FChecked and FState, unchecks checked siblings of the same nonzero group under
 * the same parent, then fires the click through DoClick. Paths that may run user code hold a
 * TKeepAlive and stop once FreePending() reports the control freed.
 */
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/SkinPressableParts.h"

#include "platform/vcl/TCustomAction.h"

TlxSkinCheckRadioBox::TlxSkinCheckRadioBox(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    FControlStyle = {csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks, csReplicatable};
    // The box starts outside the tab order even though FCanFocused starts true; SetCanFocused is
    // what ties TabStop to it.
    SetTabStop(false);
    SetSkinDataName("checkbox");
    SetBounds(0, 0, 150, 25);
}

bool TlxSkinCheckRadioBox::DoClick() {
    TKeepAlive alive(this);
    // Skipped while FFollowingAction is set, so copying an action's Checked does not execute that
    // action again.
    if (!FFollowingAction) TControl::Click();
    return !FreePending();
}

void TlxSkinCheckRadioBox::ActionChange(TObject* Sender, bool CheckDefaults) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // A Sender that is not a TCustomAction gets only the base handling; with CheckDefaults a box
    // already checked keeps its state.
    if (!action || FreePending() || (CheckDefaults && FChecked)) return;
    // An action that runs when its Checked changes must not run again here.
    FFollowingAction = true;
    SetChecked(action->Checked());
    FFollowingAction = false;
}

void TlxSkinCheckRadioBox::SetChecked(bool Value) {
    TKeepAlive alive(this);
    FChecked = Value;
    // A grayed box unchecked from code stays grayed.
    if (Value || FState == cbChecked) FState = Value ? cbChecked : cbUnchecked;
    Invalidate();
    // Only checking sweeps the group. Each sibling's own SetChecked(false) may fire its click and
    // free this control, hence the check after each one.
    if (Value && FGroupIndex != 0 && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TlxSkinCheckRadioBox*>(Parent()->Controls(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex && other->FChecked) {
                other->SetChecked(false);
                if (FreePending()) return;
            }
        }
    // A radio button being unchecked, as by a sibling's sweep, fires no click; a check box clicks
    // on both changes.
    if (!FRadio || FChecked) DoClick();
}

void TlxSkinCheckRadioBox::SetState(TCheckBoxState Value) {
    FState = Value;
    FChecked = Value == cbChecked;
    Invalidate();
    DoClick();
}

void TlxSkinCheckRadioBox::Toggle() {
    if (!FRadio)
        SetChecked(!FChecked);
    else if (!FChecked)
        SetChecked(true);
}

void TlxSkinCheckRadioBox::SetRadio(bool Value) {
    FRadio = Value;
    // While loading, the stored skin name and group index are kept as read.
    if (Designing() && !ComponentState().Contains(csLoading)) {
        SetSkinDataName(Value ? "radiobox" : "checkbox");
        FGroupIndex = Value ? 1 : 0;
    }
    Invalidate();
}

void TlxSkinCheckRadioBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    Invalidate();
}

void TlxSkinCheckRadioBox::SetFlat(bool Value) {
    FFlat = Value;
    if (SkinData() && !Designing()) ChangeSkinData();
    Invalidate();
}

void TlxSkinCheckRadioBox::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    if (FFlat) Invalidate();
}

void TlxSkinCheckRadioBox::SetImages(TCustomImageList* Value) {
    if (FImages.Set(Value)) Invalidate();
}

void TlxSkinCheckRadioBox::SetImageIndex(int Value) {
    FImageIndex = Value;
    Invalidate();
}

void TlxSkinCheckRadioBox::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

void TlxSkinCheckRadioBox::ChangeSkinData() {
    if (FFlat) {
        // The flat look keeps any size.
        GetSkinData();
        Invalidate();
        return;
    }
    TlxSkinCustomControl::ChangeSkinData();
}

void TlxSkinCheckRadioBox::CheckParentBackground() {
    if (FFlat) Invalidate();
}

// ---- Input

void TlxSkinCheckRadioBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Setting the hover here lets a press that arrived without a mouse-enter still pass MouseUp's
    // FButton.MouseIn() test.
    if (!FButton.MouseIn()) {
        FButton.SetMouseIn(true);
        Invalidate();
    }
    TlxSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TlxSkinCheckRadioBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    // A release after the pointer left the control, or of another button, changes nothing.
    if (FreePending() || Button != TMouseButton::mbLeft || !FButton.MouseIn()) return;
    if (!FRadio && FAllowGrayed && FState == cbUnchecked) {
        // An AllowGrayed box cycles unchecked, grayed, checked.
        FState = cbGrayed;
        FChecked = false;
        Invalidate();
        DoClick();
        return;
    }
    Toggle();
}

void TlxSkinCheckRadioBox::KeyUp(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::KeyUp(Key, Shift);
    // Space toggles only a focusable box that currently has the focus.
    if (FreePending() || !FCanFocused || Key != VK_SPACE || !Focused()) return;
    Toggle();
}

void TlxSkinCheckRadioBox::WndProc(TMessage& Message) {
    // A click on a focusable box takes the focus first.
    if (FCanFocused && !Designing() && !TakeFocusOnClick(this, Message, FClicksDisabled)) return;
    TlxSkinCustomControl::WndProc(Message);
}

void TlxSkinCheckRadioBox::Dispatch(TMessage& Message) {
    TKeepAlive alive(this);
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_ENABLEDCHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        if (!FreePending()) FButton.Handled(Message);
        return;
    case CM_DIALOGCHAR:
        // The accelerator acts only on a focusable box: it takes the focus, then toggles, and
        // Result 1 marks the key as used.
        if (FCanFocused && IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
            SetFocus();
            if (FreePending()) return;
            Toggle();
            Message.Result = 1;
            return;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_TEXTCHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case WM_MOVE:
        TlxSkinCustomControl::Dispatch(Message);
        if (FFlat) Invalidate(); // the background behind it changed
        return;
    }
    TlxSkinCustomControl::Dispatch(Message);
}
