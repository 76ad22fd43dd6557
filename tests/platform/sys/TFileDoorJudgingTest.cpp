// The door judges a job by each call it makes, never by its total time: a
// job that keeps making progress runs to its end, one call held past the
// bound silences the mount it waits on until that call returns.

#include "platform/sys/TFileDoor.h"

#include "platform/sys/MainThread.h"
#include "tests/platform/sys/THeldCall.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

template <class F> bool ServeUntil(F Done) {
    for (int i = 0; i < 6000 && !Done(); ++i)
        CheckSynchronize(10);
    return Done();
}

// Counts what the door's listeners are told, on the GUI thread.
struct TToldMounts {
    TToldMounts() {
        FId = TFileDoor::Instance().Listen([this](const std::string& Mount) { Told.push_back(Mount); });
    }
    ~TToldMounts() { TFileDoor::Instance().Unlisten(FId); }
    std::vector<std::string> Told;
    TFileDoor::TListenerId FId;
};

} // namespace

// Ten calls, each well within the bound, together far past it: the GUI
// thread's Run, a worker's bounded run and a started job all get the answer,
// and the mount never stops answering. The same for one call whose thread
// the kernel wakes now and then, as each answer of a slow share does.
TEST(TFileDoorJudging, AJobThatKeepsMakingProgressRunsPastTheBoundToItsEnd) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string path = folder.Path();
    const std::string mount = door.MountOf(path);
    TToldMounts told;
    constexpr int BoundMs = 1500;
    for (const bool saysProgress : {true, false}) {
        SCOPED_TRACE(saysProgress ? "ten calls" : "one call woken ten times");
        const std::function<int()> job = [saysProgress] {
            for (int i = 0; i < 10; ++i) {
                std::this_thread::sleep_for(200ms);
                if (saysProgress) TFileDoor::Progress();
            }
            return 10;
        };
        std::optional<int> workers;
        std::thread worker([&] { workers = door.RunBounded<int>(path, job, BoundMs); });
        std::optional<bool> answered;
        door.Start(
            path, [job] { job(); }, [&answered](bool Answered) { answered = Answered; }, BoundMs);
        EXPECT_EQ(door.Run<int>(path, job, BoundMs), std::optional<int>(10));
        worker.join();
        EXPECT_EQ(workers, std::optional<int>(10));
        EXPECT_TRUE(ServeUntil([&] { return answered.has_value(); }));
        EXPECT_EQ(answered, std::optional<bool>(true));
        EXPECT_TRUE(door.Answering(mount));
        EXPECT_EQ(told.Told, std::vector<std::string>{});
    }
}

// One call held past the bound: the waiter goes on at the bound, the mount
// is silent (listeners told), and it answers again as soon as that call
// returns, while the job it belongs to still runs; the job learns it was
// given up. A started job's Done hears false once.
TEST(TFileDoorJudging, OneCallHeldPastTheBoundSilencesItsMountUntilThatCallReturns) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string path = folder.Path();
    const std::string mount = door.MountOf(path);
    constexpr int BoundMs = 300;
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "a started job" : "the GUI thread's run");
        TToldMounts told;
        auto heldCall = std::make_shared<THeldCall>();
        auto lastCall = std::make_shared<THeldCall>();
        auto stillWanted = std::make_shared<std::atomic<int>>(-1);
        const std::function<int()> job = [=] {
            std::this_thread::sleep_for(50ms);
            TFileDoor::Progress();
            heldCall->Wait();
            *stillWanted = TFileDoor::Progress();
            lastCall->Wait();
            return 1;
        };
        int doneTold = 0;
        std::optional<bool> answered;
        const auto begun = std::chrono::steady_clock::now();
        if (started) {
            TFileDoor::TStarted call = door.Start(
                path, [job] { job(); },
                [&](bool Answered) {
                    ++doneTold;
                    answered = Answered;
                },
                BoundMs);
            EXPECT_FALSE(call.Wait(50));
            EXPECT_TRUE(call.Wait(60000));
            EXPECT_TRUE(call.Ended());
            EXPECT_EQ(answered, std::optional<bool>(false));
        } else {
            EXPECT_EQ(door.Run<int>(path, job, BoundMs), std::nullopt);
        }
        EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(BoundMs));
        EXPECT_FALSE(door.Answering(mount));
        EXPECT_TRUE(ServeUntil([&] { return told.Told.size() == 1; }));

        heldCall->Return();
        EXPECT_TRUE(ServeUntil([&] { return door.Answering(mount) && *stillWanted >= 0; }))
            << "the mount stays silent";
        EXPECT_EQ(*stillWanted, 0) << "the job was not told it was given up";
        EXPECT_EQ(told.Told, (std::vector<std::string>{mount, mount}));
        lastCall->Return();
        std::this_thread::sleep_for(100ms);
        while (CheckSynchronize(0)) {
        }
        EXPECT_TRUE(door.SilentMounts().empty());
        EXPECT_EQ(told.Told.size(), 2u);
        EXPECT_EQ(doneTold, started ? 1 : 0);
    }
}

