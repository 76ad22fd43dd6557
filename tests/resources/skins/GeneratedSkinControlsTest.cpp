// The program's skinned controls under each of the eleven generated skins:
// what they draw from the skins' descriptions and how they answer.

#include "GeneratedSkinTest.h"
#include "SkinPainter.h"

#include "platform/base/Utf8.h"
#include "resources/skins/EmbeddedSkinList.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinGroupBox.h"
#include "skin/controls/TlxSkinLabel.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPageControl.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinStatusPanel.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/controls/TlxSkinTabSheet.h"
#include "skin/controls/TlxSkinUpDown.h"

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

class GeneratedSkinControlsTest : public TGeneratedSkinTest {};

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

// Every kind of control that shows a caption or a text, built under each
// skin where the program places it (the flat check boxes and labels on a
// group box, as on the settings page), enabled and disabled: each
// character reads at 4.5:1 enabled and 3:1 disabled on the strongest tenth
// of its ink as drawn.
TEST_F(GeneratedSkinControlsTest, EveryCaptionReadsAsDrawnEnabledAndDisabled) {
    struct TKind {
        const char* Name;
        std::function<TControl*(TWinControl* Host)> Build;
        // Shows Text as the control's caption; "" shows none.
        std::function<void(TControl*, const std::string& Text)> Show;
    };
    auto caption = [](TControl* c, const std::string& text) { c->SetCaption(text); };
    const std::vector<TKind> kinds = {
        {"button", [&](TWinControl* h) { return Skinned<TlxSkinButton>(h, "button", 10, 30, 120, 30); },
         caption},
        {"tool button",
         [&](TWinControl* h) { return Skinned<TlxSkinSpeedButton>(h, "toolbutton", 10, 30, 70, 26); },
         caption},
        {"menu button",
         [&](TWinControl* h) { return Skinned<TlxSkinMenuSpeedButton>(h, "toolmenubutton", 10, 30, 90, 26); },
         caption},
        {"check box",
         [&](TWinControl* h) { return Skinned<TlxSkinCheckRadioBox>(h, "checkbox", 10, 30, 150, 25); },
         caption},
        {"radio button",
         [&](TWinControl* h) {
             auto* r = Skinned<TlxSkinCheckRadioBox>(h, "radiobox", 10, 30, 150, 25);
             r->SetRadio(true);
             r->SetChecked(true);
             return r;
         },
         caption},
        {"framed check box",
         [&](TWinControl* h) {
             auto* c = Skinned<TlxSkinCheckRadioBox>(h, "checkbox", 10, 30, 150, 25);
             c->SetFlat(false);
             return c;
         },
         caption},
        {"label", [&](TWinControl* h) { return Skinned<TlxSkinLabel>(h, "label", 10, 30, 120, 21); },
         caption},
        {"plain label",
         [&](TWinControl* h) {
             auto* l = Skinned<TlxSkinStdLabel>(h, nullptr, 10, 30, 120, 21);
             l->SetAutoSize(false);
             l->SetBounds(10, 30, 120, 21);
             return l;
         },
         caption},
        {"status panel",
         [&](TWinControl* h) { return Skinned<TlxSkinStatusPanel>(h, "statuspanel", 10, 30, 120, 22); },
         caption},
        {"group box",
         [&](TWinControl* h) { return Skinned<TlxSkinGroupBox>(h, "groupbox", 10, 30, 160, 60); }, caption},
        {"edit", [&](TWinControl* h) { return Skinned<TlxSkinEdit>(h, "edit", 10, 30, 120, 22); }, caption},
        {"drop-down box",
         [&](TWinControl* h) { return Skinned<TlxSkinComboBox>(h, "combobox", 10, 30, 140, 21); },
         [](TControl* c, const std::string& text) {
             auto* b = static_cast<TlxSkinComboBox*>(c);
             b->Items()->Clear();
             if (text.empty()) return;
             b->Items()->Add(text);
             b->SetItemIndex(0);
         }},
        {"page control",
         [&](TWinControl* h) {
             auto* pc = Skinned<TlxSkinPageControl>(h, "tab", 10, 30, 200, 80);
             pc->SetTabWidth(60);
             for (int i = 0; i < 2; ++i) {
                 auto* sheet = new TlxSkinTabSheet(Form);
                 sheet->SetPageControl(pc);
             }
             return pc;
         },
         // The caption of the tab that is not selected, then of the selected one.
         [](TControl* c, const std::string& text) {
             auto* pc = static_cast<TlxSkinPageControl*>(c);
             pc->Pages(1)->SetCaption(text);
             pc->Pages(0)->SetCaption(text);
         }},
    };
    ForEachSkin([&] {
        auto* host = Skinned<TlxSkinGroupBox>(Form, "groupbox", 0, 0, 400, 300);
        for (const TKind& kind : kinds) {
            TControl* c = kind.Build(host);
            for (bool enabled : {true, false}) {
                c->SetEnabled(enabled);
                kind.Show(c, "");
                const TBitmap bare = Shot(c);
                double weakest = 21;
                std::string character;
                for (char32_t ch : Utf8Chars("转换预览设置")) {
                    std::string text;
                    Utf8Append(text, ch);
                    kind.Show(c, text);
                    const double ratio = StrokeContrast(Shot(c), bare);
                    if (ratio < weakest) weakest = ratio, character = text;
                }
                EXPECT_GE(weakest, enabled ? 4.5 : 3.0)
                    << kind.Name << (enabled ? ", enabled: " : ", disabled: ") << character;
            }
            c->Free();
        }
        host->Free();
    });
}

