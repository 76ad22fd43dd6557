/*
 * Keeps a drop-down of folders: the root at indent 0, its children one level deeper, and the chain
 * of ancestors down to the folder shown, each link indented one step more. FItemsEx is the model,
 * and CopyCaptions mirrors its captions into the combo's strings after each change. Root children
 * come from a folder reading that waits one slice and fills in later through RootRead. FUpdating
 * and FRebuilding, set for a scope by TShellUpdating, stop the control's own selection changes and
 * late readings from re-entering a rebuild. Changes are passed on to the linked tree and list
 * views.
 */
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"

#include "platform/base/Strings.h"
#include "platform/gdi/TCanvas.h"
#include "skin/controls/TlxPopupListBox.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/TMountAnswers.h"
#include "skin/dialogs/shell/TShellFolderReading.h"
#include "skin/dialogs/shell/TShellImageList.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"

TlxCustomShellComboBox::TlxCustomShellComboBox(TComponent* AOwner) : TlxSkinCustomComboBox(AOwner) {
    FImages = new TShellImageList(this, 16);
    FImageWidth = FImages->Width();
    FImageHeight = FImages->Height();
    // The closed combo draws at indent 0; only the dropped list shows each entry's indent.
    OnComboBoxDrawItem = [this](TCanvas* C, int Index, int, int, const TRect& R, TOwnerDrawState) {
        DrawItem(C, Index, R, 0);
    };
    ListBox()->OnDrawItem = [this](TCanvas* C, int Index, int, int, const TRect& R, TOwnerDrawState) {
        if (Index >= 0 && Index < static_cast<int>(FItemsEx.size()))
            DrawItem(C, Index, R, FItemsEx[Index].Indent);
    };
    FVolumes = std::make_unique<TShellVolumeFollower>(
        [this](const std::vector<TVolume>& Gone) { VolumesChanged(Gone); }, [this] { PlacesChanged(); });
    // An entry's caption says whether its mount answers.
    FMountListener = TMountAnswers::Instance().Listen([this](const std::string&) { RefreshCaptions(); });
}

TlxCustomShellComboBox::~TlxCustomShellComboBox() {
    // The root reading is dropped first, before the listeners and draw handlers that capture this
    // are taken down.
    FRootReading.reset();
    TMountAnswers::Instance().Unlisten(FMountListener);
    OnComboBoxDrawItem = nullptr;
    if (ListBox()) ListBox()->OnDrawItem = nullptr;
}

// ---- entries

void TlxCustomShellComboBox::CopyCaptions() {
    TStrings* items = Items();
    // Batches the refill so the strings are rebuilt once, not once per entry.
    items->BeginUpdate();
    items->Clear();
    for (const TlxItemEx& item : FItemsEx)
        items->Add(item.Caption);
    items->EndUpdate();
}

void TlxCustomShellComboBox::ClearItems() {
    FItemsEx.clear();
    CopyCaptions();
}

void TlxCustomShellComboBox::RebuildItems() {
    // Skipped while loading; Loaded rebuilds once the properties are all set.
    if (ComponentState().Contains(csLoading)) return;
    TShellUpdating rebuilding(FRebuilding);
    FItemsEx.clear();
    std::optional<EInvalidPath> error;
    // The root is resolved when it is set, not at each step of the path.
    if (!FRootFolder || FResolvedRoot != FRoot) {
        ForgetRootChildren();
        const std::string asked = FRoot;
        // A root read past the slice has its children join the entries when read.
        const std::optional<TShellItem> root = LookAtRoot(
            FRootLook, asked, [this, asked, before = FOldRoot, shown = FRootFolder](const TShellItem& Taken) {
                RootRefused(asked, before, shown, Taken);
            });
        if (root) {
            FRootFolder = root;
        } else {
            // The previous root stays.
            error = NoFolderError(asked);
            FRoot = FOldRoot;
            if (!FRootFolder) FRootFolder = ShellNamespace().PlacesItem();
        }
        FResolvedRoot = FRoot;
    }
    FItemsEx.push_back(
        {ShellCaption(*FRootFolder, SkinData()), *FRootFolder, 0, TShellImageList::IndexOf(*FRootFolder)});
    InitItems();
    CopyCaptions();
    if (error) throw *error;
}

