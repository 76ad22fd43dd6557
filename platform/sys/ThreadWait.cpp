#include "platform/sys/ThreadWait.h"

#include "platform/sys/MountEntries.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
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
    "do_futex",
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
    "do_epoll_wait",
    "do_wait",
    "kernel_wait4",
    "locks_lock_inode_wait",
    "flock_lock_inode_wait",
    "posix_lock_inode_wait",
    "locks_lock_file_wait",
    "flock_lock_file_wait",
    "fcntl_setlk",
    "do_lock_file_wait",
    "__break_lease",
    "sk_wait_",
    "wait_woken",
    "unix_",
    "inet_csk_accept",
    "__skb_wait_for_more_packets",
    "n_tty_",
    "tty_",
    "devkmsg_read",
    "inotify_read",
    "fanotify_read",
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

// Kernel functions a thread sleeps in while a file system serves its
// request: a FUSE server's answer, a network share's (NFS, SMB, 9P, Ceph,
// AFS), a page or a buffer being read in from a disk or a share.
constexpr std::string_view FileSystemSleeps[] = {
    "request_wait_answer",
    "fuse_",
    "__fuse_",
    "rpc_wait_bit_killable",
    "rpc_",
    "__rpc_",
    "nfs",
    "__nfs",
    "cifs_",
    "smb2_",
    "wait_for_response",
    "compound_send_recv",
    "p9_client_",
    "v9fs_",
    "ceph_",
    "__ceph_",
    "afs_",
    "folio_wait_bit",
    "__folio_lock",
    "wait_on_page_bit",
    "__lock_page",
    "io_schedule",
    "bit_wait_io",
    "__wait_on_buffer",
    "d_alloc_parallel",
};

// What a descriptor is, by the text of its link, that no file system serves.
constexpr std::string_view OtherDescriptors[] = {"pipe:", "socket:", "anon_inode:"};

template <class T, size_t N> bool Holds(const T (&List)[N], long Value) {
    return std::find(std::begin(List), std::end(List), Value) != std::end(List);
}

bool StartsWithOneOf(std::string_view Text, const auto& Starts) {
    return std::any_of(std::begin(Starts), std::end(Starts),
                       [Text](std::string_view s) { return Text.starts_with(s); });
}

// A file of /proc, whole up to Limit bytes; empty when it cannot be read.
std::string ReadProc(const std::string& Path, size_t Limit = 511) {
    const int fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    while (text.size() < Limit) {
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, Limit - text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// Bounds what a table of mounts may cost to read.
constexpr size_t TableLimit = 4 << 20;

std::mutex& FilesLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::function<TThreadWaitFiles(pid_t)>& FilesOverride() {
    static auto* files = new std::function<TThreadWaitFiles(pid_t)>;
    return *files;
}

TThreadWaitFiles FilesOf(pid_t Tid) {
    std::function<TThreadWaitFiles(pid_t)> files;
    {
        std::lock_guard<std::mutex> lock(FilesLock());
        files = FilesOverride();
    }
    return files ? files(Tid) : KernelThreadWaitFiles(Tid);
}

// The type of the file system a descriptor lies on, from the mount its
// /proc entry names; empty when not known (a pipe's or a socket's mount is
// in no table).
std::string FsTypeOfDescriptor(int Fd) {
    const std::string info = ReadProc("/proc/self/fdinfo/" + std::to_string(Fd), 4096);
    const size_t at = info.find("mnt_id:");
    if (at == std::string::npos) return {};
    const std::string id = std::to_string(std::strtol(info.c_str() + at + 7, nullptr, 10));
    // A line: id, parent, device, root, mount point, options, optional
    // fields, "-", type, source, options.
    const std::string table = ReadProc("/proc/self/mountinfo", TableLimit);
    for (size_t start = 0; start < table.size();) {
        size_t end = table.find('\n', start);
        if (end == std::string::npos) end = table.size();
        const std::string_view line(table.data() + start, end - start);
        start = end + 1;
        if (!line.starts_with(id + " ")) continue;
        const size_t dash = line.find(" - ");
        if (dash == std::string_view::npos) return {};
        const std::string_view rest = line.substr(dash + 3);
        return std::string(rest.substr(0, rest.find(' ')));
    }
    return {};
}

// What a wait on a descriptor is: one on a pipe, a socket, a FIFO or a
// device no file system serves; one on a share's file a request.
TThreadWait WaitOnDescriptor(int Fd) {
    char target[PATH_MAX];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), target, sizeof target - 1);
    if (n <= 0) return TThreadWait::Unknown; // closed since
    if (StartsWithOneOf(std::string_view(target, static_cast<size_t>(n)), OtherDescriptors))
        return TThreadWait::Other;
    const std::string type = FsTypeOfDescriptor(Fd);
    if (type.empty()) return TThreadWait::Unknown;
    // A look at a file a share serves could itself wait on it.
    if (MayStopAnswering(type)) return TThreadWait::FileSystem;
    // The kernel's own file systems answer a look at once.
    struct stat st {};
    if (fstat(Fd, &st) != 0) return TThreadWait::Unknown;
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode) || (st.st_mode & S_IFMT) == 0)
        return TThreadWait::Other;
    return TThreadWait::FileSystem;
}

