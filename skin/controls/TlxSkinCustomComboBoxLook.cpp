// The combo box's face: built-in, skinned at the skin's size or at a free
// size, and the tool-button face, each drawn from the state the handlers keep
// (the button's hover and press, the open list, the focus).

#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinItemText.h"
#include "skin/controls/SkinResizeButton.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinText.h"

#include <algorithm>

// Draws the combo box's face into bitmaps in one of three looks: the built-in look, a skinned look
// at the skin's own size or at any size, and a tool-button look. CreateControlDefaultImage and
// CreateControlSkinImage pick the path from FToolButtonStyle and FUseSkinSize. Each path lays down
// the background first, then the drop button, then the item area when there is no edit child.
// Every path reads the state the handlers keep (Button.Down and Button.MouseIn, FMouseIn,
// FDropDown, focus). The current item is drawn through ShownIndex and DrawItemOf, which hand over
// to OnComboBoxDrawItem when it is set. PaintSkinTo draws the same face with a caller's text onto
// another canvas at an offset.
int TlxSkinCustomComboBox::ShownIndex() const {
    // While the list is open the face keeps the item selected before.
    const int index = IsPopupVisible() ? FOldItemIndex : ItemIndex();
    // An index outside the list gives -1, so callers draw no item. For example, an index of 5 with
    // 3 items gives -1, and so does any index when the list is empty.
    return index >= 0 && index < Items()->Count() ? index : -1;
}

void TlxSkinCustomComboBox::DrawItemOf(TCanvas& C, int Index, const TRect& TxtRect, int W, int H,
                                       const std::string* AText) {
    // When the owner-draw handler is set, it draws the item alone: AText, the images and the tab
    // stops are not used. The handler runs user code, so a TKeepAlive is held on this control
    // around the call.
    if (OnComboBoxDrawItem) {
        TKeepAlive alive(this);
        OnComboBoxDrawItem(&C, Index, W, H, TxtRect,
                           Focused() ? TOwnerDrawState{odFocused} : TOwnerDrawState{});
        return;
    }
    // The text comes from the caller's text first, then from the item at Index, and is empty when
    // Index is -1 and no text is given.
    const std::string text = AText ? *AText : Index >= 0 ? Items()->Get(Index) : std::string();
    // A clear brush lets the text go over the face without painting a box behind it.
    C.Brush()->SetStyle(bsClear);
    DrawItemImageAndText(C, TxtRect, text, Index, Images(), ImageIndex(), TabStopsOf(*TabWidths()), 0);
}

void TlxSkinCustomComboBox::DrawButton(TCanvas& C) {
    // The button looks pressed only while it is held and the mouse is still over it. Dragging off
    // the button shows it unpressed until the mouse comes back.
    const bool pressed = Button.Down && Button.MouseIn;
    // The built-in button is a pressable part with an arrow, and the arrow is shadow-coloured when
    // the control is disabled.
    if (!Skinned()) {
        DrawPressablePart(C, Button.R, pressed, Button.MouseIn);
        DrawArrowImage(&C, Button.R, Enabled() ? clBlack : clBtnShadow, 4);
        return;
    }
    TRect source;
    // The disabled picture wins only if the skin has one. Otherwise the pressed picture is used,
    // then the hover picture. With none of these, nothing is drawn.
    if (!Enabled() && !Skin().UnEnabledButtonRect.IsEmpty())
        source = Skin().UnEnabledButtonRect;
    else if (pressed)
        source = Skin().DownButtonRect;
    else if (Button.MouseIn)
        source = Skin().ActiveButtonRect;
    // The normal button is part of the background picture.
    if (!source.IsEmpty()) CopyPicturePart(C, Button.R, Picture(), source);
}

