#pragma once

#include <functional>

// SIGTERM and SIGINT (a logout, a shutdown, Ctrl+C in a terminal) end the
// program as closing its main window does. The handler only notes the signal
// in a pipe the GUI thread watches; the close itself runs there. A second
// signal while the first is handled ends the process at once (the default
// action is back in place after the first).
//
// Install before any library or thread starts: SDL sets handlers of its own
// for these signals only where the default one is still in place, and they
// would turn the signal into an event nobody reads.
class TQuitSignals {
public:
    // Idempotent; the process keeps the handlers for its life.
    static void Install();
    // On the GUI thread: AOnQuit runs there for a signal, including one that
    // came before this call. A later call replaces the handler.
    static void Watch(std::function<void()> AOnQuit);
};
