/*
 * Checks how skinned popup-menu rows look and behave. The fixture builds a TlxSkinMenu on the test
 * form. Open hands the menu's items to it at the point (100, 100), pumps messages so the window
 * paints, and returns a picture of the first popup window only. The look tests compare that
 * picture with stored golden pictures, allowing a difference of 16. The other tests read row
 * state: header detection, the morph factor of a row losing the selection, owner drawing, and a
 * transparent row redrawn before the window's first paint.
 */
#include "skin/windows/TlxSkinMenuItem.h"

#include "platform/vcl/TImageList.h"
#include "platform/vcl/TTimer.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinPopupWindow.h"
#include "tests/skin/windows/MenuFixture.h"
#include "tests/skin/windows/MenuSkin.h"
#include "tests/support/pictures/GoldenPicture.h"

namespace {

class TlxSkinMenuItemTest : public TMenuTestBase {
protected:
    void SetUp() override {
        TMenuTestBase::SetUp();
        // Built after the base SetUp, so Form already exists.
        Engine = new TlxSkinMenu(Form, Form);
    }
    // Every kind of row: a header, a separator, a caption with a shortcut,
    // checked check and radio items, an image with a check, a sub-menu
    // arrow, a frame-command glyph, a disabled row, a row framed by hyphens
    // that is enabled.
    TPopupMenu* AllRows() {
        TPopupMenu* m = Menu(
            {"-Header-", "-", "Save", "Check", "Radio", "Picture", "More", "Close", "Disabled", "-word-"});
        TMenuItem* root = m->Items();
        // Disabling row 0 makes "-Header-" a header. "-word-" stays enabled, so it is drawn as an
        // ordinary caption, hyphens and all.
        root->Items(0)->SetEnabled(false);
        root->Items(2)->SetShortCut(scCtrl | 'S');
        root->Items(3)->SetChecked(true);
        root->Items(4)->SetRadioItem(true);
        root->Items(4)->SetChecked(true);
        TBitmap picture(12, 12);
        // A plain square, so the image slot shows as one solid block in the golden picture.
        picture.Fill(0xFF20A040);
        root->Items(5)->Bitmap()->Assign(picture);
        root->Items(5)->SetChecked(true);
        // Giving row 6 a child is what draws the sub-menu arrow.
        Item(root->Items(6), "Inner");
        root->Items(7)->SetName("LVX_CLOSE");
        root->Items(7)->SetChecked(true); // the glyph wins over the check
        root->Items(8)->SetEnabled(false);
        return m;
    }
    TBitmap Open(TPopupMenu* M, TlxSkinData* Skin) {
        // Start index 0 and a rectangle collapsed to one point. A null skin gives the built-in
        // look.
        Engine->Popup(Opener, Skin, 0, {100, 100, 100, 100}, M->Items(), false);
        // Without the pump the window has not painted yet, and the shot would miss the rows.
        Session.Pump();
        return Session.WindowShot(Engine->Windows(0)->Handle());
    }
    TlxSkinMenu* Engine = nullptr;
};

} // namespace

TEST_F(TlxSkinMenuItemTest, RowsInTheBuiltInLook) {
    TBitmap shot = Open(AllRows(), nullptr);
    EXPECT_TRUE(MatchesGolden(shot, "skin/windows/TlxSkinMenuItem/builtin", 16));
}

TEST_F(TlxSkinMenuItemTest, RowsInTheTestSkinsLook) {
    MenuSkin().LoadInto(SD);
    TBitmap shot = Open(AllRows(), SD);
    EXPECT_TRUE(Engine->Windows(0)->PW);
    EXPECT_TRUE(MatchesGolden(shot, "skin/windows/TlxSkinMenuItem/skinned", 16));
}

TEST_F(TlxSkinMenuItemTest, HeaderRowsAreDisabledCaptionsFramedByHyphens) {
    TPopupMenu* m = Menu({"-Word-", "-Word-", "-", "--"});
    m->Items()->Items(0)->SetEnabled(false);
    m->Items()->Items(3)->SetEnabled(false);
    Open(m, nullptr);
    TlxSkinPopupWindow* w = Engine->Windows(0);
    EXPECT_TRUE(w->Items(0)->IsHeader());
    // Same caption as row 0 but enabled, so it is not a header: the row needs both the hyphens and
    // the disabled state.
    EXPECT_FALSE(w->Items(1)->IsHeader()) << "enabled: an ordinary row";
    EXPECT_TRUE(w->Items(3)->IsHeader());
    EXPECT_EQ(MenuHeaderCaption("-Word-"), "Word");
    // With nothing between the hyphens, the caption is empty.
    EXPECT_EQ(MenuHeaderCaption("--"), "");
}

