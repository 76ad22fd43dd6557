/*
 * Implements a skinned combo box whose drop-down is a popup list it owns and whose edit style adds
 * an inner edit control. Window procedures of the popup's inner list and of the edit are hooked so
 * that clicks, keys, wheel and focus are decided here: a left press on the list captures the
 * mouse, moves track the pointer with a scroll timer, and the release commits or cancels through
 * CloseUp. SetItemIndex and CloseUp turn a choice into Text, OnClick and Change. CalcRects must
 * follow any size, style, skin or font change.
 */
#include "skin/controls/TlxSkinCustomComboBox.h"

#include "platform/base/Utf8.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"
#include "skin/controls/ComboKeyStep.h"
#include "skin/controls/PopupPlacement.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/DataSkinListControls.h"

#include <algorithm>

namespace {
// Timer id that scrolls the open list while the held pointer is above or below it; ListTimerMs is
// its step.
constexpr uintptr_t ListTimer = 1;
constexpr uint32_t ListTimerMs = 25;
// Keys typed less than 500 ms apart extend one type-ahead search in FindListItem.
constexpr uint64_t SearchWindowMs = 500;
// EditAutoComplete skips a completion within 200 ms of the last one.
constexpr uint64_t CompletionIntervalMs = 200;
} // namespace

TlxSkinCustomComboBox::TlxSkinCustomComboBox(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable};
    SetTabStop(true);
    TFont* f = Font();
    f->SetName("Arial");
    f->SetHeight(14);
    f->SetColor(clWindowText);
    f->SetStyle({});
    auto* list = new TlxPopupListBox(this);
    FListBox.Set(list);
    list->ListBox()->SetTabStop(false);
    list->OnListBoxMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        ListMouseMove(Sender, Shift, X, Y);
    };
    // The list's own window procedure is kept and called for every message ListWndProc does not
    // take itself.
    FListBoxWindowProc = list->ListBox()->WindowProc;
    list->ListBox()->WindowProc = [this](TMessage& Message) { ListWndProc(Message); };
    list->OnCheckButtonClick = [this](TObject*) { CloseUp(true); };
    // The size is set before CalcRects, which places the button and item areas from Width and
    // Height.
    SetBounds(Left(), Top(), 120, 20);
    CalcRects();
    SetSkinDataName("combobox");
}

TlxSkinCustomComboBox::~TlxSkinCustomComboBox() = default;

// Design time counts as loading, so SetItemIndex then fires neither OnClick nor Change.
bool TlxSkinCustomComboBox::Loading() const {
    const TComponentState s = ComponentState();
    return s.Contains(csLoading) || s.Contains(csDesigning);
}

void TlxSkinCustomComboBox::DoClick() {
    if (OnClick) OnClick(this);
}

// ---- the list's items and the popup's properties

TStrings* TlxSkinCustomComboBox::Items() const {
    return FListBox->Items();
}
void TlxSkinCustomComboBox::SetItems(const TStrings& Value) {
    FListBox->SetItems(Value);
}
int TlxSkinCustomComboBox::ItemIndex() const {
    return FListBox ? FListBox->ItemIndex() : -1;
}
TCustomImageList* TlxSkinCustomComboBox::Images() const {
    return FListBox->Images();
}
void TlxSkinCustomComboBox::SetImages(TCustomImageList* Value) {
    FListBox->SetImages(Value);
    Invalidate();
}
int TlxSkinCustomComboBox::ImageIndex() const {
    return FListBox->ImageIndex();
}
void TlxSkinCustomComboBox::SetImageIndex(int Value) {
    FListBox->SetImageIndex(Value);
    Invalidate();
}
TStrings* TlxSkinCustomComboBox::TabWidths() const {
    return FListBox->TabWidths();
}
void TlxSkinCustomComboBox::SetTabWidths(const TStrings& Value) {
    FListBox->SetTabWidths(Value);
    Invalidate();
}
bool TlxSkinCustomComboBox::HorizontalExtent() const {
    return FListBox->HorizontalExtent();
}
void TlxSkinCustomComboBox::SetHorizontalExtent(bool Value) {
    FListBox->SetHorizontalExtent(Value);
}
bool TlxSkinCustomComboBox::Sorted() const {
    return FListBox->Sorted();
}
void TlxSkinCustomComboBox::SetSorted(bool Value) {
    FListBox->SetSorted(Value);
}
const std::string& TlxSkinCustomComboBox::ListBoxCaption() const {
    return FListBox->Caption();
}
void TlxSkinCustomComboBox::SetListBoxCaption(const std::string& Value) {
    FListBox->SetCaption(Value);
}
bool TlxSkinCustomComboBox::ListBoxCaptionMode() const {
    return FListBox->CaptionMode();
}
void TlxSkinCustomComboBox::SetListBoxCaptionMode(bool Value) {
    FListBox->SetCaptionMode(Value);
}
TAlignment TlxSkinCustomComboBox::ListBoxCaptionAlignment() const {
    return FListBox->Alignment();
}
void TlxSkinCustomComboBox::SetListBoxCaptionAlignment(TAlignment Value) {
    FListBox->SetAlignment(Value);
}
TFont* TlxSkinCustomComboBox::ListBoxDefaultFont() const {
    return FListBox->DefaultFont();
}
TFont* TlxSkinCustomComboBox::ListBoxDefaultCaptionFont() const {
    return FListBox->DefaultCaptionFont();
}
int TlxSkinCustomComboBox::ListBoxDefaultItemHeight() const {
    return FListBox->DefaultItemHeight();
}
void TlxSkinCustomComboBox::SetListBoxDefaultItemHeight(int Value) {
    FListBox->SetDefaultItemHeight(Value);
}
bool TlxSkinCustomComboBox::ListBoxUseSkinFont() const {
    return FListBox->UseSkinFont();
}
void TlxSkinCustomComboBox::SetListBoxUseSkinFont(bool Value) {
    FListBox->SetUseSkinFont(Value);
}
bool TlxSkinCustomComboBox::ListBoxUseSkinItemHeight() const {
    return FListBox->UseSkinItemHeight();
}
void TlxSkinCustomComboBox::SetListBoxUseSkinItemHeight(bool Value) {
    FListBox->SetUseSkinItemHeight(Value);
}

