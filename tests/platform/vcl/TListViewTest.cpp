/*
 * Exercises TListView inside a VCL test fixture. Before each test, a form holds a 200x150 list
 * view with a 10-pixel Arial font, and helpers add columns and rows. Each test then either paints
 * the view off-screen through PaintTo or drives it with Session input (clicks, drags, wheel,
 * keys), followed by Session.Pump so queued messages are handled before asserting. The cases cover
 * golden pictures per view style, header reordering, hit testing and resizing, scroll ranges,
 * selection event order, owner-data fetching, the header paint hook, sorting, streaming from a
 * form description, focus highlighting, and that painting leaves all state and events untouched.
 * Pixel numbers throughout rest on rows of 14 and a header of 18.
 */
#include "VclProbes.h"

#include "platform/vcl/TComponentReader.h"
#include "platform/vcl/TListView.h"
#include "tests/support/pictures/GoldenPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// Builds an image list owned by Owner with three square images of Size pixels, each filled with
// one solid colour, so image indices 0, 1 and 2 paint distinguishable squares.
TImageList* SolidImages(TComponent* Owner, int Size) {
    auto* list = new TImageList(Owner);
    list->SetWidth(Size);
    list->SetHeight(Size);
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        TBitmap b(Size, Size);
        b.Fill(colour);
        list->Add(&b, nullptr);
    }
    return list;
}

class TListViewTest : public TVclFixture {
protected:
    TForm* Form = nullptr;
    TListView* List = nullptr;

    // The font is fixed here so that row and header heights are predictable; the first test
    // asserts the row height of 14 before relying on it.
    void SetUp() override {
        TVclFixture::SetUp();
        Form = MakeForm(10, 10, 400, 300);
        List = new TListView(Form);
        List->SetParent(Form);
        List->Font()->SetName("Arial");
        List->Font()->SetHeight(10); // cell height: rows of 14, a header of 18
        List->SetBounds(0, 0, 200, 150);
    }
    // Adds Count rows between BeginUpdate and EndUpdate, each with one sub-item; AddRows(2) gives
    // captions "Row 0" and "Row 1" with sub-items "s0" and "s1".
    void AddRows(int Count, const std::string& Prefix = "Row ") {
        List->Items()->BeginUpdate();
        for (int i = 0; i < Count; ++i) {
            TListItem* item = List->Items()->Add();
            item->SetCaption(Prefix + std::to_string(i));
            item->SubItems()->Add("s" + std::to_string(i));
        }
        List->Items()->EndUpdate();
    }
    // Appends one column per width, left to right; a width of 0 yields a zero-width column whose
    // edge coincides with its left neighbour's.
    void AddColumns(std::initializer_list<int> Widths) {
        for (int w : Widths)
            List->Columns()->Add()->SetWidth(w);
    }
    // Paints the view at its current size into a fresh bitmap through a memory DC, which is
    // deleted before returning; this does not need the form to be shown.
    TBitmap Picture() {
        TBitmap b(List->Width(), List->Height());
        HDC dc = CreateBitmapDC(&b);
        List->PaintTo(dc, 0, 0);
        DeleteDC(dc);
        return b;
    }
    // Converts an X offset in the header to screen coordinates, 5 pixels down so the point lies
    // inside the 18-pixel header.
    TPoint HeaderPoint(int X) { return List->Header()->ClientToScreen({X, 5}); }
};

} // namespace

// Small images are 4 pixels and large images are 8 pixels, and the three items take image indices
// 0 to 2. Each case resizes the view before painting so that the golden matches that size, and the
// style is streamed into any failure message.
TEST_F(TListViewTest, GoldensForEveryViewStyle) {
    ASSERT_EQ(List->RowHeight(), 14);
    List->SetSmallImages(SolidImages(Form, 4));
    List->SetLargeImages(SolidImages(Form, 8));
    List->SetHideSelection(false); // unfocused selection in the button face colour
    for (int i = 0; i < 3; ++i)
        List->Items()->Add()->SetImageIndex(i);
    List->Items()->Item(1)->SetSelected(true);
    AddColumns({20, 15});
    List->SetGridLines(true);
    List->SetRowSelect(true);

    // tests/golden/platform/vcl/TListView/<name>.png
    struct Case {
        TViewStyle Style;
        int W, H;
        const char* Golden;
    } cases[] = {
        {vsReport, 40, 50, "report"},
        {vsList, 40, 30, "list"},
        {vsSmallIcon, 40, 30, "smallicon"},
        {vsIcon, 80, 60, "icon"},
    };
    for (const Case& c : cases) {
        List->SetViewStyle(c.Style);
        List->SetBounds(0, 0, c.W, c.H);
        EXPECT_TRUE(MatchesGolden(Picture(), std::string("platform/vcl/TListView/") + c.Golden)) << c.Style;
    }
}

