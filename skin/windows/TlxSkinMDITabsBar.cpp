/*
 * A skinned strip of tabs, one per MDI child form, each tab pointing at its child under a free
 * notification so that a child destroyed elsewhere takes its tab with it. UpdateLayout sizes tabs
 * evenly after a list button on the left. When tabs would fall under the minimum width, it hides
 * the overflow and adds a right-hand button listing the hidden tabs. Mouse handling tracks hover
 * and moves a dragged tab to its drop position on release. It closes a child only when its close
 * button is both pressed and released. Event handlers and child calls may free the bar or its
 * tabs, so the work after them is guarded by keep-alive objects and re-checks.
 */
#include "skin/windows/TlxSkinMDITabsBar.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TMenu.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/DrawParentImage.h"
#include "skin/engine/SkinImages.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMenu.h"

#include <algorithm>

namespace {

// Width of each list button; tabs start after one such button.
constexpr int ListButtonWidth = 15;
// Suffixes appended to menu item names so that a clicked item's name can be turned back into its
// child form's name.
const std::string BarItemSuffix = "_LVXCHILDITEMBAR";
const std::string HideItemSuffix = "_LVXCHILDITEMBARHIDE";

} // namespace

TlxSkinMDITabsBar::TlxSkinMDITabsBar(TComponent* AOwner) : TlxSkinControl(AOwner) {
    FControlStyle.Include(csCaptureMouse);
    // Default size 150 by 21 until a skin or DefaultHeight sets the height.
    SetBounds(FLeft, FTop, 150, 21);
    SetSkinDataName("tab");
    FDefaultFont.SetName("Arial");
    FDefaultFont.SetHeight(14);
    FDefaultFont.SetStyle({});
    // Both popup menus belong to the bar; Notification clears these pointers if the menus are
    // freed first.
    FListMenu = new TlxSkinPopupMenu(this);
    FHideListMenu = new TlxSkinPopupMenu(this);
}

TlxSkinMDITabsBar::~TlxSkinMDITabsBar() {
    // Every watched child stops notifying this bar before the tabs are dropped.
    for (auto& t : FTabs)
        if (t->Child) t->Child->RemoveFreeNotification(this);
    FTabs.clear();
}

// ---- Properties

void TlxSkinMDITabsBar::SetShowCloseButtons(bool Value) {
    if (FShowCloseButtons == Value) return;
    FShowCloseButtons = Value;
    Invalidate();
}

void TlxSkinMDITabsBar::SetTabKind(TlxSkinMDITabKind Value) {
    if (FTabKind == Value) return;
    FTabKind = Value;
    // Tab kind changes the height and the bottom strip, so a skinned bar reloads its skin data.
    if (Skinned())
        ChangeSkinData();
    else
        UpdateLayout();
}

void TlxSkinMDITabsBar::SetLumivex(TlxLumivex* Value) {
    FLumivex.Set(Value);
}

void TlxSkinMDITabsBar::SetDefaultTabWidth(int Value) {
    FDefaultTabWidth = Value;
    UpdateLayout();
}

void TlxSkinMDITabsBar::SetMinTabWidth(int Value) {
    FMinTabWidth = Value;
    UpdateLayout();
}

void TlxSkinMDITabsBar::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    // A skinned bar takes its height from the skin instead.
    if (!Skinned() && Value > 0) SetHeight(Value);
}

bool TlxSkinMDITabsBar::Skinned() const {
    // Skinned needs both a valid skin index and a description that is a tab control.
    return FIndex != -1 && dynamic_cast<TlxDataSkinTabControl*>(Description());
}

int TlxSkinMDITabsBar::TabHeight() const {
    // Tab kind keeps a strip of BottomOffset under the tabs; button kind uses the full height.
    return FTabKind == lxtkButton ? Height() : Height() - FTabSkin.BottomOffset;
}

int TlxSkinMDITabsBar::GetCloseSize() const {
    // Without a skin close image the close button is 14 wide.
    if (!Skinned() || FTabSkin.CloseButtonRect.IsEmpty()) return 14;
    return FTabSkin.CloseButtonRect.Width();
}

