/*
 * Builds the open dialog around the picture form. CreateForm makes that form. PrepareForm hands it
 * the skin data, the panel width and the stretch state, and schedules a quiet preview of the
 * offered file name. FormClosed reads the panel width and the Stretch state back into the dialog's
 * fields for the next showing.
 */
#include "skin/dialogs/picture/TlxSkinOpenPictureDialog.h"

#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinScrollBox.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinSplitter.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/picture/TlxOpenPictureDlgForm.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"

TlxSkinOpenPictureDialog::TlxSkinOpenPictureDialog(TComponent* AOwner) : TlxSkinOpenDialog(AOwner) {
    SetAlphaBlendValue(200);
    SetTitle("Open picture");
    SetFilter(DefaultFilter);
}

TlxOpenDlgForm* TlxSkinOpenPictureDialog::CreateForm() {
    return TlxOpenPictureDlgForm::CreateEx(Application, ToolButtonsTransparent(), CtrlSkinData(), SaveMode());
}

void TlxSkinOpenPictureDialog::PrepareForm(TlxOpenDlgForm* AForm) {
    // Holds because CreateForm makes only TlxOpenPictureDlgForm.
    auto* form = static_cast<TlxOpenPictureDlgForm*>(AForm);
    TlxSkinData* ctrlSD = CtrlSkinData();
    form->ImagePanel->SetWidth(FImagePanelWidth);
    form->ImagePanel->SetSkinData(ctrlSD);
    form->ScrollBox->SetSkinData(ctrlSD);
    form->SBVScrollBar->SetSkinData(ctrlSD);
    form->SBHScrollBar->SetSkinData(ctrlSD);
    form->StretchButton->SetSkinData(ctrlSD);
    form->Splitter->SetSkinData(ctrlSD);
    form->NoPreviewLabel->SetSkinData(ctrlSD);

    // Either flag presses the button; ApplyStretch then makes the image fill the box.
    if (FStretchPicture || FDialogStretch) {
        form->StretchButton->SetDown(true);
        form->ApplyStretch();
    }
    // The offered name is previewed when it is there; a name without a
    // folder part lies in the folder the dialog opens at, once that is known
    // (the user's own choice meanwhile stays).
    if (!FileName().empty() && !FileName().ends_with('/'))
        form->WhenOpened([form, offered = FileName(), shown = form->TypedFileName()] {
            // The user typed another name before the form opened: that choice stays and nothing is
            // previewed.
            if (form->TypedFileName() != shown) return;
            std::string name = offered;
            if (name.find('/') == std::string::npos) name = JoinPath(form->FileListView->Path(), name);
            // Quiet: an offered name that is missing or a folder shows no note at all.
            form->PreviewFile(name, true);
        });
}

void TlxSkinOpenPictureDialog::FormClosed(TlxOpenDlgForm* AForm, bool Ok) {
    (void)Ok;
    auto* form = static_cast<TlxOpenPictureDlgForm*>(AForm);
    // Read back whether the dialog ended with OK or not.
    FDialogStretch = form->StretchButton->Down();
    FImagePanelWidth = form->ImagePanel->Width();
}
