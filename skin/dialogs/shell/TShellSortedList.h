#pragma once

#include "skin/dialogs/shell/TShellSortKeys.h"

#include <cstddef>
#include <vector>

// A listing's items put in a column's order (not by type) as they come, on
// the reading's own thread. The items stay in the batches they came in,
// never moved; each one's keys are taken once (TShellSortKeys), and the
// order is a row of entries to which those found since are merged, sorted
// among themselves. Merging an entry moves a few words, not an item with
// its names, and copying the list out in order reuses a list's own
// storage: what a reading costs beside its listing stays a small share of
// it, however large the folder.
class TShellSortedList {
public:
    TShellSortedList(TShellSortColumn Column, bool Descending) : FKeys(Column, Descending) {}

    // Takes Items, leaving it empty; they wait for the next Merge.
    void Add(std::vector<TShellItem>& Items);
    // Every item added, those in order (merged) and those waiting.
    size_t Count() const { return FOrder.size() + FWaiting.size(); }
    size_t Ordered() const { return FOrder.size(); }
    size_t Waiting() const { return FWaiting.size(); }
    // Puts the items waiting in order.
    void Merge();
    // The items in order (those waiting left out), copied over Into: an
    // item already there takes the copy into its own strings' room.
    void CopyTo(std::vector<TShellItem>& Into) const;
    // The items in order, merged first, moved over Into as CopyTo copies:
    // the list is empty afterwards.
    void MoveTo(std::vector<TShellItem>& Into);

private:
    TShellSortKeys FKeys;
    std::vector<std::vector<TShellItem>> FBatches; // as they came
    std::vector<TShellSortKeys::TEntry> FOrder;
    std::vector<TShellSortKeys::TEntry> FWaiting;
    std::vector<TShellSortKeys::TEntry> FSpare; // the room of the order before the last merge
};
