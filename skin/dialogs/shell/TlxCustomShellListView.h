#pragma once

#include "platform/vcl/TComponentRef.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/ShellViewEvents.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TShellChangeWatch.h"
#include "skin/dialogs/shell/TShellFolderLook.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TlxCustomShellTreeView;
class TlxCustomShellComboBox;
class TlxSkinPopupMenu;
class TShellImageList;
class TShellLabelEditor;
struct TLabelEdit;
struct TShellChangeSide;
class TStrings;
class TShellMimeFollower;
class TShellVolumeFollower;
#include "skin/dialogs/shell/TShellFolderReading.h"
struct TVolume;

// The skinned list of one folder of the shell namespace, the current folder:
// its sub-folders and the files Mask lets through, folders first. Rows are
// asked for when painted (owner data); row n shows entry n of Folders().
// Clicking a column sorts by it (again: descending); a double click or Enter
// enters a folder, Backspace goes up, F5 re-reads, F2 renames. Right-click,
// the Menu key and Shift+F10 open the context menu: Open, Rename, New Folder,
// Refresh, Move to Trash, then View and Sort by.
//
// A folder is read without the window waiting on it (TShellFolderReading):
// one that takes longer than a slice shows the rows found so far, in order,
// with a line saying it is still reading and how many it found, and fills in
// as the rest comes; a folder whose file system does not answer says so in
// that line. A folder left meanwhile drops what its reading still finds.
class TlxCustomShellListView : public TlxSkinCustomListView {
public:
    explicit TlxCustomShellListView(TComponent* AOwner);
    ~TlxCustomShellListView() override;

    // A root name or an absolute folder: the folder shown first. A bad root
    // reverts and raises EInvalidPath "Error setting path: \"root\"" when
    // its look answers within the window's slice; past it the folder is read
    // meanwhile, and a late answer that it is none is said and the old root
    // comes back.
    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& Value);
    // The current folder's path (a place's display name; empty without one).
    // Setting it ("/..", "~/..", a place name) opens that folder; anything
    // else raises EInvalidPath.
    std::string Path() const;
    void SetPath(const std::string& Value);
    // Masks separated by ";" or "|"; a part without a dot (a filter's
    // description) takes nothing but "*" takes every file. Folders always show.
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& Value);
    TShellObjectTypes ObjectTypes() const { return FObjectTypes; }
    void SetObjectTypes(TShellObjectTypes Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool AutoContextMenus() const { return FAutoContext; }
    void SetAutoContextMenus(bool Value) { FAutoContext = Value; }
    bool AutoNavigate() const { return FAutoNavigate; }
    void SetAutoNavigate(bool Value) { FAutoNavigate = Value; }
    bool AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(bool Value);
    void SetViewStyle(TViewStyle Value);

    TlxCustomShellTreeView* ShellTreeView() const { return FTreeView; }
    void SetShellTreeView(TlxCustomShellTreeView* Value);
    TlxCustomShellComboBox* ShellComboBox() const { return FComboBox; }
    void SetShellComboBox(TlxCustomShellComboBox* Value);

    // The current folder (none before the window exists).
    const TShellItem* RootFolder() const { return FRootFolder ? &*FRootFolder : nullptr; }
    const std::vector<TShellItem>& Folders() const { return FFolders; }
    // Entry N (nullptr out of range).
    const TShellItem* FolderAt(int N) const;
    const TShellItem* SelectedFolder();
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDirection; }
    // Sorts by Column (0 name, 1 size, 2 type, 3 modified) as a click on its
    // header does: the sorted column again sorts the other way.
    void SortBy(int Column);

    // The selected file's path (empty for a folder or no selection), and
    // the paths of all selected files in row order.
    std::string GetSelectedFile();
    void GetSelectedFiles(TStrings* AFiles);
    // The selected folders of the file system, in row order.
    void GetSelectedFolders(TStrings* AFolders);

    // Opens the current folder's parent; nothing at places.
    void Back();
    // Re-reads the current folder (its nearest existing ancestor when it went
    // away), keeping the selected items selected and the rows where they
    // are scrolled to: the rows shown stay until the new reading has as
    // many or has ended, also when the folder was still being read.
    void Refresh();
    // Opens ID unless it is the current folder.
    void SetPathFromID(const TShellItem& ID);
    // Opens ID unless updating or already there.
    void SyncPathFromID(const TShellItem& ID);
    void UpdateContents();
    virtual void Populate();

    // A folder to enter is being looked at past the window's slice.
    bool Looking() const { return FLook.Open() || FGoing.Open() || FRootLook.Open(); }
    // The view puts a selection back itself (rows read again or sorted come
    // in, the selected ones found again among them): a change of selection
    // told meanwhile is no choice of the user's.
    bool Reselecting() const { return FReselecting; }
    // A command's change (a rename, a new folder, a move to the trash) is
    // asked of the file system and not yet answered: meanwhile the reading
    // line says so, and the same command again asks nothing more.
    bool Changing() const;
    // What the reading line shows ("" for none).
    const std::string& ReadNote() const { return FReadNote; }
    // Where the reading of the current folder stands.
    enum class TReadState { rsRead, rsReading, rsNotAnswering };
    TReadState ReadState() const { return FReadState; }
    // What the view says of it: "" once read, else the reading line.
    std::string ReadStateText() const;
    void BuildColumns();

    // The context menu's commands.
    void OpenSelected();
    void RenameSelected();
    void NewFolder();
    // A new folder named Name (or "Name(2)", ...), a refusal told in the
    // words of Texts' table (which outlives the view).
    void NewFolder(const std::string& Name, TlxSkinData* Texts);
    void TrashSelected();

    TlxSkinPopupMenu* ContextMenu() const { return FContextMenu; }
    TShellLabelEditor* LabelEditor() const { return FEditor; }

    TAddFolderEvent OnAddFolder;
    TNotifyEvent OnPathChanged;
    // The reading of the current folder started, ended or stopped answering.
    TNotifyEvent OnReadStateChanged;
    // After the context menu changed the view style.
    TNotifyEvent OnViewStyleChanged;

