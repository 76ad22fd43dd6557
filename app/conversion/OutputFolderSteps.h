#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion/TOutputFolderHandle.h"
#include "app/conversion/TOutputRecord.h"

// The run's steps in its output folder, each made whole in one call so the
// window asks the file door once a step: the folder may lie on a mount that
// stopped answering. Any thread.

// What identifies the file at a path as the same whole file later: device,
// inode, size, the time of its last write and the time its inode last
// changed; nothing for no regular file. A write puts the change time forward,
// and no call sets it back as utimensat sets back the others.
using TFileStamp = std::array<int64_t, 5>;
std::optional<TFileStamp> FileStamp(const std::string& APath);

// Why the folder AFolder cannot take the run's files, empty while it can:
// AMakeFailure (why it could not be made at the start), that it is gone, or
// the system's cause (a link loop, a mount gone).
std::string OutputFolderProblemAt(const std::string& AFolder, const std::string& AMakeFailure);

// What the start of a run finds in its output folder.
struct TFolderStart {
    std::string MakeFailure; // why the folder could not be made, empty when it is there
    int Stale = 0;           // unfinished outputs of a crashed run removed
    std::string RecordError; // why the record could not be read or written, then nothing was removed
    std::shared_ptr<const TOutputFolderHandle> Folder;
    std::vector<std::optional<TFileStamp>> Stamps; // of the paths asked, in order; none for ""
};
// The folder made where it went, what a crash left there removed but for the
// outputs the record keeps (nothing at all when ARecord cannot be read), the
// folder noted in ARecord as one this process writes in (when ANoteLive),
// the folder held open, and the files at APaths stamped. Without a record
// every leftover goes.
TFolderStart StartOutputFolder(const std::string& AFolder, const std::vector<std::string>& APaths,
                               const TOutputRecord* ARecord = nullptr, bool ANoteLive = false);

// Removes the leftovers of processes gone from AFolder, but for the outputs
// the record keeps; nothing when it cannot be read. The number removed.
int RemoveLeftovers(const std::string& AFolder, const TOutputRecord* ARecord, std::string& ARecordError);

// What one commit of a partial output found.
struct TCommitAnswer {
    bool Done = false;
    int Error = 0;            // the errno value of a commit that failed
    bool PartialThere = true; // after ENOENT: whether the partial output was there
    std::optional<TFileStamp> Stamp;
    // After a failure other than a taken name: why the folder cannot take
    // files (OutputFolderProblemAt).
    std::string FolderProblem;
    // The path the output took, when Done.
    std::string Final;
    // After a failure other than a taken name, the finished output is kept
    // in its folder: the name it is kept under, visible (KeepUnderVisibleName)
    // or, where none could be given, its temporary one, which the record
    // keeps from the cleaning of leftovers. Empty when it is not there.
    std::string KeptAs;
    bool KeptVisible = false;
    std::string KeptFolder; // where that is now: the folder may have moved
};

// One commit of a partial output to its final path, shared by the window and
// the door thread that runs it. A commit the window gave up on (the folder
// did not answer) may still end once the mount answers: from then on it
// replaces nothing, and its answer is kept for the window to take. A commit
// done again after one was given up (AKeep) replaces nothing either. No
// commit removes a finished output: one it cannot commit is kept in its
// folder (TCommitAnswer::KeptAs), and the record knows of it while it is
// under its temporary name, a copy of it under its final name not known
// whole, and never after it took a name.
class TOutputCommit {
public:
    TOutputCommit(std::shared_ptr<const TOutputFolderHandle> AFolder, std::string APartial,
                  std::string AFinal, bool AReplace, std::string AFolderPath, std::string AMakeFailure,
                  bool AKeep = false);

    const std::string& Partial() const { return FPartial; }
    const std::string& Final() const { return FFinal; }
    const std::shared_ptr<const TOutputFolderHandle>& Folder() const { return FFolder; }
    const std::string& FolderPath() const { return FFolderPath; }
    const std::string& MakeFailure() const { return FMakeFailure; }

    // Before Run, on the thread that makes it: the record of kept outputs
    // (none: nothing is recorded); a copy of the output begun into its final
    // name by a process gone, the file of that device and inode there, which
    // goes first while the output is there; on a taken name, the next free
    // name like it (an output with no row to name it).
    void SetRecord(std::shared_ptr<const TOutputRecord> ARecord) { FRecord = std::move(ARecord); }
    void SetIncompleteCopy(uint64_t ADevice, uint64_t AInode) { FIncompleteCopy = {ADevice, AInode}; }
    void SetAnyFreeName() { FAnyFreeName = true; }
    // The record's entry of this output.
    TKeptOutput Entry() const;
    // The same output's commit done again (AKeep), with what was set on this one.
    std::shared_ptr<TOutputCommit> Again() const;

    // On the door thread. Nothing when it was given up before it began.
    std::optional<TCommitAnswer> Run();
    void GiveUp() { FGivenUp = true; }
    // Whether a given-up commit is still held in the kernel.
    bool Running() const;
    // The answer of a given-up commit that ended meanwhile, once.
    std::optional<TCommitAnswer> TakeLateAnswer();

private:
    // Keeps the output that could not be committed in its folder (the answer's KeptAs).
    void KeepInFolder(TCommitAnswer& AAnswer);
    void RemoveIncompleteCopy() const;
    // Records ANew or forgets the entry; what went wrong is logged nowhere:
    // the window hears of it from the answer.
    void Record(const std::optional<TKeptOutput>& ANew) const;

    const std::shared_ptr<const TOutputFolderHandle> FFolder;
    const std::string FPartial;
    const std::string FFinal;
    const bool FReplace;
    const bool FKeep;
    const std::string FFolderPath;
    const std::string FMakeFailure;
    std::shared_ptr<const TOutputRecord> FRecord;
    std::optional<std::pair<uint64_t, uint64_t>> FIncompleteCopy;
    bool FAnyFreeName = false;
    std::atomic<bool> FGivenUp{false};
    mutable std::mutex FLock; // guards the three below
    bool FStarted = false;
    bool FEnded = false;
    std::optional<TCommitAnswer> FAnswer;
};
