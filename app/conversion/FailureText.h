#pragma once

#include <string>

// A failure of the media libraries or the system as the user reads it: its
// cause (file missing, permission denied, disk full, damaged or unsupported
// input, encoder not available, any errno value's, a library's code) in
// Chinese, the library's own text after it in brackets. A text of no known
// cause and no system's or library's code is kept as it is.
std::string ReadableFailure(const std::string& ALibraryText);

// The same for a failure while an input was read: a folder at its name is
// not told as one in an output's way.
std::string ReadableReadFailure(const std::string& ALibraryText);

// The same for an input that could not be opened or read as media: a text of
// no known cause reads as a damaged or unsupported file.
std::string ReadableInputFailure(const std::string& ALibraryText);

// Whether the converter's text is about writing its output (its header, a
// packet, its trailer) rather than reading the input.
bool IsOutputFailure(const std::string& AText);
