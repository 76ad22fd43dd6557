/*
 * Scrolls a container's child controls with two scroll bars that are attached from outside, and
 * draws a plain or skinned border in the non-client area. GetRange measures the visible children
 * and gives each bar a range and a page equal to the client extent, then shows or hides the bar.
 * Each bar's OnChange feeds BarChanged, which scrolls the children by the position difference.
 * SetBounds records how much the box grew so GetRange can pull scrolled content back into view,
 * and the FResizing and FInCheckScrollBars flags stop re-entrant range updates. FrameInsets sizes
 * the border for WM_NCCALCSIZE and PaintFrame draws it.
 */
#include "skin/controls/TlxSkinScrollBox.h"

#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinControlMessages.h"
#include "skin/controls/SkinPressableParts.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImageCopy.h"
#include "skin/engine/SkinImages.h"

#include <algorithm>
#include <cstdint>

TlxSkinScrollBox::TlxSkinScrollBox(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    FControlStyle.Include(csAcceptsControls);
    SetSkinDataName("scrollbox");
    SetColor(clWindow);
    SetBounds(0, 0, 150, 150);
}

// ---- The attached bars

void TlxSkinScrollBox::SetBar(TComponentRef<TlxSkinScrollBar>& Ref, TlxSkinScrollBar* Value, bool Vertical) {
    // An attached bar is made unfocusable, its OnChange and OnLastChange are replaced by the box's
    // own handlers, and it stays hidden until GetRange decides.
    Ref.Set(Value);
    if (!Value) return;
    Value->SetCanFocused(false);
    Value->OnChange = [this, Vertical](TObject*) { BarChanged(Vertical); };
    Value->OnLastChange = [this](TObject*) { Invalidate(); };
    Value->SetEnabled(true);
    Value->SetVisible(false);
    GetRange(Vertical);
}

void TlxSkinScrollBox::SetVScrollBar(TlxSkinScrollBar* Value) {
    SetBar(FVScrollBar, Value, true);
}

void TlxSkinScrollBox::SetHScrollBar(TlxSkinScrollBar* Value) {
    SetBar(FHScrollBar, Value, false);
}

void TlxSkinScrollBox::UpDateScrollRange() {
    GetRange(false);
    GetRange(true);
}

// A larger position moves the children up or left. For example, a delta of 60 on the vertical bar
// gives ScrollBy(0, -60).
void TlxSkinScrollBox::ScrollContent(bool Vertical, int Delta) {
    if (Delta == 0) return;
    if (Vertical)
        ScrollBy(0, -Delta);
    else
        ScrollBy(-Delta, 0);
    // A stretched background does not scroll with the content.
    if (Skinned() && Geometry.StretchEffect) Invalidate();
}

void TlxSkinScrollBox::BarChanged(bool Vertical) {
    TlxSkinScrollBar* bar = Vertical ? FVScrollBar.Get() : FHScrollBar.Get();
    if (!bar) return;
    // The delta is taken from the last synced position, so FOldVScrollBarPos and FOldHScrollBarPos
    // must follow every bar change that does not pass through here.
    int& old = Vertical ? FOldVScrollBarPos : FOldHScrollBarPos;
    ScrollContent(Vertical, bar->Position() - old);
    old = bar->Position();
}

bool TlxSkinScrollBox::WheelScroll(int Delta) {
    TlxSkinScrollBar* bar = FVScrollBar.Get();
    bool vertical = true;
    if (!bar || !bar->Visible()) {
        bar = FHScrollBar.Get();
        vertical = false;
    }
    if (!bar || !bar->Visible()) return false;
    // Three rows of 20 pixels a notch, never more than the part in view.
    const int step = std::min(60, std::max(1, vertical ? ClientHeight() : ClientWidth()));
    const int64_t to = int64_t{bar->Position()} - int64_t{Delta} / WHEEL_DELTA * step;
    bar->SetPosition(static_cast<int>(std::clamp<int64_t>(to, INT32_MIN, INT32_MAX)));
    return true;
}

