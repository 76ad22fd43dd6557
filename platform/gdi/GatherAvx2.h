#pragma once

#include <cstdint>

// GatherLine's whole groups of eight pixels with AVX2; returns how many
// pixels were done. Only for processors that have AVX2.
int GatherGroupsAvx2(uint32_t* Dst, const uint32_t* Src, int SrcLen, const int* Columns, int Count);
