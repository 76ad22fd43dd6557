#pragma once

// Button descriptions for tests: state images side by side in one picture.

#include "platform/gdi/TBitmap.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/support/skin/TestSkin.h"

#include <initializer_list>

// One block of W x H a state, left to right, each a border of 3 in its
// colour around a light client.
inline TBitmap StateRowPicture(int W, int H, std::initializer_list<uint32_t> Borders) {
    TBitmap b(W * static_cast<int>(Borders.size()), H);
    int x = 0;
    for (uint32_t border : Borders) {
        FillPixels(b, {x, 0, x + W, H}, border);
        FillPixels(b, {x + 3, 3, x + W - 3, H - 3}, 0xF0F0F0);
        x += W;
    }
    return b;
}

// D draws from Picture's blocks 0 (normal), 1 (hot) and 2 (pressed) as
// nine parts with corners of 3; the caption black, navy when hot, white
// when pressed; no fade, no glow.
inline void SetStateRow(TlxDataSkinButtonControl& D, int Picture, int W, int H) {
    D.PictureIndex = Picture;
    D.MaskPictureIndex = -1;
    D.SkinRect = {0, 0, W, H};
    D.LTPoint = {3, 3};
    D.RTPoint = {W - 3, 3};
    D.LBPoint = {3, H - 3};
    D.RBPoint = {W - 3, H - 3};
    D.ClRect = {3, 3, W - 3, H - 3};
    D.ActiveSkinRect = {W, 0, 2 * W, H};
    D.DownSkinRect = {2 * W, 0, 3 * W, H};
    D.FontColor = clBlack;
    D.ActiveFontColor = clNavy;
    D.DownFontColor = clWhite;
    D.DisabledFontColor = clBlack;
    D.Morphing = false;
    D.GlowLayerPictureIndex = D.GlowLayerMaskPictureIndex = -1;
}
