/*
 * Implements a skinned scroll bar that keeps a clamped position in Min..UpperBound(), lays out its
 * thumb and two arrows, and turns mouse, key, wheel and timer input into position changes. Every
 * Invalidate, BoundsSet and CalcSize calls LayoutParts first, so FPartRects, which the three
 * button behaviours hit-test, always match the current size, skin and position. WndProc passes
 * each message to those behaviours before the base class, so MouseDown can ask HeldPart() which
 * part took the press. Arrow and page repetition share one window timer: its first tick only
 * shortens the interval, and later ticks go through Timer(). Event handlers may free the bar, so
 * the input paths hold a TKeepAlive and check FreePending() after each call that can run user
 * code.
 */
#include "skin/controls/TlxSkinScrollBar.h"

#include "platform/base/ScopeGuard.h"
#include "skin/engine/DataSkinListControls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The one timer id serves both the first delay and the repeats; Dispatch handles WM_TIMER only for
// this id and passes any other to the base class.
constexpr uintptr_t RepeatTimer = 1;
constexpr uint32_t FirstDelayMs = 500;
constexpr uint32_t RepeatMs = 50;

// To the nearest integer, halves to the even neighbour (within int's range).
int Nearest(double X) {
    // Clamping before rounding keeps the result within int; for example, Nearest(1e12) gives
    // 2000000000.
    return static_cast<int>(std::lrint(std::clamp(X, -2e9, 2e9)));
}

// A thumb is never longer than this, whatever a skin asks.
constexpr int MaxThumbLength = 1 << 15;

TRect Moved(const TRect& R, int DX, int DY) {
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

} // namespace

// Starts as a horizontal bar, 200 by 19 pixels, with a default height that matches that size.
TlxSkinScrollBar::TlxSkinScrollBar(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    FControlStyle.Include(csCaptureMouse);
    FControlStyle.Include(csOpaque);
    SetSkinDataName("hscrollbar");
    FDefaultHeight = 19;
    SetBounds(0, 0, 200, 19);
}

// ---- Range and position

int TlxSkinScrollBar::UpperBound() const {
    // Example: Min 0, Max 99, PageSize 10 gives 99 - 10 + 1 = 90, so the last page shows positions
    // 90..99. The 64-bit sum cannot overflow when Max is near INT_MAX.
    const int64_t bound = FPageSize == 0 ? FMax : int64_t(FMax) - FPageSize + 1;
    // The upper limit std::max(FMin, FMax) keeps the clamp's low end at or below its high end when
    // Max < Min; the bound then collapses to Min.
    return static_cast<int>(std::clamp<int64_t>(bound, FMin, std::max(FMin, FMax)));
}

int TlxSkinScrollBar::Clamped(int Value) const {
    // UpperBound() is never below FMin, which std::clamp requires.
    return std::clamp(Value, FMin, UpperBound());
}

// OnChange fires only when the clamped value differs. Invalidate runs first and lays the thumb out
// again, so a handler that reads Part() sees the new layout.
void TlxSkinScrollBar::SetPosition(int Value) {
    Value = Clamped(Value);
    if (Value == FPosition) return;
    FPosition = Value;
    Invalidate();
    if (OnChange) OnChange(this);
}

void TlxSkinScrollBar::MoveBy(int64_t Delta) {
    // The sum is widened and clamped to int before SetPosition clamps it to the range; for
    // example, INT32_MAX - 1 plus 5 becomes INT32_MAX rather than wrapping.
    SetPosition(static_cast<int>(std::clamp<int64_t>(int64_t(FPosition) + Delta, INT32_MIN, INT32_MAX)));
}

void TlxSkinScrollBar::SimplySetPosition(int Value) {
    Value = Clamped(Value);
    if (Value == FPosition) return;
    FPosition = Value;
    Invalidate();
}

// All four fields are stored before Clamped runs, so the position is checked against the new range
// and page.
void TlxSkinScrollBar::SetRange(int AMin, int AMax, int APageSize, int APosition) {
    FMin = AMin;
    FMax = AMax;
    FPageSize = APageSize;
    FPosition = Clamped(APosition);
    Invalidate();
}

// The position may move to stay in range, but no OnChange is raised.
void TlxSkinScrollBar::SetMin(int Value) {
    FMin = Value;
    FPosition = Clamped(FPosition);
    Invalidate();
}

void TlxSkinScrollBar::SetMax(int Value) {
    FMax = Value;
    FPosition = Clamped(FPosition);
    Invalidate();
}

