// The skinned page control's painting: the body (frame and page background)
// and the tabs (strip, states, captions and images, close buttons, and the
// flipped and turned tabs of the other positions).
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TabRotation.h"
#include "skin/controls/TlxSkinPageControl.h"
#include "skin/controls/TlxSkinTabSheet.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DrawImageAndText.h"
#include "skin/engine/DrawParentImage.h"
#include "skin/engine/SkinBorderImages.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinRects.h"

#include <algorithm>

namespace {

// Tiles of extent Part over Extent, from 0; none for an empty part.
template <class F> void Tile(int PartW, int PartH, int W, int H, F Each) {
    // Without this guard an empty part would never advance x or y. The last tile in a row or
    // column may overhang W or H, so callers clip to the target. Example: PartW 10 over W 25 draws
    // at x = 0, 10 and 20.
    if (PartW <= 0 || PartH <= 0) return;
    for (int y = 0; y < H; y += PartH)
        for (int x = 0; x < W; x += PartW)
            Each(x, y);
}

// Draws a one-pixel frame by filling all of R with Frame and then the rectangle one pixel inside
// it with Fill.
void FillFramed(TCanvas* C, const TRect& R, TColor Frame, TColor Fill) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Frame);
    C->FillRect(R);
    C->Brush()->SetColor(Fill);
    C->FillRect({R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1});
}

void Fill(TCanvas* C, const TRect& R, TColor Color) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(R);
}

} // namespace

// ---- the body

TRect TlxSkinPageControl::FrameRect() {
    // Grows the display rectangle by the frame picture's margins: ClRect is the page area inside
    // SkinRect, so its Left and Top are the left and top margins and SkinRect's size minus its
    // Right and Bottom gives the others. Example: SkinRect 100 x 80, ClRect {5,20,95,75} and
    // display {2,30,198,148} give the frame {-3,10,203,153}.
    TRect f = DisplayRect();
    f.Left -= ClRect.Left;
    f.Top -= ClRect.Top;
    f.Right += RectWidth(SkinRect) - ClRect.Right;
    f.Bottom += RectHeight(SkinRect) - ClRect.Bottom;
    return f;
}

// The selected tab's rectangle, lengthened toward the body by how much taller the selected picture
// is than a normal tab. The body and the strip leave this area unpainted so the selected tab can
// cover the frame edge. Example: tab pictures 20 and 22 high give grow 2, so a top tab's Bottom
// moves down by 2. It is empty when nothing is selected or no page is shown.
TRect TlxSkinPageControl::GetActiveTabRectEx() {
    const int selected = TabIndex();
    if (selected < 0 || PageCount() == 0 || TabCount() == 0 || !ActivePage()) return {};
    TRect r = GetTabRect(selected);
    const int grow = RectHeight(ActiveTabRect) - RectHeight(FTabRect);
    switch (TabPosition()) {
    case tpTop:
        r.Bottom += grow;
        break;
    case tpBottom:
        r.Top -= grow;
        break;
    case tpLeft:
        r.Right += grow;
        break;
    case tpRight:
        r.Left -= grow;
        break;
    }
    return r;
}

