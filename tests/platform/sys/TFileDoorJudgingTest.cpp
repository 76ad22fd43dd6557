// The door judges a job by each call it makes, never by its total time: a
// job that keeps making progress runs to its end, one call held past the
// bound silences the mount it waits on until that call returns.

#include "platform/sys/TFileDoor.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/ThreadWait.h"
#include "tests/platform/sys/THeldCall.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <sched.h>
#include <stdlib.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

template <class F> bool ServeUntil(F Done) {
    for (int i = 0; i < 6000 && !Done(); ++i)
        CheckSynchronize(10);
    return Done();
}

// Whether Path is a folder, asked through the door from the GUI thread.
std::optional<bool> StatIsFolder(const std::string& Path, int BoundMs) {
    return TFileDoor::Instance().Run<bool>(
        Path,
        [Path] {
            struct stat st {};
            return stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        },
        BoundMs);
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

// A started job given up by the thread that judges it hears so before the
// news that what it was given up on ended: its mount answering again once
// the held call returns, or the place of a wait that was no request once
// that wait ends. A waiter that asks again only when it hears of a mount
// after its answer (the user's folders) never misses that news. The judge is
// put off right after its give-up while the wait ends and the job goes on,
// as a loaded machine may do.
TEST(TFileDoorJudging, AGivenUpJobHearsSoBeforeTheNewsThatItsWaitEnded) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string path = folder.Path();
    const std::string mount = door.MountOf(path);
    constexpr int BoundMs = 300;
    for (const bool request : {true, false}) {
        SCOPED_TRACE(request ? "a file-system request held" : "a wait that is no request");
        auto held = std::make_shared<THeldCall>();
        auto plainWait = std::make_shared<THeldCall>(); // waited on with no stand-in: a futex
        auto saidProgress = std::make_shared<std::promise<void>>();
        std::shared_future<void> progressed = saidProgress->get_future().share();
        TFileDoor::SetGiveUpGate([=] {
            held->Return();
            plainWait->Return();
            progressed.wait_for(60s);
        });
        std::vector<std::string> heard;
        const TFileDoor::TListenerId id = door.Listen([&](const std::string& Mount) {
            if (Mount == mount) heard.push_back(door.Answering(mount) ? "answers" : "silent");
        });
        door.Start(
            path,
            [=] {
                if (request)
                    held->Wait();
                else
                    plainWait->WaitUnjudged();
                // The door hears here that the wait ended, and tells it.
                TFileDoor::Progress();
                saidProgress->set_value();
            },
            [&](bool Answered) { heard.push_back(Answered ? "answered" : "given up"); }, BoundMs);
        const std::vector<std::string> expected =
            request ? std::vector<std::string>{"silent", "given up", "answers"}
                    : std::vector<std::string>{"given up", "answers"};
        EXPECT_TRUE(ServeUntil([&] { return heard.size() >= expected.size(); }));
        EXPECT_EQ(heard, expected);
        TFileDoor::SetGiveUpGate(nullptr);
        door.Unlisten(id);
        EXPECT_TRUE(ServeUntil([&] { return door.Answering(mount); }));
    }
}

