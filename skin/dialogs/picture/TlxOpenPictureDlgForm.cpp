/*
 * Adds a picture preview to the open dialog's form. A change in the file list calls PreviewFile.
 * That asks a door question whose job stats the file off the window's thread, builds a key of
 * name, size, change time and box size, and reads the file only when that key differs from the one
 * shown. PreviewAnswered then runs on the GUI thread: it makes the picture, sets the image and the
 * label, and stores key and result in FPreviewKey and FPreviewResult. FitPicture and ApplyStretch
 * size the image in its scroll box after each change.
 */
#include "skin/dialogs/picture/TlxOpenPictureDlgForm.h"

#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TImage.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinScrollBox.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinSplitter.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/controls/TlxSkinToolBar.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinFilterComboBox.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/open/DialogGlyphs.h"
#include "skin/dialogs/picture/PicturePreview.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/TShellItem.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"

#include <sys/stat.h>

TlxOpenPictureDlgForm* TlxOpenPictureDlgForm::CreateEx(TComponent* AOwner, bool AToolButtonsTransparent,
                                                       TlxSkinData* ACtrlSkinData, bool ASaveMode) {
    return new TlxOpenPictureDlgForm(AOwner, AToolButtonsTransparent, ACtrlSkinData, ASaveMode);
}

TlxOpenPictureDlgForm::TlxOpenPictureDlgForm(TComponent* AOwner, bool AToolButtonsTransparent,
                                             TlxSkinData* ACtrlSkinData, bool ASaveMode)
    : TlxOpenDlgForm(AOwner, AToolButtonsTransparent, ACtrlSkinData, ASaveMode) {
    // From left to right: list panel, splitter, preview panel (the first
    // right-aligned control takes the right edge).
    ImagePanel = new TlxSkinPanel(this);
    ImagePanel->SetBorderStyle(bvFrame);
    ImagePanel->SetParent(this);
    ImagePanel->SetAlign(alRight);
    // The picture dialog's PrepareForm replaces this width with its ImagePanelWidth before the
    // form shows.
    ImagePanel->SetWidth(200);
    Splitter = new TlxSkinSplitter(this);
    Splitter->SetParent(this);
    Splitter->SetAlign(alRight);
    Splitter->SetWidth(10);
    Splitter->SetDefaultSize(10);

    SBVScrollBar = new TlxSkinScrollBar(this);
    SBVScrollBar->SetKind(sbVertical);
    SBVScrollBar->SetParent(ImagePanel);
    SBVScrollBar->SetAlign(alRight);
    SBVScrollBar->SetDefaultWidth(19);
    SBVScrollBar->SetEnabled(false);
    SBVScrollBar->SetSkinDataName("vscrollbar");
    SBHScrollBar = new TlxSkinScrollBar(this);
    SBHScrollBar->SetParent(ImagePanel);
    SBHScrollBar->SetAlign(alBottom);
    SBHScrollBar->SetDefaultHeight(19);
    SBHScrollBar->SetEnabled(false);
    SBHScrollBar->SetBothMarkerWidth(19);
    SBHScrollBar->SetSkinDataName("hscrollbar");
    ScrollBox = new TlxSkinScrollBox(this);
    ScrollBox->SetParent(ImagePanel);
    ScrollBox->SetAlign(alClient);
    ScrollBox->SetBorderStyle(bvNone);
    ScrollBox->SetHScrollBar(SBHScrollBar);
    ScrollBox->SetVScrollBar(SBVScrollBar);
    Image = new TImage(this);
    Image->SetParent(ScrollBox);
    // The image starts at 0x0, so nothing scrolls until a picture is fitted.
    Image->SetBounds(0, 0, 0, 0);
    // The label shares the scroll box with the image and fills it centred; it is hidden until a
    // note or a failed preview needs it.
    NoPreviewLabel = new TlxSkinStdLabel(this);
    NoPreviewLabel->SetVisible(false);
    NoPreviewLabel->SetParent(ScrollBox);
    NoPreviewLabel->SetAlign(alClient);
    NoPreviewLabel->SetAlignment(taCenter);
    NoPreviewLabel->SetLayout(tlCenter);
    NoPreviewLabel->SetCaption(SkinResourceTextOr(CtrlSD, "MSG_NOPREVIEW", "no preview"));

    // Between View and New folder: the right group reads spacer, Back, Up,
    // New folder, Stretch, View. Right-aligned controls keep the order of
    // their right edges, so the button starts just right of View's left.
    StretchButton = new TlxSkinSpeedButton(this);
    // With width 27 the button's right edge lies one pixel right of View's left edge, so right
    // alignment puts it just before View: with View at 300 the button spans 274 to 301.
    StretchButton->SetBounds(StyleToolButton->Left() - 26, 0, 27, 25);
    StretchButton->SetParent(ToolPanel);
    StretchButton->SetAlign(alRight);
    StretchButton->SetDefaultWidth(27);
    // A group of its own that allows all up makes it a toggle; ApplyStretch and the dialog's
    // FormClosed read Down().
    StretchButton->SetGroupIndex(2);
    StretchButton->SetAllowAllUp(true);
    StretchButton->SetSkinDataName("toolbutton");
    StretchButton->OnClick = [this](TObject* Sender) { StretchButtonClick(Sender); };
    StretchButton->SetNumGlyphs(1);
    TBitmap glyph;
    LoadDialogGlyph("LX_STRETCH", glyph, DialogGlyphInk(CtrlSD));
    StretchButton->SetGlyph(glyph);
    StretchButton->SetHint(SkinResourceText(CtrlSD, "MSG_BTN_STRETCH_HINT", "Stretch Picture"));
    StretchButton->SetShowHint(true);
    StretchButton->SetFlat(AToolButtonsTransparent);

    // Fixed positions: the panel does not follow the form's width.
    FileNameEdit->SetAnchors({akLeft, akTop});
    FileNameEdit->SetBounds(70, 10, 280, FileNameEdit->Height());
    FilterComboBox->SetAnchors({akLeft, akTop});
    FilterComboBox->SetBounds(70, 45, 280, FilterComboBox->Height());
    OpenButton->SetAnchors({akLeft, akTop});
    OpenButton->SetBounds(370, 10, 70, OpenButton->Height());
    CancelButton->SetAnchors({akLeft, akTop});
    CancelButton->SetBounds(370, 45, 70, CancelButton->Height());

    FileListView->OnChange = [this](TObject* S, TListItem* I, TItemChange C) { FLVChange(S, I, C); };
}

