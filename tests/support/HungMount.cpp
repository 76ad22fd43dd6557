/*
 * Mounts a FUSE file system over a freshly opened /dev/fuse, forks a child that serves it with
 * TFuseServer, and steers that child through a Unix socket pair. Each setter sends a one-byte
 * command followed by integers in the machine's own byte order. Each query sends its command and
 * then reads the reply from the same socket. Every command checks FControl first, so a mount that
 * failed to start turns each one into a no-op, -1 or nothing. The free helpers decide whether a
 * case may mount and move it into a mount namespace of its own before anything is mounted.
 */
#include "tests/support/HungMount.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace {

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Counts the entries of /proc/self/task, one per thread, skipping "." and "..". Returns -1 when
// the directory cannot be opened.
int ThreadCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

} // namespace

// Groups the calls in a map keyed by name and path, so the lines come out sorted that way rather
// than in arrival order. For example, three lookups of videos/a.avi give "LOOKUP videos/a.avi: 3",
// and an opcode missing from the table prints as "opcode N".
std::string DescribeCalls(const std::vector<TFuseCall>& Calls) {
    static const std::map<uint32_t, const char*> names = {
        {FUSE_LOOKUP, "LOOKUP"},     {FUSE_GETATTR, "GETATTR"}, {FUSE_SETATTR, "SETATTR"},
        {FUSE_READLINK, "READLINK"}, {FUSE_OPEN, "OPEN"},       {FUSE_READ, "READ"},
        {FUSE_WRITE, "WRITE"},       {FUSE_RELEASE, "RELEASE"}, {FUSE_FLUSH, "FLUSH"},
        {FUSE_OPENDIR, "OPENDIR"},   {FUSE_READDIR, "READDIR"}, {FUSE_RELEASEDIR, "RELEASEDIR"},
        {FUSE_ACCESS, "ACCESS"},     {FUSE_CREATE, "CREATE"},   {FUSE_FSYNC, "FSYNC"},
        {FUSE_RENAME, "RENAME"},     {FUSE_RENAME2, "RENAME2"}, {FUSE_UNLINK, "UNLINK"},
        {FUSE_GETXATTR, "GETXATTR"}, {FUSE_STATFS, "STATFS"},   {FUSE_READDIRPLUS, "READDIRPLUS"}};
    std::map<std::pair<std::string, std::string>, int> counts;
    for (const TFuseCall& call : Calls) {
        const auto name = names.find(call.Opcode);
        ++counts[{name != names.end() ? name->second : "opcode " + std::to_string(call.Opcode), call.Path}];
    }
    std::string text;
    for (const auto& [call, count] : counts)
        text += call.first + " " + call.second + ": " + std::to_string(count) + "\n";
    return text;
}

// True only when /dev/fuse opens read-write and the effective user is root.
bool FuseAvailable() {
    int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return geteuid() == 0;
}

std::string EnterPrivateMountNamespace() {
    // The door to the file system's threads end a moment after their last call.
    for (int i = 0; i < 200 && ThreadCount() != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above allows at most 200 checks 10 ms apart, about two seconds. A count still above
    // one fails here, and so does -1 from an unreadable task directory.
    if (ThreadCount() != 1)
        return "the process already runs other threads, which would stay in the machine's mount namespace";
    if (unshare(CLONE_NEWNS) != 0) return SystemError("unshare(CLONE_NEWNS)");
    // Marking every mount below / private stops mount and unmount events from propagating to the
    // namespace this one was copied from.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return SystemError("making the mounts private");
    return "";
}

bool StartMountCase() {
    // True means the case has already run in a child process, so the parent only returns.
    if (RunCaseInFreshProcess()) return false;
    if (!FuseAvailable()) {
        ADD_FAILURE() << "no FUSE here: /dev/fuse and root are needed";
        return false;
    }
    const std::string error = EnterPrivateMountNamespace();
    EXPECT_EQ(error, "");
    return error.empty();
}

THungMount::THungMount(std::string mountPoint, const std::vector<TFuseEntry>& entries, TFuseOptions serving)
    : FMountPoint(std::move(mountPoint)) {
    // The open descriptor is named to the kernel as fd=N in the mount options, and the forked
    // server inherits it.
    int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
        FError = SystemError("opening /dev/fuse");
        return;
    }
    mkdir(FMountPoint.c_str(), 0755);
    // rootmode=40000 is the octal directory type, so the root is a folder. allow_other lets
    // processes of any user reach the mount.
    std::string options = "fd=" + std::to_string(fuse) +
                          ",rootmode=40000,user_id=" + std::to_string(getuid()) +
                          ",group_id=" + std::to_string(getgid()) + ",allow_other";
    if (mount("duva-test", FMountPoint.c_str(), "fuse.duva-test", MS_NOSUID | MS_NODEV, options.c_str()) !=
        0) {
        FError = SystemError("mounting " + FMountPoint);
        close(fuse);
        return;
    }
    int control[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) {
        FError = SystemError("socketpair");
        close(fuse);
        umount2(FMountPoint.c_str(), MNT_DETACH);
        return;
    }
    // The pid is read before the fork so the child can detect a parent that died before
    // PR_SET_PDEATHSIG took effect: its parent pid would then differ, and it exits.
    pid_t parent = getpid();
    FServer = fork();
    if (FServer == 0) {
        // The server ends with the test, so nothing it holds outlives it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);
        close(control[0]);
        // The child leaves with _exit, which skips atexit handlers and static destructors, so the
        // test framework's teardown does not run a second time in it.
        TFuseServer(fuse, entries, serving).Serve(control[1]);
        _exit(0);
    }
    // Once the parent closes its copy, the server child holds the only descriptor of the
    // connection.
    close(fuse);
    close(control[1]);
    FControl = control[0];
    if (FServer < 0) {
        FError = SystemError("fork");
        umount2(FMountPoint.c_str(), MNT_DETACH);
    }
}

