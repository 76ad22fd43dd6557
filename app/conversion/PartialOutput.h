#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/CommitNewFile.h"

// An output is written under a temporary name in its output folder and takes
// its final name only once its conversion has ended well, so a file under an
// output's name is always a whole conversion. The temporary name is hidden,
// carries the run of the program writing it and a number that run never
// gives twice, and ends with the final name (the muxer goes by the
// extension):
//   ".duva-partial-<run>-<serial>-<final name>"
// The run is 16 lowercase hex digits drawn at random as the program starts:
// no other process, on this machine or another, in another PID namespace or
// at a later start, draws them again, as a process id can be. Programs before
// this one named it by their process id (1 to 9 digits); such names are still
// known for what they are.

// This program's run, drawn once (a process forked from it draws its own).
const std::string& ThisRun();

// A temporary name for an output named AFinalName, never given before by this
// run; a final name too long for one file name is shortened in the middle of
// its stem, keeping its extension.
std::string PartialOutputName(const std::string& AFinalName);

// What a temporary name says.
struct TPartialName {
    std::string Run; // the run that made it; empty for a name of the old form
    long Pid = 0;    // the process that made one of the old form
    std::string Final;
};
std::optional<TPartialName> ParsePartialOutputName(std::string_view AName);
inline bool IsPartialOutputName(std::string_view AName) {
    return ParsePartialOutputName(AName).has_value();
}

// Whether the process APid may still be running (one that cannot be asked is).
bool ProcessRunning(long APid);

// Makes a new temporary output for an output named AFinalName in the folder
// AFolder by an exclusive create: a name this run makes, never one that was
// there. Its path, or empty with the errno value in AError.
std::string CreatePartialOutput(const std::string& AFolder, const std::string& AFinalName, int& AError);

// Gives a temporary output, APartial of the folder AFolder (a descriptor,
// or AT_FDCWD with a path), its final path. With AReplace an existing file
// of that name is replaced; without it such a file is kept and the call
// fails with EEXIST. False with the errno value in AError. ABeforeCopy as
// CommitNewFile's.
bool CommitPartialOutput(int AFolder, const std::string& APartial, const std::string& AFinal, bool AReplace,
                         int& AError, const TBeforeCopy& ABeforeCopy = {});

// The visible name a finished output whose commit could not be done is kept
// under, beside the name AFinal it was to take: "clip (未保存).mp4", from the
// second on "clip (未保存 2).mp4".
std::string KeptOutputName(const std::string& AFinal, int ANumber);

// Gives the temporary output APartial of the folder AFolder (a descriptor,
// or AT_FDCWD with a path) the first kept name (KeptOutputName) no file
// holds; the name given, or empty when none could be given (the file stays
// as it was). On a share that refuses no-replace renames and hard links the
// name is reserved by an exclusive create and the file renamed onto that
// reservation once the server, past the client's caches, shows it still
// there: what another client puts there in that last round trip is beyond
// any call.
std::string KeepUnderVisibleName(int AFolder, const std::string& APartial, const std::string& AFinal);
