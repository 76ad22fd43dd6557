#include "skin/dialogs/shell/ReleaseShellItems.h"

#include "platform/sys/FreeMemory.h"
#include "platform/sys/TFileDoor.h"

#include <memory>
#include <utility>

void ReleaseShellItems(std::vector<TShellItem>& Items) {
    if (Items.size() < LargeShellItems) {
        std::vector<TShellItem>().swap(Items);
        return;
    }
    // Held by the job, which touches no path; a door without a thread for
    // it frees them here as the job goes.
    auto held = std::make_shared<std::vector<TShellItem>>(std::move(Items));
    Items = {};
    TFileDoor::Instance().Start(
        {},
        [held] {
            std::vector<TShellItem>().swap(*held);
            ReleaseFreeMemory();
        },
        nullptr);
}
