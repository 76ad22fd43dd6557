/*
 * Helpers that let a test read and act on windows the way a window manager or another X client
 * would, each through Xlib calls on the connection it is given. They share no state. Each call
 * stands alone and frees whatever Xlib handed back before returning. Most readers return 0, an
 * empty list, {0, 0} or false when the window lacks what they look for. The calls that change
 * something sync or flush, so the server has the request before they return.
 */
#include "WindowManagerView.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

unsigned long TransientFor(_XDisplay* Dpy, unsigned long W) {
    Window owner = 0;
    // XGetTransientForHint returns zero when the window has no WM_TRANSIENT_FOR, and the owner is
    // then reported as 0.
    return XGetTransientForHint(Dpy, W, &owner) ? owner : 0;
}

std::vector<std::string> AtomNames(_XDisplay* Dpy, unsigned long W, const char* Property) {
    Atom actual;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::vector<std::string> out;
    // The length is counted in 32-bit units, so at most 64 atoms are read and longer lists come
    // back cut short. Requesting XA_ATOM makes Xlib return no items for a property of another
    // type.
    if (XGetWindowProperty(Dpy, W, XInternAtom(Dpy, Property, False), 0, 64, False, XA_ATOM, &actual, &format,
                           &n, &after, &data) == Success &&
        data)
        for (unsigned long i = 0; i < n; ++i) {
            // Xlib returns format-32 property data as an array of longs, which is why the bytes
            // are indexed as Atom.
            char* name = XGetAtomName(Dpy, reinterpret_cast<Atom*>(data)[i]);
            // An atom with no name still adds an empty entry, so the result keeps one entry per
            // atom, in the property's order.
            out.emplace_back(name ? name : "");
            if (name) XFree(name);
        }
    if (data) XFree(data);
    return out;
}

namespace {

// The root's child that holds W.
Window FrameOf(Display* Dpy, Window W) {
    for (;;) {
        Window root = 0, up = 0, *kids = nullptr;
        unsigned n = 0;
        // The walk climbs one parent per pass until the parent is the root. A failed query stops
        // it at the window reached so far, so an unmanaged window is its own frame.
        if (!XQueryTree(Dpy, W, &root, &up, &kids, &n)) return W;
        if (kids) XFree(kids);
        if (!up || up == root) return W;
        W = up;
    }
}

} // namespace

bool StackedAbove(_XDisplay* Dpy, unsigned long A, unsigned long B) {
    const Window a = FrameOf(Dpy, A), b = FrameOf(Dpy, B);
    Window root = 0, up = 0, *kids = nullptr;
    unsigned n = 0;
    // XQueryTree lists the root's children in stacking order, bottom first, so a higher index
    // means higher on screen. If either frame is not among them, the result is false.
    if (!XQueryTree(Dpy, DefaultRootWindow(Dpy), &root, &up, &kids, &n)) return false;
    int ia = -1, ib = -1; // bottom first
    for (unsigned i = 0; i < n; ++i) {
        if (kids[i] == a) ia = static_cast<int>(i);
        if (kids[i] == b) ib = static_cast<int>(i);
    }
    if (kids) XFree(kids);
    return ia >= 0 && ib >= 0 && ia > ib;
}

unsigned long KeyboardFocus(_XDisplay* Dpy) {
    Window focus = 0;
    int revert = 0;
    // The revert mode is read but ignored. The focus may also be one of Xlib's special values
    // rather than a real window.
    XGetInputFocus(Dpy, &focus, &revert);
    return focus;
}

bool UrgencyHint(_XDisplay* Dpy, unsigned long W) {
    XWMHints* hints = XGetWMHints(Dpy, W);
    // XGetWMHints returns null when the window has no WM_HINTS, which reads as not urgent.
    const bool urgent = hints && (hints->flags & XUrgencyHint);
    if (hints) XFree(hints);
    return urgent;
}

unsigned long MapOtherWindow(_XDisplay* Dpy, int X, int Y, int Width, int Height) {
    const Window w = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), X, Y, static_cast<unsigned>(Width),
                                         static_cast<unsigned>(Height), 0, 0, 0xFFFFFF);
    XMapWindow(Dpy, w);
    // XSync waits until the server has created and mapped the window, so the caller can look for
    // it at once.
    XSync(Dpy, False);
    return w;
}

void GiveFocus(_XDisplay* Dpy, unsigned long W) {
    // Setting the focus directly bypasses any window manager's focus policy.
    XSetInputFocus(Dpy, W, RevertToNone, CurrentTime);
    XSync(Dpy, False);
}

void ActivateAsTaskBar(_XDisplay* Dpy, unsigned long W) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = W;
    ev.xclient.message_type = XInternAtom(Dpy, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2; // a pager's request: the user's own
    ev.xclient.data.l[1] = CurrentTime;
    // The message goes to the root with both substructure masks, as EWMH asks, so the window
    // manager that redirects the root's substructure receives it.
    XSendEvent(Dpy, DefaultRootWindow(Dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(Dpy, False);
}

std::pair<int, int> MinSizeHint(_XDisplay* Dpy, unsigned long W) {
    XSizeHints size{};
    long supplied = 0;
    // Without PMinSize the minimum fields carry no meaning, so {0, 0} is reported as if there were
    // no hints.
    if (!XGetWMNormalHints(Dpy, W, &size, &supplied) || !(size.flags & PMinSize)) return {0, 0};
    return {size.min_width, size.min_height};
}

void AskForSize(_XDisplay* Dpy, unsigned long W, int Width, int Height) {
    // When this client does not own the window and a window manager redirects the root, the server
    // turns this into a configure request rather than a resize. XFlush only sends it and, unlike
    // XSync, does not wait.
    XResizeWindow(Dpy, W, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
    XFlush(Dpy);
}

std::vector<unsigned long> ViewablePopups(_XDisplay* Dpy) {
    std::vector<unsigned long> out;
    Window root = 0, up = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(Dpy, DefaultRootWindow(Dpy), &root, &up, &kids, &n)) return out;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a{};
        // IsViewable requires that the window and all of its ancestors are mapped. Windows whose
        // attributes cannot be read are skipped.
        if (XGetWindowAttributes(Dpy, kids[i], &a) && a.override_redirect && a.map_state == IsViewable)
            out.push_back(kids[i]);
    }
    if (kids) XFree(kids);
    return out;
}
