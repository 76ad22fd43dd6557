/*
 * Builds skinned list views in report and list style and checks them against pixel reads, goldens,
 * window scroll data and the bars given to them. The fixture's LoadSkin fills the shared skin data
 * SD with a list view description and a header button picture, and List makes a view with two
 * 70-pixel columns plus two separate skin scroll bars that it hands to the view. A test that wants
 * the skinned look calls LoadSkin before List and then SetSkinData(SD); without that the view
 * keeps its built-in look. Each List call replaces VBar and HBar with the new view's bars.
 */
#include "skin/controls/TlxSkinCustomListView.h"

#include "platform/vcl/TComponentReader.h"
#include "platform/win/WinApi.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <vector>

namespace {

// Keeps the low 24 bits so pixels compare by colour alone, whatever the top byte holds: 0xFF602000
// gives 0x602000.
uint32_t Rgb(uint32_t Pixel) {
    return Pixel & 0xFFFFFF;
}

class TlxSkinCustomListViewTest : public TSkinControlTest {
protected:
    // A "listview" description in white on dark blue and a header button
    // from the standard picture: normal at (0, 0), pressed at (24, 0).
    void LoadSkin(bool NinePartHeader = true) {
        // Each call loads a fresh description into SD, so views already using SD pick up the
        // change, as the skin change steps further down rely on.
        TTestSkin skin;
        const int picture = skin.AddPicture(TTestSkin::StandardPicture());
        auto& view = skin.Add<TlxDataSkinListView>("listview");
        view.PictureIndex = -1;
        view.FontName = "Arial";
        view.FontHeight = 12;
        view.FontStyle = {fsBold};
        view.FontColor = 0xFFFFFF;
        view.BGColor = 0x602000;
        auto& header = skin.Add<TlxDataSkinButtonControl>("resizetoolbutton");
        TTestSkin::SetNinePart(header, picture);
        // Moving the corner points changes how the header picture is split; the three-part-header
        // golden is drawn this way.
        if (!NinePartHeader) {
            header.LBPoint = header.RBPoint = {0, 0};
            header.RTPoint = {16, 0};
        }
        // The pressed picture sits 24 pixels right of the normal one; the pressed-section test
        // reads its top-left corner.
        header.DownSkinRect = {24, 0, 44, 20};
        header.FontColor = 0x000000;
        header.DownFontColor = 0xFFFFFF;
        // These system colours feed the view's item colours: selection, its text and the grid
        // lines checked in the first test.
        skin.SetColors([](TlxSkinColors& c) {
            c.SetcWindow(0x602000);
            c.SetcHighLight(0x00D4FF);
            c.SetcHighLightText(0x000000);
            c.SetcBtnShadow(0x808080);
        });
        skin.LoadInto(SD);
    }

    // Bars are made after the rows and columns, so Session.Pump lets the view size them against
    // content that is already there.
    TlxSkinListView* List(TViewStyle Style = vsReport, int Rows = 0) {
        auto* l = Make<TlxSkinListView>(10, 10, 200, 100);
        l->SetViewStyle(Style);
        l->DefaultFont()->SetHeight(10);
        l->SetFont(*l->DefaultFont());
        for (const char* caption : {"Name", "Size"}) {
            TListColumn* c = l->Columns()->Add();
            c->SetCaption(caption);
            c->SetWidth(70);
        }
        for (int i = 0; i < Rows; ++i)
            l->Items()->Add()->SetCaption("row " + std::to_string(i));
        // The bars sit to the right of and below the view, as separate controls on the form rather
        // than window bars.
        VBar = Make<TlxSkinScrollBar>(210, 10, 17, 100);
        VBar->SetKind(sbVertical);
        HBar = Make<TlxSkinScrollBar>(10, 110, 200, 17);
        l->SetVScrollBar(VBar);
        l->SetHScrollBar(HBar);
        Session.Pump();
        return l;
    }

    // Only the bars of the latest List call; earlier views keep theirs but the fixture no longer
    // points at them.
    TlxSkinScrollBar* VBar = nullptr;
    TlxSkinScrollBar* HBar = nullptr;
};

} // namespace

