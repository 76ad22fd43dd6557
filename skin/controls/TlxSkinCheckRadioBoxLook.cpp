// The flat and the framed look of TlxSkinCheckRadioBox, skinned and built in.

#include "platform/gdi/Text.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinPressableParts.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/engine/DrawParentImage.h"
#include "skin/engine/SkinColors.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinText.h"
#include "skin/engine/TlxEffectBmp.h"

#include <algorithm>

namespace {
// Caption's left edge in the built-in flat look, just right of the box frame drawn from x 3 to x
// 17.
constexpr int BuiltInTextLeft = 22;
} // namespace

void TlxSkinCheckRadioBox::GetSkinData() {
    TlxSkinCustomControl::GetSkinData();
    auto* d = dynamic_cast<TlxDataSkinCheckRadioControl*>(Description());
    if (!d) return;
    FontName = d->FontName;
    FontColor = d->FontColor;
    ActiveFontColor = d->ActiveFontColor;
    FrameFontColor = d->FrameFontColor;
    UnEnabledFontColor = d->UnEnabledFontColor;
    FontStyle = d->FontStyle;
    FontHeight = d->FontHeight;
    // Empty active and disabled rectangles fall back to the normal ones, so a description may give
    // only the checked and unchecked images; the grayed ones have no fallback, which CheckImage
    // handles by lightening.
    ActiveSkinRect = d->ActiveSkinRect.IsEmpty() ? Geometry.SkinRect : d->ActiveSkinRect;
    CheckImageArea = d->CheckImageArea;
    TextArea = d->TextArea;
    CheckImageRect = d->CheckImageRect;
    UnCheckImageRect = d->UnCheckImageRect;
    ActiveCheckImageRect = d->ActiveCheckImageRect.IsEmpty() ? CheckImageRect : d->ActiveCheckImageRect;
    ActiveUnCheckImageRect =
        d->ActiveUnCheckImageRect.IsEmpty() ? UnCheckImageRect : d->ActiveUnCheckImageRect;
    UnEnabledCheckImageRect =
        d->UnEnabledCheckImageRect.IsEmpty() ? CheckImageRect : d->UnEnabledCheckImageRect;
    UnEnabledUnCheckImageRect =
        d->UnEnabledUnCheckImageRect.IsEmpty() ? UnCheckImageRect : d->UnEnabledUnCheckImageRect;
    GrayedCheckImageRect = d->GrayedCheckImageRect;
    ActiveGrayedCheckImageRect = d->ActiveGrayedCheckImageRect;
    // The flat look is transparent and has no window region.
    if (FFlat) FMaskPictureIndex = -1;
}

// The flat look keeps whatever size it is given; the framed look grows the description, then
// recomputes the caption area and the check image's place at the new width.
void TlxSkinCheckRadioBox::CalcSize(int& W, int& H) {
    if (FFlat) return;
    TlxSkinCustomControl::CalcSize(W, H);
    if (!Skinned()) return;
    // dx is the growth over the skin's width: a 100-wide skin set to 150 gives dx = 50, widening
    // NewTextArea's right edge by 50.
    const int dx = W - Geometry.SkinRect.Width();
    NewTextArea = {TextArea.Left, TextArea.Top, TextArea.Right + dx, TextArea.Bottom};
    TRect area = CheckImageArea;
    // A check area right of the text moves with the right edge.
    if (TextArea.Right < CheckImageArea.Right)
        area = {area.Left + dx, area.Top, area.Right + dx, area.Bottom};
    const int w = CheckImageRect.Width(), h = CheckImageRect.Height();
    // CIRect has the check image's size, placed in the check area by Centred on both axes.
    const int x = Centred(area.Left, area.Width(), w), y = Centred(area.Top, area.Height(), h);
    CIRect = {x, y, x + w, y + h};
}

