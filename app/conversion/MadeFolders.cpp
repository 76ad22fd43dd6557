#include "app/conversion/MadeFolders.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

using TFolderId = std::pair<dev_t, ino_t>;

struct TMade {
    struct TFolder {
        int Making = 0;              // makings under way
        std::vector<TFolderId> Made; // what they made
    };
    std::mutex Lock;
    std::map<std::string, TFolder> Folders;
};

TMade& Made() {
    static TMade made;
    return made;
}

std::optional<TFolderId> FolderId(const std::string& AFolder) {
    struct stat st {};
    if (stat(AFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return TFolderId{st.st_dev, st.st_ino};
}

} // namespace

void FolderMaking(const std::string& AFolder) {
    TMade& made = Made();
    std::lock_guard lock(made.Lock);
    ++made.Folders[AFolder].Making;
}

void FolderMade(const std::string& AFolder, bool AMade) {
    const std::optional<TFolderId> id = AMade ? FolderId(AFolder) : std::nullopt;
    TMade& made = Made();
    std::lock_guard lock(made.Lock);
    TMade::TFolder& folder = made.Folders[AFolder];
    if (folder.Making > 0) --folder.Making;
    if (id) folder.Made.push_back(*id);
    if (folder.Making == 0 && folder.Made.empty()) made.Folders.erase(AFolder);
}

bool FolderMadeHere(const std::string& AFolder) {
    const std::optional<TFolderId> id = FolderId(AFolder);
    TMade& made = Made();
    std::lock_guard lock(made.Lock);
    if (const auto at = made.Folders.find(AFolder); at != made.Folders.end() && at->second.Making > 0)
        return true;
    if (!id) return false;
    for (const auto& [name, folder] : made.Folders)
        if (std::find(folder.Made.begin(), folder.Made.end(), *id) != folder.Made.end()) return true;
    return false;
}
