/*
 * Keeps one notification-area icon for a component through the desktop services. The picture, tip
 * and balloon texts are collected in FIcon and FIconData, and AddIcon, ModifyIcon and HideIcon
 * create, update or drop the host icon. Host mouse events enter through HostMouse and are mapped
 * to window-message codes. HandleIconMessage then dispatches them, telling single from double
 * clicks with ClickTimer and popping the skinned menu. AnimateTimer steps through an image list
 * and BalloonTimer hides a balloon after a fixed time. A form owner has its window procedure
 * replaced so that its minimize sends it to the tray.
 */
#include "skin/windows/TlxTrayIcon.h"

#include "platform/base/Utf8.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TTimer.h"
#include "skin/controls/SkinControlMessages.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxTrayBalloon.h"

#include <algorithm>

namespace {

// Limits, in code points, for the tip, the balloon text and the balloon title.
constexpr size_t TipLength = 127, InfoLength = 255, InfoTitleLength = 63;
// Lifetime of a shown balloon in milliseconds.
constexpr int BalloonTimeoutMs = 10000;

// Counts and cuts in UTF-8 code points rather than bytes, so a multibyte character is never split.
// A text exactly at the limit is kept whole.
std::string Cut(const std::string& Text, size_t CodePoints) {
    return Utf8Length(Text) <= CodePoints ? Text : Utf8Copy(Text, 0, CodePoints);
}

// Reads the live key state, where a negative value means the key is down, so host mouse events
// carry the current modifiers.
TShiftState KeyShift() {
    TShiftState s;
    if (GetAsyncKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetAsyncKeyState(VK_MENU) < 0) s.Include(ssAlt);
    if (GetAsyncKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    return s;
}

// The built-in picture of an icon-less component (the program has no icon
// resource): a framed square in the highlight colour.
TBitmap DefaultIcon() {
    // A 32-bit 16x16 picture with an inner square covering rows and columns 3 to 12 inclusive.
    TBitmap b(16, 16);
    b.SetPixelFormat(pf32bit);
    b.Fill(0xFF1F5FA8);
    for (int y = 3; y < 13; ++y) {
        uint32_t* row = b.ScanLine(y);
        for (int x = 3; x < 13; ++x)
            row[x] = 0xFF3399FF;
    }
    return b;
}

} // namespace

// All timers start disabled. The click timer uses the system double-click time, so a single click
// is reported only once no second click can follow.
TlxTrayIcon::TlxTrayIcon(TComponent* AOwner) : TComponent(AOwner) {
    AnimateTimer = new TTimer(this);
    AnimateTimer->SetEnabled(false);
    AnimateTimer->SetInterval(FAnimateTimerInterval);
    AnimateTimer->OnTimer = [this](TObject*) { CycleTimerTick(); };
    ClickTimer = new TTimer(this);
    ClickTimer->SetEnabled(false);
    ClickTimer->SetInterval(GetDoubleClickTime());
    ClickTimer->OnTimer = [this](TObject*) { ClickTimerTick(); };
    BalloonTimer = new TTimer(this);
    BalloonTimer->SetEnabled(false);
    BalloonTimer->SetInterval(BalloonTimeoutMs);
    BalloonTimer->OnTimer = [this](TObject*) {
        BalloonTimer->SetEnabled(false);
        if (FBalloon) FBalloon->HideBalloon();
    };
    // At design time neither the host watch nor the form hook is set up.
    if (Designing()) return;
    // The built-in picture is used only when no icon is set and LoadDefaultIcon returns true.
    if (FIcon.Empty() && LoadDefaultIcon()) FIcon = DefaultIcon();
    FHostWatch = DesktopServices().AddTrayHostWatch([this] { TrayHostStarted(); });
    HookParent();
}

// The visible flag is cleared first so that a host restart during teardown adds nothing back.
TlxTrayIcon::~TlxTrayIcon() {
    FIconVisible = false;
    FHostIcon.reset();
    if (FHostWatch) DesktopServices().RemoveTrayHostWatch(FHostWatch);
    UnhookParent();
}

void TlxTrayIcon::Loaded() {
    TComponent::Loaded();
    // MinimizedOnStart on an owning form, outside design time, starts the form in the tray and
    // sends later minimizes there too.
    if (FParentForm && FMinimizedOnStart && !Designing()) {
        FMinimizeToTray = true;
        // The icon first: without a tray the form starts minimized, not hidden.
        if (AddIcon()) {
            HideMainForm();
        } else if (TCustomForm* f = MainForm()) {
            f->Show();
            if (f->HandleAllocated()) ShowWindow(f->Handle(), SW_MINIMIZE);
        }
        return;
    }
    // Otherwise the stored settings are pushed out, and the icon is shown or removed as
    // FIconVisible says.
    ModifyIcon();
    if (FIconVisible)
        AddIcon();
    else
        HideIcon();
}

void TlxTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FBalloon) FBalloon = nullptr;
    if (AComponent == FParentForm) {
        // The owner goes first: its window procedure goes with it.
        FParentForm = nullptr;
        OldWndProc = nullptr;
    }
}

