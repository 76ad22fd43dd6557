/*
 * Holds one top-down raster of 32-bit pixels with its size, pixel and alpha formats and
 * transparency settings; changes to pixels, size, pixel format or transparency call Changed().
 * Every route that allocates a raster (the sized constructors, SetSize, SetRaster) checks width
 * times height against kMaxImagePixels in 64-bit arithmetic. The canvas is made lazily and owned
 * here. Draw picks a transparent, alpha-blended or plain stretched copy, and loading decodes into
 * a temporary bitmap so that a decode failure leaves this one as it was.
 */
#include "platform/gdi/TBitmap.h"

#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TCanvas.h"

#include <algorithm>
#include <cstring>

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    // SetSize starts from 0x0, so zero or negative sizes return early and leave the bitmap empty.
    SetSize(width, height);
}

TBitmap::TBitmap(int width, int height, uint32_t pixel) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // In long long, so 70000 x 70000 does not overflow int before the comparison.
    if ((long long)width * height > kMaxImagePixels) throw EInvalidGraphic("Bitmap too large");
    FBits.assign(size_t(width) * size_t(height), pixel);
    FWidth = width;
    FHeight = height;
}

// The canvas is not copied; the copy makes its own on first use.
TBitmap::TBitmap(const TBitmap& o) : TGraphic() {
    Assign(o);
}

TBitmap& TBitmap::operator=(const TBitmap& o) {
    Assign(o);
    return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size neither copies the raster nor calls Changed.
    if (width == FWidth && height == FHeight) return;
    if ((long long)width * height > kMaxImagePixels) throw EInvalidGraphic("Bitmap too large");
    // Rows are copied one by one because old and new strides differ: 4x3 resized to 2x5 copies 2
    // pixels from offsets 0, 4 and 8 into 0, 2 and 4, and rows 3 and 4 stay white.
    std::vector<uint32_t> bits(size_t(width) * size_t(height), 0xFFFFFFFFu);
    int w = std::min(width, FWidth), h = std::min(height, FHeight);
    if (w > 0)
        for (int y = 0; y < h; ++y)
            std::memcpy(bits.data() + size_t(y) * size_t(width), FBits.data() + size_t(y) * size_t(FWidth),
                        size_t(w) * 4);
    FBits = std::move(bits);
    FWidth = width;
    FHeight = height;
    Changed();
}

void TBitmap::SetRaster(int width, int height, std::vector<uint32_t> pixels) {
    // Everything is checked before any member changes, so a failure leaves the bitmap as it was;
    // 3x2 with 5 pixels throws.
    if (width < 0 || height < 0 || (long long)width * height > kMaxImagePixels ||
        pixels.size() != size_t(width) * size_t(height))
        throw EInvalidGraphic("Bitmap raster of the wrong size");
    FBits = std::move(pixels);
    // Sizes such as 5x0 give an empty vector, and then both sides are stored as 0.
    FWidth = FBits.empty() ? 0 : width;
    FHeight = FBits.empty() ? 0 : height;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat pf) {
    if (FPixelFormat == pf) return;
    FPixelFormat = pf;
    Changed();
}

uint32_t* TBitmap::ScanLine(int row) {
    if (row < 0 || row >= FHeight) throw EInvalidGraphic("Scan line index out of range");
    return FBits.data() + size_t(row) * size_t(FWidth);
}

// Goes through the non-const overload, so the same range check applies.
const uint32_t* TBitmap::ScanLine(int row) const {
    return const_cast<TBitmap*>(this)->ScanLine(row);
}

void TBitmap::Fill(uint32_t pixel) {
    std::fill(FBits.begin(), FBits.end(), pixel);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TCanvas>(this);
    return FCanvas.get();
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (Empty()) return clNone;
    // The bottom-left pixel is the first of the last row: index 30 in a 10x4 raster.
    return PixelToColor(FBits[size_t(FHeight - 1) * size_t(FWidth)]);
}

void TBitmap::SetTransparentColor(TColor c) {
    FTransparentColor = c;
    FTransparentMode = tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode m) {
    FTransparentMode = m;
    Changed();
}

void TBitmap::Assign(const TBitmap& s) {
    // The canvas is left as it is.
    if (&s == this) return;
    FWidth = s.FWidth;
    FHeight = s.FHeight;
    FBits = s.FBits;
    FPixelFormat = s.FPixelFormat;
    FAlphaFormat = s.FAlphaFormat;
    FTransparentMode = s.FTransparentMode;
    FTransparentColor = s.FTransparentColor;
    FTransparent = s.FTransparent;
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    HDC dc = canvas.Handle();
    if (!dc || Empty()) return;
    TDeviceContext src(this);
    // Transparency wins over alpha; blending needs both afDefined and pf32bit.
    if (FTransparent) {
        dc->TransparentBlt(rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, FWidth, FHeight,
                           TransparentColor());
    } else if (FAlphaFormat == afDefined && HasAlpha()) {
        BLENDFUNCTION bf;
        bf.AlphaFormat = AC_SRC_ALPHA;
        dc->AlphaBlend(rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, FWidth, FHeight, bf);
    } else {
        dc->StretchBlt(rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, FWidth, FHeight,
                       canvas.CopyMode());
    }
}

void TBitmap::LoadFromStream(TStream& stream) {
    std::string data = stream.ReadAll();
    // Decoding into a local means a throwing DecodeImage leaves this bitmap untouched; only pixels
    // and formats are taken, and the transparency settings stay.
    TBitmap loaded;
    DecodeImage(data, loaded);
    FWidth = loaded.FWidth;
    FHeight = loaded.FHeight;
    FBits = std::move(loaded.FBits);
    FPixelFormat = loaded.FPixelFormat;
    FAlphaFormat = loaded.FAlphaFormat;
    Changed();
}

void TBitmap::SaveToStream(TStream& stream) {
    // Every format but pf32bit, pfDevice included, is written with 24 bits.
    std::string data = EncodeBmp(*this, FPixelFormat == pf32bit ? 32 : 24);
    stream.WriteBuffer(data.data(), Int64(data.size()));
}
