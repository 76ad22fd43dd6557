/*
 * Plays an enhanced metafile into a TMetafilePlayer and reports its size in pixels. ReadHeader
 * checks the first record and takes bounds, frame and reference device from it; EmfSize turns
 * frame or bounds into pixels at 96 per inch. PlayEmf gives the player its object count and frame,
 * then walks the records, checking each size against the bytes left before Play maps the type to
 * one player call with fields at fixed offsets from the record's start. An end record stops the
 * walk; running out of bytes first is an error.
 */
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileReaders.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TMetafilePlayer.h"

#include <cmath>
#include <cstdlib>

// The enhanced metafile: records of a 32-bit type and a byte size (a
// multiple of four), the first the header with the picture's bounds (device
// pixels), frame (hundredths of a millimetre) and reference device.

namespace {

constexpr uint32_t kSignature = 0x464D4520; // " EMF"
// The last field read, Millimeters[1], lies at bytes 84 to 87.
constexpr size_t kHeaderBytes = 88;
constexpr size_t kMaxObjects = 65535;
// A count at this cap needs 8 MiB of 32-bit points, so sizes computed from it stay small.
constexpr size_t kMaxPoints = size_t(1) << 20;

// Bounds and Frame hold left, top, right and bottom; Device is the reference device's size in
// pixels and Millimeters that size in millimetres.
struct TEmfHeader {
    int32_t Bounds[4];
    int32_t Frame[4];
    size_t Objects;
    int32_t Device[2];
    int32_t Millimeters[2];
};

// The first record must be of type 1, give a size of at least 88 and carry the signature at byte
// 40, or it goes to BadMetafile before any field is read.
TEmfHeader ReadHeader(std::string_view data) {
    const TMetafileBytes d{data};
    if (data.size() < kHeaderBytes || d.U32(0) != 1 || d.U32(4) < kHeaderBytes || d.U32(40) != kSignature)
        BadMetafile("no enhanced metafile header");
    TEmfHeader h;
    for (int i = 0; i < 4; ++i) {
        h.Bounds[i] = d.I32(8 + 4 * size_t(i));
        h.Frame[i] = d.I32(24 + 4 * size_t(i));
    }
    h.Objects = d.U16(56); // the handle table's size; 48 holds the byte count
    h.Device[0] = d.I32(72);
    h.Device[1] = d.I32(76);
    h.Millimeters[0] = d.I32(80);
    h.Millimeters[1] = d.I32(84);
    return h;
}

// The frame in device pixels: [left, top, width, height].
void DeviceFrame(const TEmfHeader& h, double out[4]) {
    // The frame counts only with a positive width and height; otherwise the bounds are inclusive,
    // so 0 to 99 gives 100 pixels.
    const bool frame = h.Frame[2] > h.Frame[0] && h.Frame[3] > h.Frame[1];
    if (!frame) {
        out[0] = h.Bounds[0];
        out[1] = h.Bounds[1];
        out[2] = double(h.Bounds[2]) - h.Bounds[0] + 1;
        out[3] = double(h.Bounds[3]) - h.Bounds[1] + 1;
        return;
    }
    // Pixels per hundredth of a millimetre on the reference device.
    const bool device = h.Device[0] > 0 && h.Device[1] > 0 && h.Millimeters[0] > 0 && h.Millimeters[1] > 0;
    // A reference device of 1920 pixels over 508 millimetres gives 1920 / 50800, about 0.0378;
    // without usable sizes, 96 / 2540 is 96 pixels per inch of 2540 hundredths.
    const double px = device ? h.Device[0] / (h.Millimeters[0] * 100.0) : 96 / 2540.0;
    const double py = device ? h.Device[1] / (h.Millimeters[1] * 100.0) : 96 / 2540.0;
    out[0] = h.Frame[0] * px;
    out[1] = h.Frame[1] * py;
    // Subtracting in double keeps spans across most of the 32-bit range from overflowing.
    out[2] = (double(h.Frame[2]) - h.Frame[0]) * px;
    out[3] = (double(h.Frame[3]) - h.Frame[1]) * py;
}

TColor Colour(const TMetafileBytes& r, size_t at) {
    // Only the low 24 bits are kept; the top byte is dropped.
    return TColor(r.U32(at) & 0x00FFFFFFu);
}

TPointD Point32(const TMetafileBytes& r, size_t at) {
    return {double(r.I32(at)), double(r.I32(at + 4))};
}

// count points of 8 (32-bit) or 4 (16-bit) bytes from at.
std::vector<TPointD> Points(const TMetafileBytes& r, size_t at, size_t count, bool small) {
    // The cap keeps count * 8 within 8 MiB, so the length given to Part cannot wrap.
    if (count > kMaxPoints) BadMetafile("too many points");
    r.Part(at, count * (small ? 4 : 8)); // all there, or raise
    std::vector<TPointD> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i)
        points.push_back(small ? TPointD{double(r.I16(at + 4 * i)), double(r.I16(at + 4 * i + 2))}
                               : Point32(r, at + 8 * i));
    return points;
}

