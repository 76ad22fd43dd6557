/*
 * A skinned list view over the native list view that keeps external skinned scroll bars in step
 * with the view's own scroll state, and skins the column header by taking over its window
 * procedure. Item changes, size changes, key presses and left-button releases call
 * UpDateScrollBars, which reads the native scroll info and shows, hides and ranges the bars.
 * Moving a bar calls BarChanged, which scrolls the view by the difference from the last known
 * position. The flags FromSB and FInCheckScrollBars keep these two paths from feeding each other.
 * The header is hooked when a CM_CONTROLCHANGE adds it, and unhooked when it is removed or the
 * view is destroyed; while hooked it paints through PaintHeader, and its mouse messages track the
 * pressed section and any divider drag.
 */
#include "skin/controls/TlxSkinCustomListView.h"

#include "platform/base/ScopeGuard.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"

#include <algorithm>

TlxSkinCustomListView::TlxSkinCustomListView(TComponent* AOwner)
    : TlxSkinViewBase<TCustomListView, TlxDataSkinListView>(AOwner, "listview") {}

TlxSkinCustomListView::~TlxSkinCustomListView() {
    UnhookHeader();
}

// The inherited load runs with FInCheckScrollBars set, so the changes it causes do not update the
// bars; the skin is then applied once at the end.
void TlxSkinCustomListView::Loaded() {
    FInCheckScrollBars = true;
    TCustomListView::Loaded();
    FInCheckScrollBars = false;
    ChangeSkinData();
}

void TlxSkinCustomListView::SkinLookChanged() {
    GetHeaderSkinData();
    if (ViewStyle() == vsReport && FHeaderHandle) FHeaderHandle->Invalidate();
}

void TlxSkinCustomListView::BeforeChangeSkinData() {
    TlxSkinViewBase::BeforeChangeSkinData();
    FHIndex = -1;
}

void TlxSkinCustomListView::SetHeaderSkinDataName(const std::string& Value) {
    FHeaderSkinDataName = Value;
    // The name is always stored, but the header look is only looked up and repainted while skin
    // data is set.
    if (!SkinData()) return;
    GetHeaderSkinData();
    if (FHeaderHandle) FHeaderHandle->Invalidate();
}

void TlxSkinCustomListView::Change(TListItem* Item, TItemChange Change) {
    TlxSkinViewBase::Change(Item, Change);
    UpDateScrollBars();
}

// ---- the external bars

