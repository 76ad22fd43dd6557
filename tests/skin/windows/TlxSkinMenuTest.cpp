/*
 * Tests how TlxSkinMenu opens, places, scrolls, navigates and closes its popup windows, using the
 * built-in look throughout. Open calls Popup with a point collapsed into a rectangle and pumps
 * messages. ScreenRect and RowPoint turn windows and rows into screen coordinates, so the session
 * can move, click and read the result. The fixture's Log gathers what the opener, the form and the
 * menu items report, so tests check both which events happen and in what order. Engine->Hide
 * closes the windows between cases, so the next Open starts afresh.
 */
#include "skin/windows/TlxSkinMenu.h"

#include "platform/vcl/TTimer.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"
#include "tests/skin/windows/MenuFixture.h"

namespace {

class TlxSkinMenuTest : public TMenuTestBase {
protected:
    void SetUp() override {
        TMenuTestBase::SetUp();
        Engine = new TlxSkinMenu(Form, Form);
    }
    void Open(TPopupMenu* M, TPoint P, bool PopupUp = false) {
        Engine->Popup(Opener, nullptr, 0, {P.X, P.Y, P.X, P.Y}, M->Items(), PopupUp);
        Session.Pump();
    }
    TlxSkinPopupWindow* Window(int Index = 0) { return Engine->Windows(Index); }
    TRect ScreenRect(TlxSkinPopupWindow* W) {
        TRect r;
        GetWindowRect(W->Handle(), r);
        return r;
    }
    // The screen point at the middle of row Row of window W.
    TPoint RowPoint(TlxSkinPopupWindow* W, int Row) {
        const TRect& r = W->Items(Row)->ObjectRect;
        // Integer middle of the row's client rectangle, then mapped to the screen.
        return W->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    std::vector<std::string> Captions(int N) {
        std::vector<std::string> out;
        for (int i = 0; i < N; ++i)
            out.push_back("Item " + std::to_string(i));
        return out;
    }
    TlxSkinMenu* Engine = nullptr;
};

} // namespace

// The work area is the default monitor's: 1024 x 728 (its lower half starts
// at 364). Built-in rows are 20 high and the frame adds 4, so n rows make a
// window 20n + 4 high.
TEST_F(TlxSkinMenuTest, PlacementInTheWorkArea) {
    // Expected left X (less the width with LessWidth) and top Y (less the
    // height with LessHeight).
    struct Case {
        const char* Name;
        int Rows, Max; // Max: MaxMenuItemsInWindow
        TPoint At;
        bool Up;
        int X;
        bool LessWidth;
        int Y;
        bool LessHeight;
        // Window height on screen: 20 per visible row and 4 for the frame, plus 20 more when it
        // scrolls. For example, 3 rows give 3 * 20 + 4 + 20 = 84.
        int Height;
        bool Scroll;
        // Rows shown at once. A 728-high scrolling window fits (728 - 4 - 20) / 20 = 35 whole
        // rows.
        int VisibleRows;
    } cases[] = {
        // clang-format off
        {"down",                                           5,  0, {100, 100}, false,  100, false, 100, false, 104, false, 5},
        {"up",                                             5,  0, {100, 400}, true,   100, false, 400, true,  104, false, 5},
        {"down at the bottom of the lower half: above",    5,  0, {100, 700}, false,  100, false, 700, true,  104, false, 5},
        {"down low in the upper half: bottom, beside",     20, 0, {100, 340}, false,  101, false, 728, true,  404, false, 20},
        {"up without room above in the upper half: below", 5,  0, {100, 50},  true,   100, false, 50,  false, 104, false, 5},
        {"kept inside the right edge",                     5,  0, {1020, 100}, false, 1024, true, 100, false, 104, false, 5},
        {"taller than the work area: its top, beside",     50, 0, {100, 300}, false,  101, false, 0,   false, 728, true,  35},
        {"MaxMenuItemsInWindow 3 with five rows",          5,  3, {100, 100}, false,  100, false, 100, false, 84,  true,  3},
        {"MaxMenuItemsInWindow 0 never limits",            5,  0, {100, 100}, false,  100, false, 100, false, 104, false, 5},
        // clang-format on
    };
    // Traces of the table: 5 rows at y 700 need 104 pixels, which runs past 728, so the window
    // ends at 700 instead. 20 rows at y 340 need 404, so the window sits on the work area's
    // bottom, one pixel right of the point. At x 1020 the right edge is held at 1024.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case sets the limit, so none carries over to the next.
        Engine->MaxMenuItemsInWindow = c.Max;
        Open(Menu(Captions(c.Rows)), c.At, c.Up);
        ASSERT_EQ(Engine->WindowCount(), 1);
        TlxSkinPopupWindow* w = Window();
        const TRect r = ScreenRect(w);
        EXPECT_EQ(r.Height(), c.Height);
        EXPECT_EQ(r.Left, c.X - (c.LessWidth ? r.Width() : 0));
        EXPECT_EQ(r.Top, c.Y - (c.LessHeight ? r.Height() : 0));
        EXPECT_EQ(w->Scroll, c.Scroll);
        EXPECT_EQ(w->VisibleCount, c.VisibleRows);
        // Closes the window so the next case opens a fresh one.
        Engine->Hide();
    }
}