int TlxSkinCustomComboBox::SelStart() const {
    return FEdit ? FEdit->SelStart() : 0;
}
void TlxSkinCustomComboBox::SetSelStart(int Value) {
    if (FEdit) FEdit->SetSelStart(Value);
}
int TlxSkinCustomComboBox::SelLength() const {
    return FEdit ? FEdit->SelLength() : 0;
}
void TlxSkinCustomComboBox::SetSelLength(int Value) {
    if (FEdit) FEdit->SetSelLength(Value);
}

// ---- own properties

void TlxSkinCustomComboBox::SetDropDownCount(int Value) {
    // Zero or negative counts are ignored, so the popup's row count stays positive whenever it
    // opens.
    if (Value > 0) FDropDownCount = Value;
}

void TlxSkinCustomComboBox::SetHideSelection(bool Value) {
    FHideSelection = Value;
    if (FEdit) FEdit->SetHideSelection(Value);
}

void TlxSkinCustomComboBox::SetCharCase(TEditCharCase Value) {
    FCharCase = Value;
    if (FEdit) FEdit->SetCharCase(Value);
}

void TlxSkinCustomComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    // Only the unskinned look uses DefaultColor at once; CreateEditControl still gives a new edit
    // FDefaultColor.
    if (!Skinned()) {
        Invalidate();
        if (FEdit) FEdit->SetColor(Value);
    }
}

void TlxSkinCustomComboBox::SetUseSkinSize(bool Value) {
    if (FUseSkinSize == Value) return;
    FUseSkinSize = Value;
    if (SkinData() && !Designing()) ChangeSkinData();
    Invalidate();
}

void TlxSkinCustomComboBox::SetToolButtonStyle(bool Value) {
    FToolButtonStyle = Value;
    // The tool-button style forces the fixed style and free sizing; turning it off restores
    // neither.
    if (Value) {
        SetStyle(lxcbFixedStyle);
        SetUseSkinSize(false);
    }
    Invalidate();
}

void TlxSkinCustomComboBox::Invalidate() {
    TlxSkinCustomControl::Invalidate();
    // A skinned combo's edit is transparent over the face, so it is repainted with it.
    if (FEdit && Skinned()) FEdit->Invalidate();
}

// ---- selection

void TlxSkinCustomComboBox::SetItemIndex(int Value) {
    TKeepAlive alive(this);
    TlxListBox* list = FListBox->ListBox();
    list->SetItemIndex(Value);
    const int index = list->ItemIndex();
    // The list settles the index itself; Text follows only a valid selection, so SetItemIndex(-1)
    // leaves the text as it was.
    if (list->Count() > 0 && index != -1) SetText(list->Items()->Get(index));
    if (FreePending()) return;
    // FOldItemIndex is what CloseUp restores when the list is dismissed without a choice.
    FOldItemIndex = list->ItemIndex();
    if (FStyle == lxcbFixedStyle) Invalidate();
    if (Loading()) return;
    DoClick();
    if (FreePending()) return;
    Change();
}

// ---- opening and closing

bool TlxSkinCustomComboBox::IsPopupVisible() const {
    return FListBox && FListBox->Visible();
}

// The drop-down may be cancelled only while the pointer is outside the combo itself.
bool TlxSkinCustomComboBox::CanCancelDropDown() const {
    return IsPopupVisible() && !FMouseIn;
}

bool TlxSkinCustomComboBox::TakesWheel() const {
    return IsPopupVisible() || Focused() || (FEdit && FEdit->Focused());
}

