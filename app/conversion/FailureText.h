#pragma once

#include <string>

// A failure of the media libraries or the system as the user reads it: its
// cause (file missing, permission denied, disk full, damaged or unsupported
// input, encoder not available, any errno value's, a library's code) in
// Chinese, the library's own text after it in brackets. A text of no known
// cause and no system's or library's code is kept as it is.
std::string ReadableFailure(const std::string& ALibraryText);

// A failure the system gave as an errno value alone, as the user reads it:
// its cause in Chinese and nothing after it where the cause is known (the
// system's English words for it would only say it again), the system's
// words after a general cause otherwise.
std::string ReadableSystemFailure(int AErrno);

// A folder whose disk or network place answers too slowly or not at all, as
// the user reads it: what folder it is (AWhat: 输出目录, 快照目录, 目录), its
// path, and why. A box goes on with what the user can do; a status line ends
// with it.
std::string NotAnsweringFolderText(const std::string& AWhat, const std::string& AFolder);

// The same for a failure while an input was read: a folder at its name is
// not told as one in an output's way.
std::string ReadableReadFailure(const std::string& ALibraryText);

// The same for an input that could not be opened or read as media: a text of
// no known cause reads as a damaged or unsupported file.
std::string ReadableInputFailure(const std::string& ALibraryText);

// Whether the converter's text is about writing its output (its header, a
// packet, its trailer) rather than reading the input.
bool IsOutputFailure(const std::string& AText);
