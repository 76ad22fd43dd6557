/*
 * Supplies the face data and drawing steps that the push and speed buttons share. A description is
 * copied once, with fall-backs. Each paint then picks the rectangle, caption colour and glyph
 * frame for the current state, fills the background at the button's size, and during a fade blends
 * the normal and hot images. The static steps read only their arguments; the others read fields
 * that CopyFaces filled, so it must run first.
 */
#include "skin/controls/TlxSkinButtonFaces.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/TlxEffectBmp.h"

void TlxSkinButtonFaces::CopyFaces(const TlxDataSkinButtonControl& D, const TRect& SkinRect) {
    FontName = D.FontName;
    FontColor = D.FontColor;
    ActiveFontColor = D.ActiveFontColor;
    DownFontColor = D.DownFontColor;
    FontStyle = D.FontStyle;
    FontHeight = D.FontHeight;
    ActiveSkinRect = D.ActiveSkinRect;
    DownSkinRect = D.DownSkinRect;
    DisabledSkinRect = D.DisabledSkinRect;
    DisabledFontColor = D.DisabledFontColor;
    Morphing = D.Morphing;
    MorphKind = D.MorphKind;
    AnimateSkinRect = D.AnimateSkinRect;
    FrameCount = D.FrameCount;
    AnimateInterval = D.AnimateInterval;
    MenuMarkerRect = D.MenuMarkerRect;
    MenuMarkerActiveRect = D.MenuMarkerActiveRect;
    MenuMarkerDownRect = D.MenuMarkerDownRect;
    MenuMarkerFlatRect = D.MenuMarkerFlatRect;
    MenuMarkerTransparentColor = D.MenuMarkerTransparentColor;
    // Fall-backs run after all copies and in chain order. An empty hot image becomes SkinRect, and
    // an empty down image then copies that result, so both end as SkinRect.
    if (ActiveSkinRect.IsEmpty()) ActiveSkinRect = SkinRect;
    if (DownSkinRect.IsEmpty()) DownSkinRect = ActiveSkinRect;
    if (MenuMarkerActiveRect.IsEmpty()) MenuMarkerActiveRect = MenuMarkerRect;
    if (MenuMarkerDownRect.IsEmpty()) MenuMarkerDownRect = MenuMarkerActiveRect;
    // A disabled colour equal to the normal one would make a disabled caption look enabled, so it
    // becomes mid grey.
    if (DisabledFontColor == FontColor) DisabledFontColor = RGB(128, 128, 128);
    // Zero frames clears the strip, so ShownFace never calls AnimationFrame, which divides by
    // FrameCount.
    if (FrameCount < 1) AnimateSkinRect = {};
}

TRect TlxSkinButtonFaces::ShownFace(bool Hot, const TRect& SkinRect, int Frame, bool Rising) const {
    // The plain face is used when no frame runs, the frame is out of range, there is no strip, or
    // the animation moves towards the other face. Example: Rising true shows frame Frame for the
    // hot face and the plain normal face.
    if (Frame < 1 || Frame > FrameCount || AnimateSkinRect.IsEmpty() || Rising != Hot)
        return Hot ? ActiveSkinRect : SkinRect;
    return AnimationFrame(SkinRect, Frame);
}

TRect TlxSkinButtonFaces::AnimationFrame(const TRect& SkinRect, int N) const {
    const TRect& a = AnimateSkinRect;
    // A strip wider than the face is read as frames side by side, otherwise as a column. Example:
    // a 300-wide strip of 4 frames gives fw 75, and frame 2 spans Left+75 to Left+150. Integer
    // division drops any remainder at the end.
    if (SkinRect.Width() < a.Width()) {
        const int fw = a.Width() / FrameCount;
        return {a.Left + fw * (N - 1), a.Top, a.Left + fw * N, a.Bottom};
    }
    const int fh = a.Height() / FrameCount;
    return {a.Left, a.Top + fh * (N - 1), a.Right, a.Top + fh * N};
}

