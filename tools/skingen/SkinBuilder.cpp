/*
 * Turns a palette definition into a whole skin. TBuilder paints every control's looks into one
 * 512-pixel-wide atlas bitmap, placing cells in order with TAtlas, and fills Content's control and
 * object lists with descriptions whose rectangles point into that atlas or into the frame, client,
 * popup and hint pictures. The constructor derives the readable text, disabled and menu colours
 * and the button state looks, throwing an Exception naming the skin when a palette cannot reach
 * the contrast asked for. Build then clears Content and runs the sections in a fixed order;
 * Windows must come after every section that takes atlas cells, and CheckDrawnText measures the
 * finished Content last.
 */
#include "SkinBuilder.h"

#include "platform/base/Exception.h"
#include "skin/engine/DrawnTextContrast.h"
#include "skin/engine/MarkOutlineContrast.h"
#include "skin/engine/SkinRequiredNames.h"
#include "skin/engine/SkinTextSurfaces.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using TArrow = TSkinPainter::TArrow;

// Places cells left to right in rows of a fixed width, one pixel apart so
// that no image bleeds into its neighbour when it is stretched.
class TAtlas {
public:
    // The atlas's fixed width; a cell that would cross it starts a new row.
    static constexpr int Width = 512;
    // The tallest the working atlas may grow; Windows later keeps only the rows Height reports as
    // used.
    static constexpr int MaxHeight = 2048;
    // Returns the next free w x h rectangle. With X at 500 and Row 26 on the row starting at Y 0,
    // a 20-wide cell gives 520 > 512, so it wraps to X 0, Y 27 (one spare row), and X then becomes
    // 21. Throws once a cell's bottom would pass MaxHeight.
    TRect Take(int w, int h) {
        if (X + w > Width) {
            X = 0;
            Y += Row + 1;
            Row = 0;
        }
        if (Y + h > MaxHeight) throw Exception("the control pictures do not fit the atlas");
        TRect r{X, Y, X + w, Y + h};
        X += w + 1;
        Row = std::max(Row, h);
        return r;
    }
    // The bottom of the current row, so every cell handed out so far lies above it.
    int Height() const { return Y + Row; }

private:
    // X is the next free column in the current row, Y that row's top and Row the tallest cell
    // placed in it, which sets how far the next row moves down.
    int X = 0, Y = 0, Row = 0;
};

// The four looks of a pressable surface.
struct TStates {
    // Each field is a complete box style; MakeStates derives Hot, Down, Disabled and Focused from
    // Normal.
    TBoxStyle Normal, Hot, Down, Disabled, Focused;
};

// The nine-part geometry of an image whose corners take Corner pixels,
// every part stretched.
void Nine(TlxDataSkinCustomControl& c, const TRect& skin, int corner) {
    // The clamp caps the corner at (min(w, h) - 1) / 2. A 40 x 15 image asking for a corner of 9
    // gets (15 - 1) / 2 = 7, so at least one row (15 - 14) remains between the top and bottom
    // corners.
    const int w = skin.Width(), h = skin.Height();
    // A part to stretch stays between the corners.
    corner = std::min(corner, (std::min(w, h) - 1) / 2);
    c.SkinRect = skin;
    c.LTPoint = {corner, corner};
    c.RTPoint = {w - corner, corner};
    c.LBPoint = {corner, h - corner};
    c.RBPoint = {w - corner, h - corner};
    c.ClRect = {corner, corner, w - corner, h - corner};
    c.LeftStretch = c.TopStretch = c.RightStretch = c.BottomStretch = true;
    c.StretchEffect = true;
    c.StretchType = lxstFull;
}

// A strip of fixed height whose ends take End pixels and whose middle stretches.
void HorizontalStrip(TlxDataSkinCustomControl& c, const TRect& skin, int end) {
    c.SkinRect = skin;
    c.LTPoint = {end, 0};
    c.RTPoint = {skin.Width() - end, 0};
    c.LBPoint = c.RBPoint = {0, 0};
    c.ClRect = {end, 0, skin.Width() - end, skin.Height()};
    c.TopStretch = c.BottomStretch = true;
    c.StretchEffect = true;
    c.StretchType = lxstHorz;
}

// The vertical counterpart of HorizontalStrip: its top and bottom End pixels stay fixed, and the
// middle between them stretches with the height.
void VerticalStrip(TlxDataSkinCustomControl& c, const TRect& skin, int end) {
    c.SkinRect = skin;
    c.LTPoint = {0, end};
    c.LBPoint = {0, skin.Height() - end};
    c.RTPoint = c.RBPoint = {0, 0};
    c.ClRect = {0, end, skin.Width(), skin.Height() - end};
    c.LeftStretch = c.RightStretch = true;
    c.StretchEffect = true;
    c.StretchType = lxstVert;
}

// A window picture (popup menu, hint) of w x h whose corners take Corner
// pixels and whose sides and middle stretch.
template <typename W> void SpreadWindow(W& window, int picture, int w, int h, int corner) {
    window.WindowPictureIndex = picture;
    window.LTPoint = {corner, corner};
    window.RTPoint = {w - corner, corner};
    window.LBPoint = {corner, h - corner};
    window.RBPoint = {w - corner, h - corner};
    window.LeftStretch = window.TopStretch = window.RightStretch = window.BottomStretch = true;
    window.StretchEffect = true;
}

// Owns the atlas while a skin is built and writes into the caller's Content; D and Content are
// held by reference, so both must outlive the builder.
class TBuilder {
public:
    // The atlas starts at its full height, filled opaque with the face colour (0xFF000000 sets
    // alpha), so margins left between painted shapes read as the face.
    TBuilder(const TSkinDefinition& d, TlxSkinContent& content) : D(d), Content(content) {
        Atlas.SetSize(TAtlas::Width, TAtlas::MaxHeight);
        Atlas.Fill(0xFF000000u | D.Face);
        // Text must read on every surface listed, and the first one (the face) decides whether it
        // is pushed toward black or white.
        Text = Readable("the text on the face and on buttons", D.Text,
                        {D.Face, D.ButtonTop, D.ButtonBottom, Mix(D.ButtonTop, D.ButtonBottom, 0.5),
                         Mix(D.Face, D.ButtonBottom, 0.6), Mix(D.Face, D.ButtonBorder, 0.12)});
        // The last surface is the same colour Windows uses for the hint's background, so hint text
        // is already measured on it here.
        WindowText = Readable("the text on a window", D.WindowText,
                              {D.Window, Mix(D.Window, D.Accent, 0.10),
                               Dark() ? Lighter(D.Window, 0.08) : Mix(D.Window, D.Accent, 0.05)});
        // Runs only after Text and WindowText are known, so it checks the derived colours rather
        // than the definition's.
        CheckContrast();
        Buttons = MakeStates(D.ButtonTop, D.ButtonBottom, D.ButtonBorder, D.Radius);
        // Flat starts from the face alone, so its resting and disabled looks match the bar
        // beneath; its hot and pressed looks are borrowed from Buttons below.
        Flat = MakeStates(D.Face, D.Face, D.Face, D.Radius);
        // A tool button lies flat on its bar until the pointer comes.
        Flat.Normal.InnerAmount = Flat.Normal.GlossAmount = 0;
        Flat.Disabled.InnerAmount = Flat.Disabled.GlossAmount = 0;
        Flat.Hot = Buttons.Hot;
        Flat.Down = Buttons.Down;
        // A flat button with focus looks like a hot button, not like Buttons' focused look with
        // its accent inner ring.
        Flat.Focused = Buttons.Hot;
        // Needs both Buttons and Flat already made, because the disabled fills they chose are
        // among the surfaces the disabled caption must read on.
        DisabledText = DisabledShade(
            "a disabled caption", Text, D.Face,
            {Buttons.Disabled.Top, Buttons.Disabled.Bottom, Flat.Disabled.Top, Flat.Disabled.Bottom, D.Face});
        DisabledWindowText = DisabledShade("a disabled text on a window", WindowText, D.Window,
                                           {D.Window, Mix(D.Window, D.Accent, 0.16)});
        // The menu shade is measured in bold when either font flag asks for it, then moved toward
        // WindowText until it reads on the lit band as well.
        DisabledMenuText = ReadableWhenLit(DisabledShade("a disabled menu item", WindowText, D.Window,
                                                         {D.Window, MenuHot()}, D.FontBold || D.MenuBold),
                                           WindowText, MenuHot());
    }

    void Build();

private:
    // Every colour and size the sections use comes from this definition.
    const TSkinDefinition& D;
    // Receives the pictures, controls, objects and colours; Build clears it first.
    TlxSkinContent& Content;
    // The painting surface every Draw and Cell rectangle refers to; Windows copies its used rows
    // into picture 0.
    TBitmap Atlas;
    // Hands out the atlas rectangles; the order of calls decides the layout.
    TAtlas Cells;
    TStates Buttons, Flat;
    // The text colours: on the face and on buttons, and on a window's
    // background.
    TRgb Text = 0, WindowText = 0;
    // The colours of what is disabled: captions and glyphs on the face and
    // on buttons, and texts on a window's background.
    TRgb DisabledText = 0, DisabledWindowText = 0;
    // A disabled menu item's, in the menus' font (MenuBold).
    TRgb DisabledMenuText = 0;

    // A luminance below 0.2 picks the dark-skin branches: lighter highlights, smaller gloss and
    // other darkening amounts.
    bool Dark() const { return Luminance(D.Face) < 0.2; }
    // The band under the menu row the pointer or the keyboard lights.
    TRgb MenuHot() const { return Mix(D.Window, D.Accent, 0.16); }
    // A pure black face switches to the high-contrast looks: no inner shading, plain dark hot and
    // pressed fills, accent-filled selections.
    bool HighContrast() const { return D.Face == 0x000000; }
    // A tab sheet's page, and the bottom of the form's background (its top
    // is the face).
    TRgb TabPage() const { return Dark() ? Lighter(D.Face, 0.04) : Lighter(D.Face, 0.5); }
    // On dark skins the background stays flat; on light ones it ends 1.5 % darker than the face.
    TRgb BackgroundBottom() const { return Dark() ? D.Face : Darker(D.Face, 0.015); }

