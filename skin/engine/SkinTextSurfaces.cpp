/*
 * Pairs each text colour a skin uses with the colour of each surface it is drawn on, for the
 * contrast checks. SkinTextSurfaces walks the control list, then the object list, then the
 * skin-wide colours. Before dispatching each description to Control or Object it sets
 * TSurfaces::Font from that description, so every entry carries that description's font. Surfaces
 * come from picture pixels (MiddleColour's median or WeakestColour's least-contrasting pixel) or
 * from a plain background colour. Add drops any entry whose surface could not be sampled. The
 * parent surfaces of transparent looks are computed once, in the TSurfaces constructor, and reused
 * for every such look.
 */
#include "skin/engine/SkinTextSurfaces.h"

#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/DataSkinObjects.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// sRGB channel to linear light. The value is scaled to 0..1; the low range is divided by 12.92,
// and the rest goes through the 2.4-power curve.
double Linear(uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of 0xRRGGBB. The three weights sum to 1, so white gives 1 and black gives 0.
double Luminance(uint32_t rgb) {
    return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) +
           0.0722 * Linear(rgb & 0xFF);
}

// Keeps only the low 24 bits of the pixel value, so it compares as 0xRRGGBB.
uint32_t Rgb(TColor c) {
    return ColorToPixel(c) & 0xFFFFFF;
}

// The middle colour, by luminance, of the middle rows of Area in Picture,
// where the strokes of a line of text vertically centred in it lie.
std::optional<uint32_t> MiddleColour(const TBitmap* picture, const TRect& area) {
    // A null or empty picture, or an area that clips to nothing, gives no colour, and Add then
    // skips the entry.
    if (!picture || picture->Empty()) return std::nullopt;
    const TRect r{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, picture->Width()),
                  std::min(area.Bottom, picture->Height())};
    if (r.IsEmpty()) return std::nullopt;
    // Keeps the middle half of the rows: a quarter of the height off the top and the bottom, but
    // at least one row. A 20-row area at top 0 samples rows 5 to 14. A 3-row area samples rows 0
    // to 2, and a 1-row area samples row 0.
    const int top = r.Top + r.Height() / 4, bottom = std::max(r.Bottom - r.Height() / 4, top + 1);
    std::vector<std::pair<double, uint32_t>> pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            // The alpha byte is masked off, so the colour is taken as stored, not blended with
            // anything behind it.
            const uint32_t p = picture->ScanLine(y)[x] & 0xFFFFFF;
            pixels.emplace_back(Luminance(p), p);
        }
    // The pixel list is never empty here. nth_element puts the median-luminance pixel at the
    // middle index without a full sort. For an even count it is the upper middle one: of 4 pixels,
    // the third darkest.
    std::nth_element(pixels.begin(), pixels.begin() + long(pixels.size() / 2), pixels.end());
    return pixels[pixels.size() / 2].second;
}

// The middle colour of Area (in Image's own coordinates; empty: the whole
// image) of Image in the picture Picture of Content.
std::optional<uint32_t> AreaColour(const TlxSkinContent& Content, int Picture, const TRect& Image,
                                   const TRect& Area) {
    // Area is relative to Image, and an empty Area samples the whole image. Image {10,20,60,40}
    // with Area {4,2,30,18} samples {14,22,40,38}.
    if (Area.IsEmpty()) return MiddleColour(Content.ActivePicture(Picture), Image);
    return MiddleColour(Content.ActivePicture(Picture), {Image.Left + Area.Left, Image.Top + Area.Top,
                                                         Image.Left + Area.Right, Image.Top + Area.Bottom});
}

// The font a description draws its text in, by its fields; none for one
// without a font name field.
std::optional<TInkFont> FontOf(const TlxSkinDescription& d) {
    // Only a string FontName field produces a result. FontHeight and FontStyle fields update the
    // same font in any order; without them the defaults of TInkFont stay.
    std::optional<TInkFont> named;
    TInkFont font;
    for (const TlxField& f : const_cast<TlxSkinDescription&>(d).Fields()) {
        const std::string name = f.Name;
        if (name == "FontName" && f.Type == TlxFieldType::String) {
            font.Name = f.As<std::string>();
            named = font;
        }
        if (name == "FontHeight" && f.Type == TlxFieldType::Integer) font.Height = f.As<int>();
        // Of the styles, only bold is carried over.
        if (name == "FontStyle" && f.Type == TlxFieldType::FontStyles)
            font.Bold = f.As<TFontStyles>().Contains(fsBold);
    }
    // named was copied when FontName was met. Re-copying after the loop keeps height or style
    // fields that come after the name.
    if (named) named = font;
    return named;
}

