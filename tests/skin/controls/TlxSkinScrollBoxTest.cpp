/*
 * Checks TlxSkinScrollBox with a fixture that builds a framed box holding one child control and
 * links separate skin scroll bars to it. Each test sizes the child and lets Session.Pump settle
 * the layout. It then checks which bars show, their Min, Max, PageSize and Position, where the
 * child has been moved to, and the Both corner flag. Scrolling is driven through the bars, VScroll
 * and the mouse wheel, and the last test paints the box to check its frame with and without skin
 * data.
 */
#include "skin/controls/TlxSkinScrollBox.h"

#include "skin/engine/DataSkinControls.h"
#include "tests/support/skin/TSkinControlTest.h"

namespace {

class TlxSkinScrollBoxTest : public TSkinControlTest {
protected:
    // A box of 150 x 150 (a client of 148 x 148 in its one-pixel frame) with
    // a child of W x H at the top-left, and bars as asked.
    TlxSkinScrollBox* Box(int W, int H, bool Vertical = true, bool Horizontal = true) {
        // The bars sit outside the box and are tied to it only through SetVScrollBar and
        // SetHScrollBar. Each call overwrites Child, VBar and HBar, so a test that calls it twice
        // frees the earlier box and bars first.
        auto* box = Make<TlxSkinScrollBox>(10, 10, 150, 150);
        Child = Make<TCustomControl>(0, 0, W, H, box);
        if (Vertical) {
            VBar = Make<TlxSkinScrollBar>(170, 10, 19, 150);
            VBar->SetKind(sbVertical);
            box->SetVScrollBar(VBar);
        }
        if (Horizontal) {
            HBar = Make<TlxSkinScrollBar>(10, 170, 150, 19);
            box->SetHScrollBar(HBar);
        }
        Session.Pump();
        return box;
    }
    TControl* Child = nullptr;
    TlxSkinScrollBar* VBar = nullptr;
    TlxSkinScrollBar* HBar = nullptr;
};

} // namespace

TEST_F(TlxSkinScrollBoxTest, TallContentShowsTheVerticalBarWhichScrollsIt) {
    auto* box = Box(100, 400);
    EXPECT_EQ(box->ClientHeight(), 148);
    EXPECT_TRUE(VBar->Visible());
    EXPECT_FALSE(HBar->Visible());
    EXPECT_FALSE(VBar->CanFocused());
    // Max is the content height less one (400 - 1) and PageSize is the client height, so the
    // largest position is 400 - 148 = 252.
    EXPECT_EQ(VBar->Max(), 399);
    EXPECT_EQ(VBar->PageSize(), 148);
    EXPECT_TRUE(HBar->Both()); // it leaves the corner to the vertical bar
    // Moving the bar moves the child by the same amount the other way.
    VBar->SetPosition(100);
    EXPECT_EQ(Child->Top(), -100);
    box->VScroll(1000); // limited to the end: the last row shows
    EXPECT_EQ(VBar->Position(), 400 - 148);
    EXPECT_EQ(Child->Top(), -(400 - 148));
}

TEST_F(TlxSkinScrollBoxTest, ContentThatFitsHidesTheBarsAndSnapsBack) {
    auto* box = Box(300, 400);
    EXPECT_TRUE(VBar->Visible() && HBar->Visible());
    EXPECT_TRUE(HBar->Both());
    VBar->SetPosition(50);
    HBar->SetPosition(30);
    // At 100 x 100 the child fits the 148 x 148 client, so after the pump both bars hide and reset
    // to zero, and the scrolled child returns to the origin.
    Child->SetBounds(Child->Left(), Child->Top(), 100, 100);
    Session.Pump();
    EXPECT_FALSE(VBar->Visible() || HBar->Visible());
    EXPECT_FALSE(HBar->Both());
    for (TlxSkinScrollBar* bar : {VBar, HBar}) {
        EXPECT_EQ(bar->Min(), 0);
        EXPECT_EQ(bar->Max(), 0);
        EXPECT_EQ(bar->Position(), 0);
        EXPECT_EQ(bar->PageSize(), 0);
    }
    EXPECT_EQ(Child->Left(), 0);
    EXPECT_EQ(Child->Top(), 0);
    (void)box;
}

