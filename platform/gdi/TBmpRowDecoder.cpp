/*
 * Parses a BMP's file and info headers from its first bytes, rejecting unknown headers,
 * compression other than none or bit fields, odd depths, and pixel data that would run past
 * FileSize, then builds the palette and channel masks. Row converts one stored row at a time to
 * 0xAARRGGBB, placing it bottom-up or top-down, and ignores indexes outside the picture. Finish
 * settles whether the alpha bytes mean anything and moves the raster into a TBitmap. The order is
 * the constructor, Row for the rows, then Finish.
 */
#include "platform/gdi/TBmpRowDecoder.h"

#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"

#include <cstring>
#include <string>

namespace {

[[noreturn]] void Bad(const char* why) {
    throw EInvalidGraphic(std::string("Invalid bitmap: ") + why);
}

struct Reader {
    std::string_view d;
    uint32_t U32(size_t at) const {
        if (at + 4 > d.size()) Bad("truncated header");
        uint32_t v;
        std::memcpy(&v, d.data() + at, 4);
        return v;
    }
    uint16_t U16(size_t at) const {
        if (at + 2 > d.size()) Bad("truncated header");
        uint16_t v;
        std::memcpy(&v, d.data() + at, 2);
        return v;
    }
};

} // namespace

// Position and width of a channel mask, scaled to 8 bits on extraction.
TBmpRowDecoder::TMask::TMask(uint32_t Mask) : M(Mask) {
    // A zero mask stays empty and Get returns 0 for it.
    if (!M) return;
    // Shift is the lowest set bit and Bits the run of ones above it, stopping at the first gap:
    // 0x03E0 gives Shift 5, Bits 5; 0x0F0F gives Shift 0, Bits 4.
    while (!((M >> Shift) & 1))
        ++Shift;
    while (Shift + Bits < 32 && ((M >> (Shift + Bits)) & 1))
        ++Bits;
}

uint32_t TBmpRowDecoder::TMask::Get(uint32_t V) const {
    if (!M) return 0;
    uint32_t x = (V & M) >> Shift;
    // Eight or more bits keep the top 8. Fewer are scaled with rounding: a 5-bit 31 gives (7905 +
    // 15) / 31 = 255 and 16 gives 4095 / 31 = 132.
    if (Bits >= 8) return x >> (Bits - 8);
    uint32_t max = (1u << Bits) - 1;
    return (x * 255 + max / 2) / max;
}