// Of the middle rows of Area in Picture, the colour against which Text has
// the least contrast.
std::optional<uint32_t> WeakestColour(const TBitmap* picture, const TRect& area, uint32_t text) {
    // Clips and picks rows as MiddleColour does, but keeps the pixel with the lowest contrast
    // against the text. On ties, the first pixel met wins, scanning rows top-down and left to
    // right.
    if (!picture || picture->Empty()) return std::nullopt;
    const TRect r{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, picture->Width()),
                  std::min(area.Bottom, picture->Height())};
    if (r.IsEmpty()) return std::nullopt;
    const int top = r.Top + r.Height() / 4, bottom = std::max(r.Bottom - r.Height() / 4, top + 1);
    std::optional<uint32_t> weakest;
    for (int y = top; y < bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const uint32_t p = picture->ScanLine(y)[x] & 0xFFFFFF;
            if (!weakest || RgbContrast(text, p) < RgbContrast(text, *weakest)) weakest = p;
        }
    return weakest;
}

class TSurfaces {
public:
    // The parent surfaces depend only on the content, so they are taken once and shared by every
    // OnParents call.
    explicit TSurfaces(const TlxSkinContent& content) : C(content) { Parents(); }

    void Add(const std::string& where, TColor text, std::optional<uint32_t> surface, double least = 4.5,
             bool caption = true) {
        // The entry is dropped when no surface was sampled. least is the required ratio. Without a
        // font name, a default TInkFont goes in with HasFont false.
        if (surface)
            Out.push_back(
                {where, Rgb(text), *surface, least, caption, Font.value_or(TInkFont{}), Font.has_value()});
    }
    // Text in a passing state (hot, pressed, focused), of a selection or of
    // the title bar.
    void AddState(const std::string& where, TColor text, std::optional<uint32_t> surface) {
        // Passing states are held to colour contrast only, hence caption false.
        Add(where, text, surface, 4.5, false);
    }
    // Text inside Area (in the state image's own coordinates; empty: the
    // whole image) of the state image State, or of the normal image when
    // the state has none.
    std::optional<uint32_t> On(int picture, const TRect& normal, const TRect& state,
                               const TRect& area) const {
        // An empty state rectangle falls back to the normal image.
        return AreaColour(C, picture, state.IsEmpty() ? normal : state, area);
    }
    // A transparent look's text on each background it may show.
    void OnParents(const std::string& where, TColor text, double least = 4.5) {
        // Adds one entry per parent surface, labelled like "[checkbox] framefontcolor on the
        // panel", each with caption true.
        for (const auto& [name, colour] : ParentColours)
            Out.push_back({where + " on " + name, Rgb(text), colour, least, true, Font.value_or(TInkFont{}),
                           Font.has_value()});
    }

    void Control(const TlxDataSkinControl& d);
    void Object(const TlxDataSkinObject& o);
    void Whole();

    std::vector<TlxSkinTextSurface> Out;
    // The font of the description whose colours are added.
    std::optional<TInkFont> Font;

private:
    void Parents();
    const TlxSkinContent& C;
    std::vector<std::pair<std::string, uint32_t>> ParentColours;
};

void TSurfaces::Parents() {
    ParentColours = SkinParentSurfaces(C);
}

