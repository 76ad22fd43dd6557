#pragma once

#include "platform/base/Color.h"

#include <string_view>

class TBitmap;
class TlxSkinData;

// The tool-button glyphs of the open and picture dialogs, 16 x 16, drawn in
// code: "LX_BACK" (an arrow left), "LX_UP" (an arrow up), "LX_LVSTYLE" (a
// list of items), "LX_STRETCH" (a frame with arrows to its corners),
// "LX_NEWFOLDER" (a folder with a spark), and the file controls' glyphs by
// their names. They lie on a skin's tool bar, so their lines are drawn in
// Ink and their coloured shapes outlined in it: Ink being the skin's text
// colour (DialogGlyphInk), they read on light and dark bars alike. The
// bottom-left pixel holds the transparent colour. False, Glyph unchanged,
// for an unknown name.
bool LoadDialogGlyph(std::string_view Name, TBitmap& Glyph, TColor Ink = clBtnText);

// The text colour of SD's tool buttons; the button text colour without a
// skin.
TColor DialogGlyphInk(const TlxSkinData* SD);
