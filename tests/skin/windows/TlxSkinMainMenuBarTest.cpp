/*
 * Tests the skinned main menu bar by driving a form through a simulated session. The fixture
 * builds a five-item main menu whose rows log their caption when clicked, attaches it to a bar and
 * to a TlxLumivex that tracks menu mode and the open popup, then each test presses keys, moves or
 * clicks the pointer, advances time and pumps messages before checking layout, the hot item, the
 * open rows and Log. BarSkin builds an in-memory skin description that some tests load into SD to
 * switch the bar from its built-in look to a skinned one. Screenshots of the bar are compared with
 * golden pictures. Session.Pump follows each input so deferred work has run before assertions read
 * state.
 */
#include "skin/windows/TlxSkinMainMenuBar.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenu.h"
#include "skin/windows/TlxSkinMainMenuBarButton.h"
#include "skin/windows/TlxSkinMainMenuBarItem.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <string>
#include <vector>

namespace {

// A bar skin: a strip with dark ends for the bar, and three item states
// (normal, hovered, pressed) with ends of 3 pixels; with Morphing the items
// cross-fade between normal and hovered.
TTestSkin BarSkin(bool Morphing = false) {
    TTestSkin skin;
    // The picture is 60 by 84: the bar strip takes rows 0 to 24, and the three item states follow
    // in 20-pixel bands at 24, 44 and 64, matching SkinRect, ActiveSkinRect and DownRect below.
    TBitmap p(60, 84);
    p.Fill(0xFF000000);
    FillPixels(p, {0, 0, 60, 24}, 0x203060);
    // The inner strip is inset 4 pixels horizontally and 2 vertically and equals ItemsRect, so the
    // items are laid over it and the border left around it forms the bar's ends.
    FillPixels(p, {4, 2, 56, 22}, 0xA0B0D0);
    // Each row holds the end colour and the inner colour of one item state, in the order normal,
    // hovered, pressed.
    const uint32_t states[3][2] = {{0x406040, 0xD0E8D0}, {0x804000, 0xF0A040}, {0x400000, 0xA04020}};
    for (int s = 0; s < 3; ++s) {
        // Worked: s = 1 gives top 44, the ActiveSkinRect band; s = 2 gives 64, the DownRect band.
        const int top = 24 + 20 * s;
        FillPixels(p, {0, top, 30, top + 20}, states[s][0]);
        // The inner fill is inset 3 pixels on each side of the 30-wide cell, which are the 3-pixel
        // ends that ItemLO and ItemRO declare.
        FillPixels(p, {3, top, 27, top + 20}, states[s][1]);
    }
    const int pic = skin.AddPicture(p);
    auto& bar = skin.Add<TlxDataSkinMainMenuBar>("mainmenubar");
    bar.PictureIndex = pic;
    bar.MaskPictureIndex = -1;
    bar.SkinRect = {0, 0, 60, 24};
    bar.ItemsRect = {4, 2, 56, 22};
    // The same string is the name under which the item object is added below, linking the bar
    // description to it.
    bar.MenuBarItem = "menubaritem";
    bar.TrackMarkColor = 0x808080;
    bar.TrackMarkActiveColor = 0x0000FF;
    bar.StretchEffect = false;
    bar.ItemTransparent = false;
    auto& item = skin.AddObject<TlxDataSkinMainMenuBarItem>("menubaritem");
    item.ActivePictureIndex = pic;
    item.SkinRect = {0, 24, 30, 44};
    item.ActiveSkinRect = {0, 44, 30, 64};
    item.DownRect = {0, 64, 30, 84};
    // TextRct lies inside the 30 by 20 cell of the normal state.
    item.TextRct = {6, 2, 24, 18};
    item.ItemLO = item.ItemRO = 3;
    item.FontName = "Arial";
    item.FontHeight = 14;
    item.FontStyle = {};
    item.FontColor = clBlack;
    item.ActiveFontColor = clWhite;
    item.DownFontColor = clYellow;
    item.UnEnabledFontColor = clGray;
    item.Morphing = Morphing;
    item.FrameCount = 0;
    item.AnimateSkinRect = {};
    return skin;
}

class TlxSkinMainMenuBarTest : public TSkinControlTest {
protected:
    // The bar is parented to the form before it receives the Lumivex and the menu, and the Lumivex
    // learns of the bar last; the closing Pump lets the first layout and paint finish before any
    // test runs.
    void SetUp() override {
        TSkinControlTest::SetUp();
        Lumivex = new TlxLumivex(Form);
        Menu = new TlxSkinMainMenu(Form);
        // caption + 1 skips the leading '&', so "&File" gets the rows "File one" and "File two".
        for (const char* caption : {"&File", "&Edit", "&View", "&Tools", "&Help"}) {
            TMenuItem* top = Item(Menu->Items(), caption);
            Item(top, std::string(caption + 1) + " one");
            Item(top, std::string(caption + 1) + " two");
        }
        Bar = new TlxSkinMainMenuBar(Form);
        Bar->SetParent(Form);
        Bar->SetLumivex(Lumivex);
        Bar->SetMainMenu(Menu);
        Lumivex->SetMainMenuBar(Bar);
        Session.Pump();
    }
    TMenuItem* Item(TMenuItem* Parent, const std::string& Caption) {
        // Each item is owned by the form and records its own caption in Log when clicked, so a
        // test sees which command ran and how many times.
        auto* item = new TMenuItem(Form);
        item->SetCaption(Caption);
        // Caption is captured by value, so the handler keeps its own copy of the string.
        item->OnClick = [this, Caption](TObject*) { Log.push_back(Caption); };
        Parent->Add(item);
        return item;
    }
    // A key pressed and released, and what follows from it done.
    void Press(int VKey) {
        Session.Key(VKey);
        Session.Pump();
    }
    TPoint Centre(int Index) const {
        // ObjectRect is in bar client coordinates; the centre is converted to the screen because
        // the session's clicks and moves take screen points.
        const TRect& r = Bar->Items(Index)->ObjectRect;
        return Bar->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    // The captions of the rows of the open menu's root window.
    std::vector<std::string> OpenRows() const {
        std::vector<std::string> rows;
        // A hidden skin menu yields an empty list.
        if (!Lumivex->SkinMenu()->Visible()) return rows;
        TlxSkinPopupWindow* w = Lumivex->SkinMenu()->Windows(0);
        // Only window 0, the root, is read; rows of opened submenus are not listed.
        for (int i = 0; i < w->ItemCount(); ++i)
            rows.push_back(w->Items(i)->MenuItem->Caption());
        return rows;
    }
    // The item that is hovered or pressed, -1 for none.
    int HotItem() const {
        // Returns the first item that is either hovered or pressed, so an item held down after its
        // menu opened also counts as hot.
        for (int i = 0; i < Bar->ItemCount(); ++i)
            if (Bar->Items(i)->Active || Bar->Items(i)->FDown) return i;
        return -1;
    }
    TBitmap BarShot() {
        // Pumping first lets pending paints reach the window before the shot is taken.
        Session.Pump();
        TBitmap all = Session.WindowShot(Form->Handle());
        TRect window;
        GetWindowRect(Form->Handle(), window);
        // The bar's screen origin minus the window's top-left gives its offset in the shot: window
        // at (100, 50) and bar at (108, 80) copy from (8, 30).
        const TPoint at = Bar->ClientToScreen({0, 0});
        TBitmap out(Bar->Width(), Bar->Height());
        out.Canvas()->CopyRect({0, 0, Bar->Width(), Bar->Height()}, *all.Canvas(),
                               {at.X - window.Left, at.Y - window.Top, at.X - window.Left + Bar->Width(),
                                at.Y - window.Top + Bar->Height()});
        return out;
    }

    TlxLumivex* Lumivex = nullptr;
    TlxSkinMainMenu* Menu = nullptr;
    TlxSkinMainMenuBar* Bar = nullptr;
    // Captions of the menu items whose OnClick ran, in the order they ran.
    std::vector<std::string> Log;
};

} // namespace

// Checks that items past the bar's width are hidden and disabled, that the marker menu lists
// exactly those, and that widening restores each item's enabled state from its menu item.
TEST_F(TlxSkinMainMenuBarTest, ItemsThatDoNotFitHideAndTheMarkerOpensExactlyThem) {
    // An invisible entry before the hidden ones: the marker's menu still
    // starts at the first item the bar could not show.
    TMenuItem* invisible = Item(Menu->Items(), "Secret");
    // Removing and reinserting at index 2 puts Secret between Edit and View in the menu; being
    // invisible, it adds no bar item, as the count of 5 confirms.
    Menu->Items()->Remove(invisible);
    Menu->Items()->Insert(2, invisible);
    invisible->SetVisible(false);
    Bar->UpDateItems();
    ASSERT_EQ(Bar->ItemCount(), 5);
    Bar->SetAlign(alNone);
    // 390 pixels leave room for all five items, so no marker is shown.
    Bar->SetBounds(0, 0, 390, Bar->Height());
    Session.Pump();
    ASSERT_FALSE(Bar->Scroll());
    // Room for File, Edit and View only (5 pixels stay for the marker).
    const int width = Bar->Items(2)->ObjectRect.Right + 2 + 5;
    Bar->SetBounds(0, 0, width, Bar->Height());
    Session.Pump();
    EXPECT_TRUE(Bar->Scroll());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Bar->Items(i)->ItemVisible, i < 3) << i;
        EXPECT_EQ(Bar->Items(i)->Enabled, i < 3) << "hidden items are disabled: " << i;
    }
    const TRect marker = Bar->MarkerRect();
    // The click lands 2 pixels inside the marker's left edge, halfway down.
    Session.Click(Bar->ClientToScreen({marker.Left + 2, (marker.Top + marker.Bottom) / 2}));
    Session.Pump();
    // Secret, though it sits in the menu before Tools, is not listed, nor are the shown items.
    EXPECT_EQ(OpenRows(), (std::vector<std::string>{"&Tools", "&Help"}));
    Press(VK_ESCAPE);
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    EXPECT_FALSE(Lumivex->InMenu());

    // While hidden, Tools was disabled and Help enabled in the menu: widening
    // brings each back as its menu item is now.
    Bar->Items(3)->MenuItem->SetEnabled(false);
    // Refreshing enabled states while Help is still hidden must keep it disabled, as the next line
    // checks.
    Bar->UpDateEnabledItems();
    EXPECT_FALSE(Bar->Items(4)->Enabled) << "still hidden";
    // Widening shows all items again, and Tools comes back disabled because its menu item now is.
    Bar->SetBounds(0, 0, 390, Bar->Height());
    Session.Pump();
    EXPECT_FALSE(Bar->Scroll());
    EXPECT_TRUE(Bar->Items(3)->ItemVisible);
    EXPECT_FALSE(Bar->Items(3)->Enabled);
    EXPECT_TRUE(Bar->Items(4)->Enabled);
}

