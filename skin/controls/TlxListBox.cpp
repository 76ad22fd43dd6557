/*
 * Implements the borderless list that a TlxSkinCustomListBox frame wraps. Each input override
 * first calls the frame's matching hook and then the list's own handling, but only while the list
 * has not been freed meanwhile. WndProc gives the frame every message first, handles the wheel and
 * the skin's background query, and after the list's changes asks the frame to update its scroll
 * bars. Paint draws every visible row through DrawListItem into an off-screen bitmap, in the
 * built-in look or from the frame's skin picture. It then fills the space below the last row with
 * the background and, while focused with no row selected, draws a focus mark over the whole
 * client.
 */
#include "skin/controls/TlxListBox.h"

#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinControlMessages.h"
#include "skin/controls/SkinItemText.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImageCopy.h"
#include "skin/engine/SkinImages.h"

#include <algorithm>

TlxListBox::TlxListBox(TComponent* AOwner) : TListBox(AOwner) {
    // The whole style set is replaced, so only these three flags remain.
    FControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
}

void TlxListBox::SetHorizontalExtentValue(int Value) {
    // Negative values become 0; the repaint shows the text at its new offset, which
    // DrawItemContent passes on.
    FHorizontalExtentValue = std::max(Value, 0);
    Invalidate();
}

void TlxListBox::CreateParams(TCreateParams& Params) {
    TListBox::CreateParams(Params);
    Params.Style &= ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL);
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    Params.Style |= WS_TABSTOP;
    // The class style is replaced, leaving only double clicks.
    Params.ClassStyle = CS_DBLCLKS;
}

void TlxListBox::CreateWnd() {
    TListBox::CreateWnd();
    // The frame hears of every window creation, a recreated one included.
    if (FSkinListBox) FSkinListBox->ListBoxCreateWnd();
}

void TlxListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int old = Width();
    TListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Narrowed while scrolled sideways: the text keeps its place at the right.
    if (AWidth != old && FHorizontalExtentValue >= 1)
        SetHorizontalExtentValue(FHorizontalExtentValue + old - AWidth);
}

// With MultiSelect, ItemIndex 3, the focus, and rows 1 and 3 selected, row 3 gets odSelected and
// odFocused, and row 1 only odSelected.
TOwnerDrawState TlxListBox::ItemDrawState(int Index) const {
    TOwnerDrawState state;
    if (Index == ItemIndex()) {
        state.Include(odSelected);
        if (Focused()) state.Include(odFocused);
    } else if (MultiSelect() && SelCount() >= 1 && Selected(Index)) {
        state.Include(odSelected);
    }
    return state;
}

// ---- input: each hook before the list's own handling

void TlxListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A frame hook may free the list, so the keep-alive guard and FreePending keep the base
    // handler from running on a freed control.
    TKeepAlive alive(this);
    if (FSkinListBox) FSkinListBox->ListBoxMouseDown(Button, Shift, X, Y);
    if (!FreePending()) TListBox::MouseDown(Button, Shift, X, Y);
}

void TlxListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    if (FSkinListBox) FSkinListBox->ListBoxMouseMove(Shift, X, Y);
    if (!FreePending()) TListBox::MouseMove(Shift, X, Y);
}

void TlxListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    if (FSkinListBox) FSkinListBox->ListBoxMouseUp(Button, Shift, X, Y);
    if (!FreePending()) TListBox::MouseUp(Button, Shift, X, Y);
}

void TlxListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    if (FSkinListBox) {
        FSkinListBox->ListBoxKeyDown(Key, Shift);
        if (FreePending()) return;
        // Left and Right move the frame's horizontal bar by its SmallChange, and the cleared key
        // keeps the list's own handling from acting on them.
        if (TlxSkinScrollBar* bar = FSkinListBox->HScrollBar(); bar && (Key == VK_LEFT || Key == VK_RIGHT)) {
            const int step = Key == VK_LEFT ? -bar->SmallChange() : bar->SmallChange();
            bar->SetPosition(bar->Position() + step);
            Key = 0;
        }
    }
    if (!FreePending()) TListBox::KeyDown(Key, Shift);
}

void TlxListBox::KeyUp(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    if (FSkinListBox) FSkinListBox->ListBoxKeyUp(Key, Shift);
    if (!FreePending()) TListBox::KeyUp(Key, Shift);
}

void TlxListBox::KeyPress(char32_t& Key) {
    TKeepAlive alive(this);
    if (FSkinListBox) FSkinListBox->ListBoxKeyPress(Key);
    if (!FreePending()) TListBox::KeyPress(Key);
}