// Each button a skinned control carries answers a click under each skin:
// both buttons of the up-down pairs step them, the drop-down box's button
// opens its list, the button edit's fires its event, the scroll bars' arrows
// move them and a page control's tab scroller scrolls its tabs.
TEST_F(GeneratedSkinControlsTest, EveryButtonOfEveryControlActsOnAClick) {
    ForEachSkin([&] {
        for (const char* name : {"hupdown", "vupdown"}) {
            SCOPED_TRACE(name);
            auto* u = Skinned<TlxSkinUpDown>(Form, name, 20, 20, 50, 25);
            const bool v = name[0] == 'v';
            u->SetOrientation(v ? udVertical : udHorizontal);
            u->SetMin(0);
            u->SetMax(10);
            u->SetPosition(5);
            Session.Pump();
            const int w = u->Width(), h = u->Height();
            Click(u, v ? TPoint{w / 2, h / 4} : TPoint{w * 3 / 4, h / 2});
            EXPECT_EQ(u->Position(), 6) << "the up button of a " << w << "x" << h << " pair";
            Click(u, v ? TPoint{w / 2, h * 3 / 4} : TPoint{w / 4, h / 2});
            EXPECT_EQ(u->Position(), 5) << "the down button of a " << w << "x" << h << " pair";
            u->Free();
        }
        {
            auto* b = Skinned<TlxSkinComboBox>(Form, "combobox", 20, 20, 160, 21);
            b->Items()->Add("MP4");
            b->Items()->Add("AVI");
            Session.Pump();
            const TPoint at = At(b, b->Width() - 8, b->Height() / 2);
            Session.MouseMove(at);
            Session.MouseDown(at);
            Session.Pump();
            Session.MouseUp(at);
            Session.Pump();
            EXPECT_TRUE(b->DroppedDown()) << "the drop-down box's button";
            Session.KeyDown(VK_ESCAPE);
            Session.KeyUp(VK_ESCAPE);
            Session.Pump();
            b->Free();
        }
        {
            auto* e = Skinned<TlxSkinEdit>(Form, "buttonedit", 20, 20, 160, 22);
            e->SetButtonMode(true);
            int clicks = 0;
            e->OnButtonClick = [&](TObject*) { ++clicks; };
            Session.Pump();
            Click(e, {e->Width() - 8, e->Height() / 2});
            EXPECT_EQ(clicks, 1) << "the button edit's button";
            e->Free();
        }
        for (const char* name : {"hscrollbar", "vscrollbar"}) {
            SCOPED_TRACE(name);
            const bool v = name[0] == 'v';
            auto* s = Skinned<TlxSkinScrollBar>(Form, name, 20, 20, v ? 17 : 200, v ? 200 : 17);
            s->SetKind(v ? sbVertical : sbHorizontal);
            s->SetMax(100);
            s->SetPosition(50);
            Session.Pump();
            const int w = s->Width(), h = s->Height();
            Click(s, v ? TPoint{w / 2, h - 5} : TPoint{w - 5, h / 2});
            EXPECT_GT(s->Position(), 50) << "the arrow that moves forward";
            const int after = s->Position();
            Click(s, {4, 4});
            EXPECT_LT(s->Position(), after) << "the arrow that moves back";
            s->Free();
        }
        {
            auto* pc = Skinned<TlxSkinPageControl>(Form, "tab", 20, 20, 160, 100);
            for (int i = 0; i < 8; ++i) {
                auto* sheet = new TlxSkinTabSheet(Form);
                sheet->SetPageControl(pc);
                sheet->SetCaption("页面 " + std::to_string(i));
            }
            Session.Pump();
            TlxSkinUpDown* u = pc->SkinUpDown();
            ASSERT_NE(u, nullptr) << "eight tabs fit a 160 pixel page control";
            const TPoint forward{u->Left() + u->Width() * 3 / 4, u->Top() + u->Height() / 2};
            Click(pc, forward);
            EXPECT_EQ(pc->FirstVisibleTab(), 1) << "the tab scroller's forward button";
            Click(pc, forward);
            Click(pc, {u->Left() + u->Width() / 4, u->Top() + u->Height() / 2});
            EXPECT_EQ(pc->FirstVisibleTab(), 1) << "the tab scroller's back button";
            pc->Free();
        }
    });
}
