/*
 * Runs the rename, new-folder and move-to-trash steps of the shell views as jobs on a door thread
 * through TDoorQuestion. AskRenamable and AskRenameAsEdited first settle what they can on the
 * calling thread, calling Then at once and returning true. Otherwise the job writes into shared
 * state that the answer callback reads once the job has ended or was given up. When the callback
 * gets Answered false, the caller is told ETIMEDOUT. The bool returned is Question.Ask's.
 */
#include "skin/dialogs/shell/ShellCommands.h"

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TDoorQuestion.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// The parent by the last slash: /a/b gives /a, /a gives /, and a path without a slash gives /.
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// Virtual items, empty paths and the root are neither renamed nor trashed.
bool IsRenamable(const TShellItem& item) {
    return !item.IsVirtual() && !item.Path.empty() && item.Path != "/";
}

TTrashResult NotAnswering() {
    TTrashResult result;
    result.Error = std::strerror(ETIMEDOUT);
    return result;
}

} // namespace

bool AskRenamable(TDoorQuestion& Question, const TShellItem& Item, TResKey Key, TRenamableThen Then) {
    if (!IsRenamable(Item)) {
        Then(false, nullptr);
        return true;
    }
    // Written by the job; read only once it has ended.
    auto may = std::make_shared<bool>(false);
    const std::string path = Item.Path;
    return Question.Ask(
        path, [path, may] { *may = MayRenameHere(path); },
        [may, Key, name = Item.DisplayName, Then = std::move(Then)](bool Answered) {
            // When answered, Then gets what the job found; otherwise the item is refused as not
            // answering, named by its display name.
            if (Answered) return Then(*may, nullptr);
            const EShellFileError error(Key, name, std::strerror(ETIMEDOUT));
            Then(false, &error);
        });
}

bool AskRenameAsEdited(TDoorQuestion& Question, const TShellItem& Item, std::string_view Given,
                       const std::optional<std::string>& Edited, std::string_view Shown, TRenamedThen Then) {
    auto refuse = [&](std::string_view Name, int Error) {
        const EShellFileError error = RenameError(Name, Error);
        Then(std::nullopt, &error);
        return true;
    };
    // A missing edited name is refused as EILSEQ under Shown; an unchanged name, or an item that
    // cannot be renamed, ends with neither item nor error.
    if (!Edited) return refuse(Shown, EILSEQ);
    if (*Edited == Given || !IsRenamable(Item)) {
        Then(std::nullopt, nullptr);
        return true;
    }
    const std::string name = *Edited;
    if (int error = ShellNameError(name)) return refuse(name, error);
    const std::string from = Item.Path;
    const std::string target = JoinPath(ParentOf(from), name);
    // Renaming /a/b to b joins back to /a/b: the item is given back as it is, with no job.
    if (target == from) {
        Then(Item, nullptr);
        return true;
    }
    struct TAnswer {
        bool May = false;
        int Error = 0;
    };
    auto answer = std::make_shared<TAnswer>();
    return Question.Ask(
        from,
        [from, target, answer] {
            answer->May = MayRenameHere(from);
            if (answer->May) answer->Error = RenameHere(from, target);
        },
        [answer, Item, name, target, Then = std::move(Then)](bool Answered) {
            // Answered but not permitted ends with neither item nor error; no answer, or a failed
            // rename, is reported under the new name.
            if (Answered && !answer->May) return Then(std::nullopt, nullptr);
            if (!Answered || answer->Error != 0) {
                const EShellFileError error = RenameError(name, Answered ? answer->Error : ETIMEDOUT);
                return Then(std::nullopt, &error);
            }
            // The renamed item keeps everything but its path and display name.
            TShellItem renamed = Item;
            renamed.Path = target;
            renamed.DisplayName = DisplayNameOfBytes(name);
            Then(renamed, nullptr);
        });
}

bool AskNewFolder(TDoorQuestion& Question, const std::string& Parent, const std::string& BaseName,
                  TMadeThen Then) {
    struct TAnswer {
        TMadeFolder Made;
        TShellItem Item;
    };
    auto answer = std::make_shared<TAnswer>();
    return Question.Ask(
        Parent,
        [Parent, BaseName, answer] {
            // The names are tried in one job: a folder that stops answering
            // holds the first, and the user hears of it once.
            answer->Made = MakeFolderHere(Parent, BaseName);
            if (answer->Made.Error == 0) answer->Item = ItemForPath(answer->Made.Path);
        },
        [answer, Parent, BaseName, Then = std::move(Then)](bool Answered) {
            // Without an answer, the error is ETIMEDOUT for Parent joined with BaseName.
            if (!Answered || answer->Made.Error != 0) {
                const EShellFileError error = NewFolderError(
                    Answered ? answer->Made : TMadeFolder{JoinPath(Parent, BaseName), ETIMEDOUT});
                return Then(std::nullopt, &error);
            }
            Then(answer->Item, nullptr);
        });
}

bool AskMoveToTrash(TDoorQuestion& Question, const std::string& Folder, std::vector<TShellItem> Items,
                    TTrashedThen Then) {
    // What the job has done so far, read also when it was given up: under
    // the lock.
    struct TAnswer {
        std::mutex Lock;
        std::vector<TTrashFailure> Failed;
        size_t Tried = 0; // items dealt with, in order
    };
    auto answer = std::make_shared<TAnswer>();
    // The items are shared, read-only, by the job and the answer callback, which indexes them by
    // Tried.
    auto items = std::make_shared<const std::vector<TShellItem>>(std::move(Items));
    const std::string dataHome = TrashDataHome();
    return Question.Ask(
        Folder,
        [items, dataHome, answer] {
            for (const TShellItem& item : *items) {
                bool may = false;
                TTrashResult result;
                result.Ok = true;
                // Each item on the mount its path leads onto: a mount point
                // among them that holds is counted there.
                const bool reached = IsRenamable(item) && TFileDoor::Visit(item.Path, [&] {
                                         may = MayRenameHere(item.Path);
                                         if (may) result = MoveToTrashHere(item.Path, dataHome);
                                     });
                if (!reached && !TFileDoor::Progress()) return; // given up: nobody waits for the rest
                if (!reached && IsRenamable(item)) result = NotAnswering();
                std::lock_guard<std::mutex> lock(answer->Lock);
                if (!result.Ok) answer->Failed.push_back({item, std::move(result)});
                ++answer->Tried;
            }
        },
        [items, answer, Then = std::move(Then)](bool Answered) {
            std::vector<TTrashFailure> failed;
            {
                std::lock_guard<std::mutex> lock(answer->Lock);
                // Copied under the lock, as a job that was given up may still be writing.
                failed = answer->Failed;
                // The item it was held at did not answer.
                if (!Answered && answer->Tried < items->size())
                    failed.push_back({(*items)[answer->Tried], NotAnswering()});
            }
            Then(failed);
        });
}
