/*
 * Keeps the pages in FPages in page order and, in Layout, rebuilds FTabs (the pages whose tabs
 * show) together with each tab's rectangle, the number of tab rows and the thickness of the tab
 * area. Selection runs through TCM_SETCURSEL, which Dispatch turns into ShowActivePage. A user's
 * selection goes through SelectByUser, which asks OnChanging before the switch and raises OnChange
 * after it. Geometry is kept raw in FTabRects and RawDisplayRect; Dispatch answers TCM_GETITEMRECT
 * and TCM_ADJUSTRECT from those values, and TabRect, DisplayRect and Paint read them through those
 * messages.
 */
#include "platform/vcl/TPageControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TTabSheet.h"

#include <algorithm>

namespace {

// Tabs run along the width for top and bottom positions, and along the height for left and right.
bool Horizontal(TTabPosition P) {
    return P == tpTop || P == tpBottom;
}

} // namespace

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    // Tab sheets become child controls; the control is opaque because Paint fills the whole client
    // rectangle first.
    FControlStyle.Include(csAcceptsControls);
    FControlStyle.Include(csOpaque);
    FParentColor = false;
    FColor = clBtnFace;
    FTabStop = true;
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
    // Pages are detached, not freed, so none keeps pointing at this control.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
    FTabs.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
    // Counts every page, including pages with hidden tabs; out of range throws, while TabPage
    // returns nullptr.
    if (Index < 0 || Index >= PageCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FPages[Index];
}

int TPageControl::ActivePageIndex() const {
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value) {
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[Value] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* Value) {
    // A page of another control is ignored. A page with a shown tab is selected through
    // TCM_SETCURSEL; nullptr, or a page whose tab is hidden (TabIndex -1), is shown directly, and
    // nullptr leaves no page active.
    if (Value && Value->FPageControl != this) return;
    if (Value && Value->TabIndex() >= 0)
        Perform(TCM_SETCURSEL, static_cast<WPARAM>(Value->TabIndex()));
    else
        ShowActivePage(Value);
}

int TPageControl::TabIndex() const {
    return FActivePage ? FActivePage->TabIndex() : -1;
}

void TPageControl::SetTabIndex(int Value) {
    // An out-of-range value is ignored by Dispatch, so the active page stays.
    Perform(TCM_SETCURSEL, static_cast<WPARAM>(Value));
}

TTabSheet* TPageControl::TabPage(int TabIdx) const {
    return TabIdx >= 0 && TabIdx < TabCount() ? FTabs[TabIdx] : nullptr;
}

// Steps cyclically from CurPage. When CurPage is absent, the start is n-1 going forward (first
// step lands on 0) or 0 going back (lands on n-1). Example: 3 pages, CurPage at 2, forward gives
// 0. CurPage itself is checked last, so it comes back when it is the only candidate; nullptr means
// no page passed.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    if (FPages.empty()) return nullptr;
    int n = PageCount();
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    int start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
    int i = start;
    do {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        if (!CheckTabVisible || FPages[i]->TabVisible()) return FPages[i];
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
    TTabSheet* page = FindNextPage(FActivePage, GoForward, true);
    // Goes through SelectByUser so that OnChanging can veto; wrapping back to the active page does
    // nothing.
    if (page && page != FActivePage) SelectByUser(page->TabIndex());
}

bool TPageControl::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (OnChange) OnChange(this);
}

void TPageControl::SelectByUser(int TabIdx) {
    TTabSheet* page = TabPage(TabIdx);
    // Hidden, disabled or already active tabs are ignored.
    if (!page || page == FActivePage || !page->Enabled()) return;
    // OnChanging may free the control; TKeepAlive keeps it alive, and FreePending stops any
    // further work once a free is pending.
    TKeepAlive alive(this);
    if (!CanChange() || FreePending()) return;
    Perform(TCM_SETCURSEL, static_cast<WPARAM>(TabIdx));
    Change();
}

void TPageControl::ShowActivePage(TTabSheet* Page) {
    // The new page is shown before the old one is hidden, so at no point is no page visible.
    if (Page == FActivePage) return;
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
    }
    if (old) old->SetVisible(false);
    // Layout runs again because, in tabs style, the selected tab's row is moved next to the pages.
    Layout();
    if (Page) MakeTabVisible(Page->TabIndex());
    Realign();
    Invalidate();
}

