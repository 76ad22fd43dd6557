// The office combo box's looks over its state (open, hot or focused, button
// pressed, the item shown): tool-button style and classic style, each
// built in and skinned.
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinCustomOfficeComboBox.h"

#include "platform/gdi/Text.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/DrawImageAndText.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinText.h"

namespace {

// Returns null for missing or empty skin data, an index outside CtrlList, or a control of another
// type. This lets callers chain fall-back names.
template <class D> D* Find(TlxSkinData* SD, const std::string& Name) {
    if (!SD || SD->Empty) return nullptr;
    const int i = SD->GetControlIndex(Name);
    if (i < 0 || i >= static_cast<int>(SD->CtrlList.size())) return nullptr;
    return dynamic_cast<D*>(SD->CtrlList[i].get());
}

// Rectangle R (a state of D's skin rectangle) of the picture grown to
// W x H: the right points and the client's right edge move by the growth in
// width, the bottom ones by the growth in height.
void GrownImage(TBitmap& B, const TlxDataSkinCustomControl& D, TBitmap* Picture, const TRect& R, int W,
                int H) {
    // With SkinRect 60x22 grown to 100x30, dw=40 and dh=8. RTPoint (50,0) moves to (90,0), a
    // client right edge of 55 moves to 95, and LTPoint stays where it is.
    const int dw = W - D.SkinRect.Width(), dh = H - D.SkinRect.Height();
    const TRect cl{D.ClRect.Left, D.ClRect.Top, D.ClRect.Right + dw, D.ClRect.Bottom + dh};
    CreateSkinImage(D.LTPoint, D.RTPoint, D.LBPoint, D.RBPoint, D.ClRect, D.LTPoint,
                    {D.RTPoint.X + dw, D.RTPoint.Y}, {D.LBPoint.X, D.LBPoint.Y + dh},
                    {D.RBPoint.X + dw, D.RBPoint.Y + dh}, cl, &B, Picture, R, W, H, true, D.LeftStretch,
                    D.TopStretch, D.RightStretch, D.BottomStretch, D.StretchEffect, D.StretchType);
}

// The part of the description's own picture named by the marker rectangle
// to use, centred in R.
void DrawMarker(TCanvas& C, const TRect& R, TBitmap* Picture, const TlxDataSkinButtonControl& D, bool Open,
                bool Hot, int DY = 0) {
    TRect part = D.MenuMarkerRect;
    // Each alternate marker is used only if the skin defines it. Open prefers the down marker,
    // then the active one, so hot and open share the active marker when no down marker exists.
    if (Open && !D.MenuMarkerDownRect.IsEmpty())
        part = D.MenuMarkerDownRect;
    else if ((Hot || Open) && !D.MenuMarkerActiveRect.IsEmpty())
        part = D.MenuMarkerActiveRect;
    // Centring uses integer halves: R {0,0,15,20} with a 7x4 marker puts it at (4,8), and DY
    // lowers it further.
    DrawPicturePart(C, R.Left + R.Width() / 2 - part.Width() / 2,
                    R.Top + R.Height() / 2 - part.Height() / 2 + DY, Picture, part, true,
                    D.MenuMarkerTransparentColor);
}

} // namespace

void TlxSkinCustomOfficeComboBox::CreateControlDefaultImage(TBitmap& B) {
    // With no text given, the caption of the shown item is drawn.
    PaintImage(B, nullptr);
}

void TlxSkinCustomOfficeComboBox::CreateControlSkinImage(TBitmap& B) {
    PaintImage(B, nullptr);
}

// Renders the whole control at its own size with AText in place of the item caption, then copies
// it to (X,Y). The text sits between X and Y in the parameter list.
void TlxSkinCustomOfficeComboBox::PaintSkinTo(TCanvas* C, int X, const std::string& AText, int Y) {
    TBitmap b(Width(), Height());
    PaintImage(b, &AText);
    C->Draw(X, Y, &b);
}

// Two switches, tool-button style and skinned, choose one of four painters.
void TlxSkinCustomOfficeComboBox::PaintImage(TBitmap& B, const std::string* Text) {
    if (FToolButtonStyle) {
        if (Skinned())
            DrawSkinToolButton(B, Text);
        else
            DrawDefaultToolButton(B, Text);
    } else if (Skinned()) {
        DrawClassicSkin(B, Text);
    } else {
        DrawClassicDefault(B, Text);
    }
}