TBitmap* TlxSkinMDITabsBar::TabPicture() const {
    return SkinPicture(FTabSkin.PictureIndex);
}

// ---- Skin

void TlxSkinMDITabsBar::GetSkinData() {
    TlxSkinControl::GetSkinData();
    auto* d = dynamic_cast<TlxDataSkinTabControl*>(Description());
    // A description of the wrong kind unskins the bar and resets all tab skin values.
    if (!d) {
        FIndex = -1;
        FTabSkin = {};
        return;
    }
    TlxMDITabsSkin& k = FTabSkin;
    k.PictureIndex = d->PictureIndex;
    k.TabRect = d->TabRect;
    // Missing active and hover rects fall back to the plain tab; the down close image falls back
    // to the active one, which may itself already be the plain one.
    k.ActiveTabRect = d->ActiveTabRect.IsEmpty() ? d->TabRect : d->ActiveTabRect;
    k.MouseInTabRect = d->MouseInTabRect.IsEmpty() ? d->TabRect : d->MouseInTabRect;
    k.TabsBGRect = d->TabsBGRect;
    k.TabLeftOffset = d->TabLeftOffset;
    k.TabRightOffset = d->TabRightOffset;
    k.FontName = d->FontName;
    k.FontStyle = d->FontStyle;
    k.FontHeight = d->FontHeight;
    k.FontColor = d->FontColor;
    // The active tab takes the focused colour of the description.
    k.ActiveFontColor = d->FocusFontColor;
    k.MouseInFontColor = d->MouseInFontColor;
    k.TabStretchEffect = d->TabStretchEffect;
    k.CloseButtonRect = d->CloseButtonRect;
    k.CloseButtonActiveRect =
        d->CloseButtonActiveRect.IsEmpty() ? d->CloseButtonRect : d->CloseButtonActiveRect;
    k.CloseButtonDownRect =
        d->CloseButtonDownRect.IsEmpty() ? k.CloseButtonActiveRect : d->CloseButtonDownRect;
    k.ButtonTransparent = d->ButtonTransparent;
    k.ButtonTransparentColor = d->ButtonTransparentColor;
    k.LTPoint = d->LTPoint;
    k.RTPoint = d->RTPoint;
    k.ClRect = d->ClRect;
    k.SkinRect = d->SkinRect;
    k.TopStretch = d->TopStretch;
    // A skin's numbers are untrusted: no negative strip under the tabs.
    k.BottomOffset = std::max(k.ClRect.Top, 0);
    // How much taller the active tab image is than the plain one, never negative.
    k.ActiveTabOffset = std::max(k.ActiveTabRect.Height() - k.TabRect.Height(), 0);
}

void TlxSkinMDITabsBar::ChangeSkinData() {
    TlxSkinControl::ChangeSkinData();
    // Close size and height follow the new skin before layout, because tab rects use the height.
    FCloseSize = GetCloseSize();
    ApplyHeight();
    for (TlxSkinMenuSpeedButton* b : {FListButton, FHideListButton})
        if (b) b->SetSkinData(SkinData());
    UpdateLayout();
    Invalidate();
    Realign();
}

void TlxSkinMDITabsBar::ApplyHeight() {
    if (Skinned() && FUseSkinSize) {
        // Skin height is the tab image height plus, for tab kind, the bottom strip: 22 plus 4
        // gives 26. A result of zero or less leaves the height unchanged.
        const int h = FTabSkin.TabRect.Height() + (FTabKind == lxtkTab ? FTabSkin.BottomOffset : 0);
        if (h > 0) SetHeight(h);
    } else if (FDefaultHeight > 0) {
        SetHeight(FDefaultHeight);
    }
}

void TlxSkinMDITabsBar::AdjustClientRect(TRect& Rect) {
    TlxSkinControl::AdjustClientRect(Rect);
    // The client area excludes the strip under the tabs.
    if (Skinned() && FTabKind == lxtkTab) Rect.Bottom -= FTabSkin.BottomOffset;
}