TEST_F(TlxSkinCustomListViewTest, TakesTheSkinsFontAndColoursAndTheDefaultsWithoutIt) {
    LoadSkin();
    auto* l = List();
    // No skin data yet, so the default colour is applied at once.
    l->SetDefaultColor(clInfoBk);
    EXPECT_EQ(l->Color(), clInfoBk); // unskinned: the default colour shows at once
    l->SetSkinData(SD);
    EXPECT_NE(l->SkinIndex(), -1);
    EXPECT_EQ(l->Color(), TColor(0x602000));
    EXPECT_EQ(l->Font()->Name(), "Arial");
    EXPECT_EQ(l->Font()->Height(), 12);
    EXPECT_EQ(l->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(l->Font()->Color(), TColor(0xFFFFFF));

    // With the skin font off, ChangeSkinData gives the default font of height 10 but keeps the
    // skin's font colour.
    l->SetUseSkinFont(false);
    l->ChangeSkinData();
    EXPECT_EQ(l->Font()->Height(), 10); // the default font, in the skin's colour
    EXPECT_EQ(l->Font()->Color(), TColor(0xFFFFFF));

    // The selection and the grid lines in the skin's colours, focused or not.
    const TItemColors skinned = SD->SkinColors()->ViewItemColors();
    EXPECT_EQ(l->ItemColors(), skinned);
    EXPECT_EQ(skinned.Selection, TColor(0x00D4FF));
    EXPECT_EQ(skinned.Lines, TColor(0x808080));
    l->SetGridLines(true);
    l->SetRowSelect(true);
    l->Items()->Add()->SetCaption("row");
    l->SetItemIndex(0);
    l->SetHideSelection(false);
    Session.Pump();
    const TRect row = l->ItemRect(0);
    // Takes a fresh shot on every read, so each pixel shows the state after the last Pump.
    auto pixel = [&](int X, int Y) { return Rgb(Shot(l).ScanLine(Y)[X]); };
    // Unfocused with HideSelection off, the row shows the inactive selection colour; its bottom
    // line holds the grid colour.
    EXPECT_EQ(pixel(80, row.Top + 2), Rgb(ColorToPixel(skinned.InactiveSelection)));
    EXPECT_EQ(pixel(80, row.Bottom - 1), Rgb(ColorToPixel(skinned.Lines)));
    l->SetFocus();
    Session.Pump();
    EXPECT_EQ(pixel(80, row.Top + 2), Rgb(ColorToPixel(skinned.Selection)));

    // An unknown description name leaves no skin index and falls back to the default colour, font
    // colour and item colours.
    l->SetSkinDataName("missing");
    l->ChangeSkinData();
    EXPECT_EQ(l->SkinIndex(), -1);
    EXPECT_EQ(l->Color(), clInfoBk);
    EXPECT_EQ(l->Font()->Color(), l->DefaultFont()->Color());
    EXPECT_EQ(l->ItemColors(), (TItemColors{.Lines = cl3DLight}));
}

TEST_F(TlxSkinCustomListViewTest, HasNoFrameOrBarsOfItsOwnButKeepsItsScrollState) {
    auto* l = List(vsReport, 30);
    // Neither window scroll bar style is set, so the client area covers the whole control.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongPtr(l->Handle(), GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL),
              0u);
    EXPECT_EQ(l->ClientRect(), (TRect{0, 0, l->Width(), l->Height()}));
    EXPECT_EQ(l->Perform(CM_SKINPAINTNC), SkinPaintNCAnswer);
    TScrollInfo si;
    si.fMask = SIF_ALL;
    // The window still keeps scroll data: 30 rows give a range ending at 29.
    ASSERT_TRUE(GetScrollInfo(l->Handle(), SB_VERT, si));
    EXPECT_EQ(si.nMax, 29);
}

TEST_F(TlxSkinCustomListViewTest, TheVerticalBarAppearsWhenRowsExceedThePageAndScrollsByRows) {
    auto* l = List(vsReport, 2);
    // Exactly a page of rows stays without a bar; five more give perPage + 5 rows, so the 0-based
    // Max is perPage + 4, e.g. 9 for 5 rows a page.
    const int perPage = l->ItemsPerPage();
    for (int i = 2; i < perPage; ++i)
        l->Items()->Add()->SetCaption("more");
    Session.Pump();
    EXPECT_FALSE(VBar->Visible());
    for (int i = 0; i < 5; ++i)
        l->Items()->Add()->SetCaption("more");
    Session.Pump();
    EXPECT_TRUE(VBar->Visible());
    EXPECT_EQ(VBar->PageSize(), perPage);
    EXPECT_EQ(VBar->LargeChange(), perPage);
    EXPECT_EQ(VBar->SmallChange(), 1);
    EXPECT_EQ(VBar->Max(), perPage + 4);

    // Moving the bar by 3 scrolls the rows by 3; the view scrolled by other
    // means (the wheel) moves the bar.
    VBar->SetPosition(3);
    EXPECT_EQ(l->TopIndex(), 3);
    // One wheel notch moves three rows: from 3 to 0 here, and from 70000 to 70003 below.
    l->Perform(WM_MOUSEWHEEL, MakeWParam(0, 120));
    EXPECT_EQ(l->TopIndex(), 0);
    EXPECT_EQ(VBar->Position(), 0);

    // Positions past 16 bits reach the view and come back whole.
    l->SetOwnerData(true);
    // 100000 rows push positions past 65535, which must not be cut to 16 bits either way.
    l->Items()->SetCount(100000);
    Session.Pump();
    EXPECT_EQ(VBar->Max(), 99999);
    VBar->SetPosition(70000);
    EXPECT_EQ(l->TopIndex(), 70000);
    l->Perform(WM_MOUSEWHEEL, MakeWParam(0, -120));
    EXPECT_EQ(VBar->Position(), 70003);
}

