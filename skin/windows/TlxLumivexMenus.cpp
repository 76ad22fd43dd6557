// The form-skinning component's popup menus: it serves the skinned popup
// menus of its form through its engine and hands it the keys while a menu
// is open.

#include "platform/vcl/TApplication.h"
#include "platform/win/WinConst.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenuBar.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"

// Menus use their own skin FMSD when one is set, else the form's skin FSD.
TlxSkinData* TlxLumivex::SkinDataForMenus() const {
    return FMSD ? FMSD.Get() : FSD.Get();
}

bool TlxLumivex::SkinMenuVisible() const {
    return FSkinMenu && FSkinMenu->Visible();
}

// The close handler is attached only if the popup actually showed and this component survived
// Popup. A popup that showed nothing drops the handler.
void TlxLumivex::PopupSkinMenuItems(TControl* Opener, TlxSkinData* ASkinData, const TRect& R,
                                    TMenuItem* AItem, bool PopupUp, TNotifyEvent OnMenuClose) {
    TKeepAlive alive(this);
    FSkinMenu->Popup(Opener, ASkinData, 0, R, AItem, PopupUp);
    if (FreePending()) return;
    if (FSkinMenu->Visible()) FSkinMenu->OnMenuClose = std::move(OnMenuClose);
}

// Routes a key in this order: to the main form's component when this is an MDI child and that form
// has a menu open, then to the bar's accelerators and arrows in main-menu mode, then to the
// innermost popup window.
void TlxLumivex::MenuKeyDown(int Key) {
    TKeepAlive alive(this);
    // An MDI child's keys belong to the main form's open menu.
    if (IsMDIChild() && Application) {
        TlxLumivex* main = FindFormSkinComponent(Application->MainForm());
        if (main && main != this && (main->FInMenu || main->FInMainMenu || main->SkinMenuVisible())) {
            main->MenuKeyDown(Key);
            return;
        }
    }
    // Outside main-menu mode the bar is treated as absent. Return and Down then never run a bar
    // item, and Left and Right go to the popup.
    TlxSkinMainMenuBar* bar = FInMainMenu ? FMainMenuBar.Get() : nullptr;
    if (bar) {
        if (bar->ProcessAccel(Key)) return;
        if (FreePending()) return;
        TlxSkinPopupWindow* last = FSkinMenu->LastWindow();
        // Escape with no popup open leaves main-menu mode entirely.
        if (Key == VK_ESCAPE && !FSkinMenu->Visible()) {
            MainMenuExit();
            return;
        }
        // Left moves to the previous bar item only while at most the root popup window is open.
        // With a submenu open, Left goes to the popup to close it.
        if (Key == VK_LEFT && FSkinMenu->WindowCount() <= 1) {
            bar->PrevItem();
            return;
        }
        if (Key == VK_RIGHT) {
            // Right moves to the next bar item unless the last window's active item opens a
            // submenu. ActiveItem is range-checked because it can be -1 or past the items.
            const bool subMenu = last && last->ActiveItem >= 0 && last->ActiveItem < last->ItemCount() &&
                                 last->Items(last->ActiveItem)->HasChildren();
            if (!subMenu) {
                bar->NextItem();
                return;
            }
        }
    }
    // Return or Down opens or runs the bar's active item when the bar accepts it. Otherwise the
    // key falls through to the popup.
    if ((Key == VK_RETURN || Key == VK_DOWN) && bar && bar->ExecuteActiveItem()) return;
    if (FreePending()) return;
    if (TlxSkinPopupWindow* w = FSkinMenu->LastWindow()) w->PopupKeyDown(Key);
    if (FreePending()) return;
    // Escape in the root window closed the menu: menu mode ends with it, or
    // in main-menu mode the bar keeps its item.
    if (Key != VK_ESCAPE || FSkinMenu->WindowCount() != 0) return;
    if (FInMainMenu)
        MainMenuBarClose();
    else if (FInMenu)
        SkinMenuClose();
}

// Any open popup is hidden and popup menu mode closed before the new one opens. This order (Hide,
// SkinMenuClose, SkinMenuOpen) leaves exactly one menu mode running.
void TlxLumivex::PopupMenuItems(TMenuItem* AItem, const TRect& R, bool PopupUp, TlxSkinData* ASkin) {
    // Nothing to show: no menu mode, the keys stay with the form.
    if (!HasVisibleMenuItems(AItem, nullptr, 0)) return;
    TKeepAlive alive(this);
    if (FSkinMenu->Visible()) {
        FSkinMenu->Hide();
        if (FreePending()) return;
    }
    if (FInMenu) SkinMenuClose();
    SkinMenuOpen();
    FSkinMenu->Popup(nullptr, ASkin, 0, R, AItem, PopupUp);
}