    // Text reads at 4.5:1; what is disabled (captions, the glyphs the program
    // draws in their colour) at 3:1, so it is dimmer but still plain to see.
    void Need(const char* what, TRgb text, TRgb back, double least = 4.5) {
        // Compares the flat colours alone; the ink-based checks are Readable, DisabledShade and
        // CheckDrawnText.
        if (Contrast(text, back) < least) {
            char ratio[16];
            std::snprintf(ratio, sizeof ratio, "%.2f", Contrast(text, back));
            throw Exception(std::string(D.Name) + ": " + what + " reads at " + ratio + ":1");
        }
    }

    // Each check throws on its own, so the first failing pair in this order names the error. The
    // hot-button and hot-menu mixes repeat the amounts MakeStates and MenuHot use.
    void CheckContrast() {
        Need("the text on the face", Text, D.Face);
        Need("the text on a button", Text, Mix(D.ButtonTop, D.ButtonBottom, 0.5));
        Need("the text on a button's bottom", Text, D.ButtonBottom);
        Need("the window text", WindowText, D.Window);
        Need("the selected text", D.AccentText, D.Accent);
        Need("the caption", D.CaptionText, D.CaptionTop);
        Need("the caption's bottom", D.CaptionText, D.CaptionBottom);
        Need("the text on a hot button", Text, Mix(Mix(D.ButtonTop, D.ButtonBottom, 0.5), D.Accent, 0.12));
        Need("the text of a hot menu item", WindowText, Mix(D.Window, D.Accent, 0.16));
    }

    // A disabled text is its text colour moved toward its background, by
    // 40 % where the skin allows, else by less, down to 10 % so that it stays
    // apart from the text: the farthest at which its strokes, drawn in the
    // skin's font, read at 3:1 on every surface it is drawn on (measured on
    // the ink, DrawnTextContrast; the glyphs drawn in its colour meet 3:1
    // with it). The sample is the captions the program shows disabled.
    TRgb DisabledShade(const char* what, TRgb text, TRgb back, std::initializer_list<TRgb> surfaces) const {
        return DisabledShade(what, text, back, surfaces, D.FontBold);
    }
    // Starts 40 % toward the background and steps 2 % closer to the text each time, 16 tries down
    // to 10 %. The first shade whose weakest surface reads at 3:1 wins; otherwise the message
    // reports the 10 % try.
    TRgb DisabledShade(const char* what, TRgb text, TRgb back, std::initializer_list<TRgb> surfaces,
                       bool bold) const {
        static constexpr std::string_view Sample = "添加文件删除选择清空上移下移开始转换停止暂停继续重新命名";
        const TInkFont font{D.Font, D.FontHeight, bold};
        TInkContrast weakest;
        for (int percent = 40; percent >= 10; percent -= 2) {
            const TRgb shade = Mix(text, back, percent / 100.0);
            // Reset for each shade, so the ratio in the error belongs to the last shade tried, not
            // to all of them.
            weakest = {};
            for (TRgb surface : surfaces) {
                const TInkContrast drawn = DrawnTextContrast(font, Sample, shade, surface);
                if (drawn.Ratio < weakest.Ratio) weakest = drawn;
            }
            if (weakest.Ratio >= 3) return shade;
        }
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", weakest.Ratio);
        throw Exception(std::string(D.Name) + ": " + what + " drawn in the skin's font reads at " + ratio +
                        ":1 on its ink (" + weakest.Character + "), even a tenth of the way from its text");
    }

    // A keyboard-opened menu lights its first row, which a run disables: a
    // disabled shade reads there at 4.5:1, as text does, moved from the
    // shade toward the text no further than that needs.
    static TRgb ReadableWhenLit(TRgb shade, TRgb text, TRgb lit) {
        for (int percent = 0; percent <= 100; percent += 2) {
            const TRgb moved = Mix(shade, text, percent / 100.0);
            if (Contrast(moved, lit) >= 4.5) return moved;
        }
        return text;
    }

    // The skin's text colour, or one moved toward black (or white, on a
    // dark skin) as far as its strokes, drawn in the skin's font, need to
    // read at 4.5:1 on every surface it rests on (measured on the ink,
    // DrawnTextContrast): a small CJK face's strokes come out paler than
    // their colour. The hot and pressed looks are held to the colour's
    // contrast (Need, CheckSkinCompleteness).
    TRgb Readable(const char* what, TRgb text, std::initializer_list<TRgb> surfaces) const {
        static constexpr std::string_view Sample = "转换时进行实时视频预览设置添加文件";
        const TInkFont font{D.Font, D.FontHeight, D.FontBold};
        // Text lighter than the first surface is pushed toward white, darker text toward black.
        // Only that first surface decides, so surfaces must be listed with the main one first.
        const TRgb extreme = Luminance(text) > Luminance(*surfaces.begin()) ? 0xFFFFFF : 0x000000;
        TInkContrast weakest;
        for (int percent = 0; percent <= 100; percent += 10) {
            const TRgb shade = Mix(text, extreme, percent / 100.0);
            weakest = {};
            for (TRgb surface : surfaces) {
                const TInkContrast drawn = DrawnTextContrast(font, Sample, shade, surface);
                if (drawn.Ratio < weakest.Ratio) weakest = drawn;
            }
            if (weakest.Ratio >= 4.5) return shade;
        }
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", weakest.Ratio);
        // A non-zero extreme is white, which picks the colour named in the message.
        throw Exception(std::string(D.Name) + ": " + what + " drawn in the skin's font reads at " + ratio +
                        ":1 on its ink (" + weakest.Character + "), even in " +
                        (extreme ? "white" : "black"));
    }

    // Derives five looks from one top-to-bottom gradient. Hot moves the fills 12 % and the border
    // 70 % toward the accent. Down takes its top from the darkened bottom and its bottom from the
    // top, so the shading turns over, with an accent border and no gloss or inner shading.
    // Disabled moves 60 % toward the face. Focused keeps Normal's fills with an accent border and
    // inner ring.
    TStates MakeStates(TRgb top, TRgb bottom, TRgb border, int radius) const {
        TStates s;
        // The amounts are smaller on dark skins so the highlights do not wash the fills out.
        s.Normal = {top, bottom, border, 0xFFFFFF, D.Gloss * 0.6, 0xFFFFFF, Dark() ? 0.06 : 0.5, radius};
        if (HighContrast()) s.Normal.InnerAmount = 0;
        s.Hot = s.Normal;
        s.Hot.Top = Mix(top, D.Accent, 0.12);
        s.Hot.Bottom = Mix(bottom, D.Accent, 0.12);
        s.Hot.Border = Mix(border, D.Accent, 0.7);
        s.Down = s.Normal;
        // Mixing toward the accent after darkening keeps a pressed button tinted even when the
        // button's own colours are grey.
        s.Down.Top = Mix(Darker(bottom, Dark() ? 0.15 : 0.06), D.Accent, 0.14);
        s.Down.Bottom = Mix(top, D.Accent, 0.10);
        s.Down.Border = D.Accent;
        s.Down.GlossAmount = 0;
        s.Down.InnerAmount = 0;
        s.Disabled = s.Normal;
        s.Disabled.Top = Mix(top, D.Face, 0.6);
        s.Disabled.Bottom = Mix(bottom, D.Face, 0.6);
        s.Disabled.Border = Mix(border, D.Face, 0.55);
        s.Disabled.GlossAmount = 0;
        s.Focused = s.Normal;
        s.Focused.Border = D.Accent;
        s.Focused.Inner = D.Accent;
        s.Focused.InnerAmount = 0.35;
        // In high contrast, hot and pressed are marked only by fills close to black, which keeps
        // Text (pushed to white on a black face) readable on them.
        if (HighContrast()) {
            s.Hot.Top = s.Hot.Bottom = 0x000000;
            s.Down.Top = s.Down.Bottom = 0x2A2A2A;
            s.Disabled.Border = 0x808080;
        }
        return s;
    }

    // The returned rectangle is in atlas coordinates; Nine and the state fields store it as it is.
    TRect Draw(int w, int h, const TBoxStyle& style) {
        const TRect r = Cells.Take(w, h);
        Paint().Box(r, style);
        return r;
    }

    // Reserves a cell without painting it; callers paint it themselves.
    TRect Cell(int w, int h) { return Cells.Take(w, h); }

    // A fresh painter for each call, all drawing into the one atlas with the definition's glyph
    // weight.
    TSkinPainter Paint() { return TSkinPainter(Atlas, D.GlyphWeight); }

    // PictureIndex 0 points at the atlas, which Windows puts first in the picture list. The
    // returned reference stays valid after later push_backs, because the vector holds pointers and
    // the control itself does not move.
    template <typename T> T& Control(const char* name) {
        auto c = std::make_unique<T>(name);
        T& ref = *c;
        ref.PictureIndex = 0;
        Content.CtrlList.push_back(std::move(c));
        return ref;
    }
    // Unlike Control, sets no picture index; each object sets ActivePictureIndex itself where it
    // uses the atlas.
    template <typename T> T& Object(const char* name) {
        auto o = std::make_unique<T>(name);
        T& ref = *o;
        Content.ObjectList.push_back(std::move(o));
        return ref;
    }

    TFontStyles FontStyle() const { return D.FontBold ? TFontStyles{fsBold} : TFontStyles{}; }
    // Menus may be bold while the rest of the skin is not, matching the bold flag used for
    // DisabledMenuText.
    TFontStyles MenuFontStyle() const {
        return D.FontBold || D.MenuBold ? TFontStyles{fsBold} : TFontStyles{};
    }
    // Sets only the resting colour; callers set the hot, pressed and disabled colours one by one.
    template <typename T> void Font(T& c, TRgb color) {
        c.FontName = D.Font;
        c.FontHeight = D.FontHeight;
        c.FontStyle = FontStyle();
        c.FontColor = ToColor(color);
    }

    void PushButtons();
    void MenuButtons();
    void CheckBoxes();
    void Labels();
    void Panels();
    void ScrollBars();
    void SmallControls();
    void Edits();
    void ButtonEdit(const TBoxStyle& Normal, const TBoxStyle& Active);
    void Lists();
    void Tabs();
    void Frame();
    void Menus();
    void Windows();
    void Colors();
    void CheckDrawnText() const;
};