void TlxListBox::Click() {
    TKeepAlive alive(this);
    if (FSkinListBox) FSkinListBox->ListBoxClick();
    if (!FreePending()) TListBox::Click();
}

void TlxListBox::DblClick() {
    TKeepAlive alive(this);
    // Here the list's own handling comes first and the frame's hook after.
    TListBox::DblClick();
    if (!FreePending() && FSkinListBox) FSkinListBox->ListBoxDblClick();
}

void TlxListBox::DoEnter() {
    if (FSkinListBox) FSkinListBox->ListBoxEnter();
    TListBox::DoEnter();
}

void TlxListBox::DoExit() {
    if (FSkinListBox) FSkinListBox->ListBoxExit();
    TListBox::DoExit();
}

void TlxListBox::WndProc(TMessage& Message) {
    TKeepAlive alive(this);
    if (FSkinListBox) {
        bool callDefault = true;
        // The frame can stop a message entirely by clearing callDefault.
        FSkinListBox->ListBoxWndProc(Message, callDefault);
        if (!callDefault || FreePending()) return;
    }
    switch (Message.Msg) {
    case WM_NCCALCSIZE:
        // No border and no scroll bars of its own; the platform still keeps
        // the scroll state the frame's bars show.
        Message.Result = 0;
        return;
    case CM_SKINPAINTNC:
        Message.Result = SkinPaintNCAnswer;
        return;
    case WM_MOUSEWHEEL:
        if (FSkinListBox) {
            // The high word of WParam is the wheel delta: a positive one scrolls one line up and
            // any other one line down, whatever its size.
            const int delta = HiPart(Message.WParam);
            if (FSkinListBox->ScrollBar()) {
                Perform(WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
                if (!FreePending()) FSkinListBox->UpDateScrollBar();
            } else if (TlxSkinScrollBar* bar = FSkinListBox->HScrollBar()) {
                // Without a vertical bar the wheel moves the horizontal bar; with a frame, the
                // wheel never reaches the list's own handling.
                bar->SetPosition(bar->Position() + (delta > 0 ? -bar->SmallChange() : bar->SmallChange()));
            }
            return;
        }
        break;
    case CM_SKINPAINTBGEX:
        // Only an empty list has nothing but background to give.
        if (Message.LParam == SkinPaintExKey && Count() == 0) {
            if (auto dc = reinterpret_cast<HDC>(Message.WParam)) {
                TCanvas c(dc);
                PaintListBackground(c, ClientRect());
                // The caller's DC is detached from the temporary canvas before the canvas goes out
                // of scope.
                c.SetHandle(nullptr);
            }
            Message.Result = SkinPaintExKey;
            return;
        }
        break;
    }
    TListBox::WndProc(Message);
    if (FreePending()) return;
    // The mark of a list with no row selected comes and goes with the focus.
    if ((Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) && ItemIndex() < 0) Invalidate();
    if (!FSkinListBox) return;
    switch (Message.Msg) {
    case WM_ERASEBKGND:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
        // Erasing and every change in the number of items bring the frame's scroll bars up to
        // date.
        FSkinListBox->UpDateScrollBar();
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
        // The list may have scrolled itself: the bars follow.
        if (FSkinListBox->ScrollBar()) FSkinListBox->UpDateScrollBar();
        break;
    }
}

// ---- painting

void TlxListBox::PaintListBackground(TCanvas& C, const TRect& R) {
    TlxSkinCustomListBox* frame = FSkinListBox;
    TBitmap* picture = frame ? frame->SkinPictureForItems() : nullptr;
    if (frame && frame->IsSkinned() && picture) {
        const TlxSkinGeometry& g = frame->SkinGeometry();
        // The skin's client part in picture coordinates: SkinRect at 10,10 and ClRect 3,3,97,57
        // give 13,13,107,67, which is then clipped to the picture.
        const TRect source =
            ClipToPicture({g.SkinRect.Left + g.ClRect.Left, g.SkinRect.Top + g.ClRect.Top,
                           g.SkinRect.Left + g.ClRect.Right, g.SkinRect.Top + g.ClRect.Bottom},
                          picture);
        if (!source.IsEmpty()) {
            // The part is copied into its own bitmap, which is then tiled over R in both
            // directions.
            TBitmap piece(source.Width(), source.Height());
            piece.Canvas()->CopyRect({0, 0, source.Width(), source.Height()}, *picture->Canvas(), source);
            SkinTileBoth(C, R, *piece.Canvas(), {0, 0, source.Width(), source.Height()});
            return;
        }
    }
    // Without a skin, a picture or a non-empty part, R is filled with clWindow.
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(clWindow);
    C.FillRect(R);
}

void TlxListBox::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    TCanvas& c = *Canvas();
    // An item height of at least 1 keeps the division from dividing by zero.
    const int h = std::max(ItemHeight(), 1);
    // Height 100, ItemHeight 16 and TopIndex 4 give last 10: seven rows, so the partly visible
    // bottom row is included; with columns the row count is multiplied by them.
    int last = Columns() <= 0 ? TopIndex() + Height() / h : TopIndex() + (Height() / h) * Columns();
    // An empty list gives last -1, the loop draws nothing, bottom stays 0 and the whole client
    // becomes background.
    last = std::min(last, Count() - 1);
    int bottom = 0;
    for (int i = TopIndex(); i <= last; ++i) {
        const TRect r = ItemRect(i);
        DrawListItem(c, i, r, ItemDrawState(i));
        bottom = std::max(bottom, r.Bottom);
    }
    // Only single-column lists fill the space under the lowest row.
    if (Columns() <= 0 && bottom < Height()) PaintListBackground(c, {0, bottom, Width(), Height()});
    DrawNoRowFocusMark(c);
}