void TlxCustomShellComboBox::InitItems() {
    AddChildItems(0, *FRootFolder);
    // Under the desktop root the computer's entry is opened too, so its drives are listed.
    if (FRoot == "rfDesktop") {
        const int computer = IndexOfID(ShellNamespace().ComputerItem());
        if (computer >= 0) AddChildItems(computer, FItemsEx[computer].Data);
    }
}

void TlxCustomShellComboBox::AddChildItems(int AIndex, const TShellItem& AFolder) {
    const int indent = FItemsEx[AIndex].Indent + 1;
    int at = AIndex + 1;
    if (!AFolder.IsVirtual()) {
        // Null while the reading is still running past the slice; RootRead rebuilds the entries
        // when it ends.
        if (const std::vector<TShellItem>* children = RootChildren(AFolder))
            for (const TShellItem& item : *children)
                InsertFolderItem(at++, item, indent);
        return;
    }
    // Places and the computer: the namespace's own.
    TShellListing listing = ListFolder(ShellNamespace(), AFolder, FObjectTypes);
    for (const TShellItem& item : listing.Items)
        InsertFolderItem(at++, item, indent);
}

const std::vector<TShellItem>* TlxCustomShellComboBox::RootChildren(const TShellItem& ARoot) {
    if (FRootChildren) return &*FRootChildren;
    if (!FRootReading) {
        TShellFolderReading::TOrder order;
        // Started only once per root: the first callback swaps each batch of read items into
        // FRootRead, and the end callback hands FRootRead to RootRead.
        FRootReading = std::make_unique<TShellFolderReading>(
            ARoot.Path, FObjectTypes, std::move(order),
            [this](std::vector<TShellItem>& All) { FRootRead.swap(All); },
            [this](const TShellFolderReading::TEnd&) { RootRead(FRootRead); });
        FRootReading->Wait(TShellFolderReading::SliceMs);
    }
    return FRootChildren ? &*FRootChildren : nullptr;
}

void TlxCustomShellComboBox::RootRead(std::vector<TShellItem>& AChildren) {
    FRootChildren = std::move(AChildren);
    // The moved-from vector's contents are unspecified, so it is cleared for the next reading.
    AChildren.clear();
    // Read within the slice: the entries being built take them.
    if (FRebuilding || FItemsEx.empty()) return;
    const TShellItem shown = *FolderAt(ItemIndex() < 0 ? 0 : ItemIndex());
    TShellUpdating updating(FUpdating);
    SetPathFromID(shown);
}

void TlxCustomShellComboBox::ForgetRootChildren() {
    FRootReading.reset();
    FRootChildren.reset();
    FRootRead.clear();
}

void TlxCustomShellComboBox::InsertFolderItem(int Index, const TShellItem& Folder, int Indent) {
    FItemsEx.insert(FItemsEx.begin() + Index, TlxItemEx{ShellCaption(Folder, SkinData()), Folder, Indent,
                                                        TShellImageList::IndexOf(Folder)});
}

int TlxCustomShellComboBox::IndexOfID(const TShellItem& ID) const {
    // Searches from the end, so a folder listed twice resolves to its deepest entry; -1 when
    // absent.
    for (int i = static_cast<int>(FItemsEx.size()) - 1; i >= 0; --i)
        if (FItemsEx[i].Data == ID) return i;
    return -1;
}

const TShellItem* TlxCustomShellComboBox::FolderAt(int N) const {
    if (FItemsEx.empty() || N < 0) return nullptr;
    // An index past the end clamps to the last entry; null only for an empty list or a negative
    // index.
    return &FItemsEx[std::min<size_t>(N, FItemsEx.size() - 1)].Data;
}

void TlxCustomShellComboBox::SelectQuietly(int Index) {
    TShellUpdating updating(FUpdating);
    SetItemIndex(Index);
}

void TlxCustomShellComboBox::SetPathFromID(const TShellItem& ID) {
    RebuildItems();
    std::vector<TShellItem> ancestors = ShellNamespace().Ancestors(ID);
    int anchor = -1;
    size_t below = ancestors.size();
    // Walks the ancestors from the nearest one up until one is already an entry. For example, with
    // ancestors [/, /home, /home/u] and /home an entry at 2, /home/u is inserted at 3 with /home's
    // indent plus one, and ID goes at 4.
    for (size_t k = ancestors.size(); anchor < 0 && k-- > 0;)
        if ((anchor = IndexOfID(ancestors[k])) >= 0) below = k + 1;
    // No ancestor is among the entries: the root is selected instead.
    if (anchor < 0) {
        CopyCaptions();
        SelectQuietly(0);
        return;
    }
    // Each link of the chain one step deeper than the one above it.
    int i = anchor;
    int indent = FItemsEx[anchor].Indent;
    for (size_t k = below; k < ancestors.size(); ++k)
        InsertFolderItem(++i, ancestors[k], ++indent);
    int target = IndexOfID(ID);
    if (target < 0) {
        InsertFolderItem(++i, ID, ++indent);
        target = i;
    }
    // The inserts changed FItemsEx after RebuildItems had copied the captions, so they are copied
    // again.
    CopyCaptions();
    SelectQuietly(target);
}

