/*
 * Resize handles for the layered border windows. LayerBorderHitMode finds which edge or corner a
 * screen point on a given strip would size, from the form's bounds and the handle widths.
 * LayerBorderDragBounds turns the distance dragged since the press into new form bounds within the
 * size limits. Each TlxFormLayerWindow is a layered popup that never activates itself. A left
 * press on a handle records the mode, the press point and the starting bounds. Moves that follow
 * resize the form through SetBounds, between the component's BeginBorderResize and EndBorderResize
 * calls.
 */
#include "skin/windows/TlxFormLayerWindow.h"

#include "platform/vcl/TCustomForm.h"
#include "platform/win/WinApi.h"
#include "skin/engine/SkinData.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>

namespace {

bool Inside(TPoint P, int L, int T, int R, int B) {
    // Half-open on both axes: the right and bottom coordinates are excluded.
    return P.X >= L && P.X < R && P.Y >= T && P.Y < B;
}

// Beside the form, below its top or above its bottom: the side handles.
TlxFormLayerBorderHit SideHit(TPoint C, const TRect& F, const TRect& S) {
    // The left band ends just before the form's left edge. The right band starts just after the
    // form's right edge and includes F.Right + S.Right.
    if (F.Left - S.Left <= C.X && C.X < F.Left) return lxflhLeft;
    if (F.Right < C.X && C.X <= F.Right + S.Right) return lxflhRight;
    return lxflhNone;
}

int ClampSize(int V, int Min, int Max) {
    return std::min(std::max(V, Min), Max);
}

} // namespace

TlxFormLayerBorderHit LayerBorderHitMode(TlxFormLayerBorderType Type, TPoint C, const TRect& F,
                                         const TRect& S) {
    const int FL = F.Left, FT = F.Top, FR = F.Right, FB = F.Bottom;
    switch (Type) {
    case lxflLeft:
        // The whole left strip, from the left handle's outer edge inwards, sizes the left edge.
        return C.X >= FL - S.Left ? lxflhLeft : lxflhNone;
    case lxflRight:
        return C.X <= FR + S.Right ? lxflhRight : lxflhNone;
    case lxflTop:
        // Corners reach 3 pixels into the form on both axes. Example: form (100,100,500,400) with
        // 8-pixel handles makes the top-left corner (92,92)..(103,103), so (95,101) is TopLeft.
        if (Inside(C, FL - S.Left, FT - S.Top, FL + 3, FT + 3)) return lxflhTopLeft;
        if (Inside(C, FL, FT - S.Top, FR, FT)) return lxflhTop;
        if (Inside(C, FR - 3, FT - S.Top, FR + S.Right, FT + 3)) return lxflhTopRight;
        // Points on the top strip below the form's top edge fall back to the side bands.
        return C.Y > FT ? SideHit(C, F, S) : lxflhNone;
    case lxflBottom:
        if (Inside(C, FL - S.Left, FB - 3, FL + 3, FB + S.Bottom)) return lxflhBottomLeft;
        if (Inside(C, FL, FB, FR, FB + S.Bottom)) return lxflhBottom;
        if (Inside(C, FR - 3, FB - 3, FR + S.Right, FB + S.Bottom)) return lxflhBottomRight;
        return C.Y < FB ? SideHit(C, F, S) : lxflhNone;
    }
    return lxflhNone;
}

TRect LayerBorderDragBounds(TlxFormLayerBorderHit Mode, const TRect& Start, TPoint Delta, TSize Min,
                            TSize Max) {
    // A corner sets two flags, so both of its edges move.
    const bool left = Mode == lxflhLeft || Mode == lxflhTopLeft || Mode == lxflhBottomLeft;
    const bool right = Mode == lxflhRight || Mode == lxflhTopRight || Mode == lxflhBottomRight;
    const bool top = Mode == lxflhTop || Mode == lxflhTopLeft || Mode == lxflhTopRight;
    const bool bottom = Mode == lxflhBottom || Mode == lxflhBottomLeft || Mode == lxflhBottomRight;
    TRect r = Start;
    // The edge opposite the one dragged stays put and only the size is clamped. Example: a width
    // of 400 dragged left by 50 becomes 450, so Left = Right - 450. With Max.cx 420 it becomes
    // Right - 420 and stops short of the pointer.
    if (left) r.Left = Start.Right - ClampSize(Start.Width() - Delta.X, Min.cx, Max.cx);
    if (right) r.Right = Start.Left + ClampSize(Start.Width() + Delta.X, Min.cx, Max.cx);
    if (top) r.Top = Start.Bottom - ClampSize(Start.Height() - Delta.Y, Min.cy, Max.cy);
    if (bottom) r.Bottom = Start.Top + ClampSize(Start.Height() + Delta.Y, Min.cy, Max.cy);
    return r;
}

TlxFormLayerWindow::TlxFormLayerWindow(TlxFormLayerBorder* AOwner, TCustomForm* AForm,
                                       TlxFormLayerBorderType AType)
    : TCustomControl(AOwner), BorderType(AType), FLayerBorder(AOwner), FForm(AForm) {
    // The window counts as hidden until ShowNoActivate shows it.
    FVisible = false;
}

