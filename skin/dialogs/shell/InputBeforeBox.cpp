/*
 * Filters user input out of the pending messages: a hook picks out key, mouse and non-client mouse
 * messages while pending messages are pumped once, then the hook is removed.
 */
#include "skin/dialogs/shell/InputBeforeBox.h"

#include "platform/win/WinApi.h"
#include "platform/win/WinConst.h"

namespace {

bool IsUserInput(uint32_t Message) {
    return (Message >= WM_KEYFIRST && Message <= WM_KEYLAST) ||
           (Message >= WM_MOUSEFIRST && Message <= WM_MOUSELAST) ||
           (Message >= WM_NCMOUSEMOVE && Message <= WM_NCMBUTTONDBLCLK);
}

} // namespace

void DropInputGivenBeforeBox() {
    const uint64_t hook = AddMessageHook([](TMsg& Message) { return IsUserInput(Message.message); });
    PumpPendingMessages();
    RemoveMessageHook(hook);
}
