/*
 * Tests the ICO decoder through icon files built by MakeIconFile. The first test checks that the
 * largest picture is shown whatever its kind, and that at equal size the deeper one wins. It also
 * checks that every decoded pixel matches what that depth can hold. The second test checks that
 * damaged directories and bitmap headers, and random byte damage, end in EInvalidGraphic and
 * nothing else. IconArt supplies the pictures, and Expected turns a source pixel into the decoded
 * value for a given bit depth.
 */
#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "tests/support/picturefiles/IconFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// A picture of the given size: colours by position, a transparent corner
// block and a half-transparent row.
TBitmap IconArt(int size) {
    TBitmap b(size, size);
    b.SetPixelFormat(pf32bit);
    b.SetAlphaFormat(afDefined);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The top-left 3 x 3 block is fully transparent and the last row is half transparent
            // (0x80), so both alpha paths are exercised; colours come from the position, so a
            // swapped row or column shows.
            uint32_t alpha = x < 3 && y < 3 ? 0 : y == size - 1 ? 0x80 : 0xFF;
            b.ScanLine(y)[x] =
                alpha << 24 | uint32_t(x * 255 / size) << 16 | uint32_t(y * 255 / size) << 8 | 0x40;
        }
    return b;
}

// What decoding must give: the colours, and the alpha a picture of that
// kind can hold (the mask of a 24-bit picture is all or nothing).
uint32_t Expected(const TBitmap& art, int x, int y, int bitCount) {
    const uint32_t p = art.ScanLine(y)[x];
    if (bitCount == 32) return p;
    // A 24-bit picture keeps alpha only through its 1-bit mask: below 128 gives transparent with
    // the colour kept, otherwise opaque, so the 0x80 row decodes as 0xFF.
    return (p >> 24) < 128 ? (p & 0x00FFFFFFu) : (p | 0xFF000000u);
}

} // namespace

TEST(IcoCodec, TheLargestPictureIsShownWhateverItsKind) {
    const TBitmap small = IconArt(16), middle = IconArt(32), large = IconArt(48);
    struct Case {
        const char* Name;
        std::vector<TIconPicture> Pictures;
        const TBitmap* Shown;
        int BitCount;
    };
    const Case cases[] = {
        {"bitmaps and a PNG",
         {IconBitmapPicture(small, 24), IconPngPicture(large), IconBitmapPicture(middle, 32)},
         &large,
         32},
        {"bitmaps only", {IconBitmapPicture(small, 24), IconBitmapPicture(middle, 32)}, &middle, 32},
        {"one 24-bit bitmap with its mask", {IconBitmapPicture(middle, 24)}, &middle, 24},
        {"a deeper picture of equal size wins",
         {IconBitmapPicture(middle, 24), IconBitmapPicture(middle, 32)},
         &middle,
         32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = MakeIconFile(c.Pictures);
        // The format is detected from the bytes, not from a name.
        EXPECT_EQ(DetectImageFormat(file), ifIco);
        TBitmap b;
        DecodeImage(file, b);
        ASSERT_EQ(b.Width(), c.Shown->Width());
        ASSERT_EQ(b.Height(), c.Shown->Height());
        EXPECT_EQ(b.PixelFormat(), pf32bit);
        EXPECT_EQ(b.AlphaFormat(), afDefined);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                ASSERT_EQ(b.ScanLine(y)[x], Expected(*c.Shown, x, y, c.BitCount)) << x << "," << y;
    }
    // The extension match ignores case and directories.
    EXPECT_EQ(ImageFormatFromExtension("/a/b/App.ICO"), ifIco);
}

TEST(IcoCodec, DamagedIconsAreRefusedNeverReadOutside) {
    const std::string good =
        MakeIconFile({IconBitmapPicture(IconArt(16), 24), IconBitmapPicture(IconArt(32), 32)});
    auto withU32 = [&](size_t at, uint32_t v) {
        std::string f = good;
        std::memcpy(f.data() + at, &v, 4);
        return f;
    };
    // The file starts with a 6-byte header followed by 16-byte directory entries, so the second
    // entry starts at byte 22; its size is at +8 and its data offset at +12.
    const size_t second = 6 + 16; // the directory entry of the 32 x 32 picture
    uint32_t offset;
    // The data offset points at the 32 x 32 picture's bitmap header, so the cases below patch its
    // width (+4), height (+8), bit count (+14), compression (+16) and palette count (+32).
    std::memcpy(&offset, good.data() + second + 12, 4);
    const std::pair<const char*, std::string> bad[] = {
        {"no pictures", std::string("\0\0\1\0\0\0", 6)},
        {"directory cut", good.substr(0, 20)},
        {"picture cut", good.substr(0, good.size() - 200)},
        {"picture beyond the end", withU32(second + 12, uint32_t(good.size()))},
        {"size beyond the end", withU32(second + 8, 0xFFFFFFF0u)},
        {"huge bitmap", withU32(offset + 4, 0x40000000u)},
        {"odd doubled height", withU32(offset + 8, 65)},
        {"compressed bitmap", withU32(offset + 16, 1)},
        {"palette larger than the depth",
         [&] {
             // Zeroes the bit count and the low half of the compression field, then sets 4 bits
             // per pixel with a 32-colour palette, more than the 16 colours that 4 bits can index.
             std::string f = withU32(offset + 14, 0);
             f[offset + 14] = 4; // 4 bits
             std::memcpy(f.data() + offset + 32, "\x20\0\0\0", 4);
             return f;
         }()},
    };
    for (const auto& [name, data] : bad) {
        TBitmap b;
        EXPECT_THROW(DecodeImage(data, b), EInvalidGraphic) << name;
    }
    std::mt19937 rng(3);
    // 200 rounds, each changing 3 random bytes among the first 80 with a fixed seed; a decode may
    // succeed, but any exception other than EInvalidGraphic, or a crash, fails the test.
    for (int round = 0; round < 200; ++round) {
        std::string f = good;
        for (int k = 0; k < 3; ++k)
            f[rng() % 80] = char(rng()); // the directory and the bitmap header
        TBitmap b;
        try {
            DecodeImage(f, b);
        } catch (const EInvalidGraphic&) {
        }
    }
}