// The items and the marker are laid out when the bar's size, skin or menu
// change: a bar never painted is laid out as one painted, and a paint changes
// nothing of it.
TEST_F(TlxSkinMainMenuBarTest, HitTestingNeedsNoPaintAndPaintingChangesNothing) {
    // Serialises the scroll flag, each object's left and right edges with a disabled mark, and the
    // marker's top-left, so two bars' layouts compare as one string.
    auto layout = [](TlxSkinMainMenuBar* B) {
        std::string s = B->Scroll() ? "scroll" : "";
        for (int i = 0; i < B->ObjectCount(); ++i) {
            const TlxMenuBarObject* o = B->Objects(i);
            s += " " + std::to_string(o->ObjectRect.Left) + "," + std::to_string(o->ObjectRect.Right) +
                 (o->Enabled ? "" : " disabled");
        }
        const TRect m = B->MarkerRect();
        return s + " marker " + std::to_string(m.Left) + "," + std::to_string(m.Top);
    };
    Bar->SetAlign(alNone);
    // Same width rule as the test above: View's right edge plus 7 pixels forces the marker.
    Bar->SetBounds(0, 0, Bar->Items(2)->ObjectRect.Right + 7, Bar->Height());
    Session.Pump();
    ASSERT_TRUE(Bar->Scroll());
    // This bar is never parented nor painted; it only gets the menu and the same size.
    auto* fresh = new TlxSkinMainMenuBar(Form);
    fresh->SetMainMenu(Menu);
    fresh->SetBounds(0, 0, Bar->Width(), Bar->Height());
    EXPECT_EQ(layout(fresh), layout(Bar));
    const std::string before = layout(Bar);
    // A repaint must leave the serialised layout unchanged.
    Bar->Repaint();
    Session.Pump();
    EXPECT_EQ(layout(Bar), before);
}