void TlxCustomShellComboBox::VolumesChanged(const std::vector<TVolume>& Gone) {
    // Cached children are dropped even while updating, since a volume that came or went changes
    // the root's listing.
    ForgetRootChildren();
    if (FUpdating || FItemsEx.empty()) return;
    const TShellItem shown = *FolderAt(ItemIndex() < 0 ? 0 : ItemIndex());
    TShellUpdating updating(FUpdating);
    SetPathFromID(ShellFolderAfterVolumeChange(shown, Gone));
}

void TlxCustomShellComboBox::RootRefused(const std::string& Asked, const std::string& Before,
                                         const std::optional<TShellItem>& Shown, const TShellItem& Taken) {
    // Keeps this alive through RootChanged, whose linked views may free the control.
    TKeepAlive alive(this);
    // Unless the user went elsewhere meanwhile, the old root comes back.
    if (SameShellRoot(FRoot, Asked) && FRootFolder && *FRootFolder == Taken) {
        FRoot = Before;
        FRootFolder = Shown ? *Shown : ShellNamespace().RootAsNamed(Before);
        FResolvedRoot = FRoot;
        ForgetRootChildren();
        RootChanged();
        // The control was freed during RootChanged: nothing more may touch it.
        if (FreePending()) return;
    }
    ReportShellError(this, SkinData(), ShellErrorText(NoFolderError(Asked), SkinData()));
}

void TlxCustomShellComboBox::PlacesChanged() {
    if (FUpdating || FItemsEx.empty()) return;
    // A root naming a user's folder (documents, desktop) may name another now.
    if (FRootFolder && !(ShellNamespace().RootAsNamed(FRoot) == *FRootFolder)) {
        // Clearing the resolved name makes RebuildItems look the root up again.
        FResolvedRoot.clear();
        RootChanged();
        return;
    }
    const TShellItem shown = *FolderAt(ItemIndex() < 0 ? 0 : ItemIndex());
    TShellUpdating updating(FUpdating);
    SetPathFromID(shown);
}

void TlxCustomShellComboBox::SyncPathFromID(const TShellItem& ID) {
    if (FUpdating) return;
    // FolderAt yields null for no selection, so the equality check runs only on a real entry.
    if (const TShellItem* shown = FolderAt(ItemIndex()); shown && ItemIndex() >= 0 && *shown == ID) return;
    TShellUpdating updating(FUpdating);
    SetPathFromID(ID);
}

std::string TlxCustomShellComboBox::Path() const {
    if (ItemIndex() < 0) return {};
    const TShellItem* item = FolderAt(ItemIndex());
    // Virtual folders have no file path, so their display name stands in.
    return item->IsVirtual() ? item->DisplayName : item->Path;
}

void TlxCustomShellComboBox::SetPath(const std::string& Value) {
    // Within the slice a path that names no folder raises here; past it the
    // answer is told when it comes.
    std::optional<TShellItem> folder;
    TKeepAlive alive(this);
    // Answered within the slice, folder is filled here and a missing folder throws; past it, the
    // lambda tells the answer when it comes, and an error is only reported.
    const bool answered = AnswerWithinSlice(
        [&](TShellFolderLook::TThenPath Then) { return FLook.AskPath(Value, std::move(Then)); }, folder,
        [this, Value](const std::optional<TShellItem>& Folder) {
            TKeepAlive alive(this);
            if (!Folder)
                ReportShellError(this, SkinData(), ShellErrorText(NoFolderError(Value), SkinData()));
            else
                SetPathFromID(*Folder);
        });
    if (!answered) return;
    if (!folder) throw NoFolderError(Value);
    SetPathFromID(*folder);
}

// ---- the user's choice

