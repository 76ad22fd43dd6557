/*
 * Checks the skinned panel family against a small generated skin. PanelPicture draws a 40 x 40
 * panel look plus check, uncheck and marker images, LoadSkin registers it under "panel" and
 * "groupbox" in SD, and Panel makes a 120 x 60 control with a fixed font that is attached to SD
 * only when skinned. Each test then drives the control through setters, simulated mouse input or
 * direct painting, and compares client rectangles, states, events or pixels. Skinned expectations
 * follow the skin's numbers: a client of {4, 16, 116, 56} is the skin's 4-pixel sides and 16-row
 * band kept on a 120 x 60 panel.
 */
#include "SkinControlProbes.h"

#include "platform/vcl/TDragDockObject.h"
#include "skin/controls/TlxSkinGroupBox.h"
#include "skin/controls/TlxSkinPaintPanel.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/pictures/PixelArt.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>

namespace {

// A panel of 40 x 40 at (0, 0): a caption band of 16 rows, sides of 4, a
// pale client; beside it a check image (40, 0, 52, 12), an uncheck image
// (52, 0, 64, 12) and a roll-up marker frame (40, 12, 50, 22).
TBitmap PanelPicture() {
    // 64 wide holds the 40-pixel panel look plus two 12-pixel images side by side; the marker
    // frame sits under the check image.
    TBitmap b(64, 40);
    // Filled first so every pixel that no part covers, such as the area right of the marker frame,
    // has one known value.
    b.Fill(0xFF000000);
    FillPixels(b, {0, 0, 40, 40}, 0x204080);
    FillPixels(b, {0, 0, 40, 16}, 0x3060A0);
    // The client leaves a side of 4 on the left and right and 4 rows at the bottom, running from
    // row 16 to row 36.
    FillPixels(b, {4, 16, 36, 36}, 0xE0E8F0);
    FillPixels(b, {40, 0, 52, 12}, 0x7F007F); // key colour round the box
    // The inner 10 x 10 of the check image, leaving a one-pixel ring of the key colour around it.
    FillPixels(b, {41, 1, 51, 11}, 0x00A000);
    FillPixels(b, {52, 0, 64, 12}, 0x7F007F);
    FillPixels(b, {53, 1, 63, 11}, 0xFFFFFF);
    FillPixels(b, {40, 12, 50, 22}, 0xFFD000);
    return b;
}

TBitmap GlyphStrip() {
    TBitmap g(16, 8); // two frames of 8 x 8: red enabled, grey disabled
    FillPixels(g, {0, 0, 8, 8}, 0xD00000);
    FillPixels(g, {8, 0, 16, 8}, 0x909090);
    // One pixel per frame, the bottom-left of each, at (0, 7) and (8, 7).
    FillPixels(g, {0, 7, 1, 8}, 0xFF00FF); // the transparent corners
    FillPixels(g, {8, 7, 9, 8}, 0xFF00FF);
    return g;
}

// A panel taken down the frame path or not, with the image it makes when
// that path is off.
class TFramedPanel : public TlxSkinPanel {
public:
    using TlxSkinPanel::TlxSkinPanel;
    // Writes the base class's FForceBackground directly, which is what puts the panel on the frame
    // path in the tests below.
    void SetFramed(bool Framed) { FForceBackground = Framed; }
    bool FramePath() const { return FramePathDrawsBackground(); }
    // Renders with FForceBackground cleared and then puts the caller's value back, so the panel
    // leaves this call on the same path it entered; the frame-path test relies on that when it
    // checks FramePath afterwards.
    TBitmap UnframedImage() {
        const bool framed = FForceBackground;
        FForceBackground = false;
        TBitmap b = ControlImage();
        FForceBackground = framed;
        return b;
    }
};

class TlxSkinPanelTest : public TSkinControlTest {
protected:
    // The panel description "panel" (and "groupbox") over PanelPicture.
    void LoadSkin(std::function<void(TlxDataSkinPanelControl&)> Edit = {}) {
        TTestSkin skin;
        int picture = skin.AddPicture(PanelPicture());
        // Both names get the same description and the same Edit, so a test that edits the skin for
        // the group box changes the plain panel too.
        for (const char* name : {"panel", "groupbox"}) {
            auto& d = skin.Add<TlxDataSkinPanelControl>(name);
            d.PictureIndex = picture;
            d.MaskPictureIndex = -1;
            d.SkinRect = {0, 0, 40, 40};
            // The four corner points lie on the corners of ClRect, splitting the 40 x 40 look into
            // the 16-row band, the 4-pixel sides and the 4-row bottom.
            d.LTPoint = {4, 16};
            d.RTPoint = {36, 16};
            d.LBPoint = {4, 36};
            d.RBPoint = {36, 36};
            d.ClRect = {4, 16, 36, 36};
            d.CaptionRect = {4, 0, 36, 16};
            d.FontName = "Arial";
            d.FontHeight = 12;
            d.FontColor = clWhite;
            d.Alignment = taLeftJustify;
            d.BGPictureIndex = -1;
            d.CheckImageRect = {40, 0, 52, 12};
            d.UnCheckImageRect = {52, 0, 64, 12};
            d.MarkFrameRect = {40, 12, 50, 22};
            // Edit runs after the defaults, so whatever it sets overrides them.
            if (Edit) Edit(d);
        }
        // SD is filled only once both descriptions are complete; a panel already attached to SD
        // picks up the load, as the fold test shows.
        skin.LoadInto(SD);
    }
    // Every panel sits at (10, 10) of the form, and Arial 12 matches the skin's FontName and
    // FontHeight, so built-in and skinned captions use the same font.
    template <class T = TlxSkinPanel> T* Panel(bool Skinned, int W = 120, int H = 60) {
        T* p = Make<T>(10, 10, W, H);
        p->DefaultFont()->SetName("Arial");
        p->DefaultFont()->SetHeight(12);
        if (Skinned) p->SetSkinData(SD);
        return p;
    }
    // Turns GetSkinClientRect's out-parameter into a value that EXPECT_EQ can compare.
    static TRect ClientOf(TlxSkinPanel* P) {
        TRect r;
        P->GetSkinClientRect(r);
        return r;
    }
};

} // namespace

