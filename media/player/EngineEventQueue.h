#pragma once

#include "media/AVBindings.h"

// SDL's event queue, waited on without polling. SDL 1.2's own wait looks at
// the queue every 10 ms; here the play thread sleeps until an event is
// pushed through PushEngineEvent, which every sender of the process uses
// (SDL has one queue per process).

// SDL_PushEvent (a full queue drops the event: -1), then wakes the waiter.
// Any thread.
int PushEngineEvent(SDL_Event& AEvent);

// Play thread: 1 with the next event, 0 when SDL's queue has gone (SDL shut
// down). With APollInput SDL's own input is also looked at every 10 ms, for
// a window of SDL's own; a window SDL borrows, or no window, gets none.
int WaitEngineEvent(SDL_Event& AEvent, bool APollInput);
