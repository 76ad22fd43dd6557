/*
 * Plays a window manager on its own connection: it claims the root's substructure redirection, and
 * Serve maps each redirected window that asks and applies each configure request as asked. It logs
 * the configure requests in order, and Requests filters that log by window.
 */
#include "TRedirectingManager.h"

#include <X11/Xlib.h>

TRedirectingManager::TRedirectingManager(_XDisplay* ADisplay) : FDisplay(ADisplay) {
    XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureRedirectMask);
    XSync(FDisplay, False);
}

TRedirectingManager::~TRedirectingManager() {
    XSelectInput(FDisplay, DefaultRootWindow(FDisplay), NoEventMask);
    XSync(FDisplay, False);
}

void TRedirectingManager::Serve() {
    // The sync pulls into the queue the requests that other clients made before this call, so
    // XPending sees them.
    XSync(FDisplay, False);
    while (XPending(FDisplay) > 0) {
        XEvent ev;
        XNextEvent(FDisplay, &ev);
        if (ev.type == MapRequest) {
            XMapWindow(FDisplay, ev.xmaprequest.window);
        } else if (ev.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = ev.xconfigurerequest;
            // Each request is logged as asked, before it is granted, so repeated identical
            // requests each appear.
            FRequests.push_back({r.window, r.value_mask, r.x, r.y, r.width, r.height, r.above, r.detail});
            XWindowChanges c{};
            c.x = r.x;
            c.y = r.y;
            c.width = r.width;
            c.height = r.height;
            c.border_width = r.border_width;
            c.sibling = r.above;
            c.stack_mode = r.detail;
            // Only the fields named in value_mask are applied.
            XConfigureWindow(FDisplay, r.window, static_cast<unsigned>(r.value_mask), &c);
        }
    }
    XSync(FDisplay, False);
}

std::vector<TConfigureRequest> TRedirectingManager::Requests(unsigned long AWindow) const {
    std::vector<TConfigureRequest> out;
    for (const TConfigureRequest& r : FRequests)
        if (r.Window == AWindow) out.push_back(r);
    return out;
}