// The polygons of a poly-poly record: counts, then all points.
std::vector<std::vector<TPointD>> PolyPoints(const TMetafileBytes& r, bool small) {
    // Polygon count at 24, total points at 28, one 32-bit count per polygon from 32, then all the
    // points.
    const size_t polygons = r.U32(24), total = r.U32(28);
    if (polygons > kMaxPoints || total > kMaxPoints) BadMetafile("too many points");
    r.Part(32, polygons * 4);
    const std::vector<TPointD> all = Points(r, 32 + polygons * 4, total, small);
    std::vector<std::vector<TPointD>> out;
    size_t used = 0;
    for (size_t i = 0; i < polygons; ++i) {
        const size_t count = r.U32(32 + 4 * i);
        // used never exceeds total, so total - used cannot wrap; with 10 points and counts 4 and 7
        // the second fails, 7 being over 6. Points past the last count go unused.
        if (count > total - used) BadMetafile("polygon counts beyond their points");
        out.emplace_back(all.begin() + long(used), all.begin() + long(used + count));
        used += count;
    }
    return out;
}

// Height at 12, weight at 28, italic, underline and strike-out bytes at 32 to 34, and a face name
// of 64 bytes from 40.
TMfFont Font(const TMetafileBytes& r) {
    TMfFont f;
    f.Height = r.I32(12);
    f.Weight = r.I32(28);
    f.Italic = r.U8(32) != 0;
    f.Underline = r.U8(33) != 0;
    f.StrikeOut = r.U8(34) != 0;
    f.Face = MetafileText16(r.Part(40, 64));
    return f;
}

// The bitmap of a record by the offsets it gives (from the record's start);
// null when it has none or one not drawn here.
bool RecordBitmap(const TMetafileBytes& r, size_t offsets, TMetafilePlayer& player, TBitmap& out) {
    // Where the info header lies and its size, then where the bits lie and their size.
    const uint32_t infoAt = r.U32(offsets), infoSize = r.U32(offsets + 4);
    const uint32_t bitsAt = r.U32(offsets + 8), bitsSize = r.U32(offsets + 12);
    // Without an info header nothing is decoded; whether one that is present gets drawn is up to
    // DecodeRecordDib.
    if (infoSize == 0) return false;
    return DecodeRecordDib(r.Part(infoAt, infoSize), r.Part(bitsAt, bitsSize), player, out);
}

