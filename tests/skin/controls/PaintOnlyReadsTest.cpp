// Painting draws what the handlers and the layout left behind: a control's
// hit-testing is right before it is first painted, and a paint, on screen or
// onto another canvas, changes nothing the control shows, answers or fires.

#include "platform/win/WinApi.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/controls/TlxSkinCustomOfficeComboBox.h"
#include "skin/controls/TlxSkinCustomSlider.h"
#include "skin/controls/TlxSkinOfficeListBox.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinStatusBar.h"
#include "skin/controls/TlxSkinTextLabel.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/skin/ComboBoxSkin.h"
#include "tests/support/skin/ListBoxSkin.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A 30 x 21 status bar with a 10-pixel gripper beside it, and a 40 x 22
// edit frame whose button lies at (22, 3, 38, 19).
void AddBarAndEditSkin(TTestSkin& Skin) {
    // The picture is 40 x 43: rows 0 to 21 hold the bar (columns 0 to 30) and its red gripper (30
    // to 40), rows 21 to 43 the edit frame. The light block at (3, 24, 20, 40) is the edit's
    // client, (3, 3, 20, 19) moved down by the edit's top of 21.
    TBitmap p(40, 43);
    FillPixels(p, {0, 0, 40, 43}, 0x808080);
    FillPixels(p, {30, 0, 40, 21}, 0xE02020);
    FillPixels(p, {3, 24, 20, 40}, 0xF0F0D0);
    // Both descriptions draw from this one picture index.
    const int picture = Skin.AddPicture(p);
    auto& bar = Skin.Add<TlxDataSkinPanelControl>("statusbar");
    bar.PictureIndex = picture;
    bar.MaskPictureIndex = bar.BGPictureIndex = -1;
    // The bar's corner points and client rect are in the bar's own rect, leaving a border of 2 on
    // every side: the client runs 2 to 28 across and 2 to 19 down.
    bar.SkinRect = {0, 0, 30, 21};
    bar.LTPoint = {2, 2};
    bar.RTPoint = {28, 2};
    bar.LBPoint = {2, 19};
    bar.RBPoint = {28, 19};
    bar.ClRect = {2, 2, 28, 19};
    bar.GripperRect = {30, 0, 40, 21};
    auto& edit = Skin.Add<TlxDataSkinEditControl>("buttonedit");
    edit.PictureIndex = picture;
    edit.MaskPictureIndex = -1;
    // The edit's rect starts at row 21, so its points, client and button rect are measured from
    // that row and not from the picture's top.
    edit.SkinRect = {0, 21, 40, 43};
    edit.LTPoint = {3, 0};
    edit.RTPoint = {20, 0};
    edit.LBPoint = {3, 22};
    edit.RBPoint = {20, 22};
    edit.ClRect = {3, 3, 20, 19};
    edit.FontName = "Arial";
    edit.FontHeight = 13;
    // The button lies right of the client, which ends at 20, inside the frame's 40-pixel width.
    edit.ButtonRect = {22, 3, 38, 19};
}

// Rectangles are written as "Left,Top,Right,Bottom", so states compare as strings and a mismatch
// prints readably.
std::string Str(const TRect& R) {
    std::ostringstream s;
    s << R.Left << ',' << R.Top << ',' << R.Right << ',' << R.Bottom;
    return s.str();
}

// What a control shows and answers, in one line.
template <class T> std::string ComboState(T* C) {
    // Works for both combo classes because each gives its button the name ButtonArea. Booleans are
    // streamed as 1 or 0.
    std::ostringstream s;
    s << "bounds " << Str(C->BoundsRect()) << " button " << Str(C->ButtonArea().R) << " down "
      << C->ButtonArea().Down << " hot " << C->ButtonArea().MouseIn << " item " << Str(C->ItemArea().R)
      << " open " << C->DroppedDown() << " index " << C->ItemIndex() << " text " << C->Text();
    return s.str();
}

// Gives the plain combo's button state and its paint onto another canvas the names Check and
// ComboState use for both combos.
class TPlainCombo : public TlxSkinComboBox {
public:
    using TlxSkinComboBox::TlxSkinComboBox;
    const TlxCBButtonX& ButtonArea() const { return ButtonState(); }
    void PaintAside(TCanvas* C) { PaintSkinTo(C, 0, 0, "Aside"); }
};

// The office combo reads its button through DropButton, and its PaintSkinTo takes its arguments in
// another order.
class TOfficeCombo : public TlxSkinOfficeComboBox {
public:
    using TlxSkinOfficeComboBox::TlxSkinOfficeComboBox;
    const TlxCBButtonX& ButtonArea() const { return DropButton(); }
    void PaintAside(TCanvas* C) { PaintSkinTo(C, 0, "Aside", 0); }
};

