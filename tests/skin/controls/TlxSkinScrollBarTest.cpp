/*
 * Checks the skinned scroll bar's layout, position rules, timers and input, with and without a
 * skin. ScrollBarPicture draws three 17-row strips of buttons and thumb for the normal, hot and
 * pressed looks, and LoadSkin registers it as "hscrollbar". Bar makes a bar whose OnChange,
 * OnPageUp, OnPageDown and OnLastChange append to the shared Events list, and Press and Release
 * move onto a point of the bar and press or let go there through Session. Built-in numbers follow
 * a one-pixel frame and 16-pixel arrows, so a 200-wide bar has a track from 17 to 183, 166 long.
 */
#include "SkinControlProbes.h"

#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>

namespace {

// Rows of 17: the bar of 60 (down button, track, up button) and a thumb of
// 20 at (60, 0); below, the hot states; below them, the pressed states; a
// grip of 6 x 7 at (20, 22).
TBitmap ScrollBarPicture() {
    // 80 x 51 holds the 60-wide bar and the 20-wide thumb side by side, three 17-row strips high.
    TBitmap b(80, 51);
    b.Fill(0xFF000000);
    const uint32_t button[] = {0xA0A0A0, 0x60A0E0, 0x2060A0};
    const uint32_t thumb[] = {0xC08040, 0xE0A060, 0x804020};
    // Row 0 is the normal look, row 1 the hot one and row 2 the pressed one, matching the
    // rectangles LoadSkin names for each state.
    for (int row = 0; row < 3; ++row) {
        const int y = row * 17;
        FillPixels(b, {0, y, 17, y + 17}, button[row]);
        FillPixels(b, {43, y, 60, y + 17}, button[row]);
        FillPixels(b, {60, y, 80, y + 17}, 0x303030);
        // The thumb colour leaves 4 pixels at each end of its 20-pixel cell, the same 4 as
        // ThumbOffset1 and ThumbOffset2.
        FillPixels(b, {64, y, 76, y + 17}, thumb[row]);
    }
    // The track is drawn only in the normal strip.
    FillPixels(b, {17, 0, 43, 17}, 0xD8D8D8);
    FillPixels(b, {20, 22, 26, 29}, 0x000000);
    return b;
}

class TlxSkinScrollBarTest : public TSkinControlTest {
protected:
    void LoadSkin() {
        TTestSkin skin;
        int picture = skin.AddPicture(ScrollBarPicture());
        // Only "hscrollbar" is added; a vertical bar made by Bar asks for "vscrollbar", which this
        // skin does not hold.
        auto& d = skin.Add<TlxDataSkinScrollBarControl>("hscrollbar");
        d.PictureIndex = picture;
        d.MaskPictureIndex = -1;
        d.SkinRect = {0, 0, 60, 17};
        // LTPoint and RTPoint sit at the track's ends, where the arrow buttons meet the track.
        d.LTPoint = {17, 0};
        d.RTPoint = {43, 0};
        d.ClRect = {17, 0, 43, 17};
        d.TrackArea = {17, 0, 43, 17};
        d.DownButtonRect = {0, 0, 17, 17};
        d.UpButtonRect = {43, 0, 60, 17};
        d.ActiveDownButtonRect = {0, 17, 17, 34};
        d.ActiveUpButtonRect = {43, 17, 60, 34};
        d.DownDownButtonRect = {0, 34, 17, 51};
        d.DownUpButtonRect = {43, 34, 60, 51};
        d.ThumbRect = {60, 0, 80, 17};
        d.ActiveThumbRect = {60, 17, 80, 34};
        d.DownThumbRect = {60, 34, 80, 51};
        d.ThumbOffset1 = d.ThumbOffset2 = 4;
        d.GlyphRect = {20, 22, 26, 29};
        skin.LoadInto(SD);
    }
    TlxSkinScrollBar* Bar(TScrollBarKind Kind = sbHorizontal, int W = 200, int H = 19) {
        auto* b = Make<TlxSkinScrollBar>(10, 10, W, H);
        b->SetKind(Kind);
        if (Kind == sbVertical) b->SetSkinDataName("vscrollbar");
        // The bounds are set last, after the kind and the description name, so the bar ends with
        // the requested W x H.
        b->SetBounds(10, 10, W, H);
        // The handlers read the position through Last, the bar Bar made most recently, since the
        // lambdas capture the fixture and not b.
        b->OnChange = [this](TObject*) { Events.push_back("change " + std::to_string(Last->Position())); };
        b->OnPageUp = [this](TObject*) { Events.push_back("page up"); };
        b->OnPageDown = [this](TObject*) { Events.push_back("page down"); };
        b->OnLastChange = [this](TObject*) { Events.push_back("last change"); };
        Last = b;
        return b;
    }
    // The move comes before the press so the bar sees the pointer over the part first; Pump runs
    // the queued messages before the caller checks anything.
    void Press(TlxSkinScrollBar* B, TPoint P) {
        Session.MouseMove(At(B, P.X, P.Y));
        Session.MouseDown(At(B, P.X, P.Y));
        Session.Pump();
    }
    void Release(TlxSkinScrollBar* B, TPoint P) {
        Session.MouseUp(At(B, P.X, P.Y));
        Session.Pump();
    }