void TlxSkinCustomComboBox::DrawResizeButton(TCanvas& C) {
    TlxDataSkinButtonControl* d =
        FindButtonDescription(SkinData(), {"combobutton", "editbutton", "resizebutton"});
    // With no matching button description, or an empty button area, nothing is drawn, and the
    // button shows whatever lies under it.
    if (!d || Button.R.IsEmpty()) return;
    const bool pressed = Button.Down && Button.MouseIn;
    TBitmap b;
    // The button image is grown to the size of Button.R from the picture for its current state.
    CreateResizedButtonImage(SkinData(), *d, ButtonStateRect(*d, pressed, Button.MouseIn), Button.R.Width(),
                             Button.R.Height(), b);
    TCanvas& bc = *b.Canvas();
    const TRect all{0, 0, b.Width(), b.Height()};
    // Without a marker picture an arrow is drawn in the state's font colour, moved 2 px down while
    // pressed. A disabled control without a marker gets no arrow on its button.
    if (d->MenuMarkerRect.IsEmpty() && Enabled()) {
        TRect r = all;
        if (pressed) OffsetRect(r, 0, 2);
        DrawArrowImage(&bc, r,
                       pressed          ? d->DownFontColor
                       : Button.MouseIn ? d->ActiveFontColor
                                        : d->FontColor,
                       4);
    } else if (!d->MenuMarkerRect.IsEmpty()) {
        // The marker is the down picture while pressed, then the active picture on hover, and
        // falls back to the normal marker when the chosen one is empty.
        TRect marker = d->MenuMarkerRect;
        if (pressed && !d->MenuMarkerDownRect.IsEmpty())
            marker = d->MenuMarkerDownRect;
        else if (Button.MouseIn && !d->MenuMarkerActiveRect.IsEmpty())
            marker = d->MenuMarkerActiveRect;
        // The centring uses the marker clipped to the picture, so a marker rectangle that reaches
        // past the picture is centred by the part that exists. When pressed, the marker moves down
        // 1 px.
        const TRect m = ClipToPicture(marker, SkinData()->ActivePicture(d->PictureIndex));
        DrawPicturePart(
            bc, Centred(0, b.Width(), m.Width()), Centred(0, b.Height(), m.Height()) + (pressed ? 1 : 0),
            SkinData()->ActivePicture(d->PictureIndex), marker, true, d->MenuMarkerTransparentColor);
    }
    C.Draw(Button.R.Left, Button.R.Top, &b);
}

void TlxSkinCustomComboBox::DrawDefaultItem(TCanvas& C) {
    const int w = CBItem.R.Width(), h = CBItem.R.Height();
    // An item area of zero or negative size draws nothing.
    if (w <= 0 || h <= 0) return;
    TBitmap b(w, h);
    TCanvas& bc = *b.Canvas();
    // Only the name, style and height come from the control's font; the colour is chosen below
    // from the focus and enabled state.
    bc.Font()->SetName(Font()->Name());
    bc.Font()->SetStyle(Font()->Style());
    bc.Font()->SetHeight(Font()->Height());
    bc.Font()->SetCharset(GetTextCharset());
    const bool focused = Focused();
    bc.Brush()->SetColor(focused ? clHighlight : FDefaultColor);
    bc.Font()->SetColor(focused ? clHighlightText : DefaultFont()->Color());
    // A disabled control draws grey text even when it has focus, because this line runs after the
    // focus colour is set.
    if (!Enabled()) bc.Font()->SetColor(clGrayText);
    bc.FillRect({0, 0, w, h});
    const int index = ShownIndex();
    // The item text is inset 2 px from each side. With no shown item, only the fill and the focus
    // rectangle appear.
    if (index >= 0) DrawItemOf(bc, index, {2, 0, w - 2, h}, w, h, nullptr);
    if (focused) DrawSkinFocusRect(&bc, {0, 0, w, h});
    C.Draw(CBItem.R.Left, CBItem.R.Top, &b);
}

