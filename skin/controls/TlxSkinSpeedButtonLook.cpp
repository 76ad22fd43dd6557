// The skinned, the built-in and the transparent look of TlxSkinSpeedButton,
// all drawn from Look().

#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinPressableParts.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinToolBar.h"
#include "skin/engine/DrawImageAndText.h"
#include "skin/engine/SkinColors.h"

void TlxSkinSpeedButton::GetSkinData() {
    TlxGraphicSkinCustomControl::GetSkinData();
    auto* d = dynamic_cast<TlxDataSkinButtonControl*>(Description());
    if (!d) {
        // Without a button description the active and animation rectangles are emptied, which also
        // makes HasAnimation false.
        ActiveSkinRect = AnimateSkinRect = {};
        return;
    }
    CopyFaces(*d, Geometry.SkinRect);
    // A skin without a flat menu marker uses the normal one.
    if (MenuMarkerFlatRect.IsEmpty()) MenuMarkerFlatRect = MenuMarkerRect;
}

TRect TlxSkinSpeedButton::Face(bool Hot) const {
    // With effects off the frame passed is 0, so no animation frame is shown.
    return ShownFace(Hot, Geometry.SkinRect, EffectsOn() ? FButton.CurrentFrame() : 0, FButton.AnimateInc());
}

void TlxSkinSpeedButton::CalcSize(int& W, int& H) {
    // When the skin's size is used or both directions resize, the base class computes the size;
    // otherwise W and H stay as requested.
    if (FUseSkinSize || ResizeMode() == TlxResizeMode::Both) {
        TlxGraphicSkinCustomControl::CalcSize(W, H);
        return;
    }
    // The requested size stays; the client part grows with it.
    if (Skinned()) Sized.NewClRect = GrownClient(Geometry, W, H);
}

void TlxSkinSpeedButton::DrawContent(TCanvas& C, const TRect& R, bool IsDown, bool IsActive, bool PressOffset,
                                     int GlyphIndex) {
    TCustomImageList* list = FImages.Get();
    // Content sources are tried in order: the images menu's selected item, the parent tool bar's
    // lists, the button's own list, and last the glyph; a missing item or an index outside a
    // list's range falls through to the next source.
    if (TlxSkinImagesMenu* menu = FSkinImagesMenu.Get(); menu && FUseImagesMenuImage && menu->Images()) {
        if (TlxImagesMenuItem* item = menu->SelectedItem()) {
            DrawImageAndText(&C, R, FMargin, FSpacing, FLayout,
                             FUseImagesMenuCaption ? item->Caption() : ShownCaption(), item->ImageIndex(),
                             menu->Images(), PressOffset, Enabled(), FDrawColorMarker, FColorMarkerValue);
            return;
        }
    }
    if (auto* bar = dynamic_cast<TlxSkinToolBar*>(Parent()); bar && FGlyph.Empty()) {
        // The bar's lists: the disabled one drawn as enabled, the hot one
        // while hot or down.
        TCustomImageList* barList = bar->Images();
        if (!Enabled() && bar->DisabledImages())
            barList = bar->DisabledImages();
        else if ((IsActive || IsDown) && bar->HotImages())
            barList = bar->HotImages();
        if (barList && FImageIndex >= 0 && FImageIndex < barList->Count()) {
            DrawImageAndText(&C, R, FMargin, FSpacing, FLayout, ShownCaption(), FImageIndex, barList,
                             PressOffset, true, FDrawColorMarker, FColorMarkerValue);
            return;
        }
    }
    if (FGlyph.Empty() && list && FImageIndex >= 0 && FImageIndex < list->Count()) {
        DrawImageAndText(&C, R, FMargin, FSpacing, FLayout, ShownCaption(), FImageIndex, list, PressOffset,
                         Enabled(), FDrawColorMarker, FColorMarkerValue);
        return;
    }
    DrawGlyphAndText(&C, R, FMargin, FSpacing, FLayout, ShownCaption(), &FGlyph, FNumGlyphs, GlyphIndex,
                     PressOffset, FDrawColorMarker, FColorMarkerValue);
}

void TlxSkinSpeedButton::CreateButtonImage(TBitmap& B, const TRect& R, bool IsDown, bool IsActive) {
    TCanvas& c = *B.Canvas();
    const TRect content = DrawFaceBackground(
        B, Picture(), R, FUseSkinSize || ResizeMode() == TlxResizeMode::Both, Geometry, Sized);
    DrawFace(c, content, IsDown, IsActive);
}

void TlxSkinSpeedButton::DrawFace(TCanvas& C, const TRect& R, bool IsDown, bool IsActive) {
    SetSkinCaptionFont(*C.Font(), UseSkinFont(), FontName, FontHeight, FontStyle, FDefaultFont, SkinData());
    C.Font()->SetColor(CaptionColor(Enabled(), FUseSkinFontColor, FDefaultFont, IsDown, IsActive));
    bool drawDefault = true;
    // The handler sees the state's font and colour already set and may clear drawDefault to
    // suppress the built-in content.
    if (OnPaint) OnPaint(this, &C, R, IsDown, IsActive, drawDefault);
    if (!drawDefault) return;
    // The content moves by the press offset only when the button is both down and active.
    DrawContent(C, R, IsDown, IsActive, IsDown && IsActive,
                GlyphFrame(IsDown, IsActive, Enabled(), FNumGlyphs));
}

