#pragma once

#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <optional>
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
// mount point, nor where the file system does not answer.
bool CanRenameShellItem(const TShellItem& item);
// As CanRenameShellItem, but where the file system does not answer it raises
// EShellFileError with key (two "%s": the item's name, the reason), so that
// the user learns why nothing happens.
bool CheckRenameShellItem(const TShellItem& item, TResKey key);

// Renames item inside its folder and updates it. False, with nothing changed,
// for an item that cannot be renamed. Never replaces an existing name.
// Raises EShellFileError "Rename to <name> failed: <system text>" for a refused
// name (empty, ".", "..", holding "/" or over 255 bytes) or a refusal of the
// file system, or where it does not answer; the item then stays as it was.
bool RenameShellItem(TShellItem& item, std::string_view newName);

// What a label editor is given for item: the name's own bytes where the
// label shows them, so what the user leaves alone keeps them; else the label
// (the name the namespace gives a user's folder).
std::string LabelEditText(const TShellItem& item);

// Renames item to what its label editor, given given, was edited into:
// edited as the editor's EditedText gives it, the text it shows as shown. A
// name left as given renames nothing (false); none (a typed U+FFFD whose
// bytes cannot be told) is refused as an invalid name. Otherwise as
// RenameShellItem.
bool RenameShellItemAsEdited(TShellItem& item, std::string_view given,
                             const std::optional<std::string>& edited, std::string_view shown);

// Makes a folder named baseName in parent, or "baseName(2)", "(3)", ...:
// the first free name. Raises EShellFileError with the system's text.
TShellItem CreateNewFolder(const std::string& parent, std::string_view baseName = "New Folder");

// The steps of those changes as a door job runs them (TFileDoor), on its
// thread: each touches the file system directly, so off the window's thread
// only.
//
// Whether the file system lets Path be renamed: false for a mount point.
bool MayRenameHere(const std::string& Path);
// Renames From to To without ever replacing (RenameShellItem): 0, else the
// errno value of the refusal.
int RenameHere(const std::string& From, const std::string& To);
// Makes a folder as CreateNewFolder does: the folder made and 0, else the
// name refused and the errno value.
struct TMadeFolder {
    std::string Path;
    int Error = 0;
};
TMadeFolder MakeFolderHere(const std::string& Parent, const std::string& BaseName);

// The errno value that refuses Name as a new name (empty, ".", "..", holding
// "/" or NUL, over 255 bytes), 0 for a name that may be given.
int ShellNameError(std::string_view Name);
// What RenameShellItem raises when the rename to NewName was refused with
// the errno value Error, and CreateNewFolder for Made's refusal.
EShellFileError RenameError(std::string_view NewName, int Error);
EShellFileError NewFolderError(const TMadeFolder& Made);

// Opens the item with the desktop's handler through the shell opener (one
// argument, no shell, not waited for). False for places and the computer, or
// when nothing could be started.
bool ExecuteDefault(const TShellItem& item);
