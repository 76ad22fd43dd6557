#pragma once

#include "platform/vcl/TButtonBehaviour.h"

#include <cstdint>

// The state a skinned push, tool or menu button, or a check or radio box, is
// drawn from, and the input steps that change it: the pointer over it
// (MouseIn), down (Down: held, or kept down in a group), the left button
// held on it (from TButtonBehaviour), the cross-fade between the normal and
// the hot image (MorphKf), the frame animation, and the clicks repeated
// while it is held. The control's input handlers call the steps; its looks
// only read the state.
//
// What differs between the controls (their effects, their timers, their
// group, their click) the state asks of the control through THost.
class TlxButtonState {
public:
    enum TTimerKind { MorphTimer, AnimateTimer, RepeatTimer };

    class THost {
    public:
        virtual ~THost() = default;
        // Looks the description up again.
        virtual void LookUpDescription() {}
        // A description was found.
        virtual bool DrawsSkin() const { return false; }
        virtual bool EffectsOn() const { return false; }
        // Effects on and the description asks for a cross-fade.
        virtual bool MorphOn() const { return false; }
        // A cross-fade can be seen now.
        virtual bool CanFade() const { return false; }
        virtual bool HasAnimation() const { return false; }
        virtual int AnimationFrames() const { return 0; }
        virtual int AnimationInterval() const { return 0; }
        // The focus alone shows the control hot.
        virtual bool FocusedHot() const { return false; }
        // False when the timer cannot run (no window yet).
        virtual bool StartStateTimer(TTimerKind, uint32_t) { return false; }
        virtual void StopStateTimer(TTimerKind) {}
        // The state of Control when it is a button of the same kind.
        virtual TlxButtonState* GroupPeer(TControl*) { return nullptr; }
        virtual void ButtonClick() {}
        // The pointer entered or left the control itself.
        virtual void PointerEntered() {}
        virtual void PointerLeft() {}
    };

    TlxButtonState(TControl* AControl, THost& AHost);
    TlxButtonState(const TlxButtonState&) = delete;
    TlxButtonState& operator=(const TlxButtonState&) = delete;

    bool MouseIn() const { return FMouseIn; }
    bool Down() const { return FDown; }
    // The left button went down on the control and is still held.
    bool MouseHeld() const { return FBehaviour.MouseHeld(); }
    double MorphKf() const { return FMorphKf; }
    // Frame shown by the animation, 1-based; 0 while none runs.
    int CurrentFrame() const { return FCurrentFrame; }
    bool AnimateInc() const { return FAnimateInc; }
    bool Animating() const { return FAnimating; }

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool RepeatMode() const { return FRepeatMode; }
    void SetRepeatMode(bool Value) { FRepeatMode = Value; }
    int RepeatInterval() const { return FRepeatInterval; }
    void SetRepeatInterval(int Value) { FRepeatInterval = Value; }

    // Down from code or input; a button going down releases the other down
    // buttons of its group unless AllowAllUp. Repaints.
    void SetDown(bool Value);
    // Hot without the pointer's own enter or leave (a menu the button opened,
    // the form's default button).
    void SetMouseIn(bool Value) { FMouseIn = Value; }
    void SetMorphKf(double Value) { FMorphKf = Value; }
    // Not hot and up after a change from code, and repainted.
    void Reset();

    // Input steps.
    void MouseEnter();
    // KeepHot leaves MouseIn set. False when the control did not react (a
    // down group button).
    bool MouseLeave(bool KeepHot = false);
    // The left button.
    void MouseDown(TPoint P);
    void MouseUp(TPoint P);
    void EnabledChanged();
    // After the control handled one of these messages: CM_MOUSEENTER and
    // CM_MOUSELEAVE about the control itself (not a child) tell the host,
    // outside a designer; CM_ENABLEDCHANGED ends the hot state; a new
    // caption (CM_TEXTCHANGED) repaints.
    void Handled(const TMessage& Message);
    // A press the keyboard began ends without a click; no repeat goes on.
    void FocusLost();
    // A timer of the state fired.
    void TimerFired(TTimerKind Kind);

    // Starts the fade when it can be seen, else repaints.
    void MorphOrRepaint();
    void StopMorph();
    void StartAnimate(bool Forward);
    void StopAnimate();
    void StartRepeat();
    void StopRepeat();
    // Before a skin change: no fade or animation runs.
    void SkinChanging();
    // After it: a hot control shows the hot image at once.
    void SkinChanged();

private:
    // Whether the control follows the pointer's enter and leave.
    bool Reacts() const;
    void StartMorph();
    void MorphStep();
    void AnimateStep();
    void RepeatStep();

    TControl* FControl;
    THost& FHost;
    TButtonBehaviour FBehaviour;
    bool FMouseIn = false;
    bool FDown = false;
    double FMorphKf = 0;
    bool FMorphing = false;
    int FCurrentFrame = 0;
    bool FAnimateInc = true;
    bool FAnimating = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FAllowAllUpCheck = false; // a down group button was pressed again
    bool FRepeatMode = false;
    int FRepeatInterval = 100;
    bool FRepeatStarted = false; // the first, long wait is over
};
