// Per-window scroll information, the caret, cursor shapes and monitors.

#include "platform/win/WinInternal.h"

#include <algorithm>

// ---- Scroll information

namespace {

// Stores scroll state per window in two slots: horizontal at index 0, and vertical or control at
// index 1. Every change is followed by ClampPos, which keeps the position in range. The cursor
// shape id is cached and passed to the backend only when it changes. The program has one caret,
// made of a hide counter, a rectangle and a blink timer; CaretChanged starts or stops the timer
// whenever visibility or the blink time changes. Monitor handles are 1-based indexes into the
// backend's list, which is fetched on every call, with a single 1024x768 fallback when the backend
// reports none.
TScrollInfo* ScrollOf(HWND wnd, int bar) {
    TWindow* w = W(wnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL)) return nullptr;
    return &w->Scroll[bar == SB_HORZ ? 0 : 1];
}

// The position stays within min .. max - page + 1 (or min .. max without a page).
void ClampPos(TScrollInfo& s) {
    // With min 0, max 99 and page 10, the upper bound is 90, so a position of 95 becomes 90.
    int hi = s.nPage ? s.nMax - static_cast<int>(s.nPage) + 1 : s.nMax;
    // A page larger than the range gives a bound below min. For example, min 0, max 5 and page 10
    // gives -4, which is raised to 0.
    hi = std::max(hi, s.nMin);
    s.nPos = std::clamp(s.nPos, s.nMin, hi);
}

} // namespace

int SetScrollInfo(HWND wnd, int bar, const TScrollInfo& info, bool redraw) {
    (void)redraw;
    TScrollInfo* s = ScrollOf(wnd, bar);
    if (!s) return 0;
    if (info.fMask & SIF_RANGE) {
        s->nMin = info.nMin;
        // A max below min is raised to min, so the range always holds at least one value.
        s->nMax = std::max(info.nMax, info.nMin);
    }
    if (info.fMask & SIF_PAGE)
        s->nPage = std::min<unsigned>(info.nPage, static_cast<unsigned>(s->nMax - s->nMin + 1));
    if (info.fMask & SIF_POS) s->nPos = info.nPos;
    ClampPos(*s);
    // Returns the position after clamping, which may differ from the one passed in.
    return s->nPos;
}

// Only the fields named in info.fMask are written; the others are left as the caller set them.
bool GetScrollInfo(HWND wnd, int bar, TScrollInfo& info) {
    TScrollInfo* s = ScrollOf(wnd, bar);
    if (!s) return false;
    uint32_t mask = info.fMask;
    if (mask & SIF_RANGE) {
        info.nMin = s->nMin;
        info.nMax = s->nMax;
    }
    if (mask & SIF_PAGE) info.nPage = s->nPage;
    if (mask & SIF_POS) info.nPos = s->nPos;
    if (mask & SIF_TRACKPOS) info.nTrackPos = s->nTrackPos;
    return true;
}

int SetScrollPos(HWND wnd, int bar, int pos, bool redraw) {
    TScrollInfo* s = ScrollOf(wnd, bar);
    if (!s) return 0;
    int old = s->nPos;
    TScrollInfo i;
    i.fMask = SIF_POS;
    i.nPos = pos;
    // SetScrollInfo clamps the new position; the old one is returned.
    SetScrollInfo(wnd, bar, i, redraw);
    return old;
}

int GetScrollPos(HWND wnd, int bar) {
    TScrollInfo* s = ScrollOf(wnd, bar);
    return s ? s->nPos : 0;
}

bool SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, bool redraw) {
    TScrollInfo i;
    i.fMask = SIF_RANGE;
    i.nMin = minPos;
    i.nMax = maxPos;
    // The comma makes the result true once the range is set, and false for an unknown window or
    // bar.
    return ScrollOf(wnd, bar) && (SetScrollInfo(wnd, bar, i, redraw), true);
}

