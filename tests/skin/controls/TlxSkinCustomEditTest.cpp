/*
 * Checks the skinned edit's layout, hit codes, button clicks, font colours and painting, both with
 * the built-in look and with a small skin made in the test. AddEditSkin paints a 60 x 44 picture
 * of flat colour blocks and adds three skin entries over it. SetUp loads them into SD, and the
 * fixture's Edit helper builds a 120 x 20 edit that takes SD only when asked, so tests can compare
 * skinned and built-in results. Pixel checks read shots against the block colours with the top
 * byte masked off.
 */
#include "skin/controls/TlxSkinCustomEdit.h"

#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TComponentReader.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <string>
#include <vector>

namespace {

// The block colours painted into the skin picture, which the pixel checks look for.
constexpr uint32_t Normal = 0x608060;  // the normal frame
constexpr uint32_t Active = 0x2040C0;  // the frame while hot or focused
constexpr uint32_t Client = 0xF0F0D0;  // the client texture
constexpr uint32_t Pressed = 0xC02020; // the pressed push button
// The font colours the skin entries carry; the tests compare them with Font()->Color().
constexpr TColor SkinFontColor = 0x000080, SkinActiveFontColor = 0x008000, SkinDisabledFontColor = 0x808000;

// A 40 x 22 edit frame at (0, 0) and its hot twin at (0, 22); the right end
// (from x 20) holds the push button (22, 3, 38, 19), pressed at (40, 3).
// "buttonedit" has the button; "editbutton" is the growing button of the
// free-size look.
void AddEditSkin(TTestSkin& Skin) {
    TBitmap p(60, 44);
    FillPixels(p, {0, 0, 60, 44}, 0);
    FillPixels(p, {0, 0, 40, 22}, Normal);
    FillPixels(p, {0, 22, 40, 44}, Active);
    // The client texture fills 3..20 x 3..19 in both frames, matching ClRect, with the hot copy 22
    // rows lower.
    FillPixels(p, {3, 3, 20, 19}, Client);
    FillPixels(p, {3, 25, 20, 41}, Client);
    FillPixels(p, {40, 3, 56, 19}, Pressed);
    const int picture = Skin.AddPicture(p);
    for (const char* name : {"edit", "buttonedit"}) {
        auto& d = Skin.Add<TlxDataSkinEditControl>(name);
        d.PictureIndex = picture;
        d.MaskPictureIndex = -1;
        d.SkinRect = {0, 0, 40, 22};
        d.ActiveSkinRect = {0, 22, 40, 44};
        // The points at x 3 and x 20 span the full height, which splits the frame into three parts
        // across: left 3, middle 3..20, and a right part 20 wide.
        d.LTPoint = {3, 0};
        d.RTPoint = {20, 0};
        d.LBPoint = {3, 22};
        d.RBPoint = {20, 22};
        d.ClRect = {3, 3, 20, 19};
        d.FontName = "Arial";
        d.FontHeight = 13;
        d.FontColor = SkinFontColor;
        d.ActiveFontColor = SkinActiveFontColor;
        d.DisabledFontColor = SkinDisabledFontColor;
        // "buttonedit" differs from "edit" only in its button rects: normal at x 22 and pressed on
        // the red block at x 40.
        if (std::string(name) == "buttonedit") {
            d.ButtonRect = {22, 3, 38, 19};
            d.DownButtonRect = {40, 3, 56, 19};
        }
    }
    // The face of "editbutton" is the pressed block, and its corner points leave a 2-pixel border.
    auto& b = Skin.Add<TlxDataSkinButtonControl>("editbutton");
    b.PictureIndex = picture;
    b.MaskPictureIndex = -1;
    b.SkinRect = {40, 3, 56, 19};
    b.ClRect = {2, 2, 14, 14};
    b.LTPoint = {2, 2};
    b.RTPoint = {14, 2};
    b.LBPoint = {2, 14};
    b.RBPoint = {14, 14};
}

class TlxSkinCustomEditTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        AddEditSkin(Skin);
        Skin.LoadInto(SD);
    }
    // ButtonMode chooses the entry name. SD is attached only when Skinned, so the built-in look
    // keeps the name but no data.
    TlxSkinEdit* Edit(bool Skinned, bool ButtonMode = false, int W = 120, int H = 20) {
        auto* e = new TlxSkinEdit(Form);
        e->SetParent(Form);
        e->SetButtonMode(ButtonMode);
        e->SetSkinDataName(ButtonMode ? "buttonedit" : "edit");
        e->SetBounds(10, 20, W, H);
        if (Skinned) e->SetSkinData(SD);
        e->SetText("Text");
        e->OnButtonClick = [this](TObject*) { Events.push_back("button"); };
        e->OnLeftButtonClick = [this](TObject*) { Events.push_back("left"); };
        e->OnRightButtonClick = [this](TObject*) { Events.push_back("right"); };
        Session.Pump();
        return e;
    }
    // The edit's window point (X, Y) on the screen.
    TPoint WindowPoint(TlxSkinEdit* E, int X, int Y) {
        // Left and Top are in the parent's client coordinates, so X and Y are offsets from the
        // edit's window corner, frame included.
        return E->Parent()->ClientToScreen({E->Left() + X, E->Top() + Y});
    }
    int HitAt(TlxSkinEdit* E, int X, int Y) {
        // WM_NCHITTEST takes a screen point in its LPARAM.
        return static_cast<int>(E->Perform(WM_NCHITTEST, 0, PointToLParam(WindowPoint(E, X, Y))));
    }

    TTestSkin Skin;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(TlxSkinCustomEditTest, FrameAndTextAreaFollowTheLookAndTheSize) {
    struct Case {
        const char* Name;
        bool Skinned, ButtonMode, UseSkinFont;
        int Height;     // as shown after asking for 20
        TRect EditRect; // window coordinates
        TRect ButtonRect;
    } cases[] = {
        {"built-in", false, false, true, 20, {2, 2, 118, 18}, {}},
        {"built-in with the button: a square at the right",
         false,
         true,
         true,
         20,
         {2, 2, 98, 18},
         {100, 0, 120, 20}},
        {"skinned: the skin's height, the text area grown", true, false, true, 22, {3, 3, 100, 19}, {}},
        {"skinned with the button: it keeps to the right end",
         true,
         true,
         true,
         22,
         {3, 3, 100, 19},
         {102, 3, 118, 19}},
    };
    // Skinned, 120 wide: the 20-pixel right part of the skin stays at the right, so the text area
    // ends at 100. The button, 18 to 2 pixels in from the picture's right, lands at 102..118.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* e = Edit(c.Skinned, c.ButtonMode);
        EXPECT_EQ(e->Height(), c.Height);
        EXPECT_EQ(e->EditRect(), c.EditRect);
        if (c.ButtonMode) {
            EXPECT_EQ(e->ButtonRect(), c.ButtonRect);
        }
        // The client area is the text area.
        const TPoint origin = e->ClientToScreen({0, 0});
        EXPECT_EQ(origin, WindowPoint(e, c.EditRect.Left, c.EditRect.Top));
        EXPECT_EQ(e->ClientWidth(), c.EditRect.Width());
        e->Free();
    }
}

