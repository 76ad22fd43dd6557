#pragma once
// The list box skin the tests share: a picture of its own and a list box
// description over it, ready to load. A test changes the fields it is about.
//
// The picture, 48 x 115:
//   (0, 0)   TTestSkin::StandardPicture: the nine-part frame of 20 x 20.
//   (0, 24)  rows of 30 x 16: normal grey at (0, 24), selected blue at
//            (0, 40), focused green at (0, 56), each with ends of 3 pixels in
//            a darker shade.
//   (0, 72)  a captioned frame of 40 x 43 in grey: a caption strip of 12 on
//            top in dark blue, its check, down and up buttons at the right
//            end in orange, teal and purple, a light client (2, 12, 38, 41).

#include "skin/engine/DataSkinListControls.h"
#include "tests/support/skin/TestSkin.h"

#include <string>

// Adds the picture and a description named Name: the nine-part frame
// (client (4, 4, 16, 16)), the three rows (ItemLeftOffset and
// ItemRightOffset 3, text in (3, 0, 27, 16)), text in Arial 12 black, white
// when selected, navy when focused; ShowFocus on.
TlxDataSkinListBox& AddListBoxSkin(TTestSkin& Skin, const std::string& Name = "listbox");

// Gives D, made by AddListBoxSkin, the captioned frame: caption (2, 0, 10,
// 12) in Arial 12 white, check (11, 1, 19, 11), down (20, 1, 28, 11) and up
// (30, 1, 38, 11) buttons, which stay at the right end as the box grows.
void SetCaptionFrame(TlxDataSkinListBox& D);
