#include "platform/sys/FreeMemory.h"

#include <malloc.h>

void ReleaseFreeMemory() {
    malloc_trim(0);
}
