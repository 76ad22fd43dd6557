/*
 * Draws and measures text on a device context by laying out each character's pen position with the
 * DC's font face and blending glyph coverage straight into the target bitmap. The public calls
 * fetch the face with FaceOf and turn UTF-8 into lines of characters (Plain, or ParsePrefix for
 * "&" marks). DrawText then splits, wraps and ellipsizes those lines. Layout, driven by a TabRule,
 * gives the positions. DrawLine fills the background, blends each glyph with BlendGlyph and draws
 * prefix, underline and strike-out bars with Fill. Measuring uses the same Layout, so measured
 * widths follow the same tab rules as drawing.
 */
#include "platform/gdi/Text.h"

#include "platform/base/Utf8.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TFontFace.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct TChar {
    char32_t Ch;
    bool Underline; // the "&" prefix marked it
};
using TLine = std::vector<TChar>;

// AsSpace advances a tab by its own glyph. Every puts stops at Origin plus multiples of Step. List
// uses the sorted Stops, offset by Origin.
struct TabRule {
    enum Kind { AsSpace, Every, List } Mode = AsSpace;
    int Step = 0;
    int Origin = 0;
    std::vector<int> Stops;
};

std::shared_ptr<TFontFace> FaceOf(HDC dc) {
    // With no font selected, the stock DEFAULT_GUI_FONT supplies the face.
    HFONT f = dc->Font() ? dc->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return f->Face();
}

// Plain does no "&" processing, so every character is unmarked.
TLine Plain(std::string_view text) {
    TLine line;
    for (char32_t c : Utf8Chars(text))
        line.push_back({c, false});
    return line;
}

// Pen positions of each character from startX, and the line's end in width.
std::vector<int> Layout(TFontFace& face, const TLine& line, const TabRule& rule, int startX, int& width) {
    std::vector<int> xs;
    xs.reserve(line.size());
    int x = startX;
    for (const TChar& c : line) {
        xs.push_back(x - startX);
        // Positions are relative to startX, but tab stops are absolute in the same space as
        // Origin, so the startX passed changes where tabs land.
        if (c.Ch == U'\t' && rule.Mode != TabRule::AsSpace) {
            int next = x;
            if (rule.Mode == TabRule::Every && rule.Step > 0) {
                int rel = x - rule.Origin;
                // Example: Origin 0, Step 64, x 70 gives rel 70, 70/64 = 1, so next is 128. At x
                // 128 next is 192, so a tab always moves strictly right.
                next = rule.Origin + (rel / rule.Step + 1) * rule.Step;
                // A pen left of Origin jumps to Origin rather than to a negative stop.
                if (rel < 0) next = rule.Origin;
            } else {
                // Reached for List, and also for Every with Step 0. With no stop right of x
                // (always so with empty Stops), the tab advances by one space.
                bool found = false;
                for (int s : rule.Stops)
                    if (rule.Origin + s > x) {
                        next = rule.Origin + s;
                        found = true;
                        break;
                    }
                if (!found) next = x + face.GlyphFor(U' ').Advance;
            }
            x = next;
        } else {
            x += face.GlyphFor(c.Ch).Advance;
        }
    }
    width = x - startX;
    return xs;
}

int LineWidth(TFontFace& face, const TLine& line, const TabRule& rule) {
    int w = 0;
    Layout(face, line, rule, 0, w);
    return w;
}

// Fills the logical rectangle, limited to clip when given, keeping alpha.
void Fill(HDC dc, TRect r, const TRect* clip, TColor color) {
    // An empty intersection means nothing of r lies inside clip, so nothing is filled.
    if (clip && !IntersectRect(r, r, *clip)) return;
    dc->FillRect(r, color);
}