void TlxListBox::DrawNoRowFocusMark(TCanvas& C) const {
    // With no row selected no row shows the focus, so the rows' area does,
    // as a list view's client does; otherwise Tab seems to go nowhere.
    if (ItemIndex() >= 0 || !Focused()) return;
    const TRect all{0, 0, Width(), Height()};
    TlxSkinCustomListBox* frame = FSkinListBox;
    if (frame && frame->IsSkinned()) {
        C.Font()->SetColor(frame->Skin().FontColor);
        DrawSkinFocusRect(&C, all);
        return;
    }
    C.Brush()->SetStyle(bsSolid);
    C.DrawFocusRect(all);
}

void TlxListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    DrawListItem(*Canvas(), Index, Rect, State);
}

// Bad indexes and empty rectangles draw nothing, and so does a skinned frame without an item
// picture, leaving the canvas as it was.
void TlxListBox::DrawListItem(TCanvas& C, int Index, const TRect& Rect, TOwnerDrawState State) {
    if (Index < 0 || Index >= Count() || Rect.IsEmpty()) return;
    TlxSkinCustomListBox* frame = FSkinListBox;
    const bool skinned = frame && frame->IsSkinned();
    if (skinned && !frame->SkinPictureForItems()) return;
    const int w = Rect.Width();
    // A fixed skin item height wins over Rect's: with Rect 20 high and a skin item 18 high the
    // bitmap is 18 high, drawn at Rect's top-left.
    const int h =
        skinned && frame->UseSkinItemHeight() ? std::max(frame->Skin().SItemRect.Height(), 1) : Rect.Height();
    TBitmap b(w, h);
    if (!skinned)
        DrawDefaultItem(*b.Canvas(), Index, w, h, State);
    else if (frame->UseSkinItemHeight())
        DrawSkinItemFixed(*b.Canvas(), Index, w, h, State);
    else
        DrawSkinItem(*b.Canvas(), Index, w, h, State);
    C.Draw(Rect.Left, Rect.Top, &b);
}

void TlxListBox::DrawItemContent(TCanvas& C, int Index, int W, int H, const TRect& TxtRect,
                                 TOwnerDrawState State) {
    TlxSkinCustomListBox* frame = FSkinListBox;
    // The frame's OnDrawItem replaces image and text; the keep-alive guard covers a handler that
    // frees the list.
    if (frame && frame->OnDrawItem) {
        TKeepAlive alive(this);
        frame->OnDrawItem(&C, Index, W, H, TxtRect, State);
        return;
    }
    std::vector<int> tabs;
    // Tab stops apply only to a single-column list with a frame.
    if (frame && Columns() == 0) tabs = TabStopsOf(*frame->TabWidths());
    C.Brush()->SetStyle(bsClear);
    DrawItemImageAndText(C, TxtRect, Items()->Get(Index), Index, frame ? frame->Images() : nullptr,
                         frame ? frame->ImageIndex() : -1, tabs, FHorizontalExtentValue);
}

