/*
 * Tests running code on the GUI thread from workers: CallInMainThread waits until its function has
 * run there and rethrows its failure on the caller, while QueueInMainThread posts without waiting.
 * Both feed one queue, served in order by CheckSynchronize, or by WaitServing while the GUI thread
 * waits. A wake descriptor turns readable once a call is queued, and serving clears it. The test
 * runner's thread starts as the GUI thread, and SetGuiThread moves that role to the thread calling
 * it.
 */
#include "platform/sys/MainThread.h"
#include "platform/sys/TThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

namespace {

// A zero timeout reports readiness without waiting; true only when the descriptor has something to
// read.
bool WakeFdReadable() {
    pollfd pfd{MainThreadWakeFd(), POLLIN, 0};
    return poll(&pfd, 1, 0) == 1;
}

} // namespace

TEST(MainThread, BlockingCallRunsOnTheGuiThreadAndWaits) {
    ASSERT_TRUE(IsGuiThread());
    std::atomic<bool> ranOnGui{false}, returned{false};
    // The worker blocks until this thread serves its call, so a plain join here would deadlock.
    std::thread worker([&] {
        EXPECT_FALSE(IsGuiThread());
        CallInMainThread([&] { ranOnGui = IsGuiThread(); });
        returned = true;
    });
    TEvent never;
    // Serve until the worker's call came back.
    EXPECT_TRUE(WaitServingFor([&] { return returned.load(); }, 30000));
    worker.join();
    EXPECT_TRUE(ranOnGui);
}

TEST(MainThread, FailureIsRaisedOnTheCallersThread) {
    std::string caught;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            // Thrown on the GUI thread, caught here on the worker.
            CallInMainThread([] { throw std::runtime_error("boom on the GUI thread"); });
        } catch (const std::exception& e) {
            caught = e.what();
        }
        done = true;
    });
    WaitServingFor([&] { return done.load(); }, 30000);
    worker.join();
    EXPECT_EQ(caught, "boom on the GUI thread");
}

TEST(MainThread, CallOnTheGuiThreadRunsDirectlyAndMayReenter) {
    int depth = 0;
    CallInMainThread([&] {
        ++depth;
        // Already on the GUI thread, the nested call runs at once rather than being queued, so
        // nothing is left for CheckSynchronize.
        CallInMainThread([&] { ++depth; });
    });
    EXPECT_EQ(depth, 2);
    EXPECT_FALSE(CheckSynchronize(0));
}

TEST(MainThread, PostedAndBlockingCallsRunInQueueOrder) {
    std::vector<int> order;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        QueueInMainThread([&] { order.push_back(1); });
        QueueInMainThread([&] { order.push_back(2); });
        // Returns only after 1 and 2 have run ahead of it in the same queue; call 4 is still
        // queued when the worker ends, so CheckSynchronize below runs it.
        CallInMainThread([&] { order.push_back(3); });
        QueueInMainThread([&] { order.push_back(4); });
        done = true;
    });
    WaitServingFor([&] { return done.load(); }, 30000);
    worker.join();
    CheckSynchronize(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainThread, WakeFdSignalsQueuedCallsAndCheckSynchronizeClearsIt) {
    EXPECT_FALSE(WakeFdReadable());
    int ran = 0;
    // The join makes sure the call is queued before the poll.
    std::thread([&] { QueueInMainThread([&] { ++ran; }); }).join();
    EXPECT_TRUE(WakeFdReadable());
    EXPECT_TRUE(CheckSynchronize(0));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(WakeFdReadable());
}

TEST(MainThread, CallQueuedByACallRunsInTheNextRoundWithoutDeadlock) {
    std::vector<int> order;
    std::thread([&] {
        QueueInMainThread([&] {
            order.push_back(1);
            // Call 2 lands after this round has taken its calls, so the first CheckSynchronize
            // runs only 1 and leaves the descriptor readable.
            std::thread([&] { QueueInMainThread([&] { order.push_back(2); }); }).join();
        });
    }).join();
    EXPECT_TRUE(CheckSynchronize(0));
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_TRUE(WakeFdReadable());
    EXPECT_TRUE(CheckSynchronize(0));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainThread, CheckSynchronizeWaitsForACallUpToItsTimeout) {
    // Nothing queued: it waits the 20 ms and returns false.
    EXPECT_FALSE(CheckSynchronize(20));
    std::atomic<bool> ran{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QueueInMainThread([&] { ran = true; });
    });
    EXPECT_TRUE(CheckSynchronize(30000));
    worker.join();
    EXPECT_TRUE(ran);
}

TEST(MainThread, WaitServingServesCallsAndThePumpHookBetweenSlices) {
    std::vector<bool> hookArgs;
    SetMessagePumpHook([&](bool holdInput) { hookArgs.push_back(holdInput); });
    TEvent finished(true, false);
    std::thread worker([&] {
        int value = 0;
        CallInMainThread([&] { value = 42; }); // would deadlock with a plain wait
        if (value == 42) finished.SetEvent();
    });
    // Waits on finished in 10 ms slices, serving the worker's call and calling the hook with true
    // between slices.
    EXPECT_EQ(WaitServing(finished, 5000, 10, true), TWaitResult::wrSignaled);
    worker.join();
    ASSERT_FALSE(hookArgs.empty());
    EXPECT_TRUE(hookArgs.front());

    hookArgs.clear();
    // One call to the hook, with false.
    PumpMessages();
    EXPECT_EQ(hookArgs, (std::vector<bool>{false}));

    TEvent never;
    EXPECT_EQ(WaitServing(never, 30, 10, true), TWaitResult::wrTimeout);
    SetMessagePumpHook(nullptr);
}

TEST(MainThread, WaitOffTheGuiThreadIsAPlainWait) {
    TEvent event(true, false);
    std::atomic<int> hookCalls{0};
    SetMessagePumpHook([&](bool) { ++hookCalls; });
    TWaitResult result = TWaitResult::wrTimeout;
    // Off the GUI thread it neither serves calls nor calls the hook, so hookCalls stays 0.
    std::thread worker([&] { result = WaitServing(event, 5000, 10, true); });
    event.SetEvent();
    worker.join();
    SetMessagePumpHook(nullptr);
    EXPECT_EQ(result, TWaitResult::wrSignaled);
    EXPECT_EQ(hookCalls, 0);
}

TEST(MainThread, SetGuiThreadMovesTheServiceToAnotherThread) {
    std::atomic<bool> ranThere{false};
    std::thread gui([&] {
        // The worker's call is then served by CheckSynchronize on this thread, and the test thread
        // no longer counts as the GUI thread.
        SetGuiThread();
        std::thread worker([&] { CallInMainThread([&] { ranThere = IsGuiThread(); }); });
        CheckSynchronize(5000);
        worker.join();
    });
    gui.join();
    EXPECT_TRUE(ranThere);
    EXPECT_FALSE(IsGuiThread());
}
