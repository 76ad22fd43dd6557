#pragma once

#include <string>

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

// Removes the temporary outputs that processes no longer running left in
// AFolder (a crash, a kill). Only regular files of this user are touched,
// never one of a running process, a link or a folder; the number removed.
int RemoveStalePartialOutputs(const std::string& AFolder);

// Gives a temporary output, APartial of the folder AFolder (a descriptor,
// or AT_FDCWD with a path), its final path. With AReplace an existing file
// of that name is replaced; without it such a file is kept and the call
// fails with EEXIST. False with the errno value in AError.
bool CommitPartialOutput(int AFolder, const std::string& APartial, const std::string& AFinal, bool AReplace,
                         int& AError);
