// How the grid of an images menu looks: the window frame from the skin's
// popup-window picture or a plain border, header rows on the skin's label
// strip, plates under the selected and hovered cells, the cells' pictures
// and the buttons' captions.

#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinImagesMenu.h"
#include "skin/controls/TlxSkinImagesMenuPopupWindow.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinText.h"

namespace {

// The built-in plates of menus: a navy frame, pressed or hover filled.
constexpr TColor PressedPlate = 0x00B59285; // RGB(133, 146, 181)
constexpr TColor HoverPlate = 0x00D2BDB6;   // RGB(182, 189, 210)

// Looks up the "menuitem" object, falling back to the upper-case name; null when neither exists or
// the entry is not a menu item description. Its FontColor is the idle caption colour.
TlxDataSkinMenuItem* MenuItemObject(TlxSkinData* SD) {
    int index = SD->GetIndex("menuitem");
    if (index < 0) index = SD->GetIndex("MENUITEM");
    return index < 0 ? nullptr : dynamic_cast<TlxDataSkinMenuItem*>(SD->ObjectList[index].get());
}

} // namespace

// The first button control among "menuitembutton" and "resizebutton"; null without skin data, with
// an empty skin, or when neither is a button control. Plates and captions both use it, so they
// follow one description.
TlxDataSkinButtonControl* TlxSkinImagesMenuPopupWindow::PlateDescription() const {
    TlxSkinData* sd = ImagesMenu->SkinData();
    if (!sd || sd->Empty) return nullptr;
    for (const char* name : {"menuitembutton", "resizebutton"}) {
        const int index = sd->GetControlIndex(name);
        if (index < 0) continue;
        if (auto* d = dynamic_cast<TlxDataSkinButtonControl*>(sd->CtrlList[index].get())) return d;
    }
    return nullptr;
}

// Composes the whole window in a client-sized bitmap and draws it once. With a window picture, the
// skin's popup window corners are stretched to the New points and rectangle; otherwise a
// shadow-coloured border on the window colour is drawn.
void TlxSkinImagesMenuPopupWindow::Paint() {
    const int w = Width(), h = Height();
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    if (TBitmap* picture = WindowPicture()) {
        // SkinData() and its PopupWindow are dereferenced unchecked once WindowPicture() returns a
        // picture.
        const TlxDataSkinPopupWindow& pw = *ImagesMenu->SkinData()->PopupWindow;
        const TRect whole{0, 0, picture->Width(), picture->Height()};
        CreateSkinWindowImage(pw.LTPoint, pw.RTPoint, pw.LBPoint, pw.RBPoint, pw.ItemsRect, NewLTPoint,
                              NewRTPoint, NewLBPoint, NewRBPoint, NewItemsRect, &b, picture, whole, w, h,
                              true, pw.LeftStretch, pw.TopStretch, pw.RightStretch, pw.BottomStretch,
                              pw.StretchEffect, pw.StretchType);
    } else {
        c->Pen()->SetColor(clBtnShadow);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWindow);
        c->Rectangle(0, 0, w, h);
    }
    // Selected is -1 with ShowSelectedItem off, so no cell gets the selection plate.
    DrawItems(c, ImagesMenu->ShowSelectedItem() ? ImagesMenu->ItemIndex() : -1);
    Canvas()->Draw(0, 0, &b);
}

// Draws the items in order: headers through DrawHeader only; other cells get an optional plate,
// their picture at (5, 5) in the cell, and a button caption shifted right by the picture's width
// plus 5.
void TlxSkinImagesMenuPopupWindow::DrawItems(TCanvas* C, int Selected) {
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    TCustomImageList* images = ImagesMenu->Images();
    for (int i = 0; i < items->Count(); ++i) {
        TlxImagesMenuItem* item = items->Items(i);
        const TRect& r = item->ItemRect;
        if (item->Header()) {
            DrawHeader(C, item);
            continue;
        }
        // The selected cell looks pressed unless a press on a cell is going
        // on; then the hovered one does.
        const bool selectedPlate = i == Selected && !FItemDown;
        const bool hovered = i == MouseInItem && !selectedPlate;
        // Selected 2, MouseInItem 4, no press: cell 2 pressed, cell 4 hover plate. During a press
        // cell 2 gets no plate and cell 4 is drawn pressed. With MouseInItem 2 and no press, only
        // the selection plate shows.
        if (selectedPlate || hovered) DrawItemFrame(C, r, selectedPlate || FItemDown);
        int offset = 0;
        // An index outside the image list draws no picture and leaves offset 0, so the caption
        // uses the whole cell.
        if (images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count()) {
            images->Draw(C, r.Left + 5, r.Top + 5, item->ImageIndex(), true);
            offset = images->Width() + 5;
        }
        if (item->Button() && !item->Caption().empty()) {
            TRect cr = r;
            cr.Left += offset;
            // Pressed for the selection plate or the hovered cell during a press; Hot only for the
            // hovered cell without one.
            DrawButtonCaption(C, item, cr, selectedPlate || (hovered && FItemDown), hovered && !FItemDown);
        }
    }
}

