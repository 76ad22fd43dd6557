#include "skin/dialogs/shell/TlxCustomShellTreeView.h"

#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellCommands.h"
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
#include "skin/dialogs/shell/TlxCustomShellListView.h"

#include "platform/sys/MainThread.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

TlxCustomShellTreeView::TlxCustomShellTreeView(TComponent* AOwner) : TlxSkinCustomTreeView(AOwner) {
    SetShowRoot(false);
    SetRightClickSelect(true);
    SetHideSelection(false);
    FShellImages = new TShellImageList(this, 16);
    SetImages(FShellImages);
    FEditor = new TShellLabelEditor(this);
    BuildContextMenu();
    FVolumes = std::make_unique<TShellVolumeFollower>(
        [this](const std::vector<TVolume>& Gone) { VolumesChanged(Gone); }, [this] { PlacesChanged(); });
    FMountListener = TMountAnswers::Instance().Listen(
        [this](const std::string& MountPoint) { MountAnswered(MountPoint); });
    FTypes = std::make_unique<TShellMimeFollower>([this] { TypesChanged(); });
}

TlxCustomShellTreeView::~TlxCustomShellTreeView() {
    *FAlive = false;
    FReadings.clear();
    TMountAnswers::Instance().Unlisten(FMountListener);
    FWatch.Release();
    // The nodes go with the base, which tells no one: free their folders now.
    for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext()) {
        delete static_cast<TShellItem*>(n->Data());
        n->SetData(nullptr);
    }
}

const TShellItem* TlxCustomShellTreeView::FolderOf(const TTreeNode* Node) {
    return Node ? static_cast<const TShellItem*>(Node->Data()) : nullptr;
}

void TlxCustomShellTreeView::BuildContextMenu() {
    FContextMenu = new TlxSkinPopupMenu(this);
    AddShellViewMenuItems(FContextMenu, this, &TlxCustomShellTreeView::RefreshSelected);
}

// ---- root and nodes

void TlxCustomShellTreeView::SetRoot(const std::string& Value) {
    if (SameShellRoot(Value, FRoot)) return;
    FOldRoot = FRoot;
    FRoot = Value;
    RootChanged();
}

void TlxCustomShellTreeView::SetObjectTypes(TShellObjectTypes Value) {
    FObjectTypes = Value;
    RootChanged();
}

void TlxCustomShellTreeView::RootChanged() {
    if (FUpdating) return;
    TShellUpdating updating(FUpdating);
    LoadRoot();
    RootMoved();
}

void TlxCustomShellTreeView::LoadRoot() {
    if (ComponentState().Contains(csLoading)) return;
    const std::string asked = FRoot;
    // A root read past the slice opens on a row saying so.
    const std::optional<TShellItem> root =
        LookAtViewRoot(FRootLook, asked, FOldRoot, FRootFolder,
                       [this](const TShellRootRefusal& Refusal) { RootRefused(Refusal); });
    std::optional<EInvalidPath> error;
    if (root) {
        FRootFolder = root;
    } else {
        error = NoFolderError(asked);
        FRoot = FOldRoot;
        if (!FRootFolder) FRootFolder = ShellNamespace().RootAsNamed(FRoot);
    }
    BuildRootNodes();
    if (error) throw *error;
}

void TlxCustomShellTreeView::BuildRootNodes() {
    TShellUpdating loading(FLoadingRoot);
    ClearNodes();
    TTreeNode* node = InitNode(nullptr, *FRootFolder);
    if (node) {
        node->Expand(false);
        SetSelected(node);
    }
}

void TlxCustomShellTreeView::RootRefused(const TShellRootRefusal& Refusal) {
    TKeepAlive alive(this);
    if (TakeBackRoot(Refusal, FRoot, FRootFolder)) {
        TShellUpdating updating(FUpdating);
        BuildRootNodes();
        if (FreePending()) return;
        RootMoved();
        if (FreePending()) return;
    }
    ReportShellError(this, SkinData(), ShellErrorText(NoFolderError(Refusal.Asked), SkinData()));
}

void TlxCustomShellTreeView::ClearNodes() {
    TShellUpdating rebuilding(FRebuilding);
    Items()->BeginUpdate();
    Items()->Clear();
    Items()->EndUpdate();
}

void TlxCustomShellTreeView::ClearItems() {
    ClearNodes();
}

