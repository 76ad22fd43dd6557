/*
 * Tests how the skin component's border style, form style and shadow settings reach the form
 * window, its skinned controls and the layered border. The fixture adds a panel that counts its
 * skin-change calls and zeroes the count after setup, so each test sees only the notices its own
 * calls cause. Session.Pump runs pending window work before each check.
 */
#include "FrameTest.h"
#include "LayeredSkin.h"

#include "skin/controls/TlxSkinPanel.h"
#include "skin/engine/TlxBitmap.h"
#include "skin/windows/TlxFormLayerBorder.h"

namespace {

// A skinned panel that counts the skin changes it is asked to follow.
class TCountingPanel : public TlxSkinPanel {
public:
    using TlxSkinPanel::TlxSkinPanel;
    // Counts the call before passing it on, so the panel still updates as it would without the
    // counter.
    void ChangeSkinData() override {
        ++Changes;
        TlxSkinPanel::ChangeSkinData();
    }
    int Changes = 0;
};

class TlxLumivexStylesTest : public TFrameTest {
protected:
    void SetUp() override {
        TFrameTest::SetUp();
        Panel = new TCountingPanel(Form);
        Panel->SetParent(Form);
        Panel->SetSkinData(SD);
        Session.Pump();
        // Zeroed only after the pump, so notices caused by attaching the skin during setup are not
        // counted.
        Panel->Changes = 0;
    }
    TSize WindowSize() const {
        TRect r;
        GetWindowRect(Form->Handle(), r);
        return {r.Width(), r.Height()};
    }
    TlxFormLayerBorder* Border() const { return LVX->BorderLayer(); }
    // Reads the top byte of the 32-bit pixel at column X, row Y, with rows Width pixels apart; in
    // a 10-wide image, (3, 2) is element 23.
    static int AlphaAt(const TlxBitmap* B, int X, int Y) {
        return int(B->Bits()[size_t(Y) * B->Width() + X] >> 24);
    }

    TCountingPanel* Panel = nullptr;
};

} // namespace

TEST_F(TlxLumivexStylesTest, TheBorderStyleChangesTheFrameAndTheControlsFollow) {
    LVX->SetFormBorderStyle(bsNone);
    Session.Pump();
    EXPECT_EQ(Form->BorderStyle(), bsNone);
    // With no border, the client area fills the whole window rectangle in both directions.
    EXPECT_EQ(Form->ClientWidth(), WindowSize().cx) << "no frame left";
    EXPECT_EQ(Form->ClientHeight(), WindowSize().cy);
    EXPECT_EQ(Panel->Changes, 1);

    LVX->SetFormBorderStyle(bsSizeable);
    Session.Pump();
    EXPECT_LT(Form->ClientHeight(), WindowSize().cy) << "the frame is back";
    EXPECT_EQ(Panel->Changes, 2);
}

TEST_F(TlxLumivexStylesTest, OnlyNormalAndStayOnTopAreFormStylesHere) {
    LVX->SetFormStyle(fsStayOnTop);
    EXPECT_EQ(Form->FormStyle(), fsStayOnTop);
    // WS_EX_TOPMOST is the Win32 extended style bit of a topmost window.
    EXPECT_TRUE(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Panel->Changes, 1);
    // The MDI styles are refused: the style stays on top, and the panel gets no further notice.
    for (TFormStyle ignored : {fsMDIChild, fsMDIForm}) {
        LVX->SetFormStyle(ignored);
        EXPECT_EQ(Form->FormStyle(), fsStayOnTop);
    }
    EXPECT_EQ(Panel->Changes, 1);
    LVX->SetFormStyle(fsNormal);
    EXPECT_FALSE(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(TlxLumivexStylesTest, TheShadowIsDrawnInTheLayeredBorder) {
    LVX->EnableShadow(true, true);
    Session.Pump();
    EXPECT_TRUE(LVX->HaveShadow());
    EXPECT_TRUE(Form->Visible());
    ASSERT_TRUE(Border()->Visible());
    ASSERT_TRUE(Border()->ShowsShadow());
    // Lit from the top left: thin on the left, wide on the right.
    EXPECT_LT(Border()->LeftImage()->Width(), Border()->RightImage()->Width());
    // The strip over the form's own edge lets it show; below it the shadow.
    const TlxBitmap* bottom = Border()->BottomImage();
    const int mid = bottom->Width() / 2;
    const TRect outer = Border()->OuterRect(Form->Left(), Form->Top(), Form->Width(), Form->Height());
    // outer.Bottom - bottom->Height() is the screen row where the bottom image begins, so
    // formBottom is the form's bottom edge counted in rows of that image; an image starting at
    // screen row 300 under a form ending at 310 gives 10.
    const int formBottom = Form->Top() + Form->Height() - (outer.Bottom - bottom->Height());
    // The row just above that edge is fully transparent. Two rows below it the shadow is dense,
    // and it thins to nothing by the image's last row.
    EXPECT_EQ(AlphaAt(bottom, mid, formBottom - 1), 0);
    EXPECT_GT(AlphaAt(bottom, mid, formBottom + 2), 40);
    EXPECT_GT(AlphaAt(bottom, mid, formBottom + 2), AlphaAt(bottom, mid, bottom->Height() - 1));
    EXPECT_EQ(AlphaAt(bottom, mid, bottom->Height() - 1), 0) << "it fades out";

    // It follows the form.
    Form->SetBounds(80, 60, 200, 120);
    Session.Pump();
    // After the move, the top image spans the full outer width computed for the new bounds.
    EXPECT_EQ(Border()->OuterRect(80, 60, 200, 120).Width(), Border()->TopImage()->Width());

    LVX->EnableShadow(false, false);
    Session.Pump();
    EXPECT_FALSE(Border()->Visible());
}

TEST_F(TlxLumivexStylesTest, ASkinsOwnLayeredFrameOrNoCompositorLeavesNoShadow) {
    TLayeredSkin skin;
    Load(skin);
    LVX->EnableShadow(true, false);
    Session.Pump();
    EXPECT_TRUE(Border()->Visible());
    EXPECT_FALSE(Border()->ShowsShadow()) << "the skin's frame is drawn, not the shadow";
    LVX->EnableShadow(false, false);

    TFrameSkin plain;
    Load(plain);
    // The backend now reports no layered window support, so enabling the shadow must leave none
    // and keep the border hidden.
    Session.Backend().SetLayeredCapability(false);
    Session.Pump();
    LVX->EnableShadow(true, false);
    Session.Pump();
    EXPECT_FALSE(LVX->HaveShadow());
    EXPECT_FALSE(Border()->Visible());
}
