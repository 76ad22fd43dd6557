#pragma once

#include <string>

// Why what is at a name is no file to convert (a folder, a pipe, a device,
// another kind of entry), found without opening it: a pipe would block its
// reader. Empty for a regular file and for a missing one. A task asks it at
// its turn, for what may have come to its input's name since it was added;
// a missing input is left to the open, whose reason says more.
std::string EntryKindProblem(const std::string& APath);

// The same, a missing file refused as well: adding a file asks it.
std::string AddableFileProblem(const std::string& APath);
