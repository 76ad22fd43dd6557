/*
 * Implements TStrings, whose members work only through the virtual Get, Count, Objects,
 * InsertObject and Delete, and TStringList, which stores string and object pairs in a vector.
 * Batches go through BeginUpdate and EndUpdate, which count nesting and call SetUpdateState only
 * at the outermost level. TStringList turns that into one OnChanging and one OnChange per batch,
 * while single edits outside a batch raise the pair through Changing and Changed. A sorted list
 * keeps its order through the binary search in Find and refuses edits that would place a string at
 * a chosen index.
 */
#include "platform/base/Strings.h"

#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/base/SysUtils.h"

#include <algorithm>
#include <numeric>

void TStrings::Put(int index, const std::string& s) {
    // This form replaces by delete and insert, carrying the slot's object over to the new string.
    TObject* obj = Objects(index);
    Delete(index);
    InsertObject(index, s, obj);
}

// A list that stores no objects reports none and ignores SetObjects.
TObject* TStrings::Objects(int) const {
    return nullptr;
}
void TStrings::SetObjects(int, TObject*) {}

int TStrings::AddObject(const std::string& s, TObject* obj) {
    int index = Count();
    InsertObject(index, s, obj);
    return index;
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
    // Ignores case here; TStringList compares by bytes when case-sensitive.
    return CompareText(a, b);
}

