#pragma once

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/THeldMountGate.h"

#include <string>

// A folder that counts as a mount of its own, its every door job held at
// the door's gate until Answer: no FUSE, and no bound waited for. A case
// asserts that the window's call returned while the door still takes the
// mount as answering (Answering), which a call that waits for the door's
// judgement never does. Slow: a share whose calls answer, however late
// (THeldMountGate). When it goes it answers, and waits until the mount
// answers again.
class THeldFolder {
public:
    explicit THeldFolder(const std::string& Folder, bool Slow = false)
        : FMadeMount(Folder), FGate(Folder, 0, Slow) {}
    ~THeldFolder() {
        FGate.Answer();
        WaitServingFor([this] { return Answering(); }, 30000);
    }
    THeldFolder(const THeldFolder&) = delete;
    THeldFolder& operator=(const THeldFolder&) = delete;

    const std::string& Folder() const { return FGate.MountPoint(); }
    // Whether the door still takes the folder's mount as answering.
    bool Answering() const { return TFileDoor::Instance().Answering(Folder()); }
    void Answer() { FGate.Answer(); }
    // The door takes the folder as not answering from now on, as once a call
    // there is held past the bound: a job held at the gate past a short bound
    // of its own. Any thread.
    void Silence() {
        TFileDoor::Instance().RunBounded<int>(
            Folder(), [] { return 0; }, SilenceBoundMs);
    }
    static constexpr int SilenceBoundMs = 300;
    int Held() const { return FGate.Held(); }

private:
    // The folder is a mount point for the door for the holder's lifetime,
    // from before its gate is installed until after it is gone.
    struct TMadeMount {
        explicit TMadeMount(const std::string& Folder) {
            TFileDoor::Instance().SetGivenMountPoints({Folder});
        }
        ~TMadeMount() { TFileDoor::Instance().SetGivenMountPoints({}); }
    };
    TMadeMount FMadeMount;
    THeldMountGate FGate;
};
