/*
 * Provides a window backend with no display, for tests. Each surface keeps its own copy of what
 * was presented, and the backend holds raw pointers to its surfaces, their stack order, one
 * monitor and a clock that is either real or virtual. Surface and backend unlink each other: a
 * surface's destructor calls Forget, and the backend's destructor clears FOwner on the surfaces it
 * leaves behind. Screenshot composites the visible stack over the desktop colour.
 */
#include "platform/backend/headless/THeadlessBackend.h"

#include <algorithm>
#include <chrono>

namespace {

uint64_t RealMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline uint32_t Div255(uint32_t v) {
    // Rounds to the nearest value instead of truncating: Div255(128) is 1, where 128 / 255 gives
    // 0.
    return (v + 127) / 255;
}

} // namespace

THeadlessSurface::THeadlessSurface(THeadlessBackend* owner, HWND wnd, const TSurfaceParams& params)
    : FOwner(owner), FWnd(wnd), FKind(params.Kind), FBounds(params.Bounds), FTitle(params.Title) {}

THeadlessSurface::~THeadlessSurface() {
    if (FOwner) FOwner->Forget(this);
}

void THeadlessSurface::Present(const TBitmap& pixels, const TRect& dirty) {
    // Only the area presented is copied, as a screen would take it: a paint
    // presents each part as it ends, and copying the whole window each time
    // cost a skin switch a copy of it some twenty times over.
    TRect area = dirty;
    // A new size makes the stored picture stale, so the area is emptied and the next step widens
    // it to the whole bitmap.
    if (FPixels.Width() != pixels.Width() || FPixels.Height() != pixels.Height()) {
        FPixels.SetPixelFormat(pf32bit);
        FPixels.SetSize(pixels.Width(), pixels.Height());
        area = TRect{};
    }
    const TRect whole = Rect(0, 0, pixels.Width(), pixels.Height());
    if (IsRectEmpty(area)) area = whole;
    // Clipping the dirty rectangle to the bitmap keeps the scanline copies inside both bitmaps.
    IntersectRect(area, area, whole);
    for (int y = area.Top; y < area.Bottom; ++y)
        std::copy(pixels.ScanLine(y) + area.Left, pixels.ScanLine(y) + area.Right,
                  FPixels.ScanLine(y) + area.Left);
    ++FPresents;
}

void THeadlessSurface::SetLayered(bool layered, Byte constantAlpha, bool perPixel) {
    FLayered = layered;
    FAlpha = constantAlpha;
    FPerPixel = perPixel;
}

void THeadlessSurface::SetShape(const TRegion* shape) {
    if (shape)
        FShape = *shape;
    else
        FShape.reset();
}

THeadlessBackend::THeadlessBackend() : FRealStart(RealMs()) {
    // The one monitor is primary, and its work area leaves 40 pixels free at the bottom.
    FMonitors.push_back({Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 728), true});
}

THeadlessBackend::~THeadlessBackend() {
    // These surfaces outlive the backend; with no owner, their destructors skip Forget.
    for (auto* s : FSurfaces)
        s->FOwner = nullptr;
}

void THeadlessBackend::Forget(THeadlessSurface* s) {
    std::erase(FSurfaces, s);
    std::erase(FStack, s);
    if (FGrab == s) FGrab = nullptr;
}

std::unique_ptr<TBackendSurface> THeadlessBackend::CreateSurface(HWND wnd, const TSurfaceParams& params) {
    auto s = std::make_unique<THeadlessSurface>(this, wnd, params);
    FSurfaces.push_back(s.get());
    return s;
}

void THeadlessBackend::Restack(const std::vector<TBackendSurface*>& topFirst) {
    // Only surfaces this backend created are kept, in the given top-first order; any other pointer
    // is dropped.
    FStack.clear();
    for (auto* b : topFirst)
        for (auto* s : FSurfaces)
            if (s == b) FStack.push_back(s);
}

uint64_t THeadlessBackend::TickCount() {
    // Virtual time is whatever SetTime or AdvanceTime stored; real time counts milliseconds from
    // construction.
    return FVirtual ? FNow.load() : RealMs() - FRealStart;
}

std::vector<THeadlessSurface*> THeadlessBackend::Stack() const {
    std::vector<THeadlessSurface*> out;
    for (auto* s : FStack)
        if (s->Visible()) out.push_back(s);
    return out;
}

THeadlessSurface* THeadlessBackend::SurfaceOf(HWND wnd) const {
    for (auto* s : FSurfaces)
        if (s->Wnd() == wnd) return s;
    return nullptr;
}

TRect THeadlessBackend::ScreenBounds() const {
    TRect all;
    for (auto& m : FMonitors)
        UnionRect(all, all, m.Bounds);
    return all;
}

TBitmap THeadlessBackend::Screenshot() const {
    TRect screen = ScreenBounds();
    TBitmap out;
    out.SetPixelFormat(pf32bit);
    out.SetSize(screen.Width(), screen.Height());
    // Screen areas that no surface covers keep the desktop colour.
    out.Fill(FDesktop);
    auto stack = Stack();
    // Bottom to top; layered pixels are premultiplied here, as a compositor
    // takes them, and laid over what is below.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const THeadlessSurface& s = **it;
        const TBitmap& px = s.Pixels();
        TRect b = s.ScreenBounds();
        for (int y = 0; y < px.Height() && y < b.Height(); ++y) {
            int sy = b.Top + y - screen.Top;
            if (sy < 0 || sy >= out.Height()) continue;
            const uint32_t* src = px.ScanLine(y);
            uint32_t* dst = out.ScanLine(sy);
            for (int x = 0; x < px.Width() && x < b.Width(); ++x) {
                int sx = b.Left + x - screen.Left;
                if (sx < 0 || sx >= out.Width()) continue;
                // The shape is tested in surface coordinates, so pixels outside it leave what is
                // below.
                if (s.Shape() && !s.Shape()->Contains(x, y)) continue;
                uint32_t p = src[x];
                if (!s.Layered()) {
                    // Non-layered surfaces are opaque: their alpha byte is forced to 255.
                    dst[sx] = p | 0xFF000000u;
                    continue;
                }
                uint32_t a = s.ConstantAlpha();
                // Per-pixel alpha scales the constant one: constant 255 with pixel alpha 128 gives
                // Div255(32640) = 128.
                if (s.PerPixelAlpha()) a = Div255(a * (p >> 24));
                uint32_t d = dst[sx];
                auto ch = [&](int shift) {
                    // With a = 128, a source channel of 200 gives 100 and a destination channel of
                    // 100 gives 50, so the result is 150; the min caps sums above 255.
                    uint32_t sc = Div255(((p >> shift) & 0xFF) * a);
                    uint32_t dc = Div255(((d >> shift) & 0xFF) * (255 - a));
                    return std::min<uint32_t>(sc + dc, 255) << shift;
                };
                dst[sx] = 0xFF000000u | ch(16) | ch(8) | ch(0);
            }
        }
    }
    return out;
}

void THeadlessBackend::SetLayeredCapability(bool on) {
    if (FLayered == on) return;
    FLayered = on;
    // Only an actual change, on the backend now in use, raises the notice.
    if (WindowBackend() == this) LayeredCapabilityChanged();
}
