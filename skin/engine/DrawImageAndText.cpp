/*
 * Draws a button face's caption and picture inside a rectangle. Each public entry point wraps its
 * picture in a TGlyphSource, which holds the picture's size and a callback that draws it at a
 * point. The picture is either an image-list entry or one frame of a bitmap strip. Compose then
 * measures the caption, places caption and picture with CalcButtonLayout, shifts both one pixel
 * when pressed, draws them, and optionally adds a colour marker. DrawGlyphFrame cuts a frame out
 * of the strip and draws it transparently.
 */
#include "skin/engine/DrawImageAndText.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TImageList.h"
#include "skin/engine/SkinText.h"

#include <functional>

namespace {

// A default source (0 by 0, no Draw) means no picture, so Compose lays out the caption alone and
// puts any marker under the text.
struct TGlyphSource {
    int Width = 0, Height = 0;
    std::function<void(int X, int Y)> Draw;
};

void Compose(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TlxButtonLayout Layout,
             const std::string& Caption, const TGlyphSource& Glyph, bool Down, bool DrawColorMarker,
             TColor ColorMarkerValue, uint32_t Align, bool DownMarkerInset) {
    if (!Canvas) return;
    const int gw = Glyph.Width, gh = Glyph.Height;
    const bool horz = Layout == blGlyphLeft || Layout == blGlyphRight;
    int tw = 0, th = 0;
    if (!Caption.empty()) {
        // The caption is measured in the room beside the glyph for left/right layouts, or below it
        // otherwise, so its word breaks match the final draw: R 100 wide with a 16-wide glyph on
        // the left wraps at 84.
        TRect m{0, 0, RectWidth(R) - (horz ? gw : 0), RectHeight(R) - (horz ? 0 : gh)};
        DrawWideText(Canvas, Caption, m, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
        tw = RectWidth(m);
        th = RectHeight(m);
    }
    Canvas->Brush()->SetStyle(bsClear);
    int tx, ty, gx, gy;
    CalcButtonLayout(Layout, R, gw, gh, tw, th, Spacing, Margin, tx, ty, gx, gy);
    // Pressed faces move caption and picture one pixel right and down together, so their layout
    // stays the same.
    if (Down) {
        ++tx;
        ++ty;
        ++gx;
        ++gy;
    }
    TRect textRect{tx, ty, tx + tw + 2, ty + th};
    if (!Caption.empty())
        DrawWideText(Canvas, Caption, textRect, DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | Align);
    if (Glyph.Draw) Glyph.Draw(gx, gy);

    if (!DrawColorMarker) return;
    // Three rows, row-1 to row+1, make a 3-pixel-thick bar.
    auto bar = [&](int left, int right, int row) {
        for (int y = row - 1; y <= row + 1; ++y) {
            Canvas->MoveTo(left, y);
            Canvas->LineTo(right, y);
        }
    };
    Canvas->Pen()->SetColor(ColorMarkerValue);
    // The marker goes under the picture along its bottom row, else under the caption, else it
    // fills R inset by 4 on the left and top and by 2 and 4 on the right and bottom.
    if (Glyph.Draw) {
        bar(gx, gx + gw, gy + gh - 1);
    } else if (!Caption.empty()) {
        bar(textRect.Left, textRect.Right, textRect.Bottom);
    } else {
        Canvas->Brush()->SetColor(ColorMarkerValue);
        // With DownMarkerInset (only DrawGlyphAndText sets it), a pressed face's filled marker
        // moves down one pixel and keeps its height.
        Canvas->FillRect(Down && DownMarkerInset ? TRect{R.Left + 4, R.Top + 5, R.Right - 2, R.Bottom - 3}
                                                 : TRect{R.Left + 4, R.Top + 4, R.Right - 2, R.Bottom - 4});
    }
}

TGlyphSource ListGlyph(TCanvas* Canvas, TCustomImageList* Images, int ImageIndex, bool Enabled) {
    TGlyphSource g;
    // A missing list or an index outside 0..Count-1 gives an empty source, so no picture space is
    // reserved.
    if (!Images || ImageIndex < 0 || ImageIndex >= Images->Count()) return g;
    g.Width = Images->Width();
    g.Height = Images->Height();
    // Images and Canvas are captured as pointers; Compose calls the lambda before returning, while
    // both are still the caller's.
    g.Draw = [=](int X, int Y) { Images->Draw(Canvas, X, Y, ImageIndex, Enabled); };
    return g;
}

} // namespace

void DrawImageAndText(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TlxButtonLayout Layout,
                      const std::string& Caption, int ImageIndex, TCustomImageList* Images, bool Down,
                      bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue) {
    Compose(Canvas, R, Margin, Spacing, Layout, Caption, ListGlyph(Canvas, Images, ImageIndex, Enabled), Down,
            DrawColorMarker, ColorMarkerValue, DT_CENTER, false);
}

void DrawImageAndLeftText(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TlxButtonLayout Layout,
                          const std::string& Caption, int ImageIndex, TCustomImageList* Images, bool Down,
                          bool Enabled, bool DrawColorMarker, TColor ColorMarkerValue) {
    Compose(Canvas, R, Margin, Spacing, Layout, Caption, ListGlyph(Canvas, Images, ImageIndex, Enabled), Down,
            DrawColorMarker, ColorMarkerValue, DT_LEFT, false);
}

void DrawGlyphAndText(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TlxButtonLayout Layout,
                      const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphIndex, bool Down,
                      bool DrawColorMarker, TColor ColorMarkerValue) {
    TGlyphSource g;
    if (Glyph && !Glyph->Empty()) {
        // A frame count below 1 counts as 1, so the whole bitmap is one frame: a 64-wide strip
        // with NumGlyphs 4 gives 16-wide frames.
        const int count = NumGlyphs < 1 ? 1 : NumGlyphs;
        g.Width = Glyph->Width() / count;
        g.Height = Glyph->Height();
        // GlyphIndex is passed on as is; DrawGlyphFrame takes it 1-based and draws nothing outside
        // 1..count, although Compose still reserves the frame's space.
        g.Draw = [=](int X, int Y) { DrawGlyphFrame(Canvas, X, Y, Glyph, count, GlyphIndex); };
    }
    Compose(Canvas, R, Margin, Spacing, Layout, Caption, g, Down, DrawColorMarker, ColorMarkerValue,
            DT_CENTER, true);
}

void DrawGlyphFrame(TCanvas* Canvas, int X, int Y, TBitmap* Glyph, int Count, int Index) {
    // Index is 1-based, and frames narrower than one pixel are skipped.
    if (!Canvas || !Glyph || Glyph->Empty() || Count < 1 || Index < 1 || Index > Count) return;
    const int w = Glyph->Width() / Count;
    if (w <= 0) return;
    const int h = Glyph->Height();
    TBitmap frame(w, h);
    // Frame Index starts at x = (Index - 1) * w: in a 64-wide strip of 4, Index 2 copies columns
    // 16 to 31.
    frame.Canvas()->CopyRect({0, 0, w, h}, *Glyph->Canvas(), Bounds((Index - 1) * w, 0, w, h));
    // A glyph with a key colour of its own keeps it; else the frame's corner decides.
    if (Glyph->TransparentMode() == tmFixed) frame.SetTransparentColor(Glyph->TransparentColor());
    // Without a fixed key colour the frame's transparent colour is left to the bitmap's own
    // default.
    frame.SetTransparent(true);
    Canvas->Draw(X, Y, &frame);
}
