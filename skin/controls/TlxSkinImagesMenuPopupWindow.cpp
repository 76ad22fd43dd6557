/*
 * Builds, places and drives the open grid of an images menu. Show calls CalcSize, which has
 * LayoutItems give every item its ItemRect and then sizes the window, stretching the skin's window
 * picture when there is one. Show then fits the window into a work area, shows it without
 * activation, and starts a timer fade if asked. It also hooks the application's keys and takes the
 * mouse capture. Mouse handlers, ProcessKey and the Move methods keep MouseInItem as the hovered
 * or keyboard cell. A choice goes through SetItemIndex and then Hide(true), and Hide runs Dismiss
 * before CloseUp; FClosing stops a second close.
 */
#include "skin/controls/TlxSkinImagesMenuPopupWindow.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"
#include "skin/controls/MenuCloseMessages.h"
#include "skin/controls/TlxSkinHint.h"
#include "skin/controls/TlxSkinImagesMenu.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinMonitors.h"
#include "skin/engine/SkinRegions.h"

#include <algorithm>

namespace {

// Alpha added on each timer tick; a fade to 255 takes 26 ticks (0, 10, … 250, then capped at 255).
constexpr int FadeStepAlpha = 10;
constexpr uint32_t FadeMs = 6; // "more than 5 ms" between steps

// What closes a skinned menu closes the grid, but a left press: the grid
// holds the mouse, so the press comes to it and its own handling closes it
// for a press outside. The menu keys (Alt, F10) close it too.
bool ClosesGrid(uint32_t Msg) {
    if (Msg == WM_SYSKEYDOWN || Msg == WM_SYSCHAR) return true;
    return Msg != WM_LBUTTONDOWN && IsMenuCloseMessage(Msg);
}

// Edges included.
bool Holds(const TRect& R, int X, int Y) {
    return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}

} // namespace

TlxSkinImagesMenuPopupWindow::TlxSkinImagesMenuPopupWindow(TlxSkinImagesMenu* AImagesMenu)
    : TCustomControl(AImagesMenu), ImagesMenu(AImagesMenu) {
    // Hidden until Show sets FVisible.
    FVisible = false;
    // The window takes and gives back the capture itself.
    FControlStyle = {csOpaque};
    // The fade timer is created with the window as its owner and stays off until a fading Show
    // enables it.
    FFadeTimer = new TTimer(this);
    FFadeTimer->SetEnabled(false);
    FFadeTimer->SetInterval(FadeMs);
    FFadeTimer->OnTimer = [this](TObject*) { FadeStep(); };
}

TlxSkinImagesMenuPopupWindow::~TlxSkinImagesMenuPopupWindow() {
    UnHookAppMessage();
}

void TlxSkinImagesMenuPopupWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // A bare popup with no parent; WS_EX_NOACTIVATE and WS_EX_TOOLWINDOW let the form that opened
    // the menu keep the focus and show no taskbar button.
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.ClassStyle |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

// ---- size and layout

TBitmap* TlxSkinImagesMenuPopupWindow::WindowPicture() const {
    TlxSkinData* sd = ImagesMenu->SkinData();
    // No skin, an empty skin, no popup description or a picture index of -1 all mean the built-in
    // look.
    if (!sd || sd->Empty || !sd->PopupWindow || sd->PopupWindow->WindowPictureIndex == -1) return nullptr;
    // A window picture past the picture list gives the built-in look.
    TBitmap* picture = sd->ActivePicture(sd->PopupWindow->WindowPictureIndex);
    return picture && !picture->Empty() ? picture : nullptr;
}

TBitmap* TlxSkinImagesMenuPopupWindow::MaskPicture() const {
    // The mask index is read only after WindowPicture succeeded, so SkinData and its PopupWindow
    // exist here.
    return WindowPicture()
               ? ImagesMenu->SkinData()->ActivePicture(ImagesMenu->SkinData()->PopupWindow->MaskPictureIndex)
               : nullptr;
}

int TlxSkinImagesMenuPopupWindow::CellWidth() const {
    // Each cell is the image size plus a 10 px margin, e.g. 32×32 images give 42×42 cells.
    return ImagesMenu->Images()->Width() + 10;
}

int TlxSkinImagesMenuPopupWindow::CellHeight() const {
    return ImagesMenu->Images()->Height() + 10;
}

