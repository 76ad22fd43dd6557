#pragma once

#include "platform/sys/MountEntries.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one door through which the window reaches the file system.
//
// Any stat, listing, open, read, rename or write may wait in the kernel for
// as long as the mount under its path hangs (a share whose server went away,
// a FUSE mount that stopped answering), past every signal; and which mount a
// path reaches is not known from its text: a link, a chain of links, a link
// to a mount's parent, "//" or ".." lead onto a mount no spelling shows. So
// every call made for the window runs here, on a door thread, and whoever
// waits for it waits only while it makes progress.
//
// Before a job runs, its door thread follows the path's links (readlink, a
// folder at a time, never into a mount point) to the mount the path lands
// on. Slow is not dead: a job is judged by each file-system request it
// makes, never by its total time. A request is held when it has not
// returned and its door thread has not run at all for AnswerMs: a call
// waiting on a share sleeps in the kernel until each answer wakes it (an
// open that looks its name up first is woken twice), so a share that
// answers late wakes it now and then and a dead one never does; a thread
// that works uses processor time. The job marks each call's return
// (Progress) and says where it is about to wait (Visit, for a path that may
// lie on another mount). Only a held file-system request gives the job up,
// leaves it in the kernel and makes the mount it was declared at silent: a
// later call whose path leads onto a silent mount fails at once without
// touching it, until every held call there returns. What the thread sleeps
// in is the kernel's word (ThreadWait.h): a wait that is no file-system
// request (a lock another program holds, a FIFO or pipe, a device, another
// thread, a sleep), or one the kernel does not describe (a sandbox that
// hides what it says), is no verdict on any mount: a job asleep on one for
// the whole
// bound is given up for its waiter, no mount charged, and when that wait
// ends its place is told to the listeners, so that what gave up tries
// again. A job waiting in the door's queue is not judged at all: the door
// starts a thread for each job no idle one takes, up to MaxThreads, so a
// burst is served side by side, and one thread judges every started job. A
// listing of 300,000 files, a folder of 20,000 links, a busy disk
// or a share that answers each request after a few seconds runs to its end,
// however long that takes.
//
// Any thread; the listeners are told on the GUI thread.
class TFileDoor {
    struct TCall;

public:
    // How long a call may go without an answer (its thread not woken)
    // before its mount is taken as not answering. A dead share and a slow
    // one look alike until then, so it is well past one answer of the
    // slowest share that still works: a NAS over a poor wireless link or a
    // busy server answering each request after 2.5 s, with a loaded
    // machine's own delay on top; a laptop's disk spins up within it. A
    // disk slower to spin up reads as not answering until its call returns,
    // and then answers again by itself. A mount that never answers costs a
    // caller that waits this long once, and nothing after.
    static constexpr int AnswerMs = 6000;
    // The slice a caller on the GUI thread waits for a started job before it
    // goes on and shows that it is still reading (TStarted::Wait).
    static constexpr int SliceMs = 80;
    // Door threads at most, held ones included: a burst past it waits in the
    // queue for a thread, and that wait is never counted against a mount.
    static constexpr int MaxThreads = 512;
    // Threads of the door's own beside the door threads: the one that
    // judges every started job nobody waits for. A burst of jobs takes no
    // thread beyond MaxThreads + JudgeThreads.
    static constexpr int JudgeThreads = 1;
    // How long an idle door thread (or the judge) waits for the next call
    // before it ends.
    static constexpr int IdleMs = 250;
    using TListenerId = uint64_t;

    static TFileDoor& Instance();

