/*
 * Shows the contents of one shell folder in an owner-data list: FFolders holds the rows, and
 * OwnerDataFetch turns row N into a caption, an icon and detail columns when asked. A file-system
 * folder is read by a TShellFolderReading, which either delivers whole sorted lists to
 * TakeReadList or batches to AddReadItems; places and the computer are listed at once from the
 * namespace. Navigation through SetPath, ShowFolder, EnterFolder and Refresh first asks whether
 * the target still answers and waits up to a slice. Past the slice it shows a looking note and
 * finishes in a callback that ends in GoTo. UpdateContents runs under FUpdating, syncs the linked
 * tree and combo box, then repopulates; an in-place refresh keeps the old rows until the new list
 * is as long.
 */
#include "skin/dialogs/shell/TlxCustomShellListView.h"

#include "platform/base/Strings.h"
#include "platform/base/SysUtils.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/dialogs/filectrl/FileMasks.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ReleaseShellItems.h"
#include "skin/dialogs/shell/ShellCommands.h"
#include "skin/dialogs/shell/ShellDetails.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/ShellFileOps.h"
#include "skin/dialogs/shell/ShellNoteLine.h"
#include "skin/dialogs/shell/ShellSort.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellTrash.h"
#include "skin/dialogs/shell/ShellViewChanges.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/ShellViewMenu.h"
#include "skin/dialogs/shell/TMountAnswers.h"
#include "skin/dialogs/shell/TShellFolderReading.h"
#include "skin/dialogs/shell/TShellImageList.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TShellMimeTypes.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/engine/ResourceStrData.h"

#include <algorithm>
#include <climits>
#include <utility>

TlxCustomShellListView::TlxCustomShellListView(TComponent* AOwner) : TlxSkinCustomListView(AOwner) {
    // Rows are not stored in the control: Items()->SetCount says how many there are and
    // OwnerDataFetch supplies each one from FFolders.
    SetOwnerData(true);
    SetHideSelection(false);
    // One image list per icon size, 16 and 32 pixels; OwnerDataFetch sets a single index from
    // TShellImageList::IndexOf that serves both.
    FSmallImages = new TShellImageList(this, 16);
    FLargeImages = new TShellImageList(this, 32);
    SetSmallImages(FSmallImages);
    SetLargeImages(FLargeImages);
    FEditor = new TShellLabelEditor(this);
    FContextMenu = new TlxSkinPopupMenu(this);
    // The shell commands' refresh entry calls this list's own Refresh.
    AddShellViewMenuItems(FContextMenu, this, &TlxCustomShellListView::Refresh);
    AddListViewMenuItems(
        FContextMenu,
        [this](TViewStyle Style) {
            // A view-style handler may free the control; TKeepAlive keeps it valid here, and
            // FreePending then says whether OnViewStyleChanged may still be called.
            TKeepAlive alive(this);
            SetViewStyle(Style);
            if (!FreePending() && OnViewStyleChanged) OnViewStyleChanged(this);
        },
        [this](int Column) { SortBy(Column); });
    // Mount and unmount events call VolumesChanged with the volumes gone; changes of the places
    // call PlacesChanged.
    FVolumes = std::make_unique<TShellVolumeFollower>(
        [this](const std::vector<TVolume>& Gone) { VolumesChanged(Gone); }, [this] { PlacesChanged(); });
    // A row's caption says whether its mount answers: it is drawn anew.
    FMountListener = TMountAnswers::Instance().Listen([this](const std::string& MountPoint) {
        Invalidate();
        // A folder a silence cut, or a link whose target did not answer when
        // listed, is read again once a mount answers: it may be that one
        // (a folder still silent ends at once, keeping the rows it shows).
        if (FReadState != TReadState::rsReading && TMountAnswers::Instance().Answering(MountPoint) &&
            (FReadState == TReadState::rsNotAnswering ||
             std::any_of(FFolders.begin(), FFolders.end(),
                         [](const TShellItem& I) { return I.LinkUnreached(); })))
            Refresh();
    });
    // Changed MIME types can change type names, and so the order of a list sorted by type;
    // TypesChanged sorts again.
    FTypes = std::make_unique<TShellMimeFollower>([this] { TypesChanged(); });
}

// FAlive is shared with callbacks queued on the main thread (see ReadEnded); clearing it first
// makes them return without touching this object.
TlxCustomShellListView::~TlxCustomShellListView() {
    *FAlive = false;
    // The reading goes before FFolders is released, since its callbacks write to FFolders and to
    // the item count.
    FReading.reset();
    ReleaseShellItems(FFolders);
    TMountAnswers::Instance().Unlisten(FMountListener);
    FWatch.Release();
}

// ---- root, path and contents

void TlxCustomShellListView::SetRoot(const std::string& Value) {
    // Equal roots do nothing, so no reread and no link sync happen.
    if (SameShellRoot(Value, FRoot)) return;
    // FOldRoot lets LoadRoot and a late refusal put the previous root back.
    FOldRoot = FRoot;
    FRoot = Value;
    LoadRoot();
    // FSettingRoot makes SyncLinkedViews hand the root name, not the folder, to the tree; when the
    // root names no folder, LoadRoot throws before this and the contents stay as they were.
    FSettingRoot = true;
    UpdateContents();
}

void TlxCustomShellListView::LoadRoot() {
    // While the form loads nothing is looked at; CreateWnd loads the root once the window exists.
    if (ComponentState().Contains(csLoading)) return;
    const std::string asked = FRoot;
    // A root read past the slice has its reading line say so.
    const std::optional<TShellItem> root =
        LookAtViewRoot(FRootLook, asked, FOldRoot, FRootFolder,
                       [this](const TShellRootRefusal& Refusal) { RootRefused(Refusal); });
    // A root answered within the slice that names no folder reverts FRoot and raises, so the
    // caller sees the error.
    if (!root) {
        FRoot = FOldRoot;
        throw NoFolderError(asked);
    }
    FRootFolder = root;
    // FRootItem remembers the folder the root resolved to; PlacesChanged compares it with the
    // shown folder to tell whether the user moved away.
    FRootItem = FRootFolder;
}

void TlxCustomShellListView::RootRefused(const TShellRootRefusal& Refusal) {
    TKeepAlive alive(this);
    // When TakeBackRoot restores the previous root, the list shows it again before the error is
    // reported; if a handler freed the list meanwhile, nothing more runs.
    if (TakeBackRoot(Refusal, FRoot, FRootFolder)) {
        FRootItem = FRootFolder;
        FSettingRoot = true;
        UpdateContents();
        if (FreePending()) return;
    }
    ReportShellError(this, SkinData(), ShellErrorText(NoFolderError(Refusal.Asked), SkinData()));
}

