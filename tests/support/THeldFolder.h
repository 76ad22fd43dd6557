#pragma once

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// A folder that counts as a mount of its own whose every door job is held
// at the door's gate (TFileDoor::SetJobGate), as the kernel holds a call on
// a mount that stopped answering, until Answer: no FUSE, and no bound
// waited for. A case asserts that the window's call returned while the door
// still takes the mount as answering (Answering), which a call that waits
// for the door's judgement never does. Installed while it lives; answers,
// and waits until the mount answers again, when it goes.
class THeldFolder {
public:
    explicit THeldFolder(std::string Folder) : FState(std::make_shared<TState>()) {
        FState->Folder = std::move(Folder);
        TFileDoor::Instance().SetGivenMountPoints({FState->Folder});
        TFileDoor::SetJobGate([state = FState](const std::string& AMount) {
            if (AMount != state->Folder) return;
            std::unique_lock<std::mutex> lock(state->Lock);
            ++state->Held;
            state->Changed.wait(lock, [&] { return state->Answering; });
        });
    }
    ~THeldFolder() {
        Answer();
        WaitServingFor([this] { return Answering(); }, 30000);
        TFileDoor::SetJobGate(nullptr);
        TFileDoor::Instance().SetGivenMountPoints({});
    }
    THeldFolder(const THeldFolder&) = delete;
    THeldFolder& operator=(const THeldFolder&) = delete;

    const std::string& Folder() const { return FState->Folder; }
    // Whether the door still takes the folder's mount as answering.
    bool Answering() const { return TFileDoor::Instance().Answering(FState->Folder); }
    // Lets every held job go on, and every later one through.
    void Answer() {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Answering = true;
        FState->Changed.notify_all();
    }
    // The jobs that reached the gate so far.
    int Held() const {
        std::lock_guard<std::mutex> lock(FState->Lock);
        return FState->Held;
    }

private:
    struct TState {
        std::string Folder;
        mutable std::mutex Lock;
        std::condition_variable Changed;
        int Held = 0;           // guarded by Lock
        bool Answering = false; // guarded by Lock
    };
    std::shared_ptr<TState> FState;
};
