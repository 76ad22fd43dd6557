/*
 * Implements the menu button's choice of description, the geometry of its track part, and the
 * opening and closing of its popup or images menu. A left press (inside TrackRect only with
 * TrackButtonMode) or a keyboard click calls OpenMenu, which sets FMenuTracked and holds the
 * button down. Release clears both when WM_CLOSESKINMENU arrives or the images menu reports its
 * close. While FMenuTracked is set, mouse up is swallowed and enter and leave only set the hot
 * state.
 */
#include "skin/controls/TlxSkinMenuSpeedButton.h"

#include "skin/engine/SkinMessages.h"

TlxSkinMenuSpeedButton::TlxSkinMenuSpeedButton(TComponent* AOwner) : TlxSkinSpeedButton(AOwner) {
    SetSkinDataName("toolmenubutton");
}

void TlxSkinMenuSpeedButton::SetTrackButtonMode(bool Value) {
    FTrackButtonMode = Value;
    // Only the unskinned look repaints at once.
    if (!Skinned()) Invalidate();
}

void TlxSkinMenuSpeedButton::ShowStandardArrow(int ArrowType) {
    FDrawStandardArrow = true;
    FArrowType = ArrowType;
    Invalidate();
}

void TlxSkinMenuSpeedButton::SetTrackPosition(TlxTrackPosition Value) {
    FTrackPosition = Value;
    Invalidate();
}

void TlxSkinMenuSpeedButton::SetNewStyle(bool Value) {
    FNewStyle = Value;
    // A form description holds the name it was designed with.
    if (Value && !ComponentState().Contains(csLoading)) SetSkinDataName("resizetoolbutton");
}

// ResizeNew needs NewStyle with "resizetoolbutton"; without NewStyle that name, like
// "resizebutton", gives Resize. Any name outside the tool and resize ones is Own.
TlxSkinMenuSpeedButton::TFaceKind TlxSkinMenuSpeedButton::FaceKind() const {
    const std::string& name = SkinDataName();
    if (FNewStyle && name == "resizetoolbutton") return TFaceKind::ResizeNew;
    if (name == "toolbutton" || name == "bigtoolbutton") return TFaceKind::Tool;
    if (name != "resizebutton" && name != "resizetoolbutton") return TFaceKind::Own;
    return TFaceKind::Resize;
}

// For a 60 by 22 button the strip is x 45 to 60 on the right; at the bottom it is y 7 to 22 over
// the full width.
TRect TlxSkinMenuSpeedButton::Strip() const {
    if (StripAtBottom()) return {0, Height() - StripSize, Width(), Height()};
    return {Width() - StripSize, 0, Width(), Height()};
}

TRect TlxSkinMenuSpeedButton::MainRect() const {
    if (StripAtBottom()) return {0, 0, Width(), Height() - StripSize};
    return {0, 0, Width() - StripSize, Height()};
}

// Only a skinned Own description has its own track part; e.g. a SkinRect 50 wide on an 80-wide
// button with horizontal resizing moves it 30 pixels right.
TRect TlxSkinMenuSpeedButton::TrackRect() const {
    if (!Skinned() || FaceKind() != TFaceKind::Own) return Strip();
    // The description's own track part, moved with the side that grows.
    TRect r = TrackButtonRect;
    if (ResizeMode() == TlxResizeMode::Horizontal)
        OffsetRect(r, Width() - Geometry.SkinRect.Width(), 0);
    else if (ResizeMode() == TlxResizeMode::Vertical)
        OffsetRect(r, 0, Height() - Geometry.SkinRect.Height());
    return r;
}

void TlxSkinMenuSpeedButton::GetSkinData() {
    TlxSkinSpeedButton::GetSkinData();
    auto* d = dynamic_cast<TlxDataSkinMenuButtonControl*>(Description());
    // A description that is not a menu button description leaves TrackButtonRect empty.
    TrackButtonRect = d ? d->TrackButtonRect : TRect{};
}