// A job that meets a mount known silent never runs, and hears so; when the
// mount answered meanwhile (its held call returned, that news already on its
// way to the window), the news is told again after it, so a waiter that asks
// again when it hears of the mount never misses it.
TEST(TFileDoorJudging, AJobThatMetASilentMountHearsItAnswerAfterItsOwnAnswer) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string share = folder.Path() + "share";
    ASSERT_EQ(mkdir(share.c_str(), 0755), 0);
    door.SetGivenMountPoints({share});
    std::vector<std::string> heard;
    const TFileDoor::TListenerId id = door.Listen([&](const std::string& Mount) {
        if (Mount == share) heard.push_back(door.Answering(share) ? "answers" : "silent");
    });
    auto held = std::make_shared<THeldCall>();
    auto returned = std::make_shared<std::atomic<bool>>(false);
    EXPECT_EQ(door.Run<int>(
                  share,
                  [=] {
                      held->Wait();
                      TFileDoor::Progress();
                      *returned = true;
                      return 1;
                  },
                  300),
              std::nullopt);
    // The held call returns; the window, not served, has not heard it yet.
    held->Return();
    for (int i = 0; i < 30000 && !*returned; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(*returned);
    ASSERT_FALSE(door.Answering(share));
    TFileDoor::TStarted late = door.Start(
        share + "/a.avi", [] {},
        [&](bool Answered) { heard.push_back(Answered ? "answered" : "never ran"); });
    for (int i = 0; i < 30000 && !late.Ended(); ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(late.Ended());
    EXPECT_TRUE(ServeUntil([&] { return heard.size() >= 3 && heard[2] == "never ran"; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"silent", "answers", "never ran", "answers"}));
    door.Unlisten(id);
}

// Waits that are no file-system request, as a reader that forgot to make
// them non-blocking sleeps in them: the lock of a file another program
// holds (a second copy stopped with Ctrl+Z) and a FIFO at a file's name.
// Past the bound each job is given up for its waiter, but no mount turns
// silent and a folder beside them answers; once the lock is let go, the
// listeners hear of the place, so what gave up tries again. A wait the job
// declares no request is not judged at all.
TEST(TFileDoorJudging, ALockAnotherProgramHoldsOrAFifoSilencesNoMount) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string lockName = folder.Path() + "outputs.lock";
    const std::string fifo = folder.Path() + "outputs";
    const std::string sibling = folder.Path() + "Videos";
    ASSERT_EQ(mkdir(sibling.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string mount = door.MountOf(folder.Path());
    int go[2], ready[2];
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other program: holds the lock until told to go.
        close(go[1]);
        close(ready[0]);
        const int fd = open(lockName.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        char c = 0;
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], &c, 1) != 1) _exit(1);
        (void)!read(go[0], &c, 1);
        _exit(0);
    }
    close(go[0]);
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    TToldMounts told;
    constexpr int BoundMs = 1000;
    std::optional<bool> locked;
    door.Start(
        lockName,
        [lockName] {
            const int fd = open(lockName.c_str(), O_RDWR | O_CLOEXEC);
            flock(fd, LOCK_EX);
            close(fd);
        },
        [&locked](bool Answered) { locked = Answered; }, BoundMs);
    EXPECT_EQ(door.Run<bool>(
                  fifo,
                  [fifo] {
                      const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
                      if (fd >= 0) close(fd);
                      return true;
                  },
                  BoundMs),
              std::nullopt);
    EXPECT_TRUE(ServeUntil([&] { return locked.has_value(); }));
    EXPECT_EQ(door.SilentMounts(), std::vector<std::string>{})
        << "a wait on a lock or a FIFO silenced a mount";
    EXPECT_TRUE(door.Answering(mount));
    EXPECT_EQ(StatIsFolder(sibling, BoundMs), std::optional<bool>(true))
        << "the folder beside them did not answer";
    EXPECT_EQ(door.Run<int>(
                  folder.Path(),
                  [] {
                      const TFileDoor::TNotARequest waiting;
                      std::this_thread::sleep_for(std::chrono::milliseconds(2 * BoundMs));
                      return 1;
                  },
                  BoundMs),
              std::optional<int>(1))
        << "a wait declared no request was judged";

    close(go[1]);
    EXPECT_EQ(waitpid(other, nullptr, 0), other);
    EXPECT_TRUE(ServeUntil([&] { return !told.Told.empty(); })) << "the lock's end was not told";
    EXPECT_EQ(told.Told.front(), mount);
    // The FIFO's reader goes once a writer comes.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
    EXPECT_TRUE(door.SilentMounts().empty());
}

// A burst of jobs, more than the door's threads: none is refused, the ones
// left in the queue are not judged however long they wait there, and a
// call made beside the first hundred answers at once.
TEST(TFileDoorJudging, ABurstOfJobsIsServedAndItsWaitInTheQueueIsNoVerdict) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string path = folder.Path();
    const std::string mount = door.MountOf(path);
    constexpr int BoundMs = 500;
    auto release = std::make_shared<std::atomic<bool>>(false);
    int ended = 0, answered = 0;
    const auto start = [&](int Count) {
        for (int i = 0; i < Count; ++i)
            door.Start(
                path,
                [release] {
                    // Busy on the disk, answering as it goes.
                    while (!*release) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        TFileDoor::Progress();
                    }
                },
                [&](bool Answered) {
                    ++ended;
                    answered += Answered;
                },
                BoundMs);
    };
    start(100);
    EXPECT_EQ(StatIsFolder(path, BoundMs), std::optional<bool>(true)) << "a call beside 100 jobs was refused";
    start(TFileDoor::MaxThreads);
    // Only shows that nothing is given up while the last wait in the queue,
    // past their bound.
    for (int i = 0; i < 3 * BoundMs / 10; ++i)
        CheckSynchronize(10);
    EXPECT_EQ(ended, 0) << "a job was refused or given up";
    EXPECT_TRUE(door.Answering(mount));
    *release = true;
    EXPECT_TRUE(ServeUntil([&] { return ended == 100 + TFileDoor::MaxThreads; }));
    EXPECT_EQ(answered, ended);
    EXPECT_TRUE(door.SilentMounts().empty());
}