bool TlxFormLayerWindow::HitTestEnabled() const {
    return FLayerBorder->Data() && FLayerBorder->Data()->HitTestEnable;
}

bool TlxFormLayerWindow::CanResizeForm() const {
    TlxLumivex* c = FLayerBorder->LVX();
    return c && c->CanResizeByBorder();
}

TlxFormLayerBorderHit TlxFormLayerWindow::GetHitMode() const {
    TPoint c;
    if (!GetCursorPos(c)) return lxflhNone;
    // A rectangle is used only to carry the four handle widths, not coordinates.
    const TRect sizes{FLayerBorder->LeftSize, FLayerBorder->TopSize, FLayerBorder->RightSize,
                      FLayerBorder->BottomSize};
    // Uses the form's bounds at the moment of the call, so the hit follows a form already being
    // resized.
    return LayerBorderHitMode(BorderType, c, FForm->BoundsRect(), sizes);
}

void TlxFormLayerWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    // The tool-window style keeps the strip off the taskbar. The layered style is what lets a
    // per-pixel-alpha bitmap be pushed to it.
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_LAYERED;
    const TlxDataSkinLayerFrame* d = FLayerBorder->Data();
    // Without handles the mouse passes through to what lies below.
    if (!d || d->BorderRect.Width() <= 0 || d->BorderRect.Height() <= 0) Params.ExStyle |= WS_EX_TRANSPARENT;
    // A stay-on-top form gets topmost strips, so the strips are not left below it.
    if (FForm->FormStyle() == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
    // Owned by the form: it goes with the form and never stands above
    // another program's windows.
    Params.WndParent = FForm->HandleAllocated() ? FForm->Handle() : nullptr;
}

void TlxFormLayerWindow::ShowNoActivate() {
    // The z-order is left alone here; StackAboveForm places the window afterwards.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FVisible = true;
}

void TlxFormLayerWindow::MoveTo(int X, int Y) {
    if (!HandleAllocated()) return;
    SetWindowPos(WindowHandle(), nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TlxFormLayerWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        // A click never activates the strip. A click on a handle of an inactive form brings the
        // form forward instead.
        Message.Result = MA_NOACTIVATE;
        if (HitTestEnabled()) {
            FHitMode = GetHitMode();
            if (FHitMode != lxflhNone && !FForm->Active() && FForm->HandleAllocated())
                SetForegroundWindow(FForm->Handle());
        }
        return;
    case WM_NCHITTEST:
        // A window created with the transparent style passes hit tests to the window below it.
        if (GetWindowLongPtr(WindowHandle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) {
            Message.Result = HTTRANSPARENT;
            return;
        }
        break;
    }
    TCustomControl::WndProc(Message);
}

void TlxFormLayerWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The handlers may free this window: TKeepAlive keeps it alive through the call, and
    // FreePending stops the rest.
    TKeepAlive keep(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (FreePending() || !HitTestEnabled() || !CanResizeForm() || Button != TMouseButton::mbLeft) return;
    FHitMode = GetHitMode();
    FDown = FHitMode != lxflhNone;
    GetCursorPos(FPressPos);
    // The press point and starting bounds are what every later move is measured from.
    FStartBounds = FForm->BoundsRect();
}

void TlxFormLayerWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive keep(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FreePending()) return;
    // Any button release ends the component's border resize, but only the left button clears
    // FDown.
    if (TlxLumivex* c = FLayerBorder->LVX()) c->EndBorderResize();
    if (Button == TMouseButton::mbLeft) FDown = false;
}

void TlxFormLayerWindow::MouseMove(TShiftState Shift, int X, int Y) {
    TKeepAlive keep(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (FreePending() || !HitTestEnabled()) return;
    if (!CanResizeForm()) {
        FDown = false;
        // With resizing off, the cursor goes back to the default and any drag is dropped.
        if (Cursor() != crDefault) SetCursor(crDefault);
        return;
    }
    TlxLumivex* c = FLayerBorder->LVX();
    if (!FDown) {
        if (c) c->EndBorderResize();
        FHitMode = GetHitMode();
        // Indexed by the hit mode's value, so the order of the table must follow the order of the
        // hit enumeration.
        static constexpr TCursor cursors[] = {crDefault,  crSizeWE,   crSizeNS,   crSizeWE,  crSizeNS,
                                              crSizeNWSE, crSizeNESW, crSizeNESW, crSizeNWSE};
        SetCursor(cursors[FHitMode]);
        return;
    }
    // Measured from the press, so no step is lost and the dragged edge stays
    // under the pointer as far as the size limits let it.
    TPoint now;
    if (!GetCursorPos(now) || !c) return;
    const TRect r =
        LayerBorderDragBounds(FHitMode, FStartBounds, {now.X - FPressPos.X, now.Y - FPressPos.Y},
                              {c->GetMinWidth(), c->GetMinHeight()}, {c->GetMaxWidth(), c->GetMaxHeight()});
    // When the bounds would not change, no resize is begun and the form is not touched.
    if (r == FForm->BoundsRect()) return;
    c->BeginBorderResize();
    FForm->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}