// Closing the socket ends Serve's control loop. SIGKILL still ends a server stuck in its work,
// waitpid reaps it, and a lazy unmount detaches the mount even while held callers still use it.
THungMount::~THungMount() {
    if (FServer > 0) {
        close(FControl);
        kill(FServer, SIGKILL);
        waitpid(FServer, nullptr, 0);
        umount2(FMountPoint.c_str(), MNT_DETACH);
    }
}

void THungMount::Hang() {
    // The command is not acknowledged; a query sent later on the same socket is read after it.
    if (FControl >= 0) (void)write(FControl, "H", 1);
}

void THungMount::Answer() {
    if (FControl >= 0) (void)write(FControl, "A", 1);
}

void THungMount::SetDelay(int Ms) {
    if (FControl < 0) return;
    // For example, SetDelay(250) sends 'D' followed by 250 as four bytes.
    char command[1 + sizeof(uint32_t)] = {'D'};
    const uint32_t ms = static_cast<uint32_t>(Ms);
    std::memcpy(command + 1, &ms, sizeof ms);
    (void)write(FControl, command, sizeof command);
}

// Layout: 'E', ms, opcode, a flag byte (1 for any path), a length and the path bytes. For example,
// 100 ms on FUSE_LOOKUP of "a.avi" sends 1+4+4+1+4+5 = 19 bytes, written in full by WriteControl.
void THungMount::SetCallDelay(int Ms, uint32_t Opcode, std::optional<std::string> Path) {
    if (FControl < 0) return;
    std::string command = "E";
    auto put = [&command](uint32_t value) {
        command.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(static_cast<uint32_t>(Ms));
    put(Opcode);
    command.push_back(Path ? 0 : 1);
    put(static_cast<uint32_t>(Path ? Path->size() : 0));
    if (Path) command += *Path;
    (void)WriteControl(FControl, command.data(), command.size());
}

void THungMount::RecordCalls() {
    if (FControl >= 0) (void)write(FControl, "R", 1);
}

std::vector<TFuseCall> THungMount::TakeCalls() {
    std::vector<TFuseCall> calls;
    uint32_t count = 0;
    // The reply is a count, then an opcode, a length and path bytes for each call. A read that
    // fails part way returns the calls read so far.
    if (FControl < 0 || write(FControl, "T", 1) != 1 || !ReadControl(FControl, &count, sizeof count))
        return calls;
    for (uint32_t i = 0; i < count; ++i) {
        TFuseCall call;
        uint32_t length = 0;
        if (!ReadControl(FControl, &call.Opcode, sizeof call.Opcode) ||
            !ReadControl(FControl, &length, sizeof length))
            break;
        call.Path.resize(length);
        if (!ReadControl(FControl, call.Path.data(), length)) break;
        calls.push_back(std::move(call));
    }
    return calls;
}

int THungMount::AnsweredCalls() const {
    uint32_t count = 0;
    if (FControl < 0 || write(FControl, "N", 1) != 1 || !ReadControl(FControl, &count, sizeof count))
        return -1;
    return static_cast<int>(count);
}

void THungMount::HangCalls(uint32_t Opcode) {
    if (FControl < 0) return;
    char command[1 + sizeof Opcode] = {'K'};
    std::memcpy(command + 1, &Opcode, sizeof Opcode);
    (void)write(FControl, command, sizeof command);
}

void THungMount::SetSpace(uint64_t Bytes) {
    if (FControl < 0) return;
    char command[1 + sizeof Bytes] = {'S'};
    std::memcpy(command + 1, &Bytes, sizeof Bytes);
    (void)write(FControl, command, sizeof command);
}

// The server answers with an int64_t size, -1 when no file is there, followed by that many bytes.
std::optional<std::string> THungMount::ServedFile(const std::string& Path) const {
    if (FControl < 0) return std::nullopt;
    std::string command = "F";
    const uint32_t length = static_cast<uint32_t>(Path.size());
    command.append(reinterpret_cast<const char*>(&length), sizeof length);
    command += Path;
    int64_t size = -1;
    if (write(FControl, command.data(), command.size()) != static_cast<ssize_t>(command.size()) ||
        read(FControl, &size, sizeof size) != sizeof size || size < 0)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    // The bytes may arrive in several pieces, so reading repeats until all have come; an end or
    // error yields nothing.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = read(FControl, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return std::nullopt;
        done += static_cast<size_t>(n);
    }
    return bytes;
}

int THungMount::HeldRequests() const {
    uint32_t count = 0;
    // -1 when there is no mount or the socket fails.
    if (FControl < 0 || write(FControl, "C", 1) != 1 || read(FControl, &count, sizeof count) != sizeof count)
        return -1;
    return static_cast<int>(count);
}

// Polls every 5 ms. A -1 from HeldRequests stays below any positive count, so a broken socket
// waits out the full minute and then returns false.
bool THungMount::WaitUntilHeld(int count) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (HeldRequests() < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
