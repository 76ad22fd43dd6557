/*
 * Implements a device context's state and drawing on a 32-bit target bitmap. FState holds the
 * viewport origin, clip region, selected objects, colours and pen position; SaveDC stacks it and
 * RestoreDC brings it back, while the target, device origin and system clip lie outside it. Pixels
 * are reached through EffectiveClip, a cached region in bitmap coordinates; Invalidate marks it
 * stale when the target, origin or clip changes, and it is also rebuilt when the target's size
 * differs from the size it was made for. Fills go through FillBitmapRect, which writes RGB and
 * keeps each pixel's alpha byte. Lines are stepped with Bresenham's method through PlotPen, and
 * polygons are filled scanline by scanline.
 */
#include "platform/gdi/TDeviceContext.h"

#include "platform/gdi/TBitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
// Packs the colour as 0x00RRGGBB, with red in bits 16–23, the layout the fill code ORs under the
// preserved alpha byte; for example R=0x12, G=0x34, B=0x56 gives 0x123456.
uint32_t Rgb(TColor c) {
    c = ColorToRGB(c);
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
} // namespace

TDeviceContext::TDeviceContext(TBitmap* target) : FTarget(target) {
    // Reset selects the stock objects, so a new context starts with a pen, brush and font rather
    // than null.
    Reset();
}

void TDeviceContext::SetTarget(TBitmap* target) {
    FTarget = target;
    // The effective clip depends on the target's size, so it is recomputed.
    Invalidate();
}

void TDeviceContext::SetDeviceOrigin(TPoint p) {
    FDeviceOrigin = p;
    // The cached clip is in bitmap coordinates, so moving the device origin shifts it and it must
    // be rebuilt.
    Invalidate();
}

void TDeviceContext::SetSystemClip(const TRegion* region) {
    if (region)
        FSystemClip = *region;
    else
        FSystemClip.reset();
    Invalidate();
}

void TDeviceContext::Reset() {
    FState = State{};
    FState.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    FState.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FState.Font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    FSaved.clear();
    Invalidate();
}

int TDeviceContext::SaveDC() {
    // Pushes a full copy of FState, including the clip region. The result is the new depth, which
    // is the level to pass to RestoreDC.
    FSaved.push_back(FState);
    return int(FSaved.size());
}

bool TDeviceContext::RestoreDC(int level) {
    int n = int(FSaved.size());
    // With 3 saved states, level -1 gives target 3 (the latest) and level 2 gives target 2. Level
    // 0, level -4 (target 0) and level 4 (target 4 > 3) all fail without changing anything.
    int target = level > 0 ? level : n + level + 1; // the level whose state comes back
    if (level == 0 || target < 1 || target > n) return false;
    FState = FSaved[size_t(target - 1)];
    // Drops the restored state and every state above it, so the next SaveDC reuses the same level
    // number.
    FSaved.resize(size_t(target - 1));
    Invalidate();
    return true;
}

void TDeviceContext::SetViewportOrg(TPoint p) {
    // Does not invalidate the cache: the effective clip is in bitmap coordinates and the clip
    // region in device coordinates, so neither depends on the viewport origin.
    FState.ViewportOrg = p;
}

void TDeviceContext::SelectClipRgn(const TRegion* deviceRegion) {
    if (deviceRegion)
        FState.Clip = *deviceRegion;
    else
        FState.Clip.reset();
    Invalidate();
}

// The current clip in device coordinates; without a clip region, the whole target.
TRegion TDeviceContext::ClipInDevice() {
    // Without a region, the whole target is used, moved into device coordinates. For example,
    // origin (100, 50) on an 800×600 target gives (-100, -50, 700, 550). The system clip is left
    // out here and applied in EffectiveClip.
    if (FState.Clip) return *FState.Clip;
    TRect all{0, 0, FTarget ? FTarget->Width() : 0, FTarget ? FTarget->Height() : 0};
    OffsetRect(all, -FDeviceOrigin.X, -FDeviceOrigin.Y);
    return TRegion(all);
}