void TlxSkinMDITabsBar::Resize() {
    UpdateLayout();
    TlxSkinControl::Resize();
}

void TlxSkinMDITabsBar::Notification(TComponent* AComponent, TOperation Operation) {
    TlxSkinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FListButton) FListButton = nullptr;
    if (AComponent == FHideListButton) FHideListButton = nullptr;
    if (AComponent == FListMenu) FListMenu = nullptr;
    if (AComponent == FHideListMenu) FHideListMenu = nullptr;
    // A child freed without its tab being deleted takes the tab with it.
    if (auto* form = dynamic_cast<TCustomForm*>(AComponent)) {
        // DeleteTab removes one tab per call, so the loop repeats until no tab refers to the form;
        // it runs only if some tab did.
        const bool had =
            std::any_of(FTabs.begin(), FTabs.end(), [form](const auto& t) { return t->Child == form; });
        while (had &&
               std::any_of(FTabs.begin(), FTabs.end(), [form](const auto& t) { return t->Child == form; }))
            DeleteTab(form);
    }
}

void TlxSkinMDITabsBar::Dispatch(TMessage& Message) {
    TlxSkinControl::Dispatch(Message);
    switch (Message.Msg) {
    case CM_MOUSELEAVE:
        // Only a leave of this control itself, not of a child button, clears tab hover.
        if (Message.LParam == reinterpret_cast<LPARAM>(static_cast<TControl*>(this))) TestTabs(-1, -1);
        break;
    case WM_CHECKPARENTBG:
        // A transparent bar shows the parent behind it, so it repaints when the parent's
        // background or its own position changes.
        if (Skinned() && SkinData() && SkinData()->MDITabsTransparent) Invalidate();
        break;
    case WM_MOVE:
        if (Align() == alNone && Skinned() && SkinData() && SkinData()->MDITabsTransparent) Invalidate();
        break;
    }
}

// ---- Tabs

void TlxSkinMDITabsBar::AddTab(TCustomForm* Child) {
    if (!Child) return;
    // The list button is created with the first tab, and each time it opens it rebuilds its menu
    // from all tabs.
    FTabs.push_back(std::make_unique<TlxMDITab>(this, Child));
    Child->FreeNotification(this);
    if (!FListButton) {
        FListButton = new TlxSkinMenuSpeedButton(this);
        FListButton->SetSkinDataName("resizetoolbutton");
        FListButton->SetSkinData(SkinData());
        FListButton->ShowStandardArrow(4);
        FListButton->SetWidth(ListButtonWidth);
        FListButton->SetAlign(alLeft);
        FListButton->SetParent(this);
        FListButton->SetSkinPopupMenu(FListMenu);
        FListButton->OnShowTrackMenu = [this](TObject*) { RebuildMenu(FListMenu, false); };
    }
    UpdateLayout();
    Invalidate();
}

void TlxSkinMDITabsBar::DeleteTab(TCustomForm* Child) {
    auto it = std::find_if(FTabs.begin(), FTabs.end(), [Child](const auto& t) { return t->Child == Child; });
    if (it == FTabs.end()) return;
    // If the hovered tab is the one going, its leave handler runs first; that handler may delete
    // tabs, so the tab is looked up again.
    if (FActiveTabIndex >= 0 && FActiveTabIndex < TabCount() && FTabs[FActiveTabIndex]->Child == Child) {
        if (OnTabMouseLeave) OnTabMouseLeave(FTabs[FActiveTabIndex].get());
        FActiveTabIndex = FOldTabIndex = -1;
        it = std::find_if(FTabs.begin(), FTabs.end(), [Child](const auto& t) { return t->Child == Child; });
        if (it == FTabs.end()) return;
    }
    // A drag in progress ends: its tab indexes no longer hold.
    FDown = FIsDrag = false;
    FDragIndex = -1;
    FDX = FTabDX = 0;
    FTabs.erase(it);
    if (FActiveTabIndex >= TabCount()) FActiveTabIndex = FOldTabIndex = -1;
    // The notification is dropped only once no remaining tab refers to this child.
    if (std::none_of(FTabs.begin(), FTabs.end(), [Child](const auto& t) { return t->Child == Child; }))
        Child->RemoveFreeNotification(this);
    // The list button exists only while there are tabs.
    if (FTabs.empty() && FListButton) {
        TlxSkinMenuSpeedButton* b = FListButton;
        FListButton = nullptr;
        b->Free();
    }
    UpdateLayout();
    Invalidate();
}

