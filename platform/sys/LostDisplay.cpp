#include "platform/sys/LostDisplay.h"

#include "platform/sys/RunWithin.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct TActions {
    std::mutex Lock;
    std::map<TLostDisplayActionId, std::function<void()>> List;
    TLostDisplayActionId Next = 1;
};

// Never destroyed: the display may go while static destructors run.
TActions& Actions() {
    static TActions& actions = *new TActions;
    return actions;
}

// Lock-free, so a signal handler may read it.
std::atomic<int> DisplayFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<bool> DroppedAtExit{false};
// An end at once has begun: the connection it drops is no loss of the
// display, which would end the process with a code of its own first.
std::atomic<bool> Ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void SayWhy(const char* AReason) {
    if (!AReason) return;
    static const char prefix[] = "duvavudezaruvove: ";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    n = write(STDERR_FILENO, AReason, strlen(AReason));
    n = write(STDERR_FILENO, "\n", 1);
}

} // namespace

TLostDisplayActionId AddLostDisplayAction(std::function<void()> AAction) {
    TActions& a = Actions();
    std::lock_guard lock(a.Lock);
    const TLostDisplayActionId id = a.Next++;
    a.List.emplace(id, std::move(AAction));
    return id;
}

void RemoveLostDisplayAction(TLostDisplayActionId AId) {
    TActions& a = Actions();
    std::lock_guard lock(a.Lock);
    a.List.erase(AId);
}

void SetDisplayConnection(int AFd) {
    DisplayFd = AFd;
}

bool DisplayConnectionIs(int AFd) {
    return DisplayFd.load() == AFd;
}

void DropDisplayConnection() {
    const int fd = DisplayFd.load();
    // Not closed: a thread may still poll it, and the number could be reused.
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

void DropDisplayConnectionAtExit() {
    DroppedAtExit = true;
    // Nothing should write to it any more; were something to, the write fails
    // instead of ending the process by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    DropDisplayConnection();
}

void EndOnLostDisplay() {
    if (DroppedAtExit || Ending)
        for (;;)
            pause();
    EndAtOnce(1, "the connection to the X display was lost");
}

void EndAtOnce(int AExitCode, const char* AReason) {
    TActions& a = Actions();
    // Several threads may find the display gone at once (SDL keeps a
    // connection of its own): the first one ends the process.
    static std::once_flag once;
    std::call_once(once, [&] {
        std::map<TLostDisplayActionId, std::function<void()>> list;
        {
            std::lock_guard lock(a.Lock);
            list = a.List;
        }
        RunWithin(
            [list] {
                for (auto& [id, action] : list)
                    if (action) action();
            },
            EndActionsMs);
        SayWhy(AReason);
        Ending = true;
        DropDisplayConnection();
        _exit(AExitCode);
    });
    // Another thread is ending the process.
    for (;;)
        pause();
}

void EndAtOnceFromSignal(int AExitCode, const char* AReason) {
    SayWhy(AReason);
    Ending = true;
    DropDisplayConnection();
    _exit(AExitCode);
}
