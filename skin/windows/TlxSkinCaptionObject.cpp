/*
 * Paints a skinned window caption: a background cut from the skin picture and fitted to the
 * object's width, then the form's caption text with an optional plate, light, shadow, glow or
 * reflection, and finally the quick buttons. Draw takes the first path that applies: an animation
 * frame when effects allow and CurrentFrame is in range, a morph blend of the inactive and active
 * images, text straight onto the canvas, or a prebuilt inactive or active image. The image paths
 * build a bitmap sized to ObjectRect through CreateCaptionImage, set the font and draw the text at
 * offset zero. The direct path draws the text at ObjectRect's corner. Mouse events go to the
 * parent's handlers first and then to quick-button tracking.
 */
#include "skin/windows/TlxSkinCaptionObject.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TTimer.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/GlowText.h"
#include "skin/engine/InActiveEffect.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinRects.h"
#include "skin/engine/SkinText.h"
#include "skin/engine/TlxEffectBmp.h"
#include "skin/windows/SkinObjectSupport.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>

namespace {

// The longest frame time a skin may ask for; keeps the tick count bounded.
constexpr int MaxAnimateInterval = 60000;
// Text is drawn as one line, vertically centred in its rectangle.
constexpr uint32_t TextFlags = DT_SINGLELINE | DT_VCENTER;

} // namespace

TlxSkinCaptionObject::TlxSkinCaptionObject(TlxLumivex* AParent, TlxDataSkinObject* AObject)
    : TlxActiveSkinObject(AParent, AObject) {
    auto* AData = dynamic_cast<TlxDataSkinCaption*>(AObject);
    if (!AData) return;
    FontName = AData->FontName;
    FontStyle = AData->FontStyle;
    FontHeight = AData->FontHeight;
    FontColor = AData->FontColor;
    ActiveFontColor = AData->ActiveFontColor;
    Shadow = AData->Shadow;
    ShadowColor = AData->ShadowColor;
    ActiveShadowColor = AData->ActiveShadowColor;
    Light = AData->Light;
    LightColor = AData->LightColor;
    ActiveLightColor = AData->ActiveLightColor;
    Alignment = AData->Alignment;
    TextRct = AData->TextRct;
    FrameRect = AData->FrameRect;
    ActiveFrameRect = AData->ActiveFrameRect;
    // Negative edge offsets from a skin count as zero.
    FrameLeftOffset = std::max(AData->FrameLeftOffset, 0);
    FrameRightOffset = std::max(AData->FrameRightOffset, 0);
    FrameTextRect = AData->FrameTextRect;
    FullFrame = AData->FullFrame;
    StretchEffect = AData->StretchEffect;
    AnimateSkinRect = AData->AnimateSkinRect;
    // An animation without frames counts as one frame.
    FrameCount = std::max(AData->FrameCount, 1);
    // Negative intervals become 0.
    AnimateInterval = std::clamp(AData->AnimateInterval, 0, MaxAnimateInterval);
    InActiveAnimation = AData->InActiveAnimation;
    GlowEffect = AData->GlowEffect;
    GlowInActiveEffect = AData->GlowInActiveEffect;
    VistaGlowEffect = AData->VistaGlowEffect;
    VistaGlowInActiveEffect = AData->VistaGlowInActiveEffect;
    GlowSize = AData->GlowSize;
    GlowOffset = AData->GlowOffset;
    GlowColor = AData->GlowColor;
    GlowActiveColor = AData->GlowActiveColor;
    ReflectionEffect = AData->ReflectionEffect;
    ReflectionColor = AData->ReflectionColor;
    ReflectionActiveColor = AData->ReflectionActiveColor;
    ReflectionOffset = AData->ReflectionOffset;
}

bool TlxSkinCaptionObject::EnableAnimation() const {
    const TlxSkinData* skin = Parent->SkinData();
    return skin && skin->EnableSkinEffects() && !skin->Empty && !IsNullRect(AnimateSkinRect);
}

