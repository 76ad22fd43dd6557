#include "platform/sys/TFileDoor.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/ThreadWait.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// The tests' gate, read by the door threads. Both live for the whole
// process: a held job may return while static destructors run.
std::mutex& GateLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::function<void(const std::string&)>& Gate() {
    static auto* gate = new std::function<void(const std::string&)>;
    return *gate;
}

std::function<void()>& GiveUpGate() {
    static auto* gate = new std::function<void()>;
    return *gate;
}

void PassGiveUpGate() {
    std::function<void()> gate;
    {
        std::lock_guard<std::mutex> lock(GateLock());
        gate = GiveUpGate();
    }
    if (gate) gate();
}

void PassGate(const std::string& MountPoint) {
    std::function<void(const std::string&)> gate;
    {
        std::lock_guard<std::mutex> lock(GateLock());
        gate = Gate();
    }
    if (!gate) return;
    const TFileDoor::TStandInRequest held;
    gate(MountPoint);
}

bool IsBelowOrSame(std::string_view Path, std::string_view Folder) {
    if (Folder == "/") return Path.starts_with('/');
    return Path.starts_with(Folder) && (Path.size() == Folder.size() || Path[Folder.size()] == '/');
}

std::string Parent(const std::string& Path) {
    const size_t slash = Path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : Path.substr(0, slash);
}

std::string Join(const std::string& Folder, std::string_view Name) {
    std::string out = Folder;
    if (out.back() != '/') out.push_back('/');
    out.append(Name);
    return out;
}

// Path's parts in order, empty ones and "." left out, put before Parts.
void PushParts(std::string_view Path, std::deque<std::string>& Parts) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= Path.size()) {
        size_t end = Path.find('/', start);
        if (end == std::string_view::npos) end = Path.size();
        std::string_view part = Path.substr(start, end - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    Parts.insert(Parts.begin(), parts.begin(), parts.end());
}

} // namespace

// One job, shared by its door thread and whoever waits for it.
struct TFileDoor::TCall : std::enable_shared_from_this<TCall> {
    std::string Path;
    std::function<void()> Job;
    std::function<void(bool Answered)> Done; // for Start: told once, on the GUI thread
    std::chrono::milliseconds Bound{AnswerMs};
    // When the call the job waits on now began (a steady clock's count):
    // the door thread's, read by the judges.
    std::atomic<std::chrono::steady_clock::rep> Begun{0};
    // The door thread's declared waits now under way (TNotARequest,
    // TStandInRequest), read by the judges.
    std::atomic<int> NotARequest{0};
    std::atomic<int> StandIn{0};
    // Set under Lock; read by the door thread without it (Progress).
    std::atomic<bool> GivenUp{false}; // a call was held past the bound: nobody waits

    std::mutex Lock;
    std::condition_variable Ended;
    bool Finished = false; // guarded by Lock
    bool Ran = false;      // guarded by Lock: the path led onto no silent mount
    bool DoneTold = false; // guarded by Lock
    std::string Where;     // guarded by Lock: the mount it touches now
    // Guarded by Lock: the mount counted held when it was given up, which
    // the held call's return releases, wherever the job has gone since.
    std::string HeldAt;
    // Guarded by Lock: where it was when given up on a wait that was no
    // request, told to the listeners once that wait ends.
    std::string LetGoAt;
    std::string Resolved; // the door thread's own
    // The door thread's own: where the walk of LandedPath (the job's path,
    // or the path of the visit under way) ended, for Landed.
    TPathFd Landed;
    std::string LandedPath;
    // The door thread's own until Finished: the mounts its path or a visit
    // led onto while they were silent, told again after Done where they
    // answer by then.
    std::vector<std::string> SilentMet;
    std::exception_ptr Error;
    // Guarded by Lock: the door thread's processor clock while it serves
    // the job, and the time on it the judges last saw.
    std::optional<clockid_t> Clock;
    int64_t SeenCpuNs = -1;
    // Guarded by Lock: the door thread serving it; 0 while it waits in the
    // queue.
    pid_t Tid = 0;

    void Began() {
        Begun.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
    }
    std::chrono::steady_clock::time_point HeldFrom() const {
        return std::chrono::steady_clock::time_point(
                   std::chrono::steady_clock::duration(Begun.load(std::memory_order_acquire))) +
               Bound;
    }
};

