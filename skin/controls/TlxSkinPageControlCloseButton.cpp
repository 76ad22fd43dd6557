// Where a tab's close button lies: one layout that the tab painting draws
// and the mouse handlers hit-test, computed from the tabs as they are laid
// out now, so no state is left behind by painting.

#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinPageControl.h"
#include "skin/controls/TlxSkinTabSheet.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinRects.h"

#include <algorithm>

TSize TlxSkinPageControl::TabPictureSize(const TRect& Rect, bool Active, bool MouseIn) {
    const bool side = SideTabs();
    const int w = side ? Rect.Height() : Rect.Width();
    int h = side ? Rect.Width() : Rect.Height();
    if (Skinned()) {
        const bool focused = VisualState().Contains(vsFocused);
        const TRect s = MouseIn && !Active && !IsNullRect(MouseInTabRect) ? MouseInTabRect
                        : Active && focused                               ? FocusTabRect
                        : !Active                                         ? FTabRect
                                                                          : ActiveTabRect;
        const TRect part = ClipToPicture(s, SkinPicture(FPictureIndex));
        if (TabHeight() > 0) {
            // A selected tab whose picture is higher than the others' stands out.
            if (Active && RectHeight(FTabRect) < RectHeight(ActiveTabRect))
                h += RectHeight(ActiveTabRect) - RectHeight(FTabRect);
            else if (Active && focused && RectHeight(FTabRect) < RectHeight(FocusTabRect))
                h += RectHeight(FocusTabRect) - RectHeight(FTabRect);
        } else if (!part.IsEmpty()) {
            h = part.Height();
        }
    }
    if (side && FTextInHorizontal) return {h, w};
    return {w, h};
}

TRect TlxSkinPageControl::CloseButtonInPicture(int PageIndex, int W, int H, bool Active) {
    TlxSkinCustomTabSheet* page = SkinPage(PageIndex);
    if (!FShowCloseButtons || FHideTabs || !page || W <= 0 || H <= 0) return {};
    // The caption's area, as the tab drawing narrows it for the button.
    int top = 0;
    if (Skinned() && RectHeight(FTabRect) != RectHeight(ActiveTabRect) && !Active) {
        const int d = TabPosition() == tpTop || TabPosition() == tpLeft ? 2 : -2;
        top += d;
        TCustomImageList* images = FImages;
        if (images && page->ImageIndex() >= 0 && page->ImageIndex() < images->Count()) top += d;
    }
    // An owner-drawn tab keeps its whole width: no button is drawn or hit.
    if (OnDrawSkinTab) return {};
    const int k = FCloseSize + 2;
    const int left = W - (Skinned() ? k + 3 : k);
    const int middle = top + (H - top) / 2;
    if (!Skinned()) return {left, middle - 7, left + 14, middle + 7};
    if (IsNullRect(CloseButtonRect)) {
        // Drawn from the skin's resize tool button when it has one, else not at all.
        TlxSkinData* sd = FSD.Get();
        const int index = sd ? sd->GetControlIndex("resizetoolbutton") : -1;
        if (index < 0 || !dynamic_cast<TlxDataSkinButtonControl*>(sd->CtrlList[size_t(index)].get()))
            return {};
        const int size = FCloseSize;
        return {left, middle - size / 2, left + size, middle - size / 2 + size};
    }
    const int pw = RectWidth(CloseButtonRect), ph = RectHeight(CloseButtonRect);
    return {left, middle - ph / 2, left + pw, middle - ph / 2 + ph};
}

TRect TlxSkinPageControl::PictureToTab(const TRect& R, int W, int H) const {
    if (!SideTabs() || FTextInHorizontal || R.IsEmpty()) return R;
    if (TabPosition() == tpLeft) return {R.Top, W - R.Right, R.Bottom, W - R.Left};
    return {H - R.Bottom, R.Left, H - R.Top, R.Right};
}

TRect TlxSkinPageControl::TabCloseButtonRect(int PageIndex) {
    if (!FShowCloseButtons || FHideTabs) return {};
    GetSkinData();
    for (int i = 0; i < TabCount(); ++i) {
        if (TabPage(i)->PageIndex() != PageIndex) continue;
        const TRect tab = GetTabRect(i);
        const bool active = i == TabIndex();
        const TSize size = TabPictureSize(tab, active, i == FActiveTabIndex);
        TRect r = PictureToTab(CloseButtonInPicture(PageIndex, size.cx, size.cy, active), size.cx, size.cy);
        if (r.IsEmpty()) return {};
        OffsetRect(r, tab.Left, tab.Top);
        return r;
    }
    return {};
}
