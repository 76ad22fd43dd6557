// A key acts where it was pressed: the repeats and the release of a held key
// never act in what its press opened or where the focus went meanwhile (a
// box, a menu, an edit, the next control), while a control's own press,
// held or not, acts once.

#include "platform/vcl/TMenu.h"
#include "platform/win/WinApi.h"
#include "skin/controls/TlxCustomEdit.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMenu.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class KeyPressOwnerTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        Lumivex = new TlxLumivex(Form);
        Session.Pump();
    }
    // A key held down on the focused control: its press, Repeats
    // auto-repeated key-downs (as X delivers a held key), then the release.
    void Hold(int VKey, int Repeats = 4) {
        Session.KeyDown(VKey);
        for (int i = 0; i < Repeats; ++i)
            Session.KeyDown(VKey);
        Session.KeyUp(VKey);
        Session.Pump();
    }
    // A windowless command reached by Tab, as the tool bar's are.
    TlxSkinSpeedButton* Command(std::function<void()> OnClick) {
        auto* b = Make<TlxSkinSpeedButton>(10, 200, 60, 24);
        b->SetTabStop(true);
        b->OnClick = [OnClick](TObject*) { OnClick(); };
        b->TabStopWindow()->SetFocus();
        Session.Pump();
        return b;
    }
    TlxSkinButton* Button(TWinControl* Parent, int X, int& Clicks) {
        auto* b = new TlxSkinButton(Parent);
        b->SetParent(Parent);
        b->SetBounds(X, 10, 75, 25);
        b->OnClick = [&Clicks](TObject*) { ++Clicks; };
        return b;
    }

    TlxLumivex* Lumivex = nullptr;
};

} // namespace

TEST_F(KeyPressOwnerTest, TheRestOfAHeldKeyDoesNotActInWhatItsPressOpened) {
    // Space held on a command that raises a box: the box's focused button
    // hears neither the repeats nor the release.
    {
        SCOPED_TRACE("a box");
        int commands = 0, oks = 0;
        TForm* box = nullptr;
        auto* command = Command([&] {
            ++commands;
            box = new TSkinTestForm(nullptr);
            box->SetBounds(100, 100, 200, 80);
            Button(box, 10, oks)->SetModalResult(mrOk);
            // The queued input is served before the loop idles; then the box goes.
            Application->OnIdle = [&](TObject*, bool& Done) {
                box->SetModalResult(mrCancel);
                Done = false;
            };
            box->ShowModal();
            Application->OnIdle = nullptr;
        });
        Hold(VK_SPACE);
        EXPECT_EQ(commands, 1);
        EXPECT_EQ(oks, 0);
        box->Free();
        command->Free();
    }
    // Space held on a command that opens an edit for a name: no spaces.
    {
        SCOPED_TRACE("an edit");
        TlxCustomEdit* edit = nullptr;
        auto* command = Command([&] {
            edit = Make<TlxCustomEdit>(10, 100, 120, 20);
            edit->SetFocus();
        });
        Hold(VK_SPACE);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->Focused());
        EXPECT_EQ(edit->Text(), "");
        Session.Type("a");
        Session.Key(VK_SPACE);
        Session.Pump();
        EXPECT_EQ(edit->Text(), "a ") << "the edit's own keys reach it";
        edit->Free();
        command->Free();
    }
    // Enter held on a tool button that drops its menu down: the menu stays
    // open on its first row and runs nothing.
    {
        SCOPED_TRACE("a menu");
        std::vector<std::string> ran;
        auto* menu = new TlxSkinPopupMenu(Form);
        for (const char* caption : {"first", "second"}) {
            auto* item = new TMenuItem(Form);
            item->SetCaption(caption);
            item->OnClick = [&ran, caption](TObject*) { ran.push_back(caption); };
            menu->Items()->Add(item);
        }
        auto* tool = Make<TlxSkinMenuSpeedButton>(10, 240, 60, 24);
        tool->SetSkinPopupMenu(menu);
        tool->SetTabStop(true);
        tool->TabStopWindow()->SetFocus();
        Session.Pump();
        Hold(VK_RETURN);
        EXPECT_TRUE(Lumivex->SkinMenu()->Visible());
        EXPECT_TRUE(ran.empty());
        Session.Key(VK_RETURN);
        Session.Pump();
        EXPECT_EQ(ran, (std::vector<std::string>{"first"})) << "a press made in the menu acts in it";
        tool->Free();
        menu->Free();
    }
}

TEST_F(KeyPressOwnerTest, AControlActsOnAKeysReleaseAndRepeatsOnlyAfterItsOwnPress) {
    int others = 0, defaults = 0;
    auto* other = Button(Form, 10, others);
    auto* check = Make<TlxSkinCheckRadioBox>(10, 50, 100, 20);
    check->SetTabStop(true);
    auto* combo = Make<TlxSkinComboBox>(10, 80, 120, 20);
    for (const char* s : {"one", "two"})
        combo->Items()->Add(s);
    combo->SetItemIndex(0);
    auto* byDefault = Button(Form, 300, defaults);
    byDefault->SetDefault(true);
    Session.Pump();

    // Space pressed on a button, Tab to the check box, released there: the
    // box is not ticked, and the button lost its press without a click.
    other->SetFocus();
    Session.KeyDown(VK_SPACE);
    Session.KeyDown(VK_SPACE);
    Session.Key(VK_TAB);
    Session.KeyDown(VK_SPACE);
    Session.KeyUp(VK_SPACE);
    Session.Pump();
    ASSERT_TRUE(check->Focused());
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(others, 0);
    // Its own press ticks it, once however long the key is held.
    Hold(VK_SPACE);
    EXPECT_TRUE(check->Checked());

    // Enter held in an open drop-down closes it: the form's default button
    // hears none of the repeats.
    combo->SetFocus();
    combo->DropDown();
    Session.Pump();
    ASSERT_TRUE(combo->IsPopupVisible());
    Hold(VK_RETURN);
    EXPECT_FALSE(combo->IsPopupVisible());
    EXPECT_EQ(defaults, 0);
    // Enter pressed on the closed box is the default button's, once however
    // long it is held.
    Hold(VK_RETURN);
    EXPECT_EQ(defaults, 1);
    // A held Space clicks a button once, at its release.
    other->SetFocus();
    Hold(VK_SPACE);
    EXPECT_EQ(others, 1);
}

TEST_F(KeyPressOwnerTest, AHeldTabGoesOnMovingTheFocus) {
    int clicks = 0;
    std::vector<TlxSkinButton*> buttons;
    for (int i = 0; i < 4; ++i)
        buttons.push_back(Button(Form, 10 + 80 * i, clicks));
    buttons[0]->SetFocus();
    Session.Pump();
    Hold(VK_TAB, 2);
    EXPECT_TRUE(buttons[3]->Focused());
    EXPECT_EQ(clicks, 0);
}
