// The built-in system menu of a window drawn with the default caption: Move
// and Close. Like a menu of the platform it was written for, it runs its own
// loop: it takes the keys and the mouse until an item is chosen, Esc or Alt
// is pressed or the mouse is pressed outside it.

#include "platform/win/WinInternal.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <algorithm>
#include <array>

namespace {

struct TSystemMenuItem {
    const char* Text;
    const char* Shortcut;
    uintptr_t Command;
    int Accel;
};

const std::array<TSystemMenuItem, 2> Items{
    {{"移动(&M)", "", SC_MOVE, 'M'}, {"关闭(&C)", "Alt+F4", SC_CLOSE, 'C'}}};
constexpr int RowHeight = 22;
constexpr int MenuWidth = 160;
constexpr int Border = 2;

int RowAt(HWND menu, TPoint screen) {
    TPoint p = screen;
    ScreenToClient(menu, p);
    if (p.X < 0 || p.X >= MenuWidth || p.Y < Border) return -1;
    const int row = (p.Y - Border) / RowHeight;
    return row < static_cast<int>(Items.size()) ? row : -1;
}

void PaintMenu(HWND menu, int hot) {
    TPaintStruct ps;
    HDC dc = BeginPaint(menu, ps);
    TRect all;
    GetClientRect(menu, all);
    dc->FillRect(all, ColorToRGB(clMenu));
    dc->FrameRect(all, ColorToRGB(cl3DDkShadow));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
        TRect row = Rect(Border, Border + i * RowHeight, all.Right - Border, Border + (i + 1) * RowHeight);
        if (i == hot) dc->FillRect(row, ColorToRGB(clHighlight));
        SetTextColor(dc, ColorToRGB(i == hot ? clHighlightText : clMenuText));
        TRect text = row;
        InflateRect(text, -8, 0);
        try {
            DrawText(dc, Items[i].Text, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
            DrawText(dc, Items[i].Shortcut, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        } catch (...) {
            // Without a usable font the rows stay plain.
        }
    }
    EndPaint(menu, ps);
}

} // namespace

void TrackSystemMenu(HWND wnd, TPoint at) {
    auto& ws = WS();
    if (!W(wnd)) return;
    EnterModalLoop();
    int hot = 0;
    const int height = 2 * Border + static_cast<int>(Items.size()) * RowHeight;
    // A window moved by keys to an edge has its corner off the screen: the
    // menu is kept inside the work area of the monitor nearest its point.
    if (TMonitorInfo info; GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), info)) {
        const TRect& wa = info.rcWork;
        at.X = std::max(std::min(at.X, wa.Right - MenuWidth), wa.Left);
        at.Y = std::max(std::min(at.Y, wa.Bottom - height), wa.Top);
    }
    HWND menu =
        CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "#SystemMenu", "", WS_POPUP, at.X,
                       at.Y, MenuWidth, height, wnd, 0, [&hot](HWND h, TMessage& m, const TCallNext& next) {
                           if (m.Msg == WM_PAINT)
                               PaintMenu(h, hot);
                           else if (m.Msg == WM_ERASEBKGND)
                               m.Result = 1;
                           else
                               next(m);
                       });
    if (!menu) return;
    ShowWindow(menu, SW_SHOWNA);
    SetCapture(menu);
    auto setHot = [&](int row) {
        if (row == hot) return;
        hot = row;
        InvalidateRect(menu, nullptr, false);
    };
    uintptr_t chosen = 0;
    bool done = false;
    while (!done && IsWindow(menu) && IsWindow(wnd) && GetCapture() == menu) {
        TMsg m;
        if (!PeekMessage(m, PM_REMOVE)) {
            // A virtual clock means a test feeds the input: when it has all
            // been read nothing more can come, so the menu is left.
            if (ws.Backend().VirtualClock()) break;
            WaitMessage();
            continue;
        }
        switch (m.message) {
        case WM_QUIT:
            PostQuitMessage(static_cast<int>(m.wParam));
            done = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const auto key = static_cast<int>(m.wParam);
            if (key == VK_ESCAPE || key == VK_MENU || key == VK_F10) {
                done = true;
            } else if (key == VK_UP || key == VK_DOWN) {
                const int n = static_cast<int>(Items.size());
                setHot(hot < 0 ? 0 : (hot + (key == VK_DOWN ? 1 : n - 1)) % n);
            } else if (key == VK_RETURN) {
                if (hot >= 0) chosen = Items[hot].Command;
                done = hot >= 0;
            } else {
                for (const TSystemMenuItem& item : Items)
                    if (key == item.Accel) {
                        chosen = item.Command;
                        done = true;
                    }
            }
            break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            break; // the menu's keys go no further
        case WM_MOUSEMOVE:
            setHot(RowAt(menu, m.pt));
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // A press outside leaves the menu.
            if (WindowFromPoint(m.pt) != menu) done = true;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (const int row = RowAt(menu, m.pt); row >= 0) {
                chosen = Items[row].Command;
                done = true;
            }
            break;
        default:
            TranslateMessage(m);
            DispatchMessage(m);
            break;
        }
    }
    if (GetCapture() == menu) ReleaseCapture();
    if (IsWindow(menu)) DestroyWindow(menu);
    if (!chosen || !IsWindow(wnd)) return;
    TPoint cursor{};
    GetCursorPos(cursor);
    SendMessage(wnd, WM_SYSCOMMAND, chosen, PointToLParam(cursor));
}
