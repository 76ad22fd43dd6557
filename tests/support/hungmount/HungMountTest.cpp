/*
 * Tests THungMount, a FUSE mount the test process serves from a list of entries, by using it
 * through ordinary system calls. Each case first calls Prepare and returns early when
 * StartMountCase says no. It then builds a mount below a temporary folder and asserts that Error()
 * is empty. Hang holds requests, WaitUntilHeld waits until one is held and Answer releases them;
 * SetDelay and SetCallDelay answer late, and RecordCalls with TakeCalls lists what the kernel
 * sent.
 */
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace {

class THungMountTest : public ::testing::Test {
protected:
    // Each case mounts in a namespace of its own, so it runs in a fresh process.
    bool Prepare() { return StartMountCase(); }

    // Reads the whole file through its stream buffer; a file that cannot be opened gives an empty
    // string, which shows up as a mismatch in the caller.
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    TTempFolder Folder;
};

TEST_F(THungMountTest, ServesItsFilesAndTakesWritesWhileAnswering) {
    if (!Prepare()) return;
    // The third field makes "empty" a folder, as the S_ISDIR check below expects; "clips/a.avi"
    // brings the folder "clips" where the write below goes.
    THungMount mount(Folder.Path() + "mnt", {{"clips/a.avi", "abc"}, {"empty", "", true}});
    ASSERT_EQ(mount.Error(), "");
    EXPECT_EQ(Read(mount.MountPoint() + "/clips/a.avi"), "abc");
    struct stat info {};
    ASSERT_EQ(stat((mount.MountPoint() + "/empty").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    std::ofstream(mount.MountPoint() + "/clips/out.mp4") << "written";
    EXPECT_EQ(Read(mount.MountPoint() + "/clips/out.mp4"), "written");
    ASSERT_EQ(unlink((mount.MountPoint() + "/clips/out.mp4").c_str()), 0);
    EXPECT_NE(stat((mount.MountPoint() + "/clips/out.mp4").c_str(), &info), 0);
}

TEST_F(THungMountTest, AHungMountHoldsAStatUntilItAnswers) {
    if (!Prepare()) return;
    THungMount mount(Folder.Path() + "mnt", {{"a.avi", "abc"}});
    ASSERT_EQ(mount.Error(), "");
    mount.Hang();
    // The stat runs on its own thread because the held mount blocks it; it yields the size, 3
    // here, or -1 on failure.
    auto stated = std::async(std::launch::async, [&] {
        struct stat info {};
        return stat((mount.MountPoint() + "/a.avi").c_str(), &info) == 0 ? info.st_size : -1;
    });
    // Without this wait the short look below could pass only because the stat had not yet reached
    // the mount.
    ASSERT_TRUE(mount.WaitUntilHeld());
    // A short look: the stat is still held.
    EXPECT_EQ(stated.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    mount.Answer();
    EXPECT_EQ(stated.get(), 3);
}

TEST_F(THungMountTest, ASlowMountAnswersEachCallSideBySideAfterItsDelay) {
    if (!Prepare()) return;
    THungMount mount(Folder.Path() + "mnt", {{"a.avi", "abc"}, {"b.avi", "abcd"}});
    ASSERT_EQ(mount.Error(), "");
    mount.SetDelay(1000);
    // Each call runs on its own thread and times its own stat, returning the size (or -1) with the
    // time it took.
    auto sizeOf = [&](const char* name) {
        return std::async(std::launch::async, [&mount, name] {
            const auto start = std::chrono::steady_clock::now();
            struct stat info {};
            const off_t size =
                stat((mount.MountPoint() + "/" + name).c_str(), &info) == 0 ? info.st_size : -1;
            return std::make_pair(size, std::chrono::steady_clock::now() - start);
        });
    };
    auto a = sizeOf("a.avi");
    auto b = sizeOf("b.avi");
    const auto [aSize, aTook] = a.get();
    const auto [bSize, bTook] = b.get();
    EXPECT_EQ(aSize, 3);
    EXPECT_EQ(bSize, 4);
    // Every call waits its delay at least (a lookup and an attribute each).
    EXPECT_GE(aTook, std::chrono::milliseconds(1000));
    EXPECT_GE(bTook, std::chrono::milliseconds(1000));
    mount.SetDelay(0);
    EXPECT_EQ(Read(mount.MountPoint() + "/a.avi"), "abc");
}

// A real share serves requests side by side: a look that waits on a slow
// answer holds up no other look, listing or read in the same folder.
TEST_F(THungMountTest, ARequestWaitingItsDelayHoldsUpNoOther) {
    if (!Prepare()) return;
    // (Before the mount: it ends first, failing what it still holds.)
    std::future<int> slow, fast, listed, read;
    THungMount mount(Folder.Path() + "mnt", {{"clips/slow.avi", "abc"}, {"clips/fast.avi", "abcd"}});
    ASSERT_EQ(mount.Error(), "");
    // The slow look waits far past the case: only the mount's end answers it.
    mount.SetCallDelay(10 * 60 * 1000, FUSE_LOOKUP, "clips/slow.avi");
    mount.RecordCalls();
    const std::string clips = mount.MountPoint() + "/clips/";
    slow = std::async(std::launch::async, [clips] {
        struct stat info {};
        return stat((clips + "slow.avi").c_str(), &info);
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Polls every 5 ms, for at most a minute, until the slow lookup has reached the mount, so the
    // requests below start while it is held.
    for (bool came = false; !came;) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the slow look never came";
        const std::vector<TFuseCall> calls = mount.TakeCalls();
        came = std::count(calls.begin(), calls.end(), TFuseCall{FUSE_LOOKUP, "clips/slow.avi"}) > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fast = std::async(std::launch::async, [clips] {
        struct stat info {};
        return stat((clips + "fast.avi").c_str(), &info) == 0 ? static_cast<int>(info.st_size) : -1;
    });
    listed = std::async(std::launch::async, [clips] {
        DIR* folder = opendir(clips.c_str());
        if (!folder) return -1;
        int names = 0;
        while (dirent* entry = readdir(folder))
            names += entry->d_name[0] != '.';
        closedir(folder);
        return names;
    });
    read =
        std::async(std::launch::async, [clips] { return static_cast<int>(Read(clips + "fast.avi").size()); });
    // ASSERT leaves the test if any of the three is still waiting after a minute, before a get
    // below could block.
    for (auto* answer : {&fast, &listed, &read})
        ASSERT_EQ(answer->wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(fast.get(), 4);
    EXPECT_EQ(listed.get(), 2);
    EXPECT_EQ(read.get(), 4);
    // A zero wait: the slow stat must still be held after the others finish.
    EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
}

// Each request is recorded by its kind and the path it is about, so a test
// can count what a piece of work cost the share.
TEST_F(THungMountTest, RecordsEachRequestByItsKindAndPath) {
    if (!Prepare()) return;
    THungMount mount(Folder.Path() + "mnt", {{"clips/a.avi", "abc"}});
    ASSERT_EQ(mount.Error(), "");
    struct stat info {};
    // This stat comes before RecordCalls, so only requests from the stat and rename below are
    // recorded.
    ASSERT_EQ(stat((mount.MountPoint() + "/clips").c_str(), &info), 0);
    mount.RecordCalls();
    ASSERT_EQ(stat((mount.MountPoint() + "/clips/a.avi").c_str(), &info), 0);
    ASSERT_EQ(
        rename((mount.MountPoint() + "/clips/a.avi").c_str(), (mount.MountPoint() + "/clips/b.avi").c_str()),
        0);
    const std::vector<TFuseCall> calls = mount.TakeCalls();
    for (const TFuseCall& expected : {TFuseCall{FUSE_LOOKUP, "clips"}, TFuseCall{FUSE_LOOKUP, "clips/a.avi"},
                                      TFuseCall{FUSE_GETATTR, "clips/a.avi"}})
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected.Path;
    // The rename may reach the mount as either opcode, so both are accepted; the recorded path is
    // the source name.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const TFuseCall& c) {
        return (c.Opcode == FUSE_RENAME || c.Opcode == FUSE_RENAME2) && c.Path == "clips/a.avi";
    }));
    // Taken: the record starts afresh.
    EXPECT_TRUE(mount.TakeCalls().empty());
}

TEST_F(THungMountTest, AReadHeldByTheMountOutlivesSigkillUntilItAnswers) {
    if (!Prepare()) return;
    THungMount mount(Folder.Path() + "mnt", {{"a.avi", "abc"}});
    ASSERT_EQ(mount.Error(), "");
    // Opened before Hang so the open is answered; the forked child inherits this descriptor.
    int fd = open((mount.MountPoint() + "/a.avi").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    mount.Hang();
    pid_t reader = fork();
    if (reader == 0) {
        char byte;
        // The child leaves through _exit, running none of the parent's exit handlers.
        _exit(read(fd, &byte, 1) == 1 ? 0 : 1);
    }
    ASSERT_TRUE(mount.WaitUntilHeld());
    kill(reader, SIGKILL);
    // A short look: the killed reader cannot end while the mount holds its read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // WNOHANG gives 0 while the child exists, so the killed reader has not ended yet.
    EXPECT_EQ(waitpid(reader, nullptr, WNOHANG), 0);
    mount.Answer();
    int status = 0;
    EXPECT_EQ(waitpid(reader, &status, 0), reader);
    // After Answer the reader ends by the SIGKILL it was sent, not by exiting.
    EXPECT_TRUE(WIFSIGNALED(status));
    close(fd);
}

TEST_F(THungMountTest, EndingTheMountFailsWhatItStillHolds) {
    if (!Prepare()) return;
    // Declared outside the block so the mount, destroyed at the block's end, ends while the open
    // is still held.
    std::future<int> opened;
    {
        THungMount mount(Folder.Path() + "mnt", {{"a.avi", "abc"}});
        ASSERT_EQ(mount.Error(), "");
        mount.Hang();
        std::string path = mount.MountPoint() + "/a.avi";
        opened =
            std::async(std::launch::async, [path] { return open(path.c_str(), O_RDONLY) < 0 ? errno : 0; });
        ASSERT_TRUE(mount.WaitUntilHeld());
    }
    EXPECT_NE(opened.get(), 0);
}

} // namespace
