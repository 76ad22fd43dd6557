// The queue and the loop: send, post, get, peek, dispatch, wait, quit, hooks.

#include "platform/win/WinInternal.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/WatchedFd.h"

#include <algorithm>
#include <atomic>

#include <poll.h>

// Owns the process-wide message queue and the loop that drains it. Posted messages, raw input and
// the quit request sit in the window-system instance under FQueueLock, so PostMessage and
// PostQuitMessage can be called from any thread and then wake the loop. PeekMessage serves, in
// order: posted messages, then the quit request, then raw input, then paints, then timers.
// GetMessage waits in WaitMessage between peeks, and the loops run hooks before they translate and
// dispatch. InitWindowSystem replaces any existing instance and installs a pump hook, plus a
// press-held hook that reports whether a button or key press still waits in the raw input queue.
void InitWindowSystem(std::unique_ptr<TWindowBackend> backend) {
    if (WSOrNull()) DoneWindowSystem();
    SetGuiThread();
    TDesktopServices* desktop = backend->Desktop();
    SetWindowSystemInstance(new TWindowSystem(std::move(backend)));
    if (desktop) SetDesktopServices(desktop);
    SetMessagePumpHook([](bool holdInput) { PumpPendingMessages(holdInput); });
    SetPressHeldHook([] {
        auto& ws = WS();
        std::lock_guard lock(ws.FQueueLock);
        return std::any_of(ws.FInput.begin(), ws.FInput.end(), [](const TRawInput& in) {
            return in.Kind == TRawInputKind::riButtonDown || in.Kind == TRawInputKind::riKeyDown;
        });
    });
}

void DoneWindowSystem() {
    auto* ws = WSOrNull();
    if (!ws) return;
    SetMessagePumpHook(nullptr);
    SetPressHeldHook(nullptr);
    // Desktop services are cleared only when they came from this backend; services set from
    // elsewhere stay in place.
    if (&DesktopServices() == ws->Backend().Desktop()) SetDesktopServices(nullptr);
    // Each pass takes the last top-level window, so the loop ends only once DestroyNow has removed
    // every window from TopLevels.
    while (!ws->TopLevels().empty()) {
        TWindow* w = ws->TopLevels().back();
        w->DispatchDepth = 0;
        ws->DestroyNow(w);
    }
    ReleaseAllDCs();
    // The instance is unset before it is deleted, so WSOrNull already returns null while the
    // deletion runs.
    SetWindowSystemInstance(nullptr);
    delete ws;
}

bool WindowSystemReady() {
    return WSOrNull() != nullptr;
}

TWindowBackend* WindowBackend() {
    auto* ws = WSOrNull();
    return ws ? &ws->Backend() : nullptr;
}

LRESULT SendMessage(HWND wnd, TMessage& message) {
    auto* ws = WSOrNull();
    if (!ws) return 0;
    if (!IsGuiThread()) {
        // The caller waits while the GUI thread runs the call; the window may be
        // gone by then, which gives 0 like any dead handle.
        CallInMainThread([&] { SendMessage(wnd, message); });
        // The nested call wrote Result through the reference, either from the chain or as 0 for a
        // dead window.
        return message.Result;
    }
    TWindow* w = ws->Find(wnd);
    if (!w) {
        message.Result = 0;
        return 0;
    }
    // CallChain leaves its answer in message.Result.
    ws->CallChain(w, message);
    return message.Result;
}

LRESULT SendMessage(HWND wnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    return SendMessage(wnd, m);
}

// Returns true even for a handle that is not a window; PeekMessage drops such entries when it
// reaches them. The wake is sent after the lock is released.
bool PostMessage(HWND wnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    auto* ws = WSOrNull();
    if (!ws) return false;
    {
        std::lock_guard lock(ws->FQueueLock);
        TMsg m;
        m.hwnd = wnd;
        m.message = msg;
        m.wParam = wParam;
        m.lParam = lParam;
        ws->FPosted.push_back(m);
    }
    ws->WakeLoop();
    return true;
}

// The quit request is a flag, not a queue entry, so a second call only replaces the code.
// PeekMessage serves it after every posted message.
void PostQuitMessage(int exitCode) {
    auto* ws = WSOrNull();
    if (!ws) return;
    {
        std::lock_guard lock(ws->FQueueLock);
        ws->FQuitPending = true;
        ws->FQuitCode = exitCode;
    }
    ws->WakeLoop();
}

bool QuitPending(int* exitCode) {
    auto* ws = WSOrNull();
    if (!ws) return false;
    std::lock_guard lock(ws->FQueueLock);
    if (exitCode && ws->FQuitPending) *exitCode = ws->FQuitCode;
    return ws->FQuitPending;
}

