/*
 * Runs a derived class's Execute on a std::thread. Start launches Run once. Run stores the kernel
 * thread id, applies the stored name and priority from inside the thread, turns any exception
 * escaping Execute into its message, then marks the thread finished and signals the event WaitFor
 * waits on before joining. SetName and SetPriority apply at once only while the thread runs.
 */
#include "platform/sys/TThread.h"

#include <exception>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// tpHigher and above change nothing; tpNormal changes only the policy, and only for batch work.
void ApplyPriorityTo(pid_t tid, TThreadPriority priority, bool batch) {
    sched_param param{};
    if (priority == TThreadPriority::tpIdle) {
        sched_setscheduler(tid, SCHED_IDLE, &param);
        return;
    }
    // Batch work is never woken ahead of the threads that serve the user:
    // the window's thread wins its wakeups against it, as a desktop's
    // foreground boost would; its nice level still sets its share.
    if (batch && priority <= TThreadPriority::tpNormal) sched_setscheduler(tid, SCHED_BATCH, &param);
    if (priority == TThreadPriority::tpLowest) setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 15);
    if (priority == TThreadPriority::tpLower) setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 10);
}

} // namespace

void SetCurrentThreadPriority(TThreadPriority priority, TThreadWork work) {
    ApplyPriorityTo(gettid(), priority, work == TThreadWork::Batch);
}

TThread::TThread() = default;

TThread::~TThread() {
    if (FThread.joinable()) {
        Terminate();
        FThread.join();
    }
}

uint32_t TThread::CurrentThreadID() {
    return static_cast<uint32_t>(gettid());
}

void TThread::Start() {
    bool expected = false;
    // Only the first Start creates a thread; later calls, even after it finished, return without
    // running Execute again.
    if (!FStarted.compare_exchange_strong(expected, true)) return;
    FThread = std::thread([this] { Run(); });
}

void TThread::Run() {
    FThreadID = CurrentThreadID();
    ApplyName();
    ApplyPriority();
    try {
        Execute();
    } catch (const std::exception& e) {
        FFatalException = e.what();
    } catch (...) {
        FFatalException = "Unknown exception";
    }
    // Set before the event, so a waiter woken by it sees Finished true, and later SetPriority or
    // SetName calls leave the ended thread alone.
    FFinished = true;
    FDone.SetEvent();
}

int TThread::WaitFor() {
    if (!FStarted) return FReturnValue;
    if (FThread.joinable() && FThread.get_id() == std::this_thread::get_id())
        return FReturnValue; // a thread cannot wait for itself
    WaitServing(FDone, -1, 10, true);
    if (FThread.joinable()) FThread.join();
    return FReturnValue;
}

void TThread::SetPriority(TThreadPriority value) {
    FPriority = value;
    if (FThreadID != 0 && !FFinished) ApplyPriorityTo(static_cast<pid_t>(FThreadID.load()), value, false);
}

void TThread::ApplyPriority() {
    ApplyPriorityTo(static_cast<pid_t>(FThreadID.load()), FPriority, false);
}

void TThread::SetName(const std::string& value) {
    FName = value;
    if (FThreadID != 0 && !FFinished && FThread.joinable())
        pthread_setname_np(FThread.native_handle(), FName.substr(0, 15).c_str());
}

void TThread::ApplyName() {
    if (!FName.empty()) pthread_setname_np(pthread_self(), FName.substr(0, 15).c_str());
}
