#pragma once

#include <string>
#include <vector>

class TBitmap;

// One picture of an icon file: its bytes as the file stores them and the
// size its directory entry gives (up to 256).
struct TIconPicture {
    int Width = 0;
    int Height = 0;
    int BitCount = 32;
    std::string Data;
};

// The picture as an icon bitmap: BITMAPINFOHEADER with the doubled height,
// the colour rows (24 or 32 bits, bottom-up) and the one-bit mask, set
// where the bitmap's alpha is below 128. A 24-bit picture keeps its
// transparency in the mask only.
TIconPicture IconBitmapPicture(const TBitmap& Bitmap, int BitCount);
// The picture as a PNG entry (RGBA).
TIconPicture IconPngPicture(const TBitmap& Bitmap);
// An icon file holding the pictures in order.
std::string MakeIconFile(const std::vector<TIconPicture>& Pictures);