TEST_F(TlxSkinMenuTest, SubMenusOpenBesideTheirRowAndFlipAtTheRightEdge) {
    for (int x : {100, 1000}) {
        SCOPED_TRACE(x);
        TPopupMenu* m = Menu({"One", "Two"});
        Item(m->Items()->Items(1), "Inner");
        Open(m, {x, 100});
        // Down moves from the first row, lit on opening, to the parent row. Right then opens its
        // sub-menu.
        Window()->PopupKeyDown(VK_DOWN);
        Window()->PopupKeyDown(VK_RIGHT);
        Session.Pump();
        ASSERT_EQ(Engine->WindowCount(), 2);
        const TRect parent = ScreenRect(Window(0)), sub = ScreenRect(Window(1));
        const TRect row = Window(0)->Items(1)->ObjectRect;
        EXPECT_EQ(sub.Top, parent.Top + row.Top - 2) << "its first row level with the parent row";
        // At x 100 the sub-menu sits one pixel right of the row. At x 1000 there is no room, so it
        // ends one pixel left of the row instead.
        if (x == 100)
            EXPECT_EQ(sub.Left, parent.Left + row.Right + 1);
        else
            EXPECT_EQ(sub.Right, parent.Left + row.Left - 1);
        // The parent row stays pressed while its sub-menu is open.
        EXPECT_TRUE(Window(0)->Items(1)->Down);
        Engine->Hide();
    }
}

TEST_F(TlxSkinMenuTest, ScrollMarkersScrollOneRowEveryTenthOfASecondWhileHovered) {
    // Five rows with three shown, so the start index can go from 0 to 2.
    Engine->MaxMenuItemsInWindow = 3;
    Open(Menu(Captions(5)), {100, 100});
    TlxSkinPopupWindow* w = Window();
    const TRect bottom = w->BottomMarkerRect();
    Session.MouseMove(w->ClientToScreen({bottom.Left + 20, bottom.Top + 4}));
    Session.Advance(50); // the cursor poll sees it
    EXPECT_EQ(w->ScrollCode, 2);
    EXPECT_EQ(w->VisibleStartIndex, 0);
    // From here it moves one row per 100 ms: 0, 1, 2. At 2 the last row is showing, so scrolling
    // ends and ScrollCode goes back to 0.
    Session.Advance(100);
    EXPECT_EQ(w->VisibleStartIndex, 1);
    Session.Advance(100);
    EXPECT_EQ(w->VisibleStartIndex, 2);
    Session.Advance(300); // at the end it stops
    EXPECT_EQ(w->VisibleStartIndex, 2);
    EXPECT_EQ(w->ScrollCode, 0);
    // Row 0 has scrolled out of view and row 4 into it.
    EXPECT_FALSE(w->Items(0)->FVisible);
    EXPECT_TRUE(w->Items(4)->FVisible);
}

