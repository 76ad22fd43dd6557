// Drawing one tab of the MDI tab bar: the built-in look, the skin's tab
// (three-part or free height), the button look, and the close button.

#include "platform/gdi/Text.h"
#include "skin/controls/SkinResizeButton.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinText.h"
#include "skin/windows/TlxSkinMDITabsBar.h"

#include <algorithm>

namespace {

// The skin font is used only when the bar is skinned, the skin font is allowed and the skin names
// a font; otherwise the bar's default font is copied. The charset comes from the skin's string
// resources when they exist, and Color is applied last in either case.
void SetTabFont(TCanvas* C, TlxSkinMDITabsBar* Bar, TColor Color) {
    const TlxMDITabsSkin& k = Bar->TabSkin();
    if (Bar->Skinned() && Bar->UseSkinFont() && !k.FontName.empty()) {
        C->Font()->SetName(k.FontName);
        C->Font()->SetStyle(k.FontStyle);
        C->Font()->SetHeight(k.FontHeight);
    } else {
        C->Font()->Assign(*Bar->DefaultFont());
    }
    if (TlxSkinData* sd = Bar->SkinData(); sd && sd->ResourceStrData())
        C->Font()->SetCharset(sd->ResourceStrData()->CharSet());
    C->Font()->SetColor(Color);
}

} // namespace

// Returns the strip on the tab's right, in tab-local coordinates, that is reserved for the close
// button.
TRect TlxMDITab::CloseArea() const {
    const TlxSkinMDITabsBar* bar = TabsBar;
    const int w = ObjectRect.Width(), h = ObjectRect.Height();
    const int size = bar->CloseSize();
    if (bar->Skinned() && bar->TabKind() == lxtkButton) {
        if (const TlxDataSkinButtonControl* d = FindButtonDescription(bar->SkinData(), {"resizebutton"})) {
            // The skin button's client right edge is moved by how much the tab is wider than the
            // skin picture, and then the close size plus 3 is taken off. For example, ClRect.Right
            // 40, SkinRect width 50, tab width 80 and CloseSize 14 give right = 40 + 30 - 17 = 53,
            // so the area spans 53..70.
            const int right = d->ClRect.Right + w - d->SkinRect.Width() - (size + 3);
            return {right, 0, right + size + 3, h};
        }
    }
    if (bar->Skinned() && bar->TabKind() == lxtkTab && !bar->UseSkinSize())
        return {w - size - 5, 2, w, h + (Active ? bar->TabSkin().ActiveTabOffset : 0)};
    // The default strip is the close size plus a 5 px margin at the right edge. For example, width
    // 100 and size 14 give 81..100.
    return {w - size - 5, 0, w, h};
}

TRect TlxMDITab::CloseButtonRect() const {
    const TlxSkinMDITabsBar* bar = TabsBar;
    const TRect R = CloseArea();
    const int mid = R.Top + R.Height() / 2;
    // Without a skin, the button is a fixed 14x14 square, vertically centred at the left of the
    // area.
    if (!bar->Skinned()) return {R.Left, mid - 7, R.Left + 14, mid + 7};
    const TlxMDITabsSkin& k = bar->TabSkin();
    if (!k.CloseButtonRect.IsEmpty()) {
        // The pressed look needs the mouse both down and still inside the button; the button's
        // size follows the source rect of the current state.
        const TRect src = ButtonMouseDown && ButtonMouseIn ? k.CloseButtonDownRect
                          : ButtonMouseIn                  ? k.CloseButtonActiveRect
                                                           : k.CloseButtonRect;
        return {R.Left, mid - src.Height() / 2, R.Left + src.Width(), mid - src.Height() / 2 + src.Height()};
    }
    // With neither a skin close picture nor a resizetoolbutton description, the rect is empty.
    if (!FindButtonDescription(bar->SkinData(), {"resizetoolbutton"})) return {};
    const int size = bar->CloseSize();
    return {R.Left, mid - size / 2, R.Left + size, mid - size / 2 + size};
}

