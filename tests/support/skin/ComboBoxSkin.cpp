/*
 * Paints the shared combo box skin's picture region by region with FillPixels, adds it to the test
 * skin, and fills a "combobox" description whose rectangles point into the regions just painted.
 * The description is returned so a test can change it before loading.
 */
#include "tests/support/skin/ComboBoxSkin.h"

TlxDataSkinComboBox& AddComboBoxSkin(TTestSkin& Skin) {
    TBitmap p(80, 80);
    FillPixels(p, {0, 0, 80, 80}, 0);
    FillPixels(p, {0, 0, 60, 20}, 0x406080);
    FillPixels(p, {3, 3, 42, 17}, 0xE0E0C0);
    FillPixels(p, {44, 3, 57, 17}, 0x8080F0);
    FillPixels(p, {0, 20, 60, 40}, 0x6080A0);
    FillPixels(p, {3, 23, 42, 37}, 0xF0F0D0);
    FillPixels(p, {44, 23, 57, 37}, 0xA0A0FF);
    FillPixels(p, {0, 40, 39, 54}, 0xE0E0C0);
    FillPixels(p, {0, 54, 39, 68}, 0x40C040);
    FillPixels(p, {60, 0, 73, 14}, 0xF04040);

    auto& d = Skin.Add<TlxDataSkinComboBox>("combobox");
    d.PictureIndex = Skin.AddPicture(p);
    d.MaskPictureIndex = -1;
    d.SkinRect = {0, 0, 60, 20};
    d.ActiveSkinRect = {0, 20, 60, 40};
    // Only the x of these points counts here: 3 and 42 across the 60-pixel face, so the right
    // part, 18 wide, takes in the button.
    d.LTPoint = {3, 0};
    d.RTPoint = {42, 0};
    d.ClRect = {3, 3, 42, 17};
    d.SItemRect = {0, 40, 39, 54};
    d.FocusItemRect = {0, 54, 39, 68};
    d.ItemLeftOffset = d.ItemRightOffset = 1;
    d.ItemTextRect = {2, 0, 37, 14};
    d.FontName = "Arial";
    d.FontHeight = 12;
    d.FontColor = clBlack;
    d.FocusFontColor = clWhite;
    d.ActiveFontColor = clNavy;
    d.ButtonRect = {44, 3, 57, 17};
    d.DownButtonRect = {60, 0, 73, 14};
    return d;
}
