// Skin changes of the form-skinning component: the announcement protocol,
// applying a skin to the frame, the frame objects made from it, and the
// timers that animate them.

#include "platform/base/ScopeGuard.h"
#include "platform/vcl/TTimer.h"
#include "skin/controls/TlxSkinClient.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/TlxLayerManager.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinAnimateObject.h"
#include "skin/windows/TlxSkinCaptionObject.h"
#include "skin/windows/TlxSkinStdButtonObject.h"
#include "skin/windows/TlxUserObject.h"

// Both Call methods hand the skin to the skin clients of this component's form.
void TlxLumivex::CallBeforeChangeSkinData(TlxSkinData* Skin) {
    BeforeChangeSkinClients(FForm, Skin);
}

void TlxLumivex::CallChangeSkinData(TlxSkinData* Skin) {
    ChangeSkinClients(FForm, Skin);
}

// Acts only when the announced skin (WParam) is this component's own, non-null skin. The fade
// ends, painting and the three timers stop, and the frame objects are freed before clients and the
// handler learn the skin is going.
void TlxLumivex::WMBeforeChangeSkinData(TMessage& M) {
    if (reinterpret_cast<TlxSkinData*>(M.WParam) != FSD.Get() || !FSD) return;
    EndFade();
    FStopPainting = true;
    FSkinSupport = false;
    FMouseTimer->SetEnabled(false);
    FMorphTimer->SetEnabled(false);
    FAnimateTimer->SetEnabled(false);
    ClearObjects();
    CallBeforeChangeSkinData(FSD);
    if (OnBeforeChangeSkinData) OnBeforeChangeSkinData(this);
}

// Painting resumes for any announcement, but only this component's own skin rebuilds the frame.
// The scope guard clears FTakingSkin on every exit from ChangeSkinData. Clients are told in every
// case, even with a null skin.
void TlxLumivex::WMChangeSkinData(TMessage& M) {
    FStopPainting = false;
    auto* skin = reinterpret_cast<TlxSkinData*>(M.WParam);
    if (skin && skin == FSD.Get()) {
        FTakingSkin = true;
        TScopeGuard taken([this] { FTakingSkin = false; });
        ChangeSkinData();
    }
    CallChangeSkinData(skin);
}