void TlxCustomShellComboBox::Change() {
    TlxSkinCustomComboBox::Change();
    const int index = ItemIndex();
    // Skips the control's own quiet selections and the moves made while the list is open, acting
    // only on a choice made.
    if (FUpdating || index < 0 || IsPopupVisible()) return;
    TKeepAlive alive(this);
    // A copy: SetPathFromID rebuilds FItemsEx, which would leave a pointer into it dangling.
    const TShellItem chosen = *FolderAt(index);
    TShellUpdating updating(FUpdating);
    SetPathFromID(chosen);
    if (FTreeView) FTreeView->SetPathFromID(chosen);
    // The tree view's handlers may free this control before the list view is told.
    if (FreePending()) return;
    if (FListView) FListView->SyncPathFromID(chosen);
}

// ---- root and links

void TlxCustomShellComboBox::SetRoot(const std::string& Value) {
    if (SameShellRoot(Value, FRoot)) return;
    // Kept so a root that fails to resolve can fall back to the previous one.
    FOldRoot = FRoot;
    FRoot = Value;
    RootChanged();
}

void TlxCustomShellComboBox::SetObjectTypes(TShellObjectTypes Value) {
    FObjectTypes = Value;
    // The children listed depend on the object types, so the cache is read again.
    ForgetRootChildren();
    RootChanged();
}

void TlxCustomShellComboBox::RootChanged() {
    TShellUpdating updating(FUpdating);
    RebuildItems();
    SelectQuietly(FItemsEx.empty() ? -1 : 0);
    if (FTreeView) FTreeView->SetRoot(FRoot);
    if (FListView) FListView->SetRoot(FRoot);
}

void TlxCustomShellComboBox::SetShellTreeView(TlxCustomShellTreeView* Value) {
    LinkShellView(this, FTreeView, Value, &TlxCustomShellTreeView::ShellComboBox,
                  &TlxCustomShellTreeView::SetShellComboBox);
}

void TlxCustomShellComboBox::SetShellListView(TlxCustomShellListView* Value) {
    LinkShellView(this, FListView, Value, &TlxCustomShellListView::ShellComboBox,
                  &TlxCustomShellListView::SetShellComboBox);
}

// ---- window

void TlxCustomShellComboBox::Loaded() {
    TlxSkinCustomComboBox::Loaded();
    RebuildItems();
    SelectQuietly(FItemsEx.empty() ? -1 : 0);
}

void TlxCustomShellComboBox::CreateWnd() {
    TlxSkinCustomComboBox::CreateWnd();
    // A window recreated on existing entries keeps them and the selection.
    if (!FItemsEx.empty()) return;
    RebuildItems();
    SelectQuietly(FItemsEx.empty() ? -1 : 0);
}

// ---- painting

void TlxCustomShellComboBox::ChangeSkinData() {
    TlxSkinCustomComboBox::ChangeSkinData();
    RefreshCaptions();
}

void TlxCustomShellComboBox::RefreshCaptions() {
    TStrings* items = Items();
    bool renamed = false;
    for (int i = 0; i < static_cast<int>(FItemsEx.size()) && i < items->Count(); ++i) {
        std::string caption = ShellCaption(FItemsEx[i].Data, SkinData());
        // Only changed captions are written, so an unchanged list is not redrawn.
        if (caption == FItemsEx[i].Caption) continue;
        items->Put(i, caption);
        FItemsEx[i].Caption = std::move(caption);
        renamed = true;
    }
    // Re-applies the selection quietly so the text shown for it follows the renamed entry.
    if (renamed && ItemIndex() >= 0) SelectQuietly(ItemIndex());
}

void TlxCustomShellComboBox::DrawItem(TCanvas* C, int Index, const TRect& TxtRect, int Indent) {
    if (Index < 0 || Index >= static_cast<int>(FItemsEx.size())) return;
    const TlxItemEx& item = FItemsEx[Index];
    // Each level moves right by half an icon's width; with a 16-pixel icon, indent 2 starts 16
    // pixels in.
    const int left = TxtRect.Left + Indent * FImageWidth / 2;
    const int iconTop = TxtRect.Top + (TxtRect.Height() - FImageHeight) / 2;
    FImages->Draw(C, left, iconTop, item.ImageIndex);
    C->Brush()->SetStyle(bsClear);
    // Centres the text on the rectangle's middle, using the height of "Wg" as the line height.
    const int textTop = TxtRect.Top + TxtRect.Height() / 2 - C->TextHeight("Wg") / 2;
    C->TextOut(left + FImageWidth + 4, textTop, item.Caption);
}
