/*
 * Drives a pair of arrow buttons that step a bounded Position. Mouse handlers hit-test through
 * TestActive, which raises ButtonEnter and ButtonLeave, and press and release through ButtonDown
 * and ButtonUp; these only set each button's Down and MouseIn flags, and painting reads those
 * flags with the rectangles from CalcButtonRects. Holding a button starts one window timer whose
 * first tick only switches to the repeat rate and whose later ticks step Position in TimerMode's
 * direction. The rectangles come from the skin description when the skin's size is used, else from
 * halving the control, and CalcButtonRects is rerun after size, orientation and skin changes.
 */
#include "skin/controls/TlxSkinUpDown.h"

#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"

namespace {
constexpr uint32_t FirstDelayMs = 500;
constexpr uint32_t RepeatMs = 100;
constexpr uint32_t ReenterMs = 50;

// Both edges are inclusive, so two buttons sharing an edge both contain it; TestActive's scan
// order then picks button 0.
bool Contains(const TRect& R, int X, int Y) {
    return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}
} // namespace

TlxSkinUpDown::TlxSkinUpDown(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    FControlStyle = {csCaptureMouse, csOpaque, csReplicatable};
    SetSkinDataName("hupdown");
    SetBounds(0, 0, 50, 25);
}

// Out-of-range values are dropped, not clamped, so a step past a bound does nothing: with Max 100,
// Increment 3 and Position 98, 101 is rejected and Position stays 98. OnChange is skipped at
// design time.
void TlxSkinUpDown::SetPosition(int Value) {
    if (Value < FMin || Value > FMax) return;
    FPosition = Value;
    Invalidate();
    TKeepAlive alive(this);
    if (!Designing() && OnChange) OnChange(this);
}

void TlxSkinUpDown::SetMin(int Value) {
    // Pulls Position into the new range directly, so no OnChange is raised.
    FMin = Value;
    if (FPosition < FMin) FPosition = FMin;
}

void TlxSkinUpDown::SetMax(int Value) {
    FMax = Value;
    if (FPosition > FMax) FPosition = FMax;
}

void TlxSkinUpDown::SetOrientation(TUDOrientation Value) {
    // The skin name follows the orientation only at design time and not while loading, so a stored
    // name is kept.
    FOrientation = Value;
    if (Designing() && !ComponentState().Contains(csLoading))
        SetSkinDataName(Value == udVertical ? "vupdown" : "hupdown");
    CalcButtonRects();
    Invalidate();
}

void TlxSkinUpDown::SetUseSkinSize(bool Value) {
    if (FUseSkinSize == Value) return;
    FUseSkinSize = Value;
    // At run time a skinned control rereads its description so size and region follow the new
    // setting.
    if (SkinData() && !Designing()) ChangeSkinData();
    Invalidate();
}

void TlxSkinUpDown::GetSkinData() {
    TlxSkinCustomControl::GetSkinData();
    if (auto* d = dynamic_cast<TlxDataSkinUpDownControl*>(Description())) {
        UpButtonRect = d->UpButtonRect;
        ActiveUpButtonRect = d->ActiveUpButtonRect;
        // A missing pressed rectangle falls back to the active one, so pressing still shows a
        // highlight.
        DownUpButtonRect = d->DownUpButtonRect.IsEmpty() ? ActiveUpButtonRect : d->DownUpButtonRect;
        DownButtonRect = d->DownButtonRect;
        ActiveDownButtonRect = d->ActiveDownButtonRect;
        DownDownButtonRect = d->DownDownButtonRect.IsEmpty() ? ActiveDownButtonRect : d->DownDownButtonRect;
        // The whole control is one fixed image.
        Geometry.LTPt = Geometry.RTPt = Geometry.LBPt = Geometry.RBPt = {};
        Geometry.ClRect = {};
    }
    // Runs even without an up-down description, so the halved layout is rebuilt too.
    CalcButtonRects();
}

void TlxSkinUpDown::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TlxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The buttons share the new size (the description is read before it).
    CalcButtonRects();
}

void TlxSkinUpDown::CalcSize(int& W, int& H) {
    // Without the skin size the control keeps whatever width and height it is given.
    if (FUseSkinSize) TlxSkinCustomControl::CalcSize(W, H);
}

void TlxSkinUpDown::SetControlRegion() {
    if (FUseSkinSize) TlxSkinCustomControl::SetControlRegion();
}

void TlxSkinUpDown::CalcButtonRects() {
    const int w = Width(), h = Height();
    // Skin size places the buttons at the description's rectangles. Otherwise vertical puts button
    // 0 on top, e.g. height 25 gives 0..12 and 12..25; horizontal puts button 1 on the left, e.g.
    // width 50 gives down 0..25 and up 25..50.
    if (Skinned() && FUseSkinSize) {
        Buttons[0].R = UpButtonRect;
        Buttons[1].R = DownButtonRect;
    } else if (FOrientation == udVertical) {
        Buttons[0].R = {0, 0, w, h / 2};
        Buttons[1].R = {0, h / 2, w, h};
    } else {
        Buttons[1].R = {0, 0, w / 2, h};
        Buttons[0].R = {w / 2, 0, w, h};
    }
}

