// What the kernel says a thread sleeps in: a file-system request (a mount
// may hold it) or something else that no mount holds.

#include "platform/sys/ThreadWait.h"

#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The thread's state letter ('S' asleep, 'D' asleep past signals, 'R').
char StateOf(pid_t Tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(Tid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// Runs Wait on a thread of its own, and once that thread sleeps, what the
// kernel says of it; Release then lets Wait return.
TThreadWait WaitOfThreadIn(const std::function<void()>& Wait, const std::function<void()>& Release) {
    std::atomic<pid_t> tid{0};
    std::thread thread([&] {
        tid = gettid();
        Wait();
    });
    TThreadWait seen = TThreadWait::Unknown;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (const pid_t t = tid.load(); t != 0 && (StateOf(t) == 'S' || StateOf(t) == 'D')) {
            // Asleep a moment ago; still asleep after the look, so the look
            // saw that sleep.
            seen = ThreadWaitOf(t);
            if (StateOf(t) == 'S' || StateOf(t) == 'D') break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Release();
    thread.join();
    return seen;
}

// A pipe whose ends close with it.
struct TPipe {
    TPipe() { EXPECT_EQ(pipe2(Fds, O_CLOEXEC), 0); }
    ~TPipe() {
        for (int fd : Fds)
            if (fd >= 0) close(fd);
    }
    void CloseWriter() {
        close(Fds[1]);
        Fds[1] = -1;
    }
    int Fds[2] = {-1, -1};
};

// What a sandbox or a security profile shows of a thread's wait: both of
// the kernel's words, or one of them hidden.
enum class TSources { Both, SyscallHidden, WchanHidden };
const char* NameOf(TSources Sources) {
    switch (Sources) {
    case TSources::Both:
        return "both sources";
    case TSources::SyscallHidden:
        return "syscall hidden";
    case TSources::WchanHidden:
        return "wchan hidden";
    }
    return "";
}

// ThreadWaitOf reads as Sources has it while one lives.
struct TShownSources {
    explicit TShownSources(TSources Sources) {
        SetThreadWaitFiles([Sources](pid_t Tid) {
            TThreadWaitFiles files = KernelThreadWaitFiles(Tid);
            if (Sources == TSources::SyscallHidden) files.Syscall = "/nonexistent/syscall";
            if (Sources == TSources::WchanHidden) files.Wchan = "/nonexistent/wchan";
            return files;
        });
    }
    ~TShownSources() { SetThreadWaitFiles(nullptr); }
};

constexpr TSources AllSources[] = {TSources::Both, TSources::SyscallHidden, TSources::WchanHidden};

} // namespace

// Each wait that no mount holds, as a job that forgot to make it bounded
// would sleep in it: none is a file-system request, whichever of the
// kernel's words a sandbox hides.
TEST(ThreadWait, AWaitOnWhatIsNoFileSystemIsOther) {
    TTempFolder folder;
    const std::string lockName = folder.Path() + "lock";
    const std::string fifo = folder.Path() + "fifo";
    const std::string readFifo = folder.Path() + "read fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(readFifo.c_str(), 0600), 0);
    struct TCase {
        const char* Name;
        std::function<void()> Wait;
        std::function<void()> Release;
    };
    for (const TSources sources : AllSources) {
        const TShownSources shown(sources);
        std::mutex m;
        std::condition_variable cv;
        bool go = false;
        const auto wake = [&] {
            std::lock_guard<std::mutex> lock(m);
            go = true;
            cv.notify_all();
        };
        TPipe pipe, polled;
        const int held = open(lockName.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        int sockets[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        // A FIFO read: its reader opened first, without waiting, then a
        // writer that stays until the release.
        const int fifoReader = open(readFifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fifoReader, 0);
        const int fifoWriter = open(readFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fifoWriter, 0);
        ASSERT_EQ(fcntl(fifoReader, F_SETFL, O_RDONLY), 0);
        // A terminal: a read of its other side waits for a line.
        const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(grantpt(terminal), 0);
        ASSERT_EQ(unlockpt(terminal), 0);
        const int tty = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(tty, 0);
        const TCase cases[] = {
            {"another thread (a futex)",
             [&] {
                 std::unique_lock<std::mutex> lock(m);
                 cv.wait(lock, [&] { return go; });
             },
             wake},
            {"a lock another holds (flock)",
             [&] {
                 const int fd = open(lockName.c_str(), O_RDWR | O_CLOEXEC);
                 flock(fd, LOCK_EX);
                 close(fd);
             },
             [&] { flock(held, LOCK_UN); }},
            {"a sleep", [] { std::this_thread::sleep_for(std::chrono::seconds(1)); }, [] {}},
            {"a poll",
             [&] {
                 pollfd p{polled.Fds[0], POLLIN, 0};
                 poll(&p, 1, -1);
             },
             [&] { polled.CloseWriter(); }},
            {"a pipe's read",
             [&] {
                 char c;
                 (void)!read(pipe.Fds[0], &c, 1);
             },
             [&] { pipe.CloseWriter(); }},
            {"a FIFO opened blocking",
             [&] {
                 const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
                 if (fd >= 0) close(fd);
             },
             [&] {
                 // A reader waits, so a writer that does not wait gets in.
                 const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                 if (fd >= 0) close(fd);
             }},
            {"a FIFO's read",
             [&] {
                 char c;
                 (void)!read(fifoReader, &c, 1);
             },
             [&] { (void)!write(fifoWriter, "x", 1); }},
            {"a socket's read",
             [&] {
                 char c;
                 (void)!read(sockets[0], &c, 1);
             },
             [&] { close(sockets[1]); }},
            {"a terminal's read",
             [&] {
                 char line[8];
                 (void)!read(tty, line, sizeof line);
             },
             [&] { (void)!write(terminal, "x\n", 2); }},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", " + NameOf(sources));
            const TThreadWait seen = WaitOfThreadIn(c.Wait, c.Release);
            // With one hidden, the other may not tell: no verdict either way.
            if (sources == TSources::Both)
                EXPECT_EQ(seen, TThreadWait::Other);
            else
                EXPECT_TRUE(seen == TThreadWait::Other || seen == TThreadWait::Unknown) << int(seen);
        }
        for (const int fd : {held, sockets[0], fifoReader, fifoWriter, tty, terminal})
            close(fd);
    }
}

// A read of a device that waits for the kernel's next message: no file
// system serves it. Where this process may not read the kernel's log, the
// case has nothing to show.
TEST(ThreadWait, AReadOfACharacterDeviceIsNoFileSystemRequest) {
    const int log = open("/dev/kmsg", O_RDONLY | O_CLOEXEC);
    if (log < 0) GTEST_SKIP() << "/dev/kmsg cannot be read here";
    ASSERT_GE(lseek(log, 0, SEEK_END), 0);
    // The read ends on a signal, which its thread is sent until it has.
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR2, &interrupt, &before), 0);
    std::atomic<pthread_t> reader{};
    std::atomic<bool> returned{false};
    for (const TSources sources : AllSources) {
        SCOPED_TRACE(NameOf(sources));
        const TShownSources shown(sources);
        returned = false;
        const TThreadWait seen = WaitOfThreadIn(
            [&] {
                reader = pthread_self();
                char message[8192];
                while (read(log, message, sizeof message) > 0) {
                }
                returned = true;
            },
            [&] {
                while (!returned) {
                    pthread_kill(reader, SIGUSR2);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        if (sources == TSources::Both)
            EXPECT_EQ(seen, TThreadWait::Other);
        else
            EXPECT_TRUE(seen == TThreadWait::Other || seen == TThreadWait::Unknown) << int(seen);
    }
    sigaction(SIGUSR2, &before, nullptr);
    close(log);
}

// A request a hung FUSE mount holds: a stat, an open, a read, and a page of
// a file mapped into memory read in on first touch. Either of the kernel's
// words tells it where the other is hidden.
TEST(ThreadWait, ARequestAHungMountHoldsIsAFileSystemRequest) {
    if (!StartMountCase()) return;
    TTempFolder home;
    THungMount mount(home.Path() + "share", {{"a.avi", std::string(8192, 'a')}, {"b.avi", "bb"}});
    ASSERT_EQ(mount.Error(), "");
    const std::string share = mount.MountPoint();
    const int read = open((share + "/a.avi").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(read, 0);
    const int mapped = open((share + "/a.avi").c_str(), O_RDONLY | O_CLOEXEC);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, mapped, 0);
    ASSERT_NE(page, MAP_FAILED);
    mount.Hang();
    struct TCase {
        const char* Name;
        std::function<void()> Call;
    };
    const TCase cases[] = {
        {"a stat",
         [&] {
             struct stat st {};
             stat((share + "/b.avi").c_str(), &st);
         }},
        {"an open",
         [&] {
             const int fd = open((share + "/c.avi").c_str(), O_RDONLY | O_CLOEXEC);
             if (fd >= 0) close(fd);
         }},
        {"a read",
         [&] {
             char c;
             (void)!pread(read, &c, 1, 4096);
         }},
        {"a page fault", [&] { (void)*static_cast<volatile const char*>(page); }},
    };
    std::vector<std::thread> held;
    int count = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each stays held until the mount answers, so its thread is let go
        // only then.
        std::atomic<pid_t> tid{0};
        held.emplace_back([&tid, &c] {
            tid = gettid();
            c.Call();
        });
        ASSERT_TRUE(mount.WaitUntilHeld(++count));
        while (tid == 0 || (StateOf(tid) != 'S' && StateOf(tid) != 'D'))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (const TSources sources : AllSources) {
            const TShownSources shown(sources);
            EXPECT_EQ(ThreadWaitOf(tid), TThreadWait::FileSystem) << NameOf(sources);
        }
    }
    mount.Answer();
    for (std::thread& t : held)
        t.join();
    munmap(page, 4096);
    close(mapped);
    close(read);
}

TEST(ThreadWait, AThreadThatWorksIsRunningAndOneThatIsGoneIsUnknown) {
    std::atomic<bool> stop{false};
    std::atomic<pid_t> tid{0};
    std::thread busy([&] {
        tid = gettid();
        while (!stop) {
        }
    });
    while (tid == 0 || StateOf(tid) != 'R')
        std::this_thread::yield();
    // Preempted now and then on a busy machine, it is never asleep.
    TThreadWait seen = ThreadWaitOf(tid);
    for (int i = 0; i < 100 && seen != TThreadWait::Running; ++i)
        seen = ThreadWaitOf(tid);
    EXPECT_EQ(seen, TThreadWait::Running);
    stop = true;
    busy.join();
    EXPECT_EQ(ThreadWaitOf(tid), TThreadWait::Unknown);
}
