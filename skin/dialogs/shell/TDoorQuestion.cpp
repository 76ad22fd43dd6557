/*
 * Ask drops any open question, then shares one state between the owner's FOpen and the door's
 * completion handler, and waits one slice; Cancel only cuts the state's link to its owner, so a
 * late answer finds no owner and is dropped. PendingQuestions counts the jobs not yet ended,
 * cancelled ones included.
 */
#include "skin/dialogs/shell/TDoorQuestion.h"

#include "platform/sys/TFileDoor.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<int> PendingQuestions{0};

} // namespace

struct TDoorQuestion::TState {
    TDoorQuestion* Owner = nullptr; // null once cancelled or answered
    std::function<void(bool)> Then;
    bool Answered = false; // the answer came
};

bool TDoorQuestion::Ask(std::string_view Path, std::function<void()> Job,
                        std::function<void(bool Answered)> Then) {
    Cancel();
    auto state = std::make_shared<TState>();
    state->Owner = this;
    state->Then = std::move(Then);
    FOpen = state;
    ++PendingQuestions;
    TFileDoor::TStarted started = TFileDoor::Instance().Start(Path, std::move(Job), [state](bool Answered) {
        --PendingQuestions;
        state->Answered = true;
        // Clearing Owner makes Then run at most once, and a cancelled question stops here.
        TDoorQuestion* owner = std::exchange(state->Owner, nullptr);
        if (!owner) return;
        owner->FOpen.reset();
        // Moved out first: the handler may free the owner.
        std::function<void(bool)> then = std::move(state->Then);
        if (then) then(Answered);
    });
    started.Wait(TFileDoor::SliceMs);
    return state->Answered;
}

void TDoorQuestion::Cancel() {
    if (!FOpen) return;
    FOpen->Owner = nullptr;
    FOpen->Then = nullptr;
    FOpen.reset();
}

int TDoorQuestion::Pending() {
    return PendingQuestions.load();
}
