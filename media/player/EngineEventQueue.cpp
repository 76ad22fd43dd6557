#include "media/player/EngineEventQueue.h"

#include "media/player/TWakeup.h"

namespace {

// Never destroyed: the play thread may still wait on it while static
// destructors run at exit, and destroying a condition variable waits for
// its waiters.
TWakeup& Pushed() {
    static TWakeup& wakeup = *new TWakeup;
    return wakeup;
}

} // namespace

int PushEngineEvent(SDL_Event& AEvent) {
    const int r = sdl::SDL_PushEvent(&AEvent);
    Pushed().Notify();
    return r;
}

int WaitEngineEvent(SDL_Event& AEvent, bool APollInput) {
    for (;;) {
        const uint64_t seen = Pushed().Generation();
        // Also flushes what was drawn through SDL's display connection.
        sdl::SDL_PumpEvents();
        const int got = sdl::SDL_PeepEvents(&AEvent, 1, SDL_GETEVENT, SDL_ALLEVENTS);
        if (got != 0) return got > 0 ? 1 : 0;
        if (APollInput)
            Pushed().WaitChange(seen, std::chrono::milliseconds(10));
        else
            Pushed().WaitChange(seen);
    }
}
