/*
 * Fills an empty button glyph with the image that an action's image list holds at the action's
 * ImageIndex. It draws the image over magenta, so the pixels the image leaves untouched show
 * through as transparent.
 */
#include "skin/controls/ActionGlyph.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TActionList.h"
#include "platform/vcl/TCustomAction.h"
#include "platform/vcl/TImageList.h"

bool TakeActionGlyph(TObject* Sender, TBitmap& Glyph) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // A glyph that already holds a picture is kept as it is. Only an empty one is filled from the
    // action.
    if (!action || !Glyph.Empty() || !action->ActionList()) return false;
    TCustomImageList* images = action->ActionList()->Images();
    const int index = action->ImageIndex();
    // A negative index, or one at or past Count(), means there is no image to take.
    if (!images || index < 0 || index >= images->Count()) return false;
    Glyph.SetSize(images->Width(), images->Height());
    TCanvas* c = Glyph.Canvas();
    c->Brush()->SetColor(RGB(255, 0, 255));
    c->FillRect({0, 0, images->Width(), images->Height()});
    images->Draw(c, 0, 0, index);
    Glyph.SetTransparentColor(RGB(255, 0, 255));
    return true;
}