// ---- pages

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    TabsChanged();
    // The first page with a visible tab becomes active when none is.
    if (!FActivePage && Page->TabVisible()) ShowActivePage(Page);
}

void TPageControl::RemovePage(TTabSheet* Page) {
    // The successor is found before erasing, while Page still has its position; it is dropped when
    // Page is the only page with a visible tab.
    TTabSheet* next = nullptr;
    if (Page == FActivePage) {
        next = FindNextPage(Page, true, true);
        if (next == Page) next = nullptr;
    }
    std::erase(FPages, Page);
    std::erase(FTabs, Page);
    if (Page == FActivePage) {
        // Clearing first keeps ShowActivePage from hiding the removed page; with no successor, no
        // page is active.
        FActivePage = nullptr;
        if (next) ShowActivePage(next);
    }
    TabsChanged();
}

void TPageControl::MovePage(TTabSheet* Page, int NewIndex) {
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end()) return;
    FPages.erase(it);
    // Clamped after the erase, so PageCount() means the end. Example: 4 pages, NewIndex 9 gives 3,
    // the last place.
    NewIndex = std::clamp(NewIndex, 0, PageCount());
    FPages.insert(FPages.begin() + NewIndex, Page);
    TabsChanged();
}

// ---- layout

int TPageControl::TabThickness() const {
    // A height set through TCM_SETITEMSIZE wins; otherwise the font's "Ag" height plus 6 is
    // measured on a throwaway 1x1 bitmap.
    if (FItemHeight > 0) return FItemHeight;
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(const_cast<TPageControl*>(this)->FFont);
    return measure.Canvas()->TextHeight("Ag") + 6;
}

int TPageControl::TabLength(TTabSheet* Page) const {
    // The image adds its extent along the tab (its width for horizontal tabs, its height
    // otherwise) plus 3.
    if (FItemWidth > 0) return FItemWidth;
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(const_cast<TPageControl*>(this)->FFont);
    int length = measure.Canvas()->TextWidth(Page->Caption()) + 12;
    // Every tab keeps room for an image once there is an image list.
    if (FImages) length += (Horizontal(FTabPosition) ? FImages->Width() : FImages->Height()) + 3;
    return length;
}

void TPageControl::Layout() {
    // FTabs is rebuilt from FPages on every layout, so a tab index moves whenever a tab is shown
    // or hidden.
    FTabs.clear();
    for (TTabSheet* page : FPages)
        if (page->TabVisible()) FTabs.push_back(page);
    int n = TabCount();
    FFirstVisible = std::clamp(FFirstVisible, 0, std::max(0, n - 1));
    bool tabs = FStyle == tsTabs;
    int margin = tabs ? 2 : 0;
    int gap = tabs ? 0 : 3;
    int thick = TabThickness();
    bool horz = Horizontal(FTabPosition);
    int extent = horz ? FWidth : FHeight;
    int avail = extent - 2 * margin;

    std::vector<int> length(n), row(n), along(n);
    for (int i = 0; i < n; ++i)
        length[i] = TabLength(FTabs[i]);
    int rows = 1;
    if (FMultiLine) {
        int pos = 0;
        for (int i = 0; i < n; ++i) {
            // A tab starts a new row when it would pass avail and is not first in its row.
            // Example: avail 200, lengths 80, 80, 80, gap 0: the third tab ends at 240, so it goes
            // to row 1.
            if (pos > 0 && pos + length[i] > avail) {
                ++rows;
                pos = 0;
            }
            row[i] = rows - 1;
            along[i] = margin + pos;
            pos += length[i] + gap;
        }
    } else {
        // Tabs before the first shown one end at or left of 0.
        std::vector<int> acc(n + 1, 0);
        for (int i = 0; i < n; ++i)
            acc[i + 1] = acc[i] + length[i] + gap;
        // Tabs that all fit are never left scrolled.
        if (acc[n] + margin <= extent - 3) FFirstVisible = 0;
        int first = n ? acc[FFirstVisible] : 0;
        for (int i = 0; i < n; ++i) {
            row[i] = 0;
            along[i] = acc[i] - first + (i >= FFirstVisible ? margin : 0);
        }
    }
    FRows = rows;
    // Rows are separated by the gap, which is 0 in tabs style.
    int area = rows * thick + (rows - 1) * gap;
    FAreaThickness = margin + area;

    // The row of the selected tab lies next to the pages (tabs style only).
    int selRow = rows - 1;
    if (tabs && FActivePage)
        for (int i = 0; i < n; ++i)
            if (FTabs[i] == FActivePage) selRow = row[i];
    FTabRects.assign(n, TRect{});
    for (int i = 0; i < n; ++i) {
        // In tabs style the rows rotate, so the selected row gets distance 0. Example: rows 3,
        // selRow 0 gives d 0, 2 and 1 for rows 0, 1 and 2. In other styles the last row lies
        // nearest the pages.
        int d = tabs ? (selRow - row[i] + rows) % rows : rows - 1 - row[i]; // distance from the pages
        int across = 0;
        switch (FTabPosition) {
        case tpTop:
        case tpLeft:
            // Distance 0 is innermost, at margin + (rows-1)*(thick+gap).
            across = margin + (rows - 1 - d) * (thick + gap);
            break;
        case tpBottom:
            across = FHeight - margin - area + d * (thick + gap);
            break;
        case tpRight:
            across = FWidth - margin - area + d * (thick + gap);
            break;
        }
        FTabRects[i] = horz ? TRect{along[i], across, along[i] + length[i], across + thick}
                            : TRect{across, along[i], across + thick, along[i] + length[i]};
    }
}

