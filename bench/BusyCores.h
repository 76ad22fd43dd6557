#pragma once

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <pthread.h>
#include <time.h>

// As many busy threads as the machine has cores, at the window's own
// priority, for as long as it lives: the window measured beside them is the
// window of a loaded machine, and so is its idle baseline. Load() is the
// system's load average over the last minute, to give each figure with the
// load it was taken at.
class TBusyCores {
public:
    TBusyCores() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            FThreads.emplace_back([this] {
                unsigned spin = 0;
                while (!FQuit.load(std::memory_order_relaxed))
                    spin = spin * 1664525u + 1013904223u;
                FSink += spin;
            });
    }
    ~TBusyCores() {
        FQuit = true;
        for (std::thread& thread : FThreads)
            thread.join();
    }
    TBusyCores(const TBusyCores&) = delete;
    TBusyCores& operator=(const TBusyCores&) = delete;

    int Threads() const { return static_cast<int>(FThreads.size()); }
    // The processor time the busy threads have taken so far, in seconds: a
    // figure of the whole process's time leaves it out.
    double CpuSeconds() {
        double seconds = 0;
        for (std::thread& thread : FThreads) {
            clockid_t clock{};
            timespec t{};
            if (pthread_getcpuclockid(thread.native_handle(), &clock) == 0 && clock_gettime(clock, &t) == 0)
                seconds += double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
        }
        return seconds;
    }
    static double Load() {
        double load = 0;
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &load) != 1) load = 0;
            std::fclose(f);
        }
        return load;
    }

private:
    std::atomic<bool> FQuit{false};
    std::atomic<unsigned> FSink{0};
    std::vector<std::thread> FThreads;
};