std::string TlxCustomShellListView::Path() const {
    if (!FRootFolder) return {};
    // Virtual folders such as places and the computer have no file path, so their display name
    // stands for the path.
    return FRootFolder->IsVirtual() ? FRootFolder->DisplayName : FRootFolder->Path;
}

void TlxCustomShellListView::SetPath(const std::string& Value) {
    // While UpdateContents syncs the linked views, their calls back into this list are ignored.
    if (FUpdating) return;
    // A pending look from EnterFolder is dropped, so it cannot move the list after this path is
    // set.
    FLook.Cancel();
    // Within the slice a path that names no folder raises here; past it the
    // reading line says the list still looks, and the answer is told.
    std::optional<TShellItem> folder;
    TKeepAlive alive(this);
    const bool answered =
        AskPathWithinSlice(FGoing, Value, folder, [this, Value](const std::optional<TShellItem>& Folder) {
            TKeepAlive alive(this);
            // The note is restored only while it still shows the looking text, so a note set
            // meanwhile by a reading stays.
            if (FReadNote == ShellText(SkinData(), "MSG_LOOKING")) {
                FReadNote = ReadStateText();
                Invalidate();
            }
            if (!Folder)
                ReportShellError(this, SkinData(), ShellErrorText(NoFolderError(Value), SkinData()));
            else
                GoTo(*Folder, true);
        });
    // Answered within the slice: folder is set when the path names one, otherwise the error goes
    // to the caller as an exception.
    if (answered) {
        if (!folder) throw NoFolderError(Value);
        GoTo(*folder, true);
        return;
    }
    if (FreePending()) return;
    // Still asking: the note line shows the looking text until the callback runs.
    FReadNote = ShellText(SkinData(), "MSG_LOOKING");
    Invalidate();
}

void TlxCustomShellListView::SetPathFromID(const TShellItem& ID) {
    ShowFolder(ID, true);
}

void TlxCustomShellListView::ShowFolder(const TShellItem& ID, bool Entering) {
    if (FUpdating) return;
    // The latest place asked for wins over a folder still looked at.
    FLook.Cancel();
    // A folder gone since it was seen (a history entry, a linked view's) is
    // replaced by its nearest existing ancestor.
    TKeepAlive alive(this);
    // Ask returns true when the folder, or the ancestor standing in for it, is known within the
    // slice; in that case nothing more is shown here.
    const bool answered = FGoing.Ask(ID, [this, Entering](const TShellItem& Folder, bool) {
        TKeepAlive alive(this);
        if (FReadNote == ShellText(SkinData(), "MSG_LOOKING")) {
            FReadNote = ReadStateText();
            Invalidate();
        }
        GoTo(Folder, Entering);
    });
    if (answered || FreePending()) return;
    FReadNote = ShellText(SkinData(), "MSG_LOOKING");
    Invalidate();
}

void TlxCustomShellListView::GoTo(const TShellItem& folder, bool Entering) {
    // Showing the folder already shown does nothing, which also stops linked views from echoing a
    // move back and forth.
    if (FUpdating || (FRootFolder && *FRootFolder == folder)) return;
    TKeepAlive alive(this);
    FRootFolder = folder;
    // A path change, not a root change: SyncLinkedViews passes this folder to the tree and the
    // combo box.
    FSettingRoot = false;
    UpdateContents();
    // A folder entered is seen from its beginning; one read again stays
    // where the user had scrolled.
    if (Entering) Scroll(INT_MIN / 2, INT_MIN / 2); // any style: back to the first row and column
    if (!FreePending() && OnPathChanged) OnPathChanged(this);
}

void TlxCustomShellListView::SyncPathFromID(const TShellItem& ID) {
    if (FUpdating) return;
    // Moves only when ID differs from the shown folder, so a linked view echoing this list's own
    // path causes no reread.
    if (!FRootFolder || !(*FRootFolder == ID)) SetPathFromID(ID);
}

void TlxCustomShellListView::UpdateContents() {
    if (FUpdating) return;
    // FUpdating stays set until this scope ends; meanwhile SetPath, ShowFolder, GoTo and
    // UpdateContents itself return at once, so the linked views syncing back cannot re-enter.
    TShellUpdating updating(FUpdating);
    SyncLinkedViews();
    Populate();
    // Columns depend on the folder's kind (four for a directory, one otherwise), so in report
    // style they are rebuilt after each move.
    if (ViewStyle() == vsReport) BuildColumns();
    // The automatic-refresh watch follows the folder now shown.
    RetargetNotifier();
}

void TlxCustomShellListView::SyncLinkedViews() {
    // Only one of the two is passed on: the root name after SetRoot, otherwise the shown folder.
    if (FSettingRoot) {
        if (FTreeView) FTreeView->SetRoot(FRoot);
    } else if (FRootFolder) {
        if (FTreeView) FTreeView->SetPathFromID(*FRootFolder);
        if (FComboBox) FComboBox->SyncPathFromID(*FRootFolder);
    }
    // Cleared after each sync, so the next UpdateContents (from GoTo, say) is treated as a path
    // change.
    FSettingRoot = false;
}

void TlxCustomShellListView::ClearFolders() {
    // While the control is being destroyed its items are not touched; only the shell items are
    // released.
    if (!ComponentState().Contains(csDestroying)) Items()->SetCount(0);
    ReleaseShellItems(FFolders);
}

namespace {

// The mask is split at ';' or '|' and each token is trimmed of spaces. "*" matches everything;
// other tokens count only when they contain a dot. For example, "*.txt; *.md" gives "*.txt" and
// "*.md", while "readme" never matches. An empty mask yields one empty token and matches nothing,
// and callers keep folders regardless.
bool MatchesListMaskOf(const std::string& Mask, const TShellItem& Item) {
    const std::string name = Item.Name();
    size_t start = 0;
    // The <= lets an empty token after the last separator be seen, and makes the loop run once for
    // an empty mask.
    while (start <= Mask.size()) {
        size_t end = Mask.find_first_of(";|", start);
        if (end == std::string::npos) end = Mask.size();
        std::string_view token = std::string_view(Mask).substr(start, end - start);
        while (!token.empty() && token.front() == ' ')
            token.remove_prefix(1);
        while (!token.empty() && token.back() == ' ')
            token.remove_suffix(1);
        if (token == "*" || (token.find('.') != std::string_view::npos && MatchesMask(name, token)))
            return true;
        // Steps past the separator; when end was the mask's end this goes beyond Mask.size() and
        // ends the loop.
        start = end + 1;
    }
    return false;
}

} // namespace

