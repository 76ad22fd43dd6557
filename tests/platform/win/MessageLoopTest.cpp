/*
 * Tests the message loop of the headless session: posts and sends from worker threads, a post
 * waking an idle wait, a cross-thread call served while the GUI thread waits, a quit request kept
 * by a nested pump, paint and timer after posted messages, hooks that may swallow messages, and
 * thread messages with no window. Windows come from MakeWindow with a handler lambda that returns
 * true when it handled the message.
 */
#include "WinTestUtil.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TEvent.h"
#include "tests/support/ThreadAsleep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(MessageLoop, PostsFromFourThreadsArriveOnceInOrderPerThread) {
    THeadlessSession s(false);
    constexpr int kThreads = 4, kEach = 1000;
    std::vector<std::vector<int>> seen(kThreads);
    int total = 0;
    HWND w = MakeWindow(WS_POPUP, Rect(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_USER) return false;
        // WParam is the posting thread's index and LParam its counter, so each thread's list must
        // read 0 to 999 in order.
        seen[m.WParam].push_back(static_cast<int>(m.LParam));
        // Only the 4000th arrival posts the quit, so RunMessageLoop returns 0 after every post has
        // been handled.
        if (++total == kThreads * kEach) PostQuitMessage(0);
        return true;
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([w, t] {
            for (int i = 0; i < kEach; ++i)
                PostMessage(w, WM_USER, t, i);
        });
    EXPECT_EQ(RunMessageLoop(), 0);
    for (auto& th : workers)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MessageLoop, SendFromWorkerRunsOnGuiThreadWhileSenderWaits) {
    THeadlessSession s(false);
    std::thread::id handlerThread;
    HWND w = MakeWindow(WS_POPUP, Rect(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_USER) return false;
        handlerThread = std::this_thread::get_id();
        // Doubling WParam makes the send of 21 return 42, and recording the thread shows the
        // handler ran on the test's own thread.
        m.Result = static_cast<LRESULT>(m.WParam * 2);
        return true;
    });
    LRESULT got = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        got = SendMessage(w, WM_USER, 21);
        done = true;
    });
    // SendMessage blocks the worker until the handler has run, so the test thread must keep
    // pumping until done is set.
    EXPECT_TRUE(s.RunUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

// A post from another thread wakes a loop asleep on the real clock; how soon
// is the GUI call latency's benchmark (media_task_bench).
TEST(MessageLoop, APostFromAWorkerWakesTheIdleLoop) {
    THeadlessSession s(false);
    HWND w = MakeWindow(WS_POPUP, Rect(0, 0, 10, 10));
    const long gui = gettid();
    std::thread worker([&] {
        // Waiting until the GUI thread sleeps makes sure the post lands in a wait already begun
        // rather than being found before it.
        WaitUntilAsleep(gui); // posted to a loop already waiting, not before it waits
        PostMessage(w, WM_USER);
    });
    // Without a wake the wait would run its whole bound.
    const auto start = std::chrono::steady_clock::now();
    WaitMessage(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "the post did not wake the loop";
    worker.join();
    TMsg m;
    // The wake leaves the post in the queue, where PeekMessage with PM_REMOVE finds it.
    ASSERT_TRUE(PeekMessage(m, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
}

TEST(MessageLoop, ServingWaitOnGuiThreadLetsBlockingCallFinish) {
    THeadlessSession s(false);
    TEvent finished;
    bool ranOnGui = false;
    std::thread worker([&] {
        // CallInMainThread holds the worker until the lambda has run on the GUI thread, which can
        // only happen while WaitServing serves such calls.
        CallInMainThread([&] { ranOnGui = IsGuiThread(); });
        finished.SetEvent();
    });
    // A plain join here would deadlock: the worker waits for the GUI thread.
    EXPECT_EQ(WaitServing(finished, 5000), TWaitResult::wrSignaled);
    worker.join();
    EXPECT_TRUE(ranOnGui);
}

TEST(MessageLoop, QuitSeenInNestedWaitIsKept) {
    THeadlessSession s;
    HWND w = MakeWindow(WS_POPUP, Rect(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_USER) {
            PostQuitMessage(3);
            return true;
        }
        return false;
    });
    PostMessage(w, WM_USER);
    PostMessage(w, WM_USER + 1);
    // A nested wait pumps, meets the quit request and leaves it pending.
    PumpMessages();
    int code = 0;
    // The nested pump met PostQuitMessage(3), and the request stays pending with its code instead
    // of being consumed.
    EXPECT_TRUE(QuitPending(&code));
    EXPECT_EQ(code, 3);
    TMsg m;
    // The outer GetMessage still sees the quit, returning false with the code in wParam.
    EXPECT_FALSE(GetMessage(m));
    EXPECT_EQ(m.wParam, 3u);
}

TEST(MessageLoop, PaintAndTimerComeOnlyWhenQueueIsEmpty) {
    THeadlessSession s;
    std::vector<uint32_t> order;
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_USER || m.Msg == WM_TIMER || m.Msg == WM_PAINT) order.push_back(m.Msg);
        return false;
    });
    s.Pump();
    order.clear();
    // The timer is due and the paint pending before the posts, yet both come after the two WM_USER
    // messages, paint before timer.
    SetTimer(w, 1, 10);
    s.Skip(20);
    InvalidateRect(w, nullptr, false);
    PostMessage(w, WM_USER);
    PostMessage(w, WM_USER);
    s.Pump();
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER, WM_USER, WM_PAINT, WM_TIMER}));
}

TEST(MessageLoop, HooksSeeMessagesFirstAndCanEatThem) {
    // Before the session: its end destroys the window, whose procedure counts.
    int reached = 0;
    THeadlessSession s;
    HWND w = MakeWindow(WS_POPUP, Rect(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        reached += m.Msg == WM_USER;
        return false;
    });
    int hooked = 0;
    uint64_t id = AddMessageHook([&](TMsg& m) {
        if (m.message != WM_USER) return false;
        ++hooked;
        // Returning true for wParam 1 swallows that message, so the hook counts both posts but the
        // window sees only the second.
        return m.wParam == 1;
    });
    PostMessage(w, WM_USER, 1);
    PostMessage(w, WM_USER, 2);
    s.Pump();
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(reached, 1);
    RemoveMessageHook(id);
    PostMessage(w, WM_USER, 1);
    s.Pump();
    EXPECT_EQ(reached, 2);
}

TEST(MessageLoop, ThreadMessageWithoutWindowReachesGetMessage) {
    THeadlessSession s;
    // A null window queues a thread message, which PeekMessage returns with a null hwnd and which
    // DispatchMessage answers with 0.
    PostMessage(nullptr, WM_APP + 5, 9);
    TMsg m;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_APP + 5);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(DispatchMessage(m), 0);
}