// With two 60-pixel columns, column 0 spans x 0..60 and column 1 spans x 60..120, so anything
// inked from 120 to 200 would lie outside the columns.
TEST_F(TListViewTest, CaptionsAndSubItemsAreDrawnInTheirCells) {
    List->SetViewStyle(vsReport);
    AddColumns({60, 60});
    AddRows(1, "WWW");
    TBitmap b = Picture();
    int top = List->HeaderHeight();
    // Counts pixels in the half-open rectangle [l,r) x [t,bt) whose RGB, with alpha masked off, is
    // not white.
    auto inked = [&](int l, int t, int r, int bt) {
        int n = 0;
        for (int y = t; y < bt; ++y)
            for (int x = l; x < r; ++x)
                n += (b.ScanLine(y)[x] & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    EXPECT_GT(inked(0, top, 60, top + 14), 10);   // the caption in column 0
    EXPECT_GT(inked(60, top, 120, top + 14), 5);  // its sub-item in column 1
    EXPECT_EQ(inked(120, top, 200, top + 14), 0); // nothing beyond the columns
    EXPECT_EQ(inked(0, top + 14, 200, 150), 0);   // nor below the row
}

// FullDrag enables dragging columns to reorder them; the click handler records the column index it
// is handed.
TEST_F(TListViewTest, HeaderSectionsFollowTheOrderAfterAColumnDrag) {
    List->SetViewStyle(vsReport);
    AddColumns({50, 60, 70});
    List->SetFullDrag(true);
    std::vector<int> clicks;
    List->OnColumnClick = [&](TObject*, TListColumn* c) { clicks.push_back(c->Index()); };
    Form->Show();
    Session.Pump();
    TListHeader* header = List->Header();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Height(), 18);

    // x=25 lies in column 0 (0..50) and x=150 lies in column 2 (110..180), so column 0 moves to
    // the end.
    Session.Drag(HeaderPoint(25), HeaderPoint(150)); // column 0 onto column 2
    Session.Pump();
    EXPECT_EQ(header->OrderArray(), (std::vector<int>{1, 2, 0}));
    // SectionRect is indexed by column but placed by display order: column 1 (60 wide) at 0..60,
    // column 2 (70 wide) at 60..130, and column 0 (50 wide) at 130..180.
    EXPECT_EQ(header->SectionRect(1), (TRect{0, 0, 60, 18}));
    EXPECT_EQ(header->SectionRect(2), (TRect{60, 0, 130, 18}));
    EXPECT_EQ(header->SectionRect(0), (TRect{130, 0, 180, 18}));
    int order[3] = {};
    // The header messages must agree with the methods: HDM_GETORDERARRAY returns 1 and fills the
    // same order, and HDM_GETITEMRECT for column 0 gives its moved rectangle.
    EXPECT_EQ(header->Perform(HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)), 1);
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{1, 2, 0}));
    TRect r;
    header->Perform(HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, (TRect{130, 0, 180, 18}));
    EXPECT_TRUE(clicks.empty()); // a drag is no click

    // x=100 now falls in 60..130, which holds column 2, so the click reports index 2 rather than
    // the column originally at that position.
    Session.Click(HeaderPoint(100));
    Session.Pump();
    EXPECT_EQ(clicks, (std::vector<int>{2}));

    // Without FullDrag a drag moves nothing.
    List->SetFullDrag(false);
    Session.Drag(HeaderPoint(25), HeaderPoint(150));
    Session.Pump();
    EXPECT_EQ(header->OrderArray(), (std::vector<int>{1, 2, 0}));
}

