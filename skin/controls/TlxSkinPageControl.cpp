/*
 * Wraps the platform page control so its tabs can be drawn from a skin description, hidden along
 * with the border, centred or offset, fitted with close buttons, and paged with the mouse wheel.
 * The platform control receives FTempImages as its image list; widening that list along the tab
 * direction reserves room in each tab for the close button and for the real images kept in
 * FImages. WndProc adjusts the platform's display and tab rectangles for the skin frame and the
 * tabs' offset, moves mouse points into the platform's layout, and passes button clicks to the
 * close-button handling. When single-line tabs overflow, a skinned up-down is placed at their end
 * and scrolls them with WM_HSCROLL. GetSkinData copies the named description's rectangles, clipped
 * to its picture, into members the painting reads.
 */
#include "skin/controls/TlxSkinPageControl.h"

#include "platform/vcl/TImageList.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinControlMessages.h"
#include "skin/controls/TlxSkinTabSheet.h"
#include "skin/controls/TlxSkinUpDown.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinRects.h"

#include <algorithm>

// FTempImages starts at 1x1, so tabs get no extra room until ResizeTempImages grows it.
TlxSkinPageControl::TlxSkinPageControl(TComponent* AOwner) : TPageControl(AOwner) {
    FDefaultFont.SetName("Arial");
    FDefaultFont.SetHeight(14);
    FDefaultFont.SetColor(clBtnText);
    FDefaultFont.SetStyle({});
    FFont.Assign(FDefaultFont);
    FParentFont = false;
    FTempImages = new TCustomImageList(this);
    FTempImages->SetWidth(1);
    FTempImages->SetHeight(1);
    TPageControl::SetImages(FTempImages);
}

TlxSkinPageControl::~TlxSkinPageControl() = default;

TlxSkinCustomTabSheet* TlxSkinPageControl::SkinPage(int PageIndex) const {
    // Returns nullptr for an index outside the pages and for a page that is not a skin tab sheet.
    return PageIndex >= 0 && PageIndex < PageCount() ? dynamic_cast<TlxSkinCustomTabSheet*>(Pages(PageIndex))
                                                     : nullptr;
}

// ---- properties

void TlxSkinPageControl::SetTabExtededDraw(bool Value) {
    FTabExtendedDraw = Value;
    Invalidate();
}

void TlxSkinPageControl::SetTextInHorizontal(bool Value) {
    FTextInHorizontal = Value;
    Invalidate();
}

void TlxSkinPageControl::SetTabLayout(TlxButtonLayout Value) {
    if (Value == FTabLayout) return;
    FTabLayout = Value;
    Invalidate();
}

void TlxSkinPageControl::SetTabSpacing(int Value) {
    if (Value == FTabSpacing) return;
    FTabSpacing = Value;
    Invalidate();
}

void TlxSkinPageControl::SetTabMargin(int Value) {
    // -1 is the lowest accepted margin; anything smaller is ignored without a repaint.
    if (Value < -1 || Value == FTabMargin) return;
    FTabMargin = Value;
    Invalidate();
}

void TlxSkinPageControl::SetTabsBGTransparent(bool Value) {
    if (Value == FTabsBGTransparent) return;
    FTabsBGTransparent = Value;
    Invalidate();
}

void TlxSkinPageControl::SetDefaultItemHeight(int Value) {
    FDefaultItemHeight = Value;
    // When skinned, the tab height comes from the skin's tab rectangle (see SkinTabHeight), so the
    // value is only stored.
    if (Skinned()) return;
    SetItemSize(TabWidth(), Value);
    UpdateScrollerPosition();
    Realign();
}

