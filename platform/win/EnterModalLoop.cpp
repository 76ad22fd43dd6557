// The entry of every modal loop (a modal form, a box, a menu running its own
// loop): a loop beneath it that takes the input itself gives it up first.

#include "platform/win/WinInternal.h"

void EnterModalLoop() {
    if (WSOrNull()) EndMoveSizeLoop();
}
