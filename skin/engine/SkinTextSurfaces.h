#pragma once

#include "skin/engine/DrawnTextContrast.h"
#include "skin/engine/SkinContent.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The contrast ratio (1 to 21) of two colours 0xRRGGBB, by their relative
// luminance.
double RgbContrast(uint32_t A, uint32_t B);

// A text colour one of the skinned looks draws with, and a surface it is
// drawn on in a skin: the middle colour, by luminance, of the pixels of the
// area the text goes in (its middle rows), or the plain colour the look
// fills behind it.
struct TlxSkinTextSurface {
    std::string Where; // "[checkbox] framefontcolor on the group box"
    uint32_t Text = 0; // 0xRRGGBB
    uint32_t Surface = 0;
    double Least = 4.5; // 3 for what is drawn disabled
    // A caption or text as its control shows it at rest, enabled or
    // disabled, or the title, to be read on its strokes as drawn; false for
    // text in a passing state (hot, pressed, focused) and of a selection,
    // which are held to their colours' contrast.
    bool Caption = true;
    // The font of the description that draws it (an empty name draws in
    // the default face), when HasFont; the skin colours and the hint are
    // drawn in other fonts.
    TInkFont Font;
    bool HasFont = false;
};

// Every text colour of Content's descriptions, objects, hint window and skin
// colours, once for each surface it is drawn on. A transparent look (the
// flat check box, the plain label) shows its parent: the form's background,
// the skin's face colour, a panel, a group box or a tab sheet. A colour
// whose surface has no pixels (an empty rectangle, a missing picture) is
// left out: the completeness check reports those.
std::vector<TlxSkinTextSurface> SkinTextSurfaces(const TlxSkinContent& Content);

// What a transparent look (the flat check box, the plain label) may show
// behind it, by name: the skin's face colour, the form's background, a
// panel, a group box and a tab sheet, each by the middle colour of its
// client area.
std::vector<std::pair<std::string, uint32_t>> SkinParentSurfaces(const TlxSkinContent& Content);
