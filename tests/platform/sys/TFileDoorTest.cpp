// The door to the file system: the window waits a bounded time for every
// call, whatever way its path leads onto a mount that stopped answering.

#include "platform/sys/TFileDoor.h"

#include "platform/sys/MainThread.h"
#include "tests/platform/sys/THeldCall.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::optional<bool> StatThroughDoor(const std::string& Path) {
    return TFileDoor::Instance().Run<bool>(Path, [Path] {
        struct stat st {};
        return stat(Path.c_str(), &st) == 0;
    });
}

// Serves the GUI thread's queue until Done holds or a minute passes.
template <class F> bool ServeUntil(F Done) {
    for (int i = 0; i < 6000 && !Done(); ++i)
        CheckSynchronize(10);
    return Done();
}

struct TSpelling {
    const char* Name;
    // The path that leads onto the mount at Mount from Home, links made there.
    std::string (*Make)(const std::string& Home, const std::string& Mount);
};

const TSpelling kSpellings[] = {
    {"the mount's own path", [](const std::string&, const std::string& M) { return M + "/videos"; }},
    {"a link",
     [](const std::string& H, const std::string& M) {
         symlink(M.c_str(), (H + "/nas").c_str());
         return H + "/nas/videos";
     }},
    {"a chain of two links",
     [](const std::string& H, const std::string& M) {
         symlink((M + "/videos").c_str(), (H + "/b").c_str());
         symlink("b", (H + "/a").c_str());
         return H + "/a";
     }},
    {"a link to the mount's parent",
     [](const std::string& H, const std::string& M) {
         symlink(M.substr(0, M.rfind('/')).c_str(), (H + "/alias").c_str());
         return H + "/alias" + M.substr(M.rfind('/')) + "/videos";
     }},
    {"doubled slashes and a '..'",
     [](const std::string& H, const std::string& M) {
         symlink(M.c_str(), (H + "/nas").c_str());
         return H + "//nas/../nas//videos/";
     }},
};

} // namespace

// Each spelling: the first call waits its bound and silences the mount; the
// next one fails at once without reaching it; other folders still answer;
// once the mount answers, so does the path.
TEST(TFileDoor, EveryWayOntoAMountThatStoppedAnsweringWaitsItsBoundOnceThenFailsAtOnce) {
    if (!StartMountCase()) return;
    for (const TSpelling& spelling : kSpellings) {
        SCOPED_TRACE(spelling.Name);
        TTempFolder home;
        THungMount mount(home.Path() + "share", {{"videos", "", true}, {"videos/a.avi", "abc"}});
        ASSERT_EQ(mount.Error(), "");
        const std::string path =
            spelling.Make(home.Path().substr(0, home.Path().size() - 1), mount.MountPoint());
        ASSERT_EQ(StatThroughDoor(path), std::optional<bool>(true));

        mount.Hang();
        THungMountWatchdog watchdog(mount);
        EXPECT_EQ(StatThroughDoor(path), std::nullopt);
        EXPECT_FALSE(TFileDoor::Instance().Answering(mount.MountPoint()));
        const int held = mount.HeldRequests();
        EXPECT_EQ(StatThroughDoor(path), std::nullopt);
        EXPECT_EQ(mount.HeldRequests(), held) << "a silent mount was asked again";
        EXPECT_EQ(StatThroughDoor(home.Path()), std::optional<bool>(true))
            << "a healthy folder stopped answering";
        EXPECT_FALSE(watchdog.Stop()) << "the door waited until the mount answered";

        mount.Answer();
        EXPECT_TRUE(ServeUntil([&] { return TFileDoor::Instance().Answering(mount.MountPoint()); }));
        EXPECT_EQ(StatThroughDoor(path), std::optional<bool>(true));
    }
}