void TlxSkinMDITabsBar::UpdateActiveTab() {
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    TCustomForm* active = main ? main->ActiveMDIChild() : nullptr;
    // Without an active MDI child, the tabs keep their current flags.
    if (!active) return;
    for (auto& t : FTabs)
        t->Active = t->Child == active;
    Invalidate();
}

void TlxSkinMDITabsBar::RefreshTab(TCustomForm* Child) {
    if (std::any_of(FTabs.begin(), FTabs.end(), [Child](const auto& t) { return t->Child == Child; }))
        Invalidate();
}

int TlxSkinMDITabsBar::GetTabIndex(int X, int Y) const {
    for (int i = 0; i < TabCount(); ++i) {
        const TlxMDITab* t = FTabs[i].get();
        const TRect& r = t->ObjectRect;
        // Edges are inclusive, so a point on the border between two tabs hits the left one.
        if (t->Visible && X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom) return i;
    }
    return -1;
}

TlxMDITab* TlxSkinMDITabsBar::GetTab(int X, int Y) const {
    const int i = GetTabIndex(X, Y);
    return i < 0 ? nullptr : FTabs[i].get();
}

// ---- Layout

void TlxSkinMDITabsBar::UpdateLayout() {
    // No layout is done while the control is being destroyed.
    if (ComponentState().Contains(csDestroying)) return;
    CalcTabRects();
    SetButtons();
}

void TlxSkinMDITabsBar::CalcTabRects() {
    FInVisibleCount = 0;
    if (FTabs.empty()) return;
    const int n = TabCount();
    const int W = Width(), TH = TabHeight();
    // Tabs share the width evenly, capped at DefaultTabWidth: a bar 315 wide with 3 tabs gives
    // (315-15)/3 = 100, or DefaultTabWidth if that is smaller.
    const int w = std::min((W - ListButtonWidth) / n, FDefaultTabWidth);
    // Below MinTabWidth, only as many tabs as fit between two list buttons are shown at that
    // width: bar 315 and MinTabWidth 80 give (315-30)/80 = 3 visible. The rest are zero-sized and
    // counted as hidden, and a zero MinTabWidth never hides tabs.
    if (FMinTabWidth != 0 && w < FMinTabWidth) {
        const int fit = (W - 2 * ListButtonWidth) / FMinTabWidth;
        for (int i = 0; i < n; ++i) {
            TlxMDITab* t = FTabs[i].get();
            t->Visible = i < fit;
            if (t->Visible) {
                t->ObjectRect = {ListButtonWidth + i * FMinTabWidth, 0,
                                 ListButtonWidth + (i + 1) * FMinTabWidth, TH};
            } else {
                t->ObjectRect = {0, 0, 0, 0};
                ++FInVisibleCount;
            }
        }
        FDragLimit = W - ListButtonWidth;
    } else {
        for (int i = 0; i < n; ++i) {
            FTabs[i]->Visible = true;
            FTabs[i]->ObjectRect = {ListButtonWidth + i * w, 0, ListButtonWidth + (i + 1) * w, TH};
        }
        // When tabs are squeezed, the last one stretches to the bar's right edge and takes up the
        // division remainder.
        if (w < FDefaultTabWidth) FTabs.back()->ObjectRect.Right = W;
        FDragLimit = W;
    }
    // A dragged tab is shifted by the mouse offset but kept within 0..FDragLimit.
    if (FIsDrag && FDragIndex >= 0 && FDragIndex < n) {
        TRect& r = FTabs[FDragIndex]->ObjectRect;
        OffsetRect(r, FTabDX, 0);
        if (r.Right > FDragLimit) OffsetRect(r, FDragLimit - r.Right, 0);
        if (r.Left < 0) OffsetRect(r, -r.Left, 0);
    }
}

