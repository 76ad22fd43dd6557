/*
 * Runs one level of a skinned popup menu as a non-activating top-most window. Show and Show2 call
 * CreateItems, which builds a row for each visible child, sizes the window and lays out the rows;
 * then GetPopupPos, which places it against a rectangle in the work area; then ShowAt, which shows
 * it and lights the first row. When the rows overflow, a slice of them shows between two scroll
 * markers. A 50 ms timer polls the pointer while others step effects, fading and scrolling. After
 * row calls that may run a command, methods check FreePending and return.
 */
#include "skin/windows/TlxSkinPopupWindow.h"

#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinRects.h"
#include "skin/engine/SkinRegions.h"
#include "skin/engine/SkinText.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"

#include <algorithm>

namespace {

// Height of each scroll marker strip; the sizing, layout, painting and last-slice code all reserve
// it above and below the rows.
constexpr int MarkerHeight = 10;

// Letters and digits only: arrow and other keys never pick a row.
bool IsAccelKey(int CharCode) {
    // Only digits and upper-case letter codes match, the form that virtual-key codes for letters
    // take.
    return (CharCode >= '0' && CharCode <= '9') || (CharCode >= 'A' && CharCode <= 'Z');
}

} // namespace

// The skin is taken only when data is given, the menu has skin data, and the window picture exists
// and is not empty; PW, SD and the pictures are assigned only then, and the sizing and painting
// code test PW for the skinned look.
TlxSkinPopupWindow::TlxSkinPopupWindow(TlxSkinMenu* AParentMenu, TlxDataSkinPopupWindow* APW)
    : TCustomControl(AParentMenu), ParentMenu(AParentMenu) {
    FVisible = false;
    if (APW && AParentMenu->SkinData()) {
        TlxSkinData* sd = AParentMenu->SkinData();
        // A window picture past the picture list gives the built-in look.
        if (TBitmap* picture = sd->ActivePicture(APW->WindowPictureIndex); picture && !picture->Empty()) {
            PW = APW;
            SD = sd;
            WindowPicture = picture;
            MaskPicture = sd->ActivePicture(APW->MaskPictureIndex);
        }
    }
    // All three timers start disabled: the mouse timer polls every 50 ms, morphing steps every 20
    // ms and fading every 10 ms.
    MouseTimer = new TTimer(this);
    MouseTimer->SetEnabled(false);
    MouseTimer->SetInterval(50);
    MouseTimer->OnTimer = [this](TObject*) { MouseTimerTick(); };
    MorphTimer = new TTimer(this);
    MorphTimer->SetEnabled(false);
    MorphTimer->SetInterval(20);
    MorphTimer->OnTimer = [this](TObject*) { MorphTimerTick(); };
    FFadeTimer = new TTimer(this);
    FFadeTimer->SetEnabled(false);
    FFadeTimer->SetInterval(10);
    FFadeTimer->OnTimer = [this](TObject*) { FadeStep(); };
}

// The engine forgets a window's rows before it frees the window (CloseFrom);
// a window whose free was deferred may outlive the engine, so it never
// reaches back to it here.
TlxSkinPopupWindow::~TlxSkinPopupWindow() = default;

int TlxSkinPopupWindow::IndexOfItem(const TlxSkinMenuItem* Row) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (FItems[i].get() == Row) return i;
    return -1;
}

// A borderless popup: WS_EX_TOOLWINDOW keeps it off the taskbar, WS_EX_NOACTIVATE leaves focus
// where it was, and CS_SAVEBITS lets the system restore what it covered.
void TlxSkinPopupWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.ClassStyle |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

// ---- rows and size

int TlxSkinPopupWindow::RowHeight(const TlxSkinMenuItem* Row) const {
    return Row->Height();
}

// Caption, two spaces and shortcut text are measured together in ItemFont on a scratch bitmap,
// plus 2 pixels; CreateItems sets ItemFont before sizing.
int TlxSkinPopupWindow::TextWidth(TMenuItem* Item) {
    std::string text = Item->Caption();
    if (Item->ShortCut() != 0) text += "  " + ShortCutToText(Item->ShortCut());
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.Canvas();
    c->Font()->Assign(ItemFont);
    TRect r{0, 0, 0, 0};
    DrawWideText(c, text, r, DT_CALCRECT);
    return RectWidth(r) + 2;
}

