#pragma once

#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <string>
#include <string_view>

// Changes the shell views make to the file system, and the launcher.

// A change refused: the string-table key of its text (two "%s": the name it
// concerns and the system's reason), the name and the reason. Its message is
// the key's default text filled in.
class EShellFileError : public EInvalidPath {
public:
    EShellFileError(TResKey AKey, std::string AName, std::string AReason);
    TResKey Key;
    std::string Name;
    std::string Reason;
};

// Whether an item may be renamed: not a place, the computer, the root or a
// mount point.
bool CanRenameShellItem(const TShellItem& item);

// Renames item inside its folder and updates it. False, with nothing changed,
// for an item that cannot be renamed. Never replaces an existing name.
// Raises EShellFileError "Rename to <name> failed: <system text>" for a refused
// name (empty, ".", "..", holding "/" or over 255 bytes) or a refusal of the
// file system; the item then stays as it was.
bool RenameShellItem(TShellItem& item, std::string_view newName);

// Renames item to the text its label, shown as shown, was edited into. A text
// left as it was renames nothing (false). A name shown as the file system
// gives it keeps the bytes of what was not edited, so a name that is not
// UTF-8 survives an edit of its other characters; a typed U+FFFD among such
// bytes is refused as an invalid name. Otherwise as RenameShellItem.
bool RenameShellItemAsEdited(TShellItem& item, std::string_view shown, std::string_view edited);

// Makes a folder named baseName in parent, or "baseName(2)", "(3)", ...:
// the first free name. Raises EShellFileError with the system's text.
TShellItem CreateNewFolder(const std::string& parent, std::string_view baseName = "New Folder");

// Opens the item with the desktop's handler through the shell opener (one
// argument, no shell, not waited for). False for places and the computer, or
// when nothing could be started.
bool ExecuteDefault(const TShellItem& item);