void TlxSkinScrollBox::VScroll(int Position) {
    // The bar keeps the position within its range (the last page shows the
    // content's last row) and its change scrolls the content.
    if (TlxSkinScrollBar* bar = FVScrollBar.Get()) bar->SetPosition(Position);
}

void TlxSkinScrollBox::HScroll(int Position) {
    if (TlxSkinScrollBar* bar = FHScrollBar.Get()) bar->SetPosition(Position);
}

void TlxSkinScrollBox::GetRange(bool Vertical) {
    TlxSkinScrollBar* bar = Vertical ? FVScrollBar.Get() : FHScrollBar.Get();
    // Skipped while a bar's visibility is being changed, and when there is no parent.
    if (!bar || FInCheckScrollBars || !Parent()) return;
    int& offset = Vertical ? FVSizeOffset : FHSizeOffset;
    int& old = Vertical ? FOldVScrollBarPos : FOldHScrollBarPos;
    const int ch = Vertical ? ClientHeight() : ClientWidth();
    int b = 0;
    // b is the farthest edge of any visible child. The children are already moved by scrolling, so
    // p + b is the content's unscrolled extent.
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c->Visible())
            b = std::max(b, Vertical ? c->Top() + c->Height() : c->Left() + c->Width());
    const int p = bar->Position();
    const int t = p + b; // the content's unscrolled end
    bool show = false;
    if (t > ch) {
        show = true;
        // Example: the client grew from 300 to 400 (offset 100) while at position 200 with content
        // ending at 500. Here b = 300 < 400, so the content moves down by 100 and the bar gets
        // 0..499, page 400, position 100.
        if (p > 0 && b < ch && offset > 0) {
            // The box grew while scrolled: the content follows its end.
            offset = std::min(offset, p);
            bar->SetRange(0, t - 1, ch, p - offset);
            ScrollContent(Vertical, -offset);
        } else if (offset == 0 && t - 1 < bar->Max() && p > 0 && b < ch) {
            // The content shrank while scrolled.
            const int d = std::min(ch - b, p);
            ScrollContent(Vertical, -d);
            bar->SetRange(0, t - 1, ch, p - d);
        } else {
            bar->SetRange(0, t - 1, ch, p);
            // The bar keeps its position in range; the content follows it.
            ScrollContent(Vertical, bar->Position() - p);
        }
        // The growth is consumed and the synced position updated, because SetRange raises no
        // OnChange.
        offset = 0;
        old = bar->Position();
    } else {
        if (p > 0) ScrollContent(Vertical, -p);
        offset = 0;
        old = 0;
        bar->SetRange(0, 0, 0, 0);
    }
    if (bar->Visible() != show) {
        // Realign comes back through AlignControls to GetRange, which the flag turns away.
        FInCheckScrollBars = true;
        bar->SetVisible(show);
        if (Align() != alNone) {
            Parent()->Realign();
            Realign();
        }
        FInCheckScrollBars = false;
    }
    // The horizontal bar leaves the corner to a visible vertical one.
    if (FVScrollBar.Get() && FHScrollBar.Get()) FHScrollBar->SetBoth(FVScrollBar->Visible());
}

void TlxSkinScrollBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int oldWidth = Width(), oldHeight = Height();
    // The ranges follow once the growth is known.
    FResizing = true;
    TlxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    FResizing = false;
    // Each axis's growth is recorded just before its own range update; shrinking or a first size
    // leaves it at 0.
    FHSizeOffset = oldWidth > 0 && Width() > oldWidth ? Width() - oldWidth : 0;
    GetRange(false);
    FVSizeOffset = oldHeight > 0 && Height() > oldHeight ? Height() - oldHeight : 0;
    GetRange(true);
}

