#pragma once

#include <optional>
#include <string>

// How a folder is kept in the settings file. A folder may be named by any
// bytes the file system allows, while the file is UTF-8 text with one value
// a line and blanks trimmed at either end. A name that fits as it is stays
// plain ("/home/ann/Videos"); any other is written in double quotes, with
// "\\", "\"" and "\xHH" for a backslash, a quote and every byte that would
// not survive the file (a control character, a byte of no UTF-8 sequence):
//   "/home/ann/caf\xE9 "
// A full path begins with "/", so a plain value never begins with a quote.

// The text to store for a folder.
std::string FolderValueText(const std::string& folder);

// The folder a stored text names: a full path without NUL, given plain or
// quoted as above and at most MaxValueLength bytes as stored; no value for
// any other text (a relative path, a broken quote or escape).
std::optional<std::string> FolderFromValueText(const std::string& text);
