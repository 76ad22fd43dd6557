#pragma once

#include "skin/engine/ResourceStrKeys.h"

#include <initializer_list>
#include <string>
#include <string_view>

class EInvalidPath;
class TlxSkinData;
struct TShellItem;
struct TTrashResult;

// A text of the shell views: the string table's of Skin when it has a line
// for Key, else the key's default.
std::string ShellText(TlxSkinData* Skin, TResKey Key);
// What a view shows for an item: a name the namespace gives in the words of
// the string table, a name from the file system as it is; a mount point, or
// a link onto a mount, that does not answer says so.
std::string ShellCaption(const TShellItem& Item, TlxSkinData* Skin);
// Text with each "%s" replaced by the next of Values, in order.
std::string FillShellText(std::string Text, std::initializer_list<std::string_view> Values);
// A reason the system gave (its text for an errno value, "File exists") in
// the words of Skin's table: a common cause in the table's own words with the
// system's text kept in it, any other errno value's in the table's words for
// a system's error; a text that is no errno value's as it is.
std::string SystemReasonText(TlxSkinData* Skin, const std::string& SystemText);
// Why an item did not go to the trash (Result not Ok), for "MSG_TRASHFAILED":
// a trash folder that is a link says so, any other reason as
// SystemReasonText gives it.
std::string TrashFailureReason(TlxSkinData* Skin, const TTrashResult& Result);
// What to tell the user of Error: a refused change in the words of Skin's
// table, any other error as it says.
std::string ShellErrorText(const EInvalidPath& Error, TlxSkinData* Skin);
