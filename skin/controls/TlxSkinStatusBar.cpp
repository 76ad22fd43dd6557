/*
 * A panel with an optional size grip at the right end of its client. GripRect places the grip
 * either from the skin's gripper rectangle, aligned to the client's bottom-right corner, or as a
 * square built-in grip. Both ClientRect and AdjustClientRect cut the content area at the grip's
 * left edge. Painting adds the grip over the panel's default or skin image. Dispatch reports the
 * grip as the bottom-right sizing border and turns a press there into a size command on the parent
 * form. The setters invalidate and realign, so the content's width follows the grip's visibility.
 */
#include "skin/controls/TlxSkinStatusBar.h"

#include "platform/vcl/TCustomForm.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/SkinColors.h"

#include <algorithm>

TlxSkinStatusBar::TlxSkinStatusBar(TComponent* AOwner) : TlxSkinPanel(AOwner) {
    SetSkinDataName("statusbar");
    SetAlign(alBottom);
    SetHeight(21);
    SetBorderStyle(bvNone);
    FForceBackground = false;
}

void TlxSkinStatusBar::SetSizeGrip(bool Value) {
    FSizeGrip = Value;
    Invalidate();
    Realign();
}

void TlxSkinStatusBar::SetShowGrip(bool Value) {
    FShowGrip = Value;
    Invalidate();
    Realign();
}

void TlxSkinStatusBar::SetSkinData(TlxSkinData* Value) {
    TlxSkinPanel::SetSkinData(Value);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TlxSkinControl*>(Controls(i))) c->SetSkinData(Value);
}

void TlxSkinStatusBar::GetSkinData() {
    TlxSkinPanel::GetSkinData();
    // Cleared first, so a skin without a panel description leaves no gripper from the previous
    // skin.
    GripperRect = {};
    if (auto* d = dynamic_cast<TlxDataSkinPanelControl*>(Description())) {
        GripperRect = ClipToPicture(d->GripperRect, Picture());
        GripperTransparent = d->GripperTransparent;
        GripperTransparentColor = d->GripperTransparentColor;
    }
}

// The grip takes the right end of the panel's client; what it leaves is the
// content's, so hiding it frees exactly its width.
void TlxSkinStatusBar::AdjustClientRect(TRect& Rect) {
    TlxSkinPanel::AdjustClientRect(Rect);
    if (GripOn()) Rect.Right = std::min(Rect.Right, GripRect().Left);
}

TRect TlxSkinStatusBar::ClientRect() const {
    TRect r = TlxSkinPanel::ClientRect();
    if (GripOn()) r.Right = std::min(r.Right, GripRect().Left);
    return r;
}

TRect TlxSkinStatusBar::PanelClientRect() const {
    return PanelClientArea({0, 0, Width(), Height()});
}

TRect TlxSkinStatusBar::GripRect() const {
    if (!GripOn()) return {};
    const TRect c = PanelClientRect();
    // A skin gripper keeps its own size and sits in the client's bottom-right corner; without one,
    // even on a skinned bar, the built-in square is used.
    if (Skinned() && !GripperRect.IsEmpty())
        return {c.Right - GripperRect.Width(), c.Bottom - GripperRect.Height(), c.Right, c.Bottom};
    // The built-in grip is square, two pixels short of the client's height.
    const int size = std::max(c.Height() - 2, 0);
    // For example, a client 21 pixels high gives a 19-pixel square at the client's top-right.
    return {c.Right - size, c.Top, c.Right, c.Top + size};
}

void TlxSkinStatusBar::DrawGrip(TCanvas& C, const TRect& R, TColor Light, TColor Shadow) {
    // Lines exclude their end point: each runs from the bottom edge to the right one.
    for (int k = 3; R.Left + k + 2 <= R.Right; k += 3) {
        C.Pen()->SetColor(Shadow);
        C.MoveTo(R.Left + k, R.Bottom);
        C.LineTo(R.Right, R.Top + k);
        C.Pen()->SetColor(Light);
        C.MoveTo(R.Left + k + 1, R.Bottom);
        C.LineTo(R.Right, R.Top + k + 1);
    }
}

void TlxSkinStatusBar::CreateControlDefaultImage(TBitmap& B) {
    TlxSkinPanel::CreateControlDefaultImage(B);
    if (GripOn()) DrawGrip(*B.Canvas(), GripRect(), clBtnHighlight, clBtnShadow);
}

void TlxSkinStatusBar::CreateControlSkinImage(TBitmap& B) {
    TlxSkinPanel::CreateControlSkinImage(B);
    if (!GripOn()) return;
    const TRect grip = GripRect();
    // A skin gripper is drawn as its picture part; the line grip is drawn only when the skin has
    // none.
    if (!GripperRect.IsEmpty()) {
        DrawPicturePart(*B.Canvas(), grip.Left, grip.Top, Picture(), GripperRect, GripperTransparent,
                        GripperTransparentColor);
        return;
    }
    // Without skin colours, the system's button highlight and shadow are used.
    const TlxSkinColors* colors = SkinData()->SkinColors();
    DrawGrip(*B.Canvas(), grip, colors ? colors->cBtnHighLight() : clBtnHighlight,
             colors ? colors->cBtnShadow() : clBtnShadow);
}

void TlxSkinStatusBar::Dispatch(TMessage& Message) {
    // With no grip shown, or in a designer, every message goes to the panel unchanged.
    if (!GripOn() || Designing()) {
        TlxSkinPanel::Dispatch(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_NCHITTEST: {
        const TPoint p = ScreenToClient(LParamToPoint(Message.LParam));
        const TRect g = GripRect();
        // The test is inclusive on all four edges, so a point on the grip's right or bottom edge
        // also counts.
        const bool onGrip = p.X >= g.Left && p.X <= g.Right && p.Y >= g.Top && p.Y <= g.Bottom;
        Message.Result = onGrip ? HTBOTTOMRIGHT : HTCLIENT;
        return;
    }
    case WM_NCLBUTTONDOWN:
        // The grip sizes the form the bar sits on, in the window system's loop.
        if (static_cast<int>(Message.WParam) == HTBOTTOMRIGHT)
            if (TCustomForm* form = GetParentForm(this)) {
                // SC_SIZE combined with WMSZ_BOTTOMRIGHT starts the form's size loop from its
                // bottom-right corner; returning here skips the panel's handling of the press.
                SendMessage(form->Handle(), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, Message.LParam);
                return;
            }
        // A press off the grip, or on a bar with no parent form, goes to the panel as usual.
        break;
    }
    TlxSkinPanel::Dispatch(Message);
}
