#include "app/settings/SettingsFileAccess.h"

#include "app/settings/TSettingsFile.h"

#include "platform/base/Exception.h"
#include "platform/base/IniFile.h"
#include "platform/base/Utf8.h"
#include "platform/sys/MountEntries.h"
#include "platform/sys/RegularFile.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

std::string SettingsFolderOf(const std::string& fileName) {
    auto slash = fileName.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : fileName.substr(0, slash);
}

TFolderLock::TFolderLock(const std::string& fileName) {
    FHandle = ::open(SettingsFolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    TFileDoor::Progress();
}

TFolderLock::~TFolderLock() {
    if (FHandle >= 0) ::close(FHandle);
}

bool TFolderLock::Take(const std::function<bool()>& keepWaiting) {
    // How long a wait goes before it asks keepWaiting again.
    constexpr int LockSliceMs = 250;
    if (FHandle < 0) return true;
    for (;;) {
        switch (LockWithoutBlocking(FHandle, keepWaiting ? LockSliceMs : 0)) {
        case TLockAnswer::Locked:
            FHeld = true;
            return true;
        case TLockAnswer::Failed:
            return true;
        case TLockAnswer::Busy:
            if (!keepWaiting || !TFileDoor::Progress() || !keepWaiting()) return false;
            break;
        }
    }
}

void TFolderLock::Release() {
    if (FHeld) ::flock(FHandle, LOCK_UN);
    FHeld = false;
}

namespace {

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

// One try's outcome: Replaced, a share dropped the file this read had looked
// up or opened (ENOENT, ESTALE) as another took its name.
enum class TTry { Missing, Read, Broken, Replaced, Failed };

constexpr unsigned Identity = STATX_INO | STATX_SIZE | STATX_MTIME;

// x as a stat, with its times where it holds them (else zero).
void FromStatx(const struct statx& x, struct stat& st) {
    st = {};
    st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    st.st_mode = x.stx_mode;
    st.st_uid = x.stx_uid;
    st.st_ino = x.stx_ino;
    st.st_size = off_t(x.stx_size);
    if (x.stx_mask & STATX_MTIME) st.st_mtim = {x.stx_mtime.tv_sec, long(x.stx_mtime.tv_nsec)};
    if (x.stx_mask & STATX_CTIME) st.st_ctim = {x.stx_ctime.tv_sec, long(x.stx_ctime.tv_nsec)};
}

// What the open file is, as its open learnt it: the name's look (or the
// open itself) brought it, so asking costs the share no call. Its size is
// only a hint to the read, which reads to the end whatever it is. identity
// says whether it holds the times the file is known by.
bool LookAt(int fd, struct stat& st, bool& identity) {
    struct statx x {};
    identity = false;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC,
                STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME,
                &x) != 0)
        return ::fstat(fd, &st) == 0;
    FromStatx(x, st);
    identity = (x.stx_mask & (Identity | STATX_CTIME)) == (Identity | STATX_CTIME);
    return true;
}

// Reads at most MaxFileSize bytes of the file into text, once. landed, when
// not -1, is the file as the door's walk found it (opened without looking
// its name up again). A failure other than a replaced file is Failed, with
// error and message set: the file itself may be sound.
TTry ReadOnce(const std::string& fileName, int landed, std::string& text, struct stat& st, bool& identity,
              int& error, std::string& message) {
    // Not blocking: a FIFO at the name would wait for a writer for good, and
    // a file another program holds a lease on answers at once.
    constexpr int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = -1;
    if (landed >= 0) fd = ::open(("/proc/self/fd/" + std::to_string(landed)).c_str(), Flags);
    if (fd < 0) fd = ::open(fileName.c_str(), Flags);
    TFileDoor::Progress();
    auto failed = [&](int code, const char* what) {
        if (code == ENOENT || code == ESTALE) return TTry::Replaced;
        error = code;
        message = std::string(what) + " the settings file \"" + fileName + "\". " + std::strerror(code);
        return TTry::Failed;
    };
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ESTALE) return TTry::Missing;
        // What is no file at all (a socket) cannot be opened either: it goes
        // aside as a FIFO or a folder does. Anything else was not read.
        struct stat there;
        if (::stat(fileName.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) return TTry::Broken;
        return failed(code, "Cannot open");
    }
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    if (!LookAt(fd, st, identity)) return failed(errno, "Cannot look at");
    if (!S_ISREG(st.st_mode)) return TTry::Broken;
    // One read usually: a regular file's short read is its end.
    size_t asked = size_t(std::clamp<off_t>(st.st_size, 0, TSettingsFile::MaxFileSize)) + 1;
    text.resize(asked);
    size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        TFileDoor::Progress();
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errno, "Cannot read");
        const bool end = n == 0 || size_t(n) < text.size() - done;
        done += size_t(n);
        if (done > size_t(TSettingsFile::MaxFileSize)) {
            text.clear();
            return TTry::Broken;
        }
        if (end) break;
        text.resize(std::min(text.size() * 2, size_t(TSettingsFile::MaxFileSize) + 1));
    }
    text.resize(done);
    // Grown or shrunk in place while read: not the file its look saw.
    if (st.st_size != off_t(done)) identity = false;
    st.st_size = off_t(done);
    if (!HoldsSettingsText(text) || !IsSettingsText(text)) return TTry::Broken;
    return TTry::Read;
}

