/*
 * Shows the folders of one place as list items: the chain from the root down to FDirectory, then
 * the current folder's sub-folders or a note line. Entering a folder (SetDirectory, OpenCurrent,
 * DriveChanged) goes through Look, which asks FQuestion to run LookJob in a door job. Its answer
 * reaches Entered, which moves FDirectory, rebuilds the items and tells the file list, the label
 * and OnChange. FillDirectoryList re-reads the shown folder through FReading instead. FEntries is
 * kept parallel to Items(), and each call that can free the control is followed by a FreePending
 * check.
 */
#include "skin/dialogs/filectrl/TlxSkinDirectoryListBox.h"

#include "platform/gdi/TCanvas.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxListBox.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/filectrl/ActOnAnswer.h"
#include "skin/dialogs/filectrl/FileCtrlGlyphs.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinDriveComboBox.h"
#include "skin/dialogs/filectrl/TlxSkinFileListBox.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/ShellSort.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/engine/SkinText.h"

#include <cerrno>
#include <memory>

// One per list item, at the same index as its text in Items().
struct TlxSkinDirectoryListBox::TEntry {
    std::string Path; // raw bytes
    TFolderGlyph Glyph = fgClosed;
    int Level = 0;        // place in the open chain
    // Tells the "looking" line apart from the reading or not-answering note, so ShowLookingNote
    // takes away only its own line.
    bool Looking = false; // the note that a folder to enter is looked at
};

// The first root with this path and a non-empty label wins; otherwise the path's bytes are shown
// as a display name.
std::string TlxSkinDirectoryListBox::RootLabel(const std::string& Root) const {
    for (const TDriveRoot& r : FRoots)
        if (r.Path == Root && !r.Label.empty()) return r.Label;
    return DisplayNameOfBytes(Root);
}

TlxSkinDirectoryListBox::TlxSkinDirectoryListBox(TComponent* AOwner) : TlxSkinListBox(AOwner) {
    OnDrawItem = [this](TCanvas* C, int Index, int W, int H, const TRect& R, TOwnerDrawState S) {
        DrawFolderItem(C, Index, W, H, R, S);
    };
    SetWidth(145);
    SetSorted(false);
    // Glyphs and roots are set before the first fill, because ShowFolders draws from both.
    LoadFolderGlyphs();
    FRoots = SystemDriveRoots();
    FDirectory = HomeFolder();
    FillDirectoryList();
}

TlxSkinDirectoryListBox::~TlxSkinDirectoryListBox() = default;

void TlxSkinDirectoryListBox::LoadFolderGlyphs() {
    LoadFileCtrlGlyph("LX_OPENFOLDER", FOpenedBMP);
    LoadFileCtrlGlyph("LX_CLOSEDFOLDER", FClosedBMP);
    LoadFileCtrlGlyph("LX_CURRENTFOLDER", FCurrentBMP);
    for (TBitmap* b : {&FOpenedBMP, &FClosedBMP, &FCurrentBMP})
        b->SetTransparent(true);
}

void TlxSkinDirectoryListBox::CreateWnd() {
    TlxSkinListBox::CreateWnd();
    // The list is filled again once its window exists.
    FillDirectoryList();
}

void TlxSkinDirectoryListBox::SetRoots(std::vector<TDriveRoot> Value) {
    FRoots = std::move(Value);
    FillDirectoryList();
}

// A look at a folder: whether it can be entered and its sub-folders,
// shared by its door job and the list.
struct TlxSkinDirectoryListBox::TLook {
    std::string Folder;
    // Set by the job; read on the GUI thread once it ended.
    int Error = 0; // entering Folder: errno value
    std::vector<TShellItem> Folders;
};

// The TLook is shared by the job and the answer callback: the door thread writes Error and
// Folders, and the GUI thread reads them only after the job has ended.
std::function<void()> TlxSkinDirectoryListBox::LookJob(const std::shared_ptr<TLook>& Look) {
    return [Look] {
        Look->Error = EnterError(Look->Folder);
        // When the folder cannot be entered, or the door says to stop, Folders stays empty and the
        // listing is skipped.
        if (Look->Error != 0 || !TFileDoor::Progress()) return;
        TShellListing listing = ListDirectoryHere(Look->Folder, TShellObjectTypes{otFolders});
        SortShellItems(listing.Items);
        Look->Folders = std::move(listing.Items);
    };
}

