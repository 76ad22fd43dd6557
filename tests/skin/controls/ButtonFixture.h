#pragma once

// What the tests of the skinned buttons share: descriptions whose state
// images lie side by side in one picture, and a fixture that moves the
// pointer over a button, logs its clicks and reads its border.

#include "platform/gdi/TBitmap.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/support/skin/TSkinControlTest.h"
#include "tests/support/skin/TestSkin.h"

#include <initializer_list>
#include <string>
#include <vector>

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

class TButtonFixture : public TSkinControlTest {
protected:
    static TPoint Centre(TControl* C) { return At(C, C->Width() / 2, C->Height() / 2); }
    void Enter(TControl* C) {
        Session.MouseMove(Centre(C));
        Session.Pump();
    }
    void Leave() {
        Session.MouseMove({390, 290});
        Session.Pump();
    }
    // The colour of the pixel at (1, 1), in the border of every state image.
    uint32_t Border(TControl* C) { return Shot(C).ScanLine(1)[1] & 0xFFFFFF; }
    // A button of W x H on Parent (the form by default), on the fixture's
    // skin when Skinned, its clicks logged in Clicks by its name ("click"
    // without one).
    template <class T>
    T* LoggedButton(int W, int H, bool Skinned, int X, int Y, TWinControl* Parent = nullptr) {
        auto* b = Make<T>(X, Y, W, H, Parent);
        if (Skinned) b->SetSkinData(SD);
        b->OnClick = [this, b](TObject*) { Clicks.push_back(b->Name().empty() ? "click" : b->Name()); };
        Session.Pump();
        return b;
    }

    std::vector<std::string> Clicks;
};
