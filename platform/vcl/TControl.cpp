/*
 * Implements size limits for controls, a few free helpers (finding a control's form, matching
 * accelerator keys, building shift states) and the base behaviour of TControl. Property setters
 * store the new value and then announce it with Perform and a CM_ message, so subclasses react by
 * overriding the matching handler. Every message runs WindowProc, then WndProc, then Dispatch,
 * then a named handler, then DefaultHandler. Windowless drawing is done on the parent's window
 * with the control's BoundsRect. TKeepAlive guards are held around handler calls, and FreePending
 * is checked afterwards, so a handler that frees the control stops the rest of the work.
 */
#include "platform/vcl/TControl.h"

#include "platform/vcl/Mouse.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TControlActionLink.h"
#include "platform/vcl/TCustomAction.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TDragManager.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/TWinControl.h"

#include <algorithm>
#include <cctype>

// ---- TSizeConstraints

void TSizeConstraints::SetMinWidth(int Value) {
    // Zero means no limit, so negative values become 0. The equality test is made before that
    // clamping.
    if (Value == FMinWidth) return;
    FMinWidth = std::max(Value, 0);
    // Raising the minimum above a set maximum pulls the maximum up with it: with max 100, setting
    // min 150 makes both 150. A max of 0 stays unlimited.
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
    Changed();
}

void TSizeConstraints::SetMinHeight(int Value) {
    if (Value == FMinHeight) return;
    FMinHeight = std::max(Value, 0);
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
    Changed();
}

void TSizeConstraints::SetMaxWidth(int Value) {
    if (Value == FMaxWidth) return;
    FMaxWidth = std::max(Value, 0);
    // Lowering the maximum below the minimum pulls the minimum down: with min 80, setting max 50
    // makes both 50. Setting max to 0 removes the limit and leaves min alone.
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
    Changed();
}

void TSizeConstraints::SetMaxHeight(int Value) {
    if (Value == FMaxHeight) return;
    FMaxHeight = std::max(Value, 0);
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
    Changed();
}

// Copies all four limits as they are, without the min/max reconciling the setters do, and then
// re-applies them once. Other source types fall back to TPersistent.
void TSizeConstraints::Assign(const TPersistent* Source) {
    if (auto* s = dynamic_cast<const TSizeConstraints*>(Source)) {
        FMinWidth = s->FMinWidth;
        FMinHeight = s->FMinHeight;
        FMaxWidth = s->FMaxWidth;
        FMaxHeight = s->FMaxHeight;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// Each maximum is applied before its minimum, so a minimum above a maximum wins. With max 200 and
// min 50, a width of 300 becomes 200 and a width of 10 becomes 50.
void TSizeConstraints::Apply(int& Width, int& Height) const {
    if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
    if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
    if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
    if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
}

// While loading, nothing is applied. Otherwise the control's current bounds are set again, and
// SetBounds passes them through Apply, so new limits take effect at once.
void TSizeConstraints::Changed() {
    if (FControl->ComponentState().Contains(csLoading)) return;
    FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

// ---- helpers

TCustomForm* GetParentForm(const TControl* Control) {
    // Climbs to the topmost control and returns it only if it is a form. A null Control, or a
    // chain that ends in something else, gives nullptr.
    const TControl* c = Control;
    while (c && c->Parent())
        c = c->Parent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

bool IsAccel(char32_t Key, const std::string& Caption) {
    // Only the first single '&' counts; "&&" is a literal ampersand and is skipped. A trailing '&'
    // has nothing after it and is ignored. For "Save && &Exit" with Key 'e' the pair is skipped,
    // then 'E' matches case-insensitively. Non-ASCII characters never match.
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] == '&') {
            ++i;
            continue;
        }
        auto c = static_cast<unsigned char>(Caption[i + 1]);
        return c < 0x80 && Key < 0x80 && std::toupper(c) == std::toupper(static_cast<int>(Key));
    }
    return false;
}

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    // The mouse-message flags carry no Alt bit, so Alt comes from the keyboard state; a negative
    // GetKeyState value means the key is down.
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyboardStateToShiftState() {
    TShiftState s;
    // Before the window system is ready, no keys are reported.
    if (!WindowSystemReady()) return s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // WindowProc starts as this control's WndProc; other code may replace it to hook messages.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Any change reported by FFont stops the control following its parent's font. Code that copies
    // the parent's font therefore sets FParentFont back to true afterwards.
    FFont.OnChange = [this](TObject*) {
        FParentFont = false;
        Perform(CM_FONTCHANGED);
    };
}

// Drops the drag manager's and mouse tracker's pointers to this control and its popup-menu
// reference. It then leaves the parent's control list, so no list keeps a pointer to it.
TControl::~TControl() {
    TDragManager::Forget(this);
    ForgetMouseControl(this);
    SetPopupMenu(nullptr);
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    // The old parent lets go before the new one takes the control. The font and colour are then
    // inherited only while the Parent* flags are set.
    if (AParent == this) throw EComponentError("A control cannot be its own parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        if (FParentFont) {
            FFont.Assign(*AParent->Font());
            // Restored because the font OnChange handler clears FParentFont.
            FParentFont = true;
        }
        if (FParentColor) SetParentColorFrom(AParent->Color());
    }
}

