#include "app/settings/TSettingsFile.h"

#include "app/settings/SettingsFileAccess.h"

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
    std::shared_ptr<const TKnownFile> Known; // the file as it was last read or written
    bool Later = false;                      // handed on by SetLater: told to OnLaterWrite
    bool Taken = false;                      // GUI thread: its end was taken
    uint64_t MountNews = 0;                  // GUI thread: the mounts' news when it was handed on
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
        TWriteOutcome out = WriteSettingsEdits(
            fileName, defaults, job->Edits, job->Tidy,
            job->Known ? std::optional<TKnownFile>(*job->Known) : std::nullopt, gate, [&job = *job] {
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

TSettingsFile::TSettingsFile(std::string fileName, std::string defaults)
    : FFileName(std::move(fileName)), FDefaults(std::move(defaults)),
      FSelf(std::make_shared<TSettingsFile*>(this)) {}

TSettingsFile::~TSettingsFile() {
    if (Pending() && IsGuiThread()) Flush();
    *FSelf = nullptr;
    if (FListener) TFileDoor::Instance().Unlisten(*FListener);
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
        bool late = false;
        if (const std::shared_ptr<TReadJob> read = Read(until, late)) {
            if (read->Opened->Tidied) FTidied = true;
            if (read->Opened->WriterAtWork) ReadAfterWriterLater();
            opened = std::move(read->Opened);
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
    if (opened->Read == TReadResult::NotRead) {
        // Not read is no verdict on the file: it is left as it is for the
        // run, and what was last seen of it (the defaults when nothing was)
        // holds here, with the changes made since.
        NotReadNow(opened->ReadError, opened->ReadMessage);
        ini.SetText(*FSessionText);
        if (change(ini, true)) FSessionText = ini.Text();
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
    KnowFile(opened->Known);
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

std::shared_ptr<TSettingsFile::TReadJob> TSettingsFile::Read(std::chrono::steady_clock::time_point until,
                                                             bool& late) {
    late = false;
    auto read = [fileName = FFileName](TReadJob& job) {
        try {
            TOpened o = ReadSettingsForAccess(fileName, job.Start);
            o.Lock.reset(); // here, on the door thread: closing a folder may wait
            job.Opened = std::move(o);
        } catch (...) {
            job.Error = std::current_exception();
        }
    };
    if (!IsGuiThread()) {
        // Off the window: the caller may wait.
        auto job = std::make_shared<TReadJob>();
        job->Start = !std::exchange(FReadOnce, true);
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
    if (job->Opened && job->Opened->Tidied) FTidied = true;
    if (!job->Answered) {
        NotAnsweringNow();
        // The start went on with the defaults: the user hears why.
        if (job->Start && FOnLaterWrite) FOnLaterWrite("");
        return;
    }
    if (job->Error || !job->Opened || FSessionText) return;
    // What the file holds now, for the accesses to come.
    const TOpened& o = *job->Opened;
    if (o.Read == TReadResult::NotRead) {
        NotReadNow(o.ReadError, o.ReadMessage);
        if (FOnLaterWrite) FOnLaterWrite("");
        return;
    }
    if (o.WriterAtWork) ReadAfterWriterLater();
    if (o.CannotWrite) {
        FUnsavedError = o.CannotWrite;
        FUnsavedPlace = o.Place;
    }
    FKnownText = o.Read == TReadResult::Broken ? std::string() : o.Text;
    KnowFile(o.Known);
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
        FWriteFailure.clear();
        try {
            WriteNow(lockUntil);
        } catch (const Exception& e) {
            return {TFlushed::TKind::Failed, e.Message()};
        }
        if (FLockHeld) return {TFlushed::TKind::LockHeld, {}};
        if (!FWriteFailure.empty()) return {TFlushed::TKind::Failed, FWriteFailure}; // not read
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
    job->Known = FKnownFile;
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
    job->Known = FKnownFile;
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
    if (out.Read == TReadResult::NotRead) {
        // Not written: the file is left as it is for the run, and these
        // edits hold here with those made since. A close waiting for them
        // says they were not saved.
        NotReadNow(out.ReadError, out.ReadMessage, job->Edits);
        FWriteFailure = out.ReadMessage;
        return true;
    }
    if (out.Error) {
        // Failed: the old file stays, and these edits are not tried again.
        error = SettingsErrorMessage(out.Error);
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
    KnowFile(out.Known);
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
            return CreateSettingsFile(fileName, content);
        });
    if (!created) {
        FNotAnswering = true;
        return false;
    }
    return *created;
}

void TSettingsFile::NotReadNow(int error, const std::string& message,
                               const std::vector<TSettingsEdit>& edits) {
    TMemIniFile ini("");
    ini.SetText(FKnownText.value_or(FDefaults));
    ApplyEdits(ini, edits);
    if (FJob) ApplyEdits(ini, FJob->Edits);
    ApplyEdits(ini, FPending);
    FSessionText = ini.Text();
    FPending.clear();
    FOnDefaults = !FKnownText.has_value();
    FNotReadError = error ? error : EIO;
    FNotReadMessage = message;
    FUnsavedError = FNotReadError;
    FUnsavedPlace = FFileName;
    FKeptUnsaved = true;
}

void TSettingsFile::ReadAfterWriterLater() {
    if (!IsGuiThread() || FAfterWriter) return;
    FAfterWriter = true;
    auto read = std::make_shared<std::optional<TOpened>>();
    TFileDoor::Instance().Start(
        FFileName,
        [read, fileName = FFileName] {
            try {
                *read = ReadAfterWriter(fileName, AfterWriterWaitMs);
            } catch (const std::exception&) {
                // Read again by the next access as ever.
            }
        },
        [read, self = FSelf](bool answered) {
            if (answered && *self && *read) (*self)->WriterRead(**read);
        });
}

void TSettingsFile::WriterRead(const TOpened& read) {
    KnowFile(read.Known);
    // Only a whole read counts; anything else is left to the next access.
    if (FSessionText || read.Read != TReadResult::Read || FKnownText == read.Text) return;
    FKnownText = read.Text;
    if (FOnStartRead) FOnStartRead();
}

void TSettingsFile::KnowFile(const std::optional<TKnownFile>& known) {
    FKnownFile = known ? std::make_shared<const TKnownFile>(*known) : nullptr;
}
