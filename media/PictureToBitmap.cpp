/*
 * Turns decoded pictures into bitmap rows, keeping the bitmap, a conversion buffer and a scaler in
 * a TRGBConvertContext so that later pictures reuse them. The frame overload copies the frame's
 * plane pointers and line sizes into a TAVPicture and calls the picture overload. That overload
 * either copies BGRA rows straight from the caller's memory or converts the picture into the
 * context's aligned buffer first, then copies each row into the bitmap. ClearRGBContext, also run
 * by the destructor, drops everything, so the next conversion allocates afresh.
 */
#include "media/PictureToBitmap.h"

#include <cstring>

TRGBConvertContext::~TRGBConvertContext() {
    ClearRGBContext(*this);
}

// RGBPictureRef is cleared along with the buffer because RGBPicture's pointers lead into that
// buffer.
void ClearRGBContext(TRGBConvertContext& AContext) {
    AContext.Bitmap.reset();
    AContext.RGBBuf.reset();
    AContext.RGBBufSize = 0;
    AContext.RGBPicture = {};
    AContext.RGBPictureRef = nullptr;
    AContext.toRGB_convert_ctx.reset();
    AContext.fromRGB_convert_ctx.reset();
    AContext.RGBPixFmt = AV_PIX_FMT_BGRA;
    AContext.BMPPixFmt = pf24bit;
}

std::unique_ptr<TBitmap> CreateFrameBitmap(int AWidth, int AHeight, TPixelFormat APixelFormat) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(APixelFormat);
    bitmap->SetSize(AWidth, AHeight);
    return bitmap;
}

bool PictureToBitmap(TRGBConvertContext& AContext, const TAVPicture& APicture, AVPixelFormat APixFmt,
                     int AWidth, int AHeight, AVColorRange ARange, AVColorSpace AColorSpace) {
    // Rejects an empty size or a missing first plane before anything is allocated or resized.
    if (AWidth <= 0 || AHeight <= 0 || !APicture.data[0]) return false;
    if (!AContext.Bitmap) AContext.Bitmap = CreateFrameBitmap(AWidth, AHeight, AContext.BMPPixFmt);
    // Runs on every call, so a reused bitmap follows the size of each new picture.
    AContext.Bitmap->SetSize(AWidth, AHeight);

    const int rowBytes = AWidth * 4;
    // For example, a 1920-wide BGRA picture with line size 7680 is copied directly, while one
    // padded to 7744 bytes per line goes through the scaler.
    const bool direct = APixFmt == AContext.RGBPixFmt && APixFmt == AV_PIX_FMT_BGRA && AWidth % 2 == 0 &&
                        APicture.linesize[0] == rowBytes;
    if (direct) {
        AContext.RGBPictureRef = &APicture;
    } else {
        // 32-byte aligned rows keep the scaler on its fast paths.
        const int size = av::av_image_get_buffer_size(AContext.RGBPixFmt, AWidth, AHeight, 32);
        if (size < 0) return false;
        // The buffer only grows; a smaller picture reuses the larger buffer, and RGBBufSize
        // records that capacity.
        if (!AContext.RGBBuf || AContext.RGBBufSize < size) {
            AContext.RGBBuf.reset(); // before the larger one is taken
            AContext.RGBBuf.reset(static_cast<uint8_t*>(av::av_malloc(static_cast<size_t>(size))));
            // A failed allocation leaves the size at 0, so the next call tries again.
            AContext.RGBBufSize = AContext.RGBBuf ? size : 0;
            if (!AContext.RGBBuf) return false;
        }
        if (av::av_image_fill_arrays(AContext.RGBPicture.data, AContext.RGBPicture.linesize,
                                     AContext.RGBBuf.get(), AContext.RGBPixFmt, AWidth, AHeight, 32) < 0)
            return false;
        // The released scaler is handed back to be reused when the sizes and formats match, or
        // freed and replaced otherwise; null means no scaler could be made.
        AContext.toRGB_convert_ctx.reset(av::sws_getCachedContext(
            AContext.toRGB_convert_ctx.release(), AWidth, AHeight, APixFmt, AWidth, AHeight,
            AContext.RGBPixFmt, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
            nullptr));
        if (!AContext.toRGB_convert_ctx) return false;
        // Limited or full range as the picture says (JPEG formats are full by themselves).
        int* invTable = nullptr;
        int* table = nullptr;
        int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
        // The current details are read and written back unchanged except for the source range and
        // the coefficients; an unspecified range keeps the scaler's own choice.
        if (av::sws_getColorspaceDetails(AContext.toRGB_convert_ctx.get(), &invTable, &srcRange, &table,
                                         &dstRange, &brightness, &contrast, &saturation) >= 0) {
            if (ARange == AVCOL_RANGE_JPEG)
                srcRange = 1;
            else if (ARange == AVCOL_RANGE_MPEG)
                srcRange = 0;
            const int space = AColorSpace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : AColorSpace;
            av::sws_setColorspaceDetails(AContext.toRGB_convert_ctx.get(), av::sws_getCoefficients(space),
                                         srcRange, table, dstRange, brightness, contrast, saturation);
        }
        const uint8_t* const src[4] = {APicture.data[0], APicture.data[1], APicture.data[2],
                                       APicture.data[3]};
        // sws_scale returns the height written, so 0 or less means no rows came out.
        if (av::sws_scale(AContext.toRGB_convert_ctx.get(), src, APicture.linesize, 0, AHeight,
                          AContext.RGBPicture.data, AContext.RGBPicture.linesize) <= 0)
            return false;
        AContext.RGBPictureRef = &AContext.RGBPicture;
    }
    const TAVPicture& ref = *AContext.RGBPictureRef;
    // Rows are copied one by one because the source line size can exceed rowBytes: a 1001-wide
    // picture needs 4004 bytes but gets 4032 per line with 32-byte alignment.
    for (int y = 0; y < AHeight; ++y)
        std::memcpy(AContext.Bitmap->ScanLine(y), ref.data[0] + static_cast<ptrdiff_t>(y) * ref.linesize[0],
                    static_cast<size_t>(rowBytes));
    if (direct) AContext.RGBPictureRef = nullptr; // the caller's picture does not outlive this call
    return true;
}

bool PictureToBitmap(TRGBConvertContext& AContext, const AVFrame* AFrame) {
    // A null frame is rejected here, before any of its fields are read.
    if (!AFrame) return false;
    TAVPicture picture;
    for (int i = 0; i < 4; ++i) {
        picture.data[i] = AFrame->data[i];
        picture.linesize[i] = AFrame->linesize[i];
    }
    return PictureToBitmap(AContext, picture, static_cast<AVPixelFormat>(AFrame->format), AFrame->width,
                           AFrame->height, AFrame->color_range, AFrame->colorspace);
}