thread_local TFileDoor::TCall* TFileDoor::tCall = nullptr;

TFileDoor& TFileDoor::Instance() {
    // Lives for the whole process: a held call may return at any time.
    static auto* door = [] {
        auto* made = new TFileDoor;
        // A child forked from this process has none of its door threads:
        // it starts its own for its calls.
        pthread_atfork(
            [] {
                Instance().FLock.lock();
                Instance().FWatchLock.lock();
            },
            [] {
                Instance().FWatchLock.unlock();
                Instance().FLock.unlock();
            },
            [] {
                TFileDoor& door = Instance();
                door.FThreads = 0;
                door.FIdle = 0;
                door.FQueue.clear();
                door.FWatched.clear();
                door.FJudging = false;
                door.FWatchLock.unlock();
                door.FLock.unlock();
            });
        return made;
    }();
    return *door;
}

void TFileDoor::SetJobGate(std::function<void(const std::string& MountPoint)> NewGate) {
    std::lock_guard<std::mutex> lock(GateLock());
    Gate() = std::move(NewGate);
}

void TFileDoor::SetGiveUpGate(std::function<void()> NewGate) {
    std::lock_guard<std::mutex> lock(GateLock());
    GiveUpGate() = std::move(NewGate);
}

// ---- the mounts

void TFileDoor::RefreshTable() {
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
    FMountPoints.clear();
}

std::string TFileDoor::MountOfLocked(std::string_view Path) {
    RefreshTable();
    if (FMountPoints.empty()) {
        std::map<std::string, bool> outside; // the last mount at a point is the one seen
        for (const TMountEntry& e : FKernelMounts) {
            FMountPoints.push_back(e.MountPoint);
            outside[e.MountPoint] = MayStopAnswering(e.FsType);
        }
        FMountPoints.insert(FMountPoints.end(), FGivenMountPoints.begin(), FGivenMountPoints.end());
        FMountPoints.push_back("/");
        std::sort(FMountPoints.begin(), FMountPoints.end());
        FMountPoints.erase(std::unique(FMountPoints.begin(), FMountPoints.end()), FMountPoints.end());
        FServedOutside.clear();
        for (const auto& [mount, served] : outside)
            if (served) FServedOutside.push_back(mount);
    }
    // The innermost: a path below two mounts waits on the nearer.
    const std::string* found = nullptr;
    for (const std::string& m : FMountPoints)
        if (IsBelowOrSame(Path, m) && (!found || m.size() > found->size())) found = &m;
    return found ? *found : "/";
}

std::string TFileDoor::MountOf(std::string_view Path) {
    std::lock_guard<std::mutex> lock(FLock);
    return MountOfLocked(Path);
}

std::vector<TMountEntry> TFileDoor::KernelMounts() {
    std::lock_guard<std::mutex> lock(FLock);
    RefreshTable();
    return FKernelMounts;
}

bool TFileDoor::IsMountPoint(std::string_view Path) {
    return MountOf(Path) == Path;
}

std::vector<std::string> TFileDoor::MountPointsIn(std::string_view Folder) {
    std::lock_guard<std::mutex> lock(FLock);
    MountOfLocked("/"); // the table as it stands
    std::vector<std::string> out;
    for (const std::string& m : FMountPoints)
        if (m != "/" && Parent(m) == Folder) out.push_back(m);
    return out;
}

bool TFileDoor::SilentLocked(const std::string& MountPoint) const {
    return FHeld.count(MountPoint) > 0;
}

bool TFileDoor::Answering(const std::string& MountPoint) {
    std::lock_guard<std::mutex> lock(FLock);
    return !SilentLocked(MountPoint);
}

std::vector<std::string> TFileDoor::SilentMounts() {
    std::lock_guard<std::mutex> lock(FLock);
    std::vector<std::string> out;
    for (const auto& [mount, held] : FHeld)
        out.push_back(mount);
    return out;
}

void TFileDoor::ReopenMountTable() {
    std::lock_guard<std::mutex> lock(FLock);
    if (FTableFd >= 0) close(FTableFd);
    FTableFd = -1;
    FKernelMounts.clear();
    FMountPoints.clear();
}

void TFileDoor::SetGivenMountPoints(std::vector<std::string> MountPoints) {
    std::lock_guard<std::mutex> lock(FLock);
    FGivenMountPoints = std::move(MountPoints);
    FMountPoints.clear();
}