// ---- buttons

void TBuilder::PushButtons() {
    // Each kind is one control name with its state set and its image size.
    struct Kind {
        const char* name;
        const TStates* states;
        int w, h;
    };
    // Plain buttons use the raised Buttons looks; toolbar-like kinds use Flat, which lies flat on
    // its bar at rest.
    const Kind kinds[] = {
        {"button", &Buttons, 64, 26},         {"resizebutton", &Buttons, 40, 22},
        {"resizetoolbutton", &Flat, 40, 24},  {"toolbutton", &Flat, 40, 26},
        {"bigtoolbutton", &Flat, 56, 52},     {"htracktoolbutton", &Flat, 40, 15},
        {"vtracktoolbutton", &Flat, 15, 40},  {"menuitembutton", &Buttons, 40, 22},
        {"officequickbutton", &Flat, 40, 22}, {"combobutton", &Buttons, 18, 20},
        {"editbutton", &Buttons, 18, 20},
    };
    for (const Kind& k : kinds) {
        auto& b = Control<TlxDataSkinButtonControl>(k.name);
        // The corner is computed from the definition's radius, not the clamped one; for Radius 0
        // it is 3 and for Radius 4 it is 5. Nine then caps it to fit small images.
        const int corner = std::max(D.Radius, 2) + 1;
        TBoxStyle normal = k.states->Normal, hot = k.states->Hot, down = k.states->Down;
        TBoxStyle disabled = k.states->Disabled, focused = k.states->Focused;
        // Caps each look's rounding at a third of the shorter side: a 40 x 15 track button allows
        // 5, so a radius of 6 becomes 5.
        for (TBoxStyle* s : {&normal, &hot, &down, &disabled, &focused})
            s->Radius = std::min(s->Radius, std::min(k.w, k.h) / 3);
        // The normal look is drawn first because Nine stores its rectangle as SkinRect; the other
        // states then take the next cells in order.
        Nine(b, Draw(k.w, k.h, normal), corner);
        b.ActiveSkinRect = Draw(k.w, k.h, hot);
        b.DownSkinRect = Draw(k.w, k.h, down);
        b.DisabledSkinRect = Draw(k.w, k.h, disabled);
        b.FocusedSkinRect = Draw(k.w, k.h, focused);
        // The controls draw the arrow over the button image themselves.
        Font(b, Text);
        b.ActiveFontColor = ToColor(Text);
        b.DownFontColor = ToColor(Text);
        b.DisabledFontColor = ToColor(DisabledText);
        b.ShowFocus = true;
        // The state change is animated only on glossier skins, above 0.4.
        b.Morphing = D.Gloss > 0.4;
        b.MorphKind = mkDefault;
    }
}

void TBuilder::MenuButtons() {
    for (const char* name :
         {"toolmenubutton", "toolmenutrackbutton", "bigtoolmenubutton", "bigtoolmenutrackbutton"}) {
        // Names starting with 'b' are the big kinds, 56 x 52; the others are 52 x 26.
        const bool big = name[0] == 'b';
        const int w = big ? 56 : 52, h = big ? 52 : 26;
        auto& b = Control<TlxDataSkinMenuButtonControl>(name);
        const int corner = std::max(D.Radius, 2) + 1;
        Nine(b, Draw(w, h, Flat.Normal), corner);
        b.ActiveSkinRect = Draw(w, h, Flat.Hot);
        b.DownSkinRect = Draw(w, h, Flat.Down);
        b.DisabledSkinRect = Draw(w, h, Flat.Disabled);
        b.FocusedSkinRect = Draw(w, h, Flat.Focused);
        // The drop-down part is its own 15-pixel-wide hot picture, painted with its down arrow
        // here, unlike plain buttons, which leave the arrow to the control.
        b.TrackButtonRect = Draw(15, h, Flat.Hot);
        Paint().Arrow(b.TrackButtonRect, TArrow::Down, 7, Text);
        Font(b, Text);
        b.ActiveFontColor = b.DownFontColor = ToColor(Text);
        b.DisabledFontColor = ToColor(DisabledText);
    }
}

// ---- check boxes and radio buttons

void TBuilder::CheckBoxes() {
    // The box stands out at 3:1 on every surface it may lie on, in every
    // state, all round its outline as drawn (a ring's diagonals are
    // anti-aliased): its edge is moved toward the text colour until it does,
    // the hot edge from the accent, the disabled edge from the face as far as
    // it may; a palette in which even the text colour does not is refused.
    const TRgb box = D.Window;
    // The box may lie on the plain face, a tab sheet's page or the bottom of the form's
    // background, so it is measured on all three.
    const std::vector<TRgb> surfaces = {D.Face, TabPage(), BackgroundBottom()};
    // One box, 16 x 16 with a margin of the face, at Cell.
    auto mark = [&](TSkinPainter p, const TRect& cell, bool radio, TRgb edge, bool checked, bool enabled,
                    bool grayed) {
        // The 1-pixel face margin fills the whole 16 x 16 cell; the box itself is the 14 x 14
        // inside it.
        p.Fill(cell, D.Face);
        const TRect r{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
        // Checked and enabled fills with the accent and ticks in AccentText, except in high
        // contrast, where a checked box keeps the window fill and an accent tick. Disabled boxes
        // are half-way to the face.
        const TRgb fill = checked && enabled && !HighContrast() ? D.Accent
                          : enabled                             ? box
                                                                : Mix(box, D.Face, 0.5);
        const TRgb tick = checked && enabled && !HighContrast() ? D.AccentText
                          : enabled                             ? D.Accent
                                                                : Mix(Text, D.Face, 0.5);
        if (radio) {
            // The ring fills the box's middle pixels whole, so its edge is crisp there.
            p.Disc(r.Left + 7, r.Top + 7, 7, edge);
            p.Disc(r.Left + 7, r.Top + 7, 6, checked || grayed ? fill : box);
            if (checked) p.Disc(r.Left + 7, r.Top + 7, 2.6, tick);
        } else {
            TBoxStyle s{fill, fill, edge, 0, 0, 0, 0, std::min(D.Radius, 3)};
            // A grayed box keeps the window fill and shows a 6 x 6 square in the edge colour (14
            // minus 4 on each side).
            if (grayed) s.Top = s.Bottom = box;
            p.Box(r, s);
            if (checked) p.Check(r, tick);
            if (grayed) p.Fill({r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4}, edge);
        }
    };
    // The weakest outline of the boxes of a state, checked, unchecked and
    // (enabled) grayed, on every surface.
    auto weakest = [&](bool radio, TRgb edge, bool enabled) {
        // 21 is the highest contrast ratio possible, so any measured outline lowers it.
        double least = 21;
        // Enabled boxes are measured unchecked, checked and grayed (looks 0, 1 and 2); disabled
        // ones only the first two, because no disabled grayed image is drawn.
        for (int look = 0; look < (enabled ? 3 : 2); ++look) {
            TBitmap b(16, 16);
            mark(TSkinPainter(b, D.GlyphWeight), {0, 0, 16, 16}, radio, edge, look == 1, enabled, look == 2);
            for (TRgb surface : surfaces) {
                // The mark is measured as it would appear over the surface, against a bitmap of
                // the surface alone, so only the outline's own stand-out counts.
                const TBitmap drawn = MarkOnSurface(b, {0, 0, 16, 16}, surface);
                TBitmap bare(drawn.Width(), drawn.Height());
                bare.Fill(0xFF000000u | surface);
                least = std::min(least, OutlineContrast(drawn, bare));
            }
        }
        return least;
    };
    struct TEdges {
        TRgb Rest, Hot, Disabled;
    };
    // A ring's edge is anti-aliased all round, so a radio button's may need
    // more than a check box's.
    auto edges = [&](bool radio) {
        const char* what = radio ? "a radio button's ring" : "a check box's box";
        auto refuse = [&](const char* state, double ratio) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", ratio);
            throw Exception(std::string(D.Name) + ": " + what + state + " stands out at " + text + ":1");
        };
        TEdges e;
        // Starts a quarter of the way from the button border toward the text. The first loop
        // brings the flat colour to 3.1:1 on the face; the second keeps the same step count going
        // until the drawn outline reaches 3:1 everywhere. Both stop once t passes 1.0.
        e.Rest = Mix(D.ButtonBorder, Text, 0.25);
        double t = 0.3;
        for (; Contrast(e.Rest, D.Face) < 3.1 && t <= 1.0; t += 0.05)
            e.Rest = Mix(D.ButtonBorder, Text, t);
        for (; weakest(radio, e.Rest, true) < 3 && t <= 1.0; t += 0.05)
            e.Rest = Mix(D.ButtonBorder, Text, t);
        if (const double w = weakest(radio, e.Rest, true); w < 3) refuse("", w);
        // The hot edge starts at the accent and moves 5 % toward the text at a time until it
        // stands out.
        e.Hot = D.Accent;
        for (double toText = 0.05; weakest(radio, e.Hot, true) < 3 && toText <= 1.0; toText += 0.05)
            e.Hot = Mix(D.Accent, Text, toText);
        if (const double w = weakest(radio, e.Hot, true); w < 3) refuse(" under the pointer", w);
        // Tries 50 %, 45 % and so on toward the face and keeps the first, which is the palest mix
        // that still reaches 3:1; if none does, it stays the resting edge, which the check below
        // must still pass.
        e.Disabled = e.Rest;
        for (double toFace = 0.5; toFace > 0; toFace -= 0.05)
            if (weakest(radio, Mix(e.Rest, D.Face, toFace), false) >= 3) {
                e.Disabled = Mix(e.Rest, D.Face, toFace);
                break;
            }
        if (const double w = weakest(radio, e.Disabled, false); w < 3) refuse(" disabled", w);
        return e;
    };
    for (bool radio : {false, true}) {
        const TEdges e = edges(radio);
        auto& c = Control<TlxDataSkinCheckRadioControl>(radio ? "radiobox" : "checkbox");
        // The strip is only face-coloured background; the box images are separate cells placed at
        // CheckImageArea.
        const TRect strip = Cell(120, 20);
        Paint().Fill(strip, D.Face);
        // The left 20 pixels, where the box sits, stay fixed and the rest of the strip stretches
        // behind the caption.
        HorizontalStrip(c, strip, 20);
        // The 16 x 16 image area starts 1 pixel in and 2 down, leaving the caption from x 20 on.
        c.CheckImageArea = {1, 2, 17, 18};
        c.TextArea = {20, 0, 120, 20};
        c.ActiveSkinRect = strip;
        // The controls leave out the colour of an image's bottom-left pixel:
        // a margin of the face keeps the box's own edge, square or round.
        auto cell = [&](bool checked, bool active, bool enabled, bool grayed) {
            const TRect r = Cell(16, 16);
            mark(Paint(), r, radio,
                 !enabled ? e.Disabled
                 : active ? e.Hot
                          : e.Rest,
                 checked, enabled, grayed);
            return r;
        };
        c.CheckImageRect = cell(true, false, true, false);
        c.UnCheckImageRect = cell(false, false, true, false);
        c.ActiveCheckImageRect = cell(true, true, true, false);
        c.ActiveUnCheckImageRect = cell(false, true, true, false);
        c.UnEnabledCheckImageRect = cell(true, false, false, false);
        c.UnEnabledUnCheckImageRect = cell(false, false, false, false);
        // Grayed images are drawn unchecked, with the square in the middle, in the resting and the
        // hot edge.
        c.GrayedCheckImageRect = cell(false, false, true, true);
        c.ActiveGrayedCheckImageRect = cell(false, true, true, true);
        Font(c, Text);
        c.ActiveFontColor = ToColor(Text);
        c.UnEnabledFontColor = ToColor(DisabledText);
        // The flat look, which the program uses, draws its caption in this
        // colour on its parent: the face, a panel or a group box.
        c.FrameFontColor = ToColor(Text);
    }
}

