#include "platform/sys/ThreadWait.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// System calls that wait only on what is no file system: another thread,
// a timer, a lock, a child, a socket or a signal. (A lock on a network
// file system waits on its server too; that wait is still no verdict on
// the mount, only a wait somebody else ends.)
constexpr long OtherCalls[] = {
    SYS_futex,
#ifdef SYS_futex_waitv
    SYS_futex_waitv,
#endif
    SYS_nanosleep,
    SYS_clock_nanosleep,
#ifdef SYS_poll
    SYS_poll,
#endif
    SYS_ppoll,
#ifdef SYS_select
    SYS_select,
#endif
    SYS_pselect6,
#ifdef SYS_epoll_wait
    SYS_epoll_wait,
#endif
    SYS_epoll_pwait,
#ifdef SYS_epoll_pwait2
    SYS_epoll_pwait2,
#endif
    SYS_wait4,
    SYS_waitid,
    SYS_flock,
    SYS_fcntl, // it waits only for a lock (F_SETLKW)
#ifdef SYS_pause
    SYS_pause,
#endif
    SYS_rt_sigsuspend,
    SYS_rt_sigtimedwait,
    SYS_msgrcv,
    SYS_msgsnd,
    SYS_semtimedop,
#ifdef SYS_semop
    SYS_semop,
#endif
    SYS_mq_timedreceive,
    SYS_mq_timedsend,
#ifdef SYS_accept
    SYS_accept,
#endif
    SYS_accept4,
    SYS_connect,
    SYS_recvfrom,
    SYS_recvmsg,
    SYS_recvmmsg,
    SYS_sendto,
    SYS_sendmsg,
    SYS_sendmmsg,
    SYS_io_getevents,
    SYS_io_pgetevents,
#ifdef SYS_io_uring_enter
    SYS_io_uring_enter,
#endif
};

// Calls whose first argument is the descriptor they wait on.
constexpr long DescriptorCalls[] = {
    SYS_read,    SYS_write,   SYS_readv,    SYS_writev, SYS_pread64, SYS_pwrite64, SYS_preadv,
    SYS_pwritev, SYS_preadv2, SYS_pwritev2, SYS_ioctl,  SYS_splice,  SYS_tee,
};

// Kernel functions a thread sleeps in that wait on what is no file system;
// a name that starts with one of these counts (names differ a little from
// one kernel to the next).
constexpr std::string_view OtherSleeps[] = {
    "futex_",
    "anon_pipe_read",
    "anon_pipe_write",
    "pipe_read",
    "pipe_write",
    "pipe_wait",
    "wait_for_partner",
    "fifo_open",
    "hrtimer_nanosleep",
    "do_nanosleep",
    "poll_schedule",
    "do_sys_poll",
    "do_select",
    "core_sys_select",
    "ep_poll",
    "do_wait",
    "kernel_wait4",
    "locks_lock_inode_wait",
    "flock_lock_inode_wait",
    "posix_lock_inode_wait",
    "locks_lock_file_wait",
    "sk_wait_",
    "wait_woken",
    "unix_",
    "inet_csk_accept",
    "__skb_wait_for_more_packets",
    "n_tty_read",
    "tty_",
    "inotify_read",
    "signalfd_",
    "eventfd_",
    "timerfd_",
    "do_sigtimedwait",
    "sigsuspend",
    "do_msgrcv",
    "do_semtimedop",
    "read_events",
    "io_cqring_wait",
};

// What a descriptor is that no file system serves.
constexpr std::string_view OtherDescriptors[] = {"pipe:", "socket:", "anon_inode:"};

template <class T, size_t N> bool Holds(const T (&List)[N], long Value) {
    return std::find(std::begin(List), std::end(List), Value) != std::end(List);
}

bool StartsWithOneOf(std::string_view Text, const auto& Starts) {
    return std::any_of(std::begin(Starts), std::end(Starts),
                       [Text](std::string_view s) { return Text.starts_with(s); });
}

// A small file of /proc, whole; empty when it cannot be read.
std::string ReadProc(const std::string& Path) {
    const int fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[512];
    ssize_t n;
    do
        n = read(fd, buffer, sizeof buffer - 1);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n <= 0) return {};
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

} // namespace

TThreadWait ThreadWaitOf(pid_t Tid) {
    const std::string task = "/proc/self/task/" + std::to_string(Tid) + "/";
    const std::string syscall = ReadProc(task + "syscall");
    if (syscall.empty()) return TThreadWait::Unknown;
    if (syscall == "running") return TThreadWait::Running;
    char* end = nullptr;
    const long number = std::strtol(syscall.c_str(), &end, 10);
    if (end == syscall.c_str()) return TThreadWait::Unknown;
    // Asleep outside any call: a page fault, reading in a page of a file
    // mapped into memory, from the disk or share it lies on.
    if (number < 0) return TThreadWait::FileSystem;
    if (Holds(OtherCalls, number)) return TThreadWait::Other;
    const std::string wchan = ReadProc(task + "wchan");
    if (StartsWithOneOf(wchan, OtherSleeps)) return TThreadWait::Other;
    if (Holds(DescriptorCalls, number)) {
        // The first argument, in hexadecimal after the number.
        const long fd = std::strtol(end, nullptr, 16);
        char target[PATH_MAX];
        const ssize_t n =
            readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        if (n > 0 && StartsWithOneOf(std::string_view(target, static_cast<size_t>(n)), OtherDescriptors))
            return TThreadWait::Other;
    }
    return TThreadWait::FileSystem;
}
