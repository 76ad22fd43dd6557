/*
 * Keeps the list box's items in its own vector FItems and draws them itself. TListBoxStrings edits
 * the list through Perform with LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING and
 * LB_RESETCONTENT, which DefaultHandler turns into InsertItem, DeleteItem and ResetContent.
 * FItemIndex is the caret and the single selection, FAnchorIndex is where extended range selection
 * starts, and FTopIndex is the first item shown; in multi-column mode FTopIndex sits on a column
 * boundary. Key, character and mouse messages go through KeyDownDefault, CharDefault and
 * MouseDefault, which move the caret and fire Click. Paint draws from FTopIndex through DrawItem,
 * and UpdateScrollState rebuilds both scroll bars once a handle exists.
 */
#include "platform/vcl/TCustomListBox.h"

#include "platform/base/Exception.h"
#include "platform/base/SysUtils.h"
#include "platform/base/Utf8.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/ScrollCode.h"

#include <algorithm>

namespace {

// Valid indexes are 0 to Count-1; for example, Index 3 with Count 3 throws EListError.
void CheckIndex(int Index, int Count) {
    if (Index < 0 || Index >= Count)
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// GetKeyState sets the high bit of its SHORT result while the key is down, which makes the value
// negative.
bool KeyIsDown(int VKey) {
    return GetKeyState(VKey) < 0;
}

} // namespace

// ---- items

int TListBoxStrings::Count() const {
    return FListBox->Count();
}

std::string TListBoxStrings::Get(int index) const {
    CheckIndex(index, Count());
    // Reads the box's item vector directly; TListBoxStrings stores no strings of its own.
    return FListBox->FItems[size_t(index)].S;
}

void TListBoxStrings::Put(int index, const std::string& s) {
    CheckIndex(index, Count());
    // Replaced as the list box does it: the old entry goes, the new one takes its place.
    TObject* obj = Objects(index);
    // The flag and the caret are saved first: DeleteItem sets FItemIndex to -1 when the caret item
    // goes, and InsertItem adds the new entry unselected.
    bool selected = FListBox->FItems[size_t(index)].Selected;
    int itemIndex = FListBox->FItemIndex;
    Delete(index);
    InsertObject(index, s, obj);
    FListBox->FItems[size_t(index)].Selected = selected;
    // FItemIndex is -1 at this point, so SetItemIndex puts the caret back on the replaced entry
    // and scrolls it into view.
    if (itemIndex == index) FListBox->SetItemIndex(index);
}

TObject* TListBoxStrings::Objects(int index) const {
    CheckIndex(index, Count());
    return FListBox->FItems[size_t(index)].Obj;
}

void TListBoxStrings::SetObjects(int index, TObject* obj) {
    CheckIndex(index, Count());
    FListBox->FItems[size_t(index)].Obj = obj;
}

void TListBoxStrings::InsertObject(int index, const std::string& s, TObject* obj) {
    // Unlike the other accessors, index == Count is allowed here and appends.
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    auto at = static_cast<int>(
        FListBox->Perform(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&s)));
    // The object is attached at the position the box reports, and only when that position is a
    // real item.
    if (at >= 0 && at < Count()) FListBox->FItems[size_t(at)].Obj = obj;
}

int TListBoxStrings::AddObject(const std::string& s, TObject* obj) {
    // DefaultHandler picks the place: SortedPosition when the box is sorted, otherwise the end.
    // That place is returned.
    auto at = static_cast<int>(FListBox->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&s)));
    if (at >= 0 && at < Count()) FListBox->FItems[size_t(at)].Obj = obj;
    return at;
}

void TListBoxStrings::Delete(int index) {
    CheckIndex(index, Count());
    // The message's result, the remaining count, is not used here.
    FListBox->Perform(LB_DELETESTRING, static_cast<WPARAM>(index));
}

void TListBoxStrings::Clear() {
    FListBox->Perform(LB_RESETCONTENT);
}