// A negative From counts as 0. Hidden children get no row, so row indices need not match child
// indices.
void TlxSkinPopupWindow::AddItems(TMenuItem* AItem, int From) {
    if (!AItem) return;
    TMenu* menu = AItem->GetParentMenu();
    if (menu && menu->AutoLineReduction() == maAutomatic) AItem->RethinkLines();
    for (int i = std::max(From, 0); i < AItem->Count(); ++i) {
        TMenuItem* child = AItem->Items(i);
        if (!child->Visible()) continue;
        FItems.push_back(std::make_unique<TlxSkinMenuItem>(this, child, DSMI));
    }
}

// Takes the first menu-item object in the skin's object list as the look of every row. The steps
// run in order because each reads the last: SetWindowSize sets the size CalcFrameGeometry
// stretches to, and CalcItemRects fills the NewItemsRect that results.
void TlxSkinPopupWindow::CreateItems(TMenuItem* AItem, TMenuItem* AItem2, int StartIndex, bool Two) {
    DSMI = nullptr;
    if (SD && !SD->Empty) {
        for (auto& object : SD->ObjectList)
            if (auto* mi = dynamic_cast<TlxDataSkinMenuItem*>(object.get())) {
                DSMI = mi;
                break;
            }
    }
    SetMenuItemFont(ItemFont, PW ? DSMI : nullptr, ParentMenu);
    TMenu* menu = AItem->GetParentMenu();
    ImgL = menu ? menu->Images() : nullptr;
    FItems.clear();
    AddItems(AItem, StartIndex);
    // The second item's children continue the count: StartIndex 7 with five children in the first
    // gives 2 for the second; StartIndex 3 gives -2, taken as 0.
    if (Two) AddItems(AItem2, StartIndex - AItem->Count());
    SetWindowSize(Two);
    CalcFrameGeometry();
    CalcItemRects();
    // Transparent unlit rows need the frame image under them, so the whole window, client area
    // included, is pre-rendered; otherwise the buffer is emptied so the rows skip it.
    if (PW && DSMI && DSMI->InActiveTransparent)
        CreateWindowImage(FPaintBuffer, true);
    else
        FPaintBuffer.SetSize(0, 0);
}

// Width is the widest text plus the glyph column, 19 pixels, and the frame and text margins.
// Height is the rows plus the frame, or a fixed slice with markers, and never exceeds the work
// area. The scroll slice resets to the first row.
void TlxSkinPopupWindow::SetWindowSize(bool Two) {
    VisibleStartIndex = 0;
    VisibleCount = ItemCount();
    Scroll = Scroll2 = false;
    GlyphWidth = ImgL ? ImgL->Width() + 5 : 19;
    int widest = 0;
    int rows = 0;
    for (auto& row : FItems) {
        widest = std::max(widest, TextWidth(row->MenuItem));
        rows += RowHeight(row.get());
    }
    int w = widest + GlyphWidth + 19;
    int frame;
    if (PW) {
        w += WindowPicture->Width() - RectWidth(PW->ItemsRect);
        w += DSMI ? DSMI->TextRct.Left + (RectWidth(DSMI->SkinRect) - DSMI->TextRct.Right) : 10;
        frame = WindowPicture->Height() - RectHeight(PW->ItemsRect);
    } else {
        w += 10;
        frame = Two ? 6 : 4;
    }
    int h;
    const int limit = ParentMenu->MaxMenuItemsInWindow;
    // More rows than MaxMenuItemsInWindow give a fixed slice: a limit of 8, a row height of 20 and
    // a frame of 4 give 8 * 20 + 4 + 20 = 184, and Scroll2 records that the slice came from the
    // limit.
    if (limit > 0 && limit < ItemCount()) {
        const int rowHeight = DSMI ? RectHeight(DSMI->SkinRect) : ParentMenu->DefaultMenuItemHeight();
        h = rowHeight * limit + frame + 2 * MarkerHeight;
        Scroll = Scroll2 = true;
    } else {
        h = rows + frame;
    }
    const TRect& wa = ParentMenu->WorkArea();
    // Too tall for the work area: clamped and scrolled, with Scroll2 left as set above.
    // GetPopupPos reads Scroll without Scroll2 as a screen-filling window.
    if (h > RectHeight(wa)) {
        h = RectHeight(wa);
        Scroll = true;
    }
    SetBounds(FLeft, FTop, w, h);
}