// Unlike SetColor, this keeps FParentColor set, so the control goes on following its parent.
void TControl::SetParentColorFrom(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentComponent(TComponent* Value) {
    // Only a windowed control can be a parent; any other component is ignored.
    if (auto* win = dynamic_cast<TWinControl*>(Value)) SetParent(win);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes become 0 before the constraints apply. If the result equals the current
    // bounds, nothing happens.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    FConstraints.Apply(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // Decided before the fields change, and the rectangle is invalidated both before and after.
    // Moving from (0,0,50,50) to (100,0,50,50) repaints both places.
    bool visibleOnParent = FParent && FVisible && FParent->HandleAllocated();
    if (visibleOnParent) Invalidate();
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (visibleOnParent) Invalidate();
    // A move made by anchoring itself (FAnchorMove) must not re-measure the gaps it is keeping.
    if (!FAnchorMove) UpdateAnchorRules();
    RequestAlign();
    // OnResize fires only for a real size change, and not while a description is loading.
    if (resized && !ComponentState().Contains(csLoading)) Resize();
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

TRect TControl::ClientRect() const {
    return {0, 0, FWidth, FHeight};
}

void TControl::SetClientWidth(int Value) {
    // Keeps the border between the outer and client sizes: a width of 100 with client width 96,
    // given client width 200, becomes width 204.
    SetWidth(FWidth - ClientWidth() + Value);
}

void TControl::SetClientHeight(int Value) {
    SetHeight(FHeight - ClientHeight() + Value);
}

TPoint TControl::ClientOrigin() const {
    // A control without a parent takes its own Left and Top as its screen position. Otherwise its
    // offset is added to the parent's client origin.
    if (!FParent) return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
    TPoint o = ClientOrigin();
    return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
    TPoint o = ClientOrigin();
    return {P.X - o.X, P.Y - o.Y};
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    // VisibleChanging runs while FVisible still holds the old value. CM_VISIBLECHANGED carries the
    // new value in WParam.
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value);
    RequestAlign();
}

bool TControl::Showing() const {
    // In this base version, a control with no parent never counts as showing.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (Value && FParent) {
        FFont.Assign(*FParent->Font());
        FParentFont = true;
    }
}

void TControl::SetColor(TColor Value) {
    // Setting a colour, even the current one, stops the control following its parent's colour.
    if (FColor == Value) {
        FParentColor = false;
        return;
    }
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (Value && FParent) SetParentColorFrom(FParent->Color());
}

void TControl::SetAlign(TAlign Value) {
    TAlign old = FAlign;
    FAlign = Value;
    // A control aligned to a side keeps its own extent across it, and the
    // parent always realigns.
    if (old != Value && Value == alNone && !ComponentState().Contains(csLoading)) UpdateAnchorRules();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value) return;
    FAnchors = Value;
    // While loading, the rules are not measured; Loaded measures them once the bounds are final.
    if (!ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    // Turning AutoSize on sizes the control at once; turning it off keeps the current size.
    if (Value) AdjustSize();
}

