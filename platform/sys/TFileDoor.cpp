#include "platform/sys/TFileDoor.h"

#include "platform/sys/MainThread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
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

void PassGate(const std::string& MountPoint) {
    std::function<void(const std::string&)> gate;
    {
        std::lock_guard<std::mutex> lock(GateLock());
        gate = Gate();
    }
    if (gate) gate(MountPoint);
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
struct TFileDoor::TCall {
    std::string Path;
    std::function<void()> Job;
    std::function<void(bool Answered)> Done; // for Start: told once, on the GUI thread

    std::mutex Lock;
    std::condition_variable Ended;
    bool Finished = false; // guarded by Lock
    bool Ran = false;      // guarded by Lock: the path led onto no silent mount
    bool GivenUp = false;  // guarded by Lock: the waiter went on without it
    std::string Where;     // guarded by Lock: the mount it touches now
    // Guarded by Lock: the mount taken as held when it was given up, which
    // its return releases, wherever the job has gone on to since.
    std::string HeldAt;
    std::string Resolved; // the door thread's own
    std::exception_ptr Error;
};

thread_local TFileDoor::TCall* TFileDoor::tCall = nullptr;

TFileDoor& TFileDoor::Instance() {
    // Lives for the whole process: a held call may return at any time.
    static auto* door = new TFileDoor;
    return *door;
}

void TFileDoor::SetJobGate(std::function<void(const std::string& MountPoint)> NewGate) {
    std::lock_guard<std::mutex> lock(GateLock());
    Gate() = std::move(NewGate);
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
        for (const TMountEntry& e : FKernelMounts)
            FMountPoints.push_back(e.MountPoint);
        FMountPoints.insert(FMountPoints.end(), FGivenMountPoints.begin(), FGivenMountPoints.end());
        FMountPoints.push_back("/");
        std::sort(FMountPoints.begin(), FMountPoints.end());
        FMountPoints.erase(std::unique(FMountPoints.begin(), FMountPoints.end()), FMountPoints.end());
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
// (the job then fails on its own).
bool TFileDoor::Locate(TCall& Call, std::string_view Path, std::string& Resolved) {
    auto setWhere = [&](const std::string& Mount) {
        std::lock_guard<std::mutex> lock(Call.Lock);
        Call.Where = Mount;
    };
    std::deque<std::string> parts;
    PushParts(Path, parts);
    Resolved = "/";
    int links = 0;
    bool walking = true;
    while (!parts.empty()) {
        std::string part = std::move(parts.front());
        parts.pop_front();
        if (part == "..") {
            Resolved = Parent(Resolved);
            continue;
        }
        const std::string next = Join(Resolved, part);
        if (!walking) {
            Resolved = next;
            continue;
        }
        std::string mount;
        bool mountPoint;
        {
            std::lock_guard<std::mutex> lock(FLock);
            mount = MountOfLocked(next);
            if (SilentLocked(mount)) return false;
            mountPoint = mount == next;
        }
        setWhere(mount);
        if (mountPoint) {
            Resolved = next;
            continue;
        }
        char target[PATH_MAX];
        const ssize_t n = readlink(next.c_str(), target, sizeof target);
        if (n < 0 || n >= static_cast<ssize_t>(sizeof target) || ++links > 40) {
            // Not a link (or one past following): the rest is taken by its text.
            walking = n < 0 && errno == EINVAL;
            Resolved = next;
            continue;
        }
        const std::string_view link(target, static_cast<size_t>(n));
        if (link.starts_with('/')) Resolved = "/";
        PushParts(link, parts);
    }
    std::lock_guard<std::mutex> lock(FLock);
    const std::string mount = MountOfLocked(Resolved);
    if (SilentLocked(mount)) return false;
    std::lock_guard<std::mutex> callLock(Call.Lock);
    Call.Where = mount;
    return true;
}

bool TFileDoor::Visit(std::string_view Path, const std::function<void()>& Touch) {
    TCall* call = tCall;
    if (!call) {
        Touch();
        return true;
    }
    std::string before;
    {
        std::lock_guard<std::mutex> lock(call->Lock);
        before = call->Where;
    }
    std::string resolved;
    const bool open = Instance().Locate(*call, Path, resolved);
    if (open) {
        std::string where;
        {
            std::lock_guard<std::mutex> lock(call->Lock);
            where = call->Where;
        }
        PassGate(where);
        Touch();
    }
    std::lock_guard<std::mutex> lock(call->Lock);
    call->Where = std::move(before);
    return open;
}

std::string TFileDoor::Here() {
    return tCall ? tCall->Resolved : std::string();
}

// ---- calls

std::shared_ptr<TFileDoor::TCall> TFileDoor::Enqueue(std::string_view Path, std::function<void()> Job,
                                                     std::function<void(bool Answered)> Done) {
    auto call = std::make_shared<TCall>();
    call->Path = Path;
    call->Job = std::move(Job);
    call->Done = std::move(Done);
    std::lock_guard<std::mutex> lock(FLock);
    if (FIdle <= static_cast<int>(FQueue.size())) {
        if (FThreads >= MaxThreads) return nullptr;
        try {
            // Detached: it may wait in the kernel for as long as a mount
            // hangs, and nothing ever waits for it without a bound.
            std::thread([this] { ServeCalls(); }).detach();
        } catch (const std::system_error&) {
            return nullptr;
        }
        ++FThreads;
        ++FIdle;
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
    bool ran = false;
    if (Call->Path.empty() || Locate(*Call, Call->Path, Call->Resolved)) {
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
    Call->Job = nullptr; // what it held goes now, not with the waiter
    bool late;
    std::string where;
    std::function<void(bool)> done;
    {
        std::lock_guard<std::mutex> lock(Call->Lock);
        Call->Finished = true;
        Call->Ran = ran;
        late = Call->GivenUp;
        where = Call->HeldAt;
        if (!late) done = std::move(Call->Done);
        Call->Ended.notify_all();
    }
    // Told on the GUI thread, where the mount turns answering and its
    // listeners hear of it at one moment.
    if (late && !where.empty()) QueueInMainThread([this, where] { Returned(where); });
    if (done) QueueInMainThread([done, ran] { done(ran); });
}

void TFileDoor::Held(const std::string& MountPoint) {
    if (MountPoint.empty()) return;
    bool first;
    {
        std::lock_guard<std::mutex> lock(FLock);
        first = FHeld[MountPoint]++ == 0;
    }
    if (first) Tell(MountPoint);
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

bool TFileDoor::RunJob(std::string_view Path, std::function<void()> Job, int BoundMs, bool Always,
                       const std::function<bool()>* GiveUp) {
    if (tCall || (!Always && !IsGuiThread())) {
        Job();
        return true;
    }
    std::shared_ptr<TCall> call = Enqueue(Path, std::move(Job));
    if (!call) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BoundMs);
    std::unique_lock<std::mutex> lock(call->Lock);
    for (;;) {
        auto until = deadline;
        if (GiveUp)
            until =
                std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(GiveUpSliceMs));
        if (call->Ended.wait_until(lock, until, [&] { return call->Finished; })) {
            if (call->Error) std::rethrow_exception(call->Error);
            return call->Ran;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        lock.unlock();
        const bool leave = (*GiveUp)();
        if (leave) {
            // The bound still tells whether the mount holds it.
            Watch(call, deadline);
            return false;
        }
        lock.lock();
    }
    call->GivenUp = true;
    call->HeldAt = call->Where;
    const std::string where = call->HeldAt;
    lock.unlock();
    Held(where);
    return false;
}

void TFileDoor::Watch(const std::shared_ptr<TCall>& Call, std::chrono::steady_clock::time_point Deadline) {
    try {
        std::thread([this, Call, Deadline] {
            std::unique_lock<std::mutex> lock(Call->Lock);
            if (Call->Ended.wait_until(lock, Deadline, [&] { return Call->Finished; })) return;
            Call->GivenUp = true;
            Call->HeldAt = Call->Where;
            std::function<void(bool)> done = std::move(Call->Done);
            const std::string where = Call->HeldAt;
            lock.unlock();
            Held(where);
            if (done) QueueInMainThread([done] { done(false); });
        }).detach();
    } catch (const std::system_error&) {
        // Unwatched, it is still told when it ends.
    }
}

void TFileDoor::Start(std::string_view Path, std::function<void()> Job,
                      std::function<void(bool Answered)> Done, int BoundMs) {
    std::shared_ptr<TCall> call = Enqueue(Path, std::move(Job), Done);
    if (!call) {
        if (Done) QueueInMainThread([Done] { Done(false); });
        return;
    }
    // Nobody waits for it: a thread of its own gives it up at the bound.
    Watch(call, std::chrono::steady_clock::now() + std::chrono::milliseconds(BoundMs));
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
