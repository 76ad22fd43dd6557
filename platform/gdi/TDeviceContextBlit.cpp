/*
 * Performs GDI-style block transfers onto this device context's bitmap. BitBlt, StretchBlt,
 * TransparentBlt and AlphaBlend each fill a BlitParams and hand off to Blit. Blit handles the fill
 * raster codes without reading a source. For the other cases it maps both rectangles to bitmap
 * pixels and builds column and row tables that pick a source pixel for every destination pixel. It
 * then walks each clip rectangle row by row, applying a copy, a colour key, an alpha blend or a
 * bitwise raster operation. When source and destination are one bitmap, the source area is copied
 * aside first, so writes cannot feed later reads.
 */
#include "platform/gdi/Blend.h"
#include "platform/gdi/Gather.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TDeviceContext.h"

#include <cstring>
#include <vector>

bool TDeviceContext::BitBlt(int x, int y, int w, int h, TDeviceContext& src, int sx, int sy, uint32_t rop) {
    return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

bool TDeviceContext::StretchBlt(int x, int y, int w, int h, TDeviceContext& src, int sx, int sy, int sw,
                                int sh, uint32_t rop) {
    BlitParams p;
    // Only SRCCOPY takes the plain copy path. Every other code goes through Rop, which handles the
    // fill codes without a source and a few bitwise codes per pixel.
    p.Mode = rop == SRCCOPY ? BlitMode::Copy : BlitMode::Rop;
    p.Rop = rop;
    return Blit(x, y, w, h, src, sx, sy, sw, sh, p);
}

bool TDeviceContext::TransparentBlt(int x, int y, int w, int h, TDeviceContext& src, int sx, int sy, int sw,
                                    int sh, TColor key) {
    BlitParams p;
    p.Mode = BlitMode::Key;
    TColor k = ColorToRGB(key);
    // The key is packed as 0xRRGGBB, the layout that the per-pixel compare masks with 0xFFFFFF.
    // The top byte of a source pixel therefore never affects whether it matches.
    p.Key = (uint32_t(GetRValue(k)) << 16) | (uint32_t(GetGValue(k)) << 8) | GetBValue(k);
    return Blit(x, y, w, h, src, sx, sy, sw, sh, p);
}

bool TDeviceContext::AlphaBlend(int x, int y, int w, int h, TDeviceContext& src, int sx, int sy, int sw,
                                int sh, BLENDFUNCTION blend) {
    BlitParams p;
    p.Mode = BlitMode::Alpha;
    p.Blend = blend;
    return Blit(x, y, w, h, src, sx, sy, sw, sh, p);
}

bool TDeviceContext::Blit(int x, int y, int w, int h, TDeviceContext& src, int sx, int sy, int sw, int sh,
                          const BlitParams& params) {
    // A zero or negative destination size draws nothing and reports failure before any source is
    // looked at.
    if (!FTarget || w <= 0 || h <= 0) return false;
    // Operations that read no source.
    if (params.Mode == BlitMode::Rop) {
        TRect d = LogicalToBitmap(Bounds(x, y, w, h));
        switch (params.Rop) {
        case BLACKNESS:
            FillBitmapRect(d, 0);
            return true;
        case WHITENESS:
            FillBitmapRect(d, 0xFFFFFF);
            return true;
        case DSTINVERT:
            InvertRect(Bounds(x, y, w, h));
            return true;
        case PATCOPY:
            if (FState.Brush && FState.Brush->Style != BS_NULL)
                FillRect(Bounds(x, y, w, h), FState.Brush->Color);
            return true;
        default:
            break;
        }
    }
    // Every mode except the source-less fill codes handled above reaches this point.
    if (!src.FTarget || sw <= 0 || sh <= 0) return false;

    const TRect dst = LogicalToBitmap(Bounds(x, y, w, h));
    const TRect srcRect = src.LogicalToBitmap(Bounds(sx, sy, sw, sh));
    TRect avail; // the source pixels that exist
    // A source rectangle wholly outside the source bitmap draws nothing, yet still counts as
    // success.
    if (!IntersectRect(avail, srcRect, {0, 0, src.FTarget->Width(), src.FTarget->Height()})) return true;

    // Reading and writing one bitmap: read from a copy of the source part.
    const TBitmap* S = src.FTarget;
    int offX = 0, offY = 0;
    TBitmap copy;
    // The offsets turn source bitmap coordinates into coordinates in the copy. For example, if
    // avail starts at (40, 10), source column 45 becomes column 5 of the copy.
    if (S == FTarget) {
        copy.SetSize(avail.Width(), avail.Height());
        for (int row = 0; row < avail.Height(); ++row)
            std::memcpy(copy.ScanLine(row), S->ScanLine(avail.Top + row) + avail.Left,
                        size_t(avail.Width()) * 4);
        S = &copy;
        offX = avail.Left;
        offY = avail.Top;
    }

    // Each entry holds the source column or row, relative to S, sampled for one destination
    // offset, or -1 when that sample falls outside avail. StretchIndex(u, sw, w) chooses the
    // sampled offset.
    std::vector<int> cols(static_cast<size_t>(w)), rows(static_cast<size_t>(h));
    for (int u = 0; u < w; ++u) {
        int i = srcRect.Left + StretchIndex(u, sw, w);
        cols[size_t(u)] = (i >= avail.Left && i < avail.Right) ? i - offX : -1;
    }
    for (int v = 0; v < h; ++v) {
        int i = srcRect.Top + StretchIndex(v, sh, h);
        rows[size_t(v)] = (i >= avail.Top && i < avail.Bottom) ? i - offY : -1;
    }

    // When the widths match, copy and blend read each run as consecutive source pixels starting at
    // cols[u0], without going through the column table.
    const bool identityX = sw == w;
    const bool dstAlpha = FTarget->HasAlpha();
    // Per-pixel source alpha applies only when the blend asks for it and the source bitmap has
    // alpha. Otherwise only the constant alpha sca is used.
    const bool useSrcAlpha = (params.Blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    const bool srcAlpha = src.FTarget->HasAlpha();
    const uint32_t sca = params.Blend.SourceConstantAlpha;

    std::vector<uint32_t> row; // a stretched source row, for the blend
    for (const TRect& c : EffectiveClip().Rects()) {
        TRect t;
        if (!IntersectRect(t, c, dst)) continue;
        // The destination columns whose source exists (contiguous, the tables are monotonic).
        int u0 = t.Left - dst.Left, u1 = t.Right - dst.Left;
        while (u0 < u1 && cols[size_t(u0)] < 0)
            ++u0;
        while (u1 > u0 && cols[size_t(u1 - 1)] < 0)
            --u1;
        if (u0 >= u1) continue;
        for (int yy = t.Top; yy < t.Bottom; ++yy) {
            int sr = rows[size_t(yy - dst.Top)];
            // A destination row whose sampled source row does not exist is left untouched.
            if (sr < 0) continue;
            const uint32_t* sp = S->ScanLine(sr);
            // dp is offset by dst.Left, so dp[u] is indexed by destination offset, just like cols.
            uint32_t* dp = FTarget->ScanLine(yy) + dst.Left;
            switch (params.Mode) {
            case BlitMode::Copy:
                if (identityX) {
                    std::memcpy(dp + u0, sp + cols[size_t(u0)], size_t(u1 - u0) * 4);
                } else {
                    GatherLine(dp + u0, sp, S->Width(), cols.data() + u0, u1 - u0);
                }
                break;
            case BlitMode::Key:
                for (int u = u0; u < u1; ++u) {
                    uint32_t s = sp[cols[size_t(u)]];
                    // Pixels matching the key in their low 24 bits are skipped, so the destination
                    // shows through. Non-matching pixels are written whole, top byte included.
                    if (((s ^ params.Key) & 0xFFFFFFu) != 0) dp[u] = s;
                }
                break;
            case BlitMode::Alpha:
                // A source without alpha counts as opaque: 255 * sca / 255 is sca.
                if (identityX) {
                    BlendLine(dp + u0, sp + cols[size_t(u0)], u1 - u0, sca, useSrcAlpha && srcAlpha,
                              dstAlpha);
                } else {
                    row.resize(size_t(u1 - u0));
                    GatherLine(row.data(), sp, S->Width(), cols.data() + u0, u1 - u0);
                    BlendLine(dp + u0, row.data(), u1 - u0, sca, useSrcAlpha && srcAlpha, dstAlpha);
                }
                break;
            case BlitMode::Rop:
                for (int u = u0; u < u1; ++u) {
                    // The source's top byte is dropped, and the store below keeps the
                    // destination's top byte, so raster codes change colour only. For example, d =
                    // 0xFF102030 with SRCPAINT and s = 0x0F0F0F gives 0xFF1F2F3F.
                    uint32_t s = sp[cols[size_t(u)]] & 0xFFFFFFu, d = dp[u];
                    uint32_t rgb;
                    switch (params.Rop) {
                    case SRCPAINT:
                        rgb = d | s;
                        break;
                    case SRCAND:
                        rgb = d & s;
                        break;
                    case SRCINVERT:
                        rgb = d ^ s;
                        break;
                    case NOTSRCCOPY:
                        rgb = ~s;
                        break;
                    // Any other code reaching here writes the source colour, as a copy would.
                    default:
                        rgb = s;
                        break;
                    }
                    dp[u] = (d & 0xFF000000u) | (rgb & 0xFFFFFFu);
                }
                break;
            }
        }
    }
    return true;
}
