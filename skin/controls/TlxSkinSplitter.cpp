/*
 * Draws a splitter from a skin description. ChangeSkinData calls GetSkinData, which copies the
 * description's corner points, rectangles and picture. It then sets the splitter's thickness from
 * the skin rectangle, or from DefaultSize when there is no description or picture or the splitter
 * is transparent. Paint builds a bitmap along the splitter's length with the horizontal or
 * vertical three-part helper, centres the gripper on it and copies it to the canvas. Without a
 * usable skin, or when aligned none or client, the platform's own painting is used.
 */
#include "skin/controls/TlxSkinSplitter.h"

#include "platform/gdi/TBitmap.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinImages.h"

#include <algorithm>

TlxSkinSplitter::TlxSkinSplitter(TComponent* AOwner) : TSplitter(AOwner) {
    FControlStyle.Include(csOpaque);
    SetWidth(FDefaultSize);
}

void TlxSkinSplitter::SetSkinData(TlxSkinData* Value) {
    FSD.Set(Value);
    ChangeSkinData();
}

void TlxSkinSplitter::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    TControlStyle style = ControlStyle();
    if (Value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    // A transparent splitter is as thick as DefaultSize.
    ChangeSkinData();
}

void TlxSkinSplitter::GetSkinData() {
    TlxSkinData* sd = FSD.Get();
    // An empty or missing skin gives index -1, which Paint and ChangeSkinData treat as unskinned;
    // FSkinPicture is cleared first so a failed lookup keeps no picture from an earlier skin.
    FIndex = !sd || sd->Empty ? -1 : sd->GetControlIndex(FSkinDataName);
    FSkinPicture = nullptr;
    if (FIndex == -1) return;
    auto* d = dynamic_cast<TlxDataSkinSplitterControl*>(sd->CtrlList[FIndex].get());
    if (!d) return;
    LTPt = d->LTPoint;
    RTPt = d->RTPoint;
    LBPt = d->LBPoint;
    StretchEffect = d->StretchEffect;
    FSkinPicture = sd->ActivePicture(d->PictureIndex);
    // Nothing lies beyond the picture.
    SkinRect = ClipToPicture(d->SkinRect, FSkinPicture);
    GripperRect = ClipToPicture(d->GripperRect, FSkinPicture);
    GripperTransparent = d->GripperTransparent;
    GripperTransparentColor = d->GripperTransparentColor;
}

void TlxSkinSplitter::ChangeSkinData() {
    GetSkinData();
    // The skin's thickness applies only with a found description and picture on an opaque
    // splitter; every other case falls back to FDefaultSize.
    const bool skinSize = FIndex != -1 && FSkinPicture && !FTransparent;
    if (Horizontal())
        SetHeight(skinSize ? SkinRect.Height() : FDefaultSize);
    else
        SetWidth(skinSize ? SkinRect.Width() : FDefaultSize);
    Invalidate();
}

void TlxSkinSplitter::RequestAlign() {
    TSplitter::RequestAlign();
    if (ComponentState().Contains(csDesigning)) SetSkinDataName(Horizontal() ? "hsplitter" : "vsplitter");
}

void TlxSkinSplitter::Paint() {
    // A zero-sized or transparent splitter draws nothing at all, not even the platform's look.
    if (FTransparent || Width() < 1 || Height() < 1) return;
    if (FIndex == -1 || !FSkinPicture || SkinRect.IsEmpty() || Align() == alNone || Align() == alClient) {
        TSplitter::Paint();
        return;
    }
    TBitmap b;
    // The two end sizes come from the corner points: a 40-wide SkinRect with LTPt.X 5 and RTPt.X
    // 35 passes 5 and 5, and the middle is stretched or tiled over the rest of Width().
    if (Horizontal())
        CreateHSkinImage(LTPt.X, SkinRect.Width() - RTPt.X, &b, FSkinPicture, SkinRect, Width(),
                         StretchEffect);
    else
        CreateVSkinImage(LTPt.Y, SkinRect.Height() - LBPt.Y, &b, FSkinPicture, SkinRect, Height(),
                         StretchEffect);
    // The gripper is centred on the built bitmap: on a 200x10 bitmap an 8x6 gripper lands at (96,
    // 2).
    if (!GripperRect.IsEmpty())
        DrawPicturePart(*b.Canvas(), b.Width() / 2 - GripperRect.Width() / 2,
                        b.Height() / 2 - GripperRect.Height() / 2, FSkinPicture, GripperRect,
                        GripperTransparent, GripperTransparentColor);
    Canvas()->Draw(0, 0, &b);
}
