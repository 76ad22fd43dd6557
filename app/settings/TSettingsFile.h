#pragma once

#include "app/settings/SettingsEdits.h"
#include "platform/base/IniFile.h"
#include "platform/sys/TFileDoor.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether text is a settings file's text: no NUL character anywhere, and
// UTF-8 but for the values of keys, where an earlier version stored a
// folder's name as the bytes the file system gave. A file of other bytes
// (another encoding, a picture, random bytes) is unreadable as a whole.
bool HoldsSettingsText(std::string_view text);

// One settings file, read as a whole on every access. A write takes the
// lock of the file's folder (for a link, its target's folder: an advisory
// lock, so other objects, threads and programs using this class wait for
// each other). A change is kept as its edits by key (SettingsEdits.h), and a
// write applies them, under the lock, onto the file as it is then, and
// replaces it atomically. Lines of two writers never interleave, neither
// loses the other's keys, and a failed write leaves the old file as it was.
//
// The lock is never waited for in the kernel: another program may hold it
// for as long as it likes (a copy stopped with Ctrl+Z, its own write on a
// slow share), and a door thread asleep on it would read as a mount that
// does not answer. A read takes none (the file is only ever replaced whole),
// so that no write, another copy's close above all, waits for a read: only
// the start's read takes it while it is free, to tidy, and lets it go
// before it reads; a write waits for it,
// saying progress, its edits kept here and read back meanwhile, and the
// close waits CloseLockWaitMs at most. A file another program replaces while
// it is read (a share may drop the file a read found or opened) is read
// again, never taken for a missing or broken one.
//
// A file that cannot be parsed at all (larger than MaxFileSize, not text by
// HoldsSettingsText, or text without a single section, all judged on bytes
// read whole; or what is no file at all) is not overwritten: it is renamed
// to "<name>.broken-N" (the first free N from 1), byte for byte, and the
// defaults are written in its place. A file that could not be opened or
// read is no such file: see NotReadError. Behind a
// symbolic link it is the link's final target that is renamed, beside
// itself; the link stays.
//
// A file this user cannot write, or cannot make in a folder it may not
// write, is never replaced, renamed or set aside: its content, changed, is
// kept in this object instead, and every later access works on that copy
// until the object goes (the program ends).
//
// A settings file that is a symbolic link is written through: its final
// target is replaced atomically in the target's own folder, the link stays.
//
// A settings file behind a link into a folder that does not exist (a
// dotfiles folder not yet in place) counts as one that cannot be written:
// nothing is made there, and the changes are kept here as above.
//
// Each access reaches the file through the file door (TFileDoor), whatever
// mount the file or a link leads onto, each call judged on its own, never a
// write by its total. On the GUI thread the first read (the program's start)
// waits StartWaitMs at most, every later access a slice (TFileDoor::SliceMs):
// a read still under way then goes on, the access sees the content last seen
// (the defaults before the first read answered), and its answer is taken
// when it comes (the first one's told, SetOnStartRead); a write still under
// way goes on, counted here, and tells how it went when it ends.
// A file that does not answer in time is left as it is: a read sees
// its content as last seen (the defaults when it was never read) with the
// changes made here since, and a change made meanwhile waits, kept here, and
// is written once the mount answers again (the door's listeners say when);
// later changes are written as ever, after it. A write given up waits on in
// the kernel; the next one runs only once it has ended, so writes land in
// the order they were made.
//
// The start's read, where the lock is free, or else the first write removes
// the temporary files a write
// cut short left beside the file (and beside a link's target): a write names
// its temporary file "<name>.tmp-", a random token and a check of that token
// (TemporaryNameFor), so that only this program's own are known as such,
// never a user's "<name>.tmp-backup"; regular files of this user only.
//
// Meant for one thread at a time; off the GUI thread every access runs on
// the calling thread.
struct TOpened;
struct TKnownFile;

class TSettingsFile {
public:
    static constexpr long MaxFileSize = 1 << 20;

    // defaults: the whole content written in place of a file that cannot be parsed.
    TSettingsFile(std::string fileName, std::string defaults);
    // Writes what waits to be written (Flush).
    ~TSettingsFile();
    TSettingsFile(const TSettingsFile&) = delete;
    TSettingsFile& operator=(const TSettingsFile&) = delete;

