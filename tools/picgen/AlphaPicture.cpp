/*
 * Renders the callback into two opaque 32-bit bitmaps, one black and one white, and merges them
 * pixel by pixel into a single picture with defined alpha.
 */
#include "AlphaPicture.h"

#include <algorithm>
#include <cmath>

TBitmap AlphaPicture(int Width, int Height, const std::function<void(TSkinPainter&)>& Draw) {
    TBitmap black(Width, Height), white(Width, Height);
    black.SetPixelFormat(pf32bit);
    white.SetPixelFormat(pf32bit);
    black.Fill(0xFF000000u);
    white.Fill(0xFFFFFFFFu);
    {
        TSkinPainter p(black);
        Draw(p);
    }
    {
        TSkinPainter p(white);
        Draw(p);
    }
    TBitmap out(Width, Height);
    out.SetPixelFormat(pf32bit);
    out.SetAlphaFormat(afDefined);
    for (int y = 0; y < Height; ++y) {
        const uint32_t* b = black.ScanLine(y);
        const uint32_t* w = white.ScanLine(y);
        uint32_t* o = out.ScanLine(y);
        for (int x = 0; x < Width; ++x) {
            int spread = 0;
            for (int s = 0; s < 24; s += 8)
                spread += int((w[x] >> s) & 0xFF) - int((b[x] >> s) & 0xFF);
            // Alpha is 255 minus the mean white-minus-black spread of the three channels: an
            // opaque pixel has spread 0 and alpha 255, an untouched one spread 255 and alpha 0.
            const int alpha = std::clamp(255 - int(std::lround(spread / 3.0)), 0, 255);
            uint32_t px = uint32_t(alpha) << 24;
            if (alpha > 0)
                for (int s = 0; s < 24; s += 8) {
                    // Over black the colour arrives scaled by coverage, so dividing by alpha
                    // restores it: 64 at alpha 128 becomes 128; alpha 0 leaves the colour 0.
                    const int c = int(std::lround(((b[x] >> s) & 0xFF) * 255.0 / alpha));
                    px |= uint32_t(std::min(c, 255)) << s;
                }
            o[x] = px;
        }
    }
    return out;
}
