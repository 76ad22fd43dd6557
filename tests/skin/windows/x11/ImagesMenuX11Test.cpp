/*
 * Checks on a real X display that an image grid opened from a menu speed button leaves the
 * keyboard focus in the edit. Choosing a cell must report one change, and the grid must close with
 * no capture and the button up. This holds whether the grid closes by a choice or by a click
 * elsewhere on the form.
 */
#include "X11Fixture.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/TlxCustomEdit.h"
#include "skin/controls/TlxSkinImagesMenu.h"
#include "skin/controls/TlxSkinImagesMenuPopupWindow.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"

class ImagesMenuX11Test : public X11Fixture {};

TEST_F(ImagesMenuX11Test, TheGridFromAButtonTakesNoFocusChoosesOnceAndClosesOnAClickElsewhere) {
    Application->Initialize();
    auto* form = new TForm(nullptr);
    form->SetBounds(100, 100, 400, 300);
    auto* edit = new TlxCustomEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 20, 150, 22);
    auto* images = new TImageList(form);
    images->SetWidth(24);
    images->SetHeight(24);
    TBitmap picture(24, 24);
    for (int i = 0; i < 4; ++i)
        images->Add(&picture, nullptr);
    auto* menu = new TlxSkinImagesMenu(form);
    menu->SetImages(images);
    menu->SetColumnsCount(2);
    for (int i = 0; i < 4; ++i)
        menu->ImagesItems()->Add()->SetImageIndex(i);
    int changes = 0;
    menu->OnChange = [&](TObject*) { ++changes; };
    auto* button = new TlxSkinMenuSpeedButton(form);
    button->SetParent(form);
    button->SetBounds(20, 60, 80, 25);
    button->SetSkinImagesMenu(menu);
    form->Show();
    PumpUntil([&] { return WindowViewable(Backend().WindowOf(form->Handle())); });
    // The form is clicked on an empty spot and the test waits until it is the active window, and
    // only then puts the focus in the edit.
    Click(form->ClientToScreen({300, 200}));
    PumpUntil([&] { return GetActiveWindow() == form->Handle(); }, 30000);
    edit->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), edit->Handle());

    Click(button->ClientToScreen({10, 10}));
    ASSERT_TRUE(PumpUntil([&] { return menu->PopupWindow() != nullptr; }, 30000));
    EXPECT_EQ(GetFocus(), edit->Handle()) << "the grid never takes the focus";
    // The cell rect is in the popup's client coordinates, so its centre is converted to the screen
    // before clicking.
    const TRect& cell = menu->ImagesItems()->Items(3)->ItemRect;
    const TPoint at =
        menu->PopupWindow()->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    Click(at);
    ASSERT_TRUE(PumpUntil([&] { return menu->PopupWindow() == nullptr; }, 30000));
    Pump();
    // The choice sets the index to the cell clicked and fires OnChange once.
    EXPECT_EQ(menu->ItemIndex(), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(button->Down());

    Click(button->ClientToScreen({10, 10}));
    ASSERT_TRUE(PumpUntil([&] { return menu->PopupWindow() != nullptr; }, 30000));
    // A click on the form outside the grid closes it without a choice: the index and the change
    // count stay as they were, and the edit keeps the focus.
    Click(form->ClientToScreen({350, 250}));
    EXPECT_TRUE(PumpUntil([&] { return menu->PopupWindow() == nullptr; }, 30000));
    EXPECT_EQ(menu->ItemIndex(), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), edit->Handle());
    form->Free();
}
