/*
 * Tests the skinned office list box and its popup subclass by building lists through a fixture
 * that adds rows and logs each row's own click as "row N" and the list's OnItemClick as "item N"
 * in Events. The tests then drive them with simulated keys, mouse, wheel and a virtual clock, and
 * compare Events, ItemIndex, ScrollOffset and row rectangles with expected values. The picture
 * tests load different skin setups, render the control and compare the result with stored golden
 * images. List pumps the session once before it returns, so the row layout is already settled when
 * a test starts.
 */
#include "skin/controls/TlxSkinOfficeListBox.h"
#include "skin/controls/TlxPopupOfficeListBox.h"
#include "skin/controls/TlxSkinScrollBar.h"

#include "platform/vcl/TImageList.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/ListBoxSkin.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>

namespace {

// One row's settings; any field left out gives an ordinary enabled row with no title and no image
// (-1).
struct TRow {
    const char* Caption;
    const char* Title = "";
    bool Header = false;
    bool Enabled = true;
    int ImageIndex = -1;
};

class TlxSkinOfficeListBoxTest : public TSkinControlTest {
protected:
    // Creates the list at 10,10, 150 wide and H tall, fills it, and then hooks OnItemClick so that
    // it logs the list's ItemIndex at the moment of the click. Because each row logs its own "row
    // N", the log shows the order in which the two events fire. The template lets the popup
    // subclass reuse the same setup.
    template <class T = TlxSkinOfficeListBox> T* List(const std::vector<TRow>& Rows, int H = 150) {
        auto* l = Make<T>(10, 10, 150, H);
        Fill(l, Rows);
        l->OnItemClick = [this, l](TObject* Sender) {
            EXPECT_EQ(Sender, l);
            Events.push_back("item " + std::to_string(l->ItemIndex()));
        };
        Session.Pump();
        return l;
    }
    void Fill(TlxSkinOfficeListBox* L, const std::vector<TRow>& Rows) {
        for (const TRow& r : Rows) {
            TlxSkinOfficeItem* item = L->Items()->Add();
            item->SetCaption(r.Caption);
            item->SetTitle(r.Title);
            item->SetHeader(r.Header);
            item->SetEnabled(r.Enabled);
            item->SetImageIndex(r.ImageIndex);
            // The index is captured when the row is added, so a row that moves after a deletion
            // still logs its old number.
            const int index = item->Index();
            item->OnClick = [this, index](TObject*) { Events.push_back("row " + std::to_string(index)); };
        }
    }
    // Two groups of a header and three rows, the second row of the first
    // group disabled.
    static std::vector<TRow> Groups() {
        return {{"Video", "", true},
                {"MP4"},
                {"AVI", "", false, false},
                {"MKV"},
                {"Audio", "", true},
                {"MP3"},
                {"WAV"},
                {"AAC"}};
    }
    // The point in the middle of row I.
    TPoint RowPoint(TlxSkinOfficeListBox* L, int I) {
        // The rectangles are recalculated first so that the current scroll offset and size are
        // used; At then turns the control-relative midpoint into a point for the session.
        L->CalcItemRects();
        const TRect& r = L->Items()->Items(I)->ItemRect;
        return At(L, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }

    std::vector<std::string> Events;
};

TEST_F(TlxSkinOfficeListBoxTest, ScrollBarOnlyWhileTheRowsAreTallerThanTheItemsArea) {
    auto* l = List({});
    EXPECT_EQ(l->ScrollBar(), nullptr);
    // A 150 x 150 list keeps 2 pixels on each side, which leaves a 146-pixel items area.
    EXPECT_EQ(l->ItemsRect(), (TRect{2, 2, 148, 148}));
    for (TPoint p : {TPoint{5, 5}, TPoint{75, 75}, TPoint{147, 147}})
        EXPECT_EQ(l->ItemAtPos(p.X, p.Y), -1);
    // Two rows of 73 fill the 146 pixels exactly: still no bar.
    l->SetItemHeight(73);
    Fill(l, {{"One"}, {"Two"}});
    EXPECT_EQ(l->ScrollBar(), nullptr);
    Fill(l, {{"Three"}});
    ASSERT_NE(l->ScrollBar(), nullptr);
    // The bar takes the 19 pixels from 129 to 148 on the right, and the items area narrows to
    // match.
    EXPECT_EQ(l->ScrollBar()->BoundsRect(), (TRect{129, 2, 148, 148}));
    EXPECT_EQ(l->ItemsRect().Right, 129);
    // Scrolled to the end, then the rows go: the bar goes and the content
    // is back at the top.
    l->SetItemIndex(2);
    // Three rows of 73 are 219 pixels against 146, so selecting the last row has to scroll.
    EXPECT_GT(l->ScrollOffset(), 0);
    l->Items()->Delete(2);
    EXPECT_EQ(l->ScrollBar(), nullptr);
    EXPECT_EQ(l->ScrollOffset(), 0);
    EXPECT_EQ(l->ItemIndex(), -1); // the selected row went
}

TEST_F(TlxSkinOfficeListBoxTest, SetItemIndexFiresTheRowsClickThenOnItemClickEveryTime) {
    auto* l = List(Groups());
    l->SetItemIndex(3);
    l->SetItemIndex(3);
    // The same index selected twice fires both events again; the row's click comes before the
    // list's.
    EXPECT_EQ(Events, (std::vector<std::string>{"row 3", "item 3", "row 3", "item 3"}));
    EXPECT_TRUE(l->Items()->Items(3)->Active);
    // Past the rows counts as -1: nothing fires and no row is touched.
    Events.clear();
    // With eight rows, 8 is one past the last.
    l->SetItemIndex(8);
    EXPECT_EQ(l->ItemIndex(), -1);
    l->SetItemIndex(-5);
    EXPECT_EQ(Events, std::vector<std::string>{});
    // A negative index leaves the highlight as it was.
    EXPECT_TRUE(l->Items()->Items(3)->Active);
    // The highlight alone fires nothing.
    l->SetActiveItem(5);
    EXPECT_EQ(l->ItemIndex(), 5);
    EXPECT_FALSE(l->Items()->Items(3)->Active);
    EXPECT_TRUE(Events.empty());
}

TEST_F(TlxSkinOfficeListBoxTest, SelectingTheRowUnderATopHeaderScrollsTheHeaderIntoView) {
    // Rows are 30 tall, so 76 = 2 * 30 + 16.
    auto* l = List(Groups(), 80); // 76 pixels: two rows and a bit
    l->SetItemIndex(7);
    EXPECT_GT(l->ScrollOffset(), 0);
    const int bottom = l->Items()->Items(7)->ItemRect.Bottom;
    EXPECT_LT(bottom, l->ItemsRect().Bottom);
    // Row 1 sits right under header 0, so selecting it scrolls all the way back to offset 0 and
    // the header shows.
    l->SetItemIndex(1);
    EXPECT_EQ(l->ScrollOffset(), 0);
    l->SetItemIndex(5);
    const int offset = l->ScrollOffset();
    l->SetItemIndex(3); // scrolled so that row 3's top is the area's
    EXPECT_LT(l->ScrollOffset(), offset);
    EXPECT_EQ(l->Items()->Items(3)->ItemRect.Top, l->ItemsRect().Top);
}

TEST_F(TlxSkinOfficeListBoxTest, KeysSkipHeadersAndDisabledRowsAndPageWithinGroups) {
    struct Case {
        const char* Name;
        int From;
        int Key;
        int To;
    } cases[] = {
        {"down from none takes the first selectable", -1, VK_DOWN, 1},
        {"down skips the disabled row", 1, VK_DOWN, 3},
        {"right crosses the header", 3, VK_RIGHT, 5},
        {"down at the end stays", 7, VK_DOWN, 7},
        {"up skips the disabled row", 3, VK_UP, 1},
        {"left crosses the header", 5, VK_LEFT, 3},
        {"up at the first selectable stays", 1, VK_UP, 1},
        {"page down stops after the header it passes", 3, VK_NEXT, 5},
        {"page down within a group takes the farthest", 5, VK_NEXT, 7},
        {"page up crosses into the previous group's last row", 6, VK_PRIOR, 3},
        {"page up within a group takes the topmost", 3, VK_PRIOR, 1},
        {"page down from none", -1, VK_NEXT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // 96 pixels of items area hold three full 30-pixel rows, which is the page size the
        // page-key cases use.
        auto* l = List(Groups(), 100); // a page of 3 rows
        // SetActiveItem sets the start row without firing anything, so Events then holds only what
        // the key causes.
        l->SetActiveItem(c.From);
        l->SetFocus();
        Events.clear();
        Session.Key(c.Key);
        Session.Pump();
        EXPECT_EQ(l->ItemIndex(), c.To);
        // Any move must end with the list's event for the row it lands on.
        if (c.To != c.From) {
            ASSERT_FALSE(Events.empty());
            EXPECT_EQ(Events.back(), "item " + std::to_string(c.To));
        }
        // Each case frees its list so the next case starts from a fresh one.
        l->Free();
    }
}

TEST_F(TlxSkinOfficeListBoxTest, TheMouseHighlightsOnPressAndSelectsOnRelease) {
    // At 300, all eight rows (240 pixels) fit, so no scrolling moves the row points between the
    // steps.
    auto* l = List(Groups(), 300);
    // A header and a disabled row are not hit.
    Session.Click(RowPoint(l, 0));
    Session.Click(RowPoint(l, 2));
    Session.Pump();
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_TRUE(Events.empty());
    // Pressed on 1, dragged over 3: the highlight follows without events;
    // the release selects the row under the pointer.
    Session.MouseMove(RowPoint(l, 1));
    Session.MouseDown(RowPoint(l, 1));
    Session.Pump();
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_TRUE(l->Focused());
    Session.MouseMove(RowPoint(l, 3));
    Session.Pump();
    EXPECT_EQ(l->ItemIndex(), 3);
    EXPECT_TRUE(Events.empty());
    Session.MouseUp(RowPoint(l, 3));
    Session.Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"row 3", "item 3"}));
    // Without a button, hover moves the highlight only with MouseMoveChangeIndex.
    Session.MouseMove(RowPoint(l, 5));
    Session.Pump();
    EXPECT_EQ(l->ItemIndex(), 3);
    l->SetMouseMoveChangeIndex(true);
    Session.MouseMove(RowPoint(l, 6));
    Session.Pump();
    EXPECT_EQ(l->ItemIndex(), 6);
    Session.MouseMove(RowPoint(l, 2)); // disabled: the highlight stays
    Session.Pump();
    EXPECT_EQ(l->ItemIndex(), 6);
    // Only the "row 3" and "item 3" from the release; hovering logged nothing.
    EXPECT_EQ(Events.size(), 2u);
}

