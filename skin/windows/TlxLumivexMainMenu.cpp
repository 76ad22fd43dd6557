// The form-skinning component and the skinned main menu bar: main-menu mode,
// the menu keys (Alt, F10) and the shortcuts of the bar's menus.

#include "platform/vcl/TControl.h"
#include "platform/win/WinConst.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenuBar.h"
#include "skin/windows/TlxSkinMenu.h"

void TlxLumivex::SetMainMenuBar(TlxSkinMainMenuBar* Value) {
    FMainMenuBar.Set(Value);
}

// Installs the application message hook before the flag is set, so the keys that follow reach this
// component while main-menu mode lasts. The handler receives the bar that entered, not this
// component.
void TlxLumivex::EnterMenuMode(TObject* Bar) {
    HookApplicationMessages();
    FInMainMenu = true;
    if (OnMainMenuEnter) OnMainMenuEnter(Bar);
}

// Opens a bar item's submenu with no opener control and sets FInMainMenu, so the keys that follow
// go to the bar's accelerators and arrow handling in MenuKeyDown.
void TlxLumivex::PopupMainMenuItem(TMenuItem* AItem, const TRect& R, TlxSkinData* ASkin, bool PopupUp) {
    SkinMenuOpen();
    FInMainMenu = true;
    FSkinMenu->Popup(nullptr, ASkin, 0, R, AItem, PopupUp);
}

void TlxLumivex::ExitMenuMode() {
    if (FInMainMenu) MainMenuExit();
    FInMenu = false;
}

// The keep-alive covers hiding the popup, which runs handlers that may free this component. When
// freeing is pending, it returns before the bar, the hook or the exit handler are touched.
void TlxLumivex::MainMenuExit() {
    TKeepAlive alive(this);
    FInMainMenu = false;
    if (FSkinMenu->Visible()) {
        FSkinMenu->Hide();
        if (FreePending()) return;
    }
    if (TlxSkinMainMenuBar* bar = FMainMenuBar) bar->LeaveMenuMode();
    RemoveMenuHook();
    if (OnMainMenuExit) OnMainMenuExit(this);
}

// Only the popup side closes here. FInMainMenu stays set, so the bar remains in menu mode with its
// pressed item released.
void TlxLumivex::MainMenuBarClose() {
    FInMenu = false;
    if (TlxSkinMainMenuBar* bar = FMainMenuBar) bar->ReleaseDownItem();
    if (OnSkinMenuClose) OnSkinMenuClose(this);
}

// Works as a toggle. Inside main-menu mode it only leaves. Otherwise it first closes any popup, or
// the popup menu mode, and then enters the bar's menu mode only if the bar exists, has a main menu
// and is visible.
void TlxLumivex::KeyMenu() {
    TKeepAlive alive(this);
    if (FInMainMenu) {
        MainMenuExit();
        return;
    }
    // An open popup goes with its menu mode, so no window stays up without keys.
    if (FSkinMenu->Visible())
        FSkinMenu->Hide();
    else if (FInMenu)
        SkinMenuClose();
    if (FreePending()) return;
    TlxSkinMainMenuBar* bar = FMainMenuBar;
    if (bar && bar->MainMenu() && bar->Visible()) bar->EnterMenuMode();
}

// Checks in a fixed order. With Alt held, the bar's accelerators get the key first, then the main
// menu's shortcuts. If neither takes it, the same two checks run against the MDI child's main
// menu. F4 with Alt is never offered to the accelerators of the bar's own menu. FInShortCut
// records whether a menu shortcut took the key.
void TlxLumivex::MainMenuShortCut(TMessage& Msg, bool& Handled) {
    TlxSkinMainMenuBar* bar = FMainMenuBar;
    if (!bar) return;
    TKeepAlive alive(this);
    // The key code is the low 16 bits of WParam.
    const auto key = static_cast<uint16_t>(Msg.WParam);
    const TShiftState shift = KeyboardStateToShiftState();
    const bool alt = shift.Contains(ssAlt);
    if (TMainMenu* menu = bar->MainMenu()) {
        if (alt && key != VK_F4 && bar->ProcessAccel(key)) {
            Handled = true;
            return;
        }
        if (FreePending()) return;
        FInShortCut = menu->IsShortCut(ShortCut(key, shift));
        Handled = FInShortCut;
        if (Handled || FreePending()) return;
    }
    TMainMenu* child = bar->GetChildMainMenu();
    if (!child) return;
    if (alt && bar->ProcessAccel(key)) {
        Handled = true;
        return;
    }
    if (FreePending()) return;
    FInShortCut = child->IsShortCut(ShortCut(key, shift));
    Handled = FInShortCut;
}
