#pragma once

#include "platform/vcl/TComponentRef.h"
#include "skin/controls/TlxSkinCustomTreeView.h"
#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/ShellViewEvents.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TShellChangeWatch.h"
#include "skin/dialogs/shell/TShellFolderLook.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TlxCustomShellComboBox;
class TlxCustomShellListView;
class TlxSkinPopupMenu;
class TMenuItem;
class TShellImageList;
class TShellLabelEditor;
struct TLabelEdit;
struct TShellChangeSide;
class TShellMimeFollower;
class TShellVolumeFollower;
#include "skin/dialogs/shell/TShellFolderReading.h"
struct TVolume;

// The skinned tree of the shell namespace below Root: one node per folder,
// each node's data its TShellItem (owned by the tree), children read when a
// node first expands. Right-click and the context menu: Open, Rename (F2),
// New Folder, Refresh, Move to Trash. Label editing renames. With
// AutoRefresh a change notifier on the selected folder refreshes it.
//
// A folder is read without the window waiting on it (TShellFolderReading):
// one that takes longer than a slice opens with a row saying it is still
// reading, its folders going in at their places as they come; one whose
// file system does not answer closes again and the user is told.
class TlxCustomShellTreeView : public TlxSkinCustomTreeView {
public:
    explicit TlxCustomShellTreeView(TComponent* AOwner);
    ~TlxCustomShellTreeView() override;

    // A root name ("rfDesktop", "rfMyComputer", ...) or an absolute folder.
    // A bad root rebuilds the tree from the previous one, reverts and raises
    // EInvalidPath "Error setting path: \"root\"" when its look answers
    // within the window's slice; past it the root's folder is read
    // meanwhile, and a late answer that it is none is said and the old root
    // comes back.
    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& Value);
    // The selected folder's path (a place's or the computer's display name;
    // empty without a selection). Setting it ("/..", "~/..", a place name)
    // expands the ancestors and selects the folder; a path that names no
    // existing folder raises EInvalidPath.
    std::string Path() const;
    void SetPath(const std::string& Value);
    TShellObjectTypes ObjectTypes() const { return FObjectTypes; }
    virtual void SetObjectTypes(TShellObjectTypes Value);
    bool AutoContextMenus() const { return FAutoContext; }
    void SetAutoContextMenus(bool Value) { FAutoContext = Value; }
    bool AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(bool Value);
    bool UseShellImages() const { return FUseShellImages; }
    void SetUseShellImages(bool Value);

    // A linked list shows the tree's root and selected folder, and moves the
    // tree when it opens a folder.
    TlxCustomShellListView* ShellListView() const { return FListView; }
    void SetShellListView(TlxCustomShellListView* Value);
    // A linked combo box shows the chain down to the selected folder.
    TlxCustomShellComboBox* ShellComboBox() const { return FComboBox; }
    void SetShellComboBox(TlxCustomShellComboBox* Value);

    // The folder of a node (nullptr for none).
    static const TShellItem* FolderOf(const TTreeNode* Node);
    const TShellItem* SelectedFolder() const { return FolderOf(Selected()); }
    const TShellItem* RootFolder() const { return FRootFolder ? &*FRootFolder : nullptr; }
    // The node of ID in Start's subtree (read nodes only), Start included.
    TTreeNode* FindNodeByID(const TShellItem& ID, TTreeNode* Start) const;

    // Re-reads the node's subtree, keeping expanded nodes, the selection and
    // the top node. A node whose folder went away refreshes its nearest
    // existing ancestor; a selection that went away moves to its nearest
    // existing ancestor.
    void Refresh(TTreeNode* Node);
    // Selects and expands the computer.
    void ExpandMyComputer();
    // Expands the ancestors of ID and selects its node (the deepest ancestor
    // found when it has none).
    void SetPathFromID(const TShellItem& ID);
    virtual void ClearItems();

    // The context menu's commands on the selected node.
    void OpenSelected();
    void RenameSelected();
    void NewFolder();
    // A new folder named Name (or "Name(2)", ...), a refusal told in the
    // words of Texts' table (which outlives the view).
    void NewFolder(const std::string& Name, TlxSkinData* Texts);
    void RefreshSelected();
    void TrashSelected();

    TlxSkinPopupMenu* ContextMenu() const { return FContextMenu; }
    TShellLabelEditor* LabelEditor() const { return FEditor; }
    // A command's change (a rename, a new folder, a move to the trash) is
    // asked of the file system and not yet answered: meanwhile a line at the
    // bottom says so, and the same command again asks nothing more.
    bool Changing() const;
    // What that line shows ("" for none).
    const std::string& Note() const { return FNote; }

    TAddFolderEvent OnAddFolder;
    TTVEditedEvent OnEdited;

protected:
    void Loaded() override;
    void CreateWnd() override;
    // The names the namespace gives follow the words of the skin's table.
    void ChangeSkinData() override;
    bool CanExpand(TTreeNode* Node) override;
    void Change(TTreeNode* Node) override;
    void Delete(TTreeNode* Node) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void Paint() override;

