/*
 * Tests the skin's animation object. Each test builds a one-object skin with MakeAnimation, drives
 * the object through its mouse, press and menu methods, and advances a virtual clock with Ticks.
 * FramesEvery samples the shown frame after equal periods, so an expected sequence has one entry
 * per period.
 */
#include "skin/windows/TlxSkinAnimateObject.h"

#include "platform/vcl/TMenu.h"
#include "platform/vcl/TTimer.h"
#include "tests/skin/windows/TFrameObjectTest.h"

#include <functional>

namespace {

using L = TMouseButton;

class TlxSkinAnimateObjectTest : public TFrameObjectTest {
protected:
    // An animation "a" of 10 frames of 10 x 10 (picture 2).
    TlxSkinAnimateObject* MakeAnimation(const std::function<void(TlxDataSkinAnimate&)>& Change = {}) {
        TTestSkin skin = MakeSkin();
        auto& d = skin.AddObject<TlxDataSkinAnimate>("a");
        d.SkinRectInAPicture = true;
        d.ActivePictureIndex = Strip;
        d.SkinRect = {0, 0, 10, 10};
        d.ActiveSkinRect = {0, 0, 100, 10};
        d.CountFrames = 10;
        d.TimerInterval = 100;
        d.ButtonStyle = true;
        d.Command = cmDefault;
        // Change runs after the defaults and before Apply, so a test overrides only the fields it
        // names.
        if (Change) Change(d);
        Apply(skin);
        return Object<TlxSkinAnimateObject>("a");
    }
    // The frames shown after each of N periods of Ms milliseconds.
    std::vector<int> FramesEvery(TlxSkinAnimateObject* A, int Ms, int N) {
        std::vector<int> out;
        for (int i = 0; i < N; ++i) {
            // A period is Ms / 25 ticks: 100 ms is 4 ticks, and 25 ms is 1.
            Ticks(Ms / 25);
            out.push_back(A->Frame());
        }
        return out;
    }
};

TEST_F(TlxSkinAnimateObjectTest, HoverPlaysForwardAndStopsLeavePlaysBack) {
    TlxSkinAnimateObject* a = MakeAnimation();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Drawn(a), FrameRgb(1));
    a->MouseEnter();
    // Starting from frame 1, each 100 ms period steps one frame. Frame 10 is reached after nine
    // periods and held through the tenth.
    EXPECT_EQ(FramesEvery(a, 100, 10), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_FALSE(a->Active);
    EXPECT_EQ(Drawn(a), FrameRgb(10));
    Ticks(1);
    EXPECT_FALSE(Lvx->AnimateTimer()->Enabled());

    a->MouseLeave();
    EXPECT_EQ(FramesEvery(a, 100, 10), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 1}));
    EXPECT_EQ(Drawn(a), FrameRgb(1));
}

TEST_F(TlxSkinAnimateObjectTest, ShortIntervalBehavesAsOneTick) {
    TlxSkinAnimateObject* a = MakeAnimation([](TlxDataSkinAnimate& d) { d.TimerInterval = 10; });
    // An interval under 25 is raised to 25, one tick, so each tick then steps one frame.
    EXPECT_EQ(a->TimerInterval, 25);
    a->MouseEnter();
    EXPECT_EQ(FramesEvery(a, 25, 3), (std::vector<int>{2, 3, 4}));
}

TEST_F(TlxSkinAnimateObjectTest, CycleLoopsUntilStopped) {
    TlxSkinAnimateObject* a = MakeAnimation([](TlxDataSkinAnimate& d) {
        d.ButtonStyle = false;
        d.Cycle = true;
        d.CountFrames = 3;
        d.TimerInterval = 25;
    });
    a->Start();
    // With three frames the loop goes 2, 3, then wraps to 1 and carries on.
    EXPECT_EQ(FramesEvery(a, 25, 5), (std::vector<int>{2, 3, 1, 2, 3}));
    a->Stop();
    EXPECT_EQ(a->Frame(), 1);
    Ticks(2);
    // Stop puts the frame back to 1, and later ticks no longer move it.
    EXPECT_EQ(a->Frame(), 1);
}

// Leaving before the first step stops at frame 1 instead of wrapping round
// to the last frame and playing everything backwards.
TEST_F(TlxSkinAnimateObjectTest, QuickEnterAndLeaveStaysOnTheFirstFrame) {
    TlxSkinAnimateObject* a = MakeAnimation();
    a->MouseEnter();
    a->MouseLeave();
    std::vector<int> seen = FramesEvery(a, 25, 12);
    // Twelve ticks of 25 ms cover three 100 ms periods, yet every sample is still frame 1.
    EXPECT_EQ(seen, std::vector<int>(12, 1));
    EXPECT_FALSE(a->Active);
}

