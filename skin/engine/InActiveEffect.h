#pragma once

#include "skin/engine/SkinTypes.h"

class TBitmap;

// The skin's effect for an inactive form's frame, applied to B in place
// (the frame's strips and its caption when the skin draws no inactive image).
void ApplyInActiveEffect(TBitmap& B, TlxInActiveEffect Effect);