// The source rectangle in double: its hostile 32-bit values would overflow
// an int in the sums below.
void StretchRecord(const TMetafileBytes& r, TPointD at, TPointD size, double sx, double sy, double sw,
                   double sh, size_t offsets, uint32_t rop, bool fromBottom, TMetafilePlayer& player) {
    const TPointD far{at.X + size.X, at.Y + size.Y};
    TBitmap bitmap;
    // With no info header the player is still called, with no bitmap and an empty source, so rop
    // goes to it alone.
    if (r.U32(offsets + 4) == 0) {
        player.StretchBitmap(at, far, nullptr, 0, 0, 0, 0, rop);
        return;
    }
    if (!RecordBitmap(r, offsets, player, bitmap)) return;
    // A device-independent bitmap counts its source rows from the bottom.
    if (fromBottom) sy = double(bitmap.Height()) - sy - sh;
    // sy now counts from the top: a 100-row bitmap with sy 10 and sh 20 gives sy 70.
    player.StretchBitmap(at, far, &bitmap, sx, sy, sw, sh, rop);
}

// Types 85 to 91 are the shapes of 2 to 8 with 16-bit points, picked by the type == N tests; any
// type not listed, the header among them, is skipped.
void Play(uint32_t type, const TMetafileBytes& r, TMetafilePlayer& player) {
    using TArcKind = TMetafilePlayer::TArcKind;
    switch (type) {
    case 2: // POLYBEZIER
    case 85:
        player.PolyBezier(Points(r, 28, r.U32(24), type == 85), false);
        break;
    case 3: // POLYGON
    case 86:
        player.Polygon(Points(r, 28, r.U32(24), type == 86));
        break;
    case 4: // POLYLINE
    case 87:
        player.Polyline(Points(r, 28, r.U32(24), type == 87));
        break;
    case 5: // POLYBEZIERTO
    case 88:
        player.PolyBezier(Points(r, 28, r.U32(24), type == 88), true);
        break;
    case 6: // POLYLINETO
    case 89:
        player.PolylineTo(Points(r, 28, r.U32(24), type == 89));
        break;
    case 7: // POLYPOLYLINE
    case 90:
        // Each polyline is its own call, while a POLYPOLYGON's polygons reach the player together.
        for (const std::vector<TPointD>& line : PolyPoints(r, type == 90))
            player.Polyline(line);
        break;
    case 8: // POLYPOLYGON
    case 91:
        player.PolyPolygon(PolyPoints(r, type == 91));
        break;
    case 9: // SETWINDOWEXTEX
        player.SetWindowExt(r.I32(8), r.I32(12));
        break;
    case 10: // SETWINDOWORGEX
        player.SetWindowOrg(r.I32(8), r.I32(12));
        break;
    case 11: // SETVIEWPORTEXTEX
        player.SetViewportExt(r.I32(8), r.I32(12));
        break;
    case 12: // SETVIEWPORTORGEX
        player.SetViewportOrg(r.I32(8), r.I32(12));
        break;
    case 17: // SETMAPMODE
        player.SetMapMode(r.I32(8));
        break;
    case 18: // SETBKMODE
        player.SetBkMode(r.I32(8));
        break;
    case 19: // SETPOLYFILLMODE
        player.SetPolyFillMode(r.I32(8));
        break;
    case 22: // SETTEXTALIGN
        player.SetTextAlign(r.I32(8));
        break;
    case 24: // SETTEXTCOLOR
        player.SetTextColor(Colour(r, 8));
        break;
    case 25: // SETBKCOLOR
        player.SetBkColor(Colour(r, 8));
        break;
    case 27: // MOVETOEX
        player.MoveTo(Point32(r, 8));
        break;
    case 54: // LINETO
        player.LineTo(Point32(r, 8));
        break;
    case 33: // SAVEDC
        player.SaveDC();
        break;
    case 34: // RESTOREDC
        player.RestoreDC(r.I32(8));
        break;
    case 35:   // SETWORLDTRANSFORM
    case 36: { // MODIFYWORLDTRANSFORM
        double m[6];
        for (int i = 0; i < 6; ++i)
            m[i] = r.F32(8 + 4 * size_t(i));
        // The matrix is six floats from byte 8; MODIFYWORLDTRANSFORM gives its mode at 32, and
        // SETWORLDTRANSFORM is passed as mode 4, so one player call serves both.
        player.ModifyWorldTransform(m, type == 35 ? 4 : int(r.U32(32)));
        break;
    }
    case 37: { // SELECTOBJECT
        const uint32_t index = r.U32(8);
        // A set high bit names a stock object by the low 31 bits; otherwise the value indexes the
        // object table.
        if (index & 0x80000000u)
            player.SelectStockObject(int(index & 0x7FFFFFFFu));
        else
            player.SelectObject(long(index));
        break;
    }
    case 38: // CREATEPEN
        // Style in the low four bits at 12, width at 16, colour at 24; the extended pen has style
        // at 28, an unsigned width at 32 and colour at 40.
        player.CreateObject(r.U32(8), TMfPen{int(r.U32(12) & 0x0F), double(r.I32(16)), Colour(r, 24)});
        break;
    case 95: // EXTCREATEPEN
        player.CreateObject(r.U32(8), TMfPen{int(r.U32(28) & 0x0F), double(r.U32(32)), Colour(r, 40)});
        break;
    case 39: // CREATEBRUSHINDIRECT
        player.CreateObject(r.U32(8), TMfBrush{r.U32(12) == 1, Colour(r, 16)});
        break;
    case 93: // CREATEDIBPATTERNBRUSHPT
    case 94: // CREATEMONOBRUSH: shown as a plain grey
        player.CreateObject(r.U32(8), TMfBrush{false, TColor(0xC0C0C0)});
        break;
    case 49: // CREATEPALETTE
        // A placeholder, so the palette's slot holds an object for later selects and deletes of
        // that index.
        player.CreateObject(r.U32(8), TMfOther{});
        break;
    case 82: // EXTCREATEFONTINDIRECTW
        player.CreateObject(r.U32(8), Font(r));
        break;
    case 40: // DELETEOBJECT
        player.DeleteObject(long(r.U32(8)));
        break;
    case 42: // ELLIPSE
        player.Ellipse(Point32(r, 8), Point32(r, 16));
        break;
    case 43: // RECTANGLE
        player.Rectangle(Point32(r, 8), Point32(r, 16));
        break;
    case 44: // ROUNDRECT
        player.RoundRect(Point32(r, 8), Point32(r, 16), r.I32(24), r.I32(28));
        break;
    case 45: // ARC
    case 46: // CHORD
    case 47: // PIE
        player.Arc(Point32(r, 8), Point32(r, 16), Point32(r, 24), Point32(r, 32),
                   type == 45   ? TArcKind::akArc
                   : type == 46 ? TArcKind::akChord
                                : TArcKind::akPie);
        break;
    case 83:   // EXTTEXTOUTA
    case 84: { // EXTTEXTOUTW
        // Character count at 44, text offset from the record's start at 48, reference point at 36;
        // the wide form takes two bytes a character.
        const size_t chars = r.U32(44);
        const size_t at = r.U32(48);
        const std::string_view text = r.Part(at, chars * (type == 84 ? 2 : 1));
        player.TextOut(Point32(r, 36), type == 84 ? MetafileText16(text) : MetafileText8(text));
        break;
    }
    case 76:   // BITBLT
    case 77: { // STRETCHBLT
        // Destination at 24 and size at 32, raster operation at 40, source origin at 44 and 48,
        // bitmap offsets from 84; only STRETCHBLT has its own source size, BITBLT copies at the
        // destination's.
        const int w = r.I32(32), h = r.I32(36);
        const int sw = type == 77 ? r.I32(100) : w, sh = type == 77 ? r.I32(104) : h;
        StretchRecord(r, Point32(r, 24), {double(w), double(h)}, r.I32(44), r.I32(48), sw, sh, 84, r.U32(40),
                      false, player);
        break;
    }
    case 81:                // STRETCHDIBITS
        // Source rectangle at 32 to 44, destination size at 72 and 76, raster operation at 68,
        // bitmap offsets from 48.
        if (r.U32(64) == 0) // colours in the bitmap, not palette indexes
            StretchRecord(r, Point32(r, 24), {double(r.I32(72)), double(r.I32(76))}, r.I32(32), r.I32(36),
                          r.I32(40), r.I32(44), 48, r.U32(68), true, player);
        break;
    case 80: // SETDIBITSTODEVICE
        // The source size at 40 and 44 serves as the destination size too, with a fixed raster
        // operation instead of one read from the record.
        if (r.U32(64) == 0)
            StretchRecord(r, Point32(r, 24), {double(r.I32(40)), double(r.I32(44))}, r.I32(32), r.I32(36),
                          r.I32(40), r.I32(44), 48, 0x00CC0020, true, player);
        break;
    case 59: // BEGINPATH
        player.BeginPath();
        break;
    case 60: // ENDPATH
        player.EndPath();
        break;
    case 61: // CLOSEFIGURE
        player.CloseFigure();
        break;
    case 62: // FILLPATH
        // FillPath takes stroke, then fill; ABORTPATH passes neither.
        player.FillPath(false, true);
        break;
    case 63: // STROKEANDFILLPATH
        player.FillPath(true, true);
        break;
    case 64: // STROKEPATH
        player.FillPath(true, false);
        break;
    case 68: // ABORTPATH
        player.FillPath(false, false);
        break;
    default:
        break;
    }
}

} // namespace

