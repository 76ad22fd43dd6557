// The default window procedure: the end of every chain, with the built-in
// frame (border and caption) of the non-client protocol.

#include "platform/win/WinInternal.h"

// Returns per-side frame thicknesses, not a rectangle: a resizable frame is SM_CXFRAME wide, any
// other border 1, a client edge adds 2, and only both caption bits add the caption height on top.
// With the 4 and 20 that GetSystemMetrics returns, a resizable captioned window with a client edge
// gives {6, 26, 6, 6}.
TRect DefaultFrameInsets(const TWindow* w) {
    int b = 0;
    if (w->Style & WS_THICKFRAME)
        b = GetSystemMetrics(SM_CXFRAME);
    else if (w->Style & (WS_BORDER | WS_DLGFRAME))
        b = 1;
    if (w->ExStyle & WS_EX_CLIENTEDGE) b += 2;
    int caption = (w->Style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    return {b, b + caption, b, b};
}

// Only a captioned tool window with a system menu gets a close button, placed in window-relative
// coordinates at the caption's right end; a 200-wide window with insets {6, 26, 6, 6} gets a
// 16-pixel square at {176, 8, 192, 24}, and a window too narrow for it gets an empty rectangle.
TRect DefaultCloseButtonRect(const TWindow* w) {
    if ((w->Style & WS_CAPTION) != WS_CAPTION || !(w->Style & WS_SYSMENU) || !(w->ExStyle & WS_EX_TOOLWINDOW))
        return {};
    const TRect in = DefaultFrameInsets(w);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int size = caption - 4;
    const int right = w->WindowRect.Width() - in.Right - 2;
    const int top = in.Top - caption + 2;
    if (size <= 0 || right - size < in.Left) return {};
    return {right - size, top, right, top + size};
}

// Tests in a fixed order: outside the window or its shape, the client area, the resize bands (only
// for a resizable window in normal state), the close button, the caption strip, and finally the
// border.
int DefaultNcHitTest(TWindow* w, TPoint pt) {
    TRect r = ScreenWindowRect(w);
    if (!r.Contains(pt) || !PointInWindowShape(w, pt)) return HTNOWHERE;
    TPoint co = ClientOriginOnScreen(w);
    if (Bounds(co.X, co.Y, w->ClientRect.Width(), w->ClientRect.Height()).Contains(pt)) return HTCLIENT;
    TRect in = DefaultFrameInsets(w);
    if ((w->Style & WS_THICKFRAME) && w->ShowState == TShowState::ssNormal) {
        // A point on an edge band within a caption height of a corner counts as that corner, so a
        // point 3 pixels from the left and 10 from the top is HTTOPLEFT.
        const int corner = GetSystemMetrics(SM_CYCAPTION);
        bool left = pt.X < r.Left + in.Left, right = pt.X >= r.Right - in.Right;
        bool top = pt.Y < r.Top + in.Right, bottom = pt.Y >= r.Bottom - in.Bottom;
        bool nearLeft = pt.X < r.Left + corner, nearRight = pt.X >= r.Right - corner;
        bool nearTop = pt.Y < r.Top + corner, nearBottom = pt.Y >= r.Bottom - corner;
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // The close rectangle is window-relative, so the screen point is shifted by the window's
    // top-left first.
    if (DefaultCloseButtonRect(w).Contains({pt.X - r.Left, pt.Y - r.Top})) return HTCLOSE;
    if ((w->Style & WS_CAPTION) == WS_CAPTION && pt.Y < r.Top + in.Top) return HTCAPTION;
    return HTBORDER;
}

namespace {

// Resize hits get the matching two-headed arrow; every other code, caption and client included,
// gets the plain arrow.
int CursorForHit(int hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    }
    return IDC_ARROW;
}

// Maps an edge or corner hit to its sizing edge; any other hit gives 0, which the left-button
// handler reads as no sizing.
WPARAM SizeEdge(int hit) {
    switch (hit) {
    case HTLEFT:
        return WMSZ_LEFT;
    case HTRIGHT:
        return WMSZ_RIGHT;
    case HTTOP:
        return WMSZ_TOP;
    case HTTOPLEFT:
        return WMSZ_TOPLEFT;
    case HTTOPRIGHT:
        return WMSZ_TOPRIGHT;
    case HTBOTTOM:
        return WMSZ_BOTTOM;
    case HTBOTTOMLEFT:
        return WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT:
        return WMSZ_BOTTOMRIGHT;
    }
    return 0;
}

// Only child windows have a parent to defer to; a top-level window gives null, so the forwarding
// cases below fall through to their own defaults.
HWND ParentOf(TWindow* w) {
    return w->IsChild() ? w->Parent->Handle : nullptr;
}

} // namespace

LRESULT DefWindowProc(HWND wnd, TMessage& m) {
    TWindow* w = W(wnd);
    // The result starts at 0, so unhandled messages and a handle with no window both return 0.
    m.Result = 0;
    if (!w) return 0;
    switch (m.Msg) {
    case WM_NCCREATE:
        // A non-zero result lets creation go on.
        m.Result = 1;
        break;
    case WM_NCCALCSIZE: {
        // Shrinks the proposed window rectangle by the frame insets; what remains becomes the
        // client area.
        auto* p = LParamToPtr<TNCCalcSizeParams>(m.LParam);
        if (p) {
            TRect in = DefaultFrameInsets(w);
            TRect& r = p->rgrc[0];
            r = {r.Left + in.Left, r.Top + in.Top, r.Right - in.Right, r.Bottom - in.Bottom};
        }
        break;
    }
    case WM_NCHITTEST:
        m.Result = DefaultNcHitTest(w, LParamToPoint(m.LParam));
        break;
    case WM_NCPAINT:
        DefaultNcPaint(wnd);
        break;
    case WM_NCACTIVATE:
        // Redraws only this window's frame so the caption can show the new state; the result 1
        // lets the change proceed.
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        m.Result = 1;
        break;
    case WM_PAINT: {
        TPaintStruct ps;
        // Painting nothing still pairs BeginPaint with EndPaint, which consumes the pending
        // update.
        BeginPaint(wnd, ps);
        EndPaint(wnd, ps);
        break;
    }
    case WM_ERASEBKGND:
        // Zero reports the background as not erased.
        m.Result = 0;
        break;
    case WM_SETTEXT:
        // The LParam here points to a std::string, not a character buffer; the backend title
        // follows the text, and only a captioned frame is redrawn.
        if (auto* s = LParamToPtr<std::string>(m.LParam)) {
            w->Text = *s;
            if (w->Surface) w->Surface->SetTitle(w->Text);
            if ((w->Style & WS_CAPTION) == WS_CAPTION)
                RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        }
        m.Result = 1;
        break;
    case WM_GETTEXT:
        if (auto* s = LParamToPtr<std::string>(m.LParam)) *s = w->Text;
        // The whole text is copied, and the result is its length in bytes.
        m.Result = static_cast<LRESULT>(w->Text.size());
        break;
    case WM_GETTEXTLENGTH:
        m.Result = static_cast<LRESULT>(w->Text.size());
        break;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = LParamToPtr<TWindowPos>(m.LParam);
        if (!pos) break;
        // The reported point is the client area's origin: the window position plus the client
        // offset within it.
        if (!(pos->flags & SWP_NOMOVE))
            SendMessage(wnd, WM_MOVE, 0,
                        PointToLParam({w->WindowRect.Left + w->ClientRect.Left,
                                       w->WindowRect.Top + w->ClientRect.Top}));
        // The window is looked up again because the WM_MOVE handler may have destroyed it; the
        // size kind follows the current show state.
        if (!(pos->flags & SWP_NOSIZE) && (w = W(wnd)) != nullptr) {
            WPARAM kind = w->ShowState == TShowState::ssMaximized   ? SIZE_MAXIMIZED
                          : w->ShowState == TShowState::ssMinimized ? SIZE_MINIMIZED
                                                                    : SIZE_RESTORED;
            SendMessage(wnd, WM_SIZE, kind, MakeLParam(w->ClientRect.Width(), w->ClientRect.Height()));
        }
        break;
    }
    case WM_SETCURSOR: {
        // A parent may decide first (it returns non-zero to say so).
        if (HWND parent = ParentOf(w)) {
            // Since the parent's own default asks its parent first, the outermost window that
            // answers non-zero picks the cursor.
            if (SendMessage(parent, WM_SETCURSOR, m.WParam, m.LParam)) {
                m.Result = 1;
                break;
            }
        }
        // The low part of the LParam carries the hit code; HTERROR leaves the result 0 and the
        // cursor unchanged, and in the client area a window's own CursorId wins over the arrow.
        int hit = LoPart(static_cast<uint64_t>(m.LParam));
        if (hit == HTERROR) break;
        TWindow* cw = W(wnd);
        SetCursor(hit == HTCLIENT && cw && cw->CursorId ? cw->CursorId : CursorForHit(hit));
        m.Result = 1;
        break;
    }
    case WM_MOUSEACTIVATE: {
        if (HWND parent = ParentOf(w)) {
            LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, m.WParam, m.LParam);
            if (r) {
                m.Result = r;
                break;
            }
        }
        // Without a parent's non-zero answer, a no-activate window declines activation and any
        // other accepts it.
        m.Result = (w->ExStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
        break;
    }
    case WM_ACTIVATE:
        // Takes the focus only on activation while not minimized; the high part is the minimized
        // flag that ActivateWindow sends.
        if (LoPart(m.WParam) != static_cast<int32_t>(WA_INACTIVE) && !HiPart(m.WParam)) SetFocus(wnd);
        break;
    case WM_MOUSEWHEEL:
        // The wheel bubbles up the parent chain; a top-level window ends it with 0.
        if (HWND parent = ParentOf(w)) m.Result = SendMessage(parent, m.Msg, m.WParam, m.LParam);
        break;
    case WM_CONTEXTMENU:
        // Children hand the request to their parent; a top-level window with a system menu opens
        // it only for a real click on the caption, since the point (-1, -1) means the keyboard
        // asked.
        if (HWND parent = ParentOf(w)) {
            m.Result = SendMessage(parent, m.Msg, m.WParam, m.LParam);
        } else if ((w->Style & WS_SYSMENU) && m.LParam != MakeLParam(-1, -1)) {
            // A right click on the caption opens the system menu there.
            const TPoint p = LParamToPoint(m.LParam);
            const auto hit = SendMessage(wnd, WM_NCHITTEST, 0, m.LParam);
            if (hit == HTCAPTION || hit == HTSYSMENU) TrackSystemMenu(wnd, p);
        }
        break;
    case WM_SYSCHAR:
        // Alt+Space: the system menu.
        if (m.WParam == static_cast<WPARAM>(' '))
            if (TWindow* top = TopLevelOf(w); top && (top->Style & WS_SYSMENU))
                SendMessage(top->Handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        break;
    case WM_RBUTTONUP: {
        // Client coordinates become screen coordinates, since WM_CONTEXTMENU carries a screen
        // point.
        TPoint p = LParamToPoint(m.LParam);
        ClientToScreen(wnd, p);
        SendMessage(wnd, WM_CONTEXTMENU, HwndToWParam(wnd), PointToLParam(p));
        break;
    }
    case WM_NCRBUTTONUP:
        // Non-client mouse messages already carry screen coordinates, so the LParam passes on
        // unchanged.
        SendMessage(wnd, WM_CONTEXTMENU, HwndToWParam(wnd), m.LParam);
        break;
    case WM_KEYUP:
        // The application key asks for a keyboard context menu, marked by the point (-1, -1).
        if (m.WParam == static_cast<WPARAM>(VK_APPS))
            SendMessage(wnd, WM_CONTEXTMENU, HwndToWParam(wnd), MakeLParam(-1, -1));
        break;
    case WM_SYSKEYUP:
        // Alt or F10 pressed and released alone: the window's menu key.
        if ((m.WParam == static_cast<WPARAM>(VK_MENU) || m.WParam == static_cast<WPARAM>(VK_F10)) &&
            WS().FMenuKeyAlone && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
            // Cleared before sending so a second release cannot open the menu again.
            WS().FMenuKeyAlone = false;
            if (TWindow* top = TopLevelOf(w)) SendMessage(top->Handle, WM_SYSCOMMAND, SC_KEYMENU);
        }
        break;
    case WM_SYSKEYDOWN:
        // Shift+F10 asks for a keyboard context menu; Alt+F4 closes the top-level window holding
        // this one.
        if (m.WParam == static_cast<WPARAM>(VK_F10) && GetKeyState(VK_SHIFT) < 0)
            SendMessage(wnd, WM_CONTEXTMENU, HwndToWParam(wnd), MakeLParam(-1, -1));
        else if (m.WParam == static_cast<WPARAM>(VK_F4) && GetKeyState(VK_MENU) < 0)
            if (TWindow* top = TopLevelOf(w)) SendMessage(top->Handle, WM_SYSCOMMAND, SC_CLOSE);
        break;
    case WM_NCLBUTTONDOWN: {
        // The WParam of a non-client message carries its hit code; a press on the close button is
        // only remembered and acts on release.
        int hit = static_cast<int>(static_cast<intptr_t>(m.WParam));
        TPoint p = LParamToPoint(m.LParam);
        if (hit == HTCLOSE)
            WS().FCloseDown = wnd;
        else if (hit == HTCAPTION)
            SendMessage(wnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, PointToLParam(p));
        else if (WPARAM edge = SizeEdge(hit); edge && (w->Style & WS_THICKFRAME))
            SendMessage(wnd, WM_SYSCOMMAND, SC_SIZE | edge, PointToLParam(p));
        break;
    }
    case WM_NCLBUTTONUP: {
        // The close button acts when released over it.
        const bool pressed = WS().FCloseDown == wnd;
        // Every release clears the remembered press, so a press that ended elsewhere cannot close
        // later.
        WS().FCloseDown = nullptr;
        if (pressed && static_cast<intptr_t>(m.WParam) == HTCLOSE)
            SendMessage(wnd, WM_SYSCOMMAND, SC_CLOSE, m.LParam);
        break;
    }
    case WM_NCLBUTTONDBLCLK:
        // A caption double click toggles between maximized and restored, only for windows with a
        // maximize box.
        if (static_cast<intptr_t>(m.WParam) == HTCAPTION && (w->Style & WS_MAXIMIZEBOX) &&
            (w->Style & WS_CAPTION))
            SendMessage(wnd, WM_SYSCOMMAND, IsZoomed(wnd) ? SC_RESTORE : SC_MAXIMIZE, m.LParam);
        break;
    case WM_SYSCOMMAND:
        // The low four bits carry extra data such as a sizing edge or HTCAPTION, so only the
        // masked value selects the command while the move/size loop gets the full WParam.
        switch (m.WParam & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE:
            RunMoveSizeLoop(wnd, m.WParam, LParamToPoint(m.LParam));
            break;
        case SC_MINIMIZE:
            ShowWindow(wnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(wnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(wnd, SW_RESTORE);
            break;
        case SC_CLOSE:
            SendMessage(wnd, WM_CLOSE);
            break;
        case SC_KEYMENU:
            // Alt+Space opens the system menu under the caption's left end.
            if (m.LParam == ' ' && (w->Style & WS_SYSMENU) && !w->IsChild()) {
                const TRect r = ScreenWindowRect(w);
                TrackSystemMenu(wnd, {r.Left, r.Top + DefaultFrameInsets(w).Top});
            }
            break;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(wnd);
        break;
    case WM_CANCELMODE:
        // Capture is released only if this window holds it.
        if (GetCapture() == wnd) ReleaseCapture();
        break;
    case WM_PRINTCLIENT:
    // Printing draws nothing and returns 0.
    case WM_PRINT:
        break;
    }
    return m.Result;
}
