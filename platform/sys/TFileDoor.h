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
#include <vector>

// The one door through which the window reaches the file system.
//
// Any stat, listing, open, read, rename or write may wait in the kernel for
// as long as the mount under its path hangs (a share whose server went away,
// a FUSE mount that stopped answering), past every signal; and which mount a
// path reaches is not known from its text: a link, a chain of links, a link
// to a mount's parent, "//" or ".." lead onto a mount no spelling shows. So
// every call made for the window runs here, on a door thread, and the caller
// waits a bounded time for it, whatever the path.
//
// Before a job runs, its door thread follows the path's links (readlink, a
// folder at a time, never into a mount point) to the mount the path lands
// on. A job still running at its bound is left in the kernel and makes the
// mount it was in silent: a later call whose path leads onto a silent mount
// fails at once without touching it, until every held call there returns.
// A job that touches further paths that may lie elsewhere (a listing's links
// and mount points) visits them (Visit), so that a hold there silences the
// right mount.
//
// Any thread; the listeners are told on the GUI thread.
class TFileDoor {
public:
    // How long the window waits for one call.
    static constexpr int AnswerMs = 2000;
    // Door threads at most, held ones included; past it a call fails at once.
    static constexpr int MaxThreads = 64;
    // How long an idle door thread waits for the next call before it ends.
    static constexpr int IdleMs = 250;
    using TListenerId = uint64_t;

    static TFileDoor& Instance();

    // Job, for Path (absolute; empty when it touches no path): on the GUI
    // thread it runs on a door thread, waited for BoundMs at most; on any
    // other thread, or inside a door job, it runs here (a worker may wait).
    // Nullopt when Path leads onto a silent mount, when no thread can be
    // had, or when the job did not end in time: Job must own everything it
    // uses. An exception Job throws in time is thrown here.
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
    // still taken as held if it has not ended by BoundMs.
    template <class T>
    std::optional<T> RunBoundedUnless(std::string_view Path, std::function<T()> Job,
                                      const std::function<bool()>& GiveUp, int BoundMs = AnswerMs) {
        return Through<T>(Path, std::move(Job), BoundMs, true, &GiveUp);
    }
    static constexpr int GiveUpSliceMs = 10;
    // Job on a door thread; nobody waits. Done(Answered) runs once on the
    // GUI thread: true when the job ended within BoundMs, false at the bound
    // or when it never ran (a silent mount, no thread).
    void Start(std::string_view Path, std::function<void()> Job, std::function<void(bool Answered)> Done,
               int BoundMs = AnswerMs);

    // Inside a door job: Touch runs with Path (absolute) as the place the
    // job waits on, links followed; false, not running Touch, when Path
    // leads onto a silent mount. Elsewhere it just runs Touch.
    static bool Visit(std::string_view Path, const std::function<void()>& Touch);
    // Inside a door job: the path it was given with its links followed, as
    // far as they exist. Empty elsewhere.
    static std::string Here();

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
    // starts answering.
    TListenerId Listen(std::function<void(const std::string& MountPoint)> OnChange);
    void Unlisten(TListenerId Id);

    // For tests: every job passes Gate on its door thread, with the mount it
    // is about to touch, before it touches it, so a test holds it there as
    // the kernel would (nullptr: none).
    static void SetJobGate(std::function<void(const std::string& MountPoint)> Gate);

private:
    struct TCall;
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
    // Gives Call up at Deadline unless it has ended by then, on a thread of
    // its own: nobody waits for it.
    void Watch(const std::shared_ptr<TCall>& Call, std::chrono::steady_clock::time_point Deadline);
    std::shared_ptr<TCall> Enqueue(std::string_view Path, std::function<void()> Job,
                                   std::function<void(bool Answered)> Done = nullptr);
    void ServeCalls();
    void Serve(const std::shared_ptr<TCall>& Call);
    bool Locate(TCall& Call, std::string_view Path, std::string& Resolved);
    void Held(const std::string& MountPoint);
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
    std::vector<TMountEntry> FKernelMounts;
    std::vector<std::string> FGivenMountPoints;
    std::map<std::string, int> FHeld; // mount point -> calls held past their bound
    std::map<TListenerId, std::function<void(const std::string&)>> FListeners;
    TListenerId FNextListener = 1;
};
