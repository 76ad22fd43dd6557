/*
 * Builds Windows metafiles byte by byte for tests. TWmfWriter and TEmfWriter collect records
 * through chained Record calls and keep what their headers need; the const File then puts a header
 * before the records and an end record after them. BitmapInfo24 and BitmapRows24 make the parts of
 * a 24-bit bitmap, and SampleWmf and SampleEmf use all of these to draw shapes, a bitmap and the
 * text "Hi".
 */
#include "tests/support/picturefiles/MetafileFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Both helpers keep only the low 16 or 32 bits, in host byte order: -16 is written as 0xFFF0.
void RecordPut16(std::string& s, int v) {
    const uint16_t w = uint16_t(v);
    s.append(reinterpret_cast<const char*>(&w), 2);
}
void RecordPut32(std::string& s, int64_t v) {
    const uint32_t w = uint32_t(v);
    s.append(reinterpret_cast<const char*>(&w), 4);
}

} // namespace

// Sizes count 16-bit words: 3 for the size and function fields plus the body padded to even
// length, so {0, 0} gives 5; FLargest keeps the biggest size for the header.
TWmfWriter& TWmfWriter::Record(uint16_t Function, std::initializer_list<int> Words, std::string_view Bytes) {
    std::string body;
    for (int w : Words)
        RecordPut16(body, w);
    body.append(Bytes);
    if (body.size() % 2) body += '\0';
    const uint32_t size = uint32_t(3 + body.size() / 2);
    RecordPut32(FRecords, size);
    RecordPut16(FRecords, Function);
    FRecords += body;
    FLargest = std::max(FLargest, size);
    return *this;
}

std::string TWmfWriter::File(bool Placeable, int Left, int Top, int Right, int Bottom, int Inch,
                             int Objects) const {
    std::string s;
    if (Placeable) {
        RecordPut32(s, 0x9AC6CDD7);
        RecordPut16(s, 0);
        for (int v : {Left, Top, Right, Bottom})
            RecordPut16(s, v);
        RecordPut16(s, Inch);
        RecordPut32(s, 0);
        uint16_t sum = 0;
        // The checksum XORs the ten 16-bit words written so far, 20 bytes.
        for (size_t i = 0; i < s.size(); i += 2) {
            uint16_t w;
            std::memcpy(&w, s.data() + i, 2);
            sum ^= w;
        }
        RecordPut16(s, sum);
    }
    const std::string end("\3\0\0\0\0\0", 6);
    RecordPut16(s, 1);
    RecordPut16(s, 9);
    RecordPut16(s, 0x0300);
    // The file size in words is the 9-word header, the records and the 3-word end record; with no
    // records it is 12.
    RecordPut32(s, int64_t(9 + (FRecords.size() + end.size()) / 2));
    RecordPut16(s, Objects);
    RecordPut32(s, FLargest);
    RecordPut16(s, 0);
    return s + FRecords + end;
}

// Each value is cut to 32 bits and the body padded to a multiple of 4; the size field counts
// bytes, including the 8 of type and size.
TEmfWriter& TEmfWriter::Record(uint32_t Type, std::initializer_list<int64_t> Values, std::string_view Bytes) {
    std::string body;
    for (int64_t v : Values)
        RecordPut32(body, v);
    body.append(Bytes);
    while (body.size() % 4)
        body += '\0';
    RecordPut32(FRecords, Type);
    RecordPut32(FRecords, int64_t(8 + body.size()));
    FRecords += body;
    ++FCount;
    return *this;
}

std::string TEmfWriter::File(int Left, int Top, int Right, int Bottom, int FrameRight, int FrameBottom,
                             int Handles) const {
    std::string end;
    // The end record is 20 bytes of type 14; together with the header it makes the record count
    // below FCount + 2.
    for (int64_t v : {14, 20, 0, 16, 20})
        RecordPut32(end, v);
    std::string s;
    RecordPut32(s, 1);
    // The header is 88 bytes: 8, then eight bounds (32), four fields (16), two 16-bit ones (4) and
    // seven more (28).
    RecordPut32(s, 88);
    for (int64_t v : {Left, Top, Right, Bottom, 0, 0, FrameRight, FrameBottom})
        RecordPut32(s, v);
    RecordPut32(s, 0x464D4520);
    RecordPut32(s, 0x10000);
    RecordPut32(s, int64_t(88 + FRecords.size() + end.size()));
    RecordPut32(s, FCount + 2);
    RecordPut16(s, Handles);
    RecordPut16(s, 0);
    // No description or palette; a reference device of 960 pixels on 254 mm.
    for (int64_t v : {0, 0, 0, 960, 960, 254, 254})
        RecordPut32(s, v);
    return s + FRecords + end;
}

// Gives the float's bit pattern as a value Record writes unchanged: 1.0f becomes 0x3F800000.
int64_t FloatBits(float Value) {
    uint32_t bits;
    std::memcpy(&bits, &Value, 4);
    return bits;
}

std::string BitmapInfo24(int Width, int Height) {
    std::string s;
    for (int64_t v : {40, Width, Height})
        RecordPut32(s, v);
    RecordPut16(s, 1);
    RecordPut16(s, 24);
    for (int i = 0; i < 6; ++i)
        RecordPut32(s, 0);
    return s;
}

