/*
 * Tracks two things workers need while they outlive a stop: calls into the component that are
 * under way, and tasks let go. A TCall counts itself only while the owner is still set, so Detach,
 * which clears the owner first, waits on FCallsGone only for calls already inside. FLeftGone is
 * reset on each AddLeft and set when TakeLeft empties the list, which WaitLeftGone waits for.
 */
#include "media/task/TWorkerLink.h"

#include <algorithm>

#include "media/task/TFFmpeg.h"
#include "platform/sys/LeftThreads.h"
#include "platform/sys/MainThread.h"

TWorkerLink::TCall::TCall(TWorkerLink& ALink) : FLink(ALink) {
    std::lock_guard lock(ALink.FCallLock);
    FOwner = ALink.FOwner;
    // Only the first of overlapping calls resets the event; a call made after Detach holds a null
    // owner, is not counted, and its destructor returns at once.
    if (FOwner && ALink.FCalls++ == 0) ALink.FCallsGone.ResetEvent();
}

TWorkerLink::TCall::~TCall() {
    if (!FOwner) return;
    std::lock_guard lock(FLink.FCallLock);
    if (--FLink.FCalls == 0) FLink.FCallsGone.SetEvent();
}

void TWorkerLink::Detach() {
    {
        std::lock_guard lock(FCallLock);
        FOwner = nullptr;
    }
    WaitServing(FCallsGone, -1, 20);
}

void TWorkerLink::AddLeft(std::shared_ptr<TFFmpeg> ATask) {
    FLeft.push_back(std::move(ATask));
    NoteThreadLeft();
    FLeftGone.ResetEvent();
}

std::shared_ptr<TFFmpeg> TWorkerLink::TakeLeft(const TFFmpeg& ATask) {
    std::lock_guard lock(Lock);
    const auto it = std::find_if(FLeft.begin(), FLeft.end(),
                                 [&ATask](const std::shared_ptr<TFFmpeg>& t) { return t.get() == &ATask; });
    if (it == FLeft.end()) return nullptr;
    // The task is found by address and moved out, so the caller frees it after the lock is
    // released.
    std::shared_ptr<TFFmpeg> gone = std::move(*it);
    FLeft.erase(it);
    NoteLeftThreadEnded();
    if (FLeft.empty()) FLeftGone.SetEvent();
    return gone;
}

int TWorkerLink::LeftCount() const {
    std::lock_guard lock(Lock);
    return static_cast<int>(FLeft.size());
}

bool TWorkerLink::InputHeld(const std::string& AFileName) const {
    std::lock_guard lock(Lock);
    for (const std::shared_ptr<TFFmpeg>& task : FLeft)
        if (std::find(task->InputNames.begin(), task->InputNames.end(), AFileName) != task->InputNames.end())
            return true;
    return false;
}

bool TWorkerLink::WaitLeftGone(int ATimeoutMs) {
    return WaitServing(FLeftGone, ATimeoutMs, 20) == TWaitResult::wrSignaled;
}
