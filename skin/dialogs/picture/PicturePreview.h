#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/Metafile.h"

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

// What the preview read of a file: Data holds it all when Result is prShown.
struct TPreviewRead {
    TPreviewResult Result = prNoPicture;
    std::string Data;
    TImageFormat Format = ifUnknown;
    TMetafileKind Metafile = mkNone;
};

// Reads a BMP, PNG, JPEG, GIF, ICO, WMF or EMF file for a preview. Only a
// regular file whose first bytes are a picture signature is read at all (a
// FIFO, a device or a large video never blocks or fills memory). It waits
// on the file's mount: a door job's work, never the window's.
TPreviewRead ReadPreviewFile(const std::string& FileName);

// Makes the picture of what was read into Picture, a metafile drawn as
// large as fits into Box; prShown or prDamaged when it was read whole.
// Picture is left unchanged unless the result is prShown; never raises.
TPreviewResult MakePreviewPicture(const TPreviewRead& Read, TPicture& Picture, TSize Box);
