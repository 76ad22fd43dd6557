/*
 * Keeps the window's wait in a file-local int that starts at TFileDoor::SliceMs and changes only
 * through SetWindowWaitMs.
 */
#include "app/conversion/WindowWait.h"

#include "platform/sys/TFileDoor.h"

namespace {
int WaitMs = TFileDoor::SliceMs;
} // namespace

int WindowWaitMs() {
    return WaitMs;
}

void SetWindowWaitMs(int AMs) {
    WaitMs = AMs;
}