void TlxCustomShellTreeView::SetNodeImages(TTreeNode* Node, const TShellItem& Item) {
    if (!FUseShellImages || Images() != FShellImages) return;
    Node->SetImageIndex(TShellImageList::IndexOf(Item));
    Node->SetSelectedIndex(TShellImageList::IndexOf(Item, true));
}

void TlxCustomShellTreeView::TypesChanged() {
    for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext())
        if (const TShellItem* item = FolderOf(n); item && item->Kind == ikFile) SetNodeImages(n, *item);
}

namespace {

// The mount a folder lies on where its path leads, as its listing found it
// (a folder not listed, a volume or the root, and the way to a link's
// target by its path), and whether it is that mount's root.
struct TFolderPlace {
    std::string Mount;
    bool Root = false;
};

TFolderPlace PlaceOf(const TShellItem& Item) {
    if (Item.Stat.IsLink || Item.LeadsTo.empty()) {
        std::string mount = TMountAnswers::Instance().GuardedMountOf(Item.Path);
        const bool root = !mount.empty() && mount == Item.Path;
        return {std::move(mount), root};
    }
    // A mount point is listed in its folder without a look at it.
    return {Item.LeadsTo, !Item.Stat.Valid};
}

} // namespace

bool TlxCustomShellTreeView::HasSubItems(const TShellItem& Item) const {
    if (Item.IsVirtual()) return true;
    // A network volume is never read to decide: it may not answer.
    if (Item.Volume == vkNetwork) return true;
    if (Item.Kind != ikDirectory) return false;
    // Judged by where the folder is and where a link leads, never by a
    // path's text: onto a mount that did not answer, or one that may stop
    // answering, it is not looked into.
    if (Item.LinkUnreached()) return true;
    TMountAnswers& answers = TMountAnswers::Instance();
    if (Item.Stat.IsLink && answers.IsGuardedMountPoint(Item.LeadsTo)) return true;
    // Nor any folder on a mount that may stop answering: its root is read on
    // a thread of its own (the node follows when it answers), a folder on it
    // only when the node opens.
    if (const TFolderPlace place = PlaceOf(Item); answers.IsGuardedMountPoint(place.Mount)) {
        if (!place.Root) return true;
        const std::optional<TMountAnswers::TRootContents> root = answers.Root(place.Mount);
        if (!root) return answers.Answering(place.Mount);
        const bool hidden = FObjectTypes.Contains(otHidden);
        return (FObjectTypes.Contains(otFolders) && (root->Folders || (hidden && root->HiddenFolders))) ||
               (FObjectTypes.Contains(otNonFolders) && (root->Files || (hidden && root->HiddenFiles)));
    }
    // A look for anything in the folder, while the node's filling has time
    // for it; a folder that does not tell by then keeps its button, and
    // opening it reads it.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(FLookUntil - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    bool found = false;
    TShellFolderReading look(
        Item.Path, FObjectTypes,
        [&found](std::vector<TShellItem>& Items) { found = found || !Items.empty(); }, nullptr, 1);
    if (!look.Wait(static_cast<int>(left.count()), true) && !found) return true;
    return found;
}

void TlxCustomShellTreeView::MountAnswered(const std::string& MountPoint) {
    for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext()) {
        const TShellItem* item = FolderOf(n);
        if (!item || item->Kind != ikDirectory) continue;
        const bool leads = item->Stat.IsLink && item->LeadsTo == MountPoint;
        const TFolderPlace place = PlaceOf(*item);
        if (item->Path != MountPoint && !leads && !(place.Root && place.Mount == MountPoint)) continue;
        n->SetText(ShellCaption(*item, SkinData()));
        // A node read already keeps its children until it is refreshed.
        if (n->Count() == 0) n->SetHasChildren(HasSubItems(*item));
    }
}

TTreeNode* TlxCustomShellTreeView::InitNode(TTreeNode* Parent, const TShellItem& Item, TTreeNode* Before) {
    bool canAdd = true;
    if (OnAddFolder) OnAddFolder(this, Item, canAdd);
    if (!canAdd) return nullptr;
    const std::string caption = ShellCaption(Item, SkinData());
    TTreeNode* node = nullptr;
    if (Before) {
        node = Items()->Insert(Before, caption);
        node->SetData(new TShellItem(Item));
    } else {
        node = Items()->AddChildObject(Parent, caption, new TShellItem(Item));
    }
    SetNodeImages(node, Item);
    node->SetHasChildren(HasSubItems(Item));
    return node;
}

TTreeNode* TlxCustomShellTreeView::ReadingRow(TTreeNode* Node) {
    TTreeNode* last = Node ? Node->GetLastChild() : nullptr;
    return last && !last->Data() ? last : nullptr;
}

