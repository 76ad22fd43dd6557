#pragma once

#include <cstdint>
#include <functional>

// What a key pressed on a skinned combo box does, the same for every combo box.
enum class TComboKeyStep {
    None,
    Accept,   // close the open list, taking its item
    Cancel,   // close the open list, keeping the item
    DropDown, // open the list
    PageUp,
    PageDown,
    First,
    Last,
    Prior,
    Next,
};

// The step of Key (a virtual key) with Alt held or not, the list open or not:
// Enter and Escape close an open list; the arrows move by one item, with Alt
// Up and Left close the list and Down and Right open it; Page Up, Page Down,
// Home and End move by a page or to an end.
TComboKeyStep ComboKeyStep(uint16_t Key, bool Alt, bool Open);

// Closes the list (Accept, Cancel) or opens it (DropDown), the same for every
// combo box; false, doing nothing, for the steps that move the selection.
bool RunListStep(TComboKeyStep Step, const std::function<void(bool Accept)>& CloseUp,
                 const std::function<void()>& DropDown);
