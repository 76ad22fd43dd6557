// The skinned list's two looks of its frame and caption, drawn from the
// caption buttons' state the handlers keep.

#include "platform/gdi/TCanvas.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/engine/DrawImageAndText.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImageCopy.h"

#include <algorithm>

// Paints one caption button from the state kept in Buttons; a button whose rectangle is empty, as
// LayoutCaption leaves hidden ones, draws nothing.
void TlxSkinCustomListBox::DrawCaptionButton(TCanvas& C, int Index) {
    const TlxCBButtonX& b = Buttons[Index];
    if (b.R.IsEmpty()) return;
    // A held button is drawn pressed only while the pointer is still over it.
    const bool pressed = b.Down && b.MouseIn;
    if (!Skinned()) {
        if (pressed || b.MouseIn) {
            DrawPressablePart(C, b.R, pressed, b.MouseIn);
        } else {
            C.Brush()->SetStyle(bsSolid);
            C.Brush()->SetColor(clBtnFace);
            C.FillRect(b.R);
        }
        if (Index == CheckButton)
            DrawCheckMark(&C, b.R.Left + 4, b.R.Top + 4, clBlack);
        else
            DrawArrowImage(&C, b.R, clBlack, Index == UpButton ? 3 : 4);
        return;
    }
    const TlxDataSkinListBox& d = Skin();
    // Rows follow the button order (up, down, check); columns hold the normal, hot and pressed
    // pictures. Each pressed picture falls back to the hot one where the skin leaves it out.
    const TRect rects[3][3] = {{d.UpButtonRect, d.ActiveUpButtonRect, DownUpButtonRect()},
                               {d.DownButtonRect, d.ActiveDownButtonRect, DownDownButtonRect()},
                               {d.CheckButtonRect, d.ActiveCheckButtonRect, DownCheckButtonRect()}};
    // The normal state gives an empty rectangle, so the fallback below is taken. The hot and
    // pressed pictures are used without an offset.
    TRect source = pressed ? rects[Index][2] : b.MouseIn ? rects[Index][1] : TRect{};
    if (source.IsEmpty()) {
        // The normal picture is relative to the skin rectangle.
        source = rects[Index][0];
        OffsetRect(source, Geometry.SkinRect.Left, Geometry.SkinRect.Top);
    }
    CopyPicturePart(C, b.R, Picture(), source);
}

// Places the glyph and text as one block of width w inside R according to FAlignment. For example,
// centred, unskinned, with R.Left 3, R.Width() 100 and w 40, the block starts at x = 3 + 50 - 20 =
// 33.
void TlxSkinCustomListBox::DrawCaption(TCanvas& C, const TRect& R, TFont& F, int TextY, bool SkinLook) {
    const std::string& text = Caption();
    C.Font()->Assign(F);
    C.Font()->SetCharset(SkinCharset(SkinData(), FDefaultCaptionFont));
    int glyphWidth = 0;
    // A frame count below 1 is treated as 1, so the division never hits zero.
    const int glyphs = std::max(FNumGlyphs, 1);
    // One glyph frame is the strip's width divided by the frame count, plus the gap before the
    // text.
    if (!FGlyph.Empty()) glyphWidth = FGlyph.Width() / glyphs + FSpacing;
    const int w = C.TextWidth(text) + glyphWidth;
    int x;
    if (FAlignment == taRightJustify)
        x = R.Right - w - (SkinLook ? 2 : 0);
    else if (FAlignment == taCenter)
        x = R.Left + (SkinLook ? 2 : 0) + R.Width() / 2 - w / 2;
    else
        x = R.Left + (SkinLook ? 2 : 0);
    if (glyphWidth > 0) {
        // With two frames, the second is shown while the control is disabled; otherwise the first
        // is shown.
        const int frame = !Enabled() && glyphs == 2 ? 2 : 1;
        const int center = R.Top + R.Height() / 2;
        // The glyph is centred vertically on R; the unskinned look lifts it by one pixel.
        DrawGlyphFrame(&C, x, center - FGlyph.Height() / 2 - (SkinLook ? 0 : 1), &FGlyph, glyphs, frame);
        x += glyphWidth;
    }
    C.Brush()->SetStyle(bsClear);
    C.TextRect(R, x, TextY, text);
}

