/*
 * Tests font matching, metrics and text drawing on bitmaps, pinned to the packaged font files.
 * Surface makes a white bitmap with a black font and a clear brush, and reports where ink landed
 * or whether two surfaces match. The tests check which file each family resolves to, how the face
 * cache shares and frees faces, that positive and negative heights set cell or character size,
 * what DrawText measures and draws, fallback to CJK glyphs, font files that fail to open,
 * background modes and tab stops.
 */
#include "platform/gdi/Text.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/TFontFace.h"
#include "platform/gdi/TFontFile.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

// Text pictures depend on the font files, so these tests pin them: the
// families below must resolve to the packaged Liberation, DejaVu and Noto
// CJK files, and FreeType renders with the settings fixed in TFontFace.

namespace {

struct Surface {
    TBitmap Bitmap;
    TCanvas* Canvas;
    // Height -14 is the default; the brush is cleared so text draws without a background unless a
    // test asks for one.
    Surface(int w, int h, const char* font = "Arial", int height = -14) : Bitmap(w, h) {
        Canvas = Bitmap.Canvas();
        Canvas->Font()->SetName(font);
        Canvas->Font()->SetHeight(height);
        Canvas->Font()->SetColor(clBlack);
        Canvas->Brush()->SetStyle(bsClear);
    }
    HDC Dc() { return Canvas->Handle(); }
    // Rows [top, bottom) and columns [left, right) holding any pixel darker than
    // the threshold (the default: any non-white one).
    TRect Ink(uint32_t threshold = 255) const {
        // Starts inverted, so a bitmap with no ink returns {Width, Height, 0, 0}.
        TRect r{Bitmap.Width(), Bitmap.Height(), 0, 0};
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x)
                if ((Bitmap.ScanLine(y)[x] & 0xFF) < threshold) {
                    r.Left = std::min(r.Left, x);
                    r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x + 1);
                    r.Bottom = std::max(r.Bottom, y + 1);
                }
        return r;
    }
    // Walks this surface's size, so the other surface must be at least as large.
    bool SamePixels(const Surface& o) const {
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x)
                if (Bitmap.ScanLine(y)[x] != o.Bitmap.ScanLine(y)[x]) return false;
        return true;
    }
};

std::string FileName(const std::string& path) {
    // With no '/' rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back.
    return path.substr(path.rfind('/') + 1);
}

} // namespace

TEST(TFontFace, FamiliesResolveToThePinnedFiles) {
    struct Case {
        const char* name;
        bool bold, italic;
        const char* file;
        bool synthItalic;
    } cases[] = {
        {"Arial", false, false, "LiberationSans-Regular.ttf", false},
        {"arial", true, false, "LiberationSans-Bold.ttf", false},
        {"Tahoma", false, false, "DejaVuSans.ttf", false},
        {"MS Sans Serif", false, true, "DejaVuSans-Oblique.ttf", false},
        {"宋体", false, false, "NotoSansCJK-Regular.ttc", false},
        {"微软雅黑", false, true, "NotoSansCJK-Regular.ttc", true}, // no italic face: synthesised
    };
    for (const Case& c : cases) {
        // Matching is case-insensitive, as "arial" shows, and falls back to a CJK file for Chinese
        // names.
        TFontMatch m = MatchFont(c.name, c.bold, c.italic, DEFAULT_CHARSET);
        EXPECT_EQ(FileName(m.File), c.file) << c.name;
        EXPECT_EQ(m.SynthItalic, c.synthItalic) << c.name;
        EXPECT_FALSE(m.SynthBold) << c.name;
    }
    LOGFONT lf;
    lf.lfFaceName = "Arial";
    lf.lfHeight = 20;
    // Two calls with equal settings must give the same shared object, so the glyph cache is shared
    // too.
    EXPECT_EQ(TFontFace::Get(lf), TFontFace::Get(lf)); // one face (and glyph cache) per font and size
}

TEST(TFontFace, AFaceNoFontHoldsGoesAfterAWholeRoundUnused) {
    LOGFONT held, dropped;
    held.lfFaceName = dropped.lfFaceName = "Arial";
    held.lfHeight = 31;
    dropped.lfHeight = 33;
    const std::shared_ptr<TFontFace> keep = TFontFace::Get(held);
    const std::weak_ptr<TFontFace> gone = TFontFace::Get(dropped);
    // A face asked for since the last round survives even if nothing holds it.
    TFontFace::ReleaseUnused(); // asked for in this round: kept
    ASSERT_FALSE(gone.expired());
    TFontFace::ReleaseUnused(); // a round without: freed
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(TFontFace::Get(held), keep) << "a held face stays";
    // A recreated face still has cell height 33, the positive height.
    EXPECT_EQ(TFontFace::Get(dropped)->CellHeight(), 33) << "made anew when asked again";
}

