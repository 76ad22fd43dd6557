#pragma once

#include "skin/engine/ResourceStrKeys.h"

#include <string>

class TlxSkinData;
struct TShellItem;

// A text of the shell views: the string table's of Skin when it has a line
// for Key, else the key's default.
std::string ShellText(TlxSkinData* Skin, TResKey Key);
// What a view shows for an item: a name the namespace gives in the words of
// the string table, a name from the file system as it is.
std::string ShellCaption(const TShellItem& Item, TlxSkinData* Skin);
