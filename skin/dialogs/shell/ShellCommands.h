#pragma once

#include "skin/dialogs/shell/ShellFileOps.h"
#include "skin/dialogs/shell/ShellTrash.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDoorQuestion;

// The shell views' changes to the file system as the user's commands ask
// them: each is a question of the door (TDoorQuestion) whose job runs on a
// door thread (the steps of ShellFileOps and ShellTrash); the window waits
// one slice, then goes on serving the user while the view says it is still
// at it, and Then runs on the GUI thread when the answer comes (within the
// slice: before Ask returns). A question cancelled, or freed with its view,
// drops the answer. Where the file system does not answer, or the path
// leads onto a mount known not to (then at once), Then is told so with
// ETIMEDOUT's text. Each returns whether Then has run already. GUI thread
// only.

// Whether Item may be renamed: May with no Error to edit its label; neither
// where it cannot be (a place, the computer, the root, a mount point);
// Error, with Key's text (two "%s": the item's name, the reason), where its
// file system does not answer, so that the user learns why nothing happens.
using TRenamableThen = std::function<void(bool May, const EShellFileError* Error)>;
bool AskRenamable(TDoorQuestion& Question, const TShellItem& Item, TResKey Key, TRenamableThen Then);

// Item renamed inside its folder to what its label editor, given Given, was
// edited into: Edited as the editor's EditedText gives it, the text it shows
// as Shown. Renamed is the item under its new name; neither where nothing
// changed (the name left as given, an item that cannot be renamed); Error
// (RenameError) where the name or the file system refused it or it does not
// answer. A name refused by its text (ShellNameError), or none (a typed
// U+FFFD whose bytes cannot be told), is refused at once. Never replaces an
// existing name.
using TRenamedThen =
    std::function<void(const std::optional<TShellItem>& Renamed, const EShellFileError* Error)>;
bool AskRenameAsEdited(TDoorQuestion& Question, const TShellItem& Item, std::string_view Given,
                       const std::optional<std::string>& Edited, std::string_view Shown, TRenamedThen Then);

// A new folder in Parent named BaseName, or "BaseName(2)", "(3)", ...: the
// first free name. Made, or Error (NewFolderError).
using TMadeThen = std::function<void(const std::optional<TShellItem>& Made, const EShellFileError* Error)>;
bool AskNewFolder(TDoorQuestion& Question, const std::string& Parent, const std::string& BaseName,
                  TMadeThen Then);

// Items of the folder Folder moved to the trash in turn (MoveToTrashHere),
// those that may be renamed (the others are left alone): Failed lists those
// that did not go and why. Where one does not answer it is told so and those
// after it are not tried.
struct TTrashFailure {
    TShellItem Item;
    TTrashResult Result;
};
using TTrashedThen = std::function<void(const std::vector<TTrashFailure>& Failed)>;
bool AskMoveToTrash(TDoorQuestion& Question, const std::string& Folder, std::vector<TShellItem> Items,
                    TTrashedThen Then);
