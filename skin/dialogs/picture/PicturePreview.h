#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>

class TPicture;

// The largest file the picture dialogs try to preview; anything larger is
// shown as "no preview" without being read.
constexpr int64_t kMaxPreviewFileBytes = int64_t(128) << 20;

enum class TPreviewResult {
    prShown,     // Picture holds it
    prNoPicture, // no picture of a kind the preview knows (or no regular file)
    prDamaged,   // it says it is one, but is damaged or beyond the limits
};
using enum TPreviewResult;

// Loads a BMP, PNG, JPEG, GIF or ICO file into Picture for a preview, or
// draws a WMF or EMF file as large as fits into Box. Only a regular file
// whose first bytes are a picture signature is read at all (a FIFO, a
// device or a large video never blocks or fills memory). Picture is left
// unchanged unless the result is prShown; never raises.
TPreviewResult LoadPicturePreview(const std::string& FileName, TPicture& Picture, TSize Box);
