#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Metafiles made record by record, for tests and fuzz seeds.

// The older format: records of 16-bit words.
class TWmfWriter {
public:
    // A record: its words, then bytes (padded to a whole word).
    TWmfWriter& Record(uint16_t Function, std::initializer_list<int> Words, std::string_view Bytes = {});
    // The file: the placeable header (frame in logical units, units per
    // inch) when Placeable, the header, the records and the end record.
    std::string File(bool Placeable, int Left, int Top, int Right, int Bottom, int Inch, int Objects) const;

private:
    std::string FRecords;
    uint32_t FLargest = 3;
};

// The enhanced format: records of 32-bit values.
class TEmfWriter {
public:
    // A record: its values, then bytes (padded to a multiple of four).
    TEmfWriter& Record(uint32_t Type, std::initializer_list<int64_t> Values, std::string_view Bytes = {});
    // The file: the header (bounds in pixels, frame in hundredths of a
    // millimetre, a reference device of 96 pixels per inch), the records and
    // the end record.
    std::string File(int Left, int Top, int Right, int Bottom, int FrameRight, int FrameBottom,
                     int Handles) const;

private:
    std::string FRecords;
    int FCount = 0;
};

// A float's bits, for the values of an enhanced record.
int64_t FloatBits(float Value);
// The header of a 24-bit bitmap of Width x Height (BITMAPINFOHEADER, no palette).
std::string BitmapInfo24(int Width, int Height);
// Its rows, bottom-up, each pixel BGR, all of one colour (0xRRGGBB).
std::string BitmapRows24(int Width, int Height, uint32_t Rgb);

// Pictures that show every kind of record drawn: on 200 x 100 pixels, a red
// rectangle (10,10)-(60,40), a blue ellipse in (80,10)-(140,70), a green
// line from (150,10) to (190,10) and down to (190,90), a yellow bitmap over
// (10,60)-(50,90) and the text "Hi" from (100,75); the enhanced one also a
// magenta triangle (150,50), (190,90), (150,90) filled as a path.
std::string SampleWmf();
std::string SampleEmf();