// Every button rectangle is reset first, so buttons that are not shown stay empty and are skipped
// when drawing.
void TlxSkinCustomListBox::LayoutCaption() {
    const int w = Width();
    const bool buttons = FCaptionMode && FShowCaptionButtons;
    for (TlxCBButtonX& b : Buttons)
        b.R = {};
    if (!Skinned()) {
        if (!buttons) return;
        // Unskinned buttons are squares of side a = caption height - 3, capped at 17, set right to
        // left as up, down, check. For example, a height of 15 and a width of 200 give up
        // {186,2,198,13}, down {174,...}, and check {162,...}.
        int a = FDefaultCaptionHeight - 3;
        if (a > 16) a = 17;
        Buttons[UpButton].R = {w - a - 2, 2, w - 2, a + 1};
        Buttons[DownButton].R = {w - 2 * a - 2, 2, w - a - 2, a + 1};
        Buttons[CheckButton].R = {w - 3 * a - 2, 2, w - 2 * a - 2, a + 1};
        return;
    }
    const TlxSkinGeometry& g = Geometry;
    // dw and dh are how much larger the control is than the skin picture.
    const int dw = w - g.SkinRect.Width();
    const int dh = Height() - g.SkinRect.Height();
    NewCaptionRect = Skin().CaptionRect;
    if (!FCaptionMode) return;
    if (!buttons) {
        // Without buttons, the caption is stretched so its right margin mirrors its left one.
        NewCaptionRect.Right = w - Skin().CaptionRect.Left;
        return;
    }
    // The caption grows with the width only when its right edge reaches the top-right stretch
    // point.
    if (Skin().CaptionRect.Right >= g.RTPt.X) NewCaptionRect.Right += dw;
    const TRect* rects[3] = {&Skin().UpButtonRect, &Skin().DownButtonRect, &Skin().CheckButtonRect};
    for (int i = 0; i < 3; ++i) {
        TRect r = *rects[i];
        // A button below the top-left point's Y moves down with the height, and also right if it
        // lies past the bottom-right point's X. A button in the top band past the top-right point
        // moves right only. Any other button stays where it is.
        if (r.Top > g.LTPt.Y) {
            OffsetRect(r, 0, dh);
            if (r.Left > g.RBPt.X) OffsetRect(r, dw, 0);
        } else if (r.Left > g.RTPt.X) {
            OffsetRect(r, dw, 0);
        }
        Buttons[i].R = r;
    }
}

// Draws the plain frame. In caption mode it also draws the caption text, a separator line under
// the caption band, and the buttons.
void TlxSkinCustomListBox::CreateControlDefaultImage(TBitmap& B) {
    TlxSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas& c = *B.Canvas();
    const int w = Width();
    const bool buttons = FCaptionMode && FShowCaptionButtons;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clBtnShadow);
    c.FrameRect({0, 0, B.Width(), B.Height()});
    if (!FCaptionMode) return;
    // The button width comes from the rectangles LayoutCaption set, so layout must run before this
    // image is made.
    const int a = Buttons[UpButton].R.Width();
    // With buttons, the text stops left of all three. For example, a width of 200 with 17-pixel
    // buttons gives a right edge of 200 - 51 - 3 = 146.
    const TRect r{3, 2, buttons ? w - 3 * a - 3 : w - 2, FDefaultCaptionHeight - 2};
    c.Font()->Assign(FDefaultCaptionFont);
    const int y = (FDefaultCaptionHeight - 2) / 2 - c.TextHeight(Caption()) / 2;
    DrawCaption(c, r, FDefaultCaptionFont, y, false);
    c.Pen()->SetColor(clBtnShadow);
    c.MoveTo(1, FDefaultCaptionHeight - 1);
    c.LineTo(w - 1, FDefaultCaptionHeight - 1);
    if (buttons)
        for (int i = 0; i < 3; ++i)
            DrawCaptionButton(c, i);
}

// Starts from the stretched skin frame, covers the skin's own buttons when they are not shown,
// then draws the caption with the skin's font and, if shown, the buttons.
void TlxSkinCustomListBox::CreateControlSkinImage(TBitmap& B) {
    TlxSkinCustomControl::CreateControlSkinImage(B);
    TCanvas& c = *B.Canvas();
    const int dw = Width() - Geometry.SkinRect.Width();
    const bool buttons = FCaptionMode && FShowCaptionButtons;
    TBitmap* picture = Picture();
    if (!buttons && !Skin().UpButtonRect.IsEmpty()) {
        // The skin draws its buttons into the frame: cover them.
        if (!Skin().DisabledButtonsRect.IsEmpty()) {
            TRect area = Skin().ButtonsArea;
            OffsetRect(area, dw, 0);
            CopyPicturePart(c, area, picture, Skin().DisabledButtonsRect);
        } else {
            // Without a disabled picture, the top strip between the stretched corner points
            // (clamped to the bitmap, and ending just above the client area) is stretched over to
            // the buttons' right edge.
            const int left = Sized.NewLTPoint.X, right = Sized.NewRTPoint.X;
            const int bottom = std::min(std::max(Sized.NewClRect.Top - 1, 0), B.Height());
            const TRect strip{left, 0, std::min(right, B.Width()), bottom};
            const TRect span{left, 0, Skin().UpButtonRect.Right + dw, bottom};
            if (!strip.IsEmpty() && !span.IsEmpty()) {
                // The strip goes through a separate bitmap because the source and the target are
                // the same canvas.
                TBitmap piece(strip.Width(), strip.Height());
                piece.Canvas()->CopyRect({0, 0, strip.Width(), strip.Height()}, c, strip);
                c.CopyRect(span, *piece.Canvas(), {0, 0, strip.Width(), strip.Height()});
            }
        }
    }
    if (FCaptionMode && !Skin().CaptionRect.IsEmpty()) {
        TFont f;
        f.SetName(Skin().CaptionFontName);
        f.SetHeight(Skin().CaptionFontHeight);
        f.SetColor(Skin().CaptionFontColor);
        f.SetStyle(Skin().CaptionFontStyle);
        c.Font()->Assign(f);
        // The text is centred vertically in NewCaptionRect, which LayoutCaption sets.
        const int y = NewCaptionRect.Top + NewCaptionRect.Height() / 2 - c.TextHeight(Caption()) / 2;
        DrawCaption(c, NewCaptionRect, f, y, true);
    }
    if (buttons)
        for (int i = 0; i < 3; ++i)
            DrawCaptionButton(c, i);
}
