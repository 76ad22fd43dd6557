#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/conversion/TOutputFolderHandle.h"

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
    std::shared_ptr<const TOutputFolderHandle> Folder;
    std::vector<std::optional<TFileStamp>> Stamps; // of the paths asked, in order; none for ""
};
// The folder made where it went, what a crash left there removed, the folder
// held open, and the files at APaths stamped.
TFolderStart StartOutputFolder(const std::string& AFolder, const std::vector<std::string>& APaths);

// What one commit of a partial output found.
struct TCommitAnswer {
    bool Done = false;
    int Error = 0;            // the errno value of a commit that failed
    bool PartialThere = true; // after ENOENT: whether the partial output was there
    std::optional<TFileStamp> Stamp;
    // After a failure other than a taken name: why the folder cannot take
    // files (OutputFolderProblemAt); the partial output was removed unless
    // the commit was given up.
    std::string FolderProblem;
};

// One commit of a partial output to its final path, shared by the window and
// the door thread that runs it. A commit the window gave up on (the folder
// did not answer) may still end once the mount answers: from then on it
// replaces nothing and removes nothing, and its answer is kept for the
// window to take. A commit done again after one was given up (AKeep)
// replaces and removes nothing either.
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

    // On the door thread. Nothing when it was given up before it began.
    std::optional<TCommitAnswer> Run();
    void GiveUp() { FGivenUp = true; }
    // Whether a given-up commit is still held in the kernel.
    bool Running() const;
    // The answer of a given-up commit that ended meanwhile, once.
    std::optional<TCommitAnswer> TakeLateAnswer();

private:
    const std::shared_ptr<const TOutputFolderHandle> FFolder;
    const std::string FPartial;
    const std::string FFinal;
    const bool FReplace;
    const bool FKeep;
    const std::string FFolderPath;
    const std::string FMakeFailure;
    std::atomic<bool> FGivenUp{false};
    mutable std::mutex FLock; // guards the three below
    bool FStarted = false;
    bool FEnded = false;
    std::optional<TCommitAnswer> FAnswer;
};
