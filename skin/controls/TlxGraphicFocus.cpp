/*
 * Implements the tab stop declared in the header. A TGraphicTabStop window is made when TabStop
 * turns on and released when it turns off or the helper is destroyed. Its focus changes invalidate
 * the host, whose painting then calls Paint to draw the rectangle.
 */
#include "skin/controls/TlxGraphicFocus.h"

#include "platform/gdi/TCanvas.h"

TlxGraphicFocus::TlxGraphicFocus(TControl* AHost, std::function<void()> AOnClick)
    : FHost(AHost), FOnClick(std::move(AOnClick)), FStop(AHost) {}

TlxGraphicFocus::~TlxGraphicFocus() {
    // The control is going: its window goes, nothing is repainted.
    if (TGraphicTabStop* stop = FStop.Get()) {
        FStop.Set(nullptr);
        stop->Release();
    }
}

void TlxGraphicFocus::SetTabStop(bool Value) {
    if (Value == TabStop()) return;
    if (!Value) {
        TGraphicTabStop* stop = FStop.Get();
        FStop.Set(nullptr);
        stop->Release();
        // The host repaints, so a focus rectangle drawn earlier goes.
        FHost->Invalidate();
        return;
    }
    auto* stop = new TGraphicTabStop(FHost, [this] {
        if (FOnClick) FOnClick();
    });
    stop->OnFocusChanged = [this] { FHost->Invalidate(); };
    FStop.Set(stop);
    // The new window is placed over the host at once.
    stop->Follow();
}

void TlxGraphicFocus::Follow() {
    if (TGraphicTabStop* stop = FStop.Get()) stop->Follow();
}

void TlxGraphicFocus::Paint(TCanvas& C, int AInset) const {
    if (Focused()) C.DrawFocusRect({AInset, AInset, FHost->Width() - AInset, FHost->Height() - AInset});
}