TEST_F(TlxSkinCustomListViewTest, BarsFollowTheHorizontalContentAndTheViewsVisibility) {
    auto* l = List(vsReport, 3);
    EXPECT_FALSE(HBar->Visible());
    // Columns of 70 and 300 need 370 pixels against a 200-pixel view, so the horizontal bar comes.
    l->Column(1)->SetWidth(300);
    Session.Pump();
    ASSERT_TRUE(HBar->Visible());
    EXPECT_TRUE(HBar->Both() == VBar->Visible());
    HBar->SetPosition(50);
    EXPECT_EQ(l->ScrollX(), 50);

    // Hiding the view hides both of its bars.
    l->Hide();
    EXPECT_FALSE(HBar->Visible());
    EXPECT_FALSE(VBar->Visible());
}

TEST_F(TlxSkinCustomListViewTest, ListStyleScrollsByColumnsAndANarrowViewLeavesItsBarsAlone) {
    auto* l = List(vsList, 100);
    ASSERT_TRUE(HBar->Visible());
    EXPECT_FALSE(VBar->Visible());
    HBar->SetPosition(2);
    // In list style the bar counts columns: position 2 tops the view at two full columns of rows,
    // e.g. 12 when 6 rows fit in the client height.
    EXPECT_EQ(l->TopIndex(), 2 * (l->ClientHeight() / l->RowHeight()));
    HBar->SetPosition(1);
    EXPECT_EQ(l->TopIndex(), l->ClientHeight() / l->RowHeight());

    // At 5 pixels wide the view no longer updates its bars, so the bar stays visible though the
    // rows are gone.
    l->SetWidth(5);
    l->Items()->Clear();
    Session.Pump();
    EXPECT_TRUE(HBar->Visible()); // never updated below 6 pixels
}

TEST_F(TlxSkinCustomListViewTest, APressedSectionIsDrawnPressedUntilReleasedADividerIsNot) {
    LoadSkin();
    auto* l = List(vsReport, 2);
    l->SetSkinData(SD);
    Session.Pump();
    TListHeader* h = l->HeaderControl();
    ASSERT_NE(h, nullptr);
    // x 30 lies inside the first 70-pixel section; x 69 below is at its right edge, where a press
    // grabs the divider instead.
    const TPoint section = h->ClientToScreen({30, 5});
    Session.MouseMove(section);
    Session.MouseDown(section);
    Session.Pump();
    EXPECT_EQ(l->ActiveSection(), 0);
    EXPECT_TRUE(l->HeaderDown());
    // The pressed picture's corner shows at the section's top-left.
    EXPECT_EQ(Rgb(Session.WindowShot(Form->Handle())
                      .ScanLine(h->ClientOrigin().Y -
                                Form->ClientOrigin().Y)[h->ClientOrigin().X - Form->ClientOrigin().X]),
              0x800000u);
    Session.MouseUp(section);
    Session.Pump();
    EXPECT_EQ(l->ActiveSection(), -1);
    EXPECT_FALSE(l->HeaderDown());

    const TPoint divider = h->ClientToScreen({69, 5});
    Session.MouseMove(divider);
    Session.MouseDown(divider);
    Session.Pump();
    EXPECT_TRUE(l->DevDown());
    EXPECT_FALSE(l->HeaderDown());
    Session.MouseUp(divider);
    Session.Pump();
    EXPECT_FALSE(l->DevDown());
}

TEST_F(TlxSkinCustomListViewTest, TheHeaderIsAlways25PixelsWiderThanTheViewMakesIt) {
    auto* l = List(vsReport, 2);
    TListHeader* h = l->HeaderControl();
    ASSERT_NE(h, nullptr);
    // The 25 extra pixels stay when the view is narrowed.
    EXPECT_EQ(h->Width(), l->ClientWidth() + 25);
    l->SetWidth(150);
    Session.Pump();
    EXPECT_EQ(h->Width(), l->ClientWidth() + 25);
}

