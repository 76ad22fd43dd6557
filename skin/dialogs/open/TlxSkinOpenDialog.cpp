/*
 * Builds a new TlxOpenDlgForm for each Execute, copies the component's settings, skins and sizes
 * onto it, shows it modally, and then copies the remembered choices back, plus the chosen names on
 * OK. FForm points at the live form only from just after CreateForm until the end of Execute, so
 * SetFileName and GetSelectedFile reach the form only while it exists. Descendants hook in through
 * CreateForm, PrepareForm (after the common settings) and FormClosed (before the common results
 * are read).
 */
#include "skin/dialogs/open/TlxSkinOpenDialog.h"

#include "platform/base/ScopeGuard.h"
#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/controls/TlxSkinToolBar.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinFilterComboBox.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/shell/DialogSizing.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>

namespace {

// The folder with its trailing slash: "/a/b.txt" gives "/a/", and a bare "b.txt" gives "".
std::string FolderPart(const std::string& Name) {
    size_t slash = Name.find_last_of('/');
    return slash == std::string::npos ? std::string() : Name.substr(0, slash + 1);
}

std::string NamePart(const std::string& Name) {
    // With no slash, npos + 1 wraps to 0, so the whole name comes back: "b.txt" stays "b.txt".
    return Name.substr(Name.find_last_of('/') + 1);
}

} // namespace

TlxSkinOpenDialog::TlxSkinOpenDialog(TComponent* AOwner) : TComponent(AOwner) {
    FDefaultFont.SetName("Arial");
    FDefaultFont.SetHeight(14);
    FDefaultFont.SetStyle({});
}

void TlxSkinOpenDialog::SetFileName(const std::string& Value) {
    FFileName = Value;
    if (FForm) FForm->ShowFileName(Value);
}

std::string TlxSkinOpenDialog::GetSelectedFile() {
    return FForm ? FForm->FileListView->GetSelectedFile() : std::string();
}

TlxOpenDlgForm* TlxSkinOpenDialog::CreateForm() {
    return TlxOpenDlgForm::CreateEx(Application, FToolButtonsTransparent, FCtrlSkinData.Get(), FSaveMode);
}

std::string TlxSkinOpenDialog::StartFolder() const {
    std::string given = FolderPart(FFileName);
    // InitialDir is used only when FileName holds no slash, so a folder inside FileName wins over
    // InitialDir.
    if (given.empty()) given = FInitialDir;
    // Never the program's folder: anything not absolute opens home.
    return given.starts_with('/') || given.starts_with('~') ? given : std::string();
}