void TlxListBox::DrawDefaultItem(TCanvas& C, int Index, int W, int H, TOwnerDrawState State) {
    // With a frame, its font is used and the charset comes from its skin data.
    TFont* font = FSkinListBox ? FSkinListBox->Font() : Font();
    C.Font()->Assign(*font);
    if (FSkinListBox)
        C.Font()->SetCharset(SkinCharset(FSkinListBox->SkinData(), *FSkinListBox->DefaultFont()));
    const bool selected = State.Contains(odSelected);
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(selected ? clHighlight : clWindow);
    C.Font()->SetColor(selected ? clHighlightText : font->Color());
    C.FillRect({0, 0, W, H});
    DrawItemContent(C, Index, W, H, {2, 0, W - 2, H}, State);
    // A focused row gets the system focus rectangle over the whole bitmap.
    if (State.Contains(odFocused)) {
        C.Brush()->SetStyle(bsSolid);
        C.DrawFocusRect({0, 0, W, H});
    }
}

void TlxListBox::SetItemFont(TCanvas& C, TlxSkinCustomListBox& F) {
    if (F.UseSkinFont()) {
        C.Font()->SetName(F.Skin().FontName);
        C.Font()->SetStyle(F.Skin().FontStyle);
        C.Font()->SetHeight(F.Skin().FontHeight);
    } else {
        C.Font()->Assign(*F.DefaultFont());
    }
    // The charset always comes from the skin data, whichever font is used.
    C.Font()->SetCharset(SkinCharset(F.SkinData(), *F.DefaultFont()));
}

void TlxListBox::DrawSkinItem(TCanvas& C, int Index, int W, int H, TOwnerDrawState State) {
    TlxSkinCustomListBox& f = *FSkinListBox;
    const bool focused = State.Contains(odFocused), selected = State.Contains(odSelected);
    // The picture part is chosen with focused over selected over normal.
    const TRect source = focused ? f.FocusItemRect() : selected ? f.ActiveItemRect() : f.Skin().SItemRect;
    TRect inner = f.Skin().ItemTextRect;
    InflateRect(inner, -1, -1);
    TBitmap b(W, H);
    CreateSkinImageByClient(&b, f.SkinPictureForItems(), source, inner, true);
    C.Draw(0, 0, &b);
    TRect text = f.Skin().ItemTextRect;
    // SItemRect 100x20, ItemTextRect 4,2,96,18 and an item 150 wide and 24 high give the text
    // rectangle 4,2,146,22.
    text.Right += W - f.Skin().SItemRect.Width();
    text.Bottom += H - f.Skin().SItemRect.Height();
    SetItemFont(C, f);
    C.Font()->SetColor(focused    ? f.Skin().FocusFontColor
                       : selected ? f.Skin().ActiveFontColor
                                  : f.Skin().FontColor);
    if (f.OnDrawItem) {
        // For OnDrawItem, the skin item height is passed in place of H, and no focus rectangle is
        // drawn.
        DrawItemContent(C, Index, W, f.Skin().SItemRect.Height(), text, State);
        return;
    }
    if (focused && f.Skin().ShowFocus) DrawSkinFocusRect(&C, {0, 0, W, H});
    DrawItemContent(C, Index, W, H, text, State);
}

void TlxListBox::DrawSkinItemFixed(TCanvas& C, int Index, int W, int H, TOwnerDrawState State) {
    TlxSkinCustomListBox& f = *FSkinListBox;
    const bool focused = State.Contains(odFocused), selected = State.Contains(odSelected);
    const bool stretch = f.SkinGeometry().StretchEffect;
    TRect source = f.Skin().SItemRect;
    bool middleStretched = false;
    // The four cases: focused and selected take the focus part, stretched when the skin stretches;
    // focused only takes the normal part, stretched; selected only takes the active part,
    // stretched; neither takes the normal part, unstretched.
    if (focused && selected) {
        source = f.FocusItemRect();
        middleStretched = stretch;
    } else if (focused) {
        middleStretched = stretch;
    } else if (selected) {
        source = f.ActiveItemRect();
        middleStretched = stretch;
    }
    TBitmap b;
    CreateHSkinImage(f.Skin().ItemLeftOffset, f.Skin().ItemRightOffset, &b, f.SkinPictureForItems(), source,
                     W, middleStretched);
    C.Draw(0, 0, &b);
    TRect text = f.Skin().ItemTextRect;
    // Only the width of the text rectangle grows, since the item height is the skin's.
    text.Right += W - f.Skin().SItemRect.Width();
    SetItemFont(C, f);
    C.Font()->SetColor(focused && selected ? f.Skin().FocusFontColor
                       : selected          ? f.Skin().ActiveFontColor
                                           : f.Skin().FontColor);
    // A focused row that is not selected always gets the rectangle; a selected one only when the
    // skin shows focus, and never with OnDrawItem.
    if (!f.OnDrawItem && focused && (!selected || f.Skin().ShowFocus)) DrawSkinFocusRect(&C, {0, 0, W, H});
    DrawItemContent(C, Index, W, H, text, State);
}