// A sandbox or a security profile may hide either of the kernel's words on
// a thread's wait (the system call it is in, the function it sleeps in), or
// both. A lock another holds, a FIFO, a pipe and a terminal are still no
// verdict: each job is given up for its waiter at the bound, no mount turns
// silent, and a folder beside them answers.
TEST(TFileDoorJudging, WithTheKernelsWordOnAWaitHiddenALockAFifoOrAPipeSilencesNoMount) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string lockName = folder.Path() + "outputs.lock";
    const std::string fifo = folder.Path() + "outputs";
    const std::string sibling = folder.Path() + "Videos";
    ASSERT_EQ(mkdir(sibling.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string mount = door.MountOf(folder.Path());
    constexpr int BoundMs = 400;
    struct TSources {
        const char* Name;
        bool Syscall, Wchan; // shown
    };
    for (const TSources sources :
         {TSources{"syscall hidden", false, true}, TSources{"wchan hidden", true, false},
          TSources{"both hidden", false, false}}) {
        SetThreadWaitFiles([sources](pid_t Tid) {
            TThreadWaitFiles files = KernelThreadWaitFiles(Tid);
            if (!sources.Syscall) files.Syscall = "/nonexistent/syscall";
            if (!sources.Wchan) files.Wchan = "/nonexistent/wchan";
            return files;
        });
        const int held = open(lockName.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(grantpt(terminal), 0);
        ASSERT_EQ(unlockpt(terminal), 0);
        const int tty = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(tty, 0);
        struct TCase {
            const char* Name;
            std::string Path;
            std::function<void()> Job; // owns what it uses
            std::function<void()> Release;
        };
        const int pipeReader = pipeFds[0];
        const TCase cases[] = {
            {"a lock another holds", lockName,
             [lockName] {
                 const int fd = open(lockName.c_str(), O_RDWR | O_CLOEXEC);
                 flock(fd, LOCK_EX);
                 close(fd);
             },
             [held] { flock(held, LOCK_UN); }},
            {"a FIFO opened blocking", fifo,
             [fifo] {
                 const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
                 if (fd >= 0) close(fd);
             },
             [fifo] {
                 const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                 if (fd >= 0) close(fd);
             }},
            {"a pipe's read", folder.Path(),
             [pipeReader] {
                 char c;
                 (void)!read(pipeReader, &c, 1);
             },
             [&pipeFds] { (void)!write(pipeFds[1], "x", 1); }},
            {"a terminal's read", folder.Path(),
             [tty] {
                 char line[8];
                 (void)!read(tty, line, sizeof line);
             },
             [terminal] { (void)!write(terminal, "x\n", 2); }},
        };
        auto ended = std::make_shared<std::atomic<int>>(0);
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", " + sources.Name);
            const std::function<void()> job = c.Job;
            EXPECT_EQ(door.Run<bool>(
                          c.Path,
                          [job, ended] {
                              job();
                              ++*ended;
                              return true;
                          },
                          BoundMs),
                      std::nullopt);
            EXPECT_EQ(door.SilentMounts(), std::vector<std::string>{})
                << "a wait that is no request silenced a mount";
            c.Release();
        }
        EXPECT_EQ(StatIsFolder(sibling, BoundMs), std::optional<bool>(true)) << sources.Name;
        // The jobs end once let go; their descriptors close after them.
        for (int i = 0; i < 30000 && *ended < static_cast<int>(std::size(cases)); ++i)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(*ended, static_cast<int>(std::size(cases)));
        for (const int fd : {held, pipeFds[0], pipeFds[1], tty, terminal})
            close(fd);
    }
    SetThreadWaitFiles(nullptr);
    EXPECT_TRUE(door.Answering(mount));
}

// A thousand jobs started at once are served by the door's threads, up to
// their cap, and judged by its one judge: never a thread a job beside them.
TEST(TFileDoorJudging, AThousandStartedJobsTakeNoThreadsBeyondTheDoorsOwn) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const auto threads = [] {
        int count = 0;
        if (DIR* tasks = opendir("/proc/self/task")) {
            while (const dirent* e = readdir(tasks))
                count += e->d_name[0] != '.';
            closedir(tasks);
        }
        return count;
    };
    const int before = threads();
    auto release = std::make_shared<THeldCall>();
    int ended = 0, answered = 0;
    constexpr int Jobs = 1000;
    for (int i = 0; i < Jobs; ++i)
        door.Start(
            folder.Path(),
            [release] {
                // Waits on the test, which is no request: not judged.
                const TFileDoor::TNotARequest waiting;
                release->WaitUnjudged();
            },
            [&](bool Answered) {
                ++ended;
                answered += Answered;
            });
    const int peak = threads();
    release->Return();
    EXPECT_TRUE(ServeUntil([&] { return ended == Jobs; }));
    EXPECT_EQ(answered, Jobs);
    EXPECT_LE(peak, before + TFileDoor::MaxThreads + TFileDoor::JudgeThreads);
}