bool TlxCustomShellListView::MatchesListMask(const TShellItem& Item) const {
    return MatchesListMaskOf(FMask, Item);
}

void TlxCustomShellListView::Populate() {
    // During loading, before the window exists, nothing is listed; Loaded calls Populate again.
    if (ComponentState().Contains(csLoading) && !HandleAllocated()) return;
    // Whatever the folder read before still finds is not wanted.
    FReading.reset();
    // A refresh requested by Refresh is taken once; FRefreshNext is empty afterwards, so any later
    // Populate reads normally.
    FRefresh = std::exchange(FRefreshNext, std::nullopt);
    // Only a directory can be read again in place; anything else is listed anew.
    if (FRefresh && !(FRootFolder && FRootFolder->Kind == ikDirectory)) FRefresh.reset();
    Items()->BeginUpdate();
    // An in-place refresh keeps the rows shown; otherwise they are cleared before reading.
    if (!FRefresh) ClearFolders();
    if (FRootFolder && FRootFolder->Kind == ikDirectory) {
        // A folder read within the slice shows at once, where the user was.
        ReadFolder();
        // The reading reports its own state through ReadEnded, so rsRead is not set on this path.
        Items()->EndUpdate();
        return;
    }
    if (FRootFolder) {
        // Places and the computer: the namespace's own, in its own order.
        TShellListing listing = ListFolder(ShellNamespace(), *FRootFolder, FObjectTypes);
        for (TShellItem& item : listing.Items) {
            // Folders are always listed, files only when the mask matches, and OnAddFolder may
            // overturn either decision.
            bool canAdd = item.IsFolder() || MatchesListMask(item);
            if (OnAddFolder) OnAddFolder(this, item, canAdd);
            if (canAdd) FFolders.push_back(std::move(item));
        }
    }
    // The namespace listing is complete here, so the count is final and the state becomes read at
    // once.
    Items()->SetCount(static_cast<int>(FFolders.size()));
    Items()->EndUpdate();
    ReadStateChanged(TReadState::rsRead);
}

void TlxCustomShellListView::ReadFolder() {
    // Set quietly; ReadStateChanged announces it only if the reading outlasts the slice.
    FReadState = TReadState::rsReading;
    // FSortColumn 0 to 3 maps to name, size, type and modified; any other value sorts by name,
    // ascending.
    static constexpr TShellSortColumn columns[] = {scName, scSize, scType, scModified};
    const bool byColumn = FSortColumn >= 0 && FSortColumn <= 3;
    const TShellSortColumn column = byColumn ? columns[FSortColumn] : scName;
    // The order kept on the reading's thread is used only without an OnAddFolder handler and not
    // for type order; those cases take the batched path, where AddReadItems runs the handler and
    // merges with the MIME database and the skin texts.
    if (FSorted && !OnAddFolder && column != scType) {
        // Sorted on the reading's thread: each step costs the window the same
        // however large the folder.
        TShellFolderReading::TOrder order;
        order.Column = column;
        order.Descending = byColumn && FSortDirection;
        // The mask is copied into the filter, so changing the mask while reading does not affect
        // this reading.
        order.Keep = [Mask = FMask](const TShellItem& I) {
            return I.IsFolder() || MatchesListMaskOf(Mask, I);
        };
        // Counted lets the note line show the growing count while the sorted list has not been
        // delivered yet.
        order.Counted = [this] { ReadCounted(); };
        FReading = std::make_unique<TShellFolderReading>(
            FRootFolder->Path, FObjectTypes, std::move(order),
            [this](std::vector<TShellItem>& All) { TakeReadList(All); },
            [this](const TShellFolderReading::TEnd& End) { ReadEnded(End); },
            [this] {
                // The last callback empties the rows being gathered: a refresh's pending rows
                // while the old ones still show, otherwise the shown rows themselves.
                if (FRefresh && !FRefresh->Swapped) return FRefresh->Rows.clear();
                FFolders.clear();
                Items()->SetCount(0);
            });
    } else
        FReading = std::make_unique<TShellFolderReading>(
            FRootFolder->Path, FObjectTypes, [this](std::vector<TShellItem>& Items) { AddReadItems(Items); },
            [this](const TShellFolderReading::TEnd& End) { ReadEnded(End); }, ShellBatchSize,
            [this] {
                if (FRefresh && !FRefresh->Swapped) return FRefresh->Rows.clear();
                FFolders.clear();
                Items()->SetCount(0);
            });
    // A folder that lists within the slice shows whole, at once; a longer
    // one shows what came and fills in.
    TKeepAlive alive(this);
    // Wait returns true when the reading finished within SliceMs; otherwise the state is announced
    // as reading and rows keep arriving through the callbacks.
    if (!FReading->Wait(TShellFolderReading::SliceMs) && !FreePending())
        ReadStateChanged(TReadState::rsReading);
}

