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

// The shell views' changes to the file system (ShellFileOps, ShellTrash) as
// the user's commands ask them: each is a question of the door
// (TDoorQuestion) whose job runs on a door thread; the window waits one
// slice, then goes on serving the user while the view says it is still at
// it, and Then runs on the GUI thread when the answer comes (within the
// slice: before Ask returns). A question cancelled, or freed with its view,
// drops the answer. Where the file system does not answer, or the path
// leads onto a mount known not to, Then is given the error the waiting
// forms raise, at once for a mount known silent. Each returns whether Then
// has run already. GUI thread only.

// Whether Item may be renamed, as CheckRenameShellItem: May with no Error
// to edit its label; neither where it cannot be (a place, the root, a mount
// point); Error, with Key's text, where its file system does not answer.
using TRenamableThen = std::function<void(bool May, const EShellFileError* Error)>;
bool AskRenamable(TDoorQuestion& Question, const TShellItem& Item, TResKey Key, TRenamableThen Then);

// Item renamed to what its label editor was edited into, as
// RenameShellItemAsEdited: Renamed is the item under its new name; neither
// where nothing changed (the name left as given, an item that cannot be
// renamed); Error where the name or the file system refused it or it does
// not answer. A name refused by its text is refused at once.
using TRenamedThen =
    std::function<void(const std::optional<TShellItem>& Renamed, const EShellFileError* Error)>;
bool AskRenameAsEdited(TDoorQuestion& Question, const TShellItem& Item, std::string_view Given,
                       const std::optional<std::string>& Edited, std::string_view Shown, TRenamedThen Then);

// A new folder in Parent, as CreateNewFolder: Made, or Error.
using TMadeThen = std::function<void(const std::optional<TShellItem>& Made, const EShellFileError* Error)>;
bool AskNewFolder(TDoorQuestion& Question, const std::string& Parent, const std::string& BaseName,
                  TMadeThen Then);

// Items of the folder Folder moved to the trash in turn, each as MoveToTrash
// where CheckRenameShellItem lets it (the others are left alone): Failed
// lists those that did not go and why. Where one does not answer it is told
// with ETIMEDOUT's text and those after it are not tried.
struct TTrashFailure {
    TShellItem Item;
    TTrashResult Result;
};
using TTrashedThen = std::function<void(const std::vector<TTrashFailure>& Failed)>;
bool AskMoveToTrash(TDoorQuestion& Question, const std::string& Folder, std::vector<TShellItem> Items,
                    TTrashedThen Then);