TRect TlxSkinCaptionObject::TextArea() const {
    TRect ta = TextRct;
    // Quick buttons push the left edge right by image width plus 8 each, so two 16-wide images
    // move it 48. The right edge keeps its distance from the skin's right side: with SkinRect 200
    // wide, TextRct.Right 180 and an object 400 wide, it becomes 380.
    if (!IsNullRect(TextRct)) {
        if (HasQuickButtons())
            ta.Left += Parent->QuickButtons()->Count() * (Parent->QuickImageList()->Width() + 8);
        // The right margin stays as the object widens.
        ta.Right = RectWidth(ObjectRect) - (RectWidth(SkinRect) - TextRct.Right);
    }
    // A frame plate shrinks the text area by the inset of FrameTextRect inside FrameRect.
    if (!IsNullRect(FrameRect)) {
        ta.Top += FrameTextRect.Top;
        ta.Left += FrameTextRect.Left;
        ta.Right += FrameTextRect.Right - RectWidth(FrameRect);
    }
    return ta;
}

void TlxSkinCaptionObject::SetCaptionFont(TCanvas* Cnvs, TColor Color) const {
    TFont* font = Cnvs->Font();
    font->SetName(FontName);
    font->SetStyle(FontStyle);
    font->SetHeight(FontHeight);
    font->SetColor(Color);
    font->SetCharset(SkinCharset(Parent->SkinData(), *Parent->DefCaptionFont()));
}

void TlxSkinCaptionObject::DrawTextOut(TCanvas* Cnvs, int X, int Y, const std::string& Text, bool AActive) {
    // The empty rectangle is first grown to the text's extent by DT_CALCRECT, so each effect
    // receives the text's real bounds.
    TRect r{X, Y, X, Y};
    DrawWideText(Cnvs, Text, r, TextFlags | DT_CALCRECT);
    // Only one effect is drawn, in the order reflection, Vista glow, blur glow, plain; a glow
    // applies to an inactive caption only when its inactive flag is set.
    if (ReflectionEffect) {
        DrawReflectionTextW(Cnvs, r, Text, TextFlags, ReflectionOffset,
                            AActive ? ReflectionActiveColor : ReflectionColor);
    } else if (VistaGlowEffect && (AActive || VistaGlowInActiveEffect)) {
        DrawVistaGlowText(Cnvs, r, Text, TextFlags, AActive ? GlowActiveColor : GlowColor);
    } else if (GlowEffect && (AActive || GlowInActiveEffect)) {
        DrawBlurShadowTextW(Cnvs, r, Text, TextFlags, GlowOffset, AActive ? GlowActiveColor : GlowColor,
                            GlowSize);
    } else {
        DrawWideText(Cnvs, Text, r, TextFlags);
    }
}

void TlxSkinCaptionObject::DrawPlate(TCanvas* Cnvs, int X, int Y, int X0, int W, bool AActive) {
    // ActiveFrameRect is used only when the caption is active and the skin defines it.
    const TRect& source = AActive && !IsNullRect(ActiveFrameRect) ? ActiveFrameRect : FrameRect;
    const TRect part = ClipToPicture(source, ActivePicture);
    if (part.IsEmpty()) return;
    const int offset = Parent->SkinData()->ButtonsOffset;
    int width = 0;
    TPoint at;
    // A full frame spans the object less ButtonsOffset at each end. Otherwise the plate is the
    // frame's width plus the text width minus the text slot: FrameRect 60, FrameTextRect 40 and
    // text 100 give 120.
    if (FullFrame) {
        width = RectWidth(ObjectRect) - 2 * offset;
        at = {X0 + offset, Y - FrameTextRect.Top};
    } else {
        width = RectWidth(FrameRect) + W - RectWidth(FrameTextRect);
        at = {X - FrameTextRect.Left, Y - FrameTextRect.Top};
    }
    if (width <= 0) return;
    TBitmap plate;
    // Edge widths are capped at the clipped part's width, so the edges asked of CreateHSkinImage
    // never exceed the source.
    CreateHSkinImage(std::min(FrameLeftOffset, part.Width()), std::min(FrameRightOffset, part.Width()),
                     &plate, ActivePicture, part, width, false);
    Cnvs->Draw(at.X, at.Y, &plate);
}