// Maps orientation and button index to the direction code DrawArrowImage takes.
int TlxSkinUpDown::ArrowDirection(int I) const {
    if (FOrientation == udVertical) return I == 0 ? 3 : 4;
    return I == 0 ? 2 : 1;
}

// ---- Painting

void TlxSkinUpDown::CreateControlDefaultImage(TBitmap& B) {
    TCanvas& c = *B.Canvas();
    for (int i = 0; i < 2; ++i) {
        const TlxCBButtonX& b = Buttons[i];
        // Pressed only while held with the pointer on it; a held button the pointer has left looks
        // idle.
        DrawPressablePart(c, b.R, b.Down && b.MouseIn, b.MouseIn);
        DrawArrowImage(&c, b.R, clBlack, ArrowDirection(i));
    }
}

void TlxSkinUpDown::CreateControlSkinImage(TBitmap& B) {
    // Without the skin size the buttons take any size, so each is stretched from the skin's
    // resizebutton description instead of the fixed image.
    if (!FUseSkinSize) {
        for (int i = 0; i < 2; ++i)
            DrawResizeButton(*B.Canvas(), i);
        return;
    }
    // The base draws the normal image; each hot or pressed button then gets its state part copied
    // at its top-left, at the part's own size.
    TlxSkinCustomControl::CreateControlSkinImage(B);
    const TRect active[2] = {ActiveUpButtonRect, ActiveDownButtonRect};
    const TRect down[2] = {DownUpButtonRect, DownDownButtonRect};
    for (int i = 0; i < 2; ++i) {
        const TlxCBButtonX& b = Buttons[i];
        const TRect part = b.Down && b.MouseIn ? down[i] : b.MouseIn ? active[i] : TRect{};
        if (part.IsEmpty()) continue;
        CopyPicturePart(*B.Canvas(), {b.R.Left, b.R.Top, b.R.Left + part.Width(), b.R.Top + part.Height()},
                        Picture(), part);
    }
}

void TlxSkinUpDown::DrawResizeButton(TCanvas& C, int I) {
    const TlxCBButtonX& b = Buttons[I];
    const int w = b.R.Width(), h = b.R.Height();
    if (w <= 0 || h <= 0) return;
    TBitmap image(w, h);
    TlxSkinData* sd = SkinData();
    const int index = sd ? sd->GetControlIndex("resizebutton") : -1;
    auto* d = index >= 0 && index < int(sd->CtrlList.size())
                  ? dynamic_cast<TlxDataSkinButtonControl*>(sd->CtrlList[index].get())
                  : nullptr;
    TBitmap* picture = d ? sd->ActivePicture(d->PictureIndex) : nullptr;
    // Without a resizebutton description or its picture, the new bitmap is drawn as created and no
    // arrow follows.
    if (!d || !picture) {
        C.Draw(b.R.Left, b.R.Top, &image);
        return;
    }
    const bool pressed = b.Down && b.MouseIn;
    const TRect active = d->ActiveSkinRect.IsEmpty() ? d->SkinRect : d->ActiveSkinRect;
    const TRect r = ClipToPicture(pressed     ? (d->DownSkinRect.IsEmpty() ? active : d->DownSkinRect)
                                  : b.MouseIn ? active
                                              : d->SkinRect,
                                  picture);
    // dx and dy are how much the button exceeds the skin rectangle; the right and bottom anchors
    // and the client rectangle move by them: a 30×20 button over a 20×16 rectangle gives dx 10, dy
    // 4.
    const int dx = w - r.Width(), dy = h - r.Height();
    const TPoint rt{d->RTPoint.X + dx, d->RTPoint.Y};
    const TPoint lb{d->LBPoint.X, d->LBPoint.Y + dy};
    const TPoint rb{d->RBPoint.X + dx, d->RBPoint.Y + dy};
    const TRect cl{d->ClRect.Left, d->ClRect.Top, d->ClRect.Right + dx, d->ClRect.Bottom + dy};
    if (!r.IsEmpty())
        CreateSkinImage(d->LTPoint, d->RTPoint, d->LBPoint, d->RBPoint, d->ClRect, d->LTPoint, rt, lb, rb, cl,
                        &image, picture, r, w, h, true, d->LeftStretch, d->TopStretch, d->RightStretch,
                        d->BottomStretch, d->StretchEffect, d->StretchType);
    C.Draw(b.R.Left, b.R.Top, &image);
    TRect arrow = b.R;
    if (pressed) {
        arrow.Left += 2;
        arrow.Top += 2;
    }
    DrawArrowImage(&C, arrow,
                   pressed     ? d->DownFontColor
                   : b.MouseIn ? d->ActiveFontColor
                               : d->FontColor,
                   ArrowDirection(I));
}

// ---- Input

void TlxSkinUpDown::StartTimer(uint32_t Ms) {
    // The same timer ID is reused, so starting again replaces the running interval; with no window
    // handle no timer runs.
    if (HandleAllocated()) SetTimer(WindowHandle(), RepeatTimer, Ms);
}

