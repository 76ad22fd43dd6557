#pragma once

#include <cstdint>

// Straight-alpha source-over of pixel s onto pixel d (both 0xAARRGGBB) with
// the effective source alpha a, in integers:
//   outA = a + Ba(255 - a)/255, outC = (Fc a + Bc Ba (255 - a)/255) / outA.
// a = 0 keeps d; a = 255 stores s (opaque). A destination without alpha
// (dstHasAlpha false) counts as opaque. outA is rounded down, so a colour can
// come out above 255 (white on nearly clear white); it is held at 255.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, uint32_t a, bool dstHasAlpha) {
    if (a == 0) return d;
    if (a >= 255) return s | 0xFF000000u;
    uint32_t ba = dstHasAlpha ? d >> 24 : 255;
    uint32_t t = ba * (255 - a);
    uint32_t outA = a + t / 255;
    auto channel = [&](int shift) {
        const uint32_t c = (((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * t / 255) / outA;
        return c < 255 ? c : 255;
    };
    return (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// The vector kernels divide a colour sum n (at most 255 outA + 254) by the
// blended alpha outA in single-precision floats: n times a reciprocal
// slightly above 1 / outA, truncated. This is that rule for one quotient;
// it equals n / outA for every such n and outA from 1 to 255.
constexpr float kBlendReciprocalScale = 1.0f + 1.0f / 1048576.0f;
inline float BlendReciprocal(uint32_t outA) {
    return kBlendReciprocalScale / float(outA);
}
inline uint32_t BlendQuotient(uint32_t n, float reciprocal) {
    return uint32_t(float(n) * reciprocal);
}

// BlendPixel over a line: Dst[i] = BlendPixel(Dst[i], Src[i], a, dstHasAlpha)
// with a = Src[i]'s alpha times constantAlpha / 255 when useSourceAlpha, else
// constantAlpha. The same results as pixel by pixel, several pixels at a
// time with the fastest kernel the processor has.
void BlendLine(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha = 255,
               bool useSourceAlpha = true, bool dstHasAlpha = true);

// The kernels BlendLine chooses from: pixel by pixel, SSE2 (the baseline of
// x86-64 builds), AVX2 with FMA and AVX-512 (F and BW) where the processor has them.
enum class TBlendKernel { bkScalar, bkSse2, bkAvx2, bkAvx512 };
bool BlendKernelAvailable(TBlendKernel AKernel);
TBlendKernel BestBlendKernel();
// BlendLine with a given kernel (one the processor lacks blends pixel by pixel).
void BlendLineWith(TBlendKernel AKernel, uint32_t* Dst, const uint32_t* Src, int Count,
                   uint32_t constantAlpha = 255, bool useSourceAlpha = true, bool dstHasAlpha = true);

// The source index of destination index u when srcLen pixels are stretched
// to dstLen (nearest sample at the centre of the destination pixel).
inline int StretchIndex(int u, int srcLen, int dstLen) {
    return int(((2 * int64_t(u) + 1) * srcLen) / (2 * int64_t(dstLen)));
}
