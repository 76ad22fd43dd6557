/*
 * Tests the skinned page control: its property rules, streaming, how tab and display rectangles
 * are shifted from the platform's own layout, the skinned up-down that scrolls tabs, hover, close
 * buttons, wheel paging, owner drawing, and painting against golden pictures and damaged tab
 * descriptions. TProbePageControl exposes the platform's raw rectangles, so each test can compare
 * them with the control's adjusted ones. The fixture builds a "tab" description over the standard
 * test picture, makes controls holding captioned skinned sheets, and clicks through the session.
 * SetSkinData is called only after LoadSkin has put the description into SD.
 */
#include "SkinControlProbes.h"

#include "skin/controls/TlxSkinPageControl.h"

#include "platform/vcl/TComponentReader.h"
#include "platform/vcl/TComponentWriter.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/controls/TlxSkinTabSheet.h"
#include "skin/controls/TlxSkinUpDown.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TSkinControlTest.h"

namespace {

// The platform's own layout, before the skinned control moves it.
class TProbePageControl : public TlxSkinPageControl {
public:
    using TlxSkinPageControl::TlxSkinPageControl;
    using TPageControl::RawDisplayRect;
    using TPageControl::RawTabRect;
};

class TlxSkinPageControlTest : public TSkinControlTest {
protected:
    // A frame from the standard picture's light half, tabs from its dark
    // half (selected: light), a black strip behind the tabs.
    void LoadSkin() {
        TTestSkin skin;
        const int picture = skin.AddPicture(TTestSkin::StandardPicture());
        // The frame is a 20 x 20 nine-part piece with 4-pixel corners; the normal tab is 20 x 20
        // at x 24; the hot tab is the selected piece moved 2 pixels down; the strip behind the
        // tabs is a 4 x 4 piece.
        auto& d = skin.Add<TlxDataSkinTabControl>("tab");
        d.PictureIndex = picture;
        d.MaskPictureIndex = -1;
        d.SkinRect = {0, 0, 20, 20};
        d.LTPoint = {4, 4};
        d.RTPoint = {16, 4};
        d.LBPoint = {4, 16};
        d.RBPoint = {16, 16};
        d.ClRect = {4, 4, 16, 16};
        d.TabRect = {24, 0, 44, 20};
        d.ActiveTabRect = {0, 0, 20, 20};
        d.MouseInTabRect = {0, 2, 20, 22};
        d.TabsBGRect = {44, 0, 48, 4};
        d.TabLeftOffset = d.TabRightOffset = 4;
        d.FontName = "Arial";
        d.FontHeight = 12;
        d.FontColor = 0xFFFFFF;
        d.ActiveFontColor = d.FocusFontColor = 0x000000;
        d.MouseInFontColor = 0x0000FF;
        // No background picture, so the sheets show only the frame; the background test later sets
        // one.
        d.BGPictureIndex = -1;
        skin.LoadInto(SD);
    }

    // Count pages "Page0".. on a 200 x 120 control.
    TProbePageControl* Pages(int Count, TTabPosition Position = tpTop, int W = 200, int H = 120) {
        // The session is pumped after the sheets are added so that the tab layout is settled
        // before the rectangles are read.
        auto* pc = Make<TProbePageControl>(10, 10, W, H);
        pc->SetTabPosition(Position);
        for (int i = 0; i < Count; ++i) {
            auto* sheet = new TlxSkinTabSheet(Form);
            sheet->SetPageControl(pc);
            sheet->SetCaption("Page" + std::to_string(i));
        }
        Session.Pump();
        return pc;
    }
    TlxSkinCustomTabSheet* Sheet(TlxSkinPageControl* pc, int I) {
        // Null if the page is not a skinned custom sheet.
        return dynamic_cast<TlxSkinCustomTabSheet*>(pc->Pages(I));
    }
    // The pointer is moved before the press, as a real one would be, so hover state is current
    // when the button goes down.
    void Click(TControl* C, TPoint P) {
        Session.MouseMove(At(C, P.X, P.Y));
        Session.MouseDown(At(C, P.X, P.Y));
        Session.MouseUp(At(C, P.X, P.Y));
        Session.Pump();
    }
    static TPoint Middle(const TRect& R) { return {R.Left + R.Width() / 2, R.Top + R.Height() / 2}; }
};

} // namespace