// Without a "label" control or its picture, the caption is centred in the default font on the bare
// background. Otherwise the label's strip is stretched to the cell's width, the caption is drawn
// in its client area, and the strip is placed at the cell's top left.
void TlxSkinImagesMenuPopupWindow::DrawHeader(TCanvas* C, TlxImagesMenuItem* Item) {
    const TRect& r = Item->ItemRect;
    TlxSkinData* sd = ImagesMenu->SkinData();
    TlxDataSkinLabelControl* label = nullptr;
    if (sd && !sd->Empty) {
        const int index = sd->GetControlIndex("label");
        if (index >= 0) label = dynamic_cast<TlxDataSkinLabelControl*>(sd->CtrlList[index].get());
    }
    TBitmap* picture = label ? sd->ActivePicture(label->PictureIndex) : nullptr;
    if (!label || !picture) {
        C->Font()->Assign(*ImagesMenu->DefaultFont());
        C->Brush()->SetStyle(bsClear);
        TRect tr = r;
        DrawWideText(C, Item->Caption(), tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        return;
    }
    TBitmap img;
    const int sw = RectWidth(label->SkinRect);
    // The fixed ends are LTPoint.X wide on the left and sw - RTPoint.X on the right: SkinRect
    // width 100 with RTPoint.X 90 keeps 10 pixels at the right end.
    CreateHSkinImage(label->LTPoint.X, sw - label->RTPoint.X, &img, picture, label->SkinRect, RectWidth(r),
                     label->StretchEffect);
    // An empty strip draws nothing, not even the caption.
    if (img.Empty()) return;
    TCanvas* ic = img.Canvas();
    ic->Font()->SetName(label->FontName);
    ic->Font()->SetHeight(label->FontHeight);
    ic->Font()->SetStyle(label->FontStyle);
    ic->Font()->SetColor(label->FontColor);
    ic->Brush()->SetStyle(bsClear);
    // The text keeps the label's client left and top and the same right margin as in the skin:
    // ClRect.Right 85 in a width of 100 leaves 15 pixels at the strip's right edge.
    TRect tr{label->ClRect.Left, label->ClRect.Top, img.Width() - (sw - label->ClRect.Right), img.Height()};
    DrawWideText(ic, Item->Caption(), tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    C->Draw(r.Left, r.Top, &img);
}

// Without a plate description or its picture, the built-in plate is used: PressedPlate or
// HoverPlate filled and framed in navy.
void TlxSkinImagesMenuPopupWindow::DrawItemFrame(TCanvas* C, const TRect& R, bool Pressed) {
    TlxDataSkinButtonControl* d = PlateDescription();
    TBitmap* picture = d ? ImagesMenu->SkinData()->ActivePicture(d->PictureIndex) : nullptr;
    if (!picture) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Pressed ? PressedPlate : HoverPlate);
        C->FillRect(R);
        C->Brush()->SetColor(clNavy);
        C->FrameRect(R);
        return;
    }
    // Hover uses ActiveSkinRect, and a press uses DownSkinRect when it is not empty; an empty
    // choice falls back to SkinRect.
    TRect source = d->ActiveSkinRect;
    if (Pressed && !d->DownSkinRect.IsEmpty()) source = d->DownSkinRect;
    if (source.IsEmpty()) source = d->SkinRect;
    const int w = RectWidth(R), h = RectHeight(R);
    const int sw = RectWidth(d->SkinRect), sh = RectHeight(d->SkinRect);
    // Each point keeps its distance from its own edge: sw 40 with RTPoint.X 34 on a 60-wide cell
    // gives rt.X 54; lb, rb and cl do the same against the height.
    const TPoint rt{w - (sw - d->RTPoint.X), d->RTPoint.Y};
    const TPoint lb{d->LBPoint.X, h - (sh - d->LBPoint.Y)};
    const TPoint rb{w - (sw - d->RBPoint.X), h - (sh - d->RBPoint.Y)};
    const TRect cl{d->ClRect.Left, d->ClRect.Top, w - (sw - d->ClRect.Right), h - (sh - d->ClRect.Bottom)};
    TBitmap plate;
    CreateSkinImage(d->LTPoint, d->RTPoint, d->LBPoint, d->RBPoint, d->ClRect, d->LTPoint, rt, lb, rb, cl,
                    &plate, picture, source, w, h, true, d->LeftStretch, d->TopStretch, d->RightStretch,
                    d->BottomStretch, d->StretchEffect, d->StretchType);
    if (!plate.Empty()) C->Draw(R.Left, R.Top, &plate);
}

// With both a plate description and a menu item object, the font is the description's when
// UseSkinFont is on, else the default font, with the skin's charset. The colour is DownFontColor
// when pressed, ActiveFontColor when hot, else the object's FontColor. Otherwise it is the default
// font in clWindowText.
void TlxSkinImagesMenuPopupWindow::DrawButtonCaption(TCanvas* C, TlxImagesMenuItem* Item, const TRect& R,
                                                     bool Pressed, bool Hot) {
    TlxSkinData* sd = ImagesMenu->SkinData();
    TlxDataSkinButtonControl* d = PlateDescription();
    TlxDataSkinMenuItem* object = d ? MenuItemObject(sd) : nullptr;
    TFont* font = C->Font();
    const TFont& defaultFont = *ImagesMenu->DefaultFont();
    if (object) {
        if (ImagesMenu->UseSkinFont()) {
            font->SetName(d->FontName);
            font->SetHeight(d->FontHeight);
            font->SetStyle(d->FontStyle);
        } else {
            font->Assign(defaultFont);
        }
        font->SetCharset(SkinCharset(sd, defaultFont));
        font->SetColor(Pressed ? d->DownFontColor : Hot ? d->ActiveFontColor : object->FontColor);
    } else {
        font->Assign(defaultFont);
        font->SetColor(clWindowText);
    }
    C->Brush()->SetStyle(bsClear);
    TRect tr = R;
    uint32_t flags = DT_SINGLELINE | DT_VCENTER;
    // Only a caption that fits is centred; a wider one starts at the left edge of R.
    if (CalcTextWidthW(C, Item->Caption()) <= RectWidth(R)) flags |= DT_CENTER;
    DrawWideText(C, Item->Caption(), tr, flags);
}
