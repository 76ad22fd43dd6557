#pragma once

#include <string>

// The output folders this process made because they were missing. A folder
// missing at a start may be a mount not there yet (a disk not plugged in, a
// share not mounted): the folder made in its place is empty, and its
// emptiness proves nothing of the real one, so nothing the record of kept
// outputs says of that folder is taken as seen gone there.
//
// Any thread.

// Before AFolder is made: until FolderMade, any look at it is in doubt.
void FolderMaking(const std::string& AFolder);
// After: AMade when AFolder is now a folder this process made.
void FolderMade(const std::string& AFolder, bool AMade);
// Whether AFolder is one this process made under that name and is still the
// folder it made there (by device and inode), or is making.
bool FolderMadeHere(const std::string& AFolder);