// Unlike ReadHeader, the size at byte 4 is not checked.
bool IsEmf(std::string_view data) {
    const TMetafileBytes d{data};
    return data.size() >= kHeaderBytes && d.U32(0) == 1 && d.U32(40) == kSignature;
}

TSize EmfSize(std::string_view data) {
    const TEmfHeader h = ReadHeader(data);
    // A frame 2540 hundredths wide gives 96 pixels. Both branches clamp at 1e9 so the int holds
    // it, and reversed bounds still give a positive size.
    if (h.Frame[2] > h.Frame[0] && h.Frame[3] > h.Frame[1])
        return {int(std::lround(std::min((double(h.Frame[2]) - h.Frame[0]) * 96 / 2540, 1e9))),
                int(std::lround(std::min((double(h.Frame[3]) - h.Frame[1]) * 96 / 2540, 1e9)))};
    return {int(std::min(std::abs(double(h.Bounds[2]) - h.Bounds[0]) + 1, 1e9)),
            int(std::min(std::abs(double(h.Bounds[3]) - h.Bounds[1]) + 1, 1e9))};
}

void PlayEmf(std::string_view data, TMetafilePlayer& player) {
    if (data.size() > kMaxMetafileBytes) BadMetafile("file too large");
    const TEmfHeader h = ReadHeader(data);
    if (h.Objects > kMaxObjects) BadMetafile("too many objects");
    // The object table and frame are set before any record is played.
    player.SetObjectCount(h.Objects);
    double frame[4];
    DeviceFrame(h, frame);
    player.SetFrame(frame[0], frame[1], frame[2], frame[3]);
    const TMetafileBytes d{data};
    size_t at = 0;
    for (int count = 0; at < data.size(); ++count) {
        if (count >= kMaxMetafileRecords) BadMetafile("too many records");
        const uint32_t type = d.U32(at), size = d.U32(at + 4);
        // Each record holds at least its type and size, is a multiple of four and fits the bytes
        // left; at < data.size() keeps the subtraction from wrapping, and size >= 8 keeps the walk
        // moving.
        if (size < 8 || size % 4 != 0 || size > data.size() - at) BadMetafile("record beyond the end");
        // Play ends here without error; nothing after the end record is read.
        if (type == 14) return; // EOF
        player.Charge(1);
        // A view of this record alone, so Play's offsets count from its start.
        Play(type, TMetafileBytes{data.substr(at, size)}, player);
        at += size;
    }
    // Cut between two records.
    BadMetafile("no end record");
}