// ---- where a path leads

// Follows Path's links one folder at a time to where it lands, noting each
// mount before touching it; false at a silent mount. A mount point is taken
// as it is: looking at it asks the mount. What does not exist ends the walk
// (the job then fails on its own). On a mount served from outside the
// kernel each step looks up one name from the folder the last step found (a
// descriptor of it), so on a share that caches nothing a path costs one
// request a name, not one for each name before it again; where the walk
// ends there on what it found, Landed keeps a descriptor of that (opened
// for no reading: O_PATH), for the job's calls to start from instead of
// walking the path once more.
bool TFileDoor::Locate(TCall& Call, std::string_view Path, std::string& Resolved, TPathFd& Landed) {
    // Each look is a call of its own, waiting on the mount it looks in.
    auto setWhere = [&](const std::string& Mount) {
        {
            std::lock_guard<std::mutex> lock(Call.Lock);
            Call.Where = Mount;
        }
        Call.Began();
    };
    std::deque<std::string> parts;
    PushParts(Path, parts);
    Resolved = "/";
    // A descriptor of Resolved; none where the next step opens it by its
    // whole path (after "..", a mount point, a link from "/").
    TPathFd folder;
    int links = 0;
    bool walking = true;
    while (!parts.empty()) {
        std::string part = std::move(parts.front());
        parts.pop_front();
        if (part == "..") {
            Resolved = Parent(Resolved);
            folder.Reset();
            continue;
        }
        const std::string next = Join(Resolved, part);
        if (!walking) {
            Resolved = next;
            continue;
        }
        std::string mount;
        bool mountPoint, outside;
        {
            std::lock_guard<std::mutex> lock(FLock);
            mount = MountOfLocked(next);
            if (SilentLocked(mount)) return MetSilent(Call, mount);
            mountPoint = mount == next;
            outside = std::binary_search(FServedOutside.begin(), FServedOutside.end(), mount);
        }
        setWhere(mount);
        if (mountPoint) {
            Resolved = next;
            folder.Reset();
            continue;
        }
        char target[PATH_MAX];
        if (!outside) {
            // The kernel's own disks answer from its caches: one call a
            // step, by the whole path, is the cheapest.
            folder.Reset();
            const ssize_t n = readlink(next.c_str(), target, sizeof target);
            if (n < 0 || n >= static_cast<ssize_t>(sizeof target) || ++links > 40) {
                // Not a link (or one past following): the rest is taken by its text.
                walking = n < 0 && errno == EINVAL;
                Resolved = next;
                continue;
            }
            const std::string_view to(target, static_cast<size_t>(n));
            if (to.starts_with('/')) Resolved = "/";
            PushParts(to, parts);
            continue;
        }
        TPathFd step(folder.Fd >= 0 ? openat(folder.Fd, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                                    : open(next.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        // The kind came with the name's look: asking it again asks nobody.
        struct statx kind {};
        const bool link = step.Fd >= 0 &&
                          statx(step.Fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                                STATX_TYPE, &kind) == 0 &&
                          S_ISLNK(kind.stx_mode);
        if (!link) {
            // Not there (or not to be looked into): the rest is taken by its text.
            walking = step.Fd >= 0;
            Resolved = next;
            folder = std::move(step);
            continue;
        }
        const ssize_t n = readlinkat(step.Fd, "", target, sizeof target);
        if (n < 0 || n >= static_cast<ssize_t>(sizeof target) || ++links > 40) {
            // A link past following: the rest is taken by its text.
            walking = false;
            Resolved = next;
            folder.Reset();
            continue;
        }
        const std::string_view to(target, static_cast<size_t>(n));
        if (to.starts_with('/')) {
            Resolved = "/";
            folder.Reset();
        }
        PushParts(to, parts);
    }
    std::string mount;
    {
        std::lock_guard<std::mutex> lock(FLock);
        mount = MountOfLocked(Resolved);
        if (SilentLocked(mount)) return MetSilent(Call, mount);
    }
    setWhere(mount);
    if (walking && Resolved != "/") Landed = std::move(folder);
    return true;
}

bool TFileDoor::MetSilent(TCall& Call, const std::string& MountPoint) {
    if (std::find(Call.SilentMet.begin(), Call.SilentMet.end(), MountPoint) == Call.SilentMet.end())
        Call.SilentMet.push_back(MountPoint);
    return false;
}

bool TFileDoor::Progress() {
    TCall* call = tCall;
    if (!call) return true;
    call->Began();
    if (!call->GivenUp.load(std::memory_order_acquire)) return true;
    Instance().Resume(*call);
    return false;
}

bool TFileDoor::Visit(std::string_view Path, const std::function<void()>& Touch) {
    TCall* call = tCall;
    if (!call) {
        Touch();
        return true;
    }
    if (!Progress()) return false;
    std::string before;
    {
        std::lock_guard<std::mutex> lock(call->Lock);
        before = call->Where;
    }
    std::string resolved;
    TPathFd landed;
    const bool open = Instance().Locate(*call, Path, resolved, landed);
    if (open) {
        std::string where;
        {
            std::lock_guard<std::mutex> lock(call->Lock);
            where = call->Where;
        }
        PassGate(where);
        // Touch starts from where this walk ended; the job's own walk is
        // its again afterwards.
        TPathFd jobs = std::exchange(call->Landed, std::move(landed));
        std::string jobsPath = std::exchange(call->LandedPath, std::string(Path));
        Touch();
        call->Landed = std::move(jobs);
        call->LandedPath = std::move(jobsPath);
    }
    {
        std::lock_guard<std::mutex> lock(call->Lock);
        call->Where = std::move(before);
    }
    return Progress() && open;
}

std::string TFileDoor::Here() {
    return tCall ? tCall->Resolved : std::string();
}

TFileDoor::TNotARequest::TNotARequest() : FCall(tCall) {
    if (FCall) ++FCall->NotARequest;
}

TFileDoor::TNotARequest::~TNotARequest() {
    if (!FCall) return;
    FCall->Began();
    --FCall->NotARequest;
}

TFileDoor::TStandInRequest::TStandInRequest() : FCall(tCall) {
    if (FCall) ++FCall->StandIn;
}

TFileDoor::TStandInRequest::~TStandInRequest() {
    if (FCall) --FCall->StandIn;
}

int TFileDoor::Landed(std::string_view Path) {
    const TCall* call = tCall;
    return call && call->Landed.Fd >= 0 && call->LandedPath == Path ? call->Landed.Fd : -1;
}

void TFileDoor::TPathFd::Reset() {
    if (Fd >= 0) close(Fd);
    Fd = -1;
}

// ---- calls

std::shared_ptr<TFileDoor::TCall> TFileDoor::Enqueue(std::string_view Path, std::function<void()> Job,
                                                     std::function<void(bool Answered)> Done, int BoundMs) {
    auto call = std::make_shared<TCall>();
    call->Path = Path;
    call->Job = std::move(Job);
    call->Done = std::move(Done);
    call->Bound = std::chrono::milliseconds(BoundMs);
    std::lock_guard<std::mutex> lock(FLock);
    // A job no idle thread takes gets a thread of its own: a burst is served
    // side by side, not refused. Past MaxThreads, or when the system has no
    // thread to give, it waits for one that is busy.
    if (FIdle <= static_cast<int>(FQueue.size()) && FThreads < MaxThreads) {
        try {
            // Detached: it may wait in the kernel for as long as a mount
            // hangs, and nothing ever waits for it without a bound.
            std::thread([this] { ServeCalls(); }).detach();
            ++FThreads;
            ++FIdle;
        } catch (const std::system_error&) {
            if (FThreads == 0) return nullptr;
        }
    }
    FQueue.push_back(call);
    FWork.notify_one();
    return call;
}

void TFileDoor::ServeCalls() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        // A thread serves the calls of a burst (a listing's folders), then
        // ends: a process whose door is idle runs no thread of it.
        if (!FWork.wait_for(lock, std::chrono::milliseconds(IdleMs), [&] { return !FQueue.empty(); })) {
            --FIdle;
            --FThreads;
            return;
        }
        std::shared_ptr<TCall> call = std::move(FQueue.front());
        FQueue.pop_front();
        --FIdle;
        lock.unlock();
        Serve(call);
        lock.lock();
        ++FIdle;
    }
}

void TFileDoor::Serve(const std::shared_ptr<TCall>& Call) {
    tCall = Call.get();
    {
        std::lock_guard<std::mutex> lock(Call->Lock);
        if (clockid_t clock; pthread_getcpuclockid(pthread_self(), &clock) == 0) Call->Clock = clock;
        Call->Tid = gettid();
        // Its first call begins now: the wait in the queue was none.
        Call->Began();
    }
    bool ran = false;
    Call->LandedPath = Call->Path;
    if (Call->Path.empty() || Locate(*Call, Call->Path, Call->Resolved, Call->Landed)) {
        std::string where;
        {
            std::lock_guard<std::mutex> lock(Call->Lock);
            where = Call->Where;
        }
        PassGate(where);
        try {
            Call->Job();
        } catch (...) {
            Call->Error = std::current_exception();
        }
        ran = true;
    }
    tCall = nullptr;
    Call->Landed.Reset();
    Call->Job = nullptr; // what it held goes now, not with the waiter
    bool tell;
    {
        std::lock_guard<std::mutex> lock(Call->Lock);
        Call->Finished = true;
        Call->Ran = ran;
        // A job given up was told so then (GiveUp, or the GUI thread's Wait).
        tell = Call->Done && !Call->DoneTold && !Call->GivenUp.load(std::memory_order_relaxed);
        Call->Ended.notify_all();
    }
    Resume(*Call);
    if (tell) QueueInMainThread([Call] { TellDone(Call); });
}

void TFileDoor::Resume(TCall& Call) {
    std::string held, letGo;
    {
        std::lock_guard<std::mutex> lock(Call.Lock);
        held = std::exchange(Call.HeldAt, std::string());
        letGo = std::exchange(Call.LetGoAt, std::string());
    }
    // Told on the GUI thread, where the mount turns answering and its
    // listeners hear of it at one moment.
    if (!held.empty()) QueueInMainThread([this, held] { Returned(held); });
    if (!letGo.empty()) Tell(letGo);
}

void TFileDoor::Returned(const std::string& MountPoint) {
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(FLock);
        auto it = FHeld.find(MountPoint);
        if (it != FHeld.end() && --it->second == 0) {
            FHeld.erase(it);
            last = true;
        }
    }
    if (last) Tell(MountPoint);
}