void TlxSkinScrollBar::SetPageSize(int Value) {
    // Example: with Min 0 and Max 99, a page from 0 to 100 is accepted. The repaint below runs
    // even when the value is rejected.
    if (Value >= 0 && Value <= int64_t(FMax) - FMin + 1) {
        FPageSize = Value;
        FPosition = Clamped(FPosition);
    }
    Invalidate();
}

void TlxSkinScrollBar::SetSmallChange(int Value) {
    FSmallChange = Value;
    Invalidate();
}

void TlxSkinScrollBar::SetLargeChange(int Value) {
    FLargeChange = Value;
    Invalidate();
}

void TlxSkinScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    // Switching the orientation in the designer (not while loading) also switches the skin
    // description and swaps width and height when the bar is no longer longer along its new axis.
    // For example, a 200x19 bar made vertical becomes 19x200. The default size moves to the other
    // axis as well.
    if (Designing() && !ComponentState().Contains(csLoading)) {
        SetSkinDataName(Horizontal() ? "hscrollbar" : "vscrollbar");
        if (Horizontal() ? Width() <= Height() : Height() <= Width())
            SetBounds(Left(), Top(), Height(), Width());
        if (Horizontal()) {
            FDefaultHeight = FDefaultWidth;
            FDefaultWidth = 0;
        } else {
            FDefaultWidth = FDefaultHeight;
            FDefaultHeight = 0;
        }
    }
    Invalidate();
}

void TlxSkinScrollBar::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

// At run time, turning this on remembers the current description name and switches to the corner
// description; turning it off restores the remembered name, if there is one.
void TlxSkinScrollBar::SetBoth(bool Value) {
    if (FBoth == Value) return;
    FBoth = Value;
    if (!Designing()) {
        if (Value) {
            FNormalSkinDataName = SkinDataName();
            SetSkinDataName(FBothSkinDataName);
        } else if (!FNormalSkinDataName.empty()) {
            SetSkinDataName(FNormalSkinDataName);
        }
    }
    if (Skinned())
        ChangeSkinData();
    else
        Invalidate();
}

void TlxSkinScrollBar::SetBothMarkerWidth(int Value) {
    // Negative widths are ignored. Only the unskinned layout narrows itself by the marker, so only
    // that layout repaints here.
    if (Value < 0) return;
    FBothMarkerWidth = Value;
    if (!Skinned()) Invalidate();
}

// ---- Skin and layout

void TlxSkinScrollBar::GetSkinData() {
    TlxSkinCustomControl::GetSkinData();
    // A description of another kind leaves every copied rectangle empty and every thumb size at
    // zero.
    auto* d = dynamic_cast<TlxDataSkinScrollBarControl*>(Description());
    if (!d) {
        // Nothing of another skin's description is kept.
        SkinTrackArea = UpButtonRect = ActiveUpButtonRect = DownUpButtonRect = {};
        DownButtonRect = ActiveDownButtonRect = DownDownButtonRect = {};
        ThumbRect = ActiveThumbRect = DownThumbRect = GlyphRect = ActiveGlyphRect = DownGlyphRect = {};
        ThumbOffset1 = ThumbOffset2 = ThumbMinSize = ThumbMinPageSize = 0;
        return;
    }
    // A state image the skin leaves empty falls back to the next plainer one. The thumb and the
    // grip fall back from pressed to active to normal; the arrows fall back only from pressed to
    // active.
    auto orElse = [](const TRect& R, const TRect& Fallback) { return R.IsEmpty() ? Fallback : R; };
    SkinTrackArea = d->TrackArea;
    UpButtonRect = d->UpButtonRect;
    ActiveUpButtonRect = d->ActiveUpButtonRect;
    DownUpButtonRect = orElse(d->DownUpButtonRect, ActiveUpButtonRect);
    DownButtonRect = d->DownButtonRect;
    ActiveDownButtonRect = d->ActiveDownButtonRect;
    DownDownButtonRect = orElse(d->DownDownButtonRect, ActiveDownButtonRect);
    ThumbRect = d->ThumbRect;
    ActiveThumbRect = orElse(d->ActiveThumbRect, ThumbRect);
    DownThumbRect = orElse(d->DownThumbRect, ActiveThumbRect);
    ThumbOffset1 = d->ThumbOffset1;
    ThumbOffset2 = d->ThumbOffset2;
    ThumbTransparent = d->ThumbTransparent;
    ThumbTransparentColor = d->ThumbTransparentColor;
    ThumbStretchEffect = d->ThumbStretchEffect;
    ThumbMinSize = d->ThumbMinSize;
    ThumbMinPageSize = d->ThumbMinPageSize;
    GlyphRect = d->GlyphRect;
    ActiveGlyphRect = orElse(d->ActiveGlyphRect, GlyphRect);
    DownGlyphRect = orElse(d->DownGlyphRect, ActiveGlyphRect);
    GlyphTransparent = d->GlyphTransparent;
    GlyphTransparentColor = d->GlyphTransparentColor;
}