void TlxLumivex::DoPopupMenu(TPopupMenu* Menu, int X, int Y) {
    if (!Menu) return;
    TKeepAlive alive(this);
    // The reference follows the menu. The check after OnPopup stops when it no longer holds the
    // menu.
    TComponentRef<TPopupMenu> menu{this};
    menu.Set(Menu);
    if (Menu->OnPopup) {
        // The handler is copied and called through the copy, so a handler that reassigns OnPopup
        // does not change the call in progress.
        TNotifyEvent handler = Menu->OnPopup;
        handler(Menu);
        if (FreePending() || !menu) return;
    }
    // A point becomes an empty rectangle {X, Y, X, Y} to pop up at. This path uses the form skin
    // FSD, not SkinDataForMenus.
    PopupMenuItems(Menu->Items(), {X, Y, X, Y}, false, FSD);
}

void TlxLumivex::PopupSkinMenu(TMenu* Menu, TPoint P) {
    PopupSkinMenu1(Menu, {P.X, P.Y, P.X, P.Y}, false);
}

void TlxLumivex::PopupSkinMenu1(TMenu* Menu, const TRect& R, bool PopupUp) {
    if (Menu) PopupMenuItems(Menu->Items(), R, PopupUp, SkinDataForMenus());
}

// An MDI child's system menu opens on the main form's component. If there is no application or no
// component on the main form, nothing opens. Both components are kept alive across the handlers
// run below.
void TlxLumivex::PopupSystemMenuFromRect(const TRect& R) {
    TlxLumivex* engine = this;
    if (IsMDIChild()) {
        // A child's menus are the main form's.
        engine = Application ? FindFormSkinComponent(Application->MainForm()) : nullptr;
        if (!engine) return;
    }
    TKeepAlive alive(this);
    TKeepAlive engineAlive(engine);
    // The items are rebuilt below: a menu showing them closes first.
    if (engine->FSkinMenu->Visible()) {
        engine->FSkinMenu->Hide();
        if (FreePending() || engine->FreePending()) return;
    }
    if (engine->FInMenu) engine->SkinMenuClose();
    // A null result means neither a user system menu nor a built-in one exists.
    TMenuItem* items = GetSystemMenuItems();
    if (!items) return;
    engine->PopupMenuItems(items, R, false, engine->SkinDataForMenus());
}

// ---- The menu engine's settings

void TlxLumivex::SetMenusAlphaBlend(bool Value) {
    // Each menu setting below stores the value and passes it to the menu engine, so the
    // component's field and the engine stay equal.
    FMenusAlphaBlend = Value;
    FSkinMenu->AlphaBlend = Value;
}

void TlxLumivex::SetMenusAlphaBlendAnimation(bool Value) {
    FMenusAlphaBlendAnimation = Value;
    FSkinMenu->AlphaBlendAnimation = Value;
}

void TlxLumivex::SetMenusAlphaBlendValue(Byte Value) {
    FMenusAlphaBlendValue = Value;
    FSkinMenu->AlphaBlendValue = Value;
}

// Negative values are ignored; zero is stored like any other value.
void TlxLumivex::SetMaxMenuItemsInWindow(int Value) {
    if (Value < 0) return;
    FMaxMenuItemsInWindow = Value;
    FSkinMenu->MaxMenuItemsInWindow = Value;
}

bool TlxLumivex::UseSkinFontInMenu() const {
    return FSkinMenu->UseSkinFont();
}

void TlxLumivex::SetUseSkinFontInMenu(bool Value) {
    FSkinMenu->SetUseSkinFont(Value);
}

int TlxLumivex::DefMenuItemHeight() const {
    return FSkinMenu->DefaultMenuItemHeight();
}

void TlxLumivex::SetDefMenuItemHeight(int Value) {
    // Heights below 1 are ignored.
    if (Value >= 1) FSkinMenu->SetDefaultMenuItemHeight(Value);
}

TFont* TlxLumivex::DefMenuItemFont() {
    return FSkinMenu->DefaultMenuItemFont();
}

void TlxLumivex::SetDefMenuItemFont(const TFont& Value) {
    FSkinMenu->SetDefaultMenuItemFont(Value);
}
