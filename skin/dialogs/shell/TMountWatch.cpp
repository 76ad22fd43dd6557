#include "skin/dialogs/shell/TMountWatch.h"

#include "platform/sys/WatchedFd.h"

#include <fcntl.h>
#include <unistd.h>

TMountWatch& TMountWatch::Instance() {
    // Lives for the whole process: listeners may go during static destruction.
    static TMountWatch* watch = new TMountWatch;
    return *watch;
}

TMountWatch::TListenerId TMountWatch::Listen(std::function<void()> OnChange) {
    if (!OnChange) return 0;
    if (FTable < 0) {
        // Opening it takes the table's present state as seen: only later
        // changes mark it.
        FTable = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (FTable < 0) return 0;
        FFdWatch = WatchFd(
            FTable, [this] { Changed(); }, POLLPRI);
    }
    return FListeners.Add(std::move(OnChange));
}

void TMountWatch::Unlisten(TListenerId Id) {
    if (!FListeners.Remove(Id) || !FListeners.Empty() || FTable < 0) return;
    UnwatchFd(FFdWatch);
    close(FTable);
    FTable = -1;
    FFdWatch = 0;
}

void TMountWatch::Changed() {
    // The mark is cleared by the poll that saw it; nothing is read here.
    FListeners.Tell();
}
