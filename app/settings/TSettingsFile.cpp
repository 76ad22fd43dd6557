#include "app/settings/TSettingsFile.h"

#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/sys/TFileDoor.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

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

// Why a file cannot be made or replaced in fileName's folder (the errno
// value, EACCES or EROFS); 0 when it can. A missing folder gives ENOENT where
// it could be made (a link's target in a folder not there yet): no write
// makes it, so none could be saved; else the reason its nearest existing
// parent gives.
int FolderWriteError(const std::string& fileName) {
    std::string folder = FolderOf(fileName);
    for (bool missing = false;; missing = true) {
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return missing ? ENOENT : 0;
        if (errno != ENOENT || folder == "/" || folder.empty()) return errno;
        auto up = folder.rfind('/');
        folder = up == std::string::npos ? "." : up == 0 ? "/" : folder.substr(0, up);
    }
}

constexpr std::string_view TemporaryInfix = ".tmp-";
constexpr std::string_view TokenLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr size_t TokenLength = 12;
constexpr size_t CheckLength = 8;

// The check a temporary name carries after its token: a user's backup name
// carries it only by a chance of one in 36^8.
std::string TokenCheck(std::string_view token) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : std::string_view("duvavudezaruvove settings write "))
        hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    for (char c : token)
        hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    std::string check(CheckLength, '0');
    for (char& c : check) {
        c = TokenLetters[hash % TokenLetters.size()];
        hash /= TokenLetters.size();
    }
    return check;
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
        if (!TSettingsFile::IsTemporaryName(entry->d_name, file)) continue;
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

// What an access found, under the folder's lock, which it holds until the
// write (or the end of the access) lets it go.
struct TOpened {
    std::shared_ptr<TFolderLock> Lock;
    std::string Target; // the file a write replaces
    TReadResult Read = TReadResult::Read;
    std::string Text;
    int CannotWrite = 0;  // why it cannot be written (an errno value), 0 when it can
    std::string SetAside; // where an unreadable file was kept, or empty
};

