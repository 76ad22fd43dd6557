#pragma once

#include <functional>
#include <string>
#include <vector>

// The desktop's shell: opening folders, files and addresses, powering off,
// and starting programs.

// Opens a folder, file or address with the desktop's handler. The default
// opener starts "xdg-open" with the target as one argument (never through a
// shell) and does not wait for it. False when nothing could be started.
using TShellOpener = std::function<bool(const std::string& Target)>;
bool ShellOpen(const std::string& Target);
// Installs Opener (an empty one restores the default); returns the previous one.
TShellOpener SetShellOpener(TShellOpener Opener);

// Powers the computer off ("systemctl poweroff", not forced, started in the
// background: a start that fails is logged later, from the GUI thread). When the
// environment variable DUVA_NO_POWEROFF is set it only logs, before any
// handler is consulted: every test and CI run sets it, so no installed
// handler can power a test machine off. The action and the log are
// replaceable.
using TPowerOffHandler = std::function<bool()>;
using TPowerOffLog = std::function<void(const std::string& Line)>;
bool PowerOff();
TPowerOffHandler SetPowerOffHandler(TPowerOffHandler Handler);
TPowerOffLog SetPowerOffLog(TPowerOffLog Log);

// Starts Argv[0] (searched in PATH) with the given arguments as a process of
// its own that is never waited for and leaves no zombie. False when it could
// not be started. Waits no longer than StartWaitMs: a start still on its way
// then (a descriptor the child closes waits on a mount that stopped
// answering) counts as started.
inline constexpr int StartWaitMs = 2000;
bool StartDetached(const std::vector<std::string>& Argv);

// For the window: starts Argv as StartDetached does, on a thread of its own,
// and returns at once; AFailed, when given, is queued to the GUI thread if
// the program could not be started. Forking a large process and its child's
// exec take a while on a busy machine, and a descriptor the child closes may
// wait on a mount: the window waits for none of it.
void StartDetachedInBackground(std::vector<std::string> Argv, std::function<void()> AFailed);
// ShellOpen for the window: an installed opener is asked at once (AFailed
// queued when it refuses), the default one starts in the background.
void ShellOpenInBackground(const std::string& Target, std::function<void()> AFailed);
