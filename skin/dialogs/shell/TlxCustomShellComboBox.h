#pragma once

#include "platform/vcl/TComponentRef.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TShellFolderLook.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TlxCustomShellTreeView;
class TlxCustomShellListView;
class TShellFolderReading;
class TShellImageList;
class TShellVolumeFollower;
struct TVolume;

// One entry of the shell combo box: a folder, its caption, its depth below
// the box's root and its icon.
struct TlxItemEx {
    std::string Caption;
    TShellItem Data;
    int Indent = 0;
    int ImageIndex = -1;
};

// The skinned path box of the shell views: the root, the root's children
// and, under places, the computer's volumes, plus the chain of folders from
// the nearest listed ancestor down to the current folder, each drawn with
// its icon and indented by its depth. Choosing an entry moves the linked
// tree and list there; they move the box in turn. A root of the file system
// is listed once (again when the root, the kinds listed or the volumes
// change), without the window waiting on it past a slice: its children
// join the entries when its reading ends.
class TlxCustomShellComboBox : public TlxSkinCustomComboBox {
public:
    explicit TlxCustomShellComboBox(TComponent* AOwner);
    ~TlxCustomShellComboBox() override;

    // A root name or an absolute folder; a bad one reverts and raises
    // EInvalidPath "Error setting path: \"root\"" when its look answers
    // within the window's slice; past it the root's folder is read
    // meanwhile, and a late answer that it is none is said and the old root
    // comes back.
    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& Value);
    // The selected entry's path (a place's display name); setting it shows
    // that folder, anything that names none raises EInvalidPath.
    std::string Path() const;
    void SetPath(const std::string& Value);
    TShellObjectTypes ObjectTypes() const { return FObjectTypes; }
    virtual void SetObjectTypes(TShellObjectTypes Value);

    TlxCustomShellTreeView* ShellTreeView() const { return FTreeView; }
    void SetShellTreeView(TlxCustomShellTreeView* Value);
    TlxCustomShellListView* ShellListView() const { return FListView; }
    void SetShellListView(TlxCustomShellListView* Value);

    const std::vector<TlxItemEx>& ItemsEx() const { return FItemsEx; }
    // The folder of entry N, of the last entry beyond the end (nullptr when empty).
    const TShellItem* FolderAt(int N) const;
    // Rebuilds the entries and inserts the chain down to ID, selecting it.
    void SetPathFromID(const TShellItem& ID);
    // The same unless updating or ID is shown already.
    void SyncPathFromID(const TShellItem& ID);
    int ImageWidth() const { return FImageWidth; }

protected:
    void Loaded() override;
    void CreateWnd() override;
    void Change() override;
    // The names the namespace gives follow the words of the skin's table.
    void ChangeSkinData() override;
    virtual void InitItems();

private:
    void RootChanged();
    // The entries anew, from the root looked at first when it changed
    // (TShellFolderLook::AskRoot): past the window's slice it is taken as a
    // folder until the answer.
    void RebuildItems();
    // A late answer: Asked, taken as the folder Taken, names no folder.
    void RootRefused(const std::string& Asked, const std::string& Before,
                     const std::optional<TShellItem>& Shown, const TShellItem& Taken);
    // The entries' captions anew: the table's words, the marks of mounts.
    void RefreshCaptions();
    void ClearItems();
    void CopyCaptions();
    void AddChildItems(int AIndex, const TShellItem& AFolder);
    // The children of the root folder of the file system, as read; nullptr
    // while it is being read (a reading starts unless one runs).
    const std::vector<TShellItem>* RootChildren(const TShellItem& ARoot);
    // The root's reading ended: its children join the entries.
    void RootRead(std::vector<TShellItem>& AChildren);
    void ForgetRootChildren();
    void InsertFolderItem(int Index, const TShellItem& Folder, int Indent);
    int IndexOfID(const TShellItem& ID) const;
    void SelectQuietly(int Index);
    void DrawItem(TCanvas* C, int Index, const TRect& TxtRect, int Indent);
    // A volume mounted or unmounted: the entries are built again, quietly
    // (a linked view that moves away from a gone volume moves the box).
    void VolumesChanged(const std::vector<TVolume>& Gone);
    // The places changed: the entries are built again, quietly; a root
    // naming a user's folder is resolved again.
    void PlacesChanged();

    std::unique_ptr<TShellVolumeFollower> FVolumes;
    std::vector<TlxItemEx> FItemsEx;
    TShellImageList* FImages = nullptr;
    int FImageHeight = 16;
    int FImageWidth = 16;
    std::string FOldRoot = "rfDesktop";
    std::string FRoot = "rfDesktop";
    std::optional<TShellItem> FRootFolder;
    std::string FResolvedRoot; // the root FRootFolder was resolved for
    std::unique_ptr<TShellFolderReading> FRootReading;
    TShellFolderLook FLook; // at a path set
    TShellFolderLook FRootLook;
    std::optional<std::vector<TShellItem>> FRootChildren;
    std::vector<TShellItem> FRootRead; // the reading's latest whole list
    bool FRebuilding = false;
    TComponentRef<TlxCustomShellTreeView> FTreeView{this};
    TComponentRef<TlxCustomShellListView> FListView{this};
    TShellObjectTypes FObjectTypes{otFolders};
    bool FUpdating = false;
    uint64_t FMountListener = 0;
};

// The published form of the shell path combo box.
class TlxSkinShellComboBox : public TlxCustomShellComboBox {
public:
    using TlxCustomShellComboBox::TlxCustomShellComboBox;
};
