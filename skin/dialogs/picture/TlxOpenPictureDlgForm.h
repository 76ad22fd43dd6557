#pragma once

#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/picture/PicturePreview.h"
#include "skin/dialogs/shell/TDoorQuestion.h"

#include <string>

class TImage;
class TlxSkinScrollBox;
class TlxSkinSplitter;

// The form of the picture dialogs: the open dialog's form with a preview
// panel at the right (the selected picture in a scrolling box, "no preview"
// for a file that is no picture, "cannot preview" for a damaged one; a
// metafile drawn to fit the box), a splitter between list and
// preview, and a Stretch toggle on the tool bar. The bottom panel keeps
// fixed positions.
class TlxOpenPictureDlgForm : public TlxOpenDlgForm {
public:
    static TlxOpenPictureDlgForm* CreateEx(TComponent* AOwner, bool AToolButtonsTransparent,
                                           TlxSkinData* ACtrlSkinData, bool ASaveMode);

    TlxSkinPanel* ImagePanel = nullptr;
    TImage* Image = nullptr;
    TlxSkinScrollBox* ScrollBox = nullptr;
    TlxSkinScrollBar* SBVScrollBar = nullptr;
    TlxSkinScrollBar* SBHScrollBar = nullptr;
    TlxSkinSpeedButton* StretchButton = nullptr;
    TlxSkinSplitter* Splitter = nullptr;
    // Shown in place of the picture when the selected file cannot be previewed.
    TlxSkinStdLabel* NoPreviewLabel = nullptr;

    // The edit shows the selected file's name (empty for a folder or
    // nothing) and the preview that file.
    void FLVChange(TObject* Sender, TListItem* Item, TItemChange Change);
    void StretchButtonClick(TObject* Sender);

    // Previews the file; a file that is no picture shows "no preview", a
    // damaged one "cannot preview", one whose mount does not answer says so.
    // The file is read on a door thread: the window waits a slice for it,
    // then the preview says it is reading and shows the picture when it
    // comes. The same file asked again while it is read is not read twice;
    // another file, a folder or nothing chosen meanwhile drops the answer.
    // With QuietIfMissing a name that is no file (missing, a folder) shows
    // nothing at all.
    void PreviewFile(const std::string& Name, bool QuietIfMissing = false);
    // A file of the preview is being read.
    bool PreviewLooking() const { return FPreviewQuestion.Open(); }
    // The picture fills the box while the Stretch button is down, else it
    // has its own size.
    void ApplyStretch();
    // True while "no preview" or "cannot preview" is shown.
    bool NoPreview() const;

protected:
    TlxOpenPictureDlgForm(TComponent* AOwner, bool AToolButtonsTransparent, TlxSkinData* ACtrlSkinData,
                          bool ASaveMode);

private:
    struct TPreviewAnswer;
    void FitPicture();
    void PreviewAnswered(const TPreviewAnswer& Answer, bool Answered);
    // The label in place of the picture says Text.
    void ShowPreviewNote(const std::string& Text);

    // The file last previewed (name, size and time of change) and whether it
    // showed: the list raises several change events for one click, and the
    // same unchanged file is not read again.
    std::string FPreviewKey;
    TPreviewResult FPreviewResult = prNoPicture;
    // The read under way (of FLookingAt): a later one drops its answer.
    TDoorQuestion FPreviewQuestion;
    std::string FLookingAt;
};
