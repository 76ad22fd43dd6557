#include "platform/backend/x11/X11Internal.h"
#include "platform/sys/LostDisplay.h"

namespace {

std::atomic<unsigned long> GErrors{0};

int OnError(Display*, XErrorEvent*) {
    ++GErrors;
    return 0;
}

// The connection is gone: Xlib would call exit() once this returns, running
// static destructors while other threads still use what they destroy.
int OnIOError(Display*) {
    EndOnLostDisplay();
}

} // namespace

void InstallX11ErrorHandler() {
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIOError);
}

unsigned long X11ErrorCount() {
    return GErrors.load();
}