// Covers menu mode by keys: entering, wrapping with Left and Right, opening with Down, moving an
// open menu, and leaving with two Escapes.
TEST_F(TlxSkinMainMenuBarTest, AltEntersMenuModeAndTheArrowsWrapOpenAndClose) {
    // Alt alone makes the first item hot without opening its menu.
    Press(VK_MENU);
    ASSERT_TRUE(Lumivex->InMainMenu());
    EXPECT_TRUE(Bar->MenuActive);
    EXPECT_EQ(HotItem(), 0);
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    // Right from the last item wraps to the first, Left from the first to the last.
    for (int i = 0; i < 4; ++i)
        Press(VK_RIGHT);
    // Four presses of Right from item 0 reach the last item, 4.
    EXPECT_EQ(HotItem(), 4);
    Press(VK_RIGHT);
    EXPECT_EQ(HotItem(), 0);
    Press(VK_LEFT);
    EXPECT_EQ(HotItem(), 4);
    // Back to item 0, so the Down that follows opens File.
    Press(VK_RIGHT);
    // Down opens the hovered item's menu; Right moves the open menu.
    Press(VK_DOWN);
    EXPECT_EQ(OpenRows(), (std::vector<std::string>{"File one", "File two"}));
    EXPECT_TRUE(Bar->Items(0)->FDown);
    // Right with a menu open closes File's menu and opens Edit's, and the pressed state moves with
    // it.
    Press(VK_RIGHT);
    EXPECT_EQ(OpenRows(), (std::vector<std::string>{"Edit one", "Edit two"}));
    EXPECT_FALSE(Bar->Items(0)->FDown);
    // Escape closes the menu and keeps the item; a second one leaves menu mode.
    Press(VK_ESCAPE);
    // The first Escape only closes the popup; Edit stays hot but no longer pressed.
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    EXPECT_TRUE(Lumivex->InMainMenu());
    EXPECT_EQ(HotItem(), 1);
    EXPECT_FALSE(Bar->Items(1)->FDown);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Lumivex->InMainMenu());
    EXPECT_FALSE(Lumivex->InMenu());
    EXPECT_EQ(HotItem(), -1);
    // No row was run by any of these keys.
    EXPECT_TRUE(Log.empty());
}