    const std::string& FileName() const { return FFileName; }

    // change(ini, existed) sees the current content (existed is false when
    // there was no file) and returns whether it changed it; a changed content
    // is written within the caller's wait (on the GUI thread a slice, as
    // Set's; a write still under way is waited for that long, and the
    // content last seen with the changes made here is what a change sees
    // when it has not ended). Raises EFCreateError / EWriteError
    // when the write fails. When the file does not answer, what the change
    // made of a content it could not see is not kept: a change the caller
    // means to keep goes through Set.
    using TChange = std::function<bool(TMemIniFile& ini, bool existed)>;
    void Update(const TChange& change);

    // Writes edits within the caller's wait, as Update does; when the file
    // does not answer they are kept, and written once it answers. On the GUI
    // thread the caller waits a slice (TFileDoor::SliceMs) at most: the
    // edits count at once, a failure of a write that ended meanwhile is
    // raised, and a slower write goes on and tells how it went through
    // OnLaterWrite, as SetLater's do.
    void Set(const std::vector<TSettingsEdit>& edits);
    // The same off the caller's path (on the GUI thread): the edits count at
    // once for every later access here and are written by a door job, after
    // the writes before them; edits made while one is written go together in
    // the next. OnLaterWrite tells how each went.
    void SetLater(const std::vector<TSettingsEdit>& edits);
    // What the close's Flush left unwritten, and why: Written when nothing
    // waits any more (or what waits is kept for the run, as already said).
    struct TFlushed {
        enum class TKind {
            Written,
            NotAnswering, // a call was held past the door's bound, or the mount is silent
            LockHeld,     // another program held the folder's lock past the wait
            Failed        // a write failed (Error); the old file stays
        } Kind = TKind::Written;
        std::string Error;
    };
    // How long the close waits for the folder's lock another holds.
    static constexpr int CloseLockWaitMs = 15000;
    // Writes every edit still waiting: the close. On the GUI thread each call
    // of a write is judged by the door on its own, never the write as a
    // whole, so a share that answers every call late is written however long
    // that takes; writing, when given, is called every FlushLookMs meanwhile
    // (the close holds its end off by it). A call held past the door's bound
    // ends the wait, the write left to the kernel. The folder's lock another
    // holds is waited for lockWaitMs at most.
    TFlushed Flush(const std::function<void()>& writing = {}, int lockWaitMs = CloseLockWaitMs);
    static constexpr int FlushLookMs = 250;
    // Whether edits wait to be written (handed to a job that has not ended, or
    // waiting for the mount to answer).
    bool Pending() const { return !FPending.empty() || FJob != nullptr; }
    // Whether a write is under way (one held in the kernel too) or edits wait
    // for the file's mount to answer again: what a Flush that found the file
    // not answering left goes on by itself meanwhile, and a Flush once this
    // is over tells how it went, or writes what is left.
    bool Writing() const { return FJob != nullptr || (FWaitForMount && !FLockHeld && !FPending.empty()); }

    // The program's end: from now on no write of any settings file replaces
    // it (one that gets that far fails, its temporary file removed, the file
    // left as it was); true when one was replacing its file at this moment,
    // which may still land. For good; any thread.
    static bool StopReplacing();
    // How many writes have replaced their file in this process so far.
    static uint64_t ReplacesLanded();

    // Told on the GUI thread when a write handed on by SetLater (or left by
    // a wait that ended) has ended or did not answer; the access flags below
    // then describe that write, and a failed write's message is given.
    void SetOnLaterWrite(std::function<void(const std::string& error)> handler) {
        FOnLaterWrite = std::move(handler);
    }

    // Told on the GUI thread when the program's first read, which the start
    // stopped waiting for after StartWaitMs (a slow share), has answered:
    // the accesses meanwhile saw the defaults, and now see the file. Told
    // again when another writer (the close of the copy of the program that
    // ran before this one) was at work as the start read, and what it wrote,
    // read once it let the lock go, differs from what the start saw.
    void SetOnStartRead(std::function<void()> handler) { FOnStartRead = std::move(handler); }
    // How long the first read on the GUI thread (the program's start, which
    // shows its splash that long anyway) waits at most.
    static constexpr int StartWaitMs = 1000;
    // How long the read after a writer at work at the start waits for it
    // (a write on a share that answers each call late takes that long).
    static constexpr int AfterWriterWaitMs = 90000;

