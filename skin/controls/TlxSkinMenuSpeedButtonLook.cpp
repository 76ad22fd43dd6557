// The looks of TlxSkinMenuSpeedButton: the speed button's with a track part
// and its arrow, by the kind of description.

#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/engine/SkinColors.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"

#include <algorithm>

namespace {

// The state rectangles of a description with the fall-backs of the buttons.
struct TStateRects {
    TRect Normal, Hot, Down;
    // Hot falls back to Normal before Down is read, so Down falls back to Hot and through it to
    // Normal. With only SkinRect set, all three rectangles equal it.
    explicit TStateRects(const TlxDataSkinButtonControl& D) : Normal(D.SkinRect), Hot(D.ActiveSkinRect) {
        if (Hot.IsEmpty()) Hot = Normal;
        Down = D.DownSkinRect.IsEmpty() ? Hot : D.DownSkinRect;
    }
};

// R is taken by value, so the caller's rectangle stays put and the shifted copy can be passed
// straight into a call.
TRect Moved(TRect R, int DX, int DY) {
    OffsetRect(R, DX, DY);
    return R;
}

} // namespace

// Cuts State out of the picture, sizes it to Dest in a temporary bitmap and draws that at Dest's
// corner. With D null it uses the button's own geometry and picture. Otherwise it uses D's
// geometry and the active picture at D's PictureIndex.
void TlxSkinMenuSpeedButton::DrawPart(TBitmap& B, const TRect& Dest, const TRect& State, TFaceKind Kind,
                                      TlxDataSkinButtonControl* D) {
    // An empty destination draws nothing and makes no zero-sized bitmap.
    if (Dest.IsEmpty()) return;
    TlxSkinGeometry g = Geometry;
    TBitmap* picture = Picture();
    if (D) {
        g = TlxSkinGeometry::Of(*D);
        picture = SkinData()->ActivePicture(D->PictureIndex);
        // Nothing lies beyond the picture (as for the button's own description).
        g.SkinRect.Right = std::min(g.SkinRect.Right, picture ? picture->Width() : g.SkinRect.Left);
        g.SkinRect.Bottom = std::min(g.SkinRect.Bottom, picture ? picture->Height() : g.SkinRect.Top);
    }
    // A state rectangle lying wholly outside the picture clips to empty and nothing is drawn.
    const TRect source = ClipToPicture(State, picture);
    if (source.IsEmpty()) return;
    TBitmap part(Dest.Width(), Dest.Height());
    // Tool faces are stretched by their client rectangle alone. Other kinds first compute the
    // grown geometry for the part's size.
    if (Kind == TFaceKind::Tool) {
        CreateSkinImageByClient(&part, picture, source, g.ClRect, true);
    } else {
        const TlxSkinSize s = CalcSkinSize(g, part.Width(), part.Height());
        ::CreateSkinControlImage(g, s, picture, source, part);
    }
    B.Canvas()->Draw(Dest.Left, Dest.Top, &part);
}

void TlxSkinMenuSpeedButton::DrawArrow(TCanvas& C, const TRect& R, bool IsDown, bool IsActive, TColor Color) {
    // The order of precedence is the standard glyph of FArrowType, then a plain drop-down arrow,
    // then a skin marker.
    if (FDrawStandardArrow) {
        DrawArrowImage(&C, R, Color, FArrowType);
        return;
    }
    if (!Skinned() || MenuMarkerRect.IsEmpty()) {
        // The DownFontColor case is reached only when the control is skinned but has no marker,
        // and the menu is tracked.
        DrawDropDownArrow(&C, R, FMenuTracked && Skinned() ? DownFontColor : Color);
        return;
    }
    TRect marker = MenuMarkerRect;
    // Pressed-and-hot or an open menu picks the down marker, hot picks the active one, flat picks
    // the flat one, and any other state keeps MenuMarkerRect.
    if ((IsDown && IsActive) || FMenuTracked)
        marker = MenuMarkerDownRect;
    else if (IsActive)
        marker = MenuMarkerActiveRect;
    else if (Flat())
        marker = MenuMarkerFlatRect;
    marker = ClipToPicture(marker, Picture());
    DrawPicturePart(C, Centred(R.Left, R.Width(), marker.Width()),
                    Centred(R.Top, R.Height(), marker.Height()), Picture(), marker, true,
                    MenuMarkerTransparentColor);
}