void TlxSkinCustomOfficeComboBox::DrawItemContent(TCanvas& C, TRect R, int Index, const std::string* Text) {
    // An index of -1, or any out of range, leaves R blank.
    if (Index < 0 || Index >= Items()->Count()) return;
    const TlxSkinOfficeItem& item = *Items()->Items(Index);
    const std::string& caption = Text ? *Text : item.Caption();
    C.Brush()->SetStyle(bsClear);
    // The title is drawn in bold on its own line. The content below then starts 2 pixels above the
    // title's bottom, and the font style is restored first.
    if (FShowItemText && FShowItemTitle && !item.Title().empty()) {
        const TFontStyles plain = C.Font()->Style();
        C.Font()->SetStyle(plain + fsBold);
        TRect title{R.Left, R.Top, R.Right, R.Top + C.TextHeight(item.Title())};
        DrawText(C.Handle(), item.Title(), title, 0);
        C.Font()->SetStyle(plain);
        R.Top = title.Bottom - 2;
    }
    // Plain centred text is drawn only without images. With images, the glyph helper draws the
    // caption too, or an empty caption when text is off.
    if (FShowItemText && !FShowItemImage) TextRectVCenter(&C, caption, R);
    if (FShowItemImage)
        DrawImageAndLeftText(&C, R, 0, 2, blGlyphLeft, FShowItemText ? caption : std::string(),
                             item.ImageIndex(), Images(), false, Enabled(), false, clNone);
}

// ---- Tool-button style

void TlxSkinCustomOfficeComboBox::DrawDefaultToolButton(TBitmap& B, const std::string* Text) {
    TCanvas& c = *B.Canvas();
    const int w = B.Width(), h = B.Height();
    DrawPressablePart(c, {0, 0, w, h}, FDropDown, Hot());
    // 17 pixels are kept on the right for the 15-pixel arrow column. At w=120 and h=22, the text
    // is {2,2,103,20} and the arrow is {105,0,120,22}; dropped down, these become {4,4,105,22} and
    // {107,2,120,22}.
    TRect text{2, 2, w - 17, h - 2};
    TRect arrow{w - 15, 0, w, h};
    if (FDropDown) {
        OffsetRect(text, 2, 2);
        arrow.Left += 2;
        arrow.Top += 2;
    }
    c.Font()->Assign(FDefaultFont);
    DrawItemContent(c, text, ShownIndex(), Text);
    DrawDropDownArrow(&c, arrow, c.Font()->Color());
}

void TlxSkinCustomOfficeComboBox::DrawSkinToolButton(TBitmap& B, const std::string* Text) {
    TlxSkinData* sd = SkinData();
    auto* d = Find<TlxDataSkinButtonControl>(sd, "resizetoolbutton");
    if (!d) d = Find<TlxDataSkinButtonControl>(sd, "resizebutton");
    // When the skin has neither button description, B is left as it was.
    if (!d) return;
    TBitmap* picture = sd->ActivePicture(d->PictureIndex);
    TRect state = FDropDown ? d->DownSkinRect : Hot() ? d->ActiveSkinRect : d->SkinRect;
    // A hot or open state whose rectangle the skin leaves empty shows the normal picture.
    if (state.IsEmpty()) state = d->SkinRect;
    const int w = B.Width(), h = B.Height();
    GrownImage(B, *d, picture, ClipToPicture(state, picture), w, h);
    TCanvas& c = *B.Canvas();
    TRect text{2, 2, w - 17, h - 2};
    TRect arrow{w - 15, 0, w, h};
    if (FDropDown) {
        OffsetRect(text, 2, 2);
        arrow.Left += 2;
        arrow.Top += 2;
    }
    c.Font()->Assign(FDefaultFont);
    // Name, style and height come from the skin only with FUseSkinFont, but the charset is set in
    // every case.
    if (FUseSkinFont) {
        c.Font()->SetName(d->FontName);
        c.Font()->SetStyle(d->FontStyle);
        c.Font()->SetHeight(d->FontHeight);
    }
    c.Font()->SetCharset(SkinCharset(sd, FDefaultFont));
    // The font colour follows open first, then hot, then enabled, then disabled.
    c.Font()->SetColor(FDropDown   ? d->DownFontColor
                       : Hot()     ? d->ActiveFontColor
                       : Enabled() ? d->FontColor
                                   : d->DisabledFontColor);
    DrawItemContent(c, text, ShownIndex(), Text);
    // The marker's hot state follows FMouseIn here. The drop-down arrow without a marker takes the
    // down colour only while open.
    if (!d->MenuMarkerRect.IsEmpty())
        DrawMarker(c, arrow, picture, *d, FDropDown, FMouseIn);
    else
        DrawDropDownArrow(&c, arrow, FDropDown ? d->DownFontColor : c.Font()->Color());
}

