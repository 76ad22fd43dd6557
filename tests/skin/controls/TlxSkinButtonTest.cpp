/*
 * Tests the skinned push button in both its skinned and built-in looks. LoadSkin builds a test
 * skin whose picture 0 is a row of five 40 x 20 state images, each with its own border colour, so
 * a test can tell which image was drawn from one pixel through Border. An optional callback
 * changes the button description before the skin loads into SD. StateCases pairs each state with
 * the input that reaches it and the look and border expected, while golden pictures compare whole
 * renders with no tolerance. Other tests cover glyphs and image lists, OnPaint, fallbacks for
 * missing state rectangles, the posted glow layer, focus after a click, dialog keys, accelerators
 * and actions.
 */
#include "skin/controls/TlxSkinButton.h"

#include "platform/vcl/TCustomEdit.h"
#include "platform/vcl/TImageList.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/skin/controls/ButtonFixture.h"
#include "tests/skin/controls/ImageAction.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>

namespace {

// The border colours of the five state images (the picture's blocks of
// 40 x 20, left to right): normal, hot, pressed, focused, disabled.
constexpr uint32_t NormalRgb = 0x808080, HotRgb = 0x2080E0, PressedRgb = 0x204080, FocusedRgb = 0x20A020,
                   DisabledRgb = 0xC0C0C0;

// Writes an opaque pixel (alpha 0xFF) into each pixel of R; Right and Bottom are exclusive.
void Fill(TBitmap& B, const TRect& R, uint32_t Rgb) {
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            B.ScanLine(y)[x] = 0xFF000000 | Rgb;
}

TBitmap Plain(int W, int H, uint32_t Rgb) {
    TBitmap b(W, H);
    Fill(b, {0, 0, W, H}, Rgb);
    return b;
}

// The state images with the actions that lead to them.
struct TStateCase {
    const char* Name;
    std::function<void(THeadlessSession&, TlxSkinButton*)> Do;
    TlxButtonLook Look;
    uint32_t Border;
};

const std::vector<TStateCase>& StateCases() {
    // Built once on first use and shared by every test; the lambdas capture nothing, so reuse is
    // harmless.
    static const std::vector<TStateCase> cases = {
        {"normal", [](auto&, auto*) {}, TlxButtonLook::Normal, NormalRgb},
        {"hot",
         [](auto& s, auto* b) {
             // Point (20, 10) lies inside the 75 x 25 button, so moving there makes it hot.
             s.MouseMove(b->ClientToScreen({20, 10}));
         },
         TlxButtonLook::Hot, HotRgb},
        {"pressed",
         [](auto& s, auto* b) {
             s.MouseMove(b->ClientToScreen({20, 10}));
             // The button is pressed but never released here; the test loop releases the mouse
             // away from the button afterwards.
             s.MouseDown(b->ClientToScreen({20, 10}));
         },
         TlxButtonLook::Pressed, PressedRgb},
        {"focused", [](auto&, auto* b) { b->SetFocus(); }, TlxButtonLook::Focused, FocusedRgb},
        {"disabled", [](auto&, auto* b) { b->SetEnabled(false); }, TlxButtonLook::Disabled, DisabledRgb},
    };
    return cases;
}

uint32_t Rgb(const TBitmap& B, int X, int Y) {
    // Drops the alpha byte so pixels compare with the plain RGB constants.
    return B.ScanLine(Y)[X] & 0xFFFFFF;
}

class TlxSkinButtonTest : public TButtonFixture {
public:
    using TButtonFixture::Session;