TlxCustomShellTreeView::TPopulated TlxCustomShellTreeView::PopulateNode(TTreeNode* Node) {
    const TShellItem* folder = FolderOf(Node);
    if (!folder) return TPopulated::pnRead;
    if (folder->IsVirtual()) {
        TShellListing listing = ListFolder(ShellNamespace(), *folder, FObjectTypes);
        FLookUntil =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(TShellFolderReading::SliceMs);
        Items()->BeginUpdate();
        for (const TShellItem& item : listing.Items)
            InitNode(Node, item);
        Items()->EndUpdate();
        return TPopulated::pnRead;
    }
    StopReading(Node);
    auto answered = std::make_shared<bool>(true);
    auto reading = std::make_unique<TShellFolderReading>(
        folder->Path, FObjectTypes,
        [this, Node](std::vector<TShellItem>& Items) { AddReadNodes(Node, Items); },
        [this, Node, answered](const TShellFolderReading::TEnd& End) {
            *answered = End.Answered;
            NodeReadEnded(Node, End.Answered);
        },
        ShellBatchSize,
        [this, Node] {
            const bool shown = ReadingRow(Node) != nullptr;
            Node->DeleteChildren();
            if (shown) Items()->AddChild(Node, FillShellText(ShellText(SkinData(), "MSG_READING"), {"0"}));
        });
    TShellFolderReading* started = reading.get();
    FReadings[Node] = std::move(reading);
    TKeepAlive alive(this);
    if (started->Wait(TShellFolderReading::SliceMs))
        return *answered ? TPopulated::pnRead : TPopulated::pnNotAnswering;
    if (FreePending()) return TPopulated::pnReading;
    // Not read within the slice: a row says so until the folder is read.
    if (!ReadingRow(Node))
        Items()->AddChild(
            Node, FillShellText(ShellText(SkinData(), "MSG_READING"), {std::to_string(started->Count())}));
    return TPopulated::pnReading;
}

void TlxCustomShellTreeView::AddReadNodes(TTreeNode* Node, std::vector<TShellItem>& Items) {
    SortShellItems(Items);
    FLookUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(TShellFolderReading::SliceMs);
    this->Items()->BeginUpdate();
    // Each batch sorted, merged in among the folders shown.
    int at = 0;
    for (const TShellItem& item : Items) {
        int hi = Node->Count() - (ReadingRow(Node) ? 1 : 0);
        while (at < hi) {
            const int mid = (at + hi) / 2;
            const TShellItem* there = FolderOf(Node->Item(mid));
            if (there && CompareShellItems(*there, item) < 0)
                at = mid + 1;
            else
                hi = mid;
        }
        TTreeNode* before = at < Node->Count() ? Node->Item(at) : nullptr;
        if (InitNode(Node, item, before)) ++at;
    }
    if (TTreeNode* reading = ReadingRow(Node); reading && FReadings.contains(Node))
        reading->SetText(
            FillShellText(ShellText(SkinData(), "MSG_READING"), {std::to_string(FReadings[Node]->Count())}));
    this->Items()->EndUpdate();
    GoOnTheWay();
    if (FMadeToEdit) EditMade(Node);
}

void TlxCustomShellTreeView::NodeReadEnded(TTreeNode* Node, bool Answered) {
    if (FMadeToEdit && FolderOf(Node) && *FolderOf(Node) == FMadeToEdit->Parent) FMadeToEdit.reset();
    // The reading goes once its handler has returned.
    if (auto it = FReadings.find(Node); it != FReadings.end()) {
        std::shared_ptr<TShellFolderReading> done(std::move(it->second));
        FReadings.erase(it);
        QueueInMainThread([done] {});
    }
    if (TTreeNode* row = ReadingRow(Node)) row->Delete();
    GoOnTheWay();
    if (Answered) {
        Node->SetHasChildren(Node->Count() > 0);
        return;
    }
    // Not read, so not known to be empty: the button stays for another try,
    // and the user hears why nothing opened.
    if (Node->Count() == 0) {
        Node->Collapse(false);
        Node->SetHasChildren(true);
    }
    if (const TShellItem* folder = FolderOf(Node)) {
        const TShellItem told = *folder;
        TellNotAnswering(told);
    }
}

void TlxCustomShellTreeView::StopReading(TTreeNode* Node) {
    if (auto it = FReadings.find(Node); it != FReadings.end()) {
        FReadings.erase(it);
        if (TTreeNode* row = ReadingRow(Node)) row->Delete();
    }
}

