/*
 * Keeps an integer value within a range and shows it as a thumb on a ruler, built from the skin's
 * slider pictures or from four bitmaps. Property setters store a field and then call UpdateLayout.
 * UpdateLayout reads the skin, rebuilds the ruler bitmap, places the ruler, thumb and points
 * rectangles, and reapplies Value through SetValue and MoveThumb. OffsetOfValue and ValueOfOffset
 * convert between a value and the thumb's leading pixel across the ruler's travel, mirrored for
 * vertical sliders. Mouse, timer and key input either drag the thumb or step it with ApplyJump,
 * then raise OnChanged once the action ends; FreePending checks follow calls that may run
 * application code.
 */
#include "skin/controls/TlxSkinCustomSlider.h"

#include "platform/base/ScopeGuard.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SliderImages.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinImages.h"

#include <algorithm>
#include <cmath>

namespace {

// Id of the timer that repeats ruler presses; Dispatch matches WM_TIMER's WParam against it.
constexpr uintptr_t TrackTimer = 1;
constexpr uint32_t TrackMs = 400;

// To the nearest integer, halves to the even neighbour, within int's range.
int64_t Nearest(double X) {
    // The clamp keeps the argument where llrint's result fits int64_t, since out-of-range input
    // gives an unspecified result; callers narrow further with ClampToInt.
    return std::llrint(std::clamp(X, -4e18, 4e18));
}

int ClampToInt(int64_t V) {
    // Saturates instead of wrapping: 3000000000 becomes INT32_MAX.
    return static_cast<int>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

} // namespace

TlxSkinCustomSlider::TlxSkinCustomSlider(TComponent* AOwner) : TlxSkinControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetTabStop(true);
    SetSkinDataName("slider");
    for (TlxSliderImage i : {siHThumb, siHRuler, siVThumb, siVRuler})
        FImages[i] = SliderBuiltInImage(i);
    // Runs while FCreating is still true, so the overridden SetBounds skips the layout; the single
    // UpdateLayout below builds it once the default images and size are in place.
    SetBounds(Left(), Top(), 150, 40);
    FCreating = false;
    UpdateLayout();
}

bool TlxSkinCustomSlider::Reading() const {
    // True during form streaming, when setters must accept intermediate values such as crossed
    // bounds.
    return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}

// ---- Properties

void TlxSkinCustomSlider::SetRange(int AMin, int AMax) {
    // Outside form reading, a range with no width is refused; while reading, MinValue and MaxValue
    // arrive one at a time and may cross briefly.
    if (AMin >= AMax && !Reading()) return;
    FMinValue = AMin;
    FMaxValue = AMax;
    // The step shrinks to the range width, computed in 64 bits: min 0, max 5 and increment 10 give
    // increment 5.
    if (!Reading() && int64_t(AMax) < int64_t(AMin) + FIncrement)
        FIncrement = ClampToInt(int64_t(AMax) - AMin);
    if (FOptions.Contains(soShowPoints)) Invalidate();
    // Re-clamps the current value into the new range, which may raise OnChange.
    SetValue(FValue);
    RangeChanged();
}

void TlxSkinCustomSlider::SetMinValue(int Value) {
    if (Value != FMinValue) SetRange(Value, FMaxValue);
}

void TlxSkinCustomSlider::SetMaxValue(int Value) {
    if (Value != FMaxValue) SetRange(FMinValue, Value);
}

void TlxSkinCustomSlider::SetValue(int AValue) {
    // While a form is read the bounds may cross for a moment.
    AValue = std::max(std::min(AValue, FMaxValue), FMinValue);
    const bool changed = AValue != FValue;
    FValue = AValue;
    // The thumb is placed even when the value is unchanged; UpdateLayout relies on this to
    // position it after geometry changes.
    MoveThumb();
    if (changed && OnChange) OnChange(this);
}

void TlxSkinCustomSlider::SetIncrement(int Value) {
    if (Value <= 0 || Value == FIncrement) return;
    FIncrement = Value;
    // Re-applies the value, which places the thumb again and repaints.
    SetValue(FValue);
    Invalidate();
}

void TlxSkinCustomSlider::SetOrientation(TlxSliderOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    UpdateLayout();
    // Swapping width and height turns the control with its content; the resize makes SetBounds run
    // UpdateLayout again for the new size.
    if (!Reading()) SetBounds(Left(), Top(), Height(), Width());
}

void TlxSkinCustomSlider::SetOptions(TlxSliderOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    UpdateRulerTransparency();
    Invalidate();
}