// A menu opened by keys lights its first row, wherever the pointer rests;
// the pointer lights the row under it once it moves.
TEST_F(TlxSkinMainMenuBarTest, AMenuOpenedByKeysLightsItsFirstRowWhereverThePointerRests) {
    // Alt then Down opens File by keys.
    Press(VK_MENU);
    Press(VK_DOWN);
    ASSERT_EQ(OpenRows(), (std::vector<std::string>{"File one", "File two"}));
    auto rowCentre = [this](int Row) {
        TlxSkinPopupWindow* w = Lumivex->SkinMenu()->Windows(0);
        const TRect& r = w->Items(Row)->ObjectRect;
        return w->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    };
    // The second row's screen centre is recorded while the menu is open, to rest the pointer there
    // later.
    const TPoint second = rowCentre(1);
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    ASSERT_FALSE(Lumivex->InMainMenu());
    // The pointer now rests where the second row will appear when the menu opens again.
    Session.MouseMove(second);
    Session.Pump();
    Press(VK_MENU);
    Press(VK_DOWN);
    // Half a second lets the menu check the pointer; since the pointer did not move, row 0 stays
    // lit.
    Session.Advance(500); // the menu looks at the pointer meanwhile
    ASSERT_TRUE(Lumivex->SkinMenu()->Visible());
    EXPECT_EQ(Lumivex->SkinMenu()->Windows(0)->ActiveItem, 0);
    // A 2-pixel move within the second row counts as pointer movement and lights that row.
    Session.MouseMove({second.X + 2, second.Y});
    Session.Advance(500);
    EXPECT_EQ(Lumivex->SkinMenu()->Windows(0)->ActiveItem, 1);
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    // Opened again with the pointer resting over the second row: Enter runs the first.
    Session.MouseMove(second);
    Session.Pump();
    Press(VK_MENU);
    Press(VK_DOWN);
    Session.Advance(500);
    // The pointer still rests over row 1, yet Enter runs the lit row 0.
    Press(VK_RETURN);
    EXPECT_EQ(Log, (std::vector<std::string>{"File one"}));
}

