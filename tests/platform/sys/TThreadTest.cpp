/*
 * Checks that TThread and SetCurrentThreadPriority apply priority, policy and name on the new
 * thread, and that WaitFor returns the return value and keeps an escaped error. TLambdaThread runs
 * a lambda as Execute, so each case writes its body inline. Each case starts a thread, waits for
 * it, then checks what the body recorded from inside it.
 */
#include "platform/sys/TThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

namespace {

// The body gets the thread itself, so it can poll Terminated or call SetReturnValue, which the
// using-declaration makes public.
class TLambdaThread : public TThread {
public:
    explicit TLambdaThread(std::function<void(TLambdaThread&)> body) : FBody(std::move(body)) {}
    // Waits so a running body never outlives FBody or the locals it captured by reference.
    ~TLambdaThread() override { WaitFor(); }
    using TThread::SetReturnValue;

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(TLambdaThread&)> FBody;
};

} // namespace

TEST(TThread, PriorityAndNameAreAppliedOnTheNewThread) {
    struct Case {
        TThreadPriority Priority;
        int Nice;
        int Policy;
    } cases[] = {
        {TThreadPriority::tpLower, 10, SCHED_OTHER},
        {TThreadPriority::tpLowest, 15, SCHED_OTHER},
        {TThreadPriority::tpIdle, getpriority(PRIO_PROCESS, 0), SCHED_IDLE},
        {TThreadPriority::tpNormal, getpriority(PRIO_PROCESS, 0), SCHED_OTHER},
    };
    for (const auto& c : cases) {
        // -100 lies outside nice's range of -20 to 19, so a body that never ran fails the check.
        int nice = -100, policy = -1;
        char name[32] = {};
        TLambdaThread thread([&](TLambdaThread&) {
            nice = getpriority(PRIO_PROCESS, 0);
            policy = sched_getscheduler(0);
            pthread_getname_np(pthread_self(), name, sizeof name);
        });
        thread.SetPriority(c.Priority);
        thread.SetName("converter-worker-long-name");
        thread.Start();
        thread.WaitFor();
        SCOPED_TRACE(static_cast<int>(c.Priority));
        EXPECT_EQ(nice, c.Nice);
        EXPECT_EQ(policy, c.Policy);
        // Linux keeps 16 bytes of a thread's name, terminator included, so
        // "converter-worker-long-name" reads back as its first 15 characters.
        EXPECT_STREQ(name, "converter-worke");
    }
}

// Batch work (a conversion) runs under SCHED_BATCH at its priority's nice
// level, so the window's thread wins its wakeups; idle stays idle. Before,
// a conversion at normal priority woke as the window's equal.
TEST(TThread, BatchWorkRunsUnderTheBatchPolicyAtItsNiceLevel) {
    // Read on the test's thread; a new std::thread starts with this nice, so tpNormal and tpIdle
    // cases expect it unchanged.
    const int own = getpriority(PRIO_PROCESS, 0);
    struct Case {
        TThreadPriority Priority;
        TThreadWork Work;
        int Nice;
        int Policy;
    } cases[] = {
        {TThreadPriority::tpNormal, TThreadWork::Batch, own, SCHED_BATCH},
        {TThreadPriority::tpLower, TThreadWork::Batch, 10, SCHED_BATCH},
        {TThreadPriority::tpLowest, TThreadWork::Batch, 15, SCHED_BATCH},
        {TThreadPriority::tpIdle, TThreadWork::Batch, own, SCHED_IDLE},
        {TThreadPriority::tpLower, TThreadWork::Interactive, 10, SCHED_OTHER},
        {TThreadPriority::tpNormal, TThreadWork::Interactive, own, SCHED_OTHER},
    };
    for (const auto& c : cases) {
        int nice = -100, policy = -1;
        std::thread([&] {
            // Applies to the calling thread only, so it runs inside the new thread and the test's
            // thread keeps its own settings.
            SetCurrentThreadPriority(c.Priority, c.Work);
            nice = getpriority(PRIO_PROCESS, 0);
            policy = sched_getscheduler(0);
        }).join();
        // For example, tpLower with Interactive traces as one number, priority times ten plus
        // work.
        SCOPED_TRACE(static_cast<int>(c.Priority) * 10 + static_cast<int>(c.Work));
        EXPECT_EQ(nice, c.Nice);
        EXPECT_EQ(policy, c.Policy);
    }
}

TEST(TThread, WaitForOnTheGuiThreadServesAWorkerThatSynchronizes) {
    int seen = 0;
    TLambdaThread thread([&](TLambdaThread& self) {
        // The test's thread is inside WaitFor at this point, so this returns only if WaitFor
        // serves the call.
        TThread::Synchronize([&] { seen = 7; });
        self.SetReturnValue(3);
    });
    thread.Start();
    EXPECT_EQ(thread.WaitFor(), 3);
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(thread.Finished());
    EXPECT_NE(thread.ThreadID(), TThread::CurrentThreadID());
}

TEST(TThread, TerminateIsCooperativeAndEscapingErrorsAreKept) {
    TLambdaThread loop([](TLambdaThread& self) {
        while (!self.Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    loop.Start();
    // Only asks; the body ends when its next Terminated check sees it.
    loop.Terminate();
    loop.WaitFor();
    EXPECT_TRUE(loop.Finished());

    TLambdaThread failing([](TLambdaThread&) { throw std::runtime_error("worker failed"); });
    failing.Start();
    failing.WaitFor();
    EXPECT_EQ(failing.FatalException(), "worker failed");

    TLambdaThread neverStarted([](TLambdaThread&) {});
    // A thread never started returns 0 at once.
    EXPECT_EQ(neverStarted.WaitFor(), 0);
}
