// The picture decoders (icons included), chosen by signature: a clear EInvalidGraphic or a
// picture within the size limit, never more.

#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/picturefiles/IconFile.h"
#include "tests/support/picturefiles/JpegFile.h"

// One 7 x 5 picture with alpha defined, encoded many ways. Each pixel's top byte rises with x (0
// to 216), red rises with x, green with y, and blue stays 99.
std::vector<std::string> FuzzSeeds() {
    TBitmap b(7, 5);
    b.SetPixelFormat(pf32bit);
    b.SetAlphaFormat(afDefined);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            b.ScanLine(y)[x] = uint32_t(x * 36) << 24 | uint32_t(x * 40) << 16 | uint32_t(y * 60) << 8 | 99;
    // One pixel of all-zero value sits among the others.
    b.ScanLine(0)[0] = 0;
    return {EncodeBmp(b, 24),
            EncodeBmp(b, 32),
            EncodePng(b, true),
            EncodePng(b, false),
            EncodeJpeg(b, 80),
            MakeJpeg(b, {.Arithmetic = true}),
            MakeJpeg(b, {.Arithmetic = true, .Progressive = true, .Gray = true}),
            MakeJpeg(b, {.Progressive = true, .FullChroma = true}),
            EncodeGif(b),
            MakeIconFile({IconBitmapPicture(b, 24), IconPngPicture(b)}),
            MakeIconFile({IconBitmapPicture(b, 32)})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TBitmap out;
    try {
        // The decoder is picked from the data's signature, not from a name.
        DecodeImage(FuzzText(Data, Size), out);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    // The product is taken in long long, so a huge width times a huge height cannot wrap around
    // and slip under the limit.
    FuzzCheck(!out.Empty() && (long long)out.Width() * out.Height() <= kMaxImagePixels,
              "a decoded picture is empty or beyond the limit");
    return 0;
}
