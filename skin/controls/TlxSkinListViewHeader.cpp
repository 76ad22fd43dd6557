// The skinned list view's header painting: sections and the remainder from
// the header's button description, or in the built-in look.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinRects.h"
#include "skin/engine/SkinText.h"

#include <algorithm>

// Caches the header's button description. FHIndex is -1 without skin data, with an empty skin or
// when no control has FHeaderSkinDataName. HPictureIndex is reset to -1 before the lookup, so it
// is set again only when the control is a button description.
void TlxSkinCustomListView::GetHeaderSkinData() {
    TlxSkinData* sd = SkinData();
    FHIndex = sd && !sd->Empty ? sd->GetControlIndex(FHeaderSkinDataName) : -1;
    HPictureIndex = -1;
    if (FHIndex == -1) return;
    auto* d = dynamic_cast<TlxDataSkinButtonControl*>(sd->CtrlList[FHIndex].get());
    if (!d) return;
    HGeometry = TlxSkinGeometry::Of(*d);
    HPictureIndex = d->PictureIndex;
    HFontColor = d->FontColor;
    HActiveFontColor = d->ActiveFontColor;
    HDownFontColor = d->DownFontColor;
    // Missing state rectangles fall back in a chain: active to SkinRect, down to the active one,
    // so a description with only SkinRect uses it for all states.
    HActiveSkinRect = IsNullRect(d->ActiveSkinRect) ? d->SkinRect : d->ActiveSkinRect;
    HDownSkinRect = IsNullRect(d->DownSkinRect) ? HActiveSkinRect : d->DownSkinRect;
}

TBitmap* TlxSkinCustomListView::HeaderPicture() const {
    TlxSkinData* sd = SkinData();
    return FHIndex != -1 && sd && !sd->Empty ? sd->ActivePicture(HPictureIndex) : nullptr;
}

// Fills B with the button face first, so a source rectangle clipped empty against the picture
// leaves a plain face. A nonzero LBPt selects the nine-part stretch; otherwise a three-part
// horizontal strip is stretched to W by H. Left picks the left-anchored variants.
void TlxSkinCustomListView::HeaderImage(TBitmap& B, const TRect& SkinR, int W, int H, bool Left) {
    const TlxSkinGeometry& g = HGeometry;
    TBitmap* picture = HeaderPicture();
    const TRect r = ClipToPicture(SkinR, picture);
    B.SetSize(W, H);
    B.Fill(ColorToPixel(clBtnFace));
    if (r.IsEmpty()) return;
    if (g.LBPt != TPoint{0, 0}) {
        // dw and dh are the growth over the skin size: SkinRect 80 by 20 drawn at 120 by 24 gives
        // dw 40 and dh 4, so an RTPt.X of 70 becomes 110.
        const int dw = W - g.SkinRect.Width(), dh = H - g.SkinRect.Height();
        const TPoint rt{g.RTPt.X + dw, g.RTPt.Y}, lb{g.LBPt.X, g.LBPt.Y + dh},
            rb{g.RBPt.X + dw, g.RBPt.Y + dh};
        const TRect cl{g.ClRect.Left, g.ClRect.Top, g.ClRect.Right + dw, g.ClRect.Bottom + dh};
        (Left ? CreateSkinImageLeft : CreateSkinImage)(
            g.LTPt, g.RTPt, g.LBPt, g.RBPt, g.ClRect, g.LTPt, rt, lb, rb, cl, &B, picture, r, W, H, true,
            g.LeftStretch, g.TopStretch, g.RightStretch, g.BottomStretch, g.StretchEffect, g.StretchType);
        return;
    }
    TBitmap strip;
    (Left ? CreateHSkinImageLeft : CreateHSkinImage)(g.LTPt.X, g.SkinRect.Width() - g.RTPt.X, &strip, picture,
                                                     r, W, g.StretchEffect);
    if (!strip.Empty()) B.Canvas()->StretchDraw({0, 0, W, H}, &strip);
}

