#include "platform/gdi/Gather.h"
#include "platform/gdi/GatherAvx2.h"

namespace {

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = [] {
        __builtin_cpu_init(); // may run before the program's constructors
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

} // namespace

void GatherLine(uint32_t* Dst, const uint32_t* Src, int SrcLen, const int* Columns, int Count) {
    int done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2()) done = GatherGroupsAvx2(Dst, Src, SrcLen, Columns, Count);
#endif
    for (int i = done; i < Count; ++i)
        Dst[i] = Src[Columns[i]];
}
