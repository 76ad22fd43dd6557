#pragma once

#include "tests/support/HungMount.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// For a case whose GUI thread must never wait on a hung mount: when the GUI
// thread has not come back within a minute (held in the kernel by the
// mount), the mount answers, so that the case ends and says so instead of
// hanging.
class THungMountWatchdog {
public:
    explicit THungMountWatchdog(THungMount& Mount)
        : FThread([this, &Mount] {
              std::unique_lock<std::mutex> lock(FLock);
              if (FChanged.wait_for(lock, std::chrono::seconds(60), [&] { return FDone; })) return;
              FFired = true;
              Mount.Answer();
          }) {}
    ~THungMountWatchdog() { Stop(); }
    THungMountWatchdog(const THungMountWatchdog&) = delete;
    THungMountWatchdog& operator=(const THungMountWatchdog&) = delete;

    // Ends the watch: true when the mount had to answer for the GUI thread
    // to come back.
    bool Stop() {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FDone = true;
        }
        FChanged.notify_all();
        if (FThread.joinable()) FThread.join();
        return FFired;
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FDone = false;  // guarded by FLock
    bool FFired = false; // written by the thread, read after the join
    std::thread FThread;
};
