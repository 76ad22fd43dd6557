#pragma once

#include <dirent.h>

#include <chrono>
#include <thread>

// The threads of this process. ThreadSanitizer starts a helper thread of its
// own with the process's first thread; one started and joined here first puts
// that helper in every baseline taken through this function.
inline int ThreadCount() {
    static const bool warmed = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed;
    int count = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++count;
        closedir(d);
    }
    return count;
}

// The thread count once it is down to Expected, or after ATimeoutMs. A
// joined thread can stay listed in /proc for a moment after the join
// returns, and a detached one ends when it gets to; a thread that was really
// left behind stays for good. It may fall below Expected: threads that other
// cases of the same process left idle (the file door's) end on their own.
inline int ThreadCountSettlingAt(int Expected, int ATimeoutMs = 30000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
    int count = ThreadCount();
    while (count > Expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = ThreadCount();
    }
    return count;
}
