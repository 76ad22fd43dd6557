#pragma once

#include <string>

// A failure of the media libraries as the user reads it: the common cause
// (file missing, permission denied, disk full, damaged or unsupported input,
// encoder not available) in Chinese, the library's own text after it in
// brackets for the log. A text of no known cause is kept as it is.
std::string ReadableFailure(const std::string& ALibraryText);