void TlxSkinCustomComboBox::DropDown() {
    // An empty list never opens.
    if (Items()->Count() == 0) return;
    TKeepAlive alive(this);
    // WasInLB false means the pointer has not reached the list yet: a release then leaves the list
    // open, and the scroll timer does not start.
    WasInLB = false;
    StopListTimer();
    if (OnDropDown) OnDropDown(this);
    if (FreePending()) return;
    TlxPopupListBox* popup = FListBox;
    // The popup is ListBoxWidth wide if set, else the combo's width, and shows at most
    // DropDownCount rows: 30 items with DropDownCount 8 show 8.
    popup->SetWidth(FListBoxWidth > 0 ? FListBoxWidth : Width());
    popup->SetRowCount(std::min(Items()->Count(), FDropDownCount));
    // p is the screen point below the combo's bottom-left corner; without a parent the control's
    // own coordinates are used unchanged.
    TPoint p =
        Parent() ? Parent()->ClientToScreen({Left(), Top() + Height()}) : TPoint{Left(), Top() + Height()};
    // The list stays inside the work area of the control's monitor: above
    // the control when it would pass the bottom, shifted left at the right
    // edge, never above the top.
    TRect work = GetWorkArea();
    if (HandleAllocated()) {
        TMonitorInfo info;
        // Without a window handle or monitor information the general work area is kept.
        if (GetMonitorInfo(MonitorFromWindow(WindowHandle(), MONITOR_DEFAULTTONEAREST), info))
            work = info.rcWork;
    }
    p = PlacePopup(p, Height(), popup->Width(), popup->Height(), work);
    if (FStyle == lxcbEditStyle && FEdit && FEdit->CanFocus()) FEdit->SetFocus();
    FOldItemIndex = popup->ItemIndex();
    FDropDown = true;
    if (FToolButtonStyle) Invalidate();
    // The list scrolls so the selected item is the top row; with no selection (-1) it starts at
    // row 0.
    popup->SetTopIndex(std::max(popup->ItemIndex(), 0));
    popup->SetSkinData(SkinData());
    popup->Show(p);
    Invalidate();
}

void TlxSkinCustomComboBox::CloseUp(bool Value) {
    TKeepAlive alive(this);
    StopListTimer();
    // On a closed list CloseUp only stops the timer, so OnCloseUp fires only when an open list is
    // closed with Value true.
    if (!IsPopupVisible()) return;
    FListBox->Hide();
    TlxListBox* list = FListBox->ListBox();
    const int index = list->ItemIndex();
    // No highlighted item restores the index from opening; a valid one with Value commits it as
    // text, OnClick and Change; a cancel restores the old index and leaves the text untouched.
    if (index < 0) {
        list->SetItemIndex(FOldItemIndex);
    } else if (index < list->Count() && Value) {
        const std::string item = list->Items()->Get(index);
        if (FStyle == lxcbEditStyle && FEdit) {
            FEdit->SetText(item);
            if (FreePending()) return;
            FEdit->SelectAll();
        } else {
            SetText(item);
            if (FreePending()) return;
            Invalidate();
        }
        DoClick();
        if (FreePending()) return;
        Change();
        if (FreePending()) return;
    } else {
        list->SetItemIndex(FOldItemIndex);
    }
    FDropDown = false;
    Invalidate();
    if (Value && OnCloseUp) OnCloseUp(this);
}

// ---- the popup's inner list, as hooked by the combo

void TlxSkinCustomComboBox::ListWndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // The combo finishes the click: it takes the mouse until the release.
        FLBDown = true;
        WasInLB = true;
        if (HandleAllocated()) SetCapture(WindowHandle());
        return;
    // Releases and other buttons are dropped: the combo's MouseUp, holding the capture, decides
    // the choice.
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return;
    case WM_MOUSEACTIVATE:
        // The list never takes activation, so the form keeps its active window while the list is
        // clicked.
        Message.Result = MA_NOACTIVATE;
        return;
    }
    if (FListBoxWindowProc) FListBoxWindowProc(Message);
}

void TlxSkinCustomComboBox::ListMouseMove(TObject*, TShiftState, int X, int Y) {
    TlxListBox* list = FListBox->ListBox();
    // Hovering moves the highlight to the item under the pointer; nothing is committed until the
    // release.
    const int index = list->ItemAtPos({X, Y}, true);
    if (index >= 0 && index < list->Count() && index != list->ItemIndex()) list->SetItemIndex(index);
}

void TlxSkinCustomComboBox::TrackListMouse() {
    TlxListBox* list = FListBox->ListBox();
    if (!list->HandleAllocated()) return;
    TPoint p;
    GetCursorPos(p);
    p = list->ScreenToClient(p);
    // Mode 1 scrolls up, 2 down. Above or below the list a mode is set only once the pointer has
    // been in the list and it has a scroll bar; inside, a move is sent at x 1, so the row under
    // the pointer's height is highlighted whatever its horizontal place.
    int mode = 0;
    const bool scrolls = FListBox->ScrollBar() != nullptr && WasInLB;
    if (p.Y < 0) {
        if (scrolls) mode = 1;
    } else if (p.Y > list->Height()) {
        if (scrolls) mode = 2;
    } else {
        StopListTimer();
        list->Perform(WM_MOUSEMOVE, 0, PointToLParam({1, p.Y}));
        WasInLB = true;
    }
    // The timer restarts only when the direction changes, so holding the pointer below keeps one
    // steady timer stepping down every 25 ms.
    if (mode != 0 && mode != TimerMode) {
        TimerMode = mode;
        StartListTimer();
    }
}

void TlxSkinCustomComboBox::StartListTimer() {
    if (!HandleAllocated()) return;
    KillTimer(WindowHandle(), ListTimer);
    SetTimer(WindowHandle(), ListTimer, ListTimerMs);
}

void TlxSkinCustomComboBox::StopListTimer() {
    // KillTimer is skipped when no mode was set, since StartListTimer runs only after a mode is
    // chosen.
    if (TimerMode != 0 && HandleAllocated()) KillTimer(WindowHandle(), ListTimer);
    TimerMode = 0;
}

// The combo, its popup, the popup's scroll bars and its list count as one: a cancel-mode coming
// from any of them keeps the list open.
bool TlxSkinCustomComboBox::IsOwnPart(TControl* Sender) const {
    if (!Sender) return false;
    TlxPopupListBox* popup = FListBox;
    return Sender == this || (popup && (Sender == popup || Sender == popup->ScrollBar() ||
                                        Sender == popup->HScrollBar() || Sender == popup->ListBox()));
}