// Blends a glyph's coverage in the colour at logical (x, y) = its bitmap's top-left.
void BlendGlyph(HDC dc, const TFontFace::Glyph& g, int x, int y, const TRect* clip, uint32_t rgb) {
    TBitmap* target = dc->Target();
    // A DC without a target bitmap, or an empty glyph, draws nothing but is not an error.
    if (!target || g.Width <= 0 || g.Rows <= 0) return;
    TRect box = Bounds(x, y, g.Width, g.Rows);
    if (clip && !IntersectRect(box, box, *clip)) return;
    TRect bbox = dc->LogicalToBitmap(box);
    const TPoint org = dc->LogicalToBitmap(TPoint{x, y});
    const int tr = int(rgb >> 16) & 0xFF, tg = int(rgb >> 8) & 0xFF, tb = int(rgb) & 0xFF;
    // Each rectangle of the DC's effective clip is intersected with the glyph box in bitmap
    // coordinates, so only visible pixels are touched. Coverage is indexed relative to org, the
    // glyph's top-left in the bitmap.
    for (const TRect& c : dc->EffectiveClip().Rects()) {
        TRect t;
        if (!IntersectRect(t, c, bbox)) continue;
        for (int yy = t.Top; yy < t.Bottom; ++yy) {
            uint32_t* dst = target->ScanLine(yy);
            const uint8_t* cov = g.Coverage.data() + size_t(yy - org.Y) * size_t(g.Width);
            for (int xx = t.Left; xx < t.Right; ++xx) {
                int a = cov[xx - org.X];
                if (a == 0) continue;
                uint32_t d = dst[xx];
                if (a == 255) {
                    // Full coverage copies the colour. The destination's alpha byte is kept here
                    // and in the blend below.
                    dst[xx] = (d & 0xFF000000u) | (rgb & 0xFFFFFFu);
                    continue;
                }
                int dr = int(d >> 16) & 0xFF, dg = int(d >> 8) & 0xFF, db = int(d) & 0xFF;
                // Adding ±127 before dividing by 255 rounds to nearest, because the division
                // truncates toward zero. Example: tr 255, dr 0, a 128 gives (32640 + 127) / 255 =
                // 128.
                dr += ((tr - dr) * a + (tr >= dr ? 127 : -127)) / 255;
                dg += ((tg - dg) * a + (tg >= dg ? 127 : -127)) / 255;
                db += ((tb - db) * a + (tb >= db ? 127 : -127)) / 255;
                dst[xx] = (d & 0xFF000000u) | uint32_t(dr) << 16 | uint32_t(dg) << 8 | uint32_t(db);
            }
        }
    }
}

// Draws one laid-out line with its cell's top-left at (x, y); the background
// (OPAQUE mode) covers the cell. Returns the width.
int DrawLine(HDC dc, TFontFace& face, const TLine& line, const TabRule& rule, int x, int y,
             const TRect* clip) {
    int width = 0;
    std::vector<int> xs = Layout(face, line, rule, x, width);
    // The background is filled before the glyphs so they blend over it. It spans the laid-out
    // width and one cell height.
    if (dc->BkMode() == OPAQUE) Fill(dc, {x, y, x + width, y + face.CellHeight()}, clip, dc->BkColor());
    TColor color = ColorToRGB(dc->TextColor());
    // Packs the COLORREF into the bitmap's 0xRRGGBB order.
    uint32_t rgb = uint32_t(GetRValue(color)) << 16 | uint32_t(GetGValue(color)) << 8 | GetBValue(color);
    const int baseline = y + face.Ascent();
    for (size_t i = 0; i < line.size(); ++i) {
        const TFontFace::Glyph& g = face.GlyphFor(line[i].Ch);
        BlendGlyph(dc, g, x + xs[i] + g.Left, baseline - g.Top, clip, rgb);
        if (line[i].Underline) {
            // A marked character's bar runs to the next character's pen position, or to the line's
            // end for the last one.
            int right = i + 1 < line.size() ? x + xs[i + 1] : x + width;
            Fill(dc,
                 {x + xs[i], baseline + face.UnderlineOffset(), right,
                  baseline + face.UnderlineOffset() + face.LineThickness()},
                 clip, color);
        }
    }
    const LOGFONT& lf = face.LogFont();
    // Underline and strike-out from the font cover the whole line, on top of any prefix bars.
    if (lf.lfUnderline)
        Fill(dc,
             {x, baseline + face.UnderlineOffset(), x + width,
              baseline + face.UnderlineOffset() + face.LineThickness()},
             clip, color);
    if (lf.lfStrikeOut)
        Fill(dc,
             {x, baseline - face.StrikeOutOffset(), x + width,
              baseline - face.StrikeOutOffset() + face.LineThickness()},
             clip, color);
    return width;
}

// "&x" marks x, "&&" is "&", a final lone "&" is dropped.
TLine ParsePrefix(std::string_view text, bool prefix, bool hidePrefix) {
    TLine out;
    std::u32string s = Utf8Decode(text);
    for (size_t i = 0; i < s.size(); ++i) {
        // Example: "&&F&x&" yields "&F" unmarked, then x marked, and the last "&" is dropped.
        // hidePrefix keeps the character but not its mark.
        if (prefix && s[i] == U'&') {
            if (i + 1 >= s.size()) break;
            ++i;
            out.push_back({s[i], s[i] != U'&' && !hidePrefix});
            continue;
        }
        out.push_back({s[i], false});
    }
    return out;
}