int TDeviceContext::ExtSelectClipRgn(const TRegion* deviceRegion, int mode) {
    if (mode == RGN_COPY) {
        SelectClipRgn(deviceRegion);
    } else {
        // Every mode except RGN_COPY needs a region; a null region gives RGN_ERROR with the clip
        // unchanged. RGN_COPY with null removes the clip instead.
        if (!deviceRegion) return RGN_ERROR;
        // Combining with the whole target when there is no clip means, for example, that RGN_DIFF
        // on an unclipped context leaves everything except the given region.
        TRegion cur = ClipInDevice();
        switch (mode) {
        case RGN_AND:
            FState.Clip = cur.Intersect(*deviceRegion);
            break;
        case RGN_OR:
            FState.Clip = cur.Union(*deviceRegion);
            break;
        case RGN_XOR:
            FState.Clip = cur.Xor(*deviceRegion);
            break;
        case RGN_DIFF:
            FState.Clip = cur.Subtract(*deviceRegion);
            break;
        default:
            return RGN_ERROR;
        }
        Invalidate();
    }
    // Reports the kind of the effective clip, after the cut to the bitmap and the system clip, not
    // the kind of the region alone.
    return RegionKind(EffectiveClip());
}

int TDeviceContext::IntersectClipRect(const TRect& logical) {
    TRect r = logical;
    // Logical to device coordinates needs only the viewport origin, because clip regions are kept
    // relative to the device origin.
    OffsetRect(r, FState.ViewportOrg.X, FState.ViewportOrg.Y);
    TRegion rr(r);
    return ExtSelectClipRgn(&rr, RGN_AND);
}

int TDeviceContext::ExcludeClipRect(const TRect& logical) {
    TRect r = logical;
    OffsetRect(r, FState.ViewportOrg.X, FState.ViewportOrg.Y);
    TRegion rr(r);
    return ExtSelectClipRgn(&rr, RGN_DIFF);
}

int TDeviceContext::OffsetClipRgn(int dx, int dy) {
    // Without a clip region this does nothing. dx and dy are in device units.
    if (FState.Clip) {
        FState.Clip->Offset(dx, dy);
        Invalidate();
    }
    return RegionKind(EffectiveClip());
}

const TRegion& TDeviceContext::EffectiveClip() {
    TRect all{0, 0, FTarget ? FTarget->Width() : 0, FTarget ? FTarget->Height() : 0};
    // The cache is reused only while it is valid and the target's size is unchanged, which also
    // catches a target that was resized without telling the context.
    if (FClipValid && FClipW == all.Right && FClipH == all.Bottom) return FEffective;
    FClipW = all.Right;
    FClipH = all.Bottom;
    if (FState.Clip) {
        TRegion c = *FState.Clip;
        // Moves the clip from device to bitmap coordinates, then cuts it to the target.
        c.Offset(FDeviceOrigin.X, FDeviceOrigin.Y);
        FEffective = c.Intersect(all);
    } else {
        FEffective = TRegion(all);
    }
    // The system clip is already in bitmap coordinates, so it is intersected without an offset.
    if (FSystemClip) FEffective = FEffective.Intersect(*FSystemClip);
    FClipValid = true;
    return FEffective;
}

int TDeviceContext::GetClipBox(TRect& logical) {
    const TRegion& e = EffectiveClip();
    logical = e.Bounds();
    // The bounds are computed in bitmap coordinates and moved back by the full logical-to-bitmap
    // offset; an empty region's bounds are left as they are.
    if (!e.IsEmpty()) {
        TPoint o = LogicalToBitmap(TPoint{0, 0});
        OffsetRect(logical, -o.X, -o.Y);
    }
    return RegionKind(e);
}

bool TDeviceContext::RectVisible(const TRect& logical) {
    return EffectiveClip().Intersects(LogicalToBitmap(logical));
}

bool TDeviceContext::PtVisible(TPoint logical) {
    return EffectiveClip().Contains(LogicalToBitmap(logical));
}

