#include "platform/vcl/TApplication.h"

#include "platform/vcl/TActionList.h"

#include "platform/vcl/Mouse.h"
#include "platform/vcl/THintWindow.h"

#include <algorithm>
#include <iostream>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// The two objects live for the whole process and are never freed: forms
// still open at exit go with the process, after the window system.
struct TGlobals {
    TGlobals() {
        Screen = new TScreen(nullptr);
        Application = new TApplication(nullptr);
    }
} Globals;

} // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    StopHintTimer();
    if (FHookId && WindowSystemReady()) RemoveMessageHook(FHookId);
}

void TApplication::Initialize() {
    if (!WindowSystemReady()) return;
    // Loops this object does not run (a test's pump, a nested wait) see the
    // same filtering. A restarted window system has lost the old hook; ids
    // are never reused, so removing a stale one is harmless.
    if (FHookId) RemoveMessageHook(FHookId);
    FHookId = AddMessageHook([this](TMsg& m) { return FilterMessage(m); });
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMainForm) FMainForm = nullptr;
    if (AComponent == FHintWindow) FHintWindow = nullptr;
    if (AComponent == FHintControl) FHintControl = nullptr;
}

uint64_t TApplication::AddMessageFilter(TMessageFilter Filter) {
    uint64_t token = FNextFilter++;
    FFilters.emplace_back(token, std::move(Filter));
    // The filter takes the keys now (an open menu): a key held since before
    // was pressed for the window, and neither its repeats nor its release
    // act in what opened.
    if (WindowSystemReady()) DisownHeldKeys();
    return token;
}

void TApplication::RemoveMessageFilter(uint64_t Token) {
    const auto removed = std::erase_if(FFilters, [Token](auto& f) { return f.first == Token; });
    // Nor does the rest of a key the filter took act in the window.
    if (removed && WindowSystemReady()) DisownHeldKeys();
}

bool TApplication::FilterMessage(TMsg& Msg) {
    // A character comes with the key-down before it, while the key is held:
    // when a filter took that key (an open menu does), its characters go
    // with it and never reach the focused control. The key's release may
    // reach nobody (the menu went), so being held is what counts.
    const bool key = Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN;
    if (Msg.message == WM_CHAR && FKeyTaken && GetKeyState(FTakenKey) < 0) return true;
    if (key || Msg.message == WM_KEYUP || Msg.message == WM_SYSKEYUP) FKeyTaken = false;
    const bool handled = RunFilters(Msg);
    if (handled && key) {
        FKeyTaken = true;
        FTakenKey = static_cast<int>(Msg.wParam);
    }
    return handled;
}

bool TApplication::RunFilters(TMsg& Msg) {
    if (!FFilters.empty()) {
        // A copy: the filter may remove itself.
        TMessageFilter top = FFilters.back().second;
        try {
            return top(Msg);
        } catch (...) {
            HandleException(this);
            return false;
        }
    }
    if (!OnMessage) return false;
    bool handled = false;
    try {
        OnMessage(Msg, handled);
    } catch (...) {
        HandleException(this);
    }
    return handled;
}

