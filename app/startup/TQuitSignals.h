#pragma once

#include <functional>
#include <string>

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal,
// the terminal closing) end the program as closing its main window does. The
// handler only notes the first signal in a pipe the GUI thread watches; the
// close itself runs there. The signals are taken on a thread of their own
// (every other thread blocks them): a thread waiting in the kernel on a file
// that does not answer would keep one pending. Ending is never held by
// clean-up:
// - a second signal ends the program at once, from the handler: the display
//   connection dropped, why on standard error, exit status 128 + the signal;
// - a safety net ends a close still going SignalGraceMs after the first
//   signal, whatever the close still does, or QuitGraceMs after Arm (the
//   window begins to close) or the close's last Postpone: a thread may wait
//   on what nothing can cut, or on a share that answers each call late. It
//   runs the actions of LostDisplay.h with a deadline (EndActionsMs: the two
//   together stay within 2.5 s of the signal), says on standard error, in
//   the user's words, that it ended the program and what the close's last
//   words (SetLastWords) say became of its work, drops the display
//   connection, so no window outlives a thread the kernel holds, and exits
//   with 128 + the signal (1 after Arm).
//
// Install before any library or thread starts: SDL sets handlers of its own
// for these signals only where the default one is still in place, and they
// would turn the signal into an event nobody reads.
class TQuitSignals {
public:
    static constexpr int SignalGraceMs = 2000;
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
    // The close goes on after the window has gone and is not held (a write
    // whose calls answer, however late, or that waits for its share to
    // answer again; the box that says what could not be done, for its own
    // bound): after Arm, the safety net's end moves to QuitGraceMs from now.
    // A signal's end never moves. Any thread.
    static void Postpone();
    // What the close would have to say of its work were the program ended
    // now: asked once, on the safety net's thread, as it ends the program
    // (so it may stop that work first, and must only read what that thread
    // may); empty when there is nothing to say. Null forgets it. Any thread.
    static void SetLastWords(std::function<std::string()> AWords);
};