void TlxSkinCaptionObject::DrawCaptionText(TCanvas* Cnvs, const TRect& TA, int X0, int Y0, bool AActive) {
    if (Parent->OnCaptionPaint) {
        // The handler paints where the caption stands on the canvas in hand.
        Parent->OnCaptionPaint(Cnvs, {X0, Y0, X0 + RectWidth(ObjectRect), Y0 + RectHeight(ObjectRect)},
                               AActive);
        return;
    }
    std::string text = CaptionText(Parent);
    // With no text or no text rectangle, nothing is drawn, not even the plate.
    if (text.empty() || IsNullRect(TextRct)) return;
    CutTextToWidthW(Cnvs, text, RectWidth(TA));
    const int w = CalcTextWidthW(Cnvs, text), h = CalcTextHeightW(Cnvs, text);
    // Vertical centring: an area 20 high and text 14 high put y at Top+3.
    int y = TA.Top + RectHeight(TA) / 2 - h / 2;
    int x = TA.Left;
    const TlxQuickButtonItems* quick = Parent->QuickButtons();
    // With quick buttons present the text is centred whatever Alignment says.
    if (quick && quick->Count() > 0)
        x = TA.Left + RectWidth(TA) / 2 - w / 2;
    else if (Alignment == taRightJustify)
        x = TA.Right - w;
    else if (Alignment == taCenter)
        x = TA.Left + RectWidth(TA) / 2 - w / 2;
    // X0 and Y0 move from the object's coordinates to the canvas's; they are zero when drawing
    // into the object's own bitmap.
    x += X0;
    y += Y0;

    Cnvs->Brush()->SetStyle(bsClear);
    if (!IsNullRect(FrameRect)) DrawPlate(Cnvs, x, y, X0, w, AActive);
    TFont* font = Cnvs->Font();
    const TColor color = font->Color();
    // Light and shadow copies are drawn one pixel up-left and down-right beneath the main text,
    // each restoring the font colour afterwards.
    if (Light) {
        font->SetColor(AActive ? ActiveLightColor : LightColor);
        TRect r{x - 1, y - 1, x - 1, y - 1};
        DrawWideText(Cnvs, text, r, TextFlags | DT_CALCRECT);
        DrawWideText(Cnvs, text, r, TextFlags);
        font->SetColor(color);
    }
    if (Shadow) {
        font->SetColor(AActive ? ActiveShadowColor : ShadowColor);
        TRect r{x + 1, y + 1, x + 1, y + 1};
        DrawWideText(Cnvs, text, r, TextFlags | DT_CALCRECT);
        DrawWideText(Cnvs, text, r, TextFlags);
        font->SetColor(color);
    }
    DrawTextOut(Cnvs, x, y, text, AActive);
}

void TlxSkinCaptionObject::CreateCaptionImage(TBitmap& B, const TRect& R, TBitmap* Source) const {
    const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    B.SetSize(std::max(w, 0), std::max(h, 0));
    const TRect part = ClipToPicture(R, Source);
    if (part.IsEmpty() || B.Empty()) return;
    const TlxSkinData* skin = Parent->SkinData();
    // l and rt are the skin's fixed left and right edge widths, measured from this object's
    // SkinRect; when both are zero, the part is copied over the whole bitmap instead.
    int l = std::max(0, skin->LTPoint.X - SkinRect.Left);
    int rt = std::max(0, SkinRect.Right - skin->RTPoint.X);
    if (l == 0 && rt == 0) {
        CopyPicturePart(*B.Canvas(), {0, 0, w, h}, Source, part);
        return;
    }
    // The edges are capped so that together they never exceed the part's width.
    l = std::min(l, part.Width());
    rt = std::min(rt, part.Width() - l);
    TBitmap strip;
    CreateHSkinImage(l, rt, &strip, Source, part, w, StretchEffect);
    B.Canvas()->CopyRect({0, 0, w, h}, *strip.Canvas(), {0, 0, strip.Width(), strip.Height()});
}

void TlxSkinCaptionObject::CaptionImage(TBitmap& B, const TRect& R, TBitmap* Source, TColor Color,
                                        bool AActive) {
    CreateCaptionImage(B, R, Source);
    if (B.Empty()) return;
    SetCaptionFont(B.Canvas(), Color);
    DrawCaptionText(B.Canvas(), TextArea(), 0, 0, AActive);
}

void TlxSkinCaptionObject::ApplyInActiveEffect(TBitmap& B) const {
    const TlxSkinData* skin = Parent->SkinData();
    if (skin->AutoRenderingInActiveImage) ::ApplyInActiveEffect(B, skin->InActiveEffect);
}

