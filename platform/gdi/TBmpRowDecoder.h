#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TBitmap;

// A BMP decoded row by row as its bytes come, for a reader that takes a
// file from a stream without holding all of it: the header is read and
// checked first (EInvalidGraphic, as DecodeBmp raises), then each row of
// the file in any order, then the picture is handed over.
class TBmpRowDecoder {
public:
    // Head: the file from its start, at least up to its pixels (more is
    // allowed: the whole file); FileSize: the length of the whole file,
    // which must hold every row.
    TBmpRowDecoder(std::string_view Head, uint64_t FileSize);

    // Where the rows start in the file, the bytes of one row, how many.
    uint64_t PixelOffset() const { return FOffBits; }
    uint64_t RowBytes() const { return FStride; }
    int64_t Rows() const { return FHeight; }

    // Row Index of the file (0 its first, the bottom row unless the file is
    // top-down), RowBytes() bytes.
    void Row(int64_t Index, const uint8_t* Bytes);
    // The picture, as DecodeBmp makes it, once every row was given.
    void Finish(TBitmap& Out);

private:
    struct TMask {
        uint32_t M = 0;
        int Shift = 0;
        int Bits = 0;
        TMask() = default;
        explicit TMask(uint32_t Mask);
        uint32_t Get(uint32_t V) const;
    };

    int64_t FWidth = 0, FHeight = 0;
    int FBpp = 0;
    bool FTopDown = false;
    bool FFields = false;
    bool FAnyAlpha = false;
    uint32_t FAlphaMask = 0;
    uint64_t FOffBits = 0, FStride = 0;
    std::vector<uint32_t> FPalette;
    TMask FR, FG, FB, FA;
    std::vector<uint32_t> FPixels;
};
