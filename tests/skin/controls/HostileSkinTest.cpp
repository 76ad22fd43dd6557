// Every control of this folder painted from skins whose geometry is broken in
// the ways a hand-edited or hostile skin breaks it. Under the sanitizers this
// shows that no tiling divides by zero and nothing is read outside a picture.
#include "SkinControlProbes.h"

#include "skin/controls/TlxSkinBevel.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/controls/TlxSkinGroupBox.h"
#include "skin/controls/TlxSkinLabel.h"
#include "skin/controls/TlxSkinPaintPanel.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinScrollBox.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinSplitter.h"
#include "skin/controls/TlxSkinStatusBar.h"
#include "skin/controls/TlxSkinStatusPanel.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/controls/TlxSkinTextLabel.h"
#include "skin/controls/TlxSkinToolBar.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/support/skin/ComboBoxSkin.h"
#include "tests/support/skin/ListBoxSkin.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <iterator>

namespace {

// One way of breaking a description: a name for the failure message, and a function that writes
// the broken fields into a description of any control kind.
struct TDamage {
    const char* Name;
    std::function<void(TlxDataSkinCustomControl&)> Apply;
};

// Each entry becomes one test instance through its index, so the order of entries is the order of
// the instances and adding one adds a test.
const TDamage Damages[] = {
    {"zero-size client tile",
     [](TlxDataSkinCustomControl& d) {
         // Client rectangle 0 wide (left and right both 4) but 12 high, so a tiling step taken
         // from the client width is 0.
         d.ClRect = {4, 4, 4, 16};
     }},
    {"zero-size corners",
     [](TlxDataSkinCustomControl& d) {
         // Left top corner at the origin and client from (0, 0), so the corner parts have no size.
         d.LTPoint = {0, 0};
         d.ClRect = {0, 0, 20, 20};
     }},
    {"skin rect outside the picture",
     [](TlxDataSkinCustomControl& d) {
         // Source rectangle from (40, 10) to (90, 70); whatever part of it lies beyond the
         // standard picture must be clipped, not read.
         d.SkinRect = {40, 10, 90, 70};
     }},
    {"skin rect far past the picture",
     [](TlxDataSkinCustomControl& d) {
         // Source rectangle starting at (900, 900) and ending near 99999, well away from any pixel
         // the picture holds.
         d.SkinRect = {900, 900, 99999, 99999};
     }},
    {"huge fixed skin rect",
     [](TlxDataSkinCustomControl& d) {
         // Source rectangle 99999 square with all four corner points at the origin.
         d.SkinRect = {0, 0, 99999, 99999};
         d.LTPoint = d.RTPoint = d.LBPoint = d.RBPoint = {0, 0};
     }},
    {"client larger than the skin rect",
     [](TlxDataSkinCustomControl& d) {
         // Client rectangle of 60 by 60, reaching past the skin rectangle the nine-part setup
         // gives.
         d.ClRect = {0, 0, 60, 60};
     }},
    {"crossing points",
     [](TlxDataSkinCustomControl& d) {
         // Right points lie left of the left ones and bottom above top; the client rectangle runs
         // from 16 back to 4, giving a width and height of -12.
         d.LTPoint = {16, 16};
         d.RTPoint = {4, 12};
         d.LBPoint = {12, 4};
         d.RBPoint = {3, 3};
         d.ClRect = {16, 16, 4, 4};
     }},
    {"points beyond the skin rect",
     [](TlxDataSkinCustomControl& d) {
         // Right and bottom corner points moved out to 90, beyond the skin rectangle's edges.
         d.RTPoint = {90, 4};
         d.LBPoint = {4, 90};
         d.RBPoint = {90, 90};
     }},
    {"stretched zero-size client",
     [](TlxDataSkinCustomControl& d) {
         // Client rectangle 12 wide but 0 high (top and bottom both 4), drawn stretched
         // horizontally rather than tiled.
         d.ClRect = {4, 4, 16, 4};
         d.StretchEffect = true;
         d.StretchType = lxstHorz;
     }},
    {"horizontal strip with crossing ends",
     [](TlxDataSkinCustomControl& d) {
         // Left end at 18 and right end at 2 on a single row, so the middle part's width is
         // negative; the bottom points sit at the origin.
         d.LTPoint = {18, 0};
         d.RTPoint = {2, 0};
         d.LBPoint = d.RBPoint = {0, 0};
     }},
    {"vertical strip with crossing ends",
     [](TlxDataSkinCustomControl& d) {
         // The vertical counterpart: the top end at 18 and the bottom end at 2 in one column.
         d.LTPoint = {0, 18};
         d.LBPoint = {0, 2};
         d.RTPoint = d.RBPoint = {0, 0};
     }},
    {"no picture",
     [](TlxDataSkinCustomControl& d) {
         // No picture at all, with a source rectangle that would otherwise cover 99999 square.
         d.PictureIndex = -1;
         d.SkinRect = {0, 0, 99999, 99999};
     }},
    {"picture index past the list",
     [](TlxDataSkinCustomControl& d) {
         // Picture 7 and mask 9, while the test skin only ever holds pictures 0 and 1.
         d.PictureIndex = 7;
         d.MaskPictureIndex = 9;
     }},
    {"mask smaller than the skin rect", [](TlxDataSkinCustomControl& d) { d.MaskPictureIndex = 1; }},
};

// One test per damage, so that each stays short under the sanitizers.
class HostileSkinTest : public TSkinControlTest, public ::testing::WithParamInterface<size_t> {
protected:
    // Each control of this folder, on the form, following SD.
    std::vector<TControl*> MakeControls() {
        // Builds one control of each kind, several in more than one configuration, all on the form
        // at 10 by 10; the test later resizes them all together.
        std::vector<TControl*> out;
        // Windowed probe control, reading the "probe" description.
        auto windowed = Make<TProbeSkinControl>(0, 0, 10, 10);
        windowed->SetSkinDataName("probe");
        out.push_back(windowed);
        auto framed = Make<TProbeSkinControl>(0, 0, 10, 10);
        framed->SetSkinDataName("probe");
        // The same probe forced to paint its background.
        framed->SetForceBackground(true);
        out.push_back(framed);
        // Windowless probe, painted by its parent rather than through a window of its own.
        auto windowless = Make<TProbeGraphicSkinControl>(0, 0, 10, 10);
        windowless->SetSkinDataName("probe");
        out.push_back(windowless);
        // Five panel variants. Variant 0 has no caption, 1 adds one, 2 adds checked and roll-up
        // modes with a 5 by 3 glyph placed left, 3 is transparent, and 4 has no border.
        for (int variant = 0; variant < 5; ++variant) {
            auto* p = Make<TlxSkinPanel>(0, 0, 10, 10);
            p->SetCaption("Caption");
            p->SetCaptionMode(variant != 0);
            p->SetCheckedMode(variant >= 2);
            p->SetRollUpMode(variant >= 2);
            p->SetBorderStyle(variant == 4 ? bvNone : bvFrame);
            p->SetTransparentMode(variant == 3);
            p->SetImagePosition(variant == 2 ? lxipLeft : lxipDefault);
            TBitmap glyph(5, 3);
            if (variant == 2) p->SetGlyph(glyph);
            out.push_back(p);
        }
        out.push_back(Make<TlxSkinPaintPanel>(0, 0, 10, 10));
        auto* group = Make<TlxSkinGroupBox>(0, 0, 10, 10);
        group->SetCaption("Group");
        out.push_back(group);
        // Variant 0 is horizontal with range 0 to 100, variant 1 is vertical with 20 as the third
        // argument, and variant 2 reaches INT32_MAX and can take the focus.
        for (int variant = 0; variant < 3; ++variant) {
            auto* bar = Make<TlxSkinScrollBar>(0, 0, 10, 10);
            bar->SetRange(0, variant == 2 ? INT32_MAX : 100, variant == 1 ? 20 : 0, 50);
            bar->SetCanFocused(variant == 2);
            if (variant == 1) bar->SetKind(sbVertical);
            out.push_back(bar);
        }
        // Two auto-sized labels with reflection and an ellipsis; only the one following the skin
        // size also draws a shadow.
        for (bool useSkinSize : {true, false}) {
            auto* label = Make<TlxSkinLabel>(0, 0, 10, 10);
            label->SetCaption("Label");
            label->SetUseSkinSize(useSkinSize);
            label->SetAutoSize(true);
            label->SetShadowEffect(useSkinSize);
            label->SetReflectionEffect(true);
            label->SetEllipsType(lxetEllips);
            out.push_back(label);
        }
        auto* status = Make<TlxSkinStatusPanel>(0, 0, 10, 10);
        status->SetCaption("Status");
        // A 7-pixel-wide glyph split into 2 frames, which does not divide evenly.
        TBitmap glyph(7, 3);
        status->SetGlyph(glyph);
        status->SetNumGlyphs(2);
        out.push_back(status);
        auto* stdLabel = Make<TlxSkinStdLabel>(0, 0, 10, 10);
        stdLabel->SetCaption("Standard");
        stdLabel->SetEllipsType(lxetPathEllips);
        stdLabel->SetEnabled(false);
        out.push_back(stdLabel);
        // Each pair is a push button and a speed button. The speed button is flat only when it
        // ignores the skin size, and the ampersand marks an accelerator.
        for (bool useSkinSize : {true, false}) {
            auto* button = Make<TlxSkinButton>(0, 0, 10, 10);
            button->SetCaption("&Button");
            button->SetUseSkinSize(useSkinSize);
            out.push_back(button);
            auto* speed = Make<TlxSkinSpeedButton>(0, 0, 10, 10);
            speed->SetCaption("&Tool");
            speed->SetUseSkinSize(useSkinSize);
            speed->SetFlat(!useSkinSize);
            out.push_back(speed);
        }
        auto* toolBar = Make<TlxSkinToolBar>(0, 0, 10, 10);
        // The second button at x = 400 lies far past the bar's width, so the bar has something to
        // scroll to.
        Make<TlxSkinSpeedButton>(0, 0, 25, 25, toolBar);
        Make<TlxSkinSpeedButton>(400, 0, 25, 25, toolBar);
        toolBar->SetCanScroll(true);
        out.push_back(toolBar);
        auto* statusBar = Make<TlxSkinStatusBar>(0, 0, 10, 10);
        statusBar->SetSizeGrip(true);
        out.push_back(statusBar);
        auto* box = Make<TlxSkinScrollBox>(0, 0, 10, 10);
        // A 400 by 400 child in a 10 by 10 box, with both scroll bars attached, so both bars have
        // a range.
        Make<TCustomControl>(0, 0, 400, 400, box);
        box->SetVScrollBar(Make<TlxSkinScrollBar>(0, 0, 19, 100));
        box->SetHScrollBar(Make<TlxSkinScrollBar>(0, 0, 100, 19));
        out.push_back(box);
        // The splitter gets a parent of its own to align left within.
        auto* holder = Make<TCustomControl>(0, 0, 300, 200);
        auto* splitter = Make<TlxSkinSplitter>(0, 0, 10, 10, holder);
        splitter->SetAlign(alLeft);
        out.push_back(splitter);
        auto* bevel = Make<TlxSkinBevel>(0, 0, 10, 10);
        bevel->SetDividerMode(true);
        out.push_back(bevel);
        auto* textLabel = Make<TlxSkinTextLabel>(0, 0, 10, 10);
        textLabel->Lines()->Add("Text");
        textLabel->SetLayout(tlCenter);
        out.push_back(textLabel);
        // Both edits run in button mode. The one using the skin font reads "edit" and the other
        // reads "buttonedit".
        for (bool useSkinFont : {true, false}) {
            auto* edit = Make<TlxSkinEdit>(0, 0, 10, 10);
            edit->SetText("Edit");
            edit->SetButtonMode(true);
            edit->SetSkinDataName(useSkinFont ? "edit" : "buttonedit");
            edit->SetUseSkinFont(useSkinFont);
            out.push_back(edit);
        }
        // Thirty rows of 0 to 29 W's. Tab widths of 99999999999 (too large for an int) and -5.
        // Caption buttons and the skin row height are used only in variant 0.
        for (int variant = 0; variant < 2; ++variant) {
            auto* list = Make<TlxSkinListBox>(0, 0, 10, 10);
            for (int i = 0; i < 30; ++i)
                list->Items()->Add(std::string(i, 'W'));
            list->SetItemIndex(3);
            list->SetCaption("List");
            list->SetCaptionMode(true);
            list->SetShowCaptionButtons(variant == 0);
            list->SetHorizontalExtent(true);
            list->SetUseSkinItemHeight(variant == 0);
            list->TabWidths()->Add(variant == 0 ? "99999999999" : "-5");
            out.push_back(list);
        }
        // Variant 0 is a fixed list using the skin size, 1 is an editable field, 2 ignores the
        // skin size, and 3 uses the tool-button style.
        for (int variant = 0; variant < 4; ++variant) {
            auto* combo = Make<TlxSkinComboBox>(0, 0, 10, 10);
            for (int i = 0; i < 12; ++i)
                combo->Items()->Add(std::string(i, 'W'));
            combo->SetItemIndex(2);
            combo->SetStyle(variant == 1 ? lxcbEditStyle : lxcbFixedStyle);
            combo->SetUseSkinSize(variant != 2);
            combo->SetToolButtonStyle(variant == 3);
            out.push_back(combo);
        }
        // Hands SD to each control through whichever of these classes it is. The controls exist
        // before the skin is built, so they take on what skin.LoadInto places in SD later.
        for (TControl* c : out) {
            if (auto* e = dynamic_cast<TlxSkinCustomEdit*>(c)) e->SetSkinData(SD);
            if (auto* l = dynamic_cast<TlxSkinStdLabel*>(c)) l->SetSkinData(SD);
            if (auto* l = dynamic_cast<TlxSkinTextLabel*>(c)) l->SetSkinData(SD);
            if (auto* s = dynamic_cast<TlxSkinSplitter*>(c)) s->SetSkinData(SD);
            if (auto* b = dynamic_cast<TlxSkinBevel*>(c)) b->SetSkinData(SD);
            if (auto* w = dynamic_cast<TlxSkinControl*>(c)) w->SetSkinData(SD);
            if (auto* g = dynamic_cast<TlxGraphicSkinControl*>(c)) g->SetSkinData(SD);
        }
        return out;
    }
};

} // namespace