// The file as it is now: a file replaced while it was read is read again,
// so that no other writer's atomic replace reads as a missing or broken
// file. A name not found is looked up once more for the same reason (a
// share may drop what a lookup found before the open reaches it). A file
// that could not be opened or read (a share reconnecting, another
// program's lease) is tried again a few times before it counts as not read.
TReadResult ReadSettingsText(const std::string& fileName, TOpened& o, bool landed) {
    constexpr int Replacements = 4;
    // The pauses before the tries again of a file not read: a lease's holder
    // lets go when told, a share reconnects within seconds.
    constexpr int PausesMs[] = {100, 300, 600, 1200, 2000};
    int replaced = 0;
    size_t paused = 0;
    int fd = landed ? TFileDoor::Landed(fileName) : -1;
    o.Known.reset();
    for (;;) {
        o.Text.clear();
        bool identity = false;
        const TTry read =
            ReadOnce(fileName, std::exchange(fd, -1), o.Text, o.Stat, identity, o.ReadError, o.ReadMessage);
        switch (read) {
        case TTry::Read:
            if (identity)
                o.Known = TKnownFile{o.Stat.st_dev,  o.Stat.st_ino,  o.Stat.st_size,
                                     o.Stat.st_mtim, o.Stat.st_ctim, o.Text};
            return TReadResult::Read;
        case TTry::Broken:
            return TReadResult::Broken;
        case TTry::Missing:
            if (replaced >= 1) return TReadResult::Missing;
            [[fallthrough]];
        case TTry::Replaced:
            if (++replaced == Replacements)
                throw EReadError("Cannot read the settings file \"" + fileName +
                                 "\": it was replaced again each time it was read.");
            continue;
        case TTry::Failed:
            if (paused == std::size(PausesMs)) return TReadResult::NotRead;
            {
                // A wait on no call: the door judges nothing by it.
                TFileDoor::TNotARequest pause;
                std::this_thread::sleep_for(std::chrono::milliseconds(PausesMs[paused++]));
            }
            if (!TFileDoor::Progress()) return TReadResult::NotRead; // given up meanwhile
            continue;
        }
    }
}

