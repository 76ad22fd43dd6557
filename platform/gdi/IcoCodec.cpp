#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"

#include <cstring>

// An icon file is a directory of pictures of one icon in several sizes; each
// is a PNG, or a device-independent bitmap without a file header whose height
// counts twice: the colour rows, then a one-bit mask (1 = transparent).

namespace {

[[noreturn]] void BadIcon(const char* why) {
    throw EInvalidGraphic(std::string("Invalid icon: ") + why);
}

uint32_t IcoU32(std::string_view d, size_t at) {
    uint32_t v;
    std::memcpy(&v, d.data() + at, 4);
    return v;
}

uint16_t IcoU16(std::string_view d, size_t at) {
    uint16_t v;
    std::memcpy(&v, d.data() + at, 2);
    return v;
}

constexpr size_t DirectoryBytes = 6;
constexpr size_t EntryBytes = 16;

void DecodeIconBitmap(std::string_view dib, TBitmap& out) {
    if (dib.size() < 40) BadIcon("truncated bitmap header");
    const uint32_t headerSize = IcoU32(dib, 0);
    if (headerSize < 40 || headerSize > 124 || headerSize > dib.size()) BadIcon("unknown bitmap header");
    const int32_t width = int32_t(IcoU32(dib, 4));
    const int32_t doubled = int32_t(IcoU32(dib, 8));
    const uint16_t bpp = IcoU16(dib, 14);
    const uint32_t compression = IcoU32(dib, 16);
    const uint32_t clrUsed = IcoU32(dib, 32);
    // Colour rows and mask rows, bottom-up: a picture half the stated height.
    if (width <= 0 || doubled <= 1 || doubled % 2 != 0) BadIcon("bad size");
    const int32_t height = doubled / 2;
    if (compression != 0) BadIcon("unsupported compression");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) BadIcon("unsupported depth");
    const uint64_t colours = bpp > 8 ? 0 : clrUsed ? clrUsed : (1u << bpp);
    if (bpp <= 8 && colours > (1u << bpp)) BadIcon("bad palette");

    // The colour part, read by the BMP decoder with its size checks.
    const uint64_t infoSize = uint64_t(headerSize) + colours * 4;
    if (infoSize > dib.size()) BadIcon("truncated palette");
    std::string info(dib.substr(0, infoSize));
    std::memcpy(info.data() + 8, &height, 4);
    DecodeDib(info, dib.substr(infoSize), out);

    const uint64_t colourStride = ((uint64_t(width) * bpp + 31) / 32) * 4;
    const uint64_t maskAt = infoSize + colourStride * uint64_t(height);
    const uint64_t maskStride = ((uint64_t(width) + 31) / 32) * 4;
    const bool hasMask = maskAt <= dib.size() && maskStride * uint64_t(height) <= dib.size() - maskAt;
    // A 32-bit picture with alpha of its own needs no mask.
    const bool ownAlpha = out.AlphaFormat() == afDefined;
    out.SetPixelFormat(pf32bit);
    out.SetAlphaFormat(afDefined);
    if (ownAlpha || !hasMask) return;
    for (int32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(dib.data() + maskAt + maskStride * uint64_t(y));
        uint32_t* dst = out.ScanLine(height - 1 - y);
        for (int32_t x = 0; x < width; ++x)
            if ((row[x >> 3] >> (7 - (x & 7))) & 1) dst[x] &= 0x00FFFFFFu;
    }
}

} // namespace

bool IsIcoSignature(std::string_view d) {
    return d.size() >= DirectoryBytes && IcoU16(d, 0) == 0 && (IcoU16(d, 2) == 1 || IcoU16(d, 2) == 2) &&
           IcoU16(d, 4) > 0;
}

void DecodeIco(std::string_view data, TBitmap& out) {
    if (!IsIcoSignature(data)) BadIcon("no icon signature");
    const size_t count = IcoU16(data, 4);
    if (DirectoryBytes + count * EntryBytes > data.size()) BadIcon("truncated directory");
    // The largest picture, by the directory's word; the deepest of equals.
    size_t best = 0;
    uint64_t bestArea = 0;
    int bestDepth = -1;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = DirectoryBytes + i * EntryBytes;
        const uint64_t w = uint8_t(data[at]) ? uint8_t(data[at]) : 256;
        const uint64_t h = uint8_t(data[at + 1]) ? uint8_t(data[at + 1]) : 256;
        const int depth = IcoU16(data, at + 6);
        if (w * h > bestArea || (w * h == bestArea && depth > bestDepth)) {
            best = i;
            bestArea = w * h;
            bestDepth = depth;
        }
    }
    const size_t at = DirectoryBytes + best * EntryBytes;
    const uint32_t size = IcoU32(data, at + 8);
    const uint32_t offset = IcoU32(data, at + 12);
    if (offset > data.size() || size > data.size() - offset || size == 0) BadIcon("picture outside the file");
    const std::string_view picture = data.substr(offset, size);
    if (DetectImageFormat(picture) == ifPng) {
        DecodePng(picture, out);
        return;
    }
    DecodeIconBitmap(picture, out);
}
