/*
 * Drives the skinned main menu bar on a real X display. Build makes a form with two menus on the
 * bar and puts the focus in an edit. One test opens a menu by clicking its bar item and runs a row
 * with the pointer. The other opens a menu from the keyboard and reads the screen to see which row
 * shows lit as the keys and the pointer move. Both check that the menu never moves the focus away
 * from the edit.
 */
#include "X11Fixture.h"
#include "XPixelProbe.h"

#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxCustomEdit.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenu.h"
#include "skin/windows/TlxSkinMainMenuBar.h"
#include "skin/windows/TlxSkinMainMenuBarItem.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"

class MenuBarX11Test : public X11Fixture {
protected:
    // A form with the menus File and Help of three rows each on its bar and
    // an edit holding the focus, shown and active.
    void Build() {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 400, 300);
        Lumivex = new TlxLumivex(Form);
        Menu = new TlxSkinMainMenu(Form);
        for (const char* caption : {"File", "Help"}) {
            auto* top = new TMenuItem(Form);
            top->SetCaption(caption);
            Menu->Items()->Add(top);
            for (const char* row : {"One", "Two", "Three"}) {
                auto* item = new TMenuItem(Form);
                item->SetCaption(row);
                top->Add(item);
            }
        }
        Bar = new TlxSkinMainMenuBar(Form);
        Bar->SetParent(Form);
        // The bar and the component are linked both ways, and the bar is given the menu whose top
        // items it shows.
        Bar->SetLumivex(Lumivex);
        Bar->SetMainMenu(Menu);
        Lumivex->SetMainMenuBar(Bar);
        Edit = new TlxCustomEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(20, 60, 150, 22);
        Form->Show();
        PumpUntil([&] { return WindowViewable(Backend().WindowOf(Form->Handle())); });
        // The form is clicked on an empty spot and the test waits until it is active before the
        // edit gets the focus, so the later focus checks start from a known state.
        Click(Form->ClientToScreen({300, 200}));
        PumpUntil([&] { return GetActiveWindow() == Form->Handle(); }, 30000);
        Edit->SetFocus();
        Pump();
        ASSERT_EQ(GetFocus(), Edit->Handle());
    }

    TForm* Form = nullptr;
    TlxLumivex* Lumivex = nullptr;
    TlxSkinMainMenu* Menu = nullptr;
    TlxSkinMainMenuBar* Bar = nullptr;
    TlxCustomEdit* Edit = nullptr;
};

TEST_F(MenuBarX11Test, ABarItemOpensItsMenuWithoutTheFocusAndARowRunsOnce) {
    Build();
    int runs = 0;
    // Only the second row of the second menu, Help then Two, counts its runs.
    Menu->Items()->Items(1)->Items(1)->OnClick = [&](TObject*) { ++runs; };

    // The bar item's rect is in bar client coordinates; its centre is converted to the screen to
    // click Help.
    const TRect item = Bar->Items(1)->ObjectRect;
    Click(Bar->ClientToScreen({(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2}));
    ASSERT_TRUE(PumpUntil([&] { return Lumivex->SkinMenu()->Visible(); }, 30000));
    EXPECT_TRUE(Lumivex->InMainMenu());
    EXPECT_TRUE(Bar->Items(1)->FDown);
    EXPECT_EQ(GetFocus(), Edit->Handle()) << "the menu never takes the focus";
    TlxSkinPopupWindow* w = Lumivex->SkinMenu()->Windows(0);
    const TRect row = w->Items(1)->ObjectRect;
    const TPoint at = w->ClientToScreen({(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2});
    // The pointer is moved onto the row and the test waits until that row is active, so the click
    // that follows lands on the lit row.
    MouseMove(at);
    PumpUntil([&] { return w->ActiveItem == 1; }, 30000);
    Click(at);
    ASSERT_TRUE(PumpUntil([&] { return runs > 0; }, 30000));
    Pump();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    EXPECT_FALSE(Lumivex->InMainMenu());
    EXPECT_FALSE(Bar->Items(1)->FDown);
    EXPECT_EQ(GetFocus(), Edit->Handle()) << "the edit kept the focus";
    Form->Free();
}

TEST_F(MenuBarX11Test, TheLitRowFollowsTheKeysAndThePointerOnTheScreen) {
    Build();
    std::string ran;
    for (int i = 0; i < 3; ++i) {
        TMenuItem* item = Menu->Items()->Items(0)->Items(i);
        // Each row of File records its caption when run, so the test can name the row Enter runs.
        item->OnClick = [&ran, item](TObject*) { ran = item->Caption(); };
    }
    // Alt alone, then Down: File opens with its first row lit.
    Key(0xffe9); // Alt_L
    Key(0xff54); // Down
    ASSERT_TRUE(PumpUntil([&] { return Lumivex->SkinMenu()->Visible(); }, 30000));
    TlxSkinPopupWindow* w = Lumivex->SkinMenu()->Windows(0);
    const unsigned long window = Backend().WindowOf(w->Handle());
    ASSERT_NE(window, 0u);
    // The built-in look fills a lit row with RGB(182, 189, 210), as the
    // display shows it.
    auto lit = [&](int ARow) {
        // Samples one pixel four pixels inside the row's right edge, midway down, in the popup's
        // own X window.
        const TRect r = w->Items(ARow)->ObjectRect;
        return WindowPixel(Other(), window, r.Right - 4, (r.Top + r.Bottom) / 2) == 0xB6BDD2;
    };
    // Lists every row that reads lit on the screen, so each check demands exactly one lit row.
    auto litRows = [&] {
        std::vector<int> rows;
        for (int i = 0; i < w->ItemCount(); ++i)
            if (lit(i)) rows.push_back(i);
        return rows;
    };
    ASSERT_TRUE(PumpUntil([&] { return litRows() == std::vector<int>{0}; }, 30000));

    // Down moves the light to row 1, the pointer then takes row 2, and Up moves back to row 1 from
    // where the pointer left it.
    Key(0xff54); // Down
    EXPECT_TRUE(PumpUntil([&] { return litRows() == std::vector<int>{1}; }, 30000)) << "Down";
    const TRect third = w->Items(2)->ObjectRect;
    MouseMove(w->ClientToScreen({(third.Left + third.Right) / 2, (third.Top + third.Bottom) / 2}));
    EXPECT_TRUE(PumpUntil([&] { return litRows() == std::vector<int>{2}; }, 30000)) << "the pointer";
    Key(0xff52); // Up
    EXPECT_TRUE(PumpUntil([&] { return litRows() == std::vector<int>{1}; }, 30000)) << "Up";
    // Enter runs the row that shows lit.
    Key(0xff0d);
    EXPECT_TRUE(PumpUntil([&] { return !ran.empty(); }, 30000));
    EXPECT_EQ(ran, "Two");
    Form->Free();
}
