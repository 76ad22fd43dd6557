/*
 * Finds where Drawn differs from Bare, then casts 96 rays from the middle of that area and scores
 * the mark by the rays' outer-edge contrasts. MarkOnSurface builds a Drawn bitmap from a check box
 * image.
 */
#include "skin/engine/MarkOutlineContrast.h"

#include "skin/engine/SkinTextSurfaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The alpha byte is masked off so that comparisons and contrasts use RGB only.
uint32_t Pixel(const TBitmap& B, int X, int Y) {
    return B.ScanLine(Y)[X] & 0xFFFFFF;
}

} // namespace

double OutlineContrast(const TBitmap& Drawn, const TBitmap& Bare) {
    const int w = std::min(Drawn.Width(), Bare.Width()), h = std::min(Drawn.Height(), Bare.Height());
    // r starts inverted, with Left = w and Right = 0, so the first differing pixel sets it; with
    // no difference it stays empty.
    TRect r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Pixel(Drawn, x, y) != Pixel(Bare, x, y))
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                     std::max(r.Bottom, y + 1)};
    if (r.IsEmpty()) return 1;
    const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    // Half the box's diagonal plus one starts each ray outside the mark's bounding box.
    const double reach = std::hypot(r.Width(), r.Height()) / 2 + 1;
    constexpr int Rays = 96;
    std::vector<double> rays;
    for (int k = 0; k < Rays; ++k) {
        const double a = 2 * std::numbers::pi * k / Rays, dx = std::cos(a), dy = std::sin(a);
        double best = 0;
        // Steps of an eighth of a pixel land on each pixel several times; the lastX/lastY check
        // counts each pixel once, and the loop stops after two mark pixels.
        int lastX = -1, lastY = -1, pixels = 0;
        // Inward from outside the mark, a pixel at a time.
        for (double t = reach; t >= 0 && pixels < 2; t -= 0.125) {
            const int x = static_cast<int>(std::floor(cx + t * dx)),
                      y = static_cast<int>(std::floor(cy + t * dy));
            if ((x == lastX && y == lastY) || x < 0 || y < 0 || x >= w || y >= h) continue;
            lastX = x, lastY = y;
            const uint32_t drawn = Pixel(Drawn, x, y), bare = Pixel(Bare, x, y);
            // Background pixels are skipped only before the first difference; the second pixel
            // counts even when unchanged, at contrast 1.
            if (pixels == 0 && drawn == bare) continue;
            ++pixels;
            best = std::max(best, RgbContrast(drawn, bare));
        }
        // Rays that cross no differing pixel are left out of the ranking.
        if (pixels > 0) rays.push_back(best);
    }
    if (rays.empty()) return 1;
    // The weakest quarter may be fainter: a rounded box's corners.
    const auto quarter = rays.begin() + long(rays.size() / 4);
    // The ranked element has rays.size()/4 weaker rays before it: with 96 rays it is index 24,
    // reached by the other 72.
    std::nth_element(rays.begin(), quarter, rays.end());
    return *quarter;
}

TBitmap MarkOnSurface(const TBitmap& Picture, const TRect& Image, uint32_t Surface) {
    constexpr int Margin = 2;
    const TRect r{std::max(Image.Left, 0), std::max(Image.Top, 0), std::min(Image.Right, Picture.Width()),
                  std::min(Image.Bottom, Picture.Height())};
    TBitmap b(std::max(r.Width(), 0) + 2 * Margin, std::max(r.Height(), 0) + 2 * Margin);
    // The surface colour is made opaque so the scanlines hold a full alpha byte.
    b.Fill(0xFF000000u | Surface);
    if (r.IsEmpty()) return b;
    // The key is the bottom-left pixel of Image clipped to Picture; pixels of that colour are left
    // as surface.
    const uint32_t key = Pixel(Picture, r.Left, r.Bottom - 1);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (const uint32_t p = Pixel(Picture, x, y); p != key)
                b.ScanLine(y - r.Top + Margin)[x - r.Left + Margin] = 0xFF000000u | p;
    return b;
}
