// The program's skinned controls under each of the eleven generated skins:
// what they draw from the skins' descriptions and how they answer.

#include "SkinPainter.h"

#include "platform/base/Utf8.h"
#include "resources/skins/EmbeddedSkinList.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/engine/CompressedSkinList.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The stroke contrast of a caption as drawn: its ink is what differs from
// the same control drawn without it, each pixel measured against the pixel
// it covers; the contrast the strongest tenth of the ink reaches.
double StrokeContrast(const TBitmap& Drawn, const TBitmap& Bare) {
    std::vector<double> ink;
    for (int y = 0; y < Drawn.Height(); ++y)
        for (int x = 0; x < Drawn.Width(); ++x) {
            const uint32_t a = Drawn.ScanLine(y)[x] & 0xFFFFFF, b = Bare.ScanLine(y)[x] & 0xFFFFFF;
            if (a != b) ink.push_back(Contrast(a, b));
        }
    if (ink.empty()) return 0;
    const size_t k = ink.size() / 10;
    std::nth_element(ink.begin(), ink.begin() + long(k), ink.end(), std::greater<>());
    return ink[k];
}

class GeneratedSkinControlsTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        List = new TlxCompressedSkinList(Form);
        LoadEmbeddedSkinList(*List);
        SD->SetSkinList(List);
    }
    // Each skin in turn, by its name.
    template <class F> void ForEachSkin(F Body) {
        for (int i = 0; i < List->Skins()->Count(); ++i) {
            SD->SetSkinIndex(i);
            Session.Pump();
            SCOPED_TRACE(SD->SkinName);
            Body();
        }
    }

    TlxCompressedSkinList* List = nullptr;
};

} // namespace

// The button of the button edit lies at the edit's right end, inside it, in
// the states' pictures; a click on it reaches OnButtonClick.
TEST_F(GeneratedSkinControlsTest, TheButtonEditsButtonIsDrawnInsideTheEditAndAnswersAClick) {
    ForEachSkin([&] {
        auto* e = new TlxSkinEdit(Form);
        e->SetParent(Form);
        e->SetButtonMode(true);
        e->SetSkinDataName("buttonedit");
        e->SetSkinData(SD);
        e->SetBounds(20, 20, 160, 22);
        int clicks = 0;
        e->OnButtonClick = [&](TObject*) { ++clicks; };
        Session.Pump();
        const TRect b = e->ButtonRect();
        const bool inside = !b.IsEmpty() && b.Left >= e->EditRect().Right && b.Right <= e->Width() &&
                            b.Top >= 0 && b.Bottom <= e->Height();
        EXPECT_TRUE(inside) << "button " << b.Left << "," << b.Top << "," << b.Right << "," << b.Bottom
                            << " in a " << e->Width() << "x" << e->Height() << " edit";
        if (!inside) {
            e->Free();
            return;
        }
        // The normal button is part of the frame: its outline and glyph
        // stand out from the text area's colour.
        const TBitmap normal = Shot(e);
        const TPoint middle{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
        const uint32_t text = normal.ScanLine(middle.Y)[e->EditRect().Left + 2] & 0xFFFFFF;
        int drawn = 0;
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x)
                drawn += (normal.ScanLine(y)[x] & 0xFFFFFF) != text;
        EXPECT_GE(drawn, 2 * b.Width());

        const TPoint at = Form->ClientToScreen({e->Left() + middle.X, e->Top() + middle.Y});
        Session.MouseMove(at);
        Session.MouseDown(at);
        Session.Pump();
        const TBitmap pressed = Shot(e);
        Session.MouseUp(at);
        Session.Pump();
        EXPECT_EQ(clicks, 1);
        bool changed = false;
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x)
                changed |= (normal.ScanLine(y)[x] & 0xFFFFFF) != (pressed.ScanLine(y)[x] & 0xFFFFFF);
        EXPECT_TRUE(changed) << "the pressed button's picture";
        Session.MouseMove({390, 290});
        Session.Pump();
        e->Free();
    });
}

// The captions of the commands the program shows disabled read at 3:1 on
// their strokes as the buttons draw them, on a push button and on a tool
// button, in every skin: each character on its own.
TEST_F(GeneratedSkinControlsTest, DisabledCaptionsReadAtThreeToOneAsDrawn) {
    ForEachSkin([&] {
        auto* button = Make<TlxSkinButton>(10, 10, 120, 40);
        auto* tool = Make<TlxSkinSpeedButton>(10, 60, 65, 25);
        tool->SetSkinDataName("toolbutton");
        for (TControl* c : {static_cast<TControl*>(button), static_cast<TControl*>(tool)}) {
            c->SetEnabled(false);
            if (auto* b = dynamic_cast<TlxSkinButton*>(c)) b->SetSkinData(SD);
            if (auto* b = dynamic_cast<TlxSkinSpeedButton*>(c)) b->SetSkinData(SD);
            c->SetCaption("");
            const TBitmap bare = Shot(c);
            for (char32_t ch : Utf8Chars("清空暂停停止删除开始转换")) {
                std::string text;
                Utf8Append(text, ch);
                c->SetCaption(text);
                const double ratio = StrokeContrast(Shot(c), bare);
                EXPECT_GE(ratio, 3.0) << text << " on " << (c == button ? "a push button" : "a tool button");
            }
        }
        button->Free();
        tool->Free();
    });
}
