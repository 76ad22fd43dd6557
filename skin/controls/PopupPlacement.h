#pragma once

#include "platform/base/Types.h"

// Where a drop-down list of PopupWidth x PopupHeight opens for a control
// ControlHeight high whose list would open below it at Below (screen
// coordinates): there, or above the control when it would pass the bottom of
// Work; never above Work's top; moved left at Work's right edge and never
// left of its left edge.
TPoint PlacePopup(TPoint Below, int ControlHeight, int PopupWidth, int PopupHeight, const TRect& Work);
