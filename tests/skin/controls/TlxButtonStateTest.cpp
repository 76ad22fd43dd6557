// What the push button and the speed button share through their button
// state: fades, clicks, groups, repeat and the hot state, the same for both.

#include "skin/controls/TlxButtonState.h"

#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/skin/controls/ButtonFixture.h"
#include "tests/skin/controls/ImageAction.h"
#include "tests/support/pictures/PixelArt.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The border colours of the four state images (blocks of the button's size,
// left to right): normal, hot, pressed, disabled.
struct TStateRgb {
    // Every block is a border of 3 in one of these colours around a light client, so the border
    // colour tells which block is showing.
    static constexpr uint32_t Normal = 0x808080, Hot = 0x2080E0, Pressed = 0x204080, Disabled = 0xC0C0C0;
};

// The description each kind of button reads and its size.
template <class T> struct TButtonKind;
// Each kind's size must be what a new button takes, as the first test checks.
template <> struct TButtonKind<TlxSkinButton> {
    static constexpr const char* Description = "button";
    static constexpr int Width = 75, Height = 25;
};
template <> struct TButtonKind<TlxSkinSpeedButton> {
    static constexpr const char* Description = "toolbutton";
    static constexpr int Width = 25, Height = 25;
};

template <class T> class TlxButtonStateTest : public TButtonFixture {
protected:
    static constexpr int W = TButtonKind<T>::Width, H = TButtonKind<T>::Height;

    // Blocks 0 to 2 are read through SetStateRow; the fourth, at 3W to 4W (225 to 300 for a push
    // button), is the disabled one. Change runs last, so it may override any of this before the
    // skin is loaded into SD.
    void LoadSkin(const std::function<void(TlxDataSkinButtonControl&)>& Change = {}) {
        TTestSkin skin;
        const int picture = skin.AddPicture(StateRowPicture(
            W, H, {TStateRgb::Normal, TStateRgb::Hot, TStateRgb::Pressed, TStateRgb::Disabled}));
        auto& d = skin.Add<TlxDataSkinButtonControl>(TButtonKind<T>::Description);
        SetStateRow(d, picture, W, H);
        d.DisabledSkinRect = {3 * W, 0, 4 * W, H};
        if (Change) Change(d);
        skin.LoadInto(SD);
    }
    // A button that logs its clicks by name; a push button here takes no
    // focus, whose look its own tests cover.
    T* Button(bool Skinned, int X = 10, int Y = 10, TWinControl* Parent = nullptr) {
        // LoggedButton is a member template of a dependent base, hence this->template.
        auto* b = this->template LoggedButton<T>(W, H, Skinned, X, Y, Parent);
        // Only the push button takes this call; for the speed button the branch is discarded at
        // compile time.
        if constexpr (std::is_same_v<T, TlxSkinButton>) b->SetCanFocused(false);
        return b;
    }
};

using TButtonKinds = ::testing::Types<TlxSkinButton, TlxSkinSpeedButton>;
TYPED_TEST_SUITE(TlxButtonStateTest, TButtonKinds);

// Out-of-range values are pulled in: a margin of -5 gives -1, 9 glyphs give 4, 0 glyphs give 1.
TYPED_TEST(TlxButtonStateTest, TheSharedPropertiesStartAndStayInRange) {
    auto* b = new TypeParam(this->Form);
    EXPECT_EQ(b->Width(), this->W);
    EXPECT_EQ(b->Height(), this->H);
    EXPECT_EQ(b->SkinDataName(), TButtonKind<TypeParam>::Description);
    EXPECT_EQ(b->Spacing(), 1);
    EXPECT_EQ(b->Margin(), -1);
    EXPECT_EQ(b->NumGlyphs(), 1);
    EXPECT_EQ(b->RepeatInterval(), 100);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->GroupIndex(), 0);
    b->SetMargin(-5);
    EXPECT_EQ(b->Margin(), -1);
    b->SetNumGlyphs(9);
    EXPECT_EQ(b->NumGlyphs(), 4);
    b->SetNumGlyphs(0);
    EXPECT_EQ(b->NumGlyphs(), 1);
}

