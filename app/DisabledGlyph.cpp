#include "app/DisabledGlyph.h"

#include <algorithm>

TBitmap DisabledGlyph(const TBitmap& AGlyph, TColor AInk) {
    TBitmap out = AGlyph;
    out.SetPixelFormat(pf32bit);
    out.SetAlphaFormat(afDefined);
    const TColor ink = ColorToRGB(AInk);
    const uint32_t rgb = uint32_t(GetRValue(ink)) << 16 | uint32_t(GetGValue(ink)) << 8 | GetBValue(ink);
    // Buttons draw glyphs with the colour of the bottom-left pixel as their
    // transparent colour, so what is not ink is a key colour the ink is not.
    const uint32_t Key = rgb == 0xFF00FF ? 0x00FE00FE : 0x00FF00FF;
    // Pixels up to this lightness are ink; from there to white they fade out.
    constexpr int Solid = 175, Open = 235;
    for (int y = 0; y < out.Height(); ++y) {
        uint32_t* row = out.ScanLine(y);
        for (int x = 0; x < out.Width(); ++x) {
            const uint32_t px = row[x];
            const int luma = int(((px >> 16) & 0xFF) * 30 + ((px >> 8) & 0xFF) * 59 + (px & 0xFF) * 11) / 100;
            const int cover = std::clamp((Open - luma) * 255 / (Open - Solid), 0, 255);
            const bool inked = (px >> 24) * uint32_t(cover) / 255 >= 128;
            row[x] = inked ? 0xFF000000u | rgb : Key;
        }
    }
    return out;
}
