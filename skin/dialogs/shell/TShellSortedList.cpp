#include "skin/dialogs/shell/TShellSortedList.h"

#include <algorithm>
#include <iterator>
#include <utility>

void TShellSortedList::Add(std::vector<TShellItem>& Items) {
    if (Items.empty()) return;
    // The batch's items keep their place: a vector moved keeps its storage.
    FBatches.push_back(std::exchange(Items, {}));
    for (TShellItem& item : FBatches.back())
        FWaiting.push_back(FKeys.Enter(item));
}

void TShellSortedList::Merge() {
    if (FWaiting.empty()) return;
    auto before = [this](const TShellSortKeys::TEntry& A, const TShellSortKeys::TEntry& B) {
        return FKeys.Before(A, B);
    };
    std::sort(FWaiting.begin(), FWaiting.end(), before);
    if (FOrder.empty() || !before(FWaiting.front(), FOrder.back())) {
        FOrder.insert(FOrder.end(), FWaiting.begin(), FWaiting.end());
    } else {
        FSpare.clear();
        FSpare.reserve(FOrder.size() + FWaiting.size());
        std::merge(FOrder.begin(), FOrder.end(), FWaiting.begin(), FWaiting.end(), std::back_inserter(FSpare),
                   before);
        FOrder.swap(FSpare);
    }
    FWaiting.clear();
}

namespace {

// The items of Order over those of Into, in turn: Put(Into[i], item) for
// each one there, Make(item) for the rest, and none left after them.
template <typename TPut, typename TMake>
void PutOver(std::vector<TShellItem>& Into, const std::vector<TShellSortKeys::TEntry>& Order, TPut Put,
             TMake Make) {
    if (Into.size() > Order.size())
        Into.erase(Into.begin() + static_cast<std::ptrdiff_t>(Order.size()), Into.end());
    Into.reserve(Order.size());
    const size_t there = Into.size();
    for (size_t i = 0; i < there; ++i)
        Put(Into[i], *Order[i].Item);
    for (size_t i = there; i < Order.size(); ++i)
        Into.push_back(Make(*Order[i].Item));
}

} // namespace

void TShellSortedList::CopyTo(std::vector<TShellItem>& Into) const {
    PutOver(
        Into, FOrder, [](TShellItem& To, const TShellItem& From) { To = From; },
        [](const TShellItem& From) { return From; });
}

void TShellSortedList::MoveTo(std::vector<TShellItem>& Into) {
    Merge();
    // The entries point into the batches, which the items leave here.
    PutOver(
        Into, FOrder, [](TShellItem& To, TShellItem& From) { To = std::move(From); },
        [](TShellItem& From) { return std::move(From); });
    FOrder = {};
    FWaiting = {};
    FSpare = {};
    FBatches = {};
}
