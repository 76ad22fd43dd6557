#include "skin/dialogs/shell/ShellTexts.h"

#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/shell/TShellItem.h"

std::string ShellText(TlxSkinData* Skin, TResKey Key) {
    return SkinResourceTextOr(Skin, Key, Key.DefaultText());
}

std::string ShellCaption(const TShellItem& Item, TlxSkinData* Skin) {
    return Item.NameKey ? SkinResourceTextOr(Skin, Item.NameKey, Item.DisplayName) : Item.DisplayName;
}
