/*
 * Handles the panel's property setters, folding to the caption, client-area layout and caption
 * clicks, while drawing lives in the companion look file. Most setters store the value and then
 * repaint or realign only when the current mode can show it. Folding goes through SetRollUpState.
 * It saves and zeroes the size constraints, then calls DoRollUp, which hides the visible children
 * and cuts the height to the caption. Unfolding puts both back. FRealHeight is -1 while unfolded,
 * and FInChangingRollUp stops auto-size while a fold changes the height. A left click on the
 * caption toggles the check first and the fold second.
 */
#include "skin/controls/TlxSkinPanel.h"

#include "platform/base/ScopeGuard.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinRects.h"

#include <algorithm>

TlxSkinPanel::TlxSkinPanel(TComponent* AOwner) : TlxSkinCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks,
                     csSetCaption,      csOpaque,       csReplicatable};
    // DrawControl reads this flag: while true, a skin with a stretch effect still takes the
    // tiled-client or background-picture paths instead of the base drawing.
    FForceBackground = true;
    SetSkinDataName("panel");
    SetBounds(0, 0, 150, 150);
}

void TlxSkinPanel::SetBorderStyle(TlxSkinBorderStyle Value) {
    FBorderStyle = Value;
    // While skinned, nothing is repainted or realigned here; the new style shows at the next
    // layout or paint.
    if (Skinned()) return;
    Invalidate();
    Realign();
}

void TlxSkinPanel::SetCaptionMode(bool Value) {
    FCaptionMode = Value;
    Invalidate();
    Realign();
}

void TlxSkinPanel::SetDefaultCaptionHeight(int Value) {
    FDefaultCaptionHeight = Value;
    // The caption height shapes only the built-in layout and the unskinned fold height, so a
    // skinned or captionless panel is left alone.
    if (Skinned() || !FCaptionMode) return;
    Invalidate();
    Realign();
}

void TlxSkinPanel::SetDefaultAlignment(TAlignment Value) {
    FDefaultAlignment = Value;
    if (!Skinned() && FCaptionMode) Invalidate();
}

void TlxSkinPanel::SetRibbonStyle(bool Value) {
    if (FRibbonStyle == Value) return;
    FRibbonStyle = Value;
    Invalidate();
}

void TlxSkinPanel::SetGlyph(const TBitmap& Value) {
    FGlyph.Assign(Value);
    Invalidate();
}

void TlxSkinPanel::SetNumGlyphs(int Value) {
    // The value is kept to 1 or 2, for example 3 becomes 2 and 0 becomes 1, so CaptionImageWidth
    // never divides by zero.
    FNumGlyphs = std::clamp(Value, 1, 2);
    Invalidate();
}

void TlxSkinPanel::SetCaptionImageList(TCustomImageList* Value) {
    if (FCaptionImageList.Set(Value)) Invalidate();
}

void TlxSkinPanel::SetCaptionImageIndex(int Value) {
    if (FCaptionImageIndex == Value) return;
    FCaptionImageIndex = Value;
    Invalidate();
}

void TlxSkinPanel::SetImagePosition(TlxImagePosition Value) {
    if (FImagePosition == Value) return;
    FImagePosition = Value;
    Invalidate();
}

void TlxSkinPanel::SetSpacing(int Value) {
    FSpacing = Value;
    Invalidate();
}

void TlxSkinPanel::SetCheckedMode(bool Value) {
    FCheckedMode = Value;
    Invalidate();
}

void TlxSkinPanel::SetChecked(bool Value) {
    FChecked = Value;
    if (FCheckedMode) Invalidate();
    // With AutoEnabledControls on, the children's Enabled state follows the check on every call,
    // even when the value stays the same.
    if (FAutoEnabledControls && FCheckedMode)
        for (int i = 0; i < ControlCount(); ++i)
            Controls(i)->SetEnabled(FChecked);
    TKeepAlive alive(this);
    if (OnChecked) OnChecked(this);
}

void TlxSkinPanel::SetRollUpMode(bool Value) {
    FRollUpMode = Value;
    if (!Skinned() && FCaptionMode) Invalidate();
}

