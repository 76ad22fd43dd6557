#pragma once

#include <functional>

// When the display goes away for good (the X server ended, the user logged
// out) nothing more can be shown or asked: the actions registered here run,
// on the thread that found the display gone, then the process ends at once
// with code 1. No static destructor runs, so no thread still waiting on a
// static object meets it destroyed, and nothing waits for a window.
//
// An action must neither wait for another thread nor touch the display; it
// runs while other threads go on (removing files a conversion writes is one),
// and it is not waited for longer than EndActionsMs: a file on a mount that
// stops answering may hold it for good.

using TLostDisplayActionId = int;

// How long ending at once waits for the actions.
inline constexpr int EndActionsMs = 500;

// Any thread.
TLostDisplayActionId AddLostDisplayAction(std::function<void()> AAction);
void RemoveLostDisplayAction(TLostDisplayActionId AId);

// The descriptor of the display connection (-1: none), set by the display
// backend. Ending at once drops it first-hand: a thread the kernel holds (a
// read on a mount that does not answer) keeps the process, and with it every
// descriptor, alive past _exit and even SIGKILL, and the server would keep
// showing the windows of a connection that is still open.
void SetDisplayConnection(int AFd);
bool DisplayConnectionIs(int AFd);
// Shuts the connection down, so the server destroys the windows at once;
// async-signal-safe.
void DropDisplayConnection();

// The program's own end drops the connection as main returns, whatever
// thread still holds the process; a loss of the display seen after that is
// no longer one (the thread that sees it waits for the process's end).
void DropDisplayConnectionAtExit();

// Runs every action (up to EndActionsMs), says why on standard error when
// AReason is given, drops the display connection, then _exit(AExitCode): the
// end of a program that cannot wait for its threads (the display gone, a
// close held by a wait nothing can cut). The first caller ends the process;
// others wait for it.
[[noreturn]] void EndAtOnce(int AExitCode, const char* AReason = nullptr);

// The end at once inside a signal handler: AReason on standard error, the
// display connection dropped, _exit(AExitCode); no action runs.
// Async-signal-safe.
[[noreturn]] void EndAtOnceFromSignal(int AExitCode, const char* AReason);

// EndAtOnce(1). Called by the display backend. A connection dropped by an
// end at once already begun, or as main returns, is no loss: the thread
// that sees it waits for the process's end.
[[noreturn]] void EndOnLostDisplay();