// True also while the "looking" or "not answering" note is shown, since those use the same label.
bool TlxOpenPictureDlgForm::NoPreview() const {
    return NoPreviewLabel->Visible();
}

void TlxOpenPictureDlgForm::FitPicture() {
    // An unstretched image takes the picture's own size; a stretched one keeps its client
    // alignment. Either way the scroll range is recomputed afterwards.
    if (!Image->Stretch()) Image->SetBounds(0, 0, Image->Picture()->Width(), Image->Picture()->Height());
    ScrollBox->UpDateScrollRange();
}

// What a read of the preview found, shared by its door job and the form.
struct TlxOpenPictureDlgForm::TPreviewAnswer {
    // Held by a shared_ptr in both the job and the answer callback, so it lives until both are
    // done.
    std::string Name;
    TSize Box;
    bool QuietIfMissing = false;
    // Set by the job; read on the GUI thread once it ended.
    bool NoFile = false; // missing, a folder or another kind of entry
    std::string Key;     // name, size, time of change and box; empty when the stat failed
    bool Same = false;   // the key the form already shows: not read again
    TPreviewRead Read;
};

void TlxOpenPictureDlgForm::PreviewFile(const std::string& Name, bool QuietIfMissing) {
    // A read of this very name is still under way: its answer will come, and asking again would
    // read twice.
    if (FPreviewQuestion.Open() && Name == FLookingAt) return;
    auto answer = std::make_shared<TPreviewAnswer>();
    answer->Name = Name;
    // A metafile is drawn for the box: a box of another size draws it anew.
    answer->Box = {ScrollBox->ClientWidth(), ScrollBox->ClientHeight()};
    answer->QuietIfMissing = QuietIfMissing;
    FLookingAt = Name;
    // The shown key is copied into the job, so the worker compares against it without touching the
    // form's member from its own thread.
    const std::string shown = FPreviewKey;
    const bool answered = FPreviewQuestion.Ask(
        Name,
        [answer, shown] {
            const std::string& name = answer->Name;
            struct stat st {};
            // A missing entry, a folder or any non-regular entry leaves Key empty and Read at its
            // default prNoPicture.
            if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                answer->NoFile = true;
                return;
            }
            // When TFileDoor::Progress() is false the job stops with Key empty and Read at
            // prNoPicture; PreviewAnswered then decodes that into "no preview".
            if (!TFileDoor::Progress()) return;
            // The key is, for example, "/tmp/a.bmp\n1024\n17.5\n180x250". A change of size, time
            // or box gives a different key and so a new read.
            answer->Key = name + '\n' + std::to_string(st.st_size) + '\n' +
                          std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) +
                          '\n' + std::to_string(answer->Box.cx) + 'x' + std::to_string(answer->Box.cy);
            // A matching key skips the read; PreviewAnswered then reuses FPreviewResult and the
            // picture still loaded.
            answer->Same = answer->Key == shown;
            if (!answer->Same) answer->Read = ReadPreviewFile(name);
        },
        [this, answer](bool Answered) { PreviewAnswered(*answer, Answered); });
    // Only when Ask has not answered at once does the preview hide the picture and say it is
    // looking; PreviewAnswered later replaces both.
    if (answered) return;
    Image->Hide();
    ShowPreviewNote(ShellText(CtrlSD, "MSG_LOOKING"));
}

