/*
 * Exercises the skinned hint component. Each case owns one TlxSkinHint on a separate main form,
 * and its window HW is shown in one of three ways: directly, after a timed pause, or by the
 * application's hint handling when the pointer rests on a control. Each case then checks the
 * window's text, size, screen position, visibility, fade state or painted pixels. The main form is
 * created after the base fixture's setup and freed before its teardown. The hint belongs to the
 * main form, so freeing the form is what releases the hint. LoadHintSkin must run before a showing
 * for that showing to use the skin.
 */
#include "skin/controls/TlxSkinHint.h"

#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TImageList.h"
#include "platform/win/WinApi.h"
#include "skin/controls/TlxSkinHintWindow.h"
#include "skin/controls/TlxSkinImagesMenu.h"
#include "skin/controls/TlxSkinImagesMenuPopupWindow.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/engine/SkinData.h"
#include "tests/support/skin/TSkinControlTest.h"

namespace {

// A main form carrying the hint component; the test's own form holds the
// hovered controls. The work area is 1024 x 728.
class TlxSkinHintTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        // The main form is created only after the base setup has built the application and session
        // it relies on.
        Application->CreateForm(MainForm);
        Hint = new TlxSkinHint(MainForm);
    }
    void TearDown() override {
        // Freeing the owning form also frees Hint and its window, so no separate delete is needed.
        MainForm->Free();
        TSkinControlTest::TearDown();
    }
    TRect ScreenRect(TControl* W) const {
        // The client origin is mapped to the screen so the rectangle compares directly with the
        // screen points passed to ActivateHint and with the work-area edges.
        const TPoint o = W->ClientToScreen({0, 0});
        return {o.X, o.Y, o.X + W->Width(), o.Y + W->Height()};
    }
    // The hint picture: StandardPicture's nine-part frame of 48 x 24 taken
    // whole, its client from (4, 4) to (44, 20).
    void LoadHintSkin(const TPoint& LT, const TPoint& RT, const TPoint& LB, const TPoint& RB) {
        TTestSkin skin;
        auto& hw = *skin.Content().HintWindow;
        // The picture index returned by AddPicture is what the hint description refers to, so the
        // picture must be added before the description uses it.
        hw.WindowPictureIndex = skin.AddPicture(TTestSkin::StandardPicture());
        hw.MaskPictureIndex = -1;
        hw.LTPoint = LT;
        hw.RTPoint = RT;
        hw.LBPoint = LB;
        hw.RBPoint = RB;
        hw.ClRect = {4, 4, 44, 20};
        hw.FontName = "Arial";
        hw.FontHeight = 14;
        hw.FontColor = clWhite;
        // The skin is loaded into SD before SetSkinData, so the hint is attached to data that
        // already holds the hint window description.
        skin.LoadInto(SD);
        Hint->SetSkinData(SD);
    }

    TForm* MainForm = nullptr;
    TlxSkinHint* Hint = nullptr;
};

} // namespace

TEST_F(TlxSkinHintTest, TheLineSeparatorGivesALineBreak) {
    Hint->ActivateHint({100, 100}, "one");
    const int oneLine = Hint->HW->Height();
    Hint->ActivateHint({100, 100}, "one@two");
    EXPECT_EQ(Hint->HW->Text(), "one\r\ntwo");
    // Four pixels of each height are not text, and a second line doubles only the rest. For
    // example, a one-line height of 20 means a two-line height of 36.
    EXPECT_EQ(Hint->HW->Height() - 4, 2 * (oneLine - 4));
    EXPECT_TRUE(Hint->IsVisible());
    Hint->HideHint();
    EXPECT_FALSE(Hint->IsVisible());
}

