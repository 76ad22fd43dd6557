/*
 * Acts as another X client towards the window manager: requests go as 32-bit ClientMessage events
 * to the root window with the substructure redirect and notify masks, the path EWMH window
 * managers listen on, or as a plain resize. Every request is followed by XSync, so it has reached
 * the server before the call returns. The readers query the WM_STATE property and the input focus.
 */
#include "XDesktopProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A client message to the window manager about AWindow, as pagers send them.
void SendToWindowManager(_XDisplay* ADisplay, unsigned long AWindow, const char* AMessage, long AData0,
                         long AData1, long AData2 = 0, long AData3 = 0) {
    // Value-initialised, so the unused data word l[4] and the other fields are zero.
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = AWindow;
    ev.xclient.message_type = XInternAtom(ADisplay, AMessage, False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = AData0;
    ev.xclient.data.l[1] = AData1;
    ev.xclient.data.l[2] = AData2;
    ev.xclient.data.l[3] = AData3;
    XSendEvent(ADisplay, DefaultRootWindow(ADisplay), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    // Flushes the request and waits until the server has processed it; otherwise it could stay in
    // Xlib's buffer.
    XSync(ADisplay, False);
}

} // namespace

void RequestActivation(_XDisplay* ADisplay, unsigned long AWindow) {
    SendToWindowManager(ADisplay, AWindow, "_NET_ACTIVE_WINDOW", 2 /* a pager's request */, CurrentTime);
}

void RequestMaximize(_XDisplay* ADisplay, unsigned long AWindow) {
    const auto atom = [&](const char* AName) {
        return static_cast<long>(XInternAtom(ADisplay, AName, False));
    };
    // Action 1 adds both maximised states at once; the fourth word is the request's source.
    SendToWindowManager(ADisplay, AWindow, "_NET_WM_STATE", 1 /* add */, atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                        atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2 /* a pager's request */);
}

void RequestSize(_XDisplay* ADisplay, unsigned long AWindow, int AWidth, int AHeight) {
    XResizeWindow(ADisplay, AWindow, static_cast<unsigned>(AWidth), static_cast<unsigned>(AHeight));
    XSync(ADisplay, False);
}

bool WindowIconic(_XDisplay* ADisplay, unsigned long AWindow) {
    const Atom state = XInternAtom(ADisplay, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    // Reads at most two 32-bit items of WM_STATE, whose first item is the state; a missing
    // property or an unexpected format leaves the result false.
    if (XGetWindowProperty(ADisplay, AWindow, state, 0, 2, False, state, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count > 0)
        iconic = reinterpret_cast<long*>(data)[0] == IconicState;
    if (data) XFree(data);
    return iconic;
}

unsigned long FocusedWindow(_XDisplay* ADisplay) {
    Window focus = 0;
    int revert = 0;
    // The focus is returned as the server reports it, which may also be None or PointerRoot.
    XGetInputFocus(ADisplay, &focus, &revert);
    return focus;
}
