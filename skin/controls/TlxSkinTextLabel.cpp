/*
 * A multi-line label on a graphic control. Its text comes from GetLabelText and is measured by
 * MeasureLines with the same flags Paint uses. When AutoSize is on, AdjustBounds resizes the
 * control to that measure. Changes to the lines, wrapping, font or loading state all go through
 * AdjustBounds. It does nothing while the component is loading, so Loaded sizes it once at the
 * end.
 */
#include "skin/controls/TlxSkinTextLabel.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/Text.h"
#include "skin/engine/SkinData.h"

TlxSkinTextLabel::TlxSkinTextLabel(TComponent* AOwner) : TlxSkinnedLabel<TGraphicControl>(AOwner) {
    FControlStyle.Exclude(csOpaque);
    FControlStyle.Include(csReplicatable);
    FAutoSize = true;
    // Any edit of Lines resizes the label first, then repaints it.
    FLines.OnChange = [this](TObject*) {
        AdjustBounds();
        Invalidate();
    };
    SetBounds(0, 0, 65, 65);
}

void TlxSkinTextLabel::SetLines(const TStrings& Value) {
    FLines.Assign(Value);
    Invalidate();
}

void TlxSkinTextLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TlxSkinTextLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TlxSkinTextLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TlxSkinTextLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TlxSkinTextLabel::Loaded() {
    TlxSkinnedLabel::Loaded();
    AdjustBounds();
}

uint32_t TlxSkinTextLabel::TextFlags() const {
    // Indexed by FAlignment, so the order of the entries must match TAlignment's values: left,
    // right, centre.
    static const uint32_t align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | (FWordWrap ? uint32_t(DT_WORDBREAK) : 0u) | align[FAlignment];
}

TSize TlxSkinTextLabel::MeasureLines(TCanvas& C, const TRect& Within) {
    SetLabelFont(C);
    TRect r = Within;
    DrawText(C.Handle(), GetLabelText(), r, TextFlags() | DT_CALCRECT);
    TRect a = Within;
    DrawText(C.Handle(), "A", a, DT_CALCRECT);
    // The reported height is one line less than the text's: text 45 high with a 15-high "A" gives
    // 30.
    return {r.Width(), r.Height() - a.Height()};
}

void TlxSkinTextLabel::Paint() {
    TCanvas& c = *Canvas();
    c.Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    if (FLayout != tlTop) {
        // The free height is the control's height less the measure; tlBottom shifts by all of it
        // and tlCenter by half.
        const int free = Height() - MeasureLines(c, r).cy;
        OffsetRect(r, 0, FLayout == tlBottom ? free : free / 2);
    }
    SetLabelFont(c);
    DrawLabel(c, GetLabelText(), r, TextFlags());
}

void TlxSkinTextLabel::AdjustBounds() {
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    GetSkinData();
    // Measured on a context of its own: the label may not be painting now.
    TBitmap scratch(1, 1);
    HDC dc = CreateBitmapDC(&scratch);
    Canvas()->SetHandle(dc);
    // The measure starts from the current client rectangle, so wrapped text keeps the current
    // width as its limit.
    const TSize size = MeasureLines(*Canvas(), ClientRect());
    Canvas()->SetHandle(nullptr);
    DeleteDC(dc);
    int x = FLeft;
    // Right-justified labels keep their right edge: a label 100 wide at left 10 that measures 60
    // moves its left edge to 50.
    if (FAlignment == taRightJustify) x += FWidth - size.cx;
    SetBounds(x, FTop, size.cx, size.cy);
}

void TlxSkinTextLabel::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_FONTCHANGED) {
        TlxSkinnedLabel::Dispatch(Message);
        // After the base class handles the font change, the label is resized and repainted with
        // the new metrics.
        AdjustBounds();
        Invalidate();
        return;
    }
    TlxSkinnedLabel::Dispatch(Message);
}