int TlxSkinMDITabsBar::GetDropIndex() const {
    // There is no drop target without movement or a valid dragged tab.
    if (FTabs.empty() || FTabDX == 0 || FDragIndex < 0 || FDragIndex >= TabCount()) return -1;
    const TRect& dragged = FTabs[FDragIndex]->ObjectRect;
    auto middle = [](const TRect& r) { return r.Left + r.Width() / 2; };
    int found = -1;
    // Moving right, the target is the farthest visible tab whose middle the dragged tab's right
    // edge has passed; moving left is the mirror case with its left edge. With 100-wide tabs at
    // 15, 115 and 215, dragging tab 0 by 120 puts its right edge at 235. That passes tab 1's
    // middle 165 but not tab 2's 265, so the drop index is 1.
    if (FTabDX > 0) {
        for (int i = FDragIndex + 1; i < TabCount(); ++i)
            if (FTabs[i]->Visible && middle(FTabs[i]->ObjectRect) < dragged.Right) found = i;
    } else {
        for (int i = FDragIndex - 1; i >= 0; --i)
            if (FTabs[i]->Visible && middle(FTabs[i]->ObjectRect) > dragged.Left) found = i;
    }
    return found;
}

void TlxSkinMDITabsBar::SetButtons() {
    // The hidden-tabs button exists exactly while some tab is hidden.
    if (FInVisibleCount > 0 && !FHideListButton) {
        FHideListButton = new TlxSkinMenuSpeedButton(this);
        FHideListButton->SetSkinDataName("resizetoolbutton");
        FHideListButton->SetSkinData(SkinData());
        FHideListButton->ShowStandardArrow(2);
        FHideListButton->SetWidth(ListButtonWidth);
        FHideListButton->SetAlign(alRight);
        FHideListButton->SetParent(this);
        FHideListButton->SetSkinPopupMenu(FHideListMenu);
        FHideListButton->OnShowTrackMenu = [this](TObject*) { RebuildMenu(FHideListMenu, true); };
    } else if (FInVisibleCount == 0 && FHideListButton) {
        TlxSkinMenuSpeedButton* b = FHideListButton;
        FHideListButton = nullptr;
        b->Free();
    }
}

// ---- Painting

void TlxSkinMDITabsBar::CreateControlDefaultImage(TBitmap& B) {
    TCanvas* c = B.Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, B.Width(), B.Height()});
    DrawTabs(c);
}

void TlxSkinMDITabsBar::CreateControlSkinImage(TBitmap& B) {
    TCanvas* c = B.Canvas();
    const int W = B.Width(), H = B.Height(), TH = TabHeight();
    const TlxMDITabsSkin& k = FTabSkin;
    TBitmap* picture = TabPicture();
    if (SkinData() && SkinData()->MDITabsTransparent) {
        DrawParentImage(this, c);
    } else if (picture && !k.TabsBGRect.IsEmpty() && !k.TabRect.IsEmpty() && TH > 0) {
        // The background slice is scaled into a tab-sized cell, then drawn every TabsBGRect-width
        // pixels across the tab height, with one extra tile covering the remainder.
        TBitmap cell(k.TabRect.Width(), k.TabRect.Height());
        cell.Canvas()->CopyRect({0, 0, cell.Width(), cell.Height()}, *picture->Canvas(), k.TabsBGRect);
        const int bw = k.TabsBGRect.Width();
        for (int i = 0; i <= W / bw; ++i)
            c->StretchDraw({i * bw, 0, (i + 1) * bw, TH}, &cell);
    }
    // The strip under tab-kind tabs is built from the top ClRect.Top rows of the skin frame,
    // keeping LTPoint.X and SkinRect width minus RTPoint.X as fixed ends, and widened to the bar.
    if (FTabKind == lxtkTab && !k.SkinRect.IsEmpty() && picture && k.BottomOffset > 0) {
        TBitmap strip(0, 0);
        const TRect r{k.SkinRect.Left + k.LTPoint.X, k.SkinRect.Top, k.SkinRect.Left + k.RTPoint.X,
                      k.SkinRect.Top + k.ClRect.Top};
        CreateHSkinImage(k.LTPoint.X, k.SkinRect.Width() - k.RTPoint.X, &strip, picture, r, W, k.TopStretch);
        if (!strip.Empty()) c->Draw(0, H - k.BottomOffset, &strip);
    }
    DrawTabs(c);
}

