#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/conversion/OutputRecordText.h"

// The record of outputs (OutputRecordText.h) in its file, shared by every
// process of the user: each change reads and rewrites it whole under a lock
// (a file of its own beside it), the new text written into a temporary file
// that is renamed over the old, so a reader finds the old record or the new,
// never half of one. A link at its name is written through to the file it
// names; anything else there that is no regular file (a FIFO, a folder) is
// neither read nor replaced. The file lies in the user's state folder
// (OutputRecordFileName), not in an output folder: an output is kept exactly
// when its folder does not answer, and the record must still take it.
//
// Any thread. Nothing waits on what is no file-system call: the file is
// opened without blocking and the lock taken by retries said to the door as
// progress (another program may hold it for long: one stopped with Ctrl+Z),
// for LockWaitMs at most. Inside a door job each call visits the file
// (TFileDoor::Visit), so a record that does not answer silences its own
// mount, and the call fails.
class TOutputRecord {
public:
    explicit TOutputRecord(std::string AFileName) : FFileName(std::move(AFileName)) {}
    const std::string& FileName() const { return FFileName; }
    // Beside the record: where running programs mark their runs (MarkRunLive).
    std::string RunsFileName() const;
    static constexpr int LockWaitMs = 30000;

    // The entries. A record holding lines that are no entry is set aside
    // byte for byte (FileName + ".broken-N") and written anew from its sound
    // lines, which are the entries read; AError then says so. Nothing, with
    // the reason, when the record cannot be read. A record that is not there
    // is empty.
    std::optional<TOutputRecordEntries> Read(std::string& AError) const;
    // AChange edits the entries as read (a damaged record's sound lines) and
    // the record is written anew when they changed. False with the reason.
    bool Change(const std::function<void(TOutputRecordEntries&)>& AChange, std::string& AError) const;

    // The changes a run makes, each marking the run and saying where it runs
    // first (a run whose mark cannot be held says nothing a later start could
    // take for its leftover): an output kept (replacing the entry of the same
    // folder and temporary name, or with AReplace false leaving it as it is),
    // an entry gone, a folder this run writes partial outputs in. An output
    // of this run is kept even when its mark cannot be held, but Keep then
    // says false: no later start would take it over.
    bool Keep(const TKeptOutput& AKept, std::string& AError, bool AReplace = true) const;
    bool Forget(const std::string& AFolder, const std::string& APartial, std::string& AError) const;
    bool AddLiveFolder(const std::string& AFolder, std::string& AError) const;

private:
    // Runs AWork with the record's lock held, its folder made, the file the
    // record's name stands for (a link's target) in ATarget.
    bool Locked(const std::function<bool(const std::string& ATarget, std::string& AError)>& AWork,
                std::string& AError) const;
    // Under the lock: the entries, a damaged record set aside (ADamage says so).
    std::optional<TOutputRecordEntries> ReadLocked(const std::string& ATarget, std::string& AError,
                                                   std::string& ADamage) const;
    bool WriteLocked(const std::string& ATarget, const TOutputRecordEntries& AEntries,
                     std::string& AError) const;
    // This run said in AEntries, once its mark is held; false when it cannot be.
    bool SayThisRun(TOutputRecordEntries& AEntries) const;
    const std::string FFileName;
};

// The record's file for this user: $XDG_STATE_HOME (when absolute, else
// ~/.local/state) + "/duvavudezaruvove/outputs".
std::string OutputRecordFileName();