// ---- the list box

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItemsList(std::make_unique<TListBoxStrings>(this)) {
    FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csOpaque};
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The window style mirrors the properties. Multi-select picks extended or simple selection,
    // and columns add a horizontal bar.
    Params.Style |= LBS_NOTIFY | WS_VSCROLL;
    if (FSorted) Params.Style |= LBS_SORT;
    if (FStyle == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
    if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (FColumns > 0) Params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
}

void TCustomListBox::CreateWnd() {
    TCustomControl::CreateWnd();
    // UpdateScrollState does nothing before the handle exists, so the bars are first set up here.
    UpdateScrollState();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TCustomListBox::SetItemHeight(int Value) {
    // The height is kept at least 1 because row counts divide by it. SetTopIndex then re-clamps,
    // since the number of rows per view has changed.
    Value = std::max(Value, 1);
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    SetTopIndex(FTopIndex);
    UpdateScrollState();
    Invalidate();
}

void TCustomListBox::SetItemIndex(int Value) {
    // Any out-of-range value means no selection. In multi-select mode the anchor is left alone, so
    // a later Shift range still starts from it.
    if (Value < -1 || Value >= Count()) Value = -1;
    if (!FMultiSelect) {
        FItemIndex = Value;
        FAnchorIndex = Value;
    } else {
        FItemIndex = Value;
    }
    if (Value >= 0) MakeVisible(Value);
    Invalidate();
}

int TCustomListBox::VisibleRows() const {
    // Counts whole rows only, at least 1; for example, ClientHeight 97 and ItemHeight 16 give 6.
    return std::max(ClientHeight() / FItemHeight, 1);
}

int TCustomListBox::ColumnWidth() const {
    // For example, ClientWidth 121 with 2 columns gives columns 60 wide.
    return FColumns > 0 ? std::max(ClientWidth() / FColumns, 1) : ClientWidth();
}

int TCustomListBox::TotalColumns() const {
    const int rows = VisibleRows();
    // Rounds up: 13 items at 6 rows take 3 columns.
    return (Count() + rows - 1) / rows;
}

int TCustomListBox::MaxTopIndex() const {
    // Multi-column: the first item of the column that leaves the last FColumns columns shown, e.g.
    // 3 columns, 2 shown, 6 rows gives 6. Single column: Count minus rows, e.g. 10 items and 6
    // rows give 4.
    if (FColumns > 0) return std::max(TotalColumns() - FColumns, 0) * VisibleRows();
    return std::max(Count() - VisibleRows(), 0);
}

void TCustomListBox::SetTopIndex(int Value) {
    // Clamps, then snaps back to a column start: 8 with 6 rows becomes 6. The scroll bars are
    // updated even when the top is unchanged, so they follow changes in count or size.
    int top = std::clamp(Value, 0, MaxTopIndex());
    if (FColumns > 0) top -= top % VisibleRows(); // whole columns
    if (top != FTopIndex) {
        FTopIndex = top;
        Invalidate();
    }
    UpdateScrollState();
}

void TCustomListBox::MakeVisible(int Index) {
    if (Index < 0 || Index >= Count()) return;
    const int rows = VisibleRows();
    if (FColumns > 0) {
        // Scrolls by the fewest whole columns. With 6 rows, 2 columns shown and top 0, Index 14 is
        // in column 2, so the top becomes (2-2+1)*6 = 6.
        const int col = Index / rows, top = FTopIndex / rows;
        if (col < top)
            SetTopIndex(col * rows);
        else if (col >= top + FColumns)
            SetTopIndex((col - FColumns + 1) * rows);
        return;
    }
    // Makes the item either the first row or the last whole row.
    if (Index < FTopIndex)
        SetTopIndex(Index);
    else if (Index >= FTopIndex + rows)
        SetTopIndex(Index - rows + 1);
}

void TCustomListBox::UpdateScrollState() {
    // Does nothing without a handle, which is why CreateWnd calls it again.
    if (!HandleAllocated() || !WindowSystemReady()) return;
    const int rows = VisibleRows();
    TScrollInfo none;
    none.fMask = SIF_ALL;
    // A bar that needs no scrolling is sent this default-built info.
    TScrollInfo vert = none, horz = none;
    if (FColumns > 0) {
        // The horizontal bar counts columns, and its position is the first column shown.
        if (TotalColumns() > FColumns) {
            horz.nMax = TotalColumns() - 1;
            horz.nPage = static_cast<unsigned>(FColumns);
            horz.nPos = FTopIndex / rows;
        }
    } else if (Count() > rows || ClientHeight() < Count() * FItemHeight) {
        vert.nMax = Count() - 1;
        vert.nPage = static_cast<unsigned>(std::min(rows, Count()));
        vert.nPos = FTopIndex;
    }
    SetScrollInfo(FHandle, SB_VERT, vert);
    SetScrollInfo(FHandle, SB_HORZ, horz);
}

void TCustomListBox::Resize() {
    TCustomControl::Resize();
    // A new size changes the rows per view and so the highest valid top.
    SetTopIndex(FTopIndex);
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    // Each item's own flag is cleared in both directions. When going back to single select, the
    // anchor follows the caret.
    for (TItem& i : FItems)
        i.Selected = false;
    if (!Value) FAnchorIndex = FItemIndex;
    Invalidate();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    FExtendedSelect = Value;
}

int TCustomListBox::SelCount() const {
    // Returns -1 in single-select mode, where the selection is FItemIndex alone.
    if (!FMultiSelect) return -1;
    return static_cast<int>(
        std::count_if(FItems.begin(), FItems.end(), [](const TItem& i) { return i.Selected; }));
}

bool TCustomListBox::Selected(int Index) const {
    CheckIndex(Index, Count());
    return FMultiSelect ? FItems[size_t(Index)].Selected : Index == FItemIndex;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    CheckIndex(Index, Count());
    if (FMultiSelect) {
        FItems[size_t(Index)].Selected = Value;
        Invalidate();
    } else if (Value) {
        SetItemIndex(Index);
    } else if (FItemIndex == Index) {
        SetItemIndex(-1);
    }
}

void TCustomListBox::ClearSelection() {
    if (FMultiSelect) {
        for (TItem& i : FItems)
            i.Selected = false;
        Invalidate();
    } else {
        SetItemIndex(-1);
    }
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect) return;
    for (TItem& i : FItems)
        i.Selected = true;
    Invalidate();
}

void TCustomListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    // Turning sorting off keeps the current order.
    if (!Value) return;
    // The items take their sorted places; the selection goes with them.
    std::string current = FItemIndex >= 0 ? FItems[size_t(FItemIndex)].S : std::string();
    // The caret's item is tracked by its address in the old vector, which stays valid until FItems
    // is replaced below. Selected flags travel with the copied items.
    TItem* caret = FItemIndex >= 0 ? &FItems[size_t(FItemIndex)] : nullptr;
    std::vector<size_t> order(FItems.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // stable_sort over indexes keeps items that compare equal under CompareText in their old
    // order, the same rule SortedPosition uses for later additions.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return CompareText(FItems[a].S, FItems[b].S) < 0; });
    std::vector<TItem> sorted;
    int newIndex = -1;
    for (size_t i : order) {
        if (caret == &FItems[i]) newIndex = static_cast<int>(sorted.size());
        sorted.push_back(FItems[i]);
    }
    FItems = std::move(sorted);
    FItemIndex = newIndex;
    // The anchor is moved to the caret's new place.
    FAnchorIndex = newIndex;
    (void)current;
    Invalidate();
}

void TCustomListBox::SetColumns(int Value) {
    // Negative values become 0, which means a single column. The top is reset and the caret
    // brought back into view.
    Value = std::max(Value, 0);
    if (FColumns == Value) return;
    FColumns = Value;
    FTopIndex = 0;
    SetTopIndex(0);
    if (FItemIndex >= 0) MakeVisible(FItemIndex);
    Invalidate();
}