// The widths 50, 0 and 60 put column 0 at 0..50, column 1 at 50..50 and column 2 at 50..110.
TEST_F(TListViewTest, DividerHitTestAndDraggingResizeTheColumn) {
    List->SetViewStyle(vsReport);
    AddColumns({50, 0, 60}); // a hidden column shares column 0's edge
    Form->Show();
    Session.Pump();
    TListHeader* header = List->Header();
    struct Case {
        int X;
        uint32_t Flags;
        int Item;
    } cases[] = {{50, HHT_ONDIVIDER, 0}, {47, HHT_ONDIVIDER, 0},  {30, HHT_ONHEADER, 0},
                 {80, HHT_ONHEADER, 2},  {110, HHT_ONDIVIDER, 2}, {150, HHT_NOWHERE, -1}};
    for (const Case& c : cases) {
        THDHitTestInfo info;
        info.pt = {c.X, 5};
        // The HDM_HITTEST return value must equal the iItem it writes back.
        EXPECT_EQ(header->Perform(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.Item) << c.X;
        EXPECT_EQ(info.flags, c.Flags) << c.X;
        EXPECT_EQ(info.iItem, c.Item) << c.X;
    }
    // Dragging column 0's divider from 50 to 80 widens that column by 30 while the hidden column
    // keeps width 0, and column 2 shifts to 80..140.
    Session.Drag(HeaderPoint(50), HeaderPoint(80));
    Session.Pump();
    EXPECT_EQ(List->Column(0)->Width(), 80);
    EXPECT_EQ(List->Column(1)->Width(), 0);
    EXPECT_EQ(header->SectionRect(2), (TRect{80, 0, 140, 18}));
}

TEST_F(TListViewTest, ScrollItemsPerPageAndScrollState) {
    List->SetViewStyle(vsReport);
    AddColumns({100, 150});
    AddRows(20);
    // 18 + 70 + 7 = 95; the 77 pixels below the header hold five 14-pixel rows, and the 7 spare
    // pixels are too few for a sixth.
    List->SetHeight(18 + 5 * 14 + 7); // five whole rows under the header
    int announced = 0;
    List->OnScrollChanged = [&](TObject*) { ++announced; };
    EXPECT_EQ(List->ItemsPerPage(), 5);
    EXPECT_EQ(List->Perform(LVM_GETCOUNTPERPAGE), 5);
    TScrollInfo si;
    si.fMask = SIF_ALL;
    // Vertical scrolling counts rows: nMax is the last row index (20 rows give 19) and nPage is
    // the whole rows per page.
    GetScrollInfo(List->Handle(), SB_VERT, si);
    EXPECT_EQ(si.nMax, 19);
    EXPECT_EQ(si.nPage, 5u);

    // Scroll takes pixels: 3 * 14 = 42 moves the top index to 3, which then sits directly under
    // the header at y=18, and fires OnScrollChanged once.
    List->Scroll(0, 3 * List->ItemRect(0).Height());
    EXPECT_EQ(List->TopIndex(), 3);
    EXPECT_EQ(List->ItemRect(3).Top, 18);
    GetScrollInfo(List->Handle(), SB_VERT, si);
    EXPECT_EQ(si.nPos, 3);
    EXPECT_EQ(announced, 1);
    List->Scroll(0, 100 * 14); // clamped to the last page
    // The last page starts at 20 rows minus a page of 5, which is 15.
    EXPECT_EQ(List->TopIndex(), 15);
    // Columns wider than the view scroll sideways in pixels.
    GetScrollInfo(List->Handle(), SB_HORZ, si);
    // Horizontal scrolling counts pixels: the columns total 100 + 150 = 250 against a page of 200,
    // and scrolling 30 shifts the header sections left by 30.
    EXPECT_EQ(si.nMax, 250);
    EXPECT_EQ(si.nPage, 200u);
    List->Scroll(30, 0);
    EXPECT_EQ(List->Header()->SectionRect(0).Left, -30);

    // List style: columns of rows; the horizontal range counts columns.
    List->SetWidth(100);
    List->SetViewStyle(vsList);
    // In list style, items fill columns top to bottom, per items per column, so item per opens the
    // second column at item 0's right edge.
    int per = List->ClientHeight() / 14;
    EXPECT_EQ(List->ItemRect(per).Left, List->ItemRect(0).Right);
    GetScrollInfo(List->Handle(), SB_HORZ, si);
    // The range is the number of columns minus one; for example, per=6 gives (20+5)/6 - 1 = 3.
    EXPECT_EQ(si.nMax, (20 + per - 1) / per - 1);
    // One line right moves one whole column, so the top index becomes per.
    List->Perform(WM_HSCROLL, MakeWParam(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(List->TopIndex(), per);
}

TEST_F(TListViewTest, TheWheelScrollsTheViewUnderThePointerFocusedOrNot) {
    List->SetViewStyle(vsReport);
    AddColumns({100});
    AddRows(30);
    // A second view at x 210 takes the focus, showing that the wheel scrolls the view under the
    // pointer even when it is unfocused.
    auto* other = new TListView(Form);
    other->SetParent(Form);
    other->SetBounds(210, 0, 150, 150);
    Form->Show();
    Session.Pump();
    other->SetFocus();
    int announced = 0;
    List->OnScrollChanged = [&](TObject*) { ++announced; };
    // One notch down scrolls 3 rows.
    Session.Wheel(-WHEEL_DELTA, Centre(List));
    Session.Pump();
    EXPECT_EQ(List->TopIndex(), 3);
    EXPECT_EQ(announced, 1);
    // Focused, it stays put while the wheel turns over another control.
    List->SetFocus();
    Session.Wheel(-WHEEL_DELTA, Centre(other));
    Session.Pump();
    EXPECT_EQ(List->TopIndex(), 3);
    // Two notches up would move 6 rows from 3, which is clamped at row 0.
    Session.Wheel(WHEEL_DELTA * 2, Centre(List));
    Session.Pump();
    EXPECT_EQ(List->TopIndex(), 0);
    EXPECT_EQ(announced, 2);
}

TEST_F(TListViewTest, SelectItemFiresOncePerChangedRowInOrder) {
    List->SetViewStyle(vsReport);
    List->SetRowSelect(true);
    List->SetMultiSelect(true);
    AddColumns({100});
    AddRows(6);
    Form->Show();
    Session.Pump();
    std::vector<std::string> log;
    List->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        log.push_back(std::to_string(item->Index()) + (selected ? "+" : "-"));
    };
    int clicks = 0, doubles = 0;
    List->OnClick = [&](TObject*) { ++clicks; };
    List->OnDblClick = [&](TObject*) { ++doubles; };
    // Maps a row index to the middle of that row under the header: y = 18 + i*14 + 7.
    auto row = [&](int i) { return List->ClientToScreen({10, 18 + i * 14 + 7}); };

    // A click selects 1, and a Ctrl-click adds 3.
    Session.Click(row(1));
    Session.KeyDown(VK_CONTROL);
    Session.Click(row(3));
    Session.KeyUp(VK_CONTROL);
    // Skip keeps the next click from counting as a double click. The plain click on 2 deselects 1
    // and 3, then selects 2. Shift extends from 2 to 4, adding 3 and 4. The Down key from 4
    // deselects 2, 3 and 4, then selects 5.
    Session.Skip(1000);
    Session.Click(row(2)); // the others go first, in row order
    Session.KeyDown(VK_SHIFT);
    Session.Click(row(4));
    Session.KeyUp(VK_SHIFT);
    Session.Skip(1000);
    Session.Key(VK_DOWN);
    Session.Pump();
    EXPECT_EQ(log,
              (std::vector<std::string>{"1+", "3+", "1-", "3-", "2+", "3+", "4+", "2-", "3-", "4-", "5+"}));
    EXPECT_EQ(List->ItemIndex(), 5);
    EXPECT_EQ(List->SelCount(), 1);
    // Only the four mouse clicks count; the key press raises no OnClick.
    EXPECT_EQ(clicks, 4);

    log.clear();
    // The first click deselects 5 and selects 0; the second click makes it a double click and
    // changes no selection.
    Session.Click(row(0));
    Session.Click(row(0));
    Session.Pump();
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"5-", "0+"}));
    List->SetItemIndex(-1);
    EXPECT_EQ(log.back(), "0-");
}