// Under Call's lock, while its door thread serves it (it has not
// finished, so the thread lives).
TFileDoor::TStir TFileDoor::Stirred(TCall& Call) {
    timespec t{};
    if (!Call.Clock || clock_gettime(*Call.Clock, &t) != 0) return TStir::Unknown;
    const int64_t ns = int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    const TStir stir = Call.SeenCpuNs < 0 ? TStir::Unknown : ns != Call.SeenCpuNs ? TStir::Ran : TStir::Still;
    Call.SeenCpuNs = ns;
    return stir;
}

TFileDoor::TWaitKind TFileDoor::KindOfWait(TCall& Call) {
    if (Call.StandIn.load(std::memory_order_relaxed) > 0) return TWaitKind::Request;
    if (Call.NotARequest.load(std::memory_order_relaxed) > 0) return TWaitKind::Unjudged;
    switch (ThreadWaitOf(Call.Tid)) {
    case TThreadWait::Running:
        return TWaitKind::Unjudged;
    case TThreadWait::Other:
        return TWaitKind::NoRequest;
    case TThreadWait::FileSystem:
        return TWaitKind::Request;
    case TThreadWait::Unknown:
        // A wait the kernel does not describe is no verdict on a mount.
        break;
    }
    return TWaitKind::NoRequest;
}