int TCustomListBox::SortedPosition(const std::string& S) const {
    // After any equal items, so equal strings keep the order they came in.
    auto it = std::upper_bound(FItems.begin(), FItems.end(), S,
                               [](const std::string& s, const TItem& i) { return CompareText(s, i.S) < 0; });
    // upper_bound needs FItems already ordered by CompareText, which SetSorted and sorted adding
    // keep. For example, with "a","b","b", adding "b" gives 3.
    return static_cast<int>(it - FItems.begin());
}

int TCustomListBox::InsertItem(int Index, const std::string& S) {
    // An out-of-range index appends.
    if (Index < 0 || Index > Count()) Index = Count();
    FItems.insert(FItems.begin() + Index, TItem{S, nullptr, false});
    // Caret and anchor at or after the insertion point shift down so they stay on the same item;
    // caret 2 with an insert at 2 becomes 3.
    if (FItemIndex >= Index) ++FItemIndex;
    if (FAnchorIndex >= Index) ++FAnchorIndex;
    UpdateScrollState();
    Invalidate();
    return Index;
}

void TCustomListBox::DeleteItem(int Index) {
    // An out-of-range index is silently ignored.
    if (Index < 0 || Index >= Count()) return;
    FItems.erase(FItems.begin() + Index);
    // The selected item going leaves no selection; later ones move up.
    if (FItemIndex == Index)
        FItemIndex = -1;
    else if (FItemIndex > Index)
        --FItemIndex;
    if (FAnchorIndex == Index)
        FAnchorIndex = -1;
    else if (FAnchorIndex > Index)
        --FAnchorIndex;
    // Fewer items may lower the highest valid top.
    SetTopIndex(FTopIndex);
    UpdateScrollState();
    Invalidate();
}

void TCustomListBox::ResetContent() {
    FItems.clear();
    FItemIndex = -1;
    FAnchorIndex = -1;
    FTopIndex = 0;
    UpdateScrollState();
    Invalidate();
}

int TCustomListBox::FindPrefix(const std::string& Prefix, int StartIndex) const {
    // Searches in a circle, starting just after StartIndex, and visits each item once. For
    // example, n=5 and StartIndex 3 check 4,0,1,2,3. Out-of-range starts count as -1, which starts
    // at item 0.
    const int n = Count();
    if (n == 0) return -1;
    const std::string lower = LowerCase(Prefix);
    const size_t len = Utf8Length(Prefix);
    int start = (StartIndex < -1 || StartIndex >= n) ? -1 : StartIndex;
    for (int step = 1; step <= n; ++step) {
        int i = (start + step) % n;
        // Compares the first len UTF-8 characters of the item, lowercased, with the prefix, so
        // matching ignores case. An empty prefix matches the first item tried.
        if (LowerCase(Utf8Copy(FItems[size_t(i)].S, 0, len)) == lower) return i;
    }
    return -1;
}

TRect TCustomListBox::ItemRect(int Index) const {
    if (Index < 0 || Index > Count()) return {};
    if (FColumns > 0) {
        const int rows = VisibleRows(), w = ColumnWidth();
        // The column is counted from the first shown column. With 6 rows, width 60, item height 16
        // and top 6, Index 14 gives {60,32,120,48}.
        const int col = Index / rows - FTopIndex / rows, row = Index % rows;
        return {col * w, row * FItemHeight, col * w + w, row * FItemHeight + FItemHeight};
    }
    const int y = (Index - FTopIndex) * FItemHeight;
    return {0, y, ClientWidth(), y + FItemHeight};
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    int index;
    if (FColumns > 0) {
        const int rows = VisibleRows();
        // Negative coordinates become -1 so they fall before the first row or column rather than
        // rounding to 0.
        const int col = Pos.X < 0 ? -1 : Pos.X / ColumnWidth(), row = Pos.Y < 0 ? -1 : Pos.Y / FItemHeight;
        index = FTopIndex + col * rows + row;
        if (Existing && (col < 0 || row < 0 || row >= rows)) return -1;
    } else {
        if (Existing && (Pos.Y < 0 || Pos.X < 0 || Pos.X >= ClientWidth())) return -1;
        index = FTopIndex + (Pos.Y < 0 ? -1 : Pos.Y / FItemHeight);
    }
    if (index >= 0 && index < Count()) return index;
    // With Existing, a point off every item gives -1. Otherwise the index is clamped into the
    // list; while dragging, this gives the next item past an edge.
    if (Existing) return -1;
    return std::clamp(index, 0, std::max(Count() - 1, 0));
}