void TlxSkinCustomListView::UpDateScrollBars() {
    // Nothing is done without a window handle, while a bar is scrolling the view (FromSB), while
    // the view is 5 pixels or less in either direction, or while an update is already running.
    if (!HandleAllocated() || FromSB || Width() <= 5 || Height() <= 5 || FInCheckScrollBars) return;
    TlxSkinScrollBar* vb = VScrollBar();
    TlxSkinScrollBar* hb = HScrollBar();
    // The visibility before the update is passed to FinishBars at the end.
    const bool vWas = vb && vb->Visible();
    const bool hWas = hb && hb->Visible();
    TScrollInfo sv, sh;
    sv.fMask = sh.fMask = SIF_ALL;
    GetScrollInfo(WindowHandle(), SB_VERT, sv);
    GetScrollInfo(WindowHandle(), SB_HORZ, sh);
    // The first item's rectangle gives the size of one line or column step.
    const TRect first = ItemRect(0);
    FInCheckScrollBars = true;
    switch (ViewStyle()) {
    case vsIcon:
    case vsSmallIcon: {
        // Icon styles scroll in pixels: the step is half an item's height, at least 1, and a page
        // is the view's own height or width. For example, a 40-pixel item gives a step of 20.
        const int step = std::max(1, first.Height() / 2);
        if (vb) {
            const bool show = sv.nMax > Height() && Visible();
            vb->SetVisible(show);
            if (show) {
                vb->SetSmallChange(step);
                vb->SetLargeChange(step);
                vb->SetRange(sv.nMin, sv.nMax, Height(), sv.nPos);
                FOldVScrollBarPos = sv.nPos;
            }
        }
        if (hb) {
            const bool show = sh.nMax > Width() && Visible();
            hb->SetVisible(show);
            if (show) {
                hb->SetSmallChange(step);
                hb->SetLargeChange(step);
                hb->SetRange(sh.nMin, sh.nMax, Width(), sh.nPos);
                FOldHScrollBarPos = sh.nPos;
            }
        }
        break;
    }
    case vsList:
        if (vb) vb->SetVisible(false);
        if (hb) {
            // List style scrolls by columns: the bar shows only when fewer items fit on a page
            // than exist, and the page is the number of whole columns that fit. For example, a
            // width of 300 with 100-pixel items gives a page of 3.
            const bool show = Perform(LVM_GETCOUNTPERPAGE) < Perform(LVM_GETITEMCOUNT) && Visible();
            hb->SetVisible(show);
            if (show) {
                hb->SetRange(sh.nMin, sh.nMax, first.Width() > 0 ? Width() / first.Width() : 1, sh.nPos);
                hb->SetSmallChange(1);
                hb->SetLargeChange(1);
                FOldHScrollBarPos = sh.nPos;
            }
        }
        break;
    case vsReport: {
        if (vb) {
            // In report style the page is the count of rows that fit, and the bar moves one row
            // per small step.
            const int perPage = static_cast<int>(Perform(LVM_GETCOUNTPERPAGE));
            // A range of one position has nothing to scroll.
            const bool show = perPage < sv.nMax + 1 && sv.nMax > sv.nMin && Visible();
            vb->SetVisible(show);
            if (show) {
                vb->SetRange(sv.nMin, sv.nMax, perPage, sv.nPos);
                FOldVScrollBarPos = sv.nPos;
                vb->SetSmallChange(1);
                vb->SetLargeChange(std::max(1, perPage));
            }
        }
        if (hb) {
            // The report style's horizontal bar works in pixels against the view's width.
            const bool show = sh.nMax > Width() && Visible();
            hb->SetVisible(show);
            if (show) {
                hb->SetRange(sh.nMin, sh.nMax, Width(), sh.nPos);
                FOldHScrollBarPos = sh.nPos;
            }
        }
        break;
    }
    }
    FInCheckScrollBars = false;
    FinishBars(vWas, hWas);
}

// Turns a bar's new position into a scroll of the view. FromSB stays set for the whole call (the
// guard clears it on any exit), so the scroll messages this causes do not run UpDateScrollBars
// again; alive keeps the view in existence during the call.
void TlxSkinCustomListView::BarChanged(TlxSkinScrollBar* Bar) {
    TKeepAlive alive(this);
    FromSB = true;
    TScopeGuard done([this] { FromSB = false; });
    const bool iconStyle = ViewStyle() == vsIcon || ViewStyle() == vsSmallIcon;
    const int position = Bar->Position();
    if (Bar == VScrollBar()) {
        const int delta = position - FOldVScrollBarPos;
        // Icon styles scroll in pixels; the other styles count rows, so the row delta is
        // multiplied by the item height. For example, 3 rows of 18 pixels scroll by 54.
        Scroll(0, iconStyle ? delta : delta * ItemRect(0).Height());
        FOldVScrollBarPos = position;
    } else if (ViewStyle() == vsList) {
        // List style moves one column per WM_HSCROLL line message, toward the new position. For
        // example, going from 2 to 5 sends three SB_LINERIGHT messages. The loop stops early if
        // the view starts to be freed.
        for (int step = FOldHScrollBarPos; step != position && !FreePending();
             step += step < position ? 1 : -1)
            Perform(WM_HSCROLL, step < position ? SB_LINERIGHT : SB_LINELEFT);
        FOldHScrollBarPos = position;
    } else {
        Scroll(position - FOldHScrollBarPos, 0);
        FOldHScrollBarPos = position;
    }
}

// ---- messages