TBmpRowDecoder::TBmpRowDecoder(std::string_view Head, uint64_t FileSize) {
    const std::string_view data = Head;
    Reader r{data};
    // 14 bytes of file header plus at least a 12-byte core header.
    if (data.size() < 14 + 12 || data.substr(0, 2) != "BM") Bad("no bitmap signature");
    const uint32_t offBits = r.U32(10);
    const uint32_t hdr = r.U32(14);
    int64_t width, height;
    int bpp;
    uint32_t compression = 0, clrUsed = 0;
    size_t paletteAt, paletteEntry;
    uint32_t masks[4] = {0, 0, 0, 0};
    if (hdr == 12) {
        width = r.U16(18);
        // Height is read as signed, because a negative one marks a top-down picture.
        height = int16_t(r.U16(20));
        bpp = r.U16(24);
        paletteAt = 14 + 12;
        paletteEntry = 3;
    } else if (hdr >= 40 && hdr <= 124) {
        width = int32_t(r.U32(18));
        height = int32_t(r.U32(22));
        bpp = r.U16(28);
        compression = r.U32(30);
        clrUsed = r.U32(46);
        // The palette follows the header; these entries are 4 bytes, against 3 in the core header.
        paletteAt = 14 + hdr;
        paletteEntry = 4;
        if (compression == 3 || compression == 6) { // bit fields (6: with alpha)
            // Headers of 52 bytes or more hold the masks, the alpha mask from 56; a 40-byte header
            // has them after it, which moves the palette on by 12 or 16 bytes.
            if (hdr >= 52) {
                for (int i = 0; i < (hdr >= 56 ? 4 : 3); ++i)
                    masks[i] = r.U32(54 + 4 * size_t(i));
            } else {
                for (int i = 0; i < (compression == 6 ? 4 : 3); ++i)
                    masks[i] = r.U32(paletteAt + 4 * size_t(i));
                paletteAt += (compression == 6 ? 16 : 12);
            }
        } else if (compression != 0) {
            Bad("unsupported compression");
        }
    } else {
        Bad("unknown header");
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    // In 64 bits after the sign is removed: a height of -100 means 100 rows, top-down.
    if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) Bad("bad size");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Bad("unsupported depth");

    if (bpp <= 8) {
        // clrUsed, or 2^bpp when it is zero, capped at 256. A 4-bit file claiming 200 entries
        // reads 200, then the resize below cuts them to 16, so every index fits.
        uint32_t n = clrUsed ? clrUsed : (1u << bpp);
        if (n > 256) n = 256;
        for (uint32_t i = 0; i < n; ++i) {
            size_t at = paletteAt + i * paletteEntry;
            // Only the three colour bytes need to be present.
            if (at + 3 > data.size()) Bad("truncated palette");
            const auto* p = reinterpret_cast<const uint8_t*>(data.data() + at);
            FPalette.push_back(0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]);
        }
        FPalette.resize(size_t(1) << bpp, 0xFF000000u); // indexes past the palette read black
    }
    // 16-bit data with no masks is read as 5-5-5.
    if (bpp == 16 && !masks[0] && !masks[1] && !masks[2]) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    FFields = masks[0] || masks[1] || masks[2];
    FR = TMask(masks[0]);
    FG = TMask(masks[1]);
    FB = TMask(masks[2]);
    FA = TMask(masks[3]);
    FAlphaMask = masks[3];

    // Rows are padded to 4 bytes: width 5 at 24 bpp is 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes.
    const uint64_t stride = ((uint64_t(width) * uint64_t(bpp) + 31) / 32) * 4;
    // offBits is tested first so FileSize - offBits cannot wrap.
    if (offBits > FileSize || stride * uint64_t(height) > FileSize - offBits) Bad("truncated pixel data");
    FWidth = width;
    FHeight = height;
    FBpp = bpp;
    FTopDown = topDown;
    FOffBits = offBits;
    FStride = stride;
    FPixels.resize(size_t(width) * size_t(height));
}

void TBmpRowDecoder::Row(int64_t Index, const uint8_t* row) {
    if (Index < 0 || Index >= FHeight) return;
    // Index counts rows in file order; bottom-up, Index 0 of 10 rows lands in row 9.
    uint32_t* dst = FPixels.data() + size_t(FTopDown ? Index : FHeight - 1 - Index) * size_t(FWidth);
    for (int64_t x = 0; x < FWidth; ++x) {
        uint32_t px;
        switch (FBpp) {
        case 1:
            // The most significant bit comes first: x = 10 reads byte 1, shifted by 5.
            px = FPalette[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            // The high nibble is the left pixel.
            px = FPalette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            break;
        case 8:
            px = FPalette[row[x]];
            break;
        case 16: {
            uint32_t v = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
            px = (FR.Get(v) << 16) | (FG.Get(v) << 8) | FB.Get(v);
            px |= FAlphaMask ? (FA.Get(v) << 24) : 0xFF000000u;
            break;
        }
        case 24:
            px =
                0xFF000000u | (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
            break;
        default: {
            uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            if (FFields) {
                px = (FR.Get(v) << 16) | (FG.Get(v) << 8) | FB.Get(v);
                px |= FAlphaMask ? (FA.Get(v) << 24) : 0xFF000000u;
            } else {
                px = v; // BGRA; an all-zero alpha channel means "no alpha", settled in Finish
                // Any nonzero alpha byte counts.
                if (v >> 24) FAnyAlpha = true;
            }
            break;
        }
        }
        dst[x] = px;
    }
}

void TBmpRowDecoder::Finish(TBitmap& Out) {
    // Plain 32-bit data whose alpha bytes were all zero is made opaque.
    if (FBpp == 32 && !FFields && !FAnyAlpha)
        for (uint32_t& p : FPixels)
            p |= 0xFF000000u;
    // 32-bit output is always pf32bit, but afDefined only when alpha was seen or masked.
    const bool alpha = (FBpp == 32 && (FAnyAlpha || FAlphaMask)) || (FBpp == 16 && FAlphaMask);
    // The raster moves into Out with no copy.
    Out.SetRaster(int(FWidth), int(FHeight), std::move(FPixels));
    Out.SetPixelFormat(alpha ? pf32bit : FBpp == 32 ? pf32bit : pf24bit);
    Out.SetAlphaFormat(alpha ? afDefined : afIgnored);
}