TEST_F(TlxSkinAnimateObjectTest, DownImageHoldsTheAnimation) {
    TlxSkinAnimateObject* a = MakeAnimation([](TlxDataSkinAnimate& d) {
        d.ActivePictureIndex = States;
        d.ActiveSkinRect = {0, 0, 100, 10};
        d.DownSkinRect = Block(2);
    });
    a->MouseEnter();
    a->MouseDown(5, 5, L::mbLeft);
    EXPECT_EQ(Drawn(a), StateRgb::Down);
    // The press shows the down image with the frame already at the last one, 10.
    EXPECT_EQ(a->Frame(), 10);
    const int frame = a->Frame();
    // Eight ticks are two 100 ms periods, enough for two steps if the animation were running.
    Ticks(8);
    EXPECT_EQ(a->Frame(), frame) << "held on its pressed image";
    a->MouseUp(5, 5, L::mbLeft);
    EXPECT_FALSE(a->FDown);
    EXPECT_TRUE(Lvx->AnimateTimer()->Enabled());
}

TEST_F(TlxSkinAnimateObjectTest, CommandRunsOnReleaseOverTheObject) {
    int closes = 0;
    Form->OnClose = [&](TObject*, TCloseAction& Action) {
        ++closes;
        Action = caNone;
    };
    TlxSkinAnimateObject* a = MakeAnimation([](TlxDataSkinAnimate& d) { d.Command = cmClose; });
    a->MouseEnter();
    a->MouseDown(5, 5, L::mbLeft);
    a->MouseLeave();
    a->MouseUp(50, 50, L::mbLeft);
    // The release at (50, 50) lies outside the 10 x 10 object after the mouse left it, so no
    // command runs. OnClose sets caNone, so the form stays open and each close is only counted.
    EXPECT_EQ(closes, 0);
    a->MouseEnter();
    a->MouseDown(5, 5, L::mbLeft);
    a->MouseUp(5, 5, L::mbLeft);
    EXPECT_EQ(closes, 1);

    TlxSkinAnimateObject* sys = MakeAnimation([](TlxDataSkinAnimate& d) { d.Command = cmSysMenu; });
    sys->DblClick();
    // A double click on the cmSysMenu object also ends in a close, the second one.
    EXPECT_EQ(closes, 2);
}

TEST_F(TlxSkinAnimateObjectTest, NoFramesCountsAsOneFrame) {
    TlxSkinAnimateObject* a = MakeAnimation([](TlxDataSkinAnimate& d) {
        d.CountFrames = 0;
        d.TimerInterval = 25;
    });
    // A frame count of 0 is raised to 1, so ticks never move away from frame 1.
    EXPECT_EQ(a->CountFrames, 1);
    a->MouseEnter();
    Ticks(4);
    EXPECT_EQ(a->Frame(), 1);
    EXPECT_EQ(Drawn(a), FrameRgb(1));
}

TEST_F(TlxSkinAnimateObjectTest, MenuThatCannotOpenLeavesTheAnimationFree) {
    TlxSkinAnimateObject* a = MakeAnimation();
    auto* hidden = new TPopupMenu(Form);
    auto* entry = new TMenuItem(Form);
    entry->SetVisible(false);
    hidden->Items()->Add(entry);
    Lvx->LinkMenu("a", hidden, false);
    a->MouseEnter();
    a->MouseDown(5, 5, L::mbLeft);
    a->MouseUp(5, 5, L::mbLeft);
    EXPECT_FALSE(a->FMenuTracking);
    a->MouseLeave();
    EXPECT_FALSE(a->Increment) << "the leave plays the animation back";
}

TEST_F(TlxSkinAnimateObjectTest, MenuClosePlaysBackFromTheLastFrame) {
    TlxSkinAnimateObject* a = MakeAnimation();
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Form);
    menu->Items()->Add(item);
    Lvx->LinkMenu("a", menu, false);
    a->MouseEnter();
    a->MouseDown(5, 5, L::mbLeft);
    a->MouseUp(5, 5, L::mbLeft);
    EXPECT_TRUE(a->FMenuTracking);
    EXPECT_EQ(Drawn(a), FrameRgb(10));
    a->MouseLeave(); // only noted while the menu is open
    EXPECT_FALSE(a->FMouseIn);

    Lvx->SkinMenuClose();
    EXPECT_FALSE(a->FMenuTracking);
    // Closing the menu keeps frame 10 until a full period passes. Because the mouse left while the
    // menu was open, 4 ticks (100 ms) step back to 9.
    EXPECT_EQ(a->Frame(), 10);
    Ticks(4);
    EXPECT_EQ(a->Frame(), 9);
}

} // namespace