void TlxSkinScrollBar::CalcSize(int& W, int& H) {
    TlxSkinCustomControl::CalcSize(W, H);
    LayoutParts();
}

// Lays out before the base call, so the repaint it requests and any hit-test in between use the
// new rectangles.
void TlxSkinScrollBar::Invalidate() {
    LayoutParts();
    TlxSkinCustomControl::Invalidate();
}

void TlxSkinScrollBar::BoundsSet(bool Changed) {
    LayoutParts();
    TlxSkinCustomControl::BoundsSet(Changed);
}

// Unskinned, the thumb is at least 16 pixels. Skinned, the minimum is the thumb image's length,
// replaced by ThumbMinSize, and by ThumbMinPageSize when there is no page. With a page, the length
// is proportional: a 160-pixel track, page 10 and range 0..99 give 160 * 10 / 100 = 16, raised to
// the minimum if shorter.
int TlxSkinScrollBar::ThumbLength(int TrackLength) const {
    int least = 16;
    int length = 16;
    if (Skinned()) {
        length = Horizontal() ? ThumbRect.Width() : ThumbRect.Height();
        if (ThumbMinSize != 0) length = ThumbMinSize;
        if (FPageSize == 0 && ThumbMinPageSize != 0) length = ThumbMinPageSize;
        least = length;
    }
    if (FPageSize != 0) {
        const double divisor = double(FMax) - FMin + 1;
        // The divisor is zero only when Max = Min - 1; the proportional length is then 0 and the
        // minimum applies.
        const int proportional = divisor == 0 ? 0 : Nearest(double(TrackLength) * FPageSize / divisor);
        length = std::max(proportional, least);
    }
    return std::clamp(length, 0, MaxThumbLength);
}

