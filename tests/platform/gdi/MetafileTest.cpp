/*
 * Tests the metafile reader on one sample picture per format and on damaged or oversized input.
 * The first test detects each format, reads its 200 x 100 size and renders it into boxes of other
 * shapes, then probes known pixels of the rectangle, ellipse, polyline, bitmap, text and, for the
 * enhanced format, path. The second test grows an enhanced picture to exactly 64 KiB before
 * rendering it. The third expects EInvalidGraphic for each listed fault and runs random byte
 * damage, where only that exception may escape. Rgb and HasInk read the rendered bitmap.
 */
#include "platform/gdi/Metafile.h"

#include "platform/base/Exception.h"
#include "platform/gdi/TBitmap.h"
#include "tests/support/picturefiles/MetafileFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Masks off the top byte of the 32-bit pixel, so probes compare colour alone whatever alpha the
// renderer left.
uint32_t Rgb(const TBitmap& b, int x, int y) {
    return b.ScanLine(y)[x] & 0xFFFFFFu;
}

// Some pixel of the area is neither white nor one of the shapes' colours: text.
bool HasInk(const TBitmap& b, const TRect& r) {
    // The rect is half-open, so Right and Bottom are not scanned. Only white counts as no ink, and
    // an empty or inverted rect returns false.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (Rgb(b, x, y) != 0xFFFFFF) return true;
    return false;
}

} // namespace

TEST(Metafile, BothFormatsDrawEveryKindOfRecordScaledIntoTheBox) {
    struct TCase {
        const char* Name;
        std::string Data;
        TMetafileKind Kind;
    };
    // Each case pairs a sample file with the kind DetectMetafile must report; the same pixel
    // probes apply to both formats.
    const TCase cases[] = {{"wmf", SampleWmf(), mkWmf}, {"emf", SampleEmf(), mkEmf}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DetectMetafile(c.Data), c.Kind);
        EXPECT_EQ(MetafileSize(c.Data), (TSize{200, 100}));
        TBitmap b;
        // The 400 x 100 box is wider than the picture's 2:1 shape, so the height limits the scale:
        // 100 / 100 = 1, giving 200 x 100 rather than filling the box.
        RenderMetafile(c.Data, {400, 100}, b);
        ASSERT_EQ(b.Width(), 200);
        ASSERT_EQ(b.Height(), 100);
        EXPECT_EQ(Rgb(b, 5, 5), 0xFFFFFFu);
        EXPECT_EQ(Rgb(b, 35, 25), 0xFF0000u) << "rectangle";
        EXPECT_EQ(Rgb(b, 110, 40), 0x0000FFu) << "ellipse";
        EXPECT_EQ(Rgb(b, 82, 12), 0xFFFFFFu) << "outside the ellipse, inside its box";
        EXPECT_EQ(Rgb(b, 170, 10), 0x00FF00u) << "polyline";
        EXPECT_EQ(Rgb(b, 190, 50), 0x00FF00u) << "polyline";
        EXPECT_EQ(Rgb(b, 30, 75), 0xFFFF00u) << "bitmap";
        EXPECT_TRUE(HasInk(b, {100, 75, 130, 95})) << "text";
        // Only the enhanced sample is checked for a path; the WMF case makes no claim there.
        if (c.Kind == mkEmf) {
            EXPECT_EQ(Rgb(b, 160, 85), 0xFF00FFu) << "path";
        }

        // Into a smaller box, in proportion.
        RenderMetafile(c.Data, {100, 100}, b);
        // A 100 x 100 box gives scale 100 / 200 = 0.5, so 200 x 100 becomes 100 x 50 and probes
        // halve: (35,25) becomes (17,12) and (110,40) becomes (55,20).
        ASSERT_EQ(b.Width(), 100);
        ASSERT_EQ(b.Height(), 50);
        EXPECT_EQ(Rgb(b, 17, 12), 0xFF0000u);
        EXPECT_EQ(Rgb(b, 55, 20), 0x0000FFu);
    }
    // Bytes that start like neither format must give mkNone rather than a guess.
    EXPECT_EQ(DetectMetafile("BM not one"), mkNone);
}

