/*
 * Gives a windowed control a canvas. During a paint message it draws on that message's device
 * context; outside painting it uses a context taken from the window with GetDC. ReleaseCanvasDC
 * returns that window context before painting, on handle destruction and in the destructor, so no
 * window context outlives its window.
 */
#include "platform/vcl/TCustomControl.h"

#include "platform/base/ScopeGuard.h"
#include "platform/gdi/Gdi.h"

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCustomControl::~TCustomControl() {
    ReleaseCanvasDC();
}

TCanvas* TCustomControl::Canvas() {
    if (!FCanvas.HandleAllocated() && WindowSystemReady()) {
        FCanvasWnd = Handle();
        FCanvasDC = GetDC(FCanvasWnd);
        FCanvas.SetHandle(FCanvasDC);
    }
    return &FCanvas;
}

void TCustomControl::ReleaseCanvasDC() {
    if (!FCanvasDC) return;
    FCanvas.SetHandle(nullptr);
    if (WindowSystemReady()) ReleaseDC(FCanvasWnd, FCanvasDC);
    FCanvasDC = nullptr;
    FCanvasWnd = nullptr;
}

void TCustomControl::PaintWindow(HDC DC) {
    ReleaseCanvasDC();
    int saved = SaveDC(DC);
    // The canvas holds the paint context for the call; Canvas() then makes no
    // window context of its own.
    FCanvas.SetHandle(DC);
    // The guard detaches the canvas and restores the saved context even if Paint throws.
    TScopeGuard release([&] {
        FCanvas.SetHandle(nullptr);
        RestoreDC(DC, saved);
    });
    Paint();
}

void TCustomControl::DestroyHandle() {
    ReleaseCanvasDC();
    TWinControl::DestroyHandle();
}