void TlxSkinDirectoryListBox::FillDirectoryList() {
    // The sub-folders once a look at them answers; the window waits a slice
    // for it, then the list shows the chain and says it is reading.
    auto look = std::make_shared<TLook>();
    look->Folder = FDirectory;
    TKeepAlive alive(this);
    // Ask returns true when the answer came within the slice, and then the callback has already
    // shown the folders.
    const bool answered = FReading.Ask(FDirectory, LookJob(look), [this, look](bool Answered) {
        // An answer for a folder that is no longer FDirectory is stale and is dropped.
        if (look->Folder != FDirectory) return;
        if (!Answered) {
            ShowFolders({}, ShellText(SkinData(), "MSG_FOLDERNOTANSWERING"));
            return;
        }
        ShowFolders(std::move(look->Folders), "");
    });
    // Otherwise the chain shows at once with a "looking" note, and the callback replaces it later.
    if (answered || FreePending()) return;
    ShowFolders({}, ShellText(SkinData(), "MSG_LOOKING"));
}

void TlxSkinDirectoryListBox::ShowFolders(std::vector<TShellItem> Folders, const std::string& Note) {
    TKeepAlive alive(this);
    // Scroll bar updates are held back while the items are rebuilt and are made once at the end by
    // UpDateScrollBar.
    FStopUpDateHScrollBar = true;
    Items()->BeginUpdate();
    Clear();
    FEntries.clear();
    const std::string root = Drive();
    const std::vector<std::string> chain = FoldersFromRoot(root, FDirectory);
    for (size_t i = 0; i < chain.size(); ++i) {
        const bool current = i + 1 == chain.size();
        Items()->Add(i == 0 ? RootLabel(root)
                            : DisplayNameOfBytes(chain[i].substr(chain[i].find_last_of('/') + 1)));
        FEntries.push_back({chain[i], current ? fgCurrent : fgOpened, static_cast<int>(i)});
    }
    // For a chain of three entries, items 0 and 1 are fgOpened, item 2 is fgCurrent and
    // FCurrentIndex is 2, so sub-folders get level 3. An empty chain leaves -1.
    FCurrentIndex = static_cast<int>(chain.size()) - 1;
    for (const TShellItem& item : Folders) {
        Items()->Add(item.DisplayName.empty() ? DisplayNameOfBytes(item.Name()) : item.DisplayName);
        FEntries.push_back({item.Path, fgClosed, FCurrentIndex + 1});
    }
    FNote = Note;
    if (!Note.empty()) {
        Items()->Add(Note);
        FEntries.push_back({"", fgNote, FCurrentIndex + 1, false});
    }
    // A look to enter a folder may still be open across this rebuild, so its note is added again.
    if (FLookingNote) {
        Items()->Add(ShellText(SkinData(), "MSG_LOOKING"));
        FEntries.push_back({"", fgNote, FCurrentIndex + 1, true});
    }
    Items()->EndUpdate();
    FStopUpDateHScrollBar = false;
    SetItemIndex(FCurrentIndex);
    UpDateScrollBar();
}

std::string TlxSkinDirectoryListBox::GetItemPath(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FEntries.size())) return {};
    return FEntries[Index].Path;
}

TlxSkinDirectoryListBox::TFolderGlyph TlxSkinDirectoryListBox::ItemGlyph(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FEntries.size())) return fgClosed;
    return FEntries[Index].Glyph;
}

int TlxSkinDirectoryListBox::ItemIndent(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FEntries.size())) return 0;
    // Sub-folders one step (4) and 4 more beyond the current folder's 2.
    const TFolderGlyph glyph = FEntries[Index].Glyph;
    // With FCurrentIndex 2, the chain items indent 2, 6 and 10. Sub-folders and notes indent 2*4+6
    // = 14, one step of 4 below the current folder.
    return glyph == fgClosed || glyph == fgNote ? FCurrentIndex * 4 + 6 : Index * 4 + 2;
}

