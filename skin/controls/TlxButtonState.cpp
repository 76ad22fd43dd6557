/*
 * Implements the button state's steps. Mouse input updates MouseIn and Down, SetDown releases
 * group peers, and three host timers, all routed back through TimerFired, drive the cross-fade,
 * the frame animation and the repeated clicks. Visual changes end in Invalidate on the control.
 * The host decides whether effects, timers and clicks happen.
 */
#include "skin/controls/TlxButtonState.h"

#include "platform/vcl/TWinControl.h"

#include <algorithm>

namespace {
// Five 20 ms steps take a full fade about 100 ms.
constexpr uint32_t MorphStepMs = 20;
constexpr uint32_t RepeatDelayMs = 500;
constexpr double MorphIncrement = 0.2;

// One 20 ms step of a cross-fade toward Target (0 or 1), 0.2 at a time; true
// when it arrived (Kf is then exactly the target).
bool MorphTowards(double& Kf, double Target) {
    // Five steps from one end to the other; the last lands exactly.
    if (Target == 1 && Kf < 1)
        Kf += MorphIncrement;
    else if (Target == 0 && Kf > 0)
        Kf -= MorphIncrement;
    // Floating-point sums miss the ends by tiny amounts, so anything within 1e-9 snaps to the
    // target. For example, 0.2 added five times to 0 lands just under 1, and this sets it to
    // exactly 1.
    if (Target == 1 ? Kf > 1 - 1e-9 : Kf < 1e-9) {
        Kf = Target;
        return true;
    }
    return false;
}
} // namespace

TlxButtonState::TlxButtonState(TControl* AControl, THost& AHost)
    : FControl(AControl), FHost(AHost), FBehaviour(AControl, [AControl] { return AControl->ClientRect(); }) {}

// With morph on, Kf jumps to 1 so the change shows at once. Going up starts the fade, whose steps
// aim at 0 or 1 depending on MouseIn and focus.
void TlxButtonState::SetDown(bool Value) {
    FDown = Value;
    if (FHost.MorphOn()) {
        FMorphKf = 1;
        if (Value)
            StopMorph();
        else
            StartMorph(); // the hot image fades back when the pointer is gone
    }
    FControl->Invalidate();
    TWinControl* parent = FControl->Parent();
    // Only a grouped button going down, without AllowAllUp and with a parent, releases its peers.
    if (FGroupIndex == 0 || !FDown || FAllowAllUp || !parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TlxButtonState* other = FHost.GroupPeer(parent->Controls(i));
        // Each peer is released through SetDown(false), which returns at the guard above because
        // it is not going down, so the release does not cascade.
        if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown)
            other->SetDown(false);
    }
}

void TlxButtonState::Reset() {
    FMouseIn = false;
    FDown = false;
    if (FHost.MorphOn()) FMorphKf = 0;
    if (FHost.EffectsOn()) StopAnimate();
    FControl->Invalidate();
}

bool TlxButtonState::Reacts() const {
    // A grouped button follows the pointer only while up. An ungrouped one follows it unless focus
    // alone shows it hot while it is up; a focused-hot button that is down still reacts.
    return FGroupIndex != 0 ? !FDown : !FHost.FocusedHot() || FDown;
}

// ---- Input

void TlxButtonState::MouseEnter() {
    FHost.LookUpDescription();
    FMouseIn = true;
    if (!Reacts()) return;
    if (FDown) {
        if (FHost.MorphOn()) FMorphKf = 1;
        FControl->Invalidate();
    } else {
        if (FHost.HasAnimation()) StartAnimate(true);
        MorphOrRepaint();
    }
    // Repeating resumes only when the pointer returns over an ungrouped repeat button that is
    // still down and held.
    if (FDown && FRepeatMode && FGroupIndex == 0 && MouseHeld()) StartRepeat();
}

bool TlxButtonState::MouseLeave(bool KeepHot) {
    FHost.LookUpDescription();
    if (!KeepHot) FMouseIn = false;
    if (!Reacts()) return false;
    if (FHost.HasAnimation()) StartAnimate(false);
    MorphOrRepaint();
    if (FDown && FRepeatMode && FGroupIndex == 0) StopRepeat();
    return true;
}

void TlxButtonState::MouseDown(TPoint P) {
    FHost.LookUpDescription();
    if (FHost.HasAnimation()) StopAnimate();
    FBehaviour.MouseDown(TMouseButton::mbLeft, P);
    // A first press sets Down and MouseIn. A press on a grouped button that is already down only
    // marks it for release at MouseUp.
    if (!FDown) {
        FMouseIn = true;
        SetDown(true);
        FAllowAllUpCheck = false;
        if (FRepeatMode && FGroupIndex == 0)
            StartRepeat();
        else if (FGroupIndex != 0)
            FHost.ButtonClick(); // a group button clicks as it goes down
    } else if (FGroupIndex != 0) {
        FAllowAllUpCheck = true;
    }
}

