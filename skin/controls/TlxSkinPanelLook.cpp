// The panel's looks: the built-in image, the skinned image with its caption,
// and the paint paths that draw straight onto the canvas.
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinPanel.h"

#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DrawImageAndText.h"
#include "skin/engine/DrawParentImage.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImageCopy.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinRects.h"

namespace {

// Shrinks every side by D; used for the inner ring of the built-in caption frame.
TRect Deflated(const TRect& R, int D) {
    return {R.Left + D, R.Top + D, R.Right - D, R.Bottom - D};
}

} // namespace

// The image list is used only when there is no glyph and the index is in range. Otherwise the
// width is that of one glyph frame: a glyph 32 wide with NumGlyphs 2 gives 16.
int TlxSkinPanel::CaptionImageWidth() const {
    TCustomImageList* list = FCaptionImageList.Get();
    if (FGlyph.Empty() && list && FCaptionImageIndex >= 0 && FCaptionImageIndex < list->Count())
        return list->Width();
    if (!FGlyph.Empty()) return FGlyph.Width() / FNumGlyphs;
    return 0;
}

void TlxSkinPanel::DrawCaptionImage(TCanvas& C, int X, const TRect& R) {
    TCustomImageList* list = FCaptionImageList.Get();
    if (FGlyph.Empty() && list && FCaptionImageIndex >= 0 && FCaptionImageIndex < list->Count()) {
        list->Draw(&C, X, Centred(R.Top, R.Height(), list->Height()), FCaptionImageIndex, Enabled());
    } else if (!FGlyph.Empty()) {
        // Frame 2 is drawn only for a disabled panel with a two-frame strip; any other case draws
        // frame 1.
        const int frame = !Enabled() && FNumGlyphs == 2 ? 2 : 1;
        DrawGlyphFrame(&C, X, Centred(R.Top, R.Height(), FGlyph.Height()), &FGlyph, FNumGlyphs, frame);
    }
}

void TlxSkinPanel::SetCaptionFont(TCanvas& C) const {
    TFont* f = C.Font();
    // The skin's font face is used only when skinned and FUseSkinFont is set. The charset always
    // comes from SkinCharset, and a skinned panel takes the description's colour even with the
    // default face.
    if (Skinned() && FUseSkinFont) {
        f->SetName(FontName);
        f->SetHeight(FontHeight);
        f->SetStyle(FontStyle);
    } else {
        f->Assign(FDefaultFont);
    }
    f->SetCharset(SkinCharset(SkinData(), FDefaultFont));
    f->SetColor(Skinned() ? FontColor : FDefaultFont.Color());
}

void TlxSkinPanel::CreateControlDefaultImage(TBitmap& B) {
    TlxSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas& c = *B.Canvas();
    const int w = B.Width(), h = B.Height();
    DrawBorderStyleFrame(c, {0, 0, w, h}, FBorderStyle);
    if (!FCaptionMode) return;
    const int ch = FDefaultCaptionHeight;
    const bool frame = FBorderStyle == bvFrame;
    // The caption bar is at the top, or at the bottom in ribbon style. With a frame border it
    // spans the full width; otherwise it sits 1 pixel inside the border. For example, w 150, h
    // 150, ch 22, ribbon style without a frame gives {1, 127, 149, 149}.
    TRect r = !FRibbonStyle ? (frame ? TRect{0, 0, w, ch} : TRect{1, 1, w - 1, ch})
                            : (frame ? TRect{0, h - ch, w, h} : TRect{1, h - ch - 1, w - 1, h - 1});
    if (frame) {
        DrawFrame3D(&c, r, clBtnShadow, clBtnShadow);
        DrawFrame3D(&c, Deflated(r, 1), clBtnHighlight, clBtnFace);
    } else {
        DrawFrame3D(&c, r, clBtnShadow, clBtnHighlight);
        DrawFrame3D(&c, Deflated(r, 1), clBtnHighlight, clBtnShadow);
    }
    // 20 pixels on the left are kept for the check box and 10 on the right for the roll-up arrow.
    if (FCheckedMode) r.Left += 20;
    if (FRollUpMode) r.Right -= 10;
    c.Font()->Assign(FDefaultFont);
    c.Font()->SetCharset(SkinCharset(SkinData(), FDefaultFont));
    const std::string& text = Caption();
    const int imageW = CaptionImageWidth();
    const int textW = c.TextWidth(text);
    const int contentW = textW + (imageW > 0 ? imageW + FSpacing : 0);
    // Centred example: r.Left 20, width 130 and content 60 give 130/2 + 20 + 2 - 30 = 57.
    int x = FDefaultAlignment == taLeftJustify    ? r.Left + 2
            : FDefaultAlignment == taRightJustify ? r.Right - contentW
                                                  : r.Width() / 2 + r.Left + 2 - contentW / 2;
    const int y = Centred(r.Top, r.Height(), c.TextHeight(text));
    if (FCheckedMode) {
        // The 14x14 box sits at x 5, inside the 20 pixels reserved above.
        const TRect box = Bounds(5, Centred(r.Top, r.Height(), 14), 14, 14);
        c.Brush()->SetColor(clBtnShadow);
        c.FrameRect(box);
        if (FChecked) DrawCheckMark(&c, box.Left + 3, box.Top + 2, clBtnText);
    }
    // The image comes first and the text moves right by the image width plus the spacing.
    const int imageX = x;
    if (imageW > 0) x += imageW + FSpacing;
    c.Brush()->SetStyle(bsClear);
    c.TextRect(r, x, y, text);
    DrawCaptionImage(c, imageX, r);
    if (FRollUpMode)
        DrawArrowImage(&c, {r.Right, r.Top, r.Right + 10, r.Bottom}, clBtnText, FRollUpState ? 4 : 3);
}

