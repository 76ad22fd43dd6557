/*
 * Keeps the display settings shared by the skinned push and speed buttons, and forwards down,
 * group and repeat settings to the embedded button state. Each display setter stores its value and
 * invalidates the control. TakeActionImage fills an empty glyph from an action's image list.
 */
#include "skin/controls/TlxButtonProperties.h"

#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TActionList.h"
#include "platform/vcl/TCustomAction.h"

#include <algorithm>

TlxButtonProperties::TlxButtonProperties(TControl* AControl, TlxButtonState::THost& AHost, int AImageIndex)
    : FButton(AControl, AHost), FImages(AControl, [AControl] { AControl->Invalidate(); }),
      FImageIndex(AImageIndex), FControl(AControl) {}

void TlxButtonProperties::SetGlyph(const TBitmap& Value) {
    FGlyph.Assign(Value);
    FControl->Invalidate();
}

void TlxButtonProperties::SetNumGlyphs(int Value) {
    // Clamped to 1..4, so 0 becomes 1 and 6 becomes 4. It repaints even when the value is
    // unchanged.
    FNumGlyphs = std::clamp(Value, 1, 4);
    FControl->Invalidate();
}

void TlxButtonProperties::SetImageList(TCustomImageList* Value) {
    if (FImages.Set(Value)) FControl->Invalidate();
}

void TlxButtonProperties::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    FControl->Invalidate();
}

void TlxButtonProperties::SetMargin(int Value) {
    // Values below -1 are ignored, which makes -1 the lowest margin accepted.
    if (FMargin == Value || Value < -1) return;
    FMargin = Value;
    FControl->Invalidate();
}

void TlxButtonProperties::SetSpacing(int Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    FControl->Invalidate();
}

void TlxButtonProperties::SetLayout(TlxButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    FControl->Invalidate();
}

void TlxButtonProperties::TakeActionImage(TObject* Sender) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // Nothing changes unless Sender is an action that belongs to an action list and the button has
    // no glyph yet.
    if (!action || !FGlyph.Empty() || !action->ActionList()) return;
    TCustomImageList* images = action->ActionList()->Images();
    const int index = action->ImageIndex();
    if (!images || index < 0 || index >= images->Count()) return;
    FGlyph.SetSize(images->Width(), images->Height());
    TCanvas* c = FGlyph.Canvas();
    // Filling with the key colour first makes every pixel the image leaves undrawn transparent.
    c->Brush()->SetColor(RGB(255, 0, 255));
    c->FillRect({0, 0, images->Width(), images->Height()});
    images->Draw(c, 0, 0, index);
    FGlyph.SetTransparentColor(RGB(255, 0, 255));
    FControl->Invalidate();
}
