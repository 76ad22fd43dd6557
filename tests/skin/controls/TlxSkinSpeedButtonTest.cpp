/*
 * Checks the skinned speed button against a test skin and a striped parent panel. The skin's
 * picture is a row of four 25 x 25 state images, told apart by their border colour. The panel
 * shows through wherever the button is see-through. Each test builds a button through the fixture,
 * moves the pointer through the session, pumps, and then reads either pixels of a shot of the
 * button or its properties. Tests that make several buttons move the pointer away and free each
 * button before the next, so no hot or pressed state carries over.
 */
#include "skin/controls/TlxSkinSpeedButton.h"

#include "platform/vcl/TImageList.h"
#include "skin/controls/TlxSkinPaintPanel.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/skin/controls/ButtonFixture.h"
#include "tests/skin/controls/ImageAction.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The border colours of the four state images (blocks of 25 x 25, left to
// right): normal, hot, pressed, disabled.
constexpr uint32_t NormalRgb = 0x808080, HotRgb = 0x2080E0, PressedRgb = 0x204080, DisabledRgb = 0xC0C0C0;
// The two colours of the patterned parent.
constexpr uint32_t PatternA = 0xE02020, PatternB = 0x2020E0;

// Masks off the top byte of a scan-line pixel so the result compares with the 0xRRGGBB constants
// above.
uint32_t Rgb(const TBitmap& B, int X, int Y) {
    return B.ScanLine(Y)[X] & 0xFFFFFF;
}

// Gives the system colour in the same 0xRRGGBB form, so it can be compared with what Rgb reads.
uint32_t SystemRgb(TColor C) {
    return ColorToPixel(C) & 0xFFFFFF;
}

class TlxSkinSpeedButtonTest : public TButtonFixture {
protected:
    // Adds the four-block picture as the "toolbutton" entry and points its disabled rect at the
    // fourth block (x 75 to 100). Change may then alter the entry before the skin is loaded into
    // SD.
    void LoadSkin(const std::function<void(TlxDataSkinButtonControl&)>& Change = {}) {
        TTestSkin skin;
        const int picture =
            skin.AddPicture(StateRowPicture(25, 25, {NormalRgb, HotRgb, PressedRgb, DisabledRgb}));
        auto& d = skin.Add<TlxDataSkinButtonControl>("toolbutton");
        SetStateRow(d, picture, 25, 25);
        d.DisabledSkinRect = {75, 0, 100, 25};
        if (Change) Change(d);
        skin.LoadInto(SD);
    }
    TlxSkinSpeedButton* Button(bool Skinned, int X = 10, int Y = 10, TWinControl* Parent = nullptr) {
        return LoggedButton<TlxSkinSpeedButton>(25, 25, Skinned, X, Y, Parent);
    }
    // A panel painted in stripes of 2 pixels, red and blue.
    TlxSkinPaintPanel* PatternedPanel() {
        auto* p = Make<TlxSkinPaintPanel>(100, 100, 120, 80);
        p->SetBorderStyle(bvNone);
        p->OnPanelPaint = [](TCanvas* C, const TRect& R) {
            for (int x = R.Left; x < R.Right; ++x) {
                // Stripes are two pixels wide, counted in the panel's own coordinates: x 0 and 1
                // are PatternA, x 2 and 3 PatternB, x 4 and 5 PatternA again.
                const uint32_t rgb = (x / 2) % 2 ? PatternB : PatternA;
                // Splits the 0xRRGGBB constant into the three channels that RGB takes.
                C->Brush()->SetColor(RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
                C->FillRect({x, R.Top, x + 1, R.Bottom});
            }
        };
        return p;
    }
};

} // namespace

TEST_F(TlxSkinSpeedButtonTest, ANewButtonIsAnOpaqueToolButton) {
    auto* b = new TlxSkinSpeedButton(Form);
    // The new button is opaque by its control style, and ImageIndex 0 means the first list image
    // is drawn without any setting.
    EXPECT_EQ(b->ControlStyle(), (TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks}));
    EXPECT_EQ(b->ImageIndex(), 0);
    EXPECT_TRUE(b->ShowCaption());
    EXPECT_FALSE(b->Transparent());
    // Transparent is never set here: turning Flat on and off carries it along both ways.
    b->SetFlat(true);
    EXPECT_TRUE(b->Transparent());
    b->SetFlat(false);
    EXPECT_FALSE(b->Transparent());
}

