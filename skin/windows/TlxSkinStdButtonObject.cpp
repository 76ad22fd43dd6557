/*
 * Draws and runs one caption button of a skinned form frame (close, maximize, minimize, system
 * menu, roll up or tray). With skin data, the constructor copies the command, the restore hint and
 * the four restore rectangles. Draw then picks a restore picture while the form is in the restore
 * state, the form icon for the system-menu button, or the inherited button picture otherwise.
 * Without skin data, DefaultDraw paints a flat built-in look. The mouse handlers swap the hint,
 * open the system menu on press and run the command on release through DoStdCommand.
 */
#include "skin/windows/TlxSkinStdButtonObject.h"

#include "platform/base/Color.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinRects.h"
#include "skin/windows/SkinObjectSupport.h"
#include "skin/windows/TlxLumivex.h"

namespace {

// The built-in look's hover frame and faces.
constexpr TColor DefaultHoverFrame = clNavy;
// Face colours while pressed and while hovered; DefaultDraw fills them inside the one-pixel hover
// frame.
constexpr TColor DefaultDownFace = TColor(0xB59385);
constexpr TColor DefaultHoverFace = TColor(0xD2BDB6);

} // namespace

// FSkinSupport only records that some skin data was passed. The restore fields are copied only
// when that data is a TlxDataSkinStdButton; any other data leaves them as constructed.
TlxSkinStdButtonObject::TlxSkinStdButtonObject(TlxLumivex* AParent, TlxDataSkinObject* AData)
    : TlxSkinButtonObject(AParent, AData), FSkinSupport(AData != nullptr) {
    auto* data = dynamic_cast<TlxDataSkinStdButton*>(AData);
    if (!data) return;
    Command = data->Command;
    RestoreHint = data->RestoreHint;
    FTempHint = data->Hint;
    RestoreRect = data->RestoreRect;
    RestoreActiveRect = data->RestoreActiveRect;
    RestoreDownRect = data->RestoreDownRect;
    RestoreInActiveRect = data->RestoreInActiveRect;
}

// StdCommandInRestoreState judges for Parent whether the form is in the state this command
// reverses; that choice selects the restore pictures, the restore hint and the restore glyphs.
bool TlxSkinStdButtonObject::InRestoreState() const {
    return StdCommandInRestoreState(Parent, Command);
}

// True when the system-menu button shows the form icon instead of a skin picture. In that case the
// whole rectangle counts as a hit and the layer calls are skipped.
bool TlxSkinStdButtonObject::IconCase() const {
    return Command == cmSysMenu && Parent->ShowIcon() && FSkinSupport && SkinRectInAPicture;
}

bool TlxSkinStdButtonObject::PtInMask(int X, int Y) {
    return IconCase() || TlxSkinButtonObject::PtInMask(X, Y);
}

void TlxSkinStdButtonObject::ShowLayer() {
    if (!IconCase()) TlxSkinButtonObject::ShowLayer();
}

void TlxSkinStdButtonObject::HideLayer() {
    if (!IconCase()) TlxSkinButtonObject::HideLayer();
}

// A shown form icon is never morphed; this test does not look at FSkinSupport.
bool TlxSkinStdButtonObject::CanMorphing() {
    if (Command == cmSysMenu && Parent->ShowIcon() && SkinRectInAPicture) return false;
    return TlxSkinButtonObject::CanMorphing();
}

void TlxSkinStdButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!FSkinSupport) {
        DefaultDraw(Cnvs);
        return;
    }
    // A skinned button whose skin is not usable draws nothing at all.
    if (!SkinUsable()) return;
    if (Command == cmSysMenu && Parent->ShowIcon() && SkinRectInAPicture) {
        Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        return;
    }
    // Restore pictures go by priority: inactive frame, pressed under the mouse, a running morph
    // from RestoreRect to RestoreActiveRect, hover, then plain. A null rectangle makes its case
    // fall through to the next one.
    if (Enabled && InRestoreState() && !IsNullRect(RestoreRect)) {
        if (!Parent->FrameActive() && !IsNullRect(RestoreInActiveRect))
            DrawPart(Cnvs, ActivePicture, RestoreInActiveRect);
        else if (FDown && FMouseIn && !IsNullRect(RestoreDownRect))
            DrawPart(Cnvs, ActivePicture, RestoreDownRect);
        else if (EnableMorphing() && MorphInProgress())
            DrawMorph(Cnvs, ActivePicture, RestoreRect, RestoreActiveRect);
        else if (Active && !IsNullRect(RestoreActiveRect))
            DrawPart(Cnvs, ActivePicture, RestoreActiveRect);
        else
            DrawPart(Cnvs, ActivePicture, RestoreRect);
        return;
    }
    // Outside the restore state, or when RestoreRect is null, the inherited button drawing
    // applies.
    DrawButton(Cnvs, UpDate);
}

