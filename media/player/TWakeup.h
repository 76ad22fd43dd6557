#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A change counter that threads sleep on instead of polling. A waiter reads
// Generation() before it looks at the state it waits for; whoever changes
// that state changes it first and then calls Notify(). A change made after
// the read wakes the waiter at once, so no change is missed. Any thread.
class TWakeup {
public:
    uint64_t Generation() const;
    void Notify();
    // Until the counter differs from AGeneration.
    void WaitChange(uint64_t AGeneration);
    // The same for at most ATimeout; true when it changed.
    bool WaitChange(uint64_t AGeneration, std::chrono::milliseconds ATimeout);

private:
    mutable std::mutex FLock; // guards FGeneration
    std::condition_variable FChanged;
    uint64_t FGeneration = 0;
};