bool TControl::CanAutoSize(int&, int&) {
    return false;
}

void TControl::AdjustSize() {
    // CanAutoSize starts from the current size and may change it. The base version returns false,
    // so a plain TControl never resizes itself.
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    int w = FWidth, h = FHeight;
    if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetShowHint(bool Value) {
    // Cleared before the equality test, so setting even the current value stops inheritance.
    FParentShowHint = false;
    if (FShowHint == Value) return;
    FShowHint = Value;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (Value && FParent) {
        FShowHint = FParent->ShowHint();
        FParentShowHint = true;
    }
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu.Set(Value);
}

bool TControl::MouseCapture() const {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
    // Releasing only acts when this control holds the capture, so it never takes capture away from
    // another control.
    if (MouseCapture() == Value) return;
    SetCaptureControl(Value ? this : nullptr);
}

LRESULT TControl::Perform(uint32_t Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    // Held while WindowProc runs, so a handler that frees this control has the free deferred until
    // the message is done.
    TKeepAlive alive(this);
    WindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // A press ends the hint shown or awaited: what it opens (a menu, a
        // dialog) must not have a hint left over it.
        if (Application) Application->CancelHint();
        // The focused control hears of every press before the pressed control does.
        TKeepAlive alive(this);
        // SendCancelMode can free this control, so the press stops here if a free is pending.
        SendCancelMode(this);
        if (FreePending()) return;
        break;
    }
    }
    // Only a left press or double click starts an automatic drag, and never while designing.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic &&
        !ComponentState().Contains(csDesigning)) {
        // The press belongs to the drag; the control itself never sees it.
        BeginDrag(true);
        return;
    }
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Without double clicks the second press is a press.
        if (!FControlStyle.Contains(csDoubleClicks)) Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        break;
    }
    Dispatch(Message);
}

// Every message not listed here reaches DefaultHandler directly. The listed handlers that need it
// call DefaultHandler themselves.
void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        WMPaint(Message);
        return;
    case WM_MOUSEMOVE:
        WMMouseMove(Message);
        return;
    case WM_LBUTTONDOWN:
        WMMouseButton(Message, TMouseButton::mbLeft, true, false);
        return;
    case WM_LBUTTONUP:
        WMMouseButton(Message, TMouseButton::mbLeft, false, false);
        return;
    case WM_LBUTTONDBLCLK:
        WMMouseButton(Message, TMouseButton::mbLeft, true, true);
        return;
    case WM_RBUTTONDOWN:
        WMMouseButton(Message, TMouseButton::mbRight, true, false);
        return;
    case WM_RBUTTONUP:
        WMMouseButton(Message, TMouseButton::mbRight, false, false);
        return;
    case WM_RBUTTONDBLCLK:
        WMMouseButton(Message, TMouseButton::mbRight, true, true);
        return;
    case WM_MBUTTONDOWN:
        WMMouseButton(Message, TMouseButton::mbMiddle, true, false);
        return;
    case WM_MBUTTONUP:
        WMMouseButton(Message, TMouseButton::mbMiddle, false, false);
        return;
    case WM_MBUTTONDBLCLK:
        WMMouseButton(Message, TMouseButton::mbMiddle, true, true);
        return;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        return;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        return;
    case CM_TEXTCHANGED:
        CMTextChanged(Message);
        return;
    case CM_FONTCHANGED:
        CMFontChanged(Message);
        return;
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        return;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        return;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(Message);
        return;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(Message);
        return;
    case CM_MOUSEENTER:
        CMMouseEnter(Message);
        return;
    case CM_MOUSELEAVE:
        CMMouseLeave(Message);
        return;
    }
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage&) {}

// The base control draws nothing.
void TControl::WMPaint(TMessage& Message) {
    DefaultHandler(Message);
}

void TControl::SendCancelMode(TControl* Sender) {
    // A control with no form above it sends no cancel notice.
    if (TCustomForm* form = GetParentForm(this)) form->SendCancelMode(Sender);
}