TBitmap TlxSkinCheckRadioBox::CheckImage(TCheckBoxState State, bool Hot) {
    const bool unchecked = State == cbUnchecked;
    TRect r;
    if (!Enabled())
        r = unchecked ? UnEnabledUnCheckImageRect : UnEnabledCheckImageRect;
    else if (Hot)
        r = unchecked ? ActiveUnCheckImageRect : ActiveCheckImageRect;
    else
        r = unchecked ? UnCheckImageRect : CheckImageRect;
    // Without a grayed rectangle a grayed box uses the checked image, brightness changed by 0.5.
    // With one, it replaces the rectangle chosen above, even for a disabled box; the hot variant
    // is used only when given.
    const bool lighten = State == cbGrayed && GrayedCheckImageRect.IsEmpty();
    if (State == cbGrayed && !lighten)
        r = Hot && !ActiveGrayedCheckImageRect.IsEmpty() ? ActiveGrayedCheckImageRect : GrayedCheckImageRect;
    // The source is clipped to the picture; an empty result returns a bitmap of empty size, drawn
    // as nothing.
    const TRect source = ClipToPicture(r, Picture());
    TBitmap b(source.Width(), source.Height());
    if (source.IsEmpty()) return b;
    b.Canvas()->CopyRect({0, 0, source.Width(), source.Height()}, *Picture()->Canvas(), source);
    if (lighten) {
        TlxEffectBmp e = TlxEffectBmp::CreateFromhWnd(b);
        e.ChangeBrightness(0.5);
        e.ToBitmap(b);
    }
    b.SetTransparent(true);
    return b;
}

void TlxSkinCheckRadioBox::DrawBuiltInBox(TCanvas& C, int H, TCheckBoxState State, bool Hot) {
    C.Brush()->SetColor(Hot ? clNavy : clBtnShadow);
    // With H = 25 the frame spans y 5 to 19, around the vertical centre.
    C.FrameRect({3, H / 2 - 7, 17, H / 2 + 7});
    // A grayed state always draws the check mark in gray text colour, even for a radio button.
    if (State == cbGrayed) {
        DrawCheckMark(&C, 7, H / 2 - 4, clGrayText);
    } else if (State == cbChecked) {
        const TColor mark = Enabled() ? clBlack : clBtnShadow;
        if (FRadio)
            DrawSquareMark(&C, 7, H / 2 - 3, mark);
        else
            DrawCheckMark(&C, 7, H / 2 - 4, mark);
    }
}

