#include "skin/dialogs/shell/ShellViewMenu.h"

#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellFileOps.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/TShellItem.h"

namespace {

// Whether a rename or a move to the trash is offered for Item, by what the
// door knows (its mount table and the mounts it found silent), never by a
// look: a mount point is not renamed, unless its mount does not answer (the
// command then says so). The command looks when it is chosen.
bool Changeable(const TShellItem& Item) {
    if (Item.IsVirtual() || Item.Path.empty() || Item.Path == "/") return false;
    TFileDoor& door = TFileDoor::Instance();
    if (!door.IsMountPoint(Item.Path)) return true;
    return !door.Answering(Item.Path);
}

TMenuItem* Add(TPopupMenu* Menu, const char* Name, const char* Caption, std::function<void()> Command) {
    auto* item = new TMenuItem(Menu);
    item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = [Command = std::move(Command)](TObject*) { Command(); };
    Menu->Items()->Add(item);
    return item;
}

TMenuItem* Find(TPopupMenu* Menu, const char* Name) {
    for (int i = 0; i < Menu->Items()->Count(); ++i)
        if (Menu->Items()->Items(i)->Name() == Name) return Menu->Items()->Items(i);
    return nullptr;
}

// The entries of the list's View and Sort by menus, in the order of the
// styles and of the columns.
constexpr TResKey StyleCaptions[] = {"MSG_LV_ICON", "MSG_LV_SMALLICON", "MSG_LV_LIST", "MSG_LV_DETAILS"};
constexpr TResKey ColumnCaptions[] = {"FLV_NAME", "FLV_SIZE", "FLV_TYPE", "FLV_MODIFIED"};

TMenuItem* AddSubmenu(TPopupMenu* Menu, const std::string& Name, std::function<void(int)> Command) {
    auto* parent = new TMenuItem(Menu);
    parent->SetName(Name);
    Menu->Items()->Add(parent);
    for (int i = 0; i < 4; ++i) {
        auto* item = new TMenuItem(Menu);
        item->SetName(Name + std::to_string(i));
        item->SetRadioItem(true);
        item->OnClick = [Command, i](TObject*) { Command(i); };
        parent->Add(item);
    }
    return parent;
}

} // namespace

bool IsContextMenuKey(uint16_t Key, TShiftState Shift) {
    return (Key == VK_APPS && Shift.Empty()) || (Key == VK_F10 && Shift == TShiftState{ssShift});
}

bool TakeShellViewKey(uint16_t& Key, TShiftState Shift, const std::function<void()>& Rename,
                      const std::function<void()>& Menu) {
    if (Key == VK_F2 && Shift.Empty()) {
        Key = 0;
        Rename();
        return true;
    }
    if (!IsContextMenuKey(Key, Shift)) return false;
    Key = 0;
    Menu();
    return true;
}

void AddListViewMenuItems(TPopupMenu* Menu, std::function<void(TViewStyle)> SetStyle,
                          std::function<void(int Column)> SortBy) {
    Add(Menu, "", "-", [] {});
    AddSubmenu(Menu, "ShellView",
               [SetStyle = std::move(SetStyle)](int Style) { SetStyle(static_cast<TViewStyle>(Style)); });
    AddSubmenu(Menu, "ShellSortBy", std::move(SortBy));
}

void UpdateListViewMenu(TPopupMenu* Menu, TViewStyle Style, int SortColumn, bool NameOnly,
                        TlxSkinData* Skin) {
    if (TMenuItem* view = Find(Menu, "ShellView")) {
        view->SetCaption(ShellText(Skin, "MSG_MI_VIEW"));
        for (int i = 0; i < view->Count(); ++i) {
            view->Items(i)->SetCaption(ShellText(Skin, StyleCaptions[i]));
            view->Items(i)->SetChecked(i == Style);
        }
    }
    if (TMenuItem* sort = Find(Menu, "ShellSortBy")) {
        sort->SetCaption(ShellText(Skin, "MSG_MI_SORTBY"));
        for (int i = 0; i < sort->Count(); ++i) {
            sort->Items(i)->SetCaption(ShellText(Skin, ColumnCaptions[i]));
            sort->Items(i)->SetChecked(i == SortColumn);
            sort->Items(i)->SetEnabled(i == 0 || !NameOnly);
        }
    }
}

void AddShellViewMenuItems(TPopupMenu* Menu, TShellViewCommands Commands) {
    Add(Menu, "ShellOpen", "Open", std::move(Commands.Open));
    Add(Menu, "ShellRename", "Rename", std::move(Commands.Rename))->SetShortCut(VK_F2);
    Add(Menu, "ShellNewFolder", "New Folder", std::move(Commands.NewFolder));
    Add(Menu, "ShellRefresh", "Refresh", std::move(Commands.Refresh));
    Add(Menu, "", "-", [] {});
    Add(Menu, "ShellTrash", "Move to Trash", std::move(Commands.Trash));
}

void UpdateShellViewMenu(TPopupMenu* Menu, const TShellItem* Item, const TShellItem* Current,
                         TlxSkinData* Skin) {
    const TShellItem* folder = Current ? Current : Item;
    struct TCaption {
        const char* Name;
        TResKey Key;
    };
    static constexpr TCaption captions[] = {{"ShellOpen", "MSG_MI_OPEN"},
                                            {"ShellRename", "MSG_MI_RENAME"},
                                            {"ShellNewFolder", "MSG_NEWFOLDER"},
                                            {"ShellRefresh", "MSG_MI_REFRESH"},
                                            {"ShellTrash", "MSG_MI_TRASH"}};
    for (const auto& [name, key] : captions)
        if (TMenuItem* i = Find(Menu, name)) i->SetCaption(ShellText(Skin, key));
    // Where the file system does not answer they stay on: chosen, they tell
    // the user why nothing changes. What the door knows already is asked,
    // never the mount: the menu opens at once.
    const bool changeable = Item && Changeable(*Item);
    if (TMenuItem* i = Find(Menu, "ShellOpen")) i->SetEnabled(Item != nullptr);
    if (TMenuItem* i = Find(Menu, "ShellRename")) i->SetEnabled(changeable);
    if (TMenuItem* i = Find(Menu, "ShellTrash")) i->SetEnabled(changeable);
    if (TMenuItem* i = Find(Menu, "ShellNewFolder")) i->SetEnabled(folder && folder->Kind == ikDirectory);
}