TEST(TFontFace, PositiveHeightIsTheCellNegativeTheCharacterHeight) {
    // Liberation Sans: Windows ascent 1854, descent 434, 2048 units per em, capitals 1409 high.
    struct Case {
        int height;
        int cell, ascent, internalLeading;
        double capHeight;
    } cases[] = {
        // At small sizes the hinting decides the drawn capital height (0: not checked).
        {-14, 16, 13, 2, 0},
        {14, 14, 11, 1, 0}, // 13 pixels per em
        {-40, 44, 36, 4, 1409.0 * 40 / 2048},
        {40, 40, 32, 4, 1409.0 * 36 / 2048}, // 36 pixels per em
    };
    for (const Case& c : cases) {
        Surface s(80, 60, "Arial", c.height);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(s.Dc(), &tm));
        EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.height;
        EXPECT_EQ(tm.tmInternalLeading, c.internalLeading) << c.height;
        EXPECT_EQ(s.Canvas->TextHeight("H"), c.cell);
        s.Canvas->TextOut(2, 3, "H");
        TRect ink = s.Ink(128); // the anti-aliased fringe left out
        if (c.capHeight > 0) {
            EXPECT_NEAR(ink.Height(), c.capHeight, 1.0) << c.height;
        }
        // The lowest dark row of "H" ends at the baseline, which is the text top plus the ascent.
        EXPECT_EQ(ink.Bottom, 3 + tm.tmAscent) << c.height; // sits on the baseline
    }
}