void TlxCustomShellTreeView::TellNotAnswering(const TShellItem& Folder) {
    ReportShellError(this, SkinData(),
                     DisplayNameOfBytes(Folder.Path) + "\n" +
                         ShellText(SkinData(), "MSG_FOLDERNOTANSWERING"));
}

bool TlxCustomShellTreeView::CanExpand(TTreeNode* Node) {
    bool allow = TlxSkinCustomTreeView::CanExpand(Node);
    if (const TShellItem* item = FolderOf(Node); allow && item) {
        if (item->Kind == ikFile) {
            ExecuteDefault(*item);
            allow = false;
        } else if (Node->Count() == 0 && !FReadings.contains(Node)) {
            // A folder not read within the slice opens on its reading row; one
            // that does not answer has told the user and stays closed.
            switch (PopulateNode(Node)) {
            case TPopulated::pnRead:
                break;
            case TPopulated::pnReading:
                return allow;
            case TPopulated::pnNotAnswering:
                return false;
            }
        }
    }
    // A refused or empty first expansion takes the expand button away.
    Node->SetHasChildren(Node->Count() > 0);
    return allow;
}

void TlxCustomShellTreeView::Delete(TTreeNode* Node) {
    FReadings.erase(Node);
    delete static_cast<TShellItem*>(Node->Data());
    Node->SetData(nullptr);
    TlxSkinCustomTreeView::Delete(Node);
}

// ---- selection

void TlxCustomShellTreeView::Change(TTreeNode* Node) {
    TKeepAlive alive(this);
    // Rebuilding moves the selection through nodes that go away: only the
    // final selection is announced, by Refresh.
    if (FRebuilding) return;
    // The user's own choice ends a way still being taken.
    if (!FUpdating) FWayTo.reset();
    if (!FUpdating && Node) {
        // A folder deleted since it was listed is not selected: its nearest
        // existing ancestor is read again and selected instead. One whose
        // file system does not answer is not gone: it stays selected, and
        // the user is told. Looked at on a door thread: past the window's
        // slice the selection is announced, and the answer acts when it comes.
        if (const TShellItem* folder = FolderOf(Node); folder && folder->IsFolder() && Node->Parent()) {
            auto late = std::make_shared<bool>(false);
            const TShellItem item = *folder;
            const bool answered =
                FGoing.Ask(item, [this, item, late](const TShellItem& There, bool Answered) {
                    SelectionLooked(item, There, Answered, *late);
                });
            if (answered || FreePending()) return;
            *late = true;
        }
        SelectionChanged(Node);
    }
    RetargetNotifier();
    if (FreePending()) return;
    TlxSkinCustomTreeView::Change(Node);
}

void TlxCustomShellTreeView::SelectionLooked(const TShellItem& Item, const TShellItem& There, bool Answered,
                                             bool Late) {
    TKeepAlive alive(this);
    TTreeNode* node = Selected();
    // The user went on meanwhile.
    if (!FolderOf(node) || !(*FolderOf(node) == Item)) return;
    if (Answered && !(There == Item)) {
        RefreshFrom(node, There);
        return;
    }
    if (!Answered) {
        TellNotAnswering(Item);
        if (FreePending() || Selected() != node) return;
    }
    if (Late) return;
    SelectionChanged(node);
    RetargetNotifier();
    if (FreePending()) return;
    TlxSkinCustomTreeView::Change(node);
}

void TlxCustomShellTreeView::SelectionChanged(TTreeNode* Node) {
    const TShellItem* folder = FolderOf(Node);
    if (!folder) return;
    TShellItem shown = *folder;
    if (shown.Kind == ikFile && Node->Parent() && FolderOf(Node->Parent())) shown = *FolderOf(Node->Parent());
    TShellUpdating updating(FUpdating);
    SelectionMoved(shown);
}

void TlxCustomShellTreeView::SelectionMoved(const TShellItem& Folder) {
    TKeepAlive alive(this);
    if (FComboBox) FComboBox->SyncPathFromID(Folder);
    if (FreePending()) return;
    if (FListView) FListView->SyncPathFromID(Folder);
}

void TlxCustomShellTreeView::RootMoved() {
    if (FListView) FListView->SetRoot(FRoot);
}

void TlxCustomShellTreeView::SetShellComboBox(TlxCustomShellComboBox* Value) {
    LinkShellView(this, FComboBox, Value, &TlxCustomShellComboBox::ShellTreeView,
                  &TlxCustomShellComboBox::SetShellTreeView);
}