HGDIOBJ TDeviceContext::SelectObject(HGDIOBJ obj) {
    // A null object returns null and changes nothing. A region is copied in as the clip and
    // returns null rather than the previous object.
    if (!obj) return nullptr;
    HGDIOBJ old = nullptr;
    switch (obj->Kind) {
    case TGdiObjectKind::Pen:
        old = FState.Pen;
        FState.Pen = static_cast<HPEN>(obj);
        break;
    case TGdiObjectKind::Brush:
        old = FState.Brush;
        FState.Brush = static_cast<HBRUSH>(obj);
        break;
    case TGdiObjectKind::Font:
        old = FState.Font;
        FState.Font = static_cast<HFONT>(obj);
        break;
    case TGdiObjectKind::Region:
        SelectClipRgn(&static_cast<HRGN>(obj)->Region);
        return nullptr;
    }
    return old;
}

TColor TDeviceContext::SetTextColor(TColor c) {
    // Returns the previous value, so a caller can put it back.
    return std::exchange(FState.TextColor, c);
}
TColor TDeviceContext::SetBkColor(TColor c) {
    return std::exchange(FState.BkColor, c);
}
int TDeviceContext::SetBkMode(int mode) {
    return std::exchange(FState.BkMode, mode);
}

// ---------------------------------------------------------------------------

void TDeviceContext::FillBitmapRect(const TRect& bitmapRect, uint32_t rgb) {
    if (!FTarget || bitmapRect.IsEmpty()) return;
    // EffectiveClip is always cut to the target's bounds, so these writes stay inside the bitmap's
    // scanlines.
    for (const TRect& c : EffectiveClip().Rects()) {
        TRect r;
        if (!IntersectRect(r, c, bitmapRect)) continue;
        for (int y = r.Top; y < r.Bottom; ++y) {
            uint32_t* p = FTarget->ScanLine(y);
            for (int x = r.Left; x < r.Right; ++x)
                p[x] = (p[x] & 0xFF000000u) | rgb;
        }
    }
}

void TDeviceContext::FillRect(const TRect& r, TColor color) {
    FillBitmapRect(LogicalToBitmap(r), Rgb(color));
}

void TDeviceContext::FillRect(const TRect& r, HBRUSH brush) {
    // A null brush or a BS_NULL brush draws nothing.
    if (!brush || brush->Style == BS_NULL) return;
    FillRect(r, brush->Color);
}

void TDeviceContext::FrameRect(const TRect& r, TColor color) {
    if (r.IsEmpty()) return;
    uint32_t c = Rgb(color);
    TRect b = LogicalToBitmap(r);
    // The bottom row is drawn only when the rectangle is more than one pixel high, and the side
    // columns leave out the corners, so no pixel is written twice. For a 1×1 rectangle, only the
    // top-row pixel is drawn.
    FillBitmapRect({b.Left, b.Top, b.Right, b.Top + 1}, c);
    if (b.Bottom - 1 > b.Top) FillBitmapRect({b.Left, b.Bottom - 1, b.Right, b.Bottom}, c);
    FillBitmapRect({b.Left, b.Top + 1, b.Left + 1, b.Bottom - 1}, c);
    if (b.Right - 1 > b.Left) FillBitmapRect({b.Right - 1, b.Top + 1, b.Right, b.Bottom - 1}, c);
}

void TDeviceContext::InvertRect(const TRect& r) {
    if (!FTarget) return;
    TRect b = LogicalToBitmap(r);
    for (const TRect& c : EffectiveClip().Rects()) {
        TRect t;
        if (!IntersectRect(t, c, b)) continue;
        for (int y = t.Top; y < t.Bottom; ++y) {
            uint32_t* p = FTarget->ScanLine(y);
            for (int x = t.Left; x < t.Right; ++x)
                p[x] ^= 0x00FFFFFFu;
        }
    }
}

void TDeviceContext::DrawFocusRect(const TRect& r) {
    if (!FTarget || r.IsEmpty()) return;
    TRect b = LogicalToBitmap(r);
    const TRegion& clip = EffectiveClip();
    auto flip = [&](int x, int y) {
        // The parity is counted from the rectangle's top-left corner. The clip is tested per pixel
        // because the pixel is written directly.
        if (((x - b.Left) + (y - b.Top)) % 2 == 0 && clip.Contains(x, y))
            FTarget->ScanLine(y)[x] ^= 0x00FFFFFFu;
    };
    for (int x = b.Left; x < b.Right; ++x) {
        flip(x, b.Top);
        // Skipped for a one-pixel-high rectangle; a second XOR on the same pixel would undo the
        // first.
        if (b.Bottom - 1 > b.Top) flip(x, b.Bottom - 1);
    }
    for (int y = b.Top + 1; y < b.Bottom - 1; ++y) {
        flip(b.Left, y);
        if (b.Right - 1 > b.Left) flip(b.Right - 1, y);
    }
}