void TlxSkinCustomComboBox::DrawSkinItem(TCanvas& C, bool Resized) {
    const int w = CBItem.R.Width(), h = CBItem.R.Height();
    if (w <= 0 || h <= 0) return;
    const bool focused = Focused();
    // The hover look applies only when the skin has a hot picture for the control.
    const bool active = FMouseIn && !Skin().ActiveSkinRect.IsEmpty();
    // The item picture's own height; at the skin's size it fills the item
    // area, which grows or shrinks with the box.
    const int ih = Resized ? h
                           : (!Skin().SItemRect.IsEmpty()  ? Skin().SItemRect.Height()
                              : !FocusItemRect().IsEmpty() ? FocusItemRect().Height()
                                                           : h);
    TBitmap* picture = Picture();
    TBitmap b(w, h);
    TCanvas& bc = *b.Canvas();
    // The item picture is the focus picture when focused, else the hot item picture when hot and
    // present, else the normal item picture.
    TRect state = focused                                        ? FocusItemRect()
                  : (active && !Skin().ActiveItemRect.IsEmpty()) ? Skin().ActiveItemRect
                                                                 : Skin().SItemRect;
    if (state.IsEmpty()) {
        // No item picture: the face under the item shows.
        TBitmap face = ControlImageWithoutItem();
        // The part of the control's own skinned background that lies under the item area is copied
        // in.
        bc.CopyRect({0, 0, w, h}, *face.Canvas(), CBItem.R);
    } else if (!Resized) {
        TBitmap strip;
        // At the skin's size the item picture is built as a strip with fixed left and right ends,
        // then stretched to the item area's height.
        CreateHSkinImage(Skin().ItemLeftOffset, Skin().ItemRightOffset, &strip, picture, state, w,
                         focused ? Skin().FocusItemStretchEffect : Skin().ItemStretchEffect);
        bc.StretchDraw({0, 0, w, h}, &strip);
    } else {
        // At a free size the picture is fitted around the text rectangle. That rectangle is shrunk
        // 1 px on each side when focused, and narrowed by as much as the state picture is narrower
        // than the normal item picture.
        TRect inner = Skin().ItemTextRect;
        if (focused) InflateRect(inner, -1, -1);
        inner.Right -= Skin().SItemRect.Width() - state.Width();
        CreateSkinImageByClient(&b, picture, state, inner, true);
    }
    TRect text = Skin().ItemTextRect;
    // The text rectangle widens by as much as the item area is wider than the skin's item. For
    // example, ItemTextRect.Right 60, SItemRect width 70 and w 100 give a right edge of 90.
    // Without an item picture the client rectangle's width is the reference.
    text.Right += w - (Skin().SItemRect.IsEmpty() ? Geometry.ClRect.Width() : Skin().SItemRect.Width());
    // The height grows by the control's growth over the skin's height at a free size, or by the
    // item area's growth over the picture's height (h - ih) at the skin's size.
    text.Bottom += Resized ? Height() - Geometry.SkinRect.Height() : h - ih;
    if (FUseSkinFont) {
        bc.Font()->SetName(Skin().FontName);
        bc.Font()->SetStyle(Skin().FontStyle);
        bc.Font()->SetHeight(Skin().FontHeight);
    } else {
        bc.Font()->Assign(*DefaultFont());
    }
    bc.Font()->SetCharset(GetTextCharset());
    bc.Font()->SetColor(focused ? Skin().FocusFontColor : active ? Skin().ActiveFontColor : Skin().FontColor);
    // At a free size the text keeps its colour when disabled.
    if (!Enabled() && !Resized) bc.Font()->SetColor(GetDisabledFontColor());
    bc.Brush()->SetStyle(bsClear);
    const int index = ShownIndex();
    // The focus rectangle is left to the owner-draw handler when one is set, and is drawn only
    // when the skin asks for it.
    if (!OnComboBoxDrawItem && focused && Skin().ShowFocus) DrawSkinFocusRect(&bc, {0, 0, w, h});
    if (index >= 0) DrawItemOf(bc, index, text, w, h, nullptr);
    C.Draw(CBItem.R.Left, CBItem.R.Top, &b);
}

TBitmap TlxSkinCustomComboBox::ControlImageWithoutItem() {
    TBitmap b(Width(), Height());
    // The base class is called by name so that the override here, which adds the button and the
    // item, does not run. This image is the bare control background.
    TlxSkinCustomControl::CreateControlSkinImage(b);
    return b;
}

void TlxSkinCustomComboBox::CreateControlDefaultImage(TBitmap& B) {
    // The tool-button look replaces the whole face, with no frame, button or item area of its own.
    if (FToolButtonStyle) {
        CreateDefaultToolImage(B, nullptr);
        return;
    }
    TCanvas& c = *B.Canvas();
    const TRect all{0, 0, B.Width(), B.Height()};
    // The frame is built in order: a shadow fill, a 1 px button-face frame inside it, then the
    // default colour from 2 px in.
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clBtnShadow);
    c.FillRect(all);
    c.Brush()->SetColor(FDefaultColor);
    c.FillRect({1, 1, all.Right - 1, all.Bottom - 1});
    c.Brush()->SetColor(clBtnFace);
    c.FrameRect({1, 1, all.Right - 1, all.Bottom - 1});
    c.Brush()->SetColor(FDefaultColor);
    c.FillRect({2, 2, all.Right - 2, all.Bottom - 2});
    DrawButton(c);
    // With an edit child the item area is left out, since the edit covers it.
    if (!FEdit) DrawDefaultItem(c);
}