// ---- labels

void TBuilder::Labels() {
    {
        auto& l = Control<TlxDataSkinLabelControl>("label");
        const TRect r = Cell(40, 20);
        Paint().Fill(r, D.Face);
        HorizontalStrip(l, r, 2);
        Font(l, Text);
    }
    {
        auto& l = Control<TlxDataSkinLabelControl>("menuheader");
        const TRect r = Cell(40, 20);
        // The band is 10 % toward the accent and its last row is half-way again toward the accent,
        // underlining the header.
        const TRgb band = Mix(D.Window, D.Accent, 0.10);
        Paint().Fill(r, band);
        Paint().Fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, Mix(band, D.Accent, 0.5));
        HorizontalStrip(l, r, 2);
        Font(l, WindowText);
        l.FontStyle = TFontStyles{fsBold};
    }
    {
        auto& l = Control<TlxDataSkinLabelControl>("statuspanel");
        const TRect r = Cell(40, 20);
        // Light skins darken the top 2 % so the panel reads slightly sunken; dark skins keep it
        // flat.
        TBoxStyle s{
            Darker(D.Face, Dark() ? 0.0 : 0.02), D.Face, Mix(D.Face, D.ButtonBorder, 0.6), 0, 0, 0, 0, 2};
        Paint().Box(r, s);
        Nine(l, r, 3);
        Font(l, Text);
    }
    auto& s = Control<TlxDataSkinStdLabelControl>("stdlabel");
    // -1 gives the plain label no picture, so only its font colours apply.
    s.PictureIndex = -1;
    Font(s, Text);
    s.ActiveFontColor = ToColor(HighContrast() ? D.Accent : Text);
}

// ---- panels

void TBuilder::Panels() {
    // The divider and border colour shared by the panels, 55 % of the way from the face to the
    // button border.
    const TRgb line = Mix(D.Face, D.ButtonBorder, 0.55);
    auto panel = [&](const char* name, const TRect& r, int corner) -> TlxDataSkinPanelControl& {
        auto& p = Control<TlxDataSkinPanelControl>(name);
        Nine(p, r, corner);
        Font(p, Text);
        return p;
    };
    panel("panel", Draw(48, 48, {D.Face, D.Face, line, 0, 0, 0, 0, 0}), 2);
    {
        const TRect r = Cell(64, 64);
        const TRgb head = Mix(D.Face, D.Accent, 0.08);
        Paint().Box({r.Left, r.Top + 8, r.Right, r.Bottom}, {D.Face, D.Face, line, 0, 0, 0, 0, D.Radius});
        Paint().Fill({r.Left + 8, r.Top, r.Right - 8, r.Top + 17}, D.Face);
        Paint().Fill({r.Left + 8, r.Top + 17, r.Right - 8, r.Top + 18}, Mix(head, D.Accent, 0.4));
        auto& g = panel("groupbox", r, 0);
        // These points replace the ones Nine set with a corner of 0: the parts between x 10 and 54
        // and y 22 and 56 stretch, so the caption corner and the edges stay whole.
        g.LTPoint = {10, 22};
        g.RTPoint = {54, 22};
        g.LBPoint = {10, 56};
        g.RBPoint = {54, 56};
        g.ClRect = {10, 22, 54, 56};
        g.CaptionRect = {10, 0, 54, 18};
        g.Alignment = taLeftJustify;
        g.FontStyle = TFontStyles{fsBold};
    }
    const TRgb barTop = Dark() ? Lighter(D.Face, 0.06) : Lighter(D.Face, 0.6);
    const TRgb barBottom = Dark() ? D.Face : Darker(D.Face, 0.03);
    for (const char* name : {"toolpanel", "resizetoolpanel", "bigtoolpanel"}) {
        const bool big = name[0] == 'b';
        // Big tool panels are 60 tall, the others 32; each has the gradient with a 1-pixel line at
        // the bottom.
        const TRect r = Cell(48, big ? 60 : 32);
        Paint().VerticalGradient(r, barTop, barBottom);
        Paint().Fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, line);
        panel(name, r, 2);
    }
    {
        const TRect r = Cell(48, 24);
        Paint().Fill(r, Mix(D.Face, D.ButtonBorder, 0.12));
        Paint().Fill({r.Left, r.Top, r.Right, r.Top + 1}, line);
        panel("statusbar", r, 2);
    }
    auto& box = Control<TlxDataSkinScrollBoxControl>("scrollbox");
    Nine(box, Draw(48, 48, {D.Window, D.Window, line, 0, 0, 0, 0, 0}), 2);
}

// ---- scroll bars, splitters, up-down buttons, the slider and the bevel

void TBuilder::ScrollBars() {
    // The track and thumb colours lean further toward the window on dark skins, so the bar still
    // shows against the face.
    const TRgb track = Mix(D.Face, D.Window, Dark() ? 0.6 : 0.4);
    const TRgb thumb = Mix(D.ButtonBorder, D.Face, Dark() ? 0.2 : 0.35);
    for (const char* name : {"hscrollbar", "vscrollbar", "bothhscrollbar"}) {
        const bool v = name[0] == 'v';
        auto& s = Control<TlxDataSkinScrollBarControl>(name);
        // A 17-pixel-thick bar 60 pixels long, whose 17-pixel ends hold the buttons and stay fixed
        // while the track between them stretches.
        const int t = 17, len = 60;
        const TRect r = v ? Cell(t, len) : Cell(len, t);
        Paint().Fill(r, track);
        if (v) {
            VerticalStrip(s, r, t);
            s.TrackArea = {0, t, t, len - t};
        } else {
            HorizontalStrip(s, r, t);
            s.TrackArea = {t, 0, len - t, t};
        }
        // With no style only the arrow is drawn on what is already beneath; the pressed state's
        // arrow is the accent, the others the text colour.
        auto arrowButton = [&](const TRect& c, TArrow a, const TBoxStyle* style) {
            if (style) Paint().Box(c, *style);
            Paint().Arrow(c, a, 7, style == &Buttons.Down ? D.Accent : Text);
            return c;
        };
        auto stateButton = [&](TArrow a, const TBoxStyle* style) {
            const TRect c = Cell(t, t);
            Paint().Fill(c, track);
            return arrowButton(c, a, style);
        };
        // The bar reads its two buttons in its own coordinates and draws
        // their normal state as part of its image: the up button, which
        // increases, at the far end (right or bottom), moving with it; the
        // down button at the near end. The other states are pictures of a
        // button alone.
        const TArrow up = v ? TArrow::Down : TArrow::Right, down = v ? TArrow::Up : TArrow::Left;
        const TRect nearEnd{0, 0, t, t};
        const TRect farEnd = v ? TRect{0, len - t, t, len} : TRect{len - t, 0, len, t};
        // For a horizontal bar farEnd is {43, 0, 60, 17}, so the up arrow is painted 43 pixels
        // into the bar's cell, while the field stores the relative rectangle.
        arrowButton({r.Left + farEnd.Left, r.Top + farEnd.Top, r.Left + farEnd.Right, r.Top + farEnd.Bottom},
                    up, nullptr);
        arrowButton({r.Left, r.Top, r.Left + t, r.Top + t}, down, nullptr);
        s.UpButtonRect = farEnd;
        s.ActiveUpButtonRect = stateButton(up, &Buttons.Hot);
        s.DownUpButtonRect = stateButton(up, &Buttons.Down);
        s.DownButtonRect = nearEnd;
        s.ActiveDownButtonRect = stateButton(down, &Buttons.Hot);
        s.DownDownButtonRect = stateButton(down, &Buttons.Down);
        auto thumbImage = [&](TRgb color) {
            // The thumb pictures are 30 long, inset 3 across the bar and 1 along it, so the track
            // shows around them; ThumbOffset keeps 6 pixels at each end fixed when the thumb
            // stretches.
            const TRect c = v ? Cell(t, 30) : Cell(30, t);
            Paint().Fill(c, track);
            const TRect inner = v ? TRect{c.Left + 3, c.Top + 1, c.Right - 3, c.Bottom - 1}
                                  : TRect{c.Left + 1, c.Top + 3, c.Right - 1, c.Bottom - 3};
            Paint().Box(inner, {color, color, color, 0, 0, 0, 0, std::min(D.Radius, 5)});
            return c;
        };
        s.ThumbRect = thumbImage(thumb);
        s.ActiveThumbRect = thumbImage(Mix(thumb, D.Accent, 0.45));
        s.DownThumbRect = thumbImage(D.Accent);
        s.ThumbOffset1 = s.ThumbOffset2 = 6;
        s.ThumbStretchEffect = true;
        s.ThumbMinSize = 16;
        s.ThumbMinPageSize = 8;
    }
}