int TStrings::IndexOf(std::string_view s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

void TStrings::AddStrings(const TStrings& other) {
    // Objects are handed over as pointers, so both lists then refer to the same ones.
    BeginUpdate();
    for (int i = 0, n = other.Count(); i < n; ++i)
        AddObject(other.Get(i), other.Objects(i));
    EndUpdate();
}

void TStrings::Move(int from, int to) {
    if (from == to) return;
    BeginUpdate();
    std::string s = Get(from);
    TObject* obj = Objects(from);
    // to is an index in the list after removal: Move(0, 2) on a, b, c gives b, c, a.
    Delete(from);
    InsertObject(to, s, obj);
    EndUpdate();
}

void TStrings::Exchange(int a, int b) {
    BeginUpdate();
    std::string sa = Get(a), sb = Get(b);
    TObject *oa = Objects(a), *ob = Objects(b);
    // Put keeps the object already in the slot, so each object is set again afterwards.
    Put(a, sb);
    SetObjects(a, ob);
    Put(b, sa);
    SetObjects(b, oa);
    EndUpdate();
}

void TStrings::Assign(const TStrings& source) {
    if (&source == this) return;
    BeginUpdate();
    Clear();
    AddStrings(source);
    // Only the settings TStrings itself holds come across here, after the strings.
    FDelimiter = source.FDelimiter;
    FQuoteChar = source.FQuoteChar;
    FStrictDelimiter = source.FStrictDelimiter;
    EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const {
    // Compares exactly, byte by byte, whatever CompareStrings does.
    if (Count() != other.Count()) return false;
    for (int i = 0, n = Count(); i < n; ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

std::string TStrings::Text() const {
    std::string r;
    for (int i = 0, n = Count(); i < n; ++i) {
        r += Get(i);
        // Every line, the last included, ends in CRLF; an empty list gives an empty string.
        r += "\r\n";
    }
    return r;
}

void TStrings::SetText(std::string_view text) {
    BeginUpdate();
    Clear();
    size_t pos = 0;
    while (pos < text.size()) {
        // CR, LF and CRLF each end a line: "a\r\n\r\nb" gives a, "" and b, and a final line break
        // adds no empty line.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(pos)));
            break;
        }
        Add(std::string(text.substr(pos, end - pos)));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    EndUpdate();
}

std::string TStrings::Names(int index) const {
    std::string s = Get(index);
    size_t eq = s.find('=');
    // A line without '=' has an empty name and an empty value.
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::ValueFromIndex(int index) const {
    std::string s = Get(index);
    size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int TStrings::IndexOfName(std::string_view name) const {
    for (int i = 0, n = Count(); i < n; ++i) {
        std::string s = Get(i);
        size_t eq = s.find('=');
        // Only the part before the first '=' is compared, ignoring case.
        if (eq != std::string::npos && SameText(std::string_view(s).substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStrings::Values(std::string_view name) const {
    int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValues(std::string_view name, const std::string& value) {
    int i = IndexOfName(name);
    // Setting an empty value removes the line instead of storing "name=".
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = std::string(name) + "=" + value;
    if (i < 0)
        Add(line);
    else
        Put(i, line);
}

std::string TStrings::DelimitedText() const {
    std::string r;
    for (int i = 0, n = Count(); i < n; ++i) {
        std::string s = Get(i);
        // A lone empty string is quoted so it reads back as one item instead of none.
        bool quote = s.empty() && n == 1;
        // The delimiter, the quote char and, when not strict, any blank or control byte force
        // quotes, since SetDelimitedText splits on all of them.
        for (char c : s)
            if (c == FDelimiter || c == FQuoteChar ||
                (!FStrictDelimiter && static_cast<unsigned char>(c) <= ' '))
                quote = true;
        if (i) r += FDelimiter;
        if (quote) {
            r += FQuoteChar;
            for (char c : s) {
                // Quote chars inside are doubled: with ',' and '"', the items a b and c give "a
                // b",c, and a"b gives "a""b".
                if (c == FQuoteChar) r += FQuoteChar;
                r += c;
            }
            r += FQuoteChar;
        } else {
            r += s;
        }
    }
    return r;
}

void TStrings::SetDelimitedText(std::string_view text) {
    // Without StrictDelimiter, spaces and control bytes also separate items and are skipped around
    // them.
    auto isBlank = [&](char c) { return !FStrictDelimiter && static_cast<unsigned char>(c) <= ' '; };
    BeginUpdate();
    Clear();
    size_t p = 0, n = text.size();
    while (p < n && isBlank(text[p]))
        ++p;
    while (p < n) {
        std::string item;
        if (text[p] == FQuoteChar) {
            ++p;
            while (p < n) {
                if (text[p] == FQuoteChar) {
                    // A doubled quote is a literal one; a single one ends the quoted item.
                    if (p + 1 < n && text[p + 1] == FQuoteChar) {
                        item += FQuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            while (p < n && text[p] != FDelimiter && !isBlank(text[p]))
                item += text[p++];
        }
        // Even an empty item is kept, so "a,,b" gives a, "" and b.
        Add(item);
        while (p < n && isBlank(text[p]))
            ++p;
        if (p < n && text[p] == FDelimiter) {
            ++p;
            while (p < n && isBlank(text[p]))
                ++p;
            // A trailing delimiter adds a final empty item: "a," gives a and "".
            if (p == n) Add("");
        }
    }
    EndUpdate();
}

std::string TStrings::CommaText() const {
    // The list's own settings are swapped for comma, double quote and non-strict for the call and
    // restored after it, so the const object differs only for that call.
    TStrings& self = const_cast<TStrings&>(*this);
    char d = FDelimiter, q = FQuoteChar;
    bool strict = FStrictDelimiter;
    self.FDelimiter = ',';
    self.FQuoteChar = '"';
    self.FStrictDelimiter = false;
    std::string r = DelimitedText();
    self.FDelimiter = d;
    self.FQuoteChar = q;
    self.FStrictDelimiter = strict;
    return r;
}

void TStrings::SetCommaText(std::string_view text) {
    // The same swap as CommaText, around the parse.
    char d = FDelimiter, q = FQuoteChar;
    bool strict = FStrictDelimiter;
    FDelimiter = ',';
    FQuoteChar = '"';
    FStrictDelimiter = false;
    SetDelimitedText(text);
    FDelimiter = d;
    FQuoteChar = q;
    FStrictDelimiter = strict;
}

void TStrings::LoadFromStream(TStream& stream) {
    std::string data = stream.ReadAll();
    std::string_view v(data);
    // A UTF-8 byte-order mark is dropped; SetText splits the rest.
    if (v.size() >= 3 && v.substr(0, 3) == "\xEF\xBB\xBF") v.remove_prefix(3);
    SetText(v);
}

void TStrings::SaveToStream(TStream& stream) const {
    std::string t = Text();
    // Writes the CRLF text without a byte-order mark.
    stream.WriteBuffer(t.data(), Int64(t.size()));
}

void TStrings::LoadFromFile(const std::string& fileName) {
    TFileStream f(fileName, fmOpenRead);
    LoadFromStream(f);
}

void TStrings::SaveToFile(const std::string& fileName) const {
    // Goes through a temporary file and a rename, so the old file stays whole on failure.
    WriteFileAtomic(fileName, Text());
}

void TStrings::BeginUpdate() {
    // Only the outermost BeginUpdate reports the start of an update.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // An unmatched EndUpdate does nothing rather than drive the count below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

// ---------------------------------------------------------------------------

TStringList::TStringList(const TStringList& other) : TStrings() {
    // Copies the items with their object pointers, and every setting; the events are not copied.
    FItems = other.FItems;
    FSorted = other.FSorted;
    FCaseSensitive = other.FCaseSensitive;
    FDuplicates = other.FDuplicates;
    FDelimiter = other.FDelimiter;
    FQuoteChar = other.FQuoteChar;
    FStrictDelimiter = other.FStrictDelimiter;
}

TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other) Assign(other);
    return *this;
}

void TStringList::CheckIndex(int index, bool allowEnd) const {
    // allowEnd admits index == Count, the position after the last item, for inserting.
    if (index < 0 || index > int(FItems.size()) || (!allowEnd && index == int(FItems.size())))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string TStringList::Get(int index) const {
    CheckIndex(index);
    return FItems[size_t(index)].S;
}

void TStringList::Put(int index, const std::string& s) {
    // A string put at a chosen index could break the sorted order, so a sorted list only grows
    // through AddObject.
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    FItems[size_t(index)].S = s;
    Changed();
}

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return FItems[size_t(index)].Obj;
}

void TStringList::SetObjects(int index, TObject* obj) {
    CheckIndex(index);
    Changing();
    FItems[size_t(index)].Obj = obj;
    Changed();
}

void TStringList::InsertObject(int index, const std::string& s, TObject* obj) {
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    CheckIndex(index, true);
    Changing();
    FItems.insert(FItems.begin() + index, Item{s, obj});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // An empty list raises no change events.
    if (FItems.empty()) return;
    Changing();
    FItems.clear();
    Changed();
}

int TStringList::AddObject(const std::string& s, TObject* obj) {
    if (!FSorted) {
        int index = Count();
        InsertObject(index, s, obj);
        return index;
    }
    int index;
    // Find leaves index at the first equal string or, when there is none, at the insertion point.
    if (Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
        // Accepted duplicates go after the equal ones already present: adding b to a, b, c puts it
        // at index 2.
        while (index < Count() && CompareStrings(FItems[size_t(index)].S, s) == 0)
            ++index;
    }
    Changing();
    FItems.insert(FItems.begin() + index, Item{s, obj});
    Changed();
    return index;
}

int TStringList::IndexOf(std::string_view s) const {
    // An unsorted list is searched in order, a sorted one by binary search, which finds the first
    // equal string.
    if (!FSorted) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(std::string_view s, int& index) const {
    // Trace for b in a, b, b, c: mid 1 is equal, so hi becomes 0; mid 0 is less, so lo becomes 1;
    // the loop ends with index 1 and found set.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = CompareStrings(FItems[size_t(mid)].S, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true; // keep going left: the first equal one
        }
    }
    index = lo;
    return found;
}

void TStringList::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    Changing();
    // Items swap with their objects in one step, unlike the TStrings form, and no sorted-list
    // check stops it.
    std::swap(FItems[size_t(a)], FItems[size_t(b)]);
    Changed();
}

void TStringList::SetText(std::string_view text) {
    TStrings::SetText(text);
}

void TStringList::Assign(const TStrings& source) {
    if (&source == this) return;
    BeginUpdate();
    if (auto* list = dynamic_cast<const TStringList*>(&source)) {
        FItems.clear();
        // The items are taken in their present order, and the sorted flag is copied at the end
        // without sorting again.
        FSorted = false;
        for (const Item& it : list->FItems)
            FItems.push_back(it);
        FCaseSensitive = list->FCaseSensitive;
        FDuplicates = list->FDuplicates;
        FSorted = list->FSorted;
        FDelimiter = list->FDelimiter;
        FQuoteChar = list->FQuoteChar;
        FStrictDelimiter = list->FStrictDelimiter;
    } else {
        TStrings::Assign(source);
    }
    EndUpdate();
}

void TStringList::Sort() {
    CustomSort([](const TStringList& list, int a, int b) {
        return list.CompareStrings(list.FItems[size_t(a)].S, list.FItems[size_t(b)].S);
    });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
    // Lists of fewer than two items raise no events.
    if (Count() < 2) return;
    Changing();
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted instead of the items, so compare sees every item in its old place;
    // stable_sort keeps equal items in their present order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted.push_back(FItems[size_t(i)]);
    FItems = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool value) {
    if (value == FSorted) return;
    // Turning sorting on sorts first; turning it off keeps the present order.
    if (value) Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (value == FCaseSensitive) return;
    FCaseSensitive = value;
    // The order depends on the comparison, so a sorted list is sorted again.
    if (FSorted) Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
    // Byte order, folded to -1, 0 or 1.
    if (FCaseSensitive) return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
    return CompareText(a, b);
}

void TStringList::SetUpdateState(bool updating) {
    if (updating) {
        // At the start of the outermost update OnChanging fires once, and at its end OnChange
        // fires once.
        if (OnChanging) OnChanging(this);
    } else {
        if (OnChange) OnChange(this);
    }
}

void TStringList::Changing() {
    // Inside an update the single-change events are held back, and SetUpdateState reports the
    // batch instead.
    if (FUpdateCount == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    if (FUpdateCount == 0 && OnChange) OnChange(this);
}
