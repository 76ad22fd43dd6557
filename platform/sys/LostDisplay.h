#pragma once

#include <functional>

// When the display goes away for good (the X server ended, the user logged
// out) nothing more can be shown or asked: the actions registered here run,
// on the thread that found the display gone, then the process ends at once
// with code 1. No static destructor runs, so no thread still waiting on a
// static object meets it destroyed, and nothing waits for a window.
//
// An action must neither wait for another thread nor touch the display; it
// runs while other threads go on (removing files a conversion writes is one).

using TLostDisplayActionId = int;

// Any thread.
TLostDisplayActionId AddLostDisplayAction(std::function<void()> AAction);
void RemoveLostDisplayAction(TLostDisplayActionId AId);

// Runs every action, then _exit(AExitCode): the end of a program that cannot
// wait for its threads (the display gone, a close held by a wait nothing can
// cut). The first caller ends the process; others wait for it.
[[noreturn]] void EndAtOnce(int AExitCode);

// EndAtOnce(1). Called by the display backend.
[[noreturn]] void EndOnLostDisplay();