TEST_F(TlxSkinCustomListViewTest, OwnerDrawnSectionsGetTheSectionBitmapAndNoCaption) {
    LoadSkin();
    auto* l = List(vsReport, 1);
    l->SetSkinData(SD);
    std::vector<std::string> drawn;
    // Records each call's caption, pressed flag and size, and marks a 4-pixel lime square near the
    // section's corner.
    l->OnDrawHeaderSection = [&](TCanvas* C, TListColumn* Column, bool Pressed, const TRect& R) {
        drawn.push_back(Column->Caption() + (Pressed ? " pressed " : " ") + std::to_string(R.Width()) + "x" +
                        std::to_string(R.Height()));
        C->Brush()->SetColor(clLime);
        C->FillRect({2, 2, 6, 6});
    };
    const int height = l->HeaderHeight();
    TBitmap shot = Shot(l);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Name 70x" + std::to_string(height),
                                               "Size 70x" + std::to_string(height)}));
    // The second section starts at x 70, so (73, 3) falls inside its lime mark.
    EXPECT_EQ(Rgb(shot.ScanLine(3)[73]), 0x00FF00u);
    // Only the skin's picture lies between the marks: no caption was drawn.
    for (int x = 8; x < 66; ++x)
        EXPECT_NE(Rgb(shot.ScanLine(height / 2)[x]), 0x000000u) << x;
}

TEST_F(TlxSkinCustomListViewTest, LooksAsGoldens) {
    struct Case {
        const char* Golden;
        bool Skinned, NinePart;
    } cases[] = {
        {"builtin", false, true},
        {"skinned", true, true},
        {"skinned-three-part-header", true, false},
    };
    // LoadSkin runs for every case; only Skinned decides whether the view takes SD.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Golden);
        LoadSkin(c.NinePart);
        auto* l = List(vsReport, 4);
        l->Column(1)->SetAlignment(taRightJustify);
        l->Items()->Item(0)->SubItems()->Add("12 MB");
        if (c.Skinned) l->SetSkinData(SD);
        l->SetItemIndex(1);
        EXPECT_TRUE(MatchesGolden(Shot(l), std::string("skin/controls/TlxSkinListView/") + c.Golden));
        l->Free();
    }
}

// The file list of the main window: report style, grid lines, whole rows,
// the visible columns of a converted file.
TEST_F(TlxSkinCustomListViewTest, TheMainWindowsFileList) {
    LoadSkin();
    auto* l = Make<TlxSkinListView>(0, 0, 380, 120);
    l->SetViewStyle(vsReport);
    l->SetGridLines(true);
    l->SetRowSelect(true);
    l->SetReadOnly(true);
    // Eight columns, one with no caption and no width; the row below carries seven sub-items for
    // the columns after the first.
    const std::pair<const char*, int> columns[] = {{"输入文件", 80}, {"视频时间", 70}, {"文件大小", 70},
                                                   {"输出文件", 80}, {"转换进度", 70}, {"", 0},
                                                   {"当前时间", 80}, {"转换大小", 80}};
    for (const auto& [caption, width] : columns) {
        TListColumn* c = l->Columns()->Add();
        c->SetCaption(caption);
        c->SetWidth(width);
    }
    TListItem* row = l->Items()->Add();
    row->SetCaption("/home/user/clip.mp4");
    for (const char* s : {"00:01:05", "12.5MB", "clip.avi", "45%", "", "00:00:29", "5.61MB"})
        row->SubItems()->Add(s);
    l->SetSkinData(SD);
    l->SetItemIndex(0);
    EXPECT_TRUE(MatchesGolden(Shot(l), "skin/controls/TlxSkinListView/file-list"));
}