// ---- Opening and closing the menu

void TlxSkinMenuSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Presses other than the left button, or with neither menu set, act as on a plain speed
    // button.
    if (Button != TMouseButton::mbLeft || (!FSkinPopupMenu.Get() && !SkinImagesMenu())) {
        TlxSkinSpeedButton::MouseDown(Button, Shift, X, Y);
        return;
    }
    // The track part's edges count as inside.
    const TRect track = TrackRect();
    const bool inTrack = X >= track.Left && X <= track.Right && Y >= track.Top && Y <= track.Bottom;
    if (FTrackButtonMode && !inTrack) {
        TlxSkinSpeedButton::MouseDown(Button, Shift, X, Y);
        return;
    }
    OpenMenu();
}

void TlxSkinMenuSpeedButton::KeyboardClick() {
    if (FSkinPopupMenu.Get() || SkinImagesMenu())
        OpenMenu();
    else
        TlxSkinSpeedButton::KeyboardClick();
}

// The popup menu is opened before the images menu. OnShowTrackMenu may end tracking through
// Release or free the button, and either stops the menu from opening.
void TlxSkinMenuSpeedButton::OpenMenu() {
    TKeepAlive alive(this);
    FMenuTracked = true;
    FButton.SetMouseIn(true);
    if (!FButton.Down()) SetDown(true);
    auto screenRect = [this] {
        const TPoint origin = ClientToScreen({0, 0});
        return TRect{origin.X, origin.Y, origin.X + Width(), origin.Y + Height()};
    };
    if (TlxSkinPopupMenu* menu = FSkinPopupMenu.Get()) {
        if (OnShowTrackMenu) {
            OnShowTrackMenu(this);
            if (FreePending()) return;
        }
        if (!FMenuTracked) return;
        menu->PopupFromRect2(this, screenRect(), false);
        if (FreePending()) return;
    }
    if (TlxSkinImagesMenu* grid = SkinImagesMenu()) {
        if (OnShowTrackMenu) {
            OnShowTrackMenu(this);
            if (FreePending()) return;
        }
        // SkinImagesMenu is read again, since the handler may have changed or removed it.
        if (!FMenuTracked || !(grid = SkinImagesMenu())) return;
        // The images menu's close calls Release, as WM_CLOSESKINMENU does for the popup menu.
        grid->OnInternalMenuClose = [this](TObject*) { Release(); };
        grid->PopupFromRect(screenRect());
        if (FreePending()) return;
        // A grid without pictures opens nothing and never closes: the
        // button comes up at once instead of staying pressed.
        if (FMenuTracked && (!SkinImagesMenu() || !SkinImagesMenu()->PopupWindow())) Release();
    }
}

void TlxSkinMenuSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The release of the press that opened the menu belongs to the menu.
    if (!FMenuTracked) TlxSkinSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TlxSkinMenuSpeedButton::MouseEnter() {
    if (FMenuTracked)
        FButton.SetMouseIn(true);
    else
        TlxSkinSpeedButton::MouseEnter();
}

void TlxSkinMenuSpeedButton::MouseLeave() {
    if (FMenuTracked)
        FButton.SetMouseIn(false);
    else
        TlxSkinSpeedButton::MouseLeave();
}

// FMenuTracked is cleared before SetDown(false) because ShowsPressed also reads it; otherwise the
// button would still draw pressed.
void TlxSkinMenuSpeedButton::Release() {
    TKeepAlive alive(this);
    FMenuTracked = false;
    SetDown(false);
    FButton.SetMouseIn(false);
    if (OnHideTrackMenu) {
        OnHideTrackMenu(this);
        if (FreePending()) return;
    }
    Invalidate();
}

void TlxSkinMenuSpeedButton::Dispatch(TMessage& Message) {
    // The close message is consumed here and not passed on to the base class.
    if (Message.Msg == WM_CLOSESKINMENU) {
        Release();
        return;
    }
    TlxSkinSpeedButton::Dispatch(Message);
}
