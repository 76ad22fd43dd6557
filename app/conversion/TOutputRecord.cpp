/*
 * Keeps an on-disk record of outputs kept aside and of the folders runs are using, guarded by a
 * lock file beside it. Each read or change goes through Locked. Locked runs the work on the file
 * door, follows the record's links to the real file, and takes a non-blocking lock on that file's
 * ".lock" companion. ReadLocked and WriteLocked run only while that lock is held. A missing record
 * reads as empty, and a damaged one is set aside before its sound entries are written anew. Writes
 * go to a synced temporary file that is then renamed over the record. Keep and AddLiveFolder also
 * mark this run live in a ".runs" file beside it.
 */
#include "app/conversion/TOutputRecord.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/sys/RegularFile.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemText(int AError) {
    return std::strerror(AError);
}

// Closes a descriptor as it leaves scope.
struct TFd {
    explicit TFd(int AFd) : Fd(AFd) {}
    ~TFd() {
        if (Fd >= 0) close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Fd;
};

bool WriteAll(int AFd, const std::string& AText) {
    for (std::size_t done = 0; done < AText.size();) {
        const ssize_t n = write(AFd, AText.data() + done, AText.size() - done);
        // Progress is reported to the door after every write attempt, even a failed one.
        TFileDoor::Progress();
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure; without this, the loop could repeat forever.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file the record's name stands for: a link followed to its end (a
// relative one from its own folder); the name itself otherwise, and for a
// loop or a chain too long to follow, which the calls then report.
std::string FinalTarget(const std::string& AFileName) {
    namespace fs = std::filesystem;
    fs::path name = AFileName;
    // At most 40 links are followed, so a loop of links ends with the name returned unchanged.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        // A name that is not a link, or whose status cannot be read, is taken as final.
        if (!fs::is_symlink(fs::symlink_status(name, error))) return name.string();
        const fs::path target = fs::read_symlink(name, error);
        if (error || target.empty()) return AFileName;
        // A relative target is resolved from the link's own folder; for example, "/a/rec" pointing
        // to "b/rec" gives "/a/b/rec".
        name = target.is_absolute() ? target : name.parent_path() / target;
    }
    return AFileName;
}

} // namespace

std::string TOutputRecord::RunsFileName() const {
    // Placed beside the real file, so the record reached through any link shares one runs file.
    return FinalTarget(FFileName) + ".runs";
}

bool TOutputRecord::Locked(const std::function<bool(const std::string&, std::string&)>& AWork,
                           std::string& AError) const {
    // Cleared first, so a success leaves AError empty.
    AError.clear();
    bool done = false;
    const bool visited = TFileDoor::Visit(FFileName, [&] {
        const std::string target = FinalTarget(FFileName);
        std::error_code ignored;
        // The parent folder is made so the lock can be opened on first use; a failure here shows
        // up when the lock is opened.
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
        // The lock is kept on a separate file because WriteLocked renames a new record over the
        // old one, and a lock on the record would stay with the old file. The descriptor closes as
        // the job returns.
        const TFd lock(OpenRegularFile(target + ".lock", O_RDWR | O_CREAT, 0600));
        if (lock.Fd < 0) {
            AError = "cannot open the record's lock " + target + ".lock: " + SystemText(errno);
            return;
        }
        // Waits up to LockWaitMs for the lock; a lock another program holds gives Busy.
        switch (LockWithoutBlocking(lock.Fd, LockWaitMs)) {
        case TLockAnswer::Locked:
            break;
        case TLockAnswer::Busy:
            AError = "the record " + FFileName + " is locked by another program";
            return;
        case TLockAnswer::Failed:
            AError = "cannot lock the record " + FFileName + ": " + SystemText(errno);
            return;
        }
        done = AWork(target, AError);
    });
    // A door that did not answer replaces any other error message.
    if (!visited) AError = "the record " + FFileName + " does not answer";
    return visited && done;
}

std::optional<TOutputRecordEntries> TOutputRecord::ReadLocked(const std::string& ATarget, std::string& AError,
                                                              std::string& ADamage) const {
    TOutputRecordEntries entries;
    const TFd file(OpenRegularFile(ATarget, O_RDONLY));
    if (file.Fd < 0) {
        // A missing record is an empty one, not an error.
        if (errno == ENOENT) return entries;
        // EINVAL or EISDIR from OpenRegularFile are reported as a record that is not a regular
        // file.
        AError = errno == EINVAL || errno == EISDIR
                     ? "the record " + FFileName + " is no regular file"
                     : "cannot read the record " + FFileName + ": " + SystemText(errno);
        return std::nullopt;
    }
    // Read up to one byte past the bound, so a larger record is seen as such.
    std::string text;
    char buffer[65536];
    // Reading stops at end of file, or once the text held is larger than MaxOutputRecordBytes; the
    // parse then sees the oversize text.
    while (text.size() <= MaxOutputRecordBytes) {
        const ssize_t n = read(file.Fd, buffer, sizeof buffer);
        TFileDoor::Progress();
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            AError = "cannot read the record " + FFileName + ": " + SystemText(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    std::string damage;
    // When the parse fails, entries holds the lines that could still be read.
    if (ParseOutputRecord(text, entries, damage)) return entries;
    // Set aside as it is; the sound lines are written anew, and are what it holds.
    ADamage = FFileName + ": " + damage;
    // The names ".broken-1" to ".broken-999" are tried in turn; RENAME_NOREPLACE never overwrites
    // an earlier one, and EEXIST moves on to the next number.
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = ATarget + ".broken-" + std::to_string(n);
        if (renameat2(AT_FDCWD, ATarget.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            ADamage += "; kept aside as " + aside;
            std::string ignored;
            // A failed rewrite is not reported: the damaged text is safe aside, and the sound
            // entries are still returned.
            WriteLocked(ATarget, entries, ignored);
            return entries;
        }
        // Any error other than a name already taken ends the attempts.
        if (errno != EEXIST) break;
    }
    // Not written anew: the lines that are no entry would be lost.
    AError = ADamage + "; it could not be kept aside";
    return std::nullopt;
}

bool TOutputRecord::WriteLocked(const std::string& ATarget, const TOutputRecordEntries& AEntries,
                                std::string& AError) const {
    // Entries are checked before anything on disk is touched.
    if (!SoundEntries(AEntries)) {
        AError = "an entry cannot be written into the record";
        return false;
    }
    const std::string text = OutputRecordText(AEntries);
    if (text.size() > MaxOutputRecordBytes) {
        AError = "the record would be larger than its bound";
        return false;
    }
    struct stat st {};
    // A missing record may be created; an existing one must be a regular file, checked without
    // following links.
    if (lstat(ATarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        AError = "the record " + FFileName + " is no regular file: it is left as it is";
        return false;
    }
    const std::string temporary = ATarget + ".new";
    const auto create = [&] {
        // O_EXCL together with O_NOFOLLOW fails whenever ".new" already exists, even when it is a
        // link.
        return open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    };
    int fd = create();
    if (fd < 0 && errno == EEXIST) {
        // Left by a write cut short: under the lock nobody else writes it.
        struct stat left {};
        // Only a regular leftover is removed; anything else stays, and the second create then
        // fails.
        if (lstat(temporary.c_str(), &left) == 0 && S_ISREG(left.st_mode)) unlink(temporary.c_str());
        fd = create();
    }
    const TFd file(fd);
    // The new text is synced before the rename, so the name never points at a file whose contents
    // are not yet on disk.
    bool ok = file.Fd >= 0 && WriteAll(file.Fd, text) && fsync(file.Fd) == 0;
    // The rename replaces the record in a single step, so a reader sees either the old text or the
    // new text.
    ok = ok && rename(temporary.c_str(), ATarget.c_str()) == 0;
    if (!ok) {
        AError = "cannot write the record " + FFileName + ": " + SystemText(errno);
        // The temporary file is removed only when this call created it; AError carries errno from
        // whichever step failed.
        if (file.Fd >= 0) unlink(temporary.c_str());
    }
    return ok;
}

std::optional<TOutputRecordEntries> TOutputRecord::Read(std::string& AError) const {
    std::optional<TOutputRecordEntries> entries;
    std::string damage;
    Locked(
        [&](const std::string& ATarget, std::string& AFailure) {
            entries = ReadLocked(ATarget, AFailure, damage);
            return entries.has_value();
        },
        AError);
    // A damage note is put in AError only when reading succeeded, so entries together with a
    // non-empty AError mean the record was repaired.
    if (entries && AError.empty()) AError = damage;
    return entries;
}

bool TOutputRecord::Change(const std::function<void(TOutputRecordEntries&)>& AChange,
                           std::string& AError) const {
    return Locked(
        [&](const std::string& ATarget, std::string& AFailure) {
            std::string damage;
            std::optional<TOutputRecordEntries> entries = ReadLocked(ATarget, AFailure, damage);
            if (!entries) return false;
            // A copy is kept so that a change that alters nothing writes nothing.
            const TOutputRecordEntries before = *entries;
            AChange(*entries);
            // Nothing changed: nothing written (a missing record stays missing).
            if (*entries == before) return true;
            return WriteLocked(ATarget, *entries, AFailure);
        },
        AError);
}

bool TOutputRecord::SayThisRun(TOutputRecordEntries& AEntries) const {
    // The run is first marked live in the runs file; only then is its identity added to Runs, at
    // most once per Run value.
    if (!MarkRunLive(RunsFileName())) return false;
    const TRunIdentity self = ThisRunIdentity();
    if (std::none_of(AEntries.Runs.begin(), AEntries.Runs.end(),
                     [&](const TRunIdentity& ARun) { return ARun.Run == self.Run; }))
        AEntries.Runs.push_back(self);
    return true;
}

bool TOutputRecord::Keep(const TKeptOutput& AKept, std::string& AError, bool AReplace) const {
    bool said = true;
    const bool changed = Change(
        [&](TOutputRecordEntries& AEntries) {
            const auto same = [&](const TKeptOutput& AOther) {
                return AOther.Folder == AKept.Folder && AOther.Partial == AKept.Partial;
            };
            // Only an output kept by this run marks the run live.
            if (AKept.Run == ThisRun()) said = SayThisRun(AEntries);
            // Without AReplace, an entry with the same folder and partial is left as it is.
            if (!AReplace && std::any_of(AEntries.Kept.begin(), AEntries.Kept.end(), same)) return;
            std::erase_if(AEntries.Kept, same);
            // Kept all the same: no start judges what the record keeps.
            AEntries.Kept.push_back(AKept);
        },
        AError);
    // Without its mark no later start takes this run for over, so none saves the output.
    if (changed && !said) AError = "this run cannot be marked as running beside the record " + FFileName;
    // Returns false when marking failed, even though the entry was written.
    return changed && said;
}

bool TOutputRecord::Forget(const std::string& AFolder, const std::string& APartial,
                           std::string& AError) const {
    return Change(
        [&](TOutputRecordEntries& AEntries) {
            std::erase_if(AEntries.Kept, [&](const TKeptOutput& AOther) {
                return AOther.Folder == AFolder && AOther.Partial == APartial;
            });
        },
        AError);
}

bool TOutputRecord::AddLiveFolder(const std::string& AFolder, std::string& AError) const {
    bool said = true;
    const bool changed = Change(
        [&](TOutputRecordEntries& AEntries) {
            // An entry for this run's folder; equal entries are found by comparing the whole
            // value.
            const TLiveFolder live{0, AFolder, ThisRun()};
            // A repeat changes nothing, so Change writes nothing.
            if (std::find(AEntries.Live.begin(), AEntries.Live.end(), live) != AEntries.Live.end()) return;
            // Without its mark nothing of this run may ever be taken for a leftover.
            said = SayThisRun(AEntries);
            // The folder is added only once the run's mark is made.
            if (said) AEntries.Live.push_back(live);
        },
        AError);
    if (changed && !said) AError = "this run cannot be marked as running beside the record " + FFileName;
    return changed && said;
}

std::string OutputRecordFileName() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // XDG_STATE_HOME is used only when it is an absolute path; otherwise the state folder under
    // home is used, as the XDG base-directory rules say.
    const std::string base =
        state && state[0] == '/' ? std::string(state) : GetHomeFolder() + "/.local/state";
    return base + "/duvavudezaruvove/outputs";
}
