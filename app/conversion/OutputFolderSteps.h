#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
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
// AMakeFailure (the system's words for why it could not be made at the
// start), that it is gone, or the system's cause (a link loop, a mount
// gone), all in the user's words.
std::string OutputFolderProblemAt(const std::string& AFolder, const std::string& AMakeFailure);

// What the start of a run finds in its output folder.
struct TFolderStart {
    std::string
        MakeFailure; // the system's words for why the folder could not be made, empty when it is there
    int Stale = 0;   // unfinished outputs of a crashed run removed
    std::string RecordError; // why the record could not be read or written, then nothing was removed
    std::shared_ptr<const TOutputFolderHandle> Folder;
    std::vector<std::optional<TFileStamp>> Stamps; // of the paths asked, in order; none for ""
};
// The folder made where it went, what a crash left there removed (only what
// the record proves a leftover: RemoveLeftovers), the folder noted in
// ARecord as one this run writes in (when ANoteLive), the folder held open,
// and the files at APaths stamped. Without a record nothing is removed.
TFolderStart StartOutputFolder(const std::string& AFolder, const std::vector<std::string>& APaths,
                               const TOutputRecord* ARecord = nullptr, bool ANoteLive = false);

// The runs of the record ARecord that are over (RunLife), by their bits.
std::set<std::string> OverRuns(const TOutputRecordEntries& AEntries, const TOutputRecord& ARecord);

// The partial outputs in AFolder that runs over (AOverRuns) left, but for
// those the record keeps (AKept, by name), each judged by its bytes
// (JudgeOutputFile): one cut short is removed; a whole one is named in
// Whole, to be saved; one that cannot be told stays, named in Untold. Only
// regular files of this user are touched, never a link or a folder, nor a
// name of the older form (a process id's), which proves no run over.
struct TLeftovers {
    bool Listed = false; // the folder was listed; else the errno value in Error
    int Error = 0;
    int Removed = 0;
    std::vector<std::string> Whole;
    std::vector<std::string> Untold;
};
TLeftovers RemoveCutLeftovers(const std::string& AFolder, const std::set<std::string>& AOverRuns,
                              const std::set<std::string>& AKept);

// Removes the leftovers of runs over from AFolder (RemoveCutLeftovers), but
// for the outputs the record keeps; nothing when it cannot be read, or when
// there is none. The number removed.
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

// Where a finished output that cannot take a name is kept, for its box:
// "（转换好的文件留在 FOLDER，名为 NAME）", saying a hidden name is one;
// empty when it is gone. AFolder: its folder when the answer says none.
std::string KeptOutputText(const std::string& AFolder, const TCommitAnswer& AAnswer);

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
    // (none: nothing is recorded), which with AEachChange false is told only
    // of a copy about to begin (the start's take-over writes the rest at
    // once for every output); a copy of the output begun into its final name
    // by a run over, into the file of that device and inode: the file there
    // goes first when its bytes prove it that copy cut short (an empty one
    // only on that device and inode too: no byte tells it), and when they
    // are the whole output's the commit was done and the output's temporary
    // file goes; on a taken name, the next
    // free name like it (an output with no row to name it).
    void SetRecord(std::shared_ptr<const TOutputRecord> ARecord, bool AEachChange = true) {
        FRecord = std::move(ARecord);
        FRecordEach = AEachChange;
    }
    void SetCopyBegun(uint64_t ADevice, uint64_t AInode) { FCopyBegun = std::make_pair(ADevice, AInode); }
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
    // A copy begun by a run over: its cut file at the final name removed;
    // true when it was whole, the output's temporary file then removed.
    bool FinishBegunCopy() const;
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
    bool FRecordEach = true;
    std::optional<std::pair<uint64_t, uint64_t>> FCopyBegun;
    bool FAnyFreeName = false;
    std::atomic<bool> FGivenUp{false};
    mutable std::mutex FLock; // guards the three below
    bool FStarted = false;
    bool FEnded = false;
    std::optional<TCommitAnswer> FAnswer;
};