// Corners and the items rect keep their distances to the picture's nearest edges: left and top
// offsets stay, while right and bottom ones are measured from the far edges. A picture 100 wide
// with RTPoint.X 90 puts NewRTPoint.X at 240 in a window 250 wide.
void TlxSkinPopupWindow::CalcFrameGeometry() {
    const int w = Width(), h = Height();
    if (!PW) {
        NewItemsRect = {2, 2, w - 2, h - 2};
        return;
    }
    const int pwd = WindowPicture->Width(), pht = WindowPicture->Height();
    NewLTPoint = PW->LTPoint;
    NewRTPoint = {w - (pwd - PW->RTPoint.X), PW->RTPoint.Y};
    NewLBPoint = {PW->LBPoint.X, h - (pht - PW->LBPoint.Y)};
    NewRBPoint = {w - (pwd - PW->RBPoint.X), h - (pht - PW->RBPoint.Y)};
    NewItemsRect = {PW->ItemsRect.Left, PW->ItemsRect.Top, w - (pwd - PW->ItemsRect.Right),
                    h - (pht - PW->ItemsRect.Bottom)};
}

// Stacks rows down from VisibleStartIndex, below the top marker when scrolling, and stops at the
// first row whose bottom passes the limit; that row gets a rect but is neither shown nor counted.
// When scrolling, every row outside the slice is then hidden.
void TlxSkinPopupWindow::CalcItemRects() {
    int y = NewItemsRect.Top + (Scroll ? MarkerHeight : 0);
    const int bottom = NewItemsRect.Bottom - (Scroll ? MarkerHeight : 0);
    VisibleCount = 0;
    for (int i = VisibleStartIndex; i < ItemCount(); ++i) {
        TlxSkinMenuItem* row = FItems[i].get();
        const int h = RowHeight(row);
        row->ObjectRect = {NewItemsRect.Left, y, NewItemsRect.Right, y + h};
        y += h;
        if (y > bottom) break;
        row->FVisible = true;
        ++VisibleCount;
    }
    if (!Scroll) return;
    for (int i = 0; i < ItemCount(); ++i)
        if (i < VisibleStartIndex || i >= VisibleStartIndex + VisibleCount) FItems[i]->FVisible = false;
}

// ---- placement and showing

void TlxSkinPopupWindow::GetPopupPos(const TRect& R, bool PopupUp, bool PopupByItem) {
    // Only works out ShowX and ShowY; ShowAt moves the window. A window scrolled to fit the screen
    // goes to the work area's top, beside R.
    const TRect& wa = ParentMenu->WorkArea();
    const int w = Width(), h = Height();
    const int mid = wa.Top + RectHeight(wa) / 2;
    bool beside = false;
    int y;
    if (Scroll && !Scroll2) {
        y = wa.Top;
        beside = true;
    } else if (PopupByItem) {
        // A submenu lines its first row up with R.Top, hence the items rect's top offset. When
        // that runs off the bottom, it sits on the bottom edge if R is in the upper half, or else
        // lines up with R.Bottom. R.Top 500, R.Bottom 520, h 300, items top 3 and a work area of 0
        // to 768 give 797 > 768 in the lower half, so y = max(223, 0).
        if (R.Top + h - NewItemsRect.Top <= wa.Bottom)
            y = R.Top - NewItemsRect.Top;
        else if (R.Top < mid)
            y = wa.Bottom - h;
        else
            y = std::max(R.Bottom - h + NewItemsRect.Top, wa.Top);
    } else if (PopupUp) {
        // Upward: above R if it fits; else below R when R is in the upper half; otherwise pinned
        // to an edge and moved beside R.
        if (R.Top - h >= wa.Top)
            y = R.Top - h;
        else if (R.Top < mid) {
            if (R.Bottom + h <= wa.Bottom)
                y = R.Bottom;
            else {
                y = wa.Bottom - h;
                beside = true;
            }
        } else {
            y = wa.Top;
            beside = true;
        }
    } else {
        // Downward: below R if it fits; else pinned to the bottom when R is in the upper half,
        // above R in the lower half, or pinned to the top. Pinned windows move beside R.
        if (R.Bottom + h <= wa.Bottom)
            y = R.Bottom;
        else if (R.Top < mid) {
            y = wa.Bottom - h;
            beside = true;
        } else if (R.Top - h >= wa.Top)
            y = R.Top - h;
        else {
            y = wa.Top;
            beside = true;
        }
    }
    int x;
    // Beside R: to its right with a one-pixel gap when that fits, else to its left. Otherwise the
    // left edges align, pushed inside the work area.
    if (PopupByItem || (Scroll && !Scroll2) || beside) {
        x = R.Right + 1 + w <= wa.Right ? R.Right + 1 : R.Left - w - 1;
    } else {
        x = R.Left;
        if (x + w > wa.Right)
            x = wa.Right - w;
        else if (x < wa.Left)
            x = wa.Left;
    }
    ShowX = x;
    ShowY = y;
}