void TlxSkinMenuSpeedButton::CreateToolImage(TBitmap& B, bool IsDown, bool IsActive, TFaceKind Kind) {
    // The disabled picture replaces the normal one only when the control is disabled and the skin
    // has one.
    const TRect normal = !Enabled() && !DisabledSkinRect.IsEmpty() ? DisabledSkinRect : Geometry.SkinRect;
    TRect main, track;
    if (FMenuTracked) {
        // While the menu is tracked, the main part takes Face(true) and the track part takes the
        // pressed rectangle, so only the strip looks pressed.
        main = Face(true);
        track = DownSkinRect;
    } else if (IsDown && IsActive) {
        main = track = DownSkinRect;
    } else if (IsActive) {
        main = track = Face(true);
    } else if (!Flat()) {
        main = track = normal;
    }
    if (FTrackButtonMode) {
        DrawPart(B, MainRect(), main, Kind);
        DrawPart(B, Strip(), track, Kind);
    } else {
        DrawPart(B, {0, 0, Width(), Height()}, main, Kind);
    }
    TCanvas& c = *B.Canvas();
    TRect content = GrownClient(Geometry, Width(), Height());
    // StripSize comes off the right so the face's content stays clear of the arrow strip.
    content.Right -= StripSize;
    DrawFace(c, content, IsDown, IsActive);
    // The arrow moves 2 pixels right and down when pressed: a strip {80,0,100,24} becomes
    // {82,2,102,26}.
    const int shift = (IsDown && IsActive) || FMenuTracked ? 2 : 0;
    DrawArrow(c, Moved(Strip(), shift, shift), IsDown, IsActive, c.Font()->Color());
}

void TlxSkinMenuSpeedButton::CreateNewStyleImage(TBitmap& B, bool IsDown, bool IsActive) {
    auto* d = dynamic_cast<TlxDataSkinButtonControl*>(Description());
    // Without a button description nothing is drawn into B.
    if (!d) return;
    const TStateRects rects(*d);
    // While the menu is tracked in track mode, the main part is not drawn pressed; only the strip
    // shows the pressed look.
    const bool pressed = IsActive && IsDown && !(FMenuTracked && FTrackButtonMode);
    const TRect main = pressed ? rects.Down : IsActive ? rects.Hot : rects.Normal;
    // The split into main and track parts applies only when the button is hot. An idle button gets
    // one face over its whole size.
    if (FTrackButtonMode && IsActive) {
        DrawPart(B, MainRect(), main, TFaceKind::ResizeNew, d);
        // The track part from a description of its own where the skin has one.
        TlxSkinData* sd = SkinData();
        const int index = sd->GetControlIndex(StripAtBottom() ? "htracktoolbutton" : "vtracktoolbutton");
        auto* td = index >= 0 ? dynamic_cast<TlxDataSkinButtonControl*>(sd->CtrlList[index].get()) : nullptr;
        // When the skin has no track-button description, the strip uses the button's own
        // description.
        if (!td) td = d;
        const TStateRects trackRects(*td);
        DrawPart(B, Strip(), FMenuTracked ? trackRects.Down : trackRects.Hot, TFaceKind::ResizeNew, td);
    } else {
        DrawPart(B, {0, 0, Width(), Height()}, main, TFaceKind::ResizeNew, d);
    }
    TCanvas& c = *B.Canvas();
    DrawFace(c, MainRect(), IsDown, IsActive);
    // This style shifts the arrow by 1 pixel, where the tool style shifts it by 2.
    const int shift = pressed ? 1 : 0;
    DrawArrow(c, Moved(Strip(), shift, shift), IsDown, IsActive, c.Font()->Color());
}