TEST_F(TlxSkinHintTest, AHintIsKeptInsideTheWorkAreaOnAllFourEdges) {
    Hint->ActivateHint({0, 0}, "Some hint text");
    // Width and height are measured once and reused, because every case shows the same text and so
    // the same size.
    const int w = Hint->HW->Width(), h = Hint->HW->Height();
    struct Case {
        const char* Name;
        std::function<void()> Show;
        TPoint Expected;
    } cases[] = {
        {"inside: where asked",
         [&] {
             Hint->ActivateHint({100, 100}, "Some hint text");
         },
         {100, 100}},
        {"past the right edge: left by its width and 2",
         [&] {
             Hint->ActivateHint({1020, 100}, "Some hint text");
         },
         {1020 - w - 2, 100}},
        {"past the bottom: up by its height and 2",
         [&] {
             Hint->ActivateHint({100, 720}, "Some hint text");
         },
         {100, 720 - h - 2}},
        {"before the left and top edges",
         [&] {
             Hint->ActivateHint({-40, -30}, "Some hint text");
         },
         {0, 0}},
        {"above a rectangle at the top",
         [&] {
             Hint->HW->ActivateHintFromRect({100, 2, 200, 20}, "Some hint text", true);
         },
         {150 - w / 2, 0}},
        {"below a rectangle",
         [&] {
             Hint->HW->ActivateHintFromRect({100, 2, 200, 20}, "Some hint text", false);
         },
         {150 - w / 2, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Show();
        const TRect r = ScreenRect(Hint->HW);
        EXPECT_EQ((TPoint{r.Left, r.Top}), c.Expected);
    }
}

TEST_F(TlxSkinHintTest, TimedHintsFollowHintPauseAndHintHidePause) {
    Application->SetHintPause(300);
    Application->SetHintHidePause(1000);
    // The pointer is placed first because the timed hint takes its position from the cursor when
    // it appears.
    Session.MouseMove({200, 150});
    Session.Pump();
    Hint->ActivateHint2("later");
    // With HintPause at 300, the hint is still hidden at 299 ms and appears on the 300th.
    Session.Advance(299);
    EXPECT_FALSE(Hint->IsVisible());
    Session.Advance(1);
    ASSERT_TRUE(Hint->IsVisible());
    EXPECT_EQ(ScreenRect(Hint->HW).Left, 200);
    // The hint is placed under the cursor, its top lowered by the component's cursor-height
    // margin.
    EXPECT_EQ(ScreenRect(Hint->HW).Top, 150 + Hint->GetCursorHeightMargin());
    Session.Advance(999);
    EXPECT_TRUE(Hint->IsVisible());
    Session.Advance(1);
    EXPECT_FALSE(Hint->IsVisible());
    // Once the hide pause has run out, the timer object is released as well as the window hidden.
    EXPECT_EQ(Hint->HintTimer(), nullptr);

    // A new request replaces a pending one; HideHint drops it.
    Hint->ActivateHint3({100, 100, 140, 120}, "beside", false);
    // After 100 of the 300 ms pause, HideHint cancels the pending request, so even 1000 ms later
    // nothing shows.
    Session.Advance(100);
    Hint->HideHint();
    Session.Advance(1000);
    EXPECT_FALSE(Hint->IsVisible());
}

TEST_F(TlxSkinHintTest, ASkinnedControlsTitleAndPictureGiveTheExtendedHint) {
    auto* images = new TImageList(Form);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap picture(16, 16);
    images->Add(&picture, nullptr);
    auto* plain = Make<TlxSkinPanel>(10, 10, 100, 40);
    auto* titled = Make<TlxSkinPanel>(10, 60, 100, 40);
    for (TlxSkinPanel* p : {plain, titled}) {
        p->SetHint("Hint text");
        p->SetShowHint(true);
    }
    titled->SetHintTitle("Title");
    titled->SetHintImageList(images);
    titled->SetHintImageIndex(0);
    Session.Pump();

    // Hovering waits 10 ms past the application's pause so its own hint handling has fired before
    // the window is inspected.
    auto hover = [&](TControl* C) {
        Session.MouseMove(At(C, 50, 20));
        Session.Pump();
        Session.Advance(Application->HintPause() + 10);
        auto* w = dynamic_cast<TlxSkinHintWindow*>(Application->HintWindow());
        EXPECT_TRUE(w) << "the application's hint window is the skinned one";
        return w;
    };
    TlxSkinHintWindow* w = hover(plain);
    ASSERT_TRUE(w && w->Visible());
    EXPECT_FALSE(w->AExtendedStyle);
    const int plainWidth = w->Width(), plainHeight = w->Height();

    w = hover(titled);
    ASSERT_TRUE(w && w->Visible());
    EXPECT_TRUE(w->AExtendedStyle);
    // The extended hint with a title and a 16-pixel picture must be at least the picture's width
    // plus 10 wider than the plain one.
    EXPECT_GE(w->Width(), plainWidth + 16 + 10);
    EXPECT_GT(w->Height(), plainHeight + 10);
}

TEST_F(TlxSkinHintTest, OnlyOneActiveHintServesAndWithoutOneNothingShows) {
    auto* second = new TlxSkinHint(MainForm);
    // Activating one component clears the active flag on every other one, so at most one serves at
    // a time.
    second->SetActive(true);
    EXPECT_FALSE(Hint->Active());
    EXPECT_EQ(FindActiveSkinHint(), second);
    Hint->SetActive(true);
    EXPECT_FALSE(second->Active());
    EXPECT_EQ(FindActiveSkinHint(), Hint);

    Hint->SetActive(false);
    EXPECT_EQ(FindActiveSkinHint(), nullptr);
    // With no active component, an ActivateHint request shows nothing.
    Hint->ActivateHint({100, 100}, "nobody serves");
    EXPECT_FALSE(Hint->IsVisible());
}

TEST_F(TlxSkinHintTest, TheFadeRunsOnATimerInFifteenStepsAndALastOne) {
    // Layered windows are reported as available, because without them alpha blending could not
    // run.
    Session.Backend().SetLayeredCapability(true);
    Hint->SetAlphaBlend(true);
    Hint->SetAlphaBlendAnimation(true);
    struct Case {
        int Value, Step, Steps;
    } cases[] = {{200, 13, 16}, {10, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        Hint->SetAlphaBlendValue(static_cast<Byte>(c.Value));
        EXPECT_EQ(TlxSkinHintWindow::FadeStepOf(c.Value), c.Step);
        Hint->ActivateHint({100, 100}, "fading");
        EXPECT_EQ(Hint->HW->WindowAlpha(), c.Step) << "the first step at once";
        EXPECT_EQ(Hint->HW->FadeTarget(), c.Value) << "the rest on the timer";
        // The first step is applied at once and the timer adds one step each 4 ms. After Steps - 2
        // ticks the alpha is still short of the target, and one more tick reaches it.
        Session.Advance(4 * (c.Steps - 2));
        EXPECT_LT(Hint->HW->WindowAlpha(), c.Value);
        Session.Advance(4);
        EXPECT_EQ(Hint->HW->WindowAlpha(), c.Value);
        EXPECT_EQ(Hint->HW->FadeTarget(), -1);
        // Hidden during a fade, the window ends at its end state.
        Hint->ActivateHint({100, 100}, "again");
        // Hiding mid-fade jumps the alpha to its target and clears FadeTarget to -1 rather than
        // leaving a partial value.
        Hint->HideHint();
        EXPECT_EQ(Hint->HW->FadeTarget(), -1);
        EXPECT_EQ(Hint->HW->WindowAlpha(), c.Value);
    }
}

TEST_F(TlxSkinHintTest, ASkinnedHintKeepsItsStretchedCornersInOrder) {
    // Corner points far inside a 48-pixel picture: a short text would put
    // the right points left of the left ones.
    LoadHintSkin({40, 4}, {44, 4}, {40, 20}, {44, 20});
    Hint->ActivateHint({100, 100}, "a");
    TlxSkinHintWindow* w = Hint->HW;
    // For a one-letter text the window is narrower than the 48-pixel picture, so the stretched
    // corner points must still keep right at or past left and bottom at or past top.
    EXPECT_GE(w->NewRTPoint.X, w->NewLTPoint.X);
    EXPECT_GE(w->NewRBPoint.X, w->NewLBPoint.X);
    EXPECT_GE(w->NewLBPoint.Y, w->NewLTPoint.Y);
    EXPECT_GE(w->NewRBPoint.Y, w->NewRTPoint.Y);
    Session.Pump();
    const TBitmap shot = Session.WindowShot(w->Handle());
    // Masking with 0xFFFFFF keeps only the colour bytes of the top-left pixel.
    EXPECT_EQ(shot.ScanLine(0)[0] & 0xFFFFFF, 0xFF0000u) << "the skin's red corner";
}

// A showing decides the serving component and the skin; painting only draws
// them, and a change of that skin hides the hint before its pictures go.
TEST_F(TlxSkinHintTest, PaintingDrawsWhatTheShowingPreparedAndASkinChangeHidesTheHint) {
    LoadHintSkin({4, 4}, {44, 4}, {4, 20}, {44, 20});
    auto corner = [&] {
        Session.Pump();
        // Pumping first lets the window paint before the top-left pixel is read.
        return Session.WindowShot(Hint->HW->Handle()).ScanLine(0)[0] & 0xFFFFFF;
    };
    Hint->ActivateHint({100, 100}, "skinned");
    ASSERT_EQ(corner(), 0xFF0000u) << "the skin's red corner";

    // Another component, without a skin, becomes the active one: the shown
    // hint is painted again as it was shown.
    auto* other = new TlxSkinHint(MainForm);
    other->SetActive(true);
    // The repaint asked for here must reuse the skin chosen at the showing, even though the
    // now-active component has none.
    Hint->HW->Invalidate();
    EXPECT_EQ(corner(), 0xFF0000u);
    // Hint is made active again so its later requests are served.
    Hint->SetActive(true);

    Hint->ActivateHint({100, 100}, "skinned");
    ASSERT_TRUE(Hint->IsVisible());
    // Clearing the skin data hides the shown hint before its pictures are released.
    SD->ClearSkin();
    EXPECT_FALSE(Hint->IsVisible());
    Hint->ActivateHint({100, 100}, "without a skin");
    EXPECT_EQ(corner(), 0xA0A0A0u) << "the built-in frame in clBtnShadow";
}

TEST_F(TlxSkinHintTest, TheImagesMenuShowsItsItemsHintsWhileTheyAreHovered) {
    auto* images = new TImageList(Form);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap picture(16, 16);
    images->Add(&picture, nullptr);
    auto* menu = new TlxSkinImagesMenu(Form);
    menu->SetImages(images);
    menu->SetSkinHint(Hint);
    for (const char* text : {"first", ""}) {
        // The second item gets an empty hint, so hovering it must hide the hint of the first.
        TlxImagesMenuItem* item = menu->ImagesItems()->Add();
        item->SetImageIndex(0);
        item->SetHint(text);
    }
    menu->PopupFromRect({100, 100, 120, 120});
    Session.Pump();
    TlxSkinImagesMenuPopupWindow* grid = menu->PopupWindow();
    ASSERT_TRUE(grid);
    auto cell = [&](int I) {
        const TRect& r = menu->ImagesItems()->Items(I)->ItemRect;
        // Cell points are taken 5 pixels inside each item's rectangle and mapped through the popup
        // grid to screen coordinates.
        return grid->ClientToScreen({r.Left + 5, r.Top + 5});
    };
    Session.MouseMove(cell(0));
    Session.Pump();
    Session.Advance(Application->HintPause() + 10);
    EXPECT_TRUE(Hint->IsVisible());
    EXPECT_EQ(Hint->HW->Text(), "first");
    Session.MouseMove(cell(1)); // no hint of its own
    Session.Pump();
    EXPECT_FALSE(Hint->IsVisible());
    Session.MouseMove(cell(0));
    Session.Pump();
    Session.Advance(Application->HintPause() + 10);
    EXPECT_TRUE(Hint->IsVisible());
    // Closing the menu hides a hint that is still showing for one of its items.
    menu->Hide();
    Session.Pump();
    EXPECT_FALSE(Hint->IsVisible());
}