// ---- Properties

void TlxTrayIcon::SetDesignPreview(bool Value) {
    FDesignPreview = Value;
    // Only while SettingPreview is set does this flag show or hide the icon.
    if (SettingPreview) SetIconVisible(Value);
}

void TlxTrayIcon::SetIconList(TCustomImageList* Value) {
    FIconList.Set(Value);
    // Changing the list restarts at its first image.
    SetIconIndex(0);
}

void TlxTrayIcon::SetCycleIcons(bool Value) {
    FCycleIcons = Value;
    // Turning cycling on restarts at image 0; the timer runs only while cycling is on.
    if (Value) SetIconIndex(0);
    AnimateTimer->SetEnabled(Value);
}

void TlxTrayIcon::SetAnimateTimerInterval(uint32_t Value) {
    FAnimateTimerInterval = Value;
    AnimateTimer->SetInterval(Value);
}

void TlxTrayIcon::SetHint(const std::string& Value) {
    FHint = Value;
    ModifyIcon();
}

void TlxTrayIcon::SetShowHint(bool Value) {
    FShowHint = Value;
    ModifyIcon();
}

void TlxTrayIcon::SetIcon(const TBitmap& Value) {
    FIcon.Assign(Value);
    ModifyIcon();
}

void TlxTrayIcon::SetIconVisible(bool Value) {
    if (Value)
        AddIcon();
    else
        HideIcon();
}

void TlxTrayIcon::SetIconIndex(int Value) {
    if (FIconList && FIconList->Count() > 0) {
        // Past the last image: the last one; below the first: the first.
        FIconIndex = std::clamp(Value, 0, FIconList->Count() - 1);
        // FIcon takes the chosen image, which ModifyIcon then sends. With no list or an empty one,
        // the index becomes 0 and FIcon is left as it is.
        FIconList->GetBitmap(FIconIndex, &FIcon);
    } else {
        FIconIndex = 0;
    }
    ModifyIcon();
}

void TlxTrayIcon::SetPopupMenu(TlxSkinPopupMenu* Value) {
    FPopupMenu.Set(Value);
}

// ---- Icon operations

bool TlxTrayIcon::PrepareIconData() {
    // At design time the data is prepared only for a preview. The tip is empty unless a hint
    // exists and ShowHint is on.
    if (Designing() && !SettingPreview && !FDesignPreview) return false;
    FIconData.szTip = !FHint.empty() && FShowHint ? Cut(FHint, TipLength) : std::string();
    return true;
}

// Copies FIcon as 32-bit pixels row by row, Width*Height values in all. A picture without alpha
// gets its top byte forced on every pixel so it shows opaque. An empty FIcon gives an empty image.
TTrayImage TlxTrayIcon::TrayImage() const {
    TTrayImage image;
    if (FIcon.Empty()) return image;
    TBitmap b(FIcon);
    b.SetPixelFormat(pf32bit);
    image.Width = b.Width();
    image.Height = b.Height();
    image.Pixels.reserve(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height));
    const bool alpha = FIcon.HasAlpha();
    for (int y = 0; y < image.Height; ++y) {
        const uint32_t* row = b.ScanLine(y);
        for (int x = 0; x < image.Width; ++x)
            image.Pixels.push_back(alpha ? row[x] : (row[x] | 0xFF000000u));
    }
    return image;
}

