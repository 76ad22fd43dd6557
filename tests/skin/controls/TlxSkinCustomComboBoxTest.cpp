/*
 * Drives the skinned combo box with scripted mouse, key, wheel and timer input through a session,
 * then checks selection events, where the popup opens, closing rules, paging and search,
 * edit-style completion, the fade-in and the face layout. TRecordingCombo writes the virtual
 * Change into the same Events vector that the fixture's OnChange and OnClick handlers write to, so
 * one log shows the order of all three. Each test builds its boxes with the fixture's Combo
 * helper, which fills items named Item A, Item B and so on and sets the style after the items.
 * Input is followed by Session.Pump, so queued messages are handled before state is read.
 */
#include "skin/controls/TlxSkinCustomComboBox.h"

#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/ComboBoxSkin.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <string>
#include <vector>

namespace {

// Records the virtual Change next to the events.
class TRecordingCombo : public TlxSkinComboBox {
public:
    using TlxSkinComboBox::TlxSkinComboBox;
    // Null leaves Change unrecorded; the fixture points it at Events, so Change lands in line with
    // the OnChange and OnClick entries around it.
    std::vector<std::string>* Log = nullptr;

protected:
    void Change() override {
        if (Log) Log->push_back("Change");
    }
};

// The shared combo skin and a "resizebutton" over its faces.
TlxDataSkinComboBox& AddComboSkin(TTestSkin& Skin) {
    // The button takes the combo face's picture, so both faces come from one picture.
    TlxDataSkinComboBox& d = AddComboBoxSkin(Skin);
    auto& b = Skin.Add<TlxDataSkinButtonControl>("resizebutton");
    b.PictureIndex = d.PictureIndex;
    b.MaskPictureIndex = -1;
    // The button face is 60 x 20 at the picture's top, with its hot twin directly below at y 20;
    // the four corner points leave a 3-pixel border on each side, which matches ClRect {3, 3, 57,
    // 17}.
    b.SkinRect = {0, 0, 60, 20};
    b.ActiveSkinRect = {0, 20, 60, 40};
    b.LTPoint = {3, 3};
    b.RTPoint = {57, 3};
    b.LBPoint = {3, 17};
    b.RBPoint = {57, 17};
    b.ClRect = {3, 3, 57, 17};
    b.FontColor = clBlack;
    b.ActiveFontColor = clNavy;
    return d;
}

// Counts the wheel messages its children hand on to it.
class TWheelPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Counts each WM_MOUSEWHEEL before the base handler sees it, so a count of 1 means a child
    // passed one wheel up to this panel.
    int Wheels = 0;

protected:
    void WndProc(TMessage& M) override {
        if (M.Msg == WM_MOUSEWHEEL) ++Wheels;
        TCustomControl::WndProc(M);
    }
};

// Builds boxes on the fixture's form and collects every event of every box in Events, which each
// test clears before it acts.
class TlxSkinCustomComboBoxTest : public TSkinControlTest {
protected:
    TRecordingCombo* Combo(int Count, TlxSkinCustomComboBoxStyle Style = lxcbFixedStyle, int X = 20,
                           int Y = 20) {
        // A box is 120 x 20 at form point (X, Y); the default (20, 20) keeps it near the form's
        // top-left corner.
        auto* c = Make<TRecordingCombo>(X, Y, 120, 20);
        c->Log = &Events;
        // Item names use 'A' plus the index, so a count of 3 gives Item A, Item B and Item C; the
        // selection tests depend on these names.
        for (int i = 0; i < Count; ++i)
            c->Items()->Add("Item " + std::string(1, static_cast<char>('A' + i)));
        // The style is set after the items are added, so it applies to a filled list.
        c->SetStyle(Style);
        c->OnClick = [this](TObject*) { Events.push_back("click"); };
        // OnChange reads the text at the moment it fires, so the log records the text the box held
        // when the event was raised.
        c->OnChange = [this, c](TObject*) { Events.push_back("change " + c->Text()); };
        // Pumping before returning means no setup messages reach the log after a test clears it.
        Session.Pump();
        return c;
    }
    TPoint Face(TlxSkinCustomComboBox* C) { return At(C, 30, 10); }
    // Five pixels in from the button's left edge at row 10, taken from ButtonState, so the point
    // follows the button wherever the layout puts it.
    TPoint ButtonPoint(TlxSkinCustomComboBox* C) { return At(C, C->ButtonState().R.Left + 5, 10); }
    // The screen point of row Row of the open list.
    TPoint Row(TlxSkinCustomComboBox* C, int Row) {
        // ItemRect is in the list's client coordinates; the point 5 pixels in at the row's
        // vertical middle is converted to the screen. Only valid while the list is open.
        TlxListBox* list = C->ListBox()->ListBox();
        const TRect r = list->ItemRect(Row);
        return list->ClientToScreen({5, r.Top + r.Height() / 2});
    }
    // A letter typed as the keyboard sends it: key down, the character, key up.
    void TypeKey(char Letter) {
        // A lower-case letter minus 'a' plus 'A' gives the upper-case code that serves as its
        // virtual key: 'b' becomes 'B'.
        const int vk = Letter - 'a' + 'A';
        Session.KeyDown(vk);
        Session.KeyUp(vk);
        Session.Pump();
    }
    std::vector<std::string> Events;
};