void TlxLumivex::RepaintForm() {
    if (!FForm->HandleAllocated()) return;
    // A paint now would draw every control in the built-in look, twice over
    // in a switch (the frame is laid out twice), only to be painted again
    // once the controls have their descriptions: the form and all of its
    // controls are painted once, after the change.
    if (FTakingSkin)
        RedrawWindow(FForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    else
        FForm->Repaint();
}

// MDI children are refitted only for this component's own skin; the handler runs for every
// announcement.
void TlxLumivex::WMAfterChangeSkinData(TMessage& M) {
    if (IsMDIForm() && FSD && reinterpret_cast<TlxSkinData*>(M.WParam) == FSD.Get()) RefitMDIChildren();
    if (OnAfterChangeSkinData) OnAfterChangeSkinData(this);
}

// Rebuilds the frame for the current skin. It makes objects or a plain region, clamps the form to
// the new size limits, lays out and repaints, then restores the remembered client size and the
// layered border.
void TlxLumivex::ChangeSkinData() {
    // A ribbon form is never skinned by this component.
    if (FUseRibbon) FSkinnableForm = false;
    // The hover and capture indices are reset because the object list is rebuilt. A stale index
    // would point into the new list.
    ActiveObject = OldActiveObject = MouseCaptureObject = -1;
    FSkinSupport = HasSkin();
    if (FLayerManager->IsVisible) FLayerManager->Hide();
    if (FMenuLayerManager->IsVisible) FMenuLayerManager->Hide();

    if (FSkinSupport && FSkinnableForm) {
        CreateSkinObjects();
        ApplyBorderIcons();
    } else {
        ClearObjects();
        FFormWidth = FForm->Width();
        FFormHeight = FForm->Height();
        SetFormRegion();
    }
    // The window's own border icons are cleared so the platform draws no caption buttons. What the
    // skin's buttons show comes from FBorderIcons, which stays as it was.
    if (FSkinnableForm && !FForm->BorderIcons().Empty()) FForm->SetBorderIcons({});

    // Size limits of the new frame.
    const int minW = GetMinWidth(), minH = GetMinHeight();
    // For example, with minimums 200×100: a 150×80 form becomes 200×100; 250×80 gets height 100
    // only; 150×120 gets width 200 only. A form already large enough is nudged, so its frame is
    // worked out again at the same size.
    if (FForm->Width() < minW && FForm->Height() < minH)
        FForm->SetBounds(FForm->Left(), FForm->Top(), minW, minH);
    else if (FForm->Height() < minH)
        FForm->SetHeight(minH);
    else if (FForm->Width() < minW)
        FForm->SetWidth(minW);
    else
        NudgeFormWidth();
    // A rolled-up or minimized form is exactly the minimum height; a minimized one is also the
    // minimum width.
    if ((FRollUpState || FWindowState == wsMinimized) && FForm->Height() != minH) FForm->SetHeight(minH);
    if (FWindowState == wsMinimized && FForm->Width() != minW) FForm->SetWidth(minW);

    FFormWidth = FForm->Width();
    FFormHeight = FForm->Height();
    if (FSkinSupport)
        UpdateFrame();
    else
        LayOutFrame();
    RepaintForm();
    if (IsMDIForm() && FForm->MDIClient() && FForm->MDIClient()->HandleAllocated()) {
        RedrawWindow(FForm->MDIClient()->WindowHandle(), nullptr, nullptr,
                     RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        RefitMDIChildren();
    }
    UpdateCaptionActive(!IsMaximizedMDIChild());
    FMouseTimer->SetEnabled(true);
    if (OnChangeSkinData) OnChangeSkinData(this);
    // The remembered client size is applied only when the form is not rolled up, since rolled up
    // the height must stay at the minimum.
    if (!FRollUpState) {
        if (FClientWidth > 0) FForm->SetClientWidth(FClientWidth);
        if (FClientHeight > 0) FForm->SetClientHeight(FClientHeight);
    }
    ApplyLayeredBorder();
}

// Menu item and main-menu data are skipped because they draw menus, not the frame. Data of any
// other unlisted type makes no object. The standard-button test comes first, so standard-button
// data never becomes a plain button object.
void TlxLumivex::CreateSkinObjects() {
    ClearObjects();
    if (!FSD) return;
    for (auto& d : FSD->ObjectList) {
        TlxDataSkinObject* data = d.get();
        if (dynamic_cast<TlxDataSkinMenuItem*>(data) || dynamic_cast<TlxDataSkinMainMenuItem*>(data) ||
            dynamic_cast<TlxDataSkinMainMenuBarButton*>(data))
            continue;
        std::unique_ptr<TlxActiveSkinObject> o;
        if (dynamic_cast<TlxDataSkinStdButton*>(data))
            o = std::make_unique<TlxSkinStdButtonObject>(this, data);
        else if (dynamic_cast<TlxDataSkinButton*>(data))
            o = std::make_unique<TlxSkinButtonObject>(this, data);
        else if (dynamic_cast<TlxDataSkinCaption*>(data))
            o = std::make_unique<TlxSkinCaptionObject>(this, data);
        else if (dynamic_cast<TlxDataSkinAnimate*>(data))
            o = std::make_unique<TlxSkinAnimateObject>(this, data);
        else if (dynamic_cast<TlxDataUserObject*>(data))
            o = std::make_unique<TlxUserObject>(this, data);
        if (o) ObjectList.push_back(std::move(o));
    }
}

// Makes the six standard caption buttons without skin data, as 1×1 rectangles marked as in a
// picture. ApplyBorderIcons then hides each one whose icon is off, since such objects are visible
// only while enabled.
void TlxLumivex::CreateDefaultObjects() {
    ClearObjects();
    static const std::pair<TlxStdCommand, const char*> Buttons[] = {
        {cmClose, "closebutton"},   {cmMaximize, "maxbutton"},    {cmMinimize, "minbutton"},
        {cmRollUp, "rollupbutton"}, {cmSysMenu, "sysmenubutton"}, {cmMinimizeToTray, "traybutton"},
    };
    for (auto [command, name] : Buttons) {
        auto b = std::make_unique<TlxSkinStdButtonObject>(this, nullptr);
        b->IDName = name;
        b->Command = command;
        b->SkinRectInAPicture = true;
        b->SkinRect = b->ActiveSkinRect = b->DownRect = TRect{0, 0, 1, 1};
        b->ObjectRect = b->SkinRect;
        ObjectList.push_back(std::move(b));
    }
    ApplyBorderIcons();
}

namespace {

// The border icon that switches a command, or none (close, system menu, default).
bool CommandIcon(TlxStdCommand Command, TlxBorderIcon& Icon) {
    switch (Command) {
    case cmMaximize:
        Icon = TlxBorderIcon::biMaximize;
        return true;
    case cmMinimize:
        Icon = TlxBorderIcon::biMinimize;
        return true;
    case cmRollUp:
        Icon = TlxBorderIcon::biRollUp;
        return true;
    case cmMinimizeToTray:
        Icon = TlxBorderIcon::biMinimizeToTray;
        return true;
    default:
        return false;
    }
}

} // namespace

// Sets Enabled and Visible for standard buttons and button-style animate objects from the border
// icons. For example, with biMaximize off, a maximize button drawn in the skin picture is disabled
// and hidden, and one drawn elsewhere stays visible but disabled. A cmDefault object is shown only
// if OnActivateCustomObject says so, else hidden.
void TlxLumivex::ApplyBorderIcons() {
    for (auto& o : ObjectList) {
        TlxStdCommand command;
        auto* std = dynamic_cast<TlxSkinStdButtonObject*>(o.get());
        auto* anim = dynamic_cast<TlxSkinAnimateObject*>(o.get());
        if (std)
            command = std->Command;
        else if (anim)
            command = anim->Command;
        else
            continue;
        // With the caption buttons hidden, every command object is disabled; only those not in a
        // picture stay drawn.
        if (FHideCaptionButtons) {
            o->Enabled = false;
            o->Visible = !o->SkinRectInAPicture;
            continue;
        }
        // Animate objects without ButtonStyle keep the state they have.
        if (anim && !anim->ButtonStyle) continue;
        TlxBorderIcon icon;
        if (CommandIcon(command, icon)) {
            o->Enabled = FBorderIcons.Contains(icon);
            o->Visible = o->SkinRectInAPicture ? o->Enabled : true;
        } else if (command == cmSysMenu) {
            o->Enabled = FBorderIcons.Contains(TlxBorderIcon::biSystemMenu) && !FDisableSystemMenu;
            o->Visible = o->SkinRectInAPicture ? o->Enabled : true;
        } else if (command == cmDefault) {
            bool visible = false;
            if (OnActivateCustomObject) OnActivateCustomObject(o->IDName, visible);
            o->Visible = visible;
        }
    }
    UpdateObjectHints();
}

// Uses the skin's resource strings when the skin has them, else the built-in English text. The
// restore hint and a copy of the normal hint are stored on each button so it can swap them while
// maximized. A cmDefault object keeps its hint.
void TlxLumivex::UpdateObjectHints() {
    if (!FUseDefaultObjectHint || !FSD) return;
    TlxResourceStrData* strings = FSD->ResourceStrData();
    auto text = [strings](TResKey Key, const char* BuiltIn) {
        return strings ? strings->GetResStr(Key.Name()) : std::string(BuiltIn);
    };
    for (auto& o : ObjectList) {
        auto* std = dynamic_cast<TlxSkinStdButtonObject*>(o.get());
        auto* anim = dynamic_cast<TlxSkinAnimateObject*>(o.get());
        if (!std && !anim) continue;
        switch (std ? std->Command : anim->Command) {
        case cmClose:
            o->Hint = text("CLOSEBUTTON_HINT", "Close");
            break;
        case cmMaximize:
            o->Hint = text("MAXBUTTON_HINT", "Maximize");
            break;
        case cmMinimize:
            o->Hint = text("MINBUTTON_HINT", "Minimize");
            break;
        case cmSysMenu:
            o->Hint = text("MENUBUTTON_HINT", "System menu");
            break;
        case cmRollUp:
            o->Hint = text("ROLLUPBUTTON_HINT", "Roll Up");
            break;
        case cmMinimizeToTray:
            o->Hint = text("TRAYBUTTON_HINT", "Minimize to Tray");
            break;
        case cmDefault:
            break;
        }
        std::string restore = text("RESTORE_HINT", "Restore");
        if (std) {
            std->FTempHint = o->Hint;
            std->RestoreHint = restore;
        } else {
            anim->FTempHint = o->Hint;
            anim->RestoreHint = restore;
        }
    }
}

// Only the first caption object whose state differs is switched, then the loop stops. With
// animation, an activating caption starts at frame 1. A deactivating one starts at FrameCount when
// it has an inactive animation, else at frame 0. Without Animate, morphing jumps straight to its
// end value. The activate or deactivate handler runs whether or not a caption changed.
void TlxLumivex::UpdateCaptionActive(bool Animate) {
    const bool active = GetFormActive();
    for (auto& o : ObjectList) {
        auto* c = dynamic_cast<TlxSkinCaptionObject*>(o.get());
        if (!c || c->Active == active) continue;
        c->Active = active;
        if (Animate) {
            if (c->EnableAnimation()) {
                c->FIncTime = 25;
                c->CurrentFrame = active ? 1 : c->InActiveAnimation ? c->FrameCount : 0;
                FAnimateTimer->SetEnabled(true);
            }
            SendNCPaint();
            if (c->EnableMorphing()) FMorphTimer->SetEnabled(true);
        } else if (c->EnableMorphing()) {
            c->SetMorphKf(active ? 1.0 : 0.0);
        }
        break;
    }
    if (active) {
        if (OnActivate) OnActivate(this);
    } else if (OnDeActivate) {
        OnDeActivate(this);
    }
}

// A caption waits until FIncTime reaches its AnimateInterval, then moves one frame and starts
// counting from 25 again. For example, with an interval of 100 it counts 25, 50, 75, then moves at
// 100, so it advances one frame every fourth tick. The timer stops itself on a tick where nothing
// moved.
void TlxLumivex::AnimateTimerProc() {
    bool progress = false;
    // Objects may be replaced by a handler: walk by index.
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TlxActiveSkinObject* o = ObjectList[i].get();
        if (auto* a = dynamic_cast<TlxSkinAnimateObject*>(o)) {
            // A pressed animate object that has a down image holds still.
            if (a->Active && !(a->FDown && !a->DownSkinRect.IsEmpty())) {
                a->ChangeFrame();
                progress = true;
            }
        } else if (auto* c = dynamic_cast<TlxSkinCaptionObject*>(o); c && c->EnableAnimation()) {
            if (c->FIncTime < c->AnimateInterval) {
                c->FIncTime += 25;
                progress = true;
            } else if (c->Active && c->CurrentFrame <= c->FrameCount) {
                ++c->CurrentFrame;
                DrawSkinObject(c);
                c->FIncTime = 25;
                progress = true;
            } else if (!c->Active && c->CurrentFrame > 0) {
                --c->CurrentFrame;
                DrawSkinObject(c);
                c->FIncTime = 25;
                progress = true;
            }
        }
    }
    if (!progress) FAnimateTimer->SetEnabled(false);
}

// Morphing objects step on each tick, and the timer stops itself once none can morph further.
void TlxLumivex::MorphTimerProc() {
    bool progress = false;
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TlxActiveSkinObject* o = ObjectList[i].get();
        if (o->EnableMorphing() && o->CanMorphing()) {
            o->DoMorphing();
            progress = true;
        }
    }
    if (!progress) FMorphTimer->SetEnabled(false);
}