void TlxSkinCustomComboBox::CreateControlSkinImage(TBitmap& B) {
    if (FToolButtonStyle) {
        CreateSkinToolImage(B, nullptr);
        return;
    }
    // The face looks hot on hover (only if the skin has a hot picture), when the box has focus, or
    // when its edit has focus.
    const bool active =
        (!Skin().ActiveSkinRect.IsEmpty() && FMouseIn) || Focused() || (FEdit && FEdit->Focused());
    TCanvas& c = *B.Canvas();
    TBitmap* picture = Picture();
    if (FUseSkinSize) {
        if (active && !Skin().ActiveSkinRect.IsEmpty()) {
            // The hot picture has the geometry of the normal one and grows alike.
            TBitmap image;
            CreateSkinControlImage(image, picture, Skin().ActiveSkinRect);
            c.Draw(0, 0, &image);
        } else {
            TlxSkinCustomControl::CreateControlSkinImage(B);
        }
        // At the skin's size the normal button is part of the background, so DrawButton adds only
        // the other states.
        DrawButton(c);
    } else {
        // At a free size the whole picture is fitted to the client rectangle, and the button is
        // built separately at its own size.
        const TRect& source =
            active && !Skin().ActiveSkinRect.IsEmpty() ? Skin().ActiveSkinRect : Geometry.SkinRect;
        CreateSkinImageByClient(&B, picture, source, Geometry.ClRect, true);
        DrawResizeButton(c);
    }
    if (!FEdit) DrawSkinItem(c, !FUseSkinSize);
}

void TlxSkinCustomComboBox::CreateDefaultToolImage(TBitmap& B, const std::string* AText) {
    TCanvas& c = *B.Canvas();
    const int w = B.Width(), h = B.Height();
    // The face looks pressed while the list is open, and hot on hover or focus.
    DrawPressablePart(c, {0, 0, w, h}, FDropDown, FMouseIn || Focused());
    // The text sits to the left of a 15 px arrow column, with a 2 px gap. For example, w 100 gives
    // text 2..83 and arrow 85..100. While the list is open, both move 2 px right and 2 px down.
    TRect text{2, 2, w - 17, h - 2};
    TRect arrow{w - 15, 0, w, h};
    if (FDropDown) {
        OffsetRect(text, 2, 2);
        OffsetRect(arrow, 2, 2);
    }
    c.Font()->Assign(*DefaultFont());
    c.Font()->SetCharset(GetTextCharset());
    c.Brush()->SetStyle(bsClear);
    const int index = ShownIndex();
    // Something is drawn when there is a shown item or a caller's text; the caller's text takes
    // the place of the item's text.
    if (index >= 0 || AText) DrawItemOf(c, index, text, w, h, AText);
    DrawDropDownArrow(&c, arrow, c.Font()->Color());
}