bool TlxTrayIcon::AddIcon() {
    if (Designing() && !SettingPreview) return false;
    if (!PrepareIconData()) return false;
    // The host icon is created only once. Calling AddIcon while it exists just reports success and
    // leaves its image and tip unchanged.
    if (!FHostIcon) {
        std::string error;
        FHostIcon = DesktopServices().AddTrayIcon(TrayImage(), FIconData.szTip, error);
        if (FHostIcon) {
            FHostIcon->OnMouse = [this](TTrayMouseKind K, TTrayButton B, TPoint P) { HostMouse(K, B, P); };
        }
    }
    const bool ok = FHostIcon != nullptr;
    // A preview leaves the stored visibility unchanged.
    if (!SettingPreview) FIconVisible = ok;
    return ok;
}

bool TlxTrayIcon::HideIcon() {
    if (Designing() && !SettingPreview) return false;
    // A balloon goes with its icon. The result tells whether an icon existed.
    if (FBalloon) FBalloon->HideBalloon();
    const bool ok = FHostIcon != nullptr;
    FHostIcon.reset();
    if (!SettingPreview) FIconVisible = false;
    return ok;
}

bool TlxTrayIcon::ModifyIcon() {
    // Nothing is sent without a host icon. Balloon text is handled only while NIF_INFO is set: an
    // empty text hides the balloon and any other text shows it beside the icon.
    if (!PrepareIconData() || !FHostIcon) return false;
    FHostIcon->SetImage(TrayImage());
    FHostIcon->SetTip(FIconData.szTip);
    if (FIconData.uFlags & NIF_INFO) {
        if (FIconData.szInfo.empty()) {
            if (FBalloon) FBalloon->HideBalloon();
        } else {
            if (!FBalloon) {
                // The balloon is created once and owned here. FreeNotification lets Notification
                // clear FBalloon if it is freed, and a click on it returns as a balloon-click
                // message.
                FBalloon = new TlxTrayBalloon(this);
                FBalloon->FreeNotification(this);
                FBalloon->OnClick = [this](TObject*) { HandleIconMessage(NIN_BALLOONUSERCLICK, {}); };
            }
            FBalloon->ShowBeside(FHostIcon->ScreenRect(), FIconData.szInfoTitle, FIconData.szInfo);
            // Balloons go by themselves, as the desktop's own do.
            BalloonTimer->SetEnabled(false);
            // Switching the timer off and on restarts the full timeout for each new text.
            BalloonTimer->SetEnabled(true);
        }
    }
    return true;
}

TlxTrayBalloon* TlxTrayIcon::Balloon() const {
    // Only a balloon that is currently shown is returned.
    return FBalloon && FBalloon->Active() ? FBalloon : nullptr;
}

bool TlxTrayIcon::ShowBalloonHint(const std::string& Title, const std::string& Text,
                                  TlxBalloonHintIcon IconType) {
    HideBalloonHint();
    // NIF_INFO is set only for this one ModifyIcon call and reset right after, so later updates do
    // not show the balloon again.
    FIconData.uFlags |= NIF_INFO;
    FIconData.szInfo = Cut(Text, InfoLength);
    FIconData.szInfoTitle = Cut(Title, InfoTitleLength);
    static const uint32_t flags[] = {NIIF_NONE, NIIF_INFO, NIIF_WARNING, NIIF_ERROR};
    // IconType indexes the four kinds in the order none, info, warning, error.
    FIconData.dwInfoFlags = flags[IconType];
    const bool ok = ModifyIcon();
    FIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    return ok;
}

bool TlxTrayIcon::HideBalloonHint() {
    FIconData.uFlags |= NIF_INFO;
    FIconData.szInfo.clear();
    return ModifyIcon();
}

// Makes a masked 16x16 copy of Bitmap through a temporary image list, treating MaskColor as
// transparent, and reports true in every case.
bool TlxTrayIcon::BitmapToIcon(const TBitmap* Bitmap, TBitmap* Icon, TColor MaskColor) {
    TImageList list(nullptr);
    list.SetWidth(16);
    list.SetHeight(16);
    list.AddMasked(Bitmap, MaskColor);
    list.GetBitmap(0, Icon);
    return true;
}

// ---- The main form

TCustomForm* TlxTrayIcon::MainForm() const {
    // Uses the application's main form when there is one, else the owning form.
    if (Application && Application->MainForm()) return Application->MainForm();
    return FParentForm;
}