    // Shared by every bar the fixture makes; tests clear it before the actions they count.
    std::vector<std::string> Events;
    TlxSkinScrollBar* Last = nullptr;
};

} // namespace

TEST_F(TlxSkinScrollBarTest, ANewBarIsHorizontalFromZeroToAHundredAndNotFocusable) {
    auto* b = new TlxSkinScrollBar(Form);
    EXPECT_EQ(b->Width(), 200);
    EXPECT_EQ(b->Height(), 19);
    EXPECT_EQ(b->Kind(), sbHorizontal);
    EXPECT_EQ(b->Min(), 0);
    EXPECT_EQ(b->Max(), 100);
    EXPECT_EQ(b->Position(), 0);
    // Not focusable and no tab stop by default; the key test switches both on with SetCanFocused.
    EXPECT_FALSE(b->CanFocused());
    EXPECT_FALSE(b->TabStop());
    EXPECT_EQ(b->SkinDataName(), "hscrollbar");
    EXPECT_EQ(b->DefaultHeight(), 19);
}

TEST_F(TlxSkinScrollBarTest, BuiltInLayoutOfArrowsTrackAndThumb) {
    // Horizontal cases use a 200 x 19 bar with a track of 166 and, with no page, a thumb of 16, so
    // the free span is 150 and position 50 of 100 puts the thumb at 17 + 75 = 92. With a page of
    // 20 over 0..99, the highest position is 99 - 20 + 1 = 80 and the thumb is 32 long, so
    // position 40 gives 17 + 134 x 40 / 80 = 84. Vertical cases swap the axes on a 19 x 200 bar.
    struct Case {
        const char* Name;
        TScrollBarKind Kind;
        int Min, Max, Page, Position;
        TRect Down, Up, Track, Thumb;
    } cases[] = {
        {"horizontal at the start",
         sbHorizontal,
         0,
         100,
         0,
         0,
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {17, 1, 33, 18}},
        {"horizontal half way",
         sbHorizontal,
         0,
         100,
         0,
         50,
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {92, 1, 108, 18}},
        {"horizontal at the end",
         sbHorizontal,
         0,
         100,
         0,
         100,
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {167, 1, 183, 18}},
        {"a page of a fifth",
         sbHorizontal,
         0,
         99,
         20,
         40,
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {84, 1, 116, 18}},
        {"a page larger than the range fills the track",
         sbHorizontal,
         0,
         9,
         10,
         5,
         {1, 1, 17, 18},
         {183, 1, 199, 18},
         {17, 1, 183, 18},
         {17, 1, 183, 18}},
        {"vertical",
         sbVertical,
         0,
         100,
         0,
         100,
         {1, 1, 18, 17},
         {1, 183, 18, 199},
         {1, 17, 18, 183},
         {1, 167, 18, 183}},
        {"vertical, page larger than the range",
         sbVertical,
         0,
         9,
         10,
         5,
         {1, 1, 18, 17},
         {1, 183, 18, 199},
         {1, 17, 18, 183},
         {1, 17, 18, 183}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = c.Kind == sbHorizontal ? Bar() : Bar(sbVertical, 19, 200);
        b->SetRange(c.Min, c.Max, c.Page, c.Position);
        // LayoutParts is called explicitly so Part and TrackArea reflect the range just set.
        b->LayoutParts();
        EXPECT_EQ(b->Part(TlxSkinScrollBar::DownPart).R, c.Down);
        EXPECT_EQ(b->Part(TlxSkinScrollBar::UpPart).R, c.Up);
        EXPECT_EQ(b->TrackArea(), c.Track);
        EXPECT_EQ(b->Part(TlxSkinScrollBar::ThumbPart).R, c.Thumb);
        b->Free();
    }
}

TEST_F(TlxSkinScrollBarTest, PositionWritersClampAndOnlyTheUsersChangesAreReported) {
    auto* b = Bar();
    // Positions stay between Min and Max - PageSize + 1, and Min wins when the two cross.
    // SetRange(0, 9, 10, 5) allows at most 9 - 10 + 1 = 0. A page of 10 over 0..100 caps
    // SimplySetPosition(200) at 91, a page of 20 over 10..100 pulls 95 back to 81, a page of 91
    // covers all 91 values and leaves 10, and Max 50 with a page of 10 leaves 41. Only SetPosition
    // with a new value adds a "change" event.
    struct Step {
        const char* Name;
        std::function<void()> Act;
        int Position;
        std::vector<std::string> Events;
    } steps[] = {
        {"SetRange stores the clamped position", [&] { b->SetRange(0, 9, 10, 5); }, 0, {}},
        {"a page larger than the range never falls below Min", [&] { b->SetRange(5, 10, 20, 7); }, 5, {}},
        {"SimplySetPosition clamps quietly",
         [&] {
             b->SetRange(0, 100, 10, 0);
             b->SimplySetPosition(200);
         },
         91,
         {}},
        {"Position to its value calls nothing", [&] { b->SetPosition(91); }, 91, {}},
        {"Position reports a change", [&] { b->SetPosition(-5); }, 0, {"change 0"}},
        {"a page that would not fit is refused", [&] { b->SetPageSize(200); }, 0, {}},
        {"a negative page is refused", [&] { b->SetPageSize(-1); }, 0, {}},
        {"a page within the range is taken near the end",
         [&] {
             b->SetRange(10, 100, 0, 95);
             b->SetPageSize(5);
             EXPECT_EQ(b->PageSize(), 5);
         },
         95,
         {}},
        {"a larger page pulls the position back quietly", [&] { b->SetPageSize(20); }, 81, {}},
        {"the whole range is a page", [&] { b->SetPageSize(91); }, 10, {}},
        {"back to the page the other steps use", [&] { b->SetPageSize(10); }, 10, {}},
        {"Max below the position pulls it back",
         [&] {
             b->SetPosition(80);
             b->SetMax(50);
         },
         41,
         {"change 80"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        Events.clear();
        s.Act();
        EXPECT_EQ(b->Position(), s.Position);
        EXPECT_EQ(Events, s.Events);
    }
    // The step before last put the page back to 10, so the final Max step ran with that page.
    EXPECT_EQ(b->PageSize(), 10);
}

TEST_F(TlxSkinScrollBarTest, ArrowRepeatsAfter500MsThenEvery50WhileThePointerIsOnIt) {
    auto* b = Bar();
    // (190, 9) is on the up arrow, which spans 183 to 199 on a 200-wide bar.
    const TPoint up{190, 9};
    Press(b, up);
    // The steps run in order on one press. There is one step at once, the first repeat 550 ms
    // after the press, then one every 50 ms while the pointer stays on the arrow; moving off
    // pauses the steps without ending them.
    struct Step {
        const char* Name;
        std::function<void()> Act;
        int Position;
    } steps[] = {
        {"the press steps at once", [] {}, 1},
        {"nothing before 550 ms", [&] { Session.Advance(549); }, 1},
        {"the first repeat at 550 ms", [&] { Session.Advance(1); }, 2},
        {"then every 50 ms", [&] { Session.Advance(100); }, 4},
        {"off the button the steps pause",
         [&] {
             Session.MouseMove(At(b, 100, 9));
             Session.Pump();
             Session.Advance(300);
         },
         4},
        {"back on it they resume at 50 ms",
         [&] {
             Session.MouseMove(At(b, 190, 9));
             Session.Pump();
             Session.Advance(50);
         },
         5},
        {"the release ends them",
         [&] {
             Release(b, up);
             Session.Advance(500);
         },
         5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        s.Act();
        EXPECT_EQ(b->Position(), s.Position);
    }
    // Arrow steps never raise OnLastChange.
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "last change"), 0);
}

TEST_F(TlxSkinScrollBarTest, AssignedArrowEventsReplaceTheStep) {
    auto* b = Bar();
    int ups = 0;
    b->OnUpButtonClick = [&](TObject*) { ++ups; };
    // With OnUpButtonClick assigned, the handler runs at each would-be step and the position stays
    // 0.
    Press(b, {190, 9});
    Session.Advance(600);
    Release(b, {190, 9});
    EXPECT_EQ(b->Position(), 0);
    EXPECT_EQ(ups, 3); // the press, 550 ms, 600 ms
}

TEST_F(TlxSkinScrollBarTest, PageStepsRepeatUntilTheThumbReachesThePointer) {
    auto* b = Bar();
    b->SetRange(0, 100, 0, 100);
    b->SetLargeChange(10);
    // Events is cleared after SetRange so only the press's events are counted.
    Events.clear();
    // x = 60 is on the track left of the thumb, which at position 100 sits from 167 to 183.
    Press(b, {60, 9}); // left of the thumb at the end
    EXPECT_EQ(b->Position(), 90);
    Session.Advance(2000);
    Release(b, {60, 9});
    // The thumb (16 long, centre 25 + 1.5 x position) passes 60 at position 20.
    EXPECT_EQ(b->Position(), 20);
    EXPECT_EQ(Events.front(), "change 90");
    EXPECT_EQ(Events[1], "page up");
    EXPECT_EQ(Events.back(), "page up");
    // Going from 100 down to 20 in steps of 10 takes 8 page steps, and the first step raises
    // OnChange before OnPageUp.
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "page up"), 8);
}

