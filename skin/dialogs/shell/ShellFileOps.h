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
// mount point, nor where the file system does not answer. Waits for the
// door (TFileDoor::Run): the views ask it without waiting (ShellCommands).
bool CanRenameShellItem(const TShellItem& item);

// What a label editor is given for item: the name's own bytes where the
// label shows them, so what the user leaves alone keeps them; else the label
// (the name the namespace gives a user's folder).
std::string LabelEditText(const TShellItem& item);

// The steps of the views' changes as a door job runs them (TFileDoor), on
// its thread: each touches the file system directly, so off the window's
// thread only. The views ask them through ShellCommands.
//
// Whether the file system lets Path be renamed: false for a mount point.
bool MayRenameHere(const std::string& Path);
// Renames From to To inside its folder without ever replacing an existing
// name: 0, else the errno value of the refusal.
int RenameHere(const std::string& From, const std::string& To);
// Makes a folder named BaseName in Parent, or "BaseName(2)", "(3)", ...:
// the first free name. The folder made and 0, else the name refused and
// the errno value.
struct TMadeFolder {
    std::string Path;
    int Error = 0;
};
TMadeFolder MakeFolderHere(const std::string& Parent, const std::string& BaseName);

// The errno value that refuses Name as a new name (empty, ".", "..", holding
// "/" or NUL, over 255 bytes), 0 for a name that may be given.
int ShellNameError(std::string_view Name);
// The refusal of a rename to NewName with the errno value Error: "Rename to
// <name> failed: <system text>"; and of Made's new folder.
EShellFileError RenameError(std::string_view NewName, int Error);
EShellFileError NewFolderError(const TMadeFolder& Made);

// Opens the item with the desktop's handler through the shell opener (one
// argument, no shell, not waited for). False for places and the computer, or
// when nothing could be started.
bool ExecuteDefault(const TShellItem& item);