// A menu whose first rows are disabled lights its first row all the same,
// opened by keys or by a click, and Enter there runs nothing: it ran the
// first enabled row further down, however far.
TEST_F(TlxSkinMainMenuBarTest, AMenuLightsItsDisabledFirstRowAndEnterThereRunsNothing) {
    // Both of File's rows are disabled, then a separator and an enabled row are appended after
    // them.
    TMenuItem* file = Menu->Items()->Items(0);
    file->Items(0)->SetEnabled(false);
    file->Items(1)->SetEnabled(false);
    Item(file, "-");
    Item(file, "File quit");
    // Each pass opens File one way and ends with two Escapes, so the next pass starts outside menu
    // mode.
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "opened by a click" : "opened by Alt, Down");
        if (byClick) {
            Session.Click(Centre(0));
            Session.Pump();
        } else {
            Press(VK_MENU);
            Press(VK_DOWN);
        }
        ASSERT_EQ(OpenRows(), (std::vector<std::string>{"File one", "File two", "-", "File quit"}));
        TlxSkinPopupWindow* w = Lumivex->SkinMenu()->Windows(0);
        EXPECT_EQ(w->ActiveItem, 0);
        EXPECT_TRUE(w->Items(0)->Active);
        // Enter on the disabled lit row neither runs a command nor closes the menu.
        Press(VK_RETURN);
        EXPECT_TRUE(Log.empty());
        EXPECT_TRUE(Lumivex->SkinMenu()->Visible()) << "Enter on a disabled row closes nothing";
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
        ASSERT_FALSE(Lumivex->InMainMenu());
    }
}

TEST_F(TlxSkinMainMenuBarTest, F10AltAndAltWithALetterReachTheBar) {
    // F10 alone enters menu mode like Alt; Alt again leaves it.
    Press(VK_F10);
    EXPECT_TRUE(Lumivex->InMainMenu());
    Press(VK_MENU);
    EXPECT_FALSE(Lumivex->InMainMenu());
    // Alt+V opens View at once; Enter on a row runs it after the menu is gone.
    Session.KeyDown(VK_MENU);
    Press('V');
    Session.KeyUp(VK_MENU);
    Session.Pump();
    ASSERT_EQ(OpenRows(), (std::vector<std::string>{"View one", "View two"}));
    EXPECT_TRUE(Lumivex->InMainMenu()) << "Alt released after a letter is no menu key";
    // The first row is selected on opening.
    Press(VK_RETURN);
    // Enter runs the first row, which was selected when the menu opened, and then ends menu mode.
    EXPECT_EQ(Log, (std::vector<std::string>{"View one"}));
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    EXPECT_FALSE(Lumivex->InMainMenu());
    EXPECT_EQ(HotItem(), -1);
}

TEST_F(TlxSkinMainMenuBarTest, AltWhileAPopupMenuIsOpenClosesItAndEntersTheBar) {
    auto* popup = new TPopupMenu(Form);
    Item(popup->Items(), "Cut");
    // The popup opens at form client point (100, 100), away from the bar.
    Lumivex->PopupSkinMenu(popup, Form->ClientToScreen({100, 100}));
    Session.Pump();
    ASSERT_TRUE(Lumivex->SkinMenu()->Visible());
    // Alt closes the popup and enters the bar with item 0 hot, running nothing.
    Press(VK_MENU);
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    EXPECT_TRUE(Lumivex->InMainMenu());
    EXPECT_EQ(HotItem(), 0);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Lumivex->InMainMenu());
    EXPECT_FALSE(Lumivex->InMenu());
    EXPECT_TRUE(Log.empty());
}

TEST_F(TlxSkinMainMenuBarTest, ArrowKeysAreNoAccelerators) {
    // "&%" and "&(" would take VK_LEFT (0x25) and VK_DOWN (0x28) as characters.
    Menu->Items()->Items(3)->SetCaption("&%");
    // VK_LEFT and VK_DOWN have the codes of these characters, so a bar matching accelerators by
    // key code would take the arrows for them.
    Menu->Items()->Items(4)->SetCaption("&(");
    Bar->UpDateItems();
    Press(VK_MENU);
    Press(VK_LEFT);
    // Left from item 0 wraps to Help, not to the "&%" item.
    EXPECT_EQ(HotItem(), 4) << "Left moved to the last item";
    // A second Left reaches Tools, and Down opens it instead of jumping to the "&(" item.
    Press(VK_LEFT);
    Press(VK_DOWN);
    EXPECT_EQ(OpenRows(), (std::vector<std::string>{"Tools one", "Tools two"}));
}

