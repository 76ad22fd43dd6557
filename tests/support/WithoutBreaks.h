#pragma once

#include <string>

// A message box's text with its spaces and line breaks taken out: where the
// box wraps a long line (at a space, which the break replaces, or inside a
// word) is the box's own choice, what it says is not.
inline std::string WithoutBreaks(std::string AText) {
    std::erase_if(AText, [](char c) { return c == ' ' || c == '\n'; });
    return AText;
}
