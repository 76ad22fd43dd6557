/*
 * Turns a least client size into form constraints by adding the frame's present width and height.
 */
#include "skin/dialogs/shell/DialogSizing.h"

#include "platform/vcl/TCustomForm.h"

void KeepClientSizeAtLeast(TCustomForm* Form, TSize Least) {
    TSizeConstraints* c = Form->Constraints();
    c->SetMinWidth(Least.cx + Form->Width() - Form->ClientWidth());
    c->SetMinHeight(Least.cy + Form->Height() - Form->ClientHeight());
}
