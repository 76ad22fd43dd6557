#include "skin/dialogs/shell/TMountAnswers.h"

#include "platform/sys/MainThread.h"
#include "skin/dialogs/filectrl/FilePaths.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests' gate, read by the jobs' threads. Both live for the whole
// process: a held job may return while static destructors run.
std::mutex& GateLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::function<void(const std::string&)>& Gate() {
    static auto* gate = new std::function<void(const std::string&)>;
    return *gate;
}

void PassGate(const std::string& MountPoint) {
    std::function<void(const std::string&)> gate;
    {
        std::lock_guard<std::mutex> lock(GateLock());
        gate = Gate();
    }
    if (gate) gate(MountPoint);
}

struct TDirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// What a root holds, read until each kind has been seen (the kind from the
// entry itself where the file system gives it, else from a stat).
TMountAnswers::TRootContents ListRoot(const std::string& MountPoint) {
    TMountAnswers::TRootContents contents;
    std::unique_ptr<DIR, TDirCloser> dir(opendir(MountPoint.c_str()));
    if (!dir) return contents;
    while (dirent* e = readdir(dir.get())) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        bool folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            folder = fstatat(dirfd(dir.get()), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        const bool hidden = e->d_name[0] == '.';
        (folder ? (hidden ? contents.HiddenFolders : contents.Folders)
                : (hidden ? contents.HiddenFiles : contents.Files)) = true;
        if (contents.Folders && contents.Files && contents.HiddenFolders && contents.HiddenFiles) break;
    }
    return contents;
}

} // namespace

// One call on a guarded mount, shared by its thread and whoever waits for it.
struct TMountAnswers::TJob {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false; // guarded by Lock
    bool GivenUp = false;  // guarded by Lock: the waiter went on without it
};

TMountAnswers& TMountAnswers::Instance() {
    // Lives for the whole process: a held call may return at any time.
    static auto* answers = new TMountAnswers;
    return *answers;
}

void TMountAnswers::SetJobGate(std::function<void(const std::string& MountPoint)> NewGate) {
    std::lock_guard<std::mutex> lock(GateLock());
    Gate() = std::move(NewGate);
}

// ---- the mounts

