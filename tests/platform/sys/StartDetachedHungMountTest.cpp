// Starting a program while this one holds a file of a mount that stopped
// answering open: each child closes that descriptor as it execs or ends, and
// the close waits for the mount, past every signal.

#include "platform/sys/Shell.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

// StartDetached returns while its child still waits to close the file; the
// caller (the window, opening the output folder after a run) waited in
// waitpid for as long as the mount hung.
TEST(Shell, StartDetachedReturnsWhileItsChildWaitsOnAMount) {
    if (RunCaseInFreshProcess()) return;
    ASSERT_TRUE(FuseAvailable()) << "no FUSE here: /dev/fuse and root are needed";
    ASSERT_EQ(EnterPrivateMountNamespace(), "");
    TTempFolder folder;
    THungMount mount(folder.Path() + "mnt", {{"a.avi", "abc"}});
    ASSERT_EQ(mount.Error(), "");
    // As a conversion's input is open, its descriptor inherited by children.
    const int fd = open((mount.MountPoint() + "/a.avi").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    mount.Hang();
    // Were StartDetached to wait for the mount, this would end the wait
    // (after far longer than any start takes), and the test would see it.
    std::atomic<bool> returned{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mount.Answer();
    });
    EXPECT_TRUE(StartDetached({"true"}));
    const int held = mount.HeldRequests();
    returned = true;
    watchdog.join();
    EXPECT_GE(held, 1) << "StartDetached waited until the mount answered";
    close(fd);
}
