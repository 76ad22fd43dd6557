/*
 * Turns a scroll code into a position, with nothing clamped here, so a result can be negative or
 * past the end.
 */
#include "platform/vcl/ScrollCode.h"

#include "platform/win/WinConst.h"

std::optional<int> ScrollCodePosition(int Code, int Thumb, int Current, const TScrollSteps& Steps) {
    switch (Code) {
    case SB_LINEUP:
        return Current - Steps.Line;
    case SB_LINEDOWN:
        return Current + Steps.Line;
    case SB_PAGEUP:
        return Current - Steps.Page;
    case SB_PAGEDOWN:
        return Current + Steps.Page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return Thumb;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return Steps.Last;
    }
    return std::nullopt;
}