void TlxCustomShellListView::AddReadItems(std::vector<TShellItem>& Found) {
    // Each batch is filtered like a namespace listing: folders always, files by mask, with
    // OnAddFolder having the last word.
    std::vector<TShellItem> added;
    added.reserve(Found.size());
    for (TShellItem& item : Found) {
        bool canAdd = item.IsFolder() || MatchesListMask(item);
        if (OnAddFolder) OnAddFolder(this, item, canAdd);
        if (canAdd) added.push_back(std::move(item));
    }
    if (added.empty()) return;
    static constexpr TShellSortColumn columns[] = {scName, scSize, scType, scModified};
    auto merge = [&](std::vector<TShellItem>& Into) {
        // A sorted list merges the batch into its order; an unsorted one appends it in the order
        // read.
        if (FSorted) {
            const bool byColumn = FSortColumn >= 0 && FSortColumn <= 3;
            MergeShellItems(Into, added, byColumn ? columns[FSortColumn] : scName, byColumn && FSortDirection,
                            &ShellMimeDatabase(), SkinData());
        } else {
            Into.insert(Into.end(), std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
        }
    };
    if (FRefresh && !FRefresh->Swapped) {
        // Read again in place: the rows shown stay until these are as many.
        merge(FRefresh->Rows);
        // Example: with 200 rows shown, the batches gather in Rows, and once they reach 200
        // TakeRefreshed swaps them in, so the list never shrinks in mid-reading.
        if (FRefresh->Rows.size() >= FFolders.size()) TakeRefreshed(FRefresh->Rows);
        if (FReadState == TReadState::rsReading) FReadNote = NoteText();
        Invalidate();
        return;
    }
    // Rows go in at their places: the selected ones are found again by
    // what they show.
    const bool anySelected = ItemIndex() >= 0;
    const std::vector<TShellItem> selected = anySelected ? SelectedItems() : std::vector<TShellItem>();
    merge(FFolders);
    Items()->BeginUpdate();
    Items()->SetCount(static_cast<int>(FFolders.size()));
    if (anySelected) {
        TShellUpdating reselecting(FReselecting);
        ClearSelection();
        // Keep is true: an arriving batch does not scroll the view to the selection.
        SelectItems(selected, -1, true);
    }
    Items()->EndUpdate();
    if (FReadState == TReadState::rsReading) FReadNote = NoteText();
    Invalidate();
}

// Called with the whole sorted list so far each time the threaded reading delivers; it replaces
// the rows rather than merging.
void TlxCustomShellListView::TakeReadList(std::vector<TShellItem>& All) {
    if (FRefresh && !FRefresh->Swapped) {
        // Read again in place: the rows shown stay until the new list is
        // as long; the latest is kept for the end.
        FRefresh->Rows.swap(All);
        if (FRefresh->Rows.size() >= FFolders.size()) TakeRefreshed(FRefresh->Rows);
        if (FReadState == TReadState::rsReading) FReadNote = NoteText();
        Invalidate();
        return;
    }
    const bool anySelected = ItemIndex() >= 0;
    const std::vector<TShellItem> selected = anySelected ? SelectedItems() : std::vector<TShellItem>();
    FFolders.swap(All);
    Items()->BeginUpdate();
    Items()->SetCount(static_cast<int>(FFolders.size()));
    if (anySelected) {
        TShellUpdating reselecting(FReselecting);
        ClearSelection();
        // Without Keep, the first selected row found again is scrolled into view.
        SelectItems(selected, -1);
    }
    Items()->EndUpdate();
    if (FReadState == TReadState::rsReading) FReadNote = NoteText();
    Invalidate();
}

void TlxCustomShellListView::ReadCounted() {
    if (FReadState != TReadState::rsReading) return;
    FReadNote = NoteText();
    Invalidate();
}

void TlxCustomShellListView::TakeRefreshed(std::vector<TShellItem>& Rows) {
    // What is selected now, the user's choice during the reading included.
    const int index = ItemIndex();
    const std::vector<TShellItem> selected = SelectedItems();
    // From now on, batches and lists go straight to FFolders.
    FRefresh->Swapped = true;
    FFolders.swap(Rows);
    // After the swap Rows holds the old rows, which are released here.
    ReleaseShellItems(Rows);
    TShellUpdating reselecting(FReselecting);
    Items()->BeginUpdate();
    ClearSelection();
    Items()->SetCount(static_cast<int>(FFolders.size()));
    SelectItems(selected, index, true);
    Items()->EndUpdate();
    Invalidate();
}

void TlxCustomShellListView::ReadEnded(const TShellFolderReading::TEnd& End) {
    // Whether this reading was an in-place refresh, noted before FRefresh is reset.
    const bool again = FRefresh.has_value();
    // Read again but cut short by a silence: the rows shown, more of them,
    // stay.
    if (FRefresh && !FRefresh->Swapped && End.Answered) TakeRefreshed(FRefresh->Rows);
    FRefresh.reset();
    ReadStateChanged(End.Answered ? TReadState::rsRead : TReadState::rsNotAnswering);
    // A folder read again that could not be read may have gone: the list
    // goes to its nearest existing ancestor, once the reading has let go.
    if (again && End.Answered && !End.Error.empty())
        QueueInMainThread([this, alive = FAlive] {
            if (!*alive || !FRootFolder || FReadState == TReadState::rsReading) return;
            ShowFolder(*FRootFolder, true);
        });
}

// Every state change renews the note, repaints and tells OnReadStateChanged.
void TlxCustomShellListView::ReadStateChanged(TReadState State) {
    FReadState = State;
    FReadNote = NoteText();
    Invalidate();
    if (OnReadStateChanged) OnReadStateChanged(this);
}

std::string TlxCustomShellListView::ReadStateText() const {
    switch (FReadState) {
    case TReadState::rsRead:
        break;
    case TReadState::rsReading:
        return FillShellText(ShellText(SkinData(), "MSG_READING"),
                             {std::to_string(FReading ? FReading->Count() : 0)});
    case TReadState::rsNotAnswering:
        return ShellText(SkinData(), "MSG_FOLDERNOTANSWERING");
    }
    return {};
}

std::string TlxCustomShellListView::NoteText() const {
    // A rename, new folder or trash still being asked takes precedence over the reading's note.
    return Changing() ? ShellText(SkinData(), "MSG_LOOKING") : ReadStateText();
}

void TlxCustomShellListView::Paint() {
    TlxSkinCustomListView::Paint();
    // The note is drawn over the list's own painting, only when it is non-empty.
    if (!FReadNote.empty()) DrawShellNoteLine(*Canvas(), *Font(), ClientWidth(), ClientHeight(), FReadNote);
}

void TlxCustomShellListView::SortFolders() {
    static constexpr TShellSortColumn columns[] = {scName, scSize, scType, scModified};
    // Outside 0 to 3 the rows keep their order.
    if (FSortColumn < 0 || FSortColumn > 3) return;
    SortShellItems(FFolders, columns[FSortColumn], FSortDirection, &ShellMimeDatabase(), SkinData());
}

void TlxCustomShellListView::TypesChanged() {
    // Only a list sorted by the type column (index 2) can change order when MIME types change; any
    // other list just repaints.
    if (FSorted && FSortColumn == 2) {
        // Rows still to be merged in (a refresh's) are sorted as those shown.
        if (FRefresh && !FRefresh->Swapped)
            SortShellItems(FRefresh->Rows, scType, FSortDirection, &ShellMimeDatabase(), SkinData());
        const std::vector<TShellItem> selected = SelectedItems();
        TShellUpdating reselecting(FReselecting);
        Items()->BeginUpdate();
        SortFolders();
        Items()->EndUpdate();
        SelectItems(selected, -1, true);
    }
    Invalidate();
}

void TlxCustomShellListView::ColClick(TListColumn* Column) {
    TKeepAlive alive(this);
    TlxSkinCustomListView::ColClick(Column);
    if (FreePending() || !Column) return;
    const int index = Column->Index();
    // With fewer than four columns, as for places and the computer, only the name column sorts.
    if (index != 0 && Columns()->Count() < 4) return;
    SortBy(index);
}

void TlxCustomShellListView::SortBy(int Column) {
    if (Column < 0 || Column > 3) return;
    const std::vector<TShellItem> selected = SelectedItems();
    FOldSortColumn = FSortColumn;
    FSortColumn = Column;
    // Clicking the same column again flips the direction; a new column starts ascending (false).
    FSortDirection = Column == FOldSortColumn ? !FSortDirection : false;
    TShellUpdating reselecting(FReselecting);
    Items()->BeginUpdate();
    SortFolders();
    Items()->EndUpdate();
    // Rows are found again by item, so the selection survives the reordering and is scrolled into
    // view.
    SelectItems(selected, -1);
    Invalidate();
}

void TlxCustomShellListView::Refresh() {
    if (!FRootFolder) return;
    TFileDoor& door = TFileDoor::Instance();
    // An in-place refresh needs a directory, no update running and its mount answering; otherwise
    // the folder is asked for again first.
    if (FRootFolder->Kind == ikDirectory && !FUpdating && door.Answering(door.MountOf(FRootFolder->Path))) {
        // Read again in place, asking nothing more of the folder first: the
        // rows shown stay until the new ones are as many, and a folder gone
        // meanwhile is left once its reading says so.
        TKeepAlive alive(this);
        // Populate takes FRefreshNext during UpdateContents; it is cleared afterwards in case
        // Populate returned early, as during loading without a window.
        FRefreshNext = TRefresh{};
        UpdateContents();
        FRefreshNext.reset();
        return;
    }
    const int index = ItemIndex();
    const std::vector<TShellItem> selected = SelectedItems();
    const TShellItem shown = *FRootFolder;
    TKeepAlive alive(this);
    // The callback acts only if the user is still on the same folder; if that folder is gone,
    // Folder is its nearest existing ancestor.
    FGoing.Ask(shown, [this, index, selected, shown](const TShellItem& Folder, bool) {
        TKeepAlive alive(this);
        if (FReadNote == ShellText(SkinData(), "MSG_LOOKING")) FReadNote = ReadStateText();
        // Read again where it was, or its nearest existing folder entered.
        if (!FRootFolder || !(*FRootFolder == shown)) return;
        const bool moved = !(Folder == shown);
        TShellUpdating reselecting(FReselecting);
        ClearSelection();
        // Clearing FRootFolder lets GoTo read even the same folder, which it would otherwise skip.
        FRootFolder.reset();
        // moved is true only when an ancestor replaced the folder, so only then does the view
        // scroll to the top.
        GoTo(Folder, moved);
        if (!FreePending()) SelectItems(selected, index);
    });
    // Open means the ask is still pending past the slice.
    if (FGoing.Open() && !FreePending()) {
        FReadNote = ShellText(SkinData(), "MSG_LOOKING");
        Invalidate();
    }
}

void TlxCustomShellListView::VolumesChanged(const std::vector<TVolume>& Gone) {
    if (!FRootFolder || FUpdating) return;
    // When the result equals the shown folder, that folder is read again; otherwise the list moves
    // to the result.
    const TShellItem folder = ShellFolderAfterVolumeChange(*FRootFolder, Gone);
    if (folder == *FRootFolder)
        Refresh();
    else
        SetPathFromID(folder);
}

void TlxCustomShellListView::PlacesChanged() {
    if (FUpdating || !FRootFolder) return;
    // A root naming a user's folder (documents, desktop) may name another
    // now: the list goes there unless the user went elsewhere.
    if (FRootItem && *FRootFolder == *FRootItem && !(ShellNamespace().RootAsNamed(FRoot) == *FRootItem)) {
        LoadRoot();
        FSettingRoot = true;
        UpdateContents();
        return;
    }
    // Apart from that, only a places listing changes.
    if (FRootFolder->Kind != ikPlaces) return;
    const std::vector<TShellItem> selected = SelectedItems();
    TKeepAlive alive(this);
    TShellUpdating reselecting(FReselecting);
    ClearSelection();
    {
        // Populate runs with FUpdating set, so the places are listed anew without syncing the
        // linked views, and path calls made meanwhile are ignored.
        TShellUpdating updating(FUpdating);
        Populate();
    }
    // Keep is true: the view does not scroll.
    if (!FreePending()) SelectItems(selected, -1, true);
}

void TlxCustomShellListView::Back() {
    if (!FRootFolder) return;
    // At the top of the namespace Up gives nothing and the list stays where it is.
    if (std::optional<TShellItem> up = ShellNamespace().Up(*FRootFolder)) SetPathFromID(*up);
}

// ---- selection

const TShellItem* TlxCustomShellListView::FolderAt(int N) const {
    // Any N outside the rows, -1 included, gives nullptr.
    return N >= 0 && N < static_cast<int>(FFolders.size()) ? &FFolders[N] : nullptr;
}

const TShellItem* TlxCustomShellListView::SelectedFolder() {
    return FolderAt(ItemIndex());
}

std::vector<TShellItem> TlxCustomShellListView::SelectedItems() {
    std::vector<TShellItem> items;
    // The items are copied, so they stay valid while FFolders is swapped or sorted.
    for (int i = 0; i < static_cast<int>(FFolders.size()); ++i)
        if (RowSelected(i)) items.push_back(FFolders[i]);
    return items;
}

void TlxCustomShellListView::SelectItems(const std::vector<TShellItem>& Wanted, int FallbackIndex,
                                         bool Keep) {
    bool any = false;
    // Matching is by item equality; the first match becomes ItemIndex and the others join the
    // selection.
    for (int i = 0; i < static_cast<int>(FFolders.size()); ++i)
        if (std::find(Wanted.begin(), Wanted.end(), FFolders[i]) != Wanted.end()) {
            if (!any)
                SetItemIndex(i);
            else
                Items()->Item(i)->SetSelected(true);
            any = true;
        }
    // When no item is found, the fallback index is used if it lies inside the rows.
    if (!any && FallbackIndex >= 0 && FallbackIndex < static_cast<int>(FFolders.size())) {
        SetItemIndex(FallbackIndex);
        any = true;
    }
    // Unless Keep is set, the focused row is scrolled into view.
    if (any && !Keep) Items()->Item(ItemIndex())->MakeVisible(false);
}

std::string TlxCustomShellListView::GetSelectedFile() {
    const TShellItem* item = SelectedFolder();
    // Empty when nothing is selected or the focused row is a folder.
    return item && !item->IsFolder() ? item->Path : std::string();
}

void TlxCustomShellListView::GetSelectedFiles(TStrings* AFiles) {
    AFiles->Clear();
    for (const TShellItem& item : SelectedItems())
        if (!item.IsFolder()) AFiles->Add(item.Path);
}

void TlxCustomShellListView::GetSelectedFolders(TStrings* AFolders) {
    AFolders->Clear();
    for (const TShellItem& item : SelectedItems())
        if (item.Kind == ikDirectory) AFolders->Add(item.Path);
}

// ---- rows

bool TlxCustomShellListView::OwnerDataFetch(TListItem* Item, TItemRequest Request) {
    const TShellItem* folder = FolderAt(Item->Index());
    // A row beyond FFolders is left blank.
    if (!folder) return true;
    Item->SetCaption(ShellCaption(*folder, SkinData()));
    Item->SetImageIndex(TShellImageList::IndexOf(*folder));
    Item->SubItems()->Clear();
    if (ViewStyle() == vsReport) {
        const std::string details[] = {ShellSizeText(*folder, SkinData()),
                                       ShellTypeName(*folder, &ShellMimeDatabase(), SkinData()),
                                       ShellModifiedText(*folder)};
        // Detail columns 1 to 3 are size, type and modified; a one-column view gets none.
        for (int c = 1; c < Columns()->Count() && c <= 3; ++c)
            Item->SubItems()->Add(details[c - 1]);
    }
    (void)Request;
    return true;
}

int TlxCustomShellListView::OwnerDataFind(TItemFind Find, const std::string& FindString, TPoint, void*,
                                          int StartIndex, TSearchDirection, bool Wrap) {
    // Only name searches are served, without regard to case, on display names.
    if ((Find != ifPartialString && Find != ifExactString) || StartIndex < 0) return -1;
    const int count = static_cast<int>(FFolders.size());
    if (count == 0) return -1;
    const std::string wanted = UpperCase(FindString);
    // The start is clamped to the last row. Example: with 5 rows and start 3, rows 3 and 4 are
    // checked, then -1 without Wrap; with Wrap it goes on to 0, 1 and 2 and stops on coming back
    // to 3.
    int i = std::min(StartIndex, count - 1);
    do {
        const std::string name = UpperCase(FFolders[i].DisplayName);
        if (Find == ifExactString ? name == wanted : name.compare(0, wanted.size(), wanted) == 0) return i;
        if (++i == count) {
            if (!Wrap) return -1;
            i = 0;
        }
    } while (i != std::min(StartIndex, count - 1));
    return -1;
}

void TlxCustomShellListView::SetViewStyle(TViewStyle Value) {
    TlxSkinCustomListView::SetViewStyle(Value);
    if (Value == vsReport) BuildColumns();
}

void TlxCustomShellListView::BuildColumns() {
    if (!FRootFolder) return;
    Columns()->BeginUpdate();
    Columns()->Clear();
    // Directories get name, size, type and modified; places and the computer get only name.
    AddDefaultColumns(FRootFolder->Kind == ikDirectory ? 4 : 1);
    Columns()->EndUpdate();
}

void TlxCustomShellListView::AddDefaultColumns(int Count) {
    struct TColumnInfo {
        TResKey Key;
        const char* Text;
        TAlignment Alignment;
        int Xs;
    };
    static constexpr TColumnInfo infos[] = {
        {"FLV_NAME", "Name", taLeftJustify, 25},
        {"FLV_SIZE", "Size", taRightJustify, 10},
        {"FLV_TYPE", "Type", taLeftJustify, 10},
        {"FLV_MODIFIED", "Modified", taLeftJustify, 14},
    };
    const TlxSkinData* sd = SkinData();
    const TlxResourceStrData* strings = sd ? sd->ResourceStrData() : nullptr;
    Canvas()->SetFont(*Font());
    // Widths count in widths of "X" in the list's font, at least 1 pixel: at 7 pixels, name gets
    // 175, size 70, type 70 and modified 98.
    const int x = std::max(1, Canvas()->TextWidth("X"));
    for (int i = 0; i < Count && i < 4; ++i) {
        TListColumn* column = Columns()->Add();
        // The skin's resource strings give the captions; without skin data the English names are
        // used.
        column->SetCaption(strings ? strings->GetResStr(infos[i].Key.Name()) : infos[i].Text);
        column->SetAlignment(infos[i].Alignment);
        column->SetWidth(infos[i].Xs * x);
    }
}

// ---- navigation and keys

void TlxCustomShellListView::DblClick() {
    TKeepAlive alive(this);
    if (FAutoNavigate)
        if (const TShellItem* item = SelectedFolder(); item && item->IsFolder()) {
            // The item is copied because entering replaces FFolders, into which item points.
            EnterFolder(TShellItem(*item));
            // MouseDown clears this flag on its next call and, if that press carries ssDouble,
            // bypasses the list view's own handling.
            FEnteredByDblClick = true;
        }
    if (FreePending()) return;
    TlxSkinCustomListView::DblClick();
}

void TlxCustomShellListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // std::exchange clears the flag on every press, so it affects only the first press after
    // entering.
    if (std::exchange(FEnteredByDblClick, false) && Shift.Contains(ssDouble)) {
        // The row under the pointer is one of the folder just entered,
        // which the user has not seen yet.
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    TlxSkinCustomListView::MouseDown(Button, Shift, X, Y);
}

void TlxCustomShellListView::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    // TakeShellViewKey handles the rename and context-menu keys; the menu opens below the focused
    // row's label, or at the client's corner when no row is focused.
    if (TakeShellViewKey(
            Key, Shift, [this] { RenameSelected(); },
            [this] {
                const int index = ItemIndex();
                TRect r = index >= 0 ? ItemRect(index, drLabel) : TRect{0, 0, 0, 0};
                ShowContextMenu(ClientToScreen({r.Left, r.Bottom}));
            }))
        return;
    TlxSkinCustomListView::KeyDown(Key, Shift);
    // The navigation keys act only with FAutoNavigate.
    if (FreePending() || !FAutoNavigate) return;
    switch (Key) {
    case VK_BACK:
        // Backspace inside the label editor edits text, not the path.
        if (!FEditor->Editing()) Back();
        break;
    case VK_RETURN:
        // With Alt held, Enter does not enter the folder.
        if (const TShellItem* item = SelectedFolder(); item && item->IsFolder() && !Shift.Contains(ssAlt))
            EnterFolder(TShellItem(*item));
        break;
    case VK_F5:
        Refresh();
        break;
    }
}