TEST_F(TlxSkinSpeedButtonTest, ShowCaptionSwitchesTheWidthWhenBothWidthsAreSet) {
    auto* b = Button(false);
    b->SetCaption("Open");
    b->SetShowCaption(false);
    EXPECT_EQ(b->Width(), 25); // no widths set: only a repaint
    b->SetWidthWithCaption(60);
    b->SetShowCaption(true);
    EXPECT_EQ(b->Width(), 25); // one width alone is not enough
    // Only once both widths are set does ShowCaption choose between them: false gives 24, true
    // gives 60.
    b->SetWidthWithoutCaption(24);
    b->SetShowCaption(false);
    EXPECT_EQ(b->Width(), 24);
    b->SetShowCaption(true);
    EXPECT_EQ(b->Width(), 60);
}

TEST_F(TlxSkinSpeedButtonTest, EachStateShowsItsImage) {
    struct Case {
        const char* Name;
        std::function<void(TlxSkinSpeedButton*)> Do;
        TlxButtonLook Look;
        uint32_t Border;
    } cases[] = {
        {"normal", [](auto*) {}, TlxButtonLook::Normal, NormalRgb},
        {"hot", [this](auto* b) { Enter(b); }, TlxButtonLook::Hot, HotRgb},
        {"pressed",
         [this](auto* b) {
             Enter(b);
             Session.MouseDown(At(b, 12, 12));
         },
         TlxButtonLook::Pressed, PressedRgb},
        {"down in a group, pointer away",
         [](auto* b) {
             // A button held down in group 1 keeps the pressed image with the pointer away; the
             // same Down without a group shows the normal one.
             b->SetGroupIndex(1);
             b->SetDown(true);
         },
         TlxButtonLook::Pressed, PressedRgb},
        {"down alone, pointer away: not pressed", [](auto* b) { b->SetDown(true); }, TlxButtonLook::Normal,
         NormalRgb},
        {"disabled", [](auto* b) { b->SetEnabled(false); }, TlxButtonLook::Disabled, DisabledRgb},
    };
    // One skin serves every case, while each case gets a fresh button.
    LoadSkin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = Button(true);
        c.Do(b);
        Session.Pump();
        EXPECT_EQ(b->Look(), c.Look);
        EXPECT_EQ(Border(b), c.Border);
        // Releasing far off the button and leaving clear any press or hover before the button is
        // freed and the next case starts.
        Session.MouseUp({390, 290});
        Leave();
        b->Free();
    }
    // Without a disabled image the normal one.
    LoadSkin([](TlxDataSkinButtonControl& d) { d.DisabledSkinRect = {}; });
    auto* b = Button(true);
    b->SetEnabled(false);
    EXPECT_EQ(Border(b), NormalRgb);
}

TEST_F(TlxSkinSpeedButtonTest, AFlatButtonShowsItsParentUntilThePointerComes) {
    auto* panel = PatternedPanel();
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned);
        // Morphing is switched on so the test can show that a transparent button still keeps
        // MorphKf at 0.
        LoadSkin([](TlxDataSkinButtonControl& d) { d.Morphing = true; });
        auto* b = Button(skinned, 20, 20, panel);
        b->SetFlat(true);
        TBitmap idle = Shot(b);
        // The button sits at x 20 in the panel, so its pixel x is panel x + 20: x 0 gives 20 and
        // PatternA, x 2 gives 22 and PatternB, x 12 gives 32 and PatternA, x 24 gives 44 and
        // PatternA.
        for (int x : {0, 2, 12, 24})
            EXPECT_EQ(Rgb(idle, x, 12), (((x + 20) / 2) % 2 ? PatternB : PatternA)) << x;

        Enter(b);
        EXPECT_EQ(b->MorphKf(), 0); // a transparent button never fades
        // Under the pointer a frame is drawn: the skin's hot block, or the corner colour the test
        // expects of the built-in look.
        EXPECT_EQ(Rgb(Shot(b), 0, 0), skinned ? HotRgb : 0x000080u);
        Session.Advance(100);
        EXPECT_EQ(b->MorphKf(), 0);
        Session.MouseDown(At(b, 12, 12));
        Session.Pump();
        EXPECT_EQ(Rgb(Shot(b), 0, 0), skinned ? PressedRgb : 0x000080u);
        Session.MouseUp(At(b, 12, 12));
        Leave();
        // Once released and left, the corner pixels are the stripes again, so the idle see-through
        // look returns.
        idle = Shot(b);
        EXPECT_EQ(Rgb(idle, 0, 0), PatternA);
        EXPECT_EQ(Rgb(idle, 2, 0), PatternB);
        b->Free();
    }
}

