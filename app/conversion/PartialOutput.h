#pragma once

#include <string>
#include <vector>

#include "platform/sys/CommitNewFile.h"

// An output is written under a temporary name in its output folder and takes
// its final name only once its conversion has ended well, so a file under an
// output's name is always a whole conversion. The temporary name is hidden,
// carries the id of the process writing it and ends with the final name (the
// muxer goes by the extension):
//   ".duva-partial-<process id>-<serial>-<final name>"

// The temporary name of an output; a final name too long for one file name
// is shortened in the middle of its stem, keeping its extension.
std::string PartialOutputName(const std::string& AFinalName, int ASerial);

// Whether a file name (no folder) has the temporary form; the writer's
// process id in APid.
bool IsPartialOutputName(const std::string& AName, long* APid = nullptr);

// Whether the process APid may still be running (one that cannot be asked is).
bool ProcessRunning(long APid);

// Removes the temporary outputs that processes no longer running left in
// AFolder (a crash, a kill), but for the names in AKept (finished outputs
// whose commit could not be done). Only regular files of this user are
// touched, never one of a running process, a link or a folder; the number
// removed.
int RemoveStalePartialOutputs(const std::string& AFolder, const std::vector<std::string>& AKept = {});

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
// as it was). A name of that form is only ever made here; on a share that
// refuses no-replace renames and hard links it is taken by a plain rename
// once it was seen free, a call's round trip before.
std::string KeepUnderVisibleName(int AFolder, const std::string& APartial, const std::string& AFinal);
