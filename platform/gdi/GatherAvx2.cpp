// GatherLine's kernel for processors with AVX2, compiled for AVX2 alone, as
// the blend kernel is.

#include "platform/gdi/GatherAvx2.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// A stretch or a mild shrink takes each group of eight from within eight
// source pixels: one load of those and a permute. A group spread wider, or
// one whose eight would run past the row, is gathered column by column.
int GatherGroupsAvx2(uint32_t* Dst, const uint32_t* Src, int SrcLen, const int* Columns, int Count) {
    const __m256i outside = _mm256_set1_epi32(~7);
    int done = 0;
    for (; done + 8 <= Count; done += 8) {
        const __m256i columns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Columns + done));
        const int first = Columns[done];
        const __m256i offsets = _mm256_sub_epi32(columns, _mm256_set1_epi32(first));
        __m256i pixels;
        if (first <= SrcLen - 8 && _mm256_testz_si256(offsets, outside))
            pixels = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + first)), offsets);
        else
            pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(Src), columns, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + done), pixels);
    }
    return done;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