bool TlxSkinPanel::TilesClientOnly() const {
    return FBorderStyle == bvNone && ResizeMode() == TlxResizeMode::Both && !FCaptionMode &&
           !Geometry.StretchEffect;
}

void TlxSkinPanel::CreateControlSkinImage(TBitmap& B) {
    if (TilesClientOnly()) {
        const TRect& sr = Geometry.SkinRect;
        const TRect& cl = Geometry.ClRect;
        TBitmap* p = Picture();
        // The client part is placed inside the picture by the skin rect's origin and clipped to
        // it. For example, a skin rect at (10, 20) with client (4, 4, 60, 40) gives (14, 24, 70,
        // 60); if that part is empty, nothing is drawn.
        const TRect part =
            ClipToPicture({sr.Left + cl.Left, sr.Top + cl.Top, sr.Left + cl.Right, sr.Top + cl.Bottom}, p);
        if (!part.IsEmpty()) SkinTileBoth(*B.Canvas(), {0, 0, B.Width(), B.Height()}, *p->Canvas(), part);
        return;
    }
    TlxSkinCustomControl::CreateControlSkinImage(B);
    // A caption is drawn only when there is text and the description has a caption rectangle.
    if (Caption().empty() || IsNullRect(CaptionRect)) return;
    DrawSkinCaption(B, SkinCaptionRect());
}

void TlxSkinPanel::DrawSkinCaption(TBitmap& B, const TRect& Area) {
    TCanvas& c = *B.Canvas();
    TBitmap* picture = Picture();
    TRect r = Area;
    // 12 pixels are kept at the right; the arrow strip drawn from r.Right is 10 wide.
    if (FRollUpMode) r.Right -= 12;
    if (FCheckedMode) {
        // The check or uncheck picture sits at the left, and the text area starts 2 pixels after
        // it.
        const TRect& box = FChecked ? CheckImageRect : UnCheckImageRect;
        if (!IsNullRect(box)) {
            DrawPicturePart(c, r.Left, Centred(r.Top, r.Height(), box.Height()), picture, box, true);
            r.Left += box.Width() + 2;
        }
    }
    SetCaptionFont(c);
    const std::string& text = Caption();
    const int textW = c.TextWidth(text);
    const int imageW = CaptionImageWidth();
    auto aligned = [&](int Width) {
        return Alignment == taLeftJustify    ? r.Left
               : Alignment == taRightJustify ? r.Right - Width
                                             : r.Width() / 2 + r.Left - Width / 2;
    };
    int textX, imageX;
    // With the image on the left, the image is pinned at r.Left + 2 and the aligned text is pushed
    // clear of it. With r.Left 0, an image 16 wide and spacing 2, the text starts at 20 or later.
    if (FImagePosition == lxipLeft && imageW > 0) {
        imageX = r.Left + 2;
        textX = std::max(aligned(textW), imageX + imageW + FSpacing);
    } else {
        // Otherwise the image and the text are aligned together as one block.
        imageX = aligned(textW + (imageW > 0 ? imageW + FSpacing : 0));
        textX = imageX + (imageW > 0 ? imageW + FSpacing : 0);
    }
    if (FRollUpMode) {
        const TRect strip{r.Right, r.Top, r.Right + 10, r.Bottom};
        if (!IsNullRect(MarkFrameRect))
            DrawPicturePart(c, strip.Left, strip.Top, picture, MarkFrameRect, false);
        DrawArrowImage(&c, strip, FontColor, FRollUpState ? 4 : 3);
    }
    // The frame can move textX and imageX, so it is handled before either is drawn.
    if (!IsNullRect(FrameRect)) DrawCaptionFrame(c, textX, imageX, textW);
    c.Brush()->SetStyle(bsClear);
    c.TextRect(r, textX, Centred(r.Top, r.Height(), c.TextHeight(text)), text);
    DrawCaptionImage(c, imageX, r);
}