protected:
    void Loaded() override;
    void CreateWnd() override;
    bool OwnerDataFetch(TListItem* Item, TItemRequest Request) override;
    int OwnerDataFind(TItemFind Find, const std::string& FindString, TPoint FindPosition, void* FindData,
                      int StartIndex, TSearchDirection Direction, bool Wrap) override;
    void ColClick(TListColumn* Column) override;
    void DblClick() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

private:
    // Looks at the root (TShellFolderLook::AskRoot) and makes its folder
    // the current one; within the slice a bad root raises with the old one
    // back, past it the root is taken as a folder until the answer.
    void LoadRoot();
    // A late answer: the root asked names no folder.
    void RootRefused(const TShellRootRefusal& Refusal);
    void ClearFolders();
    // Lists the current folder of the file system through a reading.
    void ReadFolder();
    // Rows of the current folder's reading: filtered, then merged in order.
    void AddReadItems(std::vector<TShellItem>& Found);
    // The whole of the folder's reading so far, in order, swapped in.
    void TakeReadList(std::vector<TShellItem>& All);
    // The reading found more than its list holds yet: the line says how many.
    void ReadCounted();
    void ReadEnded(const TShellFolderReading::TEnd& End);
    // A reading again in place (Refresh) puts its rows in place of those
    // shown: the selection found again by what the rows show, the scroll
    // position kept.
    void TakeRefreshed(std::vector<TShellItem>& Rows);
    void ReadStateChanged(TReadState State);
    // The reading line's text: a command's change under way says so, else
    // the reading's state (ReadStateText).
    std::string NoteText() const;
    bool MatchesListMask(const TShellItem& Item) const;
    void SortFolders();
    // The MIME database or a type's comment came: the icons and type names
    // are drawn anew, the rows sorted again when sorted by type.
    void TypesChanged();
    void SyncLinkedViews();
    void RetargetNotifier();
    // Selects Items (else row FallbackIndex), the first shown unless Keep
    // (the rows stay where they are scrolled to).
    void SelectItems(const std::vector<TShellItem>& Items, int FallbackIndex, bool Keep = false);
    std::vector<TShellItem> SelectedItems();
    // F2: the label of row Index is edited once the file system says the
    // item may be renamed.
    void StartEditing(int Index);
    // Opens the label editor on Item's row, wherever it is now.
    void EditLabel(const TShellItem& Item);
    void EndEdit(const TShellItem& Item, const TLabelEdit& Edit);
    // A command's change asked: past the slice (not Answered) the reading
    // line says it is under way; answered, the line is the reading's again.
    void ChangeAsked(bool Answered);
    void ChangeAnswered();
    TShellChangeSide ChangeSide();
    // Selects Item, renamed from Was or made by a command, once the folder
    // is being read again: among the rows shown even while that reading is
    // under way.
    void ShowChanged(const TShellItem& Item, const TShellItem* Was);
    // Lists Folder, one of the items, once a look at it answers (on a door
    // thread; the window waits a slice, then the reading line says it is
    // still looking, and entering another folder meanwhile asks nothing);
    // one deleted since it was listed is not entered, the current folder is
    // read again instead, and one the user may not read, or that does not
    // answer, is not entered but said.
    void EnterFolder(const TShellItem& Folder);
    // Lists ID (see SetPathFromID) once a look finds it there, else its
    // nearest existing folder (TShellFolderLook): past the window's slice
    // the reading line says it is still looking. Entering starts at its
    // beginning.
    void ShowFolder(const TShellItem& ID, bool Entering);
    // Lists Folder, known to be there.
    void GoTo(const TShellItem& Folder, bool Entering);
    // A volume mounted or unmounted: the list reads its folder again, or
    // leaves it for an existing one when its volume went away.
    void VolumesChanged(const std::vector<TVolume>& Gone);
    // The places changed: listed again when shown; a root naming a user's
    // folder is loaded again.
    void PlacesChanged();
    void ShowContextMenu(TPoint Screen);
    void AddDefaultColumns(int Count);

    int FOldSortColumn = -1;
    int FSortColumn = -1;
    bool FSortDirection = false;
    std::string FOldRoot = "rfDesktop";
    std::string FRoot = "rfDesktop";
    std::optional<TShellItem> FRootFolder;
    std::optional<TShellItem> FRootItem; // the folder the root named when loaded
    bool FAutoContext = true;
    bool FAutoRefresh = false;
    bool FAutoNavigate = true;
    bool FSorted = true;
    bool FUpdating = false;
    bool FReselecting = false;
    // A double click entered a folder: the press that came with it selects
    // nothing in the folder entered.
    bool FEnteredByDblClick = false;
    TShellObjectTypes FObjectTypes{otFolders, otNonFolders};
    TShellImageList* FLargeImages = nullptr;
    TShellImageList* FSmallImages = nullptr;
    std::vector<TShellItem> FFolders;
    TComponentRef<TlxCustomShellTreeView> FTreeView{this};
    TComponentRef<TlxCustomShellComboBox> FComboBox{this};
    TShellChangeWatch FWatch{this, [this] { Refresh(); }};
    bool FSettingRoot = false;
    std::string FMask = "*.*|*.*";
    TlxSkinPopupMenu* FContextMenu = nullptr;
    TShellLabelEditor* FEditor = nullptr;
    std::unique_ptr<TShellVolumeFollower> FVolumes;
    uint64_t FMountListener = 0;
    std::unique_ptr<TShellFolderReading> FReading;
    // The current folder read again in place: the new reading's rows while
    // fewer than those shown (Swapped once they took their place). Set by
    // Refresh for the Populate it starts.
    struct TRefresh {
        std::vector<TShellItem> Rows;
        bool Swapped = false;
    };
    std::optional<TRefresh> FRefresh;
    std::optional<TRefresh> FRefreshNext;
    // Lives while the view does: a queued call asks it first.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    std::unique_ptr<TShellMimeFollower> FTypes;
    TReadState FReadState = TReadState::rsRead;
    std::string FReadNote;   // ReadStateText as it was last drawn, or the look's
    TDoorQuestion FLook;     // at a folder to enter
    TShellFolderLook FGoing; // at a folder to show
    TShellFolderLook FRootLook;
    // The commands' changes, one of each kind at a time: F2's look and the
    // rename, a new folder, a move to the trash.
    TDoorQuestion FRename;
    TDoorQuestion FNewFolder;
    TDoorQuestion FTrash;
};

// The published form of the shell file list.
class TlxSkinFileListView : public TlxCustomShellListView {
public:
    using TlxCustomShellListView::TlxCustomShellListView;
};
