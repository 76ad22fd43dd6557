/*
 * Helpers shared by the skinned form's objects: they place object rectangles on the screen,
 * repaint the frame, build the caption with a maximized MDI child's title, turn caption-button
 * commands into window actions and open an object's menu. Each reaches the form through the
 * TlxLumivex component it is given.
 */
#include "skin/windows/SkinObjectSupport.h"

#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/TScreen.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/windows/TlxLumivex.h"

// R is relative to the form's window. An MDI child's Left and Top are not screen coordinates, so
// its window origin is taken as a client point, the negated client offset from the skin's ClRect
// or from a 3-pixel border and the caption height, and converted with ClientToScreen.
TRect ObjectScreenRect(const TlxLumivex* Parent, const TRect& R) {
    TCustomForm* form = Parent->Form();
    TPoint origin{form->Left(), form->Top()};
    if (form->FormStyle() == fsMDIChild) {
        // The window origin taken as a client point of the child.
        const TPoint window = Parent->SkinSupport() ? TPoint{-Parent->FrameGeometry().ClRect.Left,
                                                             -Parent->FrameGeometry().ClRect.Top}
                                                    : TPoint{-3, -Parent->GetDefCaptionHeight() - 3};
        origin = form->ClientToScreen(window);
    }
    TRect out = R;
    OffsetRect(out, origin.X, origin.Y);
    return out;
}

void RepaintFrame(const TlxLumivex* Parent) {
    TCustomForm* form = Parent->Form();
    // WM_NCPAINT makes the frame repaint; a form without a window handle is skipped.
    if (form->HandleAllocated()) SendMessage(form->Handle(), WM_NCPAINT, 0, 0);
}

namespace {

// Maximized is judged by the child's skin component, so a child without one never counts.
bool IsMaximizedMDIChild(TCustomForm* Form) {
    if (!Form || Form->FormStyle() != fsMDIChild) return false;
    const TlxLumivex* lvx = FindFormSkinComponent(Form);
    return lvx && lvx->WindowState() == wsMaximized;
}

} // namespace

// The active child is tried first, then the children in MDIChildren order; a form that is not an
// MDI parent gives null.
TCustomForm* FindMaximizedMDIChild(const TCustomForm* Form) {
    if (!Form || Form->FormStyle() != fsMDIForm) return nullptr;
    if (IsMaximizedMDIChild(Form->ActiveMDIChild())) return Form->ActiveMDIChild();
    for (int i = 0; i < Form->MDIChildCount(); ++i)
        if (IsMaximizedMDIChild(Form->MDIChildren(i))) return Form->MDIChildren(i);
    return nullptr;
}

// Example: parent "Editor" with maximized child "Doc1" gives "Editor - [Doc1]".
std::string CaptionText(const TlxLumivex* Parent) {
    std::string text = Parent->Form()->Caption();
    if (const TCustomForm* child = FindMaximizedMDIChild(Parent->Form()))
        text += " - [" + child->Caption() + "]";
    return text;
}

bool StdCommandInRestoreState(const TlxLumivex* Parent, TlxStdCommand Command) {
    switch (Command) {
    case cmMaximize:
        return Parent->WindowState() == wsMaximized;
    case cmMinimize:
        return Parent->WindowState() == wsMinimized;
    case cmRollUp:
        return Parent->RollUpState();
    default:
        return false;
    }
}

void DoStdCommand(TlxLumivex* Parent, TlxStdCommand Command) {
    switch (Command) {
    case cmClose:
        // The button loses its hover and its hint before the form goes.
        Parent->TestActive(-1, -1, false);
        Parent->Form()->Close();
        break;
    case cmMaximize:
        Parent->TestActive(-1, -1, false);
        // Maximize and minimize toggle, so pressing again returns the form to wsNormal.
        Parent->SetWindowState(Parent->WindowState() == wsMaximized ? wsNormal : wsMaximized);
        break;
    case cmMinimize:
        Parent->TestActive(-1, -1, false);
        if (Parent->AlwaysMinimizeToTray())
            Parent->MinimizeToTray();
        else
            Parent->SetWindowState(Parent->WindowState() == wsMinimized ? wsNormal : wsMinimized);
        break;
    case cmRollUp:
        Parent->SetRollUpState(!Parent->RollUpState());
        break;
    case cmMinimizeToTray:
        Parent->TestActive(-1, -1, false);
        Parent->MinimizeToTray();
        break;
    case cmSysMenu:
    case cmDefault:
        break;
    }
}

bool CanPopupObjectMenu(TMenuItem* Item) {
    return HasVisibleMenuItems(Item, nullptr, 0);
}

void PopupObjectMenu(TlxLumivex* Parent, TMenuItem* Item, const TRect& ScreenRect, bool PopupUp) {
    if (!CanPopupObjectMenu(Item)) return;
    // A skinned popup menu opens itself, through the skinning it finds.
    if (auto* menu = dynamic_cast<TlxSkinPopupMenu*>(Item->GetParentMenu())) {
        menu->PopupFromRect(ScreenRect, PopupUp);
        return;
    }
    // Other menus are shown by the component with the skin data it uses for menus.
    Parent->PopupMenuItems(Item, ScreenRect, PopupUp, Parent->SkinDataForMenus());
}
