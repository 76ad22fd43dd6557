/*
 * Gives a windowless control a tab stop through a zero-size window beside it. Follow copies the
 * control's parent, corner, visibility and enabled state; Space or Enter pressed without shift
 * keys calls the click callback, and focus changes call OnFocusChanged. Release drops both
 * callbacks and the control, then frees the window.
 */
#include "platform/vcl/TGraphicTabStop.h"

#include "platform/vcl/VclMessages.h"
#include "platform/win/WinConst.h"

TGraphicTabStop::TGraphicTabStop(TControl* ATarget, std::function<void()> AOnClick)
    : TWinControl(nullptr), FTarget(ATarget), FOnClick(std::move(AOnClick)) {
    SetTabStop(true);
    SetBounds(0, 0, 0, 0);
}

void TGraphicTabStop::Follow() {
    if (!FTarget) return;
    if (Parent() != FTarget->Parent()) SetParent(FTarget->Parent());
    if (Left() != FTarget->Left() || Top() != FTarget->Top())
        SetBounds(FTarget->Left(), FTarget->Top(), 0, 0);
    SetVisible(FTarget->Visible());
    SetEnabled(FTarget->Enabled());
}

void TGraphicTabStop::Release() {
    // Callbacks are cleared first, so nothing reaches the control while or after it is freed.
    FTarget = nullptr;
    FOnClick = nullptr;
    OnFocusChanged = nullptr;
    Free();
}

void TGraphicTabStop::WndProc(TMessage& Message) {
    // Enter is the control's click, not the form's default button's.
    if (Message.Msg == CM_WANTSPECIALKEY && Message.WParam == VK_RETURN) {
        Message.Result = 1;
        return;
    }
    // The key data says whether the key was already down, which is what makes a press a repeat.
    if (Message.Msg == WM_KEYDOWN) FKeyRepeat = (Message.LParam & KEYDATA_WAS_DOWN) != 0;
    TWinControl::WndProc(Message);
}

void TGraphicTabStop::KeyDown(uint16_t& Key, TShiftState Shift) {
    // A KeyDown handler may free this window.
    TKeepAlive alive(this);
    TWinControl::KeyDown(Key, Shift);
    if (FreePending() || (Key != VK_SPACE && Key != VK_RETURN) || !Shift.Empty()) return;
    // The key is consumed whether or not a click follows.
    Key = 0;
    // A held key's auto-repeat clicks no more: its first press did.
    if (!FKeyRepeat && FOnClick) FOnClick();
}

void TGraphicTabStop::VisualStateChanged(TVisualState Changed) {
    if (Changed.Contains(vsFocused) && OnFocusChanged) OnFocusChanged();
}