// A slider whose points handler may draw the built-in points its own way.
class TPointsSlider : public TlxSkinSlider {
public:
    using TlxSkinSlider::DefaultDrawPoints;
    using TlxSkinSlider::TlxSkinSlider;
};

class PaintOnlyReadsTest : public TSkinControlTest {
protected:
    // Made, skinned, sized and focused, with every event logged; not painted.
    template <class T> T* Prepared(bool Skinned, bool ToolButton) {
        // The plain combo's Items takes strings; the office combo's Items makes an item whose
        // caption is set.
        auto* c = Make<T>(20, 20, 150, 20);
        if constexpr (std::is_same_v<T, TPlainCombo>) {
            for (const char* s : {"Alpha", "Beta", "Gamma"})
                c->Items()->Add(s);
        } else {
            for (const char* s : {"Alpha", "Beta", "Gamma"})
                c->Items()->Add()->SetCaption(s);
        }
        // Index 1 selects "Beta", so the state line holds an index and text other than the
        // starting ones.
        c->SetItemIndex(1);
        if (ToolButton) c->SetToolButtonStyle(true);
        if (Skinned) c->SetSkinData(SD);
        // The bounds are given again after the tool-button style and the skin, with the same
        // values Make used.
        c->SetBounds(20, 20, 150, 20);
        c->SetFocus();
        // The handlers are set last, so the index, bounds and focus set above log nothing.
        for (auto* e : {&c->OnChange, &c->OnClick, &c->OnDropDown, &c->OnCloseUp})
            *e = [this](TObject*) { Events.push_back("event"); };
        return c;
    }
    // WM_NCHITTEST takes its point in screen coordinates in lParam; the point comes from At for X,
    // Y inside C.
    LRESULT HitAt(TWinControl* C, int X, int Y) {
        return SendMessage(C->Handle(), WM_NCHITTEST, 0, PointToLParam(At(C, X, Y)));
    }
    // A paint on screen and one onto another canvas leave State as it was
    // and fire nothing.
    void ExpectPaintsChangeNothing(TControl* C, const std::function<std::string()>& State,
                                   const std::function<void(TCanvas*)>& PaintAside) {
        // Pending paints and layout are pumped first and the log cleared, so the state before and
        // the events counted come only from the two paints below.
        Session.Pump();
        Events.clear();
        const std::string before = State();
        // Invalidating and pumping makes a real paint of the control on screen.
        C->Invalidate();
        Session.Pump();
        EXPECT_EQ(State(), before) << "on screen";
        // The other canvas is a bitmap of the control's own size.
        TBitmap aside(C->Width(), C->Height());
        PaintAside(aside.Canvas());
        EXPECT_EQ(State(), before) << "onto another canvas";
        EXPECT_TRUE(Events.empty());
    }
    // A paint of C's image onto another canvas.
    template <class T> static std::function<void(TCanvas*)> ImageOnto(T* C) {
        // For controls with no paint-to method of their own: ControlImage draws the control into a
        // bitmap, which is then drawn onto the other canvas.
        return [C](TCanvas* Aside) {
            TBitmap b = C->ControlImage();
            Aside->Draw(0, 0, &b);
        };
    }
    // The pointer at X inside C, told as the window system tells it.
    static void MoveTo(TControl* C, int X) { C->Perform(WM_MOUSEMOVE, 0, MakeLParam(X, C->Height() / 2)); }

    // Builds the combo, checks hit-testing while it has never been painted, then checks both kinds
    // of paint against ComboState.
    template <class T> void Check(bool Skinned, bool ToolButton) {
        T* c = Prepared<T>(Skinned, ToolButton);
        // Hit-testing before any paint: over the button and off it again.
        const TRect button = c->ButtonArea().R;
        ASSERT_FALSE(button.IsEmpty());
        // First the button's middle, then 3 pixels left of its left edge, both at half the
        // control's height.
        MoveTo(c, (button.Left + button.Right) / 2);
        EXPECT_TRUE(c->ButtonArea().MouseIn);
        MoveTo(c, button.Left - 3);
        EXPECT_FALSE(c->ButtonArea().MouseIn);
        ExpectPaintsChangeNothing(
            c, [c] { return ComboState(c); }, [c](TCanvas* Aside) { c->PaintAside(Aside); });
        c->Free();
    }

