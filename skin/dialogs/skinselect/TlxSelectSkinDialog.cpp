/*
 * Shows the skin selection dialog and records the user's pick. Each Execute builds a form for one
 * showing and clears the previous result. It then hands the form to Run with a callback that
 * stores the pick. Run skins the form from the dialog's properties, sizes it and shows it modally.
 * On OK it runs the callback before the form is freed; FDlgFrm points at the form only while Run
 * is under way.
 */
#include "skin/dialogs/skinselect/TlxSelectSkinDialog.h"

#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/dialogs/skinselect/TlxSelectSkinDlgForm.h"
#include "skin/engine/SkinData.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>

namespace {

constexpr int DialogClientWidth = 420;
constexpr int DialogClientHeight = 240;

} // namespace

TlxSelectSkinDialog::TlxSelectSkinDialog(TComponent* AOwner) : TComponent(AOwner) {
    FDefaultFont.SetName("Arial");
    FDefaultFont.SetHeight(14);
    FDefaultFont.SetStyle({});
}

// finish is called on both the normal and the exception path, so the form is always freed and
// FDlgFrm cleared; the exception is then rethrown.
template <class F> bool TlxSelectSkinDialog::Run(TlxSelectSkinDlgForm* Form, F OnOk) {
    FDlgFrm = Form;
    auto finish = [&] {
        FDlgFrm = nullptr;
        Form->Free();
    };
    bool ok = false;
    try {
        Form->SetCaption(FTitle);
        TlxSkinData* ctrlSD = FCtrlSkinData.Get();
        TlxLumivex* lvx = Form->LVX;
        lvx->SetBorderIcons({});
        lvx->SetSkinData(FSkinData.Get());
        lvx->SetMenusSkinData(ctrlSD);
        lvx->SetAlphaBlend(FAlphaBlend);
        lvx->SetAlphaBlendAnimation(FAlphaBlendAnimation);
        lvx->SetAlphaBlendValue(FAlphaBlendValue);
        for (TlxSkinButton* b : {Form->OpenButton, Form->CancelButton}) {
            b->SetDefaultFont(FDefaultFont);
            b->SetSkinData(ctrlSD);
        }
        Form->SkinsListBox->SetDefaultFont(FDefaultFont);
        Form->SkinsListBox->SetSkinData(ctrlSD);
        // FitListToLines returns the width the list grew by: a list 30 px short gives a client
        // width of 450.
        const int width = DialogClientWidth + Form->FitListToLines();
        // At least the frame skin's minimum size.
        const bool skinned = FSkinData && !FSkinData->Empty;
        Form->SetClientWidth(skinned ? std::max(width, lvx->GetMinWidth()) : width);
        Form->SetClientHeight(skinned ? std::max(DialogClientHeight, lvx->GetMinHeight())
                                      : DialogClientHeight);
        ok = Form->ShowModal() == mrOk;
        // The callback reads the form, so it must run here, before finish frees it.
        if (ok) OnOk();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return ok;
}

bool TlxSelectSkinDialog::Execute(int SkinIndex) {
    // Without a skin list nothing is shown and the previous result stays as it was.
    if (!FSkinList) return false;
    auto* form =
        TlxSelectSkinDlgForm::CreateEx2(Application, FSkinList.Get(), SkinIndex, FCtrlSkinData.Get());
    // The results are reset before showing, so a cancel leaves nullptr and -1.
    FSelectedSkin = nullptr;
    FSelectedSkinIndex = -1;
    return Run(form, [&] { FSelectedSkinIndex = form->PreviewSkinData->SkinIndex(); });
}

bool TlxSelectSkinDialog::Execute(TlxCompressedStoredSkin* DefaultCompressedSkin) {
    auto* form =
        TlxSelectSkinDlgForm::CreateEx(Application, Owner(), DefaultCompressedSkin, FCtrlSkinData.Get());
    FSelectedSkin = nullptr;
    return Run(form, [&] { FSelectedSkin = form->GetSelectedSkin(); });
}
