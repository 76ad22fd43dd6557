/*
 * Holds an output folder open through an O_PATH descriptor and does partial-output work relative
 * to it, so commits and removals reach the folder the run started in even after it was renamed or
 * moved. When a descriptor is held, a partial's path is reduced to its file name inside that
 * folder. When none is held, each call falls back to the path it is given, through AT_FDCWD.
 * Descriptors are close-on-exec, moved rather than copied, and duplicated for other threads.
 * MakeOutputFolder creates a missing folder and reports any cause as text.
 */
#include "app/conversion/TOutputFolderHandle.h"

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/MadeFolders.h"
#include "app/conversion/PartialOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// Removes AName of the folder AFolder (a descriptor or AT_FDCWD) when it is a regular file.
bool RemoveRegularFile(int AFolder, const std::string& AName) {
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW makes a link named AName count as not regular, so this helper never
    // unlinks a link or what it points at.
    if (fstatat(AFolder, AName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    return unlinkat(AFolder, AName.c_str(), 0) == 0;
}

} // namespace

TOutputFolderHandle::TOutputFolderHandle(const std::string& APath)
    : FFd(open(APath.empty() ? "." : APath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

TOutputFolderHandle::~TOutputFolderHandle() {
    Close();
}

TOutputFolderHandle::TOutputFolderHandle(TOutputFolderHandle&& AOther) noexcept
    : FFd(std::exchange(AOther.FFd, -1)) {}

TOutputFolderHandle& TOutputFolderHandle::operator=(TOutputFolderHandle&& AOther) noexcept {
    if (this != &AOther) {
        // The old descriptor is closed before the other one is taken, so none leaks.
        Close();
        FFd = std::exchange(AOther.FFd, -1);
    }
    return *this;
}

TOutputFolderHandle TOutputFolderHandle::Duplicate() const {
    TOutputFolderHandle copy;
    // The duplicate has its own descriptor with close-on-exec; if fcntl fails, it is -1 and simply
    // not held.
    if (FFd >= 0) copy.FFd = fcntl(FFd, F_DUPFD_CLOEXEC, 0);
    return copy;
}

std::string TOutputFolderHandle::CurrentPath() const {
    if (FFd < 0) return {};
    char path[4096];
    // The kernel's link for the descriptor names the folder's present path.
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(FFd)).c_str(), path, sizeof path);
    // A result that fills the whole buffer may be cut short, so it is treated as unknown.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
    const std::string current(path, static_cast<std::size_t>(n));
    // The link of a removed folder ends in " (deleted)", which is reported as empty.
    return current.ends_with(" (deleted)") ? std::string() : current;
}

void TOutputFolderHandle::Close() {
    if (FFd >= 0) close(FFd);
    FFd = -1;
}

std::string TOutputFolderHandle::PathOf(const std::string& APartial) const {
    if (FFd < 0) return APartial;
    // Reaches the file through the descriptor by name alone; for example, FFd 7 and "/old/x.part"
    // give "/proc/self/fd/7/x.part".
    return "/proc/self/fd/" + std::to_string(FFd) + "/" + FileNameOfPath(APartial);
}

bool TOutputFolderHandle::HasPartial(const std::string& APartial) const {
    if (FFd < 0) return faccessat(AT_FDCWD, APartial.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    return faccessat(FFd, FileNameOfPath(APartial).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

bool TOutputFolderHandle::RemovePartial(const std::string& APartial) const {
    // Both places are tried: the held folder first, then the original path.
    bool removed = FFd >= 0 && RemoveRegularFile(FFd, FileNameOfPath(APartial));
    // The path removal is called before "|| removed", so short-circuiting never skips it.
    removed = RemoveRegularFile(AT_FDCWD, APartial) || removed;
    return removed;
}

bool TOutputFolderHandle::Commit(const std::string& APartial, const std::string& AFinal, bool AReplace,
                                 int& AError, const TBeforeCopy& ABeforeCopy) const {
    if (FFd < 0) return CommitPartialOutput(AT_FDCWD, APartial, AFinal, AReplace, AError, ABeforeCopy);
    return CommitPartialOutput(FFd, FileNameOfPath(APartial), AFinal, AReplace, AError, ABeforeCopy);
}

std::string TOutputFolderHandle::KeepVisible(const std::string& APartial, const std::string& AFinal) const {
    if (FFd >= 0) return KeepUnderVisibleName(FFd, FileNameOfPath(APartial), AFinal);
    const std::string name = FileNameOfPath(APartial);
    // Keeps everything before the file name, trailing slash included; for example, "/out/x.part"
    // gives "/out/".
    const std::string folder = APartial.substr(0, APartial.size() - name.size());
    // A handle opened just for this call lets KeepUnderVisibleName always work on a descriptor; if
    // that folder cannot be opened, the result is empty.
    TOutputFolderHandle held(folder);
    return held.Held() ? KeepUnderVisibleName(held.FFd, name, AFinal) : std::string();
}

std::string MakeOutputFolder(const std::string& AFolder) {
    std::error_code error;
    // An empty name or a folder that already exists needs nothing.
    if (AFolder.empty() || std::filesystem::is_directory(AFolder, error)) return {};
    // Made where it was missing: perhaps in place of a mount not there yet.
    FolderMaking(AFolder);
    const bool made = std::filesystem::create_directories(AFolder, error);
    FolderMade(AFolder, made && !error);
    // Checked again, because create_directories reports no error when the path already exists,
    // even when it exists as a file.
    if (!error && std::filesystem::is_directory(AFolder, error)) return {};
    // A file of the folder's name: nothing failed, yet there is no folder.
    if (!error) error = std::make_error_code(std::errc::file_exists);
    return error.message();
}
