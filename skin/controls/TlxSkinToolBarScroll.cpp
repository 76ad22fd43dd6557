// The tool bar's scrolling: the range of its content, the two scroll buttons
// in its non-client area and the steps they take.

#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinToolBar.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"

#include <algorithm>

namespace {
// Hit-test codes for the two scroll buttons; ScrollMessage reads them back from WParam and from
// the low part of WM_SETCURSOR's LParam.
constexpr int HitScrollLeft = 119, HitScrollRight = 120;
} // namespace

void TlxSkinToolBar::SetCanScroll(bool Value) {
    if (FCanScroll == Value) return;
    FCanScroll = Value;
    if (Value) {
        UpdateScrollRange();
        return;
    }
    StopScrollTimer();
    // Before the range is cleared, the content is scrolled back to position 0, so nothing stays
    // out of view.
    if (SPosition > 0) ScrollBy(SPosition, 0);
    SMax = SPosition = SPage = SOldPosition = FHSizeOffset = 0;
    ShowScrollButtons(false);
}

void TlxSkinToolBar::SetScrollOffset(int Value) {
    // Negative values are ignored; 0 makes each step a whole client width, as ScrollStep shows.
    if (Value >= 0) FScrollOffset = Value;
}

void TlxSkinToolBar::SetScrollTimerInterval(int Value) {
    if (Value > 0) FScrollTimerInterval = Value;
}

void TlxSkinToolBar::GetSkinData() {
    TlxSkinPanel::GetSkinData();
    TlxSkinData* sd = SkinData();
    // -1 when unskinned; DrawScrollButton then falls back to the built-in pressable look.
    ButtonDataIndex = Skinned() ? sd->GetControlIndex("resizebutton") : -1;
}

void TlxSkinToolBar::UpdateScrollRange() {
    // FUpdatingRange stops re-entry: ShowScrollButtons realigns, and AlignControls calls back into
    // this method.
    if (!FCanScroll || Width() == 0 || FUpdatingRange) return;
    FUpdatingRange = true;
    int ext = 0;
    // ext is the right edge of the furthest visible child, in the current scrolled coordinates.
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c->Visible()) ext = std::max(ext, c->Left() + c->Width());
    // The room the content has without the scroll buttons decides, so they
    // show exactly while it does not fit, whichever way the bar was resized.
    const int room = ClientWidth() + (Buttons[0].Visible ? 2 * ScrollButtonWidth : 0);
    // No content to the right of the view also ends the scrolling: nothing
    // may stay scrolled out of reach.
    if (ext > 0 && SPosition + ext > room) {
        // Showing the buttons moves their width into the non-client area, which shrinks
        // ClientWidth.
        ShowScrollButtons(true);
        // Measured once the buttons took their room.
        const int cw = ClientWidth();
        if (SPosition > 0 && cw > ext && FHSizeOffset > 0) {
            // The bar grew: the content follows its right end.
            FHSizeOffset = std::min(FHSizeOffset, SPosition);
            // SMax is the content's last pixel counted from its unscrolled start: position 50 and
            // ext 300 give 349.
            SMax = SPosition + ext - 1;
            // For example, SPosition 50 and FHSizeOffset 80 clamp the offset to 50; the position
            // goes to 0 and the content scrolls right by 50.
            SPosition -= FHSizeOffset;
            SPage = cw;
            ScrollBy(FHSizeOffset, 0);
        } else if (FHSizeOffset == 0 && SPosition + ext - 1 < SMax && SPosition > 0 && cw > ext) {
            // The content shrank: its end stays at the bar's right end.
            SMax = SPosition + ext - 1;
            // For example, cw 400, ext 350 and position 100: the position becomes 50 and the
            // content moves right 50, so its end meets the bar's right edge.
            SPosition -= cw - ext;
            SPage = cw;
            ScrollBy(cw - ext, 0);
        } else {
            SMax = SPosition + ext - 1;
            SPage = cw;
        }
        // The growth offset is used once, then cleared.
        FHSizeOffset = 0;
        SOldPosition = SPosition;
    } else {
        if (SPosition > 0) ScrollBy(SPosition, 0);
        // The content fits, so it is scrolled back and every range value returns to zero.
        FHSizeOffset = SMax = SPosition = SPage = SOldPosition = 0;
        ShowScrollButtons(false);
    }
    FUpdatingRange = false;
}

