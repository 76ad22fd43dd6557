#include "skin/dialogs/shell/ShellSort.h"

#include "skin/dialogs/filectrl/FileMasks.h"
#include "skin/dialogs/shell/ShellDetails.h"
#include "skin/dialogs/shell/TMimeDatabase.h"
#include "skin/dialogs/shell/TShellSortKeys.h"

#include "platform/base/Utf8.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

template <typename T> int Sign(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int NaturalCompare(std::string_view a, std::string_view b) noexcept {
    // Each name is a row of tokens: a run of digits (ordered by value, as if
    // it were the character "0"), or one folded character. Comparing the
    // rows token by token is a total order, so sorting with it is sound.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t ni = i, nj = j;
        char32_t ca = Utf8Next(a, ni);
        char32_t cb = Utf8Next(b, nj);
        if (IsDigit(ca) && IsDigit(cb)) {
            size_t ea = i, eb = j;
            while (ea < a.size() && IsDigit(static_cast<unsigned char>(a[ea])))
                ++ea;
            while (eb < b.size() && IsDigit(static_cast<unsigned char>(b[eb])))
                ++eb;
            std::string_view da = a.substr(i, ea - i), db = b.substr(j, eb - j);
            while (da.size() > 1 && da.front() == '0')
                da.remove_prefix(1);
            while (db.size() > 1 && db.front() == '0')
                db.remove_prefix(1);
            if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
            if (int c = da.compare(db)) return c < 0 ? -1 : 1;
            i = ea;
            j = eb;
            continue;
        }
        char32_t ka = IsDigit(ca) ? U'0' : FoldFileNameChar(ca);
        char32_t kb = IsDigit(cb) ? U'0' : FoldFileNameChar(cb);
        if (ka != kb) return ka < kb ? -1 : 1;
        i = ni;
        j = nj;
    }
    return Sign(a.size() - i != 0, b.size() - j != 0);
}

void AppendNaturalKey(std::string_view name, std::string& key) {
    // The tokens NaturalCompare compares, each in bytes that keep its order:
    // a folded character as UTF-8 (whose bytes order as its code point
    // does), a run of digits as "0" (what it is taken as beside a
    // character; no other character folds to it), its length without
    // leading zeros and those digits. Neither is the start of another, so
    // the first byte that differs is in the first token that does.
    size_t i = 0;
    while (i < name.size()) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsDigit(c)) {
            size_t end = i;
            while (end < name.size() && IsDigit(static_cast<unsigned char>(name[end])))
                ++end;
            while (end - i > 1 && name[i] == '0')
                ++i;
            const size_t length = end - i;
            key += '0';
            if (length < 0xFF) {
                key += static_cast<char>(length);
            } else {
                // Longer runs after every shorter one, by four more bytes.
                key += static_cast<char>(0xFF);
                const uint32_t wide = static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX));
                for (int shift = 24; shift >= 0; shift -= 8)
                    key += static_cast<char>((wide >> shift) & 0xFF);
            }
            key.append(name.substr(i, length));
            i = end;
        } else if (c < 0x80) {
            key += static_cast<char>(FoldFileNameChar(c));
            ++i;
        } else {
            Utf8Append(key, FoldFileNameChar(Utf8Next(name, i)));
        }
    }
}

int CompareShellItems(const TShellItem& a, const TShellItem& b) noexcept {
    if (a.IsFolder() != b.IsFolder()) return a.IsFolder() ? -1 : 1;
    if (int c = NaturalCompare(a.DisplayName, b.DisplayName)) return c;
    std::string_view na(a.Path), nb(b.Path);
    na.remove_prefix(std::min(na.size(), na.find_last_of('/') + 1));
    nb.remove_prefix(std::min(nb.size(), nb.find_last_of('/') + 1));
    if (int c = na.compare(nb)) return c < 0 ? -1 : 1;
    if (int c = a.Path.compare(b.Path)) return c < 0 ? -1 : 1;
    return Sign(static_cast<int>(a.Kind), static_cast<int>(b.Kind));
}