void TlxSkinUpDown::StopTimer() {
    if (HandleAllocated()) KillTimer(WindowHandle(), RepeatTimer);
}

void TlxSkinUpDown::TestActive(int X, int Y) {
    // Only the captured button can become active while one is held. Enter and leave fire only on a
    // change, leave first.
    OldActiveButton = ActiveButton;
    ActiveButton = -1;
    for (int i = 0; i < 2 && ActiveButton == -1; ++i)
        if (Contains(Buttons[i].R, X, Y)) ActiveButton = i;
    if (CaptureButton != -1 && ActiveButton != CaptureButton) ActiveButton = -1;
    if (ActiveButton == OldActiveButton) return;
    if (OldActiveButton != -1) ButtonLeave(OldActiveButton);
    if (ActiveButton != -1) ButtonEnter(ActiveButton);
}

void TlxSkinUpDown::ButtonEnter(int I) {
    // Clears the other button's hover so at most one shows hot.
    Buttons[1 - I].MouseIn = false;
    Buttons[I].MouseIn = true;
    Invalidate();
    // Returning onto a held button resumes after 50 ms; if it was left before the first hold tick,
    // WaitMode is still set and that tick only switches to the repeat rate.
    if (FIncrement != 0 && Buttons[I].Down) StartTimer(ReenterMs);
}

void TlxSkinUpDown::ButtonLeave(int I) {
    Buttons[I].MouseIn = false;
    Invalidate();
    // The repeat pauses; TimerMode stays for the return.
    if (FIncrement != 0 && Buttons[I].Down) StopTimer();
}

void TlxSkinUpDown::ButtonDown(int I) {
    Buttons[I].MouseIn = true;
    Buttons[I].Down = true;
    Invalidate();
    if (FIncrement == 0) return;
    // The first tick after 500 ms only clears WaitMode; later ticks step in this direction.
    TimerMode = I == 0 ? 2 : 1;
    WaitMode = true;
    StartTimer(FirstDelayMs);
}

void TlxSkinUpDown::ButtonUp(int I) {
    if (FIncrement != 0) {
        StopTimer();
        TimerMode = 0;
    }
    Buttons[I].Down = false;
    if (I != ActiveButton) Buttons[I].MouseIn = false;
    Invalidate();
    // A click needs the pointer still over the button at release.
    if (!Buttons[I].MouseIn) return;
    TKeepAlive alive(this);
    // With Increment 0 only the click event runs; that event is skipped if OnChange freed the
    // control.
    if (FIncrement != 0) SetPosition(I == 0 ? FPosition + FIncrement : FPosition - FIncrement);
    if (FreePending()) return;
    const TNotifyEvent& event = I == 0 ? OnUpButtonClick : OnDownButtonClick;
    if (event) event(this);
}

void TlxSkinUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TestActive(X, Y);
    // Drops the other button's hover; when nothing was hit, this clears button 0.
    Buttons[ActiveButton == 0 ? 1 : 0].MouseIn = false;
    if (ActiveButton != -1) {
        CaptureButton = ActiveButton;
        ButtonDown(ActiveButton);
    }
    TlxSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TlxSkinUpDown::MouseMove(TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TestActive(X, Y);
    TlxSkinCustomControl::MouseMove(Shift, X, Y);
}

void TlxSkinUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // Capture is released before ButtonUp, whose handlers may free the control, so an early return
    // leaves none.
    const int captured = CaptureButton;
    CaptureButton = -1;
    if (captured != -1) ButtonUp(captured);
    if (FreePending()) return;
    TlxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TlxSkinUpDown::Dispatch(TMessage& Message) {
    TKeepAlive alive(this);
    switch (Message.Msg) {
    case WM_TIMER:
        if (Message.WParam != RepeatTimer) break;
        // The hold delay ended: the same timer switches to the repeat interval without stepping.
        // Repeat ticks are consumed here and not passed on.
        if (WaitMode) {
            WaitMode = false;
            StartTimer(RepeatMs);
        } else if (TimerMode == 1) {
            SetPosition(FPosition - FIncrement);
        } else if (TimerMode == 2) {
            SetPosition(FPosition + FIncrement);
        }
        return;
    case CM_MOUSEENTER:
        // Only this control's own notice resets tracking, so the first move after entering reports
        // a fresh enter.
        if (Message.LParam == reinterpret_cast<LPARAM>(static_cast<TControl*>(this)))
            ActiveButton = OldActiveButton = -1;
        break;
    case CM_MOUSELEAVE:
        if (Message.LParam != reinterpret_cast<LPARAM>(static_cast<TControl*>(this))) break;
        // Reset before the base handler, which may free the control; hover is cleared only if it
        // survived.
        ActiveButton = OldActiveButton = -1;
        TlxSkinCustomControl::Dispatch(Message);
        if (FreePending()) return;
        Buttons[0].MouseIn = Buttons[1].MouseIn = false;
        Invalidate();
        return;
    }
    TlxSkinCustomControl::Dispatch(Message);
}
