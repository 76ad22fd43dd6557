#pragma once

#include <string>

// A failure of the media libraries or the system as the user reads it: its
// cause (file missing, permission denied, disk full, damaged or unsupported
// input, encoder not available, any errno value's, a library's code) in
// Chinese, and nothing of the library's or the system's own words, which
// belong in the log: the caller writes them there. A text of no known cause
// reads as a general one, unless it is in the user's words already (the
// program's own reasons), which is kept as it is. AGeneral is that general
// cause where it is not the media libraries' (a file the program writes).
std::string ReadableFailure(const std::string& ALibraryText, const char* AGeneral = nullptr);

// A failure the system gave as an errno value alone, as the user reads it:
// its cause in Chinese, a general cause and the value for one of no words
// of its own.
std::string ReadableSystemFailure(int AErrno);

// A folder whose disk or network place answers too slowly or not at all, as
// the user reads it: what folder it is (AWhat: 输出目录, 快照目录, 目录), its
// path, and why. A box goes on with what the user can do; a status line ends
// with it.
std::string NotAnsweringFolderText(const std::string& AWhat, const std::string& AFolder);

// The same for a failure while an input was read: a folder at its name is
// not told as one in an output's way.
std::string ReadableReadFailure(const std::string& ALibraryText);

// The same for an input that could not be opened as media: a text of no
// known cause reads as a damaged or unsupported file.
std::string ReadableInputFailure(const std::string& ALibraryText);

// Whether the converter's text is about writing its output (its header, a
// packet, its trailer) rather than reading the input.
bool IsOutputFailure(const std::string& AText);
