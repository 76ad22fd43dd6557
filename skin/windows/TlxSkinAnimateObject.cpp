/*
 * Drives a skinned window button whose look is a strip of equally wide frames: hover runs the
 * frames forward, leaving runs them back, and a press shows a down image or the last frame. Frame
 * timing comes from the parent's shared animation timer: each ChangeFrame call adds one
 * AnimateTick to FInc and moves a frame only once FInc reaches TimerInterval. The button carries a
 * command that either runs a standard window command or pops up a linked or system menu. While
 * that menu is open, FMenuTracking suspends hover handling and drawing prefers the down image.
 * Hint and rectangles switch to their restore variants while the command reports its restore
 * state.
 */
#include "skin/windows/TlxSkinAnimateObject.h"

#include "platform/vcl/TMenu.h"
#include "platform/vcl/TTimer.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/SkinRects.h"
#include "skin/engine/TlxLayerManager.h"
#include "skin/windows/SkinObjectSupport.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>

namespace {

// The animation timer's period: frame times count in these steps.
constexpr int AnimateTick = 25;

} // namespace

TlxSkinAnimateObject::TlxSkinAnimateObject(TlxLumivex* AParent, TlxDataSkinObject* AObject)
    : TlxActiveSkinObject(AParent, AObject) {
    auto* AData = dynamic_cast<TlxDataSkinAnimate*>(AObject);
    if (!AData) return;
    // Skin values are untrusted: no frames counts as one, a short interval as one tick.
    CountFrames = std::max(AData->CountFrames, 1);
    Cycle = AData->Cycle;
    ButtonStyle = AData->ButtonStyle;
    TimerInterval = std::max(AData->TimerInterval, AnimateTick);
    Command = AData->Command;
    DownSkinRect = AData->DownSkinRect;
    RestoreHint = AData->RestoreHint;
    FTempHint = AData->Hint;
    RestoreRect = AData->RestoreRect;
    RestoreActiveRect = AData->RestoreActiveRect;
    RestoreDownRect = AData->RestoreDownRect;
    RestoreInActiveRect = AData->RestoreInActiveRect;
}

TlxLayerManager* TlxSkinAnimateObject::GlowManager() const {
    // Glow for a button with a linked menu goes through the parent's menu layer manager, all
    // others through the ordinary one.
    return MenuItem ? Parent->MenuLayerManager() : Parent->LayerManager();
}

// Frames are numbered from 1: with a 20-wide Size, frame 3 spans Strip.Left+40 to Strip.Left+60,
// and the height comes from Size, not Strip.
TRect TlxSkinAnimateObject::FrameRect(const TRect& Strip, const TRect& Size, int N) {
    const int w = RectWidth(Size), h = RectHeight(Size);
    return {Strip.Left + (N - 1) * w, Strip.Top, Strip.Left + N * w, Strip.Top + h};
}

void TlxSkinAnimateObject::Draw(TCanvas* Cnvs, bool) {
    if (!SkinUsable()) return;
    // Restore rectangles are used only when the skin defines RestoreRect and the command currently
    // reports its restore state.
    const bool restore = !IsNullRect(RestoreRect) && StdCommandInRestoreState(Parent, Command);
    const TRect& normal = restore ? RestoreRect : SkinRect;
    const TRect& strip = restore ? RestoreActiveRect : ActiveSkinRect;
    const TRect& down = restore ? RestoreDownRect : DownSkinRect;
    const TRect& inactive = restore ? RestoreInActiveRect : InActiveSkinRect;
    // While a menu is open the down image wins; without one, the current frame is drawn and the
    // inactive check is skipped.
    if (FMenuTracking) {
        if (!IsNullRect(down)) {
            DrawPart(Cnvs, ActivePicture, down);
            return;
        }
    } else if (!Parent->GetFormActive() && !IsNullRect(inactive)) {
        DrawPart(Cnvs, ActivePicture, inactive);
        return;
    } else if (FDown && FMouseIn && !IsNullRect(down)) {
        DrawPart(Cnvs, ActivePicture, down);
        return;
    }
    DrawPart(Cnvs, ActivePicture, FrameRect(strip, normal, FFrame));
}

void TlxSkinAnimateObject::SetFrame(int Value) {
    // Frames wrap: forward past the last returns to 1, backward below 1 returns to CountFrames;
    // the clamp then keeps any other value in 1..CountFrames.
    if (Increment && Value > CountFrames) Value = 1;
    if (!Increment && Value <= 0) Value = CountFrames;
    FFrame = std::clamp(Value, 1, CountFrames);
    Parent->DrawSkinObject(this);
}

void TlxSkinAnimateObject::Start() {
    FInc = AnimateTick;
    FFrame = 1;
    Active = true;
    Parent->AnimateTimer()->SetEnabled(true);
}

void TlxSkinAnimateObject::Stop() {
    SetFrame(1);
    Active = false;
    FInc = AnimateTick;
}