TColor TlxSkinButtonFaces::CaptionColor(bool Enabled, bool UseSkinFontColor, const TFont& Default,
                                        bool IsDown, bool IsActive) const {
    // Without the skin colour an enabled caption keeps the font's colour, but a disabled one still
    // takes the skin's disabled colour.
    if (Enabled && !UseSkinFontColor) return Default.Color();
    if (!Enabled) return DisabledFontColor;
    // The down colour needs both down and active; down but not active uses the normal colour.
    if (IsDown && IsActive) return DownFontColor;
    return IsActive ? ActiveFontColor : FontColor;
}

int TlxSkinButtonFaces::GlyphFrame(bool IsDown, bool IsActive, bool Enabled, int NumGlyphs) {
    // Checks run in order, so pressed beats hot and hot beats disabled. With NumGlyphs 3, an
    // active button that is not pressed falls back to frame 1.
    if (IsDown && IsActive && NumGlyphs > 2) return 3;
    if (IsActive && NumGlyphs > 3) return 4;
    if (!Enabled && NumGlyphs > 1) return 2;
    return 1;
}

TRect TlxSkinButtonFaces::DrawFaceBackground(TBitmap& B, TBitmap* P, const TRect& R, bool KeepsSkinSize,
                                             const TlxSkinGeometry& G, const TlxSkinSize& Sized) {
    if (KeepsSkinSize) {
        // Keeping the skin size, the skin's sizing draws the image and its precomputed client
        // rectangle is returned.
        CreateSkinControlImage(G, Sized, P, R, B);
        return Sized.NewClRect;
    }
    // R is clipped to the picture first; Fixed copies that part into all of B, while other modes
    // build around ClRect and skip an empty part.
    const TRect source = ClipToPicture(R, P);
    if (G.ResizeMode() == TlxResizeMode::Fixed)
        CopyPicturePart(*B.Canvas(), {0, 0, B.Width(), B.Height()}, P, source);
    else if (!source.IsEmpty())
        CreateSkinImageByClient(&B, P, source, G.ClRect, true);
    const TRect& c = G.ClRect;
    // The content rectangle is ClRect grown by B's size minus R's. Example: R 75x25 and B 100x30
    // move Right by 25 and Bottom by 5.
    return {c.Left, c.Top, c.Right + B.Width() - R.Width(), c.Bottom + B.Height() - R.Height()};
}

TRect TlxSkinButtonFaces::GrownClient(const TlxSkinGeometry& G, int W, int H) {
    const TRect& c = G.ClRect;
    // Example: SkinRect 75 wide and W 120 move Right by 45; a smaller W shrinks it.
    return {c.Left, c.Top, c.Right + W - G.SkinRect.Width(), c.Bottom + H - G.SkinRect.Height()};
}

void TlxSkinButtonFaces::DrawMorphed(TCanvas& C, const TBitmap& Normal, const TBitmap& Hot, double Kf) const {
    TlxEffectBmp from = TlxEffectBmp::CreateFromhWnd(Normal);
    const TlxEffectBmp to = TlxEffectBmp::CreateFromhWnd(Hot);
    switch (MorphKind) {
    case mkDefault:
        // The normal image is morphed in place towards the hot one by Kf; a kind not listed leaves
        // it unchanged.
        from.Morph(to, Kf);
        break;
    case mkGradient:
        from.MorphGrad(to, Kf);
        break;
    case mkLeftGradient:
        from.MorphLeftGrad(to, Kf);
        break;
    case mkRightGradient:
        from.MorphRightGrad(to, Kf);
        break;
    case mkLeftSlide:
        from.MorphLeftSlide(to, Kf);
        break;
    case mkRightSlide:
        from.MorphRightSlide(to, Kf);
        break;
    case mkPush:
        from.MorphPush(to, Kf);
        break;
    }
    TBitmap out;
    from.ToBitmap(out);
    // The result is drawn at the canvas origin at its own size.
    C.Draw(0, 0, &out);
}