void TlxSkinScrollBar::LayoutParts() {
    TRect& thumb = FPartRects[ThumbPart];
    TRect& up = FPartRects[UpPart];
    TRect& down = FPartRects[DownPart];
    if (!Skinned()) {
        // Unskinned, the "down" arrow sits at the left or top and the "up" arrow at the right or
        // bottom. Each arrow is 16 pixels inside a 1-pixel border. With Both set, a horizontal bar
        // leaves the corner marker's width free.
        const int w = Width() - (FBoth && Horizontal() ? FBothMarkerWidth : 0);
        const int h = Height();
        if (Horizontal()) {
            down = {1, 1, 17, h - 1};
            up = {w - 17, 1, w - 1, h - 1};
            NewTrackArea = {17, 1, w - 17, h - 1};
        } else {
            down = {1, 1, Width() - 1, 17};
            up = {1, h - 17, Width() - 1, h - 1};
            NewTrackArea = {1, 17, Width() - 1, h - 17};
        }
    } else {
        // This is how far the control is larger than the skin image. For example, a skin 100 wide
        // drawn 200 wide gives dx = 100, so the track's right edge and any button at or past
        // RTPt.X shift 100 to the right.
        const int dx = Width() - Geometry.SkinRect.Width();
        const int dy = Height() - Geometry.SkinRect.Height();
        NewTrackArea = SkinTrackArea;
        up = UpButtonRect;
        down = DownButtonRect;
        // A button in the far end of the three-part image (from the corner
        // point on) moves with that end.
        if (Horizontal()) {
            NewTrackArea.Right += dx;
            if (up.Left >= Geometry.RTPt.X) up = Moved(up, dx, 0);
            if (down.Left >= Geometry.RTPt.X) down = Moved(down, dx, 0);
        } else {
            NewTrackArea.Bottom += dy;
            if (up.Top >= Geometry.LBPt.Y) up = Moved(up, 0, dy);
            if (down.Top >= Geometry.LBPt.Y) down = Moved(down, 0, dy);
        }
    }
    const int start = Horizontal() ? NewTrackArea.Left : NewTrackArea.Top;
    const int end = Horizontal() ? NewTrackArea.Right : NewTrackArea.Bottom;
    const int length = ThumbLength(end - start);
    double f = 0;
    // f is the position's fraction of its range. Example: Min 0, Max 100, position 25, no page
    // gives 0.25. When the page covers the whole range, a horizontal thumb sits at the far end and
    // a vertical one at the start.
    if (FPageSize == 0) {
        if (FMax != FMin) f = (double(FPosition) - FMin) / (double(FMax) - FMin);
    } else if (double(FMin) < double(FMax) - FPageSize + 1) {
        f = (double(FPosition) - FMin) / (double(FMax) - FPageSize + 1 - FMin);
    } else {
        f = Horizontal() ? 1 : 0;
    }
    // Worked example: a track from 17 to 183 with a 16-pixel thumb gives half 8, Offset1 25 and
    // Offset2 175. With f 0.25, BOffset = Nearest(37.5) = 38, so the thumb spans 55..71.
    const int half = length / 2;
    Offset1 = start + half;
    Offset2 = end - half;
    BOffset = Nearest((Offset2 - Offset1) * f);
    const int from = Offset1 + BOffset - half, to = Offset1 + BOffset + half;
    // Across the bar: the whole track, or the skin thumb's thickness centred on it.
    int acrossFrom = Horizontal() ? NewTrackArea.Top : NewTrackArea.Left;
    int acrossTo = Horizontal() ? NewTrackArea.Bottom : NewTrackArea.Right;
    // Example: a track from 2 to 17 and a skin thumb 11 thick give centre 9, so the thumb spans
    // 4..15 across the bar.
    if (Skinned()) {
        const int thickness = Horizontal() ? ThumbRect.Height() : ThumbRect.Width();
        const int centre = acrossFrom + (acrossTo - acrossFrom) / 2;
        acrossFrom = centre - thickness / 2;
        acrossTo = acrossFrom + thickness;
    }
    thumb = Horizontal() ? TRect{from, acrossFrom, to, acrossTo} : TRect{acrossFrom, from, acrossTo, to};
}

int TlxSkinScrollBar::PositionFromOffset(int Coordinate) {
    // The thumb's offset is its offset at the press plus how far the pointer has moved along the
    // bar since then.
    const int offset = OldBOffset + (Coordinate - OMPos);
    // With a page, the centre range is worked out again from the thumb's laid-out length.
    if (FPageSize != 0) {
        const int start = Horizontal() ? NewTrackArea.Left : NewTrackArea.Top;
        const int end = Horizontal() ? NewTrackArea.Right : NewTrackArea.Bottom;
        const int length = Horizontal() ? FPartRects[ThumbPart].Width() : FPartRects[ThumbPart].Height();
        Offset1 = start + length / 2;
        Offset2 = end - length / 2;
    }
    const int span = Offset2 - Offset1;
    // Example: span 150, OldBOffset 38 and a 37-pixel move give offset 75 and f 0.5. For range
    // 0..100 with no page, that maps to position 50. Dragging past either end stops at 0 or 1.
    const double f = span > 0 ? std::clamp(double(offset) / span, 0.0, 1.0) : 0.0;
    const double range = FPageSize == 0 ? double(FMax) - FMin : double(FMax) - FMin - FPageSize + 1;
    return Clamped(Nearest(FMin + range * f));
}

// ---- Input

bool TlxSkinScrollBar::ArrowStep(int Index) {
    // An assigned arrow handler replaces the default step. Without one, the up arrow adds
    // SmallChange and the down arrow subtracts it.
    TKeepAlive alive(this);
    const TNotifyEvent& event = Index == UpPart ? OnUpButtonClick : OnDownButtonClick;
    if (event)
        event(this);
    else
        MoveBy(Index == UpPart ? int64_t(FSmallChange) : -int64_t(FSmallChange));
    return !FreePending();
}

// A page toward the start subtracts LargeChange. The page event runs after the move and adds to it
// rather than replacing it.
bool TlxSkinScrollBar::PageStep(bool Up) {
    TKeepAlive alive(this);
    MoveBy(Up ? -int64_t(FLargeChange) : int64_t(FLargeChange));
    if (FreePending()) return false;
    const TNotifyEvent& event = Up ? OnPageUp : OnPageDown;
    if (event) event(this);
    return !FreePending();
}