TYPED_TEST(TlxButtonStateTest, CrossFadesStepAFifthEveryTwentyMillisecondsAndEndOnTheTarget) {
    for (TlxMorphKind kind :
         {mkDefault, mkGradient, mkLeftGradient, mkRightGradient, mkLeftSlide, mkRightSlide, mkPush}) {
        SCOPED_TRACE(kind);
        this->LoadSkin([kind](TlxDataSkinButtonControl& d) {
            d.Morphing = true;
            d.MorphKind = kind;
        });
        auto* b = this->Button(true);
        this->Enter(b);
        // The fade starts at 0 and each 20-ms tick adds 0.2: 0.2, 0.4, 0.6, 0.8, then 1 after the
        // fifth.
        EXPECT_EQ(b->MorphKf(), 0);
        for (double expected : {0.2, 0.4, 0.6, 0.8}) {
            this->Session.Advance(20);
            EXPECT_NEAR(b->MorphKf(), expected, 1e-9);
        }
        // Taken at 0.8, one step short of the end.
        const TBitmap midway = this->Shot(b);
        this->Session.Advance(20);
        EXPECT_EQ(b->MorphKf(), 1);
        EXPECT_EQ(this->Border(b), TStateRgb::Hot);
        // Some pixel of the last step still differed from the hot image.
        const TBitmap hot = this->Shot(b);
        bool differed = false;
        // XOR keeps the bits in which the two pixels differ; the mask drops the top byte.
        for (int y = 0; y < hot.Height() && !differed; ++y)
            for (int x = 0; x < hot.Width() && !differed; ++x)
                differed = ((midway.ScanLine(y)[x] ^ hot.ScanLine(y)[x]) & 0xFFFFFF) != 0;
        EXPECT_TRUE(differed);

        // The way back runs from 1 at the same pace: three ticks give 0.4, and three more stop at
        // 0 rather than -0.2.
        this->Leave();
        this->Session.Advance(60);
        EXPECT_NEAR(b->MorphKf(), 0.4, 1e-9);
        this->Session.Advance(60);
        EXPECT_EQ(b->MorphKf(), 0);
        EXPECT_EQ(this->Border(b), TStateRgb::Normal);
        b->Free();
    }
}

// The animation's frames stand in for the hot face on the way in and for the
// normal face on the way out, one a tick.
TYPED_TEST(TlxButtonStateTest, AnimationFramesShowOnTheWayInAndOut) {
    constexpr uint32_t first = 0x10A010, second = 0xA01010;
    const int w = this->W, h = this->H;
    TTestSkin skin;
    const int picture = skin.AddPicture(
        StateRowPicture(w, h, {TStateRgb::Normal, TStateRgb::Hot, TStateRgb::Pressed, first, second}));
    auto& d = skin.Add<TlxDataSkinButtonControl>(TButtonKind<TypeParam>::Description);
    SetStateRow(d, picture, w, h);
    d.AnimateSkinRect = {3 * w, 0, 5 * w, h};
    d.FrameCount = 2;
    // One frame every 10 ms.
    d.AnimateInterval = 10;
    skin.LoadInto(this->SD);
    auto* b = this->Button(true);
    this->Enter(b);
    std::vector<uint32_t> seen{this->Border(b)};
    for (int i = 0; i < 3; ++i) {
        this->Session.Advance(10);
        seen.push_back(this->Border(b));
    }
    this->Leave();
    seen.push_back(this->Border(b));
    for (int i = 0; i < 2; ++i) {
        this->Session.Advance(10);
        seen.push_back(this->Border(b));
    }
    // In: the first frame at once, the second after 10 ms, the hot face after 20 and still after
    // 30. Out: the second frame at once, then the first, then the normal face.
    EXPECT_EQ(seen, (std::vector<uint32_t>{first, second, TStateRgb::Hot, TStateRgb::Hot, second, first,
                                           TStateRgb::Normal}));
    b->Free();
}

TYPED_TEST(TlxButtonStateTest, WithoutSkinEffectsTheHotImageShowsAtOnce) {
    this->LoadSkin([](TlxDataSkinButtonControl& d) { d.Morphing = true; });
    // Morphing is on in the description but the skin data turns effects off, so the fade never
    // starts.
    this->SD->SetEnableSkinEffects(false);
    auto* b = this->Button(true);
    this->Enter(b);
    EXPECT_EQ(this->Border(b), TStateRgb::Hot);
    this->Session.Advance(100);
    EXPECT_EQ(b->MorphKf(), 0);
}