void TlxSkinCheckRadioBox::DrawFlat(TBitmap& B, TCheckBoxState State, bool Hot) {
    TCanvas& c = *B.Canvas();
    const int w = B.Width(), h = B.Height();
    // The parent's image goes in first: the flat look has no background of its own.
    DrawParentImage(this, &c);
    const bool skinned = Skinned();
    int textX = BuiltInTextLeft;
    if (skinned) {
        TBitmap image = CheckImage(State, Hot);
        c.Draw(3, Centred(0, h, CheckImageRect.Height()), &image);
        // Skinned, the caption starts 7 pixels past the image's width counted from x 0: a 13-wide
        // image puts it at x 20.
        textX = CheckImageRect.Width() + 7;
    } else {
        DrawBuiltInBox(c, h, State, Hot);
    }

    TFont* font = c.Font();
    SetSkinCaptionFont(*font, skinned && UseSkinFont(), FontName, FontHeight, FontStyle, FDefaultFont,
                       SkinData());
    // The default font's colour is the base; built-in disabled text turns clBtnShadow, and skinned
    // with FUseSkinFontColor it becomes FrameFontColor or, when disabled, UnEnabledFontColor.
    font->SetColor(FDefaultFont.Color());
    if (!skinned)
        font->SetColor(Enabled() ? FDefaultFont.Color() : clBtnShadow);
    else if (FUseSkinFontColor)
        font->SetColor(Enabled() ? FrameFontColor : UnEnabledFontColor);

    TCustomImageList* images = FImages.Get();
    const bool hasImage = images && FImageIndex >= 0 && FImageIndex < images->Count();
    // An image sits at textX and pushes the caption right by its width plus 8 skinned or 5
    // built-in: 16-pixel images skinned put the caption at textX + 24. An ImageIndex outside the
    // list draws no image.
    const int imageWidth = hasImage ? images->Width() + (skinned ? 8 : 5) : 0;
    c.Brush()->SetStyle(bsClear);
    TRect textRect;
    if (FWordWrap) {
        // DT_CALCRECT measures the wrapped caption in the width left, then the block is centred
        // vertically, clamped to the top when taller than the control.
        TRect measured{textX + imageWidth, 0, w, h};
        DrawWideText(&c, Caption(), measured, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        const int top = std::max(0, h / 2 - measured.Height() / 2);
        textRect = {textX + imageWidth, top, w, top + measured.Height()};
        TRect r = textRect;
        DrawWideText(&c, Caption(), r, DT_WORDBREAK | DT_EXPANDTABS);
    } else {
        const int tw = CalcTextWidthW(&c, Caption()), th = CalcTextHeightW(&c, Caption());
        const int x = textX + imageWidth;
        // A single line is clipped at w - 2 on the right and centred on h / 2.
        textRect = {x, h / 2 - th / 2, std::min(x + tw, w - 2), h / 2 - th / 2 + th};
        DrawTextVCenter(&c, Caption(), textRect);
    }
    TRect imageRect;
    if (hasImage) {
        const int y = Centred(0, h, images->Height());
        images->Draw(&c, textX, y, FImageIndex, true);
        imageRect = {textX, y, textX + images->Width(), y + images->Height()};
    }
    if (!FocusedToShow()) return;
    TlxSkinColors* colors = skinned ? SkinData()->SkinColors() : nullptr;
    c.Brush()->SetColor(colors ? colors->cBtnFace() : clBtnFace);
    // The focus frame surrounds the caption, or the image when there is no caption; with neither,
    // none is drawn.
    const TRect focus =
        Caption().empty()
            ? TRect{imageRect.Left - 1, imageRect.Top - 1, imageRect.Right + 1, imageRect.Bottom + 1}
            : TRect{textRect.Left - 2, textRect.Top - 1, textRect.Right + 3, textRect.Bottom + 1};
    if (!Caption().empty() || hasImage) DrawSkinFocusRect(&c, focus);
}

void TlxSkinCheckRadioBox::DrawFramed(TBitmap& B, TCheckBoxState State, bool Active, bool Hot) {
    TCanvas& c = *B.Canvas();
    // Active picks ActiveSkinRect, which GetSkinData already set to the normal skin rectangle when
    // the description gives none.
    TlxSkinCustomControl::CreateSkinControlImage(B, Picture(), Active ? ActiveSkinRect : Geometry.SkinRect);
    TBitmap image = CheckImage(State, Hot);
    c.Draw(CIRect.Left, Centred(CIRect.Top, CIRect.Height(), image.Height()), &image);
    TFont* font = c.Font();
    SetSkinCaptionFont(*font, UseSkinFont(), FontName, FontHeight, FontStyle, FDefaultFont, SkinData());
    font->SetColor(!Enabled() ? UnEnabledFontColor : Active ? ActiveFontColor : FontColor);
    c.Brush()->SetStyle(bsClear);
    DrawTextVCenter(&c, Caption(), NewTextArea);
}

void TlxSkinCheckRadioBox::DrawControl() {
    if (!FFlat) {
        // The framed look paints through the base's ControlImage rather than DrawFlat.
        TlxSkinCustomControl::DrawControl();
        return;
    }
    // The flat look is built in an off-screen bitmap of the control's size and drawn in one step.
    TBitmap b(Width(), Height());
    DrawFlat(b, FState, FButton.MouseIn());
    Canvas()->Draw(0, 0, &b);
}

void TlxSkinCheckRadioBox::CreateControlSkinImage(TBitmap& B) {
    // Active, hover or shown focus, picks the active background and font colour; Hot, hover only,
    // picks the check image.
    DrawFramed(B, FState, FButton.MouseIn() || FocusedToShow(), FButton.MouseIn());
}

void TlxSkinCheckRadioBox::CreateControlDefaultImage(TBitmap& B) {
    TCanvas& c = *B.Canvas();
    const int w = B.Width(), h = B.Height();
    c.Brush()->SetColor(clBtnFace);
    c.FillRect({0, 0, w, h});
    // The built-in framed look marks hover or shown focus with a shadow frame and puts the caption
    // at x 19.
    if (FButton.MouseIn() || FocusedToShow()) {
        c.Brush()->SetColor(clBtnShadow);
        c.FrameRect({0, 0, w, h});
    }
    DrawBuiltInBox(c, h, FState, FButton.MouseIn());
    c.Font()->Assign(FDefaultFont);
    c.Font()->SetCharset(SkinCharset(SkinData(), FDefaultFont));
    if (!Enabled()) c.Font()->SetColor(clBtnShadow);
    c.Brush()->SetStyle(bsClear);
    DrawTextVCenter(&c, Caption(), {19, 0, w, h});
}

void TlxSkinCheckRadioBox::PaintSkinTo(TCanvas* C, int X, int Y, bool AChecked) {
    // A null canvas or empty size draws nothing. The given state replaces FState, so a grayed box
    // paints here as checked or unchecked; the framed look is drawn neither active nor hot, while
    // the flat look still uses the current hover.
    if (!C || Width() < 1 || Height() < 1) return;
    const TCheckBoxState state = AChecked ? cbChecked : cbUnchecked;
    TBitmap b(Width(), Height());
    if (FFlat) {
        DrawFlat(b, state, FButton.MouseIn());
    } else if (Skinned()) {
        DrawFramed(b, state, false, false);
    } else {
        return;
    }
    C->Draw(X, Y, &b);
}