void TlxOpenPictureDlgForm::ShowPreviewNote(const std::string& Text) {
    NoPreviewLabel->SetCaption(Text);
    NoPreviewLabel->Show();
}

void TlxOpenPictureDlgForm::PreviewAnswered(const TPreviewAnswer& Answer, bool Answered) {
    if (!Answered) {
        // Nothing is known of the file: the preview says so, and a later
        // look reads it afresh.
        Image->Hide();
        Image->Picture()->Clear();
        FPreviewKey.clear();
        FPreviewResult = prNoPicture;
        // find_last_of gives npos for a name without '/', and npos + 1 is 0, so the whole name is
        // kept; "/mnt/x/a.png" gives "a.png".
        const std::string name = Answer.Name.substr(Answer.Name.find_last_of('/') + 1);
        ShowPreviewNote(FillShellText(ShellText(CtrlSD, "MSG_NOTANSWERING"), {DisplayNameOfBytes(name)}));
        FitPicture();
        return;
    }
    // Nothing is shown and key and result stay as they were, so the previous picture stays loaded
    // but hidden.
    if (Answer.NoFile && Answer.QuietIfMissing) {
        NoPreviewLabel->Hide();
        Image->Hide();
        return;
    }
    TPreviewResult result = FPreviewResult;
    // An empty key never counts as the same file: with both the stored and the new key empty, Same
    // is true, yet the read must still be decoded.
    if (!Answer.Same || Answer.Key.empty()) {
        result = MakePreviewPicture(Answer.Read, *Image->Picture(), Answer.Box);
        // MakePreviewPicture leaves the picture unchanged on failure, so without this the previous
        // file's picture would stay loaded.
        if (result != prShown) Image->Picture()->Clear();
        FPreviewKey = Answer.Key;
        FPreviewResult = result;
    }
    // With Same, result is the stored one and the picture already loaded is shown again.
    Image->SetVisible(result == prShown);
    NoPreviewLabel->SetCaption(result == prDamaged
                                   ? SkinResourceTextOr(CtrlSD, "MSG_CANNOTPREVIEW", "cannot preview")
                                   : SkinResourceTextOr(CtrlSD, "MSG_NOPREVIEW", "no preview"));
    NoPreviewLabel->SetVisible(result != prShown);
    FitPicture();
}

void TlxOpenPictureDlgForm::FLVChange(TObject*, TListItem*, TItemChange) {
    const std::string file = FileListView->GetSelectedFile();
    // For a folder or no selection the name is empty; npos + 1 is 0 when the path has no '/'.
    const std::string name = file.substr(file.find_last_of('/') + 1);
    ShowFileName(name);
    if (!name.empty()) {
        PreviewFile(file);
        return;
    }
    // A folder or nothing: the preview shrinks to nothing; the picture stays
    // loaded, and a read still under way is not shown.
    FPreviewQuestion.Cancel();
    NoPreviewLabel->Hide();
    Image->Hide();
    // Only an unstretched image shrinks; a stretched one follows its client alignment.
    if (!Image->Stretch()) Image->SetBounds(0, 0, 0, 0);
    ScrollBox->UpDateScrollRange();
}

void TlxOpenPictureDlgForm::ApplyStretch() {
    // The visibility is kept, so toggling Stretch never reveals an image hidden behind "no
    // preview" or a note.
    const bool shown = Image->Visible();
    Image->Hide();
    if (StretchButton->Down()) {
        Image->SetStretch(true);
        Image->SetAlign(alClient);
    } else {
        // Alignment is dropped first so that the picture-sized bounds set next take effect.
        Image->SetAlign(alNone);
        Image->SetBounds(0, 0, Image->Picture()->Width(), Image->Picture()->Height());
        Image->SetStretch(false);
    }
    Image->SetVisible(shown);
    ScrollBox->UpDateScrollRange();
}

void TlxOpenPictureDlgForm::StretchButtonClick(TObject*) {
    ApplyStretch();
}