TEST_F(TlxSkinMenuTest, KeyboardMovesOverSelectableRowsOnly) {
    TPopupMenu* m = Menu({"A", "-", "B", "C", "D"});
    m->Items()->Items(3)->SetEnabled(false);
    m->Items()->Items(4)->SetEnabled(false);
    Open(m, {100, 100});
    TlxSkinPopupWindow* w = Window();
    EXPECT_EQ(w->ActiveItem, 0) << "opening lights the first row";
    // Each key with the active row expected after it, traced over A, a separator, B, disabled C
    // and disabled D.
    struct Step {
        int Key;
        int Active;
    } steps[] = {
        {VK_DOWN, 2}, // over the separator
        {VK_DOWN, 2}, // only disabled rows follow: the selection stays
        {VK_UP, 0},
        {VK_UP, 2}, // from the first row to the last enabled row
    };
    for (const Step& s : steps) {
        w->PopupKeyDown(s.Key);
        EXPECT_EQ(w->ActiveItem, s.Active);
    }
    EXPECT_TRUE(w->Items(2)->Active);
    EXPECT_FALSE(w->Items(0)->Active);

    // Opening lights a disabled first row; Down leaves it for the next
    // enabled row, and on the last row wraps to the first enabled row.
    TPopupMenu* m2 = Menu({"X", "A", "B"});
    m2->Items()->Items(0)->SetEnabled(false);
    Open(m2, {100, 100});
    // X is lit though disabled. Down goes to 1, then 2, then wraps past X back to 1.
    EXPECT_EQ(Window()->ActiveItem, 0);
    for (int active : {1, 2, 1}) {
        Window()->PopupKeyDown(VK_DOWN);
        EXPECT_EQ(Window()->ActiveItem, active);
    }
    EXPECT_FALSE(Window()->Items(0)->Active);
}

TEST_F(TlxSkinMenuTest, EscapeClosesOneLevelAndTheRootTellsTheOpenerOnce) {
    TPopupMenu* m = Menu({"One"});
    Item(m->Items()->Items(0), "Inner");
    Open(m, {100, 100});
    // Right on a row with children clicks the row and opens its sub-menu.
    Window()->PopupKeyDown(VK_RIGHT);
    ASSERT_EQ(Engine->WindowCount(), 2);
    EXPECT_EQ(Log, (std::vector<std::string>{"click One"})) << "Right clicks the row: its own click runs";
    Log.clear();
    // Escape in the sub-menu closes just that window and releases the parent row, without
    // notifying anyone.
    Engine->LastWindow()->PopupKeyDown(VK_ESCAPE);
    EXPECT_EQ(Engine->WindowCount(), 1);
    EXPECT_FALSE(Window()->Items(0)->Down);
    EXPECT_TRUE(Log.empty());
    Window()->PopupKeyDown(VK_LEFT); // nothing in the root window
    EXPECT_EQ(Engine->WindowCount(), 1);
    Window()->PopupKeyDown(VK_ESCAPE);
    EXPECT_FALSE(Engine->Visible());
    EXPECT_EQ(Engine->WindowCount(), 0);
    // The opener hears of the close only after the pump, and only once.
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"opener closed"}));
}

TEST_F(TlxSkinMenuTest, AcceleratorsAreLettersAndDigitsWithoutCase) {
    // VK_LEFT is '%' and VK_DOWN '(': an arrow must never pick these rows.
    TPopupMenu* m = Menu({"&%", "&(", "&save", "&2 two"});
    Open(m, {100, 100});
    // Both keys share codes with the accelerator characters of rows 0 and 1, yet neither row may
    // run.
    Window()->PopupKeyDown(VK_LEFT);
    Window()->PopupKeyDown(VK_DOWN);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Window()->ActiveItem, 1) << "Down moved instead";
    // Upper-case S picks "&save", so matching ignores case. The opener and form are told before
    // the click runs, and the dispatch finishes last.
    Window()->PopupKeyDown('S');
    EXPECT_EQ(Log,
              (std::vector<std::string>{"opener closed", "form closed", "click &save", "after dispatch"}));
    Log.clear();
    // Reopens the same menu; '2' picks the digit accelerator.
    Open(m, {100, 100});
    Window()->PopupKeyDown('2');
    EXPECT_EQ(Log.back(), "after dispatch");
    // The click is the third entry, after the opener and form notices.
    EXPECT_EQ(Log[2], "click &2 two");
}

TEST_F(TlxSkinMenuTest, ACommandRunsAfterEveryWindowIsGoneInTheDesignedOrder) {
    TPopupMenu* m = Menu({"Run"});
    Engine->OnMenuClose = [this](TObject*) { Log.push_back("menu close"); };
    // Logs how many windows remain when the close message arrives. The expected zero shows every
    // window is gone first.
    Opener->OnMenuMessage = [this](uint32_t Msg) {
        if (Msg == WM_CLOSESKINMENU) Log.push_back("windows " + std::to_string(Engine->WindowCount()));
    };
    Open(m, {100, 100});
    HWND wnd = Window()->Handle();
    Session.Click(RowPoint(Window(), 0));
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"opener closed", "windows 0", "menu close", "form closed",
                                             "click Run", "after dispatch"}));
    EXPECT_FALSE(IsWindow(wnd)) << "the window was freed once its handler returned";
    EXPECT_FALSE(Engine->OnMenuClose) << "fired once, then cleared";
}

