#pragma once

#include "platform/gdi/TBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

// How plainly a small picture's shape stands out from a surface of colour
// Surface (0xRRGGBB): along the edge of the shape (its pixels beside a pixel
// that is not part of it, or beside the picture's border), each edge pixel
// counts with the better contrast of itself and the shape's pixels next to
// it, so a dark outline serves on a light surface and the light fill inside
// it on a dark one. The weakest edge pixel's contrast; 21 for no shape.
inline double RelativeLuminance(uint32_t Rgb) {
    auto linear = [](uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((Rgb >> 16) & 0xFF) + 0.7152 * linear((Rgb >> 8) & 0xFF) +
           0.0722 * linear(Rgb & 0xFF);
}

inline double ContrastRatio(uint32_t A, uint32_t B) {
    const double a = RelativeLuminance(A & 0xFFFFFF), b = RelativeLuminance(B & 0xFFFFFF);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline double OutlineContrast(const TBitmap& Picture, const std::function<bool(uint32_t)>& InShape,
                              uint32_t Surface) {
    const int w = Picture.Width(), h = Picture.Height();
    auto shape = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && InShape(Picture.ScanLine(y)[x]);
    };
    double weakest = 21;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!shape(x, y)) continue;
            const int sides[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            if (std::all_of(std::begin(sides), std::end(sides),
                            [&](const int* p) { return shape(p[0], p[1]); }))
                continue;
            double best = ContrastRatio(Picture.ScanLine(y)[x], Surface);
            for (const int* p : sides)
                if (shape(p[0], p[1]))
                    best = std::max(best, ContrastRatio(Picture.ScanLine(p[1])[p[0]], Surface));
            weakest = std::min(weakest, best);
        }
    return weakest;
}