TEST_F(TlxSkinPanelTest, ANewPanelIsFramedWithoutCaption) {
    auto* p = Make<TlxSkinPanel>(10, 10, 150, 150);
    p->SetBounds(10, 10, 150, 150);
    // Built without Make, so its size and caption mode are the constructor's own: 150 x 150 and no
    // caption.
    auto* fresh = new TlxSkinPanel(Form);
    EXPECT_EQ(fresh->Width(), 150);
    EXPECT_EQ(fresh->Height(), 150);
    EXPECT_FALSE(fresh->CaptionMode());
    fresh->Free();
    // A one-pixel frame on each side leaves {1, 1, 149, 149} of the 150 x 150 panel.
    EXPECT_EQ(ClientOf(p), (TRect{1, 1, 149, 149}));
    TBitmap shot = Shot(p);
    // The legend turns each pixel into a letter. Row 0 and column 0 read "s" and the rest "f" at
    // the top-left, with the mirror image at the bottom-right, so the frame is one pixel thick at
    // both corners.
    EXPECT_EQ(PixelArt(shot, {0, 0, 3, 3}, TestSkinLegend()), (TPixelRows{"sss", "sff", "sff"}));
    EXPECT_EQ(PixelArt(shot, {147, 147, 150, 150}, TestSkinLegend()), (TPixelRows{"ffs", "ffs", "sss"}));
}