std::vector<TLine> SplitLines(const TLine& all, bool single) {
    // Starts with one empty line, so empty text still yields one line.
    std::vector<TLine> lines(1);
    for (size_t i = 0; i < all.size(); ++i) {
        char32_t c = all[i].Ch;
        if (c == U'\r' || c == U'\n') {
            if (single) continue;
            // CRLF makes one break, a lone CR or LF makes one each, and in single-line mode all of
            // them are dropped.
            if (c == U'\r' && i + 1 < all.size() && all[i + 1].Ch == U'\n') ++i;
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(all[i]);
    }
    return lines;
}

// Breaks at spaces so lines fit in width; a word longer than the width stays whole.
std::vector<TLine> WrapLine(TFontFace& face, const TLine& line, const TabRule& rule, int width) {
    std::vector<TLine> out;
    TLine current;
    size_t i = 0;
    // Each pass takes a run of spaces and then the word after it.
    while (i < line.size()) {
        size_t spaceStart = i;
        while (i < line.size() && line[i].Ch == U' ')
            ++i;
        size_t wordStart = i;
        while (i < line.size() && line[i].Ch != U' ')
            ++i;
        TLine candidate = current;
        candidate.insert(candidate.end(), line.begin() + long(spaceStart), line.begin() + long(i));
        // Breaks only when something is already on the line and a real word would overflow. The
        // spaces before that word are then dropped and the new line starts with the word.
        if (!current.empty() && wordStart < i && LineWidth(face, candidate, rule) > width) {
            out.push_back(current);
            current.assign(line.begin() + long(wordStart), line.begin() + long(i));
        } else {
            current = std::move(candidate);
        }
    }
    // Only the last line can end in spaces, because a break always ends the earlier line at a
    // word.
    while (!current.empty() && current.back().Ch == U' ')
        current.pop_back();
    out.push_back(current);
    return out;
}

TLine Dots() {
    return {{U'.', false}, {U'.', false}, {U'.', false}};
}

TLine EndEllipsis(TFontFace& face, TLine line, const TabRule& rule, int width) {
    const int dots = LineWidth(face, Dots(), rule);
    // Drops characters from the end until the text plus "..." fits. If even "..." does not fit,
    // the result is "..." alone, wider than width.
    while (!line.empty() && LineWidth(face, line, rule) + dots > width)
        line.pop_back();
    TLine d = Dots();
    line.insert(line.end(), d.begin(), d.end());
    return line;
}

// Keeps the last path part whole and cuts the text before it: "C:\a\...\name.ext".
TLine PathEllipsis(TFontFace& face, const TLine& line, const TabRule& rule, int width) {
    size_t sep = line.size();
    for (size_t i = line.size(); i-- > 0;)
        if (line[i].Ch == U'\\' || line[i].Ch == U'/') {
            sep = i;
            break;
        }
    if (sep == line.size()) return EndEllipsis(face, line, rule, width);
    // The tail keeps its separator, so a trimmed head joins as "...\name.ext".
    TLine head(line.begin(), line.begin() + long(sep)), tail(line.begin() + long(sep), line.end());
    auto join = [&] {
        TLine r = head;
        TLine d = Dots();
        r.insert(r.end(), d.begin(), d.end());
        r.insert(r.end(), tail.begin(), tail.end());
        return r;
    };
    while (!head.empty() && LineWidth(face, join(), rule) > width)
        head.pop_back();
    TLine r = join();
    // Even with the head empty the tail may not fit. The joined text is then cut from its end like
    // any other line.
    if (LineWidth(face, r, rule) > width) return EndEllipsis(face, r, rule, width);
    return r;
}

} // namespace

bool ExtTextOut(HDC dc, int x, int y, uint32_t options, const TRect* rect, std::string_view text) {
    if (!dc) return false;
    auto face = FaceOf(dc);
    // ETO_CLIPPED needs a rect. The ETO_OPAQUE fill covers the whole rect and is never clipped.
    const TRect* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
    if ((options & ETO_OPAQUE) && rect) Fill(dc, *rect, nullptr, dc->BkColor());
    // y is the top of the text cell, not the baseline. A tab is measured as a glyph here.
    DrawLine(dc, *face, Plain(text), TabRule{}, x, y, clip);
    return true;
}

bool TextOut(HDC dc, int x, int y, std::string_view text) {
    return ExtTextOut(dc, x, y, 0, nullptr, text);
}

TSize GetTextExtent(HDC dc, std::string_view text) {
    if (!dc) return {};
    auto face = FaceOf(dc);
    return {face->TextWidth(text), face->CellHeight()};
}

