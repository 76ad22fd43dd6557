/*
 * Implements the change counter as a generation guarded by a mutex plus a condition variable.
 * Waiters sleep until the generation differs from the value they read.
 */
#include "media/player/TWakeup.h"

uint64_t TWakeup::Generation() const {
    std::lock_guard lock(FLock);
    return FGeneration;
}

void TWakeup::Notify() {
    {
        std::lock_guard lock(FLock);
        ++FGeneration;
    }
    // The notify happens after the lock is released, so woken waiters can take the mutex at once.
    FChanged.notify_all();
}

void TWakeup::WaitChange(uint64_t AGeneration) {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] { return FGeneration != AGeneration; });
}

bool TWakeup::WaitChange(uint64_t AGeneration, std::chrono::milliseconds ATimeout) {
    std::unique_lock lock(FLock);
    return FChanged.wait_for(lock, ATimeout, [&] { return FGeneration != AGeneration; });
}
