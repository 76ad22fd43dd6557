/*
 * Checks the device context's drawing against small pixel-art pictures, where '.' is white, '#'
 * black and letters are colours. Draw builds a white bitmap with a black pen and brush, runs one
 * drawing function and returns the bitmap as art. Later tests drive the GDI-style functions
 * directly: save and restore of clip and viewport state, a device origin and system clip that the
 * drawing cannot escape, source sampling in stretched copies, clipping and overlap in copies,
 * key-colour transparency and alpha blending.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"

#include "tests/support/pictures/PixelArt.h"

#include <functional>
#include <gtest/gtest.h>

using Art = std::vector<std::string>;

namespace {
// Draws with black pen, black brush on a white w x h bitmap.
Art Draw(int w, int h, const std::function<void(TCanvas&)>& draw) {
    // A new bitmap is expected white, since every golden picture counts untouched pixels as '.'.
    TBitmap b(w, h);
    TCanvas& c = *b.Canvas();
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetColor(clBlack);
    draw(c);
    return PixelArt(b);
}
} // namespace

TEST(TDeviceContext, PrimitivesMatchTheirGoldenImages) {
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
        Art expected;
    } cases[] = {
        {"fill excludes right and bottom",
         [](TCanvas& c) {
             // Right and bottom are exclusive: {1,1,4,3} fills columns 1 to 3 of rows 1 and 2.
             c.FillRect({1, 1, 4, 3});
         },
         {"......", ".###..", ".###..", "......"}},
        {"frame of a 1x1 rect is one pixel",
         [](TCanvas& c) {
             c.FrameRect({2, 1, 3, 2});
         },
         {"......", "..#...", "......", "......"}},
        {"frame",
         [](TCanvas& c) {
             c.FrameRect({0, 0, 4, 4});
         },
         {"####..", "#..#..", "#..#..", "####.."}},
        {"rectangle: red brush inside a black outline",
         [](TCanvas& c) {
             c.Brush()->SetColor(RGB(255, 0, 0));
             // The pen draws the outline on the outer pixels and the brush fills the 3 x 2 inside.
             c.Rectangle(0, 0, 5, 4);
         },
         {"#####.", "#rrr#.", "#rrr#.", "#####."}},
        {"rectangle with a clear pen fills all of it",
         [](TCanvas& c) {
             c.Pen()->SetStyle(psClear);
             c.Rectangle(1, 1, 3, 3);
         },
         {"......", ".##...", ".##...", "......"}},
        {"LineTo leaves out the end point",
         [](TCanvas& c) {
             c.MoveTo(0, 0);
             c.LineTo(4, 0);
             c.MoveTo(5, 0);
             c.LineTo(5, 3);
             c.MoveTo(0, 1);
             // The diagonal from (0,1) to (3,4) sets (0,1), (1,2) and (2,3), stopping short of
             // (3,4) just as the straight lines do.
             c.LineTo(3, 4);
         },
         {"####.#", "#....#", ".#...#", "..#..."}},
        {"polyline",
         [](TCanvas& c) {
             c.Polyline(std::vector<TPoint>{{0, 3}, {0, 0}, {3, 0}, {3, 3}});
         },
         {"####..", "#..#..", "#..#..", "#....."}},
        {"polygon: red inside, black outline",
         [](TCanvas& c) {
             c.Brush()->SetColor(RGB(255, 0, 0));
             c.Polygon(std::vector<TPoint>{{0, 0}, {4, 0}, {4, 3}, {0, 3}});
         },
         {"#####.", "#rrr#.", "#rrr#.", "#####."}},
        {"polygon with a clear pen: the pixels whose centres are inside",
         [](TCanvas& c) {
             c.Pen()->SetStyle(psClear);
             // A pixel is filled when its centre is inside. In row 1 (centre y 1.5) the edge is at
             // x = 6 * (1 - 1.5 / 4) = 3.75, so centres 0.5 to 3.5 give four pixels; row 0 gives
             // five, row 2 two, row 3 one.
             c.Polygon(std::vector<TPoint>{{0, 0}, {6, 0}, {0, 4}});
         },
         {"#####.", "####..", "##....", "#....."}},
        {"empty and inverted rectangles draw nothing",
         [](TCanvas& c) {
             // A zero height, right before left and zero size each yield no pixel and no outline.
             c.FillRect({3, 3, 3, 5});
             c.FrameRect({4, 2, 1, 1});
             c.Rectangle(2, 2, 2, 2);
         },
         {"......", "......", "......", "......"}},
        {"focus rectangle 5 wide (odd)",
         [](TCanvas& c) {
             // The focus rectangle sets every other pixel of its frame, so the dots along the
             // bottom row fall differently for widths 5 and 4.
             c.DrawFocusRect({0, 0, 5, 4});
         },
         {"#.#.#.", "......", "#...#.", ".#.#.."}},
        {"focus rectangle 4 wide (even)",
         [](TCanvas& c) {
             c.DrawFocusRect({0, 0, 4, 4});
         },
         {"#.#...", "...#..", "#.....", ".#.#.."}},
    };
    // The canvas is 6 x 4, one column wider than the widest shape, so pixels drawn past the right
    // edge show up as '#' in the last column.
    for (const Case& c : cases)
        EXPECT_EQ(Draw(6, 4, c.draw), c.expected) << c.name;
}

// A path around the same square twice: even-odd leaves it empty, the
// non-zero rule fills it; rows far outside the bitmap cost nothing.
TEST(TDeviceContext, PolygonFillRules) {
    // The second lap repeats the first, so every inside point is circled twice: even-odd counts
    // two crossings, which is even, while the winding number is 2, which is non-zero.
    const std::vector<TPoint> twice{{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}, {5, 1}, {5, 4}, {1, 4}};
    auto fill = [&](bool winding) {
        return Draw(6, 5, [&](TCanvas& c) {
            c.Pen()->SetStyle(psClear);
            c.Polygon(twice, winding);
        });
    };
    EXPECT_EQ(fill(false), (Art{"......", "......", "......", "......", "......"}));
    // The square from (1,1) to (5,4) fills columns 1 to 4 and rows 1 to 3, right and bottom
    // excluded as with FillRect.
    EXPECT_EQ(fill(true), (Art{"......", ".####.", ".####.", ".####.", "......"}));
    EXPECT_EQ(
        Draw(6, 4,
             [](TCanvas& c) {
                 c.Pen()->SetStyle(psClear);
                 // A triangle far larger than the 6 x 4 bitmap covers every pixel.
                 c.Polygon(std::vector<TPoint>{{-1000000, -1000000}, {1000000, -1000000}, {0, 2000000}});
             }),
        (Art{"######", "######", "######", "######"}));
}

TEST(TDeviceContext, FocusRectangleTwiceRestoresAndPrimitivesKeepAlpha) {
    TBitmap b(5, 5);
    // White with alpha 0x12, so each later check can see whether a primitive kept the alpha byte.
    b.Fill(0x12FFFFFF);
    TCanvas& c = *b.Canvas();
    c.DrawFocusRect({0, 0, 5, 5});
    // The second focus rectangle undoes the first, so the frame is white again, as the art check
    // below shows.
    c.DrawFocusRect({0, 0, 5, 5});
    c.Brush()->SetColor(clBlack);
    c.FillRect({0, 0, 2, 2});
    c.MoveTo(0, 4);
    c.LineTo(5, 4);
    c.SetPixels(4, 0, clRed);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b.ScanLine(y)[x] >> 24, 0x12u) << x << "," << y;
    EXPECT_EQ(PixelArt(b), (Art{"##..r", "##...", ".....", ".....", "#####"}));
    EXPECT_EQ(c.Pixels(4, 0), clRed);
    // x = 5 lies outside the 5-wide bitmap, so reading it gives CLR_INVALID rather than a pixel.
    EXPECT_EQ(c.Pixels(5, 0), CLR_INVALID);
}

TEST(TDeviceContext, ClipAndViewportSequence) {
    TBitmap b(8, 6);
    HDC dc = b.Canvas()->Handle();
    HBRUSH black = CreateSolidBrush(clBlack), red = CreateSolidBrush(RGB(255, 0, 0));
    TPoint old;

    // Saves the origin and clip so RestoreDC can bring them back; the level returned is used later
    // to restore exactly this state.
    int level = SaveDC(dc);
    SetViewportOrgEx(dc, 3, 1, &old);
    EXPECT_EQ(old, (TPoint{0, 0}));
    // In logical units after the viewport shift, so the clip covers device columns 3 to 6 and rows
    // 1 to 3; the excluded (1,1) becomes device (4,2).
    IntersectClipRect(dc, 0, 0, 4, 3);
    ExcludeClipRect(dc, 1, 1, 2, 2);
    FillRect(dc, {-10, -10, 20, 20}, black); // clipped to the logical 4 x 3 box less one pixel
    MoveToEx(dc, -5, 0, nullptr);            // a line clipped on both sides
    SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    // The red line at logical y 0 is device row 1, clipped to columns 3 to 6, and overwrites the
    // black fill there.
    LineTo(dc, 20, 0);
    // The stock pen goes back in first, so the red pen that SelectObject returns is no longer
    // selected when it is deleted.
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    TRect box;
    // The hole left by ExcludeClipRect makes the clip more than one rectangle, yet the box stays
    // the logical 4 x 3 outer bounds.
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box, (TRect{0, 0, 4, 3}));
    EXPECT_TRUE(RestoreDC(dc, level));

    FillRect(dc, {0, 0, 2, 2}, red); // origin and clip are back
    // Row 1 holds both the red fill after restoring and the red line, row 2 the black fill with
    // its excluded pixel, row 3 the black fill alone.
    EXPECT_EQ(PixelArt(b), (Art{"rr......", "rr.rrrr.", "...#.##.", "...####.", "........", "........"}));
    EXPECT_FALSE(RestoreDC(dc, 1)); // nothing saved any more
    DeleteObject(black);
    DeleteObject(red);
}

TEST(TDeviceContext, WindowSystemOriginAndClipCannotBeEscaped) {
    TBitmap b(8, 4);
    TDeviceContext dc(&b);
    // The device origin and system clip are set on the context itself and stay below anything the
    // drawing code sets through the GDI calls.
    dc.SetDeviceOrigin({2, 1});
    TRegion visible(TRect{2, 1, 6, 3});
    dc.SetSystemClip(&visible);
    TCanvas canvas(&dc);
    canvas.Brush()->SetColor(clBlack);

    SetViewportOrgEx(&dc, 1, 0, nullptr);
    SelectClipRgn(&dc, nullptr);            // no region: still only the visible part
    // Logical {-1,0,1,1} with viewport 1 is device columns 0 to 1, and the device origin (2,1)
    // moves it to bitmap columns 2 to 3 of row 1, inside the visible part.
    canvas.FillRect({-1, 0, 1, 1});         // logical -1 is device 0 is bitmap 2
    HRGN rgn = CreateRectRgn(3, 1, 10, 10); // device coordinates: the origin does not move it
    // The region is deleted right after being selected, and drawing stays clipped, so the context
    // keeps a clip of its own.
    SelectClipRgn(&dc, rgn);
    DeleteObject(rgn);
    // Device {3,1,10,10} is bitmap {5,2,12,11}; the visible part {2,1,6,3} cuts that to the single
    // pixel (5,2).
    canvas.FillRect({-10, -10, 10, 10});
    EXPECT_EQ(PixelArt(b), (Art{"........", "..##....", ".....#..", "........"}));
}

TEST(TDeviceContext, StretchSamplesTheDocumentedSourcePixels) {
    // Each source pixel holds its own coordinates, so the copy shows which one was taken.
    auto source = [](int w, int h) {
        TBitmap s(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                s.ScanLine(y)[x] = 0xFF000000u | uint32_t(y << 8) | uint32_t(x);
        return s;
    };
    struct Case {
        int sw, sh, dw, dh;
        std::vector<int> xs, ys;
    } cases[] = {
        {3, 1, 7, 1, {0, 0, 1, 1, 1, 2, 2}, {0}},
        {7, 1, 3, 1, {1, 3, 5}, {0}},
        {3, 7, 7, 3, {0, 0, 1, 1, 1, 2, 2}, {1, 3, 5}},
        {4, 4, 4, 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        TBitmap s = source(c.sw, c.sh), d(c.dw, c.dh);
        TDeviceContext sdc(&s), ddc(&d);
        ASSERT_TRUE(StretchBlt(&ddc, 0, 0, c.dw, c.dh, &sdc, 0, 0, c.sw, c.sh, SRCCOPY));
        for (int v = 0; v < c.dh; ++v)
            for (int u = 0; u < c.dw; ++u)
                EXPECT_EQ(d.ScanLine(v)[u],
                          0xFF000000u | uint32_t(c.ys[size_t(v)] << 8) | uint32_t(c.xs[size_t(u)]))
                    << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh << " at " << u << "," << v;
    }
}

TEST(TDeviceContext, SourceOutsideTheBitmapIsClippedAndOverlapCopiesCorrectly) {
    TBitmap s = FromPixelArt({"rg", "b#"});
    TBitmap d(4, 4);
    TDeviceContext sdc(&s), ddc(&d);
    // Source (-1,-1) puts source pixel (0,0) at destination (1,1); the parts of the source outside
    // the 2 x 2 bitmap leave the destination white.
    BitBlt(&ddc, 0, 0, 4, 4, &sdc, -1, -1, SRCCOPY);          // partly outside: the rest stays
    BitBlt(&ddc, 0, 0, 4, 4, &sdc, 100000, -100000, SRCCOPY); // wholly outside: nothing
    // Only source pixel (1,1) exists in the 30 x 30 source area, and it lands at destination
    // (3,3); the rest of the 40 x 40 area falls outside one bitmap or the other.
    StretchBlt(&ddc, 3, 3, 40, 40, &sdc, 1, 1, 30, 30, SRCCOPY);
    EXPECT_EQ(PixelArt(d), (Art{"....", ".rg.", ".b#.", "...#"}));

    TBitmap m = FromPixelArt({"rgb#.."});
    TDeviceContext mdc(&m);
    // Source and destination overlap in one bitmap; "rgb#" must reach columns 1 to 4 unchanged, as
    // a copy that moves forward would repeat 'r' instead.
    BitBlt(&mdc, 1, 0, 4, 1, &mdc, 0, 0, SRCCOPY); // overlapping copy within one bitmap
    EXPECT_EQ(PixelArt(m), (Art{"rrgb#."}));
}

TEST(TDeviceContext, KeyColourCopiesKeepExactlyTheOtherPixels) {
    TBitmap s = FromPixelArt({"r#r", "#g#", "b#."});
    s.ScanLine(0)[0] = 0x00FF0000; // the key compares RGB only
    TBitmap d = FromPixelArt({"...", "...", "..."});
    TDeviceContext sdc(&s), ddc(&d);
    // The two red pixels match the key and are skipped, so the destination keeps '.' there; all
    // others are copied.
    TransparentBlt(&ddc, 0, 0, 3, 3, &sdc, 0, 0, 3, 3, UINT(RGB(255, 0, 0)));
    EXPECT_EQ(PixelArt(d), (Art{".#.", "#g#", "b#."}));

    // Automatic mode: the bottom-left pixel is the key.
    TBitmap g = FromPixelArt({"gg", "rg", "bg"});
    g.SetTransparent(true);
    EXPECT_EQ(g.TransparentColor(), RGB(0, 0, 255));
    TBitmap canvas = FromPixelArt({"####", "####", "####"});
    // Blue is the key, so the bottom-left pixel is skipped and the canvas keeps '#' at (1,2).
    canvas.Canvas()->Draw(1, 0, &g);
    EXPECT_EQ(PixelArt(canvas), (Art{"#gg#", "#rg#", "##g#"}));
    g.SetTransparentColor(clLime); // fixed
    // Now lime is the key, so the 'g' pixels are skipped and keep what the earlier draw left,
    // while the stretched red and blue fill two columns each.
    canvas.Canvas()->StretchDraw({0, 0, 4, 3}, &g);
    EXPECT_EQ(PixelArt(canvas), (Art{"#gg#", "rrg#", "bbg#"}));
}

TEST(TDeviceContext, AlphaBlendSpecialValues) {
    struct Case {
        const char* name;
        uint32_t dst, src;
        Byte constant;
        bool perPixel, dstAlpha;
        uint32_t expected;
    } cases[] = {
        {"alpha 0 keeps the destination", 0xFF102030, 0x00C8C8C8, 255, true, true, 0xFF102030},
        {"constant 0 keeps the destination", 0xFF102030, 0xFFC8C8C8, 0, false, true, 0xFF102030},
        {"alpha 255 stores the source", 0x80102030, 0xFFC8C8C8, 255, true, true, 0xFFC8C8C8},
        {"over transparent keeps the colour", 0x00000000, 0x80C86432, 255, true, true, 0x80C86432},
        {"half over opaque", 0xFF646464, 0x80C8C8C8, 255, true, true, 0xFF969696},
        {"constant scales per-pixel alpha", 0x00000000, 0x80C8C8C8, 128, true, true, 0x40C8C8C8},
        {"constant only ignores the source alpha", 0xFF646464, 0x00C8C8C8, 128, false, true, 0xFF969696},
        {"a destination without alpha counts as opaque", 0x00646464, 0x80C8C8C8, 255, true, false,
         0xFF969696},
    };
    for (const Case& c : cases) {
        TBitmap s(1, 1), d(1, 1);
        s.SetPixelFormat(pf32bit);
        // A 24-bit destination has no alpha of its own; the last case expects it treated as opaque
        // and stored with alpha 0xFF.
        d.SetPixelFormat(c.dstAlpha ? pf32bit : pf24bit);
        s.ScanLine(0)[0] = c.src;
        d.ScanLine(0)[0] = c.dst;
        TDeviceContext sdc(&s), ddc(&d);
        BLENDFUNCTION bf{AC_SRC_OVER, 0, c.constant, Byte(c.perPixel ? AC_SRC_ALPHA : 0)};
        AlphaBlend(&ddc, 0, 0, 1, 1, &sdc, 0, 0, 1, 1, bf);
        EXPECT_EQ(d.ScanLine(0)[0], c.expected) << c.name << std::hex << " got " << d.ScanLine(0)[0];
    }
}