void TlxSkinCustomSlider::SetEdgeSize(int Value) {
    const TBitmap& ruler = FImages[Vertical() ? siVRuler : siHRuler];
    const int length = Vertical() ? ruler.Height() : ruler.Width();
    // Twice the edge must stay below the image length so a middle part is left to repeat: with a
    // 20 px image, 9 is accepted and 10 refused.
    if (Value < 0 || int64_t(Value) * 2 >= length || Value == FEdgeSize) return;
    FEdgeSize = Value;
    UpdateLayout();
}

void TlxSkinCustomSlider::SetNumThumbStates(int Value) {
    // Thumb images hold one or two states side by side; ThumbSize divides the width by this count.
    Value = std::clamp(Value, 1, 2);
    if (Value == FNumThumbStates) return;
    FNumThumbStates = Value;
    UpdateLayout();
}

void TlxSkinCustomSlider::SetUseSkinThumb(bool Value) {
    if (Value == FUseSkinThumb) return;
    FUseSkinThumb = Value;
    UpdateLayout();
}

void TlxSkinCustomSlider::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}

void TlxSkinCustomSlider::SetImage(TlxSliderImage Which, const TBitmap* Picture) {
    if (Picture) {
        FImages[Which].Assign(*Picture);
        // Marks the picture as the application's, so Loaded re-applies it after streaming.
        FUserImages.Include(Which);
    } else {
        FImages[Which] = SliderBuiltInImage(Which);
        FUserImages.Exclude(Which);
        // While reading, the options are left as streamed.
        if (!Reading()) {
            const bool ruler = Which == siHRuler || Which == siVRuler;
            FOptions.Exclude(ruler ? soRulerOpaque : soThumbOpaque);
            Invalidate();
        }
    }
    // During construction the constructor lays out once at the end instead.
    if (!FCreating) UpdateLayout();
}

void TlxSkinCustomSlider::Loaded() {
    TlxSkinControl::Loaded();
    // The pictures read with the form replace the built-in ones.
    for (TlxSliderImage i : {siHThumb, siHRuler, siVThumb, siVRuler})
        if (FUserImages.Contains(i)) {
            // A copy is passed so the source bitmap is not the one being assigned to.
            TBitmap copy;
            copy.Assign(FImages[i]);
            SetImage(i, &copy);
        }
    // SetBounds skipped the layout while reading; this builds it with the final properties.
    UpdateLayout();
}

// ---- Skin and layout

void TlxSkinCustomSlider::GetSkinData() {
    TlxSkinControl::GetSkinData();
    // Without a slider description, FIndex is set to -1 and the copied rectangles and colours keep
    // their previous values.
    auto* d = dynamic_cast<TlxDataSkinSlider*>(Description());
    if (!d) {
        FIndex = -1;
        return;
    }
    // Rectangles of a skin are untrusted: only what lies in its picture.
    TBitmap* picture = SkinPicture();
    // Each rectangle is cut to the picture's bounds before BuildRuler and ThumbSize read it.
    HRulerRect = ClipToPicture(d->HRulerRect, picture);
    HThumbRect = ClipToPicture(d->HThumbRect, picture);
    VRulerRect = ClipToPicture(d->VRulerRect, picture);
    VThumbRect = ClipToPicture(d->VThumbRect, picture);
    SkinEdgeSize = d->EdgeSize;
    BGColor = d->BGColor;
    PointsColor = d->PointsColor;
}

TBitmap* TlxSkinCustomSlider::SkinPicture() const {
    auto* d = dynamic_cast<TlxDataSkinSlider*>(Description());
    return d ? TlxSkinControl::SkinPicture(d->PictureIndex) : nullptr;
}

void TlxSkinCustomSlider::ChangeSkinData() {
    GetSkinData();
    UpdateLayout();
}

TSize TlxSkinCustomSlider::ThumbSize() const {
    if (Skinned() && FUseSkinThumb) {
        const TRect& r = Vertical() ? VThumbRect : HThumbRect;
        // A skin thumb rectangle holds two states side by side, so one thumb is half its width.
        return {r.Width() / 2, r.Height()};
    }
    const TBitmap& image = FImages[Vertical() ? siVThumb : siHThumb];
    return {image.Width() / FNumThumbStates, image.Height()};
}

int TlxSkinCustomSlider::RulerTravel() const {
    const TSize t = ThumbSize();
    // This can be zero or negative when the ruler is shorter than the thumb; the conversions below
    // then treat the travel as none.
    return Vertical() ? FRuler.Height() - t.cy : FRuler.Width() - t.cx;
}