// In owner-data mode, the view holds no items of its own; OnData fills each item it asks for, here
// with "Row <index>" and one sub-item.
TEST_F(TListViewTest, OwnerDataFetchesOnlyTheRowsItShows) {
    List->SetViewStyle(vsReport);
    AddColumns({100, 60});
    List->SetOwnerData(true);
    std::vector<int> fetched;
    List->OnData = [&](TObject*, TListItem* item) {
        fetched.push_back(item->Index());
        item->SetCaption("Row " + std::to_string(item->Index()));
        item->SubItems()->Add("x");
    };
    std::vector<std::string> finds;
    List->OnDataFind = [&](TObject*, TItemFind find, const std::string& s, TPoint, void*, int start,
                           TSearchDirection, bool wrap, int& index) {
        finds.push_back(s + "@" + std::to_string(start) + (find == ifPartialString ? " partial" : "") +
                        (wrap ? " wrap" : ""));
        index = 42;
    };
    List->Items()->SetCount(100000);
    Form->Show();
    Session.Pump();
    EXPECT_EQ(List->Items()->Count(), 100000);
    EXPECT_FALSE(fetched.empty());
    // Roughly nine rows fit under the header in 150 pixels, so only low indices are fetched.
    EXPECT_LT(*std::max_element(fetched.begin(), fetched.end()), 20);
    EXPECT_EQ(List->Items()->Item(777)->Caption(), "Row 777");
    // Item hands out a single item object that is refilled on each call. After Item(6), the
    // pointer from Item(5) reads row 6, with exactly one sub-item instead of an accumulated two.
    TListItem* first = List->Items()->Item(5);
    List->Items()->Item(6); // the one item is refilled, never freed under a caller
    EXPECT_EQ(first->Caption(), "Row 6");
    EXPECT_EQ(first->SubItems()->Count(), 1);

    std::vector<int> selected;
    List->OnSelectItem = [&](TObject*, TListItem* item, bool on) {
        if (on) selected.push_back(item->Index());
    };
    Session.Click(List->ClientToScreen({10, 18 + 2 * 14 + 7}));
    Session.Pump();
    EXPECT_EQ(selected, (std::vector<int>{2}));
    // Typing after selecting row 2 asks OnDataFind for a partial, wrapping search starting at the
    // next row, 3. The index of 42 that the handler answers is selected and fires OnSelectItem.
    Session.Type("r");
    Session.Pump();
    EXPECT_EQ(finds, (std::vector<std::string>{"r@3 partial wrap"}));
    EXPECT_EQ(List->ItemIndex(), 42);
    EXPECT_EQ(selected.back(), 42);
}

