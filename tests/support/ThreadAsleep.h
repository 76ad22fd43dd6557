#pragma once

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// Waits up to ATimeoutMs for the thread AThreadId (its gettid()) to be
// asleep (state S in /proc/self/task/<id>/stat): blocked in a wait, not
// merely preempted, which shows R. A thread about to wait is caught in its wait instead of before it.
inline bool WaitUntilAsleep(long AThreadId, int ATimeoutMs = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
    const std::string path = "/proc/self/task/" + std::to_string(AThreadId) + "/stat";
    for (;;) {
        std::ifstream in(path);
        std::string stat;
        std::getline(in, stat);
        // "<id> (<name>) <state> ...": the name may hold spaces and brackets.
        const size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S') return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