void TlxSkinCustomComboBox::EditCancelMode(TControl* Sender) {
    // The inner edit also counts as the combo's own here.
    if (!IsOwnPart(Sender) && Sender != FEdit) CloseUp(false);
}

// ---- mouse on the control

void TlxSkinCustomComboBox::MouseDown(TMouseButton Btn, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseDown(Btn, Shift, X, Y);
    if (FreePending()) return;
    // Only without the inner edit does a press focus the combo itself.
    if (!Focused() && !FEdit && CanFocus()) SetFocus();
    if (Btn != TMouseButton::mbLeft) return;
    const bool onButton = Button.MouseIn || PtInRect(Button.R, {X, Y});
    // The button, the item area in the fixed style, or anywhere in tool-button style toggles the
    // list; any other press closes an open list without a choice.
    if (onButton || (PtInRect(CBItem.R, {X, Y}) && !FEdit) || FToolButtonStyle) {
        Button.Down = true;
        Invalidate();
        if (!IsPopupVisible()) {
            WasInLB = false;
            // FLBDown routes the following moves to TrackListMouse and lets the release decide the
            // choice.
            FLBDown = true;
            DropDown();
        } else {
            CloseUp(false);
        }
    } else if (IsPopupVisible()) {
        CloseUp(false);
    }
}

void TlxSkinCustomComboBox::MouseMove(TShiftState Shift, int X, int Y) {
    TlxSkinCustomControl::MouseMove(Shift, X, Y);
    // While the press that opened the list is held, moves track the list instead of the button's
    // hover.
    if (FLBDown) {
        TrackListMouse();
        return;
    }
    const bool in = PtInRect(Button.R, {X, Y});
    if (in != Button.MouseIn) {
        Button.MouseIn = in;
        Invalidate();
    }
}

void TlxSkinCustomComboBox::MouseUp(TMouseButton Btn, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // The item is accepted only if the pointer is over the list's window at release; dragging back
    // off the list cancels.
    if (FLBDown && WasInLB) {
        ReleaseCapture();
        FLBDown = false;
        TPoint p;
        GetCursorPos(p);
        TlxListBox* list = FListBox->ListBox();
        CloseUp(list->HandleAllocated() && WindowFromPoint(p) == list->WindowHandle());
        if (FreePending()) return;
    } else {
        // Released before reaching the list: it stays open for a click.
        FLBDown = false;
    }
    TlxSkinCustomControl::MouseUp(Btn, Shift, X, Y);
    if (FreePending()) return;
    if (Button.Down) {
        Button.Down = false;
        Invalidate();
    }
}

// ---- keys

void TlxSkinCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::KeyDown(Key, Shift);
    if (FreePending()) return;
    const int count = Items()->Count();
    // DropDownCount 8 pages by 7 items; DropDownCount 1 still pages by 1.
    const int page = std::max(FDropDownCount - 1, 1);
    const TComboKeyStep step = ComboKeyStep(Key, Shift.Contains(ssAlt), IsPopupVisible());
    // RunListStep is given CloseUp and DropDown; when it reports the step as handled, nothing more
    // happens here.
    if (RunListStep(
            step, [this](bool Accept) { CloseUp(Accept); }, [this] { DropDown(); }))
        return;
    // The remaining steps move the selection through SetItemIndex, so each commits Text, OnClick
    // and Change.
    switch (step) {
    case TComboKeyStep::PageUp:
        // Page up and page down move the same distance.
        if (count > 0) SetItemIndex(std::max(ItemIndex() - page, 0));
        break;
    case TComboKeyStep::PageDown:
        if (count > 0) SetItemIndex(std::min(ItemIndex() + page, count - 1));
        break;
    case TComboKeyStep::First:
        if (count > 0) SetItemIndex(0);
        break;
    case TComboKeyStep::Last:
        if (count > 0) SetItemIndex(count - 1);
        break;
    case TComboKeyStep::Prior:
        // From no selection (-1) Next selects item 0, while Prior does nothing.
        if (ItemIndex() > 0) SetItemIndex(ItemIndex() - 1);
        break;
    case TComboKeyStep::Next:
        if (ItemIndex() < count - 1) SetItemIndex(ItemIndex() + 1);
        break;
    default:
        break;
    }
}

void TlxSkinCustomComboBox::KeyPress(char32_t& Key) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::KeyPress(Key);
    // Control characters below space do not search.
    if (FreePending() || Key < 32) return;
    FindListItem(Key);
}

void TlxSkinCustomComboBox::FindListItem(char32_t Key) {
    if (!FListBox) return;
    TlxListBox* list = FListBox->ListBox();
    std::string search;
    if (FAutoComplete) {
        const uint64_t now = GetTickCount();
        // A pause of SearchWindowMs or more starts a new prefix: "b" then "r" within 500 ms search
        // for "br". FLastTime is shared with EditAutoComplete.
        if (now - FLastTime >= SearchWindowMs) FFilter.clear();
        FLastTime = now;
        Utf8Append(FFilter, Key);
        search = FFilter;
    } else {
        Utf8Append(search, Key);
    }
    if (search.empty()) return;
    // One letter walks through the items starting with it; more search from the start.
    const int match = list->FindPrefix(search, Utf8Length(search) == 1 ? list->ItemIndex() : -1);
    if (match >= 0) SetItemIndex(match);
}