void TlxCustomShellTreeView::SetShellListView(TlxCustomShellListView* Value) {
    LinkShellView(this, FListView, Value, &TlxCustomShellListView::ShellTreeView,
                  &TlxCustomShellListView::SetShellTreeView);
}

TTreeNode* TlxCustomShellTreeView::FindNodeByID(const TShellItem& ID, TTreeNode* Start) const {
    if (!Start) return nullptr;
    const int level = Start->Level();
    for (TTreeNode* n = Start; n; n = n->GetNext()) {
        if (n != Start && n->Level() <= level) break;
        if (const TShellItem* item = FolderOf(n); item && *item == ID) return n;
    }
    return nullptr;
}

void TlxCustomShellTreeView::SetPathFromID(const TShellItem& ID) {
    if (ComponentState().Contains(csLoading)) return;
    if (!ID.IsFolder()) {
        SelectFolder(ID);
        return;
    }
    // A folder gone since it was seen (a history entry, a linked view's)
    // gives way to its nearest existing ancestor, read again so that the
    // gone folder's node goes too.
    TKeepAlive alive(this);
    FGoing.Ask(ID, [this, ID](const TShellItem& There, bool) {
        TKeepAlive alive(this);
        SelectFolder(There);
        if (!(There == ID) && !FreePending() && Selected()) RefreshFrom(Selected(), There);
    });
}

void TlxCustomShellTreeView::SelectFolder(const TShellItem& ID) {
    FWayTo.reset();
    if (const TShellItem* sel = SelectedFolder(); sel && *sel == ID) return;
    TTreeNode* target = nullptr;
    {
        TShellUpdating updating(FUpdating);
        Items()->BeginUpdate();
        TTreeNode* current = Items()->GetFirstNode();
        bool reading = false;
        for (const TShellItem& ancestor : ShellNamespace().Ancestors(ID))
            if (TTreeNode* n = FindNodeByID(ancestor, current)) {
                n->Expand(false);
                reading = reading || FReadings.contains(n);
                current = n;
            }
        target = FindNodeByID(ID, current);
        // A folder on the way still being read: the deepest step found is
        // selected, and the rest of the way is taken as the reading comes.
        if (!target && reading) FWayTo = ID;
        if (!target) target = current;
        Items()->EndUpdate();
        if (target) SetSelected(target);
    }
    if (target && !FreePending()) SelectionChanged(target);
}

void TlxCustomShellTreeView::GoOnTheWay() {
    if (!FWayTo) return;
    QueueInMainThread([this, alive = FAlive, way = *FWayTo] {
        if (!*alive || !FWayTo || !(*FWayTo == way)) return;
        TKeepAlive keep(this);
        SelectFolder(way);
    });
}

std::string TlxCustomShellTreeView::Path() const {
    const TShellItem* sel = SelectedFolder();
    if (!sel) return {};
    return sel->IsVirtual() ? sel->DisplayName : sel->Path;
}

void TlxCustomShellTreeView::SetPath(const std::string& Value) {
    FPath = Value;
    // Within the slice a path that names no folder raises here; past it the
    // answer is told when it comes.
    std::optional<TShellItem> folder;
    TKeepAlive alive(this);
    const bool answered =
        AskPathWithinSlice(FGoing, Value, folder, [this, Value](const std::optional<TShellItem>& Folder) {
            TKeepAlive alive(this);
            if (!Folder)
                ReportShellError(this, SkinData(), ShellErrorText(NoFolderError(Value), SkinData()));
            else
                PathLooked(*Folder);
        });
    if (!answered) return;
    if (!folder) throw NoFolderError(Value);
    PathLooked(*folder);
}

void TlxCustomShellTreeView::PathLooked(const TShellItem& Folder) {
    if (!HandleAllocated() || ComponentState().Contains(csLoading)) return;
    TKeepAlive alive(this);
    if (Items()->Count() == 0) LoadRoot();
    if (FreePending()) return;
    SelectFolder(Folder);
    if (FreePending()) return;
    if (TTreeNode* sel = Selected()) sel->Expand(false);
}

void TlxCustomShellTreeView::ExpandMyComputer() {
    SetPathFromID(ShellNamespace().ComputerItem());
    if (TTreeNode* sel = Selected()) sel->Expand(false);
}

// ---- refreshing

