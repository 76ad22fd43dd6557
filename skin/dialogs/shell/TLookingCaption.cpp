/*
 * The saved caption in FBefore marks a look as shown, so a repeated call with the same Looking
 * changes nothing and the suffix is never added twice.
 */
#include "skin/dialogs/shell/TLookingCaption.h"

#include "platform/vcl/TCustomForm.h"
#include "skin/dialogs/shell/ShellTexts.h"

#include <utility>

void TLookingCaption::Show(TForm& Form, TlxSkinData* Skin, bool Looking) {
    if (Looking == FBefore.has_value()) return;
    if (!Looking) {
        Form.SetCaption(*std::exchange(FBefore, std::nullopt));
        return;
    }
    FBefore = Form.Caption();
    Form.SetCaption(Form.Caption() + " - " + ShellText(Skin, "MSG_LOOKING"));
}