void TlxSkinCustomComboBox::SelectPrior(bool Flag) {
    if (ItemIndex() <= 0) return;
    // Flag commits through SetItemIndex; without it only the list's highlight moves, as the wheel
    // does while the list is open.
    if (Flag)
        SetItemIndex(ItemIndex() - 1);
    else
        FListBox->ListBox()->SetItemIndex(ItemIndex() - 1);
}

void TlxSkinCustomComboBox::SelectNext(bool Flag) {
    if (ItemIndex() >= Items()->Count() - 1) return;
    if (Flag)
        SetItemIndex(ItemIndex() + 1);
    else
        FListBox->ListBox()->SetItemIndex(ItemIndex() + 1);
}

// ---- edit style

void TlxSkinCustomComboBox::SetStyle(TlxSkinCustomComboBoxStyle Value) {
    // At design time an unchanged style does nothing; at run time it is applied again, resetting
    // the tab stops and the window.
    if (Value == FStyle && Designing()) return;
    FStyle = Value;
    if (Value == lxcbEditStyle) {
        if (!FEdit) CreateEditControl();
        if (!Designing()) {
            // The tab stop moves from the combo to the edit so Tab lands in the text; a combo
            // without one keeps the edit out of the order too.
            if (TabStop()) {
                SetTabStop(false);
                FEdit->SetTabStop(true);
            } else {
                FEdit->SetTabStop(false);
            }
        }
        FEdit->SetText(Text());
        if (Focused() && FEdit->CanFocus()) FEdit->SetFocus();
    } else {
        DestroyEditControl();
    }
    CalcRects();
    if (HandleAllocated()) RecreateWnd();
    Invalidate();
}

void TlxSkinCustomComboBox::DestroyEditControl() {
    TlxCustomEdit* edit = FEdit;
    if (!edit) return;
    // FEdit is cleared first, so every FEdit check reached while the edit is hidden and freed
    // already sees no edit.
    FEdit.Set(nullptr);
    edit->SetVisible(false);
    edit->Free();
}

void TlxSkinCustomComboBox::CreateEditControl() {
    auto* edit = new TlxCustomEdit(this);
    FEdit.Set(edit);
    edit->SetParent(this);
    edit->SetColor(FDefaultColor);
    edit->SetAutoSize(false);
    edit->SetHideSelection(FHideSelection);
    edit->SetEditTransparent(false);
    edit->OnChange = [this](TObject*) { EditChange(); };
    // The same hook pattern as the list: EditWindowProc handles its messages and passes the rest
    // to the kept procedure.
    FEditWindowProc = edit->WindowProc;
    edit->WindowProc = [this](TMessage& Message) { EditWindowProc(Message); };
    edit->OnEditCancelMode = [this](TControl* Sender) { EditCancelMode(Sender); };
    // The edit's key events are reported as the combo's own, with the combo as sender.
    edit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
        if (OnKeyDown) OnKeyDown(this, Key, Shift);
    };
    edit->OnKeyPress = [this](TObject*, char32_t& Key) {
        if (OnKeyPress) OnKeyPress(this, Key);
    };
    edit->OnKeyUp = [this](TObject*, uint16_t& Key, TShiftState Shift) {
        if (OnKeyUp) OnKeyUp(this, Key, Shift);
    };
    edit->SetCharCase(FCharCase);
    TFont* f = edit->Font();
    // The description is refreshed so the edit's font follows the current skin before CalcRects
    // sizes the edit by it.
    GetSkinData();
    if (!Skinned()) {
        f->Assign(*Font());
    } else {
        f->SetName(Skin().FontName);
        f->SetStyle(Skin().FontStyle);
        f->SetHeight(Skin().FontHeight);
        f->SetColor(Skin().FontColor);
    }
    edit->SetEditTransparent(Skinned());
    CalcRects();
}

void TlxSkinCustomComboBox::EditFontColour(TColor Colour) {
    if (!FEdit) return;
    FEdit->Font()->SetColor(Colour);
    FEdit->Invalidate();
}

