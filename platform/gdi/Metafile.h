#pragma once

// Vector pictures of the older desktop format: Windows metafiles (.wmf, with
// or without the placeable header) and enhanced metafiles (.emf). Their
// common records are played onto a canvas: lines, polylines, polygons,
// rectangles, ellipses and arcs, Bezier curves and paths, text, bitmaps.
// A record of another kind is passed over. The data is untrusted: a file
// that is no complete metafile, or asks for more than the limits below,
// raises EInvalidGraphic.

#include "platform/base/Types.h"

#include <string_view>

class TBitmap;
class TCanvas;

enum class TMetafileKind { mkNone, mkWmf, mkEmf };
using enum TMetafileKind;

// By the first bytes of the data.
TMetafileKind DetectMetafile(std::string_view data);

// The picture's own size in pixels at 96 dots per inch (its frame, or
// failing that its bounds), each side at least 1 and at most
// kMaxMetafileSide.
TSize MetafileSize(std::string_view data);

// Plays the records scaled into dest on canvas; only the canvas's visible
// area is drawn into.
void PlayMetafile(std::string_view data, TCanvas& canvas, const TRect& dest);

// The picture on white, as large as fits into box with its own proportions.
void RenderMetafile(std::string_view data, TSize box, TBitmap& out);

// Limits on what one file may ask for.
constexpr size_t kMaxMetafileBytes = size_t(64) << 20;
constexpr int kMaxMetafileRecords = 1 << 20;
constexpr int kMaxMetafileSide = 1 << 16;