TEST_F(TlxSkinCustomEditTest, HeightFollowsTheFontWithoutTheSkinFont) {
    auto* e = Edit(true);
    // The skinned height stays at the skin's 22 pixels whatever is asked for.
    e->SetHeight(40);
    EXPECT_EQ(e->Height(), 22);
    e->SetUseSkinFont(false);
    // With its own font, the height follows the font: 30 gives more than 30, and 12 shrinks it
    // again. ChangeSkinData is called before each read.
    e->DefaultFont()->SetHeight(30);
    e->ChangeSkinData();
    const int big = e->Height();
    EXPECT_GT(big, 30);
    e->DefaultFont()->SetHeight(12);
    e->ChangeSkinData();
    EXPECT_LT(e->Height(), big);
    // ClRect leaves 3 rows above and 3 below in the 22-high frame, so 6 rows go to the frame.
    EXPECT_EQ(e->ClientHeight(), e->Height() - 6);
}

TEST_F(TlxSkinCustomEditTest, PushAndImageButtonsAnswerTheirHitCodesAndClickOnRelease) {
    TCustomImageList images(nullptr);
    images.SetWidth(8);
    images.SetHeight(8);
    TBitmap glyph(8, 8);
    FillPixels(glyph, {0, 0, 8, 8}, 0xFF00FF);
    images.Add(&glyph, nullptr);
    images.Add(&glyph, nullptr);

    auto* e = Edit(false, true);
    e->SetImages(&images);
    e->SetLeftImageIndex(0);
    e->SetRightImageIndex(1);
    Session.Pump();
    // The text area less both images and their gaps.
    TRect text;
    e->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    // The built-in text area is 96 wide; an 8-pixel image and a 2-pixel gap at each side leave
    // 10..86 in client coordinates.
    EXPECT_EQ(text, (TRect{10, 0, 86, 16}));

    // The test expects the push button at x 110 to answer HTHSCROLL and the frame's left pixel
    // HTVSCROLL; the images at 4 and 95 give their own codes, and the text gives HTCLIENT.
    EXPECT_EQ(HitAt(e, 110, 10), HTHSCROLL);
    EXPECT_EQ(HitAt(e, 1, 10), HTVSCROLL);
    EXPECT_EQ(HitAt(e, 4, 10), TlxSkinCustomEdit::HTLEFTIMAGE);
    EXPECT_EQ(HitAt(e, 95, 10), TlxSkinCustomEdit::HTRIGHTIMAGE);
    EXPECT_EQ(HitAt(e, 50, 10), HTCLIENT);

    // The push button: pressed and hot while held, a click on the release
    // over it, and the edit takes the focus.
    Session.MouseMove(WindowPoint(e, 110, 10));
    Session.MouseDown(WindowPoint(e, 110, 10));
    Session.Pump();
    // While the button is held it is both down and hot.
    EXPECT_TRUE(e->ButtonDown() && e->ButtonActive());
    Session.MouseUp(WindowPoint(e, 110, 10));
    Session.Pump();
    EXPECT_FALSE(e->ButtonDown());
    EXPECT_TRUE(e->Focused());
    // Released away from it: no click.
    Session.MouseDown(WindowPoint(e, 110, 10));
    Session.MouseMove(WindowPoint(e, 50, 10));
    Session.MouseUp(WindowPoint(e, 50, 10));
    // The image buttons.
    Session.Click(WindowPoint(e, 4, 10));
    Session.Click(WindowPoint(e, 95, 10));
    Session.Pump();
    // Exactly one push-button click, then the left and right image clicks, in that order.
    EXPECT_EQ(Events, (std::vector<std::string>{"button", "left", "right"}));
    e->Free();
}