TEST_F(TlxSkinPageControlTest, PropertiesRefuseWhatTheyCannotTake) {
    auto* pc = Pages(2, tpLeft);
    pc->SetMultiLine(true);
    // Centring needs a fixed tab width, so without one every setting stays as it was.
    pc->SetTabsInCenter(true); // no fixed tab width: nothing changes
    EXPECT_FALSE(pc->TabsInCenter());
    EXPECT_EQ(pc->TabPosition(), tpLeft);
    EXPECT_TRUE(pc->MultiLine());
    pc->SetTabWidth(50);
    // Once a width is set, centring takes effect and forces top tabs on a single line.
    pc->SetTabsInCenter(true);
    EXPECT_TRUE(pc->TabsInCenter());
    EXPECT_EQ(pc->TabPosition(), tpTop);
    EXPECT_FALSE(pc->MultiLine());
    EXPECT_TRUE(pc->TabsBGTransparent());

    // Margins below -1 are clamped to -1.
    pc->SetTabMargin(-2);
    EXPECT_EQ(pc->TabMargin(), -1);
    pc->SetTabMargin(3);
    EXPECT_EQ(pc->TabMargin(), 3);
    EXPECT_EQ(pc->TabSpacing(), 1);
}

TEST_F(TlxSkinPageControlTest, TabSpacingOfTwoIsStoredAndReadsBack) {
    RegisterSkinControls();
    auto* pc = Make<TlxSkinPageControl>(0, 0, 100, 100);
    pc->SetName("Pages1");
    pc->SetTabSpacing(2);
    const std::string text = TComponentWriter::WriteText(pc);
    EXPECT_NE(text.find("TabSpacing = 2"), std::string::npos) << text;
    auto* read = new TlxSkinPageControl(nullptr);
    TComponentReader::ReadText(read, text);
    EXPECT_EQ(read->TabSpacing(), 2);
    read->Free();
    pc->SetTabSpacing(1);
    EXPECT_EQ(TComponentWriter::WriteText(pc).find("TabSpacing"), std::string::npos);
}