void TlxSkinScrollBox::AlignControls(TControl* AControl, TRect& Rect) {
    TlxSkinCustomControl::AlignControls(AControl, Rect);
    if (!FResizing) UpDateScrollRange();
}

void TlxSkinScrollBox::AdjustClientRect(TRect& Rect) {
    // The whole content, moved by the bars' positions.
    TlxSkinScrollBar* v = FVScrollBar.Get();
    TlxSkinScrollBar* h = FHScrollBar.Get();
    const int ch = ClientHeight(), cw = ClientWidth();
    // The client rectangle covers the whole content, shifted by the bar's position. For example,
    // position 100, Max 499 and a 300-pixel client give top -100 and bottom 399.
    if (v && v->Visible())
        Rect = {Rect.Left, -v->Position(), Rect.Right, -v->Position() + std::max(v->Max(), ch)};
    else
        Rect = {Rect.Left, 0, Rect.Right, ch};
    if (h && h->Visible())
        Rect = {-h->Position(), Rect.Top, -h->Position() + std::max(h->Max(), cw), Rect.Bottom};
    else
        Rect = {0, Rect.Top, cw, Rect.Bottom};
    TlxSkinCustomControl::AdjustClientRect(Rect);
}

// ---- Skin and frame

void TlxSkinScrollBox::GetSkinData() {
    TlxSkinCustomControl::GetSkinData();
    auto* d = dynamic_cast<TlxDataSkinScrollBoxControl*>(Description());
    // A description of another kind gives index -1.
    BGPictureIndex = d ? d->BGPictureIndex : -1;
}

void TlxSkinScrollBox::SetBorderStyle(TlxSkinBorderStyle Value) {
    FBorderStyle = Value;
    FrameChanged();
}

void TlxSkinScrollBox::ChangeSkinData() {
    TlxSkinCustomControl::ChangeSkinData();
    FrameChanged();
    UpDateScrollRange();
}

void TlxSkinScrollBox::FrameChanged() {
    if (!HandleAllocated()) return;
    // SWP_FRAMECHANGED makes the window send WM_NCCALCSIZE again, so new insets take effect.
    SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
}

TRect TlxSkinScrollBox::FrameInsets() const {
    // A background picture or no border style means no frame. Unskinned, the frame is 1 pixel
    // wide.
    if (SkinPicture(BGPictureIndex) || FBorderStyle == bvNone) return {};
    if (!Skinned()) return {1, 1, 1, 1};
    const TRect& cl = Geometry.ClRect;
    const TRect& sr = Geometry.SkinRect;
    // Example: a 100x80 skin image with ClRect {3, 4, 97, 76} gives insets {3, 4, 3, 4}.
    return {std::max(cl.Left, 0), std::max(cl.Top, 0), std::max(sr.Width() - cl.Right, 0),
            std::max(sr.Height() - cl.Bottom, 0)};
}

void TlxSkinScrollBox::PaintFrame(HDC DC) {
    const TRect in = FrameInsets();
    if (in == TRect{}) return;
    const int w = Width(), h = Height();
    TCanvas c(DC);
    if (!Skinned()) {
        // Both edges default to shadow; raised lightens the bottom and right edges, lowered the
        // top and left.
        TColor topLeft = clBtnShadow, bottomRight = clBtnShadow;
        if (FBorderStyle == bvRaised) bottomRight = clBtnHighlight;
        if (FBorderStyle == bvLowered) topLeft = clBtnHighlight;
        DrawFrame3D(&c, {0, 0, w, h}, topLeft, bottomRight);
        return;
    }
    // The skin's image at the box's size; only its border strips are drawn.
    TBitmap full(w, h);
    ::CreateSkinControlImage(Geometry, CalcSkinSize(Geometry, w, h), Picture(), Geometry.SkinRect, full);
    // The four border strips are copied from the full image: top and bottom across the whole
    // width, then left and right between them.
    const TRect strips[] = {{0, 0, w, in.Top},
                            {0, h - in.Bottom, w, h},
                            {0, in.Top, in.Left, h - in.Bottom},
                            {w - in.Right, in.Top, w, h - in.Bottom}};
    for (const TRect& r : strips)
        if (!r.IsEmpty()) c.CopyRect(r, *full.Canvas(), r);
}