TEST_F(TlxSkinPanelTest, ClientRectangleByFrameCaptionAndSkin) {
    // The expected clients follow from a one-pixel frame and a 22-row caption. Without a frame the
    // client starts at row 22, with one at 1 + 22 = 23, and the ribbon puts the caption at the
    // bottom, 60 - 1 - 22 = 37. Skinned panels keep the skin's sides and band: 4, 16, 120 - 4 =
    // 116 and 60 - 4 = 56. Only an unframed skinned panel without a caption gets the whole area.
    struct Case {
        const char* Name;
        bool Skinned;
        TlxSkinBorderStyle Style;
        bool Caption, Ribbon;
        TRect Client; // of a panel of 120 x 60
    } cases[] = {
        {"frame", false, bvFrame, false, false, {1, 1, 119, 59}},
        {"frame and caption", false, bvFrame, true, false, {1, 23, 119, 59}},
        {"no frame and caption", false, bvNone, true, false, {0, 22, 120, 60}},
        {"ribbon caption at the bottom", false, bvRaised, true, true, {1, 1, 119, 37}},
        {"skinned: the grown client", true, bvFrame, false, false, {4, 16, 116, 56}},
        {"skinned, no frame, no caption: all of it", true, bvNone, false, false, {0, 0, 120, 60}},
        {"skinned, no frame, caption: the grown client", true, bvNone, true, false, {4, 16, 116, 56}},
    };
    LoadSkin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* p = Panel(c.Skinned);
        p->SetBorderStyle(c.Style);
        p->SetCaptionMode(c.Caption);
        p->SetRibbonStyle(c.Ribbon);
        EXPECT_EQ(ClientOf(p), c.Client);
        // A child aligned to the client must land on the same rectangle, which shows that
        // alignment and GetSkinClientRect agree.
        auto* child = Make<TProbeSkinControl>(0, 0, 10, 10, p);
        child->SetAlign(alClient);
        EXPECT_EQ(child->BoundsRect(), c.Client);
        p->Free();
    }
}

TEST_F(TlxSkinPanelTest, CheckedEnablesTheChildrenAndAlwaysTellsOnChecked) {
    auto* p = Panel(false);
    p->SetCaptionMode(true);
    p->SetCheckedMode(true);
    auto* a = Make<TProbeSkinControl>(5, 30, 10, 10, p);
    auto* b = Make<TProbeGraphicSkinControl>(20, 30, 10, 10, p);
    // Counts OnChecked calls; the steps show it fires on every SetChecked, even one that keeps the
    // value.
    int told = 0;
    p->OnChecked = [&](TObject*) { ++told; };
    // Each step sets AutoEnabledControls before Checked. With it on, both the windowed and the
    // graphic child follow Checked; with it off, they keep the enabled state from the step before.
    struct Step {
        bool Checked;
        bool Auto;
        bool ChildrenEnabled;
        int Told;
    } steps[] = {
        {false, true, false, 1},
        {false, true, false, 2}, // unchanged, told again
        {true, true, true, 3},
        {false, false, true, 4}, // without AutoEnabledControls the children stay
    };
    for (const Step& s : steps) {
        p->SetAutoEnabledControls(s.Auto);
        p->SetChecked(s.Checked);
        EXPECT_EQ(a->Enabled(), s.ChildrenEnabled);
        EXPECT_EQ(b->Enabled(), s.ChildrenEnabled);
        EXPECT_EQ(told, s.Told);
    }
    // A release on the caption's box toggles it.
    Session.Click(At(p, 10, 10));
    Session.Pump();
    EXPECT_TRUE(p->Checked());
}