// ---- Classic style

void TlxSkinCustomOfficeComboBox::DrawClassicDefault(TBitmap& B, const std::string* Text) {
    TCanvas& c = *B.Canvas();
    const TRect all{0, 0, B.Width(), B.Height()};
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clBtnFace);
    // The result is a button-face fill with a one-pixel shadow frame, then the inner area in
    // FDefaultColor under the button and item.
    c.FillRect(all);
    c.Brush()->SetColor(clBtnShadow);
    c.FrameRect(all);
    c.Brush()->SetColor(FDefaultColor);
    c.FillRect({1, 1, all.Right - 1, all.Bottom - 1});
    DrawButton(c);
    DrawItemBitmap(c, Text, false);
}

void TlxSkinCustomOfficeComboBox::DrawButton(TCanvas& C) {
    if (!Skinned()) {
        DrawPressablePart(C, Button.R, ButtonPressed(), Button.MouseIn);
        // The unskinned arrow is black when enabled and shadow-coloured when disabled.
        DrawArrowImage(&C, Button.R, Enabled() ? clBlack : clBtnShadow, 4);
        return;
    }
    // Without a matching state, part stays as constructed.
    TRect part;
    // The disabled picture is used only if the skin has one. Otherwise a disabled button still
    // follows the pressed and hot rules.
    if (!Enabled() && !Skin().UnEnabledButtonRect.IsEmpty())
        part = Skin().UnEnabledButtonRect;
    else if (ButtonPressed())
        part = Skin().DownButtonRect;
    else if (Button.MouseIn)
        part = Skin().ActiveButtonRect;
    // The normal state is part of the skin image.
    CopyPicturePart(C, Button.R, Picture(), part);
}

void TlxSkinCustomOfficeComboBox::DrawSkinButton(TCanvas& C) {
    TlxSkinData* sd = SkinData();
    auto* d = Find<TlxDataSkinButtonControl>(sd, "combobutton");
    if (!d) d = Find<TlxDataSkinButtonControl>(sd, "editbutton");
    if (!d) d = Find<TlxDataSkinButtonControl>(sd, "resizebutton");
    // Looks up combobutton, then editbutton, then resizebutton; an empty button rectangle draws
    // nothing either.
    if (!d || Button.R.IsEmpty()) return;
    TBitmap* picture = sd->ActivePicture(d->PictureIndex);
    const bool pressed = ButtonPressed();
    TRect state = d->SkinRect;
    if (pressed)
        state = !d->DownSkinRect.IsEmpty()     ? d->DownSkinRect
                : !d->ActiveSkinRect.IsEmpty() ? d->ActiveSkinRect
                                               : state;
    else if (Button.MouseIn && !d->ActiveSkinRect.IsEmpty())
        state = d->ActiveSkinRect;
    TBitmap b(Button.R.Width(), Button.R.Height());
    GrownImage(b, *d, picture, ClipToPicture(state, picture), b.Width(), b.Height());
    TCanvas& bc = *b.Canvas();
    if (!d->MenuMarkerRect.IsEmpty()) {
        // The marker counts as open while pressed and drops 1 pixel.
        DrawMarker(bc, {0, 0, b.Width(), b.Height()}, picture, *d, pressed, Button.MouseIn, pressed ? 1 : 0);
    } else if (Enabled()) {
        const TColor color = pressed ? d->DownFontColor : Button.MouseIn ? d->ActiveFontColor : d->FontColor;
        // While pressed, the arrow's rectangle starts 2 pixels lower.
        DrawArrowImage(&bc, pressed ? TRect{0, 2, b.Width(), b.Height()} : TRect{0, 0, b.Width(), b.Height()},
                       color, 4);
    }
    C.Draw(Button.R.Left, Button.R.Top, &b);
}