void TlxSkinAnimateObject::ChangeFrame() {
    // FInc counts elapsed timer time and resets to one tick after each step, so with TimerInterval
    // 100 a frame changes on every fourth call (FInc 25, 50, 75, then 100).
    if (FInc < TimerInterval) {
        FInc += AnimateTick;
        return;
    }
    // A run that stands at its end already stops there instead of wrapping
    // round (leaving a button before its first step would otherwise flash
    // the whole animation backwards).
    if (Increment) {
        if (!Cycle && FFrame >= CountFrames)
            Active = false;
        else {
            SetFrame(FFrame + 1);
            // A non-cycling forward run clears Active on reaching the last frame; a backward run
            // always stops at frame 1.
            if (!Cycle && FFrame == CountFrames) Active = false;
        }
    } else {
        if (FFrame <= 1)
            Active = false;
        else {
            SetFrame(FFrame - 1);
            if (FFrame == 1) Active = false;
        }
    }
    FInc = AnimateTick;
}

void TlxSkinAnimateObject::Animate() {
    // A pressed button with a down image just repaints; otherwise the parent's animation timer is
    // switched on to step the frames.
    if (FDown && !IsNullRect(DownSkinRect))
        Parent->DrawSkinObject(this);
    else
        Parent->AnimateTimer()->SetEnabled(true);
}

void TlxSkinAnimateObject::MouseEnter() {
    if (Command != cmDefault)
        Hint = !RestoreHint.empty() && StdCommandInRestoreState(Parent, Command) ? RestoreHint : FTempHint;
    FMouseIn = true;
    // The hint and FMouseIn are still updated, but an open menu suspends animation and glow.
    if (FMenuTracking) return;
    if (ButtonStyle) {
        Active = true;
        Increment = true;
        Animate();
    }
    // The glow is shown only when Survives reports true for the enter handler.
    if (!Survives([&] { Parent->DoMouseEnterEvent(IDName); })) return;
    ShowLayer();
}

void TlxSkinAnimateObject::MouseLeave() {
    // Repeated leaves are ignored, so the backward run and the leave event happen once per hover.
    if (!FMouseIn) return;
    FMouseIn = false;
    if (FMenuTracking) return;
    if (ButtonStyle) {
        Active = true;
        Increment = false;
        Animate();
    }
    if (!Survives([&] { Parent->DoMouseLeaveEvent(IDName); })) return;
    HideLayer();
}

void TlxSkinAnimateObject::MouseDown(int X, int Y, TMouseButton Button) {
    if (!Survives([&] { TlxActiveSkinObject::MouseDown(X, Y, Button); })) return;
    const bool left = Button == TMouseButton::mbLeft;
    if (left && !IsNullRect(DownSkinRect)) {
        // The press jumps to the last frame; the down image is shown while FDown is set and the
        // mouse is in.
        FFrame = CountFrames;
        FDown = true;
        Parent->DrawSkinObject(this);
    }
    // The system menu opens on the press.
    if (Command == cmSysMenu && FMouseIn && ButtonStyle && left) DoCommand();
}

void TlxSkinAnimateObject::MouseUp(int X, int Y, TMouseButton Button) {
    if (!Survives([&] { TlxActiveSkinObject::MouseUp(X, Y, Button); })) return;
    if (FMenuTracking) return;
    const bool left = Button == TMouseButton::mbLeft;
    if (left && !IsNullRect(DownSkinRect)) {
        FDown = false;
        Parent->DrawSkinObject(this);
        Parent->AnimateTimer()->SetEnabled(true);
    }
    // Last: a close may take the form and this object with it.
    if (Command != cmSysMenu && FMouseIn && ButtonStyle && left) DoCommand();
}

void TlxSkinAnimateObject::DblClick() {
    if (Command == cmSysMenu) Parent->Form()->Close();
}

void TlxSkinAnimateObject::DoCommand() {
    switch (Command) {
    case cmSysMenu:
        MenuItem = Parent->GetSystemMenuItems();
        PopupLinkedMenu();
        break;
    case cmDefault:
        // A default command does something only when a menu is linked.
        if (MenuItem) PopupLinkedMenu();
        break;
    default:
        DoStdCommand(Parent, Command);
        break;
    }
}

void TlxSkinAnimateObject::PopupLinkedMenu() {
    // A menu that cannot open would leave the object tracking for ever.
    if (!CanPopupObjectMenu(MenuItem)) return;
    // While its menu is open the object shows its last frame.
    FMenuTracking = true;
    FFrame = CountFrames;
    // Glow shown by either layer manager is hidden before the menu opens, then the object's own
    // glow comes back if the mouse is still over it.
    for (TlxLayerManager* manager : {Parent->LayerManager(), Parent->MenuLayerManager()})
        if (manager && manager->IsVisible) manager->Hide();
    if (FMouseIn) ShowLayer();
    PopupObjectMenu(Parent, MenuItem, ScreenRect(), FPopupUp);
}
