#pragma once
// The combo box skin the tests share: a picture of its own and a "combobox"
// description over it, ready to load. A test changes the fields it is about.
//
// The picture, 80 x 80, black where nothing is drawn:
//   (0, 0)   the face, 60 x 20: a blue-grey frame, the item area (3, 3, 42,
//            17) light yellow, the button (44, 3, 57, 17) light blue.
//   (0, 20)  the hot face: the same in lighter shades.
//   (0, 40)  items of 39 x 14: normal light yellow, focused green at (0, 54).
//   (60, 0)  the pressed button, 13 x 14, red.

#include "skin/engine/DataSkinListControls.h"
#include "tests/support/skin/TestSkin.h"

// Adds the picture and the description: the face (left corner 3, right
// corner from 42, client (3, 3, 42, 17)) and the hot face, the items
// (ItemLeftOffset and ItemRightOffset 1, text in (2, 0, 37, 14)), the
// button and its pressed look; text in Arial 12 black, white when focused,
// navy when hot.
TlxDataSkinComboBox& AddComboBoxSkin(TTestSkin& Skin);
