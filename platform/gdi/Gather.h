#pragma once

#include <cstdint>

// Dst[i] = Src[Columns[i]] for i < Count: a row stretched or shrunk through
// a table of source columns, each within the SrcLen pixels of Src. Several
// pixels at a time where the processor has AVX2.
void GatherLine(uint32_t* Dst, const uint32_t* Src, int SrcLen, const int* Columns, int Count);
