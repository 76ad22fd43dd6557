/*
 * Decodes a BMP held in memory by handing each row to TBmpRowDecoder and then calling Finish once,
 * decodes a bare info header with its bits by first wrapping them in a 14-byte file header, and
 * writes a bitmap as an uncompressed bottom-up BMP of 24 or 32 bits.
 */
#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TBmpRowDecoder.h"

#include <cstring>
#include <vector>

namespace {

// Appends the bytes of v as they lie in memory.
void Put32(std::string& s, uint32_t v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}
void Put16(std::string& s, uint16_t v) {
    s.append(reinterpret_cast<const char*>(&v), 2);
}

} // namespace

void DecodeBmp(std::string_view data, TBitmap& out) {
    TBmpRowDecoder rows(data, data.size());
    for (int64_t y = 0; y < rows.Rows(); ++y)
        rows.Row(y, reinterpret_cast<const uint8_t*>(data.data()) + rows.PixelOffset() +
                        rows.RowBytes() * uint64_t(y));
    rows.Finish(out);
}

void DecodeDib(std::string_view info, std::string_view bits, TBitmap& out) {
    // The wrapped file's total size must fit the 32-bit size field together with the 14 header
    // bytes.
    if (info.size() + bits.size() > 0xFFFFFFFFu - 14) throw EInvalidGraphic("Invalid bitmap: too large");
    std::string file;
    file.reserve(14 + info.size() + bits.size());
    file += "BM";
    Put32(file, uint32_t(14 + info.size() + bits.size()));
    Put32(file, 0);
    // The bits follow the info header directly, so they start 14 + info.size() bytes in.
    Put32(file, uint32_t(14 + info.size()));
    file.append(info);
    file.append(bits);
    DecodeBmp(file, out);
}

std::string EncodeBmp(const TBitmap& b, int bitsPerPixel) {
    // Any depth other than 32 is written as 24.
    const int bpp = bitsPerPixel == 32 ? 32 : 24;
    const uint32_t w = uint32_t(b.Width()), h = uint32_t(b.Height());
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, so 12 bytes.
    const uint32_t stride = ((w * uint32_t(bpp) + 31) / 32) * 4;
    const uint32_t imageSize = stride * h;
    std::string s;
    s.reserve(54 + imageSize);
    s += "BM";
    Put32(s, 54 + imageSize);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, w);
    Put32(s, h); // bottom-up
    Put16(s, 1);
    Put16(s, uint16_t(bpp));
    Put32(s, 0);
    Put32(s, imageSize);
    Put32(s, 3780); // 96 dpi
    Put32(s, 3780);
    Put32(s, 0);
    Put32(s, 0);
    // One buffer serves every row; only the pixel bytes are overwritten, so the padding stays
    // zero.
    std::string row(stride, '\0');
    // Runs y from h - 1 down to 0, and not at all when h is 0.
    for (uint32_t y = h; y-- > 0;) {
        const uint32_t* p = b.ScanLine(int(y));
        if (bpp == 32) {
            std::memcpy(row.data(), p, size_t(w) * 4);
        } else {
            for (uint32_t x = 0; x < w; ++x) {
                // Blue, green and red bytes; alpha is dropped.
                row[3 * x] = char(p[x]);
                row[3 * x + 1] = char(p[x] >> 8);
                row[3 * x + 2] = char(p[x] >> 16);
            }
        }
        s += row;
    }
    return s;
}
