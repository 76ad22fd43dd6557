/*
 * A list view control that lays out rows in report, list, small-icon and icon styles, keeps
 * selection, focus and a shift-range anchor as row indexes, and converts between row indexes and
 * client rectangles. Every selection change goes through ApplySelection, which compares the wanted
 * rows with the current flags, writes all flags, then raises one notice pair per changed row.
 * Item, column and property changes all lead to ContentChanged, which refreshes the cached widest
 * caption, the header child, the scroll ranges and the paint. In owner-data mode Invalidate posts
 * CM_FETCHROWS, and FetchRows copies the visible rows into FRows, which Paint reads through
 * PaintRow.
 */
#include "platform/vcl/TListView.h"

#include "platform/base/ScopeGuard.h"
#include "platform/base/SysUtils.h"
#include "platform/base/Utf8.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ScrollCode.h"

#include <algorithm>

namespace {

// Only range, page and position are compared, not fMask; UpdateScrollInfo uses the result to
// decide whether ScrollChanged fires.
bool SameScroll(const TScrollInfo& A, const TScrollInfo& B) {
    return A.nMin == B.nMin && A.nMax == B.nMax && A.nPage == B.nPage && A.nPos == B.nPos;
}

// Range(0, 0, 0) is the "no scrolling" value used as the default for both bars; a negative page
// becomes 0 because nPage is unsigned.
TScrollInfo Range(int Max, int Page, int Pos) {
    TScrollInfo s;
    s.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    s.nMax = Max;
    s.nPage = static_cast<unsigned>(std::max(0, Page));
    s.nPos = Pos;
    return s;
}

// A 1x1 bitmap canvas lets heights be measured without a window handle; a new bitmap is made on
// every call, and RowHeight calls this each time.
int TextHeightOf(const TFont& Font) {
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(Font);
    return measure.Canvas()->TextHeight("Ag");
}

} // namespace