// ---- Client painting

void TlxSkinScrollBox::CreateControlDefaultImage(TBitmap& B) {
    B.Canvas()->Brush()->SetColor(Color());
    B.Canvas()->FillRect({0, 0, B.Width(), B.Height()});
}

void TlxSkinScrollBox::DrawControl() {
    if (!Skinned()) {
        TlxSkinCustomControl::DrawControl();
        return;
    }
    const TRect client{0, 0, ClientWidth(), ClientHeight()};
    if (client.IsEmpty()) return;
    TBitmap b(client.Width(), client.Height());
    // An empty background picture leaves the buffer unpainted.
    if (TBitmap* background = SkinPicture(BGPictureIndex)) {
        if (!background->Empty())
            SkinTileBoth(*b.Canvas(), client, *background->Canvas(),
                         {0, 0, background->Width(), background->Height()});
    } else {
        PaintSkinClient(*b.Canvas(), client);
    }
    Canvas()->Draw(0, 0, &b);
}

// ---- Messages

void TlxSkinScrollBox::WndProc(TMessage& Message) {
    // With a focusable box, a message that TakeFocusOnClick turns down does not reach the base
    // class.
    if (FCanFocused && !Designing() && !TakeFocusOnClick(this, Message, FClicksDisabled)) return;
    TlxSkinCustomControl::WndProc(Message);
}

void TlxSkinScrollBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE: {
        const TRect in = FrameInsets();
        if (auto* p = LParamToPtr<TNCCalcSizeParams>(Message.LParam)) {
            TRect& r = p->rgrc[0];
            // The client area is shrunk by the insets, and the message is not passed to the base
            // class.
            r = {r.Left + in.Left, r.Top + in.Top, r.Right - in.Right, r.Bottom - in.Bottom};
        }
        return;
    }
    case WM_NCPAINT:
        if (HDC dc = GetWindowDC(WindowHandle())) {
            PaintFrame(dc);
            ReleaseDC(WindowHandle(), dc);
        }
        return;
    case WM_SIZE:
        TlxSkinCustomControl::Dispatch(Message);
        // The skinned border strips depend on the size, so the frame is repainted after each
        // resize.
        SendMessage(WindowHandle(), WM_NCPAINT, 1, 0);
        return;
    case CM_SKINPAINTNC:
        Message.Result = 0;
        // The reply signals SkinPaintNCAnswer only when a frame was painted; otherwise it is 0.
        if (Message.WParam && !(FrameInsets() == TRect{})) {
            PaintFrame(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = SkinPaintNCAnswer;
        }
        return;
    case CM_SKINPAINTNCEX:
        // Only a message that carries SkinPaintExKey in LParam is answered here, and it gets the
        // key back even when nothing was painted.
        if (Message.LParam != SkinPaintExKey) break;
        if (Message.WParam && !(FrameInsets() == TRect{})) PaintFrame(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = SkinPaintExKey;
        return;
    case WM_MOUSEWHEEL:
        // Without a visible bar, the wheel goes on to the base class.
        if (WheelScroll(HiPart(Message.WParam))) {
            Message.Result = 1;
            return;
        }
        break;
    case CM_VISIBLECHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        // A hidden box hides its bars; shown again, the content decides.
        for (TlxSkinScrollBar* bar : {FVScrollBar.Get(), FHScrollBar.Get()})
            if (bar && !Visible()) bar->SetVisible(false);
        // Showing the box lets the content decide again which bars appear.
        if (Visible()) UpDateScrollRange();
        return;
    }
    TlxSkinCustomControl::Dispatch(Message);
}