// The reading half of an access, on a door thread: everything it uses is its own.
TOpened OpenSettings(const std::string& fileName, bool tidy) {
    TOpened o;
    // A link is written through to its file, beside that file; the lock is
    // that folder's, which every writer of the file shares, whatever link it
    // came through.
    o.Target = FinalTarget(fileName);
    o.Lock = std::make_shared<TFolderLock>(o.Target);
    if (tidy) {
        // Under the lock, so no write of another object is under way.
        RemoveLeftoverTemporaries(o.Target);
        if (o.Target != fileName) RemoveLeftoverTemporaries(fileName);
    }
    o.Read = ReadSettingsText(fileName, o.Text);
    const bool existed = o.Read != TReadResult::Missing;
    o.CannotWrite = existed && IsReadOnly(o.Target) ? errno : 0;
    // Nor is a file made or replaced in a folder this user may not write (a
    // read-only program folder and home), or one that is not there.
    if (!o.CannotWrite) o.CannotWrite = FolderWriteError(o.Target);
    if (o.Read == TReadResult::Broken && !o.CannotWrite) {
        // The file itself goes aside, beside itself, before anything is
        // written: behind a link that is the link's target (the link stays
        // and names the defaults written next). A link to what is no file (a
        // folder, a device, a FIFO) goes aside itself: what it names is not
        // the settings file's to move.
        struct stat st;
        const bool file = ::lstat(o.Target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        const std::string& unreadable = file ? o.Target : fileName;
        std::optional<std::string> aside = SetAside(unreadable);
        if (!aside) {
            throw EWriteError("Cannot keep the unreadable settings file \"" + unreadable +
                              "\" aside; it was left as it is.");
        }
        if (!file) o.Target = fileName;
        o.SetAside = *aside;
    }
    return o;
}

// Lets the folder's lock go on a door thread: closing a folder of a mount
// that stopped answering may wait.
void Release(std::shared_ptr<TFolderLock> lock, const std::string& target) {
    if (!lock) return;
    TFileDoor::Instance().Start(
        target, [lock = std::move(lock)]() mutable { lock.reset(); }, [](bool) {});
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

std::string TSettingsFile::TemporaryNameFor(const std::string& fileName) {
    std::random_device random;
    std::string token(TokenLength, '0');
    for (char& c : token)
        c = TokenLetters[random() % TokenLetters.size()];
    return fileName + std::string(TemporaryInfix) + token + "-" + TokenCheck(token);
}

bool TSettingsFile::IsTemporaryName(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + TemporaryInfix.size() + TokenLength + 1 + CheckLength ||
        !name.starts_with(file) || name.substr(file.size(), TemporaryInfix.size()) != TemporaryInfix)
        return false;
    const std::string_view token = name.substr(file.size() + TemporaryInfix.size(), TokenLength);
    const std::string_view rest = name.substr(name.size() - CheckLength - 1);
    for (char c : token)
        if (TokenLetters.find(c) == std::string_view::npos) return false;
    return rest[0] == '-' && rest.substr(1) == TokenCheck(token);
}

void TSettingsFile::Update(const TChange& change) {
    FSetAsideName.clear();
    FKeptUnsaved = false;
    FLeftUnreadable = false;
    TMemIniFile ini("");
    if (FSessionText) {
        // Kept here for the run: the file is not touched again.
        ini.SetText(*FSessionText);
        if (change(ini, true)) {
            FSessionText = ini.Text();
            FKeptUnsaved = true;
        }
        return;
    }

    const bool tidy = !FTidied;
    FTidied = true;
    std::optional<TOpened> opened = TFileDoor::Instance().Run<TOpened>(
        FFileName, [fileName = FFileName, tidy] { return OpenSettings(fileName, tidy); });
    if (!opened) {
        // Left as it is; what was last seen of it holds here, changed, for
        // the run, and the caller hears at once that it is not saved.
        FNotAnswering = true;
        ini.SetText(FKnownText.value_or(FDefaults));
        change(ini, true);
        FSessionText = ini.Text();
        FKeptUnsaved = true;
        return;
    }
    const bool existed = opened->Read != TReadResult::Missing;
    const bool readOnly = opened->CannotWrite != 0;
    if (readOnly) FUnsavedError = opened->CannotWrite;
    FSetAsideName = opened->SetAside;
    bool dirty = false;
    if (opened->Read == TReadResult::Broken) {
        // Set aside, or, not this user's to move, left as it is.
        ini.SetText(FDefaults);
        FLeftUnreadable = readOnly;
        dirty = true;
    } else {
        ini.SetText(opened->Text);
    }
    if (change(ini, existed)) dirty = true;
    if (!dirty || readOnly) {
        Release(std::move(opened->Lock), opened->Target);
        if (!dirty) {
            FKnownText = ini.Text();
            return;
        }
        FSessionText = ini.Text();
        FKeptUnsaved = true;
        return;
    }
    const std::string text = ini.Text();
    const std::optional<bool> written = TFileDoor::Instance().Run<bool>(
        opened->Target,
        [lock = std::move(opened->Lock), target = opened->Target, text, hook = FBeforeReplace] {
            WriteFileAtomicVia(target, TemporaryNameFor(target), text, hook);
            return true;
        });
    if (!written) {
        // Given up, not undone: should the mount answer, the file is
        // replaced whole by this content, which holds here meanwhile.
        FNotAnswering = true;
        FSessionText = text;
        FKeptUnsaved = true;
        return;
    }
    FKnownText = text;
}

bool TSettingsFile::CreateWith(std::string_view text) {
    const std::optional<bool> created =
        TFileDoor::Instance().Run<bool>(FFileName, [fileName = FFileName, content = std::string(text)] {
            const std::string target = FinalTarget(fileName);
            TFolderLock lock(target);
            struct stat st;
            if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) return false;
            WriteFileAtomicVia(target, TemporaryNameFor(target), content);
            return true;
        });
    if (!created) {
        FNotAnswering = true;
        return false;
    }
    return *created;
}