void TlxSkinMDITabsBar::DrawTabs(TCanvas* C) {
    // The dragged tab is drawn last so it lies over the others.
    const bool dragging = FDown && FDragIndex >= 0 && FDragIndex < TabCount();
    for (int i = 0; i < TabCount(); ++i)
        if (FTabs[i]->Visible && !(dragging && i == FDragIndex)) FTabs[i]->Draw(C);
    if (dragging && FTabs[FDragIndex]->Visible) FTabs[FDragIndex]->Draw(C);
    if (FIsDrag) DrawDropMark(C);
}

void TlxSkinMDITabsBar::DrawDropMark(TCanvas* C) const {
    const int i = GetDropIndex();
    if (i < 0) return;
    const TRect& r = FTabs[i]->ObjectRect;
    // The mark goes on the target's left edge when moving left and its right edge when moving
    // right; pmNot inverts pixels, so it shows on any background.
    const int x = FTabDX < 1 ? r.Left : r.Right;
    const int m = Height() / 2;
    C->Pen()->SetMode(TPenMode::pmNot);
    for (int dx = -1; dx <= 1; ++dx) {
        C->MoveTo(x + dx, 0);
        C->LineTo(x + dx, Height());
    }
    const TPoint right[] = {{x + 2, m}, {x + 5, m - 3}, {x + 5, m + 3}, {x + 2, m}};
    const TPoint left[] = {{x - 2, m}, {x - 5, m - 3}, {x - 5, m + 3}, {x - 2, m}};
    C->Polyline(right);
    C->Polyline(left);
    C->Pen()->SetMode(TPenMode::pmCopy);
}

// ---- Mouse

void TlxSkinMDITabsBar::TestTabs(int X, int Y) {
    // A change of hover index fires leave on the old tab and enter on the new one, and clears
    // close-button hover left on other tabs.
    FActiveTabIndex = GetTabIndex(X, Y);
    bool repaint = false;
    if (FActiveTabIndex != FOldTabIndex) {
        if (FOldTabIndex >= 0 && FOldTabIndex < TabCount() && FTabs[FOldTabIndex]->Visible) {
            TlxMDITab* old = FTabs[FOldTabIndex].get();
            old->MouseIn = false;
            if (OnTabMouseLeave) OnTabMouseLeave(old);
        }
        if (FActiveTabIndex >= 0 && FTabs[FActiveTabIndex]->Visible) {
            TlxMDITab* now = FTabs[FActiveTabIndex].get();
            now->MouseIn = true;
            if (OnTabMouseEnter) OnTabMouseEnter(now);
        }
        if (FShowCloseButtons)
            for (int i = 0; i < TabCount(); ++i)
                if (i != FActiveTabIndex && FTabs[i]->ButtonMouseIn)
                    FTabs[i]->ButtonMouseIn = FTabs[i]->ButtonMouseDown = false;
        FOldTabIndex = FActiveTabIndex;
        repaint = true;
    }
    if (FShowCloseButtons && FActiveTabIndex >= 0 && FActiveTabIndex < TabCount()) {
        TlxMDITab* t = FTabs[FActiveTabIndex].get();
        // CloseButtonRect is relative to the tab, hence the offset by the tab's corner.
        TRect b = t->CloseButtonRect();
        OffsetRect(b, t->ObjectRect.Left, t->ObjectRect.Top);
        const bool in = b.Contains({X, Y});
        if (in != t->ButtonMouseIn) {
            t->ButtonMouseIn = in;
            if (!in) t->ButtonMouseDown = false;
            repaint = true;
        }
    }
    if (repaint) Invalidate();
}

