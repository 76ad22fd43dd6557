#pragma once

#include "platform/sys/TFileDoor.h"

#include <future>
#include <memory>
#include <mutex>

// Stands in for a call a mount holds in the kernel: the thread that waits
// in it sleeps, never woken, using no processor time, until Return, and a
// door job's wait there counts as a file-system request. Shared by the job
// that waits and the test that lets it go.
class THeldCall {
public:
    // Waits until Return; any thread, as often as asked.
    void Wait() const {
        const TFileDoor::TStandInRequest request;
        FReturned.wait();
    }
    // Waits as Wait does but declares nothing: the door sees only a thread
    // asleep on a futex, a wait that is no file-system request.
    void WaitUnjudged() const { FReturned.wait(); }
    // Lets every wait go on; again does nothing.
    void Return() {
        std::call_once(FOnce, [this] { FPromise.set_value(); });
    }

private:
    std::promise<void> FPromise;
    std::shared_future<void> FReturned = FPromise.get_future().share();
    std::once_flag FOnce;
};

using THeldCallPtr = std::shared_ptr<THeldCall>;