// Items and columns are owned here and hold a back pointer to this view; the default size is 250
// by 150.
TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TListItems>(this)),
      FColumns(std::make_unique<TListColumns>(this)) {
    FParentColor = false;
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView() {
    // The header is a child: the window frees it with the other children.
    FHeader = nullptr;
    // Items are reset before columns, and ContentChanged returns early while either pointer is
    // null.
    FItems.reset();
    FColumns.reset();
}

// ---- events

void TCustomListView::SelectItem(TListItem* Item, bool Selected) {
    // Each event method below calls its handler only when one is assigned.
    if (OnSelectItem) OnSelectItem(this, Item, Selected);
}

void TCustomListView::Change(TListItem* Item, TItemChange Change) {
    if (OnChange) OnChange(this, Item, Change);
}

void TCustomListView::ColClick(TListColumn* Column) {
    if (OnColumnClick) OnColumnClick(this, Column);
}

// A compare handler overrides both built-in orders, and its result is returned as it is. With
// stData the Data pointers are compared as unsigned integers; otherwise captions go through
// CompareText. AlphaSort only tests whether the result is below zero.
int TCustomListView::CompareItems(TListItem* Item1, TListItem* Item2) {
    int result = 0;
    if (OnCompare) {
        OnCompare(this, Item1, Item2, 0, result);
        return result;
    }
    if (FSortType == stData) {
        auto a = reinterpret_cast<uintptr_t>(Item1->Data());
        auto b = reinterpret_cast<uintptr_t>(Item2->Data());
        return a < b ? -1 : a > b ? 1 : 0;
    }
    return CompareText(Item1->Caption(), Item2->Caption());
}

// Returns true whether or not an OnData handler is assigned.
bool TCustomListView::OwnerDataFetch(TListItem* Item, TItemRequest) {
    if (OnData) OnData(this, Item);
    return true;
}

// The result stays -1 unless the handler writes a row index into it.
int TCustomListView::OwnerDataFind(TItemFind Find, const std::string& FindString, TPoint FindPosition,
                                   void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap) {
    int index = -1;
    if (OnDataFind)
        OnDataFind(this, Find, FindString, FindPosition, FindData, StartIndex, Direction, Wrap, index);
    return index;
}

// Reached from UpdateScrollInfo only when a bar's range, page or position differs from the cached
// one.
void TCustomListView::ScrollChanged() {
    if (OnScrollChanged) OnScrollChanged(this);
}

// ---- selection

bool TCustomListView::RowSelectedRaw(int Index) const {
    // Reads the stored flag with no notices. In owner-data mode FOwnerSelected may be shorter than
    // the row count, and rows past its end read as unselected.
    if (Index < 0) return false;
    if (FOwnerData) return Index < static_cast<int>(FOwnerSelected.size()) && FOwnerSelected[Index];
    return Index < static_cast<int>(FItems->FItems.size()) && FItems->FItems[Index]->FSelected;
}

// Callers pass an index below the row count. In owner-data mode indexes past the end of
// FOwnerSelected are dropped, so those rows stay unselected. In item mode the index is not
// checked.
void TCustomListView::SetRowSelectedRaw(int Index, bool Value) {
    if (FOwnerData) {
        if (Index < static_cast<int>(FOwnerSelected.size())) FOwnerSelected[Index] = Value;
    } else {
        FItems->FItems[Index]->FSelected = Value;
    }
}

// Sorting a copy makes binary_search valid, and duplicate indexes do no harm. Indexes outside
// 0..Count-1 are ignored because only existing rows are scanned. Example: rows 1 and 3 selected,
// Wanted {4, 3} gives off {1} and on {4}.
void TCustomListView::ApplySelection(const std::vector<int>& Wanted) {
    std::vector<int> wanted = Wanted;
    std::sort(wanted.begin(), wanted.end());
    std::vector<int> off, on;
    int count = FItems->Count();
    for (int i = 0; i < count; ++i) {
        bool now = RowSelectedRaw(i);
        bool want = std::binary_search(wanted.begin(), wanted.end(), i);
        if (now && !want) off.push_back(i);
        if (!now && want) on.push_back(i);
    }
    // No change means no repaint and no notices.
    if (off.empty() && on.empty()) return;
    // All flags are written before any handler runs, so every handler sees the final selection.
    for (int i : off)
        SetRowSelectedRaw(i, false);
    for (int i : on)
        SetRowSelectedRaw(i, true);
    Invalidate();
    // One notice per row, the rows left first, each group in row order.
    TKeepAlive alive(this);
    for (int pass = 0; pass < 2; ++pass)
        for (int i : pass == 0 ? off : on) {
            // A handler may delete rows. Rows that no longer exist are skipped without a notice.
            if (i >= FItems->Count()) continue;
            TListItem* item = FItems->Item(i);
            SelectItem(item, pass == 1);
            // Stops with no further notices once a handler has left the view pending to be freed.
            if (FreePending()) return;
            // The item is fetched again because the SelectItem handler may have changed the list;
            // null goes out if the row is gone.
            Change(FItems->Count() > i ? FItems->Item(i) : nullptr, ctState);
            if (FreePending()) return;
        }
}

// Out of range, a mouse click without Ctrl clears the whole selection, and a key does nothing.
// With multi-select, Ctrl+click toggles only Index and moves the anchor. Shift with a valid anchor
// selects the range from the anchor to Index, replaces everything else and keeps the anchor; for
// example anchor 2 and Index 5 give {2,3,4,5}. Every other case selects Index alone and moves the
// anchor there.
void TCustomListView::SelectRow(int Index, TShiftState Shift, bool ByMouse) {
    int count = FItems->Count();
    if (Index < 0 || Index >= count) {
        if (ByMouse && !Shift.Contains(ssCtrl)) ApplySelection({});
        return;
    }
    std::vector<int> wanted;
    if (FMultiSelect && Shift.Contains(ssCtrl) && ByMouse) {
        for (int i = 0; i < count; ++i)
            if (RowSelectedRaw(i) != (i == Index)) wanted.push_back(i);
        FAnchor = Index;
    } else if (FMultiSelect && Shift.Contains(ssShift) && FAnchor >= 0 && FAnchor < count) {
        for (int i = std::min(FAnchor, Index); i <= std::max(FAnchor, Index); ++i)
            wanted.push_back(i);
    } else {
        wanted.push_back(Index);
        FAnchor = Index;
    }
    // Focus moves and the row is scrolled into view before the notices, so handlers already see
    // both.
    FFocused = Index;
    MakeItemVisible(Index, false);
    ApplySelection(wanted);
}

// Gives the lowest selected row, found by a linear scan, or -1 when none is selected.
int TCustomListView::ItemIndex() const {
    int count = FItems->Count();
    for (int i = 0; i < count; ++i)
        if (RowSelectedRaw(i)) return i;
    return -1;
}

void TCustomListView::SetItemIndex(int Value) {
    // Any out-of-range value, -1 included, clears the selection instead of failing.
    if (Value < 0 || Value >= FItems->Count()) {
        ClearSelection();
        return;
    }
    FFocused = Value;
    FAnchor = Value;
    ApplySelection({Value});
}

// With several rows selected, this is the lowest-numbered one.
TListItem* TCustomListView::Selected() {
    int index = ItemIndex();
    return index >= 0 ? FItems->Item(index) : nullptr;
}

void TCustomListView::SetSelected(TListItem* Value) {
    // Null clears the selection.
    SetItemIndex(Value ? Value->Index() : -1);
}

void TCustomListView::SetItemFocused(TListItem* Value) {
    // Moves only the focus mark; the selection and anchor stay as they are, and the row is not
    // scrolled into view.
    FFocused = Value ? Value->Index() : -1;
    Invalidate();
}

int TCustomListView::SelCount() const {
    int n = 0;
    // Linear in the row count on every call.
    for (int i = 0; i < FItems->Count(); ++i)
        n += RowSelectedRaw(i) ? 1 : 0;
    return n;
}

void TCustomListView::ClearSelection() {
    ApplySelection({});
}

void TCustomListView::SelectAll() {
    // Does nothing in single-select mode.
    if (!FMultiSelect) return;
    std::vector<int> all(static_cast<size_t>(FItems->Count()));
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        all[i] = i;
    ApplySelection(all);
}

// ---- rows and columns changing

void TCustomListView::ItemsInserted(int Index) {
    // Reads the new item at Index, so it serves item mode only. Focus and anchor at or after Index
    // shift up by one to stay on the same items.
    CaptionAdded(FItems->FItems[Index]->FCaption);
    if (FFocused >= Index) ++FFocused;
    if (FAnchor >= Index) ++FAnchor;
    ContentChanged();
}

void TCustomListView::ItemsDeleted(int Index, const std::string& Caption) {
    // The caption is passed in because the item is already gone. Focus or anchor on the deleted
    // row is cleared, and later ones shift down; for example focus 5 and delete 3 gives focus 4.
    CaptionRemoved(Caption);
    if (FFocused == Index)
        FFocused = -1;
    else if (FFocused > Index)
        --FFocused;
    if (FAnchor == Index)
        FAnchor = -1;
    else if (FAnchor > Index)
        --FAnchor;
    ContentChanged();
}

void TCustomListView::ItemsCleared() {
    // Scrolling returns to the top along with the cleared focus and anchor.
    FWidestCaptionValid = false;
    FFocused = -1;
    FAnchor = -1;
    FTop = 0;
    FScrollY = 0;
    ContentChanged();
}

void TCustomListView::ColumnsChanged() {
    // FOrder lists column indexes in display order. Indexes that no longer exist are dropped, and
    // new ones are appended in index order. Examples: {2,0,1} shrunk to two columns gives {0,1},
    // and {1,0} grown to four gives {1,0,2,3}.
    int count = FColumns ? FColumns->Count() : 0;
    std::vector<int> order;
    for (int c : FOrder)
        if (c < count) order.push_back(c);
    for (int c = 0; c < count; ++c)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    FOrder = order;
    ContentChanged();
}

void TCustomListView::ContentChanged() {
    // Does nothing while the item list is inside an update. The widest-caption cache is kept only
    // for styles that use it. A stale cache is measured again here, before the scroll ranges that
    // depend on cell width are recomputed.
    if (!FItems || !FColumns || FItems->Updating()) return;
    if (!MeasuresCaptions())
        FWidestCaptionValid = false;
    else if (!FWidestCaptionValid)
        MeasureCaptions();
    UpdateHeader();
    UpdateScrollInfo();
    Invalidate();
    if (FHeader) FHeader->Invalidate();
}

bool TCustomListView::AlphaSort() {
    // Owner-data rows cannot be reordered here, so the call returns false.
    if (FOwnerData) return false;
    // Focus and anchor are held as item pointers across the sort, then turned back into indexes
    // from the renumbered items. Selection moves with the items because each item stores its own
    // flag.
    TListItem* focused =
        FFocused >= 0 && FFocused < FItems->Count() ? FItems->FItems[FFocused].get() : nullptr;
    TListItem* anchor = FAnchor >= 0 && FAnchor < FItems->Count() ? FItems->FItems[FAnchor].get() : nullptr;
    // stable_sort keeps equal items in their old order.
    std::stable_sort(FItems->FItems.begin(), FItems->FItems.end(),
                     [this](const auto& a, const auto& b) { return CompareItems(a.get(), b.get()) < 0; });
    FItems->Renumber(0);
    FFocused = focused ? focused->FIndex : -1;
    FAnchor = anchor ? anchor->FIndex : -1;
    ContentChanged();
    return true;
}

int TCustomListView::FindCaption(int StartIndex, const std::string& Value, bool Partial, bool Inclusive,
                                 bool Wrap) {
    int count = FItems->Count();
    if (count == 0) return -1;
    // Example: five rows, StartIndex 4, not inclusive gives start 5. The forward scan then finds
    // nothing, and Wrap checks rows 0 to 4.
    int start = std::clamp(Inclusive ? StartIndex : StartIndex + 1, 0, count);
    if (FOwnerData)
        return OwnerDataFind(Partial ? ifPartialString : ifExactString, Value, {}, nullptr,
                             start == count ? 0 : start, sdAll, Wrap);
    // Both sides are upper-cased, so case does not matter. In partial mode this is a prefix test,
    // and an empty Value matches the first row scanned.
    std::string wanted = UpperCase(Value);
    auto matches = [&](int i) {
        std::string caption = UpperCase(FItems->FItems[i]->Caption());
        return Partial ? caption.compare(0, wanted.size(), wanted) == 0 : caption == wanted;
    };
    for (int i = start; i < count; ++i)
        if (matches(i)) return i;
    // The wrapped scan covers only the rows before start, so no row is checked twice.
    if (Wrap)
        for (int i = 0; i < std::min(start, count); ++i)
            if (matches(i)) return i;
    return -1;
}

// ---- properties

void TCustomListView::SetViewStyle(TViewStyle Value) {
    if (Value == FViewStyle) return;
    FViewStyle = Value;
    // FTop, FScrollX and FScrollY mean different things in each style, so all three restart at
    // zero.
    FTop = 0;
    FScrollX = 0;
    FScrollY = 0;
    ContentChanged();
}

void TCustomListView::SetShowColumnHeaders(bool Value) {
    if (Value == FShowColumnHeaders) return;
    FShowColumnHeaders = Value;
    ContentChanged();
}

void TCustomListView::SetSmallImages(TCustomImageList* Value) {
    // Layout is redone only when Set reports a change.
    if (FSmallImages.Set(Value)) ContentChanged();
}

void TCustomListView::SetLargeImages(TCustomImageList* Value) {
    if (FLargeImages.Set(Value)) ContentChanged();
}

void TCustomListView::SetRowSelect(bool Value) {
    // Row select, grid lines and hide selection only change drawing, so a repaint is enough.
    FRowSelect = Value;
    Invalidate();
}

void TCustomListView::SetMultiSelect(bool Value) {
    if (Value == FMultiSelect) return;
    FMultiSelect = Value;
    // Turning multi-select off keeps only the lowest selected row and sends notices for the rows
    // it unselects.
    if (!Value) {
        int first = ItemIndex();
        ApplySelection(first >= 0 ? std::vector<int>{first} : std::vector<int>{});
    }
}

void TCustomListView::SetGridLines(bool Value) {
    FGridLines = Value;
    Invalidate();
}

void TCustomListView::SetHideSelection(bool Value) {
    FHideSelection = Value;
    Invalidate();
}

void TCustomListView::SetItemColors(const TItemColors& Value) {
    // Equal colors skip the repaint.
    if (Value == FItemColors) return;
    FItemColors = Value;
    Invalidate();
}

void TCustomListView::SetOwnerData(bool Value) {
    if (Value == FOwnerData) return;
    // The items are cleared under the old mode before the flag changes; then the count, selection
    // flags and fetched rows start empty.
    FItems->Clear();
    FOwnerData = Value;
    FItems->FCount = 0;
    FOwnerSelected.clear();
    FRows.clear();
    ContentChanged();
}

void TCustomListView::SetSortType(TSortType Value) {
    if (Value == FSortType) return;
    FSortType = Value;
    // stNone leaves the current order as it is; any other type sorts at once.
    if (Value != stNone) AlphaSort();
}

// ---- geometry

int TCustomListView::RowHeight() const {
    // The height is text height plus 4, or the small image height plus 2 if that is larger; for
    // example, text 16 and images 24 give 26.
    int height = TextHeightOf(FFont) + 4;
    if (FSmallImages) height = std::max(height, FSmallImages->Height() + 2);
    return height;
}

int TCustomListView::HeaderHeight() const {
    // Zero unless the report style shows column headers.
    if (FViewStyle != vsReport || !FShowColumnHeaders) return 0;
    return TextHeightOf(FFont) + 8;
}

int TCustomListView::ImageWidth(bool Large) const {
    TCustomImageList* images = Large ? FLargeImages.Get() : FSmallImages.Get();
    return images ? images->Width() : 0;
}

int TCustomListView::ColumnsWidth() const {
    int width = 0;
    for (int i = 0; i < FColumns->Count(); ++i)
        width += FColumns->Items(i)->Width();
    return width;
}

bool TCustomListView::MeasuresCaptions() const {
    // Only list and small-icon cells are sized by the widest caption, and owner-data rows are
    // never measured.
    return !FOwnerData && (FViewStyle == vsList || FViewStyle == vsSmallIcon);
}

int TCustomListView::CaptionWidth(const std::string& Caption) const {
    // An empty caption is 0 wide and needs no measuring.
    if (Caption.empty()) return 0;
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(FFont);
    return measure.Canvas()->TextWidth(Caption);
}

// Also counts the captions tied at the widest width, so removing one of several widest captions
// keeps the cache valid. Example: widths 30, 50, 50 and 20 give 50 with a count of 2.
int TCustomListView::WidestCaption(int* Count) const {
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(FFont);
    int widest = 0;
    int count = 0;
    for (const auto& item : FItems->FItems) {
        int width = item->FCaption.empty() ? 0 : measure.Canvas()->TextWidth(item->FCaption);
        if (width > widest) {
            widest = width;
            count = 0;
        }
        if (width == widest) ++count;
    }
    if (Count) *Count = count;
    return widest;
}

void TCustomListView::MeasureCaptions() {
    FWidestCaption = WidestCaption(&FWidestCaptionCount);
    FWidestCaptionValid = true;
}

void TCustomListView::CaptionAdded(const std::string& Caption) {
    // A stale cache stays stale until ContentChanged measures it.
    if (!FWidestCaptionValid) return;
    // Within an update the end of it measures every caption once.
    if (!MeasuresCaptions() || FItems->Updating()) {
        FWidestCaptionValid = false;
        return;
    }
    // A wider caption resets the tie count, and a caption of equal width adds to it.
    int width = CaptionWidth(Caption);
    if (width > FWidestCaption) {
        FWidestCaption = width;
        FWidestCaptionCount = 0;
    }
    if (width == FWidestCaption) ++FWidestCaptionCount;
}

void TCustomListView::CaptionRemoved(const std::string& Caption) {
    if (!FWidestCaptionValid) return;
    if (!MeasuresCaptions() || FItems->Updating()) {
        FWidestCaptionValid = false;
        return;
    }
    // Only the last of the widest captions leaves the width to be found again.
    if (CaptionWidth(Caption) == FWidestCaption && --FWidestCaptionCount == 0) FWidestCaptionValid = false;
}

int TCustomListView::CellWidth() const {
    // Icon cells are the large image width plus 12, and never under 75.
    if (FViewStyle == vsIcon) return std::max(ImageWidth(true) + 12, 75);
    // Owner-data rows are not all fetched for this: a fixed width serves them.
    int widest = FOwnerData ? 150 : FWidestCaptionValid ? FWidestCaption : WidestCaption(nullptr);
    // Example: no small images and widest 100 give 2 + 100 + 8 = 110.
    return 2 + (FSmallImages ? FSmallImages->Width() + 2 : 0) + widest + 8;
}

int TCustomListView::CellHeight() const {
    if (FViewStyle == vsIcon)
        return ImageWidth(true) ? FLargeImages->Height() + TextHeightOf(FFont) + 8 : TextHeightOf(FFont) + 8;
    return RowHeight();
}

int TCustomListView::PerLine() const {
    // List style fills columns top to bottom, so its per-line count is the number of rows per
    // column. The icon styles fill rows, so theirs is the number of cells per row. The value is
    // always at least 1.
    if (FViewStyle == vsList) return std::max(1, ClientHeight() / RowHeight());
    return std::max(1, ClientWidth() / CellWidth());
}

// Returns client coordinates, or an empty rect for a bad index. Report rows stack under the header
// from FTop, are offset by FScrollX, and span the full column width. List cells shift by whole
// columns (FTop), and icon cells shift by pixels (FScrollY).
TRect TCustomListView::ItemRect(int Index, TDisplayCode Code) {
    if (Index < 0 || Index >= FItems->Count()) return {};
    TRect b;
    int rh = RowHeight();
    switch (FViewStyle) {
    case vsReport: {
        int top = HeaderHeight() + (Index - FTop) * rh;
        b = {-FScrollX, top, ColumnsWidth() - FScrollX, top + rh};
        break;
    }
    case vsList: {
        int per = PerLine();
        int cw = CellWidth();
        // Example: 10 rows per column, Index 23 and FTop 1 give column 2 - 1 = 1 and row 3.
        int left = (Index / per - FTop) * cw;
        b = {left, (Index % per) * rh, left + cw, (Index % per) * rh + rh};
        break;
    }
    case vsSmallIcon:
    case vsIcon: {
        int per = PerLine();
        int cw = CellWidth();
        int ch = CellHeight();
        int left = (Index % per) * cw;
        int top = (Index / per) * ch - FScrollY;
        b = {left, top, left + cw, top + ch};
        break;
    }
    }
    if (Code == drBounds) return b;
    // The large icon is centred horizontally 2 pixels below the cell top, and the label takes the
    // rest of the cell below it. Any other code gives the whole cell.
    if (FViewStyle == vsIcon) {
        int iw = ImageWidth(true);
        int ih = FLargeImages ? FLargeImages->Height() : 0;
        TRect icon{b.Left + (b.Width() - iw) / 2, b.Top + 2, b.Left + (b.Width() - iw) / 2 + iw,
                   b.Top + 2 + ih};
        TRect label{b.Left, b.Top + ih + 4, b.Right, b.Bottom};
        if (Code == drIcon) return icon;
        if (Code == drLabel) return label;
        return {b.Left, b.Top, b.Right, b.Bottom};
    }
    int sw = ImageWidth(false);
    int sh = FSmallImages ? FSmallImages->Height() : 0;
    // The small icon sits 2 pixels in from the left and is centred vertically in the row.
    TRect icon{b.Left + 2, b.Top + (rh - sh) / 2, b.Left + 2 + sw, b.Top + (rh - sh) / 2 + sh};
    int labelLeft = icon.Right + (sw ? 2 : 0);
    int labelRight = b.Right;
    if (FViewStyle == vsReport) {
        // The caption lives in column 0, wherever the order put it.
        TRect cell{};
        int x = b.Left;
        for (int c : FOrder) {
            int w = FColumns->Items(c)->Width();
            if (c == 0) cell = {x, b.Top, x + w, b.Bottom};
            x += w;
        }
        // Icon and label move into column 0's cell, taking its position from the display order.
        icon.Left += cell.Left - b.Left;
        icon.Right += cell.Left - b.Left;
        labelLeft = icon.Right + (sw ? 2 : 0);
        labelRight = cell.Right;
        // With row select the whole row counts for hit testing.
        if (Code == drSelectBounds && FRowSelect) return b;
    }
    // The right edge is never left of the left edge, so a narrow column gives a zero-width label
    // instead of a negative one.
    TRect label{labelLeft, b.Top, std::max(labelLeft, labelRight), b.Bottom};
    if (Code == drIcon) return icon;
    if (Code == drLabel) return label;
    // The remaining codes span from the icon to the label's right edge.
    return {icon.Left, b.Top, label.Right, b.Bottom};
}

// Works backwards from the layout to a candidate row, then accepts it only if the point falls
// inside that row's select bounds. A click in the empty space beside a short caption therefore
// misses. Example, report style: header 20, rows 20, FTop 5 and Y 65 give (65 - 20) / 20 + 5 = 7.
int TCustomListView::IndexAt(int X, int Y) {
    int count = FItems->Count();
    if (count == 0 || X < 0 || Y < 0 || X >= ClientWidth() || Y >= ClientHeight()) return -1;
    int candidate = -1;
    switch (FViewStyle) {
    case vsReport:
        if (Y < HeaderHeight()) return -1;
        candidate = (Y - HeaderHeight()) / RowHeight() + FTop;
        break;
    case vsList:
        // In list style the row number comes from the column (X plus FTop) times rows per column,
        // plus the row within that column.
        candidate = (X / CellWidth() + FTop) * PerLine() + Y / RowHeight();
        break;
    case vsSmallIcon:
    case vsIcon:
        candidate = ((Y + FScrollY) / CellHeight()) * PerLine() + X / CellWidth();
        break;
    }
    if (candidate < 0 || candidate >= count) return -1;
    return ItemRect(candidate, drSelectBounds).Contains({X, Y}) ? candidate : -1;
}

TListItem* TCustomListView::GetItemAt(int X, int Y) {
    int index = IndexAt(X, Y);
    return index >= 0 ? FItems->Item(index) : nullptr;
}

int TCustomListView::ItemsPerPage() {
    switch (FViewStyle) {
    case vsReport:
        // Report style counts only whole rows below the header.
        return std::max(0, (ClientHeight() - HeaderHeight()) / RowHeight());
    case vsList:
        // List and icon styles count whole columns or rows, but always at least one.
        return PerLine() * std::max(1, ClientWidth() / CellWidth());
    default:
        return PerLine() * std::max(1, ClientHeight() / CellHeight());
    }
}

int TCustomListView::VisibleRowCount() {
    return ItemsPerPage();
}

int TCustomListView::TopIndex() {
    switch (FViewStyle) {
    case vsReport:
        return FTop;
    case vsList:
        return FTop * PerLine();
    default:
        // For icon styles, the first index in the topmost cell row that is at least partly shown.
        return FScrollY / CellHeight() * PerLine();
    }
}

// Scrolls as little as needed. Example, report: 10 rows per page, FTop 0, Index 12 gives
// SetTop(3), so row 12 ends up last. List style does the same by column. The icon styles align the
// top edge when the item is above the view, or taller than the view without PartialOK; otherwise
// they align the bottom edge.
void TCustomListView::MakeItemVisible(int Index, bool PartialOK) {
    if (Index < 0 || Index >= FItems->Count()) return;
    switch (FViewStyle) {
    case vsReport: {
        int page = std::max(1, ItemsPerPage());
        if (Index < FTop)
            SetTop(Index);
        else if (Index >= FTop + page)
            SetTop(Index - page + 1);
        break;
    }
    case vsList: {
        int column = Index / PerLine();
        int columns = std::max(1, ClientWidth() / CellWidth());
        if (column < FTop)
            SetTop(column);
        else if (column >= FTop + columns)
            SetTop(column - columns + 1);
        break;
    }
    default: {
        TRect r = ItemRect(Index);
        if (r.Top < 0 || (!PartialOK && r.Height() > ClientHeight()))
            SetScrollY(FScrollY + r.Top);
        else if (r.Bottom > ClientHeight())
            SetScrollY(FScrollY + r.Bottom - ClientHeight());
        break;
    }
    }
}

// ---- scrolling

void TCustomListView::UpdateScrollInfo() {
    // Positions are clamped to the current content first, so deleting rows or resizing never
    // leaves scrolled-off empty space. Report vertical works in rows, and horizontal in pixels.
    // List horizontal works in columns. Icon vertical works in pixels.
    int count = FItems->Count();
    TScrollInfo vert = Range(0, 0, 0);
    TScrollInfo horz = Range(0, 0, 0);
    switch (FViewStyle) {
    case vsReport: {
        int page = ItemsPerPage();
        // Example: 50 rows and 10 per page clamp FTop to 0..40, and the bar gets max 49, page 10.
        FTop = std::clamp(FTop, 0, std::max(0, count - page));
        if (count > page) vert = Range(count - 1, page, FTop);
        int content = ColumnsWidth();
        int width = ClientWidth();
        FScrollX = std::clamp(FScrollX, 0, std::max(0, content - width));
        if (content > width) horz = Range(content, width, FScrollX);
        break;
    }
    case vsList: {
        int per = PerLine();
        // The column count rounds up; for example, 25 rows at 10 per column give 3 columns.
        int columns = (count + per - 1) / per;
        int shown = std::max(1, ClientWidth() / CellWidth());
        FTop = std::clamp(FTop, 0, std::max(0, columns - shown));
        if (columns > shown) horz = Range(columns - 1, shown, FTop);
        FScrollX = 0;
        break;
    }
    default: {
        int per = PerLine();
        int content = (count + per - 1) / per * CellHeight();
        int height = ClientHeight();
        FScrollY = std::clamp(FScrollY, 0, std::max(0, content - height));
        if (content > height) vert = Range(content, height, FScrollY);
        FTop = 0;
        FScrollX = 0;
        break;
    }
    }
    // The cached values let CreateWnd apply the bars to a new window. Without a handle only the
    // cache changes.
    bool changed = !SameScroll(vert, FVert) || !SameScroll(horz, FHorz);
    FVert = vert;
    FHorz = horz;
    if (HandleAllocated()) {
        SetScrollInfo(WindowHandle(), SB_VERT, vert, true);
        SetScrollInfo(WindowHandle(), SB_HORZ, horz, true);
    }
    if (changed) ScrollChanged();
}

void TCustomListView::SetTop(int Row) {
    if (Row < 0) Row = 0;
    // UpdateScrollInfo may clamp FTop back, so the repaint happens only if it really moved.
    // Example: at the maximum of 40, SetTop(45) is clamped back to 40, and nothing is repainted.
    if (Row == FTop) return;
    int old = FTop;
    FTop = Row;
    UpdateScrollInfo();
    if (FTop != old) Invalidate();
}

void TCustomListView::SetScrollX(int X) {
    if (X < 0) X = 0;
    if (X == FScrollX) return;
    int old = FScrollX;
    FScrollX = X;
    UpdateScrollInfo();
    if (FScrollX != old) {
        Invalidate();
        // The header child is repainted too on a horizontal move.
        if (FHeader) FHeader->Invalidate();
    }
}

void TCustomListView::SetScrollY(int Y) {
    if (Y < 0) Y = 0;
    if (Y == FScrollY) return;
    int old = FScrollY;
    FScrollY = Y;
    UpdateScrollInfo();
    if (FScrollY != old) Invalidate();
}

// Report style converts DY from pixels to whole rows, truncating, so a move smaller than a row
// does nothing; DX stays in pixels. List style converts DX to columns and ignores DY. The icon
// styles use DY in pixels and ignore DX.
void TCustomListView::Scroll(int DX, int DY) {
    switch (FViewStyle) {
    case vsReport:
        SetTop(FTop + DY / RowHeight());
        SetScrollX(FScrollX + DX);
        break;
    case vsList:
        SetTop(FTop + DX / CellWidth());
        break;
    default:
        SetScrollY(FScrollY + DY);
        break;
    }
}

void TCustomListView::UpdateHeader() {
    // The header exists only for the report style with headers shown; it is a child of this view
    // and covers the top strip.
    bool wanted = FViewStyle == vsReport && FShowColumnHeaders;
    if (!wanted) {
        if (FHeader) {
            TListHeader* header = FHeader;
            // FHeader is cleared before Free, so nothing reached during the free sees a
            // half-destroyed header.
            FHeader = nullptr;
            header->Free();
        }
        return;
    }
    if (!FHeader) {
        FHeader = new TListHeader(nullptr, this);
        FHeader->SetParent(this);
    }
    FHeader->SetBounds(0, 0, ClientWidth(), HeaderHeight());
}

void TCustomListView::Resize() {
    UpdateHeader();
    UpdateScrollInfo();
    Invalidate();
    TCustomControl::Resize();
}

// The cached ranges go onto the new window without a redraw, and owner-data rows are requested for
// it.
void TCustomListView::CreateWnd() {
    TCustomControl::CreateWnd();
    SetScrollInfo(WindowHandle(), SB_VERT, FVert, false);
    SetScrollInfo(WindowHandle(), SB_HORZ, FHorz, false);
    // A fetch posted to an earlier window went with it.
    FFetchPosted = false;
    RequestRows();
}

// ---- input

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // Focus is taken before the selection changes. Left button follows the normal selection rules.
    // A right click on an unselected row selects it alone, while a right click on a selected row
    // or on empty space leaves the selection as it is.
    if (CanFocus() && !Focused()) SetFocus();
    int index = IndexAt(X, Y);
    if (Button == TMouseButton::mbLeft)
        SelectRow(index, Shift, true);
    else if (Button == TMouseButton::mbRight && index >= 0 && !RowSelectedRaw(index))
        SelectRow(index, {}, true);
    // The base handler is skipped if a selection handler left the view pending to be freed.
    if (FreePending()) return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListView::KeyDown(uint16_t& Key, TShiftState Shift) {
    // The base handler runs first; if it sets Key to 0, nothing below acts.
    TCustomControl::KeyDown(Key, Shift);
    int count = FItems->Count();
    if (Key == 0 || count == 0) return;
    int from = FFocused >= 0 ? FFocused : -1;
    int per = PerLine();
    // In report style a page is one row less than ItemsPerPage; for example, 10 visible rows move
    // the focus by 9.
    int page = std::max(1, ItemsPerPage() - (FViewStyle == vsReport ? 1 : 0));
    int to = from;
    bool report = FViewStyle == vsReport;
    bool list = FViewStyle == vsList;
    switch (Key) {
    case VK_UP:
        // Report and list step one row; the icon styles move a full cell row up or down.
        to = report || list ? from - 1 : from - per;
        break;
    case VK_DOWN:
        to = report || list ? from + 1 : from + per;
        break;
    case VK_LEFT:
        if (report) {
            // In report style Left and Right scroll sideways instead of moving the focus.
            SetScrollX(FScrollX - ScrollLinePixels);
            Key = 0;
            return;
        }
        // In list style Left and Right jump a whole column, which is PerLine rows.
        to = list ? from - per : from - 1;
        break;
    case VK_RIGHT:
        if (report) {
            SetScrollX(FScrollX + ScrollLinePixels);
            Key = 0;
            return;
        }
        to = list ? from + per : from + 1;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count - 1;
        break;
    case VK_PRIOR:
        to = from - page;
        break;
    case VK_NEXT:
        to = from + page;
        break;
    default:
        // Unhandled keys keep Key, so they pass on.
        return;
    }
    Key = 0;
    // With no focused row, a backward move starts at row 0; every target is then clamped into
    // 0..Count-1. Example: no focus and Up give -2, then 0.
    to = std::clamp(to < 0 && from < 0 ? 0 : to, 0, count - 1);
    // Ctrl with multi-select moves only the focus, leaving the selection for a later Ctrl+click.
    if (FMultiSelect && Shift.Contains(ssCtrl)) {
        FFocused = to;
        MakeItemVisible(to, false);
        Invalidate();
        return;
    }
    SelectRow(to, Shift, false);
}

void TCustomListView::KeyPress(char32_t& Key) {
    TCustomControl::KeyPress(Key);
    // Control characters and DEL do not search.
    if (Key < 32 || Key == 127) return;
    uint64_t now = GetTickCount();
    // Characters typed within 1000 ms of the previous one extend the search text; after a longer
    // pause it starts over.
    if (now - FSearchTime > 1000) FSearch.clear();
    FSearchTime = now;
    Utf8Append(FSearch, Key);
    // A first letter moves on from the focused row; a longer prefix may stay on it.
    bool single = Utf8Length(FSearch) == 1;
    int start = FFocused >= 0 ? FFocused : 0;
    // Example: focus on "apple" and "a" typed starts after the focused row, and a quick "ap"
    // searches inclusively and can stay on it. Searching wraps around.
    int index = FindCaption(start, FSearch, true, !single || FFocused < 0, true);
    if (index >= 0) SelectRow(index, {}, false);
    Key = 0;
}

void TCustomListView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks the dialog logic to hand arrow keys and characters to the control.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case LVM_GETITEMCOUNT:
        Message.Result = FItems->Count();
        return;
    case LVM_GETCOUNTPERPAGE:
        Message.Result = ItemsPerPage();
        return;
    case LVM_GETTOPINDEX:
        Message.Result = TopIndex();
        return;
    case LVM_GETITEMRECT: {
        // On input the rect's Left chooses the display code, clamped to 0..3, and the result
        // overwrites the rect. Result becomes 1 only on success.
        auto* r = reinterpret_cast<TRect*>(Message.LParam);
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        if (!r || index < 0 || index >= FItems->Count()) return;
        *r = ItemRect(index, static_cast<TDisplayCode>(std::clamp(r->Left, 0, 3)));
        Message.Result = 1;
        return;
    }
    case LVM_SCROLL:
        // DX comes from WParam and DY from LParam.
        Scroll(static_cast<int>(static_cast<intptr_t>(Message.WParam)),
               static_cast<int>(static_cast<intptr_t>(Message.LParam)));
        Message.Result = 1;
        return;
    case WM_VSCROLL: {
        // The low part of WParam holds the scroll code and the high part the thumb position.
        const int code = LoPart(Message.WParam);
        const int pos = HiPart(Message.WParam);
        // Report style scrolls in rows, the icon styles in pixels, and list style has no vertical
        // bar. SetTop and SetScrollY clamp whatever position comes back.
        if (FViewStyle == vsReport) {
            if (auto top =
                    ScrollCodePosition(code, pos, FTop, {1, std::max(1, ItemsPerPage()), FItems->Count()}))
                SetTop(*top);
        } else if (FViewStyle != vsList) {
            if (auto y = ScrollCodePosition(code, pos, FScrollY,
                                            {RowHeight(), std::max(1, ClientHeight()), 1 << 30}))
                SetScrollY(*y);
        }
        return;
    }
    case WM_HSCROLL: {
        const int code = LoPart(Message.WParam);
        const int pos = HiPart(Message.WParam);
        if (FViewStyle == vsList) {
            const int page = std::max(1, ClientWidth() / CellWidth());
            if (auto top = ScrollCodePosition(code, pos, FTop, {1, page, FItems->Count()})) SetTop(*top);
        } else if (FViewStyle == vsReport) {
            const TScrollSteps steps{ScrollLinePixels, std::max(1, ClientWidth()), 1 << 30};
            if (auto x = ScrollCodePosition(code, pos, FScrollX, steps)) SetScrollX(*x);
        }
        return;
    }
    case WM_MOUSEWHEEL: {
        // Three rows a notch (one column in list style), down for a negative delta.
        int steps = HiPart(Message.WParam) / WHEEL_DELTA;
        switch (FViewStyle) {
        case vsReport:
            SetTop(FTop - steps * 3);
            break;
        case vsList:
            SetTop(FTop - steps);
            break;
        default:
            SetScrollY(FScrollY - steps * 3 * RowHeight());
            break;
        }
        Message.Result = 1;
        return;
    }
    case CM_FONTCHANGED:
        // The base handler runs first, and then the caption widths are measured again and the
        // layout redone with the new font.
        TCustomControl::Dispatch(Message);
        FWidestCaptionValid = false;
        ContentChanged();
        return;
    case CM_FETCHROWS:
        // A fetch that Update or a new window has already cancelled is ignored.
        if (FFetchPosted) FetchRows();
        return;
    }
    TCustomControl::Dispatch(Message);
}

