/*
 * A list of office items, plain rows and header rows, stacked top to bottom in the client area and
 * scrolled by a vertical skin scroll bar made on demand. CalcItemRects is the hub: it gives each
 * row its ItemRect shifted by FScrollOffset, marks visibility and sets FMax and FRealMax, and
 * every reader of those values recomputes it first. Changes to rows, heights, size or skin funnel
 * into UpdateScrollInfo, which shows or hides the bar and pulls the offset back into its range.
 * SetItemIndex selects a row and fires the click handlers; SetActiveItem only marks and scrolls,
 * and serves while the mouse button is held. Keys skip rows that are disabled or headers.
 */
#include "skin/controls/TlxSkinOfficeListBox.h"

#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/SkinRects.h"

#include <algorithm>

TlxSkinOfficeListBox::TlxSkinOfficeListBox(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    // The list accepts child controls, uses the "listbox" skin description and starts at 150x150
    // in its current place.
    FControlStyle.Include(csAcceptsControls);
    FControlStyle.Include(csReplicatable);
    SetSkinDataName("listbox");
    SetBounds(Left(), Top(), 150, 150);
}

TlxSkinOfficeListBox::~TlxSkinOfficeListBox() {
    FItems.DetachListBox();
}

// ---- Rows and properties

void TlxSkinOfficeListBox::SetItems(const TlxSkinOfficeItems& Value) {
    // Copies the rows from Value, then clamps selection and hover through ItemsChanged.
    FItems.Assign(&Value);
    ItemsChanged();
}

void TlxSkinOfficeListBox::ItemsChanged() {
    // Rows went away under the selection: it names none now.
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    // The hover row gets the same clamp as the selection.
    if (FMouseActive >= FItems.Count()) FMouseActive = -1;
    Invalidate();
    UpdateScrollInfo();
}

void TlxSkinOfficeListBox::SetShowLines(bool Value) {
    if (FShowLines == Value) return;
    FShowLines = Value;
    Invalidate();
}

void TlxSkinOfficeListBox::SetShowItemTitles(bool Value) {
    if (FShowItemTitles == Value) return;
    FShowItemTitles = Value;
    Invalidate();
}

void TlxSkinOfficeListBox::SetItemHeight(int Value) {
    // A row of no height would never fill a page.
    Value = std::max(1, Value);
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    Invalidate();
    UpdateScrollInfo();
}

void TlxSkinOfficeListBox::SetHeaderHeight(int Value) {
    // Negative header heights become 0, so a header can take no space at all.
    Value = std::max(0, Value);
    if (FHeaderHeight == Value) return;
    FHeaderHeight = Value;
    Invalidate();
    UpdateScrollInfo();
}

bool TlxSkinOfficeListBox::Selectable(int Index) const {
    if (!ValidIndex(Index)) return false;
    const TlxSkinOfficeItem* item = FItems.Items(Index);
    return item->Enabled() && !item->Header();
}

// ---- Selection

void TlxSkinOfficeListBox::SetItemIndex(int Value) {
    // An index past the end means no selection. A negative value is stored and repainted, leaving
    // Active flags and scroll position as they were.
    if (Value >= FItems.Count()) Value = -1;
    FItemIndex = Value;
    if (Value < 0) {
        Invalidate();
        return;
    }
    // At most one row is flagged Active afterwards.
    for (int i = 0; i < FItems.Count(); ++i)
        FItems.Items(i)->Active = i == Value;
    Invalidate();
    ScrollToItem(Value);
    // At design time, selecting fires no handlers.
    if (Designing()) return;
    // The handlers may free the control, so FreePending is checked after each handler that can
    // run.
    TKeepAlive alive(this);
    TlxSkinOfficeItem* item = FItems.Items(Value);
    if (item->OnClick) {
        // The handler may clear the rows; only a row still there is told.
        const TNotifyEvent handler = item->OnClick;
        handler(this);
        if (FreePending()) return;
    }
    // OnItemClick fires after the row's own handler, and also for rows without one.
    if (OnItemClick) OnItemClick(this);
}

// Marks and scrolls like SetItemIndex but fires nothing, so a drag fires clicks only when the
// button is released.
void TlxSkinOfficeListBox::SetActiveItem(int Index) {
    if (Index >= FItems.Count()) Index = -1;
    FItemIndex = Index;
    for (int i = 0; i < FItems.Count(); ++i)
        FItems.Items(i)->Active = i == Index;
    Invalidate();
    ScrollToItem(Index);
}

// ---- Layout and scrolling

TRect TlxSkinOfficeListBox::AreaRect() {
    // Unskinned lists keep a 2-pixel inset on each side.
    if (!Skinned()) return {2, 2, Width() - 2, Height() - 2};
    int w = Width(), h = Height();
    CalcSize(w, h); // refreshes Sized for the current size
    return Sized.NewClRect;
}