TEST_F(TlxSkinOfficeListBoxTest, TheWheelScrollsByARow) {
    auto* l = List(Groups(), 100);
    l->SetFocus();
    ASSERT_NE(l->ScrollBar(), nullptr);
    // A notch of -120 scrolls down by one 30-pixel row; the two notches back up stop at 0 instead
    // of going negative.
    Session.Wheel(-120, At(l, 20, 20));
    Session.Pump();
    EXPECT_EQ(l->ScrollOffset(), 30);
    Session.Wheel(120, At(l, 20, 20));
    Session.Wheel(120, At(l, 20, 20));
    Session.Pump();
    EXPECT_EQ(l->ScrollOffset(), 0);
    EXPECT_TRUE(Events.empty());
}

TEST_F(TlxSkinOfficeListBoxTest, CalcHeightCountsEveryRowAsAnOrdinaryOne) {
    auto* l = List(Groups());
    // Each counted row is 30 pixels, the headers included, plus a constant 5; 20 is clamped to the
    // eight rows, and -1 counts none.
    EXPECT_EQ(l->CalcHeight(3), 3 * 30 + 5);
    EXPECT_EQ(l->CalcHeight(20), 8 * 30 + 5);
    EXPECT_EQ(l->CalcHeight(-1), 5);
}