    // Job, for Path (absolute; empty when it touches no path): on the GUI
    // thread it runs on a door thread, waited for until it ends or one of
    // its calls is held past BoundMs; on any other thread, or inside a door
    // job, it runs here (a worker may wait). Nullopt when Path leads onto a
    // silent mount, when no thread can be had, or when the job was given up
    // (a call of it held, or asleep on what is no file-system request, for
    // BoundMs): Job must own everything it uses. An exception Job throws is
    // thrown here.
    template <class T>
    std::optional<T> Run(std::string_view Path, std::function<T()> Job, int BoundMs = AnswerMs) {
        return Through<T>(Path, std::move(Job), BoundMs, false);
    }
    // As Run, but on a door thread from any thread: a reader that must not
    // wait on a mount without a bound (the preview's).
    template <class T>
    std::optional<T> RunBounded(std::string_view Path, std::function<T()> Job, int BoundMs = AnswerMs) {
        return Through<T>(Path, std::move(Job), BoundMs, true);
    }
    // As RunBounded, and the wait also ends, within GiveUpSliceMs, once
    // GiveUp (asked on the waiting thread) turns true: a reader told to stop
    // goes at once. The job is then left to end on its own, and its mount is
    // still taken as held if one of its calls is held past BoundMs.
    template <class T>
    std::optional<T> RunBoundedUnless(std::string_view Path, std::function<T()> Job,
                                      const std::function<bool()>& GiveUp, int BoundMs = AnswerMs) {
        return Through<T>(Path, std::move(Job), BoundMs, true, &GiveUp);
    }
    static constexpr int GiveUpSliceMs = 10;

    // A job Start handed to a door thread.
    class TStarted {
    public:
        TStarted() = default;
        // On the GUI thread: waits up to Ms (never past a call held beyond
        // its bound) for the job; true once its Done has run, here if the
        // job ended meanwhile. A caller waits a slice (SliceMs) so that a
        // quick answer shows at once, then goes on and lets Done come.
        // Elsewhere it only waits, and Done still comes through the queue.
        bool Wait(int Ms = SliceMs);
        // The job has ended or was given up.
        bool Ended() const;

    private:
        friend class TFileDoor;
        explicit TStarted(std::shared_ptr<TCall> Call) : FCall(std::move(Call)) {}
        std::shared_ptr<TCall> FCall;
    };
    // Job on a door thread; nobody waits unless it asks (TStarted::Wait).
    // Done(Answered) runs once on the GUI thread: true when the job ended
    // without being given up, false once it was (a call held past BoundMs,
    // or asleep as long on what is no file-system request) or when it never
    // ran (a silent mount, no thread). A long job tells the window as
    // it goes by queueing calls of its own (QueueInMainThread): a listing is
    // streamed in batches that way. Done comes before the listeners hear of
    // what it was given up on or found silent (its mount answering again,
    // its wait ended), so a waiter that asks again when it hears of a mount
    // after Done(false) never misses that news.
    TStarted Start(std::string_view Path, std::function<void()> Job, std::function<void(bool Answered)> Done,
                   int BoundMs = AnswerMs);

    // Inside a door job: the call the job waited on has returned and the
    // next begins now, so the bound counts afresh (a listing says it after
    // each entry it looks at). Cheap: a store to memory. False once the job
    // was given up (nobody waits for its answer: a loop may end); a held
    // call's return makes its mount answer again here, before the job ends.
    // Elsewhere it does nothing and says true.
    static bool Progress();
    // Inside a door job: Touch runs with Path (absolute) as the place the
    // job waits on, links followed, as one call of its own; false, not
    // running Touch, when Path leads onto a silent mount or the job was
    // given up. Elsewhere it just runs Touch.
    static bool Visit(std::string_view Path, const std::function<void()>& Touch);
    // Inside a door job: the path it was given with its links followed, as
    // far as they exist. Empty elsewhere.
    static std::string Here();
    // Inside a door job, or a visit of it: a descriptor (O_PATH, opened for
    // no reading) of what Path leads to, where the door's walk of exactly
    // Path for that job or visit found it; -1 otherwise (elsewhere, another
    // path, a walk that ended on what is missing or on a mount point, a
    // file of a disk of the kernel's own, whose looks cost no request). A
    // call made from it (fstat, an open of /proc/self/fd/N) asks no share
    // to look the path up once more. The door's: valid until the job or
    // visit ends, never closed by the caller.
    static int Landed(std::string_view Path);