TRect TlxSkinCustomSlider::RulerRect() const {
    return {FRulerOrg.X, FRulerOrg.Y, FRulerOrg.X + FRuler.Width(), FRulerOrg.Y + FRuler.Height()};
}

void TlxSkinCustomSlider::BuildRuler(const TRect& Area) {
    // Six pixels of margin at each end of the track area: a 150 px wide horizontal area gives a
    // 138 px ruler, never below 0.
    const int length = std::max(0, (Vertical() ? Area.Height() : Area.Width()) - 12);
    if (!Skinned()) {
        BuildImageRuler(length);
        return;
    }
    const TRect& r = Vertical() ? VRulerRect : HRulerRect;
    const int along = Vertical() ? r.Height() : r.Width();
    // The skin's edge is limited to half the source rectangle so the two ends cannot overlap.
    const int edge = std::clamp(SkinEdgeSize, 0, along / 2);
    if (Vertical())
        CreateVSkinImage(edge, edge, &FRuler, SkinPicture(), r, length, false);
    else
        CreateHSkinImage(edge, edge, &FRuler, SkinPicture(), r, length, false);
}

void TlxSkinCustomSlider::BuildImageRuler(int Length) {
    TBitmap& image = FImages[Vertical() ? siVRuler : siHRuler];
    const int imageLength = Vertical() ? image.Height() : image.Width();
    const int thickness = Vertical() ? image.Width() : image.Height();
    if (Vertical())
        FRuler.SetSize(thickness, Length);
    else
        FRuler.SetSize(Length, thickness);
    // The ruler keeps its size even when there is nothing to copy.
    if (image.Empty() || Length == 0) return;
    // A piece of the image, [From, From + Size) along it, at At along the ruler.
    auto piece = [&](int At, int From, int Size) {
        if (Vertical())
            FRuler.Canvas()->CopyRect({0, At, thickness, At + Size}, *image.Canvas(),
                                      {0, From, thickness, From + Size});
        else
            FRuler.Canvas()->CopyRect({At, 0, At + Size, thickness}, *image.Canvas(),
                                      {From, 0, From + Size, thickness});
    };
    const int edge = std::clamp(FEdgeSize, 0, imageLength / 2);
    const int middle = imageLength - 2 * edge;
    if (middle <= 0) {
        // No middle to repeat: the whole image stretched over the ruler.
        FRuler.Canvas()->StretchDraw({0, 0, FRuler.Width(), FRuler.Height()}, &image);
        return;
    }
    // Trace with a 20 px image, edge 2 (middle 16) and a 50 px ruler: the start copies image 0..18
    // to 0..18, and the loop repeats image 2..18 at 2, 18 and 34. The end copies image 4..20 to
    // 34..50, so the last pixels are the image's far end.
    piece(0, 0, std::min(Length, imageLength - edge));
    for (int at = edge; at < Length - edge; at += middle)
        piece(at, edge, std::min(middle, Length - at));
    // The ruler ends with the image's own end.
    const int rest = std::max(0, Length - 2 * edge) % middle;
    const int last = std::min(Length, edge + rest);
    piece(Length - last, imageLength - last, last);
}

void TlxSkinCustomSlider::UpdateRulerTransparency() {
    FRuler.SetTransparent(Skinned() || !FOptions.Contains(soRulerOpaque));
}

