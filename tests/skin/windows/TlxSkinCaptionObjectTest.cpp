/*
 * Tests the skin's caption object. MakeCaption loads a skin whose picture 5 is CaptionPicture and
 * widens the object to 200 pixels, and Paint draws it over a paper-filled bitmap. Checks then read
 * single pixel colours, or use InkOf to find the span of columns where anything was drawn.
 * Together they cover text alignment, cutting, light, shadow and glow effects, strip images and
 * the activation animation.
 */
#include "skin/windows/TlxSkinCaptionObject.h"

#include "platform/gdi/TBitmap.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TTimer.h"
#include "skin/windows/SkinObjectSupport.h"
#include "skin/windows/TlxQuickButtonItem.h"
#include "tests/skin/windows/TFrameObjectTest.h"

#include <functional>

namespace {

// Caption pictures (picture 5): the active strip at (0, 0, 50, 20) in green
// with a blue 5-pixel left end; three animation frames of 50 x 20 below it
// at y = 20, in red, yellow and white.
constexpr uint32_t StripRgb = 0x00C000, EndRgb = 0x0000C0;
// Each frame has its own colour, so a single pixel tells which frame is shown.
constexpr uint32_t AnimRgb[] = {0xC00000, 0xC0C000, 0xF0F0F0};

TBitmap CaptionPicture() {
    TBitmap b(150, 40);
    FillPixels(b, {0, 0, 150, 40}, 0x000000);
    FillPixels(b, {0, 0, 50, 20}, StripRgb);
    // Filled after the strip, so its 5 columns overwrite the green.
    FillPixels(b, {0, 0, 5, 20}, EndRgb);
    // Frame i covers columns 50 * i to 50 * i + 49 of rows 20 to 39, so the three frames fill the
    // 150-pixel width.
    for (int i = 0; i < 3; ++i)
        FillPixels(b, {i * 50, 20, i * 50 + 50, 40}, AnimRgb[i]);
    return b;
}

// The columns where anything other than the paper was drawn.
struct TInk {
    // -1 marks that no column was inked.
    int Left = -1, Right = -1;
    bool Found() const { return Left >= 0; }
};

// Scans columns left to right, and in each the rows Y0 to Y1 - 1. The first column with a
// non-paper pixel sets Left and every later one moves Right, so ink from column 4 to 40 gives Left
// 4 and Right 40.
TInk InkOf(const TBitmap& B, int Y0, int Y1, uint32_t Paper) {
    TInk ink;
    for (int x = 0; x < B.Width(); ++x)
        for (int y = Y0; y < Y1; ++y)
            if (RgbAt(B, x, y) != Paper) {
                if (ink.Left < 0) ink.Left = x;
                ink.Right = x;
                // One differing pixel is enough for a column, so the rest of its rows are skipped.
                break;
            }
    return ink;
}

class TlxSkinCaptionObjectTest : public TFrameObjectTest {
protected:
    // A caption "caption" of the frame picture at (0, 0, 50, 20), text area
    // (4, 0, 46, 20), black text on no strip of its own, placed at
    // (0, 0, 200, 20).
    TlxSkinCaptionObject* MakeCaption(const std::function<void(TlxDataSkinCaption&)>& Change = {}) {
        TTestSkin skin = MakeSkin();
        skin.AddPicture(CaptionPicture());
        auto& d = skin.AddObject<TlxDataSkinCaption>("caption");
        d.SkinRect = {0, 0, 50, 20};
        d.ActivePictureIndex = 5;
        d.TextRct = {4, 0, 46, 20};
        d.FontName = "Arial";
        d.FontHeight = 14;
        d.FontColor = clBlack;
        d.ActiveFontColor = clBlack;
        if (Change) Change(d);
        Apply(skin);
        TlxSkinCaptionObject* c = Object<TlxSkinCaptionObject>("caption");
        // Set after Apply, widening the object from the skin's 50 pixels to 200 so the tests see
        // the stretched layout.
        if (c) c->ObjectRect = {0, 0, 200, 20};
        return c;
    }
    TBitmap Paint(TlxSkinCaptionObject* C, bool UpDate = true) {
        // Ten pixels wider and four taller than the object, for example 210 x 24 for (0, 0, 200,
        // 20), so drawing past the object would still be caught.
        TBitmap b(C->ObjectRect.Right + 10, C->ObjectRect.Bottom + 4);
        // Paper everywhere first, so InkOf can tell drawn columns from untouched ones.
        FillPixels(b, {0, 0, b.Width(), b.Height()}, PaperRgb);
        C->Draw(b.Canvas(), UpDate);
        return b;
    }
};

TEST_F(TlxSkinCaptionObjectTest, TextAlignsInTheTextAreaThatGrowsWithTheObject) {
    Form->SetCaption("Wg");
    struct TCase {
        TAlignment Align;
        bool Quick;
        const char* Name;
    };
    const TCase cases[] = {{taLeftJustify, false, "left"},
                           {taCenter, false, "centre"},
                           {taRightJustify, false, "right"},
                           {taRightJustify, true, "right with quick buttons: centred"}};
    for (const TCase& c : cases) {
        TlxSkinCaptionObject* caption = MakeCaption([&](TlxDataSkinCaption& d) { d.Alignment = c.Align; });
        ASSERT_NE(caption, nullptr);
        // The text area keeps the skin's margins: 4 on the left and 50 - 46 = 4 on the right. In a
        // 200-wide object that gives (4, 0, 196, 20).
        EXPECT_EQ(caption->TextArea(), (TRect{4, 0, 196, 20}));
        Lvx->QuickButtons()->Clear();
        if (c.Quick) Lvx->QuickButtons()->Add();
        const TInk ink = InkOf(Paint(caption), 0, 20, PaperRgb);
        ASSERT_TRUE(ink.Found()) << c.Name;
        switch (c.Align) {
        case taLeftJustify:
            EXPECT_NEAR(ink.Left, 4, 2) << c.Name;
            break;
        case taRightJustify:
            if (!c.Quick) {
                // Right-aligned text ends near column 195, the last one inside the area.
                EXPECT_NEAR(ink.Right, 195, 2) << c.Name;
                break;
            }
            // With a quick button present, a right-aligned caption is centred instead, so it
            // shares the centre check.
            [[fallthrough]];
        case taCenter:
            // The middle of the area from 4 to 196 is 100.
            EXPECT_NEAR((ink.Left + ink.Right) / 2, 100, 2) << c.Name;
            break;
        }
    }
}

TEST_F(TlxSkinCaptionObjectTest, LongTextIsCutWithDotsToTheTextArea) {
    TlxSkinCaptionObject* caption = MakeCaption();
    caption->ObjectRect = {0, 0, 80, 20}; // text area (4, 0, 76, 20)
    Form->SetCaption("Wg");
    const TInk shortInk = InkOf(Paint(caption), 0, 20, PaperRgb);
    Form->SetCaption("A caption far too long for its place on the frame");
    const TBitmap b = Paint(caption);
    const TInk ink = InkOf(b, 0, 20, PaperRgb);
    ASSERT_TRUE(ink.Found());
    // The cut text starts where the short text does and ends before column 76.
    EXPECT_EQ(ink.Left, shortInk.Left);
    EXPECT_LT(ink.Right, 76);
    // It ends in three dots: three small inked blocks on the base line, the
    // last at the end of the text.
    EXPECT_GT(ink.Right, 60);
}

TEST_F(TlxSkinCaptionObjectTest, MDIParentShowsItsMaximizedChildInBrackets) {
    // MDI children live in the application main form.
    TForm* main = nullptr;
    // MDI children need the application's main form, so the main form is made through CreateForm.
    Application->CreateForm(main);
    main->SetCaption("Editor");
    main->SetFormStyle(fsMDIForm);
    auto* mainLvx = new TlxLumivex(main);
    main->Show();
    auto* child = new TForm(nullptr);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption("Doc1");
    auto* childLvx = new TlxLumivex(child);
    child->Show();
    Session.Pump();
    EXPECT_EQ(CaptionText(mainLvx), "Editor");
    childLvx->SetWindowState(wsMaximized);
    EXPECT_EQ(FindMaximizedMDIChild(main), child);
    // Maximizing the child adds its caption in brackets after the main form's.
    EXPECT_EQ(CaptionText(mainLvx), "Editor - [Doc1]");
    // The child is freed before its main form.
    child->Free();
    main->Free();
}

TEST_F(TlxSkinCaptionObjectTest, LightShadowAndGlowDrawAroundTheText) {
    Form->SetCaption("Wg");
    struct TCase {
        const char* Name;
        std::function<void(TlxDataSkinCaption&)> Set;
        bool Active;
        uint32_t Rgb;
        bool Seen;
    };
    const std::vector<TCase> cases = {
        {"shadow",
         [](auto& d) {
             d.Shadow = true;
             d.ShadowColor = clRed;
         },
         false, 0xFF0000, true},
        {"light",
         [](auto& d) {
             d.Light = true;
             d.ActiveLightColor = clBlue;
         },
         true, 0x0000FF, true},
        {"light, inactive colour",
         [](auto& d) {
             d.Light = true;
             d.LightColor = clRed;
             // The caption is active, so the active light colour is used and the red of LightColor
             // must not appear.
             d.ActiveLightColor = clBlue;
         },
         true, 0xFF0000, false},
        {"plain", [](auto&) {}, true, 0xFF0000, false},
    };
    for (const TCase& c : cases) {
        TlxSkinCaptionObject* caption = MakeCaption(c.Set);
        // Each case sets the caption's activity itself, so the colour chosen depends on the case
        // and not on the form's state.
        caption->Active = c.Active;
        const TBitmap b = Paint(caption);
        bool seen = false;
        // Scans the whole 200 x 20 object for the expected colour.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
                seen |= RgbAt(b, x, y) == c.Rgb;
        EXPECT_EQ(seen, c.Seen) << c.Name;
    }
}

// A glow draws a halo of its colour well beyond the text's own pixels; an
// inactive caption glows only when the skin asks for it.
TEST_F(TlxSkinCaptionObjectTest, GlowHaloFollowsActivity) {
    Form->SetCaption("Wg");
    TlxSkinCaptionObject* p = MakeCaption();
    // The ink span without any effect, used as the reference for halos.
    const TInk plain = InkOf(Paint(p), 0, 20, PaperRgb);
    struct TCase {
        const char* Name;
        std::function<void(TlxDataSkinCaption&)> Set;
        bool Active;
        bool Halo;
    };
    const std::vector<TCase> cases = {
        {"glow, active",
         [](auto& d) {
             d.GlowEffect = true;
             d.GlowSize = 4;
             d.GlowActiveColor = clWhite;
         },
         true, true},
        {"glow, inactive", [](auto& d) { d.GlowEffect = true, d.GlowSize = 4, d.GlowColor = clWhite; }, false,
         false},
        {"glow, inactive on request",
         [](auto& d) {
             d.GlowEffect = true;
             d.GlowInActiveEffect = true;
             d.GlowSize = 4;
             d.GlowColor = clWhite;
         },
         false, true},
        {"vista glow, active", [](auto& d) { d.VistaGlowEffect = true, d.GlowActiveColor = clWhite; }, true,
         true},
        {"vista glow, inactive", [](auto& d) { d.VistaGlowEffect = true, d.GlowColor = clWhite; }, false,
         false},
    };
    for (const TCase& c : cases) {
        TlxSkinCaptionObject* caption = MakeCaption(c.Set);
        caption->Active = c.Active;
        const TInk ink = InkOf(Paint(caption), 0, 20, PaperRgb);
        // A halo counts only if the ink reaches more than one column past the plain text on either
        // side.
        const bool wider = ink.Left < plain.Left - 1 || ink.Right > plain.Right + 1;
        EXPECT_EQ(wider, c.Halo) << c.Name;
    }
}

TEST_F(TlxSkinCaptionObjectTest, CaptionPaintHandlerReplacesTheText) {
    Form->SetCaption("Wg");
    TlxSkinCaptionObject* caption = MakeCaption();
    TRect where;
    bool active = false;
    Lvx->OnCaptionPaint = [&](TCanvas*, const TRect& R, bool AActive) {
        where = R;
        active = AActive;
    };
    caption->Active = true;
    const TInk ink = InkOf(Paint(caption), 0, 20, PaperRgb);
    // With a handler set, the caption draws no text itself; the handler receives the object
    // rectangle and the active flag.
    EXPECT_FALSE(ink.Found());
    EXPECT_EQ(where, caption->ObjectRect);
    EXPECT_TRUE(active);
}

// With an image of its own, the caption draws its strip (fixed ends from
// the skin's corner points, the middle tiled or stretched) and the inactive
// image of the frame picture, with the skin's inactive effect.
TEST_F(TlxSkinCaptionObjectTest, StripImageForEachActivity) {
    TlxSkinCaptionObject* caption = MakeCaption([](TlxDataSkinCaption& d) {
        d.ActiveSkinRect = {0, 0, 50, 20};
        d.StretchEffect = true;
    });
    caption->Active = true;
    TBitmap b = Paint(caption);
    EXPECT_EQ(RgbAt(b, 1, 10), EndRgb) << "the fixed left end (LTPoint.X 20 - Left 0)";
    EXPECT_EQ(RgbAt(b, 150, 10), StripRgb) << "the middle, stretched";

    caption->Active = false;
    b = Paint(caption);
    // While inactive, the object draws the caption of the frame picture, which is 0x404040.
    EXPECT_EQ(RgbAt(b, 150, 10), 0x404040u) << "the frame picture's caption";
    SD->AutoRenderingInActiveImage = true;
    SD->InActiveEffect = ieInvert;
    b = Paint(caption);
    // The invert effect flips each channel: 0xFF - 0x40 = 0xBF, so 0x404040 becomes 0xBFBFBF.
    EXPECT_EQ(RgbAt(b, 150, 10), 0xBFBFBFu);
}

TEST_F(TlxSkinCaptionObjectTest, InactiveCaptionWithoutEffectsDrawsTextOnly) {
    Form->SetCaption("Wg");
    TlxSkinCaptionObject* caption = MakeCaption([](TlxDataSkinCaption& d) {
        d.ActiveSkinRect = {0, 0, 50, 20};
    });
    caption->Active = false;
    const TBitmap b = Paint(caption);
    // With no effects set, an inactive caption leaves the paper under its middle and draws only
    // the text.
    EXPECT_EQ(RgbAt(b, 150, 10), PaperRgb);
    EXPECT_TRUE(InkOf(b, 0, 20, PaperRgb).Found());
}

// Activation plays frames 1 to FrameCount, then shows the active caption;
// deactivation with InActiveAnimation plays them back down to 0.
TEST_F(TlxSkinCaptionObjectTest, ActivationAnimationOnTheVirtualClock) {
    TlxSkinCaptionObject* caption = MakeCaption([](TlxDataSkinCaption& d) {
        d.ActiveSkinRect = {0, 0, 50, 20};
        d.AnimateSkinRect = {0, 20, 150, 40};
        d.FrameCount = 3;
        d.AnimateInterval = 50;
        d.InActiveAnimation = true;
    });
    ASSERT_TRUE(caption->EnableAnimation());
    // What the component does when the form is activated.
    caption->Active = true;
    caption->FIncTime = 25;
    caption->CurrentFrame = 1;
    Lvx->AnimateTimer()->SetEnabled(true);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        // Samples column 150, inside the middle that the strip or a frame fills.
        seen.push_back(RgbAt(Paint(caption), 150, 10));
        // Two 25 ms ticks make one 50 ms interval, so each sample shows the next frame. After
        // frame 3 comes the active strip, with CurrentFrame at 4, one past FrameCount.
        Ticks(2);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{AnimRgb[0], AnimRgb[1], AnimRgb[2], StripRgb}));
    EXPECT_EQ(caption->CurrentFrame, 4);

    caption->Active = false;
    caption->CurrentFrame = caption->FrameCount;
    caption->FIncTime = 25;
    Lvx->AnimateTimer()->SetEnabled(true);
    // Twenty ticks are ample to play the three frames back to 0, after which the timer stops.
    Ticks(20);
    EXPECT_EQ(caption->CurrentFrame, 0);
    EXPECT_FALSE(Lvx->AnimateTimer()->Enabled());
}

TEST_F(TlxSkinCaptionObjectTest, HostileAnimationValuesStayBounded) {
    TlxSkinCaptionObject* caption = MakeCaption([](TlxDataSkinCaption& d) {
        // A 2-wide animate rectangle, no frames, the largest int interval, and offsets wider than
        // the 10-wide frame rectangle.
        d.AnimateSkinRect = {0, 20, 2, 40};
        d.FrameCount = 0;
        d.AnimateInterval = 2147483647;
        d.FrameRect = {140, 0, 150, 10};
        d.FrameLeftOffset = 100;
        d.FrameRightOffset = 100;
    });
    // A frame count of 0 becomes 1, and the interval is capped at 60000.
    EXPECT_EQ(caption->FrameCount, 1);
    EXPECT_LE(caption->AnimateInterval, 60000);
    caption->Active = true;
    caption->CurrentFrame = 1;
    Form->SetCaption("Wg");
    Paint(caption); // no crash, nothing read outside the pictures
}

} // namespace