TFileDoor::TVerdict TFileDoor::Look(TCall& Call, std::unique_lock<std::mutex>& Lock,
                                    std::chrono::steady_clock::time_point& Next) {
    if (Call.GivenUp.load(std::memory_order_relaxed)) return TVerdict::Held;
    if (Call.Finished) return TVerdict::Ended;
    auto now = std::chrono::steady_clock::now();
    Next = now + std::chrono::milliseconds(LookMs);
    // In the queue it waits for a thread, on no mount.
    if (Call.Tid == 0) return TVerdict::Waiting;
    // A thread the kernel woke since the last look is not held: each answer
    // of a slow share wakes it, a dead one never does.
    const TStir stir = Stirred(Call);
    if (stir == TStir::Ran) Call.Began();
    const bool due = now >= Call.HeldFrom();
    // Asleep on a mount another call was held on meanwhile: a request there
    // waits on what is known not to answer, and ends now, not a bound later.
    bool onSilent = false;
    if (!due && stir == TStir::Still && !Call.Where.empty()) {
        std::lock_guard<std::mutex> lock(FLock);
        onSilent = SilentLocked(Call.Where);
    }
    if (due || onSilent) {
        const TWaitKind kind = KindOfWait(Call);
        if (kind == TWaitKind::Request || (due && kind == TWaitKind::NoRequest)) {
            GiveUp(Call, Lock, kind == TWaitKind::Request);
            return TVerdict::Held;
        }
        // Running, or declared no request: the bound counts afresh.
        if (due) Call.Began();
    }
    now = std::chrono::steady_clock::now();
    Next = std::min(Call.HeldFrom(), now + std::chrono::milliseconds(LookMs));
    return TVerdict::Waiting;
}

