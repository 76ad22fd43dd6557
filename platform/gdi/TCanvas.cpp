/*
 * Each method that draws first calls RequiredState, which selects the canvas's pen, brush, font
 * and text colours into the current device context; it returns false when there is no context, and
 * the method then does nothing. Drawing is wrapped in Changing/Changed, so OnChanging and OnChange
 * listeners see each change. The context is either owned by the canvas on a bitmap or handed in
 * from outside. SetHandle, which the destructor also calls, puts stock objects back into a handed
 * context so that it no longer refers to the canvas's objects.
 */
#include "platform/gdi/TCanvas.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TGraphic.h"
#include "platform/gdi/Text.h"

#include <algorithm>

TCanvas::TCanvas() = default;

TCanvas::TCanvas(HDC dc) : FHandle(dc) {}

// The owned context also becomes FHandle. SetHandle skips the stock-object swap for it, and the
// unique_ptr frees it when the canvas is destroyed.
TCanvas::TCanvas(TBitmap* bitmap) : FOwnedDC(std::make_unique<TDeviceContext>(bitmap)) {
    FHandle = FOwnedDC.get();
}

TCanvas::~TCanvas() {
    // Runs before FPen, FBrush and FFont are destroyed, so a handed context is left holding stock
    // objects rather than the canvas's handles.
    SetHandle(nullptr);
}

void TCanvas::SetHandle(HDC dc) {
    // A handed context must not keep our objects after we let go of it.
    if (FHandle && FHandle != FOwnedDC.get()) {
        // Only objects that are still the canvas's own are replaced; anything the caller selected
        // directly stays selected.
        if (FHandle->Pen() == FPen.Handle()) FHandle->SelectObject(GetStockObject(BLACK_PEN));
        if (FHandle->Brush() == FBrush.Handle()) FHandle->SelectObject(GetStockObject(WHITE_BRUSH));
        if (FHandle->Font() == FFont.Handle()) FHandle->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    }
    // The previous context is not freed here; an owned one stays in FOwnedDC until the canvas is
    // destroyed.
    FHandle = dc;
}

// Selects everything again on each call, so changes to the pen, brush or font, and any selections
// made directly through Handle(), are overridden before the next drawing call.
bool TCanvas::RequiredState() {
    if (!FHandle) return false;
    FHandle->SelectObject(FPen.Handle());
    FHandle->SelectObject(FBrush.Handle());
    FHandle->SelectObject(FFont.Handle());
    FHandle->SetTextColor(FFont.Color());
    FHandle->SetBkColor(FBrush.Color());
    FHandle->SetBkMode(FBrush.Style() == bsClear ? TRANSPARENT : OPAQUE);
    return true;
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() const {
    return FHandle ? FHandle->PenPos() : TPoint{};
}

void TCanvas::SetPenPos(TPoint p) {
    if (FHandle) FHandle->MoveTo(p.X, p.Y);
}

TRect TCanvas::ClipRect() const {
    TRect r;
    if (FHandle) FHandle->GetClipBox(r);
    return r;
}

void TCanvas::FillRect(const TRect& r) {
    if (!RequiredState()) return;
    Changing();
    FHandle->FillRect(r, FBrush.Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    if (!RequiredState()) return;
    Changing();
    // Uses the brush colour, not the pen. A clear brush draws nothing, but OnChanging and OnChange
    // still fire.
    if (FBrush.Style() != bsClear) FHandle->FrameRect(r, FBrush.Color());
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (!RequiredState()) return;
    Changing();
    FHandle->Rectangle(left, top, right, bottom);
    Changed();
}

void TCanvas::MoveTo(int x, int y) {
    if (FHandle) FHandle->MoveTo(x, y);
}

void TCanvas::LineTo(int x, int y) {
    if (!RequiredState()) return;
    Changing();
    FHandle->LineTo(x, y);
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    if (!RequiredState()) return;
    Changing();
    FHandle->Polyline(points.data(), int(points.size()));
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points, bool winding) {
    if (!RequiredState()) return;
    Changing();
    FHandle->Polygon(points.data(), int(points.size()), winding);
    Changed();
}

void TCanvas::PolyPolygon(std::span<const TPoint> points, std::span<const int> counts, bool winding) {
    // A negative count counts as zero, matching how the context steps through the points. For
    // example, counts {3, 4} with 6 points give a total of 7 > 6, so the call returns before any
    // state is selected or any event fires.
    size_t total = 0;
    for (int c : counts)
        total += size_t(std::max(c, 0));
    if (total > points.size() || !RequiredState()) return;
    Changing();
    FHandle->PolyPolygon(points.data(), counts.data(), int(counts.size()), winding);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (!RequiredState()) return;
    Changing();
    FHandle->DrawFocusRect(r);
    Changed();
}

TColor TCanvas::Pixels(int x, int y) const {
    // TColor(-1) is the CLR_INVALID value the context returns for pixels outside the visible area.
    return FHandle ? FHandle->GetPixel(x, y) : TColor(-1);
}

// Skips RequiredState because the colour is given explicitly and no pen, brush or font is
// involved.
void TCanvas::SetPixels(int x, int y, TColor c) {
    if (!FHandle) return;
    Changing();
    FHandle->SetPixel(x, y, c);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src) {
    // The source context is used as it is; its objects are not reselected. When dest and src have
    // the same size, StretchBlt copies one to one.
    if (!RequiredState() || !source.FHandle) return;
    Changing();
    FHandle->StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), *source.FHandle, src.Left, src.Top,
                        src.Width(), src.Height(), FCopyMode);
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->Empty() || !RequiredState()) return;
    Changing();
    // Bounds places the graphic at (x, y) at its own width and height.
    graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (!graphic || graphic->Empty() || !RequiredState()) return;
    Changing();
    graphic->Draw(*this, rect);
    Changed();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    if (!RequiredState()) return;
    Changing();
    ::TextOut(FHandle, x, y, text);
    // Leaves the pen position just right of the text, at x plus the text's width.
    FHandle->MoveTo(x + ::GetTextExtent(FHandle, text).cx, y);
    Changed();
}

// With a non-clear brush, ETO_OPAQUE fills r with the background colour set by RequiredState
// before the text is drawn.
void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
    if (!RequiredState()) return;
    Changing();
    ::ExtTextOut(FHandle, x, y, ETO_CLIPPED | (FBrush.Style() != bsClear ? uint32_t(ETO_OPAQUE) : 0u), &r,
                 text);
    Changed();
}

TSize TCanvas::TextExtent(std::string_view text) {
    // Returns a zero size when there is no context, because the font's metrics need one.
    if (!RequiredState()) return {};
    return ::GetTextExtent(FHandle, text);
}