TEST(DrawText, CalcRectTable) {
    Surface s(10, 10, "Arial", -14);
    HDC dc = s.Dc();
    auto width = [&](const char* t) { return GetTextExtent(dc, t).cx; };
    const int cell = GetTextExtent(dc, "x").cy;
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    struct Case {
        const char* name;
        const char* text;
        int boxWidth;
        uint32_t format;
        int width, lines;
    } cases[] = {
        {"one line", "Hello", 1000, DT_SINGLELINE, width("Hello"), 1},
        {"lines: the widest counts", "ab\r\nlonger line\nx", 1000, 0, width("longer line"), 3},
        {"word wrap at spaces", "aaa bbb ccc", width("aaa bbb"), DT_WORDBREAK, width("aaa bbb"), 2},
        {"an over-long word stays whole", "tiny enormousword", 10, DT_WORDBREAK, width("enormousword"), 2},
        {"single line ignores word wrap", "aaa bbb ccc", 10, DT_WORDBREAK | DT_SINGLELINE,
         width("aaa bbb ccc"), 1},
        {"end ellipsis", "abcdefghij", width("abc..."), DT_SINGLELINE | DT_END_ELLIPSIS, width("abc..."), 1},
        {"fitting text gets no ellipsis", "abc", 1000, DT_SINGLELINE | DT_END_ELLIPSIS, width("abc"), 1},
        {"path ellipsis keeps the last part", "C:\\folder\\sub\\file.txt", width("C:\\fo...\\file.txt"),
         DT_SINGLELINE | DT_PATH_ELLIPSIS, width("C:\\fo...\\file.txt"), 1},
        {"prefix: & is hidden", "&File", 1000, DT_SINGLELINE, width("File"), 1},
        {"prefix: && is &", "a&&b", 1000, DT_SINGLELINE, width("a&b"), 1},
        {"no prefix", "&File", 1000, DT_SINGLELINE | DT_NOPREFIX, width("&File"), 1},
        {"expanded tabs stop every 8 average widths", "a\tb", 1000, DT_SINGLELINE | DT_EXPANDTABS,
         8 * tm.tmAveCharWidth + width("b"), 1},
        {"empty text is one empty line", "", 1000, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // DT_CALCRECT only measures: the rect keeps Left and Top, gets the text's width and
        // height, and the height is also returned.
        TRect r{5, 7, 5 + c.boxWidth, 100};
        int h = DrawText(dc, c.text, r, c.format | DT_CALCRECT);
        EXPECT_EQ(r.Width(), c.width) << c.name;
        EXPECT_EQ(r.Height(), c.lines * cell) << c.name;
        EXPECT_EQ(h, c.lines * cell) << c.name;
        EXPECT_EQ(r.Left, 5) << c.name;
        EXPECT_EQ(r.Top, 7) << c.name;
    }
}

TEST(DrawText, PrefixUnderlinesTheNextCharacterOnly) {
    Surface s(80, 30);
    TRect r{0, 0, 80, 30};
    DrawText(s.Dc(), "&File", r, DT_SINGLELINE);
    TEXTMETRIC tm;
    GetTextMetrics(s.Dc(), &tm);
    auto face = s.Dc()->Font()->Face();
    // The underline row is the baseline plus the face's underline offset.
    const int y = tm.tmAscent + face->UnderlineOffset();
    const int f = GetTextExtent(s.Dc(), "F").cx, all = GetTextExtent(s.Dc(), "File").cx;
    for (int x = 0; x < f; ++x)
        EXPECT_EQ(s.Bitmap.ScanLine(y)[x] & 0xFFFFFF, 0u) << x;
    // Past "F" the same row stays white through "ile" and two pixels beyond.
    for (int x = f; x < all + 2; ++x)
        EXPECT_EQ(s.Bitmap.ScanLine(y)[x] & 0xFFFFFF, 0xFFFFFFu) << x;

    Surface plain(80, 30);
    DrawText(plain.Dc(), "&File", r, DT_SINGLELINE | DT_NOPREFIX);
    // With DT_NOPREFIX the '&' is drawn, so the ink reaches further right.
    EXPECT_GT(plain.Ink().Right, f + all / 2); // "&" drawn, nothing underlined below the baseline + offset
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(plain.Bitmap.ScanLine(y)[x] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(DrawText, AFontDrawnAfterItsUnderlinedTwinHasNoUnderline) {
    TRect r{0, 0, 80, 30};
    Surface underlined(80, 30);
    underlined.Canvas->Font()->SetStyle({fsUnderline, fsStrikeOut});
    DrawText(underlined.Dc(), "File", r, DT_SINGLELINE);
    // Same name, height and weight: the underlined face must not serve it.
    Surface plain(80, 30);
    DrawText(plain.Dc(), "File", r, DT_SINGLELINE);
    // The underline and strikeout push the lowest ink down; if the plain font got the same cached
    // face, both would end at the same row.
    EXPECT_GT(underlined.Ink().Bottom, plain.Ink().Bottom);
}

TEST(DrawText, VerticalCentringAlignmentAndClipping) {
    const int cell = 16; // Arial -14
    TRect box{0, 0, 60, 41};
    Surface centred(60, 41), reference(60, 41), multi(60, 41), top(60, 41);
    // DrawText returns the cell height, 16, for one line.
    EXPECT_EQ(DrawText(centred.Dc(), "Xy", box, DT_SINGLELINE | DT_VCENTER | DT_CENTER), cell);
    int w = GetTextExtent(reference.Dc(), "Xy").cx;
    // The reference draws the same text at the centre worked out by hand: x 30 - w / 2, y 20 - 8 =
    // 12.
    TextOut(reference.Dc(), 30 - w / 2, 20 - cell / 2, "Xy");
    EXPECT_TRUE(centred.SamePixels(reference));
    // DT_VCENTER only works together with DT_SINGLELINE, so here the text stays at the top,
    // aligned right at 60 - w.
    DrawText(multi.Dc(), "Xy", box, DT_VCENTER | DT_RIGHT); // no single line: no centring
    TextOut(top.Dc(), 60 - w, 0, "Xy");
    EXPECT_TRUE(multi.SamePixels(top));

    Surface clipped(60, 41);
    TRect small{10, 10, 20, 20};
    // The text is wider than the 10 x 10 box and is clipped to it on all sides but the top, which
    // is not checked.
    DrawText(clipped.Dc(), "WWWWWW", small, DT_SINGLELINE);
    TRect ink = clipped.Ink();
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Right, 20);
    EXPECT_LE(ink.Bottom, 20);
}

TEST(DrawText, ChineseInArialHasNoMissingGlyphs) {
    Surface s(200, 40, "Arial", -16);
    const std::u32string text = U"中文字体测试";
    auto face = s.Dc()->Font()->Face();
    for (char32_t c : text)
        EXPECT_FALSE(face->GlyphFor(c).Missing) << uint32_t(c);
    s.Canvas->TextOut(0, 0, "中文字体测试");
    // Every character cell holds ink.
    int x = 0;
    for (char32_t c : text) {
        int adv = face->GlyphFor(c).Advance;
        // Each advance over 8 pixels at size -16 shows a full-width glyph, and more than 10 dark
        // pixels in its cell shows it was drawn.
        ASSERT_GT(adv, 8);
        int ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int xx = x; xx < x + adv; ++xx)
                ink += (s.Bitmap.ScanLine(y)[xx] & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(ink, 10) << uint32_t(c);
        x += adv;
    }
    // With no face holding the character, GlyphFor reports it missing.
    EXPECT_TRUE(face->GlyphFor(0x10FFFD).Missing); // no face has it: the box is the last resort
}

TEST(TFontFace, SizesOfOneFileShareItsFaceEachDrawingAtItsOwnSize) {
    LOGFONT small, large;
    small.lfFaceName = large.lfFaceName = "宋体";
    small.lfHeight = -13;
    large.lfHeight = -39;
    const auto a = TFontFace::Get(small), b = TFontFace::Get(large);
    ASSERT_EQ(a->Match().File, b->Match().File);
    // Both sizes open the same font file object, so they share one face and each size must be set
    // again before it loads a glyph.
    EXPECT_EQ(TFontFile::Open(a->Match().File, a->Match().Index),
              TFontFile::Open(b->Match().File, b->Match().Index));
    // Interleaved, so each glyph is loaded right after the other size drew.
    const int smallRows = a->GlyphFor(U'国').Rows;
    const int largeRows = b->GlyphFor(U'国').Rows;
    const int smallAfterLarge = a->GlyphFor(U'图').Rows;
    const int largeAfterSmall = b->GlyphFor(U'图').Rows;
    // -39 is three times -13, so the large glyph's rows must exceed twice the small one's.
    EXPECT_GT(largeRows, 2 * smallRows);
    // Loaded right after the other size, each glyph must still come out at its own size, within a
    // few rows.
    EXPECT_NEAR(smallAfterLarge, smallRows, 2);
    EXPECT_NEAR(largeAfterSmall, largeRows, 3);
}

TEST(TFontFile, AFileThatIsNoReadableFontOpensNothing) {
    const TTempFolder folder;
    const std::string cases[] = {folder.Path() + "missing.ttf", folder.Write("text.ttf", "not a font"),
                                 folder.Write("empty.ttf", ""), folder.Path()};
    for (const std::string& file : cases)
        EXPECT_EQ(TFontFile::Open(file, 0), nullptr) << file;
}

TEST(TextOut, BackgroundModesAndTabbedText) {
    Surface opaque(60, 20), clear(60, 20);
    // Setting the brush colour after the clear style makes text paint its background, as the red
    // corner shows, with alpha 0xFF.
    opaque.Canvas->Brush()->SetColor(clRed);
    opaque.Canvas->TextOut(0, 0, "ab");
    clear.Canvas->TextOut(0, 0, "ab");
    EXPECT_EQ(opaque.Bitmap.ScanLine(0)[0] & 0xFFFFFF, 0xFF0000u); // the cell's corner has the background
    EXPECT_EQ(clear.Bitmap.ScanLine(0)[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(opaque.Bitmap.ScanLine(0)[0] >> 24, 0xFFu);

    HDC dc = clear.Dc();
    const int b = GetTextExtent(dc, "b").cx, c = GetTextExtent(dc, "c").cx;
    int stops[] = {40, 25};
    // Stops are sorted to 25 and 40: "a" tabs to 25, "b" tabs to 40, then "c" adds its width.
    EXPECT_EQ(GetTabbedTextExtent(dc, "a\tb\tc", 2, stops).cx, 40 + c); // sorted stops: 25 then 40
    int every[] = {30};
    // A single stop repeats every 30 pixels.
    EXPECT_EQ(GetTabbedTextExtent(dc, "a\tb", 1, every).cx, 30 + b);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(GetTabbedTextExtent(dc, "a\tb", 0, nullptr).cx, 8 * tm.tmAveCharWidth + b);
    // The tab origin is 5, the same as the x where drawing starts, so the extent is the same as
    // measured from 0: 30 + width("b").
    TSize drawn = TabbedTextOut(dc, 5, 0, "a\tb", 1, every, 5);
    EXPECT_EQ(drawn.cx, 30 + b);
}