    // All three groups of descriptions go into one skin before it is loaded into SD, so every test
    // can name any of them.
    void SetUp() override {
        TSkinControlTest::SetUp();
        TTestSkin skin;
        AddComboBoxSkin(skin);
        AddBarAndEditSkin(skin);
        SetCaptionFrame(AddListBoxSkin(skin));
        skin.LoadInto(SD);
    }

    // The log the handlers write into; ExpectPaintsChangeNothing clears it before each check.
    std::vector<std::string> Events;
};

} // namespace

// "built in" leaves SD unset; the tool-button style is tried only with the skin.
TEST_F(PaintOnlyReadsTest, CombosHitTestBeforeTheirFirstPaintAndPaintingChangesNothing) {
    struct Case {
        const char* Name;
        bool Skinned, ToolButton;
    } cases[] = {{"built in", false, false}, {"skinned", true, false}, {"tool button", true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        {
            SCOPED_TRACE("combo box");
            Check<TPlainCombo>(k.Skinned, k.ToolButton);
        }
        {
            SCOPED_TRACE("office combo box");
            Check<TOfficeCombo>(k.Skinned, k.ToolButton);
        }
    }
}

TEST_F(PaintOnlyReadsTest, StatusBarAndEditHitTestBeforeTheirFirstPaintAndPaintingChangesNothing) {
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "skinned" : "built in");
        // Made directly on the form; its grip rect is read before anything has been pumped or
        // painted.
        auto* bar = new TlxSkinStatusBar(Form);
        bar->SetParent(Form);
        bar->SetSizeGrip(true);
        if (skinned) bar->SetSkinData(SD);
        const TRect grip = bar->GripRect();
        ASSERT_FALSE(grip.IsEmpty());
        // The grip starts where the client ends, so it lies outside the client on the right.
        EXPECT_EQ(bar->ClientWidth(), grip.Left);
        // Two pixels inside the grip's bottom-right corner is the sizing corner; at the same
        // height but 2 pixels left of the grip it is client.
        EXPECT_EQ(HitAt(bar, grip.Right - 2, grip.Bottom - 2), HTBOTTOMRIGHT);
        EXPECT_EQ(HitAt(bar, grip.Left - 2, grip.Bottom - 2), HTCLIENT);
        auto barState = [bar] {
            TRect client;
            bar->GetSkinClientRect(client);
            return Str(bar->BoundsRect()) + " grip " + Str(bar->GripRect()) + " client " +
                   Str(bar->ClientRect()) + " skin client " + Str(client);
        };
        // The bar's PaintSkinTo draws onto the other canvas directly.
        ExpectPaintsChangeNothing(bar, barState, [bar](TCanvas* Aside) { bar->PaintSkinTo(Aside, 0, 0); });

        auto* edit = Make<TlxSkinEdit>(20, 60, 120, 22);
        edit->SetButtonMode(true);
        edit->SetSkinDataName("buttonedit");
        if (skinned) edit->SetSkinData(SD);
        edit->SetText("Text");
        // Points of the client's coordinates: the button lies at the right
        // end, beyond the client.
        EXPECT_EQ(HitAt(edit, edit->Width() - 15, 8), HTHSCROLL);
        // Well left of the button, inside the client.
        EXPECT_EQ(HitAt(edit, 10, 8), HTCLIENT);
        auto editState = [edit] {
            return Str(edit->BoundsRect()) + " client " + Str(edit->ClientRect()) + " text " + edit->Text();
        };
        // Set after SetText, so the text given above logs nothing.
        edit->OnChange = [this](TObject*) { Events.push_back("change"); };
        ExpectPaintsChangeNothing(edit, editState,
                                  [edit](TCanvas* Aside) { edit->PaintSkinTo(Aside, 0, 0, "Aside"); });
        edit->Free();
        bar->Free();
    }
}

