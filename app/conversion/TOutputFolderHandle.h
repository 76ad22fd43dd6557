#pragma once

#include <string>

#include "platform/sys/CommitNewFile.h"

// Makes AFolder, an output folder, with its parents where it is missing.
// Empty when it is there afterwards, else the system's words for the cause,
// for the log (ReadableFailure gives the user's).
std::string MakeOutputFolder(const std::string& AFolder);

// The output folder of a run, held open from its start: its partial outputs
// are committed and removed through it, so they are found in the folder they
// were made in even after that folder was renamed or moved. Only the folder
// itself is held (O_PATH): nothing is read through it, and it keeps no file
// system from being unmounted longer than the run.
class TOutputFolderHandle {
public:
    TOutputFolderHandle() = default;
    // Holds APath's folder; without one (a folder that is gone) the calls
    // below go by the paths they are given.
    explicit TOutputFolderHandle(const std::string& APath);
    ~TOutputFolderHandle();
    TOutputFolderHandle(TOutputFolderHandle&& AOther) noexcept;
    TOutputFolderHandle& operator=(TOutputFolderHandle&& AOther) noexcept;
    TOutputFolderHandle(const TOutputFolderHandle&) = delete;
    TOutputFolderHandle& operator=(const TOutputFolderHandle&) = delete;

    bool Held() const { return FFd >= 0; }
    // Where the held folder is now (it may have been renamed or moved since
    // the run started); empty when it is not held or was removed.
    std::string CurrentPath() const;
    // Another handle on the same folder, for work on a thread of its own.
    TOutputFolderHandle Duplicate() const;

    // A path that reaches the partial output APartial (its path when the run
    // started) in the held folder, wherever it went since.
    std::string PathOf(const std::string& APartial) const;
    // Whether the partial output APartial (its path when the run started)
    // exists in the held folder.
    bool HasPartial(const std::string& APartial) const;
    // Removes the partial output APartial from the held folder, and from its
    // path too, where a task started after the folder moved may have made
    // it; only a regular file is removed. True when one was removed.
    bool RemovePartial(const std::string& APartial) const;
    // Gives the partial output APartial of the held folder its final path
    // AFinal (CommitPartialOutput). False with the errno value in AError.
    bool Commit(const std::string& APartial, const std::string& AFinal, bool AReplace, int& AError,
                const TBeforeCopy& ABeforeCopy = {}) const;
    // Gives the partial output APartial of the held folder a visible name
    // beside AFinal (KeepUnderVisibleName): the name, or empty.
    std::string KeepVisible(const std::string& APartial, const std::string& AFinal) const;

private:
    void Close();
    int FFd = -1;
};