void TlxSkinPopupWindow::Show(const TRect& R, TMenuItem* AItem, int StartIndex, bool PopupUp,
                              bool PopupByItem) {
    CreateItems(AItem, nullptr, StartIndex, false);
    GetPopupPos(R, PopupUp, PopupByItem);
    ShowAt(ParentMenu->AlphaBlend);
}

// Two items' children in one window, placed like a menu dropped from R, never beside a row.
void TlxSkinPopupWindow::Show2(const TRect& R, TMenuItem* AItem, TMenuItem* AItem2, int StartIndex,
                               bool PopupUp) {
    CreateItems(AItem, AItem2, StartIndex, true);
    GetPopupPos(R, PopupUp, false);
    ShowAt(ParentMenu->AlphaBlend);
}

// Moves to the chosen place and sets the mask region when both mask and skin exist. It then makes
// the window layered when asked and supported, and shows it without activation.
void TlxSkinPopupWindow::ShowAt(bool Layered) {
    TKeepAlive alive(this);
    SetBounds(ShowX, ShowY, Width(), Height());
    HandleNeeded();
    HWND h = Handle();
    if (MaskPicture && PW) {
        HRGN rgn = nullptr;
        CreateSkinRgn(rgn, PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, PW->ItemsRect, NewLTPoint,
                      NewRTPoint, NewLBPoint, NewRBPoint, NewItemsRect, MaskPicture, Width(), Height());
        SetWindowRgn(h, rgn, true);
    }
    // Only while ParentMenu->First() holds does the window fade in; other windows take the final
    // alpha at once.
    const bool fade = Layered && ParentMenu->AlphaBlendAnimation && ParentMenu->First();
    if (Layered && LayeredWindowsSupported()) {
        SetWindowLongPtr(h, GWL_EXSTYLE, GetWindowLongPtr(h, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(h, 0, fade ? 0 : ParentMenu->AlphaBlendValue, LWA_ALPHA);
    }
    // SWP_NOSIZE keeps the size SetBounds gave; HWND_TOPMOST keeps the window above the others.
    SetWindowPos(h, HWND_TOPMOST, ShowX, ShowY, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    FVisible = true;
    if (fade && LayeredWindowsSupported()) {
        // The fade runs on a timer: the loop goes on serving input meanwhile.
        FFadeAlpha = 0;
        FFadeTarget = ParentMenu->AlphaBlendValue;
        FFadeTimer->SetEnabled(true);
    }
    // The pointer lights a row once it moves, not where it happens to rest
    // when the window comes (under the rows of a menu opened by keys).
    TPoint rest;
    if (GetCursorPos(rest)) {
        OMX = rest.X;
        OMY = rest.Y;
    }
    MouseTimer->SetEnabled(true);
    // The first row is lit even when disabled, as the platform's menus do:
    // Enter then does nothing there, rather than run whichever enabled row
    // comes first, however far down.
    ActiveItem = -1;
    for (int i = 0; i < ItemCount(); ++i) {
        TlxSkinMenuItem* row = FItems[i].get();
        if (!row->Lightable()) continue;
        // WaitCommand marks a row lit by the window rather than by the pointer. TrackPoint clears
        // it on the first move over that row, and opens it then if it is a submenu row.
        row->WaitCommand = true;
        ActiveItem = i;
        row->MouseEnter(true);
        break;
    }
}

// Each tick adds a fifteenth of the target, at least 1, capped at the target: a target of 200
// steps by 13 and arrives in 16 ticks. A target of -1 means no fade and stops the timer, as does a
// missing handle.
void TlxSkinPopupWindow::FadeStep() {
    if (FFadeTarget < 0 || !HandleAllocated()) {
        FFadeTimer->SetEnabled(false);
        return;
    }
    FFadeAlpha = std::min(FFadeAlpha + std::max(FFadeTarget / 15, 1), FFadeTarget);
    SetLayeredWindowAttributes(Handle(), 0, static_cast<Byte>(FFadeAlpha), LWA_ALPHA);
    if (FFadeAlpha >= FFadeTarget) {
        FFadeTarget = -1;
        FFadeTimer->SetEnabled(false);
    }
}

// Stops every timer, lands an unfinished fade on its final alpha, and hides the window without
// destroying it or its rows.
void TlxSkinPopupWindow::HideWindow() {
    MouseTimer->SetEnabled(false);
    MorphTimer->SetEnabled(false);
    if (FFadeTarget >= 0 && HandleAllocated())
        SetLayeredWindowAttributes(Handle(), 0, static_cast<Byte>(FFadeTarget), LWA_ALPHA);
    FFadeTarget = -1;
    FFadeTimer->SetEnabled(false);
    if (HandleAllocated()) {
        KillTimer(Handle(), ScrollTimerId);
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    FVisible = false;
}

// ---- painting

void TlxSkinPopupWindow::CreateWindowImage(TBitmap& B, bool DrawClient) {
    // Skinned: the window picture is stretched to the new geometry, with the items area drawn only
    // when DrawClient is set. Built-in: a button-face glyph column, a window-coloured rest and a
    // two-pixel border.
    const int w = Width(), h = Height();
    B.SetSize(w, h);
    if (PW) {
        const TRect whole{0, 0, WindowPicture->Width(), WindowPicture->Height()};
        CreateSkinWindowImage(PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, PW->ItemsRect, NewLTPoint,
                              NewRTPoint, NewLBPoint, NewRBPoint, NewItemsRect, &B, WindowPicture, whole, w,
                              h, DrawClient, PW->LeftStretch, PW->TopStretch, PW->RightStretch,
                              PW->BottomStretch, PW->StretchEffect, PW->StretchType);
        return;
    }
    TCanvas* c = B.Canvas();
    // Rows start at x = 2, so the column ends at 2 plus DefaultDraw's g: 21 for g 19, or
    // GlyphWidth + 2 with an image list.
    const int column = ImgL ? GlyphWidth + 2 : 21;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, column, h});
    c->Brush()->SetColor(clWindow);
    c->FillRect({column, 0, w, h});
    c->Brush()->SetColor(clBtnShadow);
    c->FrameRect({0, 0, w, h});
    c->Brush()->SetColor(clWindow);
    c->FrameRect({1, 1, w - 1, h - 1});
}

// Fills R with the unlit row look, for the scroll markers and the gap under the last row; in the
// built-in look the frame image already covers it. The object is looked up by "menuitem", then by
// "MENUITEM".
void TlxSkinPopupWindow::DrawMenuItemBG(TCanvas* C, const TRect& R) {
    if (!PW || !SD || IsNullRect(R)) return;
    int index = SD->GetIndex("menuitem");
    if (index < 0) index = SD->GetIndex("MENUITEM");
    if (index < 0) return;
    auto* object = dynamic_cast<TlxDataSkinMenuItem*>(SD->ObjectList[index].get());
    if (!object) return;
    // Transparent rows show the pre-rendered window image at the same place.
    if (DSMI && DSMI->InActiveTransparent && !FPaintBuffer.Empty()) {
        C->CopyRect(R, *FPaintBuffer.Canvas(), R);
        return;
    }
    TBitmap* picture = SD->ActivePicture(object->ActivePictureIndex);
    if (!picture) return;
    TBitmap band;
    CreateHSkinImage(object->ItemLO, object->ItemRO, &band, picture, object->SkinRect, RectWidth(R),
                     object->InActiveStretchEffect);
    if (!band.Empty()) C->StretchDraw(R, &band);
}

TRect TlxSkinPopupWindow::TopMarkerRect() const {
    if (PW) return {NewItemsRect.Left, NewItemsRect.Top, NewItemsRect.Right, NewItemsRect.Top + MarkerHeight};
    return {3, 3, Width() - 3, 13};
}

TRect TlxSkinPopupWindow::BottomMarkerRect() const {
    if (PW)
        return {NewItemsRect.Left, NewItemsRect.Bottom - MarkerHeight, NewItemsRect.Right,
                NewItemsRect.Bottom};
    return {3, Height() - 10, Width() - 3, Height() - 3};
}

// ScrollCode 1 means scrolling up, 2 down and 0 none; the marker in use takes the lit colour.
void TlxSkinPopupWindow::DrawScrollMarkers(TCanvas* C) {
    const TRect top = TopMarkerRect(), bottom = BottomMarkerRect();
    auto colour = [&](int Code) -> TColor {
        if (PW)
            return static_cast<TColor>(ScrollCode == Code ? PW->ScrollMarkerActiveColor
                                                          : PW->ScrollMarkerColor);
        return ScrollCode == Code ? clBtnText : clBtnShadow;
    };
    DrawMenuItemBG(C, top);
    DrawMenuItemBG(C, bottom);
    DrawArrowImage(C, top, colour(1), 3);
    DrawArrowImage(C, bottom, colour(2), 4);
}

// Frame, visible rows and markers go into one bitmap that is copied in one step. The row that
// overflowed the slice is not drawn, so the gap up to the bottom marker gets the row background.
void TlxSkinPopupWindow::PaintMenu(TCanvas* Target) {
    TBitmap b;
    CreateWindowImage(b, Scroll);
    int lastBottom = -1;
    for (int i = VisibleStartIndex; i < VisibleStartIndex + VisibleCount && i < ItemCount(); ++i) {
        FItems[i]->Draw(b.Canvas());
        lastBottom = FItems[i]->ObjectRect.Bottom;
    }
    if (Scroll) {
        DrawScrollMarkers(b.Canvas());
        const int limit = NewItemsRect.Bottom - MarkerHeight;
        if (lastBottom >= 0 && lastBottom < limit)
            DrawMenuItemBG(b.Canvas(), {NewItemsRect.Left, lastBottom, NewItemsRect.Right, limit});
    }
    Target->Draw(0, 0, &b);
}

void TlxSkinPopupWindow::Paint() {
    PaintMenu(Canvas());
}

// Draws one row straight onto the window outside Paint; hidden windows and hidden rows are
// skipped.
void TlxSkinPopupWindow::DrawItemNow(TlxSkinMenuItem* Row) {
    if (!HandleAllocated() || !FVisible || !Row->FVisible) return;
    // A context of its own, given back at once: giving it back is what puts
    // the row on the screen.
    const HWND wnd = Handle();
    HDC dc = GetDC(wnd);
    if (!dc) return;
    {
        // The canvas ends before ReleaseDC, so it never holds a released context.
        TCanvas canvas(dc);
        Row->Draw(&canvas);
    }
    ReleaseDC(wnd, dc);
}

// ---- messages and the mouse

void TlxSkinPopupWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_ERASEBKGND:
        // Paint draws the whole window.
        Message.Result = 1;
        return;
    // Each scroll-timer tick moves one row in the ScrollCode direction and stops at the end.
    case WM_TIMER:
        TCustomControl::WndProc(Message);
        if (Message.WParam != ScrollTimerId) return;
        if (ScrollCode == 1) {
            if (VisibleStartIndex > 0)
                ScrollUp(false);
            else
                StopScroll();
        } else if (ScrollCode == 2) {
            if (VisibleStartIndex + VisibleCount < ItemCount())
                ScrollDown(false);
            else
                StopScroll();
        }
        return;
    }
    TCustomControl::WndProc(Message);
}