// ---- automatic refresh

void TlxCustomShellListView::SetAutoRefresh(bool Value) {
    FAutoRefresh = Value;
    // While loading only the flag is kept; Loaded applies it.
    if (ComponentState().Contains(csLoading)) return;
    // The watch gets nullptr when no folder is shown yet.
    FWatch.Turn(Value, FRootFolder ? &*FRootFolder : nullptr);
}

void TlxCustomShellListView::RetargetNotifier() {
    FWatch.Retarget(FRootFolder ? &*FRootFolder : nullptr);
}

// ---- settings

void TlxCustomShellListView::SetMask(const std::string& Value) {
    if (Value == FMask) return;
    FMask = Value;
    // A changed mask reads the folder again and syncs the links.
    UpdateContents();
}

void TlxCustomShellListView::SetObjectTypes(TShellObjectTypes Value) {
    // There is no equality check, so setting the same types reads again too; while loading, Loaded
    // does the listing.
    FObjectTypes = Value;
    if (!ComponentState().Contains(csLoading)) UpdateContents();
}

void TlxCustomShellListView::SetSorted(bool Value) {
    if (Value == FSorted) return;
    FSorted = Value;
    // Populate rather than UpdateContents: only the rows change, and the linked views stay.
    Populate();
}

// ---- links

