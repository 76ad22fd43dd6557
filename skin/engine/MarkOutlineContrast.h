#pragma once

#include "platform/gdi/TBitmap.h"

#include <cstdint>

// How well a mark drawn without text (a check box's box, a radio button's
// ring) stands out from what it is drawn on, round its whole outline: from
// the middle of what Drawn adds to Bare, rays go out in every direction; on
// each, the stronger of the two outermost pixels of the mark (an
// anti-aliased edge may fall across two) against the pixel it covers. The
// contrast three quarters of the rays reach: a ring's anti-aliased
// diagonals count, not only its crisp sides, while a rounded box's corners
// may be fainter. 1 where nothing differs.
double OutlineContrast(const TBitmap& Drawn, const TBitmap& Bare);

// Image of Picture as a check box draws it (its bottom-left pixel's colour
// left out) on a plain surface Surface (0xRRGGBB), with a margin of the
// surface round it.
TBitmap MarkOnSurface(const TBitmap& Picture, const TRect& Image, uint32_t Surface);
