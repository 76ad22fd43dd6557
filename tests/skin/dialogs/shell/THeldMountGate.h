#pragma once

#include "skin/dialogs/shell/TMountAnswers.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// Holds every call on one guarded mount at TMountAnswers' gate, as the
// kernel holds a call on a mount that stopped answering, until Answer.
// Installed while it lives; answers when it goes.
class THeldMountGate {
public:
    explicit THeldMountGate(std::string MountPoint) : FState(std::make_shared<TState>()) {
        FState->MountPoint = std::move(MountPoint);
        TMountAnswers::SetJobGate([state = FState](const std::string& AMount) {
            if (AMount != state->MountPoint) return;
            std::unique_lock<std::mutex> lock(state->Lock);
            ++state->Held;
            state->Changed.notify_all();
            state->Changed.wait(lock, [&] { return state->Answering; });
        });
    }
    ~THeldMountGate() {
        Answer();
        TMountAnswers::SetJobGate(nullptr);
    }
    THeldMountGate(const THeldMountGate&) = delete;
    THeldMountGate& operator=(const THeldMountGate&) = delete;

    // Lets every held call go on, and every later one through.
    void Answer() {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Answering = true;
        FState->Changed.notify_all();
    }
    // The calls that reached the gate so far.
    int Held() const {
        std::lock_guard<std::mutex> lock(FState->Lock);
        return FState->Held;
    }

private:
    struct TState {
        std::string MountPoint;
        mutable std::mutex Lock;
        std::condition_variable Changed;
        int Held = 0;           // guarded by Lock
        bool Answering = false; // guarded by Lock
    };
    std::shared_ptr<TState> FState;
};
