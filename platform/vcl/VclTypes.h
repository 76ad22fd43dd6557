/*
 * Shared input types: a set of held modifiers and mouse buttons, a 16-bit shortcut packing a key
 * with modifier bits, and the mouse-move, key and character callback signatures.
 */
#pragma once

#include "platform/base/Object.h"
#include "platform/base/Set.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <functional>

// Small types shared by controls, forms and menus.

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// A virtual-key code plus modifier bits.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// Keeps only the key's low byte and adds one high bit per modifier; Ctrl+Shift with key 0x41 gives
// 0x6041, while ssLeft, ssRight, ssMiddle or ssDouble add nothing.
inline TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
    TShortCut s = Key & 0xFF;
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
