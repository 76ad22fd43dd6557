#pragma once

#include "platform/base/Color.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class TBitmap;
class TCanvas;

// A point of the drawing, in logical units or (mapped) canvas pixels.
struct TPointD {
    double X = 0;
    double Y = 0;
};

// The objects records create and select, in logical units.
struct TMfPen {
    int Style = 0; // PS_SOLID .. PS_INSIDEFRAME
    double Width = 0;
    TColor Color = clBlack;
};
struct TMfBrush {
    bool Hollow = false;
    TColor Color = clWhite;
};
struct TMfFont {
    double Height = 0; // negative: the character height; positive: the cell height
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::string Face; // UTF-8
};
// A slot taken by an object that draws nothing here (a palette, a region).
struct TMfOther {};
// monostate: a free slot.
using TMfObject = std::variant<std::monostate, TMfOther, TMfPen, TMfBrush, TMfFont>;

// Plays metafile records onto a canvas: the state records change (objects,
// colours, modes, the mapping, a save stack, a path) and the drawing they
// ask for, scaled from the frame into the destination rectangle. The
// readers parse the records and call it with what they hold, untrusted:
// points are mapped in floating point, clamped and clipped before the
// canvas sees them, objects are looked up by checked index, and the work a
// picture may ask for is bounded (beyond it EInvalidGraphic).
// Mapping: a point passes the world transform, then the window-to-viewport
// mapping unless the map mode is MM_TEXT, and the frame's rectangle of that
// space fills the destination.
class TMetafilePlayer {
public:
    TMetafilePlayer(TCanvas& Canvas, const TRect& Dest);

    // ---- mapping
    void SetFrame(double Left, double Top, double Width, double Height);
    void SetMapMode(int Mode);
    void SetWindowOrg(double X, double Y);
    void SetWindowExt(double X, double Y);
    void SetViewportOrg(double X, double Y);
    void SetViewportExt(double X, double Y);
    // M11 M12 M21 M22 Dx Dy. Mode 1 identity, 2 multiply before, 3 after, 4 set.
    void ModifyWorldTransform(const double M[6], int Mode);

    // ---- objects and state
    void SetObjectCount(size_t Count);
    // Index: the slot, or the first free one when negative (the older format).
    void CreateObject(long Index, TMfObject Object);
    void SelectObject(long Index);
    void SelectStockObject(int Stock);
    void DeleteObject(long Index);
    void SetBkMode(int Mode) { FState.BkMode = Mode; }
    void SetBkColor(TColor Color) { FState.BkColor = Color; }
    void SetTextColor(TColor Color) { FState.TextColor = Color; }
    void SetTextAlign(int Align) { FState.TextAlign = Align; }
    void SetPolyFillMode(int Mode) { FState.Winding = Mode == 2; }
    void SaveDC();
    // Relative (negative: back that many saves) or absolute.
    void RestoreDC(long Which);

    // ---- drawing, in logical units
    void MoveTo(TPointD P);
    void LineTo(TPointD P);
    void Polyline(const std::vector<TPointD>& Points);
    // Continues from the current position, which moves to the last point.
    void PolylineTo(const std::vector<TPointD>& Points);
    // Start, then three points per curve.
    void PolyBezier(const std::vector<TPointD>& Points, bool FromCurrent);
    void Polygon(const std::vector<TPointD>& Points);
    void PolyPolygon(const std::vector<std::vector<TPointD>>& Polygons);
    void Rectangle(TPointD A, TPointD B);
    void RoundRect(TPointD A, TPointD B, double CornerW, double CornerH);
    void Ellipse(TPointD A, TPointD B);
    enum class TArcKind { akArc, akChord, akPie };
    void Arc(TPointD A, TPointD B, TPointD Start, TPointD End, TArcKind Kind);
    void TextOut(TPointD P, std::string_view Utf8);
    // Src's part (SrcX, SrcY, SrcW, SrcH) stretched over the rectangle from A
    // to B; no source: the brush (PATCOPY) or black or white.
    void StretchBitmap(TPointD A, TPointD B, const TBitmap* Src, double SrcX, double SrcY, double SrcW,
                       double SrcH, uint32_t Rop);
    void SetPixel(TPointD P, TColor Color);

    // ---- paths: drawing between begin and end records builds the path
    void BeginPath();
    void EndPath();
    void CloseFigure();
    void FillPath(bool Stroke, bool Fill);

    // Counts a share of the picture's work; EInvalidGraphic beyond the budget.
    void Charge(double Work);

private:
    struct TState {
        TMfPen Pen;
        TMfBrush Brush;
        TMfFont Font;
        int BkMode = 2; // OPAQUE
        TColor BkColor = clWhite;
        TColor TextColor = clBlack;
        int TextAlign = 0;
        bool Winding = false;
        int MapMode = 1; // MM_TEXT
        TPointD WinOrg, WinExt{1, 1}, VpOrg, VpExt{1, 1};
        double World[6] = {1, 0, 0, 1, 0, 0};
        TPointD Current;
    };
    struct TFigure {
        std::vector<TPointD> Points; // canvas pixels
        bool Closed = false;
    };

    TPointD Map(TPointD P) const;
    double ScaleX() const;
    double ScaleY() const;
    int PenPixels() const;
    // The canvas's area, widened by the pen: what lines are clipped to.
    void StrokeCanvas(const std::vector<TPointD>& Points, bool Closed);
    void FillCanvas(const std::vector<std::vector<TPointD>>& Polygons, bool Stroke, bool Fill);
    void ApplyPen();
    void ApplyBrush();
    // Adds mapped points to the path (MoveTo starting a new figure).
    void PathAdd(const std::vector<TPointD>& Points, bool NewFigure, bool Closed);
    std::vector<TPointD> EllipsePoints(TPointD A, TPointD B, double From, double Sweep) const;

    TCanvas& FCanvas;
    TRect FDest;
    TRect FClip;
    double FFrameLeft = 0, FFrameTop = 0, FFrameWidth = 1, FFrameHeight = 1;
    TState FState;
    std::vector<TState> FSaved;
    std::vector<TMfObject> FObjects;
    bool FInPath = false;
    std::vector<TFigure> FPath;
    double FWork = 0;
};
