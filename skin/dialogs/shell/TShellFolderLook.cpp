/*
 * Decides where a shell view lands for a folder, a typed path or a view root, running one
 * TDoorQuestion job only when the namespace alone cannot tell. Each Ask cancels the question
 * before it and answers at once for places, network volumes and silent mounts. Otherwise the job
 * and the GUI-thread callback share their result through a shared_ptr. The free functions split an
 * answer that came in time from a late one, and put back a root refused late.
 */
#include "skin/dialogs/shell/TShellFolderLook.h"

#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellViewContext.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A step of a route taken without a look: its mount may not answer.
bool TakenAsItIs(const TShellItem& Folder) {
    // Virtual items, network volumes and mounts known to be silent are never touched on disk, so
    // no look can hang on them.
    return Folder.IsVirtual() || Folder.Volume == vkNetwork || IsSilentMountPoint(Folder.Path);
}

// A path the text alone resolves: no ".." step, whose place depends on
// where the links before it lead.
bool ResolvePathByText(std::string_view Path) {
    // Only a whole ".." segment fails: "/a/../b" gives false, while "/a/..b" and "/a/b/" give
    // true.
    for (size_t at = 0; at < Path.size();) {
        size_t end = Path.find('/', at);
        if (end == std::string_view::npos) end = Path.size();
        if (Path.substr(at, end - at) == "..") return false;
        at = end + 1;
    }
    return true;
}

} // namespace

bool TShellFolderLook::Ask(const TShellItem& Item, TThen Then) {
    // Drops any question still open, so an older Then does not run after this one.
    FQuestion.Cancel();
    if (TakenAsItIs(Item)) {
        Then(Item, true);
        return true;
    }
    // The route is the namespace's own (GUI thread); the job gets its paths.
    const std::vector<TShellItem> route = ShellNamespace().Route(Item);
    std::vector<std::string> paths;
    for (const TShellItem& step : route)
        paths.push_back(TakenAsItIs(step) ? std::string() : step.Path);
    // The deepest step that is there; a step taken as it is needs no look,
    // and one whose mount does not answer is not known to be gone.
    auto found = std::make_shared<size_t>(0);
    return FQuestion.Ask(
        Item.Path,
        [paths, found] {
            // Walks from the deepest step up, and a step of unknown kind counts as there. For the
            // route /, /home, /home/a, /home/a/b with b gone, found becomes 2.
            for (size_t i = paths.size(); i-- > 0;)
                if (paths[i].empty() || IsDirectoryIfKnown(paths[i]).value_or(true)) {
                    *found = i;
                    return;
                }
        },
        [route, found, Then = std::move(Then)](bool Answered) {
            if (Answered) return Then(route[*found], true);
            // With no answer, the deepest step after the first that needs no look is taken, else
            // the first step, with Answered false either way.
            for (size_t i = route.size(); i-- > 1;)
                if (TakenAsItIs(route[i])) return Then(route[i], false);
            Then(route.front(), false);
        });
}

bool TShellFolderLook::AskPath(const std::string& Text, TThenPath Then) {
    FQuestion.Cancel();
    const TShellNamespace& space = ShellNamespace();
    std::string typed;
    // "~" and "~/x" are read against the namespace's home, so "~/docs" becomes Home + "/docs".
    // "~user" falls to the relative branch.
    if (Text == "~" || Text.starts_with("~/"))
        typed = space.Environment().Home + Text.substr(1);
    else if (Text.starts_with('/'))
        typed = Text;
    else {
        // A name the namespace gives, or nothing it can show.
        Then(ShellItemOfPath(Text));
        return true;
    }
    // Without "..", the text alone says which folder it is: a place or a
    // volume taken as it is needs no look.
    const std::string plain = NormalizePath(typed);
    if (ResolvePathByText(typed)) {
        if (const TShellItem item = space.FolderFor(plain); TakenAsItIs(item)) {
            Then(item);
            return true;
        }
    }
    struct TAnswer {
        std::string Path;
        bool Folder = false;
    };
    auto answer = std::make_shared<TAnswer>();
    return FQuestion.Ask(
        plain,
        [typed, answer] {
            answer->Path = ResolvePath(typed);
            // Where the file system does not answer, a folder not known yet.
            answer->Folder = IsDirectoryIfKnown(answer->Path).value_or(true);
        },
        [answer, plain, Then = std::move(Then)](bool Answered) {
            // With no answer, the normalized text stands as a folder. With an answer, the resolved
            // path does, unless it is known not to be a folder, which gives nullopt.
            const std::string path = Answered ? answer->Path : plain;
            if (!Answered || answer->Folder) return Then(ShellNamespace().FolderFor(path));
            Then(std::nullopt);
        });
}