void TlxTrayIcon::MarkMainForm(bool Hidden) {
    if (TlxLumivex* c = FindFormSkinComponent(MainForm())) c->SetTrayHidden(Hidden);
}

void TlxTrayIcon::ShowMainForm() {
    TCustomForm* f = MainForm();
    // Acts only when this component is owned by a form.
    if (!FParentForm || !f) return;
    f->SetVisible(true);
    // A minimized form is restored too. WM_TRAYRESTORED is posted, so the form gets it after the
    // messages already queued.
    if (f->HandleAllocated() && IsIconic(f->Handle())) ShowWindow(f->Handle(), SW_RESTORE);
    MarkMainForm(true);
    if (f->HandleAllocated()) PostMessage(f->Handle(), WM_TRAYRESTORED, 0, 0);
}

void TlxTrayIcon::HideMainForm() {
    TCustomForm* f = MainForm();
    if (!FParentForm || !f) return;
    f->SetVisible(false);
    MarkMainForm(true);
}

void TlxTrayIcon::DoMinimizeToTray() {
    // The icon first: a form hidden without one could not be reached again.
    if (AddIcon()) HideMainForm();
}

// ---- Mouse

void TlxTrayIcon::HostMouse(TTrayMouseKind Kind, TTrayButton Button, TPoint At) {
    // These tables are indexed by the button value. Index 0 means no button and is ignored for
    // presses, releases and double clicks.
    static const uint32_t downs[] = {0, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const uint32_t ups[] = {0, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static const uint32_t doubles[] = {0, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    const int b = static_cast<int>(Button);
    switch (Kind) {
    case TTrayMouseKind::tmMove:
        HandleIconMessage(WM_MOUSEMOVE, At);
        break;
    case TTrayMouseKind::tmDown:
        if (b) HandleIconMessage(downs[b], At);
        break;
    case TTrayMouseKind::tmUp:
        if (b) HandleIconMessage(ups[b], At);
        break;
    case TTrayMouseKind::tmDoubleClick:
        if (b) HandleIconMessage(doubles[b], At);
        break;
    }
}

void TlxTrayIcon::HandleIconMessage(uint32_t MouseMessage, TPoint At) {
    if (!FEnabled) return;
    TKeepAlive alive(this);
    const TShiftState shift = KeyShift();
    switch (MouseMessage) {
    case WM_MOUSEMOVE:
        MouseMove(shift, At.X, At.Y);
        break;
    case WM_LBUTTONDOWN:
        // Each left press restarts the double-click window.
        ClickTimer->SetEnabled(false);
        ClickTimer->SetEnabled(true);
        MouseDown(TMouseButton::mbLeft, shift + ssLeft, At.X, At.Y);
        FClickStart = true;
        if (FPopupByLeftButton) PopupAtCursor();
        break;
    case WM_LBUTTONUP: {
        // If the timer already ran out before the release (a long press), the click is raised
        // here. Otherwise ClickTimerTick raises it later, unless a double click comes first.
        if (FClickStart) FClickReady = true;
        const bool late = FClickStart && !ClickTimer->Enabled();
        FClickStart = false;
        if (late) {
            FClickReady = false;
            Click();
        }
        MouseUp(TMouseButton::mbLeft, shift + ssLeft, At.X, At.Y);
        break;
    }
    case WM_LBUTTONDBLCLK:
        // A double click cancels the pending click and marks IsDblClick so the next timer tick
        // stays silent. With an auto-popup menu not opened by the left button, it also runs the
        // first default item.
        FClickReady = false;
        IsDblClick = true;
        DblClick();
        if (FPopupMenu && FPopupMenu->AutoPopup() && !FPopupByLeftButton) {
            TMenuItem* items = FPopupMenu->Items();
            for (int i = 0; i < items->Count(); ++i)
                if (items->Items(i)->Default()) {
                    items->Items(i)->Click();
                    break;
                }
        }
        break;
    case WM_RBUTTONDOWN:
        MouseDown(TMouseButton::mbRight, shift + ssRight, At.X, At.Y);
        PopupAtCursor();
        break;
    case WM_RBUTTONUP:
        MouseUp(TMouseButton::mbRight, shift + ssRight, At.X, At.Y);
        break;
    case WM_MBUTTONDOWN:
        MouseDown(TMouseButton::mbMiddle, shift + ssMiddle, At.X, At.Y);
        break;
    case WM_MBUTTONUP:
        MouseUp(TMouseButton::mbMiddle, shift + ssMiddle, At.X, At.Y);
        break;
    case NIN_BALLOONUSERCLICK:
        if (OnBalloonHintClick) OnBalloonHintClick(this);
        break;
    default:
        break;
    }
}

void TlxTrayIcon::ClickTimerTick() {
    ClickTimer->SetEnabled(false);
    // Runs once the double-click time has passed after a press. A ready click with no double click
    // in between is raised now, and IsDblClick is cleared for the next press.
    if (!IsDblClick && FClickReady) {
        FClickReady = false;
        Click();
    }
    IsDblClick = false;
}

void TlxTrayIcon::PopupAtCursor() {
    if (!FPopupMenu || !FPopupMenu->AutoPopup()) return;
    TPoint p;
    // Processing pending messages may run handlers that clear FPopupMenu, which is why it is
    // checked again. A visible owner form is brought to the foreground before the popup.
    if (!GetCursorPos(p)) return;
    if (Application) Application->ProcessMessages();
    if (!FPopupMenu) return;
    if (FParentForm && FParentForm->Visible() && FParentForm->HandleAllocated())
        SetForegroundWindow(FParentForm->Handle());
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
}

void TlxTrayIcon::CycleTimerTick() {
    if (!FIconList || FIconList->Count() == 0) return;
    // Shows the image at the current index, tells OnCycle about the next one, then advances and
    // wraps. With 3 images the indices run 0, 1, 2, 0.
    FIconList->GetBitmap(std::clamp(FIconIndex, 0, FIconList->Count() - 1), &FIcon);
    CycleIcon();
    ModifyIcon();
    FIconIndex = FIconIndex + 1 < FIconList->Count() ? FIconIndex + 1 : 0;
}

void TlxTrayIcon::Click() {
    if (OnClick) OnClick(this);
}

void TlxTrayIcon::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TlxTrayIcon::CycleIcon() {
    if (!OnCycle || !FIconList) return;
    // OnCycle receives the index that will be shown next.
    OnCycle(this, FIconIndex + 1 < FIconList->Count() ? FIconIndex + 1 : 0);
}

void TlxTrayIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TlxTrayIcon::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TlxTrayIcon::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

// ---- The tray host and the owner form

void TlxTrayIcon::TrayHostStarted() {
    // The icons of the old host are gone: a visible icon is added again.
    if (!FIconVisible) return;
    // The old handle is dropped first, since AddIcon creates a new icon only when FHostIcon is
    // empty.
    FHostIcon.reset();
    AddIcon();
}

void TlxTrayIcon::HookParent() {
    // Only a form owner is hooked. Its previous WindowProc is kept and still handles every
    // message.
    FParentForm = dynamic_cast<TCustomForm*>(Owner());
    if (!FParentForm) return;
    OldWndProc = FParentForm->WindowProc;
    FParentForm->WindowProc = [this](TMessage& M) { HookParentProc(M); };
}

void TlxTrayIcon::UnhookParent() {
    // The form's procedure is restored only while it is still known; Notification clears both when
    // the form goes first.
    if (!FParentForm || !OldWndProc) return;
    FParentForm->WindowProc = OldWndProc;
    FParentForm = nullptr;
}

void TlxTrayIcon::HookParentProc(TMessage& Message) {
    // The form stands in for the application window: its minimize is the
    // application's.
    if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MINIMIZED && FMinimizeToTray) {
        // The form handles the minimize as usual first, and only then goes to the tray.
        OldWndProc(Message);
        DoMinimizeToTray();
        return;
    }
    // A show request made by ShowWindow while the form is minimized is handled normally, and then
    // the form is restored.
    if (Message.Msg == WM_SHOWWINDOW && Message.WParam == 1 && Message.LParam == 0 && FParentForm &&
        FParentForm->HandleAllocated() && IsIconic(FParentForm->Handle())) {
        OldWndProc(Message);
        ShowWindow(FParentForm->Handle(), SW_RESTORE);
        return;
    }
    OldWndProc(Message);
}
