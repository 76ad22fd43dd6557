#pragma once

#include "skin/engine/SkinContent.h"

#include <span>
#include <string>
#include <vector>

// The descriptions the skinned controls, frames, menus and dialogs of this
// program look up by name, with the class each expects. The skin generator
// writes exactly these, and the validator's completeness check asks for them.

enum class TlxSkinListKind { Control, Object };

struct TlxRequiredSkinName {
    const char* Name;
    TlxSkinListKind List;
    // The kind word that creates the expected class; a description of a class
    // derived from it serves as well.
    const char* Kind;
    // Whether the description draws from a picture: it must name a picture
    // and hold a non-empty skin rectangle.
    bool Drawn;
    bool (*IsExpected)(const TlxSkinDescription& Description);
};

std::span<const TlxRequiredSkinName> RequiredSkinNames();

// What keeps Content from being a complete skin of this program: a required
// name missing or of the wrong class; a drawn description without a picture
// or image; names held by descriptions (scroll bars, drop-down list, tab
// scroller, menu bar objects) that resolve to nothing; corner points that
// cross or leave their image, empty tile extents, client rectangles outside
// their image; in every description, a rectangle the control reads in the
// description's own coordinates (an edit's, combo box's, up-down's or
// scroll bar's buttons, a check box's areas, a scroll bar's track ...) or in
// an item's that lies outside it; a text colour that does not reach 4.5:1
// (3:1 for what is disabled) on a surface it is drawn on
// (SkinTextSurfaces), or, for a caption at rest whose colours pass, that
// does not reach it on its strokes as drawn in its description's font
// (DrawnTextContrast; an empty font name draws in the default face); a
// check box's or radio button's image, in any state, whose outline does not
// stand out at 3:1 all round on a surface it may lie on (MarkOutlineContrast,
// its bottom-left pixel left out as the control leaves it out); a missing frame, inactive frame, popup, hint
// or background picture; skin colours left as system colours. Empty for a complete skin. Problems of the
// content itself are CheckSkinContent's.
std::vector<std::string> CheckSkinCompleteness(const TlxSkinContent& Content);
