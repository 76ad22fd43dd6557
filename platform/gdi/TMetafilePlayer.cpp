/*
 * Plays metafile drawing records onto a TCanvas within a destination rectangle. Each record maps
 * its logical points through the world transform. Then, in the isotropic and anisotropic map
 * modes, it applies the window-to-viewport step, and finally it scales from the frame to the
 * destination in Map. The result is either appended to the open path or stroked and filled on the
 * canvas at once. Pens, brushes and fonts live in an object table and are copied into FState when
 * selected, and SaveDC and RestoreDC stack whole states. Each drawing step charges an estimated
 * cost against a work budget, and EInvalidGraphic is thrown when the budget or the save depth is
 * exceeded.
 */
#include "platform/gdi/TMetafilePlayer.h"

#include "platform/base/Exception.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Roughly the simple operations one picture may cost (a pixel filled, an
// edge crossed on a row, a glyph pixel): a fraction of a second.
constexpr double kMaxWork = 1e8;
// SaveDC throws once this many states are stacked.
constexpr size_t kMaxSaves = 1024;
// PenPixels caps the canvas pen width at this value.
constexpr int kMaxPenPixels = 32;
// TextOut caps the font height in pixels at this value.
constexpr int kMaxFontPixels = 1024;
// Pixel clamps to ±kFar before rounding, so the int results stay in range.
constexpr double kFar = double(1 << 24); // canvas coordinates are clamped to this

constexpr int kMapIsotropic = 7, kMapAnisotropic = 8;
constexpr int kPsNull = 5;
constexpr int kTransparent = 1;
// kTaBaseline's bits include kTaBottom's, and kTaCenter's include kTaRight's. TextOut therefore
// tests each wider value whole, first.
constexpr int kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;
constexpr uint32_t kPatCopy = 0x00F00021, kBlackness = 0x00000042, kWhiteness = 0x00FF0062;

TPoint Pixel(TPointD p) {
    // std::lround rounds halves away from zero; for example, (2.5, -1.4) becomes (3, -1). Callers
    // check Finite before calling.
    return {int(std::lround(std::clamp(p.X, -kFar, kFar))), int(std::lround(std::clamp(p.Y, -kFar, kFar)))};
}

// v within [lo, hi], as an int (NaN: lo).
int Within(double v, int lo, int hi) {
    // Values in range are truncated toward zero, so Within(3.7, 0, 5) is 3 and Within(7.9, 0, 5)
    // is 5.
    return v >= hi ? hi : v > lo ? int(v) : lo;
}