void TControl::WMMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
    TPoint p = LParamToPoint(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    TKeepAlive alive(this);
    // A left press captures the mouse and marks csClicked. Only a left release that finds
    // csClicked can click, and only if the pointer is still inside the client area. Pressing at
    // (5,5) and releasing at (-3,10) gives MouseUp but no Click.
    if (Down) {
        if (Button == TMouseButton::mbLeft) {
            if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
            if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
        }
        if (Double) {
            shift.Include(ssDouble);
            if (Button == TMouseButton::mbLeft) DblClick();
            // DblClick may free the control; the rest of the press is skipped if so.
            if (FreePending()) return;
        }
        MouseDown(Button, shift, p.X, p.Y);
    } else {
        if (Button == TMouseButton::mbLeft) {
            if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
            if (FControlState.Contains(csClicked)) {
                FControlState.Exclude(csClicked);
                if (ClientRect().Contains(p)) Click();
                // The Click handler may free the control, so MouseUp is then skipped.
                if (FreePending()) return;
            }
        }
        MouseUp(Button, shift, p.X, p.Y);
    }
    DefaultHandler(Message);
}

void TControl::WMMouseMove(TMessage& Message) {
    TPoint p = LParamToPoint(Message.LParam);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
    DefaultHandler(Message);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
    // Held so that OnClick or the action can free the control without this call touching a dead
    // object.
    TKeepAlive alive(this);
    // A handler of the control's own comes before its action.
    if (OnClick)
        OnClick(this);
    else if (FActionLink && !ComponentState().Contains(csDesigning))
        FActionLink->Execute(this);
}

TBasicAction* TControl::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value) {
    // A null action destroys the link itself, not just its target.
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (Value == Action()) return;
    // The link is created on first use. CheckDefaults is true when the action is still being read
    // from a description.
    if (!FActionLink) FActionLink = std::make_unique<TControlActionLink>(this);
    FActionLink->SetAction(Value);
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

void TControl::BeginDrag(bool Immediate, int Threshold) {
    TDragManager::BeginDrag(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
    TDragManager::EndDrag(this, Drop);
}

bool TControl::Dragging() const {
    return TDragManager::DragControl() == this;
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (!OnDragOver) return;
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
    if (OnStartDock) OnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
    if (OnEndDock) OnEndDock(this, Target, X, Y);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    // Only a TCustomAction has the caption, enabled, hint and visible values to copy; any other
    // action changes nothing here.
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    TKeepAlive alive(this);
    // With CheckDefaults, each property follows the action only while it still holds a default.
    // The caption must be empty or equal to the component name, enabled and visible must still be
    // true, and the hint must be empty.
    if (!CheckDefaults || FText.empty() || FText == Name()) SetCaption(action->Caption());
    if (!CheckDefaults || FEnabled) SetEnabled(action->Enabled());
    if (!CheckDefaults || FHint.empty()) SetHint(action->Hint());
    if (!CheckDefaults || FVisible) SetVisible(action->Visible());
}

void TControl::DblClick() {
    if (!OnDblClick) return;
    TKeepAlive alive(this);
    OnDblClick(this);
}

void TControl::CMEnabledChanged(TMessage&) {
    // This keeps the drawn state in step with Enabled, then repaints.
    SetVisualStateItem(vsEnabled, FEnabled);
    Invalidate();
}

void TControl::SetVisualStateItem(TVisualStateItem Item, bool On) {
    // Only a real change is reported, and only the changed flag is passed on.
    if (FVisualState.Contains(Item) == On) return;
    if (On)
        FVisualState.Include(Item);
    else
        FVisualState.Exclude(Item);
    VisualStateChanged(TVisualState{Item});
}

void TControl::CMVisibleChanged(TMessage&) {
    // Calls InvalidateRect directly, because Invalidate skips hidden controls and a control being
    // hidden must still clear its old area. The background is erased when the control is hidden or
    // not opaque.
    if (FParent && FParent->HandleAllocated()) {
        // Shown or hidden: the parent repaints the area either way.
        TRect r = BoundsRect();
        InvalidateRect(FParent->WindowHandle(), &r, !FControlStyle.Contains(csOpaque) || !FVisible);
    }
}

void TControl::CMTextChanged(TMessage&) {
    Invalidate();
}

void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}

void TControl::CMColorChanged(TMessage&) {
    Invalidate();
}

void TControl::CMParentFontChanged(TMessage&) {
    // Copies the parent's font and restores the flag cleared by the font's OnChange handler.
    if (!FParentFont || !FParent) return;
    FFont.Assign(*FParent->Font());
    FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage&) {
    if (FParentColor && FParent) SetParentColorFrom(FParent->Color());
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || !FParent) return;
    FShowHint = FParent->ShowHint();
    FParentShowHint = true;
}

