/*
 * Keeps the file-list rows in a deque together with the selected index. Deleting a row or clearing
 * the list resets the selection to -1. Bad indices are caught by Row, whose at() throws
 * std::out_of_range.
 */
#include "app/conversion/TFileList.h"

#include <utility>

int TFileList::Add(TFileRow ARow) {
    FRows.push_back(std::move(ARow));
    return Count() - 1;
}

void TFileList::Delete(int AIndex) {
    (void)Row(AIndex); // range check
    FRows.erase(FRows.begin() + AIndex);
    FItemIndex = -1;
}

void TFileList::Exchange(int AIndex1, int AIndex2) {
    std::swap(Row(AIndex1), Row(AIndex2));
}

void TFileList::Clear() {
    // Swapping with an empty deque frees the old storage, which clear() may keep.
    std::deque<TFileRow>().swap(FRows);
    FItemIndex = -1;
}

void TFileList::SetItemIndex(int AIndex) {
    FItemIndex = AIndex >= 0 && AIndex < Count() ? AIndex : -1;
}

std::vector<std::string> TFileList::OutputNames(int AExceptRow) const {
    std::vector<std::string> names;
    for (int i = 0; i < Count(); ++i)
        if (i != AExceptRow) names.push_back(Text(i, fcOutputFile));
    return names;
}