void TlxSkinCustomComboBox::EditWindowProc(TMessage& Message) {
    TKeepAlive alive(this);
    // active: the skin gives an active look, so the edit's font colour switches with focus and
    // hover.
    const bool active = Skinned() && !Skin().ActiveSkinRect.IsEmpty();
    auto passOn = [&] {
        if (FEditWindowProc) FEditWindowProc(Message);
    };
    switch (Message.Msg) {
    case WM_SETFOCUS:
        if (active) EditFontColour(Skin().ActiveFontColor);
        passOn();
        return;
    case WM_KILLFOCUS:
        if (IsPopupVisible()) CloseUp(false);
        if (FreePending()) return;
        if (active) EditFontColour(Skin().FontColor);
        passOn();
        return;
    case WM_KEYDOWN: {
        const auto key = static_cast<uint16_t>(Message.WParam);
        const int count = Items()->Count();
        const int page = std::max(FDropDownCount - 1, 1);
        TlxListBox* list = FListBox->ListBox();
        // FClosingKey remembers a Return or Escape that closed the list, so the WM_CHAR that
        // follows is not passed to the edit.
        FClosingKey = 0;
        switch (key) {
        case VK_RETURN:
        case VK_ESCAPE:
            if (IsPopupVisible()) {
                FClosingKey = key;
                CloseUp(key == VK_RETURN);
            }
            break;
        case VK_PRIOR:
            if (IsPopupVisible() && count > 0) list->SetItemIndex(std::max(list->ItemIndex() - page, 0));
            break;
        case VK_NEXT:
            if (IsPopupVisible() && count > 0)
                list->SetItemIndex(std::min(list->ItemIndex() + page, count - 1));
            break;
        case VK_HOME:
        case VK_END:
            // Closed, they move the caret in the text.
            if (IsPopupVisible()) {
                if (count > 0) list->SetItemIndex(key == VK_HOME ? 0 : count - 1);
                return;
            }
            break;
        // Up and Down never reach the edit: they commit the neighbouring item even with the list
        // closed.
        case VK_UP:
            EditSelectPrior(true);
            return;
        case VK_DOWN:
            EditSelectNext(true);
            return;
        }
        if (FreePending()) return;
        passOn();
        return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const auto key = static_cast<uint16_t>(Message.WParam);
        const TFontCharset charset = GetTextCharset();
        // For the charsets this code treats as CJK every release, system ones included, completes
        // except Delete and Backspace, with the selection cleared first; otherwise only plain
        // releases with key codes of 48 and up do.
        const bool cjk = charset == 128 || charset == 134 || charset == 136;
        if (Message.Msg == WM_SYSKEYUP && !cjk) break;
        if (cjk) {
            if (key == VK_DELETE || key == VK_BACK) break;
            FEdit->SetSelLength(0);
        } else if (key < 48) {
            break;
        }
        passOn();
        // Completion runs after the edit has handled the key, so Text already holds what was
        // typed.
        if (!FreePending() && FAutoComplete) EditAutoComplete();
        return;
    }
    case CM_WANTSPECIALKEY:
        // An open drop-down takes them: they close it, not the dialog.
        if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && IsPopupVisible()) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_CHAR:
        if (FClosingKey != 0 && Message.WParam == FClosingKey) {
            FClosingKey = 0;
            return;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (IsPopupVisible()) CloseUp(false);
        if (FreePending()) return;
        break;
    case WM_MOUSEWHEEL:
        if (!TakesWheel()) break;
        // A positive wheel delta selects the prior item; with the list closed the move commits,
        // with it open only the highlight moves.
        if (static_cast<int16_t>(HiPart(Message.WParam)) > 0)
            EditSelectPrior(!IsPopupVisible());
        else
            EditSelectNext(!IsPopupVisible());
        if (FreePending()) return;
        break;
    }
    passOn();
}

// Up and Down behave alike: each commits the neighbouring item once (Text,
// OnClick, Change) and selects the edit's text; without Flag (the wheel while
// the list is open) only the highlight moves.
void TlxSkinCustomComboBox::EditSelectPrior(bool Flag) {
    if (ItemIndex() <= 0) return;
    if (!Flag) {
        FListBox->ListBox()->SetItemIndex(ItemIndex() - 1);
        return;
    }
    TKeepAlive alive(this);
    SetItemIndex(ItemIndex() - 1);
    if (!FreePending() && FEdit) FEdit->SelectAll();
}

void TlxSkinCustomComboBox::EditSelectNext(bool Flag) {
    if (ItemIndex() >= Items()->Count() - 1) return;
    if (!Flag) {
        FListBox->ListBox()->SetItemIndex(ItemIndex() + 1);
        return;
    }
    TKeepAlive alive(this);
    SetItemIndex(ItemIndex() + 1);
    if (!FreePending() && FEdit) FEdit->SelectAll();
}

void TlxSkinCustomComboBox::EditAutoComplete() {
    if (!FListBox || !FEdit) return;
    const uint64_t now = GetTickCount();
    // Completion runs at most once per 200 ms; quicker keys leave the text as typed.
    if (now - FLastTime <= CompletionIntervalMs) return;
    FLastTime = now;
    const std::string typed = Text();
    if (typed.empty()) return;
    TlxListBox* list = FListBox->ListBox();
    // Lengths count UTF-8 characters. Typing "ap" with an item "apple" sets the text to "apple"
    // and selects from character 2 to the end, the 3 completed letters.
    const int typedLength = static_cast<int>(Utf8Length(typed));
    // From the start: the edit's change already selected the first match,
    // and a search after it would complete one letter to the second.
    const int match = list->FindPrefix(typed, -1);
    if (match < 0) return;
    TKeepAlive alive(this);
    SetItemIndex(match);
    if (FreePending() || !FEdit) return;
    // The completed rest stays selected, ready to be typed over.
    FEdit->SetSelStart(typedLength);
    FEdit->SetSelLength(static_cast<int>(Utf8Length(Text())) - typedLength);
}

void TlxSkinCustomComboBox::EditChange() {
    if (!FEdit) return;
    // FromEdit tells the CM_TEXTCHANGED handler the text came from the edit: it then neither
    // writes it back nor skips Change.
    FromEdit = true;
    const std::string text = FEdit->Text();
    if (FListBox && !text.empty()) {
        TlxListBox* list = FListBox->ListBox();
        const int match = list->FindPrefix(text, -1);
        if (match >= 0) {
            // With AutoComplete the match is selected; without it the list only scrolls to the
            // match.
            if (FAutoComplete)
                list->SetItemIndex(match);
            else
                list->SetTopIndex(match);
        }
    }
    TKeepAlive alive(this);
    SetText(text);
    if (FreePending()) return;
    FromEdit = false;
}

