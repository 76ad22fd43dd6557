// The move and size loop of WM_SYSCOMMAND SC_MOVE / SC_SIZE. It runs inside
// the handler that started it and takes the mouse and key input itself until
// the button is released, Enter or Esc is pressed, the capture is lost or a
// modal loop starts beneath it (EnterModalLoop). The arrow keys move the
// window too; a move chosen from the system menu (no hit-test code with the
// command) is made with them alone. Keys never take the window's caption off
// the screen, as the mouse cannot either.

#include "platform/win/WinInternal.h"

#include "platform/base/ScopeGuard.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Takes the next input event; other messages are dispatched meanwhile. False
// when the loop ended or lost its capture while they ran.
bool NextInput(const TMoveSizeLoop& loop, TRawInput& in) {
    auto& ws = WS();
    for (;;) {
        if (loop.Ended || GetCapture() != loop.Wnd) return false;
        bool took = false;
        {
            std::lock_guard lock(ws.FQueueLock);
            if (!ws.FInput.empty()) {
                in = ws.FInput.front();
                ws.FInput.pop_front();
                took = true;
            }
        }
        if (took) {
            // Taken by the loop, yet its keys and buttons go down and up as
            // ever (the Return that chose Move is let go here).
            KeepStateOfTakenInput(in);
            return true;
        }
        TMsg m;
        if (PeekMessage(m, PM_REMOVE | PM_NOINPUT)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                return false;
            }
            TranslateMessage(m);
            DispatchMessage(m);
            continue;
        }
        if (loop.Ended) return false; // by a call served within PeekMessage
        // A virtual clock means a test feeds the input: when it has all been
        // read nothing more can come, so the drag ends where it stands.
        if (ws.Backend().VirtualClock()) return false;
        WaitMessage();
    }
}

// How far one press of an arrow key moves the window.
constexpr int KeyStep = 8;

bool ArrowKey(int VKey, TPoint& Step) {
    switch (VKey) {
    case VK_LEFT:
        Step = {-KeyStep, 0};
        return true;
    case VK_RIGHT:
        Step = {KeyStep, 0};
        return true;
    case VK_UP:
        Step = {0, -KeyStep};
        return true;
    case VK_DOWN:
        Step = {0, KeyStep};
        return true;
    default:
        return false;
    }
}

void ApplyEdge(TRect& r, WPARAM edge, int dx, int dy) {
    bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    if (left) r.Left += dx;
    if (right) r.Right += dx;
    if (top) r.Top += dy;
    if (bottom) r.Bottom += dy;
}

// Keeps the size within the tracking limits by moving the dragged edges.
void ClampSize(TRect& r, WPARAM edge, const TMinMaxInfo& mm) {
    bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    int w = std::clamp(r.Width(), mm.ptMinTrackSize.X, std::max(mm.ptMinTrackSize.X, mm.ptMaxTrackSize.X));
    int h = std::clamp(r.Height(), mm.ptMinTrackSize.Y, std::max(mm.ptMinTrackSize.Y, mm.ptMaxTrackSize.Y));
    if (left)
        r.Left = r.Right - w;
    else
        r.Right = r.Left + w;
    if (top)
        r.Top = r.Bottom - h;
    else
        r.Bottom = r.Top + h;
}

// The point of the window that the move keeps on the screen: where the
// mouse took it, else (a move by keys alone) the middle of its caption, the
// strip above its client area.
TPoint HeldPoint(const TWindow* w, const TRect& window, bool byKeys, TPoint start) {
    if (!byKeys) return start;
    const int captionHeight = std::max(ClientOriginOnScreen(w).Y - window.Top, 2);
    return {window.Left + window.Width() / 2, window.Top + captionHeight / 2};
}

// The displacement d, less what would take the held point off the screen
// (the monitor nearest to where it would go).
TPoint KeptOnScreen(TPoint held, TPoint d) {
    const TPoint to{held.X + d.X, held.Y + d.Y};
    TMonitorInfo mi;
    if (!GetMonitorInfo(MonitorFromPoint(to, MONITOR_DEFAULTTONEAREST), mi)) return d;
    const TRect& screen = mi.rcMonitor;
    const TPoint kept{std::clamp(to.X, screen.Left, std::max(screen.Left, screen.Right - 1)),
                      std::clamp(to.Y, screen.Top, std::max(screen.Top, screen.Bottom - 1))};
    return {kept.X - held.X, kept.Y - held.Y};
}

} // namespace

void EndMoveSizeLoop() {
    auto& ws = WS();
    TMoveSizeLoop* loop = ws.FMoveSize;
    if (!loop) return;
    ws.FMoveSize = nullptr;
    loop->Ended = true;
    if (GetCapture() == loop->Wnd) ReleaseCapture();
    if (loop->Started && IsWindow(loop->Wnd)) SendMessage(loop->Wnd, WM_EXITSIZEMOVE);
}