TEST_F(TlxSkinPanelTest, RollingUpFoldsToTheCaptionAndBackKeepingHiddenChildrenHidden) {
    auto* p = Panel(false, 120, 150);
    p->SetCaptionMode(true);
    p->SetRollUpMode(true);
    auto* shown = Make<TProbeSkinControl>(5, 40, 10, 10, p);
    auto* hidden = Make<TProbeGraphicSkinControl>(20, 40, 10, 10, p);
    hidden->Hide();
    // Records RollUpState at each OnChangeRollUpState, so the vector shows both how often the
    // event fired and in which state.
    std::vector<bool> told;
    p->OnChangeRollUpState = [&](TObject*) { told.push_back(p->RollUpState()); };

    // The folded height of 23 is the frame's 1 row plus the 22-row caption, the same top as a
    // framed panel's client with a caption. RealHeight keeps 150 while folded and reads -1
    // otherwise.
    struct Step {
        const char* Name;
        TPoint Release; // in the panel
        bool Rolled;
        int Height;
    } steps[] = {
        {"release outside the caption", {60, 80}, false, 150},
        {"release on the caption folds", {60, 10}, true, 23},
        {"release on the caption unfolds", {60, 10}, false, 150},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        Session.Click(At(p, s.Release.X, s.Release.Y));
        Session.Pump();
        EXPECT_EQ(p->RollUpState(), s.Rolled);
        EXPECT_EQ(p->Height(), s.Height);
        EXPECT_EQ(p->RealHeight(), s.Rolled ? 150 : -1);
        EXPECT_EQ(shown->Visible(), !s.Rolled);
        // The child hidden before the fold stays hidden after the unfold, so unfolding shows only
        // the children the fold itself hid.
        EXPECT_FALSE(hidden->Visible());
    }
    // The release outside the caption raised no event, so only the two real changes are recorded.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(TlxSkinPanelTest, RollUpStateRestoresOnlyConstraintsAFoldSaved) {
    auto* p = Panel(false, 120, 150);
    p->SetCaptionMode(true);
    p->Constraints()->SetMinHeight(100);
    // Mode off: nothing was saved, the limits stay and the state stays false.
    p->SetRollUpState(true);
    EXPECT_FALSE(p->RollUpState());
    EXPECT_EQ(p->Constraints()->MinHeight(), 100);
    // A fold lifts the limit, the unfold puts it back.
    p->SetRollUpMode(true);
    // With the mode on, the fold sets MinHeight to 0, since a minimum of 100 would keep the panel
    // from shrinking to 23.
    p->SetRollUpState(true);
    EXPECT_EQ(p->Height(), 23);
    EXPECT_EQ(p->Constraints()->MinHeight(), 0);
    p->SetRollUpState(false);
    EXPECT_EQ(p->Height(), 150);
    EXPECT_EQ(p->Constraints()->MinHeight(), 100);
    // Folded, then the mode goes off: the saved limit comes back.
    p->SetRollUpState(true);
    // The mode goes off while the fold's saved minimum is still held; SetRollUpState(false) then
    // restores it even with the mode off.
    p->SetRollUpMode(false);
    p->SetRollUpState(false);
    EXPECT_FALSE(p->RollUpState());
    EXPECT_EQ(p->Constraints()->MinHeight(), 100);
}

TEST_F(TlxSkinPanelTest, AFoldedPanelFoldsAgainForANewSkin) {
    auto* p = Panel(false, 120, 150);
    p->SetCaptionMode(true);
    p->SetRollUpMode(true);
    p->SetRollUpState(true);
    EXPECT_EQ(p->Height(), 23);
    // The skin data is attached while folded and filled only afterwards by LoadSkin.
    p->SetSkinData(SD);
    LoadSkin();
    EXPECT_EQ(p->Height(), 20); // the caption band and the bottom side
    // RealHeight still holds the 150 from before the skin, so unfolding returns to it.
    EXPECT_EQ(p->RealHeight(), 150);
    p->SetRollUpState(false);
    EXPECT_EQ(p->Height(), 150);
}