// Acts only when the pointer has moved since the last tick. Over this window it tracks in client
// coordinates; elsewhere the lit marker is cleared.
void TlxSkinPopupWindow::MouseTimerTick() {
    TPoint p;
    if (!GetCursorPos(p) || (p.X == OMX && p.Y == OMY)) return;
    OMX = p.X;
    OMY = p.Y;
    TKeepAlive alive(this);
    if (HandleAllocated() && WindowFromPoint(p) == Handle()) {
        TPoint c = ScreenToClient(p);
        TrackPoint(c.X, c.Y);
    } else if (Scroll && ScrollCode != 0) {
        ScrollCode = 0;
        Invalidate();
    }
}

// A marker starts scrolling only when there are rows in its direction, and moving off both markers
// stops it. With no row under the point, ActiveItem keeps its value, so a lit row stays lit over
// the frame or markers.
void TlxSkinPopupWindow::TrackPoint(int X, int Y) {
    TKeepAlive alive(this);
    const TPoint p{X, Y};
    if (Scroll) {
        const bool inTop = PtInRect(TopMarkerRect(), p), inBottom = PtInRect(BottomMarkerRect(), p);
        if (inTop && ScrollCode == 0 && VisibleStartIndex > 0) {
            ScrollCode = 1;
            Invalidate();
            StartScroll();
        } else if (inBottom && ScrollCode == 0 && VisibleStartIndex + VisibleCount < ItemCount()) {
            ScrollCode = 2;
            Invalidate();
            StartScroll();
        } else if (!inTop && !inBottom && ScrollCode != 0) {
            StopScroll();
        }
    }
    if (FItems.empty()) return;
    OldActiveItem = ActiveItem;
    for (int i = 0; i < ItemCount(); ++i)
        if (FItems[i]->FVisible && PtInRect(FItems[i]->ObjectRect, p)) {
            ActiveItem = i;
            break;
        }
    if (ActiveItem >= ItemCount()) ActiveItem = -1;
    if (ActiveItem != -1 && ActiveItem == OldActiveItem) {
        TlxSkinMenuItem* row = FItems[ActiveItem].get();
        if (row->WaitCommand) {
            row->WaitCommand = false;
            if (row->HasChildren() && row->Selectable()) row->MouseEnter(false);
        }
        return;
    }
    // A disabled row is left too when it was lit on opening.
    if (OldActiveItem >= 0 && OldActiveItem < ItemCount() &&
        (FItems[OldActiveItem]->Selectable() || FItems[OldActiveItem]->Active))
        FItems[OldActiveItem]->MouseLeave();
    // MouseLeave may close windows; if this one is to be freed, stop here.
    if (FreePending()) return;
    if (ActiveItem >= 0 && FItems[ActiveItem]->Selectable()) FItems[ActiveItem]->MouseEnter(false);
}