TEST_F(TlxSkinScrollBarTest, LeavingTheBarEndsEitherPageRepetition) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up);
        auto* b = Bar();
        // Position 100 puts the thumb right of x = 100 and position 0 puts it left of that point,
        // so the press pages in each direction in turn.
        b->SetRange(0, 100, 0, up ? 100 : 0);
        b->SetLargeChange(10);
        Press(b, {100, 9});
        const int afterPress = b->Position();
        // (390, 290) is given without At and lies outside the bar.
        Session.MouseMove({390, 290});
        Session.Pump();
        Session.Advance(1000);
        EXPECT_EQ(b->Position(), afterPress);
        Release(b, {100, 9});
        b->Free();
    }
}

TEST_F(TlxSkinScrollBarTest, DraggingTheThumbPinsAtTheEndsAndReportsTheLastChangeOnce) {
    auto* b = Bar();
    // x = 25 is on the thumb at 17 to 33; dragging far past either end pins the position at 100
    // and then at 0.
    Session.Drag(At(b, 25, 9), At(b, 400, 9));
    Session.Pump();
    EXPECT_EQ(b->Position(), 100);
    Session.Drag(At(b, 175, 9), At(b, -300, 9));
    Session.Pump();
    EXPECT_EQ(b->Position(), 0);
    // Each drag raises one OnLastChange, and it is the last event of that drag.
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "last change"), 2);
    EXPECT_EQ(Events.back(), "last change");
    // Half way along the track's free span.
    Session.Drag(At(b, 25, 9), At(b, 100, 9));
    Session.Pump();
    EXPECT_EQ(b->Position(), 50);
}

