/*
 * Builds the skin selection form in code and keeps its preview following the highlighted line. The
 * private constructor lays out fixed bounds and wires the list's click handlers. One of two
 * factories then fills the list. CreateEx2 fills it from a compressed skin list, and the preview
 * skin data takes the list and an index. CreateEx fills it from stored skin components, and the
 * preview takes a stored skin. Both place and show the preview. SLBOnChange repeats the same
 * choice per click. GetSelectedSkin reads back whatever stored skin the preview holds.
 */
#include "skin/dialogs/skinselect/TlxSelectSkinDlgForm.h"

#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/CompressedStoredSkin.h"
#include "skin/engine/SkinData.h"
#include "skin/windows/TlxLumivex.h"

// Controls are placed at fixed bounds: the list at the left, the preview at its right, and the
// buttons below the preview. FitListToLines and ShowPreview shift them later.
TlxSelectSkinDlgForm::TlxSelectSkinDlgForm(TComponent* AOwner, TlxCompressedSkinList* ASkinList,
                                           int ASkinIndex, TlxSkinData* ACtrlSkinData)
    : TForm(AOwner), FCSkinList(ASkinList), FCSkinIndex(ASkinIndex) {
    SetPosition(poScreenCenter);
    SetBorderStyle(bsSingle);
    // Texts from the controls' string table when there is one.
    auto text = [&](TResKey Key, const char* Default) {
        return SkinResourceText(ACtrlSkinData, Key, Default);
    };

    LVX = new TlxLumivex(this);

    PreviewForm = new TForm(this);
    PreviewForm->SetBorderStyle(bsSingle);
    PreviewForm->SetParent(this);
    // Each caption falls back to its English default when ACtrlSkinData is null or has no text for
    // the key.
    PreviewForm->SetCaption(text("MSG_PREVIEWSKIN", "Preview"));
    // Disabled, so clicks on the preview's button or frame do nothing.
    PreviewForm->SetEnabled(false);
    PreviewForm->SetBounds(190, 10, 220, 170);

    // The preview's own skin data, owned by the form. It shares the controls' string table, so
    // skinned texts in the preview read in the same words as the dialog.
    PreviewSkinData = new TlxSkinData(this);
    if (ACtrlSkinData && ACtrlSkinData->ResourceStrData())
        PreviewSkinData->SetResourceStrData(ACtrlSkinData->ResourceStrData());

    PreviewButton = new TlxSkinButton(PreviewForm);
    PreviewButton->SetParent(PreviewForm);
    PreviewButton->SetWidth(100);
    PreviewButton->SetCaption(text("MSG_PREVIEWBUTTON", "Button"));
    PreviewButton->SetLeft(20);
    PreviewButton->SetTop(20);
    PreviewButton->SetSkinData(PreviewSkinData);

    // The preview's frame looks active and follows only the preview skin.
    PreviewLVX = new TlxLumivex(PreviewForm);
    PreviewLVX->SetPreviewMode(true);
    PreviewLVX->SetSkinData(PreviewSkinData);

    OpenButton = new TlxSkinButton(this);
    OpenButton->SetParent(this);
    OpenButton->SetName("OpenButton");
    OpenButton->SetDefault(true);
    OpenButton->SetCaption(text("MSG_BTN_OK", "OK"));
    OpenButton->SetCanFocused(true);
    // The bounds take the button's current height, and SetDefaultHeight then sets 25. The same
    // order is used for Cancel.
    OpenButton->SetBounds(260, 200, 70, OpenButton->Height());
    OpenButton->SetDefaultHeight(25);
    OpenButton->SetModalResult(mrOk);

    CancelButton = new TlxSkinButton(this);
    CancelButton->SetParent(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption(text("MSG_BTN_CANCEL", "Cancel"));
    CancelButton->SetCanFocused(true);
    CancelButton->SetBounds(340, 200, 70, CancelButton->Height());
    CancelButton->SetDefaultHeight(25);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);

    SkinsListBox = new TlxSkinListBox(this);
    SkinsListBox->SetParent(this);
    SkinsListBox->SetName("SkinsListBox");
    SkinsListBox->SetBounds(10, 10, 170, 170);
    // A single click previews the line; a double click accepts it, closing the modal loop with
    // mrOk.
    SkinsListBox->OnListBoxClick = [this](TObject* Sender) { SLBOnChange(Sender); };
    SkinsListBox->OnListBoxDblClick = [this](TObject* Sender) { SLBOnDblClick(Sender); };
}