void TlxSkinToolBar::ShowScrollButtons(bool Show) {
    // Both buttons always share one visibility, so checking the first is enough.
    if (Buttons[0].Visible == Show) return;
    Buttons[0].Visible = Buttons[1].Visible = Show;
    if (!Show) StopScrollTimer();
    // The frame changes without a new window: only the client is measured again.
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceScrollButtons();
    Realign();
}

void TlxSkinToolBar::PlaceScrollButtons() {
    // Window coordinates, full height, at the two ends of the window; both lie outside the client.
    Buttons[0].R = {0, 0, ScrollButtonWidth, Height()};
    Buttons[1].R = {Width() - ScrollButtonWidth, 0, Width(), Height()};
}

void TlxSkinToolBar::AdjustClientRect(TRect& Rect) {
    TlxSkinPanel::AdjustClientRect(Rect);
    if (!Buttons[0].Visible) return;
    // The whole content, moved by the scroll offset.
    const int h = ClientHeight();
    // With buttons, the client spans the whole content starting at -SPosition and at least the
    // client width: position 50 and SMax 349 give Left -50 and Right 299.
    Rect = {-SPosition, 0, -SPosition + std::max(SMax, ClientWidth()), h};
    // Unskinned or in a designer, the content keeps a one-pixel margin at top and bottom; skinned,
    // it takes the description's client rows, except for a borderless bar that resizes both ways.
    if (!Skinned() || Designing()) {
        Rect.Top = 1;
        Rect.Bottom = h - 1;
    } else if (!(BorderStyle() == bvNone && ResizeMode() == TlxResizeMode::Both)) {
        Rect.Top = Sized.NewClRect.Top;
        Rect.Bottom = Sized.NewClRect.Bottom;
    }
}

void TlxSkinToolBar::AlignControls(TControl* AControl, TRect& Rect) {
    TlxSkinPanel::AlignControls(AControl, Rect);
    UpdateScrollRange();
}

void TlxSkinToolBar::CreateControlSkinImage(TBitmap& B) {
    // Without the buttons, or when resizing is not only horizontal, the panel's full image is
    // used.
    if (!Buttons[0].Visible || ResizeMode() != TlxResizeMode::Horizontal) {
        TlxSkinPanel::CreateControlSkinImage(B);
        return;
    }
    // Only the middle of the description: its ends belong to the bar's ends.
    const TlxSkinGeometry& g = Geometry;
    const int w = B.Width();
    // The middle part is stretched or tiled over the whole bitmap width.
    CreateHSkinImageMiddle(g.LTPt.X, g.SkinRect.Width() - g.RTPt.X, &B, Picture(), g.SkinRect, w,
                           g.StretchEffect);
}

int TlxSkinToolBar::ScrollHit(TPoint Screen) {
    TRect window;
    GetWindowRect(WindowHandle(), window);
    // x is measured from the window's left edge, where the left button takes the first
    // ScrollButtonWidth pixels.
    const int x = Screen.X - window.Left;
    const int clientLeft = Buttons[0].Visible ? ScrollButtonWidth : 0;
    if (x < clientLeft && Buttons[0].Visible) return HitScrollLeft;
    // Anything right of the client's width is on the right button; everything between is 0, left
    // to the panel.
    if (x >= clientLeft + ClientWidth() && Buttons[1].Visible) return HitScrollRight;
    return 0;
}

void TlxSkinToolBar::StartScrollTimer(int Mode) {
    TimerMode = Mode;
    // The timer runs only once there is a window; StopScrollTimer clears TimerMode even without
    // one.
    if (HandleAllocated()) SetTimer(WindowHandle(), ScrollTimer, static_cast<uint32_t>(FScrollTimerInterval));
}