TEST_F(TlxSkinSpeedButtonTest, AnOpaqueButtonWithoutFlatDrawsTheBuiltInFrame) {
    struct Case {
        const char* Name;
        bool Flat, Transparent;
        uint32_t Corner, Inside;
    } cases[] = {
        {"plain", false, false, SystemRgb(clBtnShadow), SystemRgb(clBtnFace)},
        {"flat and opaque", true, false, SystemRgb(clBtnFace), SystemRgb(clBtnFace)},
        {"flat and transparent", true, true, PatternA, PatternA},
    };
    // All cases share one striped panel, and only the flat transparent case lets it through.
    auto* panel = PatternedPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = Button(false, 20, 20, panel);
        b->SetFlat(c.Flat);
        b->SetTransparent(c.Transparent);
        const TBitmap shot = Shot(b);
        EXPECT_EQ(Rgb(shot, 0, 0), c.Corner);
        // The middle of the top edge lies on the frame where one is drawn, so it matches the
        // corner. Where the parent shows through, it is the stripe at panel x 32, which is
        // PatternA.
        EXPECT_EQ(Rgb(shot, 12, 0), c.Inside == PatternA ? PatternA : c.Corner);
        EXPECT_EQ(Rgb(shot, 12, 12), c.Inside);
        b->Free();
    }
}

TEST_F(TlxSkinSpeedButtonTest, TheAcceleratorClicksAnEnabledVisibleButton) {
    auto* b = Button(false);
    b->SetCaption("&Open");
    // CM_DIALOGCHAR returns 1 when a button took the key. 'x' matches no accelerator, while 'o'
    // matches the O of "&Open" and adds one click.
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'x'), 0);
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'o'), 1);
    EXPECT_EQ(Clicks.size(), 1u);
    // A disabled or hidden button leaves the key unhandled and adds no click.
    b->SetEnabled(false);
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'o'), 0);
    b->SetEnabled(true);
    b->SetVisible(false);
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'o'), 0);
    EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(TlxSkinSpeedButtonTest, ImagesComeFromTheOwnListWhileTheGlyphIsEmpty) {
    auto* images = new TCustomImageList(Form);
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap image(8, 8);
    image.Fill(0xFF2020E0);
    // The list holds a single 8 x 8 image, so index 0 is the only one.
    images->AddMasked(&image, clNone);
    TBitmap glyph(8, 8);
    glyph.Fill(0xFFFF00FF);
    // The glyph's inner 6 x 6 square is green, and the test expects the button's centre pixel to
    // fall on it.
    FillPixels(glyph, {1, 1, 7, 7}, 0x20E020);

    auto* b = Button(false);
    b->SetImageList(images);
    EXPECT_EQ(Rgb(Shot(b), 12, 12), 0x2020E0u); // index 0 by default
    // A glyph set afterwards replaces the list's image at the centre.
    b->SetGlyph(glyph);
    EXPECT_EQ(Rgb(Shot(b), 12, 12), 0x20E020u);
}

// The image fills the glyph to its corner, which must not turn see-through.
TEST_F(TlxSkinSpeedButtonTest, AnActionsImageShowsWholeOnTheButton) {
    auto* action = ImageAction(Form, 0xFF2020E0);
    action->SetImageIndex(0);
    auto* b = Button(false);
    // The button takes its image through the action and its ImageIndex 0.
    b->SetAction(action);
    EXPECT_EQ(Rgb(Shot(b), 12, 12), 0x2020E0u);
}
