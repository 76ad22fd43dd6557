#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/conversion/OutputRecordText.h"

// The record of outputs (OutputRecordText.h) in its file, shared by every
// process of the user: each change reads and rewrites it whole under a lock
// (a file of its own beside it), the new text written into a temporary file
// that is renamed over the old, so a reader finds the old record or the new,
// never half of one. The file lies in the user's state folder
// (OutputRecordFileName), not in an output folder: an output is kept exactly
// when its folder does not answer, and the record must still take it.
//
// Any thread. Each call waits on the record's own mount: inside a door job
// it visits the file (TFileDoor::Visit), so a record that does not answer
// silences its own mount, and the call fails.
class TOutputRecord {
public:
    explicit TOutputRecord(std::string AFileName) : FFileName(std::move(AFileName)) {}
    const std::string& FileName() const { return FFileName; }

    // The entries; nothing, with the reason, when the record cannot be read
    // whole. A record holding lines that are no entry is set aside byte for
    // byte (FileName + ".broken-N") and written anew from its sound lines:
    // that read is not whole either. A record that is not there is empty.
    std::optional<TOutputRecordEntries> Read(std::string& AError) const;
    // AChange edits the entries as read (a damaged record's sound lines) and
    // the record is written anew. False with the reason.
    bool Change(const std::function<void(TOutputRecordEntries&)>& AChange, std::string& AError) const;

    // The changes the run makes: an output kept (replacing the entry of the
    // same folder and temporary name, or with AReplace false leaving it as it
    // is), an entry gone, a folder this process writes partial outputs in.
    bool Keep(const TKeptOutput& AKept, std::string& AError, bool AReplace = true) const;
    bool Forget(const std::string& AFolder, const std::string& APartial, std::string& AError) const;
    bool AddLiveFolder(const std::string& AFolder, std::string& AError) const;

private:
    // Runs AWork with the record's lock held, its folder made.
    bool Locked(const std::function<bool(std::string& AError)>& AWork, std::string& AError) const;
    // Under the lock: the entries, a damaged record set aside.
    std::optional<TOutputRecordEntries> ReadLocked(std::string& AError) const;
    bool WriteLocked(const TOutputRecordEntries& AEntries, std::string& AError) const;
    const std::string FFileName;
};

// The record's file for this user: $XDG_STATE_HOME (when absolute, else
// ~/.local/state) + "/duvavudezaruvove/outputs".
std::string OutputRecordFileName();
