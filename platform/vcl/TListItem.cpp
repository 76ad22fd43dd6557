/*
 * Items and the item collection of a list view, in two modes. Normally TListItems owns one
 * TListItem per row and keeps each item's FIndex equal to its position; with the view's OwnerData
 * it keeps only a count, and Item refills one shared item through OwnerDataFetch. Item setters
 * change the item, then tell the view, but do nothing to it for a detached item (FIndex -1); in
 * owner-data mode only selection and focus still reach the view.
 */
#include "platform/vcl/TListItem.h"

#include "platform/base/Exception.h"
#include "platform/vcl/TListView.h"

#include <algorithm>
#include <utility>

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
    // Sub-item changes repaint the view only for an attached item of a list that is not
    // owner-data.
    FSubItems->OnChange = [this](TObject*) {
        if (FIndex >= 0 && FOwner->Owner() && !FOwner->Owner()->OwnerData()) FOwner->Owner()->Invalidate();
    };
}

TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const {
    return FOwner->Owner();
}

void TListItem::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    std::string old = std::exchange(FCaption, Value);
    TCustomListView* view = ListView();
    if (FIndex < 0 || view->OwnerData()) return;
    // The view's caption bookkeeping learns of the new caption before the old one goes.
    view->CaptionAdded(FCaption);
    view->CaptionRemoved(old);
    // A view sorted by text sorts again; any other one only redraws.
    if (view->SortType() == stText || view->SortType() == stBoth)
        view->AlphaSort();
    else
        view->ContentChanged();
    view->Change(this, ctText);
}

void TListItem::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    if (FIndex >= 0 && !ListView()->OwnerData()) {
        ListView()->Invalidate();
        ListView()->Change(this, ctImage);
    }
}

bool TListItem::Selected() const {
    return FIndex >= 0 && ListView()->RowSelectedRaw(FIndex);
}

// Builds the whole wanted selection and applies it at once. Without MultiSelect, selecting this
// row drops the others (rows 1 and 3 selected, row 2 set: {2}); deselecting keeps the others.
void TListItem::SetSelected(bool Value) {
    if (FIndex < 0) return;
    TCustomListView* view = ListView();
    std::vector<int> wanted;
    for (int i = 0; i < FOwner->Count(); ++i)
        if (i == FIndex ? Value : view->RowSelectedRaw(i)) {
            if (!view->MultiSelect() && i != FIndex && Value) continue;
            wanted.push_back(i);
        }
    view->ApplySelection(wanted);
}

bool TListItem::Focused() const {
    return FIndex >= 0 && ListView()->FFocused == FIndex;
}

void TListItem::SetFocused(bool Value) {
    if (FIndex < 0) return;
    TCustomListView* view = ListView();
    // Clearing focus touches the view only when this item holds it.
    if (Value)
        view->FFocused = FIndex;
    else if (view->FFocused == FIndex)
        view->FFocused = -1;
    view->Invalidate();
}

TRect TListItem::DisplayRect(TDisplayCode Code) const {
    return FIndex >= 0 ? ListView()->ItemRect(FIndex, Code) : TRect{};
}

void TListItem::MakeVisible(bool PartialOK) {
    if (FIndex >= 0) ListView()->MakeItemVisible(FIndex, PartialOK);
}

void TListItem::Delete() {
    if (FIndex >= 0 && !ListView()->OwnerData()) FOwner->Delete(FIndex);
}

// ---- the rows

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}

TListItems::~TListItems() = default;

int TListItems::Count() const {
    return FOwner->OwnerData() ? FCount : static_cast<int>(FItems.size());
}

// Only an owner-data list takes a count. Negative becomes 0, the selection flags follow the new
// size, and a focus past the end goes: focus 9 with count 5 becomes -1.
void TListItems::SetCount(int Value) {
    if (!FOwner->OwnerData()) return;
    FCount = std::max(0, Value);
    FOwner->FOwnerSelected.resize(static_cast<size_t>(FCount), false);
    if (FOwner->FFocused >= FCount) FOwner->FFocused = -1;
    FOwner->ContentChanged();
}

TListItem* TListItems::Item(int Index) {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (!FOwner->OwnerData()) return FItems[Index].get();
    // One item serves every request, refilled each time (an item handed out
    // before shows the latest row, as it does in any owner-data list).
    if (!FTemp) FTemp = std::make_unique<TListItem>(this);
    FTemp->FIndex = Index;
    FTemp->FCaption.clear();
    FTemp->FSubItems->Clear();
    FTemp->FImageIndex = -1;
    FTemp->FData = nullptr;
    // Every part of the row is asked for, as the item was emptied just above.
    FOwner->OwnerDataFetch(FTemp.get(), TItemRequest{irText, irImage, irParam, irState});
    return FTemp.get();
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int Index) {
    if (FOwner->OwnerData()) return nullptr;
    // Out-of-range indexes clamp: Insert(-3) puts the row first, Insert(100) last.
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, std::make_unique<TListItem>(this));
    Renumber(Index);
    FOwner->ItemsInserted(Index);
    return FItems[Index].get();
}

void TListItems::Delete(int Index) {
    if (FOwner->OwnerData()) return;
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // Read before removal, so a change notice follows when a selected row goes.
    bool wasSelected = FItems[Index]->FSelected;
    std::unique_ptr<TListItem> doomed = std::move(FItems[Index]);
    FItems.erase(FItems.begin() + Index);
    // Detached before the view hears of it; the item is freed when doomed leaves scope.
    doomed->FIndex = -1;
    Renumber(Index);
    // The removed caption goes to the view's caption bookkeeping.
    FOwner->ItemsDeleted(Index, doomed->FCaption);
    if (wasSelected) FOwner->Change(nullptr, ctState);
}

void TListItems::Clear() {
    // In owner-data mode clearing is setting the count to 0.
    if (FOwner->OwnerData()) {
        SetCount(0);
        return;
    }
    for (auto& item : FItems)
        item->FIndex = -1;
    FItems.clear();
    FOwner->ItemsCleared();
}

int TListItems::IndexOf(const TListItem* Item) const {
    // An item of another list, or null, gives -1.
    return Item && Item->FOwner == this ? Item->FIndex : -1;
}

void TListItems::BeginUpdate() {
    ++FUpdateCount;
}

void TListItems::EndUpdate() {
    // Only the outermost EndUpdate refreshes the view; an extra one at zero is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0) FOwner->ContentChanged();
}

// Called after an insert or delete, so positions from From on match FIndex again.
void TListItems::Renumber(int From) {
    for (int i = From; i < static_cast<int>(FItems.size()); ++i)
        FItems[i]->FIndex = i;
}