void TSurfaces::Control(const TlxDataSkinControl& d) {
    // Every label starts with the description's IDName in brackets, for the completeness report.
    const std::string at = "[" + d.IDName + "] ";
    const int pic = d.PictureIndex;
    // The first branch whose cast succeeds handles d; a description that matches none of them adds
    // nothing.
    if (auto* b = dynamic_cast<const TlxDataSkinButtonControl*>(&d)) {
        // Every button colour is sampled inside ClRect of its state image. Normal and disabled
        // text are captions at rest, the disabled one at 3:1. The focused, hot and pressed colours
        // are passing states.
        Add(at + "fontcolor", b->FontColor, On(pic, b->SkinRect, {}, b->ClRect));
        AddState(at + "fontcolor on the focused image", b->FontColor,
                 On(pic, b->SkinRect, b->FocusedSkinRect, b->ClRect));
        AddState(at + "activefontcolor", b->ActiveFontColor,
                 On(pic, b->SkinRect, b->ActiveSkinRect, b->ClRect));
        AddState(at + "downfontcolor", b->DownFontColor, On(pic, b->SkinRect, b->DownSkinRect, b->ClRect));
        Add(at + "disabledfontcolor", b->DisabledFontColor,
            On(pic, b->SkinRect, b->DisabledSkinRect, b->ClRect), 3);
    } else if (auto* c = dynamic_cast<const TlxDataSkinCheckRadioControl*>(&d)) {
        // The framed look draws on its own images; the flat one on its parent.
        Add(at + "fontcolor", c->FontColor, On(pic, c->SkinRect, {}, c->TextArea));
        AddState(at + "activefontcolor", c->ActiveFontColor,
                 On(pic, c->SkinRect, c->ActiveSkinRect, c->TextArea));
        // The disabled colour is sampled on the normal image. It is checked again on every parent
        // surface below, at 3:1.
        Add(at + "unenabledfontcolor", c->UnEnabledFontColor, On(pic, c->SkinRect, {}, c->TextArea), 3);
        OnParents(at + "framefontcolor", c->FrameFontColor);
        OnParents(at + "unenabledfontcolor", c->UnEnabledFontColor, 3);
    } else if (auto* p = dynamic_cast<const TlxDataSkinPanelControl*>(&d)) {
        // The panel's caption area is used when it has one; otherwise its client area.
        Add(at + "fontcolor", p->FontColor,
            On(pic, p->SkinRect, {}, p->CaptionRect.IsEmpty() ? p->ClRect : p->CaptionRect));
    } else if (auto* l = dynamic_cast<const TlxDataSkinLabelControl*>(&d)) {
        Add(at + "fontcolor", l->FontColor, On(pic, l->SkinRect, {}, l->ClRect));
    } else if (auto* s = dynamic_cast<const TlxDataSkinStdLabelControl*>(&d)) {
        // The plain label draws on its parent, so both of its colours are checked only against the
        // parent surfaces.
        OnParents(at + "fontcolor", s->FontColor);
        OnParents(at + "activefontcolor", s->ActiveFontColor);
    } else if (auto* g = dynamic_cast<const TlxDataSkinGaugeControl*>(&d)) {
        Add(at + "fontcolor", g->FontColor, On(pic, g->SkinRect, {}, g->ClRect));
    } else if (auto* m = dynamic_cast<const TlxDataSkinMemoControl*>(&d)) {
        // The memo fills plain colours behind its text. Disabled text is checked on the normal
        // background colour.
        Add(at + "fontcolor", m->FontColor, Rgb(m->BGColor));
        AddState(at + "activefontcolor", m->ActiveFontColor, Rgb(m->ActiveBGColor));
        Add(at + "disabledfontcolor", m->DisabledFontColor, Rgb(m->BGColor), 3);
    } else if (auto* e = dynamic_cast<const TlxDataSkinEditControl*>(&d)) {
        Add(at + "fontcolor", e->FontColor, On(pic, e->SkinRect, {}, e->ClRect));
        AddState(at + "activefontcolor", e->ActiveFontColor,
                 On(pic, e->SkinRect, e->ActiveSkinRect, e->ClRect));
        Add(at + "disabledfontcolor", e->DisabledFontColor, On(pic, e->SkinRect, {}, e->ClRect), 3);
    } else if (auto* se = dynamic_cast<const TlxDataSkinSpinEditControl*>(&d)) {
        Add(at + "fontcolor", se->FontColor, On(pic, se->SkinRect, {}, se->ClRect));
        AddState(at + "activefontcolor", se->ActiveFontColor,
                 On(pic, se->SkinRect, se->ActiveSkinRect, se->ClRect));
        Add(at + "disabledfontcolor", se->DisabledFontColor, On(pic, se->SkinRect, {}, se->ClRect), 3);
    } else if (auto* lb = dynamic_cast<const TlxDataSkinListBox*>(&d)) {
        // List items are sampled inside ItemTextRect of the item images, not of the control's own
        // image.
        Add(at + "fontcolor", lb->FontColor, On(pic, lb->SItemRect, {}, lb->ItemTextRect));
        AddState(at + "activefontcolor", lb->ActiveFontColor,
                 On(pic, lb->SItemRect, lb->ActiveItemRect, lb->ItemTextRect));
        AddState(at + "focusfontcolor", lb->FocusFontColor,
                 On(pic, lb->SItemRect, lb->FocusItemRect, lb->ItemTextRect));
        // An empty CaptionRect would make On sample the whole SkinRect, so the caption colour is
        // checked only when a caption area exists.
        if (!lb->CaptionRect.IsEmpty())
            Add(at + "captionfontcolor", lb->CaptionFontColor, On(pic, lb->SkinRect, {}, lb->CaptionRect));
    } else if (auto* cb = dynamic_cast<const TlxDataSkinComboBox*>(&d)) {
        Add(at + "fontcolor", cb->FontColor, On(pic, cb->SkinRect, {}, cb->ClRect));
        // The same font colour serves both the edit field (on SkinRect) and the drop-down items
        // (on SItemRect), so it is checked on each.
        Add(at + "fontcolor on an item", cb->FontColor, On(pic, cb->SItemRect, {}, cb->ItemTextRect));
        AddState(at + "activefontcolor", cb->ActiveFontColor,
                 On(pic, cb->SItemRect, cb->ActiveItemRect, cb->ItemTextRect));
        AddState(at + "focusfontcolor", cb->FocusFontColor,
                 On(pic, cb->SItemRect, cb->FocusItemRect, cb->ItemTextRect));
    } else if (auto* t = dynamic_cast<const TlxDataSkinTabControl*>(&d)) {
        // Tab text is sampled over the whole tab image. The selected tab's colour counts as at
        // rest; focus and hover are passing states.
        Add(at + "fontcolor", t->FontColor, On(pic, t->TabRect, {}, {}));
        Add(at + "activefontcolor", t->ActiveFontColor, On(pic, t->TabRect, t->ActiveTabRect, {}));
        AddState(at + "focusfontcolor", t->FocusFontColor, On(pic, t->TabRect, t->FocusTabRect, {}));
        AddState(at + "mouseinfontcolor", t->MouseInFontColor, On(pic, t->TabRect, t->MouseInTabRect, {}));
    } else if (auto* tv = dynamic_cast<const TlxDataSkinTreeView*>(&d)) {
        // Tree view, list view and rich edit text is checked only against their plain background
        // colours.
        Add(at + "fontcolor", tv->FontColor, Rgb(tv->BGColor));
    } else if (auto* lv = dynamic_cast<const TlxDataSkinListView*>(&d)) {
        Add(at + "fontcolor", lv->FontColor, Rgb(lv->BGColor));
    } else if (auto* re = dynamic_cast<const TlxDataSkinRichEdit*>(&d)) {
        Add(at + "fontcolor", re->FontColor, Rgb(re->BGColor));
    }
}