TEST_F(PaintOnlyReadsTest, ListBoxFindsItsCaptionButtonsBeforeItsFirstPaintAndPaintingChangesNothing) {
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "skinned" : "built in");
        auto* list = Make<TlxSkinListBox>(20, 20, 160, 120);
        list->SetCaptionMode(true);
        list->SetCaption("Caption");
        // An 8 x 8 glyph with NumGlyphs set to 0; the state records NumGlyphs, so a paint must
        // leave whatever value it holds.
        list->SetGlyph(TBitmap(8, 8));
        list->SetNumGlyphs(0);
        for (const char* s : {"Alpha", "Beta"})
            list->Items()->Add(s);
        if (skinned) list->SetSkinData(SD);
        const TRect up = list->CaptionButton(TlxSkinListBox::UpButton).R;
        ASSERT_FALSE(up.IsEmpty());
        EXPECT_EQ(up.Right, 158); // at the right end of the caption either way
        // A move to the middle of the up button makes it the active one; a move to (5, 60), down
        // in the list, leaves none active.
        list->Perform(WM_MOUSEMOVE, 0, MakeLParam((up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2));
        EXPECT_EQ(list->ActiveButton(), TlxSkinListBox::UpButton);
        list->Perform(WM_MOUSEMOVE, 0, MakeLParam(5, 60));
        EXPECT_EQ(list->ActiveButton(), -1);
        list->OnUpButtonClick = [this](TObject*) { Events.push_back("up"); };
        auto state = [list] {
            std::string s = Str(list->BoundsRect()) + " list " + Str(list->ListRect()) + " glyphs " +
                            std::to_string(list->NumGlyphs()) + " active " +
                            std::to_string(list->ActiveButton());
            // Indices 0 to 2, the caption buttons the state covers.
            for (int i = 0; i < 3; ++i)
                s += " button " + Str(list->CaptionButton(i).R);
            return s;
        };
        // The list box is painted aside through its control image.
        ExpectPaintsChangeNothing(list, state, ImageOnto(list));
        list->Free();
    }
}

