#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal,
// the terminal closing) end the program as closing its main window does. The
// handler only notes the first signal in a pipe the GUI thread watches; the
// close itself runs there. The signals are taken on a thread of their own
// (every other thread blocks them): a thread waiting in the kernel on a file
// that does not answer would keep one pending. Ending is never held by
// clean-up:
// - a second signal ends the program at once, from the handler: the display
//   connection dropped, why on standard error, exit status 128 + the signal;
// - a safety net ends a close still going QuitGraceMs after the first signal
//   (or after Arm, as the window begins to close): a thread may wait on what
//   nothing can cut (a file on a mount that stops answering). It runs the
//   actions of LostDisplay.h with a deadline, says why on standard error,
//   drops the display connection, so no window outlives a thread the kernel
//   holds, and exits with 128 + the signal (1 after Arm).
//
// Install before any library or thread starts: SDL sets handlers of its own
// for these signals only where the default one is still in place, and they
// would turn the signal into an event nobody reads.
class TQuitSignals {
public:
    static constexpr int QuitGraceMs = 4000;

    // Idempotent; the process keeps the handlers for its life.
    static void Install();
    // On the GUI thread: AOnQuit runs there for the first signal, including
    // one that came before this call. A later call replaces the handler.
    static void Watch(std::function<void()> AOnQuit);
    // The program begins to end without a signal (its window closes): the
    // safety net ends it QuitGraceMs from now if it has not ended by then.
    // Nothing without Install.
    static void Arm();
    // The close goes on on the window's thread, which is not held (a write
    // on a slow share whose every call answers, a box that says what could
    // not be done): the safety net's end moves to QuitGraceMs from now. Any
    // thread.
    static void Postpone();
};