TEST_F(TlxSkinMainMenuBarTest, HoveringAnotherItemWhileAMenuIsOpenMovesTheMenu) {
    // Clicking Edit opens its menu and enters menu mode.
    Session.Click(Centre(1));
    Session.Pump();
    ASSERT_EQ(OpenRows(), (std::vector<std::string>{"Edit one", "Edit two"}));
    EXPECT_TRUE(Lumivex->InMainMenu());
    // Hovering Tools replaces the menu; a window count of 1 shows Edit's popup was closed, not
    // kept.
    Session.MouseMove(Centre(3));
    Session.Pump();
    EXPECT_EQ(OpenRows(), (std::vector<std::string>{"Tools one", "Tools two"}));
    EXPECT_EQ(Lumivex->SkinMenu()->WindowCount(), 1);
    EXPECT_TRUE(Bar->Items(3)->FDown);
    EXPECT_FALSE(Bar->Items(1)->FDown);
    // Off the bar the open item stays highlighted.
    Session.MouseMove(Form->ClientToScreen({200, 250}));
    // Time is advanced so the bar notices the pointer has left it.
    Session.Advance(100);
    Session.Pump();
    EXPECT_EQ(HotItem(), 3);
    EXPECT_TRUE(Lumivex->SkinMenu()->Visible());
    // A row click runs its command once and ends menu mode.
    TlxSkinPopupWindow* w = Lumivex->SkinMenu()->Windows(0);
    // The second row's rect, in popup client coordinates, is turned into a screen point for the
    // click.
    const TRect row = w->Items(1)->ObjectRect;
    Session.Click(w->ClientToScreen({(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2}));
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"Tools two"}));
    EXPECT_FALSE(Lumivex->InMainMenu());
    EXPECT_FALSE(Lumivex->InMenu());
    EXPECT_FALSE(Bar->Items(3)->FDown);
}

// An item whose rows are all hidden opens no popup and does not enter menu mode, yet its
// mouse-enter hook still fires.
TEST_F(TlxSkinMainMenuBarTest, AnItemWhoseRowsAreAllHiddenOpensNothingAndLeavesTheKeysAlone) {
    // Both of Edit's rows are hidden; the item itself stays visible on the bar.
    for (int i = 0; i < 2; ++i)
        Menu->Items()->Items(1)->Items(i)->SetVisible(false);
    TMenuItem* entered = nullptr;
    // Records the menu item the pointer entered, to show the click reached Edit.
    Bar->OnItemMouseEnter = [&](TMenuItem* M) { entered = M; };
    Session.Click(Centre(1));
    Session.Pump();
    EXPECT_EQ(entered, Menu->Items()->Items(1)) << "the press reached the item";
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    EXPECT_FALSE(Lumivex->InMenu());
    EXPECT_FALSE(Lumivex->InMainMenu());
    EXPECT_FALSE(Bar->Items(1)->FDown);
    // No hook left behind: Alt still enters menu mode, Right still moves.
    Press(VK_MENU);
    // Alt and Right still work after the empty click, so that click left no keyboard state behind.
    EXPECT_TRUE(Lumivex->InMainMenu());
    Press(VK_RIGHT);
    EXPECT_EQ(HotItem(), 1);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Lumivex->InMainMenu());
}

TEST_F(TlxSkinMainMenuBarTest, AShortcutOfTheBarsMenuReachesItsItem) {
    TMenuItem* contents = Menu->Items()->Items(4)->Items(0);
    // F1 with no modifiers is given to Help's first row.
    contents->SetShortCut(ShortCut(VK_F1, {}));
    // Pressed outside menu mode, F1 runs the row directly without opening Help's menu.
    Press(VK_F1);
    EXPECT_EQ(Log, (std::vector<std::string>{"Help one"}));
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
}

TEST_F(TlxSkinMainMenuBarTest, AnItemWithoutChildrenRunsAtOnce) {
    // A top-level item with no rows, appended after Help, so it becomes bar item 5 once the items
    // are refreshed.
    TMenuItem* about = Item(Menu->Items(), "&About");
    Bar->UpDateItems();
    (void)about;
    Session.Click(Centre(5));
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"&About"}));
    EXPECT_FALSE(Lumivex->SkinMenu()->Visible());
    EXPECT_FALSE(Lumivex->InMainMenu());
    // By its accelerator in menu mode too.
    Press(VK_MENU);
    // In menu mode its letter runs it a second time and ends menu mode.
    Press('A');
    EXPECT_EQ(Log, (std::vector<std::string>{"&About", "&About"}));
    EXPECT_FALSE(Lumivex->InMainMenu());
}