private:
    // Looks at the root (TShellFolderLook::AskRoot) and builds the tree
    // from it; past the window's slice the root is taken as a folder until
    // the answer.
    void LoadRoot();
    // The nodes of FRootFolder alone, the root opened and selected.
    void BuildRootNodes();
    // A late answer: the root asked names no folder.
    void RootRefused(const TShellRootRefusal& Refusal);
    void RootChanged();
    void ClearNodes();
    enum class TPopulated { pnRead, pnReading, pnNotAnswering };
    // Reads the node's folder into its children.
    TPopulated PopulateNode(TTreeNode* Node);
    // Children of a node being read: sorted in among those there.
    void AddReadNodes(TTreeNode* Node, std::vector<TShellItem>& Items);
    void NodeReadEnded(TTreeNode* Node, bool Answered);
    // The row saying Node is still being read (nullptr when it is not).
    static TTreeNode* ReadingRow(TTreeNode* Node);
    void StopReading(TTreeNode* Node);
    // Tells the user that Folder's file system does not answer.
    void TellNotAnswering(const TShellItem& Folder);
    // The look at a selected folder (Item) answered: There is where it is
    // (itself, or its nearest existing folder when it went away). Late: the
    // selection was announced already, past the window's slice.
    void SelectionLooked(const TShellItem& Item, const TShellItem& There, bool Answered, bool Late);
    // Re-reads the subtree of Node's nearest ancestor showing There (Node
    // itself when There is its folder).
    void RefreshFrom(TTreeNode* Node, const TShellItem& There);
    // Selects ID, known to be there (SetPathFromID).
    void SelectFolder(const TShellItem& ID);
    // Selects Folder, a path set (SetPath) found there, and opens it.
    void PathLooked(const TShellItem& Folder);
    // Takes the way to FWayTo on, once the window's loop comes round.
    void GoOnTheWay();
    // A node for Item under Parent: its last child, or in front of Before.
    TTreeNode* InitNode(TTreeNode* Parent, const TShellItem& Item, TTreeNode* Before = nullptr);
    void SetNodeImages(TTreeNode* Node, const TShellItem& Item);
    bool HasSubItems(const TShellItem& Item) const;
    // A mount's root became known, or the mount stopped or started answering.
    void MountAnswered(const std::string& MountPoint);
    void SelectionChanged(TTreeNode* Node);
    void RetargetNotifier();
    // The selected folder, else the root's.
    const TShellItem* WatchedFolder() const;
    // F2: the node's label is edited once the file system says its folder
    // may be renamed.
    void StartEditing(TTreeNode* Node);
    // Opens the label editor on Item's node, wherever it is now.
    void EditLabel(const TShellItem& Item);
    // Selects the folder a new-folder command made and edits its name, once
    // Parent, still selected, shows it.
    void EditMade(TTreeNode* Parent);
    void EndEdit(const TShellItem& Item, const TLabelEdit& Edit);
    // A command's change asked: past the slice (not Answered) the note says
    // it is under way; answered, the note goes.
    void ChangeAsked(bool Answered);
    void ChangeAnswered();
    TShellChangeSide ChangeSide();
    void ShowContextMenu(TPoint Screen);
    // The linked views follow the selected folder, and the root.
    void SelectionMoved(const TShellItem& Folder);
    void RootMoved();
    void BuildContextMenu();
    // A volume mounted or unmounted: the computer's node is read again; a
    // selection on a volume that went away moves to an existing folder.
    void VolumesChanged(const std::vector<TVolume>& Gone);
    // The places changed: their node is read again; a root naming a user's
    // folder is loaded again.
    void PlacesChanged();
    // The MIME database came: the files' nodes take their icons anew.
    void TypesChanged();

    std::string FPath;
    std::string FRoot = "rfDesktop";
    std::string FOldRoot = "rfDesktop";
    std::optional<TShellItem> FRootFolder;
    TShellObjectTypes FObjectTypes{otFolders};
    bool FUpdating = false;
    bool FLoadingRoot = false;
    bool FRebuilding = false;
    bool FAutoContext = true;
    bool FAutoRefresh = false;
    bool FUseShellImages = true;
    TShellImageList* FShellImages = nullptr;
    TShellChangeWatch FWatch{this, [this] { RefreshSelected(); }};
    TComponentRef<TlxCustomShellListView> FListView{this};
    TComponentRef<TlxCustomShellComboBox> FComboBox{this};
    TlxSkinPopupMenu* FContextMenu = nullptr;
    TShellLabelEditor* FEditor = nullptr;
    std::unique_ptr<TShellVolumeFollower> FVolumes;
    uint64_t FMountListener = 0;
    // Whether a folder selected or asked for is still there.
    TShellFolderLook FGoing;
    TShellFolderLook FRootLook;
    // A folder asked for (SetPathFromID) whose way goes through a folder
    // still being read: taken on as its reading comes, until the user
    // selects another.
    std::optional<TShellItem> FWayTo;
    // Lives while the view does: a queued call asks it first.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    std::unique_ptr<TShellMimeFollower> FTypes;
    // The nodes whose folders are being read.
    std::map<TTreeNode*, std::unique_ptr<TShellFolderReading>> FReadings;
    // Until when a node being filled looks into its folders to know which
    // have anything to open; those after it keep their buttons unlooked.
    std::chrono::steady_clock::time_point FLookUntil;
    // The commands' changes, one of each kind at a time: F2's look and the
    // rename, a new folder, a move to the trash.
    TDoorQuestion FRename;
    TDoorQuestion FNewFolder;
    TDoorQuestion FTrash;
    std::string FNote;
    // The folder New Folder made in Parent, to edit once Parent read again
    // shows it; forgotten when that reading ends.
    struct TMade {
        TShellItem Parent;
        TShellItem Made;
    };
    std::optional<TMade> FMadeToEdit;
};

// The published form of the shell folder tree.
class TlxSkinDirTreeView : public TlxCustomShellTreeView {
public:
    using TlxCustomShellTreeView::TlxCustomShellTreeView;
};