TEST_F(TListViewTest, TheHeaderPaintHookReplacesEveryHeaderPixel) {
    List->SetViewStyle(vsReport);
    auto* col = List->Columns()->Add();
    col->SetCaption("Name");
    col->SetWidth(80);
    int hooked = 0;
    // The hook replaces the built-in header drawing; this one floods the whole header client area
    // with lime.
    List->Header()->PaintHook = [&](TListHeader* h, TCanvas* c) {
        ++hooked;
        c->Brush()->SetColor(clLime);
        c->FillRect(h->ClientRect());
    };
    Form->Show();
    Session.Pump();
    EXPECT_GT(hooked, 0);
    TBitmap shot = Session.WindowShot(Form->Handle());
    int other = 0;
    // Checks every pixel of the 200x18 header band in the form's screen image.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 200; ++x)
            other += Pixel(shot, x, y) != Rgb(clLime);
    EXPECT_EQ(other, 0);
    // Without it the built-in look draws the section frame.
    List->Header()->PaintHook = nullptr;
    List->Header()->Invalidate();
    Session.Pump();
    shot = Session.WindowShot(Form->Handle());
    // x=79 is the last pixel of the 80-wide section, where the built-in look draws its shadow
    // edge.
    EXPECT_EQ(Pixel(shot, 79, 5), Rgb(clBtnShadow));
}

