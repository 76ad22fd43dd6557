#include "app/conversion/RunIdentity.h"

#include "app/conversion/PartialOutput.h"
#include "platform/sys/RegularFile.h"

#include <cstdint>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The 32 hex digits a file of the system holds (dashes left out); empty
// when it holds no such id.
std::string IdIn(const char* APath) {
    const int fd = OpenRegularFile(APath, O_RDONLY);
    if (fd < 0) return {};
    char bytes[128];
    const ssize_t n = read(fd, bytes, sizeof bytes);
    close(fd);
    std::string id;
    for (ssize_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))
            id += c;
        else if (c >= 'A' && c <= 'F')
            id += static_cast<char>(c - 'A' + 'a');
        else if (c != '-' && c != '\n')
            return {};
    }
    return id.size() == 32 ? id : std::string();
}

const std::string& Boot() {
    static const std::string boot = IdIn("/proc/sys/kernel/random/boot_id");
    return boot;
}

const std::string& Machine() {
    static const std::string machine = [] {
        std::string id = IdIn("/etc/machine-id");
        return id.empty() ? IdIn("/var/lib/dbus/machine-id") : id;
    }();
    return machine;
}

// The marks this process holds, by runs file; a forked copy holds its own.
struct TMarks {
    std::mutex Lock; // guards the two below
    pid_t Pid = 0;
    std::map<std::string, int> Held;
};

TMarks& Marks() {
    static TMarks marks;
    return marks;
}

} // namespace

off_t RunMarkOffset(const std::string& ARun) {
    // Its bits, below the largest offset a lock takes.
    uint64_t bits = 0;
    for (const char c : ARun)
        bits = bits << 4 | static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    return static_cast<off_t>(bits & 0x3FFFFFFFFFFFFFFFull);
}

TRunIdentity ThisRunIdentity() {
    return {ThisRun(), Boot(), Machine()};
}

bool MarkRunLive(const std::string& ARunsFile) {
    TMarks& marks = Marks();
    std::lock_guard lock(marks.Lock);
    if (marks.Pid != getpid()) {
        // What a forked copy holds is its parent's run's.
        marks.Pid = getpid();
        marks.Held.clear();
    }
    if (marks.Held.count(ARunsFile)) return true;
    const int fd = OpenRegularFile(ARunsFile, O_RDWR | O_CREAT, 0600);
    if (fd < 0) return false;
    struct flock mark {};
    mark.l_type = F_RDLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = RunMarkOffset(ThisRun());
    mark.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &mark) != 0) {
        close(fd);
        return false;
    }
    // Open for the process's life: the mark goes with it.
    marks.Held.emplace(ARunsFile, fd);
    return true;
}

namespace {

enum class TMark { Held, Free, Unasked };

// Whether ARun's mark in ARunsFile is held, as the lock tells: Unasked where
// the file cannot be opened or the file system does not answer about locks.
TMark MarkOf(const std::string& ARun, const std::string& ARunsFile) {
    const int fd = OpenRegularFile(ARunsFile, O_RDONLY);
    if (fd < 0) return TMark::Unasked;
    struct flock mark {};
    mark.l_type = F_WRLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = RunMarkOffset(ARun);
    mark.l_len = 1;
    const bool asked = fcntl(fd, F_OFD_GETLK, &mark) == 0;
    close(fd);
    if (!asked) return TMark::Unasked;
    return mark.l_type == F_UNLCK ? TMark::Free : TMark::Held;
}

} // namespace

TRunLife RunLife(const TRunIdentity& ARun, const std::string& ARunsFile) {
    if (ARun.Run == ThisRun()) return TRunLife::Running;
    // The mark first, whatever the ids say: computers made from one disk
    // image share a machine id, and one of them started again since is no
    // proof the run is over while its clone still holds the mark.
    switch (MarkOf(ARun.Run, ARunsFile)) {
    case TMark::Held:
        return TRunLife::Running;
    case TMark::Unasked:
        return TRunLife::Unknown;
    case TMark::Free:
        break;
    }
    // A free mark proves the run over only where its lock would be seen:
    // on this boot, or on this machine booted again since.
    if (ARun.Boot.empty() || Boot().empty()) return TRunLife::Unknown;
    if (ARun.Boot == Boot()) return TRunLife::Over;
    return !ARun.Machine.empty() && ARun.Machine == Machine() ? TRunLife::Over : TRunLife::Unknown;
}