void TlxSkinPageControl::DrawSkinPart(TCanvas* C, TBitmap* P, const TRect& Part, const TRect& Dest, int W,
                                      int H) {
    // The part is copied into its own bitmap so it can be tiled or stretched. The clip to Dest
    // keeps overhanging tiles and stretched pictures, which can be larger than Dest, inside it.
    const TRect part = ClipToPicture(Part, P);
    if (part.IsEmpty() || Dest.IsEmpty()) return;
    TBitmap b(part.Width(), part.Height());
    b.Canvas()->CopyRect({0, 0, part.Width(), part.Height()}, *P->Canvas(), part);
    const int saved = SaveDC(C->Handle());
    IntersectClipRect(C->Handle(), Dest.Left, Dest.Top, Dest.Right, Dest.Bottom);
    // lxstFull stretches the part to W x H from Dest's corner. lxstHorz stretches each tile to
    // height H and repeats it across Dest. lxstVert stretches each tile to width W and repeats it
    // down Dest.
    if (StretchEffect && Skinned()) {
        switch (StretchType) {
        case lxstFull:
            C->StretchDraw({Dest.Left, Dest.Top, Dest.Left + W, Dest.Top + H}, &b);
            break;
        case lxstHorz:
            Tile(b.Width(), H, Dest.Width(), H, [&](int x, int) {
                C->StretchDraw({Dest.Left + x, Dest.Top, Dest.Left + x + b.Width(), Dest.Top + H}, &b);
            });
            break;
        case lxstVert:
            Tile(W, b.Height(), W, Dest.Height(), [&](int, int y) {
                C->StretchDraw({Dest.Left, Dest.Top + y, Dest.Left + W, Dest.Top + y + b.Height()}, &b);
            });
            break;
        }
    } else {
        // Without the stretch effect the part is tiled at its own size over Dest.
        Tile(b.Width(), b.Height(), Dest.Width(), Dest.Height(),
             [&](int x, int y) { C->Draw(Dest.Left + x, Dest.Top + y, &b); });
    }
    RestoreDC(C->Handle(), saved);
}

void TlxSkinPageControl::PaintClientBG(TCanvas* C, const TRect& R, int W, int H) {
    // Without a background picture, the page area of the frame picture is used. ClRect is relative
    // to SkinRect, so it is moved by SkinRect's origin into picture coordinates.
    if (BGPictureIndex == -1) {
        TRect part = ClRect;
        OffsetRect(part, SkinRect.Left, SkinRect.Top);
        DrawSkinPart(C, SkinPicture(FPictureIndex), part, R, W, H);
    } else if (TBitmap* p = SkinPicture(BGPictureIndex)) {
        DrawSkinPart(C, p, {0, 0, p->Width(), p->Height()}, R, W, H);
    }
}

// Face colour over the whole control and a one-pixel shadow line just outside the display
// rectangle, unless the border is hidden.
void TlxSkinPageControl::PaintDefaultBody(TCanvas* C) {
    Fill(C, ClientRect(), clBtnFace);
    if (FHideBorder) return;
    TRect d = DisplayRect();
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect({d.Left - 1, d.Top - 1, d.Right + 1, d.Bottom + 1});
}

void TlxSkinPageControl::PaintSkinBody(TCanvas* C) {
    if (FHideBorder) return;
    const TRect f = FrameRect();
    // dw and dh are how much larger the frame is than the skin picture. The right and bottom
    // corner points and the page area are moved by them, so the four border strips are built at
    // the frame's size.
    const int dw = f.Width() - RectWidth(SkinRect), dh = f.Height() - RectHeight(SkinRect);
    TBitmap left(0, 0), top(0, 0), right(0, 0), bottom(0, 0);
    CreateSkinBorderImages(LTPoint, RTPoint, LBPoint, RBPoint, ClRect, LTPoint, {RTPoint.X + dw, RTPoint.Y},
                           {LBPoint.X, LBPoint.Y + dh}, {RBPoint.X + dw, RBPoint.Y + dh},
                           {ClRect.Left, ClRect.Top, ClRect.Right + dw, ClRect.Bottom + dh}, &left, &top,
                           &right, &bottom, SkinPicture(FPictureIndex), SkinRect, f.Width(), f.Height(),
                           LeftStretch, TopStretch, RightStretch, BottomStretch);
    const int saved = SaveDC(C->Handle());
    const TRect active = GetActiveTabRectEx();
    // The selected tab's lengthened area is left out so the tab, drawn later, overlaps the frame
    // there.
    if (!active.IsEmpty() && !FHideTabs)
        ExcludeClipRect(C->Handle(), active.Left, active.Top, active.Right, active.Bottom);
    // Top spans the whole frame width. Left and right start below it, and bottom sits against the
    // frame's lower edge.
    if (!top.Empty()) C->Draw(f.Left, f.Top, &top);
    if (!left.Empty()) C->Draw(f.Left, f.Top + top.Height(), &left);
    if (!right.Empty()) C->Draw(f.Right - right.Width(), f.Top + top.Height(), &right);
    if (!bottom.Empty()) C->Draw(f.Left, f.Bottom - bottom.Height(), &bottom);
    RestoreDC(C->Handle(), saved);
}

