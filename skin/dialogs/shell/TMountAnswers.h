#pragma once

#include "platform/sys/TFileDoor.h"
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

// Which mounts answer, for the shell views. Every call a view makes goes
// through the door to the file system (TFileDoor), which waits a bounded
// time whatever the path and tells which mounts stopped answering. On top of
// it: a mount that can stop answering (MayStopAnswering: FUSE, network file
// systems, automounts) is a guarded mount, whose root a view never waits for
// even that long: it is probed and drawn once it answers. The mounts are the
// kernel's table (reading it never touches a mount) and the volumes the shell
// views were given. GUI thread only, except where said.
class TMountAnswers {
public:
    // How long the GUI thread waits for a call.
    static constexpr int AnswerMs = TFileDoor::AnswerMs;
    using TListenerId = uint64_t;

    // What a mount's root holds, by kind, as its probe found it.
    struct TRootContents {
        bool Folders = false;
        bool Files = false;
        bool HiddenFolders = false;
        bool HiddenFiles = false;
    };

    static TMountAnswers& Instance();

    // The mount point of the guarded mount holding Path (absolute) by its
    // text, empty when none holds it. Path is not touched, and its links are
    // not followed: a path where the links lead is asked of the door
    // (TFileDoor::Here), as the folder watches do.
    std::string GuardedMountOf(std::string_view Path);
    bool IsGuardedMountPoint(std::string_view Path) { return !Path.empty() && GuardedMountOf(Path) == Path; }
    // The guarded mount points, sorted; valid until the next call here.
    const std::vector<std::string>& GuardedMountPoints();

    // False while a call on the mount has been held past its bound.
    bool Answering(const std::string& MountPoint) const {
        return TFileDoor::Instance().Answering(MountPoint);
    }

    // Job, for Path, through the door (TFileDoor::Run).
    template <class T> std::optional<T> Run(std::string_view Path, std::function<T()> Job) {
        return TFileDoor::Instance().Run<T>(Path, std::move(Job));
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

private:
    struct TMount {
        bool Probing = false;
        std::optional<TRootContents> Root;
    };

    TMountAnswers();
    void ProbeAnswered(const std::string& MountPoint, std::optional<TRootContents> Contents);

    std::vector<std::string> FGivenMountPoints;
    std::vector<std::string> FGuarded;
    std::map<std::string, TMount> FMounts;
    TListenerSet<const std::string&> FListeners;
};