void TMountAnswers::RefreshTable() {
    bool changed = false;
    if (FTableFd < 0) {
        FTableFd = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
        changed = FTableFd >= 0;
    } else {
        // The kernel marks the open table after each change; the poll that
        // sees the mark clears it.
        pollfd p{FTableFd, POLLPRI, 0};
        changed = poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR));
    }
    if (!changed) return;
    std::string text;
    char buffer[16384];
    lseek(FTableFd, 0, SEEK_SET);
    for (ssize_t n; (n = read(FTableFd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    FKernelMounts = ParseMountEntries(text);
    FGuarded.clear();
    // A mount gone takes what was known of it along; one still held stays
    // held until its call returns.
    std::erase_if(FMounts, [&](const auto& m) {
        return !m.second.Held && !m.second.Probing &&
               std::none_of(FKernelMounts.begin(), FKernelMounts.end(),
                            [&](const TMountEntry& e) { return e.MountPoint == m.first; }) &&
               std::find(FGivenMountPoints.begin(), FGivenMountPoints.end(), m.first) ==
                   FGivenMountPoints.end();
    });
}

void TMountAnswers::SetGivenVolumes(const std::vector<TVolume>& Volumes) {
    FGivenMountPoints.clear();
    for (const TVolume& v : Volumes)
        if (MayStopAnswering(v.FsType)) FGivenMountPoints.push_back(v.MountPoint);
    FGuarded.clear();
}

const std::vector<std::string>& TMountAnswers::GuardedMountPoints() {
    RefreshTable();
    if (FGuarded.empty()) {
        for (const TMountEntry& m : FKernelMounts)
            if (MayStopAnswering(m.FsType)) FGuarded.push_back(m.MountPoint);
        FGuarded.insert(FGuarded.end(), FGivenMountPoints.begin(), FGivenMountPoints.end());
        std::sort(FGuarded.begin(), FGuarded.end());
        FGuarded.erase(std::unique(FGuarded.begin(), FGuarded.end()), FGuarded.end());
    }
    return FGuarded;
}

std::string TMountAnswers::GuardedMountOf(std::string_view Path) {
    // The innermost: a path below two guarded mounts waits on the nearer.
    std::string found;
    for (const std::string& m : GuardedMountPoints())
        if (m.size() > found.size() && IsPathBelowOrSame(Path, m)) found = m;
    return found;
}

bool TMountAnswers::Answering(const std::string& MountPoint) const {
    auto it = FMounts.find(MountPoint);
    return it == FMounts.end() || it->second.Held == 0;
}

// ---- calls

std::shared_ptr<TMountAnswers::TJob> TMountAnswers::StartJob(const std::string& MountPoint,
                                                             std::function<void()> Work,
                                                             std::function<void(bool Late)> After) {
    auto job = std::make_shared<TJob>();
    try {
        // Detached: it may wait in the kernel for as long as the mount hangs,
        // and the program never waits for it.
        std::thread([job, MountPoint, Work = std::move(Work), After = std::move(After)] {
            PassGate(MountPoint);
            Work();
            std::lock_guard<std::mutex> lock(job->Lock);
            job->Finished = true;
            // Told under the lock, so that a waiter's notice that the job is
            // late is queued first.
            if (After) After(job->GivenUp);
            job->Done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return job;
}

bool TMountAnswers::RunJob(std::string_view Path, std::function<void()> Job) {
    if (!IsGuiThread()) {
        Job();
        return true;
    }
    const std::string mount = GuardedMountOf(Path);
    if (mount.empty()) {
        Job();
        return true;
    }
    if (!Answering(mount)) return false;
    std::shared_ptr<TJob> job = StartJob(mount, std::move(Job), [mount](bool Late) {
        if (Late) QueueInMainThread([mount] { Instance().Returned(mount); });
    });
    if (!job) return false;
    std::unique_lock<std::mutex> lock(job->Lock);
    if (job->Done.wait_for(lock, std::chrono::milliseconds(AnswerMs), [&] { return job->Finished; }))
        return true;
    job->GivenUp = true;
    lock.unlock();
    Late(mount);
    return false;
}

std::optional<TMountAnswers::TRootContents> TMountAnswers::Root(const std::string& MountPoint) {
    TMount& m = FMounts[MountPoint];
    if (m.Root || m.Probing || m.Held > 0) return m.Root;
    auto contents = std::make_shared<TRootContents>();
    std::shared_ptr<TJob> job = StartJob(
        MountPoint, [MountPoint, contents] { *contents = ListRoot(MountPoint); },
        [MountPoint, contents](bool Late) {
            QueueInMainThread(
                [MountPoint, root = *contents, Late] { Instance().ProbeAnswered(MountPoint, root, Late); });
        });
    if (!job) return std::nullopt;
    m.Probing = true;
    try {
        // Nobody waits for a probe: a thread of its own notes that it is late.
        std::thread([job, MountPoint] {
            std::unique_lock<std::mutex> lock(job->Lock);
            if (job->Done.wait_for(lock, std::chrono::milliseconds(AnswerMs), [&] { return job->Finished; }))
                return;
            job->GivenUp = true;
            QueueInMainThread([MountPoint] { Instance().Late(MountPoint); });
        }).detach();
    } catch (const std::system_error&) {
        // Unwatched, the probe is still told when it answers.
    }
    return std::nullopt;
}

void TMountAnswers::ForgetRoot(const std::string& MountPoint) {
    if (auto it = FMounts.find(MountPoint); it != FMounts.end()) it->second.Root.reset();
}

void TMountAnswers::Late(const std::string& MountPoint) {
    if (FMounts[MountPoint].Held++ == 0) FListeners.Tell(MountPoint);
}

void TMountAnswers::Returned(const std::string& MountPoint) {
    TMount& m = FMounts[MountPoint];
    if (m.Held > 0 && --m.Held == 0) FListeners.Tell(MountPoint);
}

void TMountAnswers::ProbeAnswered(const std::string& MountPoint, std::optional<TRootContents> Contents,
                                  bool WasLate) {
    TMount& m = FMounts[MountPoint];
    m.Probing = false;
    m.Root = Contents;
    if (WasLate && m.Held > 0) --m.Held;
    FListeners.Tell(MountPoint);
}

// ---- listeners

TMountAnswers::TListenerId
TMountAnswers::Listen(std::function<void(const std::string& MountPoint)> OnChange) {
    return FListeners.Add(std::move(OnChange));
}

void TMountAnswers::Unlisten(TListenerId Id) {
    FListeners.Remove(Id);
}