// A listing of a healthy folder that holds a link into the mount: the
// listing visits the link, so the hold there silences the mount, not the
// folder being listed, and its return makes that mount answer again.
TEST(TFileDoor, AHoldInsideAVisitSilencesTheMountVisitedNotTheFolderListed) {
    if (!StartMountCase()) return;
    TTempFolder home;
    THungMount mount(home.Path() + "share", {{"a.avi", "abc"}});
    ASSERT_EQ(mount.Error(), "");
    const std::string folder = home.Path() + "list";
    mkdir(folder.c_str(), 0755);
    symlink(mount.MountPoint().c_str(), (folder + "/nas").c_str());
    mount.Hang();
    THungMountWatchdog watchdog(mount);
    EXPECT_EQ(TFileDoor::Instance().Run<int>(folder,
                                             [folder] {
                                                 TFileDoor::Visit(folder + "/nas", [&] {
                                                     struct stat st {};
                                                     stat((folder + "/nas").c_str(), &st);
                                                 });
                                                 return 1;
                                             }),
              std::nullopt);
    EXPECT_FALSE(TFileDoor::Instance().Answering(mount.MountPoint()));
    EXPECT_TRUE(TFileDoor::Instance().Answering(TFileDoor::Instance().MountOf(folder)));
    // The same listing again skips the silent link and answers.
    int visited = 0;
    EXPECT_EQ(
        TFileDoor::Instance().Run<bool>(
            folder, [folder, &visited] { return TFileDoor::Visit(folder + "/nas", [&] { ++visited; }); }),
        std::optional<bool>(false));
    EXPECT_EQ(visited, 0);
    EXPECT_FALSE(watchdog.Stop());
    // Once the held visit returns, the mount it was held in answers again,
    // though the job had gone back to the folder listed meanwhile.
    mount.Answer();
    EXPECT_TRUE(ServeUntil([&] { return TFileDoor::Instance().Answering(mount.MountPoint()); }))
        << "the mount stays silent after it answered";
    EXPECT_EQ(TFileDoor::Instance().SilentMounts(), std::vector<std::string>{});
}

// A bounded wait its caller gives up (a reader told to stop) ends within a
// slice while the job goes on; the bound still judges the job's mount: held
// when the job runs past it, untouched when it ends before.
TEST(TFileDoor, AWaitGivenUpEndsAtOnceAndTheBoundStillJudgesTheMount) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string mount = door.MountOf(folder.Path());
    constexpr int BoundMs = 400;
    for (const bool endsInTime : {true, false}) {
        SCOPED_TRACE(endsInTime ? "the job ends before the bound" : "the job runs past the bound");
        auto release = std::make_shared<THeldCall>();
        std::atomic<bool> stop{false};
        std::thread([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stop = true;
        }).detach();
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_EQ(door.RunBoundedUnless<int>(
                      folder.Path(),
                      [release] {
                          release->Wait();
                          return 1;
                      },
                      [&stop] { return stop.load(); }, BoundMs),
                  std::nullopt);
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(BoundMs / 2))
            << "the wait outlived its giving up";
        if (endsInTime) release->Return();
        std::this_thread::sleep_for(std::chrono::milliseconds(BoundMs + 100));
        EXPECT_TRUE(ServeUntil([&] { return door.Answering(mount) == endsInTime; }));
        release->Return();
        EXPECT_TRUE(ServeUntil([&] { return door.Answering(mount); }));
    }
}

TEST(TFileDoor, AJobsResultAndErrorReachTheCallerAndOtherThreadsRunInline) {
    TFileDoor& door = TFileDoor::Instance();
    EXPECT_EQ(door.Run<int>("/", [] { return 7; }), std::optional<int>(7));
    EXPECT_THROW(door.Run<int>("/", []() -> int { throw std::runtime_error("no"); }), std::runtime_error);
    const pid_t gui = gettid();
    pid_t ranOn = 0;
    EXPECT_EQ(door.Run<int>("/", [&] { return ranOn = gettid(), 1; }), std::optional<int>(1));
    EXPECT_NE(ranOn, gui) << "the GUI thread's call ran on the GUI thread";
    std::thread([&] {
        pid_t worker = gettid();
        EXPECT_EQ(door.Run<int>("/", [&] { return ranOn = gettid(), 1; }), std::optional<int>(1));
        EXPECT_EQ(ranOn, worker) << "a worker's call hopped threads";
        EXPECT_EQ(door.RunBounded<int>("/", [&] { return ranOn = gettid(), 1; }), std::optional<int>(1));
        EXPECT_NE(ranOn, worker) << "a bounded call ran unbounded";
    }).join();
}