namespace {

// Used when a peek does not remove: it gives only the kind and position, without converting the
// input. For example, every button press previews as WM_LBUTTONDOWN.
TMsg InputPreview(const TRawInput& in) {
    TMsg m;
    switch (in.Kind) {
    case TRawInputKind::riMouseMove:
        m.message = WM_MOUSEMOVE;
        break;
    case TRawInputKind::riButtonDown:
        m.message = WM_LBUTTONDOWN;
        break;
    case TRawInputKind::riButtonUp:
        m.message = WM_LBUTTONUP;
        break;
    case TRawInputKind::riWheel:
        m.message = WM_MOUSEWHEEL;
        break;
    case TRawInputKind::riKeyDown:
        m.message = WM_KEYDOWN;
        break;
    case TRawInputKind::riKeyUp:
        m.message = WM_KEYUP;
        break;
    case TRawInputKind::riChar:
        m.message = WM_CHAR;
        break;
    default:
        m.message = WM_NULL;
    }
    m.pt = in.Pos;
    return m;
}

} // namespace

// Checks the same sources as PeekMessage but removes nothing. With no timer set, NextTimerDue
// gives UINT64_MAX, which never compares at or below the tick count.
bool AnyQueued(bool holdInput) {
    auto& ws = WS();
    {
        std::lock_guard lock(ws.FQueueLock);
        if (!ws.FPosted.empty() || ws.FQuitPending || (!holdInput && !ws.FInput.empty())) return true;
    }
    TMsg probe;
    if (NextPaintMessage(probe)) return true;
    return NextTimerDue() <= GetTickCount();
}

bool PeekMessage(TMsg& message, uint32_t removeFlags) {
    auto* ws = WSOrNull();
    if (!ws) return false;
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    const bool holdInput = (removeFlags & PM_NOINPUT) != 0;
    // Backend events are pumped first, so input that has just arrived is queued before the checks
    // below.
    ws->Backend().ProcessEvents();
    // Blocking calls and sends from workers are served here, as the loop
    // would serve sent messages.
    CheckSynchronize(0);
    for (;;) {
        std::unique_lock lock(ws->FQueueLock);
        if (!ws->FPosted.empty()) {
            TMsg m = ws->FPosted.front();
            if (remove) ws->FPosted.pop_front();
            lock.unlock();
            // When peeking without removing, the dead entry is still at the front, so it is popped
            // here; otherwise every pass would return to it.
            if (m.hwnd && !ws->Find(m.hwnd)) {
                if (!remove) {
                    std::lock_guard relock(ws->FQueueLock);
                    if (!ws->FPosted.empty()) ws->FPosted.pop_front();
                }
                continue; // posted to a window that is gone
            }
            // The time and cursor position are stamped when the message is retrieved, not when it
            // was posted.
            m.time = GetTickCount();
            m.pt = ws->FCursorPos;
            message = m;
            return true;
        }
        if (ws->FQuitPending) {
            message = TMsg{};
            message.message = WM_QUIT;
            message.wParam = static_cast<WPARAM>(ws->FQuitCode);
            if (remove) ws->FQuitPending = false;
            return true;
        }
        // While a move or size loop runs, it reads FInput itself, so raw input is held back here.
        if (!holdInput && !ws->FInput.empty() && !ws->FMoveSize) {
            TRawInput in = ws->FInput.front();
            if (!remove) {
                message = InputPreview(in);
                return true;
            }
            ws->FInput.pop_front();
            lock.unlock();
            // ConvertRawInput may yield no message for an event; the loop then moves on to the
            // next source.
            if (ConvertRawInput(in, message)) return true;
            continue;
        }
        break;
    }
    if (NextPaintMessage(message)) return true;
    if (remove && NextTimerMessage(message)) return true;
    // A peek reports a due timer as a bare WM_TIMER with no window or id, because only the
    // removing path picks the actual timer.
    if (!remove && NextTimerDue() <= GetTickCount()) {
        message = TMsg{};
        message.message = WM_TIMER;
        return true;
    }
    return false;
}

// Returns at once if anything is already queued. A negative timeout means no limit until a timer
// is due.
void WaitMessage(int timeoutMs) {
    auto* ws = WSOrNull();
    if (!ws || AnyQueued(false)) return;
    int wait = timeoutMs;
    if (!ws->Backend().VirtualClock()) {
        uint64_t due = NextTimerDue();
        if (due != UINT64_MAX) {
            uint64_t now = GetTickCount();
            // With due 1500 and now 1000, a timeout of -1 becomes 500 and a timeout of 200 stays
            // 200. An overdue timer gives 0.
            int left = due > now ? static_cast<int>(std::min<uint64_t>(due - now, INT32_MAX)) : 0;
            wait = wait < 0 ? left : std::min(wait, left);
        }
    }
    std::vector<pollfd> fds;
    fds.push_back({ws->WakeFd(), POLLIN, 0});
    fds.push_back({MainThreadWakeFd(), POLLIN, 0});
    for (int fd : ws->Backend().WaitFds())
        fds.push_back({fd, POLLIN, 0});
    // Served by the CheckSynchronize at the start of the next PeekMessage.
    const size_t watched = fds.size();
    for (const pollfd& w : WatchedPollFds())
        fds.push_back(w);
    int r;
    do
        r = poll(fds.data(), fds.size(), wait);
    while (r < 0 && errno == EINTR);
    // Only the entries after the first `watched` descriptors belong to watched fds, so only those
    // are reported.
    if (r > 0) NoteWatchedFdEvents(std::span<const pollfd>(fds).subspan(watched));
    // The wake signal is drained so that an old wake does not cut the next wait short.
    ws->DrainWake();
}