// Commands run on release. The row under the release point, found again by TrackPoint, is pressed
// only for the left button and only when it is no separator.
void TlxSkinPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FreePending()) return;
    TrackPoint(X, Y);
    if (FreePending() || Button != TMouseButton::mbLeft || ActiveItem < 0) return;
    TlxSkinMenuItem* row = FItems[ActiveItem].get();
    if (row->FVisible && PtInRect(row->ObjectRect, {X, Y}) && !row->IsSeparator()) row->MouseDown();
}

void TlxSkinPopupWindow::MorphTimerTick() {
    bool changed = false;
    // Every row steps, since EffectStep runs before the || test; the timer stops on the first tick
    // in which no row changed.
    for (auto& row : FItems)
        changed = row->EffectStep() || changed;
    if (!changed) MorphTimer->SetEnabled(false);
}

// ---- the keyboard

void TlxSkinPopupWindow::SetActiveByKeyboard(int Index) {
    // Enters the new row before leaving the old one; the same index or a negative one does
    // nothing.
    if (Index == ActiveItem || Index < 0) return;
    const int old = ActiveItem;
    ActiveItem = Index;
    FItems[Index]->MouseEnter(true);
    if (FreePending()) return;
    if (old >= 0 && old < ItemCount()) FItems[old]->MouseLeave();
}

