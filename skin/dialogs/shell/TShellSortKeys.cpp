#include "skin/dialogs/shell/TShellSortKeys.h"

#include <string_view>

TShellSortKeys::TEntry TShellSortKeys::Enter(TShellItem& Item) {
    TEntry entry;
    entry.Item = &Item;
    entry.Folder = Item.IsFolder();
    if (FColumn == scSize && !entry.Folder)
        entry.Figure = Item.Stat.Size;
    else if (FColumn == scModified)
        entry.Figure = Item.Stat.ModifiedSec;
    entry.Key = FKeys.size();
    AppendNaturalKey(Item.DisplayName, FKeys);
    entry.KeyLength = static_cast<uint32_t>(FKeys.size() - entry.Key);
    return entry;
}

int TShellSortKeys::Compare(const TEntry& A, const TEntry& B) const noexcept {
    // As CompareByColumn: folders first, the column's figure, the plain order.
    if (A.Folder != B.Folder) return A.Folder ? -1 : 1;
    if (A.Figure != B.Figure) return A.Figure < B.Figure ? -1 : 1;
    const std::string_view a(FKeys.data() + A.Key, A.KeyLength), b(FKeys.data() + B.Key, B.KeyLength);
    if (const int c = a.compare(b)) return c < 0 ? -1 : 1;
    // Names equal in natural order: the plain order's own tie-break.
    return CompareShellItems(*A.Item, *B.Item);
}