// ---- selection by the user

void TCustomListBox::SelectRange(int From, int To, bool Keep) {
    if (!Keep)
        for (TItem& i : FItems)
            i.Selected = false;
    // With no anchor, only To is selected; Keep adds the range to the current selection.
    if (From < 0) From = To;
    for (int i = std::min(From, To); i <= std::max(From, To); ++i)
        if (i >= 0 && i < Count()) FItems[size_t(i)].Selected = true;
}

void TCustomListBox::MoveCaret(int Index, bool Shift, bool Ctrl) {
    if (Count() == 0) return;
    // The target is clamped, so Up on item 0 stays on item 0.
    Index = std::clamp(Index, 0, Count() - 1);
    if (!FMultiSelect) {
        const bool changed = Index != FItemIndex;
        SetItemIndex(Index);
        // In single-select mode, Click fires only when the caret really moves.
        if (changed) Click();
        return;
    }
    FItemIndex = Index;
    // Extended selection without Ctrl selects from the anchor, which is reset unless Shift is
    // down. With Ctrl, or in simple multi-select, only the caret moves.
    if (FExtendedSelect && !Ctrl) {
        if (!Shift || FAnchorIndex < 0) FAnchorIndex = Index;
        SelectRange(FAnchorIndex, Index, false);
        Click();
    }
    MakeVisible(Index);
    Invalidate();
}

void TCustomListBox::KeyDownDefault(uint16_t Key) {
    const bool shift = KeyIsDown(VK_SHIFT), ctrl = KeyIsDown(VK_CONTROL);
    const int rows = VisibleRows();
    // With no caret, multi-select acts from item 0, and single select from -1.
    const int caret = FItemIndex < 0 ? (FMultiSelect ? 0 : -1) : FItemIndex;
    int target;
    switch (Key) {
    case VK_UP:
        target = caret - 1;
        break;
    case VK_DOWN:
        target = caret + 1;
        break;
    case VK_LEFT:
        target = FColumns > 0 ? caret - rows : caret - 1;
        break;
    case VK_RIGHT:
        target = FColumns > 0 ? caret + rows : caret + 1;
        break;
    case VK_PRIOR:
        // A page leaves one row in common with the last view. In multi-column mode it moves by all
        // the items of the shown columns.
        target = caret - (FColumns > 0 ? rows * FColumns : std::max(rows - 1, 1));
        break;
    case VK_NEXT:
        target = caret + (FColumns > 0 ? rows * FColumns : std::max(rows - 1, 1));
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = Count() - 1;
        break;
    case VK_SPACE:
        // Space toggles the caret item in simple multi-select, or with Ctrl in extended mode, and
        // moves the anchor there.
        if (FMultiSelect && FItemIndex >= 0 && (!FExtendedSelect || ctrl)) {
            FItems[size_t(FItemIndex)].Selected = !FItems[size_t(FItemIndex)].Selected;
            FAnchorIndex = FItemIndex;
            Invalidate();
            Click();
        }
        return;
    default:
        return;
    }
    // With no caret, any arrow key goes to the first item.
    if (caret < 0 && (Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT)) target = 0;
    MoveCaret(target, shift, ctrl);
}