TEST_F(TlxSkinScrollBarTest, KeysMoveOnlyAFocusedFocusableBarAndTheWheelAnyBarUnderThePointer) {
    auto* b = Bar();
    b->SetRange(0, 100, 0, 50);
    b->SetSmallChange(2);
    // x = 100 is on the track, so the click pages; an unfocusable bar does not take the focus.
    Session.Click(At(b, 100, 9)); // a page step; no focus taken
    Session.Pump();
    EXPECT_FALSE(b->Focused());
    int start = b->Position();
    Session.Key(VK_RIGHT);
    Session.Pump();
    EXPECT_EQ(b->Position(), start);
    // A wheel delta of -120 moves one SmallChange of 2 toward Max even without the focus.
    Session.Wheel(-120, At(b, 100, 9));
    Session.Pump();
    EXPECT_EQ(b->Position(), start + 2);
    b->SetEnabled(false);
    Session.Wheel(-120, At(b, 100, 9));
    Session.Pump();
    EXPECT_EQ(b->Position(), start + 2);
    b->SetEnabled(true);
    start = b->Position();

    // SetCanFocused also turns TabStop on.
    b->SetCanFocused(true);
    EXPECT_TRUE(b->TabStop());
    Session.Click(At(b, 190, 9)); // takes the focus, then steps
    Session.Pump();
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(b->Position(), start + 2);
    // VK_RIGHT adds one SmallChange and VK_UP subtracts one. Each 120 of wheel delta is one step,
    // with negative deltas moving toward Max, so +360 moves 3 x 2 = 6 down.
    struct Step {
        std::function<void()> Act;
        int Delta;
    } steps[] = {
        {[&] { Session.Key(VK_RIGHT); }, 2},
        {[&] { Session.Key(VK_UP); }, -2},
        {[&] { Session.Wheel(-120, At(b, 100, 9)); }, 2},
        {[&] { Session.Wheel(360, At(b, 100, 9)); }, -6}, // one step per 120
    };
    for (const Step& s : steps) {
        const int before = b->Position();
        s.Act();
        Session.Pump();
        EXPECT_EQ(b->Position(), before + s.Delta);
    }
}

