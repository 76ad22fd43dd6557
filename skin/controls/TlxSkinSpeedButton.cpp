/*
 * The tool button's behaviour outside painting: construction, property setters, the timers and
 * group lookups its shared button state asks for, and the routing of pointer and message events.
 * Pointer and message handlers first run the base class and hand the event to FButton only if the
 * button is not being freed meanwhile, so FButton always sees state the framework has already
 * updated. Most setters store the value and repaint. FFocus is re-placed after parent, bounds,
 * visibility or enabled changes, so its window follows the button.
 */
#include "skin/controls/TlxSkinSpeedButton.h"

#include "platform/vcl/TTimer.h"
#include "platform/vcl/TWinControl.h"

#include <algorithm>

namespace {
// The timer starts disabled, so nothing fires until StartStateTimer enables it; its handler drops
// the sender and calls the given function.
TTimer* NewTimer(TComponent* Owner, std::function<void()> OnTimer) {
    auto* t = new TTimer(Owner);
    t->SetEnabled(false);
    t->OnTimer = [OnTimer = std::move(OnTimer)](TObject*) { OnTimer(); };
    return t;
}
} // namespace

TlxSkinSpeedButton::TlxSkinSpeedButton(TComponent* AOwner)
    : TlxGraphicSkinCustomControl(AOwner), TlxButtonProperties(this, *this, 0) {
    FControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
    SetSkinDataName("toolbutton");
    SetBounds(0, 0, 25, 25);
    // One timer per kind, each reporting its own kind back to FButton, so FTimers is indexed by
    // TTimerKind.
    for (auto kind : {TlxButtonState::MorphTimer, TlxButtonState::AnimateTimer, TlxButtonState::RepeatTimer})
        FTimers[kind] = NewTimer(this, [this, kind] { FButton.TimerFired(kind); });
}

TlxSkinSpeedButton::~TlxSkinSpeedButton() {
    // The menu's callbacks point at this button.
    if (TlxSkinImagesMenu* menu = FSkinImagesMenu.Get())
        menu->OnInternalChange = menu->OnInternalMenuClose = nullptr;
}

// ---- Properties

void TlxSkinSpeedButton::SetParent(TWinControl* AParent) {
    TlxGraphicSkinCustomControl::SetParent(AParent);
    FFocus.Follow();
}

void TlxSkinSpeedButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TlxGraphicSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    FFocus.Follow();
}

void TlxSkinSpeedButton::SetSkinImagesMenu(TlxSkinImagesMenu* Value) {
    // The old menu's callbacks are cleared only when another menu replaces it; assigning the same
    // menu again keeps it and just sets its change handler anew.
    if (TlxSkinImagesMenu* old = FSkinImagesMenu.Get(); old && old != Value)
        old->OnInternalChange = old->OnInternalMenuClose = nullptr;
    FSkinImagesMenu.Set(Value);
    if (Value) Value->OnInternalChange = [this](TObject*) { Invalidate(); };
    Invalidate();
}

void TlxSkinSpeedButton::SetUseImagesMenuImage(bool Value) {
    FUseImagesMenuImage = Value;
    Invalidate();
}

void TlxSkinSpeedButton::SetUseImagesMenuCaption(bool Value) {
    FUseImagesMenuCaption = Value;
    Invalidate();
}

void TlxSkinSpeedButton::SetFlat(bool Value) {
    // Flat also sets transparency, so a later SetTransparent(false) leaves a flat button opaque.
    FFlat = Value;
    SetTransparent(Value);
    Invalidate();
}