void TDeviceContext::Rectangle(int left, int top, int right, int bottom) {
    TRect r{left, top, right, bottom};
    if (r.IsEmpty()) return;
    HPEN pen = FState.Pen;
    bool outline = pen && pen->Style != PS_NULL;
    if (FState.Brush && FState.Brush->Style != BS_NULL) {
        TRect inner = r;
        // Shrinks the fill to stop where the frame goes, so frame pixels are not written twice.
        if (outline) InflateRect(inner, -1, -1);
        FillRect(inner, FState.Brush->Color);
    }
    if (outline) FrameRect(r, pen->Color);
}

void TDeviceContext::MoveTo(int x, int y) {
    FState.PenPos = {x, y};
}

void TDeviceContext::PlotPen(int bx, int by, uint32_t rgb) {
    HPEN pen = FState.Pen;
    // FDotPhase alternates along the line and is reset by each LineTo, so every styled line starts
    // with a drawn pixel.
    if (pen->Style == PS_DOT || pen->Style == PS_DASH || pen->Style == PS_DASHDOT ||
        pen->Style == PS_DASHDOTDOT) {
        // Every other pixel along the line (one pattern for the dotted styles).
        if ((FDotPhase++ & 1) != 0) return;
    }
    int w = std::max(pen->Width, 1);
    if (w == 1) {
        // A one-pixel pen is clip-tested here, while wider pens are clipped by FillBitmapRect.
        if (EffectiveClip().Contains(bx, by)) {
            uint32_t* p = &FTarget->ScanLine(by)[bx];
            *p = (*p & 0xFF000000u) | rgb;
        }
        return;
    }
    // A w×w square around the point; for example, w=3 at (10, 10) covers 9..11 on both axes, and
    // w=4 covers 8..11.
    FillBitmapRect({bx - w / 2, by - w / 2, bx - w / 2 + w, by - w / 2 + w}, rgb);
}

void TDeviceContext::LineTo(int x, int y) {
    TPoint from = FState.PenPos;
    // The pen position moves even when nothing is drawn (no target, or a clear pen).
    FState.PenPos = {x, y};
    HPEN pen = FState.Pen;
    if (!FTarget || !pen || pen->Style == PS_NULL) return;
    uint32_t c = Rgb(pen->Color);
    TPoint a = LogicalToBitmap(from), b = LogicalToBitmap(TPoint{x, y});
    // Integer Bresenham: err tracks the distance from the ideal line, with dy negative. Each step
    // moves x, y or both.
    int dx = std::abs(b.X - a.X), sx = a.X < b.X ? 1 : -1;
    int dy = -std::abs(b.Y - a.Y), sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy;
    FDotPhase = 0;
    // The loop stops on reaching b without plotting it, so a zero-length line draws nothing and
    // joined lines do not overlap at their ends.
    while (a.X != b.X || a.Y != b.Y) {
        PlotPen(a.X, a.Y, c);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.X += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.Y += sy;
        }
    }
}

void TDeviceContext::Polyline(const TPoint* points, int count) {
    if (count < 2) return;
    // Restores the pen position afterwards, since each LineTo moves it.
    TPoint keep = FState.PenPos;
    MoveTo(points[0].X, points[0].Y);
    for (int i = 1; i < count; ++i)
        LineTo(points[i].X, points[i].Y);
    FState.PenPos = keep; // Polyline leaves the pen position alone
}

void TDeviceContext::Polygon(const TPoint* points, int count, bool winding) {
    PolyPolygon(points, &count, 1, winding);
}