void TlxSkinSpeedButton::CreateControlDefaultImage(TBitmap& B) {
    TCanvas& c = *B.Canvas();
    const TRect client{0, 0, B.Width(), B.Height()};
    const TlxButtonLook look = Look();
    const bool pressed = look == TlxButtonLook::Pressed, hot = look == TlxButtonLook::Hot;
    DrawDefaultBackground(c, client, pressed, hot);
    DrawDefaultFace(c, client, pressed);
}

void TlxSkinSpeedButton::DrawDefaultBackground(TCanvas& C, const TRect& R, bool Pressed, bool Hot) {
    // At design time a flat button still shows its frame, so it can be found on the form.
    if (Pressed || Hot || Designing() || !FFlat) {
        DrawPressablePart(C, R, Pressed, Hot);
    } else if (!Transparent()) {
        C.Brush()->SetColor(clBtnFace);
        C.FillRect(R);
    }
}

void TlxSkinSpeedButton::DrawDefaultFace(TCanvas& C, const TRect& R, bool Pressed) {
    C.Font()->Assign(FDefaultFont);
    C.Font()->SetCharset(SkinCharset(SkinData(), FDefaultFont));
    if (!Enabled()) C.Font()->SetColor(clBtnShadow);
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, &C, R, FButton.Down(), FButton.MouseIn(), drawDefault);
    if (!drawDefault) return;
    DrawContent(C, R, FButton.Down(), FButton.MouseIn(), Pressed,
                GlyphFrame(FButton.Down(), FButton.MouseIn(), Enabled(), FNumGlyphs));
}

void TlxSkinSpeedButton::PaintTransparent() {
    // A skinned button uses the client rectangle from sizing, so the content sits where the
    // skinned image would put it.
    PaintTransparentContent(Skinned() ? Sized.NewClRect : TRect{0, 0, Width(), Height()});
}

void TlxSkinSpeedButton::PaintTransparentContent(const TRect& r) {
    TCanvas& c = *Canvas();
    TFont* font = c.Font();
    if (Skinned()) {
        SetSkinCaptionFont(*font, UseSkinFont(), FontName, FontHeight, FontStyle, FDefaultFont, SkinData());
        const TlxSkinColors* colors = SkinData()->SkinColors();
        if (!Enabled())
            font->SetColor(colors ? colors->cBtnShadow() : clBtnShadow);
        else if (FUseSkinFontColor)
            font->SetColor(colors ? colors->cBtnText() : clBtnText);
        else
            font->SetColor(FDefaultFont.Color());
    } else {
        font->Assign(FDefaultFont);
        font->SetCharset(SkinCharset(SkinData(), FDefaultFont));
        if (!Enabled()) font->SetColor(clBtnShadow);
    }
    // A clear brush leaves the parent visible behind the caption text.
    c.Brush()->SetStyle(bsClear);
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, &c, r, FButton.Down(), FButton.MouseIn(), drawDefault);
    if (!drawDefault) return;
    // The idle look is drawn as not down and not active, without press offset.
    DrawContent(c, r, false, false, false, GlyphFrame(false, false, Enabled(), FNumGlyphs));
}

void TlxSkinSpeedButton::PaintImage() {
    if (!Skinned()) {
        TlxGraphicSkinCustomControl::DrawControl();
        return;
    }
    // The bitmap is filled with clBtnFace before the skin's background is drawn over it.
    TBitmap b(Width(), Height(), ColorToPixel(clBtnFace));
    switch (Look()) {
    case TlxButtonLook::Pressed:
        CreateButtonImage(b, DownSkinRect, true, true);
        break;
    case TlxButtonLook::Hot:
    case TlxButtonLook::HotAfterFade:
    case TlxButtonLook::Focused:
        CreateButtonImage(b, Face(true), false, true);
        break;
    case TlxButtonLook::Disabled:
        // Without a disabled rectangle the normal face is used for the disabled state.
        CreateButtonImage(b, DisabledSkinRect.IsEmpty() ? Geometry.SkinRect : DisabledSkinRect, false, false);
        break;
    case TlxButtonLook::Normal:
        CreateButtonImage(b, Face(false), false, false);
        break;
    }
    Canvas()->Draw(0, 0, &b);
}

void TlxSkinSpeedButton::DrawMorph(TCanvas& C) {
    TBitmap normal(Width(), Height()), hot(Width(), Height());
    // Both faces are built in full for each frame and blended by MorphKf.
    CreateButtonImage(normal, Face(false), false, false);
    CreateButtonImage(hot, Face(true), false, true);
    DrawMorphed(C, normal, hot, FButton.MorphKf());
}

void TlxSkinSpeedButton::DrawControl() {
    const TlxButtonLook look = Look();
    const bool idle = look == TlxButtonLook::Normal || look == TlxButtonLook::Disabled;
    // The fade is drawn only while MorphKf is strictly between 0 and 1; at 1 Look() gives
    // HotAfterFade, which PaintImage draws as the hot face.
    if (Skinned() && MorphOn() && FButton.MorphKf() > 0 && FButton.MorphKf() < 1 && !Transparent())
        DrawMorph(*Canvas());
    else if (idle && Transparent())
        PaintTransparent();
    else
        PaintImage();
    // The focus rectangle is drawn last, over whichever of the three paths ran.
    FFocus.Paint(*Canvas(), 3);
}