// Pictures: a 16 x 16 image list of two squares, the shared "listbox"
// description, a "menuheader" strip over the standard frame in its picture.
class TlxSkinOfficeListBoxLookTest : public TlxSkinOfficeListBoxTest {
protected:
    // The image list gets two 16 x 16 images of different colours from one 32 x 16 strip, the
    // first with a white square at its centre.
    void SetUp() override {
        TlxSkinOfficeListBoxTest::SetUp();
        Images = new TImageList(Form);
        TBitmap squares(32, 16);
        FillPixels(squares, {0, 0, 16, 16}, 0xE04020);
        FillPixels(squares, {16, 0, 32, 16}, 0x20A040);
        FillPixels(squares, {4, 4, 12, 12}, 0xFFFFFF);
        Images->Add(&squares, nullptr);
    }
    // WithListBox false registers the same list description under "otherlist"; WithHeader adds a
    // "menuheader" label description that is nine-part from the same picture.
    void LoadSkin(bool WithListBox, bool WithHeader) {
        TTestSkin skin;
        const int picture = AddListBoxSkin(skin, WithListBox ? "listbox" : "otherlist").PictureIndex;
        if (WithHeader) {
            auto& header = skin.Add<TlxDataSkinLabelControl>("menuheader");
            TTestSkin::SetNinePart(header, picture, 24);
            header.FontName = "Arial";
            header.FontHeight = 12;
            header.FontStyle = {fsBold};
            header.FontColor = 0xFFFFFF;
        }
        skin.LoadInto(SD);
    }
    std::vector<TRow> LookRows() {
        return {{"Devices", "", true},
                {"Portable player", "iPod", false, true, 0},
                {"A caption long enough to wrap onto two lines", "Wrapped"},
                {"No title, no image"},
                {"Disabled", "Off", false, false, 1}};
    }
    TImageList* Images = nullptr;
};