void TlxSkinToolBar::StopScrollTimer() {
    TimerMode = 0;
    if (HandleAllocated()) KillTimer(WindowHandle(), ScrollTimer);
}

void TlxSkinToolBar::ScrollStep(bool Left) {
    // With FScrollOffset 0 and a client 300 wide, each step is 300 pixels.
    const int step = FScrollOffset > 0 ? FScrollOffset : ClientWidth();
    if (Left)
        SPosition = std::max(SPosition - step, 0);
    else
        SPosition = std::max(std::min(SPosition + step, SMax - SPage + 1), 0);
    // No movement means an end was reached, so any running timer stops.
    if (SPosition == SOldPosition) {
        StopScrollTimer();
        return;
    }
    // The content moves opposite to the position: moving the position right by 50 scrolls the
    // children left by 50.
    ScrollBy(-(SPosition - SOldPosition), 0);
    SOldPosition = SPosition;
    Realign();
    UpdateScrollRange();
}

void TlxSkinToolBar::ScrollButtonsLeft() {
    // A running timer counts as a change, so its stop is repainted too.
    bool changed = TimerMode != 0;
    for (auto& b : Buttons)
        if (b.Visible && b.MouseIn) {
            b.MouseIn = false;
            changed = true;
        }
    StopScrollTimer();
    if (changed) PaintScrollButtons();
}

bool TlxSkinToolBar::ScrollMessage(TMessage& Message) {
    if (!FCanScroll) return false;
    const int hit = static_cast<int>(static_cast<intptr_t>(Message.WParam));
    const bool onButton = hit == HitScrollLeft || hit == HitScrollRight;
    // index is 1 only for the right button; for messages that are not on a button, onButton and
    // index go unused.
    const int index = hit == HitScrollRight ? 1 : 0;
    switch (Message.Msg) {
    case WM_NCCALCSIZE: {
        GetSkinData();
        if (auto* p = LParamToPtr<TNCCalcSizeParams>(Message.LParam)) {
            // Each visible button takes its width off the client, so the buttons sit in the
            // non-client area.
            if (Buttons[0].Visible) p->rgrc[0].Left += ScrollButtonWidth;
            if (Buttons[1].Visible) p->rgrc[0].Right -= ScrollButtonWidth;
        }
        return true;
    }
    case WM_SIZE:
        TlxSkinPanel::Dispatch(Message);
        if (Buttons[0].Visible) {
            PlaceScrollButtons();
            PaintScrollButtons();
        }
        return true;
    case WM_NCHITTEST:
        if (Designing()) return false;
        // A hit of 0 is neither button, so the panel does its own hit test.
        if (const int code = ScrollHit(LParamToPoint(Message.LParam))) {
            Message.Result = code;
            return true;
        }
        return false;
    case WM_SETCURSOR: {
        // The scroll buttons take the client area's cursor.
        const int code = LoPart(static_cast<uint64_t>(Message.LParam));
        if (code != HitScrollLeft && code != HitScrollRight) return false;
        // HTCLIENT replaces the button code and false is returned, so the default handling gives
        // the buttons the client's cursor.
        Message.LParam = MakeLParam(HTCLIENT, HiPart(static_cast<uint64_t>(Message.LParam)));
        return false;
    }
    case WM_NCPAINT:
        TlxSkinPanel::Dispatch(Message);
        if (Buttons[0].Visible) PaintScrollButtons();
        return true;
    case WM_NCMOUSEMOVE:
        // Only entering a button not already hovered repaints, and the other button loses its
        // hover.
        if (!onButton || Buttons[index].MouseIn) return false;
        Buttons[index].MouseIn = true;
        Buttons[1 - index].MouseIn = false;
        PaintScrollButtons();
        // With hot scrolling, hovering alone starts scrolling; timer mode 1 scrolls left and 2
        // scrolls right.
        if (FHotScroll) StartScrollTimer(index + 1);
        return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (!onButton) return false;
        Buttons[index].Down = true;
        PaintScrollButtons();
        // Holding the button scrolls repeatedly on each timer tick.
        StartScrollTimer(index + 1);
        return true;
    case WM_NCLBUTTONUP:
        if (!onButton) return false;
        Buttons[index].Down = false;
        PaintScrollButtons();
        StopScrollTimer();
        // A short click scrolls exactly one step.
        ScrollStep(index == 0);
        return true;
    case WM_MOUSEMOVE:
        TlxSkinPanel::Dispatch(Message);
        // A move over the client means the pointer has left both buttons.
        ScrollButtonsLeft();
        return true;
    case CM_MOUSELEAVE:
        TlxSkinPanel::Dispatch(Message);
        // Only a leave reported for the bar itself, not for one of its children, clears the hover.
        if (Message.LParam == reinterpret_cast<LPARAM>(static_cast<TControl*>(this)) && !Designing())
            ScrollButtonsLeft();
        return true;
    case WM_TIMER:
        if (Message.WParam != ScrollTimer) return false;
        TlxSkinPanel::Dispatch(Message);
        // Timer mode 1 steps left and 2 steps right; mode 0 only passes the tick to the panel.
        if (TimerMode != 0) ScrollStep(TimerMode == 1);
        return true;
    }
    return false;
}