void TlxSkinMenuSpeedButton::CreateButtonImage(TBitmap& B, const TRect& R, bool IsDown, bool IsActive) {
    const TFaceKind kind = FaceKind();
    // ResizeNew gets the new style, any other kind except Own gets the tool style, and Own falls
    // through to the inherited speed-button image.
    if (kind == TFaceKind::ResizeNew) {
        CreateNewStyleImage(B, IsDown, IsActive);
        return;
    }
    if (kind != TFaceKind::Own) {
        CreateToolImage(B, IsDown, IsActive, kind);
        return;
    }
    const TRect track = TrackRect();
    if (FMenuTracked && FTrackButtonMode && !TrackButtonRect.IsEmpty() && !DownSkinRect.IsEmpty()) {
        // The hot button with the pressed look on the track part only.
        TlxSkinSpeedButton::CreateButtonImage(B, Face(true), false, true);
        // TrackButtonRect is relative to the state rectangle. With TrackButtonRect {40,0,56,22}
        // and DownSkinRect starting at (100,50), the source is {140,50,156,72}.
        const TRect source =
            ClipToPicture(Moved(TrackButtonRect, DownSkinRect.Left, DownSkinRect.Top), Picture());
        if (!source.IsEmpty()) CopyPicturePart(*B.Canvas(), track, Picture(), source);
    } else {
        TlxSkinSpeedButton::CreateButtonImage(B, R, IsDown, IsActive);
    }
    // For Own faces the arrow goes into the track rectangle unshifted, whatever the state.
    DrawArrow(*B.Canvas(), track, IsDown, IsActive, B.Canvas()->Font()->Color());
}

void TlxSkinMenuSpeedButton::CreateControlDefaultImage(TBitmap& B) {
    TCanvas& c = *B.Canvas();
    const TlxButtonLook look = Look();
    const bool pressed = look == TlxButtonLook::Pressed, hot = look == TlxButtonLook::Hot;
    const TRect main = MainRect(), track = Strip();
    // Outside track mode, one background covers the whole bitmap in the looked-up state.
    if (!FTrackButtonMode) {
        DrawDefaultBackground(c, {0, 0, B.Width(), B.Height()}, pressed, hot);
    } else if (FMenuTracked) {
        // Main and track part each framed: while tracked the main part hot
        // and the track part pressed; pressed, the other way round.
        DrawPressablePart(c, main, false, true);
        DrawPressablePart(c, track, true, false);
    } else if (FButton.Down() && FButton.MouseIn()) {
        // Pressed with the mouse over it: the main part is pressed and the strip is hot, the
        // reverse of the tracked case.
        DrawPressablePart(c, main, true, false);
        DrawPressablePart(c, track, false, true);
    } else {
        // At rest, both parts get an unpressed background that turns hot while the mouse is over
        // the button.
        DrawDefaultBackground(c, main, false, FButton.MouseIn());
        DrawDefaultBackground(c, track, false, FButton.MouseIn());
    }
    const bool mainPressed = pressed && !(FTrackButtonMode && FMenuTracked);
    DrawDefaultFace(c, main, mainPressed);
    const int shift = mainPressed ? 1 : 0;
    // The arrow is drawn in button text colour when enabled and in the shadow colour when
    // disabled.
    DrawArrow(c, Moved(track, shift, shift), FButton.Down(), FButton.MouseIn(),
              Enabled() ? clBtnText : clBtnShadow);
}

void TlxSkinMenuSpeedButton::PaintTransparent() {
    // Own skinned faces paint their content into the grown client rectangle; every other case uses
    // MainRect.
    PaintTransparentContent(FaceKind() == TFaceKind::Own && Skinned() ? Sized.NewClRect : MainRect());
    TCanvas& c = *Canvas();
    TRect arrow = TrackRect();
    // Skinned controls whose resize mode is not Both move the arrow 2 pixels left.
    if (Skinned() && ResizeMode() != TlxResizeMode::Both) arrow = Moved(arrow, -2, 0);
    if (!Skinned()) {
        DrawDropDownArrow(&c, arrow, clBtnText);
    } else if (!MenuMarkerFlatRect.IsEmpty()) {
        DrawArrow(c, arrow, false, false, clBtnText);
    } else {
        const TlxSkinColors* colors = SkinData()->SkinColors();
        // Falls back to clBtnText when the skin has no colour set.
        DrawDropDownArrow(&c, arrow, colors ? colors->cBtnText() : clBtnText);
    }
}
