/*
 * Computes a drop-down's top-left corner. It flips the list above the control when the list
 * overflows the work area's bottom, then clamps the corner inside the area.
 */
#include "skin/controls/PopupPlacement.h"

#include <algorithm>

TPoint PlacePopup(TPoint Below, int ControlHeight, int PopupWidth, int PopupHeight, const TRect& Work) {
    TPoint p = Below;
    // For example, with Below.Y 700, PopupHeight 300, ControlHeight 20 and Work.Bottom 768, the
    // list would end at 1000, so Y becomes 700 - 320 = 380.
    if (p.Y + PopupHeight > Work.Bottom) p.Y -= ControlHeight + PopupHeight;
    // The top clamp runs after the flip. A list taller than Work ends at Work.Top and can still
    // reach past the bottom.
    p.Y = std::max(p.Y, Work.Top);
    if (p.X + PopupWidth > Work.Right) p.X = Work.Right - PopupWidth;
    p.X = std::max(p.X, Work.Left);
    return p;
}
