#pragma once

#include "skin/dialogs/shell/ShellSort.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A column's order of items (name, size or modified; not type, whose names
// come from elsewhere) as SortShellItems has it, each item's keys taken
// once as it is entered: whether it is a folder, the column's figure and
// its name's natural key (AppendNaturalKey). Comparing two entries then
// costs a few integer compares and one of bytes, not a walk through both
// names; only two names equal in that order are compared whole.
class TShellSortKeys {
public:
    struct TEntry {
        TShellItem* Item = nullptr;
        int64_t Figure = 0; // the size of a file, the time modified, or none
        size_t Key = 0;     // where its name's key starts in the keys'
        uint32_t KeyLength = 0;
        bool Folder = false;
    };

    TShellSortKeys(TShellSortColumn Column, bool Descending) : FColumn(Column), FDescending(Descending) {}

    // Item's entry; Item stays where it is while the entry is compared.
    TEntry Enter(TShellItem& Item);
    // Whether A comes before B.
    bool Before(const TEntry& A, const TEntry& B) const noexcept {
        const int c = Compare(A, B);
        return FDescending ? c > 0 : c < 0;
    }

private:
    int Compare(const TEntry& A, const TEntry& B) const noexcept;

    TShellSortColumn FColumn;
    bool FDescending;
    std::string FKeys; // every entry's name key, one after another
};