// Body first, tabs last, so the tabs and the selected tab's overlap lie above the frame.
void TlxSkinPageControl::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    TCanvas* c = Canvas();
    if (!Skinned()) {
        PaintDefaultBody(c);
    } else {
        // What the erase of a control without a shown page would paint.
        if (PageCount() == 0 || TabCount() == 0 || !ActivePage())
            PaintClientBG(c, ClientRect(), Width(), Height());
        PaintSkinBody(c);
    }
    DrawTabs(c);
}

// ---- the tabs

void TlxSkinPageControl::DrawTab(TCanvas* C, int TabIdx, const TRect& Rect, TVisualState State) {
    // Maps the platform's per-tab call onto the page-indexed DrawTab. The pointer test compares
    // visible-tab indexes, because FActiveTabIndex counts visible tabs.
    if (TTabSheet* page = TabPage(TabIdx))
        DrawTab(page->PageIndex(), Rect, State.Contains(vsSelected), TabIdx == FActiveTabIndex, C);
}

void TlxSkinPageControl::DrawTabs(TCanvas* C) {
    if (FHideTabs || PageCount() == 0) return;
    const int selected = TabIndex();
    if (!Skinned()) {
        for (int i = 0; i < TabCount(); ++i)
            DrawTab(C, i, GetTabRect(i), TabVisualState(i));
        return;
    }
    // The strip is the band between the control's edge and the frame on the tab side. It is empty,
    // and nothing is drawn, when the frame reaches that edge.
    const TRect f = FrameRect();
    TRect area;
    switch (TabPosition()) {
    case tpTop:
        area = {0, 0, Width(), f.Top};
        break;
    case tpBottom:
        area = {0, f.Bottom, Width(), Height()};
        break;
    case tpLeft:
        area = {0, 0, f.Left, Height()};
        break;
    case tpRight:
        area = {f.Right, 0, Width(), Height()};
        break;
    }
    if (area.IsEmpty()) return;
    TBitmap strip(area.Width(), area.Height());
    // A transparent strip shows the parent's image. Otherwise it tiles TabsBGRect, or the frame
    // picture's page area when the skin gives no TabsBGRect.
    if (FTabsBGTransparent) {
        DrawParentImageOffset(this, area, strip.Canvas());
    } else {
        TRect part = TabsBGRect;
        if (IsNullRect(part)) {
            part = ClRect;
            OffsetRect(part, SkinRect.Left, SkinRect.Top);
        }
        TBitmap* p = SkinPicture(FPictureIndex);
        part = ClipToPicture(part, p);
        Tile(part.Width(), part.Height(), strip.Width(), strip.Height(), [&](int x, int y) {
            strip.Canvas()->CopyRect({x, y, x + part.Width(), y + part.Height()}, *p->Canvas(), part);
        });
    }
    // Unselected tabs are drawn into the strip in its own coordinates. The selected tab is skipped
    // here and drawn last, straight on the canvas, so it lies over its neighbours and the frame.
    for (int i = 0; i < TabCount(); ++i) {
        if (i == selected) continue;
        TRect r = GetTabRect(i);
        OffsetRect(r, -area.Left, -area.Top);
        DrawTab(strip.Canvas(), i, r, TabVisualState(i));
    }
    const int saved = SaveDC(C->Handle());
    const TRect active = GetActiveTabRectEx();
    // The strip must not paint over the area the selected tab will cover.
    if (!active.IsEmpty()) ExcludeClipRect(C->Handle(), active.Left, active.Top, active.Right, active.Bottom);
    C->Draw(area.Left, area.Top, &strip);
    RestoreDC(C->Handle(), saved);
    if (selected < 0) return;
    TRect r = GetTabRect(selected);
    // shift is negative when the selected picture is taller. Example: 20 and 22 give -2, which
    // moves a bottom tab up 2 or a right tab left 2, so the extra height reaches into the frame.
    // Top and left tabs grow toward the frame without a shift.
    const int shift = RectHeight(FTabRect) - RectHeight(ActiveTabRect);
    if (TabPosition() == tpBottom) OffsetRect(r, 0, shift);
    if (TabPosition() == tpRight) OffsetRect(r, shift, 0);
    DrawTab(C, selected, r, TabVisualState(selected));
}