TRect TlxSkinCaptionObject::AnimationFrameRect() const {
    const TRect& a = AnimateSkinRect;
    const int n = CurrentFrame;
    // Frames stack vertically when the animation strip is taller than the caption, and otherwise
    // lie side by side: frame n of 4 in a 400-wide strip spans Left+100(n-1) to Left+100n.
    if (RectHeight(SkinRect) < RectHeight(a)) {
        const int fh = RectHeight(a) / FrameCount;
        return {a.Left, a.Top + (n - 1) * fh, a.Right, a.Top + n * fh};
    }
    const int fw = RectWidth(a) / FrameCount;
    return {a.Left + (n - 1) * fw, a.Top, a.Left + n * fw, a.Bottom};
}

void TlxSkinCaptionObject::Draw(TCanvas* Cnvs, bool) {
    if (!SkinUsable()) return;
    SetCaptionFont(Cnvs, Active ? ActiveFontColor : FontColor);
    const TPoint at{ObjectRect.Left, ObjectRect.Top};
    // A frame is drawn only for CurrentFrame in 1..FrameCount, so AnimationFrameRect stays inside
    // the strip.
    if (EnableAnimation() && CurrentFrame >= 1 && CurrentFrame <= FrameCount) {
        // An animation frame carries the text in the look of the state being left.
        TBitmap b;
        CaptionImage(b, AnimationFrameRect(), ActivePicture, Active ? FontColor : ActiveFontColor, !Active);
        Cnvs->Draw(at.X, at.Y, &b);
    } else if (MorphInProgress() && EnableMorphing()) {
        TBitmap inactive, active;
        CaptionImage(inactive, SkinRect, Picture, FontColor, false);
        CaptionImage(active, ActiveSkinRect, ActivePicture, ActiveFontColor, true);
        // The blend starts from the inactive image and moves toward the active one by FMorphKf;
        // the inactive effect is added only while the caption is not active.
        if (!inactive.Empty()) {
            TlxEffectBmp from = TlxEffectBmp::CreateFromhWnd(inactive);
            ApplyMorph(from, TlxEffectBmp::CreateFromhWnd(active), FMorphKf, MorphKind);
            from.ToBitmap(inactive);
            if (!Active) ApplyInActiveEffect(inactive);
            Cnvs->Draw(at.X, at.Y, &inactive);
        }
    } else if (IsNullRect(ActiveSkinRect) ||
               (!Active && !EnableMorphing() && !StretchEffect && !EnableAnimation())) {
        // The frame picture already shows the caption strip.
        DrawCaptionText(Cnvs, TextArea(), at.X, at.Y, Active);
    } else if (!Active) {
        TBitmap b;
        CaptionImage(b, SkinRect, Picture, FontColor, false);
        ApplyInActiveEffect(b);
        Cnvs->Draw(at.X, at.Y, &b);
    } else {
        TBitmap b;
        CaptionImage(b, ActiveSkinRect, ActivePicture, ActiveFontColor, true);
        Cnvs->Draw(at.X, at.Y, &b);
    }
    // Last, so the caption's image never covers them.
    DrawQuickButtons(Cnvs);
}

void TlxSkinCaptionObject::MouseEnter() {
    FMouseIn = true;
    Parent->DoMouseEnterEvent(IDName);
}

void TlxSkinCaptionObject::MouseLeave() {
    FMouseIn = false;
    if (!Survives([&] { Parent->DoMouseLeaveEvent(IDName); })) return;
    // The hot quick-button indexes are reset only when Survives reports true for the leave
    // handler.
    ActiveQuickButton = OldActiveQuickButton = -1;
    TestQuickButtons(-1, -1);
}

void TlxSkinCaptionObject::MouseDown(int X, int Y, TMouseButton Button) {
    if (!Survives([&] { Parent->DoMouseDownEvent(IDName, X, Y, ObjectRect, Button); })) return;
    QuickMouseDown(X, Y, Button);
}

void TlxSkinCaptionObject::MouseUp(int X, int Y, TMouseButton Button) {
    if (!Survives([&] { Parent->DoMouseUpEvent(IDName, X, Y, ObjectRect, Button); })) return;
    QuickMouseUp(X, Y, Button);
}

void TlxSkinCaptionObject::MouseMove(int X, int Y) {
    if (!Survives([&] { Parent->DoMouseMoveEvent(IDName, X, Y, ObjectRect); })) return;
    if (HasQuickButtons()) TestQuickButtons(X, Y);
}