std::string BitmapRows24(int Width, int Height, uint32_t Rgb) {
    // Rows are padded to 4 bytes: width 2 needs 6 bytes, padded to 8. Bytes go low first, so
    // 0xRRGGBB is stored blue first.
    const size_t stride = (size_t(Width) * 3 + 3) / 4 * 4;
    std::string s;
    for (int y = 0; y < Height; ++y) {
        std::string row(stride, '\0');
        for (int x = 0; x < Width; ++x) {
            row[3 * size_t(x)] = char(Rgb);
            row[3 * size_t(x) + 1] = char(Rgb >> 8);
            row[3 * size_t(x) + 2] = char(Rgb >> 16);
        }
        s += row;
    }
    return s;
}

std::string SampleWmf() {
    // Colours as COLORREF words: 0x00BBGGRR, low word first.
    auto colour = [](uint32_t rgb) {
        // Swaps the first and third bytes and splits the result into low and high words: red,
        // 0xFF0000, gives 0x0000FF, so (0xFF, 0).
        const uint32_t ref = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
        return std::pair<int, int>(int(ref & 0xFFFF), int(ref >> 16));
    };
    const auto red = colour(0xFF0000), blue = colour(0x0000FF), green = colour(0x00FF00);
    const std::string text = "Hi";
    TWmfWriter w;
    // The numbers in the notes are the object indices that the following 0x012D records pass.
    w.Record(0x020B, {0, 0})                           // SETWINDOWORG
        .Record(0x020C, {100, 200})                    // SETWINDOWEXT
        .Record(0x0103, {1})                           // SETBKMODE transparent
        .Record(0x02FC, {0, red.first, red.second, 0}) // brush 0
        .Record(0x02FA, {5, 0, 0, 0, 0})               // pen 1: none
        .Record(0x012D, {0})
        .Record(0x012D, {1})
        .Record(0x041B, {40, 60, 10, 10})                // RECTANGLE
        .Record(0x02FC, {0, blue.first, blue.second, 0}) // brush 2
        .Record(0x012D, {2})
        .Record(0x0418, {70, 140, 10, 80})                    // ELLIPSE
        .Record(0x02FA, {0, 3, 0, green.first, green.second}) // pen 3: green, 3 wide
        .Record(0x012D, {3})
        .Record(0x0325, {3, 150, 10, 190, 10, 190, 90}) // POLYLINE
        .Record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 30, 40, 60, 10},
                BitmapInfo24(2, 2) + BitmapRows24(2, 2, 0xFFFF00)) // STRETCHDIB
        .Record(0x02FB, {-16, 0, 0, 0, 700, 0, 0, 0, 0}, std::string("Arial") + std::string(27, '\0'))
        .Record(0x012D, {4})
        .Record(0x0521, {int(text.size())}, text + std::string("\x4B\0\x64\0", 4)) // TEXTOUT at (100, 75)
        .Record(0x01F0, {0});
    // Placeable, with bounds 0,0 to 200,100 at 96 units per inch and 5 objects: the two brushes,
    // two pens and one font made above.
    return w.File(true, 0, 0, 200, 100, 96, 5);
}

std::string SampleEmf() {
    auto ref = [](uint32_t rgb) { return int64_t((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16); };
    std::u16string hi = u"Hi";
    // The UTF-16 text is written as raw code units, two bytes each, in host order.
    const std::string text(reinterpret_cast<const char*>(hi.data()), hi.size() * 2);
    const std::string info = BitmapInfo24(2, 2), rows = BitmapRows24(2, 2, 0xFFFF00);
    TEmfWriter e;
    // POLYLINE16 and POLYGON16 pack each point into one value, with x in the low 16 bits and y in
    // the high ones: 10 << 16 | 150 is (150, 10).
    e.Record(18, {1})                         // SETBKMODE transparent
        .Record(39, {1, 0, ref(0xFF0000), 0}) // CREATEBRUSHINDIRECT 1: red
        .Record(37, {1})                      // SELECTOBJECT
        .Record(37, {0x80000008})             // the stock null pen
        .Record(43, {10, 10, 60, 40})         // RECTANGLE
        .Record(39, {2, 0, ref(0x0000FF), 0}) // brush 2: blue
        .Record(37, {2})
        .Record(42, {80, 10, 140, 70})           // ELLIPSE
        .Record(38, {3, 0, 3, 0, ref(0x00FF00)}) // CREATEPEN 3: green, 3 wide
        .Record(37, {3})
        .Record(87, {150, 10, 190, 90, 3, 10 << 16 | 150, 10 << 16 | 190, 90 << 16 | 190}) // POLYLINE16
        .Record(39, {4, 0, ref(0xFF00FF), 0})                                              // brush 4: magenta
        .Record(37, {4})
        .Record(37, {0x80000008})
        .Record(59, {})                                                                    // BEGINPATH
        .Record(86, {150, 50, 190, 90, 3, 50 << 16 | 150, 90 << 16 | 190, 90 << 16 | 150}) // POLYGON16
        .Record(60, {})                                                                    // ENDPATH
        .Record(62, {150, 50, 190, 90})                                                    // FILLPATH
        .Record(81,
                {10, 60, 50, 90, 10, 60, 0, 0, 2, 2, 80, int64_t(info.size()), int64_t(80 + info.size()),
                 int64_t(rows.size()), 0, 0x00CC0020, 40, 30},
                info + rows) // STRETCHDIBITS
        .Record(84, {100, 75, 130, 95, 1, FloatBits(1), FloatBits(1), 100, 75, 2, 76, 0, 0, 0, 0, 0, 0},
                text); // EXTTEXTOUTW
    // Bounds 0,0 to 199,99, the frame extent, and 5 for the header's handle field.
    return e.File(0, 0, 199, 99, 5292, 2646, 5);
}