void TlxSkinCustomOfficeComboBox::DrawClassicSkin(TBitmap& B, const std::string* Text) {
    TBitmap* picture = Picture();
    // The hot look needs both Hot() and an active picture in the skin.
    const bool active = Hot() && !Skin().ActiveSkinRect.IsEmpty();
    // Without skin size, the box is stretched by its client rectangle and the button comes from a
    // separate button description. With skin size, the box grows by its own geometry and the
    // button parts come from the box's picture.
    if (!FUseSkinSize) {
        CreateSkinImageByClient(&B, picture,
                                ClipToPicture(active ? Skin().ActiveSkinRect : Geometry.SkinRect, picture),
                                Geometry.ClRect, true);
        DrawSkinButton(*B.Canvas());
    } else {
        // The hot picture has the geometry of the normal one and grows alike.
        if (active)
            CreateSkinControlImage(B, picture, ClipToPicture(Skin().ActiveSkinRect, picture));
        else
            TlxSkinCustomControl::CreateControlSkinImage(B);
        DrawButton(*B.Canvas());
    }
    DrawItemBitmap(*B.Canvas(), Text, true);
}

void TlxSkinCustomOfficeComboBox::DrawItemBitmap(TCanvas& C, const std::string* Text, bool Skinned) {
    // An empty item rectangle draws nothing.
    if (CBItem.R.IsEmpty()) return;
    const bool focused = Focused();
    TBitmap b(CBItem.R.Width(), CBItem.R.Height());
    TCanvas& bc = *b.Canvas();
    TlxSkinData* sd = SkinData();
    bc.Font()->Assign(Skinned ? FDefaultFont : FFont);
    if (!Skinned) {
        bc.Brush()->SetColor(focused ? clHighlight : FDefaultColor);
        bc.FillRect({0, 0, b.Width(), b.Height()});
        bc.Font()->SetColor(focused ? clHighlightText : FDefaultFont.Color());
    } else {
        // The box's own background under the item, then the item's picture.
        bc.CopyRect({0, 0, b.Width(), b.Height()}, C, CBItem.R);
        // The focused picture comes first, then the hot one if the skin has it, then SItemRect. An
        // empty choice leaves only the copied background.
        const TRect source = focused                                     ? FocusItemRect()
                             : Hot() && !Skin().ActiveItemRect.IsEmpty() ? Skin().ActiveItemRect
                                                                         : Skin().SItemRect;
        if (!source.IsEmpty())
            CreateSkinImageByClient(&b, Picture(), ClipToPicture(source, Picture()), Skin().ItemTextRect,
                                    true);
        if (FUseSkinFont) {
            bc.Font()->SetName(Skin().FontName);
            bc.Font()->SetStyle(Skin().FontStyle);
            bc.Font()->SetHeight(Skin().FontHeight);
        }
        // The hot font colour is chosen by ActiveSkinRect, not by ActiveItemRect.
        bc.Font()->SetColor(focused                                     ? Skin().FocusFontColor
                            : Hot() && !Skin().ActiveSkinRect.IsEmpty() ? Skin().ActiveFontColor
                                                                        : Skin().FontColor);
    }
    bc.Font()->SetCharset(SkinCharset(sd, FDefaultFont));
    // The text is inset 2 pixels each side, and 1 more on the left when skinned.
    TRect text{2, 0, b.Width() - 2, b.Height()};
    if (Skinned) text.Left += 1;
    // OnDrawItem is used only without explicit text. Painting with supplied text, as PaintSkinTo
    // does, draws the built-in content.
    if (OnDrawItem && !Text)
        OnDrawItem(&bc, ShownIndex(), text);
    else
        DrawItemContent(bc, text, ShownIndex(), Text);
    // Unskinned focus always shows a focus rectangle, while skinned focus shows one only if the
    // skin asks. When skin colours exist, the brush is first set to their button face.
    if (focused && (!Skinned || Skin().ShowFocus)) {
        if (Skinned && sd && sd->SkinColors()) bc.Brush()->SetColor(sd->SkinColors()->cBtnFace());
        bc.DrawFocusRect({0, 0, b.Width(), b.Height()});
    }
    C.Draw(CBItem.R.Left, CBItem.R.Top, &b);
}
