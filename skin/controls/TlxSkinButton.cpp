/*
 * Runs the push button's behaviour. Input, focus and dialog-key handlers turn window messages and
 * key events into calls on FButton, the shared button state, and into FActive. The button also
 * serves as that state's host: it supplies window timers, group peers and pointer callbacks.
 * Timers are the button's own window timers with id kind + 1, and the same mapping starts, stops,
 * dispatches and kills them. Handlers that can run user code hold a TKeepAlive and check
 * FreePending() before touching the button again. Showing and hiding the glow layer are posted as
 * messages and carried out later in Dispatch.
 */
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/SkinPressableParts.h"

#include "platform/vcl/TCustomForm.h"
#include "skin/controls/SkinControlMessages.h"
#include "skin/engine/TlxLayerManager.h"

#include <algorithm>

TlxSkinButton::TlxSkinButton(TComponent* AOwner)
    : TlxSkinCustomControl(AOwner), TlxButtonProperties(this, *this, -1),
      FLayerManager(std::make_unique<TlxLayerManager>(nullptr)) {
    // Assigns the whole style set, so whatever flags the base constructor set are replaced, not
    // added to.
    FControlStyle = {csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks, csReplicatable};
    SetTabStop(true);
    SetSkinDataName("button");
    SetBounds(0, 0, 75, 25);
}

TlxSkinButton::~TlxSkinButton() {
    // Timers can exist only while a window exists; each kind is killed by id kind + 1, the same
    // numbering StartStateTimer and Dispatch use.
    if (HandleAllocated())
        for (auto kind :
             {TlxButtonState::MorphTimer, TlxButtonState::AnimateTimer, TlxButtonState::RepeatTimer})
            KillTimer(WindowHandle(), kind + 1);
}

// ---- Properties

void TlxSkinButton::SetGroupIndex(int Value) {
    FButton.SetGroupIndex(Value);
    // Leaving a group by setting 0 does not make the button focusable again; SetCanFocused(true)
    // must be called separately.
    if (Value != 0) SetCanFocused(false);
}

void TlxSkinButton::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

void TlxSkinButton::SetDefault(bool Value) {
    FDefault = Value;
    // The flag is stored even without a window; the refresh needs a window and a focusable button.
    if (!HandleAllocated() || !FCanFocused) return;
    // The form performs CM_FOCUSCHANGED with its current active control, so Dispatch runs
    // FocusChanged and recomputes FActive and the hot look under the new default flag.
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TlxSkinButton::SetUseSkinSize(bool Value) {
    // An unchanged value returns before the description is reloaded; at design time the reload is
    // skipped as well.
    if (FUseSkinSize == Value) return;
    FUseSkinSize = Value;
    if (SkinData() && !Designing()) ChangeSkinData();
}

bool TlxSkinButton::LayerVisible() const {
    return FLayerManager->IsVisible;
}

bool TlxSkinButton::EffectsOn() const {
    TlxSkinData* sd = SkinData();
    // False with no skin data, with an empty skin, or when the skin turns effects off.
    return sd && !sd->Empty && sd->EnableSkinEffects();
}

bool TlxSkinButton::ShowsPressed() const {
    // Down alone is not enough. The pointer must be inside, or the button must be focused while
    // the mouse is not held (a space-bar press), or it must belong to a group. Example: a left
    // press dragged outside leaves MouseIn false and MouseHeld true, so a non-group button shows
    // unpressed.
    return FButton.Down() &&
           (FButton.MouseIn() || (FocusedHot() && !FButton.MouseHeld()) || FButton.GroupIndex() != 0);
}

TlxButtonLook TlxSkinButton::Look() const {
    // The order of the checks sets the precedence. Without a disabled image, a disabled button
    // falls through to the looks below.
    if (!Enabled() && Skinned() && !DisabledSkinRect.IsEmpty()) return TlxButtonLook::Disabled;
    if (ShowsPressed()) return TlxButtonLook::Pressed;
    // The focused image is skipped while an animation runs, so the animation frames of the hot
    // face stay visible.
    if (Skinned() && FocusedHot() && !FocusedSkinRect.IsEmpty() && !FButton.Animating())
        return TlxButtonLook::Focused;
    if (FocusedHot() || FButton.MouseIn()) return TlxButtonLook::Hot;
    // HotAfterFade covers a fade that finished at Kf 1 while neither the pointer nor the focus
    // makes the button hot.
    if (Skinned() && MorphOn() && FButton.MorphKf() == 1) return TlxButtonLook::HotAfterFade;
    return TlxButtonLook::Normal;
}

// ---- Clicks

void TlxSkinButton::ButtonClick() {
    // Keeps the object reachable across SetModalResult and OnClick, either of which may lead to
    // freeing.
    TKeepAlive alive(this);
    // Only focusable buttons set the form's modal result; unfocusable ones, group buttons among
    // them, just click.
    if (FCanFocused)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    // OnClick, else the action.
    TControl::Click();
}

void TlxSkinButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::ActionChange(Sender, CheckDefaults);
    // The action's image is taken only if the base handler did not start freeing the button.
    if (!FreePending()) TakeActionImage(Sender);
}

