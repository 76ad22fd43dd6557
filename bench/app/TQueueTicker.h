#pragma once

#include "platform/sys/MainThread.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// Queues a call to the GUI thread every millisecond while it lives; each
// call notes when it was served.
class TQueueTicker {
public:
    TQueueTicker() : FThread([this] { Run(); }) {}
    ~TQueueTicker() {
        FQuit = true;
        FThread.join();
    }
    // GUI thread only.
    std::vector<std::chrono::steady_clock::time_point> Served;

private:
    void Run() {
        while (!FQuit) {
            QueueInMainThread([this] { Served.push_back(std::chrono::steady_clock::now()); });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::atomic<bool> FQuit{false};
    std::thread FThread;
};