TEST_F(TlxSkinMainMenuBarTest, AMergedMenuSortsByGroupKeepingMenuOrder) {
    // Main: File 0, Edit 0, View 2, Tools 5, Help 9; merged: Doc 1, Win 2, Format 1.
    const int mainGroups[] = {0, 0, 2, 5, 9};
    for (int i = 0; i < 5; ++i)
        Menu->Items()->Items(i)->SetGroupIndex(static_cast<uint8_t>(mainGroups[i]));
    auto* child = new TMainMenu(Form);
    for (auto [caption, group] : {std::pair{"Doc", 1}, {"Win", 2}, {"Format", 1}})
        Item(child->Items(), caption)->SetGroupIndex(static_cast<uint8_t>(group));
    Bar->Merge(child);
    std::vector<std::string> order;
    // The order is read from the bar's own items after the merge.
    for (int i = 0; i < Bar->ItemCount(); ++i)
        order.push_back(Bar->Items(i)->MenuItem->Caption());
    EXPECT_EQ(order, (std::vector<std::string>{"&File", "&Edit", "Doc", "Format", "Win", "&Tools", "&Help"}));
    EXPECT_TRUE(Bar->ChildMenuIn());
    EXPECT_FALSE(Bar->ScrollMenu()) << "a child menu turns the marker off for good";
    // Unmerging brings back the five main items.
    Bar->UnMerge();
    EXPECT_EQ(Bar->ItemCount(), 5);
    EXPECT_FALSE(Bar->ChildMenuIn());
}

TEST_F(TlxSkinMainMenuBarTest, ChildButtonsStandAtBothEndsAndGoOnRestore) {
    // Maximizing a child adds four buttons: the system menu at the left, and minimize, maximize
    // and close at the right.
    Bar->MDIChildMaximize();
    ASSERT_EQ(Bar->ButtonsCount(), 4);
    ASSERT_EQ(Bar->ItemCount(), 5);
    const TRect items = Bar->NewItemsRect();
    // The items rect's height is used as the size of the square buttons.
    const int height = items.Bottom - items.Top;
    auto rectOf = [&](TlxStdCommand c) { return Bar->ButtonOf(c)->ObjectRect; };
    EXPECT_EQ(rectOf(cmSysMenu), (TRect{2, 2, 2 + height, 2 + height}));
    EXPECT_EQ(rectOf(cmClose).Right, Bar->Width() - 2) << "close is rightmost";
    EXPECT_LT(rectOf(cmMaximize).Right, rectOf(cmClose).Left);
    EXPECT_LT(rectOf(cmMinimize).Right, rectOf(cmMaximize).Left);
    // Items start 2 pixels after the system button: with a height of 18 the first item starts at
    // 22.
    EXPECT_EQ(Bar->Items(0)->ObjectRect.Left, 2 + height + 2);
    // The items area ends 2 pixels before the minimize button.
    EXPECT_EQ(items.Right, rectOf(cmMinimize).Left - 2);
    Bar->MDIChildRestore();
    EXPECT_EQ(Bar->ButtonsCount(), 0);
    EXPECT_EQ(Bar->ObjectCount(), 5);
    // Restoring removes the buttons and moves the first item back to the bar's left margin of 2.
    EXPECT_EQ(Bar->Items(0)->ObjectRect.Left, 2);
}

TEST_F(TlxSkinMainMenuBarTest, AnItemsOwnDrawingGetsTheBarItemAsSender) {
    std::vector<TObject*> senders;
    // The handler keeps each sender so the test can check which object the bar passed.
    Menu->Items()->Items(2)->OnDrawItem = [&](TObject* Sender, TCanvas*, const TRect&, bool) {
        senders.push_back(Sender);
    };
    Bar->Repaint();
    ASSERT_FALSE(senders.empty());
    // The last sender is the bar's item object, not the TMenuItem it shows.
    EXPECT_EQ(senders.back(), Bar->Items(2));
}