void TlxSkinCustomComboBox::CreateSkinToolImage(TBitmap& B, const std::string* AText) {
    TlxDataSkinButtonControl* d = FindButtonDescription(SkinData(), {"resizetoolbutton", "resizebutton"});
    // Without a tool-button description the bitmap is left as it was.
    if (!d) return;
    const int w = B.Width(), h = B.Height();
    const bool hot = FMouseIn || Focused();
    // The state picture is chosen as open list, then hot, then normal. An empty picture for the
    // chosen state falls back to the normal one.
    TRect state = FDropDown ? d->DownSkinRect : hot ? d->ActiveSkinRect : d->SkinRect;
    if (state.IsEmpty()) state = d->SkinRect;
    TBitmap face;
    CreateResizedButtonImage(SkinData(), *d, state, w, h, face);
    TCanvas& c = *B.Canvas();
    c.Draw(0, 0, &face);
    TRect text{2, 2, w - 17, h - 2};
    TRect arrow{w - 15, 0, w, h};
    if (FDropDown) {
        OffsetRect(text, 2, 2);
        OffsetRect(arrow, 2, 2);
    }
    if (FUseSkinFont) {
        c.Font()->SetName(d->FontName);
        c.Font()->SetStyle(d->FontStyle);
        c.Font()->SetHeight(d->FontHeight);
    } else {
        c.Font()->Assign(*DefaultFont());
    }
    c.Font()->SetCharset(GetTextCharset());
    // The font colour follows the same order, open then hot, and uses the disabled colour only
    // when neither applies.
    c.Font()->SetColor(FDropDown   ? d->DownFontColor
                       : hot       ? d->ActiveFontColor
                       : Enabled() ? d->FontColor
                                   : d->DisabledFontColor);
    c.Brush()->SetStyle(bsClear);
    const int index = ShownIndex();
    if (index >= 0 || AText) DrawItemOf(c, index, text, w, h, AText);
    if (!d->MenuMarkerRect.IsEmpty()) {
        TRect marker = d->MenuMarkerRect;
        // With the list open, the down marker is used. The active marker is used on hover, or
        // while open when no down marker exists. Either falls back to the normal marker when
        // empty.
        if (FDropDown && !d->MenuMarkerDownRect.IsEmpty())
            marker = d->MenuMarkerDownRect;
        else if ((FDropDown || FMouseIn) && !d->MenuMarkerActiveRect.IsEmpty())
            marker = d->MenuMarkerActiveRect;
        TBitmap* p = SkinData()->ActivePicture(d->PictureIndex);
        const TRect m = ClipToPicture(marker, p);
        DrawPicturePart(c, Centred(arrow.Left, arrow.Width(), m.Width()),
                        Centred(arrow.Top, arrow.Height(), m.Height()), p, marker, true,
                        d->MenuMarkerTransparentColor);
    } else {
        DrawDropDownArrow(&c, arrow, FDropDown ? d->DownFontColor : c.Font()->Color());
    }
}

void TlxSkinCustomComboBox::PaintSkinTo(TCanvas* Canvas, int X, int Y, const std::string& AText) {
    // A null target canvas draws nothing.
    if (!Canvas) return;
    TKeepAlive alive(this);
    TBitmap b(Width(), Height());
    TCanvas& c = *b.Canvas();
    // The tool-button paths get AText so that the given text replaces the item's text.
    if (FToolButtonStyle) {
        if (Skinned())
            CreateSkinToolImage(b, &AText);
        else
            CreateDefaultToolImage(b, &AText);
    } else {
        // The other looks draw the frame and the button, then AText in the item area instead of
        // the current item.
        if (!Skinned()) {
            c.Brush()->SetColor(clBtnShadow);
            c.FillRect({0, 0, b.Width(), b.Height()});
            c.Brush()->SetColor(clBtnFace);
            c.FrameRect({1, 1, b.Width() - 1, b.Height() - 1});
            c.Brush()->SetColor(FDefaultColor);
            c.FillRect({2, 2, b.Width() - 2, b.Height() - 2});
            DrawButton(c);
            c.Font()->Assign(*DefaultFont());
        } else {
            TlxSkinCustomControl::CreateControlSkinImage(b);
            DrawButton(c);
            c.Font()->SetName(Skin().FontName);
            c.Font()->SetStyle(Skin().FontStyle);
            c.Font()->SetHeight(Skin().FontHeight);
            c.Font()->SetColor(Skin().FontColor);
        }
        c.Brush()->SetStyle(bsClear);
        const std::vector<int> tabs = TabStopsOf(*TabWidths());
        // With tab stops, the text starts 2 px in and is centred by its own height. For example,
        // item top 3, height 20 and text height 14 give y = 3 + 10 - 7 = 6. Without tab stops the
        // text is centred in the item rectangle.
        if (!tabs.empty())
            TabbedTextOut(c.Handle(), CBItem.R.Left + 2,
                          CBItem.R.Top + CBItem.R.Height() / 2 - c.TextHeight(AText) / 2, AText,
                          static_cast<int>(tabs.size()), tabs.data(), 0);
        else
            TextRectVCenter(&c, AText, CBItem.R);
    }
    Canvas->Draw(X, Y, &b);
}