TFileDoor::TVerdict TFileDoor::Judge(TCall& Call, std::unique_lock<std::mutex>& Lock,
                                     std::chrono::steady_clock::time_point Until) {
    for (;;) {
        std::chrono::steady_clock::time_point next;
        const TVerdict verdict = Look(Call, Lock, next);
        if (verdict != TVerdict::Waiting) return verdict;
        if (std::chrono::steady_clock::now() >= Until) return TVerdict::Waiting;
        Call.Ended.wait_until(Lock, std::min(next, Until));
    }
}

void TFileDoor::GiveUp(TCall& Call, std::unique_lock<std::mutex>& Lock, bool Request) {
    // Given up, counted and told in one step, under the call's lock: its
    // return (Serve, Resume) takes the same lock, so it can neither come
    // before the count nor be missed, and the news it makes (the mount
    // answers again, the wait ended) is queued behind the give-up's own (the
    // mount's silence, then the job's Done). A waiter that asks again when
    // it hears of the mount after its answer never misses that news.
    Call.GivenUp.store(true, std::memory_order_release);
    std::string silenced;
    if (Request) {
        Call.HeldAt = Call.Where;
        if (!Call.HeldAt.empty()) {
            std::lock_guard<std::mutex> lock(FLock);
            if (FHeld[Call.HeldAt]++ == 0) silenced = Call.HeldAt;
        }
    } else {
        Call.LetGoAt = Call.Where;
    }
    if (IsGuiThread()) {
        // The listeners run here, and the waiter on this thread (Wait,
        // RunJob) hears next: the return is told only once its loop comes
        // round.
        if (!silenced.empty()) {
            Lock.unlock();
            Tell(silenced);
            Lock.lock();
        }
        return;
    }
    if (!silenced.empty()) Tell(silenced);
    if (Call.Done && !Call.DoneTold) QueueInMainThread([call = Call.shared_from_this()] { TellDone(call); });
}

bool TFileDoor::RunJob(std::string_view Path, std::function<void()> Job, int BoundMs, bool Always,
                       const std::function<bool()>* GiveUp) {
    if (tCall || (!Always && !IsGuiThread())) {
        Job();
        return true;
    }
    std::shared_ptr<TCall> call = Enqueue(Path, std::move(Job), nullptr, BoundMs);
    if (!call) return false;
    std::unique_lock<std::mutex> lock(call->Lock);
    for (;;) {
        const auto until = GiveUp
                               ? std::chrono::steady_clock::now() + std::chrono::milliseconds(GiveUpSliceMs)
                               : std::chrono::steady_clock::time_point::max();
        switch (Judge(*call, lock, until)) {
        case TVerdict::Ended:
            if (call->Error) std::rethrow_exception(call->Error);
            return call->Ran;
        case TVerdict::Held:
            return false;
        case TVerdict::Waiting:
            break;
        }
        lock.unlock();
        if ((*GiveUp)()) {
            // The bound still tells whether the mount holds it.
            Watch(call);
            return false;
        }
        lock.lock();
    }
}

void TFileDoor::Watch(const std::shared_ptr<TCall>& Call) {
    std::lock_guard<std::mutex> lock(FWatchLock);
    // A judge that watches others looks at this one within LookMs; an idle
    // one is woken.
    if (FWatched.empty()) FWatchWork.notify_one();
    FWatched.push_back(Call);
    if (FJudging) return;
    try {
        std::thread([this] { JudgeWatched(); }).detach();
        FJudging = true;
    } catch (const std::system_error&) {
        // Unwatched, it is still told when it ends; the next Watch tries again.
    }
}

