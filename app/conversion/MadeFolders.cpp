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

// A folder's name as kept here: "/out/" and "/out" are one folder.
std::string Key(std::string AFolder) {
    while (AFolder.size() > 1 && AFolder.back() == '/')
        AFolder.pop_back();
    return AFolder;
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
    ++made.Folders[Key(AFolder)].Making;
}

void FolderMade(const std::string& AFolder, bool AMade) {
    const std::optional<TFolderId> id = AMade ? FolderId(AFolder) : std::nullopt;
    TMade& made = Made();
    std::lock_guard lock(made.Lock);
    TMade::TFolder& folder = made.Folders[Key(AFolder)];
    if (folder.Making > 0) --folder.Making;
    if (id) folder.Made.push_back(*id);
    if (folder.Making == 0 && folder.Made.empty()) made.Folders.erase(Key(AFolder));
}

bool FolderMadeHere(const std::string& AFolder) {
    const std::optional<TFolderId> id = FolderId(AFolder);
    TMade& made = Made();
    std::lock_guard lock(made.Lock);
    const auto at = made.Folders.find(Key(AFolder));
    if (at == made.Folders.end()) return false;
    if (at->second.Making > 0) return true;
    // Asked by its name too: a folder made here and removed since may leave
    // its inode number to any other folder, which this process did not make.
    return id && std::find(at->second.Made.begin(), at->second.Made.end(), *id) != at->second.Made.end();
}
