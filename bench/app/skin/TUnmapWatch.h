#pragma once

// Watches an X window from a connection and a thread of its own, as another
// program sees it: notes when the server has it unmapped. Kept apart from
// the framework's headers (Xlib's names clash with them).

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class TUnmapWatch {
public:
    TUnmapWatch(const std::string& ADisplay, unsigned long AWindow);
    ~TUnmapWatch();
    TUnmapWatch(const TUnmapWatch&) = delete;
    TUnmapWatch& operator=(const TUnmapWatch&) = delete;
    // When the server first had the window unmapped; the watch's end when
    // it never had within ATimeoutMs.
    std::chrono::steady_clock::time_point Wait(int ATimeoutMs);

private:
    std::atomic<bool> FDone{false}, FStop{false};
    std::chrono::steady_clock::time_point FSeen;
    std::thread FThread;
};
