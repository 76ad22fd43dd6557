#pragma once

#include <functional>
#include <memory>
#include <string_view>

// A question about the file system asked for the window (is this a folder,
// may it be opened): the job runs on a door thread (TFileDoor::Start), the
// window waits one slice for it, and past the slice goes on serving input
// while the view says it is still looking; the answer is acted on when it
// comes. One question at a time: while one is open, the view asks no other
// (a second Enter is the same question). Cancelled or freed, the answer is
// dropped when it comes. GUI thread only.
class TDoorQuestion {
public:
    TDoorQuestion() = default;
    ~TDoorQuestion() { Cancel(); }
    TDoorQuestion(const TDoorQuestion&) = delete;
    TDoorQuestion& operator=(const TDoorQuestion&) = delete;

    // Runs Job for Path (absolute; the place the job waits on) on a door
    // thread; Then(Answered) runs once on the GUI thread when it ends:
    // Answered false when a call of it was held past the door's bound or it
    // never ran (its path leads onto a mount known not to answer). Job must
    // own everything it uses. True when Then has run already, within the
    // slice; false when the answer is still to come.
    bool Ask(std::string_view Path, std::function<void()> Job, std::function<void(bool Answered)> Then);
    // A question is open: its answer has not come.
    bool Open() const { return FOpen != nullptr; }
    // The open question's answer, when it comes, is dropped.
    void Cancel();

    // Questions asked and not answered in the whole process, cancelled ones
    // included until their job ends: for tests that wait for the window's
    // answers.
    static int Pending();

private:
    struct TState;
    std::shared_ptr<TState> FOpen;
};