void TlxCustomShellTreeView::Refresh(TTreeNode* Node) {
    if (!Node || !FolderOf(Node)) return;
    if (!Node->Parent() || !FolderOf(Node->Parent())) return RefreshFrom(Node, *FolderOf(Node));
    // A folder gone refreshes its nearest existing ancestor, looked at on a
    // door thread; the node is found again when the answer comes.
    const TShellItem item = *FolderOf(Node);
    TKeepAlive alive(this);
    FGoing.Ask(item, [this, item](const TShellItem& There, bool) {
        if (TTreeNode* node = FindNodeByID(item, Items()->GetFirstNode())) RefreshFrom(node, There);
    });
}

void TlxCustomShellTreeView::RefreshFrom(TTreeNode* Node, const TShellItem& There) {
    while (Node->Parent() && FolderOf(Node->Parent()) && !(*FolderOf(Node) == There))
        Node = Node->Parent();
    const std::optional<TShellItem> selected =
        SelectedFolder() ? std::optional<TShellItem>(*SelectedFolder()) : std::nullopt;
    const TTreeNode* topNode = TopItem();
    const std::optional<TShellItem> top =
        FolderOf(topNode) ? std::optional<TShellItem>(*FolderOf(topNode)) : std::nullopt;
    std::set<std::pair<int, std::string>> expanded;
    auto key = [](const TShellItem& i) {
        return std::pair<int, std::string>(static_cast<int>(i.Kind), i.Path);
    };
    const int level = Node->Level();
    for (TTreeNode* n = Node; n && (n == Node || n->Level() > level); n = n->GetNext())
        if (n->Expanded() && FolderOf(n)) expanded.insert(key(*FolderOf(n)));

    TTreeNode* target = nullptr;
    {
        TShellUpdating rebuilding(FRebuilding);
        Items()->BeginUpdate();
        // What the mounts among the children hold is asked again.
        for (TTreeNode* child = Node->GetFirstChild(); child; child = child->GetNextSibling())
            if (const TShellItem* item = FolderOf(child); item && !item->IsVirtual())
                TMountAnswers::Instance().ForgetRoot(item->Path);
        StopReading(Node);
        Node->DeleteChildren();
        if (PopulateNode(Node) != TPopulated::pnReading) Node->SetHasChildren(Node->Count() > 0);
        for (TTreeNode* n = Node; n && (n == Node || n->Level() > level); n = n->GetNext())
            if (FolderOf(n) && expanded.contains(key(*FolderOf(n)))) n->Expand(false);
        Items()->EndUpdate();
        if (selected) {
            TTreeNode* first = Items()->GetFirstNode();
            target = FindNodeByID(*selected, first);
            if (!target) {
                std::vector<TShellItem> ancestors = ShellNamespace().Ancestors(*selected);
                for (size_t i = ancestors.size(); !target && i-- > 0;)
                    target = FindNodeByID(ancestors[i], first);
            }
            SetSelected(target);
        }
        if (top)
            if (TTreeNode* t = FindNodeByID(*top, Items()->GetFirstNode())) SetTopItem(t);
    }
    // A selection that moved is announced once, and the linked views follow.
    if (selected && (!target || !FolderOf(target) || !(*FolderOf(target) == *selected))) {
        TKeepAlive alive(this);
        Change(target);
    }
}

void TlxCustomShellTreeView::VolumesChanged(const std::vector<TVolume>& Gone) {
    if (FUpdating || !Items()->GetFirstNode()) return;
    TKeepAlive alive(this);
    // First away from a volume that went: the computer's node is then read
    // again around a selection that still exists.
    if (const TShellItem* selected = SelectedFolder()) {
        const TShellItem folder = ShellFolderAfterVolumeChange(*selected, Gone);
        if (!(folder == *selected)) SetPathFromID(folder);
        if (FreePending()) return;
    }
    if (TTreeNode* computer = FindNodeByID(ShellNamespace().ComputerItem(), Items()->GetFirstNode()))
        Refresh(computer);
}

void TlxCustomShellTreeView::PlacesChanged() {
    if (FUpdating || !Items()->GetFirstNode()) return;
    // A root naming a user's folder (documents, desktop) may name another now.
    if (FRootFolder && !(ShellNamespace().RootAsNamed(FRoot) == *FRootFolder)) {
        TShellUpdating updating(FUpdating);
        LoadRoot();
        RootMoved();
        return;
    }
    if (TTreeNode* places = FindNodeByID(ShellNamespace().PlacesItem(), Items()->GetFirstNode()))
        Refresh(places);
}

void TlxCustomShellTreeView::RefreshSelected() {
    if (Selected()) Refresh(Selected());
}

