/*
 * Fills Dst from Src through the column table: where the processor has AVX2, that kernel takes
 * whole groups of eight, and a plain loop finishes the rest.
 */
#include "platform/gdi/Gather.h"

#include "platform/gdi/Blend.h"
#include "platform/gdi/GatherAvx2.h"

void GatherLine(uint32_t* Dst, const uint32_t* Src, int SrcLen, const int* Columns, int Count) {
    int done = 0;
#if defined(__x86_64__) || defined(__i386__)
    // The processor's AVX2, as the blend kernels find it.
    static const bool avx2 = BlendKernelAvailable(TBlendKernel::bkAvx2);
    if (avx2) done = GatherGroupsAvx2(Dst, Src, SrcLen, Columns, Count);
#endif
    for (int i = done; i < Count; ++i)
        Dst[i] = Src[Columns[i]];
}