// A job given up at its bound is counted held and its return releases it
// in one step: a job that ends in the moment its waiter gives it up is
// neither lost from the count nor counted twice. Calls that end right at
// their bound, from a worker, on one core (where the waiter, the door
// thread and the GUI thread take turns), many rounds.
TEST(TFileDoorJudging, CallsEndingRightAtTheirBoundOnOneCoreLeaveNoMountSilent) {
    if (RunCaseInFreshProcess()) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string path = folder.Path();
    std::atomic<bool> done{false};
    std::atomic<int> heldRounds{0};
    // The calls end from a little before to a little after their bound, on
    // timers as sharp as the kernel has, so that some end in the very
    // moment their waiter gives them up.
    prctl(PR_SET_TIMERSLACK, 1);
    std::thread worker([&] {
        for (int i = 0; i < 6000; ++i) {
            const auto late = std::chrono::microseconds(1700 + (i * 7) % 600);
            const bool answered = door.RunBounded<int>(
                                          path,
                                          [late] {
                                              std::this_thread::sleep_for(late);
                                              return 1;
                                          },
                                          2)
                                      .has_value();
            heldRounds += !answered;
        }
        done = true;
    });
    EXPECT_TRUE(ServeUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(ServeUntil([&] { return door.SilentMounts().empty(); }))
        << "a mount stays silent after every call returned; held rounds: " << heldRounds;
}

// A call that reaches a mount while another call is held there ends once
// that one is judged, not at a bound of its own: a first contact with a
// dead share costs a window waiting on several calls one bound.
TEST(TFileDoorJudging, ACallAsleepOnAMountJudgedSilentMeanwhileEndsThen) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string share = folder.Path() + "share";
    ASSERT_EQ(mkdir(share.c_str(), 0755), 0);
    door.SetGivenMountPoints({share});
    auto held = std::make_shared<THeldCall>();
    TFileDoor::SetJobGate([held, share](const std::string& Mount) {
        if (Mount == share) held->Wait();
    });
    constexpr int BoundMs = 2000;
    const auto begun = std::chrono::steady_clock::now();
    std::optional<bool> probed;
    door.Start(
        share, [] {}, [&probed](bool Answered) { probed = Answered; }, BoundMs);
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(door.Run<int>(
                  share + "/a.avi", [] { return 1; }, BoundMs),
              std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(BoundMs + 700))
        << "the second call waited a bound of its own";
    EXPECT_FALSE(door.Answering(share));
    EXPECT_TRUE(ServeUntil([&] { return probed.has_value(); }));
    EXPECT_EQ(probed, std::optional<bool>(false));
    held->Return();
    EXPECT_TRUE(ServeUntil([&] { return door.Answering(share); }));
    TFileDoor::SetJobGate(nullptr);
}
