#pragma once

#include "skin/dialogs/shell/TShellItem.h"

#include <functional>
#include <string>

class TControl;
class TDoorQuestion;
class TlxSkinData;

// A shell view's side of the changes its commands ask of the file system
// (ShellCommands): Asked(Answered) as an ask returns (past the window's
// slice the view says the change is under way), Answered when its answer
// comes, and the words an error is told in (Texts, asked when it is told).
// The view is kept alive while an answer's handler runs, which may free it.
struct TShellChangeSide {
    TControl* View = nullptr;
    std::function<TlxSkinData*()> Texts;
    std::function<void(bool Answered)> Asked;
    std::function<void()> Answered;
};

// F2 on Item (none: nothing): whether it may be renamed is asked, a rename
// asked while one is under way being that one; Edit runs once it may.
void AskToEditLabel(const TShellChangeSide& Side, TDoorQuestion& Rename, const TShellItem* Item,
                    std::function<void(const TShellItem& Item)> Edit);

// A new folder named Name in Folder (none, or no folder of the file system:
// nothing), one at a time: Made runs with it, a refusal told in Texts'
// words (Texts outliving the view).
void AskNewFolderIn(const TShellChangeSide& Side, TDoorQuestion& NewFolder, const TShellItem* Folder,
                    const std::string& Name, TlxSkinData* Texts,
                    std::function<void(const TShellItem& Folder, const TShellItem& Made)> Made);
