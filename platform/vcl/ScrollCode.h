#pragma once

#include <optional>

// How far one scroll message moves a view, in the view's own unit: rows,
// columns or pixels.
struct TScrollSteps {
    int Line = 1;
    int Page = 1;
    // Where SB_BOTTOM (SB_RIGHT) goes; the view clamps it.
    int Last = 0;
};

// A line of a view that scrolls in pixels, by a scroll message or an arrow
// key: the list view's report columns and the tree view's wide nodes.
inline constexpr int ScrollLinePixels = 8;

// The position the code of a WM_VSCROLL or WM_HSCROLL asks for, starting at
// Current; the thumb codes take Thumb. Nothing for SB_ENDSCROLL or a code
// the views do not know.
std::optional<int> ScrollCodePosition(int Code, int Thumb, int Current, const TScrollSteps& Steps);
