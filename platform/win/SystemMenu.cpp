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

// The menu kept inside the work area of the monitor nearest its point: a
// window moved by keys to an edge has its corner off the screen.
TPoint MenuOrigin(TPoint at, int height) {
    if (TMonitorInfo info; GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), info)) {
        const TRect& wa = info.rcWork;
        at.X = std::max(std::min(at.X, wa.Right - MenuWidth), wa.Left);
        at.Y = std::max(std::min(at.Y, wa.Bottom - height), wa.Top);
    }
    return at;
}

// The menu's own loop: the row lit, and the command chosen once it is done.
struct TMenuLoop {
    HWND Menu = nullptr;
    int Hot = 0;
    uintptr_t Chosen = 0;
    bool Done = false;

    void SetHot(int ARow) {
        if (ARow == Hot) return;
        Hot = ARow;
        InvalidateRect(Menu, nullptr, false);
    }
    void Choose(uintptr_t ACommand) {
        Chosen = ACommand;
        Done = true;
    }
    void Key(int AKey) {
        const int n = static_cast<int>(Items.size());
        if (AKey == VK_ESCAPE || AKey == VK_MENU || AKey == VK_F10) {
            Done = true;
        } else if (AKey == VK_UP || AKey == VK_DOWN) {
            SetHot(Hot < 0 ? 0 : (Hot + (AKey == VK_DOWN ? 1 : n - 1)) % n);
        } else if (AKey == VK_RETURN) {
            if (Hot >= 0) Choose(Items[Hot].Command);
        } else {
            for (const TSystemMenuItem& item : Items)
                if (AKey == item.Accel) Choose(item.Command);
        }
    }
    // One message of the loop; the menu takes the keys and the mouse.
    void Handle(TMsg& m) {
        switch (m.message) {
        case WM_QUIT:
            PostQuitMessage(static_cast<int>(m.wParam));
            Done = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            Key(static_cast<int>(m.wParam));
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            break; // the menu's keys go no further
        case WM_MOUSEMOVE:
            SetHot(RowAt(Menu, m.pt));
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // A press outside leaves the menu.
            if (WindowFromPoint(m.pt) != Menu) Done = true;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (const int row = RowAt(Menu, m.pt); row >= 0) Choose(Items[row].Command);
            break;
        default:
            TranslateMessage(m);
            DispatchMessage(m);
            break;
        }
    }
    // Until a command is chosen or the menu is left.
    void Run(HWND AOwner) {
        auto& ws = WS();
        while (!Done && IsWindow(Menu) && IsWindow(AOwner) && GetCapture() == Menu) {
            TMsg m;
            if (PeekMessage(m, PM_REMOVE)) {
                Handle(m);
                continue;
            }
            // A virtual clock means a test feeds the input: when it has all
            // been read nothing more can come, so the menu is left.
            if (ws.Backend().VirtualClock()) break;
            WaitMessage();
        }
    }
};

HWND CreateMenuWindow(HWND AOwner, TPoint AAt, const int& AHot) {
    const int height = 2 * Border + static_cast<int>(Items.size()) * RowHeight;
    const TPoint at = MenuOrigin(AAt, height);
    return CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "#SystemMenu", "", WS_POPUP,
                          at.X, at.Y, MenuWidth, height, AOwner, 0,
                          [&AHot](HWND h, TMessage& m, const TCallNext& next) {
                              if (m.Msg == WM_PAINT)
                                  PaintMenu(h, AHot);
                              else if (m.Msg == WM_ERASEBKGND)
                                  m.Result = 1;
                              else
                                  next(m);
                          });
}

} // namespace

void TrackSystemMenu(HWND wnd, TPoint at) {
    if (!W(wnd)) return;
    EnterModalLoop();
    TMenuLoop loop;
    loop.Menu = CreateMenuWindow(wnd, at, loop.Hot);
    if (!loop.Menu) return;
    ShowWindow(loop.Menu, SW_SHOWNA);
    SetCapture(loop.Menu);
    loop.Run(wnd);
    if (GetCapture() == loop.Menu) ReleaseCapture();
    if (IsWindow(loop.Menu)) DestroyWindow(loop.Menu);
    if (!loop.Chosen || !IsWindow(wnd)) return;
    TPoint cursor{};
    GetCursorPos(cursor);
    SendMessage(wnd, WM_SYSCOMMAND, loop.Chosen, PointToLParam(cursor));
}
