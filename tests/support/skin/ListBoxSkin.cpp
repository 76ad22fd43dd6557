/*
 * Builds the list box picture by copying TTestSkin::StandardPicture into the top of a larger black
 * bitmap and painting rows and a captioned frame below it, then fills the description.
 * SetCaptionFrame repoints that description at the frame, so it relies on AddListBoxSkin's
 * picture.
 */
#include "tests/support/skin/ListBoxSkin.h"

#include "platform/gdi/TCanvas.h"

TlxDataSkinListBox& AddListBoxSkin(TTestSkin& Skin, const std::string& Name) {
    TBitmap standard = TTestSkin::StandardPicture();
    TBitmap all(48, 115);
    FillPixels(all, {0, 0, 48, 115}, 0);
    all.Canvas()->Draw(0, 0, &standard);
    const uint32_t fills[3] = {0xC0C0C0, 0x6080F0, 0x60E060};
    const uint32_t ends[3] = {0x808080, 0x2040A0, 0x208020};
    // Each row is painted whole in its darker shade and then overpainted from x 3 to 27, leaving
    // ends of 3; row i starts at y 24 + 16i, so 56 for i = 2.
    for (int i = 0; i < 3; ++i) {
        FillPixels(all, {0, 24 + 16 * i, 30, 40 + 16 * i}, ends[i]);
        FillPixels(all, {3, 24 + 16 * i, 27, 40 + 16 * i}, fills[i]);
    }
    FillPixels(all, {0, 72, 40, 115}, 0x808080);
    FillPixels(all, {2, 72, 38, 84}, 0x203060);
    FillPixels(all, {11, 73, 19, 83}, 0xF09020);
    FillPixels(all, {20, 73, 28, 83}, 0x20A0A0);
    FillPixels(all, {30, 73, 38, 83}, 0x8040C0);
    FillPixels(all, {2, 84, 38, 113}, 0xF0F0D0);

    auto& d = Skin.Add<TlxDataSkinListBox>(Name);
    TTestSkin::SetNinePart(d, Skin.AddPicture(all));
    d.SItemRect = {0, 24, 30, 40};
    d.ActiveItemRect = {0, 40, 30, 56};
    d.FocusItemRect = {0, 56, 30, 72};
    d.ItemLeftOffset = d.ItemRightOffset = 3;
    d.ItemTextRect = {3, 0, 27, 16};
    d.FontName = "Arial";
    d.FontHeight = 12;
    d.FontColor = clBlack;
    d.ActiveFontColor = clWhite;
    d.FocusFontColor = clNavy;
    d.ShowFocus = true;
    return d;
}

// These rectangles are relative to SkinRect's corner (0, 72): the client (2, 12, 38, 41) lands on
// the light area painted at (2, 84)-(38, 113).
void SetCaptionFrame(TlxDataSkinListBox& D) {
    D.SkinRect = {0, 72, 40, 115};
    D.LTPoint = {2, 12};
    D.RTPoint = {28, 12};
    D.LBPoint = {2, 41};
    D.RBPoint = {28, 41};
    D.ClRect = {2, 12, 38, 41};
    D.CaptionRect = {2, 0, 10, 12};
    D.CheckButtonRect = {11, 1, 19, 11};
    D.DownButtonRect = {20, 1, 28, 11};
    D.UpButtonRect = {30, 1, 38, 11};
    D.CaptionFontName = "Arial";
    D.CaptionFontHeight = 12;
    D.CaptionFontColor = clWhite;
}