TEST_F(PaintOnlyReadsTest, OfficeListLaysOutItsRowsBeforeItsFirstPaintAndPaintingChangesNothing) {
    // Five rows of 30 make 150 pixels in a list 100 high, so the rows do not all fit and the
    // visibility marks in the state matter.
    auto* list = Make<TlxSkinOfficeListBox>(20, 20, 150, 100);
    list->SetItemHeight(30);
    for (const char* s : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
        list->Items()->Add()->SetCaption(s);
    list->Items()->Items(1)->SetEnabled(false);
    list->SetSkinData(SD);
    const TRect area = list->ItemsRect();
    ASSERT_FALSE(area.IsEmpty());
    // Row 2 starts 2 x 30 = 60 below the area's top, so the disabled row 1 still takes its place;
    // a point 65 down lies 5 pixels into row 2.
    EXPECT_EQ(list->Items()->Items(2)->ItemRect.Top, area.Top + 60);
    EXPECT_EQ(list->ItemAtPos(area.Left + 5, area.Top + 65), 2);
    auto state = [list] {
        std::string s = Str(list->ItemsRect());
        for (int i = 0; i < list->Items()->Count(); ++i)
            s += " " + Str(list->Items()->Items(i)->ItemRect) +
                 (list->Items()->Items(i)->IsVisible ? "+" : "-");
        return s;
    };
    ExpectPaintsChangeNothing(list, state, ImageOnto(list));
    list->Free();
}

// A description named once the skin is set is looked up at once: hit-testing
// and painting follow it without waiting for another skin change.
TEST_F(PaintOnlyReadsTest, ADescriptionNamedAfterTheSkinIsLookedUpAtOnce) {
    // Skinned while named "none", so the button rect recorded is what that name gives; renaming to
    // "combobox" must change the index and the rect without another SetSkinData.
    auto* combo = Make<TPlainCombo>(20, 20, 150, 20);
    combo->SetSkinDataName("none");
    combo->SetSkinData(SD);
    const TRect builtIn = combo->ButtonArea().R;
    combo->SetSkinDataName("combobox");
    EXPECT_NE(combo->SkinIndex(), -1);
    EXPECT_NE(combo->ButtonArea().R, builtIn);

    auto* edit = Make<TlxSkinEdit>(20, 60, 120, 22);
    edit->SetSkinDataName("none");
    edit->SetSkinData(SD);
    // Button mode is on before the description is named, and hit-testing must follow the new name
    // at once.
    edit->SetButtonMode(true);
    edit->SetSkinDataName("buttonedit");
    EXPECT_NE(edit->SkinIndex(), -1);
    EXPECT_EQ(HitAt(edit, edit->Width() - 15, 8), HTHSCROLL);

    auto* label = new TlxSkinTextLabel(Form);
    label->SetParent(Form);
    label->SetSkinData(SD);
    // The label is given a description name after its skin data, the order the combo and the edit
    // use the other way round.
    label->SetSkinDataName("combobox");
    EXPECT_NE(label->SkinIndex(), -1);
    // The three pointers differ in type, so the list's element type must be spelled out for the
    // loop to deduce it.
    for (TControl* c : std::initializer_list<TControl*>{label, edit, combo})
        c->Free();
}

TEST_F(PaintOnlyReadsTest, ScrollBarMovesItsThumbBeforeItIsPaintedAgain) {
    auto* bar = Make<TlxSkinScrollBar>(20, 20, 200, 17);
    bar->SetKind(sbHorizontal);
    bar->SetBounds(20, 20, 200, 17);
    // Painted once with its starting range; range and position change after that with no paint
    // between.
    Session.Pump();
    bar->SetRange(0, 100, 10, 0);
    bar->SetPosition(90);
    // Not painted since: the thumb is already at the far end.
    const TRect thumb = bar->Part(TlxSkinScrollBar::ThumbPart).R;
    // On a bar 200 wide, a thumb left edge past 100 lies in the far half.
    EXPECT_GT(thumb.Left, 100);
    // Row 8 is about the middle of the 17-pixel-high bar.
    bar->Perform(WM_MOUSEMOVE, 0, MakeLParam((thumb.Left + thumb.Right) / 2, 8));
    EXPECT_TRUE(bar->Part(TlxSkinScrollBar::ThumbPart).MouseIn);
    auto state = [bar] {
        std::string s = Str(bar->TrackArea()) + " position " + std::to_string(bar->Position());
        for (int i : {TlxSkinScrollBar::ThumbPart, TlxSkinScrollBar::UpPart, TlxSkinScrollBar::DownPart})
            s += " " + Str(bar->Part(i).R) + (bar->Part(i).MouseIn ? "+" : "-");
        return s;
    };
    bar->OnChange = [this](TObject*) { Events.push_back("change"); };
    ExpectPaintsChangeNothing(bar, state, ImageOnto(bar));
    bar->Free();
}

TEST_F(PaintOnlyReadsTest, SliderPointsHandlerDrawsOnThePaintAndPaintingChangesNothing) {
    auto* s = Make<TPointsSlider>(10, 10, 150, 40);
    s->SetRange(0, 100);
    s->SetIncrement(10);
    // The thumb rect is read at value 30 and again at 70 with no paint between, so it must follow
    // the value at once.
    s->SetValue(30);
    // The thumb stands at its value before the slider is first painted.
    const TRect thumb = s->ThumbRect();
    ASSERT_FALSE(thumb.IsEmpty());
    s->SetValue(70);
    EXPECT_GT(s->ThumbRect().Left, thumb.Left);
    // The points canvas is only set while the slider paints.
    EXPECT_EQ(s->PointsCanvas(), nullptr);

    // Counts the pixels whose colours differ, ignoring each pixel's top byte.
    auto differing = [](const TBitmap& A, const TBitmap& B) {
        int n = 0;
        for (int y = 0; y < A.Height(); ++y)
            for (int x = 0; x < A.Width(); ++x)
                n += (A.ScanLine(y)[x] & 0xFFFFFF) != (B.ScanLine(y)[x] & 0xFFFFFF);
        return n;
    };
    // The slider as painted with no points handler, the picture both cases compare with.
    const TBitmap builtIn = Shot(s);
    // A handler drawing the built-in points draws what the slider draws; one
    // drawing other points shows them, under the thumb as the built-in ones.
    struct Case {
        const char* Name;
        int Step, Height, ExtremeHeight;
        bool Same;
    } cases[] = {{"built-in points", 10, 3, 5, true}, {"other points", 50, 8, 8, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        int calls = 0;
        // k is copied in, so each handler keeps its own case; calls is counted by reference.
        s->OnDrawPoints = [&calls, k](TObject* Sender) {
            auto* slider = static_cast<TPointsSlider*>(Sender);
            EXPECT_NE(slider->PointsCanvas(), nullptr);
            slider->DefaultDrawPoints(k.Step, k.Height, k.ExtremeHeight);
            ++calls;
        };
        // Invalidated before the shot so the handler runs in a fresh paint; calls above 0 shows it
        // did.
        s->Invalidate();
        const TBitmap shot = Shot(s);
        EXPECT_GT(calls, 0);
        EXPECT_EQ(differing(shot, builtIn) == 0, k.Same);
        // Once the paint is over the points canvas is cleared again.
        EXPECT_EQ(s->PointsCanvas(), nullptr);
        auto state = [s] {
            return Str(s->BoundsRect()) + " thumb " + Str(s->ThumbRect()) + " points " +
                   Str(s->PointsRect()) + " value " + std::to_string(s->Value()) + " sliding " +
                   std::to_string(s->Sliding());
        };
        s->OnChange = [this](TObject*) { Events.push_back("change"); };
        // The slider is painted aside through PaintTo on the other canvas's handle.
        ExpectPaintsChangeNothing(s, state, [s](TCanvas* Aside) { s->PaintTo(Aside->Handle(), 0, 0); });
    }
    s->Free();
}