TEST_F(TlxSkinMenuTest, AClickOnARowWithChildrenRunsItsClickThenOpensItsSubMenu) {
    TPopupMenu* m = Menu({"One", "Parent"});
    Item(m->Items()->Items(1), "Inner");
    Open(m, {100, 100});
    Session.Click(RowPoint(Window(), 1));
    Session.Pump();
    // Only the click is logged: the menu stays open and gains the sub-menu.
    EXPECT_EQ(Log, (std::vector<std::string>{"click Parent"}));
    EXPECT_EQ(Engine->WindowCount(), 2);
}

TEST_F(TlxSkinMenuTest, ASubMenuOpensAfterHalfASecondOnItsRowAndLeavingCancelsIt) {
    TPopupMenu* m = Menu({"One", "Parent", "Three"});
    Item(m->Items()->Items(1), "Inner");
    Open(m, {100, 100});
    Session.MouseMove(RowPoint(Window(), 1));
    // Timing: the 50 ms poll enters the row and the wait then lasts 500 ms. So nothing has opened
    // at 549 ms, and the sub-menu appears at 550.
    Session.Advance(50); // the poll enters the row and arms the wait
    Session.Advance(499);
    EXPECT_EQ(Engine->WindowCount(), 1);
    Session.Advance(1);
    EXPECT_EQ(Engine->WindowCount(), 2);
    EXPECT_EQ(Log, (std::vector<std::string>{"click Parent"})) << "the wait ends in a click of the row";

    Engine->Hide();
    Log.clear();
    Open(m, {100, 100});
    Session.MouseMove(RowPoint(Window(), 1));
    Session.Advance(300);
    // Leaving after 300 ms, before the wait ends, cancels the wait and stops the timer.
    Session.MouseMove(RowPoint(Window(), 2));
    Session.Advance(1000);
    EXPECT_EQ(Engine->WindowCount(), 1);
    EXPECT_FALSE(Engine->WaitTimer()->Enabled());
}

TEST_F(TlxSkinMenuTest, TheFirstRowWithChildrenOpensWhenTheMouseReachesIt) {
    TPopupMenu* m = Menu({"Parent"});
    Item(m->Items()->Items(0), "Inner");
    Open(m, {100, 100});
    // Lit on opening, the row already holds WaitCommand, so its sub-menu opens once the pointer
    // rests on it. The 600 ms cover the 50 ms poll and the 500 ms wait.
    EXPECT_TRUE(Window()->Items(0)->WaitCommand);
    Session.MouseMove(RowPoint(Window(), 0));
    Session.Advance(600);
    EXPECT_EQ(Engine->WindowCount(), 2);
}

// A disabled first row is lit on opening, as the platform's menus light it,
// but never runs or opens its sub-menu, by keys or by the pointer resting
// on it; the pointer leaving it puts its light out, and the pointer alone
// still lights no disabled row. A header is never lit.
TEST_F(TlxSkinMenuTest, ADisabledFirstRowIsLitButNeverRunsOrOpens) {
    TPopupMenu* m = Menu({"Parent", "Two"});
    m->Items()->Items(0)->SetEnabled(false);
    // The disabled row also has a child, so both running it and opening it are tested.
    Item(m->Items()->Items(0), "Inner");
    Open(m, {100, 100});
    TlxSkinPopupWindow* w = Window();
    EXPECT_EQ(w->ActiveItem, 0);
    EXPECT_TRUE(w->Items(0)->Active);
    Session.MouseMove(RowPoint(w, 0));
    // Longer than the 500 ms wait, yet nothing opens.
    Session.Advance(600);
    for (int key : {VK_RETURN, VK_RIGHT})
        w->PopupKeyDown(key);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Engine->WindowCount(), 1);
    EXPECT_TRUE(Engine->Visible());

    Session.MouseMove(RowPoint(w, 1));
    // The poll lights the enabled row under the pointer and takes the light off the disabled one.
    Session.Advance(50);
    EXPECT_EQ(w->ActiveItem, 1);
    EXPECT_TRUE(w->Items(1)->Active);
    EXPECT_FALSE(w->Items(0)->Active) << "the row lit on opening stays lit";
    Session.MouseMove(RowPoint(w, 0));
    Session.Advance(50);
    // Back on the disabled row, no row is lit: the pointer never lights it.
    EXPECT_FALSE(w->Items(0)->Active);
    EXPECT_FALSE(w->Items(1)->Active);
    Engine->Hide();

    TPopupMenu* headed = Menu({"-Head-", "A"});
    headed->Items()->Items(0)->SetEnabled(false);
    Open(headed, {100, 100});
    // The disabled header is skipped, so row 1 is lit.
    EXPECT_EQ(Window()->ActiveItem, 1);
}

