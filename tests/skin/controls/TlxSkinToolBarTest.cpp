/*
 * Checks the skinned tool bar: its defaults, the vertical centring of its children, and how it
 * passes skin, flat style, captions and image lists down to the speed buttons on it. It also
 * checks the scrolling mode, which hides content behind two scroll buttons. The scroll tests build
 * a bar 300 wide whose last button ends at a given x and turn on CanScroll. They then drive
 * clicks, held presses, resizes and moved children, reading ScrollPosition, ScrollButtonsShown and
 * the client width.
 */
#include "skin/controls/TlxSkinToolBar.h"

#include "platform/vcl/TCustomEdit.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "tests/support/skin/TSkinControlTest.h"

namespace {

uint32_t Rgb(const TBitmap& B, int X, int Y) {
    return B.ScanLine(Y)[X] & 0xFFFFFF;
}

class TlxSkinToolBarTest : public TSkinControlTest {
protected:
    TlxSkinToolBar* Bar(int W = 300) {
        auto* b = Make<TlxSkinToolBar>(0, 0, W, 25);
        // Pumps so that pending layout is handled before a test reads or shoots the bar.
        Session.Pump();
        return b;
    }
    TlxSkinSpeedButton* Button(TlxSkinToolBar* Bar, int X) {
        return Make<TlxSkinSpeedButton>(X, 0, 25, 25, Bar);
    }
    // A list of one 8 x 8 image in one colour (0xRRGGBB).
    TCustomImageList* List(uint32_t Rgb) {
        auto* l = new TCustomImageList(Form);
        l->SetWidth(8);
        l->SetHeight(8);
        TBitmap image(8, 8);
        // The 0xFF000000 sets the alpha byte, so the 0xRRGGBB colour becomes a full pixel value.
        image.Fill(0xFF000000 | Rgb);
        l->AddMasked(&image, clNone);
        return l;
    }
};

} // namespace

TEST_F(TlxSkinToolBarTest, ANewBarIsLowAndBorderless) {
    auto* b = new TlxSkinToolBar(Form);
    EXPECT_EQ(b->Height(), 25);
    EXPECT_EQ(b->BorderStyle(), bvNone);
    EXPECT_EQ(b->SkinDataName(), "toolpanel");
    EXPECT_TRUE(b->AdjustControls());
    EXPECT_EQ(b->DefaultHeight(), 0);
}

TEST_F(TlxSkinToolBarTest, ChildrenAreCentredVertically) {
    auto* b = Bar();
    auto* edit = Make<TEdit>(100, 0, 80, 21, b);
    auto* button = Button(b, 10);
    // Growing to 41 high recentres the children at 41/2 - height/2. That gives 20 - 10 = 10 for
    // the edit and 20 - 12 = 8 for the 25-high button.
    b->SetBounds(0, 0, 300, 41);
    EXPECT_EQ(edit->Top(), 41 / 2 - 21 / 2);
    EXPECT_EQ(button->Top(), 41 / 2 - 25 / 2);
    // A child placed later centres itself.
    auto* late = Make<TlxSkinSpeedButton>(40, 0, 25, 15, b);
    // 20 - 7 = 13.
    EXPECT_EQ(late->Top(), 41 / 2 - 15 / 2);

    // With AdjustControls off, a child keeps whatever top it is given.
    b->SetAdjustControls(false);
    button->SetBounds(10, 3, 25, 25);
    EXPECT_EQ(button->Top(), 3);
}

TEST_F(TlxSkinToolBarTest, SkinFlatStyleAndCaptionsReachTheSpeedButtons) {
    auto* b = Bar();
    auto* first = Button(b, 0);
    auto* second = Button(b, 30);
    b->SetSkinData(SD);
    b->SetFlat(true);
    for (auto* button : {first, second}) {
        EXPECT_EQ(button->SkinData(), SD);
        EXPECT_TRUE(button->Flat());
        EXPECT_TRUE(button->ShowCaption());
    }
    b->SetShowCaptions(true);
    b->SetShowCaptions(false);
    EXPECT_TRUE(first->ShowCaption()); // only with AutoShowHideCaptions
    // Only once AutoShowHideCaptions is on does ShowCaptions false turn captions off on every
    // speed button.
    b->SetAutoShowHideCaptions(true);
    b->SetShowCaptions(true);
    b->SetShowCaptions(false);
    EXPECT_FALSE(first->ShowCaption() || second->ShowCaption());

    // Both widths set: the bar's width follows.
    b->SetWidthWithCaptions(250);
    b->SetWidthWithoutCaptions(120);
    // With both widths set, ShowCaptions picks the bar's width: 250 with captions, 120 without.
    b->SetShowCaptions(true);
    EXPECT_EQ(b->Width(), 250);
    b->SetShowCaptions(false);
    EXPECT_EQ(b->Width(), 120);
}