void TlxCustomShellListView::SetShellTreeView(TlxCustomShellTreeView* Value) {
    // LinkShellView gets the tree's list-link getter and setter along with this list's link field.
    LinkShellView(this, FTreeView, Value, &TlxCustomShellTreeView::ShellListView,
                  &TlxCustomShellTreeView::SetShellListView);
}

void TlxCustomShellListView::SetShellComboBox(TlxCustomShellComboBox* Value) {
    LinkShellView(this, FComboBox, Value, &TlxCustomShellComboBox::ShellListView,
                  &TlxCustomShellComboBox::SetShellListView);
}

// ---- window

void TlxCustomShellListView::Loaded() {
    TlxSkinCustomListView::Loaded();
    // The Populate skipped during loading runs now, and the auto-refresh setting kept during
    // loading is applied.
    Populate();
    SetAutoRefresh(FAutoRefresh);
}

void TlxCustomShellListView::CreateWnd() {
    TlxSkinCustomListView::CreateWnd();
    // A recreated window keeps the folder shown; only the first creation loads the root.
    if (FRootFolder) return;
    LoadRoot();
    UpdateContents();
}

// ---- commands

void TlxCustomShellListView::OpenSelected() {
    const TShellItem* item = SelectedFolder();
    if (!item) return;
    if (item->IsFolder())
        EnterFolder(TShellItem(*item));
    else
        ExecuteDefault(*item);
}