void TlxSkinPanel::DrawCaptionFrame(TCanvas& C, int& TextX, int& ImageX, int TextWidth) {
    // extra is the frame's margin around its text slot. For example, a frame 40 wide with a text
    // slot of 30 gives extra 10, and text 50 wide gives a frame 60 wide.
    const int extra = FrameRect.Width() - FrameTextRect.Width();
    const int width = extra + TextWidth;
    if (width <= 0) return;
    TBitmap frame;
    CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &frame, Picture(), FrameRect, width, false);
    int frameX;
    switch (Alignment) {
    case taLeftJustify:
        frameX = TextX;
        TextX += FrameTextRect.Left;
        break;
    case taRightJustify:
        frameX = TextX - extra;
        TextX += FrameTextRect.Left - extra;
        ImageX -= extra;
        break;
    default:
        frameX = TextX - FrameTextRect.Left - 2;
        TextX -= 2;
        ImageX -= FrameTextRect.Left;
        break;
    }
    // The frame is drawn at the description's caption top, not at the top of the scaled rectangle.
    C.Draw(frameX, CaptionRect.Top, &frame);
}

void TlxSkinPanel::DrawControl() {
    if (FTransparentMode && Skinned()) {
        PaintTransparent(FCaptionMode);
    } else if (!Skinned() || (!FForceBackground && Geometry.StretchEffect)) {
        TlxSkinCustomControl::DrawControl();
    } else if (FBorderStyle == bvNone && ResizeMode() == TlxResizeMode::Both && !FCaptionMode &&
               FForceBackground) {
        PaintSkinClient(*Canvas(), {0, 0, Width(), Height()});
    } else if (TBitmap* background = SkinPicture(BGPictureIndex)) {
        PaintBackgroundPicture(background);
    } else {
        TlxSkinCustomControl::DrawControl();
    }
}

void TlxSkinPanel::PaintBackgroundPicture(TBitmap* BG) {
    TCanvas& c = *Canvas();
    const TRect all{0, 0, Width(), Height()};
    const TRect source{0, 0, BG->Width(), BG->Height()};
    // Without a stretch effect the picture is tiled. lxstFull stretches it over the panel;
    // lxstHorz stretches it to the panel height and tiles it across, and lxstVert does the
    // reverse.
    if (!Geometry.StretchEffect) {
        SkinTileBoth(c, all, *BG->Canvas(), source);
        return;
    }
    switch (Geometry.StretchType) {
    case lxstFull:
        SkinCopyPart(c, all, *BG->Canvas(), source);
        break;
    case lxstHorz: {
        TBitmap strip(source.Width(), all.Height());
        SkinCopyPart(*strip.Canvas(), {0, 0, source.Width(), all.Height()}, *BG->Canvas(), source);
        SkinTileHorz(c, all, *strip.Canvas(), {0, 0, source.Width(), all.Height()});
        break;
    }
    case lxstVert: {
        TBitmap strip(all.Width(), source.Height());
        SkinCopyPart(*strip.Canvas(), {0, 0, all.Width(), source.Height()}, *BG->Canvas(), source);
        SkinTileVert(c, all, *strip.Canvas(), {0, 0, all.Width(), source.Height()});
        break;
    }
    }
}