TEST_F(TlxSkinCustomEditTest, HoverAndFocusTakeTheActiveFontColour) {
    auto* e = Edit(true);
    auto* other = Edit(false);
    other->SetTop(100);
    EXPECT_EQ(e->Font()->Color(), SkinFontColor);
    Session.MouseMove(WindowPoint(e, 50, 10));
    Session.Pump();
    EXPECT_TRUE(e->MouseIn());
    EXPECT_EQ(e->Font()->Color(), SkinActiveFontColor);
    Session.MouseMove({390, 290});
    Session.Pump();
    EXPECT_EQ(e->Font()->Color(), SkinFontColor);
    e->SetFocus();
    Session.Pump();
    EXPECT_EQ(e->Font()->Color(), SkinActiveFontColor);
    // Leaving the hovered, focused edit keeps the focus colour.
    Session.MouseMove(WindowPoint(e, 50, 10));
    Session.MouseMove({390, 290});
    Session.Pump();
    EXPECT_EQ(e->Font()->Color(), SkinActiveFontColor);
    other->SetFocus();
    Session.Pump();
    EXPECT_EQ(e->Font()->Color(), SkinFontColor);

    // A skin change takes the skin's font; without a skin the default font returns.
    EXPECT_EQ(e->Font()->Height(), 13);
    // After ClearAll, ChangeSkinData finds no entry: SkinIndex is -1, and the font goes back to
    // height 14 and black.
    SD->ClearAll();
    e->ChangeSkinData();
    EXPECT_EQ(e->SkinIndex(), -1);
    EXPECT_EQ(e->Font()->Height(), 14);
    EXPECT_EQ(e->Font()->Color(), clBlack);
}