void TlxSkinDirectoryListBox::SetDirectory(const std::string& Value) {
    if (Value.empty()) return;
    // Relative text is resolved against the current folder, so an equal result asks nothing.
    const std::string folder = NormalizePath(Value, FDirectory);
    if (folder == FDirectory) return;
    Look(folder, true);
}

void TlxSkinDirectoryListBox::Look(const std::string& Folder, bool Refuse) {
    // The same look asked again while it is open is not asked twice.
    if (FQuestion.Open() && Folder == FLookingAt) return;
    FLookingAt = Folder;
    auto look = std::make_shared<TLook>();
    look->Folder = Folder;
    TKeepAlive alive(this);
    // FAsking is set only while Ask runs; ActOnAnswer gets it to tell an answer within the slice
    // from a later one.
    TShellUpdating asking(FAsking);
    const bool answered = FQuestion.Ask(Folder, LookJob(look), [this, look, Refuse](bool Answered) {
        ActOnAnswer(this, FAsking, [&] {
            // A look that did not answer counts as ETIMEDOUT.
            const int error = Answered ? look->Error : ETIMEDOUT;
            // Past the slice the list said it was looking.
            if (FLookingNote) ShowLookingNote(false);
            if (error != 0) {
                // Only with Refuse is a failure raised; DriveChanged passes false, so the folder
                // stays as it is.
                if (Refuse) throw CannotEnter(look->Folder, error);
                return;
            }
            Entered(*look);
        });
    });
    if (answered || FreePending()) return;
    // The answer is still out after the slice, so the list shows that it is looking.
    ShowLookingNote(true);
}

void TlxSkinDirectoryListBox::ShowLookingNote(bool Show) {
    FLookingNote = Show;
    const int last = Items()->Count() - 1;
    // Only a trailing "looking" line is removed, so repeated calls never add a second one.
    if (last >= 0 && FEntries[last].Looking) {
        Items()->Delete(last);
        FEntries.pop_back();
    }
    if (Show) {
        Items()->Add(ShellText(SkinData(), "MSG_LOOKING"));
        FEntries.push_back({"", fgNote, FCurrentIndex + 1, true});
    }
    UpDateScrollBar();
}

void TlxSkinDirectoryListBox::Entered(TLook& Look) {
    TKeepAlive alive(this);
    const std::string root = RootOfPath(FRoots, Look.Folder);
    if (root != Drive() && FDriveCombo) {
        // The combo shows the new place without sending the list there.
        TShellUpdating inSetDir(FInSetDir);
        FDriveCombo->SetDrive(root);
        if (FreePending()) return;
    }
    // A pending re-read of the old folder is dropped before FDirectory moves.
    FReading.Cancel();
    // FDirectory must change before ShowFolders, which builds the chain from it.
    FDirectory = Look.Folder;
    ShowFolders(std::move(Look.Folders), "");
    if (FreePending()) return;
    DirectoryChanged();
}

void TlxSkinDirectoryListBox::SetDrive(const std::string& Value) {
    if (Value.empty() || Value == Drive()) return;
    SetDirectory(Value);
}

void TlxSkinDirectoryListBox::DriveChanged(const std::string& Root) {
    // A root that cannot be entered leaves the folder as it is.
    if (FInSetDir || Root.empty() || Root == Drive()) return;
    Look(Root, false);
}

// The file list follows first, then the label, then OnChange. Each step is skipped once the
// control is freed.
void TlxSkinDirectoryListBox::DirectoryChanged() {
    TKeepAlive alive(this);
    if (FFileList) FFileList->SetFileDirectory(FDirectory);
    if (FreePending()) return;
    UpdateDirLabel();
    if (OnChange) OnChange(this);
}

