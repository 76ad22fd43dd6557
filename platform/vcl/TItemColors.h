#pragma once

#include "platform/base/Color.h"

// The colours a list or tree view draws its selection and its lines in
// (grid lines, tree lines and the frames of expand buttons). The defaults
// are the system's; a skinned view sets its skin's.
struct TItemColors {
    TColor Selection = clHighlight;
    TColor SelectionText = clHighlightText;
    // The selection while the view has no focus (shown unless HideSelection).
    TColor InactiveSelection = clBtnFace;
    TColor InactiveSelectionText = clWindowText;
    TColor Lines = clBtnShadow;

    bool operator==(const TItemColors&) const = default;
};
