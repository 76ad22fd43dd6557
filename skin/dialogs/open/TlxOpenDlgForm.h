#pragma once

#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TListView.h"
#include "skin/dialogs/filectrl/TBytesInEdit.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TLookingCaption.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <optional>
#include <string>
#include <vector>

class TlxLumivex;
class TlxSkinData;
class TlxSkinPanel;
class TlxSkinToolBar;
class TlxSkinScrollBar;
class TlxSkinFileListView;
class TlxSkinEdit;
class TlxSkinFilterComboBox;
class TlxSkinShellComboBox;
class TlxSkinButton;
class TlxSkinStdLabel;
class TlxSkinSpeedButton;
class TlxSkinMenuSpeedButton;
class TlxSkinPopupMenu;
class TMenuItem;
struct TOkDecision;
enum class TOkAction;

// The form of the open and save dialogs, built in code: a tool bar with the
// "Look in" path box and Back, Up, New folder and View buttons, the shell
// file list with its bars, and a bottom panel with the name edit, the file
// type box and the Open (Save) and Cancel buttons. Alt+Left goes back,
// Alt+Up up, F5 reads the folder again wherever the focus is.
// Confirming decides through DecideOk, on a door thread: past the
// window's slice the title says the dialog is still looking, a second
// confirmation meanwhile is the same one, and the decision is acted on when
// it comes (dropped once the dialog closed). The folder it opens at is
// looked at the same way (OpenAt), the namespace's home listed meanwhile.
// On OK FileName and Files hold the result.
class TlxOpenDlgForm : public TForm {
public:
    static TlxOpenDlgForm* CreateEx(TComponent* AOwner, bool AToolButtonsTransparent,
                                    TlxSkinData* ACtrlSkinData, bool ASaveMode);

    bool SaveMode = false;
    std::vector<TShellItem> FolderHistory;
    bool StopAddToHistory = false;
    TlxSkinData* CtrlSD = nullptr;
    std::string DefaultExt;
    bool OverwritePromt = false;
    std::string FileName;
    std::vector<std::string> Files;
    std::vector<std::string> Skipped; // chosen but no regular file (TOkDecision::Skipped)
    TlxLumivex* LVX = nullptr;
    TlxSkinPanel* FileListViewPanel = nullptr;
    TlxSkinPanel* BottomPanel = nullptr;
    TlxSkinScrollBar* FLVHScrollBar = nullptr;
    TlxSkinScrollBar* FLVVScrollBar = nullptr;
    TlxSkinFileListView* FileListView = nullptr;
    TlxSkinEdit* FileNameEdit = nullptr;
    TlxSkinFilterComboBox* FilterComboBox = nullptr;
    TlxSkinShellComboBox* ShellBox = nullptr;
    TlxSkinButton* OpenButton = nullptr;
    TlxSkinButton* CancelButton = nullptr;
    TlxSkinStdLabel* Drivelabel = nullptr;
    TlxSkinStdLabel* OpenFileLabel = nullptr;
    TlxSkinStdLabel* FileTypeLabel = nullptr;
    TlxSkinToolBar* ToolPanel = nullptr;
    TlxSkinSpeedButton* NewFolderToolButton = nullptr;
    TlxSkinSpeedButton* UpToolButton = nullptr;
    TlxSkinSpeedButton* BackToolButton = nullptr;
    TlxSkinMenuSpeedButton* StyleToolButton = nullptr;
    TlxSkinPopupMenu* StylePopupMenu = nullptr;
    TMenuItem* IconMenuItem = nullptr;
    TMenuItem* SmallIconMenuItem = nullptr;
    TMenuItem* ReportMenuItem = nullptr;
    TMenuItem* ListMenuItem = nullptr;
    TNotifyEvent OnFolderChange;
    bool CheckFileExists = true;

    void BackToolButtonClick(TObject* Sender);
    void UpToolButtonClick(TObject* Sender);
    void NewFolderToolButtonClick(TObject* Sender);
    void IconItemClick(TObject* Sender);
    void SmallIconItemClick(TObject* Sender);
    void ListItemClick(TObject* Sender);
    void ReportItemClick(TObject* Sender);
    void FLVChange(TObject* Sender, TListItem* Item, TItemChange Change);
    void FLVPathChange(TObject* Sender);
    void FLVDBLClick(TObject* Sender);
    void FLVKeyPress(TObject* Sender, char32_t& Key);
    void EditKeyPress(TObject* Sender, char32_t& Key);
    void FCBChange(TObject* Sender);
    void OpenButtonClick(TObject* Sender);
    void InitHistory();
    // A confirmation is being decided past the window's slice.
    bool Looking() const { return FQuestion.Open(); }
    // Lists Folder ("~/..." or absolute), else its nearest existing
    // ancestor, looked at on a door thread; Fallback is listed when neither
    // is known within the window's slice, and stays when none is found or
    // the user went to another folder meanwhile.
    void OpenAt(const std::string& Folder, const std::string& Fallback);
    // The folder the dialog opens at is still being looked at.
    bool Opening() const { return FOpening.Open(); }
    // Then runs once the folder the dialog opens at is listed: now, or when
    // its look answers; never once the dialog closed.
    void WhenOpened(std::function<void()> Then);

    // The view menu's item of a style gets the only check mark.
    void CheckStyleItem(int Style);
    // The selected filter's extension ("" for masks holding ".*").
    std::string GetFilterExt();
    // Puts a name of any bytes into the name edit, and gives back the name
    // it stands for until the user changes the text.
    void ShowFileName(const std::string& Name);
    std::string TypedFileName() const;
    // The least client size at which every control shows: the tool bar's
    // buttons, label and a path box of some width, a few rows of the list,
    // the name edit and the filter box beside the two buttons.
    TSize MinClientSize() const;

protected:
    TlxOpenDlgForm(TComponent* AOwner, bool AToolButtonsTransparent, TlxSkinData* ACtrlSkinData,
                   bool ASaveMode);
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;
    void DoShow() override;

private:
    void AddToHistory();
    void Act(const TOkDecision& Decision);
    bool AskOverwrite(const std::string& Name);
    // Says why Name cannot be opened; the dialog stays open.
    void Tell(TOkAction Why, const std::string& Name);
    // Whether Path, which does not answer, is a folder as far as can be known.
    bool IsFolderPath(const std::string& Path) const;
    void SetStyle(int Style);
    // The title says whether a look of the dialog's is still under way.
    void ShowLooking();

    TDoorQuestion FQuestion;
    TDoorQuestion FOpening;
    std::function<void()> FWhenOpened; // runs once FOpening answers
    TLookingCaption FLookingCaption;

    TBytesInEdit FNameInEdit{nullptr};
    void FilterKeyDown(uint16_t Key, TShiftState Shift);

    // The filter box's entry before the keys stepped it while closed; -1
    // when they have not (or the choice was confirmed by leaving the box).
    int FFilterBeforeKeys = -1;
    // Its entry when its list opened; -1 once the list closed on a choice.
    int FFilterAtDropDown = -1;
};
