#pragma once

#include "platform/base/Color.h"
#include "platform/gdi/TBitmap.h"

// A tool glyph for a command that is not available: its shape in AInk, the
// colour its button draws a disabled caption in, so that it reads against
// the button as well as that caption does. The glyph's light details (a sign
// on a badge, the face of a page) stay open, so the shape still tells what
// the command is. What is not ink is a key colour, for buttons that draw
// their glyphs with the bottom-left pixel's colour as transparent.
TBitmap DisabledGlyph(const TBitmap& AGlyph, TColor AInk);