// A file this user may read but not write (its mode, a read-only file
// system): it is left exactly as it is. The user's own file that its mode,
// as st read it, lets its owner write is asked nothing more (a read-only
// file system is then found by the write's create).
bool IsReadOnly(const std::string& fileName, const struct stat* st) {
    if (st && st->st_uid == ::geteuid() && (st->st_mode & S_IWUSR)) return false;
    return ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

// Why a file cannot be made or replaced in fileName's folder (the errno
// value, EACCES or EROFS); 0 when it can. A missing folder gives ENOENT where
// it could be made (a link's target in a folder not there yet): no write
// makes it, so none could be saved; else the reason its nearest existing
// parent gives.
int FolderWriteError(const std::string& fileName) {
    std::string folder = SettingsFolderOf(fileName);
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
// folder, no larger than a settings file. folderFd, when given, is the
// folder open already: listed through a copy of its descriptor, it costs no
// call to open it again.
void RemoveLeftoverTemporaries(const std::string& fileName, int folderFd = -1) {
    const auto slash = fileName.rfind('/');
    const std::string file = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    DIR* dir = nullptr;
    if (folderFd >= 0) {
        const int copy = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0 && !(dir = ::fdopendir(copy))) ::close(copy);
    } else {
        dir = ::opendir(SettingsFolderOf(fileName).c_str());
    }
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
// write then reports it. Where the door's walk for this job landed on a
// file, a name that is where it landed is known to be no link: it is not
// asked again.
std::string FinalTarget(const std::string& fileName) {
    const std::string landed = TFileDoor::Landed(fileName) >= 0 ? TFileDoor::Here() : std::string();
    std::string name = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        if (name == landed) return name;
        // One call a hop: no link (EINVAL) or nothing there ends the way.
        std::string target(size_t(PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
        TFileDoor::Progress();
        if (n < 0) return name;
        if (size_t(n) >= target.size()) return fileName;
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

// Whether, and why not, the file read (existed) can be written, asked only
// where the answer matters before anything is done: for a file to set aside.
void AskWhetherWritable(const std::string& fileName, TOpened& o) {
    const bool existed = o.Read != TReadResult::Missing;
    const bool read = o.Read == TReadResult::Read;
    o.CannotWrite = existed && IsReadOnly(o.Target, read ? &o.Stat : nullptr) ? errno : 0;
    if (o.CannotWrite) o.Place = o.Target;
    // Nor is a file made or replaced in a folder this user may not write (a
    // read-only program folder and home), or one that is not there.
    if (!o.CannotWrite) {
        o.CannotWrite = FolderWriteError(o.Target);
        if (o.CannotWrite) o.Place = SettingsFolderOf(o.Target);
    }
    (void)fileName;
}

// A file that cannot be parsed goes aside, beside itself, before anything
// is written, where this user may write (else it is left as it is).
void SetBrokenAside(const std::string& fileName, TOpened& o) {
    AskWhetherWritable(fileName, o);
    if (o.CannotWrite) return;
    // Behind a link that is the link's target (the link stays and names the
    // defaults written next). A link to what is no file (a folder, a device,
    // a FIFO) goes aside itself: what it names is not the settings file's to
    // move.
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

// The file mode creation mask, read without changing it (umask would, for
// an instant, for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

[[noreturn]] void ThrowWrite(const std::string& fileName, int code) {
    throw EWriteError("Cannot write file \"" + fileName + "\". " + std::strerror(code));
}

// The type of the file system fd is on, from the kernel's tables (asking
// the file system itself would cost a share a call); empty when unknown.
std::string FsTypeOf(int fd) {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    std::string line, mountId;
    while (std::getline(info, line))
        if (line.rfind("mnt_id:", 0) == 0) mountId = line.substr(line.find_first_not_of(" \t", 7));
    if (mountId.empty()) return {};
    std::ifstream mounts("/proc/self/mountinfo");
    while (std::getline(mounts, line)) {
        if (line.compare(0, mountId.size() + 1, mountId + " ") != 0) continue;
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos) return {};
        const size_t start = dash + 3;
        return line.substr(start, line.find(' ', start) - start);
    }
    return {};
}

// What the name target is now, by one look at it in the folder open as
// folderFd, with the times that tell one file of it from another: false
// where the look fails, finds what is no file or leaves a time out. A file
// system served through FUSE revalidates the name as an open would (its
// look brings the attributes); any other is asked afresh, so that a network
// file system's cache of the name or its attributes never hides another
// host's replace.
bool LookAtName(int folderFd, const std::string& target, struct stat& st) {
    if (folderFd < 0) return false;
    const std::string fsType = FsTypeOf(folderFd);
    const bool fuse = fsType == "fuse" || fsType.starts_with("fuse.");
    const std::string name = target.substr(target.rfind('/') + 1);
    struct statx x {};
    const int rc = ::statx(folderFd, name.c_str(),
                           AT_SYMLINK_NOFOLLOW | (fuse ? AT_STATX_DONT_SYNC : AT_STATX_FORCE_SYNC),
                           STATX_TYPE | STATX_MODE | STATX_UID | Identity | STATX_CTIME, &x);
    TFileDoor::Progress();
    constexpr unsigned Needed = STATX_TYPE | Identity | STATX_CTIME;
    if (rc != 0 || (x.stx_mask & Needed) != Needed || !S_ISREG(x.stx_mode)) return false;
    FromStatx(x, st);
    return true;
}

// Writes data as fileName through a temporary file of its own made anew
// beside it, flushed to the disk before it replaces the file, so that a cut
// write leaves the old file or the whole new one. The temporary file is made
// with the permissions the file ends with (existing's, or the usual ones for
// a new file), so they need no call of their own. A folder that does not
// take the temporary file because this user may not write there is told by
// cannotWrite (its errno value); nothing is made then.
void ReplaceSettingsFile(const std::string& fileName, std::string_view data, std::optional<mode_t> existing,
                         const std::function<void(const std::string&)>& beforeReplace, int& cannotWrite,
                         std::optional<TKnownFile>* known = nullptr, int folderFd = -1) {
    const std::string tmp = TSettingsFile::TemporaryNameFor(fileName);
    const mode_t mask = CurrentUmask();
    const mode_t wanted = existing ? *existing : (0666 & ~mask);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, wanted & 0777);
    TFileDoor::Progress();
    if (fd < 0) {
        const int code = errno;
        if (code == EACCES || code == EPERM || code == EROFS || code == ENOENT) {
            cannotWrite = FolderWriteError(fileName);
            if (cannotWrite) return;
        }
        throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(code));
    }
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(tmp.c_str());
        ThrowWrite(fileName, code);
    };
    if ((wanted & 0777 & ~mask) != wanted && ::fchmod(fd, wanted) != 0) fail(errno);
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        TFileDoor::Progress();
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n == 0 ? ENOSPC : errno);
        done += size_t(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    TFileDoor::Progress();
    // Which file this is, as its create learnt it (no call).
    struct statx made {};
    const bool madeKnown = ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &made) == 0 &&
                           (made.stx_mask & STATX_INO);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(tmp.c_str());
        ThrowWrite(fileName, code);
    }
    TFileDoor::Progress();
    if (beforeReplace) {
        try {
            beforeReplace(tmp);
        } catch (...) {
            ::unlink(tmp.c_str());
            throw;
        }
    }
    if (::rename(tmp.c_str(), fileName.c_str()) != 0) {
        const int code = errno;
        ::unlink(tmp.c_str());
        ThrowWrite(fileName, code);
    }
    TFileDoor::Progress();
    // The file as the next write's look will find it, looked at once it has
    // landed (the change waits for no look) and while the lock still keeps
    // every other writer out: it is this write's own file.
    if (known) {
        known->reset();
        struct stat st;
        if (madeKnown && LookAtName(folderFd, fileName, st) && st.st_ino == made.stx_ino &&
            st.st_size == off_t(data.size()))
            *known = TKnownFile{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, std::string(data)};
    }
}