bool TlxSkinOpenDialog::Execute() {
    TKeepAlive alive(this);
    if (OnShow) OnShow(this);
    TlxOpenDlgForm* form = CreateForm();
    FForm = form;
    // The guard runs on every way out of Execute, including an exception from ShowModal.
    // Exceptions from OnClose are swallowed so that FForm is still cleared and the form freed.
    TScopeGuard finish([&] {
        try {
            if (OnClose) OnClose(this);
        } catch (...) {
        }
        FForm = nullptr;
        form->Free();
    });
    form->OverwritePromt = FOverwritePromt;
    form->OnFolderChange = OnFolderChange;
    form->CheckFileExists = FCheckFileExists;
    form->DefaultExt = FDefaultExt;

    TlxSkinData* ctrlSD = FCtrlSkinData.Get();
    form->SetCaption(FTitle);
    TlxLumivex* lvx = form->LVX;
    lvx->SetBorderIcons({});
    lvx->SetSkinData(FSkinData.Get());
    lvx->SetMenusSkinData(ctrlSD);
    lvx->SetMinWidth(FDialogMinWidth);
    lvx->SetMinHeight(FDialogMinHeight);
    lvx->SetAlphaBlend(FAlphaBlend);
    lvx->SetAlphaBlendAnimation(FAlphaBlendAnimation);
    lvx->SetAlphaBlendValue(FAlphaBlendValue);
    for (TlxSkinCustomComboBox* box : {static_cast<TlxSkinCustomComboBox*>(form->ShellBox),
                                       static_cast<TlxSkinCustomComboBox*>(form->FilterComboBox)}) {
        box->SetAlphaBlend(FCtrlAlphaBlend);
        box->SetAlphaBlendValue(FCtrlAlphaBlendValue);
        box->SetAlphaBlendAnimation(FCtrlAlphaBlendAnimation);
    }
    form->OpenButton->SetDefaultFont(FDefaultFont);
    form->CancelButton->SetDefaultFont(FDefaultFont);
    form->ShellBox->SetDefaultFont(FDefaultFont);
    form->FileListView->SetDefaultFont(FDefaultFont);

    const TSize defaultSize = DefaultClientSize();
    // A stored size below 1 falls back to DefaultClientSize, so a first showing with the defaults
    // gets 450 by 290.
    int width = FDialogWidth < 1 ? defaultSize.cx : FDialogWidth;
    int height = FDialogHeight < 1 ? defaultSize.cy : FDialogHeight;
    // With a non-empty skin, the minimums just given to the Lumivex also bound the size.
    if (FSkinData && !FSkinData->Empty) {
        width = std::max(width, lvx->GetMinWidth());
        height = std::max(height, lvx->GetMinHeight());
    }
    // A remembered size too small for the controls is not taken.
    const TSize least = form->MinClientSize();
    width = std::max(width, least.cx);
    height = std::max(height, least.cy);
    form->HandleNeeded();
    // The frame's size settles with the first size given: applied until it holds.
    for (int i = 0; i < 2 && (form->ClientWidth() != width || form->ClientHeight() != height); ++i) {
        form->SetClientWidth(width);
        form->SetClientHeight(height);
    }
    KeepClientSizeAtLeast(form, least);

    TlxSkinFileListView* list = form->FileListView;
    form->CheckStyleItem(FListViewStyle);
    list->SetViewStyle(FListViewStyle);
    list->SetHeaderSkinDataName(FLVHeaderSkinDataName);
    list->SetSkinData(ctrlSD);
    list->SetMultiSelect(FMultiSelection);
    TShellObjectTypes types{otFolders, otNonFolders};
    if (FShowHiddenFiles) types.Include(otHidden);
    list->SetObjectTypes(types);
    // The start folder is looked at on a door thread: past the window's
    // slice the dialog shows at once on home and goes there when it answers.
    form->OpenAt(StartFolder(), ShellNamespace().Environment().Home);

    form->FilterComboBox->SetFilter(FFilter);
    const int count = form->FilterComboBox->Items()->Count();
    // FFilterIndex is 1-based and clamped into the list. With 3 filters, 0 picks the first and 7
    // the third. An empty filter list selects nothing (-1).
    form->FilterComboBox->SetItemIndex(count == 0 ? -1 : std::clamp(FFilterIndex, 1, count) - 1);
    // The list's mask follows the selected filter from the first listing on.
    list->SetMask(form->FilterComboBox->Mask());

    form->FileListViewPanel->SetSkinData(ctrlSD);
    form->BottomPanel->SetSkinData(ctrlSD);
    form->ToolPanel->SetSkinData(ctrlSD);
    form->Drivelabel->SetSkinData(ctrlSD);
    for (TlxSkinSpeedButton* b :
         {form->UpToolButton, form->BackToolButton, static_cast<TlxSkinSpeedButton*>(form->StyleToolButton),
          form->NewFolderToolButton})
        b->SetSkinData(ctrlSD);
    form->FLVHScrollBar->SetSkinData(ctrlSD);
    form->FLVVScrollBar->SetSkinData(ctrlSD);
    form->FileNameEdit->SetSkinData(ctrlSD);
    form->FilterComboBox->SetSkinData(ctrlSD);
    form->OpenButton->SetSkinData(ctrlSD);
    form->CancelButton->SetSkinData(ctrlSD);
    form->OpenFileLabel->SetSkinData(ctrlSD);
    form->FileTypeLabel->SetSkinData(ctrlSD);
    form->ShellBox->SetSkinData(ctrlSD);
    form->ShellBox->SetSkinDataName("combobox");

    // Whatever is already listed (possibly home while the start folder is still being looked at)
    // gets its first entry focused.
    if (list->Items()->Count() > 0) list->SetItemFocused(list->Items()->Item(0));
    // Only the name goes into the edit; FileName's folder part already chose where the dialog
    // opens.
    form->ShowFileName(NamePart(FFileName));
    form->InitHistory();
    PrepareForm(form);

    const bool ok = form->ShowModal() == mrOk;
    // The filter, size and view style are stored on Cancel as well as on OK. No selection stores
    // 0, which the clamp above turns back into the first filter next time.
    FFilterIndex = form->FilterComboBox->ItemIndex() + 1;
    FDialogWidth = form->ClientWidth();
    FDialogHeight = form->ClientHeight();
    FListViewStyle = list->ViewStyle();
    FormClosed(form, ok);
    // On Cancel, FileName, Files and Skipped keep the values from the previous OK.
    if (ok) {
        FFileName = form->FileName;
        FFiles.Clear();
        for (const std::string& file : form->Files)
            FFiles.Add(file);
        FSkipped.Clear();
        for (const std::string& entry : form->Skipped)
            FSkipped.Add(entry);
    }
    return ok;
}