TEST_F(TlxSkinCustomListViewTest, ReadFromAFormDescriptionWithItsBars) {
    // Registration lets the reader create the skin classes by name; SD and Bar1 are named so the
    // text's references resolve to them.
    RegisterSkinControls();
    LoadSkin();
    SD->SetName("SkinData1");
    Make<TlxSkinScrollBar>(0, 0, 17, 100)->SetName("Bar1");
    TComponentReader::ReadText(Form, R"(object Form1: TForm
  object List1: TlxSkinListView
    Width = 200
    Height = 100
    SkinData = SkinData1
    VScrollBar = Bar1
    HeaderSkinDataName = 'header'
    DefaultColor = clInfoBk
    ViewStyle = vsReport
  end
end
)");
    auto* list = dynamic_cast<TlxSkinListView*>(Form->FindComponent("List1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->VScrollBar(), Form->FindComponent("Bar1"));
    EXPECT_EQ(list->HeaderSkinDataName(), "header");
    EXPECT_EQ(list->DefaultColor(), clInfoBk);
    // The skin is applied once loading ends, without a call to SetSkinData.
    EXPECT_NE(list->SkinIndex(), -1); // Loaded applied the skin
    EXPECT_EQ(list->Color(), TColor(0x602000));
}

TEST_F(TlxSkinCustomListViewTest, FollowsASkinChangeAndPaintsItsHeaderForAnotherCaller) {
    LoadSkin();
    auto* l = List(vsReport, 1);
    l->SetSkinData(SD);
    TTestSkin other;
    auto& view = other.Add<TlxDataSkinListView>("listview");
    view.PictureIndex = -1;
    view.BGColor = 0x004000;
    view.FontColor = 0x00FFFF;
    // Loading another description into the same SD changes the view's colour and font colour with
    // no call on the view.
    other.LoadInto(SD);
    EXPECT_EQ(l->Color(), TColor(0x004000));
    EXPECT_EQ(l->Font()->Color(), TColor(0x00FFFF));

    // Without a header description the built-in sections, drawn into the
    // caller's device context.
    TListHeader* h = l->HeaderControl();
    ASSERT_NE(h, nullptr);
    TBitmap into(h->Width(), h->Height());
    // Fills the bitmap first so the read pixels can only come from the header paint.
    into.Fill(0xFF000000);
    // The message draws the header into the device context passed as wParam, here the bitmap's.
    l->Perform(CM_SKINPAINTHEADER, reinterpret_cast<WPARAM>(into.Canvas()->Handle()));
    EXPECT_EQ(Rgb(into.ScanLine(0)[0]), Rgb(ColorToPixel(clBtnShadow)));
    EXPECT_EQ(Rgb(into.ScanLine(2)[2]), Rgb(ColorToPixel(clBtnFace)));
}

// The header lives only in report style with column headers shown: whatever
// frees it (leaving report, hiding the headers, a click on it whose handler
// changes the style) the view lets go of it at once, takes the next one over
// when it comes, and never touches a freed one, in its own teardown least of
// all.
TEST_F(TlxSkinCustomListViewTest, TheHeaderIsTakenOverForExactlyAsLongAsItLives) {
    struct Case {
        const char* Name;
        std::vector<std::function<void(TlxSkinListView*)>> Steps;
    };
    auto style = [](TViewStyle S) { return [S](TlxSkinListView* L) { L->SetViewStyle(S); }; };
    // x 100 falls inside the Size section, 70 to 140, so the click sorts by that column.
    auto clickSize = [this](TlxSkinListView* L) { Session.Click(L->Header()->ClientToScreen({100, 5})); };
    auto skinChange = [this](TlxSkinListView*) { LoadSkin(false); };
    auto headers = [](bool Show) { return [Show](TlxSkinListView* L) { L->SetShowColumnHeaders(Show); }; };
    auto styleOnClick = [](TViewStyle S) {
        return [S](TlxSkinListView* L) {
            L->OnColumnClick = [L, S](TObject*, TListColumn*) { L->SetViewStyle(S); };
        };
    };
    const Case cases[] = {
        {"sort, then list", {clickSize, style(vsList)}},
        {"sort, then small icons", {clickSize, style(vsSmallIcon)}},
        {"list without a sort", {style(vsList)}},
        {"list and back to report, sorted", {style(vsList), style(vsReport), clickSize}},
        {"sort, icons, report, sort, list",
         {clickSize, style(vsIcon), style(vsReport), clickSize, style(vsList)}},
        {"skin change, sort, list", {skinChange, clickSize, style(vsList)}},
        {"sort, list, skin change, report", {clickSize, style(vsList), skinChange, style(vsReport)}},
        {"headers hidden and shown", {headers(false), headers(true), clickSize}},
        {"the click's own handler leaves report", {styleOnClick(vsList), clickSize}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadSkin();
        auto* l = List(vsReport, 3);
        l->SetSkinData(SD);
        Session.Pump();
        ASSERT_NE(l->HeaderControl(), nullptr);
        for (const auto& step : c.Steps) {
            step(l);
            Session.Pump();
            // After every step the header the view holds must be the one that exists now, or none.
            EXPECT_EQ(l->HeaderControl(), l->Header()) << "the view holds the header that lives";
            if (TListHeader* h = l->Header()) {
                EXPECT_TRUE(h->PaintHook) << "a returning header is painted skinned";
            }
        }
        // Freeing the view after these steps must not touch a header freed earlier; the Pump runs
        // whatever follows.
        l->Free();
        Session.Pump();
    }
}
