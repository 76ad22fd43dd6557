/*
 * Checks that a loaded skin holds every description the program looks up by name, of the kind it
 * expects, and that what those descriptions draw can be drawn. That covers pictures that exist,
 * corner points and rectangles that fit, masks and state images that match in size, names that
 * refer to descriptions of the right class, and text and check marks that stand out from what they
 * lie on. The Names table gives each required name its list, kind word, whether it is drawn and a
 * class test. CheckSkinCompleteness walks that table, then runs the Completeness passes in a fixed
 * order, each appending to the one Problems list it returns.
 */
#include "skin/engine/SkinRequiredNames.h"

#include "skin/engine/MarkOutlineContrast.h"
#include "skin/engine/SkinKinds.h"
#include "skin/engine/SkinSizing.h"
#include "skin/engine/SkinTextSurfaces.h"
#include "skin/engine/SkinValues.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// True when the description's dynamic type is T or derives from it; each table row uses it as its
// class test.
template <typename T> bool IsA(const TlxSkinDescription& d) {
    return dynamic_cast<const T*>(&d) != nullptr;
}

// Short names keep each table row on one line.
constexpr TlxSkinListKind C = TlxSkinListKind::Control;
constexpr TlxSkinListKind O = TlxSkinListKind::Object;

// Grouped by the control family that looks the names up.
const TlxRequiredSkinName Names[] = {
    // push buttons, tool buttons and the buttons drawn inside other controls
    {"button", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"resizebutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"resizetoolbutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"toolbutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"bigtoolbutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"htracktoolbutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"vtracktoolbutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"menuitembutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"officequickbutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"combobutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"editbutton", C, "button", true, IsA<TlxDataSkinButtonControl>},
    {"toolmenubutton", C, "menubutton", true, IsA<TlxDataSkinMenuButtonControl>},
    {"toolmenutrackbutton", C, "menubutton", true, IsA<TlxDataSkinMenuButtonControl>},
    {"bigtoolmenubutton", C, "menubutton", true, IsA<TlxDataSkinMenuButtonControl>},
    {"bigtoolmenutrackbutton", C, "menubutton", true, IsA<TlxDataSkinMenuButtonControl>},
    // check boxes and radio buttons
    {"checkbox", C, "checkradio", true, IsA<TlxDataSkinCheckRadioControl>},
    {"radiobox", C, "checkradio", true, IsA<TlxDataSkinCheckRadioControl>},
    // labels and headers
    {"label", C, "label", true, IsA<TlxDataSkinLabelControl>},
    {"menuheader", C, "label", true, IsA<TlxDataSkinLabelControl>},
    {"statuspanel", C, "label", true, IsA<TlxDataSkinLabelControl>},
    {"stdlabel", C, "stdlabel", false, IsA<TlxDataSkinStdLabelControl>},
    // panels, group boxes and bars
    {"panel", C, "panel", true, IsA<TlxDataSkinPanelControl>},
    {"groupbox", C, "panel", true, IsA<TlxDataSkinPanelControl>},
    {"toolpanel", C, "panel", true, IsA<TlxDataSkinPanelControl>},
    {"resizetoolpanel", C, "panel", true, IsA<TlxDataSkinPanelControl>},
    {"bigtoolpanel", C, "panel", true, IsA<TlxDataSkinPanelControl>},
    {"statusbar", C, "panel", true, IsA<TlxDataSkinPanelControl>},
    {"scrollbox", C, "scrollbox", true, IsA<TlxDataSkinScrollBoxControl>},
    // scroll bars, splitters, bevels, up-down buttons, sliders
    {"hscrollbar", C, "scrollbar", true, IsA<TlxDataSkinScrollBarControl>},
    {"vscrollbar", C, "scrollbar", true, IsA<TlxDataSkinScrollBarControl>},
    {"bothhscrollbar", C, "scrollbar", true, IsA<TlxDataSkinScrollBarControl>},
    {"hsplitter", C, "splitter", true, IsA<TlxDataSkinSplitterControl>},
    {"vsplitter", C, "splitter", true, IsA<TlxDataSkinSplitterControl>},
    {"bevel", C, "bevel", false, IsA<TlxDataSkinBevel>},
    {"hupdown", C, "updown", true, IsA<TlxDataSkinUpDownControl>},
    {"vupdown", C, "updown", true, IsA<TlxDataSkinUpDownControl>},
    {"slider", C, "slider", false, IsA<TlxDataSkinSlider>},
    // edits, lists and views
    {"edit", C, "edit", true, IsA<TlxDataSkinEditControl>},
    {"buttonedit", C, "edit", true, IsA<TlxDataSkinEditControl>},
    {"memo", C, "memo", true, IsA<TlxDataSkinMemoControl>},
    {"listbox", C, "listbox", true, IsA<TlxDataSkinListBox>},
    {"combobox", C, "combobox", true, IsA<TlxDataSkinComboBox>},
    {"treeview", C, "treeview", false, IsA<TlxDataSkinTreeView>},
    {"listview", C, "listview", false, IsA<TlxDataSkinListView>},
    // tabs and the main menu bar
    {"tab", C, "tab", true, IsA<TlxDataSkinTabControl>},
    {"mainmenubar", C, "mainmenubar", true, IsA<TlxDataSkinMainMenuBar>},
    // the frame: caption, frame buttons, popup menu items
    {"caption", O, "caption", true, IsA<TlxDataSkinCaption>},
    {"closebutton", O, "stdbutton", true, IsA<TlxDataSkinStdButton>},
    {"maxbutton", O, "stdbutton", true, IsA<TlxDataSkinStdButton>},
    {"minbutton", O, "stdbutton", true, IsA<TlxDataSkinStdButton>},
    {"sysmenubutton", O, "stdbutton", true, IsA<TlxDataSkinStdButton>},
    {"menuitem", O, "menuitem", true, IsA<TlxDataSkinMenuItem>},
};

// Prefix for a description's problems, e.g. "[button] ".
std::string Place(const std::string& name) {
    return "[" + name + "] ";
}

std::string SizeText(const TBitmap& b) {
    return std::to_string(b.Width()) + "x" + std::to_string(b.Height());
}

// Holds the content by reference, so it must not outlive it; each pass appends lines to Problems.
class Completeness {
public:
    explicit Completeness(const TlxSkinContent& content) : Content(content) {}

    std::vector<std::string> Problems;

    void Add(std::string problem) { Problems.push_back(std::move(problem)); }

    // Controls are found by control index in CtrlList, all other names in ObjectList; a negative
    // index means the name is absent.
    const TlxSkinDescription* Find(TlxSkinListKind list, const std::string& name) const {
        if (list == TlxSkinListKind::Control) {
            const int i = Content.GetControlIndex(name);
            return i < 0 ? nullptr : Content.CtrlList[size_t(i)].get();
        }
        const int i = Content.GetIndex(name);
        return i < 0 ? nullptr : Content.ObjectList[size_t(i)].get();
    }

    // A picture that exists and holds pixels, or a problem about it.
    bool Picture(const std::string& where, int index) {
        // An index that names nothing and an empty bitmap both count as missing; on false the
        // caller stops checking what would be drawn from it.
        const TBitmap* b = Content.ActivePicture(index);
        if (!b || b->Empty()) {
            Add(where + "picture index " + std::to_string(index) + " names no picture with pixels");
            return false;
        }
        return true;
    }

    // Corner points inside an image of Size, in order, with parts between
    // them to tile, and a client rectangle inside the image.
    void Geometry(const std::string& where, const TlxSkinGeometry& g, bool client) {
        // Points are relative to the skin rectangle's corner, so they are compared with its width
        // and height; for a 40x20 image, RTPt (41,5) lies outside.
        const int w = g.SkinRect.Width(), h = g.SkinRect.Height();
        for (const TPoint& p : {g.LTPt, g.RTPt, g.LBPt, g.RBPt})
            if (p.X > w || p.Y > h) {
                Add(where + "the corner point " + PointText(p) + " lies outside the " + std::to_string(w) +
                    "x" + std::to_string(h) + " image");
                // After the first point outside, the order checks would only repeat the fault, so
                // they are skipped.
                return;
            }
        // Which points must be ordered depends on how the image stretches: both ways needs all
        // four in order, one way only the pair along that axis.
        switch (g.ResizeMode()) {
        case TlxResizeMode::Both:
            // Each pair must be strictly increasing: LTPt.X 10 with RTPt.X 10 leaves a zero-width
            // middle to tile.
            if (g.LTPt.X >= g.RTPt.X || g.LBPt.X >= g.RBPt.X || g.LTPt.Y >= g.LBPt.Y || g.RTPt.Y >= g.RBPt.Y)
                Add(where + "the corner points " + PointText(g.LTPt) + " " + PointText(g.RTPt) + " " +
                    PointText(g.LBPt) + " " + PointText(g.RBPt) + " cross or leave no part to tile");
            // The client rectangle is checked only when the caller says the geometry has one.
            if (client && (g.ClRect.IsEmpty() || g.ClRect.Right > w || g.ClRect.Bottom > h))
                Add(where + "the client rectangle is empty or leaves the image");
            break;
        case TlxResizeMode::Horizontal:
            if (g.LTPt.X >= g.RTPt.X) Add(where + "the left and right points leave no part to tile");
            break;
        case TlxResizeMode::Vertical:
            if (g.LTPt.Y >= g.LBPt.Y) Add(where + "the top and bottom points leave no part to tile");
            break;
        // Other modes need no point order here.
        default:
            break;
        }
    }

    void Control(const TlxDataSkinControl& c) {
        const std::string where = Place(c.IDName);
        // An empty skin rectangle makes every later size check meaningless, so the control stops
        // here.
        if (c.SkinRect.IsEmpty()) {
            Add(where + "the skin rectangle is empty");
            return;
        }
        // Without a picture, mask and geometry checks have nothing to measure.
        if (!Picture(where, c.PictureIndex)) return;
        // A mask index of -1 means none; a mask must match the skin rectangle on both sides, so a
        // 30x20 mask on a 32x20 rectangle is reported.
        if (c.MaskPictureIndex != -1) {
            const TBitmap* mask = Content.ActivePicture(c.MaskPictureIndex);
            if (mask && !mask->Empty() &&
                (mask->Width() != c.SkinRect.Width() || mask->Height() != c.SkinRect.Height()))
                Add(where + "the mask picture is " + SizeText(*mask) + ", the skin rectangle " +
                    std::to_string(c.SkinRect.Width()) + "x" + std::to_string(c.SkinRect.Height()));
        }
        // Only custom controls carry corner points, a client rectangle and state images.
        const auto* custom = dynamic_cast<const TlxDataSkinCustomControl*>(&c);
        if (!custom) return;
        Geometry(where, TlxSkinGeometry::Of(*custom), true);
        // The state images are drawn with the normal image's geometry.
        TlxFieldList fields = const_cast<TlxDataSkinCustomControl*>(custom)->Fields();
        for (const TlxField& f : fields) {
            const std::string name = f.Name;
            // Only the four state rectangles are compared; an empty one is skipped, any other must
            // match the skin rectangle's width and height.
            if (f.Type != TlxFieldType::Rect || (name != "ActiveSkinRect" && name != "DownSkinRect" &&
                                                 name != "DisabledSkinRect" && name != "FocusedSkinRect"))
                continue;
            const TRect& r = f.As<TRect>();
            if (!r.IsEmpty() && (r.Width() != c.SkinRect.Width() || r.Height() != c.SkinRect.Height()))
                Add(where + f.Key + " is " + std::to_string(r.Width()) + "x" + std::to_string(r.Height()) +
                    ", the skin rectangle " + std::to_string(c.SkinRect.Width()) + "x" +
                    std::to_string(c.SkinRect.Height()));
        }
    }

    // The rectangles of a description that its control reads in the
    // description's own coordinates (or in an item's), not as places in a
    // picture: each lies inside what it is placed in.
    void Placement(TlxSkinDescription& d) {
        // own is the description's skin rectangle, item the item rectangle of list and combo
        // boxes; names in inItem are measured against item, those in inOwn against own.
        TRect own, item;
        std::vector<const char*> inOwn, inItem;
        // Controls and objects each have a SkinRect; whichever cast succeeds supplies it.
        if (auto* c = dynamic_cast<const TlxDataSkinControl*>(&d)) own = c->SkinRect;
        if (auto* o = dynamic_cast<const TlxDataSkinObject*>(&d)) own = o->SkinRect;
        // The first matching cast in this chain wins, so a kind whose class derives from another
        // listed one takes only the earlier entry's field names.
        if (dynamic_cast<const TlxDataSkinEditControl*>(&d)) {
            inOwn = {"ButtonRect"};
        } else if (auto* b = dynamic_cast<const TlxDataSkinComboBox*>(&d)) {
            inOwn = {"ButtonRect"};
            inItem = {"ItemTextRect"};
            item = b->SItemRect;
        } else if (dynamic_cast<const TlxDataSkinUpDownControl*>(&d)) {
            inOwn = {"UpButtonRect", "DownButtonRect"};
        } else if (dynamic_cast<const TlxDataSkinCheckRadioControl*>(&d)) {
            inOwn = {"CheckImageArea", "TextArea"};
        } else if (dynamic_cast<const TlxDataSkinPanelControl*>(&d)) {
            inOwn = {"CaptionRect"};
        } else if (dynamic_cast<const TlxDataSkinScrollBarControl*>(&d)) {
            inOwn = {"TrackArea", "UpButtonRect", "DownButtonRect"};
        } else if (dynamic_cast<const TlxDataSkinTrackBarControl*>(&d)) {
            inOwn = {"TrackArea"};
        } else if (dynamic_cast<const TlxDataSkinGaugeControl*>(&d)) {
            inOwn = {"ProgressArea"};
        } else if (auto* l = dynamic_cast<const TlxDataSkinListBox*>(&d)) {
            inOwn = {"CaptionRect", "ButtonsArea"};
            inItem = {"ItemTextRect"};
            item = l->SItemRect;
        } else if (dynamic_cast<const TlxDataSkinTabControl*>(&d)) {
            inOwn = {"ClRect"};
        } else if (dynamic_cast<const TlxDataSkinMainMenuBar*>(&d)) {
            inOwn = {"ItemsRect"};
        } else if (dynamic_cast<const TlxDataSkinMenuItem*>(&d)) {
            inOwn = {"TextRct", "ImageRct"};
        } else if (dynamic_cast<const TlxDataSkinMainMenuItem*>(&d) ||
                   dynamic_cast<const TlxDataSkinCaption*>(&d)) {
            inOwn = {"TextRct"};
        }
        // Kinds with no placed rectangles have nothing to check.
        if (inOwn.empty() && inItem.empty()) return;
        // Field names are matched by their characters, not by pointer.
        auto listed = [](const std::vector<const char*>& names, const char* name) {
            return std::any_of(names.begin(), names.end(),
                               [&](const char* n) { return std::string(n) == name; });
        };
        for (const TlxField& f : d.Fields()) {
            if (f.Type != TlxFieldType::Rect) continue;
            const bool inItemRect = listed(inItem, f.Name);
            if (!inItemRect && !listed(inOwn, f.Name)) continue;
            const TRect& r = f.As<TRect>();
            const TRect& within = inItemRect ? item : own;
            // An unset rectangle, or a container with no size, is skipped rather than reported.
            if (r.IsEmpty() || within.IsEmpty()) continue;
            // Coordinates start at the container's top-left, so a rectangle must stay within
            // 0..width and 0..height; ButtonRect (20,2,40,18) in a 36x20 edit reaches 4 pixels
            // past its right edge.
            if (r.Left < 0 || r.Top < 0 || r.Right > within.Width() || r.Bottom > within.Height())
                Add(Place(d.IDName) + f.Key + " " + RectText(r) + " lies outside the " +
                    std::to_string(within.Width()) + "x" + std::to_string(within.Height()) +
                    (inItemRect ? " item" : " description") + " it is placed in");
        }
    }

    // Each text colour against each surface the looks draw it on.
    void TextContrast() {
        // Each entry pairs a text colour with a surface, the least ratio it needs and the place it
        // is set.
        for (const TlxSkinTextSurface& t : SkinTextSurfaces(Content)) {
            const double ratio = RgbContrast(t.Text, t.Surface);
            // Passing on colours alone still sends a caption with a known font on to the check of
            // its glyphs as drawn.
            if (ratio >= t.Least) {
                if (t.Caption && t.HasFont) CaptionContrastAsDrawn(t);
                continue;
            }
            char text[96];
            // A bar below 4.5:1 is the one for disabled text, so the message names which bar was
            // missed, e.g. 3.20:1 against 4.5 is reported as text.
            std::snprintf(text, sizeof text, " reads at %.2f:1 (#%06X on #%06X); %s needs %.1f:1", ratio,
                          unsigned(t.Text), unsigned(t.Surface), t.Least < 4.5 ? "what is disabled" : "text",
                          t.Least);
            Add(t.Where + text);
        }
    }

    // A caption whose colours pass can still read faintly where its font's
    // strokes are thinner than a pixel.
    void CaptionContrastAsDrawn(const TlxSkinTextSurface& t) {
        // Measures the caption's colours as DrawnTextSample is drawn in its font, with the weakest
        // character; this can fall below the plain colour ratio.
        const TInkContrast drawn = DrawnTextContrast(t.Font, DrawnTextSample, t.Text, t.Surface);
        if (drawn.Ratio >= t.Least) return;
        char text[160];
        // An empty font name is shown as the default face.
        std::snprintf(text, sizeof text,
                      " reads at %.2f:1 as drawn in %s %d (#%06X on #%06X, weakest %s); %s needs %.1f:1",
                      drawn.Ratio, t.Font.Name.empty() ? "the default face" : t.Font.Name.c_str(),
                      t.Font.Height, unsigned(t.Text), unsigned(t.Surface), drawn.Character.c_str(),
                      t.Least < 4.5 ? "what is disabled" : "text", t.Least);
        Add(t.Where + text);
    }

    // A check box's or radio button's box, in each state, as the flat look
    // draws it (its image's bottom-left pixel left out) on each surface it
    // may lie on: its outline stands out at 3:1 all the way round.
    void MarkContrast() {
        // Surfaces are found once and reused for every box and state.
        const auto surfaces = SkinParentSurfaces(Content);
        for (const auto& c : Content.CtrlList) {
            auto* k = dynamic_cast<const TlxDataSkinCheckRadioControl*>(c.get());
            // k is null for controls of other kinds; only check and radio controls with a picture
            // holding pixels are tried.
            const TBitmap* picture = k ? Content.ActivePicture(k->PictureIndex) : nullptr;
            if (!picture || picture->Empty()) continue;
            // An unset active or disabled rectangle falls back to the plain checked or unchecked
            // one; the grayed states have no fallback and are skipped when unset.
            auto or_ = [](const TRect& r, const TRect& fallback) { return r.IsEmpty() ? fallback : r; };
            const std::pair<const char*, TRect> states[] = {
                {"checkimagerect", k->CheckImageRect},
                {"uncheckimagerect", k->UnCheckImageRect},
                {"activecheckimagerect", or_(k->ActiveCheckImageRect, k->CheckImageRect)},
                {"activeuncheckimagerect", or_(k->ActiveUnCheckImageRect, k->UnCheckImageRect)},
                {"unenabledcheckimagerect", or_(k->UnEnabledCheckImageRect, k->CheckImageRect)},
                {"unenableduncheckimagerect", or_(k->UnEnabledUnCheckImageRect, k->UnCheckImageRect)},
                {"grayedcheckimagerect", k->GrayedCheckImageRect},
                {"activegrayedcheckimagerect", k->ActiveGrayedCheckImageRect},
            };
            for (const auto& [key, rect] : states) {
                if (rect.IsEmpty()) continue;
                // 21:1 is the highest contrast ratio there is, so any real measurement replaces
                // it.
                double weakest = 21;
                std::string on;
                for (const auto& [name, surface] : surfaces) {
                    // The mark drawn on the surface is compared with the bare surface of the same
                    // size, so only how far the outline departs from the background counts.
                    const TBitmap drawn = MarkOnSurface(*picture, rect, surface);
                    TBitmap bare(drawn.Width(), drawn.Height());
                    bare.Fill(0xFF000000u | surface);
                    if (const double ratio = OutlineContrast(drawn, bare); ratio < weakest) {
                        weakest = ratio;
                        on = name;
                    }
                }
                // One surface below 3:1 is enough to report the state, naming the weakest surface.
                if (weakest >= 3) continue;
                char text[96];
                std::snprintf(text, sizeof text, " on %s stands out at %.2f:1 all round; a box needs 3:1",
                              on.c_str(), weakest);
                Add(Place(k->IDName) + key + text + " (its image's bottom-left pixel is left out)");
            }
        }
    }

    void Object(const TlxDataSkinObject& o) {
        const std::string where = Place(o.IDName);
        // An empty rectangle is reported, yet the picture is still checked.
        if (o.SkinRect.IsEmpty()) Add(where + "the skin rectangle is empty");
        // A picture is required when the rectangle is taken from a picture or a picture index is
        // set.
        if ((o.SkinRectInAPicture || o.ActivePictureIndex != -1) && !Picture(where, o.ActivePictureIndex))
            return;
    }

    // A name a description holds, which the control that uses it looks up.
    template <typename T>
    void Reference(const std::string& owner, const char* field, const std::string& name, TlxSkinListKind list,
                   const char* what) {
        // An unset name refers to nothing and is allowed.
        if (name.empty()) return;
        const TlxSkinDescription* d = Find(list, name);
        // A name that exists but belongs to a description of another class is reported like a
        // missing one.
        if (!d || !IsA<T>(*d))
            Add(Place(owner) + field + " \"" + name + "\" names no " + what + " description");
    }

    void References() {
        // Only list boxes, combo boxes, tab controls and the main menu bar hold names of other
        // descriptions; each name is searched in its own list: controls for scroll bars, list
        // boxes and up-downs, objects for menu items and frame buttons.
        for (const auto& c : Content.CtrlList) {
            if (auto* l = dynamic_cast<const TlxDataSkinListBox*>(c.get())) {
                Reference<TlxDataSkinScrollBarControl>(l->IDName, "hscrollbarname", l->HScrollBarName, C,
                                                       "scroll bar");
                Reference<TlxDataSkinScrollBarControl>(l->IDName, "vscrollbarname", l->VScrollBarName, C,
                                                       "scroll bar");
                Reference<TlxDataSkinScrollBarControl>(l->IDName, "bothhscrollbarname", l->BothScrollBarName,
                                                       C, "scroll bar");
            } else if (auto* b = dynamic_cast<const TlxDataSkinComboBox*>(c.get())) {
                Reference<TlxDataSkinListBox>(b->IDName, "listboxname", b->ListBoxName, C, "list box");
            } else if (auto* t = dynamic_cast<const TlxDataSkinTabControl*>(c.get())) {
                Reference<TlxDataSkinUpDownControl>(t->IDName, "updown", t->UpDown, C, "up-down");
            } else if (auto* m = dynamic_cast<const TlxDataSkinMainMenuBar*>(c.get())) {
                Reference<TlxDataSkinMainMenuItem>(m->IDName, "menubaritem", m->MenuBarItem, O,
                                                   "main menu item");
                // The four frame buttons are walked through pointers to their names, one Reference
                // call each.
                for (auto [field, name] : {std::pair{"closebutton", &m->CloseButton},
                                           {"maxbutton", &m->MaxButton},
                                           {"minbutton", &m->MinButton},
                                           {"sysmenubutton", &m->SysMenuButton}})
                    Reference<TlxDataSkinStdButton>(m->IDName, field, *name, O, "frame button");
            }
        }
    }

    // The whole picture of a popup or hint window, spread by its corner points.
    template <typename W> void WindowPicture(const std::string& section, const W& w, const TRect& client) {
        // With the window's picture missing, its geometry cannot be measured.
        if (!Picture("[" + section + "] windowpictureindex: ", w.WindowPictureIndex)) return;
        const TBitmap* b = Content.ActivePicture(w.WindowPictureIndex);
        TlxSkinGeometry g;
        // The corner points refer to the whole picture, so the geometry's image is the picture's
        // full size.
        g.SkinRect = {0, 0, b->Width(), b->Height()};
        g.LTPt = w.LTPoint, g.RTPt = w.RTPoint, g.LBPt = w.LBPoint, g.RBPt = w.RBPoint;
        g.ClRect = client;
        Geometry("[" + section + "] ", g, true);
    }

    void Whole() {
        // The frame picture sets the size that the mask and the inactive frame must match.
        const TBitmap& frame = *Content.FPicture;
        if (frame.Empty()) {
            Add("[PICTURES] picture: the skin has no frame picture");
        } else {
            TlxSkinGeometry g;
            g.SkinRect = {0, 0, frame.Width(), frame.Height()};
            g.LTPt = Content.LTPoint, g.RTPt = Content.RTPoint, g.LBPt = Content.LBPoint,
            g.RBPt = Content.RBPoint;
            g.ClRect = Content.ClRect;
            // The form's corner points and client rectangle are checked against the frame picture.
            Geometry("[FORMINFO] ", g, true);
            for (auto [key, r] :
                 {std::pair{"captionrect", Content.CaptionRect}, {"buttonsrect", Content.ButtonsRect}})
                if (r.IsEmpty()) Add(std::string("[FORMINFO] ") + key + ": empty");
            // A set mask must match the frame picture; an empty mask is allowed.
            if (!Content.FMask->Empty() &&
                (Content.FMask->Width() != frame.Width() || Content.FMask->Height() != frame.Height()))
                Add("[PICTURES] mask: the mask is " + SizeText(*Content.FMask) + ", the frame picture " +
                    SizeText(frame));
        }
        // The inactive picture's size is compared only when a frame picture exists to compare it
        // with.
        if (Content.FInActivePicture->Empty())
            Add("[PICTURES] inactivepicture: the skin has no inactive frame picture");
        else if (!frame.Empty() && (Content.FInActivePicture->Width() != frame.Width() ||
                                    Content.FInActivePicture->Height() != frame.Height()))
            Add("[PICTURES] inactivepicture: the inactive frame picture is " +
                SizeText(*Content.FInActivePicture) + ", the frame picture " + SizeText(frame));
        Picture("[FORMINFO] bgpictureindex: ", Content.BGPictureIndex);
        // Popup windows pass their ItemsRect and hint windows their ClRect as the client rectangle
        // inside the spread picture.
        WindowPicture("POPUPWINDOW", *Content.PopupWindow, Content.PopupWindow->ItemsRect);
        WindowPicture("HINTWINDOW", *Content.HintWindow, Content.HintWindow->ClRect);
        // A negative TColor marks a system colour, which the message tells the author to replace
        // with one the skin sets.
        for (const TlxField& f : Content.SkinColors()->Fields())
            if (f.Type == TlxFieldType::Color && f.As<TColor>() < 0)
                Add("[SKINCOLORS] " + f.Key + ": a system colour; the skin sets its own");
        // A null or empty slot among the numbered pictures is reported by its index.
        for (size_t i = 0; i < Content.FActivePictures.size(); ++i)
            if (!Content.FActivePictures[i] || Content.FActivePictures[i]->Empty())
                Add("[PICTURES] " + std::to_string(i) + ": picture " + std::to_string(i) + " is empty");
    }

private:
    // Held by reference; the checker must not outlive the content.
    const TlxSkinContent& Content;
};

} // namespace

