#include "platform/sys/RunWithin.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Shared with the thread, which may outlive the caller.
struct TDone {
    std::mutex Lock;
    std::condition_variable Cond;
    bool Ended = false;
};

} // namespace

bool RunWithin(std::function<void()> AWork, int ATimeoutMs) {
    auto done = std::make_shared<TDone>();
    try {
        std::thread([done, work = std::move(AWork)] {
            try {
                work();
            } catch (...) {
                // Clean-up that fails has nobody left to tell.
            }
            {
                std::lock_guard lock(done->Lock);
                done->Ended = true;
            }
            done->Cond.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return false; // no thread to be had: the work is not done
    }
    std::unique_lock lock(done->Lock);
    return done->Cond.wait_for(lock, std::chrono::milliseconds(ATimeoutMs), [&] { return done->Ended; });
}
