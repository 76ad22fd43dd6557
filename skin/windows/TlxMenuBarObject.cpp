/*
 * Holds one item of a skinned main menu bar. It copies its rectangles, morph settings and picture
 * from a skin data object, tracks whether the mouse is over it, and hands redraws to the owning
 * menu bar. With morphing enabled, a hover change only switches on the parent's morph timer. Each
 * DoMorphing call moves the blend factor 0.2 toward 1 while active or toward 0 while not, and
 * DrawMorph blends two bitmaps by that factor.
 */
#include "skin/windows/TlxMenuBarObject.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TTimer.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinRects.h"
#include "skin/engine/TlxEffectBmp.h"
#include "skin/windows/TlxActiveSkinObject.h"
#include "skin/windows/TlxSkinMainMenuBar.h"

#include <algorithm>

TlxMenuBarObject::TlxMenuBarObject(TlxSkinMainMenuBar* AParent, TlxDataSkinObject* AData) : Parent(AParent) {
    // Without skin data every field keeps its default and no picture is taken.
    if (!AData) return;
    IDName = AData->IDName;
    SkinRect = AData->SkinRect;
    ActiveSkinRect = AData->ActiveSkinRect;
    DownRect = AData->ActiveSkinRect;
    Morphing = AData->Morphing;
    MorphKind = AData->MorphKind;
    ObjectRect = SkinRect;
    if (TlxSkinData* sd = AParent->SkinData()) Picture = sd->ActivePicture(AData->ActivePictureIndex);
    if (IsNullRect(AData->ActiveSkinRect)) AData->Morphing = false;
}

void TlxMenuBarObject::SetMorphKf(double Value) {
    // The factor is kept in 0..1 so repeated 0.2 steps stop at the ends: 0.8 plus 0.2 gives 1, and
    // a further step stays at 1.
    FMorphKf = std::clamp(Value, 0.0, 1.0);
}

bool TlxMenuBarObject::EnableMorphing() const {
    TlxSkinData* sd = Parent->SkinData();
    // Morphing needs the item's own flag, a picture, and loaded skin data with effects turned on;
    // otherwise a change is drawn at once through RedrawItem.
    return Morphing && Picture && sd && !sd->Empty && sd->EnableSkinEffects();
}

void TlxMenuBarObject::ReDraw() {
    if (EnableMorphing())
        Parent->MorphTimer->SetEnabled(true);
    else
        Parent->RedrawItem(this);
}

void TlxMenuBarObject::Draw(TCanvas*) {}

void TlxMenuBarObject::MouseDown(int, int, TMouseButton) {}

void TlxMenuBarObject::MouseUp(int, int, TMouseButton) {}

void TlxMenuBarObject::MouseEnter() {
    FMouseIn = true;
    Active = true;
    ReDraw();
}

void TlxMenuBarObject::MouseLeave() {
    FMouseIn = false;
    Active = false;
    ReDraw();
}

bool TlxMenuBarObject::CanMorphing() {
    // A pressed item with a down image shows that image instead of blending; otherwise steps
    // remain until the factor reaches the end that matches Active, below 1 while active and above
    // 0 while not.
    if (FDown && !IsNullRect(DownRect)) return false;
    return Active ? FMorphKf < 1 : FMorphKf > 0;
}

void TlxMenuBarObject::DoMorphing() {
    // Five steps span the range: starting from 0, an active item reaches 1 after five calls.
    SetMorphKf(FMorphKf + (Active ? 0.2 : -0.2));
    Parent->RedrawItem(this);
}

void TlxMenuBarObject::DrawMorph(TCanvas* Cnvs, const TBitmap& From, const TBitmap& To) const {
    TlxEffectBmp a = TlxEffectBmp::CreateFromhWnd(From);
    ApplyMorph(a, TlxEffectBmp::CreateFromhWnd(To), FMorphKf, MorphKind);
    a.Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
}
