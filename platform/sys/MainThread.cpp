/*
 * Runs functions on the GUI thread for other threads. A caller puts a call record on one
 * process-wide queue, then writes to an eventfd and calls a wake hook so the GUI thread's loop
 * notices. CheckSynchronize, which works only on the GUI thread, waits on that descriptor and on
 * the watched descriptors, then runs the calls queued so far; blocking callers get back completion
 * or their exception through a condition variable. PumpMessages and the two wait functions
 * alternate the message pump hook with serving calls. The GUI thread is the one SetGuiThread
 * recorded, or else the thread whose id is the process id.
 */
#include "platform/sys/MainThread.h"

#include "platform/sys/WatchedFd.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Shared by the queue and a blocking caller; Done and Failure are guarded by the queue's Lock.
struct TCallRecord {
    TThreadMethod Method;
    // Set for blocking calls: the caller waits on Done.
    bool Blocking = false;
    bool Done = false;
    std::exception_ptr Failure;
};

// Lives for the whole process, also while static destructors run: workers may
// still post at exit.
struct TCallQueue {
    std::mutex Lock;
    std::condition_variable DoneCond;
    std::deque<std::shared_ptr<TCallRecord>> Calls;
    // Non-blocking, so the drain loop stops once the counter is empty; several writes add up and
    // one read clears them all.
    int WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::function<void()> WakeHook;
    TMessagePumpHook PumpHook;
    std::function<bool()> PressHeldHook;
    bool HasGuiThread = false;
    pid_t GuiThread = 0;
};

TCallQueue& Queue() {
    static TCallQueue* queue = new TCallQueue;
    return *queue;
}

void Wake(TCallQueue& q) {
    uint64_t one = 1;
    ssize_t r = write(q.WakeFd, &one, sizeof one);
    (void)r;
    // Hooks are copied under the lock and called outside it, so a hook may itself take the lock
    // without a deadlock.
    std::function<void()> hook;
    {
        std::lock_guard lock(q.Lock);
        hook = q.WakeHook;
    }
    if (hook) hook();
}

void Enqueue(const std::shared_ptr<TCallRecord>& rec) {
    auto& q = Queue();
    {
        std::lock_guard lock(q.Lock);
        q.Calls.push_back(rec);
    }
    Wake(q);
}

void DrainWakeFd(TCallQueue& q) {
    uint64_t count;
    while (read(q.WakeFd, &count, sizeof count) > 0) {
    }
}

void CallPumpHook(bool holdInput) {
    auto& q = Queue();
    TMessagePumpHook hook;
    {
        std::lock_guard lock(q.Lock);
        hook = q.PumpHook;
    }
    if (hook) hook(holdInput);
}

} // namespace

bool IsGuiThread() {
    auto& q = Queue();
    std::lock_guard lock(q.Lock);
    // Without SetGuiThread, the process's first thread counts as the GUI thread.
    if (q.HasGuiThread) return gettid() == q.GuiThread;
    return gettid() == getpid();
}

void SetGuiThread() {
    auto& q = Queue();
    std::lock_guard lock(q.Lock);
    q.HasGuiThread = true;
    q.GuiThread = gettid();
}

void CallInMainThread(const TThreadMethod& method) {
    if (!method) return;
    // On the GUI thread the call runs at once, since waiting here for itself to serve the queue
    // would never end.
    if (IsGuiThread()) {
        method();
        return;
    }
    auto rec = std::make_shared<TCallRecord>();
    rec->Method = method;
    rec->Blocking = true;
    Enqueue(rec);
    auto& q = Queue();
    std::exception_ptr failure;
    {
        // Take the failure out: only this thread may hold the exception from now on.
        std::unique_lock lock(q.Lock);
        // Waits until CheckSynchronize marks this record done; an exception the method threw is
        // then rethrown in this caller.
        q.DoneCond.wait(lock, [&] { return rec->Done; });
        failure = std::move(rec->Failure);
    }
    if (failure) std::rethrow_exception(failure);
}

// Does not wait; an exception from such a call is caught and dropped, since only blocking records
// keep Failure.
void QueueInMainThread(TThreadMethod method) {
    if (!method) return;
    auto rec = std::make_shared<TCallRecord>();
    rec->Method = std::move(method);
    Enqueue(rec);
}