TEST_F(TlxSkinPanelTest, LooksAsGoldens) {
    LoadSkin();
    // An image list of 10 x 10 with one image at index 0, used by the skinned cases for their
    // caption image.
    TCustomImageList* images = new TImageList(Form);
    images->SetWidth(10);
    images->SetHeight(10);
    TBitmap blue(10, 10);
    blue.Fill(0xFF2040E0);
    images->Add(&blue, nullptr);
    struct Case {
        const char* Golden;
        bool Skinned;
        std::function<void(TlxSkinPanel*)> Set;
    } cases[] = {
        {"builtin-frame", false, [](TlxSkinPanel*) {}},
        {"builtin-raised", false, [](TlxSkinPanel* p) { p->SetBorderStyle(bvRaised); }},
        {"builtin-lowered", false, [](TlxSkinPanel* p) { p->SetBorderStyle(bvLowered); }},
        {"builtin-caption", false,
         [](TlxSkinPanel* p) {
             p->SetCaptionMode(true);
             p->SetCaption("Files");
         }},
        {"builtin-caption-glyph-check-rollup", false,
         [](TlxSkinPanel* p) {
             p->SetCaptionMode(true);
             p->SetCaption("Files");
             p->SetGlyph(GlyphStrip());
             p->SetNumGlyphs(2);
             p->SetCheckedMode(true);
             p->SetChecked(true);
             p->SetRollUpMode(true);
         }},
        {"builtin-caption-centre-disabled", false,
         [](TlxSkinPanel* p) {
             p->SetCaptionMode(true);
             p->SetCaption("Files");
             p->SetGlyph(GlyphStrip());
             p->SetNumGlyphs(2);
             p->SetDefaultAlignment(taCenter);
             p->SetEnabled(false);
         }},
        {"builtin-ribbon", false,
         [](TlxSkinPanel* p) {
             p->SetCaptionMode(true);
             p->SetRibbonStyle(true);
             p->SetCaption("Files");
         }},
        {"skinned", true, [](TlxSkinPanel* p) { p->SetCaption("Files"); }},
        {"skinned-check-image-rollup", true,
         [images](TlxSkinPanel* p) {
             p->SetCaption("Files");
             p->SetCheckedMode(true);
             p->SetChecked(true);
             p->SetCaptionImageList(images);
             p->SetCaptionImageIndex(0);
             p->SetRollUpMode(true);
         }},
        {"skinned-image-left", true,
         [images](TlxSkinPanel* p) {
             p->SetCaption("Files");
             p->SetCaptionImageList(images);
             p->SetCaptionImageIndex(0);
             p->SetImagePosition(lxipLeft);
         }},
        {"skinned-no-frame-tiled", true, [](TlxSkinPanel* p) { p->SetBorderStyle(bvNone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Golden);
        auto* p = Panel(c.Skinned, 120, 60);
        c.Set(p);
        // Each case gets a new 120 x 60 panel, and the golden's name is the case name under
        // skin/controls/TlxSkinPanel/.
        EXPECT_TRUE(MatchesGolden(Shot(p), std::string("skin/controls/TlxSkinPanel/") + c.Golden, 0));
        p->Free();
    }
}

TEST_F(TlxSkinPanelTest, TransparentModeDrawsOverTheParentAndTellsTheChildren) {
    LoadSkin();
    // A teal form gives the goldens a known colour for whatever the transparent panel takes from
    // its parent.
    Form->SetColor(clTeal);
    auto* p = Panel(true);
    auto* child = Make<TProbeSkinControl>(10, 30, 10, 10, p);
    child->SetName("child");
    // BackgroundLog collects the names of the probe controls that are told; it is cleared before
    // each action so only that action's notices count.
    BackgroundLog().clear();
    p->SetTransparentMode(true);
    EXPECT_EQ(BackgroundLog(), (std::vector<std::string>{"child"}));
    BackgroundLog().clear();
    p->SetLeft(12); // moving a transparent panel tells the children again
    // The log is read after Pump, so a notice sent through the message queue still counts.
    Session.Pump();
    EXPECT_EQ(BackgroundLog(), (std::vector<std::string>{"child"}));
    EXPECT_TRUE(MatchesGolden(Shot(p), "skin/controls/TlxSkinPanel/transparent", 0));
    p->SetCaptionMode(true);
    p->SetCaption("Files");
    EXPECT_TRUE(MatchesGolden(Shot(p), "skin/controls/TlxSkinPanel/transparent-caption", 0));
}

TEST_F(TlxSkinPanelTest, PaintPanelHandsItsCanvasAndClientToTheApplication) {
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned);
        // LoadSkin runs only for the skinned pass, which comes second.
        if (skinned) LoadSkin();
        auto* p = Panel<TlxSkinPaintPanel>(skinned);
        std::vector<TRect> areas;
        // The handler records the rectangle it is given and fills its top-left 2 x 2 in red.
        p->OnPanelPaint = [&](TCanvas* C, const TRect& R) {
            areas.push_back(R);
            C->Brush()->SetColor(clRed);
            C->FillRect({R.Left, R.Top, R.Left + 2, R.Top + 2});
        };
        TBitmap shot = Shot(p);
        // Painting may call the handler more than once, so the last rectangle is the one checked.
        ASSERT_FALSE(areas.empty());
        const TRect client = skinned ? TRect{4, 16, 116, 56} : TRect{1, 1, 119, 59};
        EXPECT_EQ(areas.back(), client);
        // clRed read back as 0xFF0000 at the client's corner shows the handler drew on the canvas
        // that reached the screen.
        EXPECT_EQ(PixelAt(shot, client.Left, client.Top), 0xFF0000u);
        p->Free();
    }
}