TPoint TlxSkinImagesMenuPopupWindow::GridOrigin() const {
    // The built-in look uses a 5 px border, matching the 10 px CalcSize adds to the grid.
    if (!WindowPicture()) return {5, 5};
    const TRect& r = ImagesMenu->SkinData()->PopupWindow->ItemsRect;
    return {r.Left, r.Top};
}

int TlxSkinImagesMenuPopupWindow::HeaderHeight() const {
    TlxSkinData* sd = ImagesMenu->SkinData();
    if (sd && !sd->Empty) {
        // A header takes the height of the skin's "label" control, never negative; without one it
        // is a cell high.
        const int index = sd->GetControlIndex("label");
        if (index >= 0)
            if (auto* label = dynamic_cast<TlxDataSkinLabelControl*>(sd->CtrlList[index].get()))
                return std::max(RectHeight(label->SkinRect), 0);
    }
    return CellHeight();
}

void TlxSkinImagesMenuPopupWindow::LayoutItems() {
    // Cells fill rows of ColumnsCount; headers and buttons take a full row, and rows are 1 px
    // apart. With 3 columns, 42 px cells and origin 5, cells start at x 5, 47 and 89; after the
    // third, x is 131 and 131+42 > 131, so the row wraps.
    const TPoint origin = GridOrigin();
    const int left = origin.X;
    const int cw = CellWidth(), ch = CellHeight();
    const int rowWidth = ImagesMenu->ColumnsCount() * cw;
    int x = left, y = origin.Y;
    auto closeRow = [&] {
        // Only a partly filled row is closed; after a full row has wrapped, x is already back at
        // left, so no empty row is added.
        if (x == left) return;
        y += ch + 1;
        x = left;
    };
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    for (int i = 0; i < items->Count(); ++i) {
        TlxImagesMenuItem* item = items->Items(i);
        if (item->Header()) {
            closeRow();
            const int h = HeaderHeight();
            item->ItemRect = {left, y, left + rowWidth, y + h};
            y += h + 1;
        } else if (item->Button()) {
            closeRow();
            item->ItemRect = {left, y, left + rowWidth, y + ch};
            y += ch + 1;
        } else {
            item->ItemRect = {x, y, x + cw, y + ch};
            x += cw;
            // Wraps when the next cell would pass the row's right edge.
            if (x + cw > left + rowWidth) {
                x = left;
                y += ch + 1;
            }
        }
    }
}

void TlxSkinImagesMenuPopupWindow::CalcSize() {
    LayoutItems();
    const TPoint origin = GridOrigin();
    const int rowWidth = ImagesMenu->ColumnsCount() * CellWidth();
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    // With no items, the grid is a zero-height strip at the origin.
    TRect q{origin.X, origin.Y, origin.X + rowWidth, origin.Y};
    if (items->Count() > 0) {
        const TRect& first = items->Items(0)->ItemRect;
        // The grid spans from the first item's top to the last item's bottom, as LayoutItems
        // places items in order, top to bottom.
        q = {first.Left, first.Top, first.Left + rowWidth, items->Items(items->Count() - 1)->ItemRect.Bottom};
    }
    int w, h;
    if (TBitmap* picture = WindowPicture()) {
        const TlxDataSkinPopupWindow& pw = *ImagesMenu->SkinData()->PopupWindow;
        const int pwd = picture->Width(), pht = picture->Height();
        // The picture grows or shrinks by the difference between the grid and the skin's
        // ItemsRect: a 200 px picture with a 150 px ItemsRect and a 126 px grid gives w = 176.
        w = pwd + RectWidth(q) - RectWidth(pw.ItemsRect);
        h = pht + RectHeight(q) - RectHeight(pw.ItemsRect);
        NewLTPoint = pw.LTPoint;
        // Points right or below keep their distance to the right and bottom edges: RTPoint.X 190
        // in the 200 px picture becomes 166 in the 176 px window.
        NewRTPoint = {w - (pwd - pw.RTPoint.X), pw.RTPoint.Y};
        NewLBPoint = {pw.LBPoint.X, h - (pht - pw.LBPoint.Y)};
        NewRBPoint = {w - (pwd - pw.RBPoint.X), h - (pht - pw.RBPoint.Y)};
        NewItemsRect = {pw.ItemsRect.Left, pw.ItemsRect.Top, w - (pwd - pw.ItemsRect.Right),
                        h - (pht - pw.ItemsRect.Bottom)};
    } else {
        w = RectWidth(q) + 10;
        h = RectHeight(q) + 10;
        NewItemsRect = {5, 5, w - 5, h - 5};
    }
    // A skin's geometry is untrusted: the window keeps a size.
    SetBounds(FLeft, FTop, std::max(w, 1), std::max(h, 1));
}