void TlxSkinPanel::SetRollUpState(bool Value) {
    if (FRollUpState == Value) return;
    TSizeConstraints* limits = Constraints();
    // Outside roll-up mode a call only puts back the limits saved by an earlier fold and clears
    // the state. It never calls DoRollUp or OnChangeRollUpState.
    if (!FRollUpMode) {
        // Only limits a fold took away come back.
        if (FConstraintsSaved) {
            limits->SetMaxWidth(FCMaxWidth);
            limits->SetMinWidth(FCMinWidth);
            limits->SetMaxHeight(FCMaxHeight);
            limits->SetMinHeight(FCMinHeight);
            FConstraintsSaved = false;
        }
        FRollUpState = false;
        return;
    }
    // The limits are saved once before folding and zeroed, so the old minimum cannot hold the
    // smaller height that DoRollUp sets.
    if (Value && !FConstraintsSaved) {
        FCMaxWidth = limits->MaxWidth();
        FCMinWidth = limits->MinWidth();
        FCMaxHeight = limits->MaxHeight();
        FCMinHeight = limits->MinHeight();
        FConstraintsSaved = true;
        limits->SetMaxWidth(0);
        limits->SetMinWidth(0);
        limits->SetMaxHeight(0);
        limits->SetMinHeight(0);
    }
    FRollUpState = Value;
    DoRollUp(Value);
    // The limits come back only after DoRollUp has restored the full height, so they cannot cap
    // the unfold.
    if (!Value && FConstraintsSaved) {
        limits->SetMaxWidth(FCMaxWidth);
        limits->SetMinWidth(FCMinWidth);
        limits->SetMaxHeight(FCMaxHeight);
        limits->SetMinHeight(FCMinHeight);
        FConstraintsSaved = false;
    }
    TKeepAlive alive(this);
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TlxSkinPanel::SetTransparentMode(bool Value) {
    if (FTransparentMode == Value) return;
    FTransparentMode = Value;
    Invalidate();
    // While designing or loading, children are not asked to refresh their backgrounds.
    if (!Designing() && !ComponentState().Contains(csLoading)) CheckControlsBackground();
}

void TlxSkinPanel::DoRollUp(bool ARollUp) {
    FInChangingRollUp = true;
    // The guard clears the flag on every exit, including an exception, so CanAutoSize does not
    // stay blocked.
    TScopeGuard done([this] { FInChangingRollUp = false; });
    // A fold runs only from the unfolded state, marked by -1, and an unfold only from the folded
    // state, so repeated calls change nothing.
    if (ARollUp && FRealHeight == -1) {
        FRealHeight = Height();
        DisableAlign();
        FFoldHidden.clear();
        // Only visible children are recorded, so the unfold cannot show a child that was hidden
        // beforehand.
        for (int i = 0; i < ControlCount(); ++i)
            if (Controls(i)->Visible()) FFoldHidden.push_back(Controls(i));
        for (TControl* c : FFoldHidden)
            c->Hide();
        // GetSkinData and CalcSize lay out Sized.NewClRect for the current size. The full height
        // minus the client height leaves the caption and frame: with a height of 150 and a client
        // 120 high, the panel folds to 30. Unskinned, the default caption height of 22 gives 23.
        GetSkinData();
        int w = Width(), h = Height();
        CalcSize(w, h);
        SetHeight(Skinned() ? Height() - Sized.NewClRect.Height() : FDefaultCaptionHeight + 1);
    } else if (!ARollUp && FRealHeight != -1) {
        SetHeight(FRealHeight);
        FRealHeight = -1;
        // Children hidden before the fold stay hidden.
        for (int i = 0; i < ControlCount(); ++i)
            if (std::find(FFoldHidden.begin(), FFoldHidden.end(), Controls(i)) != FFoldHidden.end())
                Controls(i)->Show();
        FFoldHidden.clear();
        EnableAlign();
    }
}

void TlxSkinPanel::GetSkinClientRect(TRect& R) {
    R = {0, 0, Width(), Height()};
    AdjustClientRect(R);
}

void TlxSkinPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TlxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The built-in image depends on the size, so an unskinned panel repaints on every bounds
    // change.
    if (!Skinned()) Invalidate();
}

void TlxSkinPanel::ChangeSkinData() {
    TlxSkinCustomControl::ChangeSkinData();
    if (FRealHeight != -1) {
        // Folded: fold again to the new caption's height.
        GetSkinData();
        int w = Width(), h = Height();
        CalcSize(w, h);
        SetHeight(Skinned() ? Height() - Sized.NewClRect.Height() : FDefaultCaptionHeight + 1);
    } else {
        // While unfolded, a new skin only needs the children laid out again to its client area.
        Realign();
    }
}

bool TlxSkinPanel::CanAutoSize(int& NewWidth, int& NewHeight) {
    // While a fold or unfold sets the height, auto-size is refused so it cannot undo that height.
    if (FRollUpMode && FInChangingRollUp && AutoSize()) return false;
    return TlxSkinCustomControl::CanAutoSize(NewWidth, NewHeight);
}

void TlxSkinPanel::AdjustClientRect(TRect& Rect) {
    TlxSkinCustomControl::AdjustClientRect(Rect);
    Rect = PanelClientArea(Rect);
}