    // Inside a door job, while one lives: the job waits on what is no
    // file-system request and knows it (another thread, a lock it retries
    // within a bound of its own), however long: the door judges nothing by
    // it, and the bound counts afresh once it ends. Elsewhere nothing.
    class TNotARequest {
    public:
        TNotARequest();
        ~TNotARequest();
        TNotARequest(const TNotARequest&) = delete;
        TNotARequest& operator=(const TNotARequest&) = delete;

    private:
        TCall* FCall;
    };
    // Inside a door job, while one lives: the job's wait stands for a
    // file-system request at the mount it is at, as a mount that stopped
    // answering holds one in the kernel (the tests' gate, a test's held
    // call). Elsewhere nothing.
    class TStandInRequest {
    public:
        TStandInRequest();
        ~TStandInRequest();
        TStandInRequest(const TStandInRequest&) = delete;
        TStandInRequest& operator=(const TStandInRequest&) = delete;

    private:
        TCall* FCall;
    };

    // The mount point holding Path by its text (links not followed; never
    // touches it), "/" at the least.
    std::string MountOf(std::string_view Path);
    bool IsMountPoint(std::string_view Path);
    // The mount points right inside Folder, by its text (none touched),
    // sorted: the entries a listing of Folder must not look at.
    std::vector<std::string> MountPointsIn(std::string_view Folder);
    // The kernel's mount table as it stands.
    std::vector<TMountEntry> KernelMounts();
    // False while a call on the mount at MountPoint is held past its bound.
    bool Answering(const std::string& MountPoint);
    // The mount points not answering now, sorted.
    std::vector<std::string> SilentMounts();

    // Reads the kernel's mount table afresh at the next call: for a process
    // that moved into a mount namespace of its own (the table once opened
    // shows the namespace it was opened in).
    void ReopenMountTable();

    // Folders that count as mount points beside the kernel's (the volumes a
    // view was given; a test's are no real mounts).
    void SetGivenMountPoints(std::vector<std::string> MountPoints);

    // OnChange(MountPoint) runs on the GUI thread when a mount stops or
    // starts answering, and when a job given up there on a wait that was no
    // file-system request ended it (the mount answered throughout).
    TListenerId Listen(std::function<void(const std::string& MountPoint)> OnChange);
    void Unlisten(TListenerId Id);

    // For tests: every job passes Gate on its door thread, with the mount it
    // is about to touch, before it touches it, so a test holds it there as
    // the kernel would: a wait in Gate stands for a file-system request
    // (nullptr: none).
    static void SetJobGate(std::function<void(const std::string& MountPoint)> Gate);
    // For tests: the judge of started jobs, on its own thread, passes Gate once
    // it has given the job up, holding no lock, as a judge the scheduler
    // puts off there would (nullptr: none).
    static void SetGiveUpGate(std::function<void()> Gate);

private:
    enum class TVerdict { Ended, Held, Waiting };
    TFileDoor() = default;

