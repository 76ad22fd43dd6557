// The skinned and the built-in look of TlxSkinButton, both drawn from Look(),
// and the glow layer's pictures.

#include "platform/vcl/TCustomForm.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinPressableParts.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/engine/DrawImageAndText.h"
#include "skin/engine/OsVersion.h"
#include "skin/engine/SkinColors.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/TlxLayerManager.h"

void TlxSkinButton::GetSkinData() {
    TlxSkinCustomControl::GetSkinData();
    // Cleared before the description check, so a control without a button description never
    // animates, because HasAnimation needs a non-empty strip.
    AnimateSkinRect = {};
    auto* d = dynamic_cast<TlxDataSkinButtonControl*>(Description());
    if (!d) return;
    // A button stretched to any size has no window region.
    if (!FUseSkinSize) FMaskPictureIndex = -1;
    // The normal rectangle left in Geometry by the base lookup serves as the fall-back hot image.
    CopyFaces(*d, Geometry.SkinRect);
    FocusedSkinRect = d->FocusedSkinRect;
    ShowFocus = d->ShowFocus;
    GlowLayerPictureIndex = d->GlowLayerPictureIndex;
    GlowLayerMaskPictureIndex = d->GlowLayerMaskPictureIndex;
    GlowLayerOffsetLeft = d->GlowLayerOffsetLeft;
    GlowLayerOffsetRight = d->GlowLayerOffsetRight;
    GlowLayerOffsetTop = d->GlowLayerOffsetTop;
    GlowLayerOffsetBottom = d->GlowLayerOffsetBottom;
    GlowLayerShowOffsetX = d->GlowLayerShowOffsetX;
    GlowLayerShowOffsetY = d->GlowLayerShowOffsetY;
    GlowLayerAlphaBlendValue = d->GlowLayerAlphaBlendValue;
}

TRect TlxSkinButton::Face(bool Hot) const {
    // A frame is passed only while effects are on and an animation runs. Otherwise 0 makes
    // ShownFace return the plain face. AnimateInc gives the direction.
    const int frame = EffectsOn() && FButton.Animating() ? FButton.CurrentFrame() : 0;
    return ShownFace(Hot, Geometry.SkinRect, frame, FButton.AnimateInc());
}

void TlxSkinButton::CalcSize(int& W, int& H) {
    // Keeping the skin size, or resizing both ways, leaves sizing to the base class.
    if (FUseSkinSize || ResizeMode() == TlxResizeMode::Both) {
        TlxSkinCustomControl::CalcSize(W, H);
        return;
    }
    // Without a skin, any requested size is kept unchanged.
    if (!Skinned()) return;
    // The requested size stays; the client part grows with it.
    Sized.NewClRect = GrownClient(Geometry, W, H);
}

void TlxSkinButton::DrawContent(TCanvas& C, const TRect& R, bool IsDown, bool IsActive, bool PressOffset,
                                int GlyphIndex) {
    TCustomImageList* list = FImages.Get();
    // An image list wins when the index lies inside it; otherwise the glyph strip is drawn at
    // frame GlyphIndex. The image list draws pressed only when down and active.
    if (list && FImageIndex >= 0 && FImageIndex < list->Count())
        DrawImageAndText(&C, R, FMargin, FSpacing, FLayout, Caption(), FImageIndex, list, IsDown && IsActive,
                         Enabled(), false, clNone);
    else
        DrawGlyphAndText(&C, R, FMargin, FSpacing, FLayout, Caption(), &FGlyph, FNumGlyphs, GlyphIndex,
                         PressOffset, false, clNone);
}

