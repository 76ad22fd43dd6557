#pragma once

#include "platform/sys/MainThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// How long the GUI thread leaves its queue unserved: a thread posts a call
// to it every two milliseconds, once the last one has run, and each call
// notes the gap since the one before. Between Begin and End the longest gap
// is the longest the window was held, give or take the two milliseconds;
// beside it goes the same figure of the window idle for as long.
// Begin and End on the GUI thread; nothing is kept but the longest gap, so
// a long run's memory is not the watch's.
class TGuiBlockWatch {
public:
    using TClock = std::chrono::steady_clock;

    TGuiBlockWatch() : FThread([this] { Run(); }) {}
    ~TGuiBlockWatch() {
        FQuit = true;
        FThread.join();
        // A call still queued runs later and must find nothing of this.
        WaitServingFor([this] { return !FPending; }, 5000, 1);
    }
    TGuiBlockWatch(const TGuiBlockWatch&) = delete;
    TGuiBlockWatch& operator=(const TGuiBlockWatch&) = delete;

    void Begin() {
        FBegun = FLast = TClock::now();
        FLongest = {};
        FOn = true;
    }
    // The longest gap since Begin, in milliseconds, the stretch up to now included.
    double End() {
        FOn = false;
        const TClock::time_point now = TClock::now();
        FLength = now - FBegun;
        const TClock::duration longest = std::max(FLongest, now - FLast);
        return std::chrono::duration<double, std::milli>(longest).count();
    }
    // The same figure of the window idle, served as it was, for as long as
    // the last stretch measured: the baseline beside it.
    double IdleLikeTheLast(const std::function<void()>& AServe) {
        const TClock::duration length = FLength;
        Begin();
        const TClock::time_point until = FBegun + length;
        WaitServingFor(
            [&] {
                AServe();
                return TClock::now() >= until;
            },
            -1, 1);
        return End();
    }

private:
    void Run() {
        while (!FQuit) {
            if (!FPending.exchange(true))
                QueueInMainThread([this] {
                    if (FOn) {
                        const TClock::time_point now = TClock::now();
                        FLongest = std::max(FLongest, now - FLast);
                        FLast = now;
                    }
                    FPending = false;
                });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // GUI thread only.
    bool FOn = false;
    TClock::time_point FBegun;
    TClock::time_point FLast;
    TClock::duration FLength{};
    TClock::duration FLongest{};
    std::atomic<bool> FPending{false};
    std::atomic<bool> FQuit{false};
    std::thread FThread;
};