void TlxMDITab::DrawText(TCanvas* Cnvs, TRect R) const {
    std::string text = Child->Caption();
    // The caption is cut to the rect width first, because the flags draw a single centred line.
    // The clear brush keeps the tab background visible behind the text, and the solid brush is
    // restored afterwards.
    CutTextToWidthW(Cnvs, text, R.Width());
    Cnvs->Brush()->SetStyle(bsClear);
    DrawWideText(Cnvs, text, R, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Cnvs->Brush()->SetStyle(bsSolid);
}

void TlxMDITab::Draw(TCanvas* Cnvs) {
    const int w = ObjectRect.Width(), h = ObjectRect.Height();
    if (w <= 0 || h <= 0) return;
    TlxSkinMDITabsBar* bar = TabsBar;
    const bool skinned = bar->Skinned();
    // Button tabs and free-height tabs use their own painters, and only the remaining looks fall
    // through to the code below.
    if (skinned && bar->TabKind() == lxtkButton && FindButtonDescription(bar->SkinData(), {"resizebutton"})) {
        ButtonDraw(Cnvs);
        return;
    }
    if (skinned && bar->TabKind() == lxtkTab && !bar->UseSkinSize()) {
        ResizeDraw(Cnvs);
        return;
    }
    // The tab is painted into an offscreen bitmap and copied to Cnvs once, at ObjectRect.
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    TRect text;
    if (skinned && bar->TabKind() == lxtkTab) {
        const TlxMDITabsSkin& k = bar->TabSkin();
        // The hover look applies only to inactive tabs, so an active tab keeps its own look under
        // the mouse.
        const bool hot = MouseIn && !Active;
        const TRect src = hot ? k.MouseInTabRect : Active ? k.ActiveTabRect : k.TabRect;
        if (TBitmap* picture = bar->TabPicture()) {
            TBitmap img(0, 0);
            CreateHSkinImage(k.TabLeftOffset, k.TabRightOffset, &img, picture, src, w, k.TabStretchEffect);
            // If CreateHSkinImage leaves the image empty, nothing is drawn, and the background
            // stays as the bitmap was created.
            if (!img.Empty()) c->Draw(0, 0, &img);
        }
        SetTabFont(c, bar, hot ? k.MouseInFontColor : Active ? k.ActiveFontColor : k.FontColor);
        text = {k.TabLeftOffset, 0, w - k.TabRightOffset, h};
    } else {
        c->Brush()->SetColor(MouseIn && !Active ? TColor(0xD2BDB6) : Active ? TColor(0xB59385) : clBtnFace);
        c->FillRect({0, 0, w, h});
        SetTabFont(c, bar, clBtnText);
        text = {2, 0, w - 2, h};
    }
    if (bar->ShowCloseButtons()) {
        // With close buttons shown, the text rect is reset to a 2 px left margin, which drops the
        // skin's TabLeftOffset.
        text = {2, 0, w - bar->CloseSize() - 5, h};
        DrawCloseButton(c);
    }
    // Here the draw-params event fires only when the bar is unskinned, whereas ButtonDraw and
    // ResizeDraw fire it in every case.
    if (!skinned && bar->OnTabGetDrawParamsEvent) bar->OnTabGetDrawParamsEvent(this, c);
    DrawText(c, text);
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &b);
}

void TlxMDITab::ButtonDraw(TCanvas* Cnvs) {
    TlxSkinMDITabsBar* bar = TabsBar;
    const TlxDataSkinButtonControl* d = FindButtonDescription(bar->SkinData(), {"resizebutton"});
    const int w = ObjectRect.Width(), h = ObjectRect.Height();
    if (!d || w <= 0 || h <= 0) return;
    TBitmap b(w, h);
    // Active is passed as the pressed flag, so the active tab shows the button's down look.
    CreateResizedButtonImage(bar->SkinData(), *d, ButtonStateRect(*d, Active, MouseIn), w, h, b);
    TCanvas* c = b.Canvas();
    const TColor color = Active ? d->DownFontColor : MouseIn ? d->ActiveFontColor : d->FontColor;
    if (const TlxMDITabsSkin& k = bar->TabSkin();
        bar->UseSkinFont() && bar->Skinned() && !k.FontName.empty()) {
        c->Font()->SetName(k.FontName);
        c->Font()->SetStyle(k.FontStyle);
        c->Font()->SetHeight(k.FontHeight);
        c->Font()->SetColor(color);
    } else {
        SetTabFont(c, bar, color);
        c->Font()->SetColor(color);
    }
    // dw and dh grow the skin client rect by the amount the tab exceeds the skin picture in each
    // direction.
    const int dw = w - d->SkinRect.Width(), dh = h - d->SkinRect.Height();
    TRect text{d->ClRect.Left, d->ClRect.Top, d->ClRect.Right + dw, d->ClRect.Bottom + dh};
    if (bar->ShowCloseButtons()) {
        text.Right -= bar->CloseSize() + 3;
        DrawCloseButton(c);
    }
    const int th = c->TextHeight("Wg");
    // A text rect shorter than one line of "Wg" is recentred on the tab with exactly that height.
    if (text.Height() < th) {
        text.Top = h / 2 - th / 2;
        text.Bottom = text.Top + th;
    }
    if (bar->OnTabGetDrawParamsEvent) bar->OnTabGetDrawParamsEvent(this, c);
    DrawText(c, text);
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &b);
}

