#include "platform/sys/FreeMemory.h"

#include <malloc.h>

void ReleaseFreeMemory() {
    malloc_trim(0);
}

void MapLargeBlocksApart() {
    // A bound set here stays: the allocator no longer raises it.
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
}