// ---- The shared state's timers and group

bool TlxSkinButton::StartStateTimer(TlxButtonState::TTimerKind Kind, uint32_t Ms) {
    // Returns false without a window, so the shared state learns that the timer did not start.
    if (!HandleAllocated()) return false;
    SetTimer(WindowHandle(), Kind + 1, Ms);
    return true;
}

void TlxSkinButton::StopStateTimer(TlxButtonState::TTimerKind Kind) {
    if (HandleAllocated()) KillTimer(WindowHandle(), Kind + 1);
}

TlxButtonState* TlxSkinButton::GroupPeer(TControl* Control) {
    // Only other skinned push buttons count as group peers; any other control yields null.
    auto* other = dynamic_cast<TlxSkinButton*>(Control);
    return other ? &other->FButton : nullptr;
}

// ---- Pointer

void TlxSkinButton::PointerEntered() {
    FButton.MouseEnter();
    // Posting defers ShowLayer to the WM_SHOWLAYER case of Dispatch.
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_SHOWLAYER);
}

void TlxSkinButton::PointerLeft() {
    // The form's active default button keeps its hot look.
    if (!FButton.MouseLeave(FCanFocused && FDefault && FActive && !Focused())) Invalidate();
    // The hide request is posted even when the hot look is kept.
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_HIDELAYER);
}

void TlxSkinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // The base handler runs first and may free the button; only left presses then reach the shared
    // state, with the local point.
    TlxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (FreePending() || Button != TMouseButton::mbLeft) return;
    FButton.MouseDown({X, Y});
}

void TlxSkinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    if (Button == TMouseButton::mbLeft) {
        // The shared state sees the left release first, since it may click and free the button.
        FButton.MouseUp({X, Y});
        if (FreePending()) return;
    }
    // The base handler, with OnMouseUp, runs only while the window still exists and is visible.
    if (HandleAllocated() && Visible()) TlxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- Keyboard and focus

void TlxSkinButton::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::KeyDown(Key, Shift);
    // Keyboard clicking needs a focusable button with SpaceSupport on.
    if (FreePending() || !FCanFocused || !FSpaceSupport) return;
    if (Key == VK_SPACE) {
        // The description is refreshed so HasAnimation reads current data; a running animation is
        // stopped, then the button goes down.
        GetSkinData();
        if (HasAnimation()) FButton.StopAnimate();
        SetDown(true);
        // In repeat mode the first click fires at once on key down; otherwise the click waits for
        // KeyUp.
        if (FButton.RepeatMode()) ButtonClick();
    } else if (Key == VK_RETURN) {
        // Enter clicks immediately on key down, with no down look.
        ButtonClick();
    }
}

void TlxSkinButton::KeyUp(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::KeyUp(Key, Shift);
    // Only a press the space bar began ends in a click.
    if (FreePending() || !FCanFocused || !FSpaceSupport || Key != VK_SPACE || !FButton.Down()) return;
    // SetDown(false) comes before ButtonClick, so OnClick runs with the button already up.
    SetDown(false);
    ButtonClick();
}

bool TlxSkinButton::DialogKey(uint16_t Key) {
    const TShiftState shift = KeyboardStateToShiftState();
    // Any Shift, Ctrl or Alt held blocks both keys; for example Ctrl+Enter returns false and the
    // key goes on.
    const bool noShift = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    // Enter counts only for the active button (see FocusChanged), Escape only for a focusable
    // cancel button.
    const bool enter = Key == VK_RETURN && FActive && Enabled();
    const bool escape = Key == VK_ESCAPE && FCancel && FCanFocused;
    if (!(enter || escape) || !noShift || !CanFocus()) return false;
    ButtonClick();
    // True tells Dispatch to set Result 1, marking the key as used.
    return true;
}

bool TlxSkinButton::DialogChar(char32_t Key) {
    // The accelerator must match the caption, and the button must be able to take the focus.
    if (!IsAccel(Key, Caption()) || !CanFocus() || !FCanFocused) return false;
    TKeepAlive alive(this);
    SetFocus();
    // If focusing led to freeing, the character still counts as handled but no click happens.
    if (FreePending()) return true;
    ButtonClick();
    return true;
}