// The path at Address in this process's memory (a sleeping call's
// argument, still the caller's while it sleeps); empty when it cannot be
// read. Page by page, as a read that meets an unmapped page stops there.
std::string PathAt(uintptr_t Address) {
    if (Address == 0) return {};
    constexpr uintptr_t Page = 4096;
    char buffer[PATH_MAX];
    iovec local{buffer, sizeof buffer};
    iovec remote[3];
    int count = 0;
    for (uintptr_t at = Address, left = sizeof buffer; left > 0 && count < 3; ++count) {
        const uintptr_t piece = std::min<uintptr_t>(left, Page - at % Page);
        remote[count] = {reinterpret_cast<void*>(at), piece};
        at += piece;
        left -= piece;
    }
    const ssize_t n = process_vm_readv(getpid(), &local, 1, remote, static_cast<unsigned long>(count), 0);
    if (n <= 0) return {};
    const std::string_view text(buffer, static_cast<size_t>(n));
    const size_t end = text.find('\0');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end));
}

bool IsBelowOrSame(std::string_view Path, std::string_view Folder) {
    if (Folder == "/") return Path.starts_with('/');
    return Path.starts_with(Folder) && (Path.size() == Folder.size() || Path[Folder.size()] == '/');
}

// What an open of a path waits on, by the path's text: on a share, its
// request; on the kernel's own file systems, a disk answers at once, so an
// open that sleeps there waits on a FIFO, a device or a lease, or a link
// led it elsewhere: not told.
TThreadWait WaitOnOpen(int Dir, uintptr_t PathAddress) {
    std::string path = PathAt(PathAddress);
    if (path.empty()) return TThreadWait::Unknown;
    if (!path.starts_with('/')) {
        if (Dir == AT_FDCWD) return TThreadWait::Unknown;
        char target[PATH_MAX];
        const ssize_t n =
            readlink(("/proc/self/fd/" + std::to_string(Dir)).c_str(), target, sizeof target - 1);
        if (n <= 0 || target[0] != '/') return TThreadWait::Unknown;
        path = std::string(target, static_cast<size_t>(n)) + "/" + path;
    }
    if (path.find("/..") != std::string::npos) return TThreadWait::Unknown;
    const std::vector<TMountEntry> mounts = ParseMountEntries(ReadProc("/proc/self/mounts", TableLimit));
    const TMountEntry* found = nullptr;
    for (const TMountEntry& e : mounts)
        if (IsBelowOrSame(path, e.MountPoint) && (!found || e.MountPoint.size() >= found->MountPoint.size()))
            found = &e;
    return found && MayStopAnswering(found->FsType) ? TThreadWait::FileSystem : TThreadWait::Unknown;
}

// What the system call a thread is in says of its wait.
TThreadWait WaitBySyscall(const std::string& Text) {
    if (Text.empty()) return TThreadWait::Unknown;
    if (Text == "running") return TThreadWait::Running;
    const char* at = Text.c_str();
    char* end = nullptr;
    const long number = std::strtol(at, &end, 10);
    if (end == at) return TThreadWait::Unknown;
    // Asleep outside any call: a page fault, reading in a page of a file
    // mapped into memory, from the disk or share it lies on.
    if (number < 0) return TThreadWait::FileSystem;
    if (Holds(OtherCalls, number)) return TThreadWait::Other;
    // The arguments, in hexadecimal after the number.
    uintptr_t args[2] = {};
    for (uintptr_t& arg : args)
        arg = std::strtoull(end, &end, 16);
    if (Holds(DescriptorCalls, number)) return WaitOnDescriptor(static_cast<int>(args[0]));
    switch (number) {
#ifdef SYS_open
    case SYS_open:
#endif
#ifdef SYS_creat
    case SYS_creat:
#endif
        return WaitOnOpen(AT_FDCWD, args[0]);
    case SYS_openat:
#ifdef SYS_openat2
    case SYS_openat2:
#endif
        return WaitOnOpen(static_cast<int>(args[0]), args[1]);
    default:
        return TThreadWait::FileSystem;
    }
}

// What the kernel function a thread sleeps in says of its wait ("0" where
// the kernel does not name it).
TThreadWait WaitBySleep(const std::string& Wchan) {
    if (Wchan.empty() || Wchan == "0") return TThreadWait::Unknown;
    if (StartsWithOneOf(Wchan, OtherSleeps)) return TThreadWait::Other;
    if (StartsWithOneOf(Wchan, FileSystemSleeps)) return TThreadWait::FileSystem;
    return TThreadWait::Unknown;
}

} // namespace

TThreadWaitFiles KernelThreadWaitFiles(pid_t Tid) {
    const std::string task = "/proc/self/task/" + std::to_string(Tid) + "/";
    return {task + "syscall", task + "wchan"};
}

void SetThreadWaitFiles(std::function<TThreadWaitFiles(pid_t Tid)> Files) {
    std::lock_guard<std::mutex> lock(FilesLock());
    FilesOverride() = std::move(Files);
}

TThreadWait ThreadWaitOf(pid_t Tid) {
    const TThreadWaitFiles files = FilesOf(Tid);
    const TThreadWait bySyscall = WaitBySyscall(ReadProc(files.Syscall));
    if (bySyscall == TThreadWait::Running) return TThreadWait::Running;
    const TThreadWait bySleep = WaitBySleep(ReadProc(files.Wchan));
    if (bySyscall == TThreadWait::Other || bySleep == TThreadWait::Other) return TThreadWait::Other;
    if (bySyscall == TThreadWait::FileSystem || bySleep == TThreadWait::FileSystem)
        return TThreadWait::FileSystem;
    return TThreadWait::Unknown;
}