// A maximized form is first restored by the current mode's own means, hidden unless it is an MDI
// form. The mode and frame are switched, then it is maximized again by the new mode's means and
// shown.
void TlxLumivex::SetSkinnableForm(bool Value) {
    FFormActive = FForm->Active();
    if (Designing() || (IsMDIForm() && false)) return;
    bool wasMaximized = false;
    if (FSkinnableForm && FWindowState == wsMaximized) {
        wasMaximized = true;
        if (!IsMDIForm()) FForm->Hide();
        SetWindowState(wsNormal);
    } else if (!FSkinnableForm && FormHandle() && IsZoomed(FormHandle())) {
        wasMaximized = true;
        ShowWindow(FormHandle(), SW_RESTORE);
        if (!IsMDIForm()) FForm->Hide();
    }
    FSkinnableForm = FUseRibbon ? false : Value;
    ChangeSkinData();
    // Clients are told of the change with a null skin.
    CallChangeSkinData(nullptr);
    // The same window works its frame out again (never a new window).
    if (HWND h = FormHandle())
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (wasMaximized) {
        if (FSkinnableForm)
            SetWindowState(wsMaximized);
        else if (HWND h = FormHandle())
            ShowWindow(h, SW_MAXIMIZE);
        if (!IsMDIForm()) FForm->Show();
    }
}