void TBuilder::SmallControls() {
    const TRgb line = Mix(D.Face, D.ButtonBorder, 0.55);
    for (const char* name : {"hsplitter", "vsplitter"}) {
        const bool h = name[0] == 'h';
        auto& s = Control<TlxDataSkinSplitterControl>(name);
        // Horizontal splitters are 40 x 6, vertical 6 x 40, with a separate 20-pixel gripper cell
        // drawn on the face.
        const TRect r = h ? Cell(40, 6) : Cell(6, 40);
        Paint().Fill(r, D.Face);
        if (h)
            HorizontalStrip(s, r, 2);
        else
            VerticalStrip(s, r, 2);
        s.GripperRect = h ? Cell(20, 6) : Cell(6, 20);
        Paint().Fill(s.GripperRect, D.Face);
        Paint().Grip(s.GripperRect, h, Lighter(D.Face, 0.5), Mix(D.Face, Text, 0.45));
    }
    auto& bevel = Control<TlxDataSkinBevel>("bevel");
    // A bevel has no picture; it draws only with the light and dark colours.
    bevel.PictureIndex = -1;
    bevel.LightColor = ToColor(Dark() ? Lighter(D.Face, 0.12) : Lighter(D.Face, 0.7));
    bevel.DarkColor = ToColor(line);

    for (const char* name : {"vupdown", "hupdown"}) {
        const bool v = name[0] == 'v';
        auto& u = Control<TlxDataSkinUpDownControl>(name);
        // A vertical control is 16 x 24 with two 16 x 12 buttons stacked; a horizontal one is 24 x
        // 16 with 12 x 16 buttons side by side.
        const int bw = v ? 16 : 12, bh = v ? 12 : 16;
        const TRect whole = v ? Cell(16, 24) : Cell(24, 16);
        TBoxStyle n = Buttons.Normal, hot = Buttons.Hot, down = Buttons.Down;
        for (TBoxStyle* s : {&n, &hot, &down})
            s->Radius = std::min(s->Radius, 3);
        // The control reads its two buttons in its own coordinates and draws
        // their normal state as part of its image: the up button, which
        // increases, on top or on the right, the down button below or on
        // the left. The other states are pictures of a button alone.
        const TArrow up = v ? TArrow::Up : TArrow::Right, second = v ? TArrow::Down : TArrow::Left;
        const TRect upPart = v ? TRect{0, 0, bw, bh} : TRect{bw, 0, 2 * bw, bh};
        const TRect downPart = v ? TRect{0, bh, bw, 2 * bh} : TRect{0, 0, bw, bh};
        // The normal look of both buttons is painted into the one 'whole' cell at their relative
        // positions: vertically the up part is the top half, horizontally the right half {12, 0,
        // 24, 16}.
        for (auto [part, arrow] : {std::pair{upPart, up}, std::pair{downPart, second}}) {
            const TRect r{whole.Left + part.Left, whole.Top + part.Top, whole.Left + part.Right,
                          whole.Top + part.Bottom};
            Paint().Box(r, n);
            Paint().Arrow(r, arrow, 6, Text);
        }
        u.SkinRect = whole;
        auto button = [&](const TBoxStyle& s, TArrow arrow) {
            const TRect c = Draw(bw, bh, s);
            Paint().Arrow(c, arrow, 6, Text);
            return c;
        };
        u.UpButtonRect = upPart;
        u.ActiveUpButtonRect = button(hot, up);
        u.DownUpButtonRect = button(down, up);
        u.DownButtonRect = downPart;
        u.ActiveDownButtonRect = button(hot, second);
        u.DownDownButtonRect = button(down, second);
    }

    auto& s = Control<TlxDataSkinSlider>("slider");
    const TRgb groove = Mix(D.Face, D.ButtonBorder, 0.5);
    s.HRulerRect = Cell(60, 6);
    // Both rulers are 6-pixel grooves with a border 20 % toward the text and rounded ends of 3.
    Paint().Box(s.HRulerRect, {groove, groove, Mix(groove, Text, 0.2), 0, 0, 0, 0, 3});
    s.VRulerRect = Cell(6, 60);
    Paint().Box(s.VRulerRect, {groove, groove, Mix(groove, Text, 0.2), 0, 0, 0, 0, 3});
    TBoxStyle knob = Buttons.Normal;
    knob.Border = D.Accent;
    // The knob is rounder than the buttons by 2, capped at 6, with an accent border so it stands
    // out on the groove.
    knob.Radius = std::min(D.Radius + 2, 6);
    s.HThumbRect = Draw(12, 18, knob);
    s.VThumbRect = Draw(18, 12, knob);
    // The horizontal ruler doubles as the slider's base picture; the face colour fills around it.
    s.SkinRect = s.HRulerRect;
    s.EdgeSize = 3;
    s.BGColor = ToColor(D.Face);
    s.PointsColor = ToColor(Mix(Text, D.Face, 0.4));
}

// ---- edits, lists and views

void TBuilder::Edits() {
    // The border moves 10 % (dark skins) or 15 % (light) from the button border toward the text,
    // so edits stand apart from the window they hold.
    const TRgb border = Mix(D.ButtonBorder, Text, Dark() ? 0.1 : 0.15);
    const int radius = std::min(D.Radius, 4);
    const TBoxStyle normal{D.Window, D.Window, border, 0, 0, 0, 0, radius};
    TBoxStyle active = normal;
    active.Border = D.Accent;
    active.Inner = D.Accent;
    active.InnerAmount = 0.3;
    for (const char* name : {"edit", "memo"}) {
        // The memo is created as its own type but handled through the edit base; only the
        // dynamic_cast below sets what a memo alone has.
        TlxDataSkinEditControl& e = std::string(name) == "memo" ? Control<TlxDataSkinMemoControl>(name)
                                                                : Control<TlxDataSkinEditControl>(name);
        // With radius capped at 4, the corner is between 3 and 5, so a 60 x 22 image keeps a
        // stretchable middle.
        Nine(e, Draw(60, 22, normal), std::max(radius, 2) + 1);
        e.ActiveSkinRect = Draw(60, 22, active);
        Font(e, WindowText);
        e.ActiveFontColor = ToColor(WindowText);
        e.DisabledFontColor = ToColor(DisabledWindowText);
        if (auto* m = dynamic_cast<TlxDataSkinMemoControl*>(&e))
            m->BGColor = m->ActiveBGColor = ToColor(D.Window);
    }
    ButtonEdit(normal, active);
}

// The edit with a push button at its right end. The control reads ButtonRect
// in the description's own coordinates and draws the normal button as part
// of the frame: the frame picture carries it in its right-hand part, which
// moves with the right edge; the other states are pictures of the button
// alone, copied over it.
void TBuilder::ButtonEdit(const TBoxStyle& Normal, const TBoxStyle& Active) {
    constexpr int W = 80, H = 22, ButtonSize = 18;
    // In the 80 x 22 description the button is {60, 2, 78, 20}, 18 pixels square, 2 pixels in from
    // the right, top and bottom.
    const TRect button{W - 2 - ButtonSize, 2, W - 2, H - 2};
    auto face = [&](const TRect& r, const TBoxStyle& s, TRgb glyph) {
        TBoxStyle b = s;
        b.Radius = std::min(b.Radius, 3);
        Paint().Box(r, b);
        // Three dots 4 pixels apart: for the button above they sit at x 65, 69 and 73, y 11.5.
        for (int i = -1; i <= 1; ++i)
            Paint().Disc((r.Left + r.Right) / 2.0 + i * 4, r.Top + r.Height() / 2.0 + 0.5, 1.2, glyph);
    };
    auto frame = [&](const TBoxStyle& s) {
        // The frame picture carries the normal button in both its resting and active looks, so the
        // button does not change when the field gains focus.
        const TRect r = Draw(W, H, s);
        face({r.Left + button.Left, r.Top + button.Top, r.Left + button.Right, r.Top + button.Bottom},
             Buttons.Normal, Text);
        return r;
    };
    auto state = [&](const TBoxStyle& s, TRgb glyph) {
        const TRect r = Cell(ButtonSize, ButtonSize);
        // State pictures are painted on the window colour so their rounded corners blend into the
        // field.
        Paint().Fill(r, D.Window);
        face(r, s, glyph);
        return r;
    };
    auto& e = Control<TlxDataSkinEditControl>("buttonedit");
    const int corner = std::max(std::min(D.Radius, 4), 2) + 1;
    Nine(e, frame(Normal), corner);
    e.ActiveSkinRect = frame(Active);
    // As in the combo box, the one row of the right-hand part that stretches
    // with the height lies above the button's dots.
    e.RTPoint = {button.Left - 1, button.Top + 4};
    e.RBPoint = {button.Left - 1, button.Top + 5};
    // Text stops one pixel short of the button.
    e.ClRect.Right = button.Left - 1;
    Font(e, WindowText);
    e.ActiveFontColor = ToColor(WindowText);
    e.DisabledFontColor = ToColor(DisabledWindowText);
    e.ButtonRect = button;
    e.ActiveButtonRect = state(Buttons.Hot, Text);
    e.DownButtonRect = state(Buttons.Down, Text);
    e.UnEnabledButtonRect = state(Buttons.Disabled, DisabledText);
}

