// Painting draws what the handlers and the layout left behind: a control's
// hit-testing is right before it is first painted, and a paint, on screen or
// onto another canvas, changes nothing the control shows, answers or fires.

#include "platform/win/WinApi.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinCustomOfficeComboBox.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A 60 x 20 combo face: a frame, the item area, the button picture from x 44.
void AddComboSkin(TTestSkin& Skin) {
    TBitmap p(60, 40);
    FillPixels(p, {0, 0, 60, 40}, 0x406080);
    FillPixels(p, {3, 3, 42, 17}, 0xE0E0C0);
    FillPixels(p, {44, 3, 57, 17}, 0x8080F0);
    auto& d = Skin.Add<TlxDataSkinComboBox>("combobox");
    d.PictureIndex = Skin.AddPicture(p);
    d.MaskPictureIndex = -1;
    d.SkinRect = {0, 0, 60, 20};
    d.ActiveSkinRect = {0, 20, 60, 40};
    d.LTPoint = {3, 0};
    d.RTPoint = {42, 0};
    d.ClRect = {3, 3, 42, 17};
    d.SItemRect = {3, 3, 42, 17};
    d.ItemTextRect = {2, 0, 37, 14};
    d.FontName = "Arial";
    d.FontHeight = 12;
    d.ButtonRect = {44, 3, 57, 17};
    d.ShowFocus = true;
}

std::string Str(const TRect& R) {
    std::ostringstream s;
    s << R.Left << ',' << R.Top << ',' << R.Right << ',' << R.Bottom;
    return s.str();
}

// What a control shows and answers, in one line.
template <class T> std::string ComboState(T* C) {
    std::ostringstream s;
    s << "bounds " << Str(C->BoundsRect()) << " button " << Str(C->ButtonArea().R) << " down "
      << C->ButtonArea().Down << " hot " << C->ButtonArea().MouseIn << " item " << Str(C->ItemArea().R)
      << " open " << C->DroppedDown() << " index " << C->ItemIndex() << " text " << C->Text();
    return s.str();
}

class TPlainCombo : public TlxSkinComboBox {
public:
    using TlxSkinComboBox::TlxSkinComboBox;
    const TlxCBButtonX& ButtonArea() const { return ButtonState(); }
    void PaintAside(TCanvas* C) { PaintSkinTo(C, 0, 0, "Aside"); }
};

class TOfficeCombo : public TlxSkinOfficeComboBox {
public:
    using TlxSkinOfficeComboBox::TlxSkinOfficeComboBox;
    const TlxCBButtonX& ButtonArea() const { return DropButton(); }
    void PaintAside(TCanvas* C) { PaintSkinTo(C, 0, "Aside", 0); }
};

class PaintOnlyReadsTest : public TSkinControlTest {
protected:
    // Made, skinned, sized and focused, with every event logged; not painted.
    template <class T> T* Prepared(bool Skinned, bool ToolButton) {
        auto* c = Make<T>(20, 20, 150, 20);
        if constexpr (std::is_same_v<T, TPlainCombo>) {
            for (const char* s : {"Alpha", "Beta", "Gamma"})
                c->Items()->Add(s);
        } else {
            for (const char* s : {"Alpha", "Beta", "Gamma"})
                c->Items()->Add()->SetCaption(s);
        }
        c->SetItemIndex(1);
        if (ToolButton) c->SetToolButtonStyle(true);
        if (Skinned) c->SetSkinData(SD);
        c->SetBounds(20, 20, 150, 20);
        c->SetFocus();
        for (auto* e : {&c->OnChange, &c->OnClick, &c->OnDropDown, &c->OnCloseUp})
            *e = [this](TObject*) { Events.push_back("event"); };
        return c;
    }
    // The pointer at X inside C, told as the window system tells it.
    static void MoveTo(TControl* C, int X) { C->Perform(WM_MOUSEMOVE, 0, MakeLParam(X, C->Height() / 2)); }

    template <class T> void Check(bool Skinned, bool ToolButton) {
        T* c = Prepared<T>(Skinned, ToolButton);
        // Hit-testing before any paint: over the button and off it again.
        const TRect button = c->ButtonArea().R;
        ASSERT_FALSE(button.IsEmpty());
        MoveTo(c, (button.Left + button.Right) / 2);
        EXPECT_TRUE(c->ButtonArea().MouseIn);
        MoveTo(c, button.Left - 3);
        EXPECT_FALSE(c->ButtonArea().MouseIn);
        Session.Pump();
        Events.clear();

        const std::string before = ComboState(c);
        c->Invalidate();
        Session.Pump();
        EXPECT_EQ(ComboState(c), before) << "on screen";
        TBitmap aside(c->Width(), c->Height());
        c->PaintAside(aside.Canvas());
        EXPECT_EQ(ComboState(c), before) << "onto another canvas";
        EXPECT_TRUE(Events.empty());
        c->Free();
    }

    void SetUp() override {
        TSkinControlTest::SetUp();
        TTestSkin skin;
        AddComboSkin(skin);
        skin.LoadInto(SD);
    }

    std::vector<std::string> Events;
};

} // namespace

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
