#pragma once

#include "platform/sys/TFileDoor.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// Holds the first door job given Path (TFileDoor::Here) at the door's gate
// until Let, as a share slow on that one question does; every other job
// passes. Installed while it lives; lets the job go when it goes.
class THeldDoorJob {
public:
    explicit THeldDoorJob(std::string Path) : FState(std::make_shared<TState>()) {
        TFileDoor::SetJobGate([state = FState, Path = std::move(Path)](const std::string&) {
            if (TFileDoor::Here() != Path) return;
            std::unique_lock<std::mutex> lock(state->Lock);
            if (state->Taken) return;
            state->Taken = true;
            state->Changed.wait(lock, [&] { return state->Let; });
        });
    }
    ~THeldDoorJob() {
        Let();
        TFileDoor::SetJobGate(nullptr);
    }
    THeldDoorJob(const THeldDoorJob&) = delete;
    THeldDoorJob& operator=(const THeldDoorJob&) = delete;

    void Let() {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Let = true;
        FState->Changed.notify_all();
    }
    // The job has reached the gate.
    bool Taken() const {
        std::lock_guard<std::mutex> lock(FState->Lock);
        return FState->Taken;
    }

private:
    struct TState {
        std::mutex Lock;
        std::condition_variable Changed;
        bool Taken = false, Let = false; // guarded by Lock
    };
    std::shared_ptr<TState> FState;
};