// From no row or from the last row, the search starts at 0. It runs only to the end without
// wrapping again, so with no selectable row after the active one nothing changes.
void TlxSkinPopupWindow::SelectNextItem() {
    const int count = ItemCount();
    if (count == 0) return;
    // At the slice's last row, scrolls one row before moving on.
    if (Scroll && ScrollCode == 0 && ActiveItem == VisibleStartIndex + VisibleCount - 1) ScrollDown(true);
    const int start = ActiveItem == -1 || ActiveItem == count - 1 ? 0 : ActiveItem + 1;
    for (int i = start; i < count; ++i) {
        if (!FItems[i]->Selectable()) continue;
        // Bring the row into view, cycling round the end.
        for (int guard = 0;
             Scroll && guard <= count && (i < VisibleStartIndex || i >= VisibleStartIndex + VisibleCount);
             ++guard)
            ScrollDown(true);
        SetActiveByKeyboard(i);
        return;
    }
}

void TlxSkinPopupWindow::SelectPrevItem() {
    const int count = ItemCount();
    if (count == 0) return;
    if (Scroll && ScrollCode == 0 && ActiveItem == VisibleStartIndex) ScrollUp(true);
    // From no row or from the first row, the search starts at the last row and runs back only to
    // 0.
    const int start = ActiveItem <= 0 ? count - 1 : ActiveItem - 1;
    for (int i = start; i >= 0; --i) {
        if (!FItems[i]->Selectable()) continue;
        for (int guard = 0;
             Scroll && guard <= count && (i < VisibleStartIndex || i >= VisibleStartIndex + VisibleCount);
             ++guard)
            ScrollUp(true);
        SetActiveByKeyboard(i);
        return;
    }
}

