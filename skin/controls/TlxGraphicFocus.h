#pragma once

#include "platform/vcl/TComponentRef.h"
#include "platform/vcl/TGraphicTabStop.h"

#include <functional>

class TCanvas;

// A windowless control's place in the tab order as the control keeps it:
// the window that takes the focus for it (TGraphicTabStop), made and freed
// with the TabStop setting and kept in step with the control, and the focus
// rectangle the control draws while it has the focus. Space or Enter then
// runs OnClick.
class TlxGraphicFocus {
public:
    TlxGraphicFocus(TControl* AHost, std::function<void()> AOnClick);
    ~TlxGraphicFocus();
    TlxGraphicFocus(const TlxGraphicFocus&) = delete;
    TlxGraphicFocus& operator=(const TlxGraphicFocus&) = delete;

    bool TabStop() const { return FStop.Get() != nullptr; }
    void SetTabStop(bool Value);
    // The window that takes the focus; nullptr without TabStop.
    TGraphicTabStop* Window() const { return FStop.Get(); }
    bool Focused() const { return FStop && FStop->Focused(); }
    // After the control's parent, bounds, visibility or enabled state changed.
    void Follow();
    // The focus rectangle AInset pixels inside the control, while it has the focus.
    void Paint(TCanvas& C, int AInset) const;

private:
    TControl* FHost;
    std::function<void()> FOnClick;
    TComponentRef<TGraphicTabStop> FStop;
};