void TDeviceContext::PolyPolygon(const TPoint* points, const int* counts, int contours, bool winding) {
    if (!FTarget || contours <= 0) return;
    struct TEdge {
        TPoint From, To;
    };
    std::vector<TEdge> edges;
    int top = INT_MAX, bottom = INT_MIN;
    const TPoint* p = points;
    // A negative count reads no points and moves p by zero.
    for (int k = 0; k < contours; p += std::max(counts[k], 0), ++k)
        for (int i = 0; i < counts[k]; ++i) {
            // Each point is joined to the next, wrapping to close the contour. Horizontal edges
            // are dropped because they never cross a row centre, but their points still count
            // toward the row range.
            const TPoint a = LogicalToBitmap(p[i]), b = LogicalToBitmap(p[(i + 1) % counts[k]]);
            top = std::min(top, a.Y);
            bottom = std::max(bottom, a.Y);
            if (a.Y != b.Y) edges.push_back({a, b});
        }
    if (FState.Brush && FState.Brush->Style != BS_NULL && !edges.empty()) {
        const uint32_t c = Rgb(FState.Brush->Color);
        const TRect box = EffectiveClip().Bounds();
        struct TCrossing {
            double X;
            int Dir;
        };
        std::vector<TCrossing> crossings;
        // Only rows that both the polygon and the clip's bounding box cover are scanned. Each row
        // is sampled at its centre, y + 0.5.
        for (int y = std::max(top, box.Top); y < std::min(bottom + 1, box.Bottom); ++y) {
            const double cy = y + 0.5;
            crossings.clear();
            for (const TEdge& e : edges) {
                const bool down = e.To.Y > e.From.Y;
                const double y0 = down ? e.From.Y : e.To.Y, y1 = down ? e.To.Y : e.From.Y;
                // The half-open test [y0, y1) counts a vertex shared by two edges only once.
                if (cy < y0 || cy >= y1) continue;
                const double x =
                    e.From.X + (cy - e.From.Y) * double(e.To.X - e.From.X) / double(e.To.Y - e.From.Y);
                // Dir is +1 for downward edges and -1 for upward ones; the non-zero rule sums
                // these.
                crossings.push_back({x, down ? 1 : -1});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const TCrossing& a, const TCrossing& z) { return a.X < z.X; });
            int inside = 0;
            for (size_t k = 0; k + 1 < crossings.size(); ++k) {
                // Even-odd fills a span after an odd number of crossings; non-zero fills while the
                // summed directions are not zero.
                inside += winding ? crossings[k].Dir : 1;
                if (winding ? inside == 0 : inside % 2 == 0) continue;
                // The pixels whose centres lie between the two crossings.
                const double from =
                    std::clamp(std::ceil(crossings[k].X - 0.5), double(box.Left), double(box.Right));
                const double to =
                    std::clamp(std::ceil(crossings[k + 1].X - 0.5), double(box.Left), double(box.Right));
                if (to > from) FillBitmapRect({int(from), y, int(to), y + 1}, c);
            }
        }
    }
    HPEN pen = FState.Pen;
    if (!pen || pen->Style == PS_NULL) return;
    const TPoint keep = FState.PenPos;
    p = points;
    for (int k = 0; k < contours; p += std::max(counts[k], 0), ++k) {
        if (counts[k] < 2) continue;
        // Starts at the last point, so the first LineTo draws the closing edge.
        MoveTo(p[counts[k] - 1].X, p[counts[k] - 1].Y);
        for (int i = 0; i < counts[k]; ++i)
            LineTo(p[i].X, p[i].Y);
    }
    FState.PenPos = keep;
}

TColor TDeviceContext::GetPixel(int x, int y) {
    TPoint b = LogicalToBitmap(TPoint{x, y});
    // Returns TColor(-1) when there is no target or the point lies outside the effective clip.
    if (!FTarget || !EffectiveClip().Contains(b)) return TColor(-1);
    return PixelToColor(FTarget->ScanLine(b.Y)[b.X]);
}

void TDeviceContext::SetPixel(int x, int y, TColor color) {
    TPoint b = LogicalToBitmap(TPoint{x, y});
    if (!FTarget || !EffectiveClip().Contains(b)) return;
    uint32_t* p = &FTarget->ScanLine(b.Y)[b.X];
    *p = (*p & 0xFF000000u) | Rgb(color);
}