// ---- The scroll buttons' look

void TlxSkinToolBar::PaintScrollButtons() {
    if (!HandleAllocated() || !Buttons[0].Visible) return;
    // A window device context is used because the buttons lie outside the client.
    HDC dc = GetWindowDC(WindowHandle());
    if (!dc) return;
    {
        // The canvas is scoped so that it is gone before the device context is released.
        TCanvas c(dc);
        DrawScrollButton(c, 0);
        DrawScrollButton(c, 1);
    }
    ReleaseDC(WindowHandle(), dc);
}

void TlxSkinToolBar::DrawScrollButton(TCanvas& C, int Index) {
    const TlxToolBarScrollButton& button = Buttons[Index];
    const TRect& r = button.R;
    if (r.IsEmpty()) return;
    TBitmap b(r.Width(), r.Height());
    TCanvas& bc = *b.Canvas();
    // A button looks pressed while held under the pointer, or while merely hovered with hot
    // scrolling on.
    const bool pressed = (button.Down && button.MouseIn) || (button.MouseIn && FHotScroll);
    TColor color = clBtnText;
    TlxSkinData* sd = SkinData();
    // The stored index is checked against the list's bounds and the description's type before use.
    auto* d = ButtonDataIndex >= 0 && sd && ButtonDataIndex < static_cast<int>(sd->CtrlList.size())
                  ? dynamic_cast<TlxDataSkinButtonControl*>(sd->CtrlList[ButtonDataIndex].get())
                  : nullptr;
    TBitmap* picture = d ? sd->ActivePicture(d->PictureIndex) : nullptr;
    if (d && picture) {
        TRect state = d->SkinRect;
        color = d->FontColor;
        // The down state takes priority over hover; a state without a rectangle falls back to the
        // normal one and its font colour.
        if (pressed && !d->DownSkinRect.IsEmpty()) {
            state = d->DownSkinRect;
            color = d->DownFontColor;
        } else if (button.MouseIn && !d->ActiveSkinRect.IsEmpty()) {
            state = d->ActiveSkinRect;
            color = d->ActiveFontColor;
        }
        TlxSkinGeometry g = TlxSkinGeometry::Of(*d);
        g.SkinRect = ClipToPicture(g.SkinRect, picture);
        const TRect source = ClipToPicture(state, picture);
        if (!source.IsEmpty()) {
            const TlxSkinSize s = CalcSkinSize(g, b.Width(), b.Height());
            ::CreateSkinControlImage(g, s, picture, source, b);
        }
    } else {
        DrawPressablePart(bc, {0, 0, b.Width(), b.Height()}, pressed, button.MouseIn);
    }
    // The arrow is drawn in the chosen state's font colour; direction 1 is for the left button and
    // 2 for the right.
    DrawArrowImage(&bc, {0, 0, r.Width(), r.Height()}, color, Index == 0 ? 1 : 2);
    C.Draw(r.Left, r.Top, &b);
}