TEST_F(TlxSkinToolBarTest, SpeedButtonsDrawTheBarsImagesByState) {
    auto* b = Bar();
    auto* button = Button(b, 10);
    // With no glyph of its own, the button draws image 0 of the bar's Images list.
    b->SetImages(List(0x2020E0));
    EXPECT_EQ(Rgb(Shot(button), 12, 12), 0x2020E0u);
    b->SetHotImages(List(0xE0E020));
    // With the pointer over the button, the HotImages list is drawn instead.
    Session.MouseMove(At(button, 3, 3));
    Session.Pump();
    EXPECT_EQ(Rgb(Shot(button), 12, 12), 0xE0E020u);
    // The pointer is moved away before disabling, so the hot list no longer applies.
    Session.MouseMove({390, 290});
    b->SetDisabledImages(List(0x20E020));
    button->SetEnabled(false);
    EXPECT_EQ(Rgb(Shot(button), 12, 12), 0x20E020u); // drawn as enabled
    // A glyph of its own wins.
    button->SetEnabled(true);
    TBitmap glyph(8, 8);
    glyph.Fill(0xFFFF00FF);
    FillPixels(glyph, {1, 1, 7, 7}, 0x101010);
    button->SetGlyph(glyph);
    EXPECT_EQ(Rgb(Shot(button), 12, 12), 0x101010u);
}

namespace {

class TlxSkinToolBarScrollTest : public TlxSkinToolBarTest {
protected:
    // A scrolling bar 300 wide whose content ends at End.
    TlxSkinToolBar* ScrollingBar(int End) {
        auto* b = Bar(300);
        // Last ends at End and the other button starts at 0, both 25 wide; tests watch Last's Left
        // move against the scroll position.
        Last = Make<TlxSkinSpeedButton>(End - 25, 0, 25, 25, b);
        Make<TlxSkinSpeedButton>(0, 0, 25, 25, b);
        b->SetCanScroll(true);
        Session.Pump();
        return b;
    }
    // X is measured from the window's left edge, scroll buttons included, at 10 down.
    LRESULT HitAt(TWinControl* C, int X) {
        TRect w;
        GetWindowRect(C->Handle(), w);
        return SendMessage(C->Handle(), WM_NCHITTEST, 0, PointToLParam({w.Left + X, w.Top + 10}));
    }
    // A point five pixels inside the right edge, on the right scroll button.
    TPoint RightButton(TWinControl* C) {
        TRect w;
        GetWindowRect(C->Handle(), w);
        return {w.Right - 5, w.Top + 10};
    }
    TPoint LeftButton(TWinControl* C) {
        TRect w;
        GetWindowRect(C->Handle(), w);
        return {w.Left + 5, w.Top + 10};
    }
    TControl* Last = nullptr;
};

} // namespace

TEST_F(TlxSkinToolBarScrollTest, WideContentShowsTwoScrollButtonsWithTheirHitCodes) {
    auto* b = ScrollingBar(500);
    EXPECT_TRUE(b->ScrollButtonsShown());
    // Showing the buttons takes 24 from the client width: 300 becomes 276.
    EXPECT_EQ(b->ClientWidth(), 300 - 24);
    // The left scroll button answers 119, the right one 120, and the middle is client.
    EXPECT_EQ(HitAt(b, 5), 119);
    EXPECT_EQ(HitAt(b, 295), 120);
    EXPECT_EQ(HitAt(b, 150), HTCLIENT);
    // Drawn in the built-in look, hot under the pointer.
    EXPECT_EQ(Rgb(Shot(b), 0, 0), ColorToPixel(clBtnShadow) & 0xFFFFFF);
    Session.MouseMove(RightButton(b));
    Session.Pump();
    // Only the button under the pointer changes; the left corner keeps the shadow colour.
    EXPECT_EQ(Rgb(Shot(b), 299, 0), 0x000080u);
    EXPECT_EQ(Rgb(Shot(b), 0, 0), ColorToPixel(clBtnShadow) & 0xFFFFFF);

    // The window was measured again, not made anew.
    HWND before = b->Handle();
    b->SetCanScroll(false);
    EXPECT_EQ(b->Handle(), before);
    EXPECT_FALSE(b->ScrollButtonsShown());
    EXPECT_EQ(b->ClientWidth(), 300);
}