void TlxSkinButton::CreateButtonImage(TBitmap& B, const TRect& R, bool IsDown, bool IsActive) {
    TCanvas& c = *B.Canvas();
    // The keeps-size test matches CalcSize, so the background uses whichever client rectangle
    // CalcSize prepared.
    const TRect content = DrawFaceBackground(
        B, Picture(), R, FUseSkinSize || ResizeMode() == TlxResizeMode::Both, Geometry, Sized);

    TFont* font = c.Font();
    SetSkinCaptionFont(*font, UseSkinFont(), FontName, FontHeight, FontStyle, FDefaultFont, SkinData());
    font->SetColor(CaptionColor(Enabled(), FUseSkinFontColor, FDefaultFont, IsDown, IsActive));

    if (ShowFocus && Focused()) {
        TlxSkinColors* colors = SkinData()->SkinColors();
        // The brush takes the skin's button-face colour, or the system one when the skin has no
        // colours, and is cleared after the rectangle.
        c.Brush()->SetColor(colors ? colors->cBtnFace() : clBtnFace);
        DrawSkinFocusRect(&c, content);
        c.Brush()->SetStyle(bsClear);
    }

    bool drawDefault = true;
    // OnPaint draws over the background and the focus rectangle, and can suppress the default
    // content by clearing drawDefault.
    if (OnPaint) OnPaint(this, &c, content, IsDown, IsActive, drawDefault);
    if (!drawDefault) return;
    DrawContent(c, content, IsDown, IsActive, IsDown && IsActive,
                GlyphFrame(IsDown, IsActive, Enabled(), FNumGlyphs));
}

void TlxSkinButton::DrawMorph(TCanvas& C) {
    TBitmap normal(Width(), Height()), hot(Width(), Height());
    // Both end images are rebuilt at full size on every fade step: normal inactive, hot active.
    // They are then blended at the current Kf.
    CreateButtonImage(normal, Face(false), false, false);
    CreateButtonImage(hot, Face(true), false, true);
    DrawMorphed(C, normal, hot, FButton.MorphKf());
}

void TlxSkinButton::PaintSkinned() {
    // The off-screen image is prefilled with the button-face colour and drawn to the canvas in one
    // step.
    TBitmap b(Width(), Height(), ColorToPixel(clBtnFace));
    // A fade in progress (0 < Kf < 1) on an enabled button overrides Look(), and it is drawn
    // straight to the canvas.
    if (MorphOn() && FButton.MorphKf() > 0 && FButton.MorphKf() < 1 && Enabled()) {
        DrawMorph(*Canvas());
        return;
    }
    switch (Look()) {
    case TlxButtonLook::Disabled:
        CreateButtonImage(b, DisabledSkinRect, false, false);
        break;
    case TlxButtonLook::Pressed:
        CreateButtonImage(b, DownSkinRect, true, true);
        break;
    case TlxButtonLook::Focused:
        CreateButtonImage(b, FocusedSkinRect, false, true);
        break;
    case TlxButtonLook::Hot:
    // HotAfterFade draws the same hot face as Hot.
    case TlxButtonLook::HotAfterFade:
        CreateButtonImage(b, Face(true), false, true);
        break;
    case TlxButtonLook::Normal:
        CreateButtonImage(b, Face(false), false, false);
        break;
    }
    Canvas()->Draw(0, 0, &b);
}

void TlxSkinButton::DrawControl() {
    if (Skinned())
        PaintSkinned();
    else
        TlxSkinCustomControl::DrawControl();
}

void TlxSkinButton::CreateControlDefaultImage(TBitmap& B) {
    TCanvas& c = *B.Canvas();
    const TRect client{0, 0, B.Width(), B.Height()};
    const TlxButtonLook look = Look();
    const bool pressed = look == TlxButtonLook::Pressed;
    // Without a skin, Look() yields only Normal, Hot or Pressed, because the other looks need
    // Skinned(); a disabled caption turns grey below.
    DrawPressablePart(c, client, pressed, look == TlxButtonLook::Hot);
    TFont* font = c.Font();
    font->Assign(FDefaultFont);
    if (SkinData()) font->SetCharset(SkinCharset(SkinData(), FDefaultFont));
    if (!Enabled()) font->SetColor(clBtnShadow);
    bool drawDefault = true;
    // Here OnPaint and the content get Down and MouseIn directly rather than flags derived from
    // the look.
    if (OnPaint) OnPaint(this, &c, client, FButton.Down(), FButton.MouseIn(), drawDefault);
    if (!drawDefault) return;
    DrawContent(c, client, FButton.Down(), FButton.MouseIn(), pressed,
                GlyphFrame(FButton.Down(), FButton.MouseIn(), Enabled(), FNumGlyphs));
}

