/*
 * Maps a key press on a combo box to a step, then runs the two kinds of step that open or close
 * the drop-down list through callbacks the caller passes in. The steps that move the selection are
 * returned for the caller to apply itself.
 */
#include "skin/controls/ComboKeyStep.h"

#include "platform/win/WinConst.h"

TComboKeyStep ComboKeyStep(uint16_t Key, bool Alt, bool Open) {
    switch (Key) {
    case VK_RETURN:
        return Open ? TComboKeyStep::Accept : TComboKeyStep::None;
    case VK_ESCAPE:
        return Open ? TComboKeyStep::Cancel : TComboKeyStep::None;
    case VK_PRIOR:
        return TComboKeyStep::PageUp;
    case VK_NEXT:
        return TComboKeyStep::PageDown;
    case VK_HOME:
        return TComboKeyStep::First;
    case VK_END:
        return TComboKeyStep::Last;
    case VK_UP:
    case VK_LEFT:
        if (!Alt) return TComboKeyStep::Prior;
        // With Alt held, Up or Left does nothing while the list is closed and cancels it while it
        // is open.
        return Open ? TComboKeyStep::Cancel : TComboKeyStep::None;
    case VK_DOWN:
    case VK_RIGHT:
        if (!Alt) return TComboKeyStep::Next;
        // Alt+Down on a list that is already open gives None, not a second DropDown.
        return Open ? TComboKeyStep::None : TComboKeyStep::DropDown;
    }
    // Any key not listed above, letters and digits included, gives None.
    return TComboKeyStep::None;
}

bool RunListStep(TComboKeyStep Step, const std::function<void(bool Accept)>& CloseUp,
                 const std::function<void()>& DropDown) {
    if (Step == TComboKeyStep::Accept || Step == TComboKeyStep::Cancel)
        CloseUp(Step == TComboKeyStep::Accept);
    else if (Step == TComboKeyStep::DropDown)
        DropDown();
    else
        return false;
    return true;
}