void TPageControl::MakeTabVisible(int TabIdx) {
    // Multi-line tabs are all shown already, so there is nothing to scroll.
    if (FMultiLine || TabIdx < 0 || TabIdx >= TabCount()) return;
    if (TabIdx < FFirstVisible) {
        FFirstVisible = TabIdx;
        Layout();
        return;
    }
    int extent = Horizontal(FTabPosition) ? FWidth : FHeight;
    // Advances one tab at a time and lays out again, until the tab's far edge is within extent-3
    // or the tab is first.
    while (FFirstVisible < TabIdx) {
        TRect r = FTabRects[TabIdx];
        if ((Horizontal(FTabPosition) ? r.Right : r.Bottom) <= extent - 3) break;
        ++FFirstVisible;
        Layout();
    }
}

void TPageControl::TabsChanged() {
    // The hot index is dropped because tab indices may have shifted.
    FHotTab = -1;
    Layout();
    Realign();
    Invalidate();
    TabsLaidOut();
}

TRect TPageControl::RawTabRect(int TabIdx) const {
    // Outside the laid-out range the rectangle is empty.
    return TabIdx >= 0 && TabIdx < static_cast<int>(FTabRects.size()) ? FTabRects[TabIdx] : TRect{};
}

TRect TPageControl::RawDisplayRect() const {
    TRect r{0, 0, FWidth, FHeight};
    // Example: tpTop, tabs style, one row with thick 19: FAreaThickness is 21, side is 25, and the
    // result is {4, 25, W-4, H-4}.
    int inset = FStyle == tsTabs ? 4 : 0;
    int side = FAreaThickness + (FStyle == tsTabs ? 4 : 3);
    r = {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
    switch (FTabPosition) {
    case tpTop:
        r.Top = side;
        break;
    case tpBottom:
        r.Bottom = FHeight - side;
        break;
    case tpLeft:
        r.Left = side;
        break;
    case tpRight:
        r.Right = FWidth - side;
        break;
    }
    return r;
}

TRect TPageControl::TabRect(int TabIdx) {
    TRect r;
    // Dispatch answers this from FTabRects.
    Perform(TCM_GETITEMRECT, static_cast<WPARAM>(TabIdx), reinterpret_cast<LPARAM>(&r));
    return r;
}

TRect TPageControl::DisplayRect() {
    TRect r = ClientRect();
    Perform(TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

int TPageControl::IndexOfTabAt(int X, int Y) const {
    for (int i = 0; i < static_cast<int>(FTabRects.size()); ++i)
        if (FTabRects[i].Contains({X, Y})) return i;
    return -1;
}

void TPageControl::AdjustClientRect(TRect& Rect) {
    // Child sheets are aligned within the display area, not the whole client rectangle.
    Rect = DisplayRect();
}

bool TPageControl::FocusInside() const {
    // True only when the form's active control is this control or lies inside it, so Ctrl+Tab
    // works only from there.
    TCustomForm* form = GetParentForm(this);
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    return active && ContainsControl(active);
}

// ---- setters

void TPageControl::SetTabPosition(TTabPosition Value) {
    if (Value == FTabPosition) return;
    FTabPosition = Value;
    TabsChanged();
}

void TPageControl::SetMultiLine(bool Value) {
    if (Value == FMultiLine) return;
    FMultiLine = Value;
    FFirstVisible = 0;
    TabsChanged();
}

void TPageControl::SetStyle(TTabStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    TabsChanged();
}

void TPageControl::SetTabWidth(int Value) {
    if (Value == FTabWidth) return;
    FTabWidth = Value;
    // The pair goes through TCM_SETITEMSIZE, which stores it for layout (a negative value becomes
    // 0, meaning measure the tab) and relays the tabs out.
    Perform(TCM_SETITEMSIZE, 0, MakeLParam(FTabWidth, FTabHeight));
}

void TPageControl::SetTabHeight(int Value) {
    if (Value == FTabHeight) return;
    FTabHeight = Value;
    Perform(TCM_SETITEMSIZE, 0, MakeLParam(FTabWidth, FTabHeight));
}

void TPageControl::SetImages(TCustomImageList* Value) {
    if (FImages.Set(Value)) TabsChanged();
}

void TPageControl::Resize() {
    int rows = FRows;
    Layout();
    // The display area depends only on the row count, so children are realigned only when it
    // changed.
    if (rows != FRows) Realign();
    TabsLaidOut();
    TCustomControl::Resize();
}

void TPageControl::Loaded() {
    TCustomControl::Loaded();
    // Relays out once loading is done.
    TabsChanged();
}

// ---- messages

void TPageControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case TCM_GETITEMCOUNT:
        Message.Result = TabCount();
        return;
    case TCM_GETROWCOUNT:
        Message.Result = FRows;
        return;
    case TCM_GETCURSEL:
        Message.Result = TabIndex();
        return;
    case TCM_SETCURSEL: {
        // Returns the previous tab index; an index out of range selects nothing.
        Message.Result = TabIndex();
        int idx = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        if (idx >= 0 && idx < TabCount()) ShowActivePage(FTabs[idx]);
        return;
    }
    case TCM_GETITEMRECT: {
        int idx = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        if (auto* r = reinterpret_cast<TRect*>(Message.LParam)) *r = RawTabRect(idx);
        Message.Result = idx >= 0 && idx < TabCount();
        return;
    }
    case TCM_ADJUSTRECT:
        if (auto* r = reinterpret_cast<TRect*>(Message.LParam)) {
            TRect d = RawDisplayRect();
            r->Left += d.Left;
            r->Top += d.Top;
            r->Right -= FWidth - d.Right;
            r->Bottom -= FHeight - d.Bottom;
        }
        return;
    case TCM_SETITEMSIZE:
        // Returns the previous size, packed the same way.
        Message.Result = MakeLParam(FItemWidth, FItemHeight);
        FItemWidth = std::max(0, LoPart(static_cast<uint64_t>(Message.LParam)));
        FItemHeight = std::max(0, HiPart(static_cast<uint64_t>(Message.LParam)));
        TabsChanged();
        return;
    case WM_HSCROLL:
        if (LoPart(Message.WParam) == SB_THUMBPOSITION && !FMultiLine) {
            // The thumb position becomes the first shown tab; Layout clamps it.
            FFirstVisible = HiPart(Message.WParam);
            Layout();
            Invalidate();
        }
        return;
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TPoint p = LParamToPoint(Message.LParam);
        int idx = IndexOfTabAt(p.X, p.Y);
        if (idx >= 0) {
            TKeepAlive alive(this);
            // Focus is taken before selecting. If the control is being freed, it returns before
            // the base dispatch.
            if (CanFocus() && !Focused()) SetFocus();
            SelectByUser(idx);
            if (FreePending()) return;
        }
        break;
    }
    case WM_MOUSEMOVE: {
        TPoint p = LParamToPoint(Message.LParam);
        SetHotTab(IndexOfTabAt(p.X, p.Y));
        break;
    }
    case CM_MOUSELEAVE:
        // The LParam names the control the mouse left; only this control's own leave clears the
        // hot tab.
        if (Message.LParam == reinterpret_cast<LPARAM>(this)) SetHotTab(-1);
        break;
    case CM_DIALOGKEY:
        // Ctrl+Tab moves forward and Ctrl+Shift+Tab moves back; Result 1 consumes the key.
        if (Message.WParam == VK_TAB && KeyboardStateToShiftState().Contains(ssCtrl) && FocusInside()) {
            SelectNextPage(!KeyboardStateToShiftState().Contains(ssShift));
            Message.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
        // The base handles the change first, so the new font is in place before the tabs are
        // measured again.
        TCustomControl::Dispatch(Message);
        TabsChanged();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TPageControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Left and up go back, right and down go forward, whatever the tab position; zeroing Key stops
    // further handling.
    if (Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN) {
        SelectNextPage(Key == VK_RIGHT || Key == VK_DOWN);
        Key = 0;
    }
}

// ---- painting

TVisualState TPageControl::TabVisualState(int TabIdx) const {
    // Hot and focused are taken from the control's state and given back only to the tab they
    // concern.
    TVisualState state = FVisualState;
    state.Exclude(vsHot);
    state.Exclude(vsFocused);
    TTabSheet* page = TabPage(TabIdx);
    if (!page) return state;
    if (!page->Enabled()) state.Exclude(vsEnabled);
    if (TabIdx == FHotTab) state.Include(vsHot);
    if (page == FActivePage) {
        state.Include(vsSelected);
        // The selected tab stands for the control while it has the focus.
        if (FVisualState.Contains(vsFocused)) state.Include(vsFocused);
    }
    return state;
}

void TPageControl::VisualStateChanged(TVisualState Changed) {
    if (Changed.Contains(vsFocused)) Invalidate();
}

void TPageControl::SetHotTab(int TabIdx) {
    if (TabIdx == FHotTab) return;
    FHotTab = TabIdx;
    Invalidate();
}

void TPageControl::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    c->FillRect(ClientRect());
    if (FStyle == tsTabs) {
        TRect d = DisplayRect();
        c->Brush()->SetColor(clBtnShadow);
        // In tabs style the page area is framed one pixel outside the display rectangle.
        c->FrameRect({d.Left - 1, d.Top - 1, d.Right + 1, d.Bottom + 1});
    }
    c->SetFont(FFont);
    for (int i = 0; i < TabCount(); ++i) {
        TRect r = TabRect(i);
        // Tabs with an empty rectangle are skipped.
        if (r.Width() <= 0 || r.Height() <= 0) continue;
        DrawTab(c, i, r, TabVisualState(i));
    }
}

void TPageControl::DrawTab(TCanvas* C, int TabIdx, const TRect& Rect, TVisualState State) {
    TTabSheet* page = FTabs[TabIdx];
    bool enabled = State.Contains(vsEnabled);
    C->Brush()->SetStyle(bsSolid);
    // The selected tab is filled with clWindow, and the others with the control's color.
    C->Brush()->SetColor(State.Contains(vsSelected) ? clWindow : FColor);
    C->FillRect(Rect);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Rect);
    TRect text = Rect;
    if (FImages) {
        // The image sits 6 pixels in and is centered across the tab; it is drawn disabled when the
        // page is, and the caption is centered in the rest.
        int x = Rect.Left + 6;
        int y = Rect.Top + Rect.Height() / 2 - FImages->Height() / 2;
        FImages->Draw(C, x, y, page->ImageIndex(), enabled);
        text.Left = x + FImages->Width();
    }
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(enabled ? FFont.Color() : clGrayText);
    DrawText(C->Handle(), page->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
