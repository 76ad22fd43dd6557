#include "XDesktopProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

void RequestActivation(_XDisplay* ADisplay, unsigned long AWindow) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = AWindow;
    ev.xclient.message_type = XInternAtom(ADisplay, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2; // a pager's request
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(ADisplay, DefaultRootWindow(ADisplay), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(ADisplay, False);
}

void RequestMaximize(_XDisplay* ADisplay, unsigned long AWindow) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = AWindow;
    ev.xclient.message_type = XInternAtom(ADisplay, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 1; // add
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(ADisplay, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    ev.xclient.data.l[2] = static_cast<long>(XInternAtom(ADisplay, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    ev.xclient.data.l[3] = 2; // a pager's request
    XSendEvent(ADisplay, DefaultRootWindow(ADisplay), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(ADisplay, False);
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
    XGetInputFocus(ADisplay, &focus, &revert);
    return focus;
}