void TlxSkinPageControl::DrawTab(int PageIndex, const TRect& Rect, bool Active, bool MouseIn, TCanvas* C) {
    if (FHideTabs || PageIndex < 0 || PageIndex >= PageCount()) return;
    TTabSheet* page = Pages(PageIndex);
    TlxSkinCustomTabSheet* skinPage = SkinPage(PageIndex);
    TCustomImageList* images = FImages;
    // An image counts only when its index lies inside the list.
    const bool hasImage = images && page->ImageIndex() >= 0 && page->ImageIndex() < images->Count();
    const bool side = SideTabs();
    const bool turned = side && !FTextInHorizontal;
    // Side tabs are built as a horizontal picture whose width is the tab's long side, then turned
    // when drawn at the end.
    const int w = side ? Rect.Height() : Rect.Width();
    int h = side ? Rect.Width() : Rect.Height();
    if (w <= 0 || h <= 0) return;
    const bool focused = VisualState().Contains(vsFocused);
    TlxSkinData* sd = FSD.Get();
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    if (!Skinned()) {
        if (MouseIn && !Active)
            Fill(c, {0, 0, w, h}, TColor(0xD2BDB6));
        else if (Active && focused)
            FillFramed(c, {0, 0, w, h}, TColor(0x800000), TColor(0xB59385));
        else if (!Active)
            Fill(c, {0, 0, w, h}, clBtnFace);
        else
            FillFramed(c, {0, 0, w, h}, TColor(0x800000), TColor(0xD2BDB6));
        c->SetFont(FFont);
        if (sd && sd->ResourceStrData()) c->Font()->SetCharset(SkinCharset(sd, FFont));
    } else {
        // Picks the picture by state: hovered and unselected when the skin has a hover picture,
        // then selected and focused, then normal, else selected. TabPictureSize makes the same
        // choice, so close-button hit tests match what is drawn.
        const TRect s = MouseIn && !Active && !IsNullRect(MouseInTabRect) ? MouseInTabRect
                        : Active && focused                               ? FocusTabRect
                        : !Active                                         ? FTabRect
                                                                          : ActiveTabRect;
        TBitmap* p = SkinPicture(FPictureIndex);
        const TRect part = ClipToPicture(s, p);
        // With a fixed tab height, the selected picture grows by the height difference. The
        // picture is stretched with its side offsets and a quarter of the normal tab height kept
        // at top and bottom; a 20-pixel tab gives q = 5.
        if (TabHeight() > 0) {
            const int q = RectHeight(FTabRect) / 4;
            if (Active && RectHeight(FTabRect) < RectHeight(ActiveTabRect))
                h += RectHeight(ActiveTabRect) - RectHeight(FTabRect);
            else if (Active && focused && RectHeight(FTabRect) < RectHeight(FocusTabRect))
                h += RectHeight(FocusTabRect) - RectHeight(FTabRect);
            b.SetSize(w, h);
            b.Fill(ColorToPixel(clBtnFace));
            if (!part.IsEmpty())
                CreateSkinImageByClient(
                    &b, p, part, {TabLeftOffset, q, part.Width() - TabRightOffset, part.Height() - q}, true);
        } else if (!part.IsEmpty()) {
            // With automatic height, the tab keeps the height of the skin picture.
            CreateHSkinImage(TabLeftOffset, TabRightOffset, &b, p, part, w, TabStretchEffect);
            h = b.Height();
        }
        // Bottom tabs are top pictures flipped upside down.
        if (TabPosition() == tpBottom) FlipBitmapVert(b);
        c = b.Canvas();
        TFont font;
        font.Assign(FFont);
        if (FUseSkinFont) {
            font.SetName(FontName);
            font.SetStyle(FontStyle);
            font.SetHeight(FontHeight);
        }
        font.SetCharset(SkinCharset(sd, FFont));
        // The font colour uses the hover colour for any hovered unselected tab, even when the skin
        // has no hover picture.
        font.SetColor(MouseIn && !Active  ? MouseInFontColor
                      : Active && focused ? FocusFontColor
                      : !Active           ? FontColor
                                          : ActiveFontColor);
        c->SetFont(font);
    }
    c->Brush()->SetStyle(bsClear);
    TRect r{0, 0, b.Width(), b.Height()};
    // Upright captions on side tabs: the picture is turned before text is drawn, so the text stays
    // horizontal. It is then drawn unturned at the end.
    if (side && FTextInHorizontal) {
        if (TabPosition() == tpLeft)
            RotateBitmap90Left(b);
        else
            RotateBitmap90Right(b);
        r = {0, 0, b.Width(), b.Height()};
    }
    if (Skinned() && ShowFocus && focused && Active) {
        TRect fr = r;
        InflateRect(fr, -FocusOffsetX, -FocusOffsetY);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(sd->SkinColors()->cBtnFace());
        DrawSkinFocusRect(c, fr);
        c->Brush()->SetStyle(bsClear);
    }
    int imageOffset = 0;
    // Unselected tabs that are shorter than the selected one move their text 2 pixels from the
    // frame: down for top and left tabs, up for flipped bottom and right tabs.
    // CloseButtonInPicture applies the same offset.
    if (Skinned() && RectHeight(FTabRect) != RectHeight(ActiveTabRect) && !Active) {
        const int d = TabPosition() == tpTop || TabPosition() == tpLeft ? 2 : -2;
        r.Top += d;
        if (hasImage) imageOffset = d;
    }
    // k is the room for a close button, and skinned tabs cut 3 pixels more. Example: FCloseSize 14
    // gives k 16 and cut 19, matching the button's left edge in CloseButtonInPicture.
    const int k = FShowCloseButtons ? FCloseSize + 2 : 0;
    const int cut = k > 0 ? (Skinned() ? k + 3 : k) : 0;
    if (OnDrawSkinTab) {
        // The handler gets the whole picture. If it destroyed the control, drawing stops before
        // any member is used.
        TKeepAlive alive(this);
        OnDrawSkinTab(PageIndex, {0, 0, b.Width(), b.Height()}, Active, MouseIn, c);
        if (FreePending()) return;
    } else if (hasImage || FTabExtendedDraw) {
        // Extended drawing applies the margin, spacing and layout settings in the caption area
        // narrowed by k. Otherwise the image and text are centred as one group.
        if (FTabExtendedDraw)
            DrawImageAndText(c, {r.Left, r.Top, r.Right - k, r.Bottom}, FTabMargin, FTabSpacing, FTabLayout,
                             page->Caption(), page->ImageIndex(), images, false, page->Enabled(), false,
                             clNone);
        else
            DrawTabImageAndText(c, b.Width() - k, b.Height(), imageOffset, page->Enabled(),
                                page->ImageIndex(), images, page->Caption());
        r.Right -= cut;
    } else {
        r.Right -= cut;
        TRect text = r;
        DrawText(c->Handle(), page->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (FShowCloseButtons && skinPage) {
        // Only the tab under the pointer shows its button hot or pressed.
        const bool hovered = MouseIn && skinPage->ButtonMouseIn;
        // Drawn at the rectangle the mouse handlers hit-test, taken from the same layout function.
        DrawCloseButton(c, CloseButtonInPicture(PageIndex, b.Width(), b.Height(), Active), hovered,
                        hovered && skinPage->ButtonMouseDown);
    }
    // Turned side tabs are drawn rotated into Rect. Tabs with upright text were already turned
    // above.
    if (turned && TabPosition() == tpLeft)
        DrawRotated90Left(C, b, Rect.Left, Rect.Top);
    else if (turned)
        DrawRotated90Right(C, b, Rect.Left, Rect.Top);
    else
        C->Draw(Rect.Left, Rect.Top, &b);
}

void TlxSkinPageControl::DrawTabImageAndText(TCanvas* C, int Width, int Height, int OffsetY, bool Enabled,
                                             int ImageIndex, TCustomImageList* AImages,
                                             const std::string& Caption) {
    int tw = 0, th = 0;
    if (!Caption.empty()) {
        TRect m{0, 0, 0, 0};
        // Measures the caption on one line. tw adds 2 pixels, and the image, a 2-pixel gap and the
        // text are centred together.
        th = DrawText(C->Handle(), Caption, m, DT_CALCRECT | DT_SINGLELINE);
        tw = m.Width() + 2;
    }
    const int iw = AImages ? AImages->Width() : 0, ih = AImages ? AImages->Height() : 0;
    // Example: Width 100, tw 40 and iw 16 give x = 50 - 29 = 21, with the text from 39 to 79.
    // OffsetY moves the image and the text alike.
    const int x = Width / 2 - (tw + iw + 2) / 2;
    const int y = Height / 2 + OffsetY - ih / 2;
    TRect text{x + iw + 2, Height / 2 + OffsetY - th / 2, x + iw + 2 + tw,
               Height / 2 + OffsetY - th / 2 + th};
    DrawText(C->Handle(), Caption, text, DT_CENTER | DT_SINGLELINE);
    if (AImages) AImages->Draw(C, x, y, ImageIndex, Enabled);
}

// Without a skin, the button gets a pressable frame only while hovered, and the cross is drawn 2
// pixels inside with a colour that depends on hover.
void TlxSkinPageControl::DrawCloseButton(TCanvas* C, const TRect& Button, bool Hovered, bool Pressed) {
    if (Button.IsEmpty()) return;
    if (!Skinned()) {
        if (Hovered) DrawPressablePart(*C, Button, Pressed, true);
        DrawCloseImage(C, Button.Left + 2, Button.Top + 2, Hovered ? TColor(0xFFFFFF) : TColor(0x000000));
    } else if (IsNullRect(CloseButtonRect)) {
        TlxSkinData* sd = FSD.Get();
        const int index = sd->GetControlIndex("resizetoolbutton");
        auto* d = index < 0 ? nullptr : dynamic_cast<TlxDataSkinButtonControl*>(sd->CtrlList[index].get());
        if (!d) return;
        // The hot picture falls back to the normal one and the pressed picture to the hot one. The
        // picture is rebuilt at the button's square size, and the cross is placed about its
        // middle.
        const TRect active = IsNullRect(d->ActiveSkinRect) ? d->SkinRect : d->ActiveSkinRect;
        const TRect down = IsNullRect(d->DownSkinRect) ? active : d->DownSkinRect;
        const TRect part = Pressed ? down : Hovered ? active : d->SkinRect;
        const int size = Button.Width();
        const int dw = size - RectWidth(d->SkinRect), dh = size - RectHeight(d->SkinRect);
        TBitmap b(size, size, ColorToPixel(clBtnFace));
        CreateSkinImage(d->LTPoint, d->RTPoint, d->LBPoint, d->RBPoint, d->ClRect, d->LTPoint,
                        {d->RTPoint.X + dw, d->RTPoint.Y}, {d->LBPoint.X, d->LBPoint.Y + dh},
                        {d->RBPoint.X + dw, d->RBPoint.Y + dh},
                        {d->ClRect.Left, d->ClRect.Top, d->ClRect.Right + dw, d->ClRect.Bottom + dh}, &b,
                        sd->ActivePicture(d->PictureIndex),
                        ClipToPicture(part, sd->ActivePicture(d->PictureIndex)), size, size, true,
                        d->LeftStretch, d->TopStretch, d->RightStretch, d->BottomStretch, d->StretchEffect,
                        d->StretchType);
        DrawCloseImage(b.Canvas(), size / 2 - 5, size / 2 - 5,
                       Pressed   ? d->DownFontColor
                       : Hovered ? d->ActiveFontColor
                                 : d->FontColor);
        C->Draw(Button.Left, Button.Top, &b);
    } else {
        // A hot or pressed picture of another size keeps the button's middle.
        const TRect part = Pressed ? CloseButtonDownRect : Hovered ? ClosebuttonActiveRect : CloseButtonRect;
        // The skin's own pictures keep the button's left edge and are centred on its middle row.
        const int middle = Button.Top + Button.Height() / 2;
        DrawPicturePart(*C, Button.Left, middle - RectHeight(part) / 2, SkinPicture(FPictureIndex), part,
                        ButtonTransparent, ButtonTransparentColor);
    }
}