bool TApplication::ProcessMessage(TMsg& Msg) {
    if (!WindowSystemReady() || !PeekMessage(Msg, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    // The window system's own pumps run the hooks; this loop calls its own
    // filter itself (also before Initialize), then every other hook.
    if (FilterMessage(Msg)) return true;
    try {
        if (RunMessageHooks(Msg, FHookId)) return true;
        TranslateMessage(Msg);
        DispatchMessage(Msg);
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApplication::ProcessMessages() {
    TMsg m;
    while (!FTerminated && ProcessMessage(m)) {
    }
}

void TApplication::HandleMessage() {
    TMsg m;
    if (!ProcessMessage(m)) Idle();
}

void TApplication::Idle() {
    bool done = true;
    try {
        UpdateActionsOnIdle();
    } catch (...) {
        HandleException(this);
    }
    if (OnIdle) {
        try {
            OnIdle(this, done);
        } catch (...) {
            HandleException(this);
        }
    }
    if (done && !FTerminated && WindowSystemReady()) WaitMessage();
}

void TApplication::Run() {
    Initialize();
    if (FMainForm) FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

namespace {

// A shown stay-on-top form that is a window of its own (a preview), other
// than the modal forms.
bool StayOnTopFormShown() {
    if (!Screen || !WindowSystemReady()) return false;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f->FormStyle() == fsStayOnTop && !f->Parent() && !f->FormState().Contains(fsModal) &&
            f->HandleAllocated() && IsWindowVisible(f->WindowHandle()))
            return true;
    }
    return false;
}

} // namespace

void TApplication::ModalFormShowing(HWND Form) {
    FModalForms.push_back({Form, false});
    if (StayOnTopFormShown()) KeepModalFormsOnTop();
}

void TApplication::ModalFormClosed(HWND Form) {
    const auto it = std::find_if(FModalForms.begin(), FModalForms.end(),
                                 [Form](const TModalWindow& m) { return m.Handle == Form; });
    if (it == FModalForms.end()) return;
    // A form that was only on top while modal is an ordinary window again.
    if (it->OnTop && WindowSystemReady() && IsWindow(Form) && !(GetWindowLongPtr(Form, GWL_STYLE) & WS_CHILD))
        SetWindowPos(Form, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FModalForms.erase(it);
}

void TApplication::KeepModalFormsOnTop() {
    if (!WindowSystemReady()) return;
    // The outer ones first: the innermost ends at the top.
    for (TModalWindow& m : FModalForms) {
        if (!IsWindow(m.Handle)) continue;
        if (!(GetWindowLongPtr(m.Handle, GWL_EXSTYLE) & WS_EX_TOPMOST)) m.OnTop = true;
        SetWindowPos(m.Handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TApplication::Terminate() {
    if (FTerminated) return;
    FTerminated = true;
    if (WindowSystemReady()) PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender) {
    try {
        throw;
    } catch (const std::exception& e) {
        if (OnException) {
            try {
                OnException(Sender, e);
            } catch (...) {
                std::cerr << "Exception in the exception handler" << std::endl;
            }
        } else {
            std::cerr << e.what() << std::endl;
        }
    } catch (...) {
        std::cerr << "Unknown exception" << std::endl;
    }
}

// ---- hints

void TApplication::SetHint(const std::string& Value) {
    if (FHint == Value) return;
    FHint = Value;
    if (OnHint) OnHint(this);
}

void TApplication::SetShowHint(bool Value) {
    FShowHint = Value;
    if (!Value) CancelHint();
}

void TApplication::HintMouseMessage(TControl* Control) {
    // The part of a hint after "|" is the long hint, shown by OnHint.
    std::string text = Control ? Control->Hint() : std::string();
    size_t bar = text.find('|');
    SetHint(bar == std::string::npos ? text : text.substr(bar + 1));
    if (Control == FHintControl) return;
    CancelHint();
    if (!Control || !FShowHint || !Control->ShowHint() || Control->Hint().empty()) return;
    if (FHintControl) FHintControl->RemoveFreeNotification(this);
    FHintControl = Control;
    FHintControl->FreeNotification(this);
    StartHintTimer(static_cast<uint32_t>(std::max(FHintPause, 1)), 1);
}

void TApplication::StartHintTimer(uint32_t Ms, uintptr_t Id) {
    StopHintTimer();
    if (!WindowSystemReady()) return;
    FHintTimer = SetTimer(nullptr, 0, Ms, [this, Id](HWND, uintptr_t, uint64_t) {
        StopHintTimer();
        if (Id == 1)
            ShowHintNow();
        else
            HideHint();
    });
}

void TApplication::StopHintTimer() {
    if (FHintTimer && WindowSystemReady()) KillTimer(nullptr, FHintTimer);
    FHintTimer = 0;
}

void TApplication::ShowHintNow() {
    if (!FHintControl) return;
    if (!FHintWindow) {
        FHintWindow = HintWindowClass ? HintWindowClass(this) : new THintWindow(this);
        if (!FHintWindow) return;
    }
    std::string text = FHintControl->Hint();
    size_t bar = text.find('|');
    if (bar != std::string::npos) text = text.substr(0, bar);
    TPoint p;
    GetCursorPos(p);
    TRect r = FHintWindow->CalcHintRect(300, text);
    int w = r.Width(), h = r.Height();
    r = {p.X, p.Y + 20, p.X + w, p.Y + 20 + h};
    FHintWindow->ActivateHint(r, text);
    StartHintTimer(static_cast<uint32_t>(std::max(FHintHidePause, 1)), 2);
}

void TApplication::HideHint() {
    if (FHintWindow && FHintWindow->Active()) FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
    StopHintTimer();
    HideHint();
    if (FHintControl) FHintControl->RemoveFreeNotification(this);
    FHintControl = nullptr;
}
