#pragma once

#include "platform/vcl/TAction.h"
#include "platform/vcl/TActionList.h"
#include "platform/vcl/TImageList.h"

#include <cstdint>

// An action of a list whose images hold one 8 x 8 picture in Colour, for the
// controls that take their glyph from their action's image.
inline TAction* ImageAction(TComponent* Owner, uint32_t Colour) {
    auto* images = new TCustomImageList(Owner);
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap image(8, 8);
    image.Fill(Colour);
    images->AddMasked(&image, clNone);
    auto* list = new TActionList(Owner);
    list->SetImages(images);
    auto* action = new TAction(Owner);
    action->SetActionList(list);
    return action;
}