// ---- Form effects

namespace {

// The style is written only when the layered bit differs from the wanted state.
void SetLayered(HWND H, bool On) {
    const auto ex = static_cast<uint32_t>(GetWindowLongPtr(H, GWL_EXSTYLE));
    if (On != bool(ex & WS_EX_LAYERED))
        SetWindowLongPtr(H, GWL_EXSTYLE, On ? (ex | WS_EX_LAYERED) : (ex & ~WS_EX_LAYERED));
}

// Id of the one-shot timer that starts a fade on the form's window.
constexpr uintptr_t FadeStartTimer = 1;

} // namespace

void TlxLumivex::SetAlphaBlend(bool Value) {
    FAlphaBlend = Value;
    ApplyAlphaBlend();
}

void TlxLumivex::SetAlphaBlendValue(int Value) {
    // Out-of-range values are clamped, so 300 becomes 255 and -5 becomes 0.
    FAlphaBlendValue = std::clamp(Value, 0, 255);
    ApplyAlphaBlend();
}

void TlxLumivex::ApplyAlphaBlend() {
    HWND h = FormHandle();
    // Does nothing during a fade; EndFade applies the final alpha itself.
    if (!h || Loading() || Designing() || !LayeredWindowsSupported() || FFading) return;
    SetLayered(h, FAlphaBlend);
    if (FAlphaBlend) SetLayeredWindowAttributes(h, 0, static_cast<Byte>(FAlphaBlendValue), LWA_ALPHA);
}