// ---- painting

void TCustomListView::VisibleRange(int& First, int& Last) {
    int count = FItems->Count();
    First = 0;
    Last = count - 1;
    switch (FViewStyle) {
    case vsReport:
        First = FTop;
        Last = std::min(Last, FTop + ItemsPerPage() + 1);
        break;
    case vsList:
        First = FTop * PerLine();
        Last = std::min(Last, First + (ClientWidth() / CellWidth() + 2) * PerLine());
        break;
    default:
        First = FScrollY / CellHeight() * PerLine();
        Last = std::min(Last, First + (ClientHeight() / CellHeight() + 2) * PerLine());
        break;
    }
}

void TCustomListView::Invalidate() {
    TCustomControl::Invalidate();
    // Every repaint request also asks for owner-data rows.
    RequestRows();
}

void TCustomListView::Update() {
    // A paint now would show rows the owner has not been asked for yet.
    if (FFetchPosted) FetchRows();
    TCustomControl::Update();
}

void TCustomListView::RequestRows() {
    // At most one fetch is posted at a time, and FFetchPosted stays false if the post fails.
    if (!FOwnerData || FFetchPosted || FFetching || !HandleAllocated() ||
        ComponentState().Contains(csDestroying))
        return;
    FFetchPosted = PostMessage(WindowHandle(), CM_FETCHROWS);
}

