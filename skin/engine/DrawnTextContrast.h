#pragma once

#include <cstdint>

#include <string>
#include <string_view>

// How well text reads as the program draws it, not as its colour promises:
// the strokes of a small CJK face are thinner than a pixel, so their
// anti-aliased ink comes out paler than the text colour.
//
// Each character of Text is drawn alone in the font, in Colour on a surface
// of Surface. Its ink is every pixel that differs from the surface; its
// stroke contrast is the contrast against the surface of the ink pixel at
// the 90th percentile: the strongest tenth of its ink, where its strokes
// lie on the pixel grid and cross. The result is the weakest character's.

struct TInkFont {
    std::string Name;
    int Height = 0;
    bool Bold = false;
};

struct TInkContrast {
    double Ratio = 21;
    std::string Character; // the weakest one; empty when nothing drew
};

// Colour and Surface are RGB values 0xRRGGBB.
TInkContrast DrawnTextContrast(const TInkFont& Font, std::string_view Text, uint32_t Colour,
                               uint32_t Surface);

// What the program's captions are measured on: the characters of its
// commands and settings.
inline constexpr std::string_view DrawnTextSample = "转换时进行实时视频预览设置";
