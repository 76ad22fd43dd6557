#pragma once

#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <functional>
#include <optional>
#include <string>

// Where a view that goes to a folder lands: the folder while it is still
// there, else the nearest folder of its route that exists, found in one job
// on a door thread. The window waits one slice for it and goes on
// past it (TDoorQuestion): the view says it is still looking and goes there
// when the answer comes. A place, the computer, a network volume and a
// mount known not to answer are no question: they are taken at once. Freed
// or asked again, the answer before is dropped. GUI thread only.
class TShellFolderLook {
public:
    // Then(Folder, Answered) runs on the GUI thread with where to go: at
    // once for what needs no look, or once the look answers; one that does
    // not answer (Answered false) lands on the nearest folder of the route
    // known without a look (a mount it found silent, a network volume,
    // places). True when Then has run, within the slice; false when it is
    // still to come.
    using TThen = std::function<void(const TShellItem& Folder, bool Answered)>;
    bool Ask(const TShellItem& Item, TThen Then);
    // The folder Text names (as ShellItemOfPath reads it), looked at in one
    // door job: its links and ".." followed and its kind found together.
    // Then(Folder) runs as Ask's does, Folder nullopt when Text names no
    // folder there (nothing, a file, a folder gone); a path where the file
    // system does not answer is a folder not known yet, never none.
    using TThenPath = std::function<void(const std::optional<TShellItem>& Folder)>;
    bool AskPath(const std::string& Text, TThenPath Then);
    // The folder a view's root names (TShellNamespace::Resolve), looked at
    // in one door job where it is a path; a name the namespace knows, a
    // volume taken as it is and a root that names nothing answer at once.
    // Then(Folder) runs as AskPath's does.
    bool AskRoot(const std::string& Root, TThenPath Then);
    bool Open() const { return FQuestion.Open(); }
    void Cancel() { FQuestion.Cancel(); }

private:
    TDoorQuestion FQuestion;
};

// For a view's setter (SetPath, SetRoot) that raises on a bad value only
// while the user still waits: Ask (AskPath or AskRoot bound to its value)
// answering within the slice puts its answer in Answer and gives true;
// past it, false, and Late takes the answer when it comes.
bool AnswerWithinSlice(const std::function<bool(TShellFolderLook::TThenPath)>& Ask,
                       std::optional<TShellItem>& Answer, TShellFolderLook::TThenPath Late);
// The error for a setter's value that names no folder: raised within the
// slice, said past it.
EInvalidPath NoFolderError(const std::string& Value);

// The folder a view shows for its root, looked at by Look (AskRoot): the
// root's folder when the look answers within the slice, nullopt when it
// names none then. Past the slice, the root as named (RootAsNamed), read
// meanwhile; Refused runs with that if the answer, when it comes, is that
// the root names no folder.
std::optional<TShellItem> LookAtRoot(TShellFolderLook& Look, const std::string& Root,
                                     std::function<void(const TShellItem& Taken)> Refused);

// A view's root that a late answer refused (LookAtViewRoot): the root
// asked, the root and the folder the view showed before, and the folder it
// took the asked root for meanwhile.
struct TShellRootRefusal {
    std::string Asked, Before;
    std::optional<TShellItem> Shown;
    TShellItem Taken;
};
// LookAtRoot for a view asked for the root Asked, Before and Shown what it
// showed until then: a late refusal comes to Refused whole.
std::optional<TShellItem> LookAtViewRoot(TShellFolderLook& Look, const std::string& Asked,
                                         const std::string& Before, const std::optional<TShellItem>& Shown,
                                         std::function<void(const TShellRootRefusal& Refusal)> Refused);
// After a late refusal the old root comes back into Root and Folder, unless
// the user went elsewhere meanwhile (Root or Folder no longer what was
// asked and taken): true when it did.
bool TakeBackRoot(const TShellRootRefusal& Refusal, std::string& Root, std::optional<TShellItem>& Folder);
// A view's SetPath: the folder Value names, looked at by Look (AskPath),
// within the slice in Answer (true), past it handed to Late.
bool AskPathWithinSlice(TShellFolderLook& Look, const std::string& Value, std::optional<TShellItem>& Answer,
                        TShellFolderLook::TThenPath Late);
