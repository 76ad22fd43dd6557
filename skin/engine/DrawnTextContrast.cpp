/*
 * Measures how a caption actually renders: each character is drawn alone on a scratch bitmap
 * filled with the surface colour, and its ink pixels' contrast is ranked. The character with the
 * lowest 90th-percentile contrast is returned.
 */
#include "skin/engine/DrawnTextContrast.h"

#include "platform/base/Color.h"
#include "platform/base/Utf8.h"
#include "platform/gdi/TCanvas.h"
#include "skin/engine/SkinTextSurfaces.h"

#include <algorithm>
#include <functional>
#include <vector>

TInkContrast DrawnTextContrast(const TInkFont& Font, std::string_view Text, uint32_t Colour,
                               uint32_t Surface) {
    TInkContrast weakest;
    // The square is three font heights per side, so a glyph drawn at half a height from the corner
    // has room. A height below 1 counts as 1.
    const int side = 3 * std::max(Font.Height, 1);
    TBitmap b(side, side);
    TCanvas& c = *b.Canvas();
    c.Font()->SetName(Font.Name);
    c.Font()->SetHeight(Font.Height);
    c.Font()->SetStyle(Font.Bold ? TFontStyles{fsBold} : TFontStyles{});
    c.Font()->SetColor(RGB((Colour >> 16) & 0xFF, (Colour >> 8) & 0xFF, Colour & 0xFF));
    std::vector<double> ink;
    // Utf8Next advances at past one UTF-8 character, so each multibyte character is drawn whole.
    for (size_t at = 0; at < Text.size();) {
        const size_t start = at;
        Utf8Next(Text, at);
        const std::string_view character = Text.substr(start, at - start);
        // The surface is refilled before every character, so the ink of the one before is not
        // counted.
        c.Brush()->SetStyle(bsSolid);
        c.Brush()->SetColor(RGB((Surface >> 16) & 0xFF, (Surface >> 8) & 0xFF, Surface & 0xFF));
        c.FillRect({0, 0, side, side});
        c.Brush()->SetStyle(bsClear);
        c.TextOut(Font.Height / 2, Font.Height / 2, character);
        ink.clear();
        for (int y = 0; y < side; ++y) {
            const uint32_t* row = b.ScanLine(y);
            for (int x = 0; x < side; ++x)
                if ((row[x] & 0xFFFFFF) != Surface) ink.push_back(RgbContrast(row[x] & 0xFFFFFF, Surface));
        }
        if (ink.empty()) continue; // a space
        // With greater<>, the element at k has k stronger ones before it, which is the 90th
        // percentile: 200 ink pixels give k 20, the 21st strongest.
        const size_t k = ink.size() / 10;
        std::nth_element(ink.begin(), ink.begin() + long(k), ink.end(), std::greater<>());
        // Ratio starts at 21, so a character whose contrast is 21 or more never becomes the
        // result, and Character stays empty.
        if (ink[k] < weakest.Ratio) weakest = {ink[k], std::string(character)};
    }
    return weakest;
}