// ---- Glow layer

bool TlxSkinButton::GlowPicture(int Index, TBitmap& Out) {
    TBitmap* p = SkinPicture(Index);
    if (!p || p->Empty()) return false;
    const int pw = p->Width(), ph = p->Height();
    const TRect all{0, 0, pw, ph};
    // dw and dh are the button's growth over the skin's normal size, applied to the glow picture.
    // Example: SkinRect 75x25, button 100x25 and a 95x45 picture give 120x45 in Both mode.
    const int dw = Width() - Geometry.SkinRect.Width();
    const int dh = Height() - Geometry.SkinRect.Height();
    switch (ResizeMode()) {
    case TlxResizeMode::Fixed:
        Out.Assign(*p);
        return true;
    case TlxResizeMode::Horizontal:
        // Horizontal glow needs the skin size kept, and stretches across the width only, between
        // the left and right offsets.
        if (!FUseSkinSize || pw + dw <= 0) return false;
        CreateHSkinImage(GlowLayerOffsetLeft, GlowLayerOffsetRight, &Out, p, all, pw + dw, true);
        return !Out.Empty();
    case TlxResizeMode::Both:
        if (pw + dw <= 0 || ph + dh <= 0) return false;
        Out.SetSize(pw + dw, ph + dh);
        // The picture grows around the inner rectangle the four offsets leave; a non-positive size
        // yields no glow.
        CreateSkinImageByClient(
            &Out, p, all,
            {GlowLayerOffsetLeft, GlowLayerOffsetTop, pw - GlowLayerOffsetRight, ph - GlowLayerOffsetBottom},
            true);
        return true;
    default:
        // Any other resize mode has no glow.
        return false;
    }
}

void TlxSkinButton::ShowLayer() {
    TlxSkinData* sd = SkinData();
    // Without a non-empty skin, or before Windows 2000, nothing happens.
    if (!sd || sd->Empty || !IsWindows2000OrLater()) return;
    GetSkinData();
    // The description is refreshed first; the glow needs a skinned look, glow frames enabled by
    // the skin or by AlwaysShowLayeredFrame, and a glow picture.
    if (!Skinned() || !(sd->ShowButtonGlowFrames() || FAlwaysShowGlowFrame) || GlowLayerPictureIndex == -1)
        return;
    TBitmap image, mask;
    // Both the image and the mask must build, or the layer is left as it was.
    if (!GlowPicture(GlowLayerPictureIndex, image) || !GlowPicture(GlowLayerMaskPictureIndex, mask)) return;
    TCustomForm* form = GetParentForm(this);
    // The layer stays on top when the parent form does.
    FLayerManager->TopMostMode = form && form->FormStyle() == fsStayOnTop;
    const TPoint origin = ClientToScreen({0, 0});
    // The layer sits at the button's screen origin moved up and left by the show offsets, so a
    // glow larger than the button surrounds it.
    FLayerManager->Show(origin.X - GlowLayerShowOffsetX, origin.Y - GlowLayerShowOffsetY, &image, &mask,
                        GlowLayerAlphaBlendValue);
}

void TlxSkinButton::HideLayer() {
    // Hides only a visible layer, so repeated calls from BeforeChangeSkinData and WM_HIDELAYER do
    // nothing extra.
    if (FLayerManager->IsVisible) FLayerManager->Hide();
}