// ---- messages

void TlxSkinCustomComboBox::WndProc(TMessage& Message) {
    TKeepAlive alive(this);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        TlxSkinCustomControl::WndProc(Message);
        // Text set from code is copied into the edit; text coming from the edit is not written
        // back.
        if (FStyle == lxcbEditStyle && FEdit && !FromEdit) FEdit->SetText(Text());
        if (FreePending()) return;
        if (OnChange) OnChange(this);
        if (FreePending()) return;
        // Change runs here only for typed text; SetItemIndex and CloseUp call it themselves.
        if (FromEdit) Change();
        return;
    case CM_CANCELMODE:
        TlxSkinCustomControl::WndProc(Message);
        // LParam names the control taking the mode; one from outside the combo closes the list
        // without a choice.
        if (!IsOwnPart(reinterpret_cast<TControl*>(Message.LParam))) CloseUp(false);
        return;
    case CM_WANTSPECIALKEY:
        switch (Message.WParam) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            // The arrow keys are kept from dialog navigation so KeyDown can step the selection.
            Message.Result = 1;
            return;
        case VK_RETURN:
        case VK_ESCAPE:
            // An open drop-down takes them: they close it, not the dialog.
            if (IsPopupVisible()) {
                Message.Result = 1;
                return;
            }
            break;
        }
        break;
    case WM_TIMER:
        TlxSkinCustomControl::WndProc(Message);
        if (Message.WParam != ListTimer || !FListBox) return;
        // Each tick moves the highlight one row toward the held pointer and stops at either end;
        // nothing is committed.
        if (TimerMode == 1 && ItemIndex() >= 1)
            FListBox->ListBox()->SetItemIndex(ItemIndex() - 1);
        else if (TimerMode == 2 && ItemIndex() < Items()->Count() - 1)
            FListBox->ListBox()->SetItemIndex(ItemIndex() + 1);
        if (FListBox->ScrollBar()) FListBox->UpDateScrollBar();
        return;
    case WM_MOUSEWHEEL:
        if (!TakesWheel()) break;
        // The inner edit has the wheel in the edit style.
        if (FEdit) return;
        if (static_cast<int16_t>(HiPart(Message.WParam)) > 0)
            SelectPrior(!IsPopupVisible());
        else
            SelectNext(!IsPopupVisible());
        return;
    case WM_SETFOCUS:
        // The edit style forwards focus to the edit and skips the base handling.
        if (FEdit) {
            if (FEdit->CanFocus()) FEdit->SetFocus();
            if (Skinned() && !Skin().ActiveSkinRect.IsEmpty()) {
                EditFontColour(Skin().ActiveFontColor);
                Invalidate();
            }
            return;
        }
        TlxSkinCustomControl::WndProc(Message);
        Invalidate();
        return;
    case WM_KILLFOCUS:
        TlxSkinCustomControl::WndProc(Message);
        if (FreePending()) return;
        // Only the fixed style closes the list on focus loss; in the edit style the edit's own
        // WM_KILLFOCUS closes it.
        if (FStyle == lxcbFixedStyle && IsPopupVisible()) CloseUp(false);
        if (FreePending()) return;
        Invalidate();
        if (FEdit && Skinned() && !Skin().ActiveSkinRect.IsEmpty()) EditFontColour(Skin().FontColor);
        return;
    case CM_ENABLEDCHANGED:
        TlxSkinCustomControl::WndProc(Message);
        if (FEdit)
            EditFontColour(!Enabled()   ? GetDisabledFontColor()
                           : !Skinned() ? DefaultFont()->Color()
                                        : Skin().FontColor);
        Invalidate();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        TlxSkinCustomControl::WndProc(Message);
        if (FreePending()) return;
        // Only the combo's own enter and leave count, not those reported for its children such as
        // the edit.
        if (Message.LParam != reinterpret_cast<LPARAM>(static_cast<TControl*>(this))) return;
        const bool enter = Message.Msg == CM_MOUSEENTER;
        FMouseIn = enter;
        if (!enter && Button.MouseIn) {
            Button.MouseIn = false;
            Invalidate();
        }
        const bool active = Skinned() && !Skin().ActiveSkinRect.IsEmpty();
        // A focused edit keeps the active colour when the pointer leaves.
        if (active && FEdit && !FEdit->Focused())
            EditFontColour(enter ? Skin().ActiveFontColor : Skin().FontColor);
        if (active || FToolButtonStyle) Invalidate();
        return;
    }
    case WM_SIZE:
        TlxSkinCustomControl::WndProc(Message);
        CalcRects();
        return;
    }
    TlxSkinCustomControl::WndProc(Message);
}

// ---- skin

TFontCharset TlxSkinCustomComboBox::GetTextCharset() {
    return SkinCharset(SkinData(), *DefaultFont());
}

TColor TlxSkinCustomComboBox::GetDisabledFontColor() {
    if (Skinned()) {
        TlxSkinData* sd = SkinData();
        // The disabled colour comes from the skin's edit description; any lookup failure gives
        // clGrayText.
        const int i = sd->GetControlIndex("edit");
        if (i >= 0 && i < static_cast<int>(sd->CtrlList.size()))
            if (auto* d = dynamic_cast<TlxDataSkinEditControl*>(sd->CtrlList[i].get()))
                return d->DisabledFontColor;
    }
    return clGrayText;
}