void TlxSkinSpeedButton::SetTransparent(bool Value) {
    TControlStyle style = ControlStyle();
    if (Value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TlxSkinSpeedButton::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    // With WidthWithCaption 75 and WidthWithoutCaption 25, turning ShowCaption off sets the width
    // to 25; if either is 0 the width stays and the button only repaints.
    if (FWidthWithCaption > 0 && FWidthWithoutCaption > 0)
        SetWidth(Value ? FWidthWithCaption : FWidthWithoutCaption);
    else
        Invalidate();
}

void TlxSkinSpeedButton::SetUseSkinSize(bool Value) {
    if (FUseSkinSize == Value) return;
    FUseSkinSize = Value;
    // Without a skin or at design time only the flag changes here.
    if (SkinData() && !Designing()) ChangeSkinData();
}

void TlxSkinSpeedButton::SetDrawColorMarker(bool Value) {
    FDrawColorMarker = Value;
    Invalidate();
}

void TlxSkinSpeedButton::SetColorMarkerValue(TColor Value) {
    FColorMarkerValue = Value;
    Invalidate();
}

bool TlxSkinSpeedButton::EffectsOn() const {
    TlxSkinData* sd = SkinData();
    return sd && !sd->Empty && sd->EnableSkinEffects();
}

TlxButtonLook TlxSkinSpeedButton::Look() const {
    // The order decides ties: a button that is down and under the pointer reports Pressed even
    // when disabled, and HotAfterFade means the fade has fully reached the hot face.
    if (ShowsPressed()) return TlxButtonLook::Pressed;
    if (FButton.MouseIn()) return TlxButtonLook::Hot;
    if (Skinned() && MorphOn() && FButton.MorphKf() == 1) return TlxButtonLook::HotAfterFade;
    if (!Enabled()) return TlxButtonLook::Disabled;
    return TlxButtonLook::Normal;
}

void TlxSkinSpeedButton::ButtonClick() {
    // OnClick, else the action.
    TControl::Click();
}

void TlxSkinSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TKeepAlive alive(this);
    // TKeepAlive holds the object across the base call; the action's image is taken only if that
    // call did not start freeing the button.
    TlxGraphicSkinCustomControl::ActionChange(Sender, CheckDefaults);
    if (!FreePending()) TakeActionImage(Sender);
}

// ---- The shared state's timers and group

bool TlxSkinSpeedButton::StartStateTimer(TlxButtonState::TTimerKind Kind, uint32_t Ms) {
    // Disabling first restarts a running timer, so the new interval counts from now; the call
    // always reports success.
    FTimers[Kind]->SetEnabled(false);
    FTimers[Kind]->SetInterval(Ms);
    FTimers[Kind]->SetEnabled(true);
    return true;
}

void TlxSkinSpeedButton::StopStateTimer(TlxButtonState::TTimerKind Kind) {
    FTimers[Kind]->SetEnabled(false);
}

TlxButtonState* TlxSkinSpeedButton::GroupPeer(TControl* Control) {
    // Only other speed buttons can be group peers; any other control gives nullptr.
    auto* other = dynamic_cast<TlxSkinSpeedButton*>(Control);
    return other ? &other->FButton : nullptr;
}

// ---- Pointer

void TlxSkinSpeedButton::MouseEnter() {
    FButton.MouseEnter();
}

void TlxSkinSpeedButton::MouseLeave() {
    FButton.MouseLeave();
}

void TlxSkinSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxGraphicSkinCustomControl::MouseDown(Button, Shift, X, Y);
    // Only the left button reaches FButton.
    if (FreePending() || Button != TMouseButton::mbLeft) return;
    FButton.MouseDown({X, Y});
}

void TlxSkinSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxGraphicSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (FreePending() || Button != TMouseButton::mbLeft) return;
    FButton.MouseUp({X, Y});
}

bool TlxSkinSpeedButton::DialogChar(char32_t Key) {
    // The accelerator fires only for an enabled, visible button on a showing parent; false lets
    // the message go on to the base class.
    if (!IsAccel(Key, Caption()) || !Enabled() || !Visible() || !Parent() || !Parent()->Showing())
        return false;
    ButtonClick();
    return true;
}

void TlxSkinSpeedButton::Dispatch(TMessage& Message) {
    TKeepAlive alive(this);
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        TlxGraphicSkinCustomControl::Dispatch(Message);
        if (FreePending()) return;
        // FButton reacts after the base class has handled these messages.
        FButton.Handled(Message);
        if (Message.Msg == CM_ENABLEDCHANGED) FFocus.Follow();
        return;
    case CM_VISIBLECHANGED:
        TlxGraphicSkinCustomControl::Dispatch(Message);
        if (!FreePending()) FFocus.Follow();
        return;
    case CM_DIALOGCHAR:
        if (DialogChar(static_cast<char32_t>(Message.WParam))) {
            // A result of 1 marks the character as used; an unmatched key breaks out to the base
            // Dispatch below.
            Message.Result = 1;
            return;
        }
        break;
    }
    TlxGraphicSkinCustomControl::Dispatch(Message);
}

// ---- Skin changes

void TlxSkinSpeedButton::ChangeSkinData() {
    // FButton is told before the base reloads the skin and again after GetSkinData has copied the
    // new faces, so this order must stay.
    FButton.SkinChanging();
    TlxGraphicSkinCustomControl::ChangeSkinData();
    GetSkinData();
    FButton.SkinChanged();
}