void TlxSkinCustomSlider::UpdateLayout() {
    // The order matters. Skin data comes first for the rectangles, then the track area, then the
    // ruler, whose size both the placement below and RulerTravel read.
    GetSkinData();
    TRect r;
    GetTrackArea(r);
    BuildRuler(r);
    UpdateRulerTransparency();
    const TSize t = ThumbSize();
    const int tw = t.cx, th = t.cy;
    const int rw = FRuler.Width(), rh = FRuler.Height();
    TPoint thumb;
    if (!Vertical()) {
        // Whichever of ruler and thumb is thinner is centred across the thicker one; the points
        // strip starts 1 px below the thicker.
        if (rh < th) {
            thumb = {r.Left + 6, r.Top + 6};
            FRulerOrg = {r.Left + 6, r.Top + 6 + (th - rh) / 2};
            FPointsRect = {FRulerOrg.X, r.Top + th + 7, FRulerOrg.X + rw, r.Bottom - r.Top - 1};
        } else {
            thumb = {r.Left + 6, r.Top + 6 + (rh - th) / 2};
            FRulerOrg = {r.Left + 6, r.Top + 6};
            FPointsRect = {FRulerOrg.X, r.Top + rh + 7, FRulerOrg.X + rw, r.Bottom - r.Top - 1};
        }
    } else {
        // The same placement turned: the thinner is centred across the wider, and the points start
        // 1 px to the right of the wider.
        if (rw < tw) {
            thumb = {r.Left + 6, r.Top + 6};
            FRulerOrg = {r.Left + 6 + (tw - rw) / 2, r.Top + 6};
            FPointsRect = {r.Left + tw + 7, FRulerOrg.Y, r.Right - r.Left - 1, FRulerOrg.Y + rh};
        } else {
            thumb = {r.Left + 6 + (rw - tw) / 2, r.Top + 6};
            FRulerOrg = {r.Left + 6, r.Top + 6};
            FPointsRect = {r.Left + rw + 7, FRulerOrg.Y, r.Right - r.Left - 1, FRulerOrg.Y + rh};
        }
    }
    FThumbRect = {thumb.X, thumb.Y, thumb.X + tw, thumb.Y + th};
    // SetValue and MoveThumb set the thumb's position along the ruler; only the cross position
    // computed here is kept.
    SetValue(FValue);
    Invalidate();
}

void TlxSkinCustomSlider::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Compared before the base call changes Width and Height.
    const bool resized = AWidth != Width() || AHeight != Height();
    TlxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A move alone keeps the layout; while reading or constructing, Loaded or the constructor lays
    // out instead.
    if (resized && !Reading() && !FCreating) UpdateLayout();
}

// ---- Value and offset

int TlxSkinCustomSlider::OffsetOfValue(int AValue) {
    TRect r;
    GetTrackArea(r);
    // Both conversions measure from the ruler's start, 6 px into the track area.
    const int start = (Vertical() ? r.Top : r.Left) + 6;
    const int64_t range = int64_t(FMaxValue) - FMinValue;
    const int travel = RulerTravel();
    int64_t off = start;
    if (range > 0 && travel > 0)
        off += Nearest(double(travel) * (int64_t(AValue) - FMinValue) / double(range));
    // Vertical sliders mirror the offset inside the area so the minimum sits at the bottom: with
    // area top 0, bottom 150 and a thumb 10 high, off 6 becomes 134.
    if (Vertical()) off = int64_t(r.Top) + r.Bottom - off - ThumbSize().cy;
    return ClampToInt(std::max<int64_t>(off, start));
}

int TlxSkinCustomSlider::ValueOfOffset(int Offset) {
    TRect r;
    GetTrackArea(r);
    const int start = (Vertical() ? r.Top : r.Left) + 6;
    // The same mirror as in OffsetOfValue, undone first so the formula below runs as for a
    // horizontal slider.
    if (Vertical()) Offset = r.Top + r.Bottom - Offset - ThumbSize().cy;
    const int64_t range = int64_t(FMaxValue) - FMinValue;
    const int travel = RulerTravel();
    // No ruler to travel or no range: every offset is the minimum.
    if (range <= 0 || travel <= 0) return FMinValue;
    // Offset 70 with start 6, travel 128 and range 100 gives 50.
    int64_t x = Nearest(double(int64_t(Offset) - start) * double(range) / travel);
    // Without soSmooth the value snaps to a multiple of Increment counted from MinValue: with
    // increment 10, 47 becomes 50 and 45 becomes 40, since halves go to the even neighbour.
    if (!FOptions.Contains(soSmooth)) x = Nearest(double(x) / FIncrement) * FIncrement;
    return ClampToInt(std::min(std::max<int64_t>(x, 0) + FMinValue, int64_t(FMaxValue)));
}

void TlxSkinCustomSlider::MoveThumb() {
    const int offset = OffsetOfValue(FValue);
    const TSize t = ThumbSize();
    // Only the coordinate along the ruler changes; the cross position set by UpdateLayout is kept.
    if (Vertical())
        FThumbRect = {FThumbRect.Left, offset, FThumbRect.Left + t.cx, offset + t.cy};
    else
        FThumbRect = {offset, FThumbRect.Top, offset + t.cx, FThumbRect.Top + t.cy};
    Invalidate();
}

// ---- Jumps