// ---- automatic refresh

void TlxCustomShellTreeView::SetAutoRefresh(bool Value) {
    FAutoRefresh = Value;
    if (ComponentState().Contains(csLoading)) return;
    FWatch.Turn(Value, WatchedFolder());
}

void TlxCustomShellTreeView::RetargetNotifier() {
    FWatch.Retarget(WatchedFolder());
}

const TShellItem* TlxCustomShellTreeView::WatchedFolder() const {
    const TShellItem* folder = SelectedFolder();
    return folder || !FRootFolder ? folder : &*FRootFolder;
}

// ---- images

void TlxCustomShellTreeView::SetUseShellImages(bool Value) {
    FUseShellImages = Value;
    if (Value && !Images())
        SetImages(FShellImages);
    else if (!Value && Images() == FShellImages)
        SetImages(nullptr);
}

// ---- window

void TlxCustomShellTreeView::Loaded() {
    TlxSkinCustomTreeView::Loaded();
    LoadRoot();
    if (FAutoRefresh) SetAutoRefresh(true);
}

void TlxCustomShellTreeView::ChangeSkinData() {
    TlxSkinCustomTreeView::ChangeSkinData();
    for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext())
        if (const auto* item = static_cast<const TShellItem*>(n->Data());
            item && (item->NameKey || (!item->IsVirtual() && IsSilentMountPoint(item->Path))))
            n->SetText(ShellCaption(*item, SkinData()));
}

void TlxCustomShellTreeView::CreateWnd() {
    TlxSkinCustomTreeView::CreateWnd();
    if (FLoadingRoot || Items()->Count() > 0) return;
    LoadRoot();
    if (!FPath.empty()) SetPath(FPath);
}

// ---- commands

void TlxCustomShellTreeView::OpenSelected() {
    TTreeNode* node = Selected();
    const TShellItem* item = FolderOf(node);
    if (!item) return;
    if (item->Kind == ikFile)
        ExecuteDefault(*item);
    else
        node->Expand(false);
}

void TlxCustomShellTreeView::RenameSelected() {
    if (Selected()) StartEditing(Selected());
}

bool TlxCustomShellTreeView::Changing() const {
    return FRename.Open() || FNewFolder.Open() || FTrash.Open();
}

void TlxCustomShellTreeView::ChangeAsked(bool Answered) {
    if (Answered || FreePending()) return;
    FNote = ShellText(SkinData(), "MSG_LOOKING");
    Invalidate();
}

void TlxCustomShellTreeView::ChangeAnswered() {
    if (!Changing()) FNote.clear();
    Invalidate();
}

void TlxCustomShellTreeView::Paint() {
    TlxSkinCustomTreeView::Paint();
    if (!FNote.empty()) DrawShellNoteLine(*Canvas(), *Font(), ClientWidth(), ClientHeight(), FNote);
}

void TlxCustomShellTreeView::EditMade(TTreeNode* Parent) {
    // Only while the user stays on the folder it was made in.
    if (Parent != Selected()) return;
    TTreeNode* made = FindNodeByID(FMadeToEdit->Made, Parent);
    if (!made) return;
    const TShellItem item = std::exchange(FMadeToEdit, std::nullopt)->Made;
    SetSelected(made);
    if (!FreePending()) EditLabel(item);
}

TShellChangeSide TlxCustomShellTreeView::ChangeSide() {
    return {this, [this] { return SkinData(); }, [this](bool Answered) { ChangeAsked(Answered); },
            [this] { ChangeAnswered(); }};
}

void TlxCustomShellTreeView::StartEditing(TTreeNode* Node) {
    AskToEditLabel(ChangeSide(), FRename, FolderOf(Node),
                   [this](const TShellItem& Item) { EditLabel(Item); });
}

void TlxCustomShellTreeView::EditLabel(const TShellItem& Item) {
    // The node may have been read again, or gone, while the file system
    // was asked.
    TTreeNode* node = FindNodeByID(Item, Items()->GetFirstNode());
    if (!node) return;
    node->MakeVisible();
    TRect r = node->DisplayRect(true);
    r.Right = std::max(r.Right + 40, ClientWidth() - 2);
    FEditor->Start(r, LabelEditText(*FolderOf(node)),
                   [this, edited = *FolderOf(node)](const TLabelEdit& Edit) { EndEdit(edited, Edit); });
}

