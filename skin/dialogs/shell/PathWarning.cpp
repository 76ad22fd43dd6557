/*
 * Shows the warning box after dropping input given before it, so a stray key cannot answer it; the
 * box is owned here and freed when the call returns.
 */
#include "skin/dialogs/shell/PathWarning.h"

#include "skin/dialogs/message/TlxSkinMessage.h"
#include "skin/dialogs/shell/InputBeforeBox.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <memory>

void ShowPathWarning(TlxSkinData* SkinData, TlxSkinData* CtrlSkinData, const std::string& Path,
                     const std::string& Text) {
    DropInputGivenBeforeBox();
    std::unique_ptr<TlxSkinMessage> box(new TlxSkinMessage(nullptr));
    box->SetSkinData(SkinData);
    box->SetCtrlSkinData(CtrlSkinData);
    box->MessageDlg(DisplayNameOfBytes(Path) + "\n" + Text, mtWarning, TMsgDlgButtons{mbOK}, 0);
}
