#pragma once

#include <thread>

// Gives the heap's free pages back to the system (ReleaseFreeMemory) on a
// thread of its own, so the caller goes on at once: after a long run the
// heaps of its many ended workers take a while to walk, a quarter of a second
// on a busy machine after 300 conversions. One release at a time: Start while
// one runs waits for it first; destruction waits for the last.
class TFreeMemoryRelease {
public:
    TFreeMemoryRelease() = default;
    ~TFreeMemoryRelease();
    TFreeMemoryRelease(const TFreeMemoryRelease&) = delete;
    TFreeMemoryRelease& operator=(const TFreeMemoryRelease&) = delete;

    void Start();
    // The name of the release's thread while it runs.
    static constexpr const char* ThreadName = "free-memory";

private:
    std::thread FThread;
};
