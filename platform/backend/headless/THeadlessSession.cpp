/*
 * Drives the window system in tests through a headless backend. The constructor hands the
 * backend's ownership to the window system while keeping a raw pointer to it, and the destructor
 * shuts the system down. Input methods only queue raw input, and pumping delivers it. Advance
 * steps the virtual clock from one timer due time to the next, so timers fire in order, as a real
 * loop would wake for them.
 */
#include "platform/backend/headless/THeadlessSession.h"

#include "platform/sys/MainThread.h"
#include "platform/win/WinInternal.h"

#include <chrono>

THeadlessSession::THeadlessSession(bool virtualClock) {
    auto backend = std::make_unique<THeadlessBackend>();
    backend->SetVirtualClock(virtualClock);
    FBackend = backend.get();
    // The window system now owns the backend; FBackend stays valid until DoneWindowSystem.
    InitWindowSystem(std::move(backend));
}

THeadlessSession::~THeadlessSession() {
    DoneWindowSystem();
}

namespace {

void Queue(TRawInputKind kind, TPoint p, TMouseButton b = TMouseButton::mbLeft) {
    TRawInput in;
    in.Kind = kind;
    in.Pos = p;
    in.Button = b;
    QueueRawInput(in);
}

} // namespace

void THeadlessSession::MouseMove(TPoint p) {
    Queue(TRawInputKind::riMouseMove, p);
}
void THeadlessSession::MouseDown(TPoint p, TMouseButton b) {
    Queue(TRawInputKind::riButtonDown, p, b);
}
void THeadlessSession::MouseUp(TPoint p, TMouseButton b) {
    Queue(TRawInputKind::riButtonUp, p, b);
}

void THeadlessSession::Click(TPoint p, TMouseButton b) {
    MouseMove(p);
    MouseDown(p, b);
    MouseUp(p, b);
}

void THeadlessSession::Drag(TPoint from, TPoint to, int steps, TMouseButton b) {
    MouseMove(from);
    MouseDown(from, b);
    // At least one step avoids dividing by zero. From (0,0) to (10,0) in 4 steps, the moves go to
    // 2, 5, 7 and 10, so the last one lands exactly on to.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        MouseMove({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
    MouseUp(to, b);
}

void THeadlessSession::Wheel(int delta, TPoint p) {
    TRawInput in;
    in.Kind = TRawInputKind::riWheel;
    in.Pos = p;
    in.WheelDelta = delta;
    QueueRawInput(in);
}

void THeadlessSession::KeyDown(int vkey) {
    TRawInput in;
    in.Kind = TRawInputKind::riKeyDown;
    in.VKey = vkey;
    QueueRawInput(in);
}

void THeadlessSession::KeyUp(int vkey) {
    TRawInput in;
    in.Kind = TRawInputKind::riKeyUp;
    in.VKey = vkey;
    QueueRawInput(in);
}

void THeadlessSession::Key(int vkey) {
    KeyDown(vkey);
    KeyUp(vkey);
}

void THeadlessSession::Type(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and each following byte adds six bits. For C3 A9 the
        // length is 2, cp starts at 3, and (3 << 6) | 0x29 gives 0xE9. A sequence cut short at the
        // end uses only the bytes present.
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        TRawInput in;
        in.Kind = TRawInputKind::riChar;
        in.Char = cp;
        QueueRawInput(in);
    }
}

void THeadlessSession::Pump() {
    PumpPendingMessages(false);
}

int THeadlessSession::Advance(uint64_t ms) {
    // The target is fixed before pumping, so time that timers consume does not extend the run.
    uint64_t target = FBackend->TickCount() + ms;
    int wakeUps = 0;
    for (;;) {
        Pump();
        if (QuitPending()) break;
        uint64_t due = NextTimerDue();
        if (due > target) break;
        ++wakeUps;
        // An overdue timer must not move the clock backwards, so the larger of the two values is
        // used.
        FBackend->SetTime(std::max(due, FBackend->TickCount()));
        // Timers are made only when the queue is empty: one pass takes them all.
        Pump();
        if (NextTimerDue() <= FBackend->TickCount() && !AnyQueued(false))
            break; // cannot happen: a due timer always gives a message
    }
    // The clock always ends at the target, even when no timer fell due.
    FBackend->SetTime(std::max(target, FBackend->TickCount()));
    Pump();
    return wakeUps;
}

void THeadlessSession::Skip(uint64_t ms) {
    FBackend->AdvanceTime(ms);
}

bool THeadlessSession::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        // At timeout, done is asked once more, so a condition met at the last moment still counts.
        if (std::chrono::steady_clock::now() >= end) return done();
        Pump();
        if (done()) return true;
        WaitMessage(5);
    }
    return true;
}

TBitmap THeadlessSession::WindowShot(HWND wnd) const {
    // An unknown window, or one with no surface, gives an empty bitmap.
    if (auto* s = FBackend->SurfaceOf(wnd)) return s->Pixels();
    return {};
}
