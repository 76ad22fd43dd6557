#pragma once

#include "skin/dialogs/shell/TListenerSet.h"

#include <cstdint>
#include <functional>

// Tells of every change to the process's mount table, a volume mounted or
// unmounted, while anyone listens. The kernel marks the open mount table
// (/proc/self/mountinfo) with POLLPRI after each change, and the GUI loop
// watches for that mark (WatchedFd.h): no thread and no polling timer. The
// table is open only while someone listens. GUI thread only.
class TMountWatch {
public:
    using TListenerId = uint64_t;

    static TMountWatch& Instance();

    // OnChange runs on the GUI thread after each change, never after
    // Unlisten. 0 (and nothing ever told) when the table cannot be opened.
    TListenerId Listen(std::function<void()> OnChange);
    void Unlisten(TListenerId Id);

private:
    TMountWatch() = default;
    void Changed();

    int FTable = -1;
    uint64_t FFdWatch = 0;
    TListenerSet<> FListeners;
};