void TlxSkinScrollBar::StartRepeat(uint32_t Ms) {
    // Without a window handle no timer starts, and no repetition follows.
    if (HandleAllocated()) SetTimer(WindowHandle(), RepeatTimer, Ms);
}

void TlxSkinScrollBar::StopRepeat() {
    if (HandleAllocated()) KillTimer(WindowHandle(), RepeatTimer);
    TimerMode = 0;
    FRepeating = false;
}

TlxScrollBarPart TlxSkinScrollBar::Part(int Index) const {
    return {FPartRects[Index], FParts[Index].Hot(), FParts[Index].MouseHeld()};
}

int TlxSkinScrollBar::HeldPart() const {
    for (int i : {ThumbPart, UpPart, DownPart})
        if (FParts[i].MouseHeld()) return i;
    return -1;
}

// For the thumb, the pointer's coordinate along the bar and the thumb offset are saved as the
// origin for PositionFromOffset. For an arrow, the timer is armed for the first delay and the
// first step is taken at once.
void TlxSkinScrollBar::PressButton(int Index) {
    if (Index == ThumbPart) {
        OMPos = Horizontal() ? MX : MY;
        OldBOffset = BOffset;
        FDown = true;
        Invalidate();
        return;
    }
    TimerMode = Index == UpPart ? 2 : 1;
    FRepeating = true;
    StartRepeat(FirstDelayMs);
    ArrowStep(Index);
}

void TlxSkinScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    // The base handler may free the bar, so its state is read only afterwards; only the left
    // button scrolls.
    if (FreePending() || Button != TMouseButton::mbLeft) return;
    MouseD = true;
    MX = X;
    MY = Y;
    TimerMode = 0;
    // WaitMode makes the first timer tick, after FirstDelayMs, only switch the interval to
    // RepeatMs.
    WaitMode = true;
    // The parts' behaviours took the press first, on this layout.
    if (const int held = HeldPart(); held != -1) {
        CaptureButton = held;
        PressButton(held);
        return;
    }
    if (!PtInRect(NewTrackArea, {X, Y})) return;
    const TRect& thumb = FPartRects[ThumbPart];
    // A press before the thumb pages toward the start (mode 3); any other press in the track pages
    // toward the end (mode 4).
    const bool before = Horizontal() ? X < thumb.Left : Y < thumb.Top;
    TimerMode = before ? 3 : 4;
    StartRepeat(FirstDelayMs);
    PageStep(before);
}

void TlxSkinScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    MX = X;
    MY = Y;
    // A held arrow repeats only while the pointer is on it.
    if (CaptureButton == UpPart || CaptureButton == DownPart) {
        // Returning to the arrow restarts the timer at the repeat interval at once, with no first
        // delay; leaving it stops the timer but keeps CaptureButton.
        const bool on = FParts[CaptureButton].Pressed();
        if (on && !FRepeating) StartRepeat(RepeatMs);
        if (!on && FRepeating && HandleAllocated()) KillTimer(WindowHandle(), RepeatTimer);
        FRepeating = on;
    }
    // Each move during a drag goes through SetPosition, so OnChange fires for every position
    // reached.
    if (FDown) SetPosition(PositionFromOffset(Horizontal() ? X : Y));
    if (FreePending()) return;
    TlxSkinCustomControl::MouseMove(Shift, X, Y);
}

void TlxSkinScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (FreePending()) return;
    MouseD = false;
    // Any release ends a page repetition.
    if (TimerMode == 3 || TimerMode == 4) StopRepeat();
    const int captured = CaptureButton;
    // A part the behaviour still reports as held keeps its capture.
    if (captured == -1 || FParts[captured].MouseHeld()) return;
    ReleaseCapturedPart();
    // OnLastChange marks the end of a left-button thumb drag only.
    if (Button == TMouseButton::mbLeft && captured == ThumbPart && OnLastChange) OnLastChange(this);
}

void TlxSkinScrollBar::ReleaseCapturedPart() {
    if (CaptureButton == ThumbPart)
        FDown = false;
    else
        StopRepeat();
    CaptureButton = -1;
    Invalidate();
}