void TlxCustomShellListView::EnterFolder(const TShellItem& Folder) {
    // Places and the computer need no look at the file system.
    if (Folder.Kind != ikDirectory) {
        SetPathFromID(Folder);
        return;
    }
    // Entering another folder while one is looked at asks nothing more.
    if (FLook.Open()) return;
    // A path still being asked for is dropped, so this folder wins.
    FGoing.Cancel();
    struct TAnswer {
        bool Known = false; // its file system answered the look
        bool Folder = false;
        bool Denied = false;
    };
    // Shared between the look, which fills it, and the answer callback, which reads it.
    auto answer = std::make_shared<TAnswer>();
    const std::string path = Folder.Path;
    TKeepAlive alive(this);
    const bool answered = FLook.Ask(
        path,
        [path, answer] {
            const std::optional<bool> folder = IsDirectoryIfKnown(path);
            answer->Known = folder.has_value();
            answer->Folder = folder.value_or(false);
            // A folder the user may not read would show as empty.
            answer->Denied = answer->Folder && IsAccessDenied(path);
        },
        [this, Folder, answer](bool Answered) {
            TKeepAlive alive(this);
            FReadNote = NoteText();
            Invalidate();
            // A folder where the file system does not answer is not
            // entered: it would show as empty.
            if (!Answered || !answer->Known) {
                ReportShellError(this, SkinData(),
                                 DisplayNameOfBytes(Folder.Path) + "\n" +
                                     ShellText(SkinData(), "MSG_FOLDERNOTANSWERING"));
                return;
            }
            // An entry that is no longer a folder and is not on the network makes the list read
            // again instead; a network entry not known as a folder still goes on to be entered.
            if (!answer->Folder && Folder.Volume != vkNetwork) {
                Refresh();
                return;
            }
            if (answer->Denied) {
                ReportShellError(this, SkinData(),
                                 DisplayNameOfBytes(Folder.Path) + "\n" +
                                     ShellText(SkinData(), "MSG_ACCESSDENIED"));
                return;
            }
            GoTo(Folder, true);
        });
    if (answered || FreePending()) return;
    FReadNote = ShellText(SkinData(), "MSG_LOOKING");
    Invalidate();
}

void TlxCustomShellListView::RenameSelected() {
    // The focused row is renamed; FolderAt gives nullptr when no row is focused.
    StartEditing(ItemIndex());
}

bool TlxCustomShellListView::Changing() const {
    // Any file change still being asked: a rename, a new folder or a trash.
    return FRename.Open() || FNewFolder.Open() || FTrash.Open();
}

void TlxCustomShellListView::ChangeAsked(bool Answered) {
    // Answered within the slice, so no note is needed.
    if (Answered || FreePending()) return;
    FReadNote = NoteText();
    Invalidate();
}

void TlxCustomShellListView::ChangeAnswered() {
    // A pending look from EnterFolder keeps its looking note.
    if (!FLook.Open()) FReadNote = NoteText();
    Invalidate();
}

TShellChangeSide TlxCustomShellListView::ChangeSide() {
    // Bundles this list, its skin texts and the note callbacks for the shell change helpers.
    return {this, [this] { return SkinData(); }, [this](bool Answered) { ChangeAsked(Answered); },
            [this] { ChangeAnswered(); }};
}

void TlxCustomShellListView::StartEditing(int Index) {
    AskToEditLabel(ChangeSide(), FRename, FolderAt(Index),
                   [this](const TShellItem& Item) { EditLabel(Item); });
}