TEST_F(TListViewTest, SortingByCompareEventAndByCaption) {
    List->SetViewStyle(vsReport);
    for (const char* s : {"beta", "Alpha", "gamma"})
        List->Items()->Add()->SetCaption(s);
    // "gamma" is selected so that the test can check the selection follows its row through
    // re-sorting.
    List->Items()->Item(2)->SetSelected(true);
    auto captions = [&] {
        std::vector<std::string> v;
        for (int i = 0; i < List->Items()->Count(); ++i)
            v.push_back(List->Items()->Item(i)->Caption());
        return v;
    };
    // stText sorts by caption without regard to case, so "Alpha" precedes "beta"; items added
    // afterwards are placed by their caption.
    List->SetSortType(stText);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    List->Items()->Add()->SetCaption("aardvark"); // sorted in by its caption
    EXPECT_EQ(captions(), (std::vector<std::string>{"aardvark", "Alpha", "beta", "gamma"}));
    // Swapping the arguments to CompareText reverses the order, and AlphaSort then uses this
    // event.
    List->OnCompare = [](TObject*, TListItem* a, TListItem* b, int, int& result) {
        result = CompareText(b->Caption(), a->Caption());
    };
    List->AlphaSort();
    EXPECT_EQ(captions(), (std::vector<std::string>{"gamma", "beta", "Alpha", "aardvark"}));
    EXPECT_EQ(List->ItemIndex(), 0); // the selection moved with its row
}

