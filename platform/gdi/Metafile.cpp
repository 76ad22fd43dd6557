/*
 * Reads metafile records through bounds-checked little-endian accessors that raise EInvalidGraphic
 * past the end, turns record text into UTF-8, and works out how long a bitmap's header, palette
 * and masks run. A bitmap a record carries has its pixel count charged to the player before
 * DecodeDib runs. Detecting, sizing and playing each pick the WMF or EMF reader by signature.
 * RenderMetafile chains these: own size, scale to the box, a white bitmap, play into it, copy the
 * result out.
 */
#include "platform/gdi/Metafile.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/MetafileReaders.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/TMetafilePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void BadMetafile(const char* why) {
    throw EInvalidGraphic(std::string("Invalid metafile: ") + why);
}

// Tested as at > size, then size - at < 4, instead of at + 4 > size, so an offset near SIZE_MAX
// cannot wrap past the check; U16 and Part do the same.
uint32_t TMetafileBytes::U32(size_t at) const {
    if (at > Data.size() || Data.size() - at < 4) BadMetafile("record cut short");
    uint32_t v;
    std::memcpy(&v, Data.data() + at, 4);
    return v;
}

uint16_t TMetafileBytes::U16(size_t at) const {
    if (at > Data.size() || Data.size() - at < 2) BadMetafile("record cut short");
    uint16_t v;
    std::memcpy(&v, Data.data() + at, 2);
    return v;
}

uint8_t TMetafileBytes::U8(size_t at) const {
    if (at >= Data.size()) BadMetafile("record cut short");
    return uint8_t(Data[at]);
}

// The four bytes are taken as the float's bit pattern with no conversion, so NaN and infinity come
// through unchanged.
float TMetafileBytes::F32(size_t at) const {
    const uint32_t bits = U32(at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

std::string_view TMetafileBytes::Part(size_t at, size_t size) const {
    if (at > Data.size() || Data.size() - at < size) BadMetafile("record cut short");
    return Data.substr(at, size);
}

// Each byte becomes the code point of the same value, so 0xE9 becomes U+00E9, written as two UTF-8
// bytes.
std::string MetafileText8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == 0) break;
        Utf8Append(out, char32_t(uint8_t(c)));
    }
    return out;
}

std::string MetafileText16(std::string_view bytes) {
    std::string out;
    // A trailing odd byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = uint8_t(bytes[i]) | char32_t(uint8_t(bytes[i + 1])) << 8;
        if (c == 0) break;
        // A high unit followed by a low one combines into one code point: 0xD83D then 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra i += 2, together with the loop's own
        // step, passes over both units. A high unit with no low one falls through to U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = uint8_t(bytes[i + 2]) | char32_t(uint8_t(bytes[i + 3])) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        Utf8Append(out, c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c);
    }
    return out;
}

std::string_view DibInfoPart(std::string_view dib) {
    const TMetafileBytes d{dib};
    // Checked before any read, so a short header yields empty instead of raising.
    if (dib.size() < 12) return {};
    const uint32_t header = d.U32(0);
    uint64_t size;
    // The core header has 3-byte palette entries, 2^bpp of them up to 8 bits: at 8 bpp that is 12
    // + 768 = 780 bytes.
    if (header == 12) {
        const int bpp = d.U16(10);
        size = 12 + (bpp <= 8 ? 3ull << bpp : 0);
    } else if (header >= 40 && header <= 124 && dib.size() >= 40) {
        const int bpp = d.U16(14);
        const uint32_t compression = d.U32(16);
        const uint32_t used = d.U32(32);
        // A zero colour count means 2^bpp for 8 bits or fewer. A 40-byte header at 8 bpp spans 40
        // + 1024 = 1064 bytes; with a 40-byte header, compression 3 adds 12 bytes of masks and 6
        // adds 16.
        const uint64_t colours = used ? used : bpp <= 8 ? 1ull << bpp : 0;
        size = header + colours * 4 + (header == 40 && compression == 3 ? 12 : 0) +
               (header == 40 && compression == 6 ? 16 : 0);
    } else {
        return {};
    }
    // The sum is kept in 64 bits, so a huge colour count cannot wrap; it only fails this test.
    return size <= dib.size() ? dib.substr(0, size) : std::string_view();
}

bool DecodeRecordDib(std::string_view info, std::string_view bits, TMetafilePlayer& player, TBitmap& out) {
    const TMetafileBytes d{info};
    if (info.size() < 12) BadMetafile("bitmap header cut short");
    const uint32_t header = d.U32(0);
    double pixels;
    if (header == 12) {
        pixels = double(d.U16(4)) * d.U16(6);
    } else {
        if (header < 40 || info.size() < 40) BadMetafile("unknown bitmap header");
        const uint32_t compression = d.U32(16);
        // Run-length and embedded JPEG or PNG bitmaps are not drawn.
        if (compression != 0 && compression != 3 && compression != 6) return false;
        // Computed in double so the product cannot overflow; abs because a negative height marks a
        // top-down bitmap.
        pixels = std::abs(double(d.I32(4)) * double(d.I32(8)));
    }
    player.Charge(pixels);
    DecodeDib(info, bits, out);
    return true;
}

TMetafileKind DetectMetafile(std::string_view data) {
    if (IsEmf(data)) return mkEmf;
    if (IsWmf(data)) return mkWmf;
    return mkNone;
}

TSize MetafileSize(std::string_view data) {
    TSize s;
    switch (DetectMetafile(data)) {
    case mkWmf:
        s = WmfSize(data);
        break;
    case mkEmf:
        s = EmfSize(data);
        break;
    default:
        BadMetafile("no metafile signature");
    }
    // Both sides are clamped after the reader's answer, so even a zero or negative size becomes 1.
    return {std::clamp(s.cx, 1, kMaxMetafileSide), std::clamp(s.cy, 1, kMaxMetafileSide)};
}

void PlayMetafile(std::string_view data, TCanvas& canvas, const TRect& dest) {
    // Checked before the player is built or any record is read.
    if (data.size() > kMaxMetafileBytes) BadMetafile("file too large");
    TMetafilePlayer player(canvas, dest);
    switch (DetectMetafile(data)) {
    case mkWmf:
        PlayWmf(data, player);
        return;
    case mkEmf:
        PlayEmf(data, player);
        return;
    default:
        BadMetafile("no metafile signature");
    }
}

void RenderMetafile(std::string_view data, TSize box, TBitmap& out) {
    const TSize own = MetafileSize(data);
    // The smaller ratio keeps the proportions: own 400x200 into a 100x100 box gives min(0.25, 0.5)
    // = 0.25, so 100x50. Box sides below 1 count as 1.
    const double scale = std::min(double(std::max(box.cx, 1)) / own.cx, double(std::max(box.cy, 1)) / own.cy);
    const int w = std::max(1, int(std::lround(own.cx * scale)));
    const int h = std::max(1, int(std::lround(own.cy * scale)));
    // The product is taken in double, so it cannot overflow int, and it is checked before the
    // bitmap is allocated.
    if (double(w) * h > double(kMaxImagePixels)) BadMetafile("picture too large");
    // Built through SetSize, so it starts white with alpha 255.
    TBitmap picture(w, h);
    picture.SetPixelFormat(pf24bit);
    PlayMetafile(data, *picture.Canvas(), {0, 0, w, h});
    // Assign copies the local picture's pixels and formats into out.
    out.Assign(picture);
}