void TCustomListView::FetchRows() {
    // Clearing the flag first means a posted message that arrives later is ignored.
    FFetchPosted = false;
    if (!FOwnerData || FFetching || ComponentState().Contains(csDestroying)) return;
    TKeepAlive alive(this);
    FFetching = true;
    // The guard resets FFetching on every exit, early returns included.
    TScopeGuard done([this] { FFetching = false; });
    int first = 0;
    int last = -1;
    VisibleRange(first, last);
    std::vector<TListRowData> rows;
    // Only the visible range is fetched, so large owner-data lists are never read in full.
    for (int i = first; i <= last && i < FItems->Count(); ++i) {
        TListItem* item = FItems->Item(i);
        // A handler that freed the view ends the round; one that changed
        // the count has asked for another.
        if (FreePending()) return;
        TListRowData row{item->Caption(), {}, item->ImageIndex()};
        for (int s = 0; s < item->SubItems()->Count(); ++s)
            row.SubItems.push_back(item->SubItems()->Get(s));
        rows.push_back(std::move(row));
    }
    // An early return keeps the previous FRows. A full round replaces them and records which row
    // they start at.
    FRows = std::move(rows);
    FRowsFirst = first;
    // The base Invalidate is called, so this repaint does not ask for rows again.
    TCustomControl::Invalidate();
}