TEST_F(TlxSkinScrollBoxTest, GrowingWhileScrolledToTheEndPullsTheContentBack) {
    auto* box = Box(100, 400, true, false);
    box->VScroll(1000);
    ASSERT_EQ(Child->Top(), -252);
    // The client grows from 148 to 198, so the end position falls from 400 - 148 = 252 to 400 -
    // 198 = 202, and the child moves down to keep its last row at the bottom.
    box->SetBounds(10, 10, 150, 200); // 50 taller
    EXPECT_EQ(Child->Top(), -202);
    EXPECT_EQ(VBar->Position(), 202);
    EXPECT_EQ(Child->Top() + Child->Height(), box->ClientHeight()); // no empty space below
}

TEST_F(TlxSkinScrollBoxTest, TheWheelScrollsAlongTheBarThatShows) {
    struct Case {
        const char* Name;
        int W, H;       // of the content
        bool Vertical;  // the bar that moves
        int AfterNotch; // its position after one notch towards the user
    } cases[] = {
        {"tall content: down by 60", 100, 400, true, 60},
        {"wide content only: right by 60", 400, 100, false, 60},
        {"tall content, the last 12 pixels", 100, 160, true, 12},
    };
    // One notch of -120 moves 60 pixels, but 160-high content can only scroll 160 - 148 = 12, so
    // it stops there; two notches back (240) clamp at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* box = Box(c.W, c.H);
        // With only wide content the vertical bar hides, so the wheel moves the horizontal one.
        TlxSkinScrollBar* bar = c.Vertical ? VBar : HBar;
        Session.Wheel(-120, At(box, 70, 70));
        Session.Pump();
        EXPECT_EQ(bar->Position(), c.AfterNotch);
        EXPECT_EQ(c.Vertical ? Child->Top() : Child->Left(), -c.AfterNotch);
        Session.Wheel(240, At(box, 70, 70));
        Session.Pump();
        EXPECT_EQ(bar->Position(), 0);
        box->Free();
        VBar->Free();
        HBar->Free();
    }
    // Content that fits: nothing to scroll.
    auto* box = Box(100, 100);
    Session.Wheel(-120, At(box, 70, 70));
    Session.Pump();
    EXPECT_EQ(Child->Top(), 0);
}

TEST_F(TlxSkinScrollBoxTest, OnlyAHorizontalBarKeepsItsBothFlag) {
    // Without a vertical bar there is no corner to leave, so Both starts false; set by hand, it
    // survives a position change.
    Box(400, 100, false, true);
    EXPECT_TRUE(HBar->Visible());
    EXPECT_FALSE(HBar->Both());
    HBar->SetBoth(true);
    HBar->SetPosition(10);
    EXPECT_TRUE(HBar->Both());
}

TEST_F(TlxSkinScrollBoxTest, TheFrameIsOnePixelUnskinnedTheSkinsOwnSkinnedAndNoneWithBvNone) {
    auto* box = Box(10, 10, false, false);
    EXPECT_EQ(box->ClientWidth(), 148);
    const TBitmap shot = Shot(box);
    // Masking with 0xFFFFFF compares colours without the top byte: the top row is the one-pixel
    // shadow frame and the middle is the window colour.
    EXPECT_EQ(shot.ScanLine(0)[50] & 0xFFFFFF, ColorToPixel(clBtnShadow) & 0xFFFFFF);
    EXPECT_EQ(shot.ScanLine(50)[50] & 0xFFFFFF, ColorToPixel(clWindow) & 0xFFFFFF);

    TTestSkin skin;
    const int picture = skin.AddPicture(TTestSkin::StandardPicture());
    auto& d = skin.Add<TlxDataSkinScrollBoxControl>("scrollbox");
    TTestSkin::SetNinePart(d, picture);
    d.BGPictureIndex = -1;
    skin.LoadInto(SD);
    box->SetSkinData(SD);
    // The skin's 4-pixel corners replace the one-pixel frame on each side: 150 - 2 * 4 = 142.
    EXPECT_EQ(box->ClientWidth(), 150 - 8); // corners of 4
    EXPECT_EQ(PixelArt(Shot(box), TestSkinLegend())[0].substr(0, 6), "rrrrgg");

    // bvNone removes the border in both modes, and bvFrame is put back for the next round.
    for (bool skinned : {true, false}) {
        box->SetSkinData(skinned ? SD : nullptr);
        box->SetBorderStyle(bvNone);
        EXPECT_EQ(box->ClientWidth(), 150) << skinned;
        box->SetBorderStyle(bvFrame);
    }
}