void TlxSkinCustomSlider::ApplyJump(TlxJumpMode Mode) {
    const int64_t from = int64_t(FValue) - FMinValue; // never negative
    int64_t v = FValue;
    switch (Mode) {
    case jmHome:
        v = FMinValue;
        break;
    case jmEnd:
        v = FMaxValue;
        break;
    case jmNext: // the next multiple of Increment above, counted from MinValue
        // With min 0 and increment 10, both 25 and 20 step to 30.
        v = FMinValue + (from / FIncrement + 1) * FIncrement;
        break;
    case jmPrior: // the one below
        // Rounds the offset up to a multiple first, then goes one below: 25 steps to 20, and 20
        // steps to 10.
        v = FMinValue + ((from + FIncrement - 1) / FIncrement - 1) * FIncrement;
        break;
    case jmNone:
        return;
    }
    // Steps past either end stop at that end.
    if (v >= FMaxValue) v = FMaxValue;
    if (v <= FMinValue) v = FMinValue;
    if (v != FValue) SetValue(static_cast<int>(v));
}

TlxJumpMode TlxSkinCustomSlider::JumpDirection(TPoint P) const {
    if (!Vertical()) {
        // Vertical jumps are inverted because larger values lie towards the top.
        if (P.X < FThumbRect.Left) return jmPrior;
        if (P.X >= FThumbRect.Right) return jmNext;
    } else {
        if (P.Y < FThumbRect.Top) return jmNext;
        if (P.Y >= FThumbRect.Bottom) return jmPrior;
    }
    return jmNone;
}

// ---- Input

void TlxSkinCustomSlider::Changed() {
    if (OnChanged) OnChanged(this);
}

void TlxSkinCustomSlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinControl::MouseDown(Button, Shift, X, Y);
    // Only single left presses act; TKeepAlive keeps the object in place so FreePending can be
    // checked after the base handler runs its events.
    if (FreePending() || Button != TMouseButton::mbLeft || Shift.Contains(ssDouble)) return;
    if (CanFocus() && !Focused()) SetFocus();
    // SetFocus can run focus events that free the control.
    if (FreePending()) return;
    if (FThumbRect.Contains({X, Y})) {
        ThumbMouseDown(Button, X, Y);
        return;
    }
    TRect ruler = RulerRect();
    // The hit area is widened by 3 px on each side across the ruler.
    if (Vertical())
        InflateRect(ruler, 3, 0);
    else
        InflateRect(ruler, 0, 3);
    if (!ruler.Contains({X, Y}) || !CanChangeValue()) return;
    // Capture keeps moves and the release coming here while the button is held off the control.
    SetMouseCapture(true);
    FTracking = true;
    FMousePos = {X, Y};
    FStartJump = JumpDirection(FMousePos);
    // The first step happens at once; TrackingStep then starts the timer for the repeats.
    TrackingStep();
}

void TlxSkinCustomSlider::TrackingStep() {
    // Steps only while the pointer still lies on the side of the thumb it was first pressed on.
    // Once the thumb reaches the pointer, timer ticks do nothing until the pointer moves further
    // that way.
    if (!FTracking || FStartJump == jmNone || JumpDirection(FMousePos) != FStartJump) return;
    TKeepAlive alive(this);
    ApplyJump(FStartJump);
    // The timer is set once per tracking; later ticks arrive through Dispatch and call back here.
    if (FreePending() || FTimerActive || !HandleAllocated()) return;
    SetTimer(WindowHandle(), TrackTimer, TrackMs);
    FTimerActive = true;
}

void TlxSkinCustomSlider::StopTracking() {
    if (FTimerActive && HandleAllocated()) KillTimer(WindowHandle(), TrackTimer);
    FTimerActive = false;
    FTracking = false;
}

void TlxSkinCustomSlider::MouseMove(TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // A drag follows the pointer; during ruler tracking only the position is stored for the next
    // timer step.
    if (Shift.Contains(ssLeft) && FSliding)
        ThumbMouseMove(X, Y);
    else if (FTracking)
        FMousePos = {X, Y};
    if (FreePending()) return;
    TlxSkinControl::MouseMove(Shift, X, Y);
}

void TlxSkinCustomSlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // Ending the tracking raises OnChanged once, not once for each step.
    if (FTracking && Button == TMouseButton::mbLeft) {
        StopTracking();
        if (MouseCapture()) SetMouseCapture(false);
        Changed();
        if (FreePending()) return;
    }
    if (FSliding) ThumbMouseUp(Button);
    if (FreePending()) return;
    TlxSkinControl::MouseUp(Button, Shift, X, Y);
}