void TlxSkinButton::FocusChanged(TControl* Sender) {
    const bool skinnedButton = dynamic_cast<TlxSkinButton*>(Sender) != nullptr;
    // When focus moves to a skinned button, only that button is active; when it moves to any other
    // control, the default button becomes active. Example: focus to an edit gives FActive =
    // FDefault.
    FActive = skinnedButton ? Sender == this : FDefault;
    // Only a focusable default button other than the newly focused one changes its look.
    if (!FCanFocused || !FDefault || Sender == this) return;
    GetSkinData();
    if (skinnedButton) {
        FButton.SetMouseIn(false);
        // Another skinned button took the focus, so this default button drops its hot look, by a
        // fade or a repaint.
        FButton.MorphOrRepaint();
    } else {
        // The default button looks hot while the focus rests elsewhere.
        FButton.SetMouseIn(true);
        // Kf 1 shows the hot face at once instead of fading towards it.
        if (MorphOn()) FButton.SetMorphKf(1);
        Invalidate();
    }
}

void TlxSkinButton::CreateWnd() {
    TlxSkinCustomControl::CreateWnd();
    // A new window starts with the default button active, before any focus change has been seen.
    FActive = FDefault;
}

void TlxSkinButton::WndProc(TMessage& Message) {
    // A click on a focusable button takes the focus first; the command the
    // focus change may raise is swallowed meanwhile.
    if (FCanFocused && !Designing() && !TakeFocusOnClick(this, Message, FClicksDisabled)) return;
    TlxSkinCustomControl::WndProc(Message);
}

void TlxSkinButton::Dispatch(TMessage& Message) {
    TKeepAlive alive(this);
    switch (Message.Msg) {
    case WM_TIMER:
        switch (Message.WParam) {
        case TlxButtonState::MorphTimer + 1:
        case TlxButtonState::AnimateTimer + 1:
        case TlxButtonState::RepeatTimer + 1:
            // Timer ids map back to kinds by subtracting 1; other timer ids fall through to the
            // base class.
            FButton.TimerFired(static_cast<TlxButtonState::TTimerKind>(Message.WParam - 1));
            return;
        }
        break;
    case WM_SHOWLAYER:
        ShowLayer();
        return;
    case WM_HIDELAYER:
        HideLayer();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        // The shared state reacts after the base class, unless that handler started freeing the
        // button.
        if (!FreePending()) FButton.Handled(Message);
        return;
    case WM_SETFOCUS:
        TlxSkinCustomControl::Dispatch(Message);
        if (!FCanFocused) return;
        GetSkinData();
        // Gaining focus starts the animation towards the hot face (true), then fades or repaints.
        if (HasAnimation()) FButton.StartAnimate(true);
        FButton.MorphOrRepaint();
        return;
    case WM_KILLFOCUS:
        // The shared state hears of the lost focus before the base class handles it.
        FButton.FocusLost();
        TlxSkinCustomControl::Dispatch(Message);
        if (!FCanFocused) return;
        GetSkinData();
        if (HasAnimation()) FButton.StartAnimate(false);
        FButton.MorphOrRepaint();
        return;
    case CM_DIALOGKEY:
        if (DialogKey(static_cast<uint16_t>(Message.WParam))) {
            // Result 1 tells the sender the key was used; otherwise the base class gets the
            // message.
            Message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGCHAR:
        if (DialogChar(static_cast<char32_t>(Message.WParam))) {
            Message.Result = 1;
            return;
        }
        break;
    case CM_FOCUSCHANGED:
        // LParam carries the newly focused control, as SetDefault sends it; the base class still
        // sees the message afterwards.
        FocusChanged(reinterpret_cast<TControl*>(Message.LParam));
        break;
    }
    TlxSkinCustomControl::Dispatch(Message);
}

// ---- Skin changes

void TlxSkinButton::BeforeChangeSkinData() {
    TlxSkinCustomControl::BeforeChangeSkinData();
    // The glow layer is hidden before the description changes, because its pictures and offsets
    // come from the old one.
    HideLayer();
}

void TlxSkinButton::ChangeSkinData() {
    FButton.SkinChanging();
    // Fade progress resets to 0, so no half-finished cross-fade of the old skin is drawn.
    FButton.SetMorphKf(0);
    TlxSkinCustomControl::ChangeSkinData();
    GetSkinData();
    // The shared state is told before and after the base reload, and GetSkinData copies the new
    // faces in between.
    FButton.SkinChanged();
    // A pointer still inside gets its glow layer back, built from the new pictures.
    if (FButton.MouseIn() && HandleAllocated()) PostMessage(WindowHandle(), WM_SHOWLAYER);
}