void TlxCustomShellListView::EditLabel(const TShellItem& Item) {
    // The row may have moved, or gone, while the file system was asked.
    auto it = std::find(FFolders.begin(), FFolders.end(), Item);
    if (it == FFolders.end()) return;
    const int index = static_cast<int>(it - FFolders.begin());
    // The row is scrolled into view before its rectangle is taken, so the editor lies on the row.
    MakeItemVisible(index, false);
    TRect r = ItemRect(index, drLabel);
    // The editor is at least 120 wide and 40 wider than the label: a label from 10 to 60 gives a
    // right edge of max(100, 130) = 130.
    r.Right = std::max(r.Right + 40, r.Left + 120);
    FEditor->Start(r, LabelEditText(*it),
                   [this, edited = *it](const TLabelEdit& Edit) { EndEdit(edited, Edit); });
}

void TlxCustomShellListView::EndEdit(const TShellItem& Item, const TLabelEdit& Edit) {
    // An empty Shown cancels the edit; a rename already being asked, or no folder shown, also
    // ignores it.
    if (Edit.Shown.empty() || FRename.Open() || !FRootFolder) return;
    if (std::find(FFolders.begin(), FFolders.end(), Item) == FFolders.end()) return;
    const TShellItem folder = *FRootFolder;
    TKeepAlive alive(this);
    ChangeAsked(AskRenameAsEdited(
        FRename, Item, Edit.Given, Edit.Bytes, Edit.Shown,
        [this, folder, Item](const std::optional<TShellItem>& Renamed, const EShellFileError* Error) {
            TKeepAlive alive(this);
            ChangeAnswered();
            if (Error) return ReportShellError(this, SkinData(), ShellErrorText(*Error, SkinData()));
            // If the user moved elsewhere meanwhile, nothing more is done.
            if (!Renamed || !FRootFolder || !(*FRootFolder == folder)) return;
            // The tree's selected node is read again, so a renamed subfolder shows its new name
            // there too.
            if (FTreeView && FTreeView->Selected()) FTreeView->Refresh(FTreeView->Selected());
            if (FreePending()) return;
            Refresh();
            // Item is the old entry, so ShowChanged can drop it from rows still shown.
            if (!FreePending()) ShowChanged(*Renamed, &Item);
        }));
}

void TlxCustomShellListView::ShowChanged(const TShellItem& Item, const TShellItem* Was) {
    // A folder read again past the window's slice shows its old rows until
    // the new ones are as many: the item takes its place among them now.
    if (std::find(FFolders.begin(), FFolders.end(), Item) == FFolders.end() && FRefresh &&
        !FRefresh->Swapped) {
        auto was = Was ? std::find(FFolders.begin(), FFolders.end(), *Was) : FFolders.end();
        if (was != FFolders.end()) FFolders.erase(was);
        std::vector<TShellItem> added{Item};
        static constexpr TShellSortColumn columns[] = {scName, scSize, scType, scModified};
        const bool byColumn = FSortColumn >= 0 && FSortColumn <= 3;
        if (FSorted)
            MergeShellItems(FFolders, added, byColumn ? columns[FSortColumn] : scName,
                            byColumn && FSortDirection, &ShellMimeDatabase(), SkinData());
        else
            FFolders.push_back(Item);
        // The count follows the inserted row so OwnerDataFetch can reach it.
        Items()->SetCount(static_cast<int>(FFolders.size()));
    }
    ClearSelection();
    SelectItems({Item}, -1);
}

void TlxCustomShellListView::NewFolder() {
    // The default name comes from the skin texts.
    NewFolder(ShellText(SkinData(), "MSG_NEWFOLDER"), SkinData());
}

void TlxCustomShellListView::NewFolder(const std::string& Name, TlxSkinData* Texts) {
    AskNewFolderIn(ChangeSide(), FNewFolder, RootFolder(), Name, Texts,
                   [this](const TShellItem& Folder, const TShellItem& Made) {
                       // The user has gone elsewhere meanwhile.
                       if (!FRootFolder || !(*FRootFolder == Folder)) return;
                       Refresh();
                       if (FreePending()) return;
                       // The new folder is shown and selected before editing, so the editor finds
                       // its row.
                       ShowChanged(Made, nullptr);
                       // Made a moment ago by the user: it may be renamed.
                       EditLabel(Made);
                   });
}

void TlxCustomShellListView::TrashSelected() {
    std::vector<TShellItem> items = SelectedItems();
    // Nothing happens without a selection or a folder shown, or while a trash is already being
    // asked.
    if (items.empty() || !FRootFolder || FTrash.Open()) return;
    const TShellItem folder = *FRootFolder;
    const int index = ItemIndex();
    TKeepAlive alive(this);
    ChangeAsked(AskMoveToTrash(
        FTrash, folder.Path, std::move(items),
        [this, folder, index](const std::vector<TTrashFailure>& Failed) {
            TKeepAlive alive(this);
            ChangeAnswered();
            for (const TTrashFailure& f : Failed) {
                ReportShellError(
                    this, SkinData(),
                    FillShellText(ShellText(SkinData(), "MSG_TRASHFAILED"),
                                  {f.Item.DisplayName, TrashFailureReason(SkinData(), f.Result)}));
                // One report per failed item; a handler may free the list, which ends the loop.
                if (FreePending()) return;
            }
            if (!FRootFolder || !(*FRootFolder == folder)) return;
            Refresh();
            // After the refresh, if nothing is selected, the row at the old index is chosen,
            // clamped: old index 9 with 5 rows left selects row 4.
            if (!FreePending() && ItemIndex() < 0 && !FFolders.empty())
                SetItemIndex(std::min(index, static_cast<int>(FFolders.size()) - 1));
        }));
}

void TlxCustomShellListView::ShowContextMenu(TPoint Screen) {
    // An assigned PopupMenu, or FAutoContext switched off, leaves menus to the owner.
    if (!FAutoContext || PopupMenu()) return;
    UpdateShellViewMenu(FContextMenu, SelectedFolder(), RootFolder(), SkinData());
    // The list menu is told the sort column and whether the folder shown is missing or virtual.
    UpdateListViewMenu(FContextMenu, ViewStyle(), FSortColumn, !RootFolder() || RootFolder()->IsVirtual(),
                       SkinData());
    FContextMenu->Popup(Screen.X, Screen.Y);
}

void TlxCustomShellListView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomListView::MouseUp(Button, Shift, X, Y);
    if (FreePending()) return;
    // A right click opens the menu at the pointer, after the base handler has run.
    if (Button == TMouseButton::mbRight) ShowContextMenu(ClientToScreen({X, Y}));
}