// Repeats begin at FirstDelayMs + RepeatMs, that is 550 ms after the press.
void TlxSkinScrollBar::Timer() {
    if (WaitMode) {
        WaitMode = false;
        StartRepeat(RepeatMs);
        return;
    }
    switch (TimerMode) {
    case 1:
        ArrowStep(DownPart);
        break;
    case 2:
        ArrowStep(UpPart);
        break;
    case 3:
    case 4: {
        // Paging repeats only while the pointer stays beyond the thumb on the side it was pressed.
        // Once the moving thumb reaches the pointer, the repetition stops.
        LayoutParts();
        const TRect& thumb = FPartRects[ThumbPart];
        const bool up = TimerMode == 3;
        const bool go = up ? (Horizontal() ? MX < thumb.Left : MY < thumb.Top)
                           : (Horizontal() ? MX > thumb.Right : MY > thumb.Bottom);
        if (go)
            PageStep(up);
        else
            StopRepeat();
        break;
    }
    }
}

void TlxSkinScrollBar::KeyDown(uint16_t& Key, TShiftState Shift) {
    TKeepAlive alive(this);
    TlxSkinCustomControl::KeyDown(Key, Shift);
    // Only a focusable bar reacts to keys; CM_WANTSPECIALKEY in Dispatch claims the arrow keys so
    // that they reach this handler.
    if (FreePending() || !FCanFocused) return;
    if (Key == VK_LEFT || Key == VK_UP) MoveBy(-int64_t(FSmallChange));
    if (Key == VK_RIGHT || Key == VK_DOWN) MoveBy(FSmallChange);
}

void TlxSkinScrollBar::WndProc(TMessage& Message) {
    // A click on a focusable bar takes the focus first; a bar that cannot
    // take it ignores the click.
    const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
    if (press && FCanFocused && !Designing() && !Focused()) {
        TKeepAlive alive(this);
        if (CanFocus()) SetFocus();
        // If the focus could not be taken, the press is dropped.
        if (FreePending() || !Focused()) return;
    }
    if (press) {
        // Skin data and layout are refreshed before the behaviours hit-test the press.
        GetSkinData();
        LayoutParts();
    }
    // A release lets the capture go on its way; that is no lost capture.
    const bool release = Message.Msg == WM_LBUTTONUP;
    if (release) FInRelease = true;
    // The guard clears FInRelease on every way out of this method.
    TScopeGuard done([this, release] {
        if (release) FInRelease = false;
    });
    // While one part is held, the others stay as they are.
    const int held = HeldPart();
    // The behaviours see each message before the base class, so MouseDown, which the base class
    // reaches, can already read HeldPart().
    for (int i : {ThumbPart, UpPart, DownPart})
        if (held == -1 || held == i) FParts[i].Handle(Message);
    TlxSkinCustomControl::WndProc(Message);
    // The capture went elsewhere (a dialog, another control): the drag or
    // repetition ends without a release.
    if ((Message.Msg == WM_CAPTURECHANGED || Message.Msg == CM_CANCELMODE) && !FInRelease &&
        CaptureButton != -1 && !FParts[CaptureButton].MouseHeld()) {
        MouseD = false;
        ReleaseCapturedPart();
    }
}

void TlxSkinScrollBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_TIMER:
        if (Message.WParam == RepeatTimer) {
            TKeepAlive alive(this);
            Timer();
            return;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        // The thumb's pressed look depends on the focus, and a disabled bar draws no thumb, so
        // both changes repaint.
        Invalidate();
        return;
    case WM_MOUSEWHEEL:
        // The wheel reaches the bar under the pointer, focused or not, and
        // moves it as its arrows do, so the view it serves scrolls too.
        if (Enabled()) {
            // One step for every 120 units of the wheel, up lowering the position.
            const int steps = HiPart(Message.WParam) / 120;
            TKeepAlive alive(this);
            MoveBy(-int64_t(steps) * FSmallChange);
            Message.Result = 1;
            return;
        }
        break;
    case CM_WANTSPECIALKEY:
        if (FCanFocused && (Message.WParam == VK_LEFT || Message.WParam == VK_RIGHT ||
                            Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
            Message.Result = 1;
            return;
        }
        break;
    case CM_MOUSELEAVE:
        TlxSkinCustomControl::Dispatch(Message);
        // Only the bar's own leave counts, and only outside the designer.
        if (Message.LParam != reinterpret_cast<LPARAM>(static_cast<TControl*>(this)) || Designing()) return;
        // Leaving the bar ends a page repetition in either direction.
        if (MouseD && (TimerMode == 3 || TimerMode == 4)) StopRepeat();
        return;
    }
    TlxSkinCustomControl::Dispatch(Message);
}
