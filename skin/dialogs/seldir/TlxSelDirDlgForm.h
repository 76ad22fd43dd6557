#pragma once

#include "platform/vcl/TCustomForm.h"
#include "skin/dialogs/filectrl/TBytesInEdit.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TLookingCaption.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <optional>
#include <string>
#include <vector>

class TlxLumivex;
class TlxSkinButton;
class TlxSkinData;
class TlxSkinDirTreeView;
class TlxSkinEdit;
class TlxSkinPanel;
class TlxSkinScrollBar;
class TlxSkinSpeedButton;
class TTreeNode;

// The form of the select-folder dialog, built in code for one showing: an
// optional tool bar (a path edit and a New folder button), the shell folder
// tree with its two skinned bars, and OK and Cancel below. OK is enabled
// only while a real folder (not a place or the computer) is selected.
//
// The path edit follows the tree. Enter in it goes to the folder it names
// (absolute, "~/...", or below the selected folder) and keeps the dialog
// open, as does a text that names no folder; when the edit is empty or
// already names the selected folder, Enter is OK's. OK takes the folder the
// edit names, and says so when it names none. What the text names is looked
// at on a door thread: past the window's slice the title says the dialog is
// still looking, Enter or OK again meanwhile is the same look, and the
// answer is acted on when it comes (dropped once the dialog closed): OK's
// folder closes the dialog once the tree is there, however late, unless the
// user chose another folder or typed another path meanwhile. Alt+Up
// selects the parent folder, Alt+Left the folder selected before.
class TlxSelDirDlgForm : public TForm {
public:
    static TlxSelDirDlgForm* CreateEx(TComponent* AOwner, bool AToolButtonsTransparent, bool AShowToolBar,
                                      TlxSkinData* ACtrlSkinData);

    // Tells the user Path is no folder to go to: missing, not answering
    // (ETIMEDOUT) or a loop of links (ELOOP), by Error.
    void TellNoFolder(const std::string& Path, int Error);
    // What the typed text names is being looked at past the window's slice.
    bool Looking() const { return FQuestion.Open(); }
    // The path edit's text, or the bytes of the selected folder's path while
    // it shows them unchanged.
    std::string TypedPath() const;

    void DirEditKeyPress(TObject* Sender, char32_t& Key);
    void DirTreeViewChange(TObject* Sender, TTreeNode* Node);
    void NewFolderToolButtonClick(TObject* Sender);
    void OkButtonClick(TObject* Sender);
    // Selects the folder selected before the current one and forgets the
    // current one; nothing with fewer than two folders seen.
    void Back();
    // Selects Path ("~/..." or absolute), else its nearest existing
    // ancestor, looked at on a door thread; Fallback is selected when
    // neither is known within the window's slice, and stays when none is
    // found or the user chose another folder meanwhile.
    void OpenAt(const std::string& Path, const std::string& Fallback);

    // The folders selected during this showing, oldest first, without
    // repeats in a row.
    std::vector<TShellItem> FolderHistory;
    bool StopAddToHistory = false;

    TlxSkinData* CtrlSD = nullptr;
    bool ShowToolBar = false;
    TlxLumivex* LVX = nullptr;
    TlxSkinPanel* DirTreeViewPanel = nullptr;
    TlxSkinPanel* BottomPanel = nullptr;
    TlxSkinDirTreeView* DirTreeView = nullptr;
    TlxSkinScrollBar* VScrollBar = nullptr;
    TlxSkinScrollBar* HScrollBar = nullptr;
    TlxSkinButton* OkButton = nullptr;
    TlxSkinButton* CancelButton = nullptr;
    TlxSkinPanel* ToolPanel = nullptr;
    TlxSkinSpeedButton* NewFolderToolButton = nullptr;
    TlxSkinEdit* DirEdit = nullptr;

    // The least client size at which every control shows: both buttons, a
    // path edit of some width beside its button, and some of the tree.
    TSize MinClientSize() const;

protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    // The tree has the focus when the dialog shows.
    void DoShow() override;

private:
    TlxSelDirDlgForm(TComponent* AOwner, bool AToolButtonsTransparent, bool AShowToolBar,
                     TlxSkinData* ACtrlSkinData);
    void DirEditWindowProc(TMessage& Message);
    // The path the edit's text names, below the selected folder when
    // relative, "~" made home; empty when there is none to name.
    std::string TypedFullPath() const;
    // What the text names, looked at; then, when it is a folder, the tree
    // goes there, and with Confirm (or when it is selected already) the
    // dialog closes on it.
    void GoToTyped(bool Confirm);
    struct TTypedAnswer;
    void TypedAnswered(const TTypedAnswer& Answer, bool Confirm);
    // The title says the dialog is still looking, or no longer.
    void ShowLooking(bool Looking);
    // What the path edit shows for the selected folder: its path, or for a
    // place or the computer the name the tree shows.
    std::string ShownPath() const;
    // Enter in the path edit is the edit's own rather than OK's.
    bool EditOwnsEnter() const;
    // OK follows the selection: a place or the computer has no path.
    void UpdateOkButton();

    TWndMethod FDirEditWindowProc;
    TBytesInEdit FPathInEdit{nullptr};
    TDoorQuestion FQuestion;
    bool FConfirm = false; // the open look was asked, or joined, by OK
    // OK's folder, taken while the tree was still on its way there: the
    // dialog closes on it once the tree selects it. The way only goes down
    // the folder's route (TShellNamespace::Route); a selection off it or
    // back up it, or a text typed meanwhile, is the user's own, and the
    // folder is forgotten.
    void ConfirmWhenThere(const std::string& Path);
    void ForgetConfirm();
    // Whether the tree's selection of Folder closes the dialog on OK's folder.
    bool ConfirmedThere(const TShellItem& Folder);
    // Folder's step on the route to OK's folder, counted from 1; 0 off it.
    size_t ConfirmStep(const TShellItem& Folder) const;
    std::vector<TShellItem> FConfirmRoute; // OK's folder last; empty for none
    size_t FConfirmReached = 0;            // the deepest step selected on it
    bool FShowingPath = false;             // the edit is given the selected folder's path
    TLookingCaption FLookingCaption;
};
