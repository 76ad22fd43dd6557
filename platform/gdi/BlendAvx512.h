#pragma once

#include <cstdint>

// BlendLine's whole groups of sixteen pixels with AVX-512 (F and BW);
// returns how many pixels were done. Only for processors that have it.
int BlendGroupsAvx512(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha,
                      bool useSourceAlpha, bool dstHasAlpha);