// Callers see, as a read-only span, the same required names the check uses.
std::span<const TlxRequiredSkinName> RequiredSkinNames() {
    return Names;
}

std::vector<std::string> CheckSkinCompleteness(const TlxSkinContent& Content) {
    // Problems are collected in the checker, so the caller gets them all in one list.
    Completeness check(Content);
    for (const TlxRequiredSkinName& n : Names) {
        const TlxSkinDescription* d = check.Find(n.List, n.Name);
        // The section named in a missing-name problem is the list the name is looked up in.
        const std::string list = n.List == C ? "SKINCONTROLS" : "SKINOBJECTS";
        if (!d) {
            check.Add("[" + list + "] no description named \"" + std::string(n.Name) + "\" (kind " + n.Kind +
                      ")");
            continue;
        }
        // A description of the wrong class is reported with its own kind word and the expected
        // one, and is not checked further.
        if (!n.IsExpected(*d)) {
            check.Add(Place(n.Name) + "is of kind \"" + d->KindWord() + "\"; the program reads it as \"" +
                      n.Kind + "\"");
            continue;
        }
        // Names marked as not drawn need only exist with the right kind.
        if (!n.Drawn) continue;
        // The list decides the cast: Find takes control names from CtrlList and other names from
        // ObjectList.
        if (n.List == C)
            check.Control(static_cast<const TlxDataSkinControl&>(*d));
        else
            check.Object(static_cast<const TlxDataSkinObject&>(*d));
    }
    // References and placement cover every description in both lists, not only the required ones.
    check.References();
    // Null entries in either list are skipped.
    for (const auto& c : Content.CtrlList)
        if (c) check.Placement(*c);
    for (const auto& o : Content.ObjectList)
        if (o) check.Placement(*o);
    // The contrast passes and the whole-skin checks run last, so their lines follow the
    // per-description ones.
    check.TextContrast();
    check.MarkContrast();
    check.Whole();
    // An empty list means no problem was found.
    return check.Problems;
}
