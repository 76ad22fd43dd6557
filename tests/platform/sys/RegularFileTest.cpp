// What the program reads or locks for itself never waits on what is no
// file-system call: a FIFO, a device or a folder at the name is refused at
// once, a read is bounded, and a lock another holds is retried, never slept
// on, so the door never takes it for a dead mount.

#include "platform/sys/RegularFile.h"

#include "platform/sys/TFileDoor.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(RegularFile, WhatIsNoRegularFileIsRefusedAtOnceAndAFileIsReadWholeWithinItsBound) {
    TTempFolder folder;
    const std::string file = folder.Path() + "option.ini";
    std::ofstream(file) << "[Set]\nSetSkin=3\n";
    const std::string fifo = folder.Path() + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto link = [&](const std::string& AName, const std::string& ATarget) {
        const std::string path = folder.Path() + AName;
        EXPECT_EQ(symlink(ATarget.c_str(), path.c_str()), 0);
        return path;
    };
    struct TCase {
        std::string Path;
        int Error; // 0: read whole
    } const cases[] = {
        {file, 0},
        {link("to-file", file), 0},
        {fifo, EINVAL}, // no writer: a blocking open would wait for good
        {link("to-fifo", fifo), EINVAL},
        {link("to-zero", "/dev/zero"), EINVAL}, // a read that never ends
        {folder.Path(), EISDIR},
        {folder.Path() + "none", ENOENT},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        int error = -1;
        const std::optional<std::string> text = ReadRegularFile(c.Path, 1 << 20, error);
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(text.has_value(), c.Error == 0);
        if (text) EXPECT_EQ(*text, "[Set]\nSetSkin=3\n");
        const int fd = OpenRegularFile(c.Path, O_RDONLY);
        EXPECT_EQ(fd >= 0, c.Error == 0);
        if (fd >= 0) {
            EXPECT_FALSE(fcntl(fd, F_GETFL) & O_NONBLOCK);
            close(fd);
        } else {
            EXPECT_EQ(errno, c.Error);
        }
    }
    int error = 0;
    EXPECT_FALSE(ReadRegularFile(file, 5, error));
    EXPECT_EQ(error, EFBIG);
}

// A lock another holds is retried inside a door job far past the job's
// bound, and its mount never stops answering; the lock is taken once it is
// let go, and a lock still held is said busy when the wait is over.
TEST(RegularFile, ALockAnotherHoldsIsRetriedAndNeverTakenForADeadMount) {
    if (RunCaseInFreshProcess()) return;
    TTempFolder folder;
    const std::string path = folder.Path() + "outputs.lock";
    const int held = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    TFileDoor& door = TFileDoor::Instance();
    const std::string mount = door.MountOf(path);
    constexpr int BoundMs = 300;
    const std::optional<TLockAnswer> busy = door.Run<TLockAnswer>(
        path,
        [path] {
            const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
            const TLockAnswer answer = LockWithoutBlocking(fd, 4 * BoundMs);
            close(fd);
            return answer;
        },
        BoundMs);
    ASSERT_TRUE(busy);
    EXPECT_EQ(*busy, TLockAnswer::Busy);
    EXPECT_TRUE(door.Answering(mount));
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * BoundMs));
        close(held);
    });
    const std::optional<TLockAnswer> locked = door.Run<TLockAnswer>(
        path,
        [path] {
            const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
            const TLockAnswer answer = LockWithoutBlocking(fd, 60000);
            close(fd);
            return answer;
        },
        BoundMs);
    release.join();
    ASSERT_TRUE(locked);
    EXPECT_EQ(*locked, TLockAnswer::Locked);
    EXPECT_TRUE(door.Answering(mount));
}