    // Picture 0 holds the state images, 1 a glow of 48 x 28, 2 its mask.
    void LoadSkin(const std::function<void(TlxDataSkinButtonControl&)>& Change = {}) {
        TTestSkin skin;
        const int picture = skin.AddPicture(
            StateRowPicture(40, 20, {NormalRgb, HotRgb, PressedRgb, FocusedRgb, DisabledRgb}));
        // 48 x 28 is the 40 x 20 state image grown by 4 on each side, the offsets the glow test
        // sets; picture 2 is its mask.
        skin.AddPicture(Plain(48, 28, 0xFFC040));
        skin.AddPicture(Plain(48, 28, 0x808080));
        auto& d = skin.Add<TlxDataSkinButtonControl>("button");
        SetStateRow(d, picture, 40, 20);
        // The focused and disabled images are the fourth and fifth blocks of the row, at x 3 * 40
        // = 120 and 4 * 40 = 160.
        d.FocusedSkinRect = {120, 0, 160, 20};
        d.DisabledSkinRect = {160, 0, 200, 20};
        // The callback runs after the defaults, so a test can clear rectangles the defaults set.
        if (Change) Change(d);
        skin.LoadInto(SD);
    }
    TlxSkinButton* Button(bool Skinned, int X = 10, int Y = 10, TWinControl* Parent = nullptr) {
        return LoggedButton<TlxSkinButton>(75, 25, Skinned, X, Y, Parent);
    }
};

} // namespace

TEST_F(TlxSkinButtonTest, ANewButtonTakesTheFocusUnlessGrouped) {
    auto* b = new TlxSkinButton(Form);
    EXPECT_TRUE(b->TabStop());
    EXPECT_TRUE(b->CanFocused());
    EXPECT_EQ(b->ImageIndex(), -1);
    // A group index other than 0 turns off both CanFocused and TabStop.
    b->SetGroupIndex(2);
    EXPECT_FALSE(b->CanFocused());
    EXPECT_FALSE(b->TabStop());
}

TEST_F(TlxSkinButtonTest, EachStateShowsItsLookInBothLooks) {
    LoadSkin();
    for (bool skinned : {true, false})
        for (const TStateCase& c : StateCases()) {
            // The golden's name joins the look and the state, for example "skinned-hot".
            const std::string golden = std::string(skinned ? "skinned-" : "builtin-") + c.Name;
            SCOPED_TRACE(golden);
            auto* b = Button(skinned);
            b->SetCaption("&Save");
            c.Do(Session, b);
            Session.Pump();
            // Look and border colour come only from the skin, so the built-in look is checked by
            // its golden alone.
            if (skinned) {
                EXPECT_EQ(b->Look(), c.Look);
                EXPECT_EQ(Border(b), c.Border);
            }
            EXPECT_TRUE(MatchesGolden(Shot(b), "skin/controls/TlxSkinButton/" + golden, 0));
            // Releasing away from the button ends any press from the "pressed" case without
            // clicking, before the button is freed.
            Session.MouseUp({390, 290});
            Leave();
            b->Free();
            Session.Pump();
        }
}