TEST_F(TlxSkinMenuItemTest, ARowThatTheMouseLeavesMorphsBackInFiveSteps) {
    TTestSkin skin = MenuSkin();
    for (auto& o : skin.Content().ObjectList)
        if (auto* mi = dynamic_cast<TlxDataSkinMenuItem*>(o.get())) mi->Morphing = true;
    skin.LoadInto(SD);
    Open(Menu({"A", "B"}), SD);
    TlxSkinPopupWindow* w = Engine->Windows(0);
    TlxSkinMenuItem* a = w->Items(0);
    // After 100 ms the row selected at opening has fully morphed in.
    Session.Advance(100);
    EXPECT_EQ(a->MorphKf(), 1.0) << "selected at opening";
    w->PopupKeyDown(VK_DOWN);
    std::vector<double> seen;
    // Six samples 20 ms apart. The factor falls 0.2 a tick: 0.8, 0.6, 0.4, 0.2, 0.0. So the fifth
    // sample reaches zero, and the sixth gives the timer time to stop.
    for (int i = 0; i < 6; ++i) {
        Session.Advance(20);
        seen.push_back(a->MorphKf());
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[0], 0.8, 1e-9);
    EXPECT_NEAR(seen[3], 0.2, 1e-9);
    EXPECT_NEAR(seen[4], 0.0, 1e-9);
    EXPECT_FALSE(w->MorphTimer->Enabled()) << "the timer stops once no row changes";
}

TEST_F(TlxSkinMenuItemTest, AnOwnerDrawnRowShowsTheBackgroundAndWhatItsHandlerDraws) {
    MenuSkin().LoadInto(SD);
    TPopupMenu* m = Menu({"Drawn"});
    std::vector<std::string> calls;
    // Records whether the sender is the row object and whether the row is drawn selected, then
    // paints a 4 x 4 red square at the corner of the rectangle it is given.
    m->Items()->Items(0)->OnDrawItem = [&](TObject* Sender, TCanvas* C, const TRect& R, bool Selected) {
        calls.push_back(std::string(dynamic_cast<TlxSkinMenuItem*>(Sender) ? "row" : "other") +
                        (Selected ? " selected" : " normal"));
        C->Brush()->SetColor(clRed);
        C->FillRect({R.Left, R.Top, R.Left + 4, R.Top + 4});
    };
    TBitmap shot = Open(m, SD);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "row selected");
    const TRect row = Engine->Windows(0)->Items(0)->ObjectRect;
    // The square is found MenuSkinTextLeft pixels into the row, so that is where the handler's
    // rectangle begins.
    EXPECT_EQ(PixelAt(shot, row.Left + MenuSkinTextLeft, row.Top), 0xFF0000u);
}

// A row whose normal look is transparent shows the window's picture beneath
// it from the opening on: redrawn alone before the window's first paint, it
// looks as the paint then draws it.
TEST_F(TlxSkinMenuItemTest, ATransparentRowRedrawnBeforeTheFirstPaintShowsTheWindowBeneath) {
    TTestSkin skin = MenuSkin();
    for (auto& o : skin.Content().ObjectList)
        if (auto* mi = dynamic_cast<TlxDataSkinMenuItem*>(o.get())) mi->InActiveTransparent = true;
    skin.LoadInto(SD);
    // No pump here: the window has not had its first paint when the row is redrawn.
    Engine->Popup(Opener, SD, 0, {100, 100, 100, 100}, Menu({"A", "B"})->Items(), false);
    TlxSkinPopupWindow* w = Engine->Windows(0);
    // The first row, selected at the opening, goes back to its normal look.
    w->PopupKeyDown(VK_DOWN);
    const TRect row = w->Items(0)->ObjectRect;
    // Taken before any pump, so only the row's own redraw from the key press is on screen.
    const TBitmap redrawn = Session.WindowShot(w->Handle());
    Session.Pump();
    const TBitmap painted = Session.WindowShot(w->Handle());
    EXPECT_EQ(PixelAt(redrawn, row.Left + 1, row.Top + 1), PixelAt(painted, row.Left + 1, row.Top + 1));
    // Counts the row pixels that differ between the lone redraw and the full paint; all of them
    // must match.
    int differing = 0;
    for (int y = row.Top; y < row.Bottom; ++y)
        for (int x = row.Left; x < row.Right; ++x)
            differing += PixelAt(redrawn, x, y) != PixelAt(painted, x, y);
    EXPECT_EQ(differing, 0);
}