bool GetTextExtentExPoint(HDC dc, std::u32string_view text, std::vector<int>& dx, TSize* size) {
    // dx is cleared even when dc is null. Each entry is the advance after that character, so the
    // last entry equals the total width.
    dx.clear();
    if (!dc) return false;
    auto face = FaceOf(dc);
    dx.reserve(text.size());
    int x = 0;
    for (char32_t c : text) {
        x += face->GlyphFor(c).Advance;
        dx.push_back(x);
    }
    if (size) *size = {x, face->CellHeight()};
    return true;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    if (!dc || !tm) return false;
    auto face = FaceOf(dc);
    const LOGFONT& lf = face->LogFont();
    *tm = TEXTMETRIC{};
    tm->tmHeight = face->CellHeight();
    tm->tmAscent = face->Ascent();
    tm->tmDescent = face->Descent();
    tm->tmInternalLeading = face->InternalLeading();
    tm->tmAveCharWidth = face->AveCharWidth();
    tm->tmMaxCharWidth = face->MaxCharWidth();
    tm->tmWeight = lf.lfWeight;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmCharSet = lf.lfCharSet;
    return true;
}

int DrawText(HDC dc, std::string_view text, TRect& rect, uint32_t format) {
    if (!dc) return 0;
    auto face = FaceOf(dc);
    const bool single = format & DT_SINGLELINE;
    TabRule rule;
    // Tab stops every 8 average character widths, with Origin 0.
    if (format & DT_EXPANDTABS) {
        rule.Mode = TabRule::Every;
        rule.Step = 8 * face->AveCharWidth();
    }
    const int width = rect.Width();
    std::vector<TLine> lines;
    // "&" prefixes are parsed unless DT_NOPREFIX. Wrapping applies only in multi-line mode.
    for (TLine& l : SplitLines(ParsePrefix(text, !(format & DT_NOPREFIX), format & DT_HIDEPREFIX), single)) {
        if ((format & DT_WORDBREAK) && !single) {
            for (TLine& w : WrapLine(*face, l, rule, width))
                lines.push_back(std::move(w));
        } else {
            lines.push_back(std::move(l));
        }
    }
    // Ellipsis is applied per line after wrapping, and only to lines wider than the rectangle.
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (TLine& l : lines) {
            if (LineWidth(*face, l, rule) <= width) continue;
            l = (format & DT_PATH_ELLIPSIS) ? PathEllipsis(*face, l, rule, width)
                                            : EndEllipsis(*face, l, rule, width);
        }
    }
    const int lineHeight = face->CellHeight();
    const int height = int(lines.size()) * lineHeight;
    // DT_CALCRECT draws nothing. It moves only Right and Bottom, to fit the widest line and all
    // lines.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TLine& l : lines)
            widest = std::max(widest, LineWidth(*face, l, rule));
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }
    int y = rect.Top;
    if (single && (format & DT_VCENTER))
        y = rect.Top + rect.Height() / 2 - lineHeight / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect.Bottom - lineHeight;
    const TRect* clip = (format & DT_NOCLIP) ? nullptr : &rect;
    for (const TLine& l : lines) {
        int w = LineWidth(*face, l, rule);
        int x = rect.Left;
        if (format & DT_CENTER)
            x = rect.Left + width / 2 - w / 2;
        else if (format & DT_RIGHT)
            x = rect.Right - w;
        DrawLine(dc, *face, l, rule, x, y, clip);
        y += lineHeight;
    }
    return height;
}

namespace {
TabRule TabsFor(TFontFace& face, int tabCount, const int* tabs, int tabOrigin) {
    TabRule rule;
    rule.Origin = tabOrigin;
    // With no tabs given, stops fall every 8 average widths. One value gives a repeating step, and
    // more values give at most ten sorted stops. Signs are ignored throughout.
    if (tabCount <= 0 || !tabs) {
        rule.Mode = TabRule::Every;
        rule.Step = 8 * face.AveCharWidth();
    } else if (tabCount == 1) {
        rule.Mode = TabRule::Every;
        rule.Step = std::abs(tabs[0]);
    } else {
        rule.Mode = TabRule::List;
        for (int i = 0; i < std::min(tabCount, 10); ++i)
            rule.Stops.push_back(std::abs(tabs[i]));
        std::sort(rule.Stops.begin(), rule.Stops.end());
    }
    return rule;
}
} // namespace

TSize TabbedTextOut(HDC dc, int x, int y, std::string_view text, int tabCount, const int* tabs,
                    int tabOrigin) {
    if (!dc) return {};
    auto face = FaceOf(dc);
    // The text is not clipped. The result is the drawn width and one cell height.
    int w = DrawLine(dc, *face, Plain(text), TabsFor(*face, tabCount, tabs, tabOrigin), x, y, nullptr);
    return {w, face->CellHeight()};
}

TSize GetTabbedTextExtent(HDC dc, std::string_view text, int tabCount, const int* tabs) {
    if (!dc) return {};
    auto face = FaceOf(dc);
    int w = 0;
    // Measured from 0 with origin 0, so it matches TabbedTextOut only when that call draws at x
    // equal to tabOrigin.
    Layout(*face, Plain(text), TabsFor(*face, tabCount, tabs, 0), 0, w);
    return {w, face->CellHeight()};
}