bool CheckSynchronize(int timeoutMs) {
    // Off the GUI thread nothing runs and the result is false. A timeout of 0 never blocks;
    // otherwise it blocks up to timeoutMs, and only when no call is pending. True when any call
    // ran or a watched descriptor was served.
    if (!IsGuiThread()) return false;
    auto& q = Queue();
    size_t pending;
    {
        std::lock_guard lock(q.Lock);
        pending = q.Calls.size();
    }
    if (pending == 0 && timeoutMs != 0) {
        // Watched descriptors end the wait too: they are served below.
        std::vector<pollfd> fds{{q.WakeFd, POLLIN, 0}};
        for (const pollfd& w : WatchedPollFds())
            fds.push_back(w);
        // Entries from index 1 on are the watched descriptors; their events are noted here and
        // served at the end.
        if (poll(fds.data(), fds.size(), timeoutMs) > 0)
            NoteWatchedFdEvents(std::span<const pollfd>(fds).subspan(1));
        std::lock_guard lock(q.Lock);
        pending = q.Calls.size();
    }
    DrainWakeFd(q);
    {
        // Calls queued after the drain above must leave the descriptor readable.
        std::lock_guard lock(q.Lock);
        pending = q.Calls.size();
    }
    // Only the calls queued so far: a call that queues another does not keep us here.
    bool ran = false;
    // The count is taken after the drain, so calls whose wake the drain consumed still run in this
    // pass.
    for (size_t i = 0; i < pending; ++i) {
        std::shared_ptr<TCallRecord> rec;
        {
            std::lock_guard lock(q.Lock);
            if (q.Calls.empty()) break;
            rec = q.Calls.front();
            q.Calls.pop_front();
        }
        std::exception_ptr failure;
        // A throwing call does not stop the loop.
        try {
            rec->Method();
        } catch (...) {
            failure = std::current_exception();
        }
        ran = true;
        if (rec->Blocking) {
            std::lock_guard lock(q.Lock);
            rec->Failure = std::move(failure);
            rec->Done = true;
            // All waiters are woken because they share DoneCond; each checks its own record's
            // Done.
            q.DoneCond.notify_all();
        }
    }
    if (ServeWatchedFds()) ran = true;
    return ran;
}

int MainThreadWakeFd() {
    return Queue().WakeFd;
}

void SetMainThreadWakeHook(std::function<void()> hook) {
    auto& q = Queue();
    std::lock_guard lock(q.Lock);
    q.WakeHook = std::move(hook);
}

void SetMessagePumpHook(TMessagePumpHook hook) {
    auto& q = Queue();
    std::lock_guard lock(q.Lock);
    q.PumpHook = std::move(hook);
}

void SetPressHeldHook(std::function<bool()> hook) {
    auto& q = Queue();
    std::lock_guard lock(q.Lock);
    q.PressHeldHook = std::move(hook);
}

bool PressHeld() {
    if (!IsGuiThread()) return false;
    auto& q = Queue();
    std::function<bool()> hook;
    {
        std::lock_guard lock(q.Lock);
        hook = q.PressHeldHook;
    }
    return hook && hook();
}

void PumpMessages() {
    if (!IsGuiThread()) return;
    CallPumpHook(false);
    CheckSynchronize(0);
}

// Checks done before each slice, and a negative timeoutMs waits without limit; at the timeout it
// returns done() once more. On the GUI thread it pumps, serves without blocking, and if nothing
// ran blocks on the wake descriptor for up to wait; other threads just sleep. With timeoutMs 100,
// sliceMs 30 and 90 spent, wait is 10.
bool WaitServingFor(const std::function<bool()>& done, int timeoutMs, int sliceMs, bool holdInput) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (sliceMs <= 0) sliceMs = 1;
    const bool serve = IsGuiThread();
    for (;;) {
        if (done()) return true;
        int wait = sliceMs;
        if (timeoutMs >= 0) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (spent >= timeoutMs) return done();
            wait = std::min<int>(sliceMs, timeoutMs - static_cast<int>(spent));
        }
        if (serve) {
            CallPumpHook(holdInput);
            if (!CheckSynchronize(0)) CheckSynchronize(wait);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
    }
}

TWaitResult WaitServing(TEvent& event, int timeoutMs, int sliceMs, bool holdInput) {
    // Off the GUI thread only the event is waited for.
    if (!IsGuiThread()) return event.WaitFor(timeoutMs);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (sliceMs <= 0) sliceMs = 1;
    for (;;) {
        CallPumpHook(holdInput);
        CheckSynchronize(0);
        int wait = sliceMs;
        if (timeoutMs >= 0) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            // Once past the timeout, a zero wait returns the event's state as it stands.
            if (spent >= timeoutMs) return event.WaitFor(0);
            wait = std::min<int>(sliceMs, timeoutMs - static_cast<int>(spent));
        }
        if (event.WaitFor(wait) == TWaitResult::wrSignaled) return TWaitResult::wrSignaled;
    }
}