// Draws every section into one bitmap, skipping empty sections and those wholly outside it. right
// still takes the largest right edge of all sections, skipped ones included, and the remainder
// runs from there to one pixel past the header's width.
void TlxSkinCustomListView::PaintHeader(TCanvas* C) {
    TListHeader* header = FHeaderHandle;
    if (!header || header->Width() <= 0 || header->Height() <= 0) return;
    TBitmap b(header->Width(), header->Height());
    int right = 0;
    for (int i = 0; i < Columns()->Count(); ++i) {
        const TRect r = GetSectionRect(i);
        right = std::max(right, r.Right);
        if (r.IsEmpty() || r.Right <= 0 || r.Left >= b.Width()) continue;
        // Only the active section, and only while FHeaderDown, is drawn pressed.
        DrawSection(b.Canvas(), i, r, i == FActiveSection && FHeaderDown);
    }
    DrawRemainder(b.Canvas(), {right, 0, header->Width() + 1, header->Height()});
    C->Draw(0, 0, &b);
}

// Each section is composed in its own bitmap: a background from the built-in pressable part or the
// header description, then either OnDrawHeaderSection or the default image and caption, then the
// bitmap is drawn at R.
void TlxSkinCustomListView::DrawSection(TCanvas* C, int Index, const TRect& R, bool Pressed) {
    const int w = R.Width(), h = R.Height();
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    c->SetFont(*Font());
    if (FHIndex == -1) {
        DrawPressablePart(*c, {0, 0, w, h}, Pressed, false);
        c->Font()->SetColor(clBtnText);
    } else {
        HeaderImage(b, Pressed ? HDownSkinRect : HGeometry.SkinRect, w, h, false);
        c->Font()->SetColor(Pressed ? HDownFontColor : HFontColor);
    }
    TListColumn* column = Column(Index);
    if (OnDrawHeaderSection) {
        TKeepAlive alive(this);
        OnDrawHeaderSection(c, column, Pressed, {0, 0, w, h});
        // A handler that frees the list view ends drawing here.
        if (FreePending()) return;
    } else {
        c->Brush()->SetStyle(bsClear);
        const TRect tr{5, 0, w - 5, h};
        TCustomImageList* images = SmallImages();
        const bool hasImage = images && column->ImageIndex() >= 0 && column->ImageIndex() < images->Count();
        // room reserves the image's width plus 10 pixels inside the text area, and the caption is
        // cut to what is left.
        const int room = hasImage ? images->Width() + 10 : 0;
        std::string caption = column->Caption();
        CutTextToWidth(c, caption, tr.Width() - room);
        const bool cut = caption != column->Caption();
        const int tw = c->TextWidth(caption);
        int x = tr.Left;
        // A cut caption is always left aligned. Uncut, right alignment with w 100 (text area 5 to
        // 95), tw 40 and no image gives x 55.
        if (!cut) {
            if (column->Alignment() == taRightJustify)
                x = tr.Right - tw - room;
            else if (column->Alignment() == taCenter)
                x = Centred(tr.Left, tr.Width(), tw + room);
        }
        if (hasImage) {
            images->Draw(c, x, Centred(0, h, images->Height()), column->ImageIndex());
            x += room;
        }
        const int saved = SaveDC(c->Handle());
        // The text area is clipped through the device context and restored afterwards, so
        // DT_NOCLIP cannot spill past it; std::max keeps the rectangle from inverting when x
        // passes the right edge.
        IntersectClipRect(c->Handle(), tr.Left, tr.Top, tr.Right, tr.Bottom);
        TRect text{x, tr.Top, std::max(x, tr.Right), tr.Bottom};
        DrawText(c->Handle(), caption, text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        RestoreDC(c->Handle(), saved);
    }
    C->Draw(R.Left, R.Top, &b);
}

// The built-in look is a one-pixel shadow frame around a face fill; the skinned one uses the
// normal SkinRect with the left-anchored stretch.
void TlxSkinCustomListView::DrawRemainder(TCanvas* C, const TRect& R) {
    if (R.IsEmpty()) return;
    if (FHIndex == -1) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clBtnShadow);
        C->FillRect(R);
        C->Brush()->SetColor(clBtnFace);
        C->FillRect({R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1});
        return;
    }
    TBitmap b;
    HeaderImage(b, HGeometry.SkinRect, R.Width(), R.Height(), true);
    C->Draw(R.Left, R.Top, &b);
}