void TlxSkinDirectoryListBox::UpdateDirLabel() {
    if (!FDirLabel) return;
    // An auto-sized label is fitted to the list's width, since its own width follows its text.
    const int width = FDirLabel->AutoSize() ? Width() : FDirLabel->Width();
    FDirLabel->SetCaption(ShortenPathToWidth(DisplayNameOfBytes(FDirectory), *FDirLabel->Canvas(), width));
}

void TlxSkinDirectoryListBox::SetFileList(TlxSkinFileListBox* Value) {
    if (FFileList.Get() == Value) return;
    // The link is two-way: the old file list's back reference is cleared first.
    if (FFileList) FFileList->FDirList.Set(nullptr);
    FFileList.Set(Value);
    if (!Value) return;
    // The new file list's previous directory list loses its forward reference, so each pairing
    // stays one to one.
    if (Value->FDirList && Value->FDirList.Get() != this) Value->FDirList->FFileList.Set(nullptr);
    Value->FDirList.Set(this);
    Value->SetFileDirectory(FDirectory);
}

void TlxSkinDirectoryListBox::SetDirLabel(TlxSkinStdLabel* Value) {
    FDirLabel.Set(Value);
    UpdateDirLabel();
}

void TlxSkinDirectoryListBox::OpenCurrent() {
    const std::string path = GetItemPath(ItemIndex());
    if (path.empty()) return;
    SetDirectory(path);
}

void TlxSkinDirectoryListBox::Update() {
    TKeepAlive alive(this);
    FillDirectoryList();
    if (FreePending()) return;
    DirectoryChanged();
}

void TlxSkinDirectoryListBox::ListBoxDblClick() {
    TKeepAlive alive(this);
    TlxSkinListBox::ListBoxDblClick();
    if (FreePending()) return;
    OpenCurrent();
}

void TlxSkinDirectoryListBox::ListBoxKeyPress(char32_t& Key) {
    TKeepAlive alive(this);
    TlxSkinListBox::ListBoxKeyPress(Key);
    if (FreePending()) return;
    // Key 13 is Enter.
    if (Key == 13) OpenCurrent();
}

int TlxSkinDirectoryListBox::GetItemWidth(int Index, TCanvas* Canvas) {
    const TBitmap* glyph = GlyphOf(ItemGlyph(Index));
    // The extra 4 matches the gap DrawFolderItem leaves between the glyph and the text.
    return TlxSkinListBox::GetItemWidth(Index, Canvas) + (glyph ? glyph->Width() : 0) + ItemIndent(Index) + 4;
}

TBitmap* TlxSkinDirectoryListBox::GlyphOf(TFolderGlyph Glyph) {
    switch (Glyph) {
    case fgOpened:
        return &FOpenedBMP;
    case fgCurrent:
        return &FCurrentBMP;
    case fgClosed:
        return &FClosedBMP;
    case fgNote:
        break;
    }
    // Note lines have no glyph.
    return nullptr;
}

void TlxSkinDirectoryListBox::DrawFolderItem(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight,
                                             const TRect& TxtRect, TOwnerDrawState State) {
    (void)ItemWidth;
    (void)ItemHeight;
    (void)State;
    if (Index < 0 || Index >= Items()->Count()) return;
    TBitmap* glyph = GlyphOf(ItemGlyph(Index));
    const int scroll = ListBox()->HorizontalExtentValue();
    const int indent = ItemIndent(Index);
    // The glyph is centred vertically and moved left by the horizontal scroll.
    if (glyph)
        Cnvs->Draw(TxtRect.Left + indent - scroll, TxtRect.Top + TxtRect.Height() / 2 - glyph->Height() / 2,
                   glyph);
    Cnvs->Brush()->SetStyle(bsClear);
    // An empty bitmap still takes 16 pixels, so folder names line up even without a loaded glyph.
    // Notes take none and start at indent + 4.
    const int glyphWidth = !glyph ? 0 : glyph->Empty() ? 16 : glyph->Width();
    TextRectVCenterOffset(Cnvs, Items()->Get(Index), TxtRect, glyphWidth + indent - scroll + 4);
}
