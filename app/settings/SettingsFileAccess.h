#pragma once

#include "app/settings/SettingsEdits.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

// The half of TSettingsFile that touches the disk, run on a door thread (or
// the caller's, off the window): everything it uses is its own. Each call it
// makes is one the work needs: on a share that answers each call late, the
// calls are what a read or a write costs.

// The folder a file name lies in.
std::string SettingsFolderOf(const std::string& fileName);

// The advisory lock of a folder, which every writer of a file in it takes
// for one access. Never waited for in the kernel: another program may hold
// it for as long as it likes (a copy stopped with Ctrl+Z, its own write on a
// slow share), and a door thread asleep on it would read as a mount that
// does not answer.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& fileName);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Takes the lock, tried again now and then (each try said to the door as
    // progress) while keepWaiting says so, or once without it. True once it
    // is held, or where there is none to take: without a lock (a folder that
    // cannot be opened, a file system without locks) every write is still
    // atomic; only concurrent keys may be lost. False while another holds it.
    bool Take(const std::function<bool()>& keepWaiting = {});
    // Lets it go (the folder stays open).
    void Release();
    // The open folder, or -1.
    int Fd() const { return FHandle; }

private:
    int FHandle = -1;
    bool FHeld = false;
};

// The file as this process last read or wrote it. Every writer replaces
// the file by a new one (made beside it, then renamed over it), so while
// its name still leads to the same inode, of the same size and times, it
// holds Text: a write need not read it again.
struct TKnownFile {
    dev_t Dev = 0;
    ino_t Ino = 0;
    off_t Size = 0;
    struct timespec Mtime {};
    struct timespec Ctime {};
    std::string Text;
};

enum class TReadResult {
    Missing, // no file at the name
    Read,    // read whole
    Broken,  // read whole and no settings text, or what is no file at all
    NotRead  // the open, a look at it or a read failed, again after retries: the file may be sound
};

// What an access found. A write holds the folder's lock while this lives.
struct TOpened {
    std::shared_ptr<TFolderLock> Lock;
    bool Locked = true;  // false: a read another writer's lock kept out
    bool Tidied = false; // the leftovers of cut-short writes were removed
    std::string Target;  // the file a write replaces
    TReadResult Read = TReadResult::Read;
    std::string Text;
    struct stat Stat {};     // of the file read (Read)
    int CannotWrite = 0;     // why it cannot be written (an errno value), 0 when it can
    std::string Place;       // where it cannot be: the file, or the folder it would be made in
    std::string SetAside;    // where an unreadable file was kept, or empty
    int ReadError = 0;       // NotRead: the errno value of the last try
    std::string ReadMessage; // NotRead: what went wrong, in a sentence
    // The start's read found another writer at work (its lock held before
    // or after reading): what it writes is read once it lets the lock go.
    bool WriterAtWork = false;
    std::optional<TKnownFile> Known; // Read: what was read, for the next write
};

// The file as it is now, read without the folder's lock (the file is only
// ever replaced whole). A file that cannot be parsed is set aside under the
// lock (waited for), as it is then. The program's first read (start) also
// removes the leftovers of cut-short writes when the lock is free, and says
// whether another writer is at work.
TOpened ReadSettingsForAccess(const std::string& fileName, bool start);

// Waits, up to waitMs, until no writer holds the folder's lock, and reads
// the file then: what a writer at work at the start wrote. Nothing when the
// lock stayed held.
std::optional<TOpened> ReadAfterWriter(const std::string& fileName, int waitMs);

// What a write found and did.
struct TWriteOutcome {
    TReadResult Read = TReadResult::Read;
    std::string Text; // the content it wrote, or would have where it cannot write
    int CannotWrite = 0;
    std::string Place;
    std::string SetAside;
    bool LockHeld = false;           // another held the folder's lock past the wait: nothing was done
    int ReadError = 0;               // NotRead: the file could not be read, nothing was done
    std::string ReadMessage;         // NotRead: why
    std::exception_ptr Error;        // the write failed
    std::optional<TKnownFile> Known; // the file as the write read or left it
};

// The edits onto the file as it is now, under its folder's lock (waited for
// while keepWaiting says so), and the file replaced atomically when they
// change it (a cut write leaves the old file or the whole new one). The
// first write (tidy) removes the leftovers of cut-short writes. A file that
// one look under the lock shows to be known is not read again.
TWriteOutcome WriteSettingsEdits(const std::string& fileName, const std::string& defaults,
                                 const std::vector<TSettingsEdit>& edits, bool tidy,
                                 const std::optional<TKnownFile>& known,
                                 const std::function<void(const std::string&)>& beforeReplace,
                                 const std::function<bool()>& keepWaiting);

// Writes text as the file (through a link, as its target) when there is
// none yet, under the folder's lock; false when there is one.
bool CreateSettingsFile(const std::string& fileName, const std::string& text);

std::string SettingsErrorMessage(const std::exception_ptr& error);
