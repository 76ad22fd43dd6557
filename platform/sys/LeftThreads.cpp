/*
 * Counts the threads noted as left and not yet ended, in one atomic counter.
 */
#include "platform/sys/LeftThreads.h"

#include <atomic>

namespace {

std::atomic<int> Left{0};

} // namespace

void NoteThreadLeft() {
    ++Left;
}

void NoteLeftThreadEnded() {
    --Left;
}

int ThreadsLeftRunning() {
    return Left.load();
}
