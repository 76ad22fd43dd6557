#pragma once

// A stand-in window manager on another client's connection: it takes the
// root window's redirection, maps every window that asks and grants every
// configure request as asked, keeping the requests it saw. Kept apart from
// the framework's headers (Xlib's names clash with them).

#include <vector>

struct _XDisplay;

// The value-mask bits of a configure request (Xlib's CWX and the rest).
constexpr unsigned long AsksX = 1 << 0, AsksY = 1 << 1, AsksWidth = 1 << 2, AsksHeight = 1 << 3,
                        AsksStacking = 1 << 6;

struct TConfigureRequest {
    unsigned long Window = 0;
    unsigned long ValueMask = 0; // Asks...
    int X = 0, Y = 0, Width = 0, Height = 0;
    unsigned long Sibling = 0;
    int StackMode = 0;
};

class TRedirectingManager {
public:
    explicit TRedirectingManager(_XDisplay* ADisplay);
    ~TRedirectingManager();
    TRedirectingManager(const TRedirectingManager&) = delete;
    TRedirectingManager& operator=(const TRedirectingManager&) = delete;

    // Grants what is waiting.
    void Serve();
    // The configure requests for AWindow since the last Clear, in order.
    std::vector<TConfigureRequest> Requests(unsigned long AWindow) const;
    void Clear() { FRequests.clear(); }

private:
    _XDisplay* FDisplay;
    std::vector<TConfigureRequest> FRequests;
};
