// The marks the generated skins draw besides text, as the controls draw
// them: the boxes of check boxes and radio buttons, and the focus marks.

#include "GeneratedSkinTest.h"

#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/controls/TlxSkinGroupBox.h"
#include "skin/controls/TlxSkinPageControl.h"
#include "skin/controls/TlxSkinTabSheet.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/MarkOutlineContrast.h"
#include "skin/engine/SkinTextSurfaces.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

uint32_t Pixel(const TBitmap& B, int X, int Y) {
    return B.ScanLine(Y)[X] & 0xFFFFFF;
}

// A dotted mark as drawn: the pixels in which Marked differs from Unmarked,
// each against the pixel it covers; the median. 1 where nothing differs.
double MarkContrast(const TBitmap& Marked, const TBitmap& Unmarked) {
    std::vector<double> dots;
    for (int y = 0; y < Marked.Height(); ++y)
        for (int x = 0; x < Marked.Width(); ++x)
            if (Pixel(Marked, x, y) != Pixel(Unmarked, x, y))
                dots.push_back(RgbContrast(Pixel(Marked, x, y), Pixel(Unmarked, x, y)));
    if (dots.empty()) return 1;
    std::nth_element(dots.begin(), dots.begin() + long(dots.size() / 2), dots.end());
    return dots[dots.size() / 2];
}

class GeneratedSkinMarksTest : public TGeneratedSkinTest {
protected:
    // The description Name of the skin shown.
    template <class T> T& Description(const char* Name) {
        const int i = SD->GetControlIndex(Name);
        EXPECT_GE(i, 0) << Name;
        return dynamic_cast<T&>(*SD->CtrlList[size_t(i)]);
    }
};

} // namespace

// A check box's or radio button's box stands out at 3:1 from the surface it
// lies on, at rest, hot and disabled, checked or not, all round its outline
// (a ring's anti-aliased diagonals too), on a group box as the settings page
// places them and on a tab sheet: its border as drawn, not the colours the
// skin names, since a picture's corner pixel is the colour the control
// leaves out.
TEST_F(GeneratedSkinMarksTest, CheckBoxesShowTheirBoxOnTheirSurface) {
    ForEachSkin([&] {
        auto* group = Skinned<TlxSkinGroupBox>(Form, "groupbox", 0, 150, 400, 150);
        auto* pages = Skinned<TlxSkinPageControl>(Form, "tab", 0, 0, 400, 150);
        auto* sheet = new TlxSkinTabSheet(Form);
        sheet->SetPageControl(pages);
        sheet->SetCaption("常规");
        Session.Pump();
        for (TWinControl* parent : {static_cast<TWinControl*>(group), static_cast<TWinControl*>(sheet)})
            for (const char* name : {"checkbox", "radiobox"}) {
                auto* c = Skinned<TlxSkinCheckRadioBox>(parent, name, 40, 40, 150, 25);
                c->SetRadio(name[0] == 'r');
                c->SetCaption("");
                for (const char* state : {"at rest", "hot", "disabled"})
                    for (bool checked : {false, true}) {
                        c->SetEnabled(state[0] != 'd');
                        c->SetChecked(checked);
                        c->SetVisible(true);
                        Session.MouseMove({395, 295});
                        if (state[0] == 'h') Session.MouseMove(At(c, 10, 12));
                        const TBitmap drawn = Shot(c);
                        c->SetVisible(false);
                        const TBitmap bare = Shot(c);
                        EXPECT_GE(OutlineContrast(drawn, bare), 3.0)
                            << name << " on " << (parent == group ? "a group box" : "a tab sheet") << ", "
                            << state << (checked ? ", checked" : ", unchecked");
                    }
                c->Free();
            }
        pages->Free();
        group->Free();
    });
}

// Where a control has the focus its mark reads on what it is drawn on, 3:1
// on its dots as drawn: the selected tab of a page control, the focused row
// of a list box, a push button and a check box. Each mark is told from the
// same control drawn without it.
TEST_F(GeneratedSkinMarksTest, FocusMarksReadAsDrawn) {
    struct TKind {
        const char* Name;
        std::function<TWinControl*()> Build;
        // Hides the mark, the control still focused.
        std::function<void(TWinControl*)> Hide;
    };
    // Turns the description's focus mark off; the next skin loads it anew.
    auto hideFocus = [&](const char* name) {
        return [this, name](TWinControl* c) {
            TlxSkinDescription& d = Description<TlxSkinDescription>(name);
            if (auto* b = dynamic_cast<TlxDataSkinButtonControl*>(&d)) b->ShowFocus = false;
            if (auto* t = dynamic_cast<TlxDataSkinTabControl*>(&d)) t->ShowFocus = false;
            if (auto* l = dynamic_cast<TlxDataSkinListBox*>(&d)) l->ShowFocus = false;
            if (auto* s = dynamic_cast<TlxSkinCustomControl*>(c)) s->ChangeSkinData();
            if (auto* s = dynamic_cast<TlxSkinPageControl*>(c)) s->ChangeSkinData();
            if (auto* s = dynamic_cast<TlxSkinCustomListBox*>(c)) s->ListBox()->Invalidate();
            c->Invalidate();
        };
    };
    const std::vector<TKind> kinds = {
        {"page control",
         [&] {
             auto* pc = Skinned<TlxSkinPageControl>(Form, "tab", 10, 10, 300, 120);
             for (const char* text : {"常规", "视频"}) {
                 auto* sheet = new TlxSkinTabSheet(Form);
                 sheet->SetPageControl(pc);
                 sheet->SetCaption(text);
             }
             return pc;
         },
         hideFocus("tab")},
        {"list box",
         [&] {
             auto* l = Skinned<TlxSkinListBox>(Form, "listbox", 10, 10, 200, 120);
             for (const char* text : {"MP4", "AVI", "MKV"})
                 l->Items()->Add(text);
             l->SetItemIndex(1);
             return l;
         },
         hideFocus("listbox")},
        {"button",
         [&] {
             auto* b = Skinned<TlxSkinButton>(Form, "button", 10, 10, 120, 30);
             b->SetCaption("转换");
             return b;
         },
         hideFocus("button")},
        {"check box, on a group box as the settings page places it",
         [&] {
             auto* group = Skinned<TlxSkinGroupBox>(Form, "groupbox", 0, 0, 400, 150);
             auto* c = Skinned<TlxSkinCheckRadioBox>(group, "checkbox", 20, 40, 200, 25);
             c->SetCaption("实时预览");
             return c;
         },
         [](TWinControl* c) {
             static_cast<TlxSkinCheckRadioBox*>(c)->SetCanFocused(false);
             c->Invalidate();
         }},
    };
    ForEachSkin([&] {
        for (const TKind& kind : kinds) {
            TWinControl* c = kind.Build();
            // A skinned list box's rows are drawn by the list inside it.
            auto* list = dynamic_cast<TlxSkinCustomListBox*>(c);
            (list ? list->ListBox() : c)->SetFocus();
            const TBitmap marked = Shot(c);
            kind.Hide(c);
            const TBitmap unmarked = Shot(c);
            EXPECT_GE(MarkContrast(marked, unmarked), 3.0) << kind.Name;
            (c->Parent() == Form ? c : c->Parent())->Free();
        }
    });
}
