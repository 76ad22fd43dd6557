/*
 * Builds icon file bytes for tests from TBitmap pictures: IconBitmapPicture and IconPngPicture
 * each turn one bitmap into a TIconPicture, and MakeIconFile puts a list of them behind a header
 * and one directory entry each. The two helpers append multi-byte fields in host byte order.
 */
#include "tests/support/picturefiles/IconFile.h"

#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"

namespace {

void IconPut32(std::string& s, uint32_t v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}
void IconPut16(std::string& s, uint16_t v) {
    s.append(reinterpret_cast<const char*>(&v), 2);
}

} // namespace

TIconPicture IconBitmapPicture(const TBitmap& Bitmap, int BitCount) {
    const int w = Bitmap.Width(), h = Bitmap.Height();
    // Any BitCount other than 24 is written as 32 bits.
    const int bpp = BitCount == 24 ? 24 : 32;
    TIconPicture p{w, h, bpp, {}};
    std::string& s = p.Data;
    IconPut32(s, 40);
    IconPut32(s, uint32_t(w));
    IconPut32(s, uint32_t(2 * h));
    IconPut16(s, 1);
    IconPut16(s, uint16_t(bpp));
    // Six zero fields fill the header to 40 bytes: 4+4+4+2+2 make 16, plus 24.
    for (int i = 0; i < 6; ++i)
        IconPut32(s, 0);
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, rounded up to 96,
    // so 12 bytes.
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        const uint32_t* px = Bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp / 8; ++c)
                row[size_t(x) * (bpp / 8) + c] = char(px[x] >> (8 * c));
        s += row;
    }
    const size_t maskStride = ((size_t(w) + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(maskStride, '\0');
        const uint32_t* px = Bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x)
            if ((px[x] >> 24) < 128)
                row[size_t(x) / 8] = char(uint8_t(row[size_t(x) / 8]) | (0x80 >> (x % 8)));
        s += row;
    }
    return p;
}

TIconPicture IconPngPicture(const TBitmap& Bitmap) {
    return {Bitmap.Width(), Bitmap.Height(), 32, EncodePng(Bitmap, true)};
}

std::string MakeIconFile(const std::vector<TIconPicture>& Pictures) {
    std::string s;
    IconPut16(s, 0);
    IconPut16(s, 1);
    IconPut16(s, uint16_t(Pictures.size()));
    // The first picture's data follows the 6-byte header and 16 bytes per entry, so with two
    // pictures it starts at 38.
    uint32_t offset = uint32_t(6 + 16 * Pictures.size());
    for (const TIconPicture& p : Pictures) {
        // Sizes of 256 or more are stored as 0 in these one-byte fields.
        s += char(p.Width >= 256 ? 0 : p.Width);
        s += char(p.Height >= 256 ? 0 : p.Height);
        s += '\0';
        s += '\0';
        IconPut16(s, 1);
        IconPut16(s, uint16_t(p.BitCount));
        IconPut32(s, uint32_t(p.Data.size()));
        IconPut32(s, offset);
        offset += uint32_t(p.Data.size());
    }
    for (const TIconPicture& p : Pictures)
        s += p.Data;
    return s;
}