// ---- showing and closing

void TlxSkinImagesMenuPopupWindow::Show(const TRect& R) {
    TKeepAlive alive(this);
    CalcSize();
    // The work area of the monitor of the active form, else of the visible
    // main form, else of the menu's owner.
    TCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    if (!form && Application && Application->MainForm() && Application->MainForm()->Visible())
        form = Application->MainForm();
    if (!form) form = dynamic_cast<TCustomForm*>(ImagesMenu->Owner());
    const TRect wa = GetMonitorWorkArea(form && form->HandleAllocated() ? form->Handle() : nullptr, true);
    // A grid of a form description's making never outgrows the work area.
    const int w = std::min(Width(), std::max(RectWidth(wa), 1));
    const int h = std::min(Height(), std::max(RectHeight(wa), 1));
    // Below R first; if that passes the work area's bottom, above R. Then the window is shifted
    // left to fit the right edge and clamped to the left and top. E.g. bottom 1040, R.Bottom 1000
    // and h 200 give y = R.Top − 200.
    int x = R.Left, y = R.Bottom;
    if (y + h > wa.Bottom) y = R.Top - h;
    if (x + w > wa.Right) x = wa.Right - w;
    x = std::max(x, wa.Left);
    y = std::max(y, wa.Top);
    SetBounds(x, y, w, h);
    HandleNeeded();
    HWND wnd = Handle();
    // A window region is cut only when the skin has a mask. It maps the skin's corner points and
    // items rectangle onto the new ones from CalcSize.
    if (TBitmap* mask = MaskPicture()) {
        const TlxDataSkinPopupWindow& pw = *ImagesMenu->SkinData()->PopupWindow;
        HRGN rgn = nullptr;
        CreateSkinRgn(rgn, pw.LTPoint, pw.RTPoint, pw.LBPoint, pw.RBPoint, pw.ItemsRect, NewLTPoint,
                      NewRTPoint, NewLBPoint, NewRBPoint, NewItemsRect, mask, w, h);
        SetWindowRgn(wnd, rgn, true);
    }
    // A fade starts fully transparent; without a fade, the window shows at once at
    // AlphaBlendValue.
    const bool layered = ImagesMenu->AlphaBlend() && LayeredWindowsSupported();
    const bool fade = layered && ImagesMenu->AlphaBlendAnimation();
    if (layered) {
        SetWindowLongPtr(wnd, GWL_EXSTYLE, GetWindowLongPtr(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(wnd, 0, fade ? 0 : ImagesMenu->AlphaBlendValue(), LWA_ALPHA);
    }
    // Topmost and shown at the chosen place without activation; SWP_NOSIZE keeps the size from
    // SetBounds.
    SetWindowPos(wnd, HWND_TOPMOST, x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    FVisible = true;
    if (fade) {
        // On a timer: the loop serves input while the grid fades in.
        FFadeAlpha = 0;
        FFadeTarget = ImagesMenu->AlphaBlendValue();
        FFadeTimer->SetEnabled(true);
    }
    // With the capture, presses outside the grid also reach this window, where WndProc closes it.
    HookAppMessage();
    SetCapture(wnd);
}

void TlxSkinImagesMenuPopupWindow::FadeStep() {
    // A tick with no fade running or no handle just stops the timer.
    if (FFadeTarget < 0 || !HandleAllocated()) {
        EndFade();
        return;
    }
    FFadeAlpha = std::min(FFadeAlpha + FadeStepAlpha, FFadeTarget);
    SetLayeredWindowAttributes(Handle(), 0, static_cast<Byte>(FFadeAlpha), LWA_ALPHA);
    if (FFadeAlpha >= FFadeTarget) EndFade();
}

void TlxSkinImagesMenuPopupWindow::EndFade() {
    FFadeTimer->SetEnabled(false);
    // Ending early still sets the final alpha, so a fade cut short never leaves the window part
    // transparent; −1 then marks no fade.
    if (FFadeTarget >= 0 && HandleAllocated())
        SetLayeredWindowAttributes(Handle(), 0, static_cast<Byte>(FFadeTarget), LWA_ALPHA);
    FFadeTarget = -1;
}

void TlxSkinImagesMenuPopupWindow::Dismiss() {
    // Runs in this order: hint hidden, fade ended, window hidden, filter removed. The capture is
    // released only if this window still holds it.
    HideItemHint();
    EndFade();
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    FVisible = false;
    UnHookAppMessage();
    if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
}

void TlxSkinImagesMenuPopupWindow::Hide(bool AProcessEvents) {
    // FClosing is set first and never cleared, so calls made while closing return at once and a
    // window closes only once.
    if (FClosing) return;
    FClosing = true;
    TKeepAlive alive(this);
    // Dismiss runs before CloseUp, because nothing touches the window after CloseUp.
    Dismiss();
    ImagesMenu->CloseUp(AProcessEvents);
}

void TlxSkinImagesMenuPopupWindow::HookAppMessage() {
    // At most one filter is installed; a nonzero FAppHook marks it. UnHookAppMessage clears it and
    // may run again from the destructor.
    if (FAppHook || !Application) return;
    FAppHook = Application->AddMessageFilter([this](TMsg& M) { return AppMessage(M); });
}

void TlxSkinImagesMenuPopupWindow::UnHookAppMessage() {
    if (!FAppHook) return;
    if (Application) Application->RemoveMessageFilter(FAppHook);
    FAppHook = 0;
}

bool TlxSkinImagesMenuPopupWindow::AppMessage(TMsg& Msg) {
    TKeepAlive alive(this);
    // Every key press is taken from the application while the grid is open, even keys ProcessKey
    // ignores.
    if (Msg.message == WM_KEYDOWN) {
        ProcessKey(static_cast<int>(Msg.wParam));
        return true;
    }
    // Closed without a choice, then handled as usual.
    if (ClosesGrid(Msg.message)) Hide(false);
    return false;
}

// ---- the mouse

int TlxSkinImagesMenuPopupWindow::ItemAt(int X, int Y) const {
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    for (int i = 0; i < items->Count(); ++i)
        if (!items->Items(i)->Header() && Holds(items->Items(i)->ItemRect, X, Y)) return i;
    return -1;
}

void TlxSkinImagesMenuPopupWindow::HideItemHint() {
    if (ImagesMenu->ShowHints() && ImagesMenu->SkinHint()) ImagesMenu->SkinHint()->HideHint();
}

void TlxSkinImagesMenuPopupWindow::TestActive(int X, int Y) {
    MouseInItem = ItemAt(X, Y);
    TlxSkinHint* hint = ImagesMenu->SkinHint();
    // Off every cell, the hint is hidden on each move; a repaint and a new hint come only when the
    // hovered cell changes.
    if (MouseInItem < 0 && hint) hint->HideHint();
    if (MouseInItem == OldMouseInItem) return;
    OldMouseInItem = MouseInItem;
    Invalidate();
    if (!ImagesMenu->ShowHints() || MouseInItem < 0 || !hint) return;
    hint->HideHint();
    const std::string& text = ImagesMenu->ImagesItems()->Items(MouseInItem)->Hint();
    // A hint is shown only for an item with non-empty hint text.
    if (!text.empty()) hint->ActivateHint2(text);
}

void TlxSkinImagesMenuPopupWindow::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FClosing) TestActive(X, Y);
}

void TlxSkinImagesMenuPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (FreePending() || FClosing || Button != TMouseButton::mbLeft) return;
    HideItemHint();
    FDown = true;
    // Records whether the left press began on a cell.
    FItemDown = ItemAt(X, Y) >= 0;
    Invalidate();
}

void TlxSkinImagesMenuPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FreePending() || FClosing || Button != TMouseButton::mbLeft) return;
    const int item = ItemAt(X, Y);
    // A choice needs a press this window saw (FDown) and a release over a cell.
    if (FDown && item >= 0) {
        ImagesMenu->SetItemIndex(item);
        Hide(true);
        return;
    }
    // The release of the press that opened the grid, or one off the cells:
    // the grid stays open and keeps the mouse.
    FDown = FItemDown = false;
    Invalidate();
    if (HandleAllocated()) {
        ReleaseCapture();
        SetCapture(Handle());
    }
}

void TlxSkinImagesMenuPopupWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        // Clicks never activate the grid, matching WS_EX_NOACTIVATE.
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_ERASEBKGND:
        // Paint draws the whole window.
        Message.Result = 1;
        return;
    case CM_MOUSELEAVE:
        if (ImagesMenu->SkinHint()) ImagesMenu->SkinHint()->HideHint();
        // Leaving the window clears the hover; the message then goes on to the usual handling.
        MouseInItem = OldMouseInItem = -1;
        Invalidate();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TKeepAlive alive(this);
        TCustomControl::WndProc(Message);
        if (FreePending() || FClosing) return;
        // A press outside the grid closes it without a choice.
        TPoint p;
        // This runs after the base handling, which calls MouseDown. With the capture held, the
        // window under the cursor tells whether the press was outside.
        if (GetCursorPos(p) && HandleAllocated() && WindowFromPoint(p) != Handle()) Hide(false);
        return;
    }
    }
    TCustomControl::WndProc(Message);
}

