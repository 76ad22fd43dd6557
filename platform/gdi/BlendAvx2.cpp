// The blend kernel for processors with AVX2, eight pixels a group. Only the
// kernel below is compiled for AVX2, after every header it needs from
// outside; the caller checks the processor before it comes here.

#include "platform/gdi/BlendAvx2.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// GCC takes the instruction set for a stretch of code from its target
// pragma; clang ignores that pragma and gives each function of the stretch
// the target attribute instead.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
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
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Subs16u(V a, V b) { return _mm256_subs_epu16(a, b); }
    static V Mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Mulhi16u(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    static V Srli16(V a, int n) { return _mm256_srli_epi16(a, n); }
    static V Slli16(V a, int n) { return _mm256_slli_epi16(a, n); }
    static V Srli32(V a, int n) { return _mm256_srli_epi32(a, n); }
    static V Slli32(V a, int n) { return _mm256_slli_epi32(a, n); }
    static V Cmpeq16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static V Cmpeq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V Select(V mask, V yes, V no) { return _mm256_blendv_epi8(no, yes, mask); }
    static bool All(V mask) { return _mm256_movemask_epi8(mask) == -1; }
    static bool None(V mask) { return _mm256_testz_si256(mask, mask) != 0; }
    static V Reciprocal(V d);
    // Byte 3 of each pixel into both 16-bit halves.
    static V AlphaPairs(V v) {
        const V index = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3,
                                         -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
        return _mm256_shuffle_epi8(v, index);
    }
    // Pixels from blue and red in the 16-bit halves of br, green in the low
    // halves of ga and alpha in the high halves of outA, each held at 255.
    static V Pack(V br, V ga, V outA) {
        const V bytes = _mm256_packus_epi16(br, _mm256_blend_epi16(ga, outA, 0xAA));
        const V order = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2,
                                         10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
        return _mm256_shuffle_epi8(bytes, order);
    }
};

// ceil(65536 / d) = floor(65535 / d) + 1 in both halves of each lane, as
// the SSE2 kernel has it; d = 0 divides by 1.
Avx2Lanes::V Avx2Lanes::Reciprocal(V d) {
    const __m256 q = _mm256_div_ps(_mm256_set1_ps(65535.0f),
                                   _mm256_cvtepi32_ps(_mm256_max_epi16(d, _mm256_set1_epi32(1))));
    const V m = _mm256_add_epi32(_mm256_cvttps_epi32(q), _mm256_set1_epi32(1));
    return _mm256_or_si256(m, _mm256_slli_epi32(m, 16));
}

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