void TlxSkinCustomListView::WndProc(TMessage& Message) {
    // WParam carries a device context to paint the header onto; this message never reaches the
    // inherited handler.
    if (Message.Msg == CM_SKINPAINTHEADER) {
        if (FHeaderHandle && Message.WParam) {
            TCanvas c(reinterpret_cast<HDC>(Message.WParam));
            PaintHeader(&c);
        }
        return;
    }
    TKeepAlive alive(this);
    TlxSkinViewBase::WndProc(Message);
    // The header that leaves is let go of even by a view about to go: it
    // may be freed before the view is.
    if (Message.Msg == CM_CONTROLCHANGE && !Message.LParam &&
        reinterpret_cast<TControl*>(Message.WParam) == FHeaderHandle)
        UnhookHeader();
    // The rest only applies to a view that is not being freed.
    if (FreePending()) return;
    switch (Message.Msg) {
    case CM_CONTROLCHANGE: {
        auto* header = dynamic_cast<TListHeader*>(reinterpret_cast<TControl*>(Message.WParam));
        // A nonzero LParam means a control was added; only a header that belongs to this view is
        // hooked.
        if (Message.LParam && header && header->ListView() == this) HookHeader(header);
        break;
    }
    case WM_SIZE:
        // Sizes caused by the bar update itself are skipped.
        if (FInCheckScrollBars) break;
        if (Items()->Count() > 0) UpDateScrollBars();
        if (ViewStyle() == vsReport && FHeaderHandle) FHeaderHandle->Invalidate();
        break;
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
        UpDateScrollBars();
        break;
    }
}

// ---- the header

void TlxSkinCustomListView::HookHeader(TListHeader* Header) {
    // This does nothing for the header already hooked, or while column headers are hidden. Any
    // earlier header is unhooked first, so at most one is hooked. Its window procedure is saved so
    // it can be chained to and restored later.
    if (Header == FHeaderHandle || !ShowColumnHeaders()) return;
    UnhookHeader();
    FHeaderHandle = Header;
    FDefHeaderProc = Header->WindowProc;
    Header->WindowProc = [this](TMessage& M) { HeaderWndProc(M); };
    Header->PaintHook = [this](TListHeader*, TCanvas* C) { PaintHeader(C); };
    FActiveSection = -1;
    FHeaderDown = FDevDown = false;
}

// Restores the saved window procedure, drops the paint hook and clears the press state; it does
// nothing when no header is hooked.
void TlxSkinCustomListView::UnhookHeader() {
    if (!FHeaderHandle) return;
    FHeaderHandle->WindowProc = FDefHeaderProc;
    FHeaderHandle->PaintHook = nullptr;
    FHeaderHandle = nullptr;
    FDefHeaderProc = nullptr;
    FActiveSection = -1;
    FHeaderDown = FDevDown = false;
}

void TlxSkinCustomListView::HeaderWndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_WINDOWPOSCHANGING:
        // The header reaches past the view's right edge, so its end never shows.
        if (auto* pos = reinterpret_cast<TWindowPos*>(Message.LParam); pos && !(pos->flags & SWP_NOSIZE))
            pos->cx += 25;
        return;
    case WM_ERASEBKGND:
        // A result of 1 reports the background as erased, so nothing is cleared under the skinned
        // painting.
        Message.Result = 1;
        return;
    }
    TKeepAlive alive(this);
    // The header and its previous procedure are copied before the call, because the call may
    // unhook or free it. Afterwards, work stops if the view is going or a different header is now
    // hooked.
    TListHeader* header = FHeaderHandle;
    TWndMethod previous = FDefHeaderProc;
    previous(Message);
    if (FreePending() || header != FHeaderHandle) return;
    const TPoint p = LParamToPoint(Message.LParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
        // A press records the section under the cursor, then uses the header's hit test to tell a
        // divider from a section. A divider press sets FDevDown, and the header is then repainted
        // on each mouse move; any other press sets FHeaderDown.
        FActiveSection = -1;
        for (int i = 0; i < Columns()->Count(); ++i)
            if (GetSectionRect(i).Contains(p)) {
                FActiveSection = i;
                break;
            }
        THDHitTestInfo info;
        info.pt = p;
        header->Perform(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
        FDevDown = (info.flags & HHT_ONDIVIDER) != 0;
        FHeaderDown = !FDevDown;
        header->Invalidate();
        break;
    }
    case WM_LBUTTONUP:
        FDevDown = FHeaderDown = false;
        FActiveSection = -1;
        header->Invalidate();
        break;
    case WM_MOUSEMOVE:
        if (FDevDown) header->Invalidate();
        break;
    }
}

// Returns an empty rectangle while no header is hooked.
TRect TlxSkinCustomListView::GetSectionRect(int Index) {
    TRect r;
    if (FHeaderHandle)
        FHeaderHandle->Perform(HDM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return r;
}
