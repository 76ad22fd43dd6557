#include "app/DisabledGlyph.h"

#include <gtest/gtest.h>

namespace {

// A glyph of four pixels: a coloured body, a white detail, a faint edge and
// nothing.
TBitmap FourPixels() {
    TBitmap glyph(4, 1);
    glyph.SetPixelFormat(pf32bit);
    uint32_t* row = glyph.ScanLine(0);
    row[0] = 0xFF2E9E4F; // green, opaque
    row[1] = 0xFFFFFFFF; // white, opaque
    row[2] = 0x402E9E4F; // green, a quarter covered
    row[3] = 0x00000000; // transparent
    return glyph;
}

} // namespace

// The body takes the ink; the white detail, a faint edge and the empty
// surroundings take a key colour the ink never is, so a button's bottom-left
// transparency leaves them out.
TEST(DisabledGlyph, TheBodyIsInkAndEverythingElseTheKeyColour) {
    for (const TColor ink : {TColor(0x7B7D80), TColor(RGB(255, 0, 255))}) {
        SCOPED_TRACE(ink);
        const TBitmap out = DisabledGlyph(FourPixels(), ink);
        const uint32_t* row = out.ScanLine(0);
        const TColor rgb = ColorToRGB(ink);
        const uint32_t inkPixel =
            0xFF000000u | uint32_t(GetRValue(rgb)) << 16 | uint32_t(GetGValue(rgb)) << 8 | GetBValue(rgb);
        EXPECT_EQ(row[0], inkPixel);
        EXPECT_EQ(row[1] & 0xFFFFFF, row[3] & 0xFFFFFF);
        EXPECT_EQ(row[2] & 0xFFFFFF, row[3] & 0xFFFFFF);
        EXPECT_NE(row[3] & 0xFFFFFF, inkPixel & 0xFFFFFF);
        EXPECT_EQ(row[3] >> 24, 0u);
    }
}