TEST(Metafile, AnEnhancedPictureKeepsItsObjectsWhateverItsByteCount) {
    // Grown by a comment to exactly 64 KiB: the header's byte count then
    // ends in sixteen zero bits, which must not be read as its handle count.
    std::string emf = SampleEmf();
    // Enhanced records keep four-byte sizes, so the padding comment can only reach a 64 KiB total
    // if the sample is already a multiple of four.
    ASSERT_EQ(emf.size() % 4, 0u);
    // If the sample is, say, 1000 bytes, pad is 64536 and the grown file is exactly 65536 =
    // 0x10000, whose low sixteen bits are all zero.
    const uint32_t pad = uint32_t(65536 - emf.size());
    std::string comment(pad, '\0');
    // The comment's first three words are its type, its own size (pad) and pad - 12, the bytes
    // that follow those three words; the rest stays zero.
    const uint32_t head[] = {70, pad, pad - 12};
    std::memcpy(comment.data(), head, sizeof head);
    // Inserted at offset 88, right after the header; the "emf header alone" case below cuts at the
    // same offset.
    emf.insert(88, comment);
    const uint32_t bytes = uint32_t(emf.size());
    // The header's byte count at offset 48 must match the grown size, and the count at 52 must
    // include the extra record, or the file would be refused as damaged.
    std::memcpy(emf.data() + 48, &bytes, 4);
    uint32_t records;
    std::memcpy(&records, emf.data() + 52, 4);
    ++records;
    std::memcpy(emf.data() + 52, &records, 4);

    TBitmap b;
    RenderMetafile(emf, {200, 100}, b);
    EXPECT_EQ(Rgb(b, 35, 25), 0xFF0000u) << "rectangle";
    EXPECT_EQ(Rgb(b, 110, 40), 0x0000FFu) << "ellipse";
    EXPECT_EQ(Rgb(b, 160, 85), 0xFF00FFu) << "path";
}

TEST(Metafile, DamageAndExcessAreRefusedNeverReadOutside) {
    const std::string wmf = SampleWmf(), emf = SampleEmf();
    // Takes the file by value and returns the patched copy, so each bad case damages its own copy
    // and the samples stay intact.
    auto withU32 = [](std::string f, size_t at, uint32_t v) {
        std::memcpy(f.data() + at, &v, 4);
        return f;
    };
    TWmfWriter saves, polygons;
    // 1100 records of one type with no data, the input for the "saved states without end" case.
    for (int i = 0; i < 1100; ++i)
        saves.Record(0x001E, {});
    for (int i = 0; i < 3000; ++i) // polygons over the whole picture, with many edges each
        polygons.Record(0x0324, {8, 0, 0, 200, 0, 0, 1, 200, 1, 0, 2, 200, 2, 0, 100, 200, 100});
    TEmfWriter bigPolygon;
    bigPolygon.Record(3, {0, 0, 10, 10, 0x7FFFFFFF, 0, 0});
    // Offset of the first record in the WMF sample; cutting there leaves a header with no records.
    const size_t firstWmfRecord = 22 + 18;
    const std::pair<const char*, std::string> bad[] = {
        {"wmf header cut", wmf.substr(0, 30)},
        {"wmf record cut", wmf.substr(0, wmf.size() - 9)},
        {"wmf cut at a record boundary", wmf.substr(0, wmf.size() - 6)},
        {"wmf header alone", wmf.substr(0, firstWmfRecord)},
        {"wmf record beyond the end", withU32(wmf, firstWmfRecord, 0x7FFFFFFF)},
        {"wmf record of no size", withU32(wmf, firstWmfRecord, 1)},
        {"emf header cut", emf.substr(0, 60)},
        {"emf record cut", emf.substr(0, emf.size() - 40)},
        {"emf cut at a record boundary", emf.substr(0, emf.size() - 20)},
        {"emf header alone", emf.substr(0, 88)},
        {"emf record size not in fours", withU32(emf, 88 + 4, 10)},
        {"emf record beyond the end", withU32(emf, 88 + 4, 0xFFFFFFF0u)},
        {"emf points beyond the record", bigPolygon.File(0, 0, 9, 9, 264, 264, 1)},
        {"saved states without end", saves.File(true, 0, 0, 200, 100, 96, 0)},
        {"more drawing than a picture holds", polygons.File(true, 0, 0, 200, 100, 96, 0)},
    };
    // Each damaged file must be refused with EInvalidGraphic; any other exception or a silent
    // render fails the case.
    for (const auto& [name, data] : bad) {
        TBitmap b;
        EXPECT_THROW(RenderMetafile(data, {400, 400}, b), EInvalidGraphic) << name;
    }
    // Anything at all, never a crash or a read outside.
    std::mt19937 rng(11);
    for (const std::string& good : {wmf, emf})
        for (int round = 0; round < 300; ++round) {
            std::string f = good;
            for (int k = 0; k < 4; ++k)
                f[rng() % f.size()] = char(rng());
            TBitmap b;
            try {
                RenderMetafile(f, {120, 120}, b);
            } catch (const EInvalidGraphic&) {
            }
        }
}