void TlxCustomShellTreeView::EndEdit(const TShellItem& Item, const TLabelEdit& Edit) {
    TTreeNode* node = FindNodeByID(Item, Items()->GetFirstNode());
    if (!node || Edit.Shown.empty() || FRename.Open()) return;
    // A handler may change the name: what it is given is the edited name's bytes.
    std::optional<std::string> text = Edit.Bytes;
    TKeepAlive alive(this);
    if (OnEdited && text) OnEdited(this, node, *text);
    if (FreePending() || (text && text->empty())) return;
    ChangeAsked(AskRenameAsEdited(
        FRename, Item, Edit.Given, text, Edit.Shown,
        [this, Item](const std::optional<TShellItem>& Renamed, const EShellFileError* Error) {
            TKeepAlive alive(this);
            ChangeAnswered();
            if (Error) return ReportShellError(this, SkinData(), ShellErrorText(*Error, SkinData()));
            TTreeNode* node = Renamed ? FindNodeByID(Item, Items()->GetFirstNode()) : nullptr;
            if (!node) return;
            auto* folder = static_cast<TShellItem*>(node->Data());
            folder->Path = Renamed->Path;
            folder->DisplayName = Renamed->DisplayName;
            node->SetText(folder->DisplayName);
            const bool wasSelected = node == Selected();
            if (node->Parent()) Refresh(node->Parent());
            // The selected folder has a new path: its watchers, linked views
            // and change handler learn it as of any other selection.
            if (wasSelected && !FreePending())
                if (TTreeNode* n = FindNodeByID(*Renamed, Items()->GetFirstNode())) Change(n);
        }));
}

void TlxCustomShellTreeView::NewFolder() {
    NewFolder(ShellText(SkinData(), "MSG_NEWFOLDER"), SkinData());
}

void TlxCustomShellTreeView::NewFolder(const std::string& Name, TlxSkinData* Texts) {
    AskNewFolderIn(ChangeSide(), FNewFolder, FolderOf(Selected()), Name, Texts,
                   [this](const TShellItem& Folder, const TShellItem& Made) {
                       TTreeNode* node = FindNodeByID(Folder, Items()->GetFirstNode());
                       if (!node) return;
                       Refresh(node);
                       node = FreePending() ? nullptr : FindNodeByID(Folder, Items()->GetFirstNode());
                       if (!node) return;
                       node->Expand(false);
                       // Made a moment ago by the user: it is selected and its
                       // name edited, once the folder read again shows it.
                       FMadeToEdit = TMade{Folder, Made};
                       if (!FreePending()) EditMade(node);
                   });
}

void TlxCustomShellTreeView::TrashSelected() {
    TTreeNode* node = Selected();
    const TShellItem* item = FolderOf(node);
    if (!item || !node->Parent() || !FolderOf(node->Parent()) || FTrash.Open()) return;
    const TShellItem parent = *FolderOf(node->Parent());
    TKeepAlive alive(this);
    ChangeAsked(AskMoveToTrash(
        FTrash, parent.Path, {*item}, [this, parent](const std::vector<TTrashFailure>& Failed) {
            TKeepAlive alive(this);
            ChangeAnswered();
            if (!Failed.empty())
                return ReportShellError(this, SkinData(),
                                        FillShellText(ShellText(SkinData(), "MSG_TRASHFAILED"),
                                                      {Failed[0].Item.DisplayName,
                                                       TrashFailureReason(SkinData(), Failed[0].Result)}));
            if (TTreeNode* node = FindNodeByID(parent, Items()->GetFirstNode())) Refresh(node);
        }));
}

void TlxCustomShellTreeView::ShowContextMenu(TPoint Screen) {
    if (!FAutoContext || PopupMenu() || !Selected()) return;
    UpdateShellViewMenu(FContextMenu, SelectedFolder(), nullptr, SkinData());
    FContextMenu->Popup(Screen.X, Screen.Y);
}

void TlxCustomShellTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomTreeView::MouseUp(Button, Shift, X, Y);
    if (FreePending()) return;
    if (Button == TMouseButton::mbRight && GetNodeAt(X, Y)) ShowContextMenu(ClientToScreen({X, Y}));
}

void TlxCustomShellTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (TakeShellViewKey(
            Key, Shift, [this] { RenameSelected(); },
            [this] {
                if (TTreeNode* sel = Selected()) {
                    TRect r = sel->DisplayRect(true);
                    ShowContextMenu(ClientToScreen({r.Left, r.Bottom}));
                }
            }))
        return;
    TlxSkinCustomTreeView::KeyDown(Key, Shift);
}
