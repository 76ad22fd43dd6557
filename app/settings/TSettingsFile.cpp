#include "app/settings/TSettingsFile.h"

#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder a file name lies in.
std::string FolderOf(const std::string& fileName) {
    auto slash = fileName.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : fileName.substr(0, slash);
}

// The advisory lock of a folder, held for one access.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& fileName) {
        FHandle = ::open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Without a lock (a folder that cannot be opened, a file system without
        // locks) every write is still atomic; only concurrent keys may be lost.
        if (FHandle >= 0)
            while (::flock(FHandle, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~TFolderLock() {
        if (FHandle >= 0) ::close(FHandle);
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int FHandle = -1;
};

// Text that an ini reader can make sense of: blank or holding at least one
// section.
bool IsSettingsText(std::string_view text) {
    bool blank = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        size_t first = line.find_first_not_of(" \t\f\v");
        if (first != std::string_view::npos) {
            if (line.substr(first, 3) == "\xEF\xBB\xBF") first = line.find_first_not_of(" \t\f\v", first + 3);
            if (first != std::string_view::npos) {
                if (line[first] == '[') return true;
                blank = false;
            }
        }
        start = end + 1;
    }
    return blank;
}

enum class TReadResult { Missing, Read, Broken };

// Reads at most MaxFileSize bytes of the file into text.
TReadResult ReadSettingsText(const std::string& fileName, std::string& text) {
    // Not blocking: a FIFO at the name would wait for a writer for good.
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? TReadResult::Missing : TReadResult::Broken;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= TSettingsFile::MaxFileSize;
    if (ok) {
        text.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        // A file that grew meanwhile is not one this program wrote.
        char extra;
        ok = done == text.size() && ::read(fd, &extra, 1) == 0;
    }
    ::close(fd);
    if (!ok) return TReadResult::Broken;
    std::string kept = WithoutNulLines(text);
    // A file whose every line holds one (another encoding) is no settings file.
    const bool lostAll =
        kept.size() < text.size() && kept.find_first_not_of(" \t\f\v\r\n") == std::string::npos;
    if (lostAll || !IsSettingsText(kept)) return TReadResult::Broken;
    text = std::move(kept);
    return TReadResult::Read;
}

// A file this user may read but not write (its mode, a read-only file
// system): it is left exactly as it is.
bool IsReadOnly(const std::string& fileName) {
    return ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

// Why a file cannot be made or replaced in fileName's folder, or the folder
// made where it is missing (the errno value, EACCES or EROFS); 0 when it can.
int FolderWriteError(const std::string& fileName) {
    std::string folder = FolderOf(fileName);
    // A missing folder would be made where its nearest existing parent is.
    for (;;) {
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return 0;
        if (errno != ENOENT || folder == "/" || folder.empty()) return errno;
        auto up = folder.rfind('/');
        folder = up == std::string::npos ? "." : up == 0 ? "/" : folder.substr(0, up);
    }
}

// Whether name is what WriteFileAtomic's temporary file of fileName is
// called: "<file>.tmp-" and the six letters or digits mkstemp puts in.
bool IsTemporaryName(std::string_view name, std::string_view file) {
    constexpr std::string_view Infix = ".tmp-";
    if (name.size() != file.size() + Infix.size() + 6 || name.substr(0, file.size()) != file ||
        name.substr(file.size(), Infix.size()) != Infix)
        return false;
    for (char c : name.substr(file.size() + Infix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Removes the temporary files a write of fileName left when it was cut
// short (the program ended between making and renaming one). Only what such
// a write makes goes: a regular file of this user with one name, no link or
// folder, no larger than a settings file.
void RemoveLeftoverTemporaries(const std::string& fileName) {
    const std::string folder = FolderOf(fileName);
    const auto slash = fileName.rfind('/');
    const std::string file = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, file)) continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && st.st_nlink == 1 && st.st_size <= TSettingsFile::MaxFileSize)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// The file a settings file that is a symbolic link stands for, followed to
// its end (a relative link from its own folder); the name itself otherwise.
// A link loop or a chain too long to follow gives the name itself, whose
// write then reports it.
std::string FinalTarget(const std::string& fileName) {
    std::string name = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        std::string target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
        if (n < 0 || size_t(n) >= target.size()) return fileName;
        target.resize(size_t(n));
        if (target.empty()) return fileName;
        if (target[0] != '/') {
            auto slash = name.rfind('/');
            if (slash != std::string::npos) target = name.substr(0, slash + 1) + target;
        }
        name = std::move(target);
    }
    return fileName;
}

std::optional<std::string> SetAside(const std::string& fileName) {
    for (int n = 1;; ++n) {
        std::string name = fileName + ".broken-" + std::to_string(n);
        struct stat st;
        if (::lstat(name.c_str(), &st) == 0) continue;
        if (::rename(fileName.c_str(), name.c_str()) != 0) return std::nullopt;
        return name;
    }
}

} // namespace

std::string WithoutNulLines(std::string_view text) {
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        if (text.substr(start, end - start).find('\0') == std::string_view::npos)
            kept += text.substr(start, next - start);
        start = next;
    }
    return kept;
}

TSettingsFile::TSettingsFile(std::string fileName, std::string defaults)
    : FFileName(std::move(fileName)), FDefaults(std::move(defaults)) {}

void TSettingsFile::Update(const TChange& change) {
    FSetAsideName.clear();
    FKeptUnsaved = false;
    FLeftUnreadable = false;
    // A link is written through to its file, beside that file; the lock is
    // that folder's, which every writer of the file shares, whatever link it
    // came through.
    std::string target = FinalTarget(FFileName);
    TFolderLock lock(target);
    if (!FTidied) {
        // Under the lock, so no write of another object is under way.
        FTidied = true;
        RemoveLeftoverTemporaries(target);
        if (target != FFileName) RemoveLeftoverTemporaries(FFileName);
    }

    std::string text;
    TReadResult read = TReadResult::Read;
    if (FSessionText)
        text = *FSessionText;
    else
        read = ReadSettingsText(FFileName, text);
    bool existed = read != TReadResult::Missing;
    int cannotWrite = existed && IsReadOnly(target) ? errno : 0;
    // Nor is a file made or replaced in a folder this user may not write (a
    // read-only program folder and home).
    if (!cannotWrite && !FSessionText) cannotWrite = FolderWriteError(target);
    const bool readOnly = FSessionText || cannotWrite != 0;
    if (cannotWrite) FUnsavedError = cannotWrite;
    bool dirty = false;
    TMemIniFile ini("");
    if (read == TReadResult::Broken && readOnly) {
        ini.SetText(FDefaults); // the file is not this user's to move
        FLeftUnreadable = true;
        dirty = true;
    } else if (read == TReadResult::Broken) {
        // The file itself goes aside, beside itself, before anything is
        // written: behind a link that is the link's target (the link stays
        // and names the defaults written next). A link to what is no file (a
        // folder, a device, a FIFO) goes aside itself: what it names is not
        // the settings file's to move.
        struct stat st;
        const bool file = ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        const std::string& unreadable = file ? target : FFileName;
        std::optional<std::string> aside = SetAside(unreadable);
        if (!aside) {
            throw EWriteError("Cannot keep the unreadable settings file \"" + unreadable +
                              "\" aside; it was left as it is.");
        }
        if (!file) target = FFileName;
        FSetAsideName = *aside;
        ini.SetText(FDefaults);
        dirty = true;
    } else {
        ini.SetText(text);
    }
    if (change(ini, existed)) dirty = true;
    if (!dirty) return;
    if (readOnly) {
        FSessionText = ini.Text();
        FKeptUnsaved = true;
        return;
    }
    WriteFileAtomic(target, ini.Text(), FBeforeReplace);
}

bool TSettingsFile::CreateWith(std::string_view text) {
    const std::string target = FinalTarget(FFileName);
    TFolderLock lock(target);
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) return false;
    WriteFileAtomic(target, text);
    return true;
}
