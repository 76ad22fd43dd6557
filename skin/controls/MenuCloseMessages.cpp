/*
 * Tests a window message against a fixed set of move, size, focus, activation, cancel-mode and
 * mouse-press messages. The non-client presses and WM_PARENTNOTIFY cover clicks on the frame and
 * on child windows.
 */
#include "skin/controls/MenuCloseMessages.h"

#include "platform/win/WinConst.h"

bool IsMenuCloseMessage(uint32_t Msg) {
    switch (Msg) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_PARENTNOTIFY:
        return true;
    }
    return false;
}