// The row width excludes the scroll bar. With area top 2, rows 20 high and offset 10, three rows
// span -8..12, 12..32 and 32..52; FMax is 62, the unscrolled bottom of all rows. FRealMax is the
// bottom of the last visible row.
void TlxSkinOfficeListBox::CalcItemRects() {
    GetSkinData();
    FRealMax = 0;
    FItemsRect = AreaRect();
    if (FScrollBar) FItemsRect.Right -= FScrollBar->Width();
    int top = FItemsRect.Top;
    const int width = FItemsRect.Width();
    for (int i = 0; i < FItems.Count(); ++i) {
        TlxSkinOfficeItem* item = FItems.Items(i);
        const int h = item->Header() ? FHeaderHeight : FItemHeight;
        item->ItemRect = {FItemsRect.Left, top - FScrollOffset, FItemsRect.Left + width,
                          top + h - FScrollOffset};
        const TRect& r = item->ItemRect;
        item->IsVisible =
            RectInRectVert(r, FItemsRect) || (r.Top <= FItemsRect.Top && r.Bottom >= FItemsRect.Bottom);
        if (item->IsVisible) FRealMax = r.Bottom;
        top += h;
    }
    FMax = top;
}

void TlxSkinOfficeListBox::Scroll(int Offset) {
    FScrollOffset = Offset;
    Invalidate();
    UpdateScrollInfo();
}

void TlxSkinOfficeListBox::UpdateScrollInfo() {
    CalcItemRects();
    // The range is the content height below the area's top, and the page is the area's height. At
    // 62 of content in a 100-high area the bar goes away; at 160 the range is 0..160 with a page
    // of 100.
    int max = FMax - FItemsRect.Top;
    int page = FItemsRect.Height();
    if (page >= max) max = page = 0;
    if (max == 0) {
        HideScrollBar();
        return;
    }
    ShowScrollbar();
    FScrollBar->SetRange(0, max, page, FScrollOffset);
    // A page is one large change, never less than 1.
    FScrollBar->SetLargeChange(std::max(1, page));
    // Fewer or lower rows: the offset stays within what the bar can reach.
    if (FScrollBar->Position() != FScrollOffset) {
        FScrollOffset = FScrollBar->Position();
        CalcItemRects();
        Invalidate();
    }
}

void TlxSkinOfficeListBox::ShowScrollbar() {
    // The bar is made once and kept until HideScrollBar.
    if (FScrollBar) return;
    auto* bar = new TlxSkinScrollBar(this);
    bar->SetVisible(false);
    bar->SetParent(this);
    bar->SetDefaultHeight(0);
    bar->SetDefaultWidth(19);
    // Both changes start at one row height; UpdateScrollInfo later widens the large change to a
    // page.
    bar->SetSmallChange(FItemHeight);
    bar->SetLargeChange(FItemHeight);
    bar->SetSkinDataName("vscrollbar");
    bar->SetKind(sbVertical);
    bar->SetSkinData(SkinData());
    bar->OnChange = [this](TObject*) { Scroll(FScrollBar->Position()); };
    // The bar is stored before AdjustScrollBar, which does nothing without it. The rows are then
    // recomputed narrower by the bar's width.
    FScrollBar = bar;
    AdjustScrollBar();
    bar->SetVisible(true);
    CalcItemRects();
    Invalidate();
}

void TlxSkinOfficeListBox::HideScrollBar() {
    if (!FScrollBar) return;
    TlxSkinScrollBar* bar = FScrollBar;
    // The pointer is cleared before the bar is freed, and the rows widen again in CalcItemRects.
    FScrollBar = nullptr;
    bar->SetVisible(false);
    bar->Free();
    // Without a bar nothing scrolls.
    FScrollOffset = 0;
    CalcItemRects();
    Invalidate();
}

void TlxSkinOfficeListBox::AdjustScrollBar() {
    if (!FScrollBar) return;
    const TRect r = AreaRect();
    const int w = FScrollBar->Width();
    // The bar spans the area's full height along its right edge.
    FScrollBar->SetBounds(r.Right - w, r.Top, w, r.Height());
}

