#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal,
// the terminal closing) end the program as closing its main window does. The
// handler only notes the signal in a pipe the GUI thread watches; the close
// itself runs there, once: further signals are noted and dropped, so none
// cuts short the clean-up the first began (unfinished outputs removed). A
// close still held a few seconds later (a thread waiting on what nothing can
// cut) is ended at once, with the actions of LostDisplay.h run first.
//
// Install before any library or thread starts: SDL sets handlers of its own
// for these signals only where the default one is still in place, and they
// would turn the signal into an event nobody reads.
class TQuitSignals {
public:
    // Idempotent; the process keeps the handlers for its life.
    static void Install();
    // On the GUI thread: AOnQuit runs there for the first signal, including
    // one that came before this call. A later call replaces the handler.
    static void Watch(std::function<void()> AOnQuit);
};