void TBuilder::Lists() {
    const TRgb border = Mix(D.ButtonBorder, Text, Dark() ? 0.1 : 0.15);
    const int radius = std::min(D.Radius, 4);
    const TBoxStyle frame{D.Window, D.Window, border, 0, 0, 0, 0, radius};
    // High contrast selects with the plain accent; otherwise the selection colour comes from a mix
    // of the accent and the window.
    const TRgb selected = HighContrast() ? D.Accent : Mix(D.Accent, D.Window, 0.0);
    // A row cell 60 wide; a non-window fill is drawn as a box 1 pixel in from each side, rounded
    // by at most 3.
    auto item = [&](TRgb fill, int height = 20) {
        const TRect r = Cell(60, height);
        Paint().Fill(r, D.Window);
        if (fill != D.Window)
            Paint().Box({r.Left + 1, r.Top, r.Right - 1, r.Bottom},
                        {fill, fill, fill, 0, 0, 0, 0, std::min(D.Radius, 3)});
        return r;
    };
    {
        auto& l = Control<TlxDataSkinListBox>("listbox");
        Nine(l, Draw(64, 64, frame), std::max(radius, 2) + 1);
        l.SItemRect = item(D.Window);
        l.ActiveItemRect = item(selected);
        // The focused row fills its whole width, under the dotted mark.
        {
            // The focused row is 12 % darker than the selection (not darkened in high contrast),
            // so both can be seen; the check after the settings holds AccentText to 4.5:1 on it.
            const TRgb focused = Darker(selected, HighContrast() ? 0.0 : 0.12);
            l.FocusItemRect = Cell(60, 20);
            Paint().Fill(l.FocusItemRect, focused);
        }
        l.ShowFocus = true;
        l.ItemLeftOffset = l.ItemRightOffset = 4;
        l.ItemTextRect = {6, 0, 54, 20};
        Font(l, WindowText);
        l.ActiveFontColor = l.FocusFontColor = ToColor(D.AccentText);
        // These names must match the scroll bar controls ScrollBars creates.
        l.HScrollBarName = "hscrollbar";
        l.VScrollBarName = "vscrollbar";
        l.BothScrollBarName = "bothhscrollbar";
        Need("the focused list item", D.AccentText, Darker(selected, HighContrast() ? 0.0 : 0.12));
    }
    {
        // The box carries its drop-down button at the right. The corner
        // points put the button in the right-hand part, which moves with the
        // right edge, and the one row that stretches with the box's height
        // lies above the arrow, so the arrow stays whole at any height.
        auto& c = Control<TlxDataSkinComboBox>("combobox");
        constexpr int W = 80, H = 21, ButtonWidth = 18;
        // In the 80 x 21 box the button is {60, 2, 78, 19}: 18 wide and 17 tall.
        const TRect button{W - 2 - ButtonWidth, 2, W - 2, H - 2};
        const int corner = std::max(radius, 2) + 1;
        auto buttonFace = [&](const TRect& r, const TBoxStyle& s, TRgb glyph) {
            TBoxStyle b = s;
            b.Radius = std::min(b.Radius, 3);
            Paint().Box(r, b);
            Paint().Arrow(r, TArrow::Down, 8, glyph);
        };
        auto box = [&](const TBoxStyle& s) {
            const TRect r = Draw(W, H, s);
            buttonFace(
                {r.Left + button.Left, r.Top + button.Top, r.Left + button.Right, r.Top + button.Bottom},
                Buttons.Normal, Text);
            return r;
        };
        TBoxStyle hot = frame;
        hot.Border = Mix(border, D.Accent, 0.7);
        c.SkinRect = box(frame);
        c.ActiveSkinRect = box(hot);
        c.LTPoint = {corner, corner};
        // The single stretching row is y 6 to 7, between the button's top and its arrow, and the
        // client area stops at x 59.
        c.RTPoint = {button.Left - 1, button.Top + 4};
        c.LBPoint = {corner, H - corner};
        c.RBPoint = {button.Left - 1, button.Top + 5};
        c.ClRect = {3, 3, button.Left - 1, H - 3};
        c.LeftStretch = c.TopStretch = c.RightStretch = c.BottomStretch = true;
        c.StretchEffect = true;
        c.StretchType = lxstFull;
        // Rows are as tall as the text area, 21 - 6 = 15, so an item fits the box's own height.
        const int itemHeight = c.ClRect.Height();
        c.SItemRect = item(D.Window, itemHeight);
        // Hot rows look like resting ones; only the focused row carries the selection colour.
        c.ActiveItemRect = item(D.Window, itemHeight);
        c.FocusItemRect = item(selected, itemHeight);
        c.ItemLeftOffset = c.ItemRightOffset = 4;
        c.ItemTextRect = {4, 0, 56, itemHeight};
        Font(c, WindowText);
        c.ActiveFontColor = ToColor(WindowText);
        c.FocusFontColor = ToColor(D.AccentText);
        auto state = [&](const TBoxStyle& s, TRgb glyph) {
            const TRect r = Cell(button.Width(), button.Height());
            Paint().Fill(r, D.Window);
            buttonFace(r, s, glyph);
            return r;
        };
        c.ButtonRect = button;
        c.ActiveButtonRect = state(Buttons.Hot, Text);
        c.DownButtonRect = state(Buttons.Down, Text);
        c.UnEnabledButtonRect = state(Buttons.Disabled, DisabledText);
        // The drop-down list reuses the listbox control's looks by this name.
        c.ListBoxName = "listbox";
        c.ShowFocus = false;
    }
    auto& tree = Control<TlxDataSkinTreeView>("treeview");
    // The tree and list views have no picture; they paint only with their font and background
    // colours.
    tree.PictureIndex = -1;
    Font(tree, WindowText);
    tree.BGColor = ToColor(D.Window);
    auto& list = Control<TlxDataSkinListView>("listview");
    list.PictureIndex = -1;
    Font(list, WindowText);
    list.BGColor = ToColor(D.Window);
}

void TBuilder::Tabs() {
    auto& t = Control<TlxDataSkinTabControl>("tab");
    const TRgb line = Mix(D.ButtonBorder, D.Face, 0.2);
    const TRgb page = TabPage();
    // The sheet is a square-cornered 64 x 64 box whose 3-pixel border stays fixed while the rest
    // stretches.
    t.SkinRect = Draw(64, 64, {page, page, line, 0, 0, 0, 0, 0});
    t.LTPoint = {3, 3};
    t.RTPoint = {61, 3};
    t.LBPoint = {3, 61};
    t.RBPoint = {61, 61};
    t.ClRect = {3, 3, 61, 61};
    t.LeftStretch = t.TopStretch = t.RightStretch = t.BottomStretch = t.StretchEffect = true;
    auto tab = [&](TRgb top, TRgb bottom, TRgb border, bool mark) {
        const TRect r = Cell(60, 24);
        // The box reaches 6 rows past the cell, so its rounded bottom corners and bottom border
        // lie outside the kept picture, leaving the tab open at the bottom; those rows are then
        // refilled with the face.
        Paint().Box({r.Left, r.Top, r.Right, r.Bottom + 6},
                    {top, bottom, border, 0, 0, 0, 0, std::min(D.Radius, 5)});
        Paint().Fill({r.Left, r.Bottom, r.Right, r.Bottom + 6}, D.Face);
        // Selected and focused tabs carry a 2-pixel accent line inset 3 at their top.
        if (mark) Paint().Fill({r.Left + 3, r.Top + 1, r.Right - 3, r.Top + 3}, D.Accent);
        return r;
    };
    // Resting tabs use a button-like gradient; the selected and focused ones use the page colour,
    // so they join the sheet beneath.
    t.TabRect = tab(Mix(D.Face, D.ButtonBottom, 0.6), D.ButtonBottom, line, false);
    t.ActiveTabRect = tab(page, page, line, true);
    t.FocusTabRect = tab(page, page, D.Accent, true);
    t.MouseInTabRect = tab(Mix(D.ButtonTop, D.Accent, 0.1), Mix(D.ButtonBottom, D.Accent, 0.1),
                           Mix(line, D.Accent, 0.6), false);
    t.TabLeftOffset = t.TabRightOffset = 6;
    t.TabStretchEffect = true;
    // The strip behind the tabs is face with the sheet's line along its bottom.
    t.TabsBGRect = Cell(40, 24);
    Paint().Fill(t.TabsBGRect, D.Face);
    Paint().Fill({t.TabsBGRect.Left, t.TabsBGRect.Bottom - 1, t.TabsBGRect.Right, t.TabsBGRect.Bottom}, line);
    Font(t, Text);
    t.ActiveFontColor = t.FocusFontColor = t.MouseInFontColor = ToColor(Text);
    // The dotted focus mark, in the text's colour, lies inside the border and
    // the accent line at the top, on the tab's page colour.
    t.ShowFocus = true;
    t.FocusOffsetX = 4;
    t.FocusOffsetY = 4;
    // Names the horizontal up-down control from SmallControls for scrolling the tabs.
    t.UpDown = "hupdown";
    auto close = [&](const TBoxStyle* s) {
        const TRect r = Cell(14, 14);
        Paint().Fill(r, page);
        if (s) Paint().Box(r, *s);
        Paint().Cross(r, 6, Text);
        return r;
    };
    // The resting close button is only a cross on the page colour; hot and pressed borrow the
    // button looks.
    t.CloseButtonRect = close(nullptr);
    t.CloseButtonActiveRect = close(&Buttons.Hot);
    t.CloseButtonDownRect = close(&Buttons.Down);
}

// ---- the frame