TEST_F(TlxSkinButtonTest, CaptionWithAGlyphStripOrAnImageListImage) {
    // A strip of two 8 x 8 frames: red normal, grey disabled; magenta is the
    // transparent key (the strip's bottom-left pixel).
    TBitmap glyph(16, 8);
    // Magenta fills the strip, including its bottom-left pixel, the transparent key, so only the 6
    // x 6 squares inside each frame show.
    glyph.Fill(0xFFFF00FF);
    Fill(glyph, {1, 1, 7, 7}, 0xE02020);
    // With NumGlyphs 2 the 16-wide strip splits into frames 8 wide: x 0 to 7 normal, 8 to 15
    // disabled.
    Fill(glyph, {9, 1, 15, 7}, 0x909090);
    auto* images = new TCustomImageList(Form);
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap image(8, 8);
    image.Fill(0xFF2020E0);
    // The list's single image is index 0, so index 5 below lies outside it.
    images->AddMasked(&image, clNone);

    struct Case {
        const char* Golden;
        std::function<void(TlxSkinButton*)> Set;
    } cases[] = {
        {"glyph-left", [&](TlxSkinButton* b) { b->SetGlyph(glyph), b->SetNumGlyphs(2); }},
        {"glyph-top-disabled",
         [&](TlxSkinButton* b) {
             b->SetGlyph(glyph);
             b->SetNumGlyphs(2);
             b->SetLayout(blGlyphTop);
             b->SetEnabled(false);
         }},
        {"image-right",
         [&](TlxSkinButton* b) {
             b->SetImageList(images);
             b->SetImageIndex(0);
             b->SetLayout(blGlyphRight);
             b->SetSpacing(4);
         }},
        // An index outside the list draws the glyph.
        {"glyph-left",
         [&](TlxSkinButton* b) {
             b->SetGlyph(glyph);
             b->SetNumGlyphs(2);
             b->SetImageList(images);
             b->SetImageIndex(5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Golden);
        auto* b = Button(false);
        // A taller button, 75 x 40, shared by all cases.
        b->SetBounds(10, 10, 75, 40);
        b->SetCaption("Go");
        c.Set(b);
        EXPECT_TRUE(MatchesGolden(Shot(b), std::string("skin/controls/TlxSkinButton/") + c.Golden, 0));
        b->Free();
    }
}

TEST_F(TlxSkinButtonTest, OnPaintCanReplaceTheContent) {
    auto* b = Button(false);
    b->SetCaption("Go");
    b->OnPaint = [](TObject*, TCanvas* C, const TRect& R, bool, bool, bool& DrawDefault) {
        C->Brush()->SetColor(clRed);
        C->FillRect({R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2});
        // Turning DrawDefault off drops the built-in caption, while the frame is still drawn, as
        // the checks show.
        DrawDefault = false;
    };
    b->Invalidate();
    const TBitmap shot = Shot(b);
    // Point (37, 12) is near the centre of the 75 x 25 button, inside the red fill inset by 2.
    EXPECT_EQ(Rgb(shot, 37, 12), 0xFF0000u);
    EXPECT_EQ(Rgb(shot, 0, 0), ColorToPixel(clBtnShadow) & 0xFFFFFF); // the built-in frame is still drawn
}

TEST_F(TlxSkinButtonTest, MissingStateRectanglesFallBack) {
    LoadSkin([](TlxDataSkinButtonControl& d) {
        d.DownSkinRect = {};
        d.FocusedSkinRect = {};
        d.DisabledSkinRect = {};
    });
    auto* b = Button(true);
    Enter(b);
    Session.MouseDown(At(b, 20, 10));
    // Focused and disabled rectangles are cleared too, so a disabled button falls back to the
    // normal image.
    EXPECT_EQ(Border(b), HotRgb); // pressed without a down image: the hot one
    Session.MouseUp(At(b, 20, 10));
    Leave();
    b->SetEnabled(false);
    EXPECT_EQ(Border(b), NormalRgb);

    // The same button picks up the reloaded skin; without hot or down images a press shows only
    // the normal one.
    LoadSkin([](TlxDataSkinButtonControl& d) {
        d.ActiveSkinRect = {};
        d.DownSkinRect = {};
    });
    b->SetEnabled(true);
    Enter(b);
    Session.MouseDown(At(b, 20, 10));
    EXPECT_EQ(Border(b), NormalRgb); // neither hot nor down image: the normal one
    Session.MouseUp(At(b, 20, 10));
}

TEST_F(TlxSkinButtonTest, TheGlowLayerShowsAndHidesThroughThePostedMessages) {
    LoadSkin([](TlxDataSkinButtonControl& d) {
        d.GlowLayerPictureIndex = 1;
        d.GlowLayerMaskPictureIndex = 2;
        d.GlowLayerOffsetLeft = d.GlowLayerOffsetRight = d.GlowLayerOffsetTop = d.GlowLayerOffsetBottom = 4;
        d.GlowLayerShowOffsetX = d.GlowLayerShowOffsetY = 4;
        d.GlowLayerAlphaBlendValue = 200;
    });
    struct Case {
        const char* Name;
        bool GlowFrames, Always, Shown;
    } cases[] = {
        {"the skin's glow frames", true, false, true},
        {"glow frames off", false, false, false},
        {"always shown with glow frames off", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SD->SetShowButtonGlowFrames(c.GlowFrames);
        auto* b = Button(true);
        b->SetAlwaysShowLayeredFrame(c.Always);
        Session.MouseMove(At(b, 20, 10));
        // Entering only posts a message, so the layer stays hidden until the pump handles it.
        EXPECT_FALSE(b->LayerVisible()); // not before the posted message is handled
        Session.Pump();
        EXPECT_EQ(b->LayerVisible(), c.Shown);
        Leave();
        // Leaving hides the layer without a pump.
        EXPECT_FALSE(b->LayerVisible());
        b->Free();
    }
}

TEST_F(TlxSkinButtonTest, AClickTakesTheFocusAndAPressReleasedOutsideKeepsIt) {
    LoadSkin();
    auto* b = Button(true);
    Enter(b);
    Session.MouseDown(At(b, 20, 10));
    Session.MouseMove({390, 290});
    Session.MouseUp({390, 290});
    Session.Pump();
    EXPECT_TRUE(Clicks.empty());
    // A press released outside gives no click and no down state, yet the button keeps the focus
    // the press gave it.
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->Look(), TlxButtonLook::Focused);
    EXPECT_EQ(Border(b), FocusedRgb);
}

TEST_F(TlxSkinButtonTest, DefaultCancelAndModalResultThroughTheFormsDialogKeys) {
    auto* edit = Make<TEdit>(10, 100, 100, 22);
    auto* ok = Button(false, 10, 10);
    ok->SetName("ok");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = Button(false, 100, 10);
    cancel->SetName("cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* other = Button(false, 200, 10);
    other->SetName("other");

    edit->SetFocus();
    Session.Pump();
    // With an edit focused the default button is Active.
    EXPECT_TRUE(ok->Active());
    EXPECT_EQ(ok->Look(), TlxButtonLook::Hot); // the default looks hot while an edit has the focus
    Session.Key(VK_RETURN);
    Session.Pump();
    EXPECT_EQ(Clicks, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(Form->ModalResult(), mrOk);

    Session.Key(VK_ESCAPE);
    Session.Pump();
    EXPECT_EQ(Clicks.back(), "cancel");
    EXPECT_EQ(Form->ModalResult(), mrCancel);
    Session.KeyDown(VK_SHIFT);
    Session.Key(VK_ESCAPE);
    Session.KeyUp(VK_SHIFT);
    Session.Pump();
    // The shifted Esc adds no click, so the count stays at the two from Enter and Esc.
    EXPECT_EQ(Clicks.size(), 2u); // not with a shift key held

    // Another skinned button with the focus takes Enter and the hot look.
    other->SetFocus();
    Session.Pump();
    // Once another button has the focus, the default stops being Active and looks normal; Enter
    // goes to the focused button.
    EXPECT_FALSE(ok->Active());
    EXPECT_EQ(ok->Look(), TlxButtonLook::Normal);
    Session.Key(VK_RETURN);
    Session.Pump();
    EXPECT_EQ(Clicks.back(), "other");
}

TEST_F(TlxSkinButtonTest, SpaceAndTheAcceleratorClickAFocusableButton) {
    auto* b = Button(false);
    b->SetCaption("&Save");
    b->SetFocus();
    Session.KeyDown(VK_SPACE);
    Session.Pump();
    EXPECT_TRUE(b->Down());
    // Space held down shows the button down; the click comes only when the key is released.
    EXPECT_TRUE(Clicks.empty());
    Session.KeyUp(VK_SPACE);
    Session.Pump();
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(Clicks.size(), 1u);

    auto* edit = Make<TEdit>(10, 100, 100, 22);
    edit->SetFocus();
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'x'), 0);
    // 'x' is no accelerator and answers 0; 's' matches "&Save", answers 1, focuses the button and
    // clicks it.
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 's'), 1);
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(Clicks.size(), 2u);
}

TEST_F(TlxSkinButtonTest, AButtonWithAnActionSetsTheModalResultFirstAndRunsItFromTheKeyboard) {
    auto* action = ImageAction(Form, 0xFF2020E0);
    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    auto* b = Button(false);
    // OnClick is cleared so only the action's runs are counted.
    b->OnClick = nullptr;
    b->SetModalResult(mrOk);
    b->SetAction(action);

    Session.Click(At(b, 20, 10));
    Session.Pump();
    EXPECT_EQ(runs, 1);
    // The click sets the form's modal result and runs the action.
    EXPECT_EQ(Form->ModalResult(), mrOk);
    b->SetFocus();
    Session.Key(VK_SPACE);
    Session.Pump();
    EXPECT_EQ(runs, 2);
}
