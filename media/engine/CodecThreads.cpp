#include "media/engine/CodecThreads.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>

namespace {

std::atomic<int> RunningConversions{0};

// The cores this thread may use (a process started under an affinity mask
// or in a container gets fewer than the machine has).
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

} // namespace

TRunningConversion::TRunningConversion() {
    ++RunningConversions;
}

TRunningConversion::~TRunningConversion() {
    --RunningConversions;
}

int TRunningConversion::Count() {
    return RunningConversions.load();
}

int CodecThreadShare(int ACores, int AConversions) {
    const int cores = std::max(ACores, 1);
    // One core has nothing to share: threads would only take turns on it.
    if (cores == 1) return 1;
    if (AConversions <= 1) return 0;
    return std::max(cores / std::min(AConversions, cores), 1);
}

int CodecThreadCount(int AAtOnce) {
    return CodecThreadShare(UsableCores(), std::max(AAtOnce, TRunningConversion::Count()));
}