TYPED_TEST(TlxButtonStateTest, APlainButtonClicksOnReleaseOverItOnly) {
    this->LoadSkin();
    auto* b = this->Button(true);
    this->Enter(b);
    this->Session.MouseDown(this->Centre(b));
    this->Session.Pump();
    EXPECT_TRUE(this->Clicks.empty());
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(this->Border(b), TStateRgb::Pressed);
    this->Session.MouseUp(this->Centre(b));
    this->Session.Pump();
    EXPECT_EQ(this->Clicks.size(), 1u);
    EXPECT_FALSE(b->Down());

    // Moved off while held it looks up; released outside: no click, and the
    // normal look again.
    this->Session.MouseDown(this->Centre(b));
    // A point away from the button, with the mouse still held.
    this->Session.MouseMove({390, 290});
    this->Session.Pump();
    EXPECT_NE(this->Border(b), TStateRgb::Pressed);
    this->Session.MouseUp({390, 290});
    this->Session.Pump();
    EXPECT_EQ(this->Clicks.size(), 1u);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(this->Border(b), TStateRgb::Normal);
}

TYPED_TEST(TlxButtonStateTest, GroupButtonsClickGoingDownAndToggleExclusivelyOrEachOnItsOwn) {
    for (bool allowAllUp : {false, true}) {
        SCOPED_TRACE(allowAllUp);
        // A fourth group button is made on this panel, not the form.
        auto* panel = this->template Make<TCustomControl>(10, 200, 300, 40);
        TypeParam* b[3];
        for (int i = 0; i < 3; ++i) {
            // The three buttons stand W + 5 pixels apart on the form.
            b[i] = this->Button(false, 10 + i * (this->W + 5), 10);
            b[i]->SetName("b" + std::to_string(i));
            b[i]->SetGroupIndex(1);
            b[i]->SetAllowAllUp(allowAllUp);
        }
        auto* other = this->Button(false, 10, 5, panel); // same group, another parent
        other->SetGroupIndex(1);
        other->SetDown(true);

        this->Clicks.clear();
        this->Session.MouseMove(this->Centre(b[0]));
        this->Session.MouseDown(this->Centre(b[0]));
        this->Session.Pump();
        EXPECT_EQ(this->Clicks, (std::vector<std::string>{"b0"})); // clicked as it went down
        this->Session.MouseUp(this->Centre(b[0]));
        // With AllowAllUp each button toggles on its own, so b0 stays down; without it b1 going
        // down releases b0.
        this->Session.Click(this->Centre(b[1]));
        this->Session.Pump();
        EXPECT_EQ(b[0]->Down(), allowAllUp);
        EXPECT_TRUE(b[1]->Down());
        // The panel's button shares the group index but not the parent, so it stays down.
        EXPECT_TRUE(other->Down());
        // Clicking a pressed group button releases it only with AllowAllUp.
        this->Session.Click(this->Centre(b[1]));
        this->Session.Pump();
        EXPECT_EQ(b[1]->Down(), !allowAllUp);
        // Two clicks from b0 and b1 going down; the third, with AllowAllUp only, is b1 coming up.
        EXPECT_EQ(this->Clicks.size(), allowAllUp ? 3u : 2u);
        panel->Free();
        for (auto* x : b)
            x->Free();
    }
}

TYPED_TEST(TlxButtonStateTest, RepeatModeClicksAfterHalfASecondThenEveryInterval) {
    auto* b = this->Button(false);
    b->SetRepeatMode(true);
    b->SetRepeatInterval(100);
    this->Enter(b);
    this->Session.MouseDown(this->Centre(b));
    // 499 ms give nothing, 1 more gives the first click at 500; the next 200 ms give two more at
    // the 100-ms interval.
    this->Session.Advance(499);
    EXPECT_EQ(this->Clicks.size(), 0u);
    this->Session.Advance(1);
    EXPECT_EQ(this->Clicks.size(), 1u);
    this->Session.Advance(200);
    EXPECT_EQ(this->Clicks.size(), 3u);
    // Leaving while held stops the repeats; coming back starts over with 500 ms.
    this->Session.MouseMove({390, 290});
    // 600 ms off the button pass with no click, more than enough for the 500-ms start.
    this->Session.Advance(600);
    EXPECT_EQ(this->Clicks.size(), 3u);
    this->Session.MouseMove(this->Centre(b));
    this->Session.Advance(499);
    EXPECT_EQ(this->Clicks.size(), 3u);
    this->Session.Advance(1);
    EXPECT_EQ(this->Clicks.size(), 4u);
    this->Session.MouseUp(this->Centre(b));
    this->Session.Advance(500);
    EXPECT_EQ(this->Clicks.size(), 5u); // the release over the button clicks once more
}

