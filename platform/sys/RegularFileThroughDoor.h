#pragma once

#include "platform/sys/TFileDoor.h"

#include <functional>
#include <string>

// Asks through the file door whether Path (absolute) names a regular file,
// links followed. Then(IsFile) runs once on the GUI thread: false too where
// its mount does not answer. The caller waits WaitMs at most and then goes
// on; true when Then has run already. Then must guard what it touches: it
// may come after its asker is gone. GUI thread.
bool RegularFileThroughDoor(const std::string& Path, std::function<void(bool IsFile)> Then,
                            int WaitMs = TFileDoor::SliceMs);