TEST_F(TListViewTest, ReadFromAFormDescription) {
    TComponentReader::ReadText(Form, R"(object Form1: TForm
  object ListView1: TListView
    Left = 0
    Top = 0
    Width = 200
    Height = 100
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Caption = 'Size'
      end>
    GridLines = True
    ReadOnly = True
    RowSelect = True
    ViewStyle = vsReport
  end
end
)");
    auto* list = dynamic_cast<TListView*>(Form->FindComponent("ListView1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ViewStyle(), vsReport);
    ASSERT_EQ(list->Columns()->Count(), 2);
    EXPECT_EQ(list->Column(0)->Width(), 120);
    EXPECT_EQ(list->Column(1)->Alignment(), taRightJustify);
    EXPECT_TRUE(list->RowSelect() && list->GridLines() && list->ReadOnly());
    ASSERT_NE(list->Header(), nullptr);
    // The second column streams no Width, and its section spans 120..170, which is 50 pixels, with
    // the header's own height.
    EXPECT_EQ(list->Header()->SectionRect(1), (TRect{120, 0, 170, list->HeaderHeight()}));
}

// What shows on the screen, not a fresh painting: the view repaints its
// selection itself when the focus comes and goes.
TEST_F(TListViewTest, TheSelectionLosesItsHighlightWhenTheFocusLeaves) {
    auto* other = new TListView(Form);
    other->SetParent(Form);
    other->SetBounds(250, 0, 80, 80);
    List->SetViewStyle(vsReport);
    List->SetRowSelect(true);
    List->SetHideSelection(false);
    AddColumns({60, 60});
    AddRows(2);
    Form->Show();
    List->SetFocus();
    List->SetItemIndex(1);
    Session.Pump();
    TRect row = List->ItemRect(1);
    // Samples the live window image just inside row 1's top right corner, so it shows what the
    // view repainted by itself when the focus changed.
    auto rowPixel = [&] {
        TBitmap shot = Session.WindowShot(Form->Handle());
        return shot.ScanLine(row.Top + 1)[row.Right - 2] & 0xFFFFFF;
    };
    EXPECT_EQ(rowPixel(), 0x3399FFu); // clHighlight
    other->SetFocus();
    Session.Pump();
    EXPECT_EQ(rowPixel(), 0xF0F0F0u); // clBtnFace
    List->SetFocus();
    Session.Pump();
    EXPECT_EQ(rowPixel(), 0x3399FFu);
}

namespace {

// Knows when it is inside a paint message, so an event raised there shows.
class TPaintWatchedListView : public TListView {
public:
    using TListView::TListView;
    // True only while the base WndProc is handling a WM_PAINT, so OnData can tell whether it was
    // called from painting.
    bool Painting = false;
    void WndProc(TMessage& M) override {
        bool paint = M.Msg == WM_PAINT;
        if (paint) Painting = true;
        TListView::WndProc(M);
        if (paint) Painting = false;
    }
};

} // namespace

// The second view sits at x 200..400 of the form, so the form image's x 200..300 and y 18..32 are
// its first row under the header.
TEST_F(TListViewTest, OwnerDataRowsAreFetchedByHandlersNeverWhilePainting) {
    auto* list = new TPaintWatchedListView(Form);
    list->SetParent(Form);
    list->Font()->SetName("Arial");
    list->Font()->SetHeight(10);
    list->SetBounds(200, 0, 200, 150);
    list->SetViewStyle(vsReport);
    list->Columns()->Add()->SetWidth(100);
    list->Columns()->Add()->SetWidth(60);
    list->SetOwnerData(true);
    std::string prefix = "A";
    std::vector<int> fetched;
    int duringPaint = 0;
    bool invalidateFromData = false;
    list->OnData = [&](TObject*, TListItem* item) {
        if (list->Painting) ++duringPaint;
        fetched.push_back(item->Index());
        item->SetCaption(prefix + std::to_string(item->Index()));
        item->SubItems()->Add("x");
        if (invalidateFromData) list->Invalidate();
    };
    list->Items()->SetCount(1000);
    Form->Show();
    Session.Pump();
    auto firstRow = [&] {
        TBitmap shot = Session.WindowShot(Form->Handle());
        std::vector<uint32_t> pixels;
        for (int y = 18; y < 18 + 14; ++y)
            for (int x = 200; x < 300; ++x)
                pixels.push_back(Pixel(shot, x, y));
        return pixels;
    };
    ASSERT_FALSE(fetched.empty());
    EXPECT_EQ(fetched.front(), 0);
    auto shownA = firstRow();

    struct Step {
        const char* Name;
        std::function<void()> Do;
        int FirstFetched;
        bool Changed; // the first row's pixels differ afterwards
    };
    // Each step clears the fetch log, acts, and checks that the lowest fetched index is the top
    // row and that at most one pass over the visible rows was fetched. It also checks whether the
    // first row's pixels changed compared with the step before.
    const Step steps[] = {
        {"the owner's data changed, then Invalidate",
         [&] {
             prefix = "B";
             list->Invalidate();
             Session.Pump();
         },
         0, true},
        {"the owner's data changed, then Repaint without a pump",
         [&] {
             prefix = "A";
             list->Repaint();
         },
         0, true},
        {"scrolled",
         [&] {
             // 14 * 5 pixels scrolls five rows, so row 5 becomes the top row and later steps fetch
             // from 5.
             list->Scroll(0, 14 * 5);
             Session.Pump();
         },
         5, true},
        {"an event that invalidates ends its round",
         [&] {
             // The handler invalidates during its own fetch, yet still only one pass of fetches
             // happens; the pixels stay the same because the prefix is unchanged.
             invalidateFromData = true;
             list->Invalidate();
             Session.Pump();
             invalidateFromData = false;
         },
         5, false},
        {"a click selects a row",
         [&] {
             // Row 2 in view is item 7; selecting it fetches the rows in view again, and the first
             // row's pixels stay the same.
             Session.Click(list->ClientToScreen({10, 18 + 2 * 14 + 7}));
             Session.Pump();
         },
         5, false},
    };
    auto before = firstRow();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        fetched.clear();
        step.Do();
        ASSERT_FALSE(fetched.empty());
        EXPECT_EQ(*std::min_element(fetched.begin(), fetched.end()), step.FirstFetched);
        EXPECT_LE(fetched.size(), 14u); // one round over the rows in view
        auto after = firstRow();
        EXPECT_EQ(after != before, step.Changed);
        before = after;
    }
    EXPECT_NE(shownA, before); // scrolled to row 5
    // No OnData call was made while a WM_PAINT was being handled.
    EXPECT_EQ(duringPaint, 0);
}

TEST_F(TListViewTest, AnOwnerDataEventMayFreeTheView) {
    List->SetViewStyle(vsReport);
    List->Columns()->Add()->SetWidth(100);
    List->SetOwnerData(true);
    int calls = 0;
    List->OnData = [&](TObject*, TListItem*) {
        // The view is freed from inside its second OnData call; the assertions expect no third
        // call and an empty form.
        if (++calls == 2) List->Free();
    };
    List->Items()->SetCount(50);
    Form->Show();
    Session.Pump();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Form->ControlCount(), 0);
}

