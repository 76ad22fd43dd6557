/*
 * Builds the tray popup menu and connects a tray icon so the form can be minimized to the
 * notification area and restored from it. CreateTrayMenu fills FSysTrayMenu, and SetTrayIcon hands
 * that menu to the icon only when the icon has no popup of its own. MinimizeToTray and
 * RestoreFromTray set or clear the icon's minimize-to-tray flag, minimize or show the main form,
 * and then fire their events. FAlwaysShowInTray decides whether the icon stays visible while the
 * form is not minimized.
 */
#include "skin/windows/TlxLumivex.h"

#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/windows/TlxTrayIcon.h"

// ---- Minimizing to the notification area

void TlxLumivex::CreateTrayMenu() {
    FSysTrayMenu = new TlxSkinPopupMenu(this);
    FSysTrayMenu->SetComponentForm(FForm);
    // With a resource key the caption comes from the localized SysText lookup, using Text as the
    // fallback; a null key, as for the "-" separator, uses the literal text.
    auto add = [this](const char* Name, TResKey Key, const char* Text) {
        auto* item = new TMenuItem(this);
        item->SetName(Name);
        if (Key)
            item->SetCaption(SysText(Key, Text));
        else
            item->SetCaption(Text);
        FSysTrayMenu->Items()->Add(item);
        return item;
    };
    add("TRAY_LVX_RESTORE", "MI_RESTORECAPTION", "&Restore")->OnClick = [this](TObject*) {
        RestoreFromTray();
    };
    add("", nullptr, "-");
    TMenuItem* close = add("TRAY_LVX_CLOSE", "MI_CLOSECAPTION", "&Close");
    // An MDI child closes with Ctrl+F4, and any other form closes with Alt+F4.
    close->SetShortCut(IsMDIChild() ? ShortCut(VK_F4, TShiftState{ssCtrl})
                                    : ShortCut(VK_F4, TShiftState{ssAlt}));
    close->OnClick = [this](TObject*) { FForm->Close(); };
}

void TlxLumivex::SetTrayIcon(TlxTrayIcon* Value) {
    FTrayIcon.Set(Value);
    if (!Value) return;
    // Unless the icon is always shown, it stays hidden until the form is minimized; MinimizeToTray
    // turns the tray flag back on.
    if (!FAlwaysShowInTray) Value->SetIconVisible(false);
    Value->SetMinimizeToTray(false);
    // At design time no menu or double-click handler is attached.
    if (Designing()) return;
    // A popup menu or double-click handler already set on the icon is kept, and only empty slots
    // are filled.
    if (!Value->PopupMenu()) Value->SetPopupMenu(FSysTrayMenu);
    if (!Value->OnDblClick) Value->OnDblClick = [this](TObject*) { RestoreFromTray(); };
}

void TlxLumivex::MinimizeToTray() {
    if (!FTrayIcon) return;
    FTrayIcon->SetMinimizeToTray(true);
    // The application minimizes; the icon takes the form to the tray when
    // the tray takes the icon, else the form stays minimized.
    TCustomForm* main = FTrayIcon->MainForm();
    if (main && main->HandleAllocated()) ShowWindow(main->Handle(), SW_MINIMIZE);
    if (OnMinimizeToTray) OnMinimizeToTray(this);
}

void TlxLumivex::RestoreFromTray() {
    if (!FTrayIcon) return;
    TComponent::TKeepAlive alive(this);
    FTrayIcon->SetMinimizeToTray(false);
    FTrayIcon->ShowMainForm();
    TCustomForm* main = FTrayIcon->MainForm();
    // The window is restored only if it is still iconic after ShowMainForm, so a window that is
    // already showing is left alone.
    if (main && main->HandleAllocated() && IsIconic(main->Handle())) ShowWindow(main->Handle(), SW_RESTORE);
    if (FTrayIcon && !FAlwaysShowInTray) FTrayIcon->SetIconVisible(false);
    if (OnRestoreFromTray) OnRestoreFromTray(this);
}

void TlxLumivex::TrayRestored() {
    // Only a form hidden to the tray is acted on, and clearing the flag stops later calls from
    // taking focus again.
    if (!FTrayHidden) return;
    FTrayHidden = false;
    if (HWND h = FormHandle()) SetForegroundWindow(h);
}