using Log = std::vector<std::string>;

} // namespace

// Every case starts from a new five-item box that has the focus and Item B selected, then clears
// the log, acts and checks the index, the text, the events and that the list ended up closed. When
// all three events fire, the order is OnChange, then OnClick, then the virtual Change.
TEST_F(TlxSkinCustomComboBoxTest, EveryWayOfChangingTheSelectionRaisesItsEventsInOrder) {
    struct Case {
        const char* Name;
        TlxSkinCustomComboBoxStyle Style;
        std::function<void(TRecordingCombo*, TSkinControlTest&)> Act;
        int ItemIndex;
        std::string Text;
        Log Events;
    };
    const Case cases[] = {
        {"ItemIndex from code",
         lxcbFixedStyle,
         [](TRecordingCombo* C, TSkinControlTest&) { C->SetItemIndex(2); },
         2,
         "Item C",
         {"change Item C", "click", "Change"}},
        {"the same text again: no OnChange",
         lxcbFixedStyle,
         [](TRecordingCombo* C, TSkinControlTest&) { C->SetItemIndex(1); },
         1,
         "Item B",
         {"click", "Change"}},
        {"-1: the text stays",
         lxcbFixedStyle,
         [](TRecordingCombo* C, TSkinControlTest&) { C->SetItemIndex(-1); },
         -1,
         "Item B",
         {"click", "Change"}},
        {"while loading: OnChange only",
         lxcbFixedStyle,
         [](TRecordingCombo* C, TSkinControlTest&) {
             // Between BeginLoading and EndLoading, the case expects OnChange alone, with no
             // OnClick and no Change.
             C->BeginLoading();
             C->SetItemIndex(3);
             C->EndLoading();
         },
         3,
         "Item D",
         {"change Item D"}},
        {"Down key",
         lxcbFixedStyle,
         [](TRecordingCombo* C, TSkinControlTest&) { C->Perform(WM_KEYDOWN, VK_DOWN); },
         2,
         "Item C",
         {"change Item C", "click", "Change"}},
        {"list opened and cancelled",
         lxcbFixedStyle,
         [](TRecordingCombo* C, TSkinControlTest&) {
             // Row 3 is highlighted in the open list and then Escape is pressed, so nothing is
             // accepted: the index stays 1 and no event fires.
             C->DropDown();
             C->ListBox()->ListBox()->SetItemIndex(3);
             C->Perform(WM_KEYDOWN, VK_ESCAPE);
         },
         1,
         "Item B",
         {}},
        {"list opened and accepted",
         lxcbFixedStyle,
         [](TRecordingCombo* C, TSkinControlTest&) {
             // Enter accepts the highlighted row 3, which raises the same three events as setting
             // it from code.
             C->DropDown();
             C->ListBox()->ListBox()->SetItemIndex(3);
             C->Perform(WM_KEYDOWN, VK_RETURN);
         },
         3,
         "Item D",
         {"change Item D", "click", "Change"}},
        {"edit style: Up commits once",
         lxcbEditStyle,
         [](TRecordingCombo* C, TSkinControlTest&) { C->Edit()->Perform(WM_KEYDOWN, VK_UP); },
         0,
         "Item A",
         {"change Item A", "click", "Change"}},
        {"edit style: Down commits once",
         lxcbEditStyle,
         [](TRecordingCombo* C, TSkinControlTest&) { C->Edit()->Perform(WM_KEYDOWN, VK_DOWN); },
         2,
         "Item C",
         {"change Item C", "click", "Change"}},
        {"edit style: typing",
         lxcbEditStyle,
         [](TRecordingCombo* C, TSkinControlTest&) {
             C->Edit()->SetFocus();
             C->Edit()->SelectAll();
             // With all text selected, the 'x' replaces it: the text becomes "x" while ItemIndex
             // stays 1, and OnChange and Change fire but OnClick does not.
             C->Edit()->Perform(WM_CHAR, 'x');
         },
         1,
         "x",
         {"change x", "Change"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* combo = Combo(5, c.Style);
        combo->SetFocus();
        // The start selection is set before the log is cleared, so its own events are not counted.
        combo->SetItemIndex(1);
        Session.Pump();
        Events.clear();
        c.Act(combo, *this);
        Session.Pump();
        EXPECT_EQ(combo->ItemIndex(), c.ItemIndex);
        EXPECT_EQ(combo->Text(), c.Text);
        // In the edit style, the inner edit must show the same text as the box.
        if (c.Style == lxcbEditStyle) {
            EXPECT_EQ(combo->Edit()->Text(), c.Text);
        }
        EXPECT_EQ(Events, c.Events);
        EXPECT_FALSE(combo->IsPopupVisible());
        combo->Free();
        Session.Pump();
    }
}

// The form's bottom edge sits on the work area's bottom. The list shows up to 8 rows, so with more
// than 8 items the case expects a scroll bar.
TEST_F(TlxSkinCustomComboBoxTest, TheListOpensBelowOrAboveInsideTheWorkArea) {
    const TRect work = GetWorkArea();
    struct Case {
        const char* Name;
        int Items;
        TPoint At; // form client position of the combo
        int Rows;
        bool Above;
    } cases[] = {
        {"3 items open 3 rows below", 3, {20, 20}, 3, false},
        {"20 items open 8 rows with a bar", 20, {20, 20}, 8, false},
        {"near the bottom it opens above", 20, {20, 270}, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->SetBounds(0, work.Bottom - 300, 400, 300);
        // At y 270 in the 300-high form, the box ends at 290, so 8 rows below would run past the
        // work area; that case expects the list's bottom to meet the box's top.
        auto* combo = Combo(c.Items, lxcbFixedStyle, c.At.X, c.At.Y);
        combo->DropDown();
        Session.Pump();
        TlxPopupListBox* popup = combo->ListBox();
        ASSERT_TRUE(combo->IsPopupVisible());
        // The list's height is exactly the row count times the item height: 20 items give 8 times
        // ItemHeight.
        EXPECT_EQ(popup->ListBox()->Height(), c.Rows * popup->ItemHeight());
        EXPECT_EQ(popup->ScrollBar() != nullptr, c.Items > 8);
        const TPoint top = combo->ClientToScreen({0, 0});
        if (c.Above)
            EXPECT_EQ(popup->Top() + popup->Height(), top.Y);
        else
            EXPECT_EQ(popup->Top(), top.Y + combo->Height());
        // Whether it opens below or above, the popup must end inside the work area.
        EXPECT_LE(popup->Top() + popup->Height(), work.Bottom);
        combo->CloseUp(false);
        combo->Free();
    }
    // At the right edge it moves left to stay on screen.
    Form->SetBounds(work.Right - 150, 0, 400, 300);
    auto* combo = Combo(3);
    combo->SetListBoxWidth(300);
    combo->DropDown();
    EXPECT_EQ(combo->ListBox()->Left() + combo->ListBox()->Width(), work.Right);
}

TEST_F(TlxSkinCustomComboBoxTest, PressDragReleaseSelectsAndAClickLeavesTheListOpen) {
    auto* combo = Combo(20);
    // Pressed on the face, dragged onto row 3 and released: chosen.
    Session.MouseMove(Face(combo));
    Session.MouseDown(Face(combo));
    Session.Pump();
    ASSERT_TRUE(combo->IsPopupVisible());
    EXPECT_TRUE(combo->Focused());
    Session.MouseMove(Row(combo, 3));
    Session.Pump();
    EXPECT_EQ(combo->ListBox()->ItemIndex(), 3);
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->Text(), "");
    Session.MouseUp(Row(combo, 3));
    Session.Pump();
    EXPECT_FALSE(combo->IsPopupVisible());
    EXPECT_EQ(combo->Text(), "Item D");

    // A click on the button opens it and leaves it open; hovering moves the
    // highlight; a click on a row chooses it.
    Events.clear();
    // The release of this click lands on the button, not on a row, so the list stays open.
    Session.Click(ButtonPoint(combo));
    Session.Pump();
    ASSERT_TRUE(combo->IsPopupVisible());
    Session.MouseMove(Row(combo, 5));
    Session.Pump();
    // Hovering alone moves ItemIndex to 5 and raises no event; only the click on the row raises
    // the three events below.
    EXPECT_EQ(combo->ItemIndex(), 5);
    Session.Click(Row(combo, 5));
    Session.Pump();
    EXPECT_FALSE(combo->IsPopupVisible());
    EXPECT_EQ(Events, (Log{"change Item F", "click", "Change"}));

    // Dragged below the list: it scrolls every 25 ms, the highlight with it.
    Session.MouseDown(Face(combo));
    Session.Pump();
    Session.MouseMove(Row(combo, 6));
    Session.Pump();
    const int before = combo->ListBox()->ItemIndex();
    const TlxPopupListBox* popup = combo->ListBox();
    // Ten pixels below the list's bottom, which starts the autoscroll.
    Session.MouseMove({Row(combo, 0).X, popup->Top() + popup->Height() + 10});
    // The scroll timer runs at 25 ms: after 24 ms nothing has moved, at 25 ms one row has moved,
    // and 50 ms more add two rows, so the total is before + 3.
    Session.Advance(24);
    EXPECT_EQ(combo->ListBox()->ItemIndex(), before);
    Session.Advance(1);
    EXPECT_EQ(combo->ListBox()->ItemIndex(), before + 1);
    Session.Advance(50);
    EXPECT_EQ(combo->ListBox()->ItemIndex(), before + 3);
    // Released off the list: cancelled.
    Session.MouseUp({Row(combo, 0).X, popup->Top() + popup->Height() + 10});
    Session.Pump();
    EXPECT_FALSE(combo->IsPopupVisible());
    EXPECT_EQ(combo->ItemIndex(), 5);
}

TEST_F(TlxSkinCustomComboBoxTest, APressElsewhereClosesTheList) {
    auto* combo = Combo(5);
    auto* other = Make<TRecordingCombo>(20, 200, 120, 20);
    combo->SetFocus();
    combo->DropDown();
    Session.Pump();
    ASSERT_TRUE(combo->IsPopupVisible());
    // A press on a scroll bar or the list of its own popup does not close it.
    combo->Perform(CM_CANCELMODE, 0,
                   reinterpret_cast<LPARAM>(static_cast<TControl*>(combo->ListBox()->ListBox())));
    EXPECT_TRUE(combo->IsPopupVisible());
    // A press at form point (300, 280), away from both boxes, closes the list.
    Session.Click(At(Form, 300, 280));
    Session.Pump();
    EXPECT_FALSE(combo->IsPopupVisible());
    (void)other;
}

TEST_F(TlxSkinCustomComboBoxTest, AnOpenListClosesWhenItsWindowMoves) {
    for (TlxSkinCustomComboBoxStyle style : {lxcbFixedStyle, lxcbEditStyle}) {
        SCOPED_TRACE(style);
        auto* combo = Combo(5, style);
        combo->SetItemIndex(1);
        combo->SetFocus();
        combo->DropDown();
        Session.Pump();
        combo->ListBox()->ListBox()->SetItemIndex(3);
        ASSERT_TRUE(combo->IsPopupVisible());
        // Resized in place it stays open.
        SetWindowPos(Form->Handle(), nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Session.Pump();
        EXPECT_TRUE(combo->IsPopupVisible());
        // Moved as the window system reports a move by the window manager.
        SetWindowPos(Form->Handle(), nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Session.Pump();
        EXPECT_FALSE(combo->IsPopupVisible());
        EXPECT_EQ(combo->ItemIndex(), 1) << "nothing accepted";
        // Restores the form to 400 x 300 at the origin before the next style runs.
        SetWindowPos(Form->Handle(), nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        combo->Free();
    }
}

TEST_F(TlxSkinCustomComboBoxTest, KeysPageAndSearchIncrementally) {
    // The box starts empty so the search tests can rely on the fruit names; the 20 Z items make
    // the list long enough to page through.
    auto* combo = Combo(0);
    for (const char* s : {"Apple", "Apricot", "Banana", "Blueberry", "Cherry"})
        combo->Items()->Add(s);
    for (int i = 0; i < 20; ++i)
        combo->Items()->Add("Z" + std::to_string(i));
    combo->SetFocus();
    Session.Pump();
    // PgDn and PgUp move the same distance: DropDownCount - 1.
    combo->SetItemIndex(0);
    // PgDn moves DropDownCount - 1 rows; with 8 rows that is 7, so 0 goes to 7.
    Session.Key(VK_NEXT);
    Session.Pump();
    EXPECT_EQ(combo->ItemIndex(), 7);
    combo->SetItemIndex(20);
    // PgUp from 20 gives 13; three more presses give 6 and then stop at 0 instead of going
    // negative.
    Session.Key(VK_PRIOR);
    Session.Pump();
    EXPECT_EQ(combo->ItemIndex(), 13);
    Session.Key(VK_PRIOR);
    Session.Key(VK_PRIOR);
    Session.Key(VK_PRIOR);
    Session.Pump();
    EXPECT_EQ(combo->ItemIndex(), 0);

    // Two letters within 500 ms search for both from the start.
    combo->SetItemIndex(4);
    // Both letters arrive within 500 ms, so the search is for "ap" from the start and finds Apple.
    Session.Type("ap");
    Session.Pump();
    EXPECT_EQ(combo->Text(), "Apple");
    Session.Advance(300);
    // 300 ms later the search is still running, so it becomes "apr" and finds Apricot.
    Session.Type("r");
    Session.Pump();
    EXPECT_EQ(combo->Text(), "Apricot");
    // The same letter again after 500 ms walks to the next item with it.
    Session.Advance(600);
    // After 600 ms a new search starts; the first "b" finds Banana, and a second lone "b" then
    // steps from Banana to the next item starting with b, Blueberry.
    Session.Type("b");
    Session.Pump();
    EXPECT_EQ(combo->Text(), "Banana");
    Session.Advance(600);
    Session.Type("b");
    Session.Pump();
    EXPECT_EQ(combo->Text(), "Blueberry");
    // Alt+Down opens, Alt+Up closes.
    Session.KeyDown(VK_MENU);
    Session.Key(VK_DOWN);
    Session.Pump();
    EXPECT_TRUE(combo->IsPopupVisible());
    Session.Key(VK_UP);
    Session.KeyUp(VK_MENU);
    Session.Pump();
    EXPECT_FALSE(combo->IsPopupVisible());
}

// Six items with the start at index 2, so End must reach 5. When the list is open, the case checks
// the list's highlight rather than the box, and the list stays open.
TEST_F(TlxSkinCustomComboBoxTest, HomeAndEndGoToTheFirstAndLastItem) {
    struct Case {
        const char* Name;
        TlxSkinCustomComboBoxStyle Style;
        bool Open;
        int Key;
        int Index; // the box's, or the open list's highlight
    } cases[] = {
        {"closed, home", lxcbFixedStyle, false, VK_HOME, 0},
        {"closed, end", lxcbFixedStyle, false, VK_END, 5},
        {"open, home", lxcbFixedStyle, true, VK_HOME, 0},
        {"open, end", lxcbFixedStyle, true, VK_END, 5},
        {"edit style, open, home", lxcbEditStyle, true, VK_HOME, 0},
        {"edit style, open, end", lxcbEditStyle, true, VK_END, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* combo = Combo(6, c.Style);
        combo->SetItemIndex(2);
        if (c.Style == lxcbEditStyle)
            combo->Edit()->SetFocus();
        else
            combo->SetFocus();
        if (c.Open) combo->DropDown();
        Session.Pump();
        Session.Key(c.Key);
        Session.Pump();
        EXPECT_EQ(c.Open ? combo->ListBox()->ListBox()->ItemIndex() : combo->ItemIndex(), c.Index);
        EXPECT_EQ(combo->IsPopupVisible(), c.Open);
        combo->CloseUp(false);
        combo->Free();
    }
    // Closed, the edit style's Home and End stay the text's own.
    auto* combo = Combo(6, lxcbEditStyle);
    combo->SetItemIndex(2);
    combo->Edit()->SetFocus();
    Session.Pump();
    // When closed, the edit style leaves End to the edit: the caret goes to the end of "Item C",
    // so SelStart is 6, and the index stays 2.
    Session.Key(VK_END);
    Session.Pump();
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Edit()->SelStart(), 6);
}

// Both boxes sit on a TWheelPanel; `other` takes the focus in the unfocused cases, so the wheel
// lands on a box without the focus.
TEST_F(TlxSkinCustomComboBoxTest, OnlyAFocusedBoxTakesTheWheelAnUnfocusedOneHandsItOn) {
    struct Case {
        const char* Name;
        TlxSkinCustomComboBoxStyle Style;
        bool Focused;
        int Index;  // after one notch towards the user
        int Handed; // wheels that reached the parent
    } cases[] = {
        {"unfocused", lxcbFixedStyle, false, 2, 1},
        {"focused", lxcbFixedStyle, true, 3, 0},
        {"edit style, unfocused", lxcbEditStyle, false, 2, 1},
        {"edit style, focused", lxcbEditStyle, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* panel = Make<TWheelPanel>(0, 0, 300, 100);
        auto* other = Make<TRecordingCombo>(10, 60, 120, 20, panel);
        auto* combo = Make<TRecordingCombo>(10, 20, 120, 20, panel);
        for (int i = 0; i < 6; ++i)
            combo->Items()->Add("Item " + std::to_string(i));
        combo->SetStyle(c.Style);
        combo->SetItemIndex(2);
        if (!c.Focused)
            other->SetFocus();
        else if (c.Style == lxcbEditStyle)
            combo->Edit()->SetFocus();
        else
            combo->SetFocus();
        Session.Pump();
        // A delta of -120 is one notch towards the user. A focused box moves from 2 to 3 and the
        // panel counts 0; an unfocused box stays at 2 and the panel counts 1.
        Session.Wheel(-120, At(combo, 20, 10)); // over the text
        Session.Pump();
        EXPECT_EQ(combo->ItemIndex(), c.Index);
        EXPECT_EQ(panel->Wheels, c.Handed);
        panel->Free();
    }
}

// While the list is open, Escape and Enter are the box's: they close the
// list and never reach the form's Cancel and default buttons.
TEST_F(TlxSkinCustomComboBoxTest, EscapeAndEnterOnAnOpenListAreTheBoxsNotTheForms) {
    auto* ok = Make<TlxSkinButton>(10, 100, 70, 25);
    ok->SetDefault(true);
    // The Default and Cancel buttons give the form mrOk and mrCancel when Enter or Escape reach
    // them.
    ok->SetModalResult(mrOk);
    auto* cancel = Make<TlxSkinButton>(90, 100, 70, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    for (auto style : {lxcbFixedStyle, lxcbEditStyle})
        for (int key : {VK_ESCAPE, VK_RETURN}) {
            SCOPED_TRACE(std::to_string(int(style)) + (key == VK_ESCAPE ? " Escape" : " Enter"));
            auto* combo = Combo(3, style);
            if (combo->Edit())
                combo->Edit()->SetFocus();
            else
                combo->SetFocus();
            // Resetting the form's result each round means the check after the second key sees
            // only this round's key.
            Form->SetModalResult(mrNone);
            combo->DropDown();
            Session.Pump();
            ASSERT_TRUE(combo->IsPopupVisible());
            Session.Key(key);
            Session.Pump();
            EXPECT_FALSE(combo->IsPopupVisible());
            EXPECT_EQ(Form->ModalResult(), mrNone);
            // Closed, the key is the form's again.
            Session.Key(key);
            Session.Pump();
            EXPECT_EQ(Form->ModalResult(), key == VK_ESCAPE ? mrCancel : mrOk);
            combo->Free();
        }
}

TEST_F(TlxSkinCustomComboBoxTest, TheEditStyleCompletesTypingAfter200Ms) {
    auto* combo = Combo(0, lxcbEditStyle);
    combo->Items()->Add("Abc");
    combo->Items()->Add("Abd");
    combo->Edit()->SetFocus();
    Session.Pump();
    // Advancing 1000 ms puts the first letter well past any earlier typing.
    Session.Advance(1000);
    // One letter completes to the first item with it, the rest selected.
    TypeKey('a');
    EXPECT_EQ(combo->Text(), "Abc");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->SelStart(), 1);
    EXPECT_EQ(combo->SelLength(), 2);
    // Typed within 200 ms: not completed.
    TypeKey('b');
    EXPECT_EQ(combo->Edit()->Text(), "Ab");
    EXPECT_EQ(combo->SelLength(), 0);
    // After 250 ms, 'd' gives "Abd", which is completed to item 1.
    Session.Advance(250);
    TypeKey('d');
    EXPECT_EQ(combo->Text(), "Abd");
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(TlxSkinCustomComboBoxTest, ThePopupFadesInOnATimer) {
    auto* combo = Combo(3);
    combo->SetAlphaBlend(true);
    combo->SetAlphaBlendAnimation(true);
    // A final value of 255 reached in 15 steps means 17 per step.
    combo->SetAlphaBlendValue(255);
    combo->DropDown();
    TlxPopupListBox* popup = combo->ListBox();
    // The first step at once, then one every few milliseconds: 15 steps of 17.
    EXPECT_EQ(popup->CurrentAlpha(), 17);
    // After 6 ms the second step gives 34; 200 ms is enough for the remaining 13 steps.
    Session.Advance(6);
    EXPECT_EQ(popup->CurrentAlpha(), 34);
    Session.Advance(200);
    EXPECT_EQ(popup->CurrentAlpha(), 255);
    combo->CloseUp(false);
    // Every opening starts again from nothing.
    combo->DropDown();
    // Reopening starts again at 17, not at the 255 it ended with.
    EXPECT_EQ(popup->CurrentAlpha(), 17);
    combo->CloseUp(false);
    // A final alpha of 0 would hide the list: it is shown opaque.
    combo->SetAlphaBlendValue(0);
    combo->DropDown();
    Session.Advance(200);
    EXPECT_EQ(popup->CurrentAlpha(), 255);
}

TEST_F(TlxSkinCustomComboBoxTest, FaceLayoutAndLooksAsGoldens) {
    auto* plain = Make<TlxSkinComboBox>(10, 10, 157, 20);
    // For a plain box 157 wide, the frame is 2 pixels, the 17-wide button ends at 155, and the
    // item area stops at 137, one pixel before the button at 138.
    EXPECT_EQ(plain->ButtonState().R, (TRect{138, 2, 155, 18}));
    EXPECT_EQ(plain->ItemArea().R, (TRect{2, 2, 137, 18}));
    plain->Free();

    TTestSkin skin;
    AddComboSkin(skin);
    skin.LoadInto(SD);
    struct Case {
        const char* Name;
        bool Skinned, UseSkinSize, ToolButton, Focused;
    } cases[] = {
        {"builtin", false, true, false, true},
        {"skinned-fixed", true, true, false, false},
        {"skinned-free", true, false, false, true},
        {"toolbutton-builtin", false, false, true, false},
        {"toolbutton-skinned", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* combo = Combo(3);
        combo->SetItemIndex(1);
        if (c.ToolButton) combo->SetToolButtonStyle(true);
        combo->SetUseSkinSize(c.UseSkinSize);
        if (c.Skinned) combo->SetSkinData(SD);
        // The bounds are set after the skin and UseSkinSize, so the fixed-size case shows the
        // skin's height replacing the 24 asked for.
        combo->SetBounds(20, 20, 150, 24);
        if (c.Focused) combo->SetFocus();
        Session.Pump();
        if (c.Skinned && c.UseSkinSize) {
            // The skin's height, the button kept at the right edge.
            EXPECT_EQ(combo->Height(), 20);
            // The 150-wide box puts the button's right edge at 147, 3 pixels in from the right; it
            // is 13 wide and covers rows 3 to 17 of the 20-high box.
            EXPECT_EQ(combo->ButtonState().R, (TRect{134, 3, 147, 17}));
        }
        // Each look is compared with a stored golden picture named after its case.
        EXPECT_TRUE(MatchesGolden(Shot(combo), std::string("skin/controls/TlxSkinComboBox/") + c.Name, 40));
        combo->Free();
    }
}

// A face whose picture grows in both directions (its button in the right-hand
// corner parts) follows a box lower or higher than the picture: the button
// stays inside the frame at the right edge, the item fills the client, and
// the frame's bottom is never painted over.
TEST_F(TlxSkinCustomComboBoxTest, ANinePartFaceFollowsTheBoxHeight) {
    TTestSkin skin;
    auto* d = &AddComboSkin(skin);
    d->LTPoint = {3, 3};
    // All four stretch flags are on, so the face grows in both directions instead of keeping the
    // skin's height.
    d->RTPoint = {42, 4};
    d->LBPoint = {3, 17};
    d->RBPoint = {42, 5};
    d->LeftStretch = d->TopStretch = d->RightStretch = d->BottomStretch = true;
    skin.LoadInto(SD);
    struct Case {
        int Height;
        TRect Button, Item;
    } cases[] = {
        {20, {134, 3, 147, 17}, {3, 3, 132, 17}},
        {16, {134, 3, 147, 13}, {3, 3, 132, 13}},
        {26, {134, 3, 147, 23}, {3, 3, 132, 23}},
    };
    // At every height the button and item bottoms are Height - 3: 20 gives 17, 16 gives 13 and 26
    // gives 23. The left, top and right edges stay put.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height);
        auto* combo = Combo(3);
        combo->SetItemIndex(1);
        combo->SetSkinData(SD);
        combo->SetBounds(20, 20, 150, c.Height);
        // Unlike the fixed-size case, the height asked for must be kept exactly.
        ASSERT_EQ(combo->Height(), c.Height);
        EXPECT_EQ(combo->ButtonState().R, c.Button);
        EXPECT_EQ(combo->ItemArea().R, c.Item);
        const TBitmap shot = Shot(combo);
        // Column 20 from the item's bottom to the box's bottom must show the frame colour, so
        // these rows are not painted over by the item.
        for (int y = c.Item.Bottom; y < c.Height; ++y)
            EXPECT_EQ(shot.ScanLine(y)[20] & 0xFFFFFF, 0x406080u) << "frame row " << y;
        // The item area's last row and the middle of the button must each show their own colour at
        // columns 20 and 140.
        EXPECT_EQ(shot.ScanLine(c.Item.Bottom - 1)[20] & 0xFFFFFF, 0xE0E0C0u);
        EXPECT_EQ(shot.ScanLine((c.Button.Top + c.Button.Bottom) / 2)[140] & 0xFFFFFF, 0x8080F0u);
        combo->Free();
    }
}