    // The name a file that could not be parsed was kept under during the last
    // access; empty when there was none.
    const std::string& SetAsideName() const { return FSetAsideName; }

    // Writes text as the file (through a link, as its target) when there is
    // none yet, under the folder's lock; false when there is one. Raises
    // EFCreateError / EWriteError when the write fails.
    bool CreateWith(std::string_view text);

    // Whether the last access found the file unreadable where this user
    // cannot keep it aside: it was left as it is and the defaults hold here.
    bool LeftUnreadable() const { return FLeftUnreadable; }

    // Whether the last access changed the content of a file this user cannot
    // write, or of one that did not answer, so that the change is kept only
    // in this object (for now, while it does not answer).
    bool KeptUnsaved() const { return FKeptUnsaved; }
    // Why the content is kept only here: the errno value the file or its
    // folder gave (EACCES, EROFS, ENOENT, ...); 0 while it is saved.
    int UnsavedError() const { return FUnsavedError; }
    // Where that is: the file that cannot be written, or the folder it
    // cannot be made or replaced in (behind a link, the target's: the folder
    // a link points into that does not exist); empty while it is saved.
    const std::string& UnsavedPlace() const { return FUnsavedPlace; }

    // Whether the file could not be read (its open, a look at it or a read
    // failed, and again when tried anew: a share reconnecting, another
    // program's lease): that is no verdict on its content, so it is left
    // exactly as it is for the rest of the run, never written or set aside.
    // What was last read of it (the defaults when nothing was, OnDefaults)
    // holds here with the changes made since, which are not saved. The
    // errno value of the last try, 0 while it was read.
    int NotReadError() const { return FNotReadError; }
    const std::string& NotReadMessage() const { return FNotReadMessage; }
    bool OnDefaults() const { return FOnDefaults; }

    // Whether changes wait for the file to answer: an access did not answer
    // within the door's bound, and no write has answered since.
    bool NotAnswering() const { return FNotAnswering; }

    // A new name for the temporary file of a write of fileName, and whether
    // a name is one (of a file named file, without its folder).
    static std::string TemporaryNameFor(const std::string& fileName);
    static bool IsTemporaryName(std::string_view name, std::string_view file);

    // How long the GUI thread waits for a write before it goes on:
    // TFileDoor::SliceMs. Tests that look at the file at once, on a disk
    // that answers, wait for the write to end (TFileDoor::AnswerMs).
    static void SetWindowWaitMs(int ms);
    static int WindowWaitMs();

    // Runs once the new content sits complete in its temporary file, just
    // before it replaces the file; an exception from it abandons the write
    // (tests interrupt a write with it). It runs on the thread that writes.
    void SetBeforeReplace(std::function<void(const std::string& tempName)> hook) {
        FBeforeReplace = std::move(hook);
    }

private:
    struct TWriteJob;
    struct TReadJob;