void TlxSkinMDITabsBar::OpenChildMenu(TlxMDITab* Tab, int X, int Y) {
    TlxLumivex* lvx = FLumivex;
    TlxLumivex* childLvx = FindFormSkinComponent(Tab->Child);
    // The child's system menu pops up at the click point, using the menus skin when one is set.
    if (!lvx || !childLvx) return;
    const TPoint p = ClientToScreen({X, Y});
    TlxSkinData* skin = lvx->MenusSkinData() ? lvx->MenusSkinData() : lvx->SkinData();
    lvx->SkinMenuOpen();
    lvx->SkinMenu()->Popup(Parent(), skin, 0, {p.X, p.Y, p.X, p.Y}, childLvx->GetSystemMenuItems(), false);
}

void TlxSkinMDITabsBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinControl::MouseDown(Button, Shift, X, Y);
    if (FreePending()) return;
    const int i = GetTabIndex(X, Y);
    if (i < 0) return;
    TlxMDITab* tab = FTabs[i].get();
    auto stillThere = [this](TlxMDITab* t) {
        return std::any_of(FTabs.begin(), FTabs.end(), [t](const auto& o) { return o.get() == t; });
    };
    if (Button == TMouseButton::mbLeft) {
        TCustomForm* child = tab->Child;
        {
            TKeepAlive keepChild(child);
            // Showing or restoring the child may free the bar or the tab, hence the keep-alive and
            // the re-check after it.
            child->Show();
            if (TlxLumivex* c = FindFormSkinComponent(child); c && c->WindowState() == wsMinimized)
                c->SetWindowState(wsNormal);
        }
        if (FreePending() || !stillThere(tab)) return;
        FDown = true;
        // FDragIndex is set only when tab moving is allowed, so MouseMove never starts a drag
        // otherwise.
        if (FMoveTabs) FDragIndex = i;
        FDX = X;
        FTabDX = 0;
        if (OnTabMouseDown) OnTabMouseDown(Button, Shift, tab);
        if (FreePending() || !stillThere(tab)) return;
        if (FShowCloseButtons) {
            TRect b = tab->CloseButtonRect();
            OffsetRect(b, tab->ObjectRect.Left, tab->ObjectRect.Top);
            const bool onClose = b.Contains({X, Y});
            // A press on the close button cancels any drag and marks the button down for MouseUp.
            if (onClose) {
                FDown = false;
                FDragIndex = -1;
            }
            tab->ButtonMouseIn = tab->ButtonMouseDown = onClose;
            Invalidate();
        }
    } else if (Button == TMouseButton::mbRight) {
        if (FSupportChildMenus) OpenChildMenu(tab, X, Y);
        if (FreePending() || !stillThere(tab)) return;
        if (OnTabMouseDown) OnTabMouseDown(Button, Shift, tab);
    }
}

void TlxSkinMDITabsBar::MouseMove(TShiftState Shift, int X, int Y) {
    TlxSkinControl::MouseMove(Shift, X, Y);
    // Any horizontal movement while pressed on a draggable tab starts a drag, and from then on the
    // layout is recomputed on each move.
    if (FDown && FDragIndex >= 0 && X != FDX) FIsDrag = true;
    if (FIsDrag) {
        FTabDX = X - FDX;
        UpdateLayout();
        Invalidate();
    } else {
        TestTabs(X, Y);
    }
}