TlxSkinPanel::TTransparentCaption TlxSkinPanel::TransparentCaption(TCanvas& C) const {
    const std::string& text = Caption();
    TTransparentCaption place;
    // An empty caption is measured as "A", so the band still has a height.
    place.TextHeight = C.TextHeight(text.empty() ? "A" : text);
    // Layout from x 5: the check box adds its width plus 5, and the image adds its width plus 2.
    int x = 5;
    if (FCheckedMode) {
        const TRect& box = FChecked ? CheckImageRect : UnCheckImageRect;
        if (!IsNullRect(box)) x += box.Width() + 5;
    }
    place.ImageLeft = x;
    if (const int imageW = CaptionImageWidth(); imageW > 0) x += imageW + 2;
    place.TextLeft = x;
    place.TextRight = x + C.TextWidth(text);
    return place;
}

void TlxSkinPanel::PaintTransparent(bool WithCaption) {
    const int w = Width(), h = Height();
    // Everything is drawn off-screen over the parent's image and copied to the canvas in one step.
    TBitmap b(w, h);
    TCanvas& c = *b.Canvas();
    DrawParentImage(this, &c);
    const TColor shadow = SkinData()->SkinColors()->cBtnShadow();
    if (!WithCaption) {
        if (FBorderStyle != bvNone) {
            c.Brush()->SetColor(shadow);
            c.FrameRect({0, 0, w, h});
        }
    } else {
        SetCaptionFont(c);
        TColor textColor = SkinData()->SkinColors()->cBtnText();
        // The text colour comes from the skin's stdlabel description when the skin has one,
        // otherwise from the button text colour.
        const int label = SkinData()->GetControlIndex("stdlabel");
        if (label >= 0)
            if (auto* d = dynamic_cast<TlxDataSkinStdLabelControl*>(SkinData()->CtrlList[label].get()))
                textColor = d->FontColor;
        const std::string& text = Caption();
        const TTransparentCaption place = TransparentCaption(c);
        const int th = place.TextHeight;
        const int captionH = th + 5;
        const TRect band{0, 0, w, captionH};
        if (FCheckedMode) {
            const TRect& box = FChecked ? CheckImageRect : UnCheckImageRect;
            if (!IsNullRect(box))
                DrawPicturePart(c, 5, Centred(0, captionH, box.Height()), Picture(), box, true);
        }
        if (CaptionImageWidth() > 0) DrawCaptionImage(c, place.ImageLeft, band);
        c.Font()->SetColor(textColor);
        c.Brush()->SetStyle(bsClear);
        c.TextOut(place.TextLeft, Centred(0, captionH, th), text);
        const int textEnd = place.TextRight;
        if (FRollUpMode)
            DrawArrowImage(&c, {textEnd + 3, 0, textEnd + 10, captionH}, textColor, FRollUpState ? 4 : 3);
        // The shadow lines run through the caption's middle from just after the text (or arrow) to
        // the right edge, plus a piece from 0 to 4 on the left. From there the right, bottom and
        // left edges are drawn down to the bottom.
        const int mid = captionH / 2;
        c.Pen()->SetColor(shadow);
        c.MoveTo(textEnd + (FRollUpMode ? 12 : 3), mid);
        c.LineTo(w, mid);
        c.MoveTo(0, mid);
        c.LineTo(4, mid);
        c.MoveTo(w - 1, mid);
        c.LineTo(w - 1, h);
        c.MoveTo(0, h - 1);
        c.LineTo(w, h - 1);
        c.MoveTo(0, mid);
        c.LineTo(0, h);
    }
    PaintClient(&c);
    Canvas()->Draw(0, 0, &b);
}

void TlxSkinPanel::PaintSkinTo(TCanvas* C, int X, int Y) {
    // A panel with no area draws nothing.
    if (Width() < 1 || Height() < 1) return;
    // The whole image in one bitmap, also where the screen takes the frame
    // path: the background that path leaves to its border strips goes in
    // first, under what the panel draws into its image.
    TBitmap b(Width(), Height(), ColorToPixel(clBtnFace));
    if (!Skinned()) {
        CreateControlDefaultImage(b);
    } else {
        if (FramePathDrawsBackground() && !TilesClientOnly())
            TlxSkinCustomBase::CreateSkinControlImage(b, Picture(), Geometry.SkinRect);
        CreateControlSkinImage(b);
    }
    C->Draw(X, Y, &b);
}