    template <class T>
    std::optional<T> Through(std::string_view Path, std::function<T()> Job, int BoundMs, bool Always,
                             const std::function<bool()>* GiveUp = nullptr) {
        auto result = std::make_shared<std::optional<T>>();
        if (!RunJob(
                Path, [result, Job = std::move(Job)] { *result = Job(); }, BoundMs, Always, GiveUp))
            return std::nullopt;
        return std::move(*result);
    }
    bool RunJob(std::string_view Path, std::function<void()> Job, int BoundMs, bool Always,
                const std::function<bool()>* GiveUp);
    // Under Call's lock (Lock): waits until Call ends, it has been given up
    // (here unless that was done before: one of its file-system requests
    // held past its bound, or its thread asleep as long on what is no
    // request), or Until. A job still in the queue is not judged.
    TVerdict Judge(TCall& Call, std::unique_lock<std::mutex>& Lock,
                   std::chrono::steady_clock::time_point Until);
    // One look of Judge's, waiting for nothing: Waiting with Next, the
    // time of the next look, or the verdict.
    TVerdict Look(TCall& Call, std::unique_lock<std::mutex>& Lock,
                  std::chrono::steady_clock::time_point& Next);
    // Has Call judged until it ends or is given up: nobody waits for it.
    // One thread judges every such call, however many there are.
    void Watch(const std::shared_ptr<TCall>& Call);
    // The judge's thread: looks at each watched call in turn, at least
    // every LookMs.
    void JudgeWatched();
    // Whether Call's door thread has run since the last look (its processor
    // time moved: the kernel woke it, or it works); Unknown at the first
    // look. Under Call's lock.
    enum class TStir { Unknown, Ran, Still };
    static TStir Stirred(TCall& Call);
    // How the judge takes what Call's door thread is asleep in. Under
    // Call's lock.
    enum class TWaitKind {
        Request,   // a file-system request
        NoRequest, // a lock, a pipe, another thread, a sleep, or a wait not described
        Unjudged   // running, or a wait the job declared no request
    };
    static TWaitKind KindOfWait(TCall& Call);
    // Under Call's lock: gives Call up, counted held at its mount when
    // Request, else charging none; tells the listeners when the mount
    // turned silent, then its Done, before its return can tell anything.
    void GiveUp(TCall& Call, std::unique_lock<std::mutex>& Lock, bool Request);
    // How often a judge looks at a waiting call's thread.
    static constexpr int LookMs = 200;
    // Runs Call's Done unless it ran before; on the GUI thread. Then the
    // mounts it found silent that answer by now are told again: their news
    // may have come first.
    static void TellDone(const std::shared_ptr<TCall>& Call);
    // Notes that Call's path or visit led onto MountPoint while it was
    // silent; false. On its door thread.
    static bool MetSilent(TCall& Call, const std::string& MountPoint);
    // Releases the mount Call was held at, once its held call returned (or
    // tells its place, given up on a wait that was no request).
    void Resume(TCall& Call);
    std::shared_ptr<TCall> Enqueue(std::string_view Path, std::function<void()> Job,
                                   std::function<void(bool Answered)> Done, int BoundMs);
    void ServeCalls();
    void Serve(const std::shared_ptr<TCall>& Call);
    // An O_PATH descriptor, closed with it.
    struct TPathFd {
        int Fd = -1;
        TPathFd() = default;
        explicit TPathFd(int AFd) : Fd(AFd) {}
        TPathFd(TPathFd&& Other) noexcept : Fd(std::exchange(Other.Fd, -1)) {}
        TPathFd& operator=(TPathFd&& Other) noexcept {
            if (this != &Other) {
                Reset();
                Fd = std::exchange(Other.Fd, -1);
            }
            return *this;
        }
        ~TPathFd() { Reset(); }
        void Reset();
    };
    bool Locate(TCall& Call, std::string_view Path, std::string& Resolved, TPathFd& Landed);
    void Returned(const std::string& MountPoint);
    void Tell(const std::string& MountPoint);
    // Under FLock.
    void RefreshTable();
    std::string MountOfLocked(std::string_view Path);
    bool SilentLocked(const std::string& MountPoint) const;

    // The job the calling door thread serves; null on any other thread.
    static thread_local TCall* tCall;

    // Guards everything below.
    std::mutex FLock;
    std::condition_variable FWork;
    std::deque<std::shared_ptr<TCall>> FQueue;
    int FThreads = 0; // door threads alive, held ones included
    int FIdle = 0;    // of those, waiting for a call
    int FTableFd = -1;
    std::vector<std::string> FMountPoints; // the kernel's and the given, sorted
    // Of the kernel's, those served from outside it (MayStopAnswering), sorted.
    std::vector<std::string> FServedOutside;
    std::vector<TMountEntry> FKernelMounts;
    std::vector<std::string> FGivenMountPoints;
    std::map<std::string, int> FHeld; // mount point -> calls held past their bound
    std::map<TListenerId, std::function<void(const std::string&)>> FListeners;
    TListenerId FNextListener = 1;

    // Guards the watched calls and the judge's state; taken after FLock
    // where both are (fork), never before.
    std::mutex FWatchLock;
    std::condition_variable FWatchWork;
    std::vector<std::shared_ptr<TCall>> FWatched;
    bool FJudging = false; // the judge's thread runs
};