TEST_F(TlxSkinOfficeListBoxLookTest, RowsLookAsGoldens) {
    struct Case {
        const char* Golden;
        int Skin; // 0 none, 1 full, 2 without "listbox", 3 without any
        bool Focus;
        bool Lines;
        int Height; // 150 needs a scroll bar
    } cases[] = {
        {"builtin", 0, false, false, 220},      {"builtin-focused-lines-scrolled", 0, true, true, 150},
        {"skinned", 1, false, true, 220},       {"skinned-focused", 1, true, false, 220},
        {"headers-only", 2, false, false, 220}, {"nothing-drawn", 3, false, false, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Golden);
        // Skin 1 loads both descriptions, 2 loads "otherlist" plus the header, and 3 loads
        // "otherlist" alone; skin 0 loads nothing.
        if (c.Skin) LoadSkin(c.Skin == 1, c.Skin != 3);
        auto* l = List(LookRows(), c.Height);
        l->SetImages(Images);
        l->SetShowLines(c.Lines);
        l->SetItemHeight(48);
        // A list of the listbox kind under another name, for the skins
        // without "listbox".
        if (c.Skin >= 2) l->SetSkinDataName("otherlist");
        if (c.Skin) l->SetSkinData(SD);
        // Row 1 is highlighted in every picture, without any events.
        l->SetActiveItem(1);
        if (c.Focus) l->SetFocus();
        EXPECT_TRUE(MatchesGolden(Shot(l), std::string("skin/controls/TlxSkinOfficeListBox/") + c.Golden));
        l->Free();
    }
}

TEST_F(TlxSkinOfficeListBoxLookTest, OnDrawItemDrawsOrdinaryRowsOnly) {
    auto* l = List(LookRows());
    std::vector<int> drawn;
    // Only the index is recorded; header row 0 never reaches the handler.
    l->OnDrawItem = [&](TCanvas*, int Index, TRect) { drawn.push_back(Index); };
    l->Invalidate();
    // Shot paints the control at once, so the handler has run by the next line.
    Shot(l);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TlxSkinOfficeListBoxTest, ThePopupFadesInOnTheVirtualClockWithoutTakingTheFocus) {
    // A second list that holds the focus, to show that the popup does not take it.
    auto* edit = Make<TlxSkinOfficeListBox>(200, 10, 50, 50);
    edit->SetFocus();
    auto* p = List<TlxPopupOfficeListBox>(Groups(), 100);
    EXPECT_FALSE(p->Visible());
    const TPoint origin = Form->ClientToScreen({30, 200});
    // The second value is the target alpha and the third turns the fade on.
    p->Show(origin, {true, 150, true});
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->BoundsRect(), (TRect{origin.X, origin.Y, origin.X + 150, origin.Y + 100}));
    EXPECT_EQ(p->WindowAlpha(), 10); // 150 div 15, the first step at once
    // Steps come every 6 ticks: at tick 6 alpha is 20, and at tick 11 the next step is not yet
    // due.
    Session.Advance(6);
    EXPECT_EQ(p->WindowAlpha(), 20);
    Session.Advance(5);
    EXPECT_EQ(p->WindowAlpha(), 20);
    // After 89 ticks in all, 14 more steps of 10 have run, from 10 to 150, and the fade stops
    // there.
    Session.Advance(6 * 13);
    EXPECT_EQ(p->WindowAlpha(), 150);
    EXPECT_FALSE(p->Fading());
    Session.Advance(100);
    EXPECT_EQ(p->WindowAlpha(), 150);
    // A press in the popup leaves the focus where it was.
    Session.Click(RowPoint(p, 5));
    Session.Pump();
    EXPECT_TRUE(edit->Focused());
    p->Hide();
    EXPECT_FALSE(p->Visible());
    // A small value fades by 1; no animation shows the value at once.
    p->Show(origin, {true, 10, true});
    // 10 div 15 is 0, but the step is still 1.
    EXPECT_EQ(p->WindowAlpha(), 1);
    EXPECT_EQ(TlxPopupOfficeListBox::FadeStep(10), 1);
    p->Hide();
    // With the animation off, the alpha is set to its target at once.
    p->Show(origin, {true, 200, false});
    EXPECT_EQ(p->WindowAlpha(), 200);
    EXPECT_FALSE(p->Fading());
}

} // namespace