const TlxDataSkinComboBox& TlxSkinCustomComboBox::Skin() const {
    // A combo without a combo-box description reads an empty one, so Skin() never returns null.
    static const TlxDataSkinComboBox none("");
    auto* d = dynamic_cast<const TlxDataSkinComboBox*>(Description());
    return d ? *d : none;
}

TRect TlxSkinCustomComboBox::FocusItemRect() const {
    const TlxDataSkinComboBox& d = Skin();
    // A skin without a focus item rectangle uses the normal item rectangle.
    return d.FocusItemRect.IsEmpty() ? d.SItemRect : d.FocusItemRect;
}

void TlxSkinCustomComboBox::SkinNameChanged() {
    TlxSkinCustomControl::SkinNameChanged();
    CalcRects();
}

void TlxSkinCustomComboBox::ChangeSkinData() {
    TlxSkinCustomControl::ChangeSkinData();
    // CalcRects runs before the edit's font changes and again after, since it sizes the edit from
    // that font.
    CalcRects();
    if (FEdit) {
        TFont* f = FEdit->Font();
        if (Skinned() && FUseSkinFont) {
            f->SetName(Skin().FontName);
            f->SetStyle(Skin().FontStyle);
            f->SetHeight(Skin().FontHeight);
            f->SetColor(Skin().FontColor);
        } else {
            f->Assign(*DefaultFont());
            if (Skinned()) f->SetColor(Skin().FontColor);
        }
        if (Skinned() && !Skin().ActiveSkinRect.IsEmpty() && (FEdit->Focused() || FMouseIn))
            f->SetColor(Skin().ActiveFontColor);
        f->SetCharset(GetTextCharset());
        FEdit->SetEditTransparent(Skinned());
        if (!Enabled()) f->SetColor(GetDisabledFontColor());
    }
    Invalidate();
    if (FListBox) {
        // The popup takes the skin's list box name, or none when unskinned, then the same skin
        // data.
        FListBox->SetSkinDataName(Skinned() ? Skin().ListBoxName : "");
        FListBox->SetSkinData(SkinData());
        FListBox->UpDateScrollBar();
    }
    CalcRects();
    // With an edit, the size is recomputed after the font change and applied only when it differs.
    if (FEdit && Skinned()) {
        int w = Width(), h = Height();
        CalcSize(w, h);
        if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
    }
}

void TlxSkinCustomComboBox::DefaultFontChanged() {
    Font()->Assign(*DefaultFont());
}

void TlxSkinCustomComboBox::CalcSize(int& W, int& H) {
    if (FUseSkinSize) {
        TlxSkinCustomControl::CalcSize(W, H);
        return;
    }
    // Only the horizontal geometry follows the free size.
    if (!Skinned()) return;
    const TlxSkinGeometry& g = Geometry;
    Sized.ResizeMode = g.ResizeMode();
    Sized.Width = W;
    Sized.Height = H;
    Sized.NewLTPoint = g.LTPt;
    Sized.NewRTPoint = {W - (g.SkinRect.Width() - g.RTPt.X), g.RTPt.Y};
    Sized.NewClRect = g.ClRect;
    Sized.NewClRect.Right += W - g.SkinRect.Width();
}

void TlxSkinCustomComboBox::SetControlRegion() {
    // The skin's window region is used only with the skin's size.
    if (FUseSkinSize) TlxSkinCustomControl::SetControlRegion();
}

void TlxSkinCustomComboBox::CalcRects() {
    const int w = Width(), h = Height();
    if (!Skinned() || FToolButtonStyle) {
        // Unskinned or tool-button style: a 17-wide button in a 2-pixel margin at the right with
        // the item area left of it; a 120x20 combo gets a button from x 101 to 118.
        Button.R = {w - 19, 2, w - 2, h - 2};
        CBItem.R = {2, 2, Button.R.Left - 1, h - 2};
    } else {
        const TlxSkinGeometry& g = Geometry;
        if (FUseSkinSize) {
            // The face grows as the picture does: the item area is the
            // client and the button goes where its part of the picture goes.
            CBItem.R = CalcSkinSize(g, w, h).NewClRect;
            Button.R = GetNewRect(Skin().ButtonRect);
        } else {
            const int dw = w - g.SkinRect.Width(), dh = h - g.SkinRect.Height();
            Button.R = Skin().ButtonRect;
            // A button right of the right-top corner point keeps to the right edge.
            if (Skin().ButtonRect.Left >= g.RTPt.X) OffsetRect(Button.R, dw, 0);
            CBItem.R = g.ClRect;
            CBItem.R.Right += dw;
            // Button and item area both grow by the height difference dh.
            Button.R.Bottom += dh;
            CBItem.R.Bottom += dh;
        }
    }
    if (FEdit) {
        // A 1x1 bitmap gives a device context for the font's metrics. The edit is one line tall,
        // centred in the item area: an area from y 2 to 18 with a 14-pixel font puts it at y 3.
        TBitmap scratch(1, 1);
        scratch.Canvas()->SetFont(*FEdit->Font());
        TEXTMETRIC tm{};
        GetTextMetrics(scratch.Canvas()->Handle(), &tm);
        const int eh = tm.tmHeight;
        FEdit->SetBounds(CBItem.R.Left, CBItem.R.Top + CBItem.R.Height() / 2 - eh / 2, CBItem.R.Width(), eh);
    }
}
