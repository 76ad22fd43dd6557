#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/TCriticalSection.h"
#include "platform/sys/TEvent.h"

class TCustomZorvexion;
class TFFmpeg;

// What the workers of a task component reach it through: its run lock, the
// tasks a stop let go, and the component itself while it lives. The
// component and the events of every task's engine hold it, so a worker let
// go that outlives the component (it may wait in the kernel for as long as a
// file does not answer) touches only this and its own task when it goes on.
class TWorkerLink {
public:
    explicit TWorkerLink(TCustomZorvexion& AOwner) : FOwner(&AOwner) {}
    TWorkerLink(const TWorkerLink&) = delete;
    TWorkerLink& operator=(const TWorkerLink&) = delete;

    // The component's run lock (see TCustomZorvexion); it guards the tasks
    // let go too.
    mutable TCriticalSection Lock;

    // A call of a worker into the component, which stays for the call; false
    // once the component is going (Detach).
    class TCall {
    public:
        explicit TCall(TWorkerLink& ALink);
        ~TCall();
        TCall(const TCall&) = delete;
        TCall& operator=(const TCall&) = delete;
        explicit operator bool() const { return FOwner != nullptr; }
        TCustomZorvexion* operator->() const { return FOwner; }

    private:
        TWorkerLink& FLink;
        TCustomZorvexion* FOwner;
    };

    // The component is going: no worker calls into it from now on. Waits
    // (serving the GUI thread, where a worker's report may wait) for the
    // calls under way, which a task let go cuts short.
    void Detach();

    // Under Lock: keeps a task let go for its worker, counted among the
    // threads left (LeftThreads.h).
    void AddLeft(std::shared_ptr<TFFmpeg> ATask);
    // The worker of a task let go has ended: takes the task out, handing it
    // to that worker to free outside the lock (null for a task not let go).
    std::shared_ptr<TFFmpeg> TakeLeft(const TFFmpeg& ATask);
    int LeftCount() const;
    // Whether the worker of a task let go, not ended yet, has that input.
    bool InputHeld(const std::string& AFileName) const;
    // Waits up to ATimeoutMs (serving the GUI thread) for every worker let go
    // to end; true when none is left.
    bool WaitLeftGone(int ATimeoutMs);

private:
    std::mutex FCallLock;
    TCustomZorvexion* FOwner; // null once detached; under FCallLock
    int FCalls = 0;           // under FCallLock
    TEvent FCallsGone{true, true};

    // Under Lock. FLeftGone is set while the list is empty.
    std::vector<std::shared_ptr<TFFmpeg>> FLeft;
    TEvent FLeftGone{true, true};
};
