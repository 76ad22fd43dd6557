// The blend kernel for processors with AVX2 and FMA, eight pixels a group.
// Only the kernel below is compiled for them, after every header it needs
// from outside; the caller checks the processor before it comes here.

#include "platform/gdi/BlendAvx2.h"

#include "platform/gdi/Blend.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// GCC takes the instruction set for a stretch of code from its target
// pragma; clang ignores that pragma and gives each function of the stretch
// the target attribute instead.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#define BLEND_KERNEL_NAMESPACE blend_avx2
#include "platform/gdi/BlendKernel.h"
#undef BLEND_KERNEL_NAMESPACE

namespace {

struct Avx2Lanes {
    using V = __m256i;
    static constexpr int Pixels = 8;
    static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(int x) { return _mm256_set1_epi16(short(x)); }
    static V Set32(int x) { return _mm256_set1_epi32(x); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Mulhi16u(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V Srli16(V a, int n) { return _mm256_srli_epi16(a, n); }
    static V Slli16(V a, int n) { return _mm256_slli_epi16(a, n); }
    static V Srli32(V a, int n) { return _mm256_srli_epi32(a, n); }
    static V Slli32(V a, int n) { return _mm256_slli_epi32(a, n); }
    // yes where a equals b (32-bit lanes), else no.
    static V SelectWhereEqual(V a, V b, V yes, V no) {
        return _mm256_blendv_epi8(no, yes, _mm256_cmpeq_epi32(a, b));
    }
    static bool AllZero(V a) { return _mm256_testz_si256(a, a); }
    // Every bit of bits set in a.
    static bool AllOf(V a, V bits) { return _mm256_testc_si256(a, bits); }
    // Neither of the two, for an a within bits: one test.
    static bool Mixed(V a, V bits) { return _mm256_testnzc_si256(a, bits); }
    // Byte 3 of each pixel into both 16-bit halves.
    static V AlphaPairs(V v) {
        const V index = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3,
                                         -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
        return _mm256_shuffle_epi8(v, index);
    }
    // Pixels from blue, green, red and alpha in 32-bit lanes, each held
    // at 255: words B G R A, bytes B G R A, then the bytes interleaved.
    static V Pack(V b, V g, V r, V a) {
        const V bytes = _mm256_packus_epi16(_mm256_packus_epi32(b, g), _mm256_packus_epi32(r, a));
        const V order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1,
                                         5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
        return _mm256_shuffle_epi8(bytes, order);
    }
    // BlendReciprocal and BlendQuotient, eight lanes at a time.
    using F = __m256;
    static F Reciprocal(V outA) {
        return _mm256_div_ps(_mm256_set1_ps(kBlendReciprocalScale), _mm256_cvtepi32_ps(outA));
    }
    // The quotient of the low or the high 16 bits of each 32-bit lane. The
    // 16 bits go into the mantissa of 2^23 (exponent bits 0x4B00 above
    // them), and the fused f r - 2^23 r rounds (f - 2^23) r = n r once, as
    // the plain product of n converted does: the same quotient, with no
    // conversion and no masking on the way in.
    static V QuotientOfLow(V pairs, F reciprocal) {
        return Quotient(_mm256_blend_epi16(pairs, Set32(0x4B000000), 0xAA), reciprocal);
    }
    static V QuotientOfHigh(V pairs, F reciprocal) {
        return Quotient(Or(Srli32(pairs, 16), Set32(0x4B000000)), reciprocal);
    }
    // An outA of 0 gives infinities and so no number; its lanes are not used.
    static V Quotient(V magic, F reciprocal) {
        const F offset = _mm256_mul_ps(reciprocal, _mm256_set1_ps(8388608.0f));
        return _mm256_cvttps_epi32(_mm256_fmsub_ps(_mm256_castsi256_ps(magic), reciprocal, offset));
    }
};

} // namespace

int BlendGroupsAvx2(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha,
                    bool useSourceAlpha, bool dstHasAlpha) {
    return blend_avx2::BlendGroups<Avx2Lanes>(Dst, Src, Count, constantAlpha, useSourceAlpha, dstHasAlpha);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
