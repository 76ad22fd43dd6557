// The blend kernel for processors with AVX-512, sixteen pixels a group, as
// the AVX2 one is built: only the kernel below is compiled for the wider
// instruction set, and the caller checks the processor before it comes here.

#include "platform/gdi/BlendAvx512.h"

#include "platform/gdi/Blend.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif

#define BLEND_KERNEL_NAMESPACE blend_avx512
#include "platform/gdi/BlendKernel.h"
#undef BLEND_KERNEL_NAMESPACE

namespace {

// GCC 12 fills the unused lanes of some unmasked forms from a variable of no
// value and warns about it; the zero-masked forms with every lane chosen are
// the same instructions without that.
constexpr __mmask16 kAll = 0xFFFF;

struct Avx512Lanes {
    using V = __m512i;
    using F = __m512;
    static constexpr int Pixels = 16;
    static V Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint32_t* p, V v) { _mm512_storeu_si512(p, v); }
    static V Zero() { return _mm512_setzero_si512(); }
    static V Set16(int x) { return _mm512_set1_epi16(short(x)); }
    static V Set32(int x) { return _mm512_set1_epi32(x); }
    static V And(V a, V b) { return _mm512_and_si512(a, b); }
    static V Or(V a, V b) { return _mm512_or_si512(a, b); }
    static V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
    static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V Mullo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    static V Mulhi16u(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    static V Srli16(V a, int n) { return _mm512_srli_epi16(a, unsigned(n)); }
    static V Slli16(V a, int n) { return _mm512_slli_epi16(a, unsigned(n)); }
    static V Srli32(V a, int n) { return _mm512_maskz_srli_epi32(kAll, a, unsigned(n)); }
    static V Slli32(V a, int n) { return _mm512_maskz_slli_epi32(kAll, a, unsigned(n)); }
    // yes where a equals b (32-bit lanes), else no.
    static V SelectWhereEqual(V a, V b, V yes, V no) {
        return _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(a, b), no, yes);
    }
    static bool AllEqual(V a, V b) { return _mm512_cmpeq_epi32_mask(a, b) == kAll; }
    static bool AllZero(V a) { return _mm512_test_epi32_mask(a, a) == 0; }
    // Every bit of bits set in a, for an a within bits.
    static bool AllOf(V a, V bits) { return AllEqual(a, bits); }
    // Neither AllZero(a) nor AllOf(a, bits).
    static bool Mixed(V a, V bits) { return !AllZero(a) && !AllOf(a, bits); }
    // Byte 3 of each pixel into both 16-bit halves.
    static V AlphaPairs(V v) {
        const V index = _mm512_set4_epi32(int(0xFF0FFF0F), int(0xFF0BFF0B), int(0xFF07FF07), int(0xFF03FF03));
        return _mm512_shuffle_epi8(v, index);
    }
    // Pixels from blue, green, red and alpha in 32-bit lanes, each held
    // at 255: words B G R A, bytes B G R A, then the bytes interleaved.
    static V Pack(V b, V g, V r, V a) {
        const V bytes = _mm512_packus_epi16(_mm512_packus_epi32(b, g), _mm512_packus_epi32(r, a));
        const V order = _mm512_set4_epi32(0x0F0B0703, 0x0E0A0602, 0x0D090501, 0x0C080400);
        return _mm512_shuffle_epi8(bytes, order);
    }
    // BlendReciprocal and BlendQuotient, sixteen lanes at a time.
    static F Reciprocal(V outA) {
        return _mm512_div_ps(_mm512_set1_ps(kBlendReciprocalScale), _mm512_maskz_cvtepi32_ps(kAll, outA));
    }
    static V Quotient(V n, F reciprocal) {
        return _mm512_maskz_cvttps_epi32(kAll, _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(kAll, n), reciprocal));
    }
    // The quotient of the low or the high 16 bits of each 32-bit lane.
    static V QuotientOfLow(V pairs, F reciprocal) { return Quotient(And(pairs, Set32(0xFFFF)), reciprocal); }
    static V QuotientOfHigh(V pairs, F reciprocal) { return Quotient(Srli32(pairs, 16), reciprocal); }
};

} // namespace

int BlendGroupsAvx512(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha,
                      bool useSourceAlpha, bool dstHasAlpha) {
    return blend_avx512::BlendGroups<Avx512Lanes>(Dst, Src, Count, constantAlpha, useSourceAlpha,
                                                  dstHasAlpha);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