void TSurfaces::Object(const TlxDataSkinObject& o) {
    const std::string at = "[" + o.IDName + "] ";
    // Objects sample their active picture, not PictureIndex.
    const int pic = o.ActivePictureIndex;
    if (auto* m = dynamic_cast<const TlxDataSkinMenuItem*>(&o)) {
        // A menu item whose skin rectangle is not in a picture adds no entries.
        if (!m->SkinRectInAPicture) return;
        Add(at + "fontcolor", m->FontColor, On(pic, m->SkinRect, {}, m->TextRct));
        AddState(at + "activefontcolor", m->ActiveFontColor,
                 On(pic, m->SkinRect, m->ActiveSkinRect, m->TextRct));
        Add(at + "unenabledfontcolor", m->UnEnabledFontColor, On(pic, m->SkinRect, {}, m->TextRct), 3);
    } else if (auto* i = dynamic_cast<const TlxDataSkinMainMenuItem*>(&o)) {
        if (!i->SkinRectInAPicture) return;
        Add(at + "fontcolor", i->FontColor, On(pic, i->SkinRect, {}, i->TextRct));
        AddState(at + "activefontcolor", i->ActiveFontColor,
                 On(pic, i->SkinRect, i->ActiveSkinRect, i->TextRct));
        AddState(at + "downfontcolor", i->DownFontColor, On(pic, i->SkinRect, i->DownRect, i->TextRct));
        Add(at + "unenabledfontcolor", i->UnEnabledFontColor, On(pic, i->SkinRect, {}, i->TextRct), 3);
    } else if (auto* c = dynamic_cast<const TlxDataSkinCaption*>(&o)) {
        // The caption lies on the frame picture, active and inactive.
        if (c->SkinRectInAPicture) return;
        // An empty TextRct means the whole SkinRect, relative to its own corner; the area is then
        // shifted into frame-picture coordinates. SkinRect {100,0,300,24} with TextRct
        // {8,4,150,20} gives the area {108,4,250,20}.
        const TRect text =
            c->TextRct.IsEmpty() ? TRect{0, 0, c->SkinRect.Width(), c->SkinRect.Height()} : c->TextRct;
        const TRect area{c->SkinRect.Left + text.Left, c->SkinRect.Top + text.Top,
                         c->SkinRect.Left + text.Right, c->SkinRect.Top + text.Bottom};
        // The title bar shades from top to bottom: its text is held to the
        // part it reads worst on.
        Add(at + "activefontcolor", c->ActiveFontColor,
            WeakestColour(C.FPicture.get(), area, Rgb(c->ActiveFontColor)));
        // The inactive title colour is measured on the inactive frame picture, over the same area.
        Add(at + "fontcolor", c->FontColor, WeakestColour(C.FInActivePicture.get(), area, Rgb(c->FontColor)));
    }
}