bool TlxLumivex::WantsFade() const {
    return FAlphaBlend || FAlphaBlendAnimation || (FSD && FSD->AnimationForAllWindows());
}

// Showing: the form starts invisible and the fade begins on the first timer
// tick. Without layered windows (no compositor) the form simply shows.
void TlxLumivex::BeginShowEffects() {
    HWND h = FormHandle();
    if (!h) return;
    // A zero alpha under the skin's all-windows animation is raised to 255, so the fade has a
    // visible target.
    if (FSD && FSD->AnimationForAllWindows() && FAlphaBlendValue == 0) FAlphaBlendValue = 255;
    if (!LayeredWindowsSupported() || !WantsFade()) return;
    SetLayered(h, true);
    SetLayeredWindowAttributes(h, 0, 0, LWA_ALPHA);
    FadeLayeredBorder(0, true);
    FFading = true;
    SetTimer(h, FadeStartTimer, 1);
}

// The start timer is one-shot and killed first. Without animation the fade ends at once at its
// final state. With AlphaBlend off the target is full opacity 255, else AlphaBlendValue.
void TlxLumivex::FadeTimerTick() {
    if (HWND h = FormHandle()) KillTimer(h, FadeStartTimer);
    if (!FFading) return;
    const bool animate = FAlphaBlendAnimation || (FSD && FSD->AnimationForAllWindows());
    FFadeTarget = animate && !FAlphaBlend ? 255 : FAlphaBlendValue;
    if (!animate) {
        EndFade();
        return;
    }
    // Fifteen steps, the first at once, then one every 6 ms of the clock.
    FFadeStep = std::max(1, FFadeTarget / 15);
    FFadeAlpha = 0;
    FadeStep();
    if (FFading) FadeTimer->SetEnabled(true);
}

// The step that reaches the target is not drawn; EndFade sets the final alpha and style instead.
void TlxLumivex::FadeStep() {
    FFadeAlpha = std::min(FFadeAlpha + FFadeStep, FFadeTarget);
    if (FFadeAlpha >= FFadeTarget) {
        EndFade();
        return;
    }
    if (HWND h = FormHandle()) SetLayeredWindowAttributes(h, 0, static_cast<Byte>(FFadeAlpha), LWA_ALPHA);
    FadeLayeredBorder(FFadeAlpha, true);
}

// The end state of a fade, reached on every path: full opacity without the
// layered style, or the constant AlphaBlendValue.
void TlxLumivex::EndFade() {
    // Returns at once when no fade runs, so every path may call it.
    if (!FFading) return;
    FFading = false;
    FadeTimer->SetEnabled(false);
    FadeLayeredBorder(FAlphaBlend ? FAlphaBlendValue : 255, true);
    HWND h = FormHandle();
    if (!h) return;
    KillTimer(h, FadeStartTimer);
    if (FAlphaBlend && FAlphaBlendValue != 255) {
        SetLayered(h, true);
        SetLayeredWindowAttributes(h, 0, static_cast<Byte>(FAlphaBlendValue), LWA_ALPHA);
    } else {
        SetLayered(h, false);
    }
}

void TlxLumivex::EndShowEffects() {
    EndFade();
}

// ---- Form styles

void TlxLumivex::SetFormBorderStyle(TFormBorderStyle Value) {
    FForm->SetBorderStyle(Value);
    CallChangeSkinData(nullptr);
}

void TlxLumivex::SetFormStyle(TFormStyle FS) {
    // Styles other than normal and stay-on-top are ignored.
    if (FS != fsNormal && FS != fsStayOnTop) return;
    FForm->SetFormStyle(FS);
    CallChangeSkinData(nullptr);
}