TEST_F(TlxSkinToolBarScrollTest, TheButtonsShowExactlyWhileTheContentDoesNotFit) {
    auto* b = ScrollingBar(500);
    std::vector<int> widths;
    for (int w = 490; w <= 530; ++w)
        widths.push_back(w); // growing
    for (int w = 530; w >= 490; --w)
        widths.push_back(w); // shrinking
    // Each width is checked both after growing from 490 and after shrinking back. The buttons show
    // at exactly the widths below 500, the content's end, with no lag in either direction.
    for (int w : widths) {
        b->SetWidth(w);
        Session.Pump();
        EXPECT_EQ(b->ScrollButtonsShown(), w < 500) << "width " << w;
    }
}

TEST_F(TlxSkinToolBarScrollTest, AClickScrollsOneClientWidthAndStopsAtTheEnd) {
    auto* b = ScrollingBar(1000);
    const int lastLeft = Last->Left();
    // Each click moves by the client width of 276: 0, then 276, then 552. The next step, 552 + 276
    // = 828, is past the end, so it stops at 1000 - 276 = 724.
    for (int expected : {276, 552, 1000 - 276}) {
        Session.Click(RightButton(b));
        Session.Pump();
        EXPECT_EQ(b->ScrollPosition(), expected);
        EXPECT_EQ(Last->Left(), lastLeft - expected);
    }
    // At the end a further click stays at 724.
    Session.Click(RightButton(b));
    Session.Pump();
    EXPECT_EQ(b->ScrollPosition(), 1000 - 276);
    // Going back moves 276 per click: 724 to 448 to 172, then to 0 rather than below. Last returns
    // to where it started.
    Session.Click(LeftButton(b));
    Session.Click(LeftButton(b));
    Session.Click(LeftButton(b));
    Session.Pump();
    EXPECT_EQ(b->ScrollPosition(), 0);
    EXPECT_EQ(Last->Left(), lastLeft);
}

TEST_F(TlxSkinToolBarScrollTest, HoldingTheButtonScrollsEveryTimerTickAndOnceMoreAtRelease) {
    auto* b = ScrollingBar(1000);
    // The negative offset and the zero interval are ignored, so 40 and 100 stand.
    b->SetScrollOffset(40);
    b->SetScrollOffset(-5); // ignored
    b->SetScrollTimerInterval(100);
    b->SetScrollTimerInterval(0); // ignored
    Session.MouseMove(RightButton(b));
    Session.MouseDown(RightButton(b));
    // Nothing moves before the first tick at 100 ms; two more ticks by 300 ms give 120.
    Session.Advance(99);
    EXPECT_EQ(b->ScrollPosition(), 0);
    Session.Advance(1);
    EXPECT_EQ(b->ScrollPosition(), 40);
    Session.Advance(200);
    EXPECT_EQ(b->ScrollPosition(), 120);
    // The release adds one more step of 40, reaching 160, and after that time no longer moves it.
    Session.MouseUp(RightButton(b));
    Session.Pump();
    EXPECT_EQ(b->ScrollPosition(), 160);
    Session.Advance(300);
    EXPECT_EQ(b->ScrollPosition(), 160);
}

TEST_F(TlxSkinToolBarScrollTest, ContentThatFitsAgainScrollsBackAndHidesTheButtons) {
    auto* b = ScrollingBar(500);
    Session.Click(RightButton(b));
    Session.Pump();
    ASSERT_GT(b->ScrollPosition(), 0);
    // Left is in scrolled coordinates, so subtracting the position puts Last at 20 in the
    // unscrolled bar, well inside 300.
    Last->SetLeft(20 - b->ScrollPosition()); // everything fits now
    Session.Pump();
    EXPECT_EQ(b->ScrollPosition(), 0);
    EXPECT_EQ(Last->Left(), 20);
    EXPECT_FALSE(b->ScrollButtonsShown());
    EXPECT_EQ(b->ClientWidth(), 300);

    // Content left out of view entirely scrolls back too.
    Last->SetLeft(1000);
    Session.Click(RightButton(b));
    Session.Pump();
    ASSERT_GT(b->ScrollPosition(), 0);
    // With every child hidden there is nothing to scroll to, so the bar returns to 0 and hides the
    // buttons.
    for (int i = 0; i < b->ControlCount(); ++i)
        b->Controls(i)->SetVisible(false);
    Session.Pump();
    EXPECT_EQ(b->ScrollPosition(), 0);
    EXPECT_FALSE(b->ScrollButtonsShown());
}
