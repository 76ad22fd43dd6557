#pragma once

#include "FrameSkin.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinConst.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinData.h"

// The skin the dialogs' goldens are drawn in: the skinned windows' test
// frame with a nine-part "button" description, for both SkinData and
// CtrlSkinData.
inline TlxSkinData* NewDialogTestSkin(TComponent* Owner) {
    auto* skinData = new TlxSkinData(Owner);
    TFrameSkin frame;
    const int picture = frame.Skin.AddPicture(TTestSkin::StandardPicture());
    TTestSkin::SetNinePart(frame.Skin.Add<TlxDataSkinButtonControl>("button"), picture);
    frame.Skin.LoadInto(skinData);
    return skinData;
}

// The least size the form's window lets sizing reach (WM_GETMINMAXINFO).
inline TSize LeastTrackSize(TCustomForm* Form) {
    TMinMaxInfo mm{};
    mm.ptMinTrackSize = {1, 1};
    mm.ptMaxTrackSize = {100000, 100000};
    SendMessage(Form->Handle(), WM_GETMINMAXINFO, 0, PtrToLParam(&mm));
    return {mm.ptMinTrackSize.X, mm.ptMinTrackSize.Y};
}