void TBuilder::Frame() {
    // The frame pictures are 240 x 160, with a 30-pixel caption and a 4-pixel border all round.
    constexpr int W = 240, H = 160, Caption = 30, Border = 4;
    auto frame = [&](TRgb top, TRgb bottom, TRgb border) {
        auto b = std::make_unique<TBitmap>(W, H);
        b->Fill(0xFF000000u | D.Face);
        TSkinPainter p(*b);
        p.VerticalGradient({0, 0, W, Caption}, top, bottom);
        if (D.Gloss > 0) {
            TBitmap& bm = *b;
            // Lightens the top half of the caption, most at the top: with Gloss 0.8, row 0 moves
            // 20 % toward white and row 14 only 0.8 · 0.25 · (1 - 28/30), about 1.3 %.
            for (int y = 0; y < Caption / 2; ++y)
                for (int x = 0; x < W; ++x) {
                    uint32_t& px = bm.ScanLine(y)[x];
                    px = 0xFF000000u | Mix(px & 0xFFFFFF, 0xFFFFFF, D.Gloss * 0.25 * (1 - 2.0 * y / Caption));
                }
        }
        p.Fill({0, Caption, Border, H}, bottom);
        p.Fill({W - Border, Caption, W, H}, bottom);
        p.Fill({0, H - Border, W, H}, bottom);
        p.Fill({0, 0, W, 1}, border);
        p.Fill({0, 0, 1, H}, border);
        p.Fill({W - 1, 0, W, H}, border);
        p.Fill({0, H - 1, W, H}, border);
        // A line between the caption and the client area, half-way between the bottom and border
        // colours.
        p.Fill({Border - 1, Caption - 1, W - Border + 1, Caption}, Mix(bottom, border, 0.5));
        return b;
    };
    // An inactive caption fades towards the face; its text is the caption's
    // own colour or the face's text, whichever reads better as drawn on the
    // bar, its gloss included. The fade goes further where neither reads.
    const TInkFont titleFont{D.Font, D.FontHeight, true};
    TRgb inactiveTop = 0, inactiveBottom = 0;
    // Returns the weakest drawn ratio for a title colour over the bar's glossed top (approximated
    // as 10 % of the gloss toward white), its top and its bottom.
    auto drawn = [&](TRgb text) {
        double weakest = 21;
        for (TRgb bar : {Mix(inactiveTop, 0xFFFFFF, D.Gloss * 0.1), inactiveTop, inactiveBottom})
            weakest = std::min(weakest, DrawnTextContrast(titleFont, DrawnTextSample, text, bar).Ratio);
        return weakest;
    };
    // Fades from 55 % toward 90 % in 5 % steps and stops at the first fade where either colour
    // reaches 4.6 on every part; if none does, the last fade tried stays.
    for (double fade = 0.55; fade <= 0.9; fade += 0.05) {
        inactiveTop = Mix(D.CaptionTop, D.Face, fade);
        inactiveBottom = Mix(D.CaptionBottom, D.Face, fade);
        if (std::max(drawn(D.CaptionText), drawn(Text)) >= 4.6) break;
    }
    // Built after the fade loop because the inactive picture needs its final colours.
    Content.FPicture = frame(D.CaptionTop, D.CaptionBottom, D.FrameBorder);
    Content.FInActivePicture = frame(inactiveTop, inactiveBottom, Mix(D.FrameBorder, D.Face, 0.4));
    Content.FPictureName = "frame.bmp";
    Content.FInActivePictureName = "frameinactive.bmp";
    Content.ClRect = {Border, Caption, W - Border, H - Border};
    // Only x 40 to 130 of the caption stretches, so the caption's left part and the 110 pixels
    // holding the buttons keep their width.
    Content.LTPoint = {40, Caption};
    Content.RTPoint = {W - 110, Caption};
    Content.LBPoint = {40, H - Border};
    Content.RBPoint = {W - 110, H - Border};
    Content.TopStretch = Content.BottomStretch = Content.LeftStretch = Content.RightStretch = true;
    Content.StretchEffect = true;
    Content.CaptionRect = {10, 4, W - 110, Caption - 4};
    // The buttons' band, from x 132 to 234, 22 tall, matches the 28 x 22 face cells drawn below.
    Content.ButtonsRect = {W - 108, 4, W - 6, 4 + 22};
    Content.ButtonsOffset = 2;
    Content.BorderW = Border;
    Content.FormMinWidth = 120;
    Content.InActiveEffect = ieBrightness;

    auto& caption = Object<TlxDataSkinCaption>("caption");
    caption.SkinRect = Content.CaptionRect;
    caption.TextRct = {0, 0, Content.CaptionRect.Width(), Content.CaptionRect.Height()};
    caption.FontName = D.Font;
    caption.FontHeight = D.FontHeight;
    caption.FontStyle = TFontStyles{fsBold};
    caption.ActiveFontColor = ToColor(D.CaptionText);
    // Ties go to the caption's own colour; the flat checks after it hold the chosen colour to
    // 4.5:1 on both ends of the bar.
    const TRgb inactiveText = drawn(D.CaptionText) >= drawn(Text) ? D.CaptionText : Text;
    Need("the inactive caption", inactiveText, inactiveTop);
    Need("the inactive caption's bottom", inactiveText, inactiveBottom);
    caption.FontColor = ToColor(inactiveText);
    caption.Alignment = taLeftJustify;

    struct Button {
        const char* name;
        TlxStdCommand command;
        const char* hint;
    };
    const Button buttons[] = {{"closebutton", cmClose, "Close"},
                              {"maxbutton", cmMaximize, "Maximize"},
                              {"minbutton", cmMinimize, "Minimize"},
                              {"sysmenubutton", cmSysMenu, "System menu"}};
    for (const Button& b : buttons) {
        auto& o = Object<TlxDataSkinStdButton>(b.name);
        o.SkinRectInAPicture = true;
        o.ActivePictureIndex = 0;
        o.Command = b.command;
        o.Hint = b.hint;
        // State 0 is resting, 1 hot, 2 pressed and 3 inactive.
        auto face = [&](int state, bool restore) {
            const TRect r = Cell(28, 22);
            const bool close = b.command == cmClose;
            // Only the close button uses fixed fills; the others mix the caption 18 % (hot) or 30
            // % (pressed) toward its text.
            const TRgb hotFill = close ? 0xC42B1C : Mix(D.CaptionTop, D.CaptionText, 0.18);
            const TRgb downFill = close ? 0x9E2216 : Mix(D.CaptionTop, D.CaptionText, 0.30);
            // The caption bar behind the button, taken from the frame picture.
            const TBitmap& bar = state == 3 ? *Content.FInActivePicture : *Content.FPicture;
            // Fills the cell with column 120 of the frame, rows 4 down, taken from the inactive
            // picture for state 3, so each face's background is the caption gradient exactly where
            // the button sits.
            for (int y = 0; y < r.Height(); ++y)
                for (int x = 0; x < r.Width(); ++x)
                    Atlas.ScanLine(r.Top + y)[r.Left + x] = bar.ScanLine(Content.ButtonsRect.Top + y)[W / 2];
            if (state == 1 || state == 2)
                Paint().Box(r, {state == 1 ? hotFill : downFill, state == 1 ? hotFill : downFill,
                                state == 1 ? hotFill : downFill, 0, 0, 0, 0, std::min(D.Radius, 4)});
            // On the close button's own fills the glyph is white; inactive faces use the inactive
            // title colour, the rest the caption text.
            const TRgb glyph = (close && (state == 1 || state == 2)) ? 0xFFFFFF
                               : state == 3                          ? inactiveText
                                                                     : D.CaptionText;
            if (b.command == cmClose) Paint().Cross(r, 8, glyph);
            if (b.command == cmMinimize) Paint().Minimize(r, 10, glyph);
            if (b.command == cmMaximize)
                restore ? Paint().Restore(r, 10, glyph) : Paint().Maximize(r, 10, glyph);
            if (b.command == cmSysMenu) Paint().Arrow(r, TArrow::Down, 8, glyph);
            return r;
        };
        o.SkinRect = face(0, false);
        o.ActiveSkinRect = face(1, false);
        o.DownRect = face(2, false);
        o.InActiveSkinRect = face(3, false);
        // Maximize also gets four restore pictures, shown while the window is maximised.
        if (b.command == cmMaximize) {
            o.RestoreRect = face(0, true);
            o.RestoreActiveRect = face(1, true);
            o.RestoreDownRect = face(2, true);
            o.RestoreInActiveRect = face(3, true);
            o.RestoreHint = "Restore";
        }
    }
    // Checks that the white glyph reads at 4.5:1 on the close button's hot fill.
    if (Contrast(0xFFFFFF, 0xC42B1C) < 4.5) throw Exception("close button contrast");
}

// ---- menus and the menu bar

