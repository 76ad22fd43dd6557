// The office list's two looks over its rows' layout and highlight.
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinOfficeListBox.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/DrawImageAndText.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"

namespace {

// The description named Name in SD as a D, or nullptr.
template <class D> D* Find(TlxSkinData* SD, const std::string& Name) {
    // Returns nullptr when SD is null or empty, when Name gives an index outside CtrlList, or when
    // the entry there is not a D.
    if (!SD || SD->Empty) return nullptr;
    const int i = SD->GetControlIndex(Name);
    if (i < 0 || i >= static_cast<int>(SD->CtrlList.size())) return nullptr;
    return dynamic_cast<D*>(SD->CtrlList[i].get());
}

// Restores the context's clipping when it goes.
struct TClipScope {
    HDC DC;
    int Level;
    // The members are initialised in declaration order, so DC is set before SaveDC(DC) runs. The
    // destructor's RestoreDC brings back the clipping region and every other part of the context's
    // state saved at that level.
    TClipScope(TCanvas& C, const TRect& R) : DC(C.Handle()), Level(SaveDC(DC)) {
        IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
    }
    ~TClipScope() { RestoreDC(DC, Level); }
};

} // namespace

// The unskinned picture is a window-coloured fill, a shadow-coloured frame around the whole
// bitmap, and then the rows.
void TlxSkinOfficeListBox::CreateControlDefaultImage(TBitmap& B) {
    TCanvas& c = *B.Canvas();
    const TRect all{0, 0, B.Width(), B.Height()};
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWindow);
    c.FillRect(all);
    DrawFrame3D(&c, all, clBtnShadow, clBtnShadow);
    DrawRows(c);
}

void TlxSkinOfficeListBox::CreateControlSkinImage(TBitmap& B) {
    // The base class draws the skinned frame first, so the rows are painted over it.
    TlxSkinCustomControl::CreateControlSkinImage(B);
    DrawRows(*B.Canvas());
}

void TlxSkinOfficeListBox::DrawRows(TCanvas& C) {
    // One clip covers the whole loop, so rows partly scrolled out of the items area cannot paint
    // over the frame or the scroll bar's area. Rows with IsVisible false are skipped.
    TClipScope clip(C, FItemsRect);
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.Items(i)->IsVisible) DrawItem(i, C);
}

void TlxSkinOfficeListBox::DrawItem(int Index, TCanvas& C) {
    if (Skinned())
        SkinDrawItem(Index, C);
    else
        DefaultDrawItem(Index, C);
}