// A Start whose path leads onto a silent mount tells its Done, if it has
// one, that it did not answer; one without a Done posts nothing. Neither
// job runs.
TEST(TFileDoor, AStartOntoASilentMountTellsItsDoneIfAnyAndRunsNothing) {
    if (RunCaseInFreshProcess()) return;
    TFileDoor& door = TFileDoor::Instance();
    TTempFolder folder;
    const std::string share = folder.Path() + "share";
    ASSERT_EQ(mkdir(share.c_str(), 0755), 0);
    door.SetGivenMountPoints({share});
    auto held = std::make_shared<THeldCall>();
    EXPECT_EQ(door.Run<int>(
                  share,
                  [held] {
                      held->Wait();
                      return 1;
                  },
                  300),
              std::nullopt);
    ASSERT_FALSE(door.Answering(share));
    while (CheckSynchronize(0)) {
    }
    auto ran = std::make_shared<std::atomic<int>>(0);
    TFileDoor::TStarted quiet = door.Start(
        share + "/a.avi", [ran] { ++*ran; }, nullptr);
    EXPECT_TRUE(quiet.Wait(60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(CheckSynchronize(0)) << "a call was posted with nobody to tell";
    std::optional<bool> told;
    door.Start(
        share + "/a.avi", [ran] { ++*ran; }, [&told](bool Answered) { told = Answered; });
    EXPECT_TRUE(ServeUntil([&] { return told.has_value(); }));
    EXPECT_EQ(told, std::optional<bool>(false));
    EXPECT_EQ(*ran, 0);
    held->Return();
    EXPECT_TRUE(ServeUntil([&] { return door.Answering(share); }));
}

// A share that answers every request 2.5 s late is slow, not dead: a stat, a
// listing and a new file there, side by side, all answer through the door,
// and the mount is never taken as silent. The same share holding its calls
// is judged silent at one bound, and once it answers, every mark and count
// is back and the listeners are told.
TEST(TFileDoor, AShareAnsweringLateIsSlowNotDeadAndOneThatHoldsIsSilentUntilItAnswers) {
    if (!StartMountCase()) return;
    TTempFolder home;
    THungMount mount(home.Path() + "share", {{"a.avi", "abc"}, {"b.avi", "de"}});
    ASSERT_EQ(mount.Error(), "");
    TFileDoor& door = TFileDoor::Instance();
    const std::string share = mount.MountPoint();
    std::vector<std::string> told;
    const TFileDoor::TListenerId listener =
        door.Listen([&told](const std::string& Mount) { told.push_back(Mount); });
    mount.SetDelay(2500);
    auto listed = std::make_shared<std::atomic<int>>(0);
    auto written = std::make_shared<std::atomic<bool>>(false);
    int ended = 0, answered = 0;
    auto done = [&](bool Answered) {
        ++ended;
        answered += Answered;
    };
    door.Start(
        share,
        [share, listed] {
            DIR* dir = opendir(share.c_str());
            while (dirent* e = dir ? readdir(dir) : nullptr) {
                struct stat st {};
                // (The new file may be listed too.)
                if (e->d_name[1] == '.' && fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
                    ++*listed;
            }
            if (dir) closedir(dir);
        },
        done);
    door.Start(
        share,
        [share, written] {
            const int fd = open((share + "/out.avi").c_str(), O_CREAT | O_WRONLY | O_EXCL | O_CLOEXEC, 0644);
            *written = fd >= 0 && write(fd, "abc", 3) == 3;
            if (fd >= 0) close(fd);
        },
        done);
    EXPECT_EQ(StatThroughDoor(share + "/a.avi"), std::optional<bool>(true));
    EXPECT_TRUE(ServeUntil([&] { return ended == 2; }));
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(*listed, 2);
    EXPECT_TRUE(*written);
    EXPECT_TRUE(door.Answering(share));
    EXPECT_EQ(told, std::vector<std::string>{}) << "a slow share was taken as silent";

    mount.SetDelay(0);
    mount.Hang();
    THungMountWatchdog watchdog(mount);
    EXPECT_EQ(StatThroughDoor(share + "/b.avi"), std::nullopt);
    EXPECT_FALSE(door.Answering(share));
    EXPECT_TRUE(ServeUntil([&] { return told.size() == 1; }));
    EXPECT_FALSE(watchdog.Stop()) << "the door waited until the mount answered";
    mount.Answer();
    EXPECT_TRUE(ServeUntil([&] { return door.Answering(share); }));
    EXPECT_TRUE(ServeUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(door.SilentMounts(), std::vector<std::string>{});
    EXPECT_EQ(StatThroughDoor(share + "/b.avi"), std::optional<bool>(true));
    door.Unlisten(listener);
}

// On a share that caches nothing each name a walk looks at is a request:
// the door's walk of each spelling looks each name below the mount up once,
// and the job starts from where the walk ended instead of walking again.
// Only the path walked lands; a walk that ends on what is missing, on a
// mount point or on a disk of the kernel's own lands nowhere; a visit lands
// for its own path while it runs.
TEST(TFileDoor, AWalkLooksEachNameUpOnceAndTheJobStartsWhereItEnded) {
    if (!StartMountCase()) return;
    for (const TSpelling& spelling : kSpellings) {
        SCOPED_TRACE(spelling.Name);
        TTempFolder home;
        THungMount mount(home.Path() + "share", {{"videos", "", true}, {"videos/a.avi", "abc"}});
        ASSERT_EQ(mount.Error(), "");
        const std::string path =
            spelling.Make(home.Path().substr(0, home.Path().size() - 1), mount.MountPoint()) + "/a.avi";
        mount.RecordCalls();
        const std::optional<off_t> size = TFileDoor::Instance().Run<off_t>(path, [path] {
            struct stat st {};
            const int landed = TFileDoor::Landed(path);
            return TFileDoor::Landed(path + "x") < 0 && landed >= 0 && fstat(landed, &st) == 0 ? st.st_size
                                                                                               : -1;
        });
        const std::vector<TFuseCall> calls = mount.TakeCalls();
        EXPECT_EQ(size, std::optional<off_t>(3));
        for (const char* name : {"videos", "videos/a.avi"})
            EXPECT_EQ(std::count(calls.begin(), calls.end(), TFuseCall{FUSE_LOOKUP, name}), 1)
                << name << "\n"
                << DescribeCalls(calls);
    }

    TTempFolder home;
    THungMount mount(home.Path() + "share", {{"a.avi", "abc"}, {"b.avi", "de"}});
    ASSERT_EQ(mount.Error(), "");
    const std::string file = mount.MountPoint() + "/a.avi";
    const std::string other = mount.MountPoint() + "/b.avi";
    const auto landed = [](const std::string& Path) {
        return TFileDoor::Instance().Run<bool>(Path, [Path] { return TFileDoor::Landed(Path) >= 0; });
    };
    EXPECT_EQ(landed(mount.MountPoint() + "/none/a.avi"), std::optional<bool>(false));
    EXPECT_EQ(landed(mount.MountPoint()), std::optional<bool>(false)) << "a mount point is not looked at";
    EXPECT_EQ(landed(home.Path() + "share"), std::optional<bool>(false)) << "nor a disk of the kernel's own";
    EXPECT_EQ(TFileDoor::Landed(file), -1) << "outside a job";
    EXPECT_EQ(TFileDoor::Instance().Run<std::string>(file,
                                                     [&] {
                                                         std::string seen;
                                                         TFileDoor::Visit(other, [&] {
                                                             seen +=
                                                                 TFileDoor::Landed(other) >= 0 ? "v" : "-";
                                                             seen += TFileDoor::Landed(file) >= 0 ? "j" : "-";
                                                         });
                                                         seen += TFileDoor::Landed(other) >= 0 ? "v" : "-";
                                                         seen += TFileDoor::Landed(file) >= 0 ? "j" : "-";
                                                         return seen;
                                                     }),
              std::optional<std::string>("v--j"));
}
