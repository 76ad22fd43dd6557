#include "VclProbes.h"

#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TGraphicTabStop.h"
#include "platform/win/WinConst.h"

#include <gtest/gtest.h>

namespace {

class TGraphicTabStopTest : public TVclFixture {};

} // namespace

// A windowless control with a tab stop: Tab reaches it between its windowed
// neighbours, it hears when the focus comes and goes, Space and Enter are
// its click (Enter not the default button's; a held key clicks once), and
// hidden or disabled it is passed over.
TEST_F(TGraphicTabStopTest, TabReachesTheControlAndSpaceOrEnterClicksIt) {
    TForm* form = MakeForm(0, 0, 300, 200);
    auto* a = new TProbeButton(form);
    a->SetParent(form);
    a->SetBounds(10, 10, 40, 20);
    auto* graphic = new TGraphicControl(form);
    graphic->SetParent(form);
    graphic->SetBounds(60, 10, 40, 20);
    int clicks = 0, focusChanges = 0;
    auto* stop = new TGraphicTabStop(graphic, [&] { ++clicks; });
    stop->OnFocusChanged = [&] { ++focusChanges; };
    stop->Follow();
    auto* b = new TProbeButton(form);
    b->SetParent(form);
    b->SetBounds(110, 10, 40, 20);
    b->Default = true;
    form->Show();
    Session.Pump();
    ASSERT_TRUE(a->Focused());

    Session.Key(VK_TAB);
    Session.Pump();
    EXPECT_TRUE(stop->Focused());
    EXPECT_EQ(stop->Left(), 60);
    EXPECT_EQ(focusChanges, 1);
    Session.Key(VK_SPACE);
    Session.Key(VK_RETURN);
    Session.Pump();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(b->Clicks, 0) << "Enter is the control's";
    // A held key repeats its key-down without a key-up: one click all the same.
    for (int i = 0; i < 5; ++i)
        Session.KeyDown(VK_SPACE);
    Session.KeyUp(VK_SPACE);
    Session.Pump();
    EXPECT_EQ(clicks, 3);
    Session.Key(VK_TAB);
    Session.Pump();
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(focusChanges, 2);

    for (bool hide : {true, false}) {
        if (hide)
            graphic->Hide();
        else
            graphic->SetEnabled(false);
        stop->Follow();
        a->SetFocus();
        Session.Key(VK_TAB);
        Session.Pump();
        EXPECT_TRUE(b->Focused()) << (hide ? "hidden" : "disabled");
        graphic->Show();
    }
    // (The stop has no owner: the form frees it with its other children.)
}
