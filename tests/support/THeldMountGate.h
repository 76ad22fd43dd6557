#pragma once

#include "platform/sys/TFileDoor.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// Holds door jobs on one mount at the door's gate (TFileDoor::SetJobGate),
// as the kernel holds a call on a mount that stopped answering, until
// Answer. The first Let jobs pass (a command answers, then what it reads
// again is held). Slow: each held job says progress meanwhile, as on a
// share whose every call answers, however late: the door never judges it.
// Installed while it lives; answers when it goes.
class THeldMountGate {
public:
    explicit THeldMountGate(std::string MountPoint, int Let = 0, bool Slow = false)
        : FState(std::make_shared<TState>()) {
        FState->MountPoint = std::move(MountPoint);
        FState->Let = Let;
        TFileDoor::SetJobGate([state = FState, Slow](const std::string& AMount) {
            if (AMount != state->MountPoint) return;
            std::unique_lock<std::mutex> lock(state->Lock);
            if (state->Let > 0) {
                --state->Let;
                return;
            }
            ++state->Held;
            state->Changed.notify_all();
            while (!state->Answering) {
                if (!Slow) {
                    state->Changed.wait(lock);
                    continue;
                }
                state->Changed.wait_for(lock, std::chrono::milliseconds(100));
                TFileDoor::Progress();
            }
        });
    }
    ~THeldMountGate() {
        Answer();
        TFileDoor::SetJobGate(nullptr);
    }
    THeldMountGate(const THeldMountGate&) = delete;
    THeldMountGate& operator=(const THeldMountGate&) = delete;

    const std::string& MountPoint() const { return FState->MountPoint; }
    // Lets every held job go on, and every later one through.
    void Answer() {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Answering = true;
        FState->Changed.notify_all();
    }
    // The jobs held at the gate so far.
    int Held() const {
        std::lock_guard<std::mutex> lock(FState->Lock);
        return FState->Held;
    }

private:
    struct TState {
        std::string MountPoint;
        mutable std::mutex Lock;
        std::condition_variable Changed;
        int Let = 0;            // guarded by Lock
        int Held = 0;           // guarded by Lock
        bool Answering = false; // guarded by Lock
    };
    std::shared_ptr<TState> FState;
};