// Owner-data rows come only from the last fetch, offset by FRowsFirst, and rows outside it return
// null and are skipped until the next fetch. Item rows are copied into Scratch, which the caller
// reuses for each row.
const TListRowData* TCustomListView::PaintRow(int Index, TListRowData& Scratch) const {
    if (FOwnerData) {
        int at = Index - FRowsFirst;
        return at >= 0 && at < static_cast<int>(FRows.size()) ? &FRows[at] : nullptr;
    }
    const TListItem* item = FItems->FItems[Index].get();
    Scratch.Caption = item->FCaption;
    Scratch.SubItems.clear();
    for (int s = 0; s < item->FSubItems->Count(); ++s)
        Scratch.SubItems.push_back(item->FSubItems->Get(s));
    Scratch.ImageIndex = item->FImageIndex;
    return &Scratch;
}

// Fills the background, draws each visible row with its state, adds grid lines in report style,
// and draws the focus mark last so it lies on top.
void TCustomListView::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    c->FillRect(ClientRect());
    c->SetFont(FFont);
    int first = 0;
    int last = -1;
    VisibleRange(first, last);
    TListRowData scratch;
    for (int i = first; i <= last; ++i)
        if (const TListRowData* row = PaintRow(i, scratch)) DrawItem(c, i, *row, ItemVisualState(i));
    if (FGridLines && FViewStyle == vsReport) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(FItemColors.Lines);
        int rh = RowHeight();
        // Horizontal lines run along the bottom of every row slot down to the client bottom, even
        // past the last row.
        for (int y = HeaderHeight() + rh - 1; y < ClientHeight(); y += rh)
            c->FillRect({0, y, ClientWidth(), y + 1});
        int x = -FScrollX;
        // Each vertical line is the rightmost pixel of a column, in display order, shifted by the
        // horizontal scroll.
        for (int column : FOrder) {
            x += FColumns->Items(column)->Width();
            c->FillRect({x - 1, HeaderHeight(), x, ClientHeight()});
        }
    }
    DrawFocusMark(c);
}

