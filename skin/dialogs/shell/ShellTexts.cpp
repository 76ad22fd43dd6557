#include "skin/dialogs/shell/ShellTexts.h"

#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/shell/ShellFileOps.h"
#include "skin/dialogs/shell/TShellItem.h"

std::string ShellText(TlxSkinData* Skin, TResKey Key) {
    return SkinResourceTextOr(Skin, Key, Key.DefaultText());
}

std::string ShellCaption(const TShellItem& Item, TlxSkinData* Skin) {
    return Item.NameKey ? SkinResourceTextOr(Skin, Item.NameKey, Item.DisplayName) : Item.DisplayName;
}

std::string FillShellText(std::string Text, std::initializer_list<std::string_view> Values) {
    size_t at = 0;
    for (std::string_view value : Values) {
        at = Text.find("%s", at);
        if (at == std::string::npos) break;
        Text.replace(at, 2, value);
        at += value.size();
    }
    return Text;
}

std::string ShellErrorText(const EInvalidPath& Error, TlxSkinData* Skin) {
    if (const auto* refused = dynamic_cast<const EShellFileError*>(&Error))
        return FillShellText(ShellText(Skin, refused->Key), {refused->Name, refused->Reason});
    return Error.Message();
}