// A close button acts only when the left button went down and came up on the
// same tab's close button: a release after a drag, or one whose press was
// elsewhere, closes nothing.
void TlxSkinMDITabsBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinControl::MouseUp(Button, Shift, X, Y);
    if (FreePending()) return;
    FDown = false;
    if (FIsDrag) {
        const int drop = GetDropIndex();
        FIsDrag = false;
        // The tab is taken out and reinserted at the drop index: moving A to index 2 in A, B, C, D
        // gives B, C, A, D, and moving D to index 1 gives A, D, B, C.
        if (drop != -1 && drop != FDragIndex) {
            auto moving = std::move(FTabs[FDragIndex]);
            FTabs.erase(FTabs.begin() + FDragIndex);
            FTabs.insert(FTabs.begin() + drop, std::move(moving));
        }
        FDragIndex = -1;
        FDX = FTabDX = 0;
        // Hover state is reset and tested again at the release point against the new order.
        FActiveTabIndex = FOldTabIndex = -1;
        for (auto& t : FTabs)
            t->ButtonMouseDown = false;
        UpdateLayout();
        Repaint();
        TestTabs(X, Y);
        return;
    }
    FDragIndex = -1;
    TlxMDITab* tab = GetTab(X, Y);
    if (tab && OnTabMouseUp) {
        OnTabMouseUp(Button, Shift, tab);
        if (FreePending()) return;
        // The handler may change the tabs, so the tab under the mouse is looked up again.
        tab = GetTab(X, Y);
    }
    if (!FShowCloseButtons || Button != TMouseButton::mbLeft) return;
    bool close = false;
    if (tab) {
        TRect b = tab->CloseButtonRect();
        OffsetRect(b, tab->ObjectRect.Left, tab->ObjectRect.Top);
        // Closing needs the press recorded on this tab's close button in MouseDown and a release
        // inside that button.
        close = tab->ButtonMouseDown && b.Contains({X, Y});
        tab->ButtonMouseIn = b.Contains({X, Y});
    }
    for (auto& t : FTabs)
        t->ButtonMouseDown = false;
    Invalidate();
    // The child is closed last, after every use of this bar's state.
    if (close) {
        TCustomForm* child = tab->Child;
        TKeepAlive keepChild(child);
        child->Close();
    }
}

// ---- List menus

void TlxSkinMDITabsBar::RebuildMenu(TlxSkinPopupMenu* Menu, bool HiddenOnly) {
    if (!Menu) return;
    // Every tab, or with HiddenOnly just the hidden ones, becomes a radio item, checked for the
    // active child.
    Menu->Items()->Clear();
    for (auto& t : FTabs) {
        if (HiddenOnly && t->Visible) continue;
        auto* item = new TMenuItem(nullptr);
        item->SetName(t->Child->Name() + (HiddenOnly ? HideItemSuffix : BarItemSuffix));
        item->SetCaption(t->Child->Caption());
        item->SetRadioItem(true);
        item->SetGroupIndex(0);
        item->SetChecked(t->Active);
        item->OnClick = [this](TObject* Sender) { MenuItemClick(Sender); };
        Menu->Items()->Add(item);
    }
}

void TlxSkinMDITabsBar::MenuItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    TlxLumivex* lvx = FLumivex;
    if (!item || !lvx) return;
    std::string name = item->Name();
    // The first matching suffix is cut; the hidden suffix is tried first because the bar suffix is
    // its prefix.
    for (const std::string& suffix : {HideItemSuffix, BarItemSuffix})
        if (const auto at = name.find(suffix); at != std::string::npos) {
            name.erase(at, suffix.size());
            break;
        }
    TCustomForm* form = lvx->Form();
    // Children are copied first, so showing a form does not change the list being walked.
    std::vector<TCustomForm*> children;
    for (int i = 0; i < form->MDIChildCount(); ++i)
        children.push_back(form->MDIChildren(i));
    for (TCustomForm* f : children) {
        if (f->Name() != name) continue;
        TKeepAlive keep(f);
        if (TlxLumivex* c = FindFormSkinComponent(f); c && c->WindowState() == wsMinimized)
            c->SetWindowState(wsNormal);
        // A form that is being freed is restored but not shown.
        if (!f->FreePending()) f->Show();
    }
}