TYPED_TEST(TlxButtonStateTest, DisablingUnderThePointerLeavesNoHotLookBehind) {
    this->LoadSkin();
    auto* b = this->Button(true);
    this->Enter(b);
    b->SetEnabled(false);
    // The pointer leaves while the button is disabled.
    this->Leave();
    b->SetEnabled(true);
    this->Session.Pump();
    EXPECT_FALSE(b->MouseIn());
    EXPECT_EQ(this->Border(b), TStateRgb::Normal);
}

TYPED_TEST(TlxButtonStateTest, RefreshButtonClearsAPressFromCode) {
    this->LoadSkin();
    auto* b = this->Button(true);
    this->Enter(b);
    // Pressed from code, with the pointer over the button.
    b->SetDown(true);
    EXPECT_EQ(this->Border(b), TStateRgb::Pressed);
    b->RefreshButton();
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MouseIn());
    EXPECT_EQ(this->Border(b), TStateRgb::Normal);
}

TYPED_TEST(TlxButtonStateTest, AHandlerMayFreeTheButtonsFormFromOnClick) {
    // A form of its own with no owner, so the handler may free it.
    auto* form = new TSkinTestForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    form->Show();
    auto* b = new TypeParam(form);
    b->SetParent(form);
    b->SetBounds(10, 10, this->W, this->H);
    // In repeat mode the click comes from the timer 500 ms after the press, while the button is
    // still held.
    b->SetRepeatMode(true);
    int clicks = 0;
    b->OnClick = [&](TObject*) {
        ++clicks;
        form->Free();
    };
    this->Session.Pump();
    this->Session.MouseMove(this->Centre(b));
    this->Session.MouseDown(this->Centre(b));
    // 600 ms would also reach a second repeat at 600 if the button still existed; one click in all
    // shows none came after the form was freed.
    this->Session.Advance(600); // the first repeated click frees the form
    // Released where the freed form's button used to be.
    this->Session.MouseUp({20, 20});
    this->Session.Pump();
    EXPECT_EQ(clicks, 1);
}

} // namespace

TYPED_TEST(TlxButtonStateTest, AButtonFollowsItsActionAndRunsItWithoutAHandlerOfItsOwn) {
    // The action's image is 8 x 8; the top byte of 0xFF2020E0 is dropped when the pixel is checked
    // below.
    auto* action = ImageAction(this->Form, 0xFF2020E0);
    action->SetCaption("Run");
    action->SetHint("Runs it");
    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    auto* b = this->Button(false);
    // The logged handler is kept, so it can be put back below.
    const TNotifyEvent logged = b->OnClick;
    b->OnClick = nullptr;
    b->SetAction(action);
    EXPECT_EQ(b->Caption(), "Run");
    EXPECT_EQ(b->Hint(), "Runs it");
    EXPECT_TRUE(b->Glyph()->Empty()) << "no image index yet";
    action->SetImageIndex(0);
    // The action's image takes 8 pixels across, the size ImageAction gives its list.
    ASSERT_EQ(b->Glyph()->Width(), 8);
    EXPECT_EQ(PixelAt(*b->Glyph(), 4, 4) & 0xFFFFFF, 0x2020E0u);

    this->Session.Click(this->Centre(b));
    this->Session.Pump();
    EXPECT_EQ(runs, 1);
    // A disabled action disables the button, which takes no click.
    action->SetEnabled(false);
    EXPECT_FALSE(b->Enabled());
    this->Session.Click(this->Centre(b));
    this->Session.Pump();
    EXPECT_EQ(runs, 1);
    // A handler of the button's own comes instead of the action.
    action->SetEnabled(true);
    // The button's own handler restored with the action enabled: the button clicks and the action
    // does not run.
    b->OnClick = logged;
    this->Session.Click(this->Centre(b));
    this->Session.Pump();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(this->Clicks, (std::vector<std::string>{"click"}));

    // A glyph of the button's own stays.
    TBitmap own(4, 4);
    own.Fill(0xFF20E020);
    auto* other = this->Button(false, 100, 10);
    other->SetGlyph(own);
    other->SetAction(action);
    // 4 pixels across is the button's own glyph, not the action's 8 x 8 image.
    EXPECT_EQ(other->Glyph()->Width(), 4);
}