void TlxButtonState::MouseUp(TPoint P) {
    FBehaviour.MouseUp(TMouseButton::mbLeft, P);
    const bool over = P.X >= 0 && P.Y >= 0 && P.X < FControl->Width() && P.Y < FControl->Height();
    const bool wasDown = FDown;
    if (FGroupIndex == 0) {
        StopRepeat();
        if (over) {
            SetDown(false);
            // The click fires only if the button was down before the release.
            if (wasDown) FHost.ButtonClick();
        } else {
            // Released outside: no click, and the normal look again.
            FDown = false;
            FMouseIn = false;
            if (FHost.MorphOn()) FMorphKf = 0;
            FControl->Invalidate();
        }
    } else if (wasDown && FAllowAllUp && FAllowAllUpCheck && over) {
        SetDown(false);
        FHost.ButtonClick();
    }
}

void TlxButtonState::EnabledChanged() {
    // Enter and leave are not followed while disabled: the hot state would
    // outlive the pointer.
    StopMorph();
    if (FHost.MorphOn()) FMorphKf = 0;
    FMouseIn = false;
    FControl->Invalidate();
}

void TlxButtonState::Handled(const TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        if (Message.LParam != reinterpret_cast<LPARAM>(FControl) ||
            FControl->ComponentState().Contains(csDesigning))
            return;
        if (Message.Msg == CM_MOUSEENTER)
            FHost.PointerEntered();
        else
            FHost.PointerLeft();
        return;
    case CM_ENABLEDCHANGED:
        EnabledChanged();
        return;
    case CM_TEXTCHANGED:
        FControl->Invalidate();
        return;
    }
}

void TlxButtonState::FocusLost() {
    if (FRepeatMode) StopRepeat();
    // Grouped buttons keep Down, which for them is a selection rather than a press.
    if (FGroupIndex == 0) FDown = false;
}

void TlxButtonState::TimerFired(TTimerKind Kind) {
    switch (Kind) {
    case MorphTimer:
        MorphStep();
        break;
    case AnimateTimer:
        AnimateStep();
        break;
    case RepeatTimer:
        RepeatStep();
        break;
    }
}

// ---- Cross-fade

void TlxButtonState::MorphOrRepaint() {
    FHost.LookUpDescription();
    if (FHost.CanFade())
        StartMorph();
    else
        FControl->Invalidate();
}

void TlxButtonState::StartMorph() {
    if (FMorphing) return;
    if (FHost.StartStateTimer(MorphTimer, MorphStepMs))
        FMorphing = true;
    else
        FControl->Invalidate();
}

void TlxButtonState::StopMorph() {
    if (!FMorphing) return;
    FMorphing = false;
    FHost.StopStateTimer(MorphTimer);
}

void TlxButtonState::MorphStep() {
    FHost.LookUpDescription();
    // The fade aims at 1 while the pointer is in or focus shows the control hot, and at 0
    // otherwise.
    const double target = FMouseIn || FHost.FocusedHot() ? 1 : 0;
    // Without a skin, or with morph off, Kf jumps to the target and the timer stops, with no
    // repaint from this step.
    if (!FHost.DrawsSkin() || !FHost.MorphOn()) {
        FMorphKf = target;
        StopMorph();
        return;
    }
    if (MorphTowards(FMorphKf, target)) StopMorph();
    FControl->Invalidate();
}

// ---- Frame animation

void TlxButtonState::StartAnimate(bool Forward) {
    StopAnimate();
    const int frames = FHost.AnimationFrames();
    if (frames < 1) return;
    // The interval is at least 1 ms. If the timer cannot start, the animation is not marked as
    // running.
    if (!FHost.StartStateTimer(AnimateTimer, static_cast<uint32_t>(std::max(FHost.AnimationInterval(), 1))))
        return;
    FAnimateInc = Forward;
    // A forward run climbs from frame 1; a backward run descends from the last frame.
    FCurrentFrame = Forward ? 1 : frames;
    FAnimating = true;
}

void TlxButtonState::StopAnimate() {
    FCurrentFrame = 0;
    if (!FAnimating) return;
    FAnimating = false;
    FHost.StopStateTimer(AnimateTimer);
}

void TlxButtonState::AnimateStep() {
    if (FAnimateInc) {
        if (FCurrentFrame > FHost.AnimationFrames())
            StopAnimate();
        else
            ++FCurrentFrame;
    } else {
        --FCurrentFrame;
        if (FCurrentFrame <= 0) StopAnimate();
    }
    FControl->Invalidate();
}

// ---- Repeat

void TlxButtonState::StartRepeat() {
    FRepeatStarted = false;
    // Stopping first means a new press restarts the full 500 ms wait.
    FHost.StopStateTimer(RepeatTimer);
    FHost.StartStateTimer(RepeatTimer, RepeatDelayMs);
}

void TlxButtonState::StopRepeat() {
    FRepeatStarted = false;
    FHost.StopStateTimer(RepeatTimer);
}

void TlxButtonState::RepeatStep() {
    // After the first delay the clicks come every RepeatInterval.
    if (!FRepeatStarted) {
        FRepeatStarted = true;
        // The first firing switches the timer to RepeatInterval, at least 1 ms. Every firing, the
        // first included, clicks.
        FHost.StartStateTimer(RepeatTimer, static_cast<uint32_t>(std::max(FRepeatInterval, 1)));
    }
    FHost.ButtonClick();
}

// ---- Skin changes

void TlxButtonState::SkinChanging() {
    StopAnimate();
    StopMorph();
}

void TlxButtonState::SkinChanged() {
    // Applies only when a fade is possible and the control is hot.
    if (FHost.CanFade() && (FMouseIn || FHost.FocusedHot())) FMorphKf = 1;
}
