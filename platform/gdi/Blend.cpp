#include "platform/gdi/Blend.h"

#include "platform/gdi/BlendAvx2.h"
#include "platform/gdi/BlendAvx512.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#define BLEND_KERNEL_NAMESPACE blend_sse2
#include "platform/gdi/BlendKernel.h"
#undef BLEND_KERNEL_NAMESPACE
#endif

namespace {

inline uint32_t EffectiveAlpha(uint32_t s, uint32_t constantAlpha, bool useSourceAlpha) {
    return useSourceAlpha ? (s >> 24) * constantAlpha / 255 : constantAlpha;
}

void BlendScalar(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha, bool useSourceAlpha,
                 bool dstHasAlpha) {
    for (int i = 0; i < Count; ++i)
        Dst[i] =
            BlendPixel(Dst[i], Src[i], EffectiveAlpha(Src[i], constantAlpha, useSourceAlpha), dstHasAlpha);
}

#if defined(__SSE2__)

struct Sse2Lanes {
    using V = __m128i;
    static constexpr int Pixels = 4;
    static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V Zero() { return _mm_setzero_si128(); }
    static V Set16(int x) { return _mm_set1_epi16(short(x)); }
    static V Set32(int x) { return _mm_set1_epi32(x); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Mullo16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V Mulhi16u(V a, V b) { return _mm_mulhi_epu16(a, b); }
    static V Srli16(V a, int n) { return _mm_srli_epi16(a, n); }
    static V Slli16(V a, int n) { return _mm_slli_epi16(a, n); }
    static V Srli32(V a, int n) { return _mm_srli_epi32(a, n); }
    static V Slli32(V a, int n) { return _mm_slli_epi32(a, n); }
    // yes where a equals b (32-bit lanes), else no.
    static V SelectWhereEqual(V a, V b, V yes, V no) {
        const V mask = _mm_cmpeq_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    }
    static bool AllEqual(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    static bool AllZero(V a) { return AllEqual(a, Zero()); }
    // Every bit of bits set in a, for an a within bits.
    static bool AllOf(V a, V bits) { return AllEqual(a, bits); }
    // Neither AllZero(a) nor AllOf(a, bits).
    static bool Mixed(V a, V bits) { return !AllZero(a) && !AllOf(a, bits); }
    // Byte 3 of each pixel into both 16-bit halves.
    static V AlphaPairs(V v) {
        const V a = _mm_srli_epi32(v, 24);
        return _mm_or_si128(a, _mm_slli_epi32(a, 16));
    }
    // Pixels from blue, green, red and alpha in 32-bit lanes, each held
    // at 255: words B R G A, bytes B R G A, then the bytes interleaved.
    static V Pack(V b, V g, V r, V a) {
        const V bytes = _mm_packus_epi16(_mm_packs_epi32(b, r), _mm_packs_epi32(g, a));
        const V pairs = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
        return _mm_unpacklo_epi16(pairs, _mm_srli_si128(pairs, 8));
    }
    // BlendReciprocal and BlendQuotient, four lanes at a time. An outA of 0
    // gives an infinite reciprocal; its lanes are not used.
    using F = __m128;
    static F Reciprocal(V outA) {
        return _mm_div_ps(_mm_set1_ps(kBlendReciprocalScale), _mm_cvtepi32_ps(outA));
    }
    static V Quotient(V n, F reciprocal) {
        return _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(n), reciprocal));
    }
    // The quotient of the low or the high 16 bits of each 32-bit lane.
    static V QuotientOfLow(V pairs, F reciprocal) { return Quotient(And(pairs, Set32(0xFFFF)), reciprocal); }
    static V QuotientOfHigh(V pairs, F reciprocal) { return Quotient(Srli32(pairs, 16), reciprocal); }
};

#endif

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = [] {
        __builtin_cpu_init(); // may run before the program's constructors
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return has;
#else
    return false;
#endif
}

// The processor's word includes the system's: the wider registers count only
// where the system saves them.
bool HasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = [] {
        __builtin_cpu_init();
        return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }();
    return has;
#else
    return false;
#endif
}

} // namespace

bool BlendKernelAvailable(TBlendKernel AKernel) {
    switch (AKernel) {
    case TBlendKernel::bkScalar:
        return true;
    case TBlendKernel::bkSse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case TBlendKernel::bkAvx2:
        return HasAvx2();
    case TBlendKernel::bkAvx512:
        return HasAvx512();
    }
    return false;
}

TBlendKernel BestBlendKernel() {
    if (BlendKernelAvailable(TBlendKernel::bkAvx512)) return TBlendKernel::bkAvx512;
    if (BlendKernelAvailable(TBlendKernel::bkAvx2)) return TBlendKernel::bkAvx2;
    if (BlendKernelAvailable(TBlendKernel::bkSse2)) return TBlendKernel::bkSse2;
    return TBlendKernel::bkScalar;
}

void BlendLineWith(TBlendKernel AKernel, uint32_t* Dst, const uint32_t* Src, int Count,
                   uint32_t constantAlpha, bool useSourceAlpha, bool dstHasAlpha) {
    if (Count <= 0) return;
    if (constantAlpha > 255) constantAlpha = 255;
    if (!BlendKernelAvailable(AKernel)) AKernel = TBlendKernel::bkScalar;
    // A destination just ahead of its source in the same row must see each
    // source pixel after the one before it was written, as pixel by pixel.
    if (Dst > Src && Dst - Src < Count) AKernel = TBlendKernel::bkScalar;
    int done = 0;
    switch (AKernel) {
    case TBlendKernel::bkAvx512:
#if defined(__x86_64__) || defined(__i386__)
        done = BlendGroupsAvx512(Dst, Src, Count, constantAlpha, useSourceAlpha, dstHasAlpha);
#endif
        [[fallthrough]]; // the rest, fewer than sixteen, eight at a time
    case TBlendKernel::bkAvx2:
#if defined(__x86_64__) || defined(__i386__)
        done +=
            BlendGroupsAvx2(Dst + done, Src + done, Count - done, constantAlpha, useSourceAlpha, dstHasAlpha);
#endif
        [[fallthrough]]; // the rest, fewer than eight, four at a time
    case TBlendKernel::bkSse2:
#if defined(__SSE2__)
        done += blend_sse2::BlendGroups<Sse2Lanes>(Dst + done, Src + done, Count - done, constantAlpha,
                                                   useSourceAlpha, dstHasAlpha);
#endif
        break;
    case TBlendKernel::bkScalar:
        break;
    }
    BlendScalar(Dst + done, Src + done, Count - done, constantAlpha, useSourceAlpha, dstHasAlpha);
}

void BlendLine(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha, bool useSourceAlpha,
               bool dstHasAlpha) {
    static const TBlendKernel best = BestBlendKernel();
    BlendLineWith(best, Dst, Src, Count, constantAlpha, useSourceAlpha, dstHasAlpha);
}
