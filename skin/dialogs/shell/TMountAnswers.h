#pragma once

#include "skin/dialogs/shell/MountTable.h"
#include "skin/dialogs/shell/TListenerSet.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which mounts answer, for the GUI thread, which never waits on a mount
// without a bound. A mount that can stop answering (MayStopAnswering: FUSE,
// network file systems, automounts) is a guarded mount: the GUI thread
// touches it only through Run, on a thread of its own, waiting at most
// AnswerMs. A call that did not return in that time leaves its thread
// waiting in the kernel and marks its mount not answering: nothing touches
// that mount again, and every call on it fails at once, until the held call
// returns. The mounts are the kernel's table (reading it never touches a
// mount) and the volumes the shell views were given. GUI thread only,
// except where said.
class TMountAnswers {
public:
    // How long the GUI thread waits for a guarded mount.
    static constexpr int AnswerMs = 2000;
    using TListenerId = uint64_t;

    // What a mount's root holds, by kind, as its probe found it.
    struct TRootContents {
        bool Folders = false;
        bool Files = false;
        bool HiddenFolders = false;
        bool HiddenFiles = false;
    };

    static TMountAnswers& Instance();

    // The mount point of the guarded mount holding Path (absolute), empty when
    // none holds it. Path is not touched.
    std::string GuardedMountOf(std::string_view Path);
    bool IsGuardedMountPoint(std::string_view Path) { return !Path.empty() && GuardedMountOf(Path) == Path; }
    // The guarded mount points, sorted; valid until the next call here.
    const std::vector<std::string>& GuardedMountPoints();

    // False while a call on the guarded mount has been held past AnswerMs.
    bool Answering(const std::string& MountPoint) const;

    // Job, for Path: run here when no guarded mount holds Path or off the GUI
    // thread; else on a thread of its own, waited for AnswerMs at most.
    // Nullopt when it did not run or did not return in time (the mount is
    // then not answering): Job must own everything it uses.
    template <class T> std::optional<T> Run(std::string_view Path, std::function<T()> Job) {
        auto result = std::make_shared<std::optional<T>>();
        if (!RunJob(Path, [result, Job = std::move(Job)] { *result = Job(); })) return std::nullopt;
        return std::move(*result);
    }

    // The root of a guarded mount, known once a probe has listed it; else
    // nullopt, and a probe starts on a thread of its own (one at a time per
    // mount, none while it is not answering). Nothing waits for it: the
    // listeners are told when it answers or is late.
    std::optional<TRootContents> Root(const std::string& MountPoint);
    // Forgets what the root held, so that the next Root probes it again (a
    // view refreshed by the user).
    void ForgetRoot(const std::string& MountPoint);

    // OnChange(MountPoint) runs on the GUI thread when a guarded mount's
    // state changes: its root became known, it stopped or started answering.
    TListenerId Listen(std::function<void(const std::string& MountPoint)> OnChange);
    void Unlisten(TListenerId Id);

    // The volumes the shell views show (a test's are no real mounts): those
    // of a type that may stop answering are guarded too.
    void SetGivenVolumes(const std::vector<TVolume>& Volumes);

    // For tests: every job of a guarded mount passes Gate on its own thread
    // before it touches the mount, so a test holds it there as the kernel
    // would (nullptr: none). Any thread.
    static void SetJobGate(std::function<void(const std::string& MountPoint)> Gate);

private:
    struct TMount {
        int Held = 0; // calls given up on that have not returned yet
        bool Probing = false;
        std::optional<TRootContents> Root;
    };
    struct TJob;

    TMountAnswers() = default;
    bool RunJob(std::string_view Path, std::function<void()> Job);
    // Work on a thread of its own; After(Late) runs there once it returns,
    // Late when its waiter gave it up. Null when no thread can be made.
    static std::shared_ptr<TJob> StartJob(const std::string& MountPoint, std::function<void()> Work,
                                          std::function<void(bool Late)> After);
    void Late(const std::string& MountPoint);
    void Returned(const std::string& MountPoint);
    void ProbeAnswered(const std::string& MountPoint, std::optional<TRootContents> Contents, bool WasLate);
    void RefreshTable();

    int FTableFd = -1;
    std::vector<TMountEntry> FKernelMounts;
    std::vector<std::string> FGivenMountPoints;
    std::vector<std::string> FGuarded;
    std::map<std::string, TMount> FMounts;
    TListenerSet<const std::string&> FListeners;
};