TEST_F(TlxSkinScrollBarTest, LooksAsGoldens) {
    struct Case {
        const char* Golden;
        bool Skinned;
        TScrollBarKind Kind;
        std::function<void(TlxSkinScrollBar*)> Set;
    } cases[] = {
        {"builtin", false, sbHorizontal, [](TlxSkinScrollBar* b) { b->SetPosition(30); }},
        {"builtin-vertical-page", false, sbVertical, [](TlxSkinScrollBar* b) { b->SetRange(0, 99, 25, 50); }},
        {"builtin-disabled", false, sbHorizontal, [](TlxSkinScrollBar* b) { b->SetEnabled(false); }},
        {"builtin-both", false, sbHorizontal, [](TlxSkinScrollBar* b) { b->SetBoth(true); }},
        {"skinned", true, sbHorizontal, [](TlxSkinScrollBar* b) { b->SetPosition(30); }},
        {"skinned-page", true, sbHorizontal, [](TlxSkinScrollBar* b) { b->SetRange(0, 99, 25, 50); }},
    };
    // The skin is loaded once, and only the cases marked Skinned attach SD.
    LoadSkin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Golden);
        // Vertical cases swap the 120 x 19 size.
        auto* b = c.Kind == sbHorizontal ? Bar(sbHorizontal, 120, 19) : Bar(sbVertical, 19, 120);
        if (c.Skinned) b->SetSkinData(SD);
        c.Set(b);
        EXPECT_TRUE(MatchesGolden(Shot(b), std::string("skin/controls/TlxSkinScrollBar/") + c.Golden, 0));
        b->Free();
    }
}