void TControl::CMMouseEnter(TMessage& Message) {
    // LParam names the control the pointer entered. Only that control turns hot, and the message
    // climbs so every ancestor hears of it.
    if (Message.LParam == reinterpret_cast<LPARAM>(this)) SetVisualStateItem(vsHot, true);
    if (FParent) FParent->Perform(CM_MOUSEENTER, 0, Message.LParam);
}

void TControl::CMMouseLeave(TMessage& Message) {
    if (Message.LParam == reinterpret_cast<LPARAM>(this)) SetVisualStateItem(vsHot, false);
    if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, Message.LParam);
}

void TControl::Invalidate() {
    // The windowless control's BoundsRect is in the parent's client coordinates, so the parent's
    // window is invalidated. The background is erased unless the control is opaque.
    if (!FParent || !FVisible || !FParent->HandleAllocated()) return;
    TRect r = BoundsRect();
    InvalidateRect(FParent->WindowHandle(), &r, !FControlStyle.Contains(csOpaque));
}

void TControl::Repaint() {
    if (!FParent || !FVisible || !FParent->HandleAllocated() || !Showing()) return;
    // The opaque path paints synchronously. Clipping limits drawing to this control's rectangle,
    // and validating it afterwards stops the next WM_PAINT from drawing it again.
    if (FControlStyle.Contains(csOpaque)) {
        // Paints straight onto the parent's window, this control and the
        // windowless ones above it, before returning.
        HDC dc = GetDC(FParent->WindowHandle());
        if (!dc) return;
        int saved = SaveDC(dc);
        IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
        FParent->PaintControls(dc, this);
        RestoreDC(dc, saved);
        ReleaseDC(FParent->WindowHandle(), dc);
        TRect r = BoundsRect();
        ValidateRect(FParent->WindowHandle(), &r);
    } else {
        // A control that is not opaque needs the parent's background, so the whole area is
        // invalidated and the parent is made to paint now.
        Invalidate();
        FParent->Update();
    }
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::BringToFront() {
    SetZOrder(true);
}

void TControl::SendToBack() {
    SetZOrder(false);
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    // The end of the parent's list is the top of the z-order. A control missing from the list is
    // left alone.
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    Invalidate();
}

void TControl::Changed() {
    Invalidate();
}

void TControl::Loaded() {
    TComponent::Loaded();
    // Anchor rules and alignment are skipped while loading, so both run here once every property
    // is set.
    UpdateAnchorRules();
    RequestAlign();
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

void TControl::UpdateAnchorRules() {
    // Example: with a parent client area of 400x300 and bounds left 10, top 20, width 100, height
    // 50, the gaps become {10,20,290,230} and the centre (60,45).
    if (FAnchorMove || ComponentState().Contains(csLoading)) return;
    if (!FParent) {
        FAnchorRulesSet = false;
        return;
    }
    TRect client = FParent->ClientRect();
    FAnchorParentSize = {client.Width(), client.Height()};
    FAnchorGaps = {FLeft, FTop, client.Width() - (FLeft + FWidth), client.Height() - (FTop + FHeight)};
    FAnchorCentre = {FLeft + FWidth / 2, FTop + FHeight / 2};
    FAnchorRulesSet = true;
}