bool GetScrollRange(HWND wnd, int bar, int& minPos, int& maxPos) {
    TScrollInfo* s = ScrollOf(wnd, bar);
    if (!s) return false;
    minPos = s->nMin;
    maxPos = s->nMax;
    return true;
}

// ---- Cursor

int SetCursor(int cursorId) {
    // Returns the previous shape id.
    auto* ws = WSOrNull();
    if (!ws) return 0;
    int old = ws->FCursorId;
    if (cursorId != old) {
        ws->FCursorId = cursorId;
        ws->Backend().SetCursorShape(cursorId);
    }
    return old;
}

int GetCursor() {
    return WSOrNull() ? WS().FCursorId : 0;
}

// ---- Caret: one per program. It is drawn inverted over the presented
// picture; a blink time of 0 keeps it steadily on (tests).

namespace {

void CaretChanged() {
    auto& ws = WS();
    // The caret blinks only while visible and with a positive blink time. The timer is created
    // once and then flips the phase on each tick.
    bool blink = CaretVisible() && ws.FCaretBlink > 0;
    if (blink && !ws.FCaretTimer) {
        ws.FCaretPhase = true;
        ws.FCaretTimer = SetTimer(nullptr, 0, ws.FCaretBlink, [](HWND, uintptr_t, uint64_t) {
            auto& s = WS();
            s.FCaretPhase = !s.FCaretPhase;
            PresentCaretWindow();
        });
    } else if (!blink && ws.FCaretTimer) {
        KillTimer(nullptr, ws.FCaretTimer);
        ws.FCaretTimer = 0;
    }
    // Without blinking, the phase is forced on, so a visible caret is drawn steadily.
    if (!blink) ws.FCaretPhase = true;
    PresentCaretWindow();
}

} // namespace

bool CreateCaret(HWND wnd, int width, int height) {
    auto& ws = WS();
    if (!W(wnd)) return false;
    ws.FCaretWnd = wnd;
    // The size is at least 1x1. A new caret takes over from any earlier one, whichever window it
    // was in.
    ws.FCaretRect = Rect(0, 0, std::max(width, 1), std::max(height, 1));
    ws.FCaretHide = 1; // created hidden
    CaretChanged();
    return true;
}

bool DestroyCaret() {
    auto* ws = WSOrNull();
    if (!ws || !ws->FCaretWnd) return false;
    ws->FCaretWnd = nullptr;
    ws->FCaretHide = 1;
    CaretChanged();
    return true;
}

bool ShowCaret(HWND wnd) {
    auto& ws = WS();
    // A null window matches the caret's window.
    if (!ws.FCaretWnd || (wnd && wnd != ws.FCaretWnd)) return false;
    // The hide count stops at 0. For example, two HideCaret calls followed by one ShowCaret still
    // leave the caret hidden.
    if (ws.FCaretHide > 0) ws.FCaretHide--;
    CaretChanged();
    return true;
}

bool HideCaret(HWND wnd) {
    auto& ws = WS();
    if (!ws.FCaretWnd || (wnd && wnd != ws.FCaretWnd)) return false;
    ws.FCaretHide++;
    CaretChanged();
    return true;
}

bool SetCaretPos(int x, int y) {
    auto& ws = WS();
    if (!ws.FCaretWnd) return false;
    // Only the position changes; the size stays as created.
    ws.FCaretRect = Bounds(x, y, ws.FCaretRect.Width(), ws.FCaretRect.Height());
    CaretChanged();
    return true;
}

bool GetCaretPos(TPoint& pt) {
    auto* ws = WSOrNull();
    if (!ws || !ws->FCaretWnd) return false;
    pt = ws->FCaretRect.TopLeft();
    return true;
}

void SetCaretBlinkTime(uint32_t ms) {
    auto& ws = WS();
    ws.FCaretBlink = ms;
    // The old timer is killed so CaretChanged starts a new one with the new interval.
    if (ws.FCaretTimer) {
        KillTimer(nullptr, ws.FCaretTimer);
        ws.FCaretTimer = 0;
    }
    CaretChanged();
}