void TlxMDITab::ResizeDraw(TCanvas* Cnvs) {
    TlxSkinMDITabsBar* bar = TabsBar;
    const TlxMDITabsSkin& k = bar->TabSkin();
    const int w = ObjectRect.Width();
    // The active tab's bitmap is taller by ActiveTabOffset but is still drawn at ObjectRect's top.
    const int h = ObjectRect.Height() + (Active ? k.ActiveTabOffset : 0);
    if (w <= 0 || h <= 0) return;
    TRect src = k.TabRect;
    TColor color = k.FontColor;
    // The hover look is used only if the skin provides a hover picture.
    if (MouseIn && !Active && !k.MouseInTabRect.IsEmpty()) {
        src = k.MouseInTabRect;
        color = k.MouseInFontColor;
    } else if (Active) {
        src = k.ActiveTabRect;
        color = k.ActiveFontColor;
    }
    TBitmap b(w, h);
    if (TBitmap* picture = bar->TabPicture()) {
        // The client rect passed in keeps a vertical margin of a quarter of the normal tab height;
        // for example, a TabRect height of 20 gives margins of 5.
        const int q = k.TabRect.Height() / 4;
        CreateSkinImageByClient(&b, picture, src,
                                {k.TabLeftOffset, q, src.Width() - k.TabRightOffset, src.Height() - q}, true);
    }
    TCanvas* c = b.Canvas();
    SetTabFont(c, bar, color);
    TRect text{2, 0, w - 2, h};
    if (bar->ShowCloseButtons()) {
        text = {2, 2, w - bar->CloseSize() - 5, h};
        DrawCloseButton(c);
    }
    if (bar->OnTabGetDrawParamsEvent) bar->OnTabGetDrawParamsEvent(this, c);
    DrawText(c, text);
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &b);
}

void TlxMDITab::DrawCloseButton(TCanvas* Cnvs) const {
    TlxSkinMDITabsBar* bar = TabsBar;
    const TRect r = CloseButtonRect();
    if (!bar->Skinned()) {
        // Without a skin, the cross is drawn 2 px inside the button rect, white while hovered and
        // black otherwise.
        DrawCloseImage(Cnvs, r.Left + 2, r.Top + 2, ButtonMouseIn ? clWhite : clBlack);
        return;
    }
    const TlxMDITabsSkin& k = bar->TabSkin();
    if (!k.CloseButtonRect.IsEmpty()) {
        const TRect src = ButtonMouseDown && ButtonMouseIn ? k.CloseButtonDownRect
                          : ButtonMouseIn                  ? k.CloseButtonActiveRect
                                                           : k.CloseButtonRect;
        TBitmap* picture = bar->TabPicture();
        if (!picture) return;
        TBitmap piece(src.Width(), src.Height());
        piece.Canvas()->CopyRect({0, 0, src.Width(), src.Height()}, *picture->Canvas(), src);
        // The skin's transparent colour lets the tab background show through the button piece.
        if (k.ButtonTransparent) {
            piece.SetTransparentColor(k.ButtonTransparentColor);
            piece.SetTransparent(true);
        }
        Cnvs->Draw(r.Left, r.Top, &piece);
        return;
    }
    const TlxDataSkinButtonControl* d = FindButtonDescription(bar->SkinData(), {"resizetoolbutton"});
    if (!d) return;
    const int size = bar->CloseSize();
    const bool pressed = ButtonMouseDown && ButtonMouseIn;
    TBitmap b(size, size);
    CreateResizedButtonImage(bar->SkinData(), *d, ButtonStateRect(*d, pressed, ButtonMouseIn), size, size, b);
    const TColor color = pressed ? d->DownFontColor : ButtonMouseIn ? d->ActiveFontColor : d->FontColor;
    // The cross sits at size/2 - 5 on both axes; for example, a size of 16 places it at 3,3.
    DrawCloseImage(b.Canvas(), size / 2 - 5, size / 2 - 5, color);
    Cnvs->Draw(r.Left, r.Top, &b);
}