bool TShellFolderLook::AskRoot(const std::string& Root, TThenPath Then) {
    FQuestion.Cancel();
    const TShellNamespace& space = ShellNamespace();
    const TShellNamespace::TRootName name = space.NameRoot(Root);
    // An empty Look means the namespace settled the root by itself; Known carries that result,
    // with no job.
    if (name.Look.empty()) {
        Then(name.Known);
        return true;
    }
    if (const TShellItem item = space.FolderFor(name.Look); TakenAsItIs(item)) {
        Then(item);
        return true;
    }
    struct TAnswer {
        bool Silent = false;
        std::optional<TShellItem> Folder;
    };
    auto answer = std::make_shared<TAnswer>();
    const std::string path = name.Look;
    return FQuestion.Ask(
        path,
        [path, answer] {
            const std::optional<bool> folder = IsDirectoryIfKnown(path);
            // Silent is set when the file system gave no answer. Folder is set only for a known
            // directory, so a file or a missing path gives nullopt.
            answer->Silent = !folder;
            if (folder.value_or(false)) answer->Folder = ItemForPath(path);
        },
        [path, answer, Then = std::move(Then)](bool Answered) {
            const TShellNamespace& space = ShellNamespace();
            if (Answered && answer->Folder) return Then(space.PlaceFor(path).value_or(*answer->Folder));
            // Where the file system does not answer, a folder not known yet.
            if (!Answered || answer->Silent) return Then(space.FolderFor(path));
            Then(std::nullopt);
        });
}

bool AnswerWithinSlice(const std::function<bool(TShellFolderLook::TThenPath)>& Ask,
                       std::optional<TShellItem>& Answer, TShellFolderLook::TThenPath Late) {
    // Both live in shared_ptrs because the callback may run after this function returns; late
    // tells the callback which way to deliver.
    auto answer = std::make_shared<std::optional<TShellItem>>();
    auto late = std::make_shared<bool>(false);
    const bool answered =
        Ask([answer, late, Late = std::move(Late)](const std::optional<TShellItem>& Folder) {
            if (*late) return Late(Folder);
            *answer = Folder;
        });
    // A true return means Then has already run and filled answer. False flips late, so the coming
    // answer goes to Late instead.
    if (answered)
        Answer = std::move(*answer);
    else
        *late = true;
    return answered;
}

EInvalidPath NoFolderError(const std::string& Value) {
    return EInvalidPath("Error setting path: \"" + Value + "\"");
}

std::optional<TShellItem> LookAtRoot(TShellFolderLook& Look, const std::string& Root,
                                     std::function<void(const TShellItem& Taken)> Refused) {
    const TShellItem taken = ShellNamespace().RootAsNamed(Root);
    std::optional<TShellItem> folder;
    const bool answered = AnswerWithinSlice(
        [&](TShellFolderLook::TThenPath Then) { return Look.AskRoot(Root, std::move(Then)); }, folder,
        [Refused = std::move(Refused), taken](const std::optional<TShellItem>& Folder) {
            if (!Folder) Refused(taken);
        });
    // Past the slice, the root as named stands meanwhile.
    return answered ? folder : taken;
}

std::optional<TShellItem> LookAtViewRoot(TShellFolderLook& Look, const std::string& Asked,
                                         const std::string& Before, const std::optional<TShellItem>& Shown,
                                         std::function<void(const TShellRootRefusal& Refusal)> Refused) {
    return LookAtRoot(Look, Asked,
                      [Asked, Before, Shown, Refused = std::move(Refused)](const TShellItem& Taken) {
                          Refused({Asked, Before, Shown, Taken});
                      });
}

bool TakeBackRoot(const TShellRootRefusal& Refusal, std::string& Root, std::optional<TShellItem>& Folder) {
    // Restores only while the view still holds the asked root and the folder taken for it; any
    // change since means the user moved on.
    if (!SameShellRoot(Root, Refusal.Asked) || !Folder || !(*Folder == Refusal.Taken)) return false;
    Root = Refusal.Before;
    Folder = Refusal.Shown ? *Refusal.Shown : ShellNamespace().RootAsNamed(Refusal.Before);
    return true;
}

bool AskPathWithinSlice(TShellFolderLook& Look, const std::string& Value, std::optional<TShellItem>& Answer,
                        TShellFolderLook::TThenPath Late) {
    return AnswerWithinSlice(
        [&](TShellFolderLook::TThenPath Then) { return Look.AskPath(Value, std::move(Then)); }, Answer,
        std::move(Late));
}