// ---- keys

int TlxSkinImagesMenuPopupWindow::FirstChoosable() const {
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    const int n = items->Count();
    if (n == 0) return -1;
    // Skips a leading header, but only when another item follows; a lone header gives 0, and no
    // items give −1.
    return items->Items(0)->Header() && n >= 2 ? 1 : 0;
}

void TlxSkinImagesMenuPopupWindow::MoveLeft() {
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    const int n = items->Count();
    if (n == 0) return;
    // From no cell or the first choosable one, wraps to the last item. Otherwise it moves to the
    // nearest earlier non-header, or stays if there is none.
    if (MouseInItem < 0 || MouseInItem <= FirstChoosable()) {
        MouseInItem = n - 1;
        return;
    }
    for (int i = MouseInItem - 1; i >= 0; --i)
        if (!items->Items(i)->Header()) {
            MouseInItem = i;
            return;
        }
}

void TlxSkinImagesMenuPopupWindow::MoveRight() {
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    const int n = items->Count();
    if (n == 0) return;
    // From no cell or the last item, wraps to the first choosable one.
    if (MouseInItem < 0 || MouseInItem >= n - 1) {
        MouseInItem = FirstChoosable();
        return;
    }
    for (int i = MouseInItem + 1; i < n; ++i)
        if (!items->Items(i)->Header()) {
            MouseInItem = i;
            return;
        }
}

void TlxSkinImagesMenuPopupWindow::MoveUp() {
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    const int n = items->Count();
    if (n == 0) return;
    if (MouseInItem < 0 || MouseInItem >= n) {
        MouseInItem = n - 1;
        return;
    }
    // Moves to the nearest earlier item in a higher row that is a button or has the same left
    // edge. With 3 columns, the middle cell of row two moves to the middle cell of row one; with
    // no match it stays.
    const TRect from = items->Items(MouseInItem)->ItemRect;
    for (int i = MouseInItem - 1; i >= 0; --i) {
        TlxImagesMenuItem* item = items->Items(i);
        if (item->Header() || item->ItemRect.Top >= from.Top) continue;
        if (item->Button() || item->ItemRect.Left == from.Left) {
            MouseInItem = i;
            return;
        }
    }
}

void TlxSkinImagesMenuPopupWindow::MoveDown() {
    TlxImagesMenuItems* items = ImagesMenu->ImagesItems();
    const int n = items->Count();
    if (n == 0) return;
    if (MouseInItem < 0 || MouseInItem >= n) {
        MouseInItem = FirstChoosable();
        return;
    }
    const TRect from = items->Items(MouseInItem)->ItemRect;
    // Mirrors MoveUp: the nearest later item in a lower row that is a button or in the same
    // column.
    for (int i = MouseInItem + 1; i < n; ++i) {
        TlxImagesMenuItem* item = items->Items(i);
        if (item->Header() || item->ItemRect.Top <= from.Top) continue;
        if (item->Button() || item->ItemRect.Left == from.Left) {
            MouseInItem = i;
            return;
        }
    }
}

void TlxSkinImagesMenuPopupWindow::ProcessKey(int Key) {
    if (FClosing) return;
    switch (Key) {
    case VK_RETURN:
    case VK_SPACE:
        // Enter or Space closes with a choice; the hovered cell is chosen only if there is one.
        if (MouseInItem >= 0) ImagesMenu->SetItemIndex(MouseInItem);
        Hide(true);
        return;
    case VK_ESCAPE:
        Hide(false);
        return;
    case VK_LEFT:
        MoveLeft();
        break;
    case VK_RIGHT:
        MoveRight();
        break;
    case VK_UP:
        MoveUp();
        break;
    case VK_DOWN:
        MoveDown();
        break;
    default:
        return;
    }
    // Keeps OldMouseInItem in step with the keyboard cell, so TestActive counts only a mouse move
    // onto a different cell as a change. Keys without a case return with no repaint.
    OldMouseInItem = MouseInItem;
    Invalidate();
}