void RunMoveSizeLoop(HWND wnd, WPARAM command, TPoint start) {
    auto& ws = WS();
    TWindow* w = W(wnd);
    if (!w || ws.FMoveSize || w->ShowState != TShowState::ssNormal) return;
    const bool sizing = (command & 0xFFF0) == SC_SIZE;
    const WPARAM edge = command & 0x000F;
    if (sizing && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) return;

    // Rectangles in screen coordinates; a child is placed back in its parent's.
    TRect original;
    GetWindowRect(wnd, original);
    TPoint toParent{0, 0};
    if (w->IsChild()) {
        TPoint o = ClientOriginOnScreen(w->Parent);
        toParent = {-o.X, -o.Y};
    }
    TMinMaxInfo mm;
    mm.ptMinTrackSize = {GetSystemMetrics(SM_CXFRAME) * 2 + 1, GetSystemMetrics(SM_CYFRAME) * 2 + 1};
    mm.ptMaxTrackSize = {INT32_MAX / 4, INT32_MAX / 4};
    TMonitorInfo mi;
    GetMonitorInfo(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), mi);
    mm.ptMaxPosition = mi.rcWork.TopLeft();
    mm.ptMaxSize = {mi.rcWork.Width(), mi.rcWork.Height()};
    if (sizing) SendMessage(wnd, WM_GETMINMAXINFO, 0, PtrToLParam(&mm));

    // Ended here when the loop stops on its own, or by EndMoveSizeLoop
    // from a modal loop that the queued work it serves has started.
    TMoveSizeLoop loop;
    loop.Wnd = wnd;
    ws.FMoveSize = &loop;
    // A handler that throws leaves no loop behind that could never end.
    TScopeGuard forget([&] {
        if (ws.FMoveSize == &loop) ws.FMoveSize = nullptr;
    });
    SetCapture(wnd);
    const int dragX = GetSystemMetrics(SM_CXDRAG), dragY = GetSystemMetrics(SM_CYDRAG);
    const bool byKeys = !sizing && edge == 0;
    const TPoint held = HeldPoint(w, original, byKeys, start);
    TRect current = original;
    TPoint pointer = start; // where the mouse is
    TPoint keyed{0, 0};     // what the arrow keys added
    TRawInput in;
    while (IsWindow(wnd) && NextInput(loop, in)) {
        if (in.Kind == TRawInputKind::riKeyDown && in.VKey == VK_ESCAPE) {
            if (loop.Started)
                SetWindowPos(wnd, nullptr, original.Left + toParent.X, original.Top + toParent.Y,
                             original.Width(), original.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        if (in.Kind == TRawInputKind::riKeyDown && in.VKey == VK_RETURN) break;
        if (in.Kind == TRawInputKind::riButtonUp || (byKeys && in.Kind == TRawInputKind::riButtonDown)) break;
        TPoint step;
        if (in.Kind == TRawInputKind::riKeyDown && !sizing && ArrowKey(in.VKey, step)) {
            keyed = {keyed.X + step.X, keyed.Y + step.Y};
        } else if (in.Kind == TRawInputKind::riMouseMove && !byKeys) {
            pointer = in.Pos;
            // Below the drag threshold the mouse moves nothing.
            if (!loop.Started && std::abs(pointer.X - start.X) < dragX &&
                std::abs(pointer.Y - start.Y) < dragY)
                continue;
        } else {
            continue;
        }
        if (!sizing) {
            // The keys take the held point no further than the screen's edge;
            // what goes beyond it is dropped, so the opposite key acts at once.
            const TPoint byMouse{pointer.X - start.X, pointer.Y - start.Y};
            const TPoint d = KeptOnScreen(held, {byMouse.X + keyed.X, byMouse.Y + keyed.Y});
            keyed = {d.X - byMouse.X, d.Y - byMouse.Y};
        }
        const int dx = pointer.X - start.X + keyed.X, dy = pointer.Y - start.Y + keyed.Y;
        if (!loop.Started) {
            loop.Started = true;
            SendMessage(wnd, WM_ENTERSIZEMOVE);
            if (!IsWindow(wnd) || loop.Ended) break;
        }
        TRect r = original;
        if (sizing) {
            ApplyEdge(r, edge, dx, dy);
            ClampSize(r, edge, mm);
            SendMessage(wnd, WM_SIZING, edge, PtrToLParam(&r));
        } else {
            OffsetRect(r, dx, dy);
            SendMessage(wnd, WM_MOVING, 0, PtrToLParam(&r));
        }
        if (!IsWindow(wnd) || loop.Ended) break;
        if (r != current) {
            current = r;
            SetWindowPos(wnd, nullptr, r.Left + toParent.X, r.Top + toParent.Y, r.Width(), r.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (!loop.Ended) EndMoveSizeLoop();
}