// Report style with row select marks the whole row. Otherwise the label is narrowed to the text
// width plus 4, and centred in icon style. Example: a 100-wide label and 40-wide text give a
// 44-wide box that starts 28 pixels in.
TRect TCustomListView::CaptionBox(TCanvas* C, int Index, const std::string& Caption) {
    if (FViewStyle == vsReport && FRowSelect) return ItemRect(Index, drBounds);
    const TRect label = ItemRect(Index, drLabel);
    const int width = std::min(label.Width(), C->TextWidth(Caption) + 4);
    const int left = FViewStyle == vsIcon ? label.Left + (label.Width() - width) / 2 : label.Left;
    return {left, label.Top, left + width, label.Bottom};
}

void TCustomListView::DrawFocusMark(TCanvas* C) {
    // Drawn only while the control has focus. Without a valid focused row, or with an owner-data
    // row not yet fetched, the mark surrounds the client area below the header.
    if (!FVisualState.Contains(vsFocused)) return;
    TListRowData scratch;
    const TListRowData* row =
        FFocused >= 0 && FFocused < FItems->Count() ? PaintRow(FFocused, scratch) : nullptr;
    C->SetFont(FFont);
    C->DrawFocusRect(
        row ? CaptionBox(C, FFocused, row->Caption)
            : TRect{0, FViewStyle == vsReport ? HeaderHeight() : 0, ClientWidth(), ClientHeight()});
}

