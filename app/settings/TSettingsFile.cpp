#include "app/settings/TSettingsFile.h"

#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/base/Utf8.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/RegularFile.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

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

// The advisory lock of a folder, which every writer of a file in it takes
// for one access. Never waited for in the kernel: another program may hold
// it for as long as it likes (a copy stopped with Ctrl+Z, its own write on a
// slow share), and a door thread asleep on it would read as a mount that
// does not answer.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& fileName) {
        FHandle = ::open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        TFileDoor::Progress();
    }
    ~TFolderLock() {
        if (FHandle >= 0) ::close(FHandle);
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Takes the lock, tried again every LockRetryMs (each try said to the
    // door as progress) while keepWaiting says so, or once without it. True
    // once it is held, or where there is none to take: without a lock (a
    // folder that cannot be opened, a file system without locks) every write
    // is still atomic; only concurrent keys may be lost. False while another
    // holds it.
    bool Take(const std::function<bool()>& keepWaiting = {}) {
        if (FHandle < 0) return true;
        for (;;) {
            switch (LockWithoutBlocking(FHandle, keepWaiting ? LockSliceMs : 0)) {
            case TLockAnswer::Locked:
            case TLockAnswer::Failed:
                return true;
            case TLockAnswer::Busy:
                if (!keepWaiting || !TFileDoor::Progress() || !keepWaiting()) return false;
                break;
            }
        }
    }

private:
    // How long a wait goes before it asks keepWaiting again.
    static constexpr int LockSliceMs = 250;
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

enum class TReadResult { Missing, Read, Broken, Replaced };

// Reads at most MaxFileSize bytes of the file into text, once, and what
// fstat told of it into st. Replaced: a share dropped the file this read had
// looked up or opened (ENOENT, ESTALE) as another took its name. A read that
// fails otherwise raises: the file itself may be sound.
TReadResult ReadSettingsTextOnce(const std::string& fileName, std::string& text, struct stat& st) {
    // Not blocking: a FIFO at the name would wait for a writer for good.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    TFileDoor::Progress();
    if (fd < 0) return errno == ENOENT || errno == ESTALE ? TReadResult::Missing : TReadResult::Broken;
    auto failed = [&](int error) {
        ::close(fd);
        if (error == ENOENT || error == ESTALE) return TReadResult::Replaced;
        throw EReadError("Cannot read the settings file \"" + fileName + "\". " + std::strerror(error));
    };
    if (::fstat(fd, &st) != 0) return failed(errno);
    bool ok = S_ISREG(st.st_mode) && st.st_size <= TSettingsFile::MaxFileSize;
    if (ok) {
        // A byte more than its size is asked for: a file that grew meanwhile
        // is not one this program wrote. A regular file's short read is its
        // end, so the usual read is one call, with no other to find the end.
        const size_t size = size_t(st.st_size);
        text.resize(size + 1);
        size_t done = 0;
        for (;;) {
            const size_t asked = text.size() - done;
            const ssize_t n = ::read(fd, text.data() + done, asked);
            TFileDoor::Progress();
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failed(errno);
            done += size_t(n);
            if (n == 0 || size_t(n) < asked || done == text.size()) break;
        }
        ok = done == size;
        text.resize(std::min(done, size));
    }
    ::close(fd);
    if (!ok || !HoldsSettingsText(text) || !IsSettingsText(text)) return TReadResult::Broken;
    return TReadResult::Read;
}

// The file as it is now: a file replaced while it was read is read again,
// so that no other writer's atomic replace reads as a missing or broken
// file. A name not found is looked up once more for the same reason (a
// share may drop what a lookup found before the open reaches it).
TReadResult ReadSettingsText(const std::string& fileName, std::string& text, struct stat& st) {
    constexpr int Attempts = 4;
    for (int attempt = 1;; ++attempt) {
        text.clear();
        const TReadResult read = ReadSettingsTextOnce(fileName, text, st);
        if (read == TReadResult::Missing && attempt >= 2) return read;
        if (read != TReadResult::Replaced && read != TReadResult::Missing) return read;
        if (attempt == Attempts)
            throw EReadError("Cannot read the settings file \"" + fileName +
                             "\": it was replaced again each time it was read.");
    }
}

// A file this user may read but not write (its mode, a read-only file
// system): it is left exactly as it is. The user's own file that its mode,
// as st read it, lets its owner write is asked nothing more (a read-only
// file system is then found by its folder's check).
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

// What an access found, under the folder's lock, which it holds until the
// write (or the end of the access) lets it go.
struct TOpened {
    std::shared_ptr<TFolderLock> Lock;
    bool Locked = true;  // false: a read another writer's lock kept out
    bool Tidied = false; // the leftovers of cut-short writes were removed
    std::string Target;  // the file a write replaces
    TReadResult Read = TReadResult::Read;
    std::string Text;
    struct stat Stat {};  // of the file read (Read)
    int CannotWrite = 0;  // why it cannot be written (an errno value), 0 when it can
    std::string Place;    // where it cannot be: the file, or the folder it would be made in
    std::string SetAside; // where an unreadable file was kept, or empty
};

// The reading half of an access, on a door thread: everything it uses is its
// own. A write (keepWaiting given) waits for the folder's lock while
// keepWaiting says so, and gives up unlocked (Locked false) past it; a read
// takes the lock only when it is free, and reads without it otherwise: the
// file is only ever replaced whole. What only a writer may do (removing
// leftovers, setting a broken file aside) waits for the lock. Whether the
// file can be written is asked only by a write (keepWaiting given) or for a
// file to set aside: a read's change is written by a write, which asks. The
// lock is held while the result lives.
TOpened OpenSettings(const std::string& fileName, bool tidy, const std::function<bool()>& keepWaiting = {}) {
    TOpened o;
    // A link is written through to its file, beside that file; the lock is
    // that folder's, which every writer of the file shares, whatever link it
    // came through.
    o.Target = FinalTarget(fileName);
    o.Lock = std::make_shared<TFolderLock>(o.Target);
    o.Locked = o.Lock->Take(keepWaiting);
    if (!o.Locked && keepWaiting) return o;
    if (tidy && o.Locked) {
        // Under the lock, so no write of another object is under way.
        RemoveLeftoverTemporaries(o.Target);
        if (o.Target != fileName) RemoveLeftoverTemporaries(fileName);
        o.Tidied = true;
    }
    o.Read = ReadSettingsText(fileName, o.Text, o.Stat);
    if (o.Read == TReadResult::Broken && !o.Locked) {
        // Set aside only under the lock, and as the file is then.
        o.Locked = o.Lock->Take([] { return true; });
        o.Read = ReadSettingsText(fileName, o.Text, o.Stat);
    }
    if (!keepWaiting && o.Read != TReadResult::Broken) return o;
    const bool existed = o.Read != TReadResult::Missing;
    const bool read = o.Read == TReadResult::Read;
    o.CannotWrite = existed && IsReadOnly(o.Target, read ? &o.Stat : nullptr) ? errno : 0;
    if (o.CannotWrite) o.Place = o.Target;
    // Nor is a file made or replaced in a folder this user may not write (a
    // read-only program folder and home), or one that is not there.
    if (!o.CannotWrite) {
        o.CannotWrite = FolderWriteError(o.Target);
        if (o.CannotWrite) o.Place = FolderOf(o.Target);
    }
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

// What a write found and did.
struct TWriteOutcome {
    TReadResult Read = TReadResult::Read;
    std::string Text; // the content it wrote, or would have where it cannot write
    int CannotWrite = 0;
    std::string Place;
    std::string SetAside;
    bool LockHeld = false;    // another held the folder's lock past the wait: nothing was done
    std::exception_ptr Error; // the write failed
};

// The writing half, on a door thread: the edits onto the file as it is now,
// under its folder's lock (waited for while keepWaiting says so), and the
// file replaced when they change it.
TWriteOutcome WriteEdits(const std::string& fileName, const std::string& defaults,
                         const std::vector<TSettingsEdit>& edits, bool tidy,
                         const std::function<void(const std::string&)>& beforeReplace,
                         const std::function<bool()>& keepWaiting) {
    TWriteOutcome out;
    try {
        TOpened o = OpenSettings(fileName, tidy, keepWaiting);
        if (!o.Locked) {
            out.LockHeld = true;
            return out;
        }
        out.Read = o.Read;
        out.CannotWrite = o.CannotWrite;
        out.Place = o.Place;
        out.SetAside = o.SetAside;
        const bool broken = o.Read == TReadResult::Broken;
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
        WriteFileAtomicVia(o.Target, TSettingsFile::TemporaryNameFor(o.Target), out.Text, existing,
                           beforeReplace);
    } catch (...) {
        out.Error = std::current_exception();
    }
    return out;
}

std::string MessageOf(const std::exception_ptr& error) {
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

} // namespace

namespace {
// Bit 0: no write replaces its file any more (StopReplacing); above it, how
// many writes are replacing theirs now.
std::atomic<uint64_t> ReplaceGate{0};
std::atomic<uint64_t> Replaced{0};
} // namespace

bool TSettingsFile::StopReplacing() {
    return (ReplaceGate.fetch_or(1) >> 1) != 0;
}

uint64_t TSettingsFile::ReplacesLanded() {
    return Replaced.load();
}

// One write of edits, shared by the thread that runs it and the GUI thread.
struct TSettingsFile::TWriteJob {
    std::vector<TSettingsEdit> Edits; // fixed once handed on
    bool Tidy = false;
    bool Later = false;         // handed on by SetLater: told to OnLaterWrite
    bool Taken = false;         // GUI thread: its end was taken
    uint64_t MountNews = 0;     // GUI thread: the mounts' news when it was handed on
    bool Waited = false;        // GUI thread: a caller waits for it; its end is the caller's to take
    std::exception_ptr Failure; // GUI thread: how it failed, for the caller that waited
    TFileDoor::TStarted Door;   // handed on by Kick
    // Until when it waits for the folder's lock another holds: for good,
    // until the close bounds it (set by the GUI thread, read by the job's).
    std::atomic<std::chrono::steady_clock::rep> LockUntil{
        std::chrono::steady_clock::time_point::max().time_since_epoch().count()};

    std::mutex Lock;
    std::condition_variable Done;
    bool Started = false;     // guarded by Lock
    bool Cancelled = false;   // guarded by Lock: taken back before it began; it never will
    bool Finished = false;    // guarded by Lock
    bool LeftRunning = false; // guarded by Lock: nobody waits; its end is posted
    TWriteOutcome Outcome;    // guarded by Lock, set when Finished

    // The job itself, on a door thread (off the GUI thread, on the caller's).
    static void Run(const std::shared_ptr<TWriteJob>& job, const std::string& fileName,
                    const std::string& defaults, const std::function<void(const std::string&)>& hook,
                    const std::shared_ptr<TSettingsFile*>& self) {
        {
            std::lock_guard<std::mutex> lock(job->Lock);
            if (job->Cancelled) return;
            job->Started = true;
        }
        // The last step, the replace, passes the program's end's gate.
        bool replacing = false;
        const auto gate = [&](const std::string& tempName) {
            if (hook) hook(tempName);
            if (ReplaceGate.fetch_add(2) & 1) {
                ReplaceGate.fetch_sub(2);
                throw EWriteError("The program ended before the settings file \"" + fileName +
                                  "\" was replaced; it was left as it was.");
            }
            replacing = true;
        };
        TWriteOutcome out = WriteEdits(fileName, defaults, job->Edits, job->Tidy, gate, [&job = *job] {
            return std::chrono::steady_clock::now().time_since_epoch().count() < job.LockUntil.load();
        });
        if (replacing) {
            // Counted before it leaves the gate: the end sees it replacing or landed.
            if (!out.Error) ++Replaced;
            ReplaceGate.fetch_sub(2);
        }
        bool post;
        {
            std::lock_guard<std::mutex> lock(job->Lock);
            job->Outcome = std::move(out);
            job->Finished = true;
            post = job->LeftRunning;
            job->Done.notify_all();
        }
        if (post)
            QueueInMainThread([self, job] {
                if (*self) (*self)->LaterWriteEnded(job);
            });
    }
};

// One read of the file, shared by the door thread that runs it and the GUI thread.
struct TSettingsFile::TReadJob {
    // Set on the door thread before the job's end is told, read after.
    std::optional<TOpened> Opened;
    std::exception_ptr Error;
    // GUI thread.
    bool Tidy = false;  // asked to remove leftovers: done only where the lock was free
    bool Start = false; // the program's first read
    bool Ended = false;
    bool Answered = false;
    bool Waited = false; // a caller waits for it and takes its end
    TFileDoor::TStarted Door;
};

namespace {
std::atomic<int> WindowWait{TFileDoor::SliceMs};
} // namespace

void TSettingsFile::SetWindowWaitMs(int ms) {
    WindowWait = ms;
}

int TSettingsFile::WindowWaitMs() {
    return WindowWait.load();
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

TSettingsFile::TSettingsFile(std::string fileName, std::string defaults)
    : FFileName(std::move(fileName)), FDefaults(std::move(defaults)),
      FSelf(std::make_shared<TSettingsFile*>(this)) {}

TSettingsFile::~TSettingsFile() {
    if (Pending() && IsGuiThread()) Flush();
    *FSelf = nullptr;
    if (FListener) TFileDoor::Instance().Unlisten(*FListener);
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

std::string TSettingsFile::WithEdits(const std::string& text) const {
    if (!FJob && FPending.empty()) return text;
    TMemIniFile ini("");
    ini.SetText(text);
    if (FJob) ApplyEdits(ini, FJob->Edits);
    ApplyEdits(ini, FPending);
    return ini.Text();
}

void TSettingsFile::Update(const TChange& change) {
    FSetAsideName.clear();
    FKeptUnsaved = false;
    FLeftUnreadable = false;
    // One slice for the window in all: a write still under way goes first
    // (what it writes is then read), then the read. The program's start
    // waits longer for its first read, as the splash shows anyway.
    const int wait = FReadOnce ? WindowWaitMs() : std::max(StartWaitMs, WindowWaitMs());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    const bool settled = Settle();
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

    // A write still under way that has not ended within the caller's slice
    // is slow, not silent: the file is not looked at meanwhile; nor is a
    // read that has not ended within it.
    bool slow = !settled && !FNotAnswering;
    std::optional<TOpened> opened;
    if (settled) {
        const bool tidy = !FTidied;
        FTidied = true;
        bool late = false;
        // Only a read asked to tidy and kept from it leaves it to the next.
        if (const std::shared_ptr<TReadJob> read = Read(tidy, until, late)) {
            if (tidy && !read->Opened->Tidied) FTidied = false;
            opened = std::move(read->Opened);
        } else if (!late && tidy) {
            FTidied = false;
        }
        slow = late;
    }
    if (!opened) {
        // Left as it is; what was last seen of it, with the changes made here
        // since, is what the caller sees. What the change makes of that is
        // not kept: it did not see the file.
        if (!slow) NotAnsweringNow();
        ini.SetText(WithEdits(FKnownText.value_or(FDefaults)));
        change(ini, true);
        return;
    }
    const bool existed = opened->Read != TReadResult::Missing;
    const bool broken = opened->Read == TReadResult::Broken;
    const bool readOnly = opened->CannotWrite != 0;
    if (readOnly) {
        FUnsavedError = opened->CannotWrite;
        FUnsavedPlace = opened->Place;
    }
    FSetAsideName = opened->SetAside;
    FKnownText = broken ? std::string() : opened->Text;
    // Set aside, or, not this user's to move, left as it is: the defaults
    // hold, and are what a write puts in its place.
    ini.SetText(WithEdits(broken ? FDefaults : opened->Text));
    TMemIniFile before("");
    if (!broken) before.SetText(ini.Text());
    FLeftUnreadable = broken && readOnly;
    const bool changed = change(ini, existed) || broken;
    if (readOnly) {
        if (changed || Pending()) {
            FSessionText = ini.Text();
            FKeptUnsaved = true;
            FPending.clear();
        }
        return;
    }
    if (changed) {
        MergeEdits(FPending, EditsBetween(before, ini));
        FFlushGaveUp.reset();
    }
    if (Pending()) {
        IsGuiThread() ? WriteWithinSlice() : WriteNow();
        return;
    }
    FNotAnswering = false;
}

std::shared_ptr<TSettingsFile::TReadJob>
TSettingsFile::Read(bool tidy, std::chrono::steady_clock::time_point until, bool& late) {
    late = false;
    auto read = [fileName = FFileName, tidy](TReadJob& job) {
        try {
            TOpened o = OpenSettings(fileName, tidy);
            o.Lock.reset(); // here, on the door thread: closing a folder may wait
            job.Opened = std::move(o);
        } catch (...) {
            job.Error = std::current_exception();
        }
    };
    if (!IsGuiThread()) {
        // Off the window: the caller may wait.
        auto job = std::make_shared<TReadJob>();
        job->Tidy = tidy;
        if (!TFileDoor::Instance().Run<bool>(FFileName, [job, read] {
                read(*job);
                return true;
            }))
            return nullptr;
        if (job->Error) std::rethrow_exception(job->Error);
        return job;
    }
    if (!FRead) {
        // None under way: a read that has not answered an earlier access
        // answers this one too.
        auto job = std::make_shared<TReadJob>();
        job->Tidy = tidy;
        job->Start = !std::exchange(FReadOnce, true);
        FRead = job;
        job->Door = TFileDoor::Instance().Start(
            FFileName, [job, read] { read(*job); },
            [job, self = FSelf](bool answered) {
                job->Ended = true;
                job->Answered = answered;
                if (!job->Waited && *self) (*self)->LateReadEnded(job);
            });
    }
    const std::shared_ptr<TReadJob> job = FRead;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    job->Waited = true;
    job->Door.Wait(int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    job->Waited = false;
    if (!job->Ended) {
        late = true;
        return nullptr;
    }
    FRead.reset();
    if (!job->Answered) return nullptr;
    if (job->Error) std::rethrow_exception(job->Error);
    return job;
}

void TSettingsFile::LateReadEnded(const std::shared_ptr<TReadJob>& job) {
    if (FRead == job) FRead.reset();
    if (job->Tidy && !(job->Opened && job->Opened->Tidied)) FTidied = false;
    if (!job->Answered) {
        NotAnsweringNow();
        // The start went on with the defaults: the user hears why.
        if (job->Start && FOnLaterWrite) FOnLaterWrite("");
        return;
    }
    if (job->Error || !job->Opened || FSessionText) return;
    // What the file holds now, for the accesses to come.
    const TOpened& o = *job->Opened;
    if (o.CannotWrite) {
        FUnsavedError = o.CannotWrite;
        FUnsavedPlace = o.Place;
    }
    FKnownText = o.Read == TReadResult::Broken ? std::string() : o.Text;
    if (!Pending()) FNotAnswering = false;
    if (!o.SetAside.empty()) {
        FSetAsideName = o.SetAside;
        if (FOnLaterWrite) FOnLaterWrite("");
    }
    if (job->Start && FOnStartRead) FOnStartRead();
}

void TSettingsFile::Set(const std::vector<TSettingsEdit>& edits) {
    FSetAsideName.clear();
    FKeptUnsaved = false;
    FLeftUnreadable = false;
    if (IsGuiThread() && !FSessionText) {
        MergeEdits(FPending, edits);
        FFlushGaveUp.reset();
        WriteWithinSlice();
        return;
    }
    if (!Settle()) {
        MergeEdits(FPending, edits);
        FFlushGaveUp.reset();
        NotAnsweringNow();
        return;
    }
    if (FSessionText) {
        TMemIniFile ini("");
        ini.SetText(*FSessionText);
        ApplyEdits(ini, edits);
        FSessionText = ini.Text();
        FKeptUnsaved = true;
        return;
    }
    MergeEdits(FPending, edits);
    FFlushGaveUp.reset();
    WriteNow();
}

void TSettingsFile::SetLater(const std::vector<TSettingsEdit>& edits) {
    if (!IsGuiThread() || FSessionText) {
        try {
            Set(edits);
        } catch (const Exception& e) {
            if (FOnLaterWrite) FOnLaterWrite(e.Message());
        }
        return;
    }
    MergeEdits(FPending, edits);
    FFlushGaveUp.reset();
    Kick();
}

TSettingsFile::TFlushed TSettingsFile::Flush(const std::function<void()>& writing, int lockWaitMs) {
    if (!Pending() || FSessionText) {
        // What a flush found not answering ended since: how it went.
        if (FFlushGaveUp && !FWriteFailure.empty()) return {TFlushed::TKind::Failed, FWriteFailure};
        return {};
    }
    // Told once: a later flush (a destructor's after the close) does not
    // wait again for what it could not write, nor for a write the kernel
    // still holds; once that has ended, what is left is written.
    if (FFlushGaveUp && (FFlushGaveUp->Kind != TFlushed::TKind::NotAnswering || Writing()))
        return *FFlushGaveUp;
    FLockHeld = false;
    const TFlushed flushed = FlushPending(writing, lockWaitMs);
    if (flushed.Kind == TFlushed::TKind::NotAnswering || flushed.Kind == TFlushed::TKind::LockHeld)
        FFlushGaveUp = flushed;
    return flushed;
}

TSettingsFile::TFlushed TSettingsFile::FlushPending(const std::function<void()>& writing, int lockWaitMs) {
    const auto lockUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWaitMs);
    if (!IsGuiThread()) {
        if (!Settle(TFileDoor::AnswerMs)) return {TFlushed::TKind::NotAnswering, {}}; // left to the kernel
        if (FPending.empty()) return {};
        try {
            WriteNow(lockUntil);
        } catch (const Exception& e) {
            return {TFlushed::TKind::Failed, e.Message()};
        }
        if (FLockHeld) return {TFlushed::TKind::LockHeld, {}};
        return {Pending() ? TFlushed::TKind::NotAnswering : TFlushed::TKind::Written, {}};
    }
    // Each write in turn, each of its calls judged by the door on its own:
    // a share that answers every call late is written, however long the
    // whole takes; one call held past the door's bound ends the wait.
    std::string failure;
    FWriteFailure.clear();
    for (;;) {
        if (!Pending() || FSessionText)
            return failure.empty() ? TFlushed{} : TFlushed{TFlushed::TKind::Failed, failure};
        if (!FJob) {
            // What waited for a silent mount is tried once more: on a mount
            // still silent the door refuses it at once.
            FWaitForMount = false;
            Kick();
            if (!FJob) return {TFlushed::TKind::NotAnswering, {}};
        }
        const std::shared_ptr<TWriteJob> job = FJob;
        {
            std::lock_guard<std::mutex> lock(job->Lock);
            if (job->LeftRunning) return {TFlushed::TKind::NotAnswering, {}}; // held in the kernel since
        }
        job->LockUntil = lockUntil.time_since_epoch().count();
        if (!job->Door.Wait(FlushLookMs)) {
            if (writing) writing();
            continue;
        }
        // Its end was taken here (LaterWriteEnded, which tells it and hands
        // on what waits), or it was given up (GiveUp).
        if (!FWriteFailure.empty()) failure = FWriteFailure;
        if (FLockHeld) return {TFlushed::TKind::LockHeld, {}};
        std::lock_guard<std::mutex> lock(job->Lock);
        if (!job->Finished) return {TFlushed::TKind::NotAnswering, {}};
    }
}

bool TSettingsFile::Settle(int boundMs) {
    if (!FJob) return true;
    const std::shared_ptr<TWriteJob> job = FJob;
    {
        std::lock_guard<std::mutex> lock(job->Lock);
        if (job->LeftRunning) return false;
    }
    if (boundMs < 0 && IsGuiThread()) {
        // The window waits a slice: a write that ends meanwhile is taken (its
        // Done runs here and hands on what waits), a slower one goes on.
        job->Door.Wait(WindowWaitMs());
        return FJob != job;
    }
    bool finished;
    {
        std::unique_lock<std::mutex> lock(job->Lock);
        finished =
            job->Done.wait_for(lock, std::chrono::milliseconds(boundMs < 0 ? TFileDoor::AnswerMs : boundMs),
                               [&] { return job->Finished; });
    }
    if (!finished) {
        GiveUp(job);
        return false;
    }
    if (job->Later) {
        LaterWriteEnded(job, false);
    } else {
        std::string ignored;
        Ended(job, ignored);
    }
    return true;
}

void TSettingsFile::WriteNow(std::chrono::steady_clock::time_point lockUntil) {
    auto job = std::make_shared<TWriteJob>();
    job->LockUntil = lockUntil.time_since_epoch().count();
    job->Edits = std::move(FPending);
    FPending.clear();
    job->Tidy = !FTidied;
    Listen();
    job->MountNews = FMountNews;
    FTidied = true;
    FJob = job;
    const std::optional<bool> ran = TFileDoor::Instance().Run<bool>(
        FFileName, [job, fileName = FFileName, defaults = FDefaults, hook = FBeforeReplace, self = FSelf] {
            TWriteJob::Run(job, fileName, defaults, hook, self);
            return true;
        });
    bool finished;
    {
        std::lock_guard<std::mutex> lock(job->Lock);
        finished = ran && job->Finished;
    }
    if (!finished) {
        // Given up, not undone: should the mount answer, the job ends and
        // what waits follows it.
        GiveUp(job);
        return;
    }
    std::exception_ptr error = job->Outcome.Error;
    std::string message;
    if (!Ended(job, message)) std::rethrow_exception(error);
}

void TSettingsFile::WriteWithinSlice() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(WindowWaitMs());
    for (;;) {
        Kick();
        if (!FJob) break;
        const std::shared_ptr<TWriteJob> job = FJob;
        // Nothing left waiting: this job carries the caller's edits.
        const bool mine = FPending.empty();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        job->Waited = mine;
        const bool ended = job->Door.Wait(int(left.count()));
        job->Waited = false;
        if (mine) {
            if (const std::exception_ptr failure = std::exchange(job->Failure, nullptr))
                std::rethrow_exception(failure);
            break;
        }
        // An earlier write that ended hands the caller's on; one held keeps
        // it waiting behind it.
        if (!ended || FJob == job) break;
    }
    if (FNotAnswering && Pending()) FKeptUnsaved = true;
}

void TSettingsFile::Kick() {
    if (FJob || FPending.empty() || FSessionText) return;
    auto job = std::make_shared<TWriteJob>();
    job->Edits = std::move(FPending);
    FPending.clear();
    job->Tidy = !FTidied;
    job->Later = true;
    Listen();
    job->MountNews = FMountNews;
    FTidied = true;
    FJob = job;
    job->Door = TFileDoor::Instance().Start(
        FFileName,
        [job, fileName = FFileName, defaults = FDefaults, hook = FBeforeReplace, self = FSelf] {
            TWriteJob::Run(job, fileName, defaults, hook, self);
        },
        [job, self = FSelf](bool) {
            if (!*self) return;
            bool finished;
            {
                std::lock_guard<std::mutex> lock(job->Lock);
                finished = job->Finished;
            }
            TSettingsFile& file = **self;
            if (finished && job->Waited)
                file.WaitedWriteEnded(job);
            else if (finished)
                file.LaterWriteEnded(job);
            else if (!job->Taken && file.GiveUp(job) && file.FOnLaterWrite && !job->Waited)
                file.FOnLaterWrite("");
        });
}

bool TSettingsFile::GiveUp(const std::shared_ptr<TWriteJob>& job) {
    bool began;
    {
        std::unique_lock<std::mutex> lock(job->Lock);
        if (job->Finished) {
            lock.unlock();
            LaterWriteEnded(job, false);
            return false;
        }
        began = job->Started;
        // Still in the kernel, the next write waits for its end, which is
        // posted here; else it never will begin.
        (began ? job->LeftRunning : job->Cancelled) = true;
    }
    if (!began) {
        // Its edits wait again, before those made since.
        job->Taken = true;
        if (FJob == job) FJob = nullptr;
        std::vector<TSettingsEdit> edits = job->Edits;
        MergeEdits(edits, FPending);
        FPending = std::move(edits);
    }
    NotAnsweringNow();
    // Refused or held before it began, on a mount that has answered since it
    // was handed on: the listener that would hand it on again has been told
    // already, so it goes again now (on a mount still silent the door refuses
    // it at once, and the next answer hands it on).
    if (!began && job->MountNews != FMountNews) {
        FWaitForMount = false;
        Kick();
    }
    return true;
}

bool TSettingsFile::Ended(const std::shared_ptr<TWriteJob>& job, std::string& error) {
    job->Taken = true;
    if (FJob == job) FJob = nullptr;
    TWriteOutcome out;
    {
        std::lock_guard<std::mutex> lock(job->Lock);
        out = std::move(job->Outcome);
    }
    if (!out.SetAside.empty()) FSetAsideName = out.SetAside;
    if (out.LockHeld) {
        // Nothing done: its edits wait again, before those made since.
        FLockHeld = true;
        std::vector<TSettingsEdit> edits = job->Edits;
        MergeEdits(edits, FPending);
        FPending = std::move(edits);
        if (job->Tidy) FTidied = false;
        return true;
    }
    FLockHeld = false;
    if (out.Error) {
        // Failed: the old file stays, and these edits are not tried again.
        error = MessageOf(out.Error);
        FWriteFailure = error;
        return false;
    }
    if (out.CannotWrite) {
        // Not this user's to write: kept here for the run, with what was
        // changed since.
        FUnsavedError = out.CannotWrite;
        FUnsavedPlace = out.Place;
        FLeftUnreadable = out.Read == TReadResult::Broken;
        FSessionText = WithEdits(out.Text);
        FPending.clear();
        FKeptUnsaved = true;
        return true;
    }
    FKnownText = out.Text;
    FWaitForMount = false;
    if (!FJob && FPending.empty()) FNotAnswering = false;
    return true;
}

void TSettingsFile::LaterWriteEnded(const std::shared_ptr<TWriteJob>& job, bool next) {
    if (job->Taken) return;
    FSetAsideName.clear();
    FKeptUnsaved = false;
    FLeftUnreadable = false;
    std::string error;
    Ended(job, error);
    if (FOnLaterWrite) FOnLaterWrite(error);
    // One that found the lock held past its wait is not followed at once.
    if (next && !FLockHeld) Kick();
}

void TSettingsFile::WaitedWriteEnded(const std::shared_ptr<TWriteJob>& job) {
    if (job->Taken) return;
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(job->Lock);
        failure = job->Outcome.Error;
    }
    std::string error;
    if (!Ended(job, error)) job->Failure = failure;
    if (!FLockHeld) Kick();
}

void TSettingsFile::NotAnsweringNow() {
    FNotAnswering = true;
    FKeptUnsaved = true;
    FWaitForMount = true;
    Listen();
}

void TSettingsFile::Listen() {
    if (FListener || !IsGuiThread()) return;
    // Any mount that answers again may be this file's: what waits is tried
    // then (on a mount still silent the door refuses it at once).
    FListener = TFileDoor::Instance().Listen([self = FSelf](const std::string&) {
        if (!*self) return;
        TSettingsFile& file = **self;
        ++file.FMountNews;
        if (!file.FWaitForMount) return;
        file.FWaitForMount = false;
        file.Kick();
    });
}

bool TSettingsFile::CreateWith(std::string_view text) {
    const std::optional<bool> created =
        TFileDoor::Instance().Run<bool>(FFileName, [fileName = FFileName, content = std::string(text)] {
            const std::string target = FinalTarget(fileName);
            TFolderLock lock(target);
            // Another writer at work there makes a file of its own.
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(TFileDoor::AnswerMs);
            if (!lock.Take([until] { return std::chrono::steady_clock::now() < until; })) return false;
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