namespace {

// The order of a column on two items, the type names given where they are
// sorted by type.
int CompareByColumn(const TShellItem& a, const TShellItem& b, TShellSortColumn column,
                    const std::string* typeA, const std::string* typeB) noexcept {
    int c = 0;
    if (a.IsFolder() != b.IsFolder())
        c = a.IsFolder() ? -1 : 1;
    else if (column == scSize && !a.IsFolder())
        c = Sign(a.Stat.Size, b.Stat.Size);
    else if (column == scType && !a.IsFolder())
        c = NaturalCompare(*typeA, *typeB);
    else if (column == scModified)
        c = Sign(a.Stat.ModifiedSec, b.Stat.ModifiedSec);
    if (c == 0) c = CompareShellItems(a, b);
    return c;
}

} // namespace

namespace {

// Puts items in the order of their indexes in order, in the list itself, a
// cycle of the order at a time: each moved about once, and no second list
// of them made.
void PutInOrder(std::vector<TShellItem>& items, std::vector<size_t>& order) {
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        TShellItem held = std::move(items[start]);
        size_t at = start;
        while (order[at] != start) {
            const size_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at] = at;
    }
}

} // namespace

void SortShellItems(std::vector<TShellItem>& items, TShellSortColumn column, bool descending,
                    const TMimeDatabase* types, TlxSkinData* skin) {
    std::vector<size_t> order;
    if (column != scType) {
        // Each item's keys taken once: a comparison reads no name.
        TShellSortKeys keys(column, descending);
        std::vector<TShellSortKeys::TEntry> entries;
        entries.reserve(items.size());
        for (TShellItem& item : items)
            entries.push_back(keys.Enter(item));
        std::sort(entries.begin(), entries.end(),
                  [&](const TShellSortKeys::TEntry& a, const TShellSortKeys::TEntry& b) {
                      return keys.Before(a, b);
                  });
        order.reserve(items.size());
        for (const TShellSortKeys::TEntry& entry : entries)
            order.push_back(static_cast<size_t>(entry.Item - items.data()));
        PutInOrder(items, order);
        return;
    }
    // Type names are taken once, before sorting: the comparison itself never
    // touches the file system and cannot throw.
    std::vector<std::string> typeNames;
    typeNames.reserve(items.size());
    for (const TShellItem& item : items)
        typeNames.push_back(ShellTypeName(item, types, skin));
    order.resize(items.size());
    std::iota(order.begin(), order.end(), 0);
    auto compare = [&](size_t x, size_t y) noexcept {
        const int c = CompareByColumn(items[x], items[y], column, &typeNames[x], &typeNames[y]);
        return descending ? c > 0 : c < 0;
    };
    std::sort(order.begin(), order.end(), compare);
    PutInOrder(items, order);
}

void MergeShellItems(std::vector<TShellItem>& sorted, std::vector<TShellItem>& added, TShellSortColumn column,
                     bool descending, const TMimeDatabase* types, TlxSkinData* skin) {
    if (added.empty()) return;
    SortShellItems(added, column, descending, types, skin);
    auto compare = [&](const TShellItem& a, const TShellItem& b) {
        std::string typeA, typeB;
        if (column == scType && !a.IsFolder() && !b.IsFolder()) {
            typeA = ShellTypeName(a, types, skin);
            typeB = ShellTypeName(b, types, skin);
        }
        const int c = CompareByColumn(a, b, column, &typeA, &typeB);
        return descending ? c > 0 : c < 0;
    };
    // Nothing to merge when the whole batch sorts after the rows before it.
    if (sorted.empty() || !compare(added.front(), sorted.back())) {
        sorted.insert(sorted.end(), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        added.clear();
        return;
    }
    // Into a list of its own: each item moved once.
    std::vector<TShellItem> merged;
    merged.reserve(sorted.size() + added.size());
    std::merge(std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), compare);
    sorted.swap(merged);
    added.clear();
}