TRect TlxSkinPanel::PanelClientArea(TRect Rect) const {
    // The built-in layout, also used at design time, takes 1 pixel per side for a border and the
    // caption height from the top, or from the bottom in ribbon style. For example, 150x150 with a
    // frame and a caption of 22 gives {1, 23, 149, 149}.
    if (!Skinned() || Designing()) {
        if (FBorderStyle != bvNone) Rect = {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
        if (FCaptionMode) {
            if (FRibbonStyle)
                Rect.Bottom -= FDefaultCaptionHeight;
            else
                Rect.Top += FDefaultCaptionHeight;
        }
        return Rect;
    }
    // A background picture or the borderless, captionless panel that resizes both ways uses the
    // whole rectangle; any other skinned panel uses the skin's laid-out client.
    const bool wholeClient = SkinPicture(BGPictureIndex) ||
                             (FBorderStyle == bvNone && !FCaptionMode && ResizeMode() == TlxResizeMode::Both);
    return wholeClient ? Rect : Sized.NewClRect;
}

void TlxSkinPanel::CreateParams(TCreateParams& Params) {
    TlxSkinCustomControl::CreateParams(Params);
    // The whole window is no longer redrawn on every resize; SetBounds repaints the unskinned look
    // itself.
    Params.ClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TlxSkinPanel::GetSkinData() {
    TlxSkinCustomControl::GetSkinData();
    // The index is reset first, so a description that is not a panel description leaves no
    // background picture. The other copied fields keep their earlier values.
    BGPictureIndex = -1;
    auto* d = dynamic_cast<TlxDataSkinPanelControl*>(Description());
    if (!d) return;
    CaptionRect = d->CaptionRect;
    Alignment = d->Alignment;
    FontName = d->FontName;
    FontColor = d->FontColor;
    FontStyle = d->FontStyle;
    FontHeight = d->FontHeight;
    BGPictureIndex = d->BGPictureIndex;
    CheckImageRect = d->CheckImageRect;
    UnCheckImageRect = d->UnCheckImageRect;
    MarkFrameRect = d->MarkFrameRect;
    FrameRect = d->FrameRect;
    FrameTextRect = d->FrameTextRect;
    FrameLeftOffset = d->FrameLeftOffset;
    FrameRightOffset = d->FrameRightOffset;
}

void TlxSkinPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOVE:
    case WM_CHECKPARENTBG:
        TlxSkinCustomControl::Dispatch(Message);
        // A move or parent-background check changes what shows through, so a transparent panel
        // repaints and its children refresh their backgrounds.
        if (FTransparentMode) {
            Invalidate();
            CheckControlsBackground();
        }
        return;
    case CM_ENABLEDCHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_TEXTCHANGED:
        TlxSkinCustomControl::Dispatch(Message);
        if (FCaptionMode) Invalidate();
        return;
    }
    TlxSkinCustomControl::Dispatch(Message);
}

TRect TlxSkinPanel::SkinCaptionRect() const {
    // A fixed-size or transparent panel uses the description's rectangle as it stands; otherwise
    // GetNewRect maps it to the current size.
    if (ResizeMode() == TlxResizeMode::Fixed || FTransparentMode) return CaptionRect;
    return GetNewRect(CaptionRect);
}

bool TlxSkinPanel::InCaption(int X, int Y) const {
    // Unskinned, the caption band is measured from the top, inside the 1-pixel border.
    TRect r = !Skinned() ? TRect{1, 1, Width() - 1, FDefaultCaptionHeight} : SkinCaptionRect();
    if (Skinned() && FTransparentMode) {
        // The transparent look's caption is as wide as its text (and arrow).
        TBitmap measure(1, 1);
        SetCaptionFont(*measure.Canvas());
        const TTransparentCaption place = TransparentCaption(*measure.Canvas());
        // For example, text ending at x 80 with roll-up mode on gives {5, 0, 90, text height + 5}.
        r = {5, 0, place.TextRight + (FRollUpMode ? 10 : 0), place.TextHeight + 5};
    }
    return PointInRect(r, {X, Y});
}

void TlxSkinPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Only a left-button release inside the caption counts, with the caption shown and either the
    // check or the fold enabled.
    if ((FRollUpMode || FCheckedMode) && FCaptionMode && Button == TMouseButton::mbLeft && InCaption(X, Y)) {
        TKeepAlive alive(this);
        if (FCheckedMode) SetChecked(!FChecked);
        // Each step's handler may free the panel, so the method stops before touching it again.
        if (FreePending()) return;
        if (FRollUpMode) SetRollUpState(!FRollUpState);
        if (FreePending()) return;
    }
    TlxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}