void TlxSkinCustomSlider::ThumbMouseDown(TMouseButton Button, int X, int Y) {
    if (CanFocus() && !Focused()) SetFocus();
    if (Button != TMouseButton::mbLeft || !CanChangeValue()) return;
    FSliding = true;
    FThumbDown = true;
    // Distance from the thumb's leading edge to the grab point, so the thumb keeps its place under
    // the pointer instead of jumping to it.
    FHit = Vertical() ? Y - FThumbRect.Top : X - FThumbRect.Left;
    Repaint();
}

void TlxSkinCustomSlider::ThumbMouseMove(int X, int Y) {
    if (!FSliding || !CanChangeValue()) return;
    TRect r;
    GetTrackArea(r);
    const int start = (Vertical() ? r.Top : r.Left) + 6;
    // The leading edge is held within the ruler travel: with start 6 and travel 128, a pointer
    // giving 200 is held at 134.
    const int offset = std::clamp((Vertical() ? Y : X) - FHit, start, start + std::max(0, RulerTravel()));
    SetValue(ValueOfOffset(offset));
}

void TlxSkinCustomSlider::ThumbMouseUp(TMouseButton Button) {
    if (Button != TMouseButton::mbLeft) return;
    FSliding = false;
    FThumbDown = false;
    Repaint();
    if (CanChangeValue()) Changed();
}

void TlxSkinCustomSlider::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    TlxJumpMode mode = jmNone;
    // Any of Shift, Alt or Ctrl leaves the key to the base handler.
    if (!Shift.Contains(ssShift) && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
        switch (Key) {
        case VK_HOME:
            mode = jmHome;
            break;
        case VK_END:
            mode = jmEnd;
            break;
        case VK_LEFT:
            // Arrows across the slider's direction do nothing here.
            if (!Vertical()) mode = jmPrior;
            break;
        case VK_RIGHT:
            if (!Vertical()) mode = jmNext;
            break;
        case VK_UP:
            if (Vertical()) mode = jmNext;
            break;
        case VK_DOWN:
            if (Vertical()) mode = jmPrior;
            break;
        }
    }
    if (mode != jmNone && CanChangeValue()) {
        // Zero marks the key as consumed before the base handler sees it.
        Key = 0;
        ApplyJump(mode);
        if (FreePending()) return;
        Changed();
        if (FreePending()) return;
    }
    TlxSkinControl::KeyDown(Key, Shift);
}

void TlxSkinCustomSlider::WndProc(TMessage& Message) {
    // A release lets the capture go on its way; that is no lost capture.
    const bool release = Message.Msg == WM_LBUTTONUP;
    // Set only while the release is handled, so the WM_CAPTURECHANGED that MouseUp causes by
    // giving up the capture is not taken as a cancel; the guard clears it even if handling throws.
    if (release) FInRelease = true;
    TScopeGuard done([this, release] {
        if (release) FInRelease = false;
    });
    TlxSkinControl::WndProc(Message);
}

void TlxSkinCustomSlider::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass the arrow keys to the slider instead of moving focus.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_TIMER:
        if (Message.WParam == TrackTimer) {
            TrackingStep();
            return;
        }
        break;
    case WM_MOVE:
        TlxSkinControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        TlxSkinControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_FOCUSCHANGED: {
        TlxSkinControl::Dispatch(Message);
        // LParam carries the newly focused control; the slider is focused when that control is
        // itself.
        const bool focused = Message.LParam == reinterpret_cast<LPARAM>(static_cast<TControl*>(this));
        if (focused != FFocused) {
            FFocused = focused;
            if (FOptions.Contains(soShowFocus)) Invalidate();
        }
        return;
    }
    case WM_CAPTURECHANGED:
    case CM_CANCELMODE: {
        TlxSkinControl::Dispatch(Message);
        // The capture went elsewhere (a dialog, another control): the drag
        // or the tracking ends as a release would end it.
        if (FInRelease || (!FSliding && !FTracking)) return;
        TKeepAlive alive(this);
        const bool wasSliding = FSliding;
        StopTracking();
        FSliding = FThumbDown = false;
        Invalidate();
        // A drag then ends without OnChanged when the value may not be changed, as in
        // ThumbMouseUp.
        if (wasSliding && !CanChangeValue()) return;
        Changed();
        return;
    }
    }
    TlxSkinControl::Dispatch(Message);
}

void TlxSkinCustomSlider::CheckParentBackground() {
    // Only a transparent slider shows its parent, so only then is a repaint needed.
    if (FTransparent) Repaint();
}