// Whether the file at target is still known's, by one look at its name in
// the folder open as folderFd; st is then what the look found. Only on a
// file system served from outside the kernel, where each call is a round
// trip: on the kernel's own disks a read costs next to nothing, and its open
// breaks another program's lease on the file (the holder writes back what
// it holds, or the write is not made), which a look would not.
bool StillKnown(int folderFd, const std::string& target, const TKnownFile& known, struct stat& st) {
    const std::string fsType = folderFd >= 0 ? FsTypeOf(folderFd) : std::string();
    if (fsType.empty() || !MayStopAnswering(fsType) || !LookAtName(folderFd, target, st)) return false;
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return st.st_dev == known.Dev && st.st_ino == known.Ino && st.st_size == known.Size &&
           same(st.st_mtim, known.Mtime) && same(st.st_ctim, known.Ctime) &&
           known.Text.size() == size_t(known.Size);
}

} // namespace

TOpened ReadSettingsForAccess(const std::string& fileName, bool start) {
    TOpened o;
    // The lock is looked at only at the start, and held only to tidy: a
    // read needs none (the file is only ever replaced whole), and a write of
    // another copy of the program (its close, on a slow share) must never
    // wait for this one's read.
    if (start) {
        o.Target = FinalTarget(fileName);
        o.Lock = std::make_shared<TFolderLock>(o.Target);
        if (o.Lock->Take()) {
            // Under the lock, so no write of another object is under way.
            RemoveLeftoverTemporaries(o.Target, o.Lock->Fd());
            if (o.Target != fileName) RemoveLeftoverTemporaries(fileName);
            o.Tidied = true;
            o.Lock->Release();
        } else {
            o.WriterAtWork = true;
        }
    }
    o.Read = ReadSettingsText(fileName, o, true);
    if (start && !o.WriterAtWork) {
        // A writer that took the lock while this read: what it writes may
        // come after what was read.
        if (o.Lock->Take())
            o.Lock->Release();
        else
            o.WriterAtWork = true;
    }
    if (o.Read == TReadResult::Broken) {
        // Set aside only under the lock, and as the file is then.
        if (o.Target.empty()) o.Target = FinalTarget(fileName);
        if (!o.Lock) o.Lock = std::make_shared<TFolderLock>(o.Target);
        o.Locked = o.Lock->Take([] { return true; });
        o.Read = ReadSettingsText(fileName, o, false);
        if (o.Read == TReadResult::Broken) SetBrokenAside(fileName, o);
    }
    return o;
}