TEST_F(TlxSkinScrollBarTest, PartsShowHotAndPressedStates) {
    LoadSkin();
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned);
        auto* b = Bar(sbHorizontal, 120, 19);
        if (skinned) b->SetSkinData(SD);
        const int h = b->Height();
        // x = 110 falls on the up arrow in both looks, since a skinned 120-wide bar places it from
        // 103 to 120; h / 2 takes the middle row whether the bar is 19 or 17 high.
        Session.MouseMove(At(b, 110, h / 2));
        Session.Pump();
        EXPECT_TRUE(MatchesGolden(Shot(b), std::string("skin/controls/TlxSkinScrollBar/") +
                                               (skinned ? "skinned" : "builtin") + "-up-hot"));
        Session.MouseDown(At(b, 110, h / 2));
        Session.Pump();
        EXPECT_TRUE(MatchesGolden(Shot(b), std::string("skin/controls/TlxSkinScrollBar/") +
                                               (skinned ? "skinned" : "builtin") + "-up-pressed"));
        Session.MouseUp(At(b, 110, h / 2));
        Session.Pump();
        b->Free();
    }
}

TEST_F(TlxSkinScrollBarTest, SkinnedLayoutMovesTheFarButtonAndSizesTheThumbFromTheSkin) {
    LoadSkin();
    // With no page, the thumb is the skin thumb's 20 pixels. With a page of 25 over 0..99, it is
    // 22 long, no less than 20. The highest position is then 75, so position 50 lands 64 x 50 /
    // 75, about 42.7, into the free span of 86 - 22 = 64. That is near 17 + 42.7 = 59.7, and the
    // test expects 60.
    struct Case {
        const char* Name;
        int Page, Position;
        TRect Thumb;
    } cases[] = {
        {"no page: the skin thumb's length", 0, 0, {17, 0, 37, 17}},
        {"a page: proportional, at least the skin thumb", 25, 50, {60, 0, 82, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = Bar(sbHorizontal, 120, 19);
        b->SetSkinData(SD);
        // Attaching the skin sets the height to the skin's 17 rows.
        EXPECT_EQ(b->Height(), 17);
        b->SetRange(0, 99, c.Page, c.Position);
        b->LayoutParts();
        // The down button keeps its 17 pixels at the start and the up button moves to the far end,
        // 120 - 17 = 103, leaving a track of 86.
        EXPECT_EQ(b->Part(TlxSkinScrollBar::DownPart).R, (TRect{0, 0, 17, 17}));
        EXPECT_EQ(b->Part(TlxSkinScrollBar::UpPart).R, (TRect{103, 0, 120, 17}));
        EXPECT_EQ(b->TrackArea(), (TRect{17, 0, 103, 17}));
        EXPECT_EQ(b->Part(TlxSkinScrollBar::ThumbPart).R, c.Thumb);
        b->Free();
    }
}

TEST_F(TlxSkinScrollBarTest, LosingTheMouseCaptureEndsTheRepetition) {
    auto* b = Bar();
    Press(b, {190, 9});
    EXPECT_EQ(b->Position(), 1);
    // The capture is dropped while the up arrow is held; after that the timer adds no steps and
    // the part is no longer shown as down.
    b->SetMouseCapture(false); // a dialog took the mouse
    Session.Pump();
    Session.Advance(1000);
    EXPECT_EQ(b->Position(), 1);
    EXPECT_FALSE(b->Part(TlxSkinScrollBar::UpPart).Down);
}