void TlxSkinPageControl::SetSkinData(TlxSkinData* Value) {
    FSD.Set(Value);
    if (Value && !Value->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TlxSkinPageControl::SetTabsInCenter(bool Value) {
    // Tabs sized to their captions (TabWidth 0) cannot be centred: the flag is forced off and
    // nothing repaints. Centring needs single-line top tabs with a transparent background, so
    // those are set as well.
    if (TabWidth() == 0) {
        FTabsInCenter = false;
        return;
    }
    FTabsInCenter = Value;
    if (Value) {
        SetTabPosition(tpTop);
        SetMultiLine(false);
        SetTabsBGTransparent(true);
    }
    Invalidate();
}

void TlxSkinPageControl::SetTabsOffset(int Value) {
    // Only a positive offset is used by GetTabsOffset, and only a positive offset forces the same
    // single-line top layout as centring.
    FTabsOffset = Value;
    if (Value > 0) {
        SetTabPosition(tpTop);
        SetMultiLine(false);
        SetTabsBGTransparent(true);
    }
    Invalidate();
}

void TlxSkinPageControl::ResizeTempImages(int Delta) {
    // Only the dimension along the tabs changes: height for side tabs, width otherwise. For
    // example, turning close buttons on with FCloseSize 14 takes the width from 1 to 15.
    // TabsChanged makes the platform control measure its tabs again.
    if (SideTabs())
        FTempImages->SetHeight(FTempImages->Height() + Delta);
    else
        FTempImages->SetWidth(FTempImages->Width() + Delta);
    TabsChanged();
}

void TlxSkinPageControl::SetShowCloseButtons(bool Value) {
    // Resizing only on a real toggle keeps the close size from being added or removed twice.
    if (Value != FShowCloseButtons) {
        FShowCloseButtons = Value;
        ResizeTempImages(Value ? FCloseSize : -FCloseSize);
    }
    Invalidate();
}

void TlxSkinPageControl::SetImages(TCustomImageList* Value) {
    // along is a list's extent in the tab direction, or 0 for none. Only the difference is
    // applied, so a switch from no list to a 16-wide list adds 16.
    auto along = [this](TCustomImageList* L) { return L ? (SideTabs() ? L->Height() : L->Width()) : 0; };
    const int old = along(FImages);
    FImages.Set(Value);
    ResizeTempImages(along(Value) - old);
    Invalidate();
}

// ---- tab geometry

void TlxSkinPageControl::SetItemSize(int W, int H) {
    // The width goes in the low word and the height in the high word.
    Perform(TCM_SETITEMSIZE, 0, MakeLParam(W, H));
}

int TlxSkinPageControl::SkinTabHeight() const {
    // An explicit TabHeight wins. Otherwise the skin's tab rectangle sets the height when skinned,
    // and FDefaultItemHeight sets it when not.
    if (TabHeight() > 0) return TabHeight();
    return Skinned() ? RectHeight(FTabRect) : FDefaultItemHeight;
}

void TlxSkinPageControl::UpDateTabs() {
    SetItemSize(TabWidth(), SkinTabHeight());
    // Multi-line tabs never overflow sideways, so they need no scroller.
    if (MultiLine()) FreeScroller();
    Realign();
}

TRect TlxSkinPageControl::GetTabRect(int TabIdx) {
    TRect r;
    Perform(TCM_GETITEMRECT, static_cast<WPARAM>(TabIdx), reinterpret_cast<LPARAM>(&r));
    if (TabIdx == 0 && !MultiLine()) r.Left += 1;
    return r;
}

int TlxSkinPageControl::GetTabsOffset() {
    if (FTabsOffset > 0) return FTabsOffset;
    if (TabWidth() == 0) return 0;
    // Half of the width the tabs leave free, never negative. For example, Width 500 with three
    // tabs of 100 gives 100.
    return std::max(0, (Width() - TabCount() * TabWidth()) / 2);
}

int TlxSkinPageControl::GetCloseSize() const {
    // Falls back to 14 pixels when unskinned or when the skin has no close button rectangle.
    return !Skinned() || IsNullRect(CloseButtonRect) ? 14 : RectWidth(CloseButtonRect);
}

// ---- skin

TBitmap* TlxSkinPageControl::SkinPicture(int Index) const {
    TlxSkinData* sd = FSD.Get();
    return Skinned() && sd ? sd->ActivePicture(Index) : nullptr;
}

void TlxSkinPageControl::SetSkinDataName(const std::string& Value) {
    FSkinDataName = Value;
    if (!FSD.Get()) return;
    GetSkinData();
    Invalidate();
}

// BGPictureIndex and FIndex are reset first. If the name gives no tab-control description, every
// other skin field keeps its previous value.
void TlxSkinPageControl::GetSkinData() {
    BGPictureIndex = -1;
    TlxSkinData* sd = FSD.Get();
    FIndex = !sd || sd->Empty ? -1 : sd->GetControlIndex(FSkinDataName);
    auto* d = FIndex == -1 ? nullptr : dynamic_cast<TlxDataSkinTabControl*>(sd->CtrlList[FIndex].get());
    if (!d) return;
    ButtonTransparent = d->ButtonTransparent;
    ButtonTransparentColor = d->ButtonTransparentColor;
    FPictureIndex = d->PictureIndex;
    // Nothing lies beyond the picture: a rectangle reaching past it would
    // only size the tabs and the frame (and their bitmaps) without bound.
    TBitmap* p = SkinPicture(FPictureIndex);
    SkinRect = ClipToPicture(d->SkinRect, p);
    // The client lies within the skin rectangle, so the frame's sides are never
    // wider than the skin's.
    if (!IntersectRect(ClRect, d->ClRect, {0, 0, RectWidth(SkinRect), RectHeight(SkinRect)})) ClRect = {};
    FTabRect = ClipToPicture(d->TabRect, p);
    // Fallbacks: active tab to normal tab; focus tab to the description's active tab, then to
    // ActiveTabRect; active close button to close button; pressed close button to active close
    // button.
    ActiveTabRect = IsNullRect(d->ActiveTabRect) ? FTabRect : ClipToPicture(d->ActiveTabRect, p);
    FocusTabRect = ClipToPicture(IsNullRect(d->FocusTabRect) ? d->ActiveTabRect : d->FocusTabRect, p);
    if (IsNullRect(FocusTabRect)) FocusTabRect = ActiveTabRect;
    MouseInTabRect = ClipToPicture(d->MouseInTabRect, p);
    TabsBGRect = ClipToPicture(d->TabsBGRect, p);
    CloseButtonRect = ClipToPicture(d->CloseButtonRect, p);
    ClosebuttonActiveRect =
        IsNullRect(d->CloseButtonActiveRect) ? CloseButtonRect : ClipToPicture(d->CloseButtonActiveRect, p);
    CloseButtonDownRect =
        IsNullRect(d->CloseButtonDownRect) ? ClosebuttonActiveRect : ClipToPicture(d->CloseButtonDownRect, p);
    LTPoint = d->LTPoint;
    RTPoint = d->RTPoint;
    LBPoint = d->LBPoint;
    RBPoint = d->RBPoint;
    TabLeftOffset = d->TabLeftOffset;
    TabRightOffset = d->TabRightOffset;
    FontName = d->FontName;
    FontStyle = d->FontStyle;
    FontHeight = d->FontHeight;
    FontColor = d->FontColor;
    ActiveFontColor = d->ActiveFontColor;
    FocusFontColor = d->FocusFontColor;
    MouseInFontColor = d->MouseInFontColor;
    UpDown = d->UpDown;
    BGPictureIndex = d->BGPictureIndex;
    TabStretchEffect = d->TabStretchEffect;
    ShowFocus = d->ShowFocus;
    FocusOffsetX = d->FocusOffsetX;
    FocusOffsetY = d->FocusOffsetY;
    StretchEffect = d->StretchEffect;
    LeftStretch = d->LeftStretch;
    TopStretch = d->TopStretch;
    RightStretch = d->RightStretch;
    BottomStretch = d->BottomStretch;
    StretchType = d->StretchType;
}

void TlxSkinPageControl::ChangeSkinData() {
    GetSkinData();
    // FCloseSize may change with the skin, so the image list is resized by the difference to keep
    // the reserved room equal to the new size.
    if (FShowCloseButtons) {
        const int old = FCloseSize;
        FCloseSize = GetCloseSize();
        ResizeTempImages(FCloseSize - old);
    }
    TlxSkinData* sd = FSD.Get();
    TFont font;
    if (!Skinned()) {
        font.Assign(FDefaultFont);
        if (sd && sd->ResourceStrData()) font.SetCharset(SkinCharset(sd, FDefaultFont));
    } else {
        font.Assign(FFont);
        if (FUseSkinFont) {
            font.SetName(FontName);
            font.SetHeight(FontHeight);
            font.SetStyle(FontStyle);
        } else {
            font.Assign(FDefaultFont);
        }
        font.SetCharset(SkinCharset(sd, FDefaultFont));
        font.SetColor(FontColor);
    }
    SetFont(font);
    SetItemSize(TabWidth(), SkinTabHeight());
    UpdateScrollerPosition();
    Realign();
    // The scroller is freed and then rebuilt, so the new up-down picks up the current skin data
    // and UpDown name.
    FreeScroller();
    UpdateTabScroller();
    Invalidate();
    if (ActivePage()) ActivePage()->Invalidate();
}

void TlxSkinPageControl::Loaded() {
    TPageControl::Loaded();
    // When skinned, ChangeSkinData sets the tab size; unskinned tabs need their size once loading
    // ends.
    if (!Skinned()) {
        SetItemSize(TabWidth(), TabHeight() > 0 ? TabHeight() : FDefaultItemHeight);
        UpdateScrollerPosition();
        Realign();
    }
}

// ---- hiding

void TlxSkinPageControl::HideTabs() {
    // Position, multi-line state and tab height are saved so ShowTabs can restore them. Calling
    // again while hidden, or with no tabs, does nothing. Side tabs move to the top, and the tabs
    // are made 1 pixel high.
    if (FHideTabs || TabCount() == 0) return;
    FHideTabs = true;
    FOLdTabPosition = TabPosition();
    FOldMultiLine = MultiLine();
    if (SideTabs()) SetTabPosition(tpTop);
    SetMultiLine(false);
    FOldTabHeight = TabHeight();
    SetTabHeight(1);
    FreeScroller();
}

void TlxSkinPageControl::ShowTabs() {
    if (!FHideTabs) return;
    SetTabPosition(FOLdTabPosition);
    SetMultiLine(FOldMultiLine);
    SetTabHeight(FOldTabHeight);
    // -1 marks that no height is saved.
    FOldTabHeight = -1;
    FHideTabs = false;
    // A restored height of 0 or less leaves a skinned control sized by its skin tab rectangle.
    if (TabHeight() <= 0 && Skinned()) SetItemSize(TabWidth(), RectHeight(FTabRect));
    if (!MultiLine()) UpdateTabScroller();
}

void TlxSkinPageControl::HideBorderAndTabs() {
    SetTabPosition(tpTop);
    // AdjustDisplayRect reads FHideBorder to give the pages the whole control.
    FHideTabs = FHideBorder = true;
    FreeScroller();
    Realign();
}

void TlxSkinPageControl::ShowBorderAndTabs() {
    FHideTabs = FHideBorder = false;
    ShowTabs();
    Realign();
}

// ---- the tab scroller

// Side tabs run down the control: their ends are measured against its height.
int TlxSkinPageControl::HiddenTabCount() {
    // A tab counts as hidden when its far end reaches within 3 pixels of the edge or beyond it, or
    // lies at or before 0. For example, with Width 300 and tab ends 100, 200 and 298, only 298 (>
    // 297) counts, giving 1.
    const int extent = SideTabs() ? Height() : Width();
    int n = 0;
    for (int i = 0; i < TabCount(); ++i) {
        const TRect r = GetTabRect(i);
        const int end = SideTabs() ? r.Bottom : r.Right;
        if (end > extent - 3 || end <= 0) ++n;
    }
    return n;
}

int TlxSkinPageControl::ScrolledTabCount() {
    int n = 0;
    for (int i = 0; i < TabCount(); ++i) {
        const TRect r = GetTabRect(i);
        // These are the tabs scrolled off the start, which is the position the up-down shows.
        if ((SideTabs() ? r.Bottom : r.Right) <= 0) ++n;
    }
    return n;
}

void TlxSkinPageControl::FreeScroller() {
    if (!FSkinUpDown) return;
    TlxSkinUpDown* u = FSkinUpDown;
    // The member is cleared before Free, so anything reached while freeing sees no scroller.
    FSkinUpDown = nullptr;
    u->Free();
}

void TlxSkinPageControl::TabsLaidOut() {
    const TComponentState state = ComponentState();
    // No scroller is kept up to date while designing, loading or destroying.
    if (!state.Contains(csDesigning) && !state.Contains(csLoading) && !state.Contains(csDestroying))
        UpdateTabScroller();
}

void TlxSkinPageControl::UpdateTabScroller() {
    // The platform control draws no scroller of its own to take away.
    const int hidden = HiddenTabCount();
    // The scroller exists only while single-line, visible tabs overflow.
    if (hidden == 0 || MultiLine() || FHideTabs) {
        FreeScroller();
        return;
    }
    if (!FSkinUpDown && !FHideTabs) {
        // The up-down is created once, 2×FDefaultItemHeight wide and FDefaultItemHeight high. Its
        // range is 0..hidden tabs, and its position is the count scrolled off.
        FSkinUpDown = new TlxSkinUpDown(this);
        FSkinUpDown->SetParent(this);
        FSkinUpDown->SetOrientation(udHorizontal);
        FSkinUpDown->SetBounds(0, 0, 2 * FDefaultItemHeight, FDefaultItemHeight);
        FSkinUpDown->SetMin(0);
        FSkinUpDown->SetMax(hidden);
        FSkinUpDown->SetPosition(ScrolledTabCount());
        FSkinUpDown->SetIncrement(1);
        FSkinUpDown->OnChange = [this](TObject*) { UpDownChange(); };
        FSkinUpDown->SetSkinDataName(UpDown);
        FSkinUpDown->SetSkinData(FSD.Get());
        FSkinUpDown->Show();
    }
    if (!FSkinUpDown) return;
    // On each update the range is refreshed, the position is resynced, and the up-down is pinned
    // to the right edge, at the top or bottom to match the tabs.
    FSkinUpDown->SetMax(hidden);
    if (FSkinUpDown->Position() != ScrolledTabCount()) UpdateScrollerPosition();
    FSkinUpDown->SetLeft(Width() - FSkinUpDown->Width());
    FSkinUpDown->SetTop(TabPosition() == tpTop ? 0 : Height() - FSkinUpDown->Height());
}

void TlxSkinPageControl::UpdateScrollerPosition() {
    if (FSkinUpDown) FSkinUpDown->SetPosition(ScrolledTabCount());
}

void TlxSkinPageControl::UpDownChange() {
    if (!FSkinUpDown) return;
    FSkinUpDown->SetMax(HiddenTabCount());
    // The platform control scrolls its tabs to the up-down's position as a thumb move. The range
    // is refreshed first because tabs may have changed.
    Perform(WM_HSCROLL, MakeWParam(SB_THUMBPOSITION, FSkinUpDown->Position()));
}

void TlxSkinPageControl::Change() {
    UpdateScrollerPosition();
    // The inherited Change fires the change handler, which may free the control; afterwards no
    // member is touched once a free is pending.
    TKeepAlive alive(this);
    TPageControl::Change();
    if (FreePending()) return;
    Invalidate();
    if (ActivePage()) ActivePage()->Invalidate();
}

// ---- hover, close buttons, wheel

void TlxSkinPageControl::RedrawTabs() {
    // The hover and button state is the handlers'; the next paint shows it.
    if (HandleAllocated() && Showing()) Invalidate();
}

// FActiveTab is a page index and FActiveTabIndex a tab index; they differ when pages before it
// have hidden tabs. A point such as (-1,-1) hits no tab and clears the hover.
void TlxSkinPageControl::TestActive(int X, int Y) {
    if (FHideTabs) return;
    FOldActiveTab = FActiveTab;
    FOldActiveTabIndex = FActiveTabIndex;
    FActiveTab = FActiveTabIndex = -1;
    for (int i = 0; i < TabCount(); ++i)
        if (GetTabRect(i).Contains({X, Y})) {
            FActiveTabIndex = i;
            FActiveTab = TabPage(i)->PageIndex();
            break;
        }
    const int selected = TabIndex();
    if (FActiveTabIndex != FOldActiveTabIndex) {
        // A tab the pointer left has no hot or pressed close button any more.
        if (FOldActiveTabIndex >= 0)
            if (TlxSkinCustomTabSheet* old = SkinPage(FOldActiveTab)) {
                // The old tab repaints if its close button was hot or it was not the selected tab,
                // whose look depends on the hover.
                const bool shown = old->ButtonMouseIn || FOldActiveTabIndex != selected;
                old->ButtonMouseIn = old->ButtonMouseDown = false;
                if (shown) RedrawTabs();
            }
        if (FActiveTabIndex >= 0 && FActiveTabIndex != selected) RedrawTabs();
    }
    if (!FShowCloseButtons || FActiveTabIndex < 0) return;
    TlxSkinCustomTabSheet* page = SkinPage(FActiveTab);
    if (!page) return;
    // Repaints happen only when the close button's hot state actually changes.
    if (TabCloseButtonRect(FActiveTab).Contains({X, Y})) {
        if (!page->ButtonMouseIn) {
            page->ButtonMouseIn = true;
            RedrawTabs();
        }
    } else if (page->ButtonMouseIn) {
        page->ButtonMouseIn = page->ButtonMouseDown = false;
        RedrawTabs();
    }
}

void TlxSkinPageControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (!ComponentState().Contains(csDesigning) && !FHideTabs) TestActive(X, Y);
    TPageControl::MouseMove(Shift, X, Y);
}

void TlxSkinPageControl::MouseLeft() {
    TestActive(-1, -1);
    // Close-button state is cleared on both the previous and the current hovered page, except on
    // the active page.
    for (int page : {FOldActiveTab, FActiveTab})
        if (TlxSkinCustomTabSheet* p = SkinPage(page); p && p != ActivePage()) {
            p->ButtonMouseIn = p->ButtonMouseDown = false;
            RedrawTabs();
        }
}

void TlxSkinPageControl::MouseButton(const TMessage& Message, bool Down) {
    const TPoint p = LParamToPoint(Message.LParam);
    // For centred or offset tabs, WndProc has already moved the point left by the tabs' offset, so
    // hover comes from MouseMove instead. The button rectangle is moved by the same amount so both
    // are compared in one frame.
    const bool centred = FTabsInCenter || FTabsOffset > 0;
    if (!ComponentState().Contains(csDesigning) && !centred) TestActive(p.X, p.Y);
    if (!FShowCloseButtons || FActiveTabIndex < 0) return;
    TlxSkinCustomTabSheet* page = SkinPage(FActiveTab);
    if (!page) return;
    TRect button = TabCloseButtonRect(FActiveTab);
    OffsetRect(button, centred ? -GetTabsOffset() : 0, 0);
    if (!button.Contains(p)) {
        page->ButtonMouseIn = page->ButtonMouseDown = false;
        return;
    }
    page->ButtonMouseIn = true;
    page->ButtonMouseDown = Down;
    RedrawTabs();
    // A release over the close button closes the active page.
    if (!Down) CloseActivePage();
}

void TlxSkinPageControl::CloseActivePage() {
    auto* page = dynamic_cast<TlxSkinCustomTabSheet*>(ActivePage());
    if (!page) return;
    // OnClose may free the control, free the page or veto through canClose, so each case is
    // checked before going on.
    TKeepAlive alive(this);
    bool canClose = true;
    if (OnClose) OnClose(page, canClose);
    if (FreePending()) return;
    // The handler may have freed the page itself.
    if (ActivePage() != page) return;
    if (canClose) {
        page->SetTabVisible(false);
        // After the tab is hidden, the hover indices are reset because they may name the freed
        // page.
        if (FFreeOnClose) page->Free();
        FActiveTab = FActiveTabIndex = -1;
        if (OnAfterClose) OnAfterClose(this);
        return;
    }
    TPoint cursor;
    // After a veto, the button's hot state is cleared only if the pointer is now over another
    // window.
    if (GetCursorPos(cursor) && WindowFromPoint(cursor) != WindowHandle()) {
        page->ButtonMouseIn = page->ButtonMouseDown = false;
        RedrawTabs();
    }
}

void TlxSkinPageControl::WheelPaging(int Delta) {
    // A negative delta moves to the next page with a visible tab and a positive one to the
    // previous; there is no wrap at the ends. With no active page (-1), a negative delta scans
    // from page 0.
    if (!FMouseWheelSupport || PageCount() == 0) return;
    const int from = ActivePageIndex();
    if (Delta < 0) {
        for (int i = from + 1; i < PageCount(); ++i)
            if (Pages(i)->TabVisible()) {
                SetActivePageIndex(i);
                return;
            }
    } else {
        for (int i = from - 1; i >= 0; --i)
            if (Pages(i)->TabVisible()) {
                SetActivePageIndex(i);
                return;
            }
    }
}

// ---- the window procedure

void TlxSkinPageControl::AdjustDisplayRect(TRect& R) {
    // Without a border, the pages take the whole control.
    if (FHideBorder) {
        R = {0, -2, Width(), Height()};
        return;
    }
    const bool skinned = Skinned();
    // rm and bm are the skin frame's right and bottom widths. For example, a skin 100 wide with
    // ClRect.Right 96 gives rm 4, so the display ends 4 pixels short of the client's right edge.
    const int rm = skinned ? RectWidth(SkinRect) - ClRect.Right : 0;
    const int bm = skinned ? RectHeight(SkinRect) - ClRect.Bottom : 0;
    const int cw = ClientWidth(), ch = ClientHeight();
    switch (TabPosition()) {
    case tpTop:
        if (skinned)
            R = {ClRect.Left, R.Top - 6 + ClRect.Top, cw - rm, ch - bm};
        else
            R = {1, R.Top - 5, cw - 1, ch - 1};
        if (FHideTabs) R.Top -= 1;
        break;
    case tpBottom:
        if (skinned) {
            R = {ClRect.Left, R.Top - 4 + ClRect.Top, cw - rm, R.Bottom + 4 - bm};
            if (FHideTabs) R.Bottom += 1;
        } else {
            R = {1, 1, cw - 1, R.Bottom + 3};
        }
        break;
    case tpLeft:
        if (skinned)
            R = {R.Left + ClRect.Left - 4, R.Top - 4 + ClRect.Top, cw - rm, ch - bm};
        else
            R = {R.Left - 3, R.Top - 5, cw - 1, ch - 1};
        if (FHideTabs) R.Left -= 1;
        break;
    case tpRight:
        if (skinned)
            R = {ClRect.Left, R.Top - 4 + ClRect.Top, R.Right - rm + 4, ch - bm};
        else
            R = {R.Left - 3, R.Top - 5, R.Right + 3, ch - 1};
        if (FHideTabs) R.Right += 1;
        break;
    }
}

void TlxSkinPageControl::AdjustItemRect(TRect& R) {
    // Only tab-style controls are adjusted. Top tabs that are centred or offset are moved right by
    // GetTabsOffset, so tab rectangles report where the tabs are drawn.
    if (Style() != tsTabs) return;
    switch (TabPosition()) {
    case tpTop:
        if (!MultiLine()) OffsetRect(R, -2, 0);
        OffsetRect(R, 0, -2);
        if (FTabsInCenter || FTabsOffset > 0) OffsetRect(R, GetTabsOffset(), 0);
        break;
    case tpBottom:
        if (!MultiLine()) OffsetRect(R, -2, 0);
        OffsetRect(R, 0, 2);
        break;
    case tpLeft:
        OffsetRect(R, -2, 0);
        break;
    case tpRight:
        OffsetRect(R, 2, 0);
        break;
    }
}

void TlxSkinPageControl::WndProc(TMessage& Message) {
    // Any handler reached from here may free the control, so every branch checks FreePending
    // before touching members.
    TKeepAlive alive(this);
    const bool centred = FTabsInCenter || FTabsOffset > 0;
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TPageControl::WndProc(Message);
        if (centred && !FreePending()) Invalidate();
        return;
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        if (centred) {
            // The platform control hit-tests the tabs where it laid them out.
            TPoint p = LParamToPoint(Message.LParam);
            // This undoes the shift that AdjustItemRect applies to centred tabs.
            p.X -= GetTabsOffset();
            Message.LParam = PointToLParam(p);
        }
        TPageControl::WndProc(Message);
        // Double clicks go only to the platform control; hidden tabs have no close buttons.
        if (FreePending() || FHideTabs || Message.Msg == WM_LBUTTONDBLCLK) return;
        MouseButton(Message, Message.Msg == WM_LBUTTONDOWN);
        return;
    }
    case TCM_ADJUSTRECT:
        TPageControl::WndProc(Message);
        // A null rectangle pointer skips the adjustment.
        if (auto* r = reinterpret_cast<TRect*>(Message.LParam)) AdjustDisplayRect(*r);
        return;
    case TCM_GETITEMRECT:
        TPageControl::WndProc(Message);
        if (auto* r = reinterpret_cast<TRect*>(Message.LParam)) AdjustItemRect(*r);
        return;
    case TCM_SETCURSEL:
        TPageControl::WndProc(Message);
        // No repaint while loading.
        if (!ComponentState().Contains(csLoading)) Invalidate();
        return;
    case WM_MOUSEWHEEL:
        TPageControl::WndProc(Message);
        // The wheel delta is taken from the high word of WParam.
        if (!FreePending()) WheelPaging(HiPart(Message.WParam));
        return;
    case WM_CHECKPARENTBG:
        // The message is not passed on; the control only repaints when its tab background is
        // transparent.
        if (FTabsBGTransparent) Invalidate();
        return;
    case CM_SKINPAINTNC:
        // Answered here with SkinPaintNCAnswer, without the platform control.
        Message.Result = SkinPaintNCAnswer;
        return;
    case WM_SIZE:
        // The skin data is re-read, then the message falls through to the platform control.
        GetSkinData();
        break;
    case CM_MOUSELEAVE:
        TPageControl::WndProc(Message);
        // Only a leave reported for this control itself counts, not one reported for a child.
        if (!FreePending() && Message.LParam == reinterpret_cast<LPARAM>(static_cast<TControl*>(this)))
            MouseLeft();
        return;
    }
    TPageControl::WndProc(Message);
}