TlxSelectSkinDlgForm* TlxSelectSkinDlgForm::CreateEx2(TComponent* AOwner, TlxCompressedSkinList* ASkinList,
                                                      int ASkinIndex, TlxSkinData* ACtrlSkinData) {
    auto* form = new TlxSelectSkinDlgForm(AOwner, ASkinList, ASkinIndex, ACtrlSkinData);
    // If filling the list or preview throws, the guard frees the half-built form; Dismiss runs
    // only once everything succeeded.
    TScopeGuard freeOnFailure([&] { form->Free(); });
    TStrings* lines = form->SkinsListBox->Items();
    const TlxSkinListItems* skins = ASkinList->Skins();
    for (int i = 0; i < skins->Count(); ++i) {
        const TlxSkinListItem* item = skins->GetItem(i);
        // A line shows the skin's description, or its name when the description is empty.
        lines->Add(item->Description().empty() ? item->Name() : item->Description());
    }
    form->SkinsListBox->SetItemIndex(ASkinIndex);
    form->PreviewSkinData->SetSkinIndex(ASkinIndex);
    form->PreviewSkinData->SetSkinList(ASkinList);
    form->ShowPreview();
    freeOnFailure.Dismiss();
    return form;
}

TlxSelectSkinDlgForm* TlxSelectSkinDlgForm::CreateEx(TComponent* AOwner, TComponent* AForm,
                                                     TlxCompressedStoredSkin* ADefaultSkin,
                                                     TlxSkinData* ACtrlSkinData) {
    auto* form = new TlxSelectSkinDlgForm(AOwner, nullptr, -1, ACtrlSkinData);
    TScopeGuard freeOnFailure([&] { form->Free(); });
    TStrings* lines = form->SkinsListBox->Items();
    int selected = -1;
    // A null AForm leaves the list empty.
    for (int i = 0; AForm && i < AForm->ComponentCount(); ++i) {
        auto* stored = dynamic_cast<TlxCompressedStoredSkin*>(AForm->Components(i));
        if (!stored) continue;
        // The index is taken before push_back, so it is the line number this skin gets: the third
        // stored skin found gives 2.
        if (stored == ADefaultSkin) selected = static_cast<int>(form->SkinList.size());
        form->SkinList.push_back(stored);
        lines->Add(stored->Description().empty() ? stored->Name() : stored->Description());
    }
    // Without any stored skin nothing is highlighted, previewed or accepted.
    if (selected < 0 && !form->SkinList.empty()) selected = 0;
    // OK stays disabled when no stored skins were found, so the dialog can only be cancelled.
    form->OpenButton->SetEnabled(!form->SkinList.empty());
    if (selected >= 0) {
        form->SkinsListBox->SetItemIndex(selected);
        form->PreviewSkinData->SetCompressedStoredSkin(form->SkinList[selected]);
    }
    form->ShowPreview();
    freeOnFailure.Dismiss();
    return form;
}

void TlxSelectSkinDlgForm::ShowPreview() {
    // The preview is placed 10 px right of the list: with the list at left 10 and width 170, that
    // is 190, the constructor's position.
    PreviewForm->SetBounds(SkinsListBox->Left() + SkinsListBox->Width() + 10, 10, PreviewForm->Width(),
                           PreviewForm->Height());
    PreviewForm->Show();
}

void TlxSelectSkinDlgForm::DoShow() {
    // The inner list control gets the focus only when it exists and can take it.
    if (TWinControl* list = SkinsListBox->ListBox(); list && list->CanFocus()) SetActiveControl(list);
    TForm::DoShow();
}

int TlxSelectSkinDlgForm::FitListToLines() {
    // The list's vertical bar takes its room first.
    SkinsListBox->UpDateScrollBar();
    const int more = SkinsListBox->TextShortfall();
    // Zero or less means every line fits, and nothing moves.
    if (more <= 0) return 0;
    SkinsListBox->SetWidth(SkinsListBox->Width() + more);
    // Everything right of the list shifts by the same amount: with 24 px more, the preview goes
    // from 190 to 214, OK from 260 to 284 and Cancel from 340 to 364.
    for (TControl* c : std::initializer_list<TControl*>{PreviewForm, OpenButton, CancelButton})
        c->SetLeft(c->Left() + more);
    return more;
}

TlxCompressedStoredSkin* TlxSelectSkinDlgForm::GetSelectedSkin() const {
    // The preview's stored skin is the result. In list mode it is not set by this form, and the
    // dialog reads the preview's SkinIndex instead.
    return PreviewSkinData->CompressedStoredSkin();
}

void TlxSelectSkinDlgForm::SLBOnChange(TObject*) {
    const int index = SkinsListBox->ItemIndex();
    // In list mode the index goes straight to the preview skin data, even -1 for no line. In
    // stored mode only an index inside SkinList changes the preview.
    if (FCSkinList) {
        PreviewSkinData->SetSkinIndex(index);
    } else if (index >= 0 && index < static_cast<int>(SkinList.size())) {
        PreviewSkinData->SetCompressedStoredSkin(SkinList[index]);
    }
}

void TlxSelectSkinDlgForm::SLBOnDblClick(TObject*) {
    // The modal result ends ShowModal, and Run then reads the preview's choice.
    SetModalResult(mrOk);
}