void TlxSkinOfficeListBox::ScrollToItem(int Index) {
    // An invalid index only refreshes the scroll range.
    if (!ValidIndex(Index)) {
        UpdateScrollInfo();
        return;
    }
    CalcItemRects();
    const TRect scrolled = FItems.Items(Index)->ItemRect;
    // r is the row in unscrolled coordinates, the form the offset is measured against.
    TRect r = scrolled;
    OffsetRect(r, 0, FScrollOffset);
    // A row at or above the top is aligned to the area's top. When row 1 follows a header at row
    // 0, the offset goes to 0 so the header stays in view. With area top 2 and an unscrolled row
    // top of 62, the offset becomes 60.
    if (scrolled.Top <= FItemsRect.Top) {
        const bool headerAbove = Index == 1 && FItems.Items(0)->Header();
        FScrollOffset = headerAbove ? 0 : r.Top - FItemsRect.Top;
        CalcItemRects();
        Invalidate();
    } else if (scrolled.Bottom >= FItemsRect.Bottom) {
        // A row at or below the bottom lifts its bottom into view. With area top 2, control height
        // 104 and an unscrolled bottom of 122, the offset is 21.
        FScrollOffset = std::max(0, r.Bottom + FItemsRect.Top - Height() + 1);
        CalcItemRects();
        Invalidate();
    }
    UpdateScrollInfo();
}

int TlxSkinOfficeListBox::CalcHeight(int ACount) {
    // ACount is clamped to the row count, and every row is counted at FItemHeight, headers
    // included. Unskinned, 4 rows of 20 give 85; skinned, the frame around the area is added plus
    // 1.
    ACount = std::clamp(ACount, 0, FItems.Count());
    GetSkinData();
    if (!Skinned()) return ACount * FItemHeight + 5;
    return ACount * FItemHeight + Height() - AreaRect().Height() + 1;
}

int TlxSkinOfficeListBox::ItemAtPos(int X, int Y) {
    CalcItemRects();
    for (int i = 0; i < FItems.Count(); ++i) {
        const TlxSkinOfficeItem* item = FItems.Items(i);
        // Returns the first enabled row under the point, headers included; a disabled row gives
        // -1.
        if (PtInRect(item->ItemRect, {X, Y}) && item->Enabled()) return i;
    }
    return -1;
}

void TlxSkinOfficeListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TlxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // FOldHeight of -1 marks the first sizing, when nothing is pulled back.
    if (FOldHeight != -1 && FOldHeight != Height()) {
        CalcItemRects();
        // A taller list pulls the content down instead of showing empty space.
        if (FItemsRect.Bottom >= FRealMax && FScrollOffset > 0) {
            // With offset 30, area bottom 150 and FRealMax 130, the offset drops to 10.
            FScrollOffset = std::max(0, FScrollOffset - (FItemsRect.Bottom - FRealMax));
            CalcItemRects();
            Invalidate();
        }
    }
    AdjustScrollBar();
    UpdateScrollInfo();
    FOldHeight = Height();
}

void TlxSkinOfficeListBox::SkinNameChanged() {
    TlxSkinCustomControl::SkinNameChanged();
    UpdateScrollInfo();
}

void TlxSkinOfficeListBox::ChangeSkinData() {
    TlxSkinCustomControl::ChangeSkinData();
    // The disabled font colour comes from the skin's "edit" description, else from the skin's
    // shadow colour. With neither, it keeps its value.
    if (TlxSkinData* sd = SkinData(); sd && !sd->Empty) {
        const int i = sd->GetControlIndex("edit");
        auto* edit = i >= 0 ? dynamic_cast<TlxDataSkinEditControl*>(sd->CtrlList[i].get()) : nullptr;
        if (edit)
            FDisabledFontColor = edit->DisabledFontColor;
        else if (sd->SkinColors())
            FDisabledFontColor = sd->SkinColors()->cBtnShadow();
    }
    if (FScrollBar) {
        FScrollBar->SetSkinData(SkinData());
        AdjustScrollBar();
    }
    CalcItemRects();
    Invalidate();
}

// ---- Keys