void TFileDoor::JudgeWatched() {
    std::unique_lock<std::mutex> lock(FWatchLock);
    for (;;) {
        // Ends once nothing has been watched for a while: an idle door runs
        // no thread.
        if (!FWatchWork.wait_for(lock, std::chrono::milliseconds(IdleMs),
                                 [&] { return !FWatched.empty(); })) {
            FJudging = false;
            return;
        }
        const std::vector<std::shared_ptr<TCall>> calls = FWatched;
        lock.unlock();
        auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(LookMs);
        std::vector<TCall*> judged;
        for (const std::shared_ptr<TCall>& call : calls) {
            std::unique_lock<std::mutex> callLock(call->Lock);
            std::chrono::steady_clock::time_point its;
            // Its Done is told by whoever gave it up, or by its end.
            const TVerdict verdict = Look(*call, callLock, its);
            callLock.unlock();
            if (verdict == TVerdict::Held) PassGiveUpGate();
            if (verdict == TVerdict::Waiting)
                next = std::min(next, its);
            else
                judged.push_back(call.get());
        }
        lock.lock();
        std::erase_if(FWatched, [&](const std::shared_ptr<TCall>& c) {
            return std::find(judged.begin(), judged.end(), c.get()) != judged.end();
        });
        // A call watched meanwhile is looked at within LookMs.
        FWatchWork.wait_until(lock, next);
    }
}

void TFileDoor::TellDone(const std::shared_ptr<TCall>& Call) {
    std::function<void(bool)> done;
    bool answered;
    std::vector<std::string> met;
    {
        std::lock_guard<std::mutex> lock(Call->Lock);
        if (Call->DoneTold) return;
        Call->DoneTold = true;
        done = std::move(Call->Done);
        answered = Call->Finished && Call->Ran && !Call->GivenUp.load(std::memory_order_relaxed);
        if (Call->Finished) met = std::move(Call->SilentMet);
    }
    if (done) done(answered);
    // A mount the job found silent that answers by now was told so before
    // this answer (its news queued first): told again, after it.
    TFileDoor& door = Instance();
    for (const std::string& mount : met)
        if (door.Answering(mount)) door.Tell(mount);
}

TFileDoor::TStarted TFileDoor::Start(std::string_view Path, std::function<void()> Job,
                                     std::function<void(bool Answered)> Done, int BoundMs) {
    std::shared_ptr<TCall> call = Enqueue(Path, std::move(Job), Done, BoundMs);
    if (!call) {
        // Never ran: ended as it stands, its Done told false.
        call = std::make_shared<TCall>();
        call->Done = std::move(Done);
        call->Finished = true;
        if (call->Done) QueueInMainThread([call] { TellDone(call); });
        return TStarted(call);
    }
    // Nobody waits for it: the door's judge looks at its calls.
    Watch(call);
    return TStarted(call);
}

bool TFileDoor::TStarted::Wait(int Ms) {
    if (!FCall) return true;
    // Inside a door job, a wait on another job: that one is judged itself.
    const TNotARequest another;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    std::unique_lock<std::mutex> lock(FCall->Lock);
    if (Instance().Judge(*FCall, lock, until) == TVerdict::Waiting) return false;
    lock.unlock();
    if (!IsGuiThread()) return true;
    TellDone(FCall);
    return true;
}

bool TFileDoor::TStarted::Ended() const {
    if (!FCall) return true;
    std::lock_guard<std::mutex> lock(FCall->Lock);
    return FCall->Finished || FCall->GivenUp.load(std::memory_order_relaxed);
}

// ---- listeners

void TFileDoor::Tell(const std::string& MountPoint) {
    auto tell = [this, MountPoint] {
        std::vector<std::function<void(const std::string&)>> listeners;
        {
            std::lock_guard<std::mutex> lock(FLock);
            for (const auto& [id, listener] : FListeners)
                listeners.push_back(listener);
        }
        for (const auto& listener : listeners)
            listener(MountPoint);
    };
    if (IsGuiThread())
        tell();
    else
        QueueInMainThread(tell);
}

TFileDoor::TListenerId TFileDoor::Listen(std::function<void(const std::string& MountPoint)> OnChange) {
    std::lock_guard<std::mutex> lock(FLock);
    const TListenerId id = FNextListener++;
    FListeners.emplace(id, std::move(OnChange));
    return id;
}

void TFileDoor::Unlisten(TListenerId Id) {
    std::lock_guard<std::mutex> lock(FLock);
    FListeners.erase(Id);
}