bool Finite(TPointD p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Liang-Barsky: the part of the segment inside r, false when none.
bool ClipSegment(TPointD& a, TPointD& b, double left, double top, double right, double bottom) {
    // t0 and t1 bound the kept part of a→b as fractions of its length. Each p/q pair tests one
    // edge, and p == 0 means the segment runs parallel to that edge.
    double t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - left, right - a.X, a.Y - top, bottom - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Entering edges raise t0 and leaving edges lower t1. For example, a = (-5, 0) and b = (5,
        // 0) against x in 0..10 give t0 = 0.5, so a becomes (0, 0).
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const TPointD from = a;
    a = {from.X + t0 * dx, from.Y + t0 * dy};
    b = {from.X + t1 * dx, from.Y + t1 * dy};
    return true;
}

void Multiply(double out[6], const double a[6], const double b[6]) {
    // Row vectors: p * a * b.
    const double r[6] = {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],
                         a[2] * b[0] + a[3] * b[2],        a[2] * b[1] + a[3] * b[3],
                         a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
    // The result is built in r first, so out may be the same array as a or b.
    std::copy(r, r + 6, out);
}

} // namespace

TMetafilePlayer::TMetafilePlayer(TCanvas& Canvas, const TRect& Dest) : FCanvas(Canvas), FDest(Dest) {
    // The clip is read once, so clip changes made to the canvas later are not seen by this player.
    FClip = FCanvas.ClipRect();
    // Until SetFrame is called, the frame size is the destination size, at least 1 so Map never
    // divides by zero.
    FFrameWidth = std::max(1, Dest.Width());
    FFrameHeight = std::max(1, Dest.Height());
}

// ---- mapping

void TMetafilePlayer::SetFrame(double Left, double Top, double Width, double Height) {
    // A non-finite or zero-sized frame is ignored. Negative sizes are accepted and mirror the
    // picture.
    if (!std::isfinite(Left) || !std::isfinite(Top) || !std::isfinite(Width) || !std::isfinite(Height) ||
        Width == 0 || Height == 0)
        return;
    FFrameLeft = Left;
    FFrameTop = Top;
    FFrameWidth = Width;
    FFrameHeight = Height;
}

void TMetafilePlayer::SetMapMode(int Mode) {
    FState.MapMode = Mode;
}

void TMetafilePlayer::SetWindowOrg(double X, double Y) {
    FState.WinOrg = {X, Y};
}

void TMetafilePlayer::SetWindowExt(double X, double Y) {
    // Zero extents are ignored because Map divides by the window extent.
    if (X != 0 && Y != 0) FState.WinExt = {X, Y};
}

void TMetafilePlayer::SetViewportOrg(double X, double Y) {
    FState.VpOrg = {X, Y};
}

void TMetafilePlayer::SetViewportExt(double X, double Y) {
    if (X != 0 && Y != 0) FState.VpExt = {X, Y};
}

void TMetafilePlayer::ModifyWorldTransform(const double M[6], int Mode) {
    // A matrix with any non-finite entry leaves the transform unchanged.
    if (!std::all_of(M, M + 6, [](double v) { return std::isfinite(v); })) return;
    switch (Mode) {
    // Mode 1 resets to a default TState's matrix. Mode 2 applies M before the current transform,
    // mode 3 applies it after, and mode 4 replaces it. Any other mode does nothing.
    case 1:
        std::copy_n(TState().World, 6, FState.World);
        break;
    case 2:
        Multiply(FState.World, M, FState.World);
        break;
    case 3:
        Multiply(FState.World, FState.World, M);
        break;
    case 4:
        std::copy_n(M, 6, FState.World);
        break;
    default:
        break;
    }
}

TPointD TMetafilePlayer::Map(TPointD P) const {
    const double* w = FState.World;
    // Matrices are [m11 m12 m21 m22 dx dy] applied to row vectors, the same layout Multiply uses.
    TPointD d{P.X * w[0] + P.Y * w[2] + w[4], P.X * w[1] + P.Y * w[3] + w[5]};
    // Other map modes skip the window-to-viewport step, so only the world transform and the frame
    // scaling apply.
    if (FState.MapMode == kMapIsotropic || FState.MapMode == kMapAnisotropic) {
        d.X = (d.X - FState.WinOrg.X) * FState.VpExt.X / FState.WinExt.X + FState.VpOrg.X;
        d.Y = (d.Y - FState.WinOrg.Y) * FState.VpExt.Y / FState.WinExt.Y + FState.VpOrg.Y;
    }
    // Example: a frame at 0,0 of size 1000×1000 and a destination from (100, 50), 200 pixels wide
    // and high, map logical (500, 500) to (200, 150).
    return {FDest.Left + (d.X - FFrameLeft) * FDest.Width() / FFrameWidth,
            FDest.Top + (d.Y - FFrameTop) * FDest.Height() / FFrameHeight};
}

double TMetafilePlayer::ScaleX() const {
    const TPointD a = Map({0, 0}), b = Map({1, 0});
    // The length of the mapped unit vector, so rotation and shear are included. Pen widths and
    // ellipse step counts use ScaleX, and font heights use ScaleY.
    const double s = std::hypot(b.X - a.X, b.Y - a.Y);
    return std::isfinite(s) ? s : 0;
}

double TMetafilePlayer::ScaleY() const {
    const TPointD a = Map({0, 0}), b = Map({0, 1});
    const double s = std::hypot(b.X - a.X, b.Y - a.Y);
    return std::isfinite(s) ? s : 0;
}

// ---- objects and state

void TMetafilePlayer::SetObjectCount(size_t Count) {
    // All earlier objects are discarded.
    FObjects.assign(Count, TMfObject{});
}

void TMetafilePlayer::CreateObject(long Index, TMfObject Object) {
    // A negative index takes the first empty slot; if there is none, the object is dropped.
    if (Index < 0) {
        auto free = std::find_if(FObjects.begin(), FObjects.end(), [](const TMfObject& o) {
            return std::holds_alternative<std::monostate>(o);
        });
        if (free != FObjects.end()) *free = std::move(Object);
        return;
    }
    // An index past the table is dropped.
    if (size_t(Index) < FObjects.size()) FObjects[size_t(Index)] = std::move(Object);
}

void TMetafilePlayer::SelectObject(long Index) {
    if (Index < 0 || size_t(Index) >= FObjects.size()) return;
    const TMfObject& o = FObjects[size_t(Index)];
    // An empty slot, or one holding another kind of object, changes nothing.
    if (const auto* pen = std::get_if<TMfPen>(&o)) FState.Pen = *pen;
    if (const auto* brush = std::get_if<TMfBrush>(&o)) FState.Brush = *brush;
    if (const auto* font = std::get_if<TMfFont>(&o)) FState.Font = *font;
}

void TMetafilePlayer::SelectStockObject(int Stock) {
    static constexpr TColor Greys[] = {clWhite, TColor(0xC0C0C0), TColor(0x808080), TColor(0x404040),
                                       clBlack};
    // Stock numbers not handled here, such as 9 or anything above 17, change nothing.
    if (Stock >= 0 && Stock <= 4) FState.Brush = {false, Greys[Stock]};
    if (Stock == 5) FState.Brush = {true, clWhite};
    if (Stock == 6) FState.Pen = {0, 0, clWhite};
    if (Stock == 7) FState.Pen = {0, 0, clBlack};
    if (Stock == 8) FState.Pen = {kPsNull, 0, clBlack};
    if (Stock >= 10 && Stock <= 17) FState.Font = {};
}

void TMetafilePlayer::DeleteObject(long Index) {
    // The emptied slot can be reused by a later CreateObject with a negative index.
    if (Index >= 0 && size_t(Index) < FObjects.size()) FObjects[size_t(Index)] = TMfObject{};
}

void TMetafilePlayer::SaveDC() {
    if (FSaved.size() >= kMaxSaves) throw EInvalidGraphic("Invalid metafile: too many saved states");
    FSaved.push_back(FState);
}

void TMetafilePlayer::RestoreDC(long Which) {
    // -1 is the last save; a positive number counts saves from the first.
    const long level = Which < 0 ? long(FSaved.size()) + Which : Which - 1;
    if (level < 0 || level >= long(FSaved.size())) return;
    FState = FSaved[size_t(level)];
    // The restored state and every save above it are dropped.
    FSaved.resize(size_t(level));
}

// ---- budget

void TMetafilePlayer::Charge(double Work) {
    FWork += std::max(Work, 0.0);
    // Negative work is ignored. The negated compare also throws when the total becomes NaN.
    if (!(FWork <= kMaxWork)) throw EInvalidGraphic("Invalid metafile: more drawing than a picture can hold");
}

// ---- drawing on the canvas

int TMetafilePlayer::PenPixels() const {
    const double w = FState.Pen.Width * ScaleX();
    // Example: pen width 3 at ScaleX 2.5 gives 7.5, which rounds to 8 pixels. A zero width gives
    // 1, and anything above 32 is capped.
    return std::clamp(int(std::lround(std::isfinite(w) ? std::min(w, 1e6) : 1.0)), 1, kMaxPenPixels);
}

void TMetafilePlayer::ApplyPen() {
    TPen* pen = FCanvas.Pen();
    pen->SetColor(FState.Pen.Color);
    pen->SetWidth(PenPixels());
    const int style = FState.Pen.Style;
    // Styles 1 to 4 are cast straight to TPenStyle; any other value becomes solid. StrokeCanvas
    // returns before applying the pen for kPsNull.
    pen->SetStyle(style >= 1 && style <= 4 ? TPenStyle(style) : psSolid);
}

void TMetafilePlayer::ApplyBrush() {
    FCanvas.Brush()->SetColor(FState.Brush.Color);
    // Hollow brushes never reach this point, because the callers skip filling for them.
    FCanvas.Brush()->SetStyle(bsSolid);
}

void TMetafilePlayer::StrokeCanvas(const std::vector<TPointD>& Points, bool Closed) {
    if (FState.Pen.Style == kPsNull || Points.size() < 2) return;
    ApplyPen();
    // The clip box is widened by the pen width plus 2, so a wide line whose centre runs just
    // outside the clip still reaches into it. Clipping also keeps far coordinates from the canvas.
    const double margin = PenPixels() + 2;
    const double left = FClip.Left - margin, top = FClip.Top - margin;
    const double right = FClip.Right + margin, bottom = FClip.Bottom + margin;
    const size_t n = Points.size();
    // An open line draws n-1 segments; a closed one adds the segment from the last point back to
    // the first, via the modulo.
    for (size_t i = 0; i + 1 < n || (Closed && i < n); ++i) {
        TPointD a = Points[i], b = Points[(i + 1) % n];
        if (!Finite(a) || !Finite(b) || !ClipSegment(a, b, left, top, right, bottom)) continue;
        const TPoint pa = Pixel(a), pb = Pixel(b);
        // The charge approximates the segment's length in pixels times the square of the pen
        // width.
        Charge((std::abs(pb.X - pa.X) + std::abs(pb.Y - pa.Y) + 1) * double(PenPixels() * PenPixels()));
        FCanvas.MoveTo(pa.X, pa.Y);
        FCanvas.LineTo(pb.X, pb.Y);
    }
}

void TMetafilePlayer::FillCanvas(const std::vector<std::vector<TPointD>>& Polygons, bool Stroke, bool Fill) {
    if (Fill && !FState.Brush.Hollow) {
        std::vector<TPoint> points;
        std::vector<int> counts;
        double top = kFar, bottom = -kFar;
        for (const std::vector<TPointD>& polygon : Polygons) {
            int count = 0;
            for (TPointD p : polygon) {
                // Non-finite points are skipped, and each polygon's count includes only the points
                // it kept, so counts and points stay aligned.
                if (!Finite(p)) continue;
                points.push_back(Pixel(p));
                top = std::min(top, p.Y);
                bottom = std::max(bottom, p.Y);
                ++count;
            }
            counts.push_back(count);
        }
        // Example: a polygon spanning y 0..500 with a clip spanning 0..300 gives 300 rows, charged
        // as 301·(points + 1) plus 300 times the clip width.
        const double rows =
            std::max(0.0, std::min(bottom, double(FClip.Bottom)) - std::max(top, double(FClip.Top)));
        Charge((rows + 1) * double(points.size() + 1) + rows * FClip.Width());
        ApplyBrush();
        // The outline is drawn separately with the metafile pen, so the canvas pen is cleared for
        // the fill.
        FCanvas.Pen()->SetStyle(psClear);
        FCanvas.PolyPolygon(points, counts, FState.Winding);
    }
    // The stroke comes after the fill, so the outline lies on top of it.
    if (Stroke)
        for (const std::vector<TPointD>& polygon : Polygons)
            StrokeCanvas(polygon, true);
}

// ---- paths

void TMetafilePlayer::BeginPath() {
    FInPath = true;
    // Any unfinished earlier path is discarded.
    FPath.clear();
}

void TMetafilePlayer::EndPath() {
    FInPath = false;
}

void TMetafilePlayer::CloseFigure() {
    // Only the last figure is closed, and the next PathAdd starts a new one.
    if (FInPath && !FPath.empty()) FPath.back().Closed = true;
}

void TMetafilePlayer::PathAdd(const std::vector<TPointD>& Points, bool NewFigure, bool Closed) {
    Charge(double(Points.size()));
    // A new figure starts when asked for, when the path is empty, or after a closed figure.
    if (NewFigure || FPath.empty() || FPath.back().Closed) FPath.push_back({});
    FPath.back().Points.insert(FPath.back().Points.end(), Points.begin(), Points.end());
    if (Closed) FPath.back().Closed = true;
}

void TMetafilePlayer::FillPath(bool Stroke, bool Fill) {
    // This ends the path bracket, and the path is used up whether or not anything is drawn.
    FInPath = false;
    std::vector<std::vector<TPointD>> polygons;
    for (const TFigure& f : FPath)
        polygons.push_back(f.Points);
    // Every figure is filled as a polygon, open or closed; stroking respects each figure's Closed
    // flag.
    if (Fill) FillCanvas(polygons, false, true);
    if (Stroke)
        for (const TFigure& f : FPath)
            StrokeCanvas(f.Points, f.Closed);
    FPath.clear();
}

// ---- drawing records

void TMetafilePlayer::MoveTo(TPointD P) {
    FState.Current = P;
    // Inside a path, a move starts a new one-point figure; outside a path it only sets the current
    // position.
    if (FInPath) PathAdd({Map(P)}, true, false);
}

void TMetafilePlayer::LineTo(TPointD P) {
    const TPointD from = FState.Current;
    FState.Current = P;
    if (FInPath) {
        // A line drawn with no open figure first starts one at the previous current position.
        if (FPath.empty() || FPath.back().Closed) PathAdd({Map(from)}, true, false);
        PathAdd({Map(P)}, false, false);
        return;
    }
    StrokeCanvas({Map(from), Map(P)}, false);
}

void TMetafilePlayer::Polyline(const std::vector<TPointD>& Points) {
    std::vector<TPointD> mapped;
    for (TPointD p : Points)
        mapped.push_back(Map(p));
    if (FInPath)
        PathAdd(mapped, true, false);
    else
        StrokeCanvas(mapped, false);
}

void TMetafilePlayer::PolylineTo(const std::vector<TPointD>& Points) {
    if (Points.empty()) return;
    // The current position is put in front, so the first segment starts there.
    std::vector<TPointD> all{FState.Current};
    all.insert(all.end(), Points.begin(), Points.end());
    FState.Current = Points.back();
    if (FInPath) {
        std::vector<TPointD> mapped;
        for (size_t i = 1; i < all.size(); ++i)
            mapped.push_back(Map(all[i]));
        if (FPath.empty() || FPath.back().Closed) PathAdd({Map(all[0])}, true, false);
        PathAdd(mapped, false, false);
        return;
    }
    Polyline(all);
}

void TMetafilePlayer::PolyBezier(const std::vector<TPointD>& Points, bool FromCurrent) {
    std::vector<TPointD> controls;
    if (FromCurrent) controls.push_back(FState.Current);
    controls.insert(controls.end(), Points.begin(), Points.end());
    // At least four control points are needed; with FromCurrent, three given points suffice.
    // Trailing points that do not complete a group of three are ignored.
    if (controls.size() < 4) return;
    constexpr int Steps = 16;
    Charge(double(controls.size()) * Steps);
    // Each cubic is flattened into 16 segments, with the shared start point added once, so k
    // curves give 1 + 16k points.
    std::vector<TPointD> flat{Map(controls[0])};
    for (size_t i = 0; i + 3 < controls.size(); i += 3) {
        const TPointD p0 = Map(controls[i]), p1 = Map(controls[i + 1]), p2 = Map(controls[i + 2]),
                      p3 = Map(controls[i + 3]);
        for (int s = 1; s <= Steps; ++s) {
            const double t = double(s) / Steps, u = 1 - t;
            flat.push_back(
                {u * u * u * p0.X + 3 * u * u * t * p1.X + 3 * u * t * t * p2.X + t * t * t * p3.X,
                 u * u * u * p0.Y + 3 * u * u * t * p1.Y + 3 * u * t * t * p2.Y + t * t * t * p3.Y});
        }
        if (FromCurrent) FState.Current = controls[i + 3];
    }
    if (FInPath) {
        // When continuing an open figure, the first flattened point is the current position, so it
        // is dropped to carry the figure on. Without FromCurrent, the curve always starts a new
        // figure.
        if (FromCurrent && !(FPath.empty() || FPath.back().Closed)) flat.erase(flat.begin());
        PathAdd(flat, !FromCurrent, false);
        return;
    }
    StrokeCanvas(flat, false);
}

void TMetafilePlayer::Polygon(const std::vector<TPointD>& Points) {
    PolyPolygon({Points});
}

void TMetafilePlayer::PolyPolygon(const std::vector<std::vector<TPointD>>& Polygons) {
    std::vector<std::vector<TPointD>> mapped;
    for (const std::vector<TPointD>& polygon : Polygons) {
        mapped.emplace_back();
        for (TPointD p : polygon)
            mapped.back().push_back(Map(p));
    }
    if (FInPath) {
        for (const std::vector<TPointD>& polygon : mapped)
            PathAdd(polygon, true, true);
        return;
    }
    FillCanvas(mapped, true, true);
}

void TMetafilePlayer::Rectangle(TPointD A, TPointD B) {
    // The corners go A, (B.X, A.Y), B, (A.X, B.Y), which works in either order of A and B.
    Polygon({A, {B.X, A.Y}, B, {A.X, B.Y}});
}

std::vector<TPointD> TMetafilePlayer::EllipsePoints(TPointD A, TPointD B, double From, double Sweep) const {
    const TPointD c{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    const double rx = std::abs(B.X - A.X) / 2, ry = std::abs(B.Y - A.Y) / 2;
    // Enough segments that none is longer than a few pixels, within reason.
    const double around = (rx * ScaleX() + ry * ScaleY()) * std::abs(Sweep);
    // The step count is about the mapped arc length divided by 3, clamped to 8..512. For example,
    // radii mapping to 100 pixels on a full turn give about 1257/3, or 419 steps.
    const int steps = std::clamp(int(std::isfinite(around) ? std::min(around / 3, 512.0) : 512.0), 8, 512);
    std::vector<TPointD> points;
    for (int s = 0; s <= steps; ++s) {
        const double a = From + Sweep * s / steps;
        // The minus on the sine is there because y grows downwards, so increasing angles run
        // counter-clockwise on screen.
        points.push_back({c.X + rx * std::cos(a), c.Y - ry * std::sin(a)});
    }
    return points;
}

void TMetafilePlayer::Ellipse(TPointD A, TPointD B) {
    std::vector<TPointD> points = EllipsePoints(A, B, 0, 2 * std::numbers::pi);
    // On a full turn the last point repeats the first, and the polygon closes itself anyway.
    points.pop_back();
    Polygon(points);
}

void TMetafilePlayer::RoundRect(TPointD A, TPointD B, double CornerW, double CornerH) {
    const double l = std::min(A.X, B.X), r = std::max(A.X, B.X), t = std::min(A.Y, B.Y),
                 b = std::max(A.Y, B.Y);
    // cw and ch are the full width and height of a corner's ellipse, capped to the rectangle's
    // size.
    const double cw = std::min(std::abs(CornerW), r - l), ch = std::min(std::abs(CornerH), b - t);
    // A zero or NaN corner size falls back to a plain rectangle.
    if (!(cw > 0 && ch > 0)) {
        Rectangle(A, B);
        return;
    }
    constexpr double Quarter = std::numbers::pi / 2;
    std::vector<TPointD> points;
    const std::pair<TPointD, double> corners[] = {
        {{r - cw, t}, 0}, {{l, t}, Quarter}, {{l, b - ch}, 2 * Quarter}, {{r - cw, b - ch}, 3 * Quarter}};
    for (const auto& [corner, from] : corners) {
        const std::vector<TPointD> arc = EllipsePoints(corner, {corner.X + cw, corner.Y + ch}, from, Quarter);
        points.insert(points.end(), arc.begin(), arc.end());
    }
    Polygon(points);
}

void TMetafilePlayer::Arc(TPointD A, TPointD B, TPointD Start, TPointD End, TArcKind Kind) {
    const TPointD c{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    const double rx = std::abs(B.X - A.X) / 2, ry = std::abs(B.Y - A.Y) / 2;
    if (!(rx > 0 && ry > 0)) return;
    // Counter-clockwise as the picture shows it (y grows downwards).
    const double from = std::atan2(-(Start.Y - c.Y) / ry, (Start.X - c.X) / rx);
    const double to = std::atan2(-(End.Y - c.Y) / ry, (End.X - c.X) / rx);
    double sweep = to - from;
    if (!std::isfinite(sweep)) return;
    // The sweep ends up in (0, 2π], so equal start and end angles draw a full ellipse. For
    // example, going from π/2 to 0 sweeps 3π/2.
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    std::vector<TPointD> points = EllipsePoints(A, B, from, sweep);
    if (Kind == TArcKind::akArc) {
        Polyline(points);
        return;
    }
    // A pie adds the centre; a chord closes directly between the arc's ends.
    if (Kind == TArcKind::akPie) points.push_back(c);
    Polygon(points);
}

void TMetafilePlayer::TextOut(TPointD P, std::string_view Utf8) {
    // Text inside a path is dropped.
    if (Utf8.empty() || FInPath) return;
    const TMfFont& f = FState.Font;
    // A zero height means 12 pixels, unscaled. Otherwise the height is scaled by ScaleY, and its
    // sign is restored when the font height is set.
    const double h = f.Height == 0 ? 12 : std::abs(f.Height) * ScaleY();
    if (!std::isfinite(h)) return;
    const int px = std::clamp(int(std::lround(std::min(h, 1e6))), 1, kMaxFontPixels);
    // Example: 10 bytes at 40 pixels charge 10·(1600/4 + 16) = 4160.
    Charge(double(Utf8.size()) * (double(px) * px / 4 + 16));
    TFont* font = FCanvas.Font();
    font->SetName(f.Face.empty() ? "Arial" : f.Face);
    font->SetHeight(f.Height > 0 ? px : -px);
    TFontStyles style;
    if (f.Weight >= 600) style.Include(fsBold);
    if (f.Italic) style.Include(fsItalic);
    if (f.Underline) style.Include(fsUnderline);
    if (f.StrikeOut) style.Include(fsStrikeOut);
    font->SetStyle(style);
    font->SetColor(FState.TextColor);
    FCanvas.Brush()->SetColor(FState.BkColor);
    FCanvas.Brush()->SetStyle(FState.BkMode == kTransparent ? bsClear : bsSolid);

    // With the update-current flag set, the text is placed at the current position instead of P.
    TPointD at = Map((FState.TextAlign & kTaUpdateCp) ? FState.Current : P);
    const TSize extent = FCanvas.TextExtent(Utf8);
    if ((FState.TextAlign & kTaCenter) == kTaCenter)
        at.X -= extent.cx / 2.0;
    else if (FState.TextAlign & kTaRight)
        at.X -= extent.cx;
    if ((FState.TextAlign & kTaBaseline) == kTaBaseline) {
        TEXTMETRIC tm;
        // If GetTextMetrics fails, the baseline adjustment is skipped.
        if (GetTextMetrics(FCanvas.Handle(), &tm)) at.Y -= tm.tmAscent;
    } else if (FState.TextAlign & kTaBottom) {
        at.Y -= extent.cy;
    }
    // Text whose box lies wholly outside the clip is not drawn at all.
    if (!Finite(at) || at.X > FClip.Right || at.Y > FClip.Bottom || at.X + extent.cx < FClip.Left ||
        at.Y + extent.cy < FClip.Top)
        return;
    const TPoint p = Pixel(at);
    FCanvas.TextOut(p.X, p.Y, Utf8);
}

void TMetafilePlayer::StretchBitmap(TPointD A, TPointD B, const TBitmap* Src, double SrcX, double SrcY,
                                    double SrcW, double SrcH, uint32_t Rop) {
    if (FInPath) return;
    const TPointD a = Map(A), b = Map(B);
    if (!Finite(a) || !Finite(b)) return;
    const double l = std::min(a.X, b.X), r = std::max(a.X, b.X), t = std::min(a.Y, b.Y),
                 bt = std::max(a.Y, b.Y);
    // shown is the mapped destination box rounded outward and limited to the clip.
    const TRect shown{
        Within(std::floor(l), FClip.Left, FClip.Right), Within(std::floor(t), FClip.Top, FClip.Bottom),
        Within(std::ceil(r), FClip.Left, FClip.Right), Within(std::ceil(bt), FClip.Top, FClip.Bottom)};
    // An empty visible area or a collapsed destination draws nothing.
    if (shown.IsEmpty() || r - l <= 0 || bt - t <= 0) return;
    Charge(double(shown.Width()) * shown.Height());
    if (!Src) {
        // Without a bitmap, only the three fill codes draw; any other code is ignored.
        if (Rop != kPatCopy && Rop != kBlackness && Rop != kWhiteness) return;
        FCanvas.Brush()->SetStyle(bsSolid);
        FCanvas.Brush()->SetColor(Rop == kPatCopy     ? FState.Brush.Color
                                  : Rop == kBlackness ? clBlack
                                                      : clWhite);
        // PATCOPY with a hollow brush draws nothing, but the area has already been charged.
        if (Rop != kPatCopy || !FState.Brush.Hollow) FCanvas.FillRect(shown);
        return;
    }
    if (Src->Empty() || SrcW == 0 || SrcH == 0) return;
    // The shown pixels sample the source part at their centres.
    TBitmap part(shown.Width(), shown.Height());
    for (int y = 0; y < shown.Height(); ++y) {
        // Example: t = 10, bt = 20, SrcY = 0, SrcH = 5. Row 10 samples at v = 0.05, giving source
        // row 0, and row 19 samples at v = 0.95, giving source row 4.
        const double v = (shown.Top + y + 0.5 - t) / (bt - t);
        // Samples are clamped into the bitmap, so a source part reaching past its edge repeats the
        // edge pixels.
        const int sy = Within(std::floor(SrcY + v * SrcH), 0, Src->Height() - 1);
        const uint32_t* from = Src->ScanLine(sy);
        uint32_t* to = part.ScanLine(y);
        for (int x = 0; x < shown.Width(); ++x) {
            const double u = (shown.Left + x + 0.5 - l) / (r - l);
            to[x] = from[Within(std::floor(SrcX + u * SrcW), 0, Src->Width() - 1)];
        }
    }
    const uint32_t keep = FCanvas.CopyMode();
    const uint32_t rops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY};
    // Codes outside this list are drawn as a plain copy, and the canvas's own copy mode is
    // restored afterwards.
    FCanvas.SetCopyMode(std::find(std::begin(rops), std::end(rops), Rop) != std::end(rops) ? Rop : SRCCOPY);
    FCanvas.CopyRect(shown, *part.Canvas(), {0, 0, shown.Width(), shown.Height()});
    FCanvas.SetCopyMode(keep);
}

void TMetafilePlayer::SetPixel(TPointD P, TColor Color) {
    const TPointD m = Map(P);
    if (!Finite(m) || FInPath) return;
    const TPoint p = Pixel(m);
    // A pixel outside the clip captured at construction is skipped.
    if (FClip.Contains(p)) FCanvas.SetPixels(p.X, p.Y, Color);
}