void TCustomListBox::CharDefault(char32_t Ch) {
    // Space toggles the selection of a multi-select list (on its key-down).
    if (Ch < 32 || Ch == 127 || (Ch == ' ' && FMultiSelect)) return;
    // Characters typed quickly one after another search for a longer prefix.
    const uint64_t now = GetTickCount();
    // A pause of more than a second starts a new search.
    if (now - FSearchTime > 1000) FSearch.clear();
    FSearchTime = now;
    std::string next = FSearch;
    Utf8Append(next, Ch);
    // A longer prefix may still match the current item; a new one starts after it.
    int from = FSearch.empty() ? FItemIndex : FItemIndex - 1;
    int found = FindPrefix(next, from);
    // The prefix is kept even if nothing matched, so further characters extend it until a pause.
    FSearch = next;
    if (found >= 0) MoveCaret(found, false, false);
}

void TCustomListBox::MouseDefault(TMessage& Message) {
    const TPoint p = LParamToPoint(Message.LParam);
    const bool shift = KeyIsDown(VK_SHIFT), ctrl = KeyIsDown(VK_CONTROL);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Focus is taken before hit testing, so a click below the last item still focuses the box.
        if (!Focused() && CanFocus()) SetFocus();
        const int i = ItemAtPos(p, true);
        if (i < 0) return;
        FTracking = true;
        if (!FMultiSelect) {
            SetItemIndex(i);
        } else if (!FExtendedSelect) {
            FItems[size_t(i)].Selected = !FItems[size_t(i)].Selected;
            FItemIndex = i;
            // No tracking in simple multi-select, so dragging selects nothing and button-up fires
            // no Click.
            FTracking = false;
        } else {
            FItemIndex = i;
            if (shift) {
                // Shift selects from the anchor to the item, keeping others only with Ctrl. Ctrl
                // alone toggles the item and moves the anchor there. A plain click selects just
                // this item.
                SelectRange(FAnchorIndex, i, ctrl);
            } else if (ctrl) {
                FItems[size_t(i)].Selected = !FItems[size_t(i)].Selected;
                FAnchorIndex = i;
            } else {
                FAnchorIndex = i;
                SelectRange(i, i, false);
            }
        }
        Invalidate();
        return;
    }
    case WM_MOUSEMOVE: {
        // Only a press that hit an item starts tracking.
        if (!FTracking) return;
        // Dragging past either edge scrolls on by one item.
        const int i = ItemAtPos(p, false);
        if (i < 0) return;
        if (!FMultiSelect) {
            if (i != FItemIndex) SetItemIndex(i);
        } else if (FExtendedSelect && i != FItemIndex) {
            FItemIndex = i;
            SelectRange(FAnchorIndex, i, ctrl);
            MakeVisible(i);
            Invalidate();
        }
        return;
    }
    case WM_LBUTTONUP:
        if (FTracking) {
            FTracking = false;
            // Click fires once, at release, for a tracked press or drag.
            Click();
        }
        return;
    }
}

