/*
 * Opens a skinned popup menu on a real X display and checks that it leaves the focus in the edit,
 * runs the clicked row exactly once and closes. On a second opening, a click on the form outside
 * the menu closes it without running anything.
 */
#include "X11Fixture.h"

#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxCustomEdit.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"

class PopupMenuX11Test : public X11Fixture {};

TEST_F(PopupMenuX11Test, APopupFromAButtonTakesNoFocusRunsARowOnceAndClosesOnAClickElsewhere) {
    Application->Initialize();
    auto* form = new TForm(nullptr);
    form->SetBounds(100, 100, 400, 300);
    auto* lumivex = new TlxLumivex(form);
    auto* edit = new TlxCustomEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 20, 150, 22);
    auto* menu = new TlxSkinPopupMenu(form);
    int runs = 0;
    for (const char* caption : {"First", "Second"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    menu->Items()->Items(1)->OnClick = [&](TObject*) { ++runs; };
    form->Show();
    PumpUntil([&] { return WindowViewable(Backend().WindowOf(form->Handle())); });
    Click(form->ClientToScreen({300, 200}));
    PumpUntil([&] { return GetActiveWindow() == form->Handle(); }, 30000);
    edit->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), edit->Handle());

    // The edit ends at y 42, so the 10x10 screen rect at form point (20, 60) places the popup
    // below it.
    const TPoint below = form->ClientToScreen({20, 60});
    menu->PopupFromRect2(edit, {below.X, below.Y, below.X + 10, below.Y + 10}, false);
    Pump();
    ASSERT_TRUE(lumivex->SkinMenu()->Visible());
    TlxSkinPopupWindow* w = lumivex->SkinMenu()->Windows(0);
    const TRect row = w->Items(1)->ObjectRect;
    const TPoint at = w->ClientToScreen({(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2});
    // The pointer is moved onto the second row and the test waits until it is active, so the click
    // runs that row.
    MouseMove(at);
    PumpUntil([&] { return w->ActiveItem == 1; }, 30000);
    Click(at);
    ASSERT_TRUE(PumpUntil([&] { return runs > 0; }, 30000));
    Pump();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(lumivex->SkinMenu()->Visible());
    EXPECT_EQ(GetFocus(), edit->Handle()) << "the edit kept the focus";

    menu->PopupFromRect2(edit, {below.X, below.Y, below.X + 10, below.Y + 10}, false);
    Pump();
    ASSERT_TRUE(lumivex->SkinMenu()->Visible());
    // A click on the form outside the menu closes it, and the run count stays at one.
    Click(form->ClientToScreen({350, 250}));
    EXPECT_TRUE(PumpUntil([&] { return !lumivex->SkinMenu()->Visible(); }, 30000));
    EXPECT_EQ(runs, 1);
    form->Free();
}
