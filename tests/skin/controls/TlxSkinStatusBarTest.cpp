/*
 * Checks the skinned status bar: its defaults, and the size grip's rect, hit codes and effect on
 * the client width. It also checks that dragging the grip sizes the form, and that a skin supplies
 * the grip picture and reaches child controls. Bar() parents a new bar to the form and pumps, so
 * the bar is aligned before a test reads its bounds.
 */
#include "skin/controls/TlxSkinStatusBar.h"

#include "skin/engine/DataSkinControls.h"
#include "tests/support/skin/TSkinControlTest.h"

namespace {

class TlxSkinStatusBarTest : public TSkinControlTest {
protected:
    TlxSkinStatusBar* Bar() {
        auto* b = new TlxSkinStatusBar(Form);
        b->SetParent(Form);
        Session.Pump();
        return b;
    }
    // Sends WM_NCHITTEST for the point that At gives for X,Y to the bar's window and returns the
    // hit code.
    LRESULT HitAt(TControl* C, int X, int Y) {
        return SendMessage(static_cast<TWinControl*>(C)->Handle(), WM_NCHITTEST, 0,
                           PointToLParam(At(C, X, Y)));
    }
};

} // namespace

TEST_F(TlxSkinStatusBarTest, ANewBarIsBottomAlignedWithoutGrip) {
    auto* b = Bar();
    EXPECT_EQ(b->Height(), 21);
    EXPECT_EQ(b->Align(), alBottom);
    // Being bottom aligned, its top is the form's client height less its own 21.
    EXPECT_EQ(b->Top(), Form->ClientHeight() - 21);
    EXPECT_EQ(b->BorderStyle(), bvNone);
    EXPECT_EQ(b->SkinDataName(), "statusbar");
    EXPECT_FALSE(b->SizeGrip());
    // ShowGrip is on by default, but SizeGrip is off, so GripRect stays empty.
    EXPECT_TRUE(b->ShowGrip());
    EXPECT_TRUE(b->GripRect().IsEmpty());
}

TEST_F(TlxSkinStatusBarTest, TheGripAnswersBottomRightUntilItIsHidden) {
    auto* b = Bar();
    b->SetSizeGrip(true);
    TRect client;
    b->GetSkinClientRect(client);
    const TRect grip = b->GripRect();
    // The grip is a 19 x 19 square at the bar's right end.
    EXPECT_EQ(grip, (TRect{b->Width() - 19, 0, b->Width(), 19}));
    // The content ends where the grip begins, in the window's client too.
    EXPECT_EQ(client.Right, grip.Left);
    EXPECT_EQ(b->ClientWidth(), b->Width() - 19);
    EXPECT_EQ(HitAt(b, grip.Left, grip.Top), HTBOTTOMRIGHT); // edges count
    // Inside the grip the bar answers HTBOTTOMRIGHT, and elsewhere HTCLIENT.
    EXPECT_EQ(HitAt(b, b->Width() - 5, 10), HTBOTTOMRIGHT);
    EXPECT_EQ(HitAt(b, 10, 10), HTCLIENT);

    // Hiding the grip gives its width back to the skin client rect, the window client and the hit
    // test.
    b->SetShowGrip(false);
    EXPECT_EQ(HitAt(b, b->Width() - 5, 10), HTCLIENT);
    b->GetSkinClientRect(client);
    EXPECT_EQ(client.Right, b->Width());
    EXPECT_EQ(b->ClientWidth(), b->Width());
}

TEST_F(TlxSkinStatusBarTest, DraggingTheGripSizesTheForm) {
    auto* b = Bar();
    b->SetSizeGrip(true);
    TRect before;
    GetWindowRect(Form->Handle(), before);
    // The drag goes 40 right and 30 down from inside the grip, so the form grows by exactly those
    // amounts while its top-left stays put.
    Session.Drag(At(b, b->Width() - 5, 15), At(b, b->Width() + 35, 45));
    Session.Pump();
    TRect after;
    GetWindowRect(Form->Handle(), after);
    EXPECT_EQ(after.Width(), before.Width() + 40);
    EXPECT_EQ(after.Height(), before.Height() + 30);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_EQ(b->Top(), Form->ClientHeight() - 21); // still at the bottom
}

TEST_F(TlxSkinStatusBarTest, TheSkinnedGripIsTheSkinsPictureAndTheSkinReachesTheChildren) {
    TTestSkin skin;
    TBitmap picture(40, 21);
    FillPixels(picture, {0, 0, 40, 21}, 0x808080);
    FillPixels(picture, {30, 0, 40, 21}, 0xE02020); // the gripper
    auto& d = skin.Add<TlxDataSkinPanelControl>("statusbar");
    d.PictureIndex = skin.AddPicture(picture);
    d.MaskPictureIndex = -1;
    // The nine-part body spans x 0 to 30. The gripper, at x 30 to 40, is 10 wide, which is what
    // the client loses while the grip shows.
    d.SkinRect = {0, 0, 30, 21};
    d.LTPoint = {2, 2};
    d.RTPoint = {28, 2};
    d.LBPoint = {2, 19};
    d.RBPoint = {28, 19};
    d.ClRect = {2, 2, 28, 19};
    d.GripperRect = {30, 0, 40, 21};
    d.BGPictureIndex = -1;
    skin.LoadInto(SD);
    auto* b = Bar();
    auto* child = new TlxSkinCustomControl(Form);
    child->SetParent(b);
    b->SetSizeGrip(true);
    // The skin is set after the child is parented and still reaches the child.
    b->SetSkinData(SD);
    EXPECT_EQ(child->SkinData(), SD);
    TRect client;
    b->GetSkinClientRect(client);
    EXPECT_EQ(client.Right, b->Width() - 10);
    EXPECT_EQ(b->ClientWidth(), b->Width() - 10);
    b->SetShowGrip(false);
    EXPECT_EQ(b->ClientWidth(), b->Width());
    b->SetShowGrip(true);
    const TBitmap shot = Shot(b);
    // Row 10, five pixels from the right end, lies in the gripper's red.
    EXPECT_EQ(shot.ScanLine(10)[b->Width() - 5] & 0xFFFFFF, 0xE02020u);
}