std::optional<TOpened> ReadAfterWriter(const std::string& fileName, int waitMs) {
    const std::string target = FinalTarget(fileName);
    TFolderLock lock(target);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    if (!lock.Take([until] { return std::chrono::steady_clock::now() < until; })) return std::nullopt;
    lock.Release();
    TOpened o;
    o.Target = target;
    o.Read = ReadSettingsText(fileName, o, false);
    return o;
}

TWriteOutcome WriteSettingsEdits(const std::string& fileName, const std::string& defaults,
                                 const std::vector<TSettingsEdit>& edits, bool tidy,
                                 const std::optional<TKnownFile>& known,
                                 const std::function<void(const std::string&)>& beforeReplace,
                                 const std::function<bool()>& keepWaiting) {
    TWriteOutcome out;
    try {
        TOpened o;
        // A link is written through to its file, beside that file; the lock
        // is that folder's, which every writer of the file shares, whatever
        // link it came through.
        o.Target = FinalTarget(fileName);
        o.Lock = std::make_shared<TFolderLock>(o.Target);
        if (!o.Lock->Take(keepWaiting)) {
            out.LockHeld = true;
            return out;
        }
        if (tidy) {
            RemoveLeftoverTemporaries(o.Target, o.Lock->Fd());
            if (o.Target != fileName) RemoveLeftoverTemporaries(fileName);
        }
        // Read under the lock: the door's walk came before it, and another
        // writer may have replaced the file since (its keys are kept). A
        // file still as this process last read or wrote it is known already.
        if (known && StillKnown(o.Lock->Fd(), o.Target, *known, o.Stat)) {
            o.Read = TReadResult::Read;
            o.Text = known->Text;
            o.Known = known;
        } else {
            o.Read = ReadSettingsText(fileName, o, false);
        }
        out.Read = o.Read;
        out.Known = o.Known;
        if (o.Read == TReadResult::NotRead) {
            // Not read is no verdict on the file: nothing is written over it.
            out.ReadError = o.ReadError;
            out.ReadMessage = o.ReadMessage;
            return out;
        }
        const bool broken = o.Read == TReadResult::Broken;
        if (broken) SetBrokenAside(fileName, o);
        // Whether a file this user does not plainly own may be written: a
        // folder that refuses is told by the write's own create.
        if (!broken && o.Read == TReadResult::Read && IsReadOnly(o.Target, &o.Stat)) {
            o.CannotWrite = errno;
            o.Place = o.Target;
        }
        out.CannotWrite = o.CannotWrite;
        out.Place = o.Place;
        out.SetAside = o.SetAside;
        TMemIniFile ini("");
        ini.SetText(broken ? defaults : o.Text);
        const std::string before = ini.Text();
        ApplyEdits(ini, edits);
        out.Text = ini.Text();
        if (o.CannotWrite || (!broken && out.Text == before)) return out;
        // The permissions of the file read are kept; one set aside or not
        // there is made anew.
        const std::optional<mode_t> existing =
            o.Read == TReadResult::Read ? std::optional<mode_t>(o.Stat.st_mode & 07777) : std::nullopt;
        int cannotWrite = 0;
        ReplaceSettingsFile(o.Target, out.Text, existing, beforeReplace, cannotWrite, &out.Known,
                            o.Lock->Fd());
        if (cannotWrite) {
            out.CannotWrite = cannotWrite;
            out.Place = SettingsFolderOf(o.Target);
        }
    } catch (...) {
        out.Error = std::current_exception();
    }
    return out;
}

bool CreateSettingsFile(const std::string& fileName, const std::string& text) {
    const std::string target = FinalTarget(fileName);
    TFolderLock lock(target);
    // Another writer at work there makes a file of its own.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TFileDoor::AnswerMs);
    if (!lock.Take([until] { return std::chrono::steady_clock::now() < until; })) return false;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) return false;
    int cannotWrite = 0;
    ReplaceSettingsFile(target, text, std::nullopt, {}, cannotWrite);
    if (cannotWrite)
        throw EFCreateError("Cannot create file \"" + target + "\". " + std::strerror(cannotWrite));
    return true;
}

std::string SettingsErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "The settings file could not be written.";
    }
}

bool HoldsSettingsText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (IsUtf8(line)) continue;
        // A key's value may hold any bytes; its name, a section's name, a
        // comment or a line that is no setting may not.
        const size_t first = line.find_first_not_of(" \t\f\v");
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || line[first] == '[' || line[first] == ';' ||
            !IsUtf8(line.substr(0, eq)))
            return false;
    }
    return true;
}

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