TEST_F(TlxSkinPanelTest, GroupBoxDrawsWholeWhenItsClientEndsAboveTheCaption) {
    struct Case {
        const char* Name;
        TRect ClRect;
        TRect CaptionRect;
        bool Framed;
    } cases[] = {
        {"client below the caption: a frame", {4, 16, 36, 36}, {4, 0, 36, 16}, true},
        {"client above the caption: whole", {4, 4, 36, 10}, {4, 20, 36, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both descriptions take the case's ClRect and CaptionRect; the second case puts the
        // client, rows 4 to 10, above a caption at rows 20 to 30.
        LoadSkin([&](TlxDataSkinPanelControl& d) {
            d.ClRect = c.ClRect;
            d.CaptionRect = c.CaptionRect;
        });
        auto* g = Panel<TlxSkinGroupBox>(true);
        EXPECT_TRUE(g->CaptionMode());
        // A group box defaults to caption mode and to the "groupbox" description, which is why
        // LoadSkin also fills that name.
        EXPECT_EQ(g->SkinDataName(), "groupbox");
        g->Repaint();
        // ForceBackground is read after the repaint. It is true (the frame path) when the client
        // lies below the caption, and false when the skin is drawn whole.
        EXPECT_EQ(g->ForceBackground(), c.Framed);
        g->Free();
    }
}

TEST_F(TlxSkinPanelTest, PaintSkinToDrawsWhatTheScreenShows) {
    LoadSkin();
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned);
        auto* p = Panel(skinned);
        p->SetCaption("Files");
        // The unskinned panel shows its built-in caption and the skinned one its plain skin, so
        // both drawing routes are compared.
        p->SetCaptionMode(!skinned);
        // The copy is five pixels larger and drawn at (5, 5), so the comparison also checks that
        // PaintSkinTo honours its offset.
        TBitmap copy(p->Width() + 5, p->Height() + 5);
        p->PaintSkinTo(copy.Canvas(), 5, 5);
        TBitmap shot = Shot(p);
        // Counting the differing pixels gives one failure with a count instead of one failure per
        // pixel.
        int differing = 0;
        for (int y = 0; y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x)
                differing += PixelAt(copy, x + 5, y + 5) != PixelAt(shot, x, y);
        EXPECT_EQ(differing, 0);
        p->Free();
    }
}

