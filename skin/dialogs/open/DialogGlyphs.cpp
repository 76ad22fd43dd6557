/*
 * Draws 16 x 16 tool-button glyphs in code from a table of named entries, each with an optional
 * shapes painter and an optional lines painter. LoadDialogGlyph finds the entry, fills a 24-bit
 * bitmap with the Key colour, paints the shapes, rings them with the ink through Outline, then
 * paints the lines in the ink. Names not in the table go to the file controls' glyphs.
 * DialogGlyphInk picks that ink from the skin's tool-button font colour.
 */
#include "skin/dialogs/open/DialogGlyphs.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "skin/dialogs/filectrl/FileCtrlGlyphs.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinData.h"

#include <vector>

namespace {

// The background fill; Outline counts every pixel still in this colour as empty, so a shape drawn
// in it would merge with the background.
constexpr TColor Key = 0xFF00FF;
constexpr TColor Green = 0x30A040;
constexpr TColor Folder = 0x30A0E0;
constexpr TColor FolderTab = 0x2878B0;

void Fill(TCanvas& C, TColor Colour, const TRect& R) {
    C.Brush()->SetColor(Colour);
    C.FillRect(R);
}

void Line(TCanvas& C, TColor Colour, int X1, int Y1, int X2, int Y2) {
    C.Pen()->SetColor(Colour);
    C.MoveTo(X1, Y1);
    C.LineTo(X2, Y2);
}

// A glyph is its coloured shapes, which get a one-pixel outline in the ink,
// and then its lines, drawn in the ink itself.
struct TGlyph {
    std::string_view Name;
    void (*Shapes)(TCanvas&);
    void (*Lines)(TCanvas&, TColor Ink);
};

// An arrow of rows growing from the tip, then a shaft.
void ArrowLeft(TCanvas& C) {
    // Column i stands at x = 2 + i and runs from y = 8 - i toward 9 + i, so each column is one
    // pixel longer at both ends: at i = 5 it is x = 7 from y = 3. The shaft rectangle then starts
    // at x = 8.
    for (int i = 0; i < 6; ++i)
        Line(C, Green, 2 + i, 8 - i, 2 + i, 9 + i);
    Fill(C, Green, {8, 6, 14, 11});
}

void ArrowUp(TCanvas& C) {
    // The same triangle turned: row i at y = 2 + i widens from x = 8 - i, and the shaft hangs
    // below it from y = 8.
    for (int i = 0; i < 6; ++i)
        Line(C, Green, 8 - i, 2 + i, 9 + i, 2 + i);
    Fill(C, Green, {6, 8, 11, 14});
}

void ListStyle(TCanvas& C, TColor Ink) {
    // Three rows at y = 2, 6 and 10, each a 3 x 3 bullet and a one-pixel bar to its right.
    for (int y = 2; y < 14; y += 4) {
        Fill(C, Ink, {2, y, 5, y + 3});
        Fill(C, Ink, {7, y + 1, 14, y + 2});
    }
}

void Stretch(TCanvas& C, TColor Ink) {
    // A one-pixel frame round the edge, then two diagonals with a 2 x 2 dot near each end.
    Fill(C, Ink, {1, 1, 15, 2});
    Fill(C, Ink, {1, 14, 15, 15});
    Fill(C, Ink, {1, 1, 2, 15});
    Fill(C, Ink, {14, 1, 15, 15});
    Line(C, Ink, 4, 4, 12, 12);
    Line(C, Ink, 11, 4, 3, 12);
    for (auto [x, y] : {std::pair{4, 4}, std::pair{10, 4}, std::pair{4, 10}, std::pair{10, 10}})
        Fill(C, Ink, {x, y, x + 2, y + 2});
}

// A folder with a spark at its top right corner.
void NewFolder(TCanvas& C) {
    Fill(C, Folder, {1, 5, 12, 14});
    Fill(C, FolderTab, {1, 4, 6, 5});
}

void Spark(TCanvas& C, TColor Ink) {
    Line(C, Ink, 13, 0, 13, 7);
    Line(C, Ink, 10, 3, 16, 3);
}

const TGlyph Glyphs[] = {
    {"LX_BACK", ArrowLeft, nullptr},  {"LX_UP", ArrowUp, nullptr},        {"LX_LVSTYLE", nullptr, ListStyle},
    {"LX_STRETCH", nullptr, Stretch}, {"LX_NEWFOLDER", NewFolder, Spark},
};

// Every transparent pixel beside a shape (sides and corners) takes the ink.
void Outline(TBitmap& B, uint32_t Ink) {
    const int w = B.Width(), h = B.Height();
    // Key as a scanline pixel: its low and high bytes swapped and the top byte set, the same
    // conversion the ink gets before Outline.
    const uint32_t key = 0xFF000000u | ((Key & 0xFF) << 16) | (Key & 0xFF00) | ((Key >> 16) & 0xFF);
    // The mask is taken before any pixel is written, so outline pixels already set never count as
    // shapes and the ring stays one pixel wide.
    std::vector<bool> shape(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            shape[size_t(y * w + x)] = (B.ScanLine(y)[x] | 0xFF000000u) != key;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (shape[size_t(y * w + x)]) continue;
            bool beside = false;
            // The eight neighbours and the pixel itself; the pixel is never a shape here, and
            // neighbours off the bitmap are skipped.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    beside |= nx >= 0 && ny >= 0 && nx < w && ny < h && shape[size_t(ny * w + nx)];
                }
            if (beside) B.ScanLine(y)[x] = Ink;
        }
}

} // namespace

bool LoadDialogGlyph(std::string_view Name, TBitmap& Glyph, TColor Ink) {
    const TGlyph* glyph = nullptr;
    for (const TGlyph& g : Glyphs)
        if (g.Name == Name) glyph = &g;
    // A name not in the table goes to LoadFileCtrlGlyph, whose result is returned as is.
    if (!glyph) return LoadFileCtrlGlyph(Name, Glyph);
    TColor ink = ColorToRGB(Ink);
    // An ink equal to Key would leave the lines transparent, so it is moved one step in two
    // channels.
    if (ink == Key) ink = 0xFE00FE;
    TBitmap b(16, 16);
    b.SetPixelFormat(pf24bit);
    Fill(*b.Canvas(), Key, {0, 0, 16, 16});
    if (glyph->Shapes) {
        glyph->Shapes(*b.Canvas());
        // Shapes are outlined before the lines are drawn, so lines never get a ring; a glyph
        // without shapes is not outlined at all.
        Outline(b, 0xFF000000u | ((ink & 0xFF) << 16) | (ink & 0xFF00) | ((ink >> 16) & 0xFF));
    }
    if (glyph->Lines) glyph->Lines(*b.Canvas(), ink);
    Glyph.Assign(b);
    return true;
}

TColor DialogGlyphInk(const TlxSkinData* SD) {
    // clBtnText whenever there is no usable skin: no data, empty data, no "toolbutton" control, or
    // one that is not a button control.
    if (!SD || SD->Empty) return clBtnText;
    const int i = SD->GetControlIndex("toolbutton");
    if (i < 0) return clBtnText;
    const auto* d = dynamic_cast<const TlxDataSkinButtonControl*>(SD->CtrlList[size_t(i)].get());
    return d ? d->FontColor : clBtnText;
}
