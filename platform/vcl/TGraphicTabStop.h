#pragma once

#include "platform/vcl/TWinControl.h"

#include <functional>

// The place of a windowless control in the tab order. A window of no size at
// the control's corner, in the control's parent, takes the keyboard focus in
// the control's stead: OnFocusChanged tells the control when the focus comes
// and goes, so that it shows it, and Space or Enter while it has the focus
// is the control's click, once while the key is held. Follow keeps its
// parent, corner, visibility and enabled state the control's, so a hidden or
// disabled control is no stop.
// The control frees it with Release (its parent may free it first).
class TGraphicTabStop : public TWinControl {
public:
    TGraphicTabStop(TControl* ATarget, std::function<void()> AOnClick);

    TControl* Target() const { return FTarget; }
    void Follow();
    // Forgets the control and goes (once no handler of its own runs).
    void Release();

    std::function<void()> OnFocusChanged;

protected:
    void WndProc(TMessage& Message) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void VisualStateChanged(TVisualState Changed) override;

private:
    TControl* FTarget;
    std::function<void()> FOnClick;
    bool FKeyRepeat = false; // the key-down being handled repeats a held key
};