TEST_F(TlxSkinPanelTest, PaintSkinToDrawsTheWholeImageAlsoDownTheFramePath) {
    LoadSkin();
    struct Case {
        const char* Name;
        TlxSkinBorderStyle Border;
        bool Caption;
    } cases[] = {{"raised, caption", bvRaised, true},
                 {"no frame, caption", bvNone, true},
                 {"no frame, no caption", bvNone, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* p = Panel<TFramedPanel>(true);
        p->SetBorderStyle(c.Border);
        p->SetCaptionMode(c.Caption);
        p->SetCaption("Files");
        // Forced onto the frame path; the ASSERT stops the case if the panel does not report it,
        // since the rest would then compare the ordinary path.
        p->SetFramed(true);
        ASSERT_TRUE(p->FramePath());
        p->Repaint();
        const TBitmap shot = Shot(p);
        // The reference image is the same panel rendered with the flag cleared, that is, off the
        // frame path.
        const TBitmap whole = p->UnframedImage();
        TBitmap copy(p->Width(), p->Height());
        // PaintSkinTo must draw that whole image even though the panel is on the frame path.
        p->PaintSkinTo(copy.Canvas(), 0, 0);
        // Compares only the panel's own width and height, the size of all three bitmaps involved.
        auto differing = [p](const TBitmap& A, const TBitmap& B) {
            int n = 0;
            for (int y = 0; y < p->Height(); ++y)
                for (int x = 0; x < p->Width(); ++x)
                    n += PixelAt(A, x, y) != PixelAt(B, x, y);
            return n;
        };
        EXPECT_EQ(differing(copy, whole), 0);
        // The paint aside left the panel on the frame path and its look as it was.
        EXPECT_TRUE(p->FramePath());
        p->Invalidate();
        // Invalidate and a new Shot repaint the panel, and the new picture must equal the one
        // taken before PaintSkinTo.
        EXPECT_EQ(differing(Shot(p), shot), 0);
        p->Free();
    }
}

TEST_F(TlxSkinPanelTest, APanelTakesDraggedControlsAndDocksPanels) {
    LoadSkin();
    auto* site = Make<TlxSkinPanel>(10, 100, 200, 150);
    site->SetSkinData(SD);
    site->SetCaptionMode(true);
    site->SetCaption("Dock");
    // The caption-mode site accepts docked controls.
    site->SetDockSite(true);
    auto* tool = Make<TlxSkinPanel>(250, 10, 60, 40);
    // dkDock with dmAutomatic lets a press and move on the tool start a dock drag by itself.
    tool->SetDragKind(dkDock);
    tool->SetDragMode(dmAutomatic);
    std::vector<std::string> log;
    // Logs each OnDockOver by its drag state, so the expected log also shows that no leave came
    // before the drop.
    site->OnDockOver = [&](TObject*, TDragDockObject*, int, int, TDragState State, bool&) {
        log.push_back(State == dsDragEnter ? "over enter" : State == dsDragMove ? "over move" : "over leave");
    };
    site->OnDockDrop = [&](TObject*, TDragDockObject* Source, int, int) {
        log.push_back("docked " + std::string(Source->Control() == tool ? "tool" : "?"));
    };
    Session.Pump();

    // Held 10,10 from its corner, let go at 60,160 of the form; through the
    // program's own loop.
    Session.Drag(At(tool, 10, 10), Form->ClientToScreen({60, 160}), 3);
    Application->ProcessMessages();
    EXPECT_EQ(tool->Parent(), site);
    // Letting go at (60, 160) of the form while holding the tool 10, 10 from its corner puts that
    // corner at (50, 150) of the form; with the site at (10, 100), that is (40, 50) in the site.
    EXPECT_EQ(site->ScreenToClient(tool->ClientToScreen({0, 0})), (TPoint{40, 50}));
    EXPECT_EQ(log, (std::vector<std::string>{"over enter", "over move", "docked tool"}));

    // Controls dragged onto it reach its OnDragDrop and stay where they are.
    auto* label = Make<TlxSkinPanel>(250, 60, 40, 20);
    // Its DragKind is never set, so this is a plain drag that reaches OnDragDrop instead of
    // docking.
    label->SetDragMode(dmAutomatic);
    TObject* dropped = nullptr;
    site->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
    site->OnDragDrop = [&](TObject*, TObject* Source, int, int) { dropped = Source; };
    Session.Drag(At(label, 5, 5), At(site, 150, 100));
    Application->ProcessMessages();
    EXPECT_EQ(dropped, label);
    EXPECT_EQ(label->Parent(), Form) << "a plain drag moves nothing";
}

// The transparent look's caption is as wide as its text: a click there folds
// the panel before it is first painted, and after the caption changes.
TEST_F(TlxSkinPanelTest, ATransparentCaptionIsFoundBeforeItIsPainted) {
    LoadSkin();
    auto* p = Panel(true, 200, 80);
    p->SetTransparentMode(true);
    p->SetCaptionMode(true);
    p->SetRollUpMode(true);
    p->SetCaption("Files");
    // Messages go straight to the panel with Perform and nothing pumps the queue, so the clicks
    // arrive before any paint; row 5 lies in the caption band.
    auto click = [&](int X) {
        p->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, 5));
        p->Perform(WM_LBUTTONUP, 0, MakeLParam(X, 5));
    };
    // At x = 10 the click is on "Files" and folds the panel, and the next click unfolds it; at x =
    // 120 the click is past the short text and its arrow and changes nothing.
    struct Step {
        const char* Name;
        int X;
        bool Rolled;
    } steps[] = {
        {"on the text", 10, true},
        {"on the text again", 10, false},
        {"past the text and its arrow", 120, false},
    };
    for (const Step& s : steps) {
        click(s.X);
        EXPECT_EQ(p->RollUpState(), s.Rolled) << s.Name;
    }
    // The longer text reaches past x = 120, so the same click now folds the panel.
    p->SetCaption("Files of this week and the last");
    click(120);
    EXPECT_TRUE(p->RollUpState()) << "on the longer text";
}
