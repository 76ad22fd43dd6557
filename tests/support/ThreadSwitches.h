#pragma once

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

// How often each thread of this process has been switched out (voluntary and
// involuntary context switches), by thread id: a thread that sleeps on a
// condition until told something adds none; one that polls adds one per look.
inline std::map<long, long> ThreadSwitches() {
    std::map<long, long> switches;
    DIR* d = opendir("/proc/self/task");
    if (!d) return switches;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
        long total = 0;
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("voluntary_ctxt_switches:") ||
                line.starts_with("nonvoluntary_ctxt_switches:"))
                total += std::atol(line.substr(line.find(':') + 1).c_str());
        switches[std::atol(e->d_name)] = total;
    }
    closedir(d);
    return switches;
}

// The switches between two readings of the threads present in both, leaving
// out the threads named.
inline long SwitchesBetween(const std::map<long, long>& ABefore, const std::map<long, long>& AAfter,
                            const std::set<long>& AExcept) {
    long total = 0;
    for (const auto& [tid, count] : AAfter) {
        if (AExcept.count(tid)) continue;
        if (auto it = ABefore.find(tid); it != ABefore.end()) total += count - it->second;
    }
    return total;
}

// The threads there are now. ThreadSanitizer starts a helper thread of its
// own (it wakes about ten times a second) with the process's first thread:
// one started and joined here first puts that helper among them.
inline std::set<long> ThreadsNow() {
    static const bool warmed = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed;
    std::set<long> ids;
    for (const auto& entry : ThreadSwitches())
        ids.insert(entry.first);
    return ids;
}
