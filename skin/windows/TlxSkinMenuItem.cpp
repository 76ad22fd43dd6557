/*
 * Holds the state logic of one popup-menu row: whether it is a separator, a header or a selectable
 * row, its height, and its morph and frame-animation effects, which its window's MorphTimer steps
 * through EffectStep. MouseEnter, MouseLeave and MouseDown set Active and Down, redraw through the
 * window, and pass entering and clicking to the menu's ProcessItem, which may open a sub-menu,
 * close deeper windows or run the command. When MI is null the row draws its built-in look and has
 * no effects.
 */
#include "skin/windows/TlxSkinMenuItem.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/TTimer.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinRects.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinPopupWindow.h"

#include <algorithm>
#include <cmath>

std::string MenuHeaderCaption(const std::string& Caption) {
    // "-Tools-" gives "Tools"; "--" and captions shorter than 2 characters give an empty string.
    return Caption.size() >= 2 ? Caption.substr(1, Caption.size() - 2) : std::string();
}

TlxSkinMenuItem::TlxSkinMenuItem(TlxSkinPopupWindow* AParent, TMenuItem* AMenuItem,
                                 TlxDataSkinMenuItem* AData)
    : Parent(AParent), MI(AData), MenuItem(AMenuItem) {
    if (!MI) return;
    // A description without a picture leaves the row with empty state
    // rectangles; it then draws its built-in look.
    ActivePicture = Parent->SD ? Parent->SD->ActivePicture(MI->ActivePictureIndex) : nullptr;
    if (ActivePicture) {
        FSkinRect = MI->SkinRect;
        FActiveSkinRect = MI->ActiveSkinRect;
    } else {
        // With MI null, EffectsAllowed is false and Height falls back to the window's or the
        // menu's sizes.
        MI = nullptr;
    }
}

void TlxSkinMenuItem::SetMorphKf(double Value) {
    // Steps of 0.2 do not add up to 0 or 1 exactly; the ends are snapped so
    // a morph ends.
    FMorphKf = std::clamp(std::round(Value * 1000) / 1000, 0.0, 1.0);
}

bool TlxSkinMenuItem::IsSeparator() const {
    return MenuItem->IsLine();
}

bool TlxSkinMenuItem::IsHeader() const {
    const std::string& c = MenuItem->Caption();
    // Only a disabled caption that starts and ends with '-' is a header; an enabled "-word-" is an
    // ordinary row.
    return !MenuItem->Enabled() && c.size() >= 2 && c.front() == '-' && c.back() == '-';
}

bool TlxSkinMenuItem::Selectable() const {
    return MenuItem->Enabled() && !IsSeparator();
}

bool TlxSkinMenuItem::Lightable() const {
    return !IsSeparator() && !IsHeader();
}

bool TlxSkinMenuItem::HasChildren() const {
    return MenuItem->Count() > 0;
}

int TlxSkinMenuItem::Height() const {
    // The row's description comes first, then the window's DSMI, then 4 pixels for a separator or
    // the menu's default height (20 unless set).
    if (MI) return RectHeight(IsSeparator() ? MI->DividerRect : MI->SkinRect);
    if (Parent->DSMI) return RectHeight(IsSeparator() ? Parent->DSMI->DividerRect : Parent->DSMI->SkinRect);
    return IsSeparator() ? 4 : Parent->ParentMenu->DefaultMenuItemHeight();
}

// ---- effects

bool TlxSkinMenuItem::EffectsAllowed() const {
    return MI && Parent->SD && !Parent->SD->Empty && Parent->SD->EnableSkinEffects();
}

bool TlxSkinMenuItem::EnableMorphing() const {
    return EffectsAllowed() && MI->Morphing && !IsNullRect(FActiveSkinRect);
}

bool TlxSkinMenuItem::EnableAnimation() const {
    return EffectsAllowed() && !IsNullRect(MI->AnimateSkinRect) && MI->FrameCount > 0;
}

