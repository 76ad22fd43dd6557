#include "platform/sys/TFreeMemoryRelease.h"

#include <system_error>

#include <pthread.h>

#include "platform/sys/FreeMemory.h"

TFreeMemoryRelease::~TFreeMemoryRelease() {
    if (FThread.joinable()) FThread.join();
}

void TFreeMemoryRelease::Start() {
    if (FThread.joinable()) FThread.join();
    try {
        FThread = std::thread(ReleaseFreeMemory);
        // Named before Start returns, so whoever looks for it finds it (a
        // thread already gone does not mind).
        pthread_setname_np(FThread.native_handle(), ThreadName);
    } catch (const std::system_error&) {
        // No thread to be had: the caller waits for it instead.
        ReleaseFreeMemory();
    }
}
