/*
 * Checks that WatchFd runs a handler on the GUI thread when its descriptor becomes ready, both
 * from CheckSynchronize and from WaitServingFor, and that UnwatchFd stops it, even when called
 * from inside a handler. TFdFixture wraps an eventfd that the tests make readable with Signal and
 * drain with Consume, so a handler that consumes leaves nothing for the next pass to serve. Each
 * test unwatches what it watched, and one case checks that WatchedPollFds is empty afterwards.
 */
#include "platform/sys/WatchedFd.h"
#include "platform/sys/MainThread.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// An eventfd that closes itself; Signal makes it readable, Consume empties it.
struct TFdFixture {
    // The counter starts at zero, so the descriptor is not readable until Signal; non-blocking
    // lets Consume stop instead of hanging.
    int Fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~TFdFixture() { close(Fd); }
    void Signal() const {
        uint64_t one = 1;
        EXPECT_EQ(write(Fd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }
    void Consume() const {
        uint64_t n;
        // One read returns the whole counter and resets it to zero, so the next read fails with
        // EAGAIN and ends the loop.
        while (read(Fd, &n, sizeof n) > 0) {
        }
    }
};

} // namespace

TEST(WatchedFd, HandlerRunsOnTheGuiThreadWhenReadableAndNotAfterUnwatch) {
    TFdFixture fd;
    int calls = 0;
    bool onGui = false;
    TFdWatchId id = WatchFd(fd.Fd, [&] {
        ++calls;
        onGui = IsGuiThread();
        fd.Consume();
    });
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(CheckSynchronize(0)) << "nothing is readable yet";
    // Signalled from another thread, yet the handler must still run on the GUI thread.
    std::thread writer([&] { fd.Signal(); });
    writer.join();
    EXPECT_TRUE(CheckSynchronize(1000));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onGui);
    EXPECT_FALSE(CheckSynchronize(0)) << "the handler consumed the event";

    UnwatchFd(id);
    fd.Signal();
    EXPECT_FALSE(CheckSynchronize(0));
    EXPECT_EQ(calls, 1);
}

TEST(WatchedFd, TimedWaitEndsWhenAWatchedDescriptorTurnsReadable) {
    TFdFixture fd;
    std::atomic<int> calls{0};
    TFdWatchId id = WatchFd(fd.Fd, [&] {
        ++calls;
        fd.Consume();
    });
    std::thread writer([&] {
        // The delay lets WaitServingFor start waiting before the descriptor turns readable.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fd.Signal();
    });
    // Served from the waits that serve queued calls, not only the window loop.
    EXPECT_TRUE(WaitServingFor([&] { return calls.load() == 1; }, 30000));
    writer.join();
    UnwatchFd(id);
}

TEST(WatchedFd, HandlerMayUnwatchItselfAndOthersAndIsNotReentered) {
    TFdFixture a, b;
    int callsA = 0, callsB = 0, nested = 0;
    // Declared before either watch because handler A reads both ids by reference when it runs.
    TFdWatchId idB = 0, idA = 0;
    idA = WatchFd(a.Fd, [&] {
        ++callsA;
        UnwatchFd(idB);
        // A nested serve while the event is still unread must not re-enter us.
        CheckSynchronize(0);
        // Still 1 here shows that the nested CheckSynchronize did not call this handler again,
        // although a was still unread.
        nested = callsA;
        a.Consume();
        UnwatchFd(idA);
    });
    idB = WatchFd(b.Fd, [&] { ++callsB; });
    a.Signal();
    b.Signal();
    CheckSynchronize(0);
    EXPECT_EQ(callsA, 1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(callsB, 0) << "unwatched by an earlier handler of the same pass";
    a.Signal();
    CheckSynchronize(0);
    EXPECT_EQ(callsA, 1);
    EXPECT_TRUE(WatchedPollFds().empty());
}

// The mount table is always readable and marks a change for one poll only:
// a mark that the loop's own wait sees still reaches the handler, once.
TEST(WatchedFd, AConditionMarkSeenByTheLoopsWaitStillReachesItsHandlerOnce) {
    if (RunCaseInFreshProcess()) return;
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        GTEST_SKIP() << "no mount namespace of our own here";
    // Making every mount private keeps the tmpfs mount below inside this namespace.
    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    TTempFolder temp;
    const int table = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(table, 0);
    int calls = 0;
    TFdWatchId id = WatchFd(
        table, [&] { ++calls; }, POLLPRI);
    EXPECT_FALSE(CheckSynchronize(0)) << "readable is not what it waits for";
    ASSERT_EQ(mount("none", temp.Path().c_str(), "tmpfs", 0, nullptr), 0);
    EXPECT_TRUE(CheckSynchronize(1000));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(CheckSynchronize(0));
    EXPECT_EQ(calls, 1);
    umount2(temp.Path().c_str(), MNT_DETACH);
    UnwatchFd(id);
    close(table);
}

TEST(WatchedFd, RefusesABadDescriptorOrAnEmptyHandler) {
    EXPECT_EQ(WatchFd(-1, [] {}), 0u);
    // Descriptor 0 is valid, so the refusal here comes from the null handler; an id of 0 means
    // refused.
    EXPECT_EQ(WatchFd(0, nullptr), 0u);
    UnwatchFd(12345); // unknown: ignored
}