void TSurfaces::Whole() {
    // SkinColors() and HintWindow are dereferenced without a null check.
    const TlxSkinColors& k = *C.SkinColors();
    // The skin colours are plain fills, so each text colour is checked on its paired background
    // colour. They carry no font, since Font was reset before Whole.
    Add("[SKINCOLORS] cbtntext", k.cBtnText(), Rgb(k.cBtnFace()));
    Add("[SKINCOLORS] cwindowtext", k.cWindowText(), Rgb(k.cWindow()));
    AddState("[SKINCOLORS] chighlighttext", k.cHighLightText(), Rgb(k.cHighLight()));
    // A disabled plain label's text, and a disabled office list's.
    OnParents("[SKINCOLORS] cbtnshadow", k.cBtnShadow(), 3);
    const auto& h = *C.HintWindow;
    const TBitmap* hint = C.ActivePicture(h.WindowPictureIndex);
    // The hint is skipped without a picture. Its ClRect is used as is, in the picture's own
    // coordinates; an empty one means the whole picture.
    if (hint && !hint->Empty())
        Add("[HINTWINDOW] fontcolor", h.FontColor,
            MiddleColour(hint, h.ClRect.IsEmpty() ? TRect{0, 0, hint->Width(), hint->Height()} : h.ClRect));
}

} // namespace

// Lighter luminance over darker, each plus 0.05. Black on white gives 1.05 / 0.05 = 21; equal
// colours give 1.
double RgbContrast(uint32_t A, uint32_t B) {
    const double a = Luminance(A & 0xFFFFFF), b = Luminance(B & 0xFFFFFF);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<std::pair<std::string, uint32_t>> SkinParentSurfaces(const TlxSkinContent& Content) {
    std::vector<std::pair<std::string, uint32_t>> out;
    // The face colour is always the first parent surface; the others follow only when they can be
    // sampled.
    out.emplace_back("the face colour", Rgb(Content.SkinColors()->cBtnFace()));
    const TBitmap* bg = Content.ActivePicture(Content.BGPictureIndex);
    if (bg && !bg->Empty())
        if (auto c = MiddleColour(bg, {0, 0, bg->Width(), bg->Height()}))
            out.emplace_back("the form's background", *c);
    // A name with no control (index below 0), or a control that is not a custom control, adds
    // nothing. The label is chosen by the name's first letter.
    for (const char* name : {"panel", "groupbox"}) {
        const int i = Content.GetControlIndex(name);
        auto* p = i < 0 ? nullptr
                        : dynamic_cast<const TlxDataSkinCustomControl*>(Content.CtrlList[size_t(i)].get());
        if (p)
            if (auto c = AreaColour(Content, p->PictureIndex, p->SkinRect, p->ClRect))
                out.emplace_back(std::string("the ") + (name[0] == 'p' ? "panel" : "group box"), *c);
    }
    // A tab sheet is taken as the client area of the "tab" control's image.
    const int t = Content.GetControlIndex("tab");
    if (auto* tab =
            t < 0 ? nullptr : dynamic_cast<const TlxDataSkinTabControl*>(Content.CtrlList[size_t(t)].get()))
        if (auto c = AreaColour(Content, tab->PictureIndex, tab->SkinRect, tab->ClRect))
            out.emplace_back("a tab sheet", *c);
    return out;
}

std::vector<TlxSkinTextSurface> SkinTextSurfaces(const TlxSkinContent& Content) {
    TSurfaces s(Content);
    for (const auto& c : Content.CtrlList)
        if (c) {
            // Font must be set before dispatching, because every entry Add makes copies it.
            s.Font = FontOf(*c);
            s.Control(*c);
        }
    for (const auto& o : Content.ObjectList)
        if (o) {
            s.Font = FontOf(*o);
            s.Object(*o);
        }
    // The skin colours and the hint are drawn in other fonts, so their entries carry none.
    s.Font.reset();
    s.Whole();
    return std::move(s.Out);
}
