// The end of a program whose window thread waits in the kernel on a mount
// that stopped answering: what still holds the process cannot be ended by
// any signal, yet its display connection goes, and it says why it ended.

#include "app/startup/TQuitSignals.h"
#include "platform/sys/LostDisplay.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Whether the peer of a connection has shut it down, waited for up to ATimeoutMs.
bool ShutDown(int AFd, int ATimeoutMs) {
    pollfd p{AFd, POLLIN, 0};
    if (poll(&p, 1, ATimeoutMs) <= 0) return false;
    char byte = 0;
    return read(AFd, &byte, 1) == 0;
}

std::string ReadAll(int AFd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(AFd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

// A program held in a stat of the mount on its window thread, its clean-up
// action held there too: the first signal's safety net, a second signal, and
// the net a closing window arms each drop the display connection while the
// process still cannot end, and, once the mount answers, the process ends
// with a non-zero status and its reason on standard error, in the user's
// words, with what the close said it would leave undone. A signal ends a
// close that keeps postponing the net's end. The net waited for the
// clean-up for good, kept the connection and ended with status 0; a second
// signal was dropped; a close that postponed its end kept a signalled
// program alive for as long as its write went on; the reason was English
// and blamed a mount that does not answer whatever held the program.
TEST(TQuitSignals, AnEndAtOnceDropsTheDisplayAndSaysWhyWhateverWaitsOnAMount) {
    if (RunCaseInFreshProcess()) return;
    ASSERT_TRUE(FuseAvailable()) << "no FUSE here: /dev/fuse and root are needed";
    ASSERT_EQ(EnterPrivateMountNamespace(), "");
    struct TCase {
        const char* Name;
        std::vector<int> Signals; // none: the window closes
        bool Postponing;          // the window closed first, its close postponing the end all along
        std::vector<int> Codes;   // one of these
        const char* Reason;
    } cases[] = {
        {"SIGTERM",
         {SIGTERM},
         false,
         {128 + SIGTERM},
         "收到结束信号后程序没有在 2 秒内结束，已立即结束：最后的话"},
        {"two signals",
         {SIGTERM, SIGHUP},
         false,
         {128 + SIGTERM, 128 + SIGHUP},
         "收到第二个结束信号，程序已立即结束"},
        {"the window closing", {}, false, {1}, "窗口关闭后程序没有在 4 秒内结束，已立即结束：最后的话"},
        {"SIGTERM while the close postpones",
         {SIGTERM},
         true,
         {128 + SIGTERM},
         "收到结束信号后程序没有在 2 秒内结束"},
    };
    TTempFolder folder;
    int serial = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THungMount mount(folder.Path() + "mnt" + std::to_string(serial++),
                         {{"a.avi", "abc"}, {"b.avi", "abc"}});
        ASSERT_EQ(mount.Error(), "");
        mount.Hang();
        int display[2];
        int errors[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, display), 0);
        ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(errors[1], STDERR_FILENO);
            TQuitSignals::Install();
            SetDisplayConnection(display[1]);
            const std::string action = mount.MountPoint() + "/b.avi";
            AddLostDisplayAction([action] {
                struct stat st {};
                stat(action.c_str(), &st);
            });
            TQuitSignals::SetLastWords([] { return std::string("最后的话"); });
            if (c.Postponing) {
                TQuitSignals::Arm();
                std::thread([] {
                    for (;;) {
                        TQuitSignals::Postpone();
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                }).detach();
            }
            if (c.Signals.empty()) TQuitSignals::Arm();
            struct stat st {};
            stat((mount.MountPoint() + "/a.avi").c_str(), &st);
            // Only the net ends it: a status of 0 from here, once the mount
            // answers, would race the net's own.
            for (;;)
                pause();
        }
        close(display[1]);
        close(errors[1]);
        ASSERT_TRUE(mount.WaitUntilHeld(1));
        for (int signal : c.Signals)
            kill(child, signal);
        EXPECT_TRUE(ShutDown(display[0], 60000)) << "the display connection stayed";
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "a process held in the kernel ended";
        mount.Answer();
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(std::find(c.Codes.begin(), c.Codes.end(), WEXITSTATUS(status)), c.Codes.end())
            << WEXITSTATUS(status);
        EXPECT_NE(ReadAll(errors[0]).find(c.Reason), std::string::npos);
        close(display[0]);
        close(errors[0]);
    }
}