void TlxSkinOfficeListBox::FindUp() {
    // Nothing happens from the first row or with no selection.
    if (FItemIndex < 1) return;
    for (int i = FItemIndex - 1; i >= 0; --i)
        if (Selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

void TlxSkinOfficeListBox::FindDown() {
    // With no selection, the search starts at the top row.
    for (int i = FItemIndex < 0 ? 0 : FItemIndex + 1; i < FItems.Count(); ++i)
        if (Selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

void TlxSkinOfficeListBox::FindFirst() {
    for (int i = 0; i < FItems.Count(); ++i)
        if (Selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

void TlxSkinOfficeListBox::FindLast() {
    for (int i = FItems.Count() - 1; i >= 0; --i)
        if (Selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

namespace {

// A page of rows walked from First towards Last (either direction): after a
// header the first selectable row is taken at once, else the last
// selectable row reached; -1 when there is none.
template <class TSelectable>
int PageTarget(int First, int Last, TSelectable Selectable, const TlxSkinOfficeItems& Items) {
    // Last is inclusive. From 5 down to 1, with row 4 a header and row 3 selectable, the walk
    // returns 3; without headers it returns the last selectable row reached.
    const int step = Last >= First ? 1 : -1;
    bool headerPassed = false;
    int candidate = -1;
    for (int i = First; i != Last + step; i += step) {
        if (Items.Items(i)->Header()) {
            headerPassed = true;
            continue;
        }
        if (!Selectable(i)) continue;
        if (headerPassed) return i;
        candidate = i;
    }
    return candidate;
}

} // namespace

void TlxSkinOfficeListBox::FindPageUp() {
    if (FItemIndex < 1) return;
    CalcItemRects();
    // A page is the whole rows that fit, at least 1. At 100/20 = 5, a page up from row 10 walks
    // rows 9 down to 4.
    const int page = std::max(1, FItemsRect.Height() / FItemHeight);
    const int target = PageTarget(
        FItemIndex - 1, std::max(0, FItemIndex - 1 - page), [this](int i) { return Selectable(i); }, FItems);
    if (target != -1) SetItemIndex(target);
}

void TlxSkinOfficeListBox::FindPageDown() {
    const int start = FItemIndex < 0 ? 0 : FItemIndex + 1;
    // Nothing happens when no row follows the selection.
    if (start > FItems.Count() - 1) return;
    CalcItemRects();
    const int page = std::max(1, FItemsRect.Height() / FItemHeight);
    const int target = PageTarget(
        start, std::min(start + page, FItems.Count() - 1), [this](int i) { return Selectable(i); }, FItems);
    if (target != -1) SetItemIndex(target);
}

void TlxSkinOfficeListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    // The inherited handler may free the control, hence the guard before the keys are acted on.
    TlxSkinCustomControl::KeyDown(Key, Shift);
    if (FreePending()) return;
    switch (Key) {
    case VK_NEXT:
        FindPageDown();
        break;
    case VK_PRIOR:
        FindPageUp();
        break;
    case VK_UP:
    // Left and right move like up and down.
    case VK_LEFT:
        FindUp();
        break;
    case VK_DOWN:
    case VK_RIGHT:
        FindDown();
        break;
    }
}

// ---- Mouse

int TlxSkinOfficeListBox::MouseRow(int X, int Y) {
    const int row = ItemAtPos(X, Y);
    // Header rows never count as a mouse target.
    return row != -1 && !FItems.Items(row)->Header() ? row : -1;
}

void TlxSkinOfficeListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (FreePending() || Button != TMouseButton::mbLeft) return;
    const int row = MouseRow(X, Y);
    if (row == -1) return;
    // A left press only marks the row; FMouseDown lets later moves follow the mouse.
    SetActiveItem(row);
    FMouseDown = true;
    FMouseActive = row;
}

void TlxSkinOfficeListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseMove(Shift, X, Y);
    // Moves track rows only while the button is held, or when FMouseMoveChangeIndex is set.
    if (FreePending() || (!FMouseDown && !FMouseMoveChangeIndex)) return;
    const int row = MouseRow(X, Y);
    if (row == -1 || row == FMouseActive) return;
    SetActiveItem(row);
    FMouseActive = row;
}

void TlxSkinOfficeListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (FreePending() || Button != TMouseButton::mbLeft) return;
    FMouseDown = false;
    const int row = MouseRow(X, Y);
    // A release over a row selects it and fires its handlers. Released elsewhere, the marked row
    // stays without firing.
    if (row != -1) SetItemIndex(row);
}

void TlxSkinOfficeListBox::WndProc(TMessage& Message) {
    const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
    // A left press on an unfocused list at run time takes focus first, with FClicksDisabled set
    // around SetFocus. If focus did not arrive or the control is being freed, the press is
    // dropped.
    if (press && !Focused() && !Designing()) {
        TKeepAlive alive(this);
        FClicksDisabled = true;
        if (CanFocus()) SetFocus();
        FClicksDisabled = false;
        if (FreePending() || !Focused()) return;
    }
    TlxSkinCustomControl::WndProc(Message);
}

void TlxSkinOfficeListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks for the arrow keys, so arrow presses reach KeyDown.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TlxSkinCustomControl::Dispatch(Message);
        // Repaints on focus changes.
        Invalidate();
        return;
    case WM_MOUSEWHEEL:
        if (FScrollBar) {
            TKeepAlive alive(this);
            const int delta = HiPart(Message.WParam);
            const int change = FScrollBar->SmallChange();
            // A negative wheel delta moves down by one small change and any other moves up. A
            // result of 1 marks the message handled; with no bar, the inherited handler gets it.
            FScrollBar->SetPosition(FScrollBar->Position() + (delta < 0 ? change : -change));
            Message.Result = 1;
            return;
        }
        break;
    }
    TlxSkinCustomControl::Dispatch(Message);
}