TEST_F(TlxSkinMenuTest, OpeningAgainTellsThePreviousOpenerAndANewOneOnlyAtItsClose) {
    std::vector<std::string> second;
    auto* other = Make<TMenuOpener>(100, 10, 80, 24, nullptr, second);
    Session.Pump();
    Open(Menu({"A"}), {100, 100});
    // Opening for another opener while the menu is open notifies the first opener at once. The new
    // opener hears only at Hide.
    Engine->Popup(other, nullptr, 0, {50, 50, 50, 50}, Menu({"B"})->Items(), false);
    EXPECT_EQ(Log, (std::vector<std::string>{"opener closed"}));
    EXPECT_TRUE(second.empty());
    Engine->Hide();
    EXPECT_EQ(second, (std::vector<std::string>{"opener closed"}));
}

TEST_F(TlxSkinMenuTest, AMenuWithoutVisibleRowsOpensNothingAndTellsTheOpener) {
    TPopupMenu* m = Menu({"A", "B"});
    m->Items()->Items(0)->SetVisible(false);
    m->Items()->Items(1)->SetVisible(false);
    Open(m, {100, 100});
    EXPECT_FALSE(Engine->Visible());
    EXPECT_EQ(Engine->WindowCount(), 0);
    // Nothing opens, but the opener and the form are still told, as after a close.
    EXPECT_EQ(Log, (std::vector<std::string>{"opener closed", "form closed"}));
    Log.clear();
    Engine->Popup(Opener, nullptr, 2, {1, 1, 1, 1}, Menu({"A", "B"})->Items(),
                  false); // StartIndex past the end
    EXPECT_FALSE(Engine->Visible());
    // The same two notices, and nothing shown.
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(TlxSkinMenuTest, ClickingElsewhereIsTheFormsToHandleAndTheWindowsNeverTakeTheFocus) {
    auto* edit = Make<TMenuOpener>(10, 60, 80, 24, nullptr, Log);
    edit->SetTabStop(true);
    edit->SetFocus();
    Session.Pump();
    Open(Menu({"A"}), {200, 200});
    Session.MouseMove(RowPoint(Window(), 0));
    // Pressing a row leaves the focus on the edit control.
    Session.MouseDown(RowPoint(Window(), 0));
    Session.Pump();
    EXPECT_EQ(GetFocus(), edit->Handle());
    // Mouse presses and focus loss count as close messages; key presses do not.
    EXPECT_TRUE(IsMenuCloseMessage(WM_LBUTTONDOWN));
    EXPECT_TRUE(IsMenuCloseMessage(WM_KILLFOCUS));
    EXPECT_FALSE(IsMenuCloseMessage(WM_KEYDOWN));
}

TEST_F(TlxSkinMenuTest, RethinkingLinesHidesRedundantSeparators) {
    TPopupMenu* m = Menu({"-", "A", "-", "-", "B", "-"});
    Open(m, {100, 100});
    // Leading, trailing and doubled separators are dropped, leaving A, the separator at index 2,
    // and B.
    ASSERT_EQ(Window()->ItemCount(), 3);
    EXPECT_EQ(Window()->Items(1)->MenuItem, m->Items()->Items(2));
    Engine->Hide();
    // Under maManual the hiding done before stays. Showing item 0 again gives four rows.
    m->SetAutoLineReduction(maManual);
    m->Items()->Items(0)->SetVisible(true);
    Open(m, {100, 100});
    EXPECT_EQ(Window()->ItemCount(), 4) << "manual keeps the lines as they were left";
}