void TCustomListBox::Scroll(int Code, int Position, bool Horizontal) {
    const int rows = VisibleRows();
    const int unit = Horizontal ? rows : 1;
    const int page = Horizontal ? rows * std::max(FColumns, 1) : std::max(rows - 1, 1);
    // The horizontal bar's position is a column number, so it is multiplied by rows to get an item
    // index. A new top is set only when ScrollCodePosition returns one.
    if (auto top = ScrollCodePosition(Code, Position * unit, FTopIndex, {unit, page, MaxTopIndex()}))
        SetTopIndex(*top);
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case LB_ADDSTRING: {
        // LParam points at the std::string given by TListBoxStrings, not at a character buffer.
        const auto& s = *reinterpret_cast<const std::string*>(Message.LParam);
        Message.Result = InsertItem(FSorted ? SortedPosition(s) : Count(), s);
        return;
    }
    case LB_INSERTSTRING: {
        const auto& s = *reinterpret_cast<const std::string*>(Message.LParam);
        // The cast through intptr_t keeps a negative index negative, so InsertItem appends it.
        Message.Result = InsertItem(static_cast<int>(static_cast<intptr_t>(Message.WParam)), s);
        return;
    }
    case LB_DELETESTRING:
        DeleteItem(static_cast<int>(Message.WParam));
        // Returns the count left after the delete.
        Message.Result = Count();
        return;
    case LB_RESETCONTENT:
        ResetContent();
        return;
    case WM_GETDLGCODE:
        // The list asks for arrows and characters so dialog key handling leaves them to it.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_KEYDOWN:
        KeyDownDefault(static_cast<uint16_t>(Message.WParam));
        return;
    case WM_CHAR:
        CharDefault(static_cast<char32_t>(Message.WParam));
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        MouseDefault(Message);
        // Mouse messages also go on to the base handler after the list's own handling.
        break;
    case WM_VSCROLL:
        if (FColumns == 0) Scroll(LoPart(Message.WParam), HiPart(Message.WParam), false);
        return;
    case WM_HSCROLL:
        if (FColumns > 0) Scroll(LoPart(Message.WParam), HiPart(Message.WParam), true);
        return;
    case WM_MOUSEWHEEL: {
        // Wheel steps are 120 each, so a smaller delta scrolls nothing. Each step moves 3 items,
        // or one column in multi-column mode.
        const int steps = HiPart(Message.WParam) / 120;
        if (FColumns > 0)
            SetTopIndex(FTopIndex - steps * VisibleRows());
        else
            SetTopIndex(FTopIndex - steps * 3);
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Repaints so the caret's focus rectangle follows the focus. Any drag in progress ends.
        if (FItemIndex >= 0) Invalidate();
        FTracking = false;
        break;
    }
    TCustomControl::DefaultHandler(Message);
}

// ---- painting

TOwnerDrawState TCustomListBox::ItemState(int Index) const {
    TOwnerDrawState state;
    if (Selected(Index)) state.Include(odSelected);
    // Only the caret item gets odFocused, and only while the control has focus.
    if (Index == FItemIndex && FVisualState.Contains(vsFocused)) state.Include(odFocused);
    if (!FVisualState.Contains(vsEnabled)) state.Include(odDisabled);
    return state;
}

void TCustomListBox::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FColor);
    canvas->FillRect(ClientRect());
    const int rows = VisibleRows();
    // Rows cut at the bottom are drawn too; items of later columns only while their column shows.
    const int shownRows = (ClientHeight() + FItemHeight - 1) / FItemHeight;
    int last;
    if (FColumns > 0) {
        // Columns partly shown at the right are counted too.
        const int visibleCols = (ClientWidth() + ColumnWidth() - 1) / ColumnWidth();
        last = FTopIndex + rows * visibleCols - 1;
    } else {
        last = FTopIndex + shownRows - 1;
    }
    last = std::min(last, Count() - 1);
    for (int i = FTopIndex; i <= last; ++i) {
        TRect r = ItemRect(i);
        // Font and brush are reset for each item because DrawItem or OnDrawItem may change them.
        canvas->Font()->Assign(FFont);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(FColor);
        DrawItem(i, r, ItemState(i));
    }
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* canvas = Canvas();
    if (FStyle == lbOwnerDrawFixed && OnDrawItem) {
        TKeepAlive alive(this);
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    const bool selected = State.Contains(odSelected);
    canvas->Brush()->SetColor(selected ? clHighlight : FColor);
    canvas->FillRect(Rect);
    canvas->Font()->SetColor(selected ? clHighlightText
                                      : (State.Contains(odDisabled) ? clGrayText : FFont.Color()));
    // A clear brush keeps the text from painting over the fill just made; the text starts 2 pixels
    // in from the left edge.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(Rect, Rect.Left + 2, Rect.Top, FItems[size_t(Index)].S);
    if (State.Contains(odFocused)) canvas->DrawFocusRect(Rect);
}
