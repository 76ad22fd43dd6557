/*
 * Renders one input into a 160 by 120 box when it is detected as the requested metafile kind. An
 * EInvalidGraphic counts as a clean refusal; anything else rendered must fit that box.
 */
#include "tests/fuzz/FuzzMetafile.h"

#include "platform/base/Exception.h"
#include "platform/gdi/TBitmap.h"
#include "tests/fuzz/FuzzTarget.h"

void FuzzMetafile(std::string_view Data, TMetafileKind Kind) {
    // Inputs of another kind are dropped, so each target exercises only its own format.
    if (DetectMetafile(Data) != Kind) return;
    TBitmap out;
    try {
        RenderMetafile(Data, {160, 120}, out);
    } catch (const EInvalidGraphic&) {
        return;
    }
    FuzzCheck(out.Width() >= 1 && out.Width() <= 160 && out.Height() >= 1 && out.Height() <= 120,
              "a metafile drawn outside its box");
}