TVisualState TCustomListView::ItemVisualState(int Index) const {
    // The control's own state plus the row's selected flag.
    TVisualState state = FVisualState;
    if (RowSelectedRaw(Index)) state.Include(vsSelected);
    return state;
}

void TCustomListView::VisualStateChanged(TVisualState Changed) {
    // The selection is drawn one way with the focus and another without it,
    // and the focus mark shows only with it.
    if (Changed.Contains(vsFocused)) Invalidate();
}

void TCustomListView::DrawItem(TCanvas* C, int Index, const TListRowData& Row, TVisualState State) {
    bool focused = State.Contains(vsFocused);
    // With HideSelection an unfocused view draws no selection; a focused one uses the active
    // colors, an unfocused one the inactive colors.
    bool selected = State.Contains(vsSelected) && (focused || !FHideSelection);
    TColor selBack = focused ? FItemColors.Selection : FItemColors.InactiveSelection;
    TColor selText = focused ? FItemColors.SelectionText : FItemColors.InactiveSelectionText;
    auto fill = [&](const TRect& r, TColor color) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(color);
        C->FillRect(r);
    };
    auto text = [&](TRect r, const std::string& s, uint32_t align, TColor color,
                    uint32_t ellipsis = DT_END_ELLIPSIS) {
        // Text is drawn with a clear brush so the selection fill behind it shows.
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(color);
        DrawText(C->Handle(), s, r, align | DT_SINGLELINE | DT_VCENTER | ellipsis | DT_NOPREFIX);
    };
    TRect bounds = ItemRect(Index, drBounds);
    if (FViewStyle == vsIcon) {
        TRect icon = ItemRect(Index, drIcon);
        if (FLargeImages) FLargeImages->Draw(C, icon.Left, icon.Top, Row.ImageIndex);
        const TRect box = CaptionBox(C, Index, Row.Caption);
        if (selected) fill(box, selBack);
        text(box, Row.Caption, DT_CENTER, selected ? selText : FFont.Color());
        return;
    }
    TRect icon = ItemRect(Index, drIcon);
    TRect label = ItemRect(Index, drLabel);
    if (FViewStyle != vsReport) {
        if (FSmallImages) FSmallImages->Draw(C, icon.Left, icon.Top, Row.ImageIndex);
        const TRect box = CaptionBox(C, Index, Row.Caption);
        if (selected) fill(box, selBack);
        text({box.Left + 2, box.Top, box.Right, box.Bottom}, Row.Caption, DT_LEFT,
             selected ? selText : FFont.Color());
        return;
    }
    // In report style each column is drawn in display order and clipped to its cell. Column 0
    // holds the icon and caption, and column n shows SubItems[n-1], which is empty when missing.
    if (selected && FRowSelect) fill(bounds, selBack);
    int x = bounds.Left;
    for (int column : FOrder) {
        TListColumn* col = FColumns->Items(column);
        TRect cell{x, bounds.Top, x + col->Width(), bounds.Bottom};
        // x moves on before the zero-width check, so later columns keep their place.
        x += col->Width();
        if (cell.Width() <= 0) continue;
        int saved = SaveDC(C->Handle());
        IntersectClipRect(C->Handle(), cell.Left, cell.Top, cell.Right, cell.Bottom);
        uint32_t align = col->Alignment() == taRightJustify ? DT_RIGHT
                         : col->Alignment() == taCenter     ? DT_CENTER
                                                            : DT_LEFT;
        const uint32_t ellipsis = col->PathEllipsis() ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS;
        if (column == 0) {
            if (FSmallImages) FSmallImages->Draw(C, icon.Left, icon.Top, Row.ImageIndex);
            if (selected && !FRowSelect) fill(CaptionBox(C, Index, Row.Caption), selBack);
            text({label.Left + 2, label.Top, label.Right - 2, label.Bottom}, Row.Caption, align,
                 selected ? selText : FFont.Color(), ellipsis);
        } else {
            int sub = column - 1;
            std::string s = sub < static_cast<int>(Row.SubItems.size()) ? Row.SubItems[sub] : std::string();
            text({cell.Left + 6, cell.Top, cell.Right - 6, cell.Bottom}, s, align,
                 selected && FRowSelect ? selText : FFont.Color(), ellipsis);
        }
        RestoreDC(C->Handle(), saved);
    }
}