bool CaretVisible() {
    auto* ws = WSOrNull();
    // The caret also counts as hidden once its window no longer exists.
    return ws && W(ws->FCaretWnd) && ws->FCaretHide == 0;
}

// ---- Monitors: handles are 1-based indexes into the backend's list.

namespace {

std::vector<TBackendMonitor> MonitorList() {
    auto* ws = WSOrNull();
    std::vector<TBackendMonitor> list;
    if (ws) list = ws->Backend().Monitors();
    if (list.empty()) list.push_back({Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), true});
    return list;
}

HMONITOR Primary(const std::vector<TBackendMonitor>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Primary) return i + 1;
    return 1;
}

int64_t DistanceSq(const TRect& r, TPoint p) {
    // Right and Bottom are exclusive. With Left 0 and Right 100, X 100 gives dx 1 and X -5 gives
    // 5.
    int64_t dx = p.X < r.Left ? r.Left - p.X : p.X >= r.Right ? p.X - r.Right + 1 : 0;
    int64_t dy = p.Y < r.Top ? r.Top - p.Y : p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0;
    return dx * dx + dy * dy;
}

} // namespace

HMONITOR MonitorFromPoint(TPoint pt, uint32_t flags) {
    auto list = MonitorList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Bounds.Contains(pt)) return i + 1;
    if (flags == MONITOR_DEFAULTTONULL) return 0;
    if (flags == MONITOR_DEFAULTTOPRIMARY) return Primary(list);
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i)
        if (DistanceSq(list[i].Bounds, pt) < DistanceSq(list[best].Bounds, pt)) best = i;
    return best + 1;
}

HMONITOR MonitorFromRect(const TRect& rect, uint32_t flags) {
    auto list = MonitorList();
    // The monitor sharing the largest area; without overlap, the nearest.
    int64_t bestArea = 0;
    HMONITOR best = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        TRect r;
        if (IntersectRect(r, rect, list[i].Bounds)) {
            int64_t a = int64_t(r.Width()) * r.Height();
            // Only a strictly larger area replaces the best, so ties go to the earlier monitor.
            if (a > bestArea) {
                bestArea = a;
                best = i + 1;
            }
        }
    }
    if (best) return best;
    // A rectangle that meets no monitor falls back to its center point with the same flags.
    return MonitorFromPoint(CenterPoint(rect), flags);
}

HMONITOR MonitorFromWindow(HWND wnd, uint32_t flags) {
    TRect r;
    // An invalid window gives 0 only with MONITOR_DEFAULTTONULL, and the primary monitor
    // otherwise.
    if (!GetWindowRect(wnd, r)) return flags == MONITOR_DEFAULTTONULL ? 0 : Primary(MonitorList());
    // An empty rectangle cannot share any area, so its top-left point decides.
    if (r.IsEmpty()) return MonitorFromPoint(r.TopLeft(), flags);
    return MonitorFromRect(r, flags);
}

bool GetMonitorInfo(HMONITOR monitor, TMonitorInfo& info) {
    auto list = MonitorList();
    // The handle must be between 1 and the list size.
    if (monitor < 1 || monitor > list.size()) return false;
    const auto& m = list[monitor - 1];
    info.rcMonitor = m.Bounds;
    info.rcWork = m.WorkArea;
    info.dwFlags = m.Primary ? MONITORINFOF_PRIMARY : 0;
    return true;
}

std::vector<HMONITOR> EnumDisplayMonitors() {
    std::vector<HMONITOR> out;
    auto list = MonitorList();
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(i + 1);
    return out;
}

TRect GetWorkArea() {
    TMonitorInfo mi;
    GetMonitorInfo(Primary(MonitorList()), mi);
    return mi.rcWork;
}