// List cells are as wide as the widest caption. The width follows every
// change without a paint in between (so a click finds the right item), and a
// paint then changes nothing the view answers or fires.
TEST_F(TListViewTest, ListCellsFollowTheWidestCaptionBeforeAnyPaintAndPaintingChangesNothing) {
    List->SetViewStyle(vsList);
    TListItems* items = List->Items();
    auto add = [&](const std::string& Caption) { items->Add()->SetCaption(Caption); };
    auto find = [&](const std::string& Caption) {
        for (int i = 0; i < items->Count(); ++i)
            if (items->Item(i)->Caption() == Caption) return items->Item(i);
        return static_cast<TListItem*>(nullptr);
    };
    struct Step {
        const char* Name;
        std::function<void()> Do;
        const char* Widest;
    } steps[] = {
        {"added one by one",
         [&] {
             for (const char* s : {"ab", "abcdef", "abc"})
                 add(s);
         },
         "abcdef"},
        {"a second widest", [&] { add("abcdef"); }, "abcdef"},
        {"one of two widest deleted", [&] { find("abcdef")->Delete(); }, "abcdef"},
        {"the last widest renamed narrower", [&] { find("abcdef")->SetCaption("a"); }, "abc"},
        {"a caption renamed wider", [&] { find("ab")->SetCaption("abcdefghij"); }, "abcdefghij"},
        {"the widest deleted", [&] { find("abcdefghij")->Delete(); }, "abc"},
        {"a larger font", [&] { List->Font()->SetHeight(16); }, "abc"},
        {"added within an update",
         [&] {
             items->BeginUpdate();
             add("abcdefghijkl");
             find("abc")->SetCaption("ab");
             items->EndUpdate();
         },
         "abcdefghijkl"},
        {"renamed while reported, listed again",
         [&] {
             // Renamed in report style, the caption is measured again when list style returns.
             List->SetViewStyle(vsReport);
             find("abcdefghijkl")->SetCaption("abcd");
             List->SetViewStyle(vsList);
         },
         "abcd"},
        {"cleared and refilled",
         [&] {
             items->Clear();
             add("abcde");
         },
         "abcde"},
    };
    for (const Step& step : steps) {
        step.Do();
        TBitmap measure(1, 1);
        measure.Canvas()->SetFont(*List->Font());
        // The 1x1 bitmap only supplies a canvas measured with the view's current font; a cell is 2
        // pixels, plus the widest caption's width, plus 8 pixels.
        int cell = 2 + measure.Canvas()->TextWidth(step.Widest) + 8;
        EXPECT_EQ(items->Item(0)->DisplayRect(drBounds).Width(), cell) << step.Name;
        // The pixel at cell - 1 still belongs to item 0, while the pixel at cell does not, so hit
        // testing uses the new width before any paint.
        EXPECT_EQ(List->GetItemAt(cell - 1, 2), items->Item(0)) << step.Name;
        EXPECT_NE(List->GetItemAt(cell, 2), items->Item(0)) << step.Name;
    }

    for (int i = 0; i < 40; ++i)
        add("row " + std::to_string(i));
    // Item 3 is selected before any handler is attached, so its event is not counted.
    List->Items()->Item(3)->SetSelected(true);
    auto state = [&] {
        std::ostringstream s;
        for (int i = 0; i < items->Count(); ++i) {
            TRect r = items->Item(i)->DisplayRect(drBounds);
            s << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ' ';
        }
        // Captures every item rectangle, the top index, the page size, the item at (60,20) and the
        // selection as one string to compare after painting.
        s << "top " << List->TopIndex() << " page " << List->ItemsPerPage() << " at " << List->IndexAt(60, 20)
          << " selected " << List->ItemIndex();
        return s.str();
    };
    int events = 0;
    List->OnChange = [&](TObject*, TListItem*, TItemChange) { ++events; };
    List->OnSelectItem = [&](TObject*, TListItem*, bool) { ++events; };
    List->OnScrollChanged = [&](TObject*) { ++events; };
    const std::string before = state();
    Form->Show();
    Session.Pump();
    // Shows, pumps, repaints and paints off-screen; none of these may move an item or fire
    // OnChange, OnSelectItem or OnScrollChanged.
    List->Repaint();
    Picture();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(events, 0);
}