// Colours: a header always gets a shadow fill with highlight text. An active row gets the
// highlight colours, even when disabled. Other rows get a window fill, with grey text when
// disabled.
void TlxSkinOfficeListBox::DefaultDrawItem(int Index, TCanvas& C) {
    const TlxSkinOfficeItem& item = *FItems.Items(Index);
    TColor background = clWindow;
    TColor text = item.Enabled() ? clWindowText : TColor(0x808080);
    if (item.Header()) {
        background = clBtnShadow;
        text = clBtnHighlight;
    } else if (item.Active) {
        background = clHighlight;
        text = clHighlightText;
    }
    C.Font()->Assign(*DefaultFont());
    C.Font()->SetColor(text);
    const TRect& r = item.ItemRect;
    {
        // This inner scope ends the row's clip before the focus rectangle is drawn; DrawRows' clip
        // to the items area still applies.
        TClipScope clip(C, r);
        C.Brush()->SetStyle(bsSolid);
        C.Brush()->SetColor(background);
        C.FillRect(r);
        C.Brush()->SetStyle(bsClear);
        TRect content = r;
        InflateRect(content, -2, -2);
        if (item.Header()) {
            DrawText(C.Handle(), item.Caption(), content, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        } else {
            // The handler receives the whole row rectangle, while the built-in drawing gets it
            // inset by 2 pixels on each side.
            if (OnDrawItem)
                OnDrawItem(&C, Index, r);
            else
                DrawItemContents(Index, C, content, false);
            if (FShowLines) {
                const TColor pen = C.Pen()->Color();
                C.Pen()->SetColor(clBtnFace);
                C.MoveTo(r.Left, r.Bottom - 1);
                C.LineTo(r.Right, r.Bottom - 1);
                C.Pen()->SetColor(pen);
            }
        }
    }
    if (item.Active && Focused()) C.DrawFocusRect(r);
}

// An image is drawn only when its index falls within the image list. Otherwise the caption is
// wrapped to R's width, measured with DT_CALCRECT and centred vertically, never starting above
// R.Top. For example, R.Top 0, height 30 and a measured height of 14 give top = max(0, 15-7) = 8.
// A measured height of 40 gives top 0, and the overflow is clipped.
void TlxSkinOfficeListBox::DrawItemContents(int Index, TCanvas& C, TRect R, bool Skinned) {
    const TlxSkinOfficeItem& item = *FItems.Items(Index);
    if (!item.Title().empty() && FShowItemTitles) {
        const TFontStyles plain = C.Font()->Style();
        C.Font()->SetStyle(plain + fsBold);
        // The title takes one bold text line at the top; the image or caption is then laid out in
        // what remains below it.
        TRect title{R.Left, R.Top, R.Right, R.Top + C.TextHeight(item.Title())};
        DrawText(C.Handle(), item.Title(), title, 0);
        C.Font()->SetStyle(plain);
        R.Top = title.Bottom;
    }
    TCustomImageList* images = FImages.Get();
    if (images && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count()) {
        DrawImageAndLeftText(&C, R, 0, 2, blGlyphLeft, item.Caption(), item.ImageIndex(), images, false,
                             item.Enabled(), false, clNone);
        return;
    }
    if (FShowItemTitles) R.Left += 10;
    const uint32_t flags = DT_WORDBREAK | (Skinned ? uint32_t(DT_EXPANDTABS) : 0u);
    TRect measured{0, 0, R.Width(), 0};
    DrawText(C.Handle(), item.Caption(), measured, flags | DT_CALCRECT);
    const int top = std::max(R.Top, R.Top + R.Height() / 2 - measured.Height() / 2);
    TRect text{R.Left, top, R.Left + measured.Width(), top + measured.Height()};
    DrawText(C.Handle(), item.Caption(), text, flags);
}

// Without a "listbox" description, ordinary rows draw nothing in the skinned look. An active
// enabled row is built in its own bitmap from the focus or active picture part, and the rectangle
// handed to the handler is in that bitmap's coordinates. Any other row is drawn with a clear brush
// straight onto C.
void TlxSkinOfficeListBox::SkinDrawItem(int Index, TCanvas& C) {
    const TlxSkinOfficeItem& item = *FItems.Items(Index);
    if (item.Header()) {
        SkinDrawHeaderItem(Index, C);
        return;
    }
    TlxSkinData* sd = SkinData();
    auto* d = Find<TlxDataSkinListBox>(sd, "listbox");
    if (!d) return;
    // Black on black would hide a disabled item.
    const TColor disabled =
        d->FontColor == FDisabledFontColor && FDisabledFontColor == 0 ? 0x808080 : FDisabledFontColor;
    auto setFont = [&](TCanvas& On, TColor Color) {
        TFont& f = *On.Font();
        f.Assign(*DefaultFont());
        // The font's name, height and style come from the description only with FUseSkinFont;
        // colour and charset are set in every case.
        if (FUseSkinFont) {
            f.SetName(d->FontName);
            f.SetHeight(d->FontHeight);
            f.SetStyle(d->FontStyle);
        }
        f.SetColor(Color);
        f.SetCharset(SkinCharset(sd, *DefaultFont()));
    };
    const TRect& r = item.ItemRect;
    const bool focused = Focused();
    if (item.Active && item.Enabled()) {
        TBitmap b(r.Width(), r.Height());
        CreateSkinImageByClient(&b, sd->ActivePicture(d->PictureIndex),
                                focused ? d->FocusItemRect : d->ActiveItemRect, d->ItemTextRect, true);
        TCanvas& bc = *b.Canvas();
        setFont(bc, focused ? d->FocusFontColor : d->ActiveFontColor);
        bc.Brush()->SetStyle(bsClear);
        TRect content{2, 2, b.Width() - 2, b.Height() - 2};
        if (OnDrawItem)
            OnDrawItem(&bc, Index, content);
        else
            DrawItemContents(Index, bc, content, true);
        C.Draw(r.Left, r.Top, &b);
        return;
    }
    TColor color = disabled;
    if (item.Enabled()) {
        // Under the "listbox" or "memo" name, or when the skin has no colour set, the
        // description's font colour is used; otherwise the skin's button text colour is used.
        const bool ownColour = SkinDataName() == "listbox" || SkinDataName() == "memo";
        color = ownColour || !sd->SkinColors() ? d->FontColor : sd->SkinColors()->cBtnText();
    }
    setFont(C, color);
    TClipScope clip(C, r);
    C.Brush()->SetStyle(bsClear);
    TRect content = r;
    InflateRect(content, -2, -2);
    if (OnDrawItem)
        OnDrawItem(&C, Index, content);
    else
        DrawItemContents(Index, C, content, true);
    if (FShowLines) {
        const TColor pen = C.Pen()->Color();
        C.Pen()->SetColor(sd->SkinColors() ? sd->SkinColors()->cBtnShadow() : clBtnShadow);
        C.MoveTo(r.Left, r.Bottom - 1);
        C.LineTo(r.Right, r.Bottom - 1);
        C.Pen()->SetColor(pen);
    }
}

// The "menuheader" description is preferred and "label" is the fallback; with neither, the header
// draws nothing. The font comes straight from the description, and the caption is centred on one
// line inside a 1-pixel inset.
void TlxSkinOfficeListBox::SkinDrawHeaderItem(int Index, TCanvas& C) {
    TlxSkinData* sd = SkinData();
    auto* d = Find<TlxDataSkinLabelControl>(sd, "menuheader");
    if (!d) d = Find<TlxDataSkinLabelControl>(sd, "label");
    if (!d) return;
    const TlxSkinOfficeItem& item = *FItems.Items(Index);
    const TRect& r = item.ItemRect;
    TBitmap b(r.Width(), r.Height());
    CreateSkinImageByClient(&b, sd->ActivePicture(d->PictureIndex), d->SkinRect, d->ClRect, true);
    TCanvas& bc = *b.Canvas();
    TFont& f = *bc.Font();
    f.SetName(d->FontName);
    f.SetColor(d->FontColor);
    f.SetHeight(d->FontHeight);
    f.SetStyle(d->FontStyle);
    bc.Brush()->SetStyle(bsClear);
    TRect text{1, 1, b.Width() - 1, b.Height() - 1};
    DrawText(bc.Handle(), item.Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    C.Draw(r.Left, r.Top, &b);
}