TEST_F(TlxSkinPageControlTest, TabAndDisplayRectanglesAreMovedForTheFrame) {
    struct Case {
        TTabPosition Position;
        TPoint Shift; // of every tab rectangle against the platform's layout
    } cases[] = {{tpTop, {-2, -2}}, {tpBottom, {-2, 2}}, {tpLeft, {-2, 0}}, {tpRight, {2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        auto* pc = Pages(2, c.Position);
        const TRect raw = pc->RawTabRect(1);
        const TRect r = pc->TabRect(1);
        EXPECT_EQ(r.Left - raw.Left, c.Shift.X);
        EXPECT_EQ(r.Top - raw.Top, c.Shift.Y);
        pc->Free();
    }
}

TEST_F(TlxSkinPageControlTest, TheDisplayRectangleLeavesTheFrameOfTheSkinOrOfTheBuiltInLook) {
    LoadSkin();
    auto* pc = Pages(2);
    const TRect raw = pc->RawDisplayRect();
    // The built-in look leaves 1 pixel on the left, right and bottom, and starts 5 pixels above
    // the platform's top.
    EXPECT_EQ(pc->DisplayRect(), (TRect{1, raw.Top - 5, 199, 119}));
    pc->SetSkinData(SD);
    // Skinned: the skin's client rectangle (4 on each side) and 6 up.
    EXPECT_EQ(pc->DisplayRect(), (TRect{4, pc->RawDisplayRect().Top - 6 + 4, 196, 116}));
    // The active sheet is sized to exactly the display rectangle.
    EXPECT_EQ(pc->ActivePage()->BoundsRect(), pc->DisplayRect());
    pc->HideBorderAndTabs();
    // With the border and tabs hidden, the sheet covers the whole 200 x 120 and starts 2 pixels
    // above it.
    EXPECT_EQ(pc->DisplayRect(), (TRect{0, -2, 200, 120}));
}

TEST_F(TlxSkinPageControlTest, TheTabHeightComesFromTheSkinOrTheDefault) {
    LoadSkin();
    auto* pc = Pages(2);
    pc->SetDefaultItemHeight(24);
    EXPECT_EQ(pc->TabRect(0).Height(), 24);
    pc->SetSkinData(SD);
    // The skin's 20-pixel tab replaces the default of 24, and an explicit tab height applied by
    // UpDateTabs replaces both.
    EXPECT_EQ(pc->TabRect(0).Height(), 20); // the skin's tab
    pc->SetTabHeight(30);
    pc->UpDateTabs();
    EXPECT_EQ(pc->TabRect(0).Height(), 30);
}

TEST_F(TlxSkinPageControlTest, ASkinnedUpDownScrollsTabsThatDoNotFit) {
    LoadSkin();
    // Six tabs fit in 400 pixels, so there is no scroller until the width drops to 150.
    auto* pc = Pages(6, tpTop, 400);
    pc->SetSkinData(SD);
    EXPECT_EQ(pc->SkinUpDown(), nullptr);
    pc->SetWidth(150);
    Session.Pump();
    TlxSkinUpDown* u = pc->SkinUpDown();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Parent(), pc);
    EXPECT_EQ(u->Left(), pc->Width() - u->Width());
    EXPECT_EQ(u->Top(), 0);
    EXPECT_GT(u->Max(), 0);
    u->SetPosition(2);
    EXPECT_EQ(pc->FirstVisibleTab(), 2);
    // At position 2, the first two tabs are scrolled off past the left edge.
    EXPECT_LE(pc->TabRect(1).Right, 0);

    pc->SetTabPosition(tpBottom);
    pc->SetWidth(149);
    Session.Pump();
    ASSERT_NE(pc->SkinUpDown(), nullptr);
    EXPECT_EQ(pc->SkinUpDown()->Top(), pc->Height() - pc->SkinUpDown()->Height());
    pc->SkinUpDown()->SetPosition(0);
    pc->SetWidth(600);
    Session.Pump();
    // Wide enough again, the scroller is removed.
    EXPECT_EQ(pc->SkinUpDown(), nullptr);
}

TEST_F(TlxSkinPageControlTest, TheScrollerFollowsEveryChangeOfTheTabsExtent) {
    LoadSkin();
    auto add = [this](TlxSkinPageControl* pc, const std::string& Caption) {
        auto* sheet = new TlxSkinTabSheet(Form);
        sheet->SetPageControl(pc);
        sheet->SetCaption(Caption);
        return sheet;
    };
    auto make = [&](int W, int Count) {
        auto* pc = Make<TProbePageControl>(10, 10, W, 120);
        pc->SetSkinData(SD);
        for (int i = 0; i < Count; ++i)
            add(pc, "Page" + std::to_string(i));
        Session.Pump();
        return pc;
    };
    // Every tab reachable: scrolled to its end, the last tab ends inside.
    auto lastTabReachable = [this](TlxSkinPageControl* pc) {
        // Reachable means that once the scroller is at Max, the last tab starts left of the
        // scroller; the position is reset to 0 afterwards.
        TlxSkinUpDown* u = pc->SkinUpDown();
        if (!u) return false;
        u->SetPosition(u->Max());
        Session.Pump();
        const bool inside = pc->TabRect(pc->TabCount() - 1).Left < pc->Width() - u->Width();
        u->SetPosition(0);
        return inside;
    };

    // Made too narrow for its pages from the start.
    auto* narrow = make(120, 5);
    EXPECT_TRUE(lastTabReachable(narrow));
    narrow->Free();

    // Pages added until they pass the edge, and taken away again.
    auto* pc = make(200, 2);
    EXPECT_EQ(pc->SkinUpDown(), nullptr);
    std::vector<TTabSheet*> added;
    for (int i = 2; i < 6; ++i)
        added.push_back(add(pc, "Page" + std::to_string(i)));
    EXPECT_TRUE(lastTabReachable(pc)) << "pages added";
    for (TTabSheet* s : added)
        s->Free();
    EXPECT_EQ(pc->SkinUpDown(), nullptr);

    // One caption grown past the edge.
    add(pc, "Page2");
    Sheet(pc, 1)->SetCaption("A caption far too long for the control");
    EXPECT_TRUE(lastTabReachable(pc)) << "a caption grown";
    Sheet(pc, 1)->SetCaption("Page1");

    // A single tab wider than the control, next to short ones.
    Sheet(pc, 2)->SetCaption(std::string(60, 'W'));
    EXPECT_TRUE(lastTabReachable(pc)) << "one tab wider than the control";
    Sheet(pc, 2)->SetCaption("Page2");

    // Narrowed, then captions shortened until all fit, while scrolled.
    pc->SetWidth(100);
    ASSERT_NE(pc->SkinUpDown(), nullptr);
    pc->SkinUpDown()->SetPosition(pc->SkinUpDown()->Max());
    for (int i = 0; i < 3; ++i)
        Sheet(pc, i)->SetCaption(std::string(1, static_cast<char>('A' + i)));
    EXPECT_EQ(pc->SkinUpDown(), nullptr) << "captions shortened";
    // Once everything fits, the scroller goes away and the first tab is shown again, even though
    // it was scrolled to the end.
    EXPECT_EQ(pc->FirstVisibleTab(), 0);
    EXPECT_GE(pc->TabRect(0).Left, 0);
}

TEST_F(TlxSkinPageControlTest, HoverFollowsThePointerAndLeavesWithIt) {
    auto* pc = Pages(3);
    Session.MouseMove(At(pc, Middle(pc->TabRect(2)).X, Middle(pc->TabRect(2)).Y));
    Session.Pump();
    // Hover is reported both as ActiveTabIndex and as ActiveTab.
    EXPECT_EQ(pc->ActiveTabIndex(), 2);
    EXPECT_EQ(pc->ActiveTab(), 2);
    Session.MouseMove({390, 290});
    Session.Pump();
    // Moving the pointer away from the tabs clears the hover to -1.
    EXPECT_EQ(pc->ActiveTabIndex(), -1);
}

TEST_F(TlxSkinPageControlTest, CloseButtonsCloseThePageUnlessRefused) {
    auto* pc = Pages(3);
    pc->SetShowCloseButtons(true);
    // Close buttons reserve 15 pixels of image width: the 14-pixel button plus 1.
    EXPECT_EQ(pc->TempImages()->Width(), 1 + 14);
    std::vector<std::string> events;
    bool allow = false;
    pc->OnClose = [&](TObject* Sender, bool& CanClose) {
        events.push_back("close " + static_cast<TTabSheet*>(Sender)->Caption());
        // The handler decides through CanClose; a refusal keeps all three pages.
        CanClose = allow;
    };
    pc->OnAfterClose = [&](TObject* Sender) { events.push_back(Sender == pc ? "after" : "?"); };
    Session.Pump();
    auto button = [&](int Tab) {
        // The button rectangle is looked up by page index, which TabPage maps from the tab
        // position.
        const TRect b = pc->TabCloseButtonRect(pc->TabPage(Tab)->PageIndex());
        EXPECT_FALSE(b.IsEmpty());
        return Middle(b);
    };
    Click(pc, button(1));
    EXPECT_EQ(events, (std::vector<std::string>{"close Page1"}));
    EXPECT_EQ(pc->TabCount(), 3);
    // Even a refused close leaves page 1 selected by the press.
    EXPECT_EQ(pc->ActivePageIndex(), 1); // the press selected it

    allow = true;
    pc->SetFreeOnClose(true);
    events.clear();
    TTabSheet* page = pc->Pages(1);
    // The reference clears when the sheet is freed, so a null value proves that FreeOnClose freed
    // it.
    TComponentRef<TTabSheet> watch(Form);
    watch.Set(page);
    Click(pc, button(1));
    EXPECT_EQ(events, (std::vector<std::string>{"close Page1", "after"}));
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(pc->PageCount(), 2);
}

// The button is found from the tabs' layout, not from what was last painted:
// a tab made wider is hit at its new button before any paint.
TEST_F(TlxSkinPageControlTest, TheCloseButtonFollowsTheLayoutBeforeAnyPaint) {
    auto* pc = Pages(3, tpTop, 300); // room for the wider tabs: no scroller over them
    pc->SetTabWidth(60);
    pc->SetShowCloseButtons(true);
    std::vector<std::string> closed;
    pc->OnClose = [&](TObject* Sender, bool&) {
        closed.push_back(static_cast<TTabSheet*>(Sender)->Caption());
    };
    Session.Pump();
    // The width changes after the last pump and before any paint.
    pc->SetTabWidth(90);
    const TRect tab = pc->TabRect(1);
    // Right of the caption, as wide as the button's picture, centred on the tab's height.
    const TRect b = pc->TabCloseButtonRect(1);
    // The button is 14 wide and 14 tall, 2 pixels in from the tab's right edge, and centred
    // vertically.
    EXPECT_EQ(b, (TRect{tab.Right - 16, tab.Top + tab.Height() / 2 - 7, tab.Right - 2,
                        tab.Top + tab.Height() / 2 + 7}));
    Click(pc, Middle(b));
    EXPECT_EQ(closed, (std::vector<std::string>{"Page1"}));
}

TEST_F(TlxSkinPageControlTest, HiddenTabsTakeNoMouseAndShowTabsRestoresThem) {
    auto* pc = Pages(3, tpLeft);
    pc->SetMultiLine(true);
    pc->SetTabHeight(22);
    // Hiding the tabs forces top position and a 1-pixel tab height; ShowTabs then restores the
    // saved position, multi-line setting and height.
    pc->HideTabs();
    EXPECT_TRUE(pc->TabsHidden());
    EXPECT_EQ(pc->TabHeight(), 1);
    EXPECT_EQ(pc->TabPosition(), tpTop);
    // The top row, where the 1-pixel tabs lie, gets no hover.
    Session.MouseMove(At(pc, 5, 0));
    Session.Pump();
    EXPECT_EQ(pc->ActiveTabIndex(), -1);
    pc->ShowTabs();
    EXPECT_FALSE(pc->TabsHidden());
    EXPECT_EQ(pc->TabPosition(), tpLeft);
    EXPECT_TRUE(pc->MultiLine());
    EXPECT_EQ(pc->TabHeight(), 22);
}

TEST_F(TlxSkinPageControlTest, CentredTabsAreHitTestedWhereThePlatformLaidThemOut) {
    auto* pc = Pages(3, tpTop, 300);
    pc->SetTabWidth(60);
    pc->SetTabsInCenter(true);
    // (300 - 180) / 2 = 60 pixels on each side of the three 60-pixel tabs.
    EXPECT_EQ(pc->GetTabsOffset(), (300 - 3 * 60) / 2);
    const TRect drawn = pc->TabRect(2);
    // The drawn tab is the raw one moved 2 left for the frame and 60 right for centring; a click
    // there must still select page 2, so hit testing maps back.
    EXPECT_EQ(drawn.Left, pc->RawTabRect(2).Left - 2 + 60);
    Click(pc, Middle(drawn));
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    // An explicit offset replaces the centred one.
    pc->SetTabsOffset(10);
    EXPECT_EQ(pc->GetTabsOffset(), 10);
}

TEST_F(TlxSkinPageControlTest, TheWheelPagesThroughVisibleTabsWithoutWrapping) {
    auto* pc = Pages(4);
    pc->Pages(1)->SetTabVisible(false);
    pc->SetMouseWheelSupport(true);
    pc->Perform(WM_MOUSEWHEEL, MakeWParam(0, -120));
    // Page 1's tab is hidden, so one notch down from page 0 skips straight to page 2.
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    pc->Perform(WM_MOUSEWHEEL, MakeWParam(0, -120));
    pc->Perform(WM_MOUSEWHEEL, MakeWParam(0, -120));
    // At the last page, further notches stay put instead of wrapping.
    EXPECT_EQ(pc->ActivePageIndex(), 3);
    pc->Perform(WM_MOUSEWHEEL, MakeWParam(0, 120));
    pc->Perform(WM_MOUSEWHEEL, MakeWParam(0, 120));
    pc->Perform(WM_MOUSEWHEEL, MakeWParam(0, 120));
    // Up from 3 goes to 2, then 0 past the hidden tab, and the third notch stays at 0.
    EXPECT_EQ(pc->ActivePageIndex(), 0);
}

TEST_F(TlxSkinPageControlTest, LooksAsGoldens) {
    LoadSkin();
    auto* images = new TImageList(Form);
    TBitmap strip(32, 16);
    FillPixels(strip, {0, 0, 16, 16}, 0xE04040);
    FillPixels(strip, {16, 0, 32, 16}, 0x40A040);
    images->AddMasked(&strip, clNone);
    // Page 1 is selected; the pointer is over page 2.
    struct Case {
        const char* Golden;
        TTabPosition Position;
        bool Skinned;
        std::function<void(TlxSkinPageControl*)> Setup;
        int Width = 200; // the built-in font's wider tabs all fit in 210
    } cases[] = {
        {"builtin-top", tpTop, false, [](auto* pc) { pc->SetShowCloseButtons(true); }, 210},
        {"skinned-top", tpTop, true, [](auto* pc) { pc->SetShowCloseButtons(true); }},
        {"skinned-bottom", tpBottom, true, {}},
        {"skinned-left", tpLeft, true, {}},
        {"skinned-right", tpRight, true, {}},
        {"builtin-left", tpLeft, false, {}},
        {"skinned-left-upright", tpLeft, true, [](auto* pc) { pc->SetTextInHorizontal(true); }},
        {"skinned-right-upright", tpRight, true, [](auto* pc) { pc->SetTextInHorizontal(true); }},
        {"builtin-images", tpTop, false,
         [&](auto* pc) {
             pc->SetImages(images);
             for (int i = 0; i < 3; ++i)
                 pc->Pages(i)->SetImageIndex(i % 2);
         },
         210},
        {"builtin-extended", tpTop, false,
         [&](auto* pc) {
             pc->SetImages(images);
             pc->Pages(0)->SetImageIndex(1);
             pc->SetTabExtededDraw(true);
             pc->SetTabLayout(blGlyphRight);
             pc->SetTabMargin(2);
         },
         210},
        {"builtin-focused", tpTop, false, [](auto* pc) { pc->SetFocus(); }},
        {"skinned-transparent-strip", tpTop, true, [](auto* pc) { pc->SetTabsBGTransparent(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Golden);
        auto* pc = Pages(3, c.Position, c.Width, 150);
        if (c.Setup) c.Setup(pc);
        if (c.Skinned) pc->SetSkinData(SD);
        pc->SetActivePageIndex(1);
        Session.MouseMove(At(pc, Middle(pc->TabRect(2)).X, Middle(pc->TabRect(2)).Y));
        EXPECT_TRUE(MatchesGolden(Shot(pc), std::string("skin/controls/TlxSkinPageControl/") + c.Golden));
        Session.MouseMove({390, 290});
        pc->Free();
    }
}

// A skin whose selected tab is taller than the others, at a fixed tab
// height: the selected tab grows into the frame, which leaves room for it,
// and the other tabs' contents move down by 2; focused, it shows the skin's
// focus tab and focus mark.
TEST_F(TlxSkinPageControlTest, ATallerSelectedTabGrowsIntoTheFrame) {
    TTestSkin skin;
    TBitmap picture = TTestSkin::StandardPicture();
    const int index = skin.AddPicture(picture);
    auto& d = skin.Add<TlxDataSkinTabControl>("tab");
    d.PictureIndex = index;
    d.SkinRect = {0, 0, 20, 20};
    d.LTPoint = {4, 4};
    d.RTPoint = {16, 4};
    d.LBPoint = {4, 16};
    d.RBPoint = {16, 16};
    d.ClRect = {4, 4, 16, 16};
    d.TabRect = {24, 0, 44, 20};
    // The selected and focus tabs are 24 tall, 4 more than the fixed tab height of 20.
    d.ActiveTabRect = d.FocusTabRect = {0, 0, 20, 24};
    d.BGPictureIndex = -1;
    d.ShowFocus = true;
    d.FocusOffsetX = d.FocusOffsetY = 3;
    d.FontColor = 0xFFFFFF;
    skin.LoadInto(SD);
    for (TTabPosition position : {tpTop, tpBottom}) {
        SCOPED_TRACE(position);
        auto* pc = Pages(3, position, 200, 120);
        pc->SetTabHeight(20);
        pc->SetSkinData(SD);
        pc->SetActivePageIndex(1);
        pc->SetFocus();
        EXPECT_TRUE(MatchesGolden(Shot(pc), std::string("skin/controls/TlxSkinPageControl/taller-selected-") +
                                                (position == tpTop ? "top" : "bottom")));
        pc->Free();
    }
}

TEST_F(TlxSkinPageControlTest, OwnerDrawnTabsGetTheirStateAndTheWholeTabBitmap) {
    auto* pc = Pages(3);
    pc->SetActivePageIndex(1);
    std::vector<std::string> drawn;
    // Each tab's rectangle starts at 0,0, so the handler draws into a bitmap of the whole tab
    // rather than onto the control.
    pc->OnDrawSkinTab = [&](int TabIndex, const TRect& Rct, bool Active, bool MouseIn, TCanvas* Cnvs) {
        drawn.push_back(std::to_string(TabIndex) + (Active ? " active" : "") + (MouseIn ? " hot" : "") + " " +
                        std::to_string(Rct.Left) + "," + std::to_string(Rct.Top));
        Cnvs->Brush()->SetColor(clLime);
        Cnvs->FillRect(Rct);
    };
    Session.MouseMove(At(pc, Middle(pc->TabRect(2)).X, Middle(pc->TabRect(2)).Y));
    drawn.clear();
    const TBitmap shot = Shot(pc);
    // Sorted so that the check does not depend on the order in which the tabs are painted.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"0 0,0", "1 active 0,0", "2 hot 0,0"}));
    const TPoint middle = Middle(pc->TabRect(0));
    // The middle of tab 0 is still the handler's lime, so no caption was drawn over it.
    EXPECT_EQ(shot.ScanLine(middle.Y)[middle.X] & 0xFFFFFF, 0x00FF00u); // no caption over it
}

TEST_F(TlxSkinPageControlTest, ACloseButtonThatIsNotDrawnCannotBeHit) {
    auto* pc = Pages(2);
    pc->SetShowCloseButtons(true);
    int closes = 0;
    pc->OnClose = [&](TObject*, bool&) { ++closes; };
    Session.Pump();
    const TRect b = pc->TabCloseButtonRect(1);
    // In the built-in look, the button has a place to hit.
    ASSERT_FALSE(b.IsEmpty());
    // A skin that names no close button picture and has no close button
    // description: nothing is drawn, and nothing is left to hit.
    TTestSkin skin;
    const int index = skin.AddPicture(TTestSkin::StandardPicture());
    auto& d = skin.Add<TlxDataSkinTabControl>("tab");
    d.PictureIndex = index;
    d.SkinRect = {0, 0, 20, 20};
    d.ClRect = {4, 4, 16, 16};
    d.TabRect = {24, 0, 44, 20};
    d.BGPictureIndex = -1;
    skin.LoadInto(SD);
    pc->SetSkinData(SD);
    Session.Pump();
    // With the skin, the rectangle is empty, and a click where the button used to be fires no
    // OnClose.
    EXPECT_TRUE(pc->TabCloseButtonRect(1).IsEmpty());
    Click(pc, Middle(b));
    EXPECT_EQ(closes, 0);
}

TEST_F(TlxSkinPageControlTest, ASheetTilesItsWallPaperOverTheSkin) {
    LoadSkin();
    auto* pc = Pages(1);
    pc->SetSkinData(SD);
    TBitmap paper(3, 3);
    paper.Fill(0xFF102030);
    // The 3 x 3 paper differs only at 0,0, so tiling repeats that pixel at 3,3; 4,4 shows the
    // fill, with the top alpha byte masked off.
    FillPixels(paper, {0, 0, 1, 1}, 0xF0E0D0);
    auto* sheet = Sheet(pc, 0);
    sheet->SetWallPaper(paper);
    sheet->Invalidate();
    const TBitmap shot = Shot(sheet);
    EXPECT_EQ(shot.ScanLine(3)[3] & 0xFFFFFF, 0xF0E0D0u);
    EXPECT_EQ(shot.ScanLine(4)[4] & 0xFFFFFF, 0x102030u);
}

// Tab descriptions broken as a hand-edited or hostile skin breaks them: each
// paints without reading outside its picture or growing without bound.
TEST_F(TlxSkinPageControlTest, BrokenTabDescriptionsPaintSafely) {
    // Each damage changes one thing: rectangles beyond the picture, huge tab or client rectangles,
    // a zero-width strip, a picture index past the only picture, an inverted client rectangle, a
    // huge close button, crossed corner points, or tab offsets wider than a tab.
    const std::function<void(TlxDataSkinTabControl&)> damages[] = {
        [](auto& d) {
            d.SkinRect = d.TabRect = {900, 900, 99999, 99999};
        },
        [](auto& d) {
            d.TabRect = d.ActiveTabRect = {0, 0, 99999, 99999};
        },
        [](auto& d) {
            d.TabsBGRect = {44, 0, 44, 4};
        },
        [](auto& d) { d.PictureIndex = 7; },
        [](auto& d) {
            d.ClRect = {0, 0, 99999, 99999};
        },
        [](auto& d) {
            d.ClRect = {30, 30, 2, 2};
        },
        [](auto& d) {
            d.CloseButtonRect = {0, 0, 99999, 20};
        },
        [](auto& d) {
            d.LTPoint = {16, 16}, d.RTPoint = {4, 12}, d.RBPoint = {90, 90};
        },
        [](auto& d) { d.TabLeftOffset = 50, d.TabRightOffset = 90; },
    };
    for (const auto& damage : damages) {
        TTestSkin skin;
        skin.AddPicture(TTestSkin::StandardPicture());
        auto& d = skin.Add<TlxDataSkinTabControl>("tab");
        // Index 0 is the only picture added.
        d.PictureIndex = 0;
        d.SkinRect = {0, 0, 20, 20};
        d.ClRect = {4, 4, 16, 16};
        d.TabRect = {24, 0, 44, 20};
        d.BGPictureIndex = -1;
        damage(d);
        skin.LoadInto(SD);
        for (TTabPosition position : {tpTop, tpLeft}) {
            auto* pc = Pages(3, position);
            pc->SetShowCloseButtons(true);
            pc->SetSkinData(SD);
            EXPECT_LE(pc->TabRect(0).Height() * pc->TabRect(0).Width(), 200 * 120);
            EXPECT_LE(pc->ActivePage()->Width() * pc->ActivePage()->Height(), 200 * 120);
            Shot(pc);
            pc->Free();
        }
    }
}

TEST_F(TlxSkinPageControlTest, APageControlWithSheetsRoundTripsThroughADescription) {
    RegisterSkinControls();
    auto* form = new TForm(nullptr);
    auto* pc = new TlxSkinPageControl(form);
    pc->SetName("Pages1");
    pc->SetParent(form);
    pc->SetShowCloseButtons(true);
    pc->SetTabPosition(tpBottom);
    for (const char* name : {"Sheet1", "Sheet2"}) {
        auto* sheet = new TlxSkinTabSheet(form);
        sheet->SetName(name);
        sheet->SetPageControl(pc);
        sheet->SetCaption(name);
    }
    // The whole form is written out, freed and then read into a new form.
    const std::string text = TComponentWriter::WriteText(form);
    form->Free();
    auto* read = new TForm(nullptr);
    TComponentReader::ReadText(read, text);
    auto* copy = dynamic_cast<TlxSkinPageControl*>(read->FindComponent("Pages1"));
    ASSERT_NE(copy, nullptr) << text;
    EXPECT_EQ(copy->PageCount(), 2);
    EXPECT_TRUE(copy->ShowCloseButtons());
    EXPECT_EQ(copy->TabPosition(), tpBottom);
    EXPECT_EQ(copy->TempImages()->Width(), 1 + 14); // the room was made once
    // Only the page control and its two sheets come back; reading creates nothing more.
    EXPECT_EQ(read->ComponentCount(), 3) << text;
    read->Free();
}

TEST_F(TlxSkinPageControlTest, SheetsShowTheBackgroundPictureAndTellTheirChildrenWhenItStretches) {
    TTestSkin skin;
    skin.AddPicture(TTestSkin::StandardPicture());
    TBitmap background(2, 2);
    background.Fill(0xFF305070);
    const int bg = skin.AddPicture(background);
    auto& d = skin.Add<TlxDataSkinTabControl>("tab");
    d.PictureIndex = 0;
    d.SkinRect = {0, 0, 20, 20};
    d.ClRect = {4, 4, 16, 16};
    d.TabRect = {24, 0, 44, 20};
    d.BGPictureIndex = bg;
    // With the stretch effect on, a resize tells the sheet's children that their background has
    // changed.
    d.StretchEffect = true;
    skin.LoadInto(SD);
    auto* pc = Pages(1);
    pc->SetSkinData(SD);
    auto* child = Make<TProbeSkinControl>(5, 5, 20, 20, pc->Pages(0));
    child->SetName("Child");
    Session.Pump();
    // 30,30 lies inside the sheet, where the background picture's colour shows.
    EXPECT_EQ(Shot(pc->Pages(0)).ScanLine(30)[30] & 0xFFFFFF, 0x305070u);
    BackgroundLog().clear();
    pc->SetHeight(110);
    Session.Pump();
    // Only the child logs a notice after the resize.
    EXPECT_EQ(BackgroundLog(), (std::vector<std::string>{"Child"}));
}

// Painting only reads: a sheet paints with the page control's description as
// last looked up, and leaves the lookup to the skin's change messages.
TEST_F(TlxSkinPageControlTest, PaintingASheetLeavesThePageControlsLookupAlone) {
    LoadSkin();
    auto* pc = Pages(1);
    pc->SetSkinData(SD);
    ASSERT_EQ(pc->SkinIndex(), 0);
    // A description put in front of the page control's one, not announced:
    // only a lookup would find the page control's description at 1 now.
    SD->CtrlList.insert(SD->CtrlList.begin(), std::make_unique<TlxDataSkinTabControl>("another"));
    Shot(Sheet(pc, 0));
    EXPECT_EQ(pc->SkinIndex(), 0);
    // Removes the inserted description so the page control's one is back at index 0.
    SD->CtrlList.erase(SD->CtrlList.begin());
}
