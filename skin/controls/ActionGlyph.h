#pragma once

class TBitmap;
class TObject;

// The glyph a glyph button takes from its action: when Glyph is empty and
// Sender is an action whose list has an image at its ImageIndex, Glyph
// becomes a bitmap of the list's size in the key colour magenta with that
// image drawn at its origin, magenta being its fixed transparent colour.
// True when Glyph changed.
bool TakeActionGlyph(TObject* Sender, TBitmap& Glyph);