TEST_F(TlxSkinCustomEditTest, TheBuiltInLookHasASunkenFrame) {
    auto* e = Edit(false);
    const TBitmap shot = Shot(e);
    auto rgb = [&](int X, int Y) { return shot.ScanLine(Y)[X] & 0xFFFFFF; };
    auto sys = [](TColor C) { return ColorToPixel(C) & 0xFFFFFF; };
    const int w = e->Width(), h = e->Height();
    // Shadows at the top and left, lights at the bottom and right, two deep.
    EXPECT_EQ(rgb(0, h / 2), sys(clBtnShadow));
    EXPECT_EQ(rgb(1, h / 2), sys(cl3DDkShadow));
    EXPECT_EQ(rgb(w / 2, 0), sys(clBtnShadow));
    EXPECT_EQ(rgb(w / 2, 1), sys(cl3DDkShadow));
    EXPECT_EQ(rgb(w - 1, h / 2), sys(clBtnHighlight));
    EXPECT_EQ(rgb(w - 2, h / 2), sys(cl3DLight));
    EXPECT_EQ(rgb(w / 2, h - 1), sys(clBtnHighlight));
    EXPECT_EQ(rgb(w / 2, h - 2), sys(cl3DLight));
}

TEST_F(TlxSkinCustomEditTest, LooksAsGoldens) {
    struct Case {
        const char* Name;
        bool Skinned, ButtonMode, UseSkinFont, Hot, Pressed, Enabled;
    } cases[] = {
        {"builtin", false, false, true, false, false, true},
        {"builtin-button-pressed", false, true, true, true, true, true},
        {"skinned-threepart", true, false, true, false, false, true},
        {"skinned-threepart-button-pressed", true, true, true, true, true, true},
        {"skinned-disabled", true, false, true, false, false, false},
        {"skinned-ninepart-button", true, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* e = Edit(c.Skinned, c.ButtonMode);
        if (!c.UseSkinFont) {
            // The frame grows on both axes to a taller font.
            e->SetUseSkinFont(false);
            e->DefaultFont()->SetHeight(24);
            e->ChangeSkinData();
        }
        e->SetEnabled(c.Enabled);
        // The button point is taken after any font change, 5 pixels inside the button's corner, so
        // it follows the resized button.
        const TPoint button = WindowPoint(e, e->ButtonRect().Left + 5, e->ButtonRect().Top + 5);
        if (c.Hot) Session.MouseMove(button);
        if (c.Pressed) Session.MouseDown(button);
        Session.Pump();
        EXPECT_TRUE(MatchesGolden(Shot(e), std::string("skin/controls/TlxSkinEdit/") + c.Name, 40));
        if (c.Pressed) Session.MouseUp(button);
        // Moving the pointer away after each case means the next edit starts unhovered.
        Session.MouseMove({390, 290});
        Session.Pump();
        e->Free();
    }
}

TEST_F(TlxSkinCustomEditTest, PaintSkinToDrawsTheGivenText) {
    auto* e = Edit(true);
    TBitmap target(140, 30);
    FillPixels(target, {0, 0, 140, 30}, 0xFFFFFF);
    // Painting at (5, 4): the frame shows at that corner and the client texture at (55, 9). Any
    // non-texture pixel inside the text area, rows 7..22 and columns 8..44, counts as drawn text.
    // The edit's own Text stays unchanged.
    e->PaintSkinTo(target.Canvas(), 5, 4, "Other");
    EXPECT_EQ(target.ScanLine(4)[5] & 0xFFFFFF, Normal);
    EXPECT_EQ(target.ScanLine(4 + 5)[5 + 50] & 0xFFFFFF, Client);
    bool ink = false;
    for (int y = 4 + 3; y < 4 + 19; ++y)
        for (int x = 5 + 3; x < 5 + 40; ++x)
            if ((target.ScanLine(y)[x] & 0xFFFFFF) != Client) ink = true;
    EXPECT_TRUE(ink);
    EXPECT_EQ(e->Text(), "Text");
}

TEST_F(TlxSkinCustomEditTest, EditsReadFromADescriptionHaveTheirFrameOnTheFirstPaint) {
    // As every form of the program: the edits are built and given their
    // skin before the window first shows.
    RegisterSkinControls();
    auto* f = new TSkinTestForm(nullptr);
    f->SetBounds(0, 0, 300, 200);
    TComponentReader::ReadText(f, "object Form2: TForm\n"
                                  "  object Skinned: TlxSkinEdit\n"
                                  "    Left = 10\n    Top = 10\n    Width = 120\n    Height = 22\n"
                                  "  end\n"
                                  "  object Plain: TlxSkinEdit\n"
                                  "    Left = 10\n    Top = 50\n    Width = 120\n    Height = 20\n"
                                  "    ButtonMode = True\n"
                                  "  end\n"
                                  "end\n");
    auto* skinned = dynamic_cast<TlxSkinEdit*>(f->FindComponent("Skinned"));
    auto* plain = dynamic_cast<TlxSkinEdit*>(f->FindComponent("Plain"));
    ASSERT_TRUE(skinned && plain);
    // SD is given only to "Skinned", and before the form is first shown.
    skinned->SetSkinData(SD);
    f->Show();
    Session.Pump();
    const TBitmap shot = Session.WindowShot(f->Handle());
    auto rgb = [&](TControl* C, int X, int Y) {
        const TPoint p = f->ScreenToClient(C->Parent()->ClientToScreen({C->Left() + X, C->Top() + Y}));
        return shot.ScanLine(p.Y)[p.X] & 0xFFFFFF;
    };
    struct Case {
        TlxSkinEdit* Edit;
        TPoint ClientOrigin; // in the window
        int ClientWidth;
    } cases[] = {{skinned, {3, 3}, 97}, {plain, {2, 2}, 96}};
    // Skinned, 120 wide: the text area runs from 3 to 100, so it is 97 wide. The plain button edit
    // runs from 2 to 98, so it is 96 wide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit->Name());
        EXPECT_EQ(c.Edit->ClientToScreen({0, 0}),
                  f->ClientToScreen({c.Edit->Left() + c.ClientOrigin.X, c.Edit->Top() + c.ClientOrigin.Y}));
        EXPECT_EQ(c.Edit->ClientWidth(), c.ClientWidth);
    }
    // Column 1 lies in the skinned frame's left part, so it shows Active when focused and Normal
    // otherwise.
    EXPECT_EQ(rgb(skinned, 1, 11), skinned->Focused() ? Active : Normal);
    EXPECT_EQ(rgb(plain, 0, 10), ColorToPixel(clBtnShadow) & 0xFFFFFF);
    // Point (110, 10) lies in the built-in push button.
    EXPECT_EQ(rgb(plain, 110, 10), ColorToPixel(clBtnFace) & 0xFFFFFF) << "the push button";
    f->Free();
}