bool TlxSkinMenuItem::CanMorphing() {
    // A row scrolled out of view drops to rest silently and reports no morph to do.
    if (!FVisible) {
        if (FMorphKf != 0) {
            Active = Down = false;
            FMorphKf = 0;
        }
        return false;
    }
    return IsActiveState() ? FMorphKf < 1 : FMorphKf > 0;
}

void TlxSkinMenuItem::DoMorphing() {
    // With steps of 0.2, a full change takes five ticks.
    SetMorphKf(FMorphKf + (IsActiveState() ? 0.2 : -0.2));
    DrawNow();
}

bool TlxSkinMenuItem::EffectStep() {
    // Morphing takes precedence; frames count up past FrameCount while active and down to 0
    // otherwise, as in the bar item.
    if (EnableMorphing()) {
        if (!CanMorphing()) return false;
        DoMorphing();
        return true;
    }
    if (!EnableAnimation()) return false;
    if (IsActiveState() && CurrentFrame <= MI->FrameCount) {
        ++CurrentFrame;
        DrawNow();
        return true;
    }
    if (!IsActiveState() && CurrentFrame > 0) {
        --CurrentFrame;
        DrawNow();
        return true;
    }
    return false;
}

void TlxSkinMenuItem::DrawNow() {
    Parent->DrawItemNow(this);
}

void TlxSkinMenuItem::ReDraw() {
    if (EnableAnimation()) {
        Parent->MorphTimer->SetInterval(static_cast<uint32_t>(std::max(MI->AnimateInterval, 1)));
        // An inactive row without InActiveAnimation snaps to rest instead of counting down.
        if (IsActiveState() || MI->InActiveAnimation) {
            Parent->MorphTimer->SetEnabled(true);
        } else {
            CurrentFrame = 0;
            DrawNow();
        }
        return;
    }
    if (EnableMorphing()) {
        // A morph ticks every 20 ms.
        Parent->MorphTimer->SetInterval(20);
        Parent->MorphTimer->SetEnabled(true);
        return;
    }
    DrawNow();
}

// ---- the mouse and keys

void TlxSkinMenuItem::MouseEnter(bool Kb) {
    TlxSkinPopupWindow* window = Parent;
    TlxSkinMenu* menu = window->ParentMenu;
    Active = true;
    if (EnableAnimation()) CurrentFrame = 0;
    // Any other row whose sub-menu is open loses Down.
    for (int i = 0; i < window->ItemCount(); ++i) {
        TlxSkinMenuItem* other = window->Items(i);
        if (other == this || !other->Down) continue;
        other->Down = false;
        other->ReDraw();
    }
    if (WaitCommand && !Kb) {
        ReDraw();
    } else if (Down && menu->IndexOfWindow(window) + 1 < menu->WindowCount()) {
        menu->Windows(menu->IndexOfWindow(window) + 1)->CloseChildWindows();
    } else {
        ReDraw();
        // The hint is read before ProcessItem, which may free the window.
        std::string hint = MenuItem->Hint();
        menu->ProcessItem(window, this, Kb, false);
        if (window->FreePending()) return;
        if (window->Hint() != hint) window->SetHint(hint);
    }
}

void TlxSkinMenuItem::MouseLeave() {
    Active = false;
    // Starting past the strip lets an InActiveAnimation countdown begin from the end. A row whose
    // sub-menu is open keeps its look, and any pending wait for its sub-menu is cancelled.
    if (EnableAnimation()) CurrentFrame = MI->FrameCount + 1;
    WaitCommand = false;
    if (!Down) ReDraw();
    Parent->ParentMenu->CancelWait(this);
}

void TlxSkinMenuItem::MouseDown() {
    WaitCommand = false;
    // Rows whose sub-menu is open, and disabled rows, ignore the press.
    if (Down || !MenuItem->Enabled()) return;
    // The last thing the row does: the command may free its window.
    Parent->ParentMenu->ProcessItem(Parent, this, false, true);
}