// A letter or digit first presses the first enabled, non-separator row whose caption has it as
// accelerator, lighting the row beforehand so it shows pressed. Other keys act on the active row.
void TlxSkinPopupWindow::PopupKeyDown(int CharCode) {
    if (!FVisible) return;
    TKeepAlive alive(this);
    TKeepAlive menuAlive(ParentMenu);
    if (IsAccelKey(CharCode)) {
        for (int i = 0; i < ItemCount(); ++i) {
            TlxSkinMenuItem* row = FItems[i].get();
            if (!row->MenuItem->Enabled() || row->IsSeparator() ||
                !IsAccel(static_cast<char32_t>(CharCode), row->MenuItem->Caption()))
                continue;
            const int old = ActiveItem;
            row->MouseEnter(false);
            if (FreePending()) return;
            ActiveItem = i;
            if (old >= 0 && old != i && old < ItemCount()) FItems[old]->MouseLeave();
            if (FreePending()) return;
            row->MouseDown();
            return;
        }
    }
    TlxSkinMenuItem* active =
        ActiveItem >= 0 && ActiveItem < ItemCount() ? FItems[ActiveItem].get() : nullptr;
    switch (CharCode) {
    case VK_RETURN:
        if (active) active->MouseDown();
        return;
    case VK_ESCAPE:
    // With a window below this one, that window's active row is unpressed and redrawn at once, and
    // the top window closes. Left on the only window does nothing; Escape closes them all.
    case VK_LEFT:
        if (ParentMenu->WindowCount() >= 2) {
            TlxSkinPopupWindow* before = ParentMenu->Windows(ParentMenu->WindowCount() - 2);
            if (before->ActiveItem >= 0 && before->ActiveItem < before->ItemCount()) {
                TlxSkinMenuItem* row = before->Items(before->ActiveItem);
                row->Down = false;
                before->DrawItemNow(row);
            }
            ParentMenu->CloseFrom(ParentMenu->WindowCount() - 1);
        } else if (CharCode == VK_ESCAPE) {
            ParentMenu->CloseFrom(0);
        }
        return;
    case VK_RIGHT:
        if (active && active->HasChildren()) active->MouseDown();
        return;
    case VK_DOWN:
        SelectNextItem();
        return;
    case VK_UP:
        SelectPrevItem();
        return;
    }
}

// Closes every window above this one, then unpresses its rows: an animated row without inactive
// animation goes back to frame 0 and is drawn now, and the others redraw as usual.
void TlxSkinPopupWindow::CloseChildWindows() {
    const int index = ParentMenu->IndexOfWindow(this);
    if (index >= 0) ParentMenu->CloseFrom(index + 1);
    for (auto& row : FItems) {
        if (!row->Down) continue;
        row->Down = false;
        if (row->EnableAnimation() && row->MI && !row->MI->InActiveAnimation) {
            row->CurrentFrame = 0;
            DrawItemNow(row.get());
        } else {
            row->ReDraw();
        }
    }
}

// ---- scrolling

void TlxSkinPopupWindow::StartScroll() {
    // Submenus close first, since the rows are about to move; the window timer then fires every
    // 100 ms.
    const int index = ParentMenu->IndexOfWindow(this);
    if (index >= 0) ParentMenu->CloseFrom(index + 1);
    if (HandleAllocated()) SetTimer(Handle(), ScrollTimerId, 100);
}

void TlxSkinPopupWindow::StopScroll() {
    ScrollCode = 0;
    Invalidate();
    if (HandleAllocated()) KillTimer(Handle(), ScrollTimerId);
}

// Cycle wraps from the top to the last slice; without it nothing moves at the top, though the
// rects are still recalculated.
void TlxSkinPopupWindow::ScrollUp(bool Cycle) {
    if (VisibleStartIndex > 0)
        --VisibleStartIndex;
    else if (Cycle)
        VisibleStartIndex = GetLastStartIndex();
    CalcItemRects();
    Invalidate();
}

void TlxSkinPopupWindow::ScrollDown(bool Cycle) {
    if (VisibleStartIndex + VisibleCount < ItemCount())
        ++VisibleStartIndex;
    else if (Cycle)
        VisibleStartIndex = 0;
    CalcItemRects();
    Invalidate();
}

// With items from 2 to 202 and 20-pixel rows, room starts at 192 against a top of 12. Nine rows
// leave exactly 12 and the tenth breaks, so 15 rows give 6.
int TlxSkinPopupWindow::GetLastStartIndex() const {
    // The rows that fit between the markers, counted from the end. The bound
    // is the rows' own top, so the last row always shows whole.
    int room = NewItemsRect.Bottom - MarkerHeight;
    const int top = NewItemsRect.Top + MarkerHeight;
    int counted = 0;
    for (int i = ItemCount() - 1; i >= 0; --i) {
        room -= FItems[i]->Height();
        if (room < top) break;
        ++counted;
    }
    return std::max(ItemCount() - counted, 0);
}
