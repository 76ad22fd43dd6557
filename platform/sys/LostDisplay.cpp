#include "platform/sys/LostDisplay.h"

#include <map>
#include <mutex>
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

void EndOnLostDisplay() {
    EndAtOnce(1);
}

void EndAtOnce(int AExitCode) {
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
        for (auto& [id, action] : list)
            if (action) action();
        _exit(AExitCode);
    });
    // Another thread is ending the process.
    for (;;)
        pause();
}
