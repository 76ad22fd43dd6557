#include "skin/dialogs/shell/TShellFolderLook.h"

#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellViewContext.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A step of a route taken without a look: its mount may not answer.
bool TakenAsItIs(const TShellItem& Folder) {
    return Folder.IsVirtual() || Folder.Volume == vkNetwork || IsSilentMountPoint(Folder.Path);
}

} // namespace

bool TShellFolderLook::Ask(const TShellItem& Item, TThen Then) {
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
    // The deepest step that is there; a step taken as it is needs no look.
    auto found = std::make_shared<size_t>(0);
    return FQuestion.Ask(
        Item.Path,
        [paths, found] {
            for (size_t i = paths.size(); i-- > 0;)
                if (paths[i].empty() || IsSilentMountPoint(paths[i]) || IsExistingDirectory(paths[i])) {
                    *found = i;
                    return;
                }
        },
        [route, found, Then = std::move(Then)](bool Answered) {
            if (Answered) return Then(route[*found], true);
            for (size_t i = route.size(); i-- > 1;)
                if (TakenAsItIs(route[i])) return Then(route[i], false);
            Then(route.front(), false);
        });
}