// For the one damage this instance gets, builds a test skin that breaks every description the
// controls read, then paints them at several sizes and in hot, pressed and open states.
TEST_P(HostileSkinTest, EveryControlPaintsTheDamagedSkinAtEverySize) {
    std::vector<TControl*> controls = MakeControls();
    {
        const TDamage& damage = Damages[GetParam()];
        SCOPED_TRACE(damage.Name);
        TTestSkin skin;
        // The standard picture is the first added, so picture is its index, and the 3 by 3 mask
        // added next is picture 1.
        int picture = skin.AddPicture(TTestSkin::StandardPicture());
        TBitmap smallMask(3, 3);
        smallMask.Fill(0xFF000000);
        skin.AddPicture(smallMask);
        // These five names share one panel description layout. Here the damage is applied last, so
        // it can override the mask and any other field set before it.
        for (const char* name : {"probe", "panel", "groupbox", "toolpanel", "statusbar"}) {
            auto& d = skin.Add<TlxDataSkinPanelControl>(name);
            TTestSkin::SetNinePart(d, picture);
            // Every panel description starts with the 3 by 3 mask, which is smaller than its
            // source rectangle.
            d.MaskPictureIndex = 1;
            d.CaptionRect = {0, 0, 20, 4};
            d.CheckImageRect = {40, 0, 99999, 5};
            d.MarkFrameRect = {47, 23, 60, 60};
            d.FrameRect = {0, 0, 30, 10};
            d.FrameTextRect = {0, 0, 40, 10};
            d.FrameLeftOffset = d.FrameRightOffset = 50;
            // Only "groupbox", the one name starting with 'g', gets a background picture, picture
            // 0; the others get none.
            d.BGPictureIndex = name[0] == 'g' ? 0 : -1;
            d.GripperRect = {40, 10, 99999, 99999};
            damage.Apply(d);
        }
        for (const char* name : {"label", "statuspanel"}) {
            auto& d = skin.Add<TlxDataSkinLabelControl>(name);
            TTestSkin::SetNinePart(d, picture);
            damage.Apply(d);
            // For labels the damage comes first, so the font height of 200000 holds under every
            // damage.
            d.FontHeight = 200000;
        }
        for (const char* name : {"button", "toolbutton", "resizebutton"}) {
            auto& d = skin.Add<TlxDataSkinButtonControl>(name);
            TTestSkin::SetNinePart(d, picture);
            damage.Apply(d);
            // These button fields are set after the damage and so hold in every instance: active
            // and down rectangles out of the picture or crossed, 100000 animation frames, and glow
            // layers taken from swapped pictures and offset by 99999.
            d.ActiveSkinRect = {900, 900, 99999, 99999};
            d.DownSkinRect = {40, 20, 10, 5};
            d.AnimateSkinRect = {0, 0, 99999, 3};
            d.FrameCount = 100000;
            d.AnimateInterval = 7;
            d.Morphing = true;
            d.GlowLayerPictureIndex = 1;
            d.GlowLayerMaskPictureIndex = 0;
            d.GlowLayerOffsetLeft = d.GlowLayerOffsetTop = 99999;
        }
        auto& scrollBox = skin.Add<TlxDataSkinScrollBoxControl>("scrollbox");
        TTestSkin::SetNinePart(scrollBox, picture);
        damage.Apply(scrollBox);
        // Background picture 9, past the two pictures the skin has.
        scrollBox.BGPictureIndex = 9;
        auto& split = skin.Add<TlxDataSkinSplitterControl>("vsplitter");
        TTestSkin::SetNinePart(split, picture);
        damage.Apply(split);
        split.GripperRect = {40, 20, 99999, 99999};
        split.GripperTransparent = true;
        // The bevel description is left as created, with no nine-part setup and no damage.
        skin.Add<TlxDataSkinBevel>("bevel");
        for (const char* name : {"edit", "buttonedit"}) {
            auto& d = skin.Add<TlxDataSkinEditControl>(name);
            TTestSkin::SetNinePart(d, picture);
            damage.Apply(d);
            d.ActiveSkinRect = {10, 10, 99999, 20};
            d.ButtonRect = {0, 2, 99999, 8};
            d.ActiveButtonRect = d.DownButtonRect = {40, 20, 900, 900};
            d.FontHeight = 500;
        }
        // After the damage, the list rows get height 0, a left offset of 5000 against a right
        // offset of -7, and button rectangles 99999 long. Its vertical bar is named after a
        // horizontal bar description, and its combined bar after the list itself.
        auto& list = AddListBoxSkin(skin);
        damage.Apply(list);
        list.SItemRect = {0, 0, 99999, 0};
        list.ActiveItemRect = {40, 20, 900, 900};
        list.ItemLeftOffset = 5000;
        list.ItemRightOffset = -7;
        list.ItemTextRect = {0, 0, 1, 1};
        list.CaptionRect = {0, 0, 99999, 3};
        list.UpButtonRect = {10, 0, 30, 99999};
        list.ActiveUpButtonRect = {40, 0, 99999, 5};
        list.DisabledButtonsRect = {0, 0, 99999, 99999};
        list.ButtonsArea = {0, 0, 500, 500};
        list.VScrollBarName = "hscrollbar";
        list.BothScrollBarName = "listbox";
        // The combo's rows are 3 high and 99999 wide, its item offset is 4000, its button covers
        // 99999 square, and its list reads the broken "listbox" description.
        auto& combo = AddComboBoxSkin(skin);
        damage.Apply(combo);
        combo.SItemRect = {0, 0, 99999, 3};
        combo.FocusItemRect = {40, 20, 900, 900};
        combo.ItemLeftOffset = 4000;
        combo.ItemTextRect = {0, 0, 1, 99999};
        combo.ButtonRect = {0, 0, 99999, 99999};
        combo.ActiveSkinRect = {10, 10, 99999, 12};
        combo.ListBoxName = "listbox";
        auto& resize = skin.Add<TlxDataSkinButtonControl>("combobutton");
        TTestSkin::SetNinePart(resize, picture);
        damage.Apply(resize);
        resize.MenuMarkerRect = {40, 0, 99999, 99999};
        auto& editButton = skin.Add<TlxDataSkinButtonControl>("editbutton");
        TTestSkin::SetNinePart(editButton, picture);
        damage.Apply(editButton);
        // The standard label has a negative font height and an oversized rectangle; it gets no
        // nine-part setup and no damage.
        auto& std = skin.Add<TlxDataSkinStdLabelControl>("stdlabel");
        std.FontHeight = -3;
        std.SkinRect = {0, 0, 99999, 99999};
        // The bar gets a zero-width down button, a zero-height thumb, thumb offsets of 1000 and a
        // minimum thumb size of INT32_MAX.
        auto& bar = skin.Add<TlxDataSkinScrollBarControl>("hscrollbar");
        TTestSkin::SetNinePart(bar, picture);
        damage.Apply(bar);
        bar.TrackArea = {0, 0, 99999, 5};
        bar.UpButtonRect = {40, 10, 99999, 30};
        bar.ActiveUpButtonRect = {900, 900, 950, 950};
        bar.DownButtonRect = {0, 0, 0, 17};
        bar.ThumbRect = {44, 0, 48, 0};
        bar.ActiveThumbRect = {30, 20, 60, 90};
        bar.ThumbOffset1 = bar.ThumbOffset2 = 1000;
        bar.ThumbMinSize = 2147483647;
        bar.ThumbMinPageSize = 3;
        bar.GlyphRect = {47, 23, 200, 200};
        // Until this call SD holds none of these descriptions; from here each control paints from
        // the broken skin.
        skin.LoadInto(SD);
        // At each size, from 0 by 0 up to 300 by 200, every control is resized and repainted, and
        // then one pump lets all of them paint together.
        for (TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{7, 5}, TSize{60, 40}, TSize{300, 200}}) {
            for (TControl* c : controls) {
                c->SetBounds(0, 0, size.cx, size.cy);
                c->Repaint();
            }
            Session.Pump();
        }
        // Hot, fading, animated and pressed buttons paint too.
        for (TControl* c : controls)
            if (dynamic_cast<TlxSkinButton*>(c) || dynamic_cast<TlxSkinSpeedButton*>(c)) {
                // Enters the button, lets 20 pass so a fade or animation can advance, presses,
                // then leaves and releases outside so no click ends the press.
                c->SetBounds(0, 0, 80, 30);
                Session.MouseMove(c->ClientToScreen({5, 5}));
                Session.Advance(20);
                Session.MouseDown(c->ClientToScreen({5, 5}));
                Session.Pump();
                Session.MouseMove({390, 290});
                Session.MouseUp({390, 290});
                Session.Pump();
            }
        // The tool bar's scroll buttons hot and pressed.
        for (TControl* c : controls)
            if (auto* bar = dynamic_cast<TlxSkinToolBar*>(c)) {
                bar->SetBounds(0, 0, 120, 30);
                // A point 5 pixels beyond the right end of the bar's client area.
                const TPoint right = bar->ClientToScreen({bar->ClientWidth() + 5, 5});
                Session.MouseMove(right);
                Session.Click(right);
                Session.Pump();
            }
        // Open lists paint too.
        for (TControl* c : controls)
            if (auto* combo = dynamic_cast<TlxSkinComboBox*>(c)) {
                combo->SetBounds(0, 0, 120, 24);
                // Opens the list, pumps so it paints with the broken list and combo descriptions,
                // then closes it without accepting a row.
                combo->DropDown();
                Session.Pump();
                combo->CloseUp(false);
            }
        // Hot and pressed parts of the bars paint too.
        for (TControl* c : controls)
            if (auto* bar = dynamic_cast<TlxSkinScrollBar*>(c)) {
                bar->SetBounds(0, 0, 120, 40);
                // Presses near the left end of the bar and drags to x = 60 before releasing, so
                // both a pressed part and a dragged track paint.
                Session.MouseMove(bar->ClientToScreen({5, 5}));
                Session.MouseDown(bar->ClientToScreen({5, 5}));
                Session.Pump();
                Session.MouseMove(bar->ClientToScreen({60, 5}));
                Session.MouseUp(bar->ClientToScreen({60, 5}));
                Session.Pump();
            }
    }
}

// One instance for each entry of Damages, indices 0 to size minus 1.
INSTANTIATE_TEST_SUITE_P(EveryDamage, HostileSkinTest, ::testing::Range<size_t>(0, std::size(Damages)));
