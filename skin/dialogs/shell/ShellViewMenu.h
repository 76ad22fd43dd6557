#pragma once

#include "platform/vcl/TListView.h"
#include "platform/vcl/VclTypes.h"

#include <cstdint>
#include <functional>

class TPopupMenu;
class TlxSkinData;
struct TShellItem;

// The context menu of the shell views: Open, Rename (F2), New Folder,
// Refresh, Move to Trash, with these commands behind them.
struct TShellViewCommands {
    std::function<void()> Open, Rename, NewFolder, Refresh, Trash;
};

// The menu's item names, for finding them: "ShellOpen", "ShellRename",
// "ShellNewFolder", "ShellRefresh", "ShellTrash".
void AddShellViewMenuItems(TPopupMenu* Menu, TShellViewCommands Commands);
// The items for View's own commands, RefreshCommand its Refresh.
template <class TView>
void AddShellViewMenuItems(TPopupMenu* Menu, TView* View, void (TView::*RefreshCommand)()) {
    AddShellViewMenuItems(Menu, {
                                    [View] { View->OpenSelected(); },
                                    [View] { View->RenameSelected(); },
                                    [View] { View->NewFolder(); },
                                    [View, RefreshCommand] { (View->*RefreshCommand)(); },
                                    [View] { View->TrashSelected(); },
                                });
}

// Enables what applies to Item (the selected item; the current folder for
// New Folder and Refresh): places and the computer cannot be renamed or
// trashed, and new folders go only into a real folder.
// The captions come from Skin's string table.
void UpdateShellViewMenu(TPopupMenu* Menu, const TShellItem* Item, const TShellItem* Current = nullptr,
                         TlxSkinData* Skin = nullptr);

// The key that opens a view's context menu from the keyboard: the Menu key,
// or F10 with Shift held.
bool IsContextMenuKey(uint16_t Key, TShiftState Shift);
// A view's command keys: F2 runs Rename, a context menu key (IsContextMenuKey)
// Menu. True when Key was one of them, which it then takes (0).
bool TakeShellViewKey(uint16_t& Key, TShiftState Shift, const std::function<void()>& Rename,
                      const std::function<void()>& Menu);

// The file list's own part of its context menu, after a separator: View
// (large icons, small icons, list, details) and Sort by (name, size, type,
// modified; the sorted column again sorts the other way), so that both are
// reached without the mouse. Item names "ShellView" and "ShellSortBy", their
// entries "ShellView0".."ShellView3" by style and "ShellSortBy0".."ShellSortBy3"
// by column.
void AddListViewMenuItems(TPopupMenu* Menu, std::function<void(TViewStyle)> SetStyle,
                          std::function<void(int Column)> SortBy);
// Marks the style shown and the sorted column; a folder of places sorts by
// name only. The captions come from Skin's string table.
void UpdateListViewMenu(TPopupMenu* Menu, TViewStyle Style, int SortColumn, bool NameOnly,
                        TlxSkinData* Skin = nullptr);