TEST_F(TlxSkinMainMenuBarTest, TheBarInTheBuiltInLook) {
    // View disabled and Edit hovered put a disabled and a hovered item into the shot.
    Menu->Items()->Items(2)->SetEnabled(false);
    Bar->UpDateEnabledItems();
    Session.MouseMove(Centre(1));
    Session.Pump();
    Bar->SetAlign(alNone);
    // Tools' right edge plus 4 is too little for Tools and its marker, so the bar scrolls.
    Bar->SetBounds(0, 0, Bar->Items(3)->ObjectRect.Right + 4, Bar->Height());
    Session.Pump();
    ASSERT_TRUE(Bar->Scroll());
    // Without a skin the bar is 22 pixels tall.
    EXPECT_EQ(Bar->Height(), 22);
    EXPECT_TRUE(MatchesGolden(BarShot(), "skin/windows/TlxSkinMainMenuBar/builtin", 16));
}

TEST_F(TlxSkinMainMenuBarTest, AHoveredItemCrossFadesOnTheTimerAndBack) {
    // Morphing is on, so the item's image cross-fades instead of switching.
    BarSkin(true).LoadInto(SD);
    Bar->SetSkinData(SD);
    Session.Pump();
    TlxSkinMainMenuBarItem* item = Bar->Items(1);
    ASSERT_TRUE(item->EnableMorphing());
    Session.MouseMove(Centre(1));
    Session.Pump();
    EXPECT_TRUE(item->Active);
    // Right after the hover the fade factor is still 0.
    EXPECT_EQ(item->MorphKf(), 0) << "not at once";
    std::vector<double> steps;
    for (int i = 0; i < 6; ++i) {
        // Each 25 ms tick adds 0.2, so the fifth step reaches 1.0 and the sixth stays there.
        Session.Advance(25);
        Session.Pump();
        steps.push_back(item->MorphKf());
    }
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_NEAR(steps[0], 0.2, 1e-9);
    EXPECT_NEAR(steps[4], 1.0, 1e-9);
    // Once at 1.0 the shared morph timer is disabled.
    EXPECT_FALSE(Bar->MorphTimer->Enabled()) << "stops at its end state";
    // Off the bar: back to the normal image on the same timer.
    Session.MouseMove(Form->ClientToScreen({200, 250}));
    Session.Pump();
    // 200 ms is enough for the fade back to reach 0.
    Session.Advance(200);
    Session.Pump();
    EXPECT_FALSE(item->Active);
    EXPECT_EQ(item->MorphKf(), 0);
    EXPECT_FALSE(Bar->MorphTimer->Enabled());
}

TEST_F(TlxSkinMainMenuBarTest, TheBarInTheTestSkinsLook) {
    BarSkin().LoadInto(SD);
    Bar->SetSkinData(SD);
    Session.Pump();
    ASSERT_TRUE(Bar->SkinSupport());
    // The skin's bar SkinRect is 24 pixels tall, which the bar takes as its height.
    EXPECT_EQ(Bar->Height(), 24) << "the description's height";
    ASSERT_EQ(Bar->ItemCount(), 5);
    EXPECT_TRUE(Bar->Items(0)->FSkinSupport);
    Menu->Items()->Items(2)->SetEnabled(false);
    Bar->UpDateEnabledItems();
    // Clicking File opens it, and moving off the bar keeps File pressed rather than hovered in the
    // shot.
    Session.Click(Centre(0));
    Session.MouseMove(Form->ClientToScreen({200, 250}));
    Session.Pump();
    ASSERT_TRUE(Bar->Items(0)->FDown);
    TBitmap pressed = BarShot();
    // Two Escapes close the menu and leave menu mode before the hover shot.
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    Session.MouseMove(Centre(1));
    Session.Pump();
    // The pressed and hovered shots are stacked into one image, compared as a single golden
    // picture.
    TBitmap both(pressed.Width(), pressed.Height() * 2);
    both.Canvas()->Draw(0, 0, &pressed);
    TBitmap hovered = BarShot();
    both.Canvas()->Draw(0, pressed.Height(), &hovered);
    EXPECT_TRUE(MatchesGolden(both, "skin/windows/TlxSkinMainMenuBar/skinned", 16));
    // Back to no skin: the built-in look and height.
    Bar->SetSkinData(nullptr);
    // Without skin data the bar drops skin support and goes back to the built-in 22-pixel height.
    EXPECT_FALSE(Bar->SkinSupport());
    EXPECT_EQ(Bar->Height(), 22);
    EXPECT_FALSE(Bar->Items(0)->FSkinSupport);
}
