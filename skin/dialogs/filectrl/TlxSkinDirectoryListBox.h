#pragma once

#include "platform/gdi/TBitmap.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/dialogs/filectrl/DriveRoots.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TlxSkinDriveComboBox;
class TlxSkinFileListBox;
class TlxSkinStdLabel;

// The folders of one place: the root (Drive, shown by its label) and each folder down to
// Directory as open folders, Directory as the current folder, then its
// sub-folders (hidden ones left out) in natural order. Double click or Enter
// opens the selected item. Directory is an absolute path; the process's
// current directory is never read or changed.
class TlxSkinDirectoryListBox : public TlxSkinListBox {
public:
    explicit TlxSkinDirectoryListBox(TComponent* AOwner);
    ~TlxSkinDirectoryListBox() override;

    const std::string& Directory() const { return FDirectory; }
    // Enters Value (relative text is taken below Directory) once a look at
    // it (on a door thread: whether it can be entered, its sub-folders)
    // answers; nothing for an empty or unchanged path, or for the folder a
    // look is open for already. The window waits a slice for the look, then
    // the list says it is looking. A folder that cannot be entered is raised
    // as EInOutError when the answer came within the slice, else given to
    // Application's exception handler; nothing changes then.
    virtual void SetDirectory(const std::string& Value);
    // The root holding Directory.
    std::string Drive() const { return RootOfPath(FRoots, FDirectory); }
    // Enters another root.
    void SetDrive(const std::string& Value);
    // The roots a path can start from (the system's by default).
    const std::vector<TDriveRoot>& Roots() const { return FRoots; }
    void SetRoots(std::vector<TDriveRoot> Value);

    TlxSkinFileListBox* FileList() const { return FFileList; }
    void SetFileList(TlxSkinFileListBox* Value);
    TlxSkinStdLabel* DirLabel() const { return FDirLabel; }
    void SetDirLabel(TlxSkinStdLabel* Value);
    TlxSkinDriveComboBox* DriveCombo() const { return FDriveCombo; }

    // Enters the selected item's folder (SetDirectory).
    void OpenCurrent();
    // A look at a folder to enter is open.
    bool Looking() const { return FQuestion.Open(); }
    // A look at the folder's sub-folders is open.
    bool Reading() const { return FReading.Open(); }
    // Re-reads the folder: the chain at once, the sub-folders once a look at
    // them answers (the list says it is reading meanwhile, or that the
    // folder does not answer).
    void Update() override;
    // The line the list shows below the chain in place of sub-folders (the
    // folder being read or not answering), empty while it shows them.
    const std::string& Note() const { return FNote; }
    // How the root is shown: its label, else its path.
    std::string RootLabel(const std::string& Root) const;
    // The folder of item Index (raw bytes), empty beyond the items.
    std::string GetItemPath(int Index) const;

    // fgNote: a line saying what the list is doing, no folder.
    enum TFolderGlyph { fgOpened, fgClosed, fgCurrent, fgNote };
    TFolderGlyph ItemGlyph(int Index) const;
    // The indent of item Index: the open chain steps by 4, sub-folders sit
    // one step below the current folder.
    int ItemIndent(int Index) const;
    const TBitmap& OpenedBMP() const { return FOpenedBMP; }
    const TBitmap& ClosedBMP() const { return FClosedBMP; }
    const TBitmap& CurrentBMP() const { return FCurrentBMP; }

    TNotifyEvent OnChange;

    int GetItemWidth(int Index, TCanvas* Canvas) override;
    void ListBoxDblClick() override;
    void ListBoxKeyPress(char32_t& Key) override;

protected:
    friend class TlxSkinDriveComboBox;
    friend class TlxSkinFileListBox;

    virtual void DirectoryChanged();
    virtual void LoadFolderGlyphs();
    virtual void FillDirectoryList();
    // The linked drive combo chose another root: entered once a look at it
    // answers; a root that cannot be entered leaves the folder as it is.
    void DriveChanged(const std::string& Root);
    void UpdateDirLabel();
    void DrawFolderItem(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight, const TRect& TxtRect,
                        TOwnerDrawState State);
    void CreateWnd() override;

    std::string FDirectory;
    std::vector<TDriveRoot> FRoots;
    bool FInSetDir = false;
    TBitmap FOpenedBMP, FClosedBMP, FCurrentBMP;
    TComponentRef<TlxSkinFileListBox> FFileList{this};
    TComponentRef<TlxSkinStdLabel> FDirLabel{this};
    TComponentRef<TlxSkinDriveComboBox> FDriveCombo{this};

private:
    struct TEntry;
    struct TLook;
    // Looks at Folder to enter it; with Refuse a folder that cannot be
    // entered is said so.
    void Look(const std::string& Folder, bool Refuse);
    // The door job of Look: whether its folder can be entered, its sub-folders sorted.
    static std::function<void()> LookJob(const std::shared_ptr<TLook>& Look);
    void Entered(TLook& Look);
    // The chain down to Directory, then Folders (sorted) or a Note line.
    void ShowFolders(std::vector<TShellItem> Folders, const std::string& Note);
    // Adds or takes away the line saying a folder to enter is looked at.
    void ShowLookingNote(bool Show);
    TBitmap* GlyphOf(TFolderGlyph Glyph);
    // One per item, in item order (the list is not sorted).
    std::vector<TEntry> FEntries;
    TDoorQuestion FQuestion; // a folder to enter
    TDoorQuestion FReading;  // the shown folder's sub-folders
    std::string FLookingAt;  // FQuestion's folder
    bool FAsking = false;    // inside FQuestion.Ask
    bool FLookingNote = false;
    std::string FNote;
    int FCurrentIndex = -1;
};