bool GetMessage(TMsg& message) {
    for (;;) {
        // Returns false for WM_QUIT, and also, below, when the window system has gone.
        if (PeekMessage(message, PM_REMOVE)) return message.message != WM_QUIT;
        if (!WSOrNull()) {
            message = TMsg{};
            message.message = WM_QUIT;
            return false;
        }
        WaitMessage();
    }
}

LRESULT DispatchMessage(const TMsg& message) {
    auto* ws = WSOrNull();
    if (!ws) return 0;
    ws->FMessageTime = message.time;
    ws->FMessagePos = message.pt;
    if (message.message == WM_TIMER) {
        for (auto& t : ws->FTimers)
            if (t.Wnd == message.hwnd && t.Id == message.wParam && t.Proc) {
                // The callback is copied and the function returns right after it runs, so a
                // callback that kills its own timer does not break this loop over FTimers.
                TTimerProc proc = t.Proc;
                proc(message.hwnd, message.wParam, message.time);
                return 0;
            }
    }
    if (message.message == WM_PAINT) return SendPaint(message.hwnd);
    TWindow* w = ws->Find(message.hwnd);
    if (!w) return 0;
    TMessage m{message.message, message.wParam, message.lParam, 0};
    ws->CallChain(w, m);
    return m.Result;
}

// Hooks run in the order they were added; the one with id `except` is skipped. The first hook that
// returns true stops the run, and the message counts as handled.
bool RunMessageHooks(TMsg& message, uint64_t except) {
    // A copy: a hook may add or remove hooks.
    auto hooks = WS().FHooks;
    for (auto& [id, hook] : hooks)
        if (id != except && hook(message)) return true;
    return false;
}

int RunMessageLoop() {
    TMsg m;
    while (GetMessage(m)) {
        if (!RunMessageHooks(m)) {
            TranslateMessage(m);
            DispatchMessage(m);
        }
    }
    // The exit code is the wParam of WM_QUIT, which is 0 when the window system disappeared.
    return static_cast<int>(m.wParam);
}

void FlushDisplay() {
    if (auto* ws = WSOrNull()) ws->Backend().Flush();
}

bool PumpPendingMessages(bool holdInput) {
    if (!WSOrNull()) return false;
    TMsg m;
    while (PeekMessage(m, PM_REMOVE | (holdInput ? PM_NOINPUT : 0))) {
        if (m.message == WM_QUIT) {
            // Kept for the outer loop: a nested wait never swallows a quit.
            PostQuitMessage(static_cast<int>(m.wParam));
            return true;
        }
        if (!RunMessageHooks(m)) {
            TranslateMessage(m);
            DispatchMessage(m);
        }
        // A dispatched message may have shut the window system down.
        if (!WSOrNull()) return false;
    }
    // Returns whether a quit is pending, so nested waits can stop.
    return QuitPending();
}

namespace {

// Hook and observer ids are never used twice in a process, also across
// restarts of the window system: a stale id removes nothing.
uint64_t NextHookId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace

uint64_t AddMessageHook(TMessageHook hook) {
    auto& ws = WS();
    uint64_t id = NextHookId();
    ws.FHooks.emplace_back(id, std::move(hook));
    return id;
}

// An unknown or repeated id removes nothing.
void RemoveMessageHook(uint64_t id) {
    if (auto* ws = WSOrNull()) std::erase_if(ws->FHooks, [id](auto& h) { return h.first == id; });
}

// Observers share the id counter with hooks, so ids from the two lists never collide.
uint64_t AddMessageObserver(TMessageObserver observer) {
    auto& ws = WS();
    uint64_t id = NextHookId();
    ws.FObservers.emplace_back(id, std::move(observer));
    return id;
}

void RemoveMessageObserver(uint64_t id) {
    if (auto* ws = WSOrNull()) std::erase_if(ws->FObservers, [id](auto& h) { return h.first == id; });
}

// Gives the position stored by the last DispatchMessage, not the live cursor position.
TPoint GetMessagePos() {
    return WSOrNull() ? WS().FMessagePos : TPoint{};
}
