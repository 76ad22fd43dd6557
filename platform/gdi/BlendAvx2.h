#pragma once

#include <cstdint>

// BlendLine's whole groups of eight pixels with AVX2 and FMA; returns how many
// pixels were done. Only for processors that have AVX2 and FMA.
int BlendGroupsAvx2(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha,
                    bool useSourceAlpha, bool dstHasAlpha);