    // What the edits in flight and waiting make of a content last seen as text.
    std::string WithEdits(const std::string& text) const;
    // Waits for the write in flight to end and takes its outcome: within
    // boundMs, or by default on the GUI thread a slice and elsewhere the
    // door's bound; false when it has not ended (past a bound it is left to
    // the kernel, within a slice it goes on).
    bool Settle(int boundMs = -1);
    TFlushed FlushPending(const std::function<void()>& writing, int lockWaitMs);
    // Writes what waits within the caller's wait, the folder's lock waited
    // for until lockUntil; raises the write's failure.
    void
    WriteNow(std::chrono::steady_clock::time_point lockUntil = std::chrono::steady_clock::time_point::max());
    // On the GUI thread: hands what waits to a door job and waits a slice
    // for it; raises its failure when it ended meanwhile.
    void WriteWithinSlice();
    // The end of a job a caller waited for: its outcome taken, a failure
    // kept for the caller.
    void WaitedWriteEnded(const std::shared_ptr<TWriteJob>& job);
    // Hands what waits to a door job, unless one is in flight or the mount
    // is silent.
    void Kick();
    // The job has not ended in its bound: left to end on its own (its end is
    // posted), or taken back when it never began; false when it had ended
    // after all (its end is taken then).
    bool GiveUp(const std::shared_ptr<TWriteJob>& job);
    // A job's end, once: its outcome taken; false for a failed write, whose
    // message is then in error.
    bool Ended(const std::shared_ptr<TWriteJob>& job, std::string& error);
    // A job's end reported: to OnLaterWrite, and what waits handed on (next).
    void LaterWriteEnded(const std::shared_ptr<TWriteJob>& job, bool next = true);
    void NotAnsweringNow();
    // The file as it is now, read through the door (the start's read tidies
    // where the lock is free): off the GUI thread, and for the first read, within the door's
    // bound; later on the GUI thread within what is left of the slice that
    // ends at until, one read at a time. The ended read (its failure raised
    // here), or null when it did not answer, and late then when it is still
    // under way (slow, not silent): its answer is taken when it comes
    // (LateReadEnded).
    std::shared_ptr<TReadJob> Read(std::chrono::steady_clock::time_point until, bool& late);
    void LateReadEnded(const std::shared_ptr<TReadJob>& job);
    // The file could not be read (error, message): it is left as it is for
    // the run, and what was last seen of it (the defaults when nothing was)
    // with edits and the changes made since holds here instead.
    void NotReadNow(int error, const std::string& message, const std::vector<TSettingsEdit>& edits = {});
    // The start found another writer at work: what it writes is read once it
    // lets the lock go (a door job, told to WriterRead).
    void ReadAfterWriterLater();
    void WriterRead(const TOpened& read);
    void KnowFile(const std::optional<TKnownFile>& known);
    // Hears of the mounts from the first job on (GUI thread).
    void Listen();

    std::string FFileName;
    std::string FDefaults;
    std::string FSetAsideName;
    bool FKeptUnsaved = false;
    bool FLeftUnreadable = false;
    bool FTidied = false; // the leftovers of cut-short writes were removed
    bool FNotAnswering = false;
    int FUnsavedError = 0;
    std::string FUnsavedPlace;
    std::optional<std::string> FSessionText;      // the content of a read-only file, as changed here
    std::optional<std::string> FKnownText;        // the content as the last access that answered left it
    std::shared_ptr<const TKnownFile> FKnownFile; // the file as this object last read or wrote it
    std::function<void(const std::string&)> FBeforeReplace;
    std::function<void(const std::string&)> FOnLaterWrite;
    std::function<void()> FOnStartRead;

    // The write pipeline (GUI thread): edits not yet handed to a job, and
    // the one job in flight, whose edits count until it has ended.
    std::vector<TSettingsEdit> FPending;
    std::shared_ptr<TWriteJob> FJob;
    // Whether the mount did not answer: what waits is handed on when a
    // mount answers again or a held job ends, not at once.
    bool FWaitForMount = false;
    // Whether the last write found the folder's lock held by another past
    // its wait (only the close bounds it): what it had waits here again.
    bool FLockHeld = false;
    // Why the last write that failed did (GUI thread).
    std::string FWriteFailure;
    // What a flush left unwritten, until the next change.
    std::optional<TFlushed> FFlushGaveUp;
    std::optional<TFileDoor::TListenerId> FListener;
    // How often a mount has started or stopped answering since the listener
    // was set: a job refused meanwhile is handed on again at once.
    uint64_t FMountNews = 0;
    // The read under way that the window stopped waiting for (GUI thread).
    std::shared_ptr<TReadJob> FRead;
    bool FReadOnce = false;    // the first read (the program's start) was handed on
    bool FAfterWriter = false; // the read after a writer at the start was handed on
    // Why the file could not be read (an errno value), 0 while it was; and
    // whether nothing was read before (the defaults hold).
    int FNotReadError = 0;
    std::string FNotReadMessage;
    bool FOnDefaults = false;
    // Reaches this object from posted calls while it lives (GUI thread).
    std::shared_ptr<TSettingsFile*> FSelf;
};