void TBuilder::Menus() {
    auto& m = Object<TlxDataSkinMenuItem>("menuitem");
    m.SkinRectInAPicture = true;
    m.ActivePictureIndex = 0;
    // The same band CheckContrast and the disabled menu shade were measured on.
    const TRgb hot = MenuHot();
    auto band = [&](TRgb fill) {
        const TRect r = Cell(60, 22);
        Paint().Fill(r, D.Window);
        // The resting band is plain window; the lit one is a box 2 pixels in at the sides and 1 at
        // top and bottom, edged 40 % toward the accent.
        if (fill != D.Window)
            Paint().Box({r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1},
                        {fill, fill, Mix(fill, D.Accent, 0.4), 0, 0, 0, 0, std::min(D.Radius, 4)});
        return r;
    };
    m.SkinRect = band(D.Window);
    m.ActiveSkinRect = band(hot);
    m.DividerRect = Cell(60, 7);
    Paint().Fill(m.DividerRect, D.Window);
    // The divider is a 1-pixel line on row 3 of its 7, inset 4, 20 % from the window toward the
    // text.
    Paint().Fill(
        {m.DividerRect.Left + 4, m.DividerRect.Top + 3, m.DividerRect.Right - 4, m.DividerRect.Top + 4},
        Mix(D.Window, WindowText, 0.2));
    m.DividerLO = m.DividerRO = 6;
    m.ItemLO = m.ItemRO = 6;
    m.StretchEffect = m.InActiveStretchEffect = m.DividerStretchEffect = true;
    m.FontName = D.Font;
    m.FontHeight = D.FontHeight;
    m.FontStyle = MenuFontStyle();
    m.FontColor = m.ActiveFontColor = ToColor(WindowText);
    m.UnEnabledFontColor = ToColor(DisabledMenuText);
    // Text starts at x 26, right of the 16 x 16 image area at x 4 to 20.
    m.TextRct = {26, 0, 60, 22};
    m.ImageRct = {4, 3, 20, 19};
    // Kind 0 draws a tick, 1 a dot and 2 a submenu arrow, each on the resting or the lit
    // background.
    auto glyph = [&](TRgb back, int kind) {
        const TRect r = Cell(16, 16);
        Paint().Fill(r, back);
        if (kind == 0) Paint().Check(r, D.Accent);
        if (kind == 1) Paint().Disc(r.Left + 8, r.Top + 8, 3.2, D.Accent);
        if (kind == 2) Paint().Arrow(r, TArrow::Right, 8, WindowText);
        return r;
    };
    m.CheckImageRect = glyph(D.Window, 0);
    m.ActiveCheckImageRect = glyph(hot, 0);
    m.RadioImageRect = glyph(D.Window, 1);
    m.ActiveRadioImageRect = glyph(hot, 1);
    m.ArrowImageRect = glyph(D.Window, 2);
    m.ActiveArrowImageRect = glyph(hot, 2);

    // The main menu bar and the objects it names.
    auto& bar = Control<TlxDataSkinMainMenuBar>("mainmenubar");
    bar.SkinRect = Cell(60, 24);
    Paint().Fill(bar.SkinRect, D.Face);
    Paint().Fill({bar.SkinRect.Left, bar.SkinRect.Bottom - 1, bar.SkinRect.Right, bar.SkinRect.Bottom},
                 Mix(D.Face, D.ButtonBorder, 0.5));
    bar.ItemsRect = {2, 1, 58, 23};
    bar.StretchEffect = true;
    // Items are drawn over the bar's own picture rather than on a filled background.
    bar.ItemTransparent = true;
    bar.TrackMarkColor = ToColor(Mix(Text, D.Face, 0.4));
    bar.TrackMarkActiveColor = ToColor(D.Accent);
    // These names must match the item and button objects created below.
    bar.MenuBarItem = "mainmenubaritem";
    bar.CloseButton = "menubarclose";
    bar.MaxButton = "menubarmax";
    bar.MinButton = "menubarmin";
    bar.SysMenuButton = "menubarsysmenu";

    auto& item = Object<TlxDataSkinMainMenuBarItem>("mainmenubaritem");
    item.SkinRectInAPicture = true;
    item.ActivePictureIndex = 0;
    auto cell = [&](TRgb fill) {
        const TRect r = Cell(40, 22);
        Paint().Fill(r, D.Face);
        if (fill != D.Face)
            Paint().Box(r, {fill, fill, Mix(fill, D.Accent, 0.3), 0, 0, 0, 0, std::min(D.Radius, 4)});
        return r;
    };
    item.SkinRect = cell(D.Face);
    item.ActiveSkinRect = cell(Mix(D.Face, D.Accent, 0.14));
    item.DownRect = cell(Mix(D.Face, D.Accent, 0.24));
    // The opened item's fill is the strongest of the three, so it is the one checked for the text.
    Need("the opened menu bar item", Text, Mix(D.Face, D.Accent, 0.24));
    item.FontName = D.Font;
    item.FontHeight = D.FontHeight;
    item.FontStyle = FontStyle();
    item.FontColor = item.ActiveFontColor = item.DownFontColor = ToColor(Text);
    item.UnEnabledFontColor = ToColor(DisabledText);
    item.TextRct = {6, 0, 34, 22};
    item.ItemLO = item.ItemRO = 5;
    item.StretchEffect = true;

    struct Small {
        const char* name;
        TlxStdCommand command;
    };
    // The small buttons shown on the bar, each 18 x 16 on the face.
    for (const Small& s : {Small{"menubarclose", cmClose}, Small{"menubarmax", cmMaximize},
                           Small{"menubarmin", cmMinimize}, Small{"menubarsysmenu", cmSysMenu}}) {
        auto& o = Object<TlxDataSkinMainMenuBarButton>(s.name);
        o.SkinRectInAPicture = true;
        o.ActivePictureIndex = 0;
        o.Command = s.command;
        auto face = [&](const TBoxStyle* style) {
            const TRect r = Cell(18, 16);
            Paint().Fill(r, D.Face);
            if (style) Paint().Box(r, *style);
            if (s.command == cmClose) Paint().Cross(r, 6, Text);
            if (s.command == cmMinimize) Paint().Minimize(r, 8, Text);
            // The maximize button always draws the restore glyph.
            if (s.command == cmMaximize) Paint().Restore(r, 9, Text);
            if (s.command == cmSysMenu) Paint().Arrow(r, TArrow::Down, 6, Text);
            return r;
        };
        o.SkinRect = face(nullptr);
        o.ActiveSkinRect = face(&Buttons.Hot);
        o.DownRect = face(&Buttons.Down);
    }
}

// ---- the whole pictures: client background, popup menu window, hint window

void TBuilder::Windows() {
    // The client background is a 64 x 64 vertical gradient from the face to BackgroundBottom.
    auto client = std::make_unique<TBitmap>(64, 64);
    client->Fill(0xFF000000u | D.Face);
    TSkinPainter(*client).VerticalGradient({0, 0, 64, 64}, D.Face, BackgroundBottom());
    // Index 1 matches the client picture's place in the list built at the end.
    Content.BGPictureIndex = 1;

    auto popup = std::make_unique<TBitmap>(48, 48);
    popup->Fill(0xFF000000u | D.Window);
    TSkinPainter(*popup).Box({0, 0, 48, 48},
                             {D.Window, D.Window, Mix(D.ButtonBorder, WindowText, 0.15), 0, 0, 0, 0, 0});
    auto& pw = *Content.PopupWindow;
    // Index 2 is the popup picture, whose 4-pixel corners stay fixed.
    SpreadWindow(pw, 2, 48, 48, 4);
    pw.ItemsRect = {3, 3, 45, 45};
    pw.ScrollMarkerColor = ToColor(Mix(WindowText, D.Window, 0.4));
    pw.ScrollMarkerActiveColor = ToColor(D.Accent);

    // The same colour the constructor measured WindowText's ink on.
    const TRgb hintBack = Dark() ? Lighter(D.Window, 0.08) : Mix(D.Window, D.Accent, 0.05);
    Need("the hint", WindowText, hintBack);
    auto hint = std::make_unique<TBitmap>(40, 28);
    // Filled with the face first so the rounded corners' outsides are the face.
    hint->Fill(0xFF000000u | D.Face);
    TSkinPainter(*hint).Box({0, 0, 40, 28}, {hintBack, hintBack, Mix(D.ButtonBorder, WindowText, 0.2), 0, 0,
                                             0, 0, std::min(D.Radius, 4)});
    auto& hw = *Content.HintWindow;
    // Index 3 is the hint picture; the 6-pixel corners keep its rounding whole.
    SpreadWindow(hw, 3, 40, 28, 6);
    hw.ClRect = {6, 6, 34, 22};
    hw.FontName = D.Font;
    hw.FontHeight = D.FontHeight;
    hw.FontStyle = FontStyle();
    hw.FontColor = ToColor(WindowText);

    // The atlas, cut to the rows it uses.
    auto atlas = std::make_unique<TBitmap>(TAtlas::Width, Cells.Height());
    for (int y = 0; y < atlas->Height(); ++y)
        std::copy_n(Atlas.ScanLine(y), TAtlas::Width, atlas->ScanLine(y));
    Content.FActivePictures.clear();
    // The push order sets the indices the controls use: atlas 0, client 1, popup 2, hint 3.
    Content.FActivePictures.push_back(std::move(atlas));
    Content.FActivePictures.push_back(std::move(client));
    Content.FActivePictures.push_back(std::move(popup));
    Content.FActivePictures.push_back(std::move(hint));
    Content.FActivePicturesNames.Clear();
    // The names follow the same order as the pictures above.
    for (const char* name : {"controls.bmp", "client.bmp", "popup.bmp", "hint.bmp"})
        Content.FActivePicturesNames.Add(name);
}

void TBuilder::Colors() {
    TlxSkinColors& c = *Content.SkinColors();
    c.SetcBtnFace(ToColor(D.Face));
    c.SetcBtnText(ToColor(Text));
    c.SetcWindow(ToColor(D.Window));
    c.SetcWindowText(ToColor(WindowText));
    c.SetcHighLight(ToColor(D.Accent));
    c.SetcHighLightText(ToColor(D.AccentText));
    // Button highlights lift the face 12 % on dark skins and 70 % on light ones.
    c.SetcBtnHighLight(ToColor(Dark() ? Lighter(D.Face, 0.12) : Lighter(D.Face, 0.7)));
    // Also the colour of disabled text: a plain label's, an office list's.
    c.SetcBtnShadow(ToColor(DisabledText));
    // The colours object derives its view colours itself, so this check reads the
    // inactive-selection colour back from it after the colours above are set.
    Need("the text of a view's unfocused selection", WindowText,
         FromColor(c.ViewItemColors().InactiveSelection));
}

void TBuilder::Build() {
    // Clears Content only here, so a palette the constructor refuses leaves Content as it was,
    // while an exception from a section leaves it partly built.
    Content.ClearAll();
    Content.SkinName = D.Name;
    Content.SkinAuthor = "DuvavudeZaruvove";
    Content.SkinComments = D.Description;
    // Every section takes its atlas cells in this order, which fixes the layout; Windows must come
    // after every section that takes a cell, and Colors and CheckDrawnText, which take none, run
    // last.
    PushButtons();
    MenuButtons();
    CheckBoxes();
    Labels();
    Panels();
    ScrollBars();
    SmallControls();
    Edits();
    Lists();
    Tabs();
    Frame();
    Menus();
    Windows();
    Colors();
    CheckDrawnText();
}

// Every text colour the looks draw with at rest, enabled and disabled, on
// every surface they draw it on, drawn in the skin's font: 4.5:1 on the
// strokes' strongest tenth, 3:1 for what is disabled; the title too, in its
// own font. The rest (hot, pressed, selected) the completeness check holds
// to its colours' contrast.
void TBuilder::CheckDrawnText() const {
    // Every surface is measured with the same sample and, unless it carries its own font, with the
    // skin's font.
    static constexpr std::string_view Sample = "转换时进行实时视频预览设置";
    const TInkFont font{D.Font, D.FontHeight, D.FontBold};
    // Collects every failing surface before throwing, so one error lists them all.
    std::string problems;
    for (const TlxSkinTextSurface& t : SkinTextSurfaces(Content)) {
        if (!t.Caption) continue; // held to its colours' contrast by the completeness check
        const TInkContrast drawn = DrawnTextContrast(t.HasFont ? t.Font : font, Sample, t.Text, t.Surface);
        // Each surface states its own threshold, 4.5 for text and 3 for disabled text.
        if (drawn.Ratio >= t.Least) continue;
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", drawn.Ratio);
        problems += "\n  " + t.Where + " reads at " + ratio + ":1 on its ink (" + drawn.Character + ")";
    }
    if (!problems.empty())
        throw Exception(std::string(D.Name) +
                        ": text drawn in the skin's font reads too faintly:" + problems);
}

} // namespace

void BuildSkin(const TSkinDefinition& Definition, TlxSkinContent& Content) {
    // The builder is a temporary: the constructor derives and checks colours, and Build fills
    // Content; either may throw.
    TBuilder(Definition, Content).Build();
}