void TlxSkinStdButtonObject::DefaultDraw(TCanvas* Cnvs) {
    if (Command == cmSysMenu && Parent->ShowIcon()) {
        Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        return;
    }
    // The look is built in a bitmap the size of ObjectRect and then copied. An empty or inverted
    // rectangle draws nothing.
    const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    if (w <= 0 || h <= 0) return;
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    c->Brush()->SetStyle(bsSolid);
    if (FMouseIn) {
        c->Brush()->SetColor(DefaultHoverFrame);
        c->FillRect({0, 0, w, h});
        c->Brush()->SetColor(FDown ? DefaultDownFace : DefaultHoverFace);
        c->FillRect({1, 1, w - 1, h - 1});
    } else {
        c->Brush()->SetColor(clBtnFace);
        c->FillRect({0, 0, w, h});
    }
    // The glyph origin sits left of and above the centre, for example x=5, y=5 for a 21x18 button.
    // It moves one pixel right and down while the button is pressed under the mouse.
    int x = w / 2 - 5, y = h / 2 - 4;
    if (FDown && FMouseIn) {
        ++x;
        ++y;
    }
    const TColor color = Enabled ? clBtnText : clBtnShadow;
    // In the restore state, maximize and minimize both show the restore glyph and roll up shows
    // the roll-down glyph.
    const bool restore = InRestoreState();
    switch (Command) {
    case cmClose:
        DrawCloseImage(c, x, y, color);
        break;
    case cmMaximize:
        restore ? DrawRestoreImage(c, x, y, color) : DrawMaximizeImage(c, x, y, color);
        break;
    case cmMinimize:
        restore ? DrawRestoreImage(c, x, y, color) : DrawMinimizeImage(c, x, y, color);
        break;
    case cmSysMenu:
        DrawSysMenuImage(c, x, y, color);
        break;
    case cmRollUp:
        restore ? DrawRollDownImage(c, x, y, color) : DrawRollUpImage(c, x, y, color);
        break;
    case cmMinimizeToTray:
        DrawTrayImage(c, x, y, color);
        break;
    case cmDefault:
        break;
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &b);
}

void TlxSkinStdButtonObject::MouseEnter() {
    // Only standard commands swap hints. They use the restore hint when one exists and the form is
    // in the restore state, otherwise the hint saved by the constructor.
    if (Command != cmDefault) Hint = !RestoreHint.empty() && InRestoreState() ? RestoreHint : FTempHint;
    TlxSkinButtonObject::MouseEnter();
}

// Only a left press on an enabled button that is not already down counts. The system-menu button
// opens its menu on the press itself, filled from the form's system menu items.
void TlxSkinStdButtonObject::MouseDown(int, int, TMouseButton Button) {
    if (!Enabled || Button != TMouseButton::mbLeft || FDown) return;
    SetDown(true);
    if (Command == cmSysMenu) {
        MenuItem = Parent->GetSystemMenuItems();
        PopupLinkedMenu();
    }
}

void TlxSkinStdButtonObject::MouseUp(int X, int Y, TMouseButton Button) {
    // Active only while the mouse is over the button: a release elsewhere runs nothing.
    const bool run = Active && Button == TMouseButton::mbLeft;
    if (Command == cmClose) {
        // Drawn normal first; the close comes last, as the form may go with it.
        TlxSkinButtonObject::MouseUp(X, Y, Button);
        if (run) DoCommand();
        return;
    }
    // When Survives returns false after running the command, the inherited release handling is
    // skipped and nothing more of this object is touched.
    if (run && !Survives([&] { DoCommand(); })) return;
    TlxSkinButtonObject::MouseUp(X, Y, Button);
}

void TlxSkinStdButtonObject::DblClick() {
    // A double click on the system-menu button closes the form.
    if (Command == cmSysMenu) Parent->Form()->Close();
}

void TlxSkinStdButtonObject::DoCommand() {
    DoStdCommand(Parent, Command);
}
