/*
 * Reads the older metafile format and replays it onto a TMetafilePlayer; it also says whether
 * bytes look like such a file and what pixel size the picture has. ReadHeader finds the optional
 * placeable header and the standard header, and works out where the records start. ForEachRecord
 * walks the records, checks each length against the data and raises through BadMetafile on damage.
 * Play turns one record into player calls. It keeps the window origin and extent, and hands them
 * to the player as the frame whenever they change. PlayWmf sets the object count and the first
 * frame before any record plays.
 */
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileReaders.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TMetafilePlayer.h"

#include <cmath>
#include <cstdlib>

// The older metafile: an optional placeable header (the picture's frame in
// logical units and the units per inch), a header, then records of 16-bit
// words: the record's size in words, its function, its parameters.

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// The placeable header's 22 bytes come before the standard header, whose 18 bytes are the 9 words
// HeaderAt checks for.
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kHeaderBytes = 18;
constexpr size_t kMaxObjects = 65535;

// Inch stays 1440 when there is no placeable header or its units-per-inch word is zero, so WmfSize
// never divides by zero.
struct TWmfHeader {
    bool Placeable = false;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Inch = 1440;
    size_t Objects = 0;
    size_t Records = 0; // where the records start
};

// Never raises: false when fewer than 18 bytes remain from at, so IsWmf can use it on any input
// while ReadHeader raises on false.
bool HeaderAt(const TMetafileBytes& d, size_t at) {
    if (d.Data.size() < at + kHeaderBytes) return false;
    const uint16_t type = d.U16(at), words = d.U16(at + 2), version = d.U16(at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

TWmfHeader ReadHeader(std::string_view data) {
    const TMetafileBytes d{data};
    TWmfHeader h;
    size_t at = 0;
    // Placeable only when the first four bytes hold the key; a file shorter than 22 bytes that
    // starts with the key is then damaged, not plain.
    if (data.size() >= 4 && d.U32(0) == kPlaceableKey) {
        if (data.size() < kPlaceableBytes) BadMetafile("placeable header cut short");
        h.Placeable = true;
        h.Left = d.I16(6);
        h.Top = d.I16(8);
        h.Right = d.I16(10);
        h.Bottom = d.I16(12);
        if (d.U16(14) != 0) h.Inch = d.U16(14);
        at = kPlaceableBytes;
    }
    if (!HeaderAt(d, at)) BadMetafile("no metafile header");
    // The object count is the word at byte 10 of the standard header.
    h.Objects = d.U16(at + 10);
    h.Records = at + kHeaderBytes;
    return h;
}

// Calls Each(function, parameters) for every record up to the end record,
// which must be there.
template <class F> void ForEachRecord(std::string_view data, size_t at, F&& Each) {
    const TMetafileBytes d{data};
    // Six bytes are needed for a record's head: a 32-bit size in words and the 16-bit function.
    for (int count = 0; at + 6 <= data.size(); ++count) {
        if (count >= kMaxMetafileRecords) BadMetafile("too many records");
        // Doubled in 64 bits, so a huge word count cannot wrap into a small byte count.
        const uint64_t bytes = uint64_t(d.U32(at)) * 2;
        const uint16_t function = d.U16(at + 4);
        // Compared against the room left rather than at + bytes, which could overflow; the loop
        // condition keeps data.size() - at from going negative. A size under 6 bytes is refused,
        // since it would leave at where it was.
        if (bytes < 6 || bytes > data.size() - at) BadMetafile("record beyond the end");
        if (function == 0) return;
        // Each gets only the parameters after the 6-byte head; for example, a 5-word record gives
        // 4 bytes. Each returning false stops the walk without any error, which WmfSize uses to
        // stop at its first extent.
        if (!Each(function, TMetafileBytes{data.substr(at + 6, size_t(bytes) - 6)})) return;
        at += size_t(bytes);
    }
    // A file cut between two records ends without the end record: damaged
    // as much as one cut inside a record.
    BadMetafile(at == data.size() ? "no end record" : "record cut short");
}

TColor Colour(const TMetafileBytes& p, size_t at) {
    // Only the low 24 bits are kept as the colour; the top byte is dropped.
    return TColor(p.U32(at) & 0x00FFFFFFu);
}

// x and y as the words store them: y first.
TPointD YX(const TMetafileBytes& p, size_t word) {
    // Word w holds y and word w + 1 holds x; the result is {x, y}.
    return {double(p.I16(2 * word + 2)), double(p.I16(2 * word))};
}

std::vector<TPointD> Points(const TMetafileBytes& p, size_t word, size_t count) {
    // The one range check covers every point, so the reads below stay inside it; points, unlike
    // YX, store x first, 4 bytes each.
    p.Part(2 * word, count * 4); // all there, or raise
    std::vector<TPointD> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i)
        points.push_back({double(p.I16(2 * word + 4 * i)), double(p.I16(2 * word + 4 * i + 2))});
    return points;
}

// The rectangle of the words bottom, right, top, left from word.
std::pair<TPointD, TPointD> Box(const TMetafileBytes& p, size_t word) {
    // Returns (left, top) then (right, bottom).
    return {{double(p.I16(2 * word + 6)), double(p.I16(2 * word + 4))},
            {double(p.I16(2 * word + 2)), double(p.I16(2 * word))}};
}

TMfFont Font(const TMetafileBytes& p) {
    TMfFont f;
    f.Height = p.I16(0);
    f.Weight = p.I16(8);
    f.Italic = p.U8(10) != 0;
    f.Underline = p.U8(11) != 0;
    f.StrikeOut = p.U8(12) != 0;
    // The face name, at most 32 bytes from byte 18, is read only when the record reaches that far.
    if (p.Data.size() > 18) f.Face = MetafileText8(p.Data.substr(18, 32));
    return f;
}

// A bitmap record: dest and source as the words give them, then the bitmap.
void Bitmap(const TMetafileBytes& p, size_t dibAt, TPointD destAt, TPointD destSize, int sx, int sy, int sw,
            int sh, uint32_t rop, TMetafilePlayer& player) {
    // The far corner is the destination plus its size.
    const TPointD far{destAt.X + destSize.X, destAt.Y + destSize.Y};
    // A record with no bitmap after its words still reaches the player, with a null bitmap and
    // only the raster operation.
    if (dibAt >= p.Data.size()) {
        player.StretchBitmap(destAt, far, nullptr, 0, 0, 0, 0, rop);
        return;
    }
    const std::string_view dib = p.Data.substr(dibAt);
    const std::string_view info = DibInfoPart(dib);
    if (info.empty()) BadMetafile("bitmap header cut short");
    TBitmap bitmap;
    // A bitmap that cannot be decoded skips the record quietly; only a cut-short header raises.
    if (!DecodeRecordDib(info, dib.substr(info.size()), player, bitmap)) return;
    // A zero source width or height means the whole bitmap.
    if (sw == 0 || sh == 0) {
        sw = bitmap.Width();
        sh = bitmap.Height();
    }
    player.StretchBitmap(destAt, far, &bitmap, sx, sy, sw, sh, rop);
}

// Always returns true, so every record up to the end record plays; winOrg and winExt belong to
// PlayWmf and carry over from record to record.
bool Play(uint16_t function, const TMetafileBytes& p, TMetafilePlayer& player, TPointD& winOrg,
          TPointD& winExt) {
    auto frame = [&] { player.SetFrame(winOrg.X, winOrg.Y, winExt.X, winExt.Y); };
    switch (function) {
    case 0x0103: // SETBKMODE
        player.SetBkMode(p.U16(0));
        break;
    case 0x0201: // SETBKCOLOR
        player.SetBkColor(Colour(p, 0));
        break;
    case 0x0209: // SETTEXTCOLOR
        player.SetTextColor(Colour(p, 0));
        break;
    case 0x0106: // SETPOLYFILLMODE
        player.SetPolyFillMode(p.U16(0));
        break;
    case 0x012E: // SETTEXTALIGN
        player.SetTextAlign(p.U16(0));
        break;
    case 0x020B: // SETWINDOWORG
        winOrg = YX(p, 0);
        frame();
        break;
    case 0x020C: // SETWINDOWEXT
        // An extent with a zero part is ignored, so the frame never gets a zero extent, but it is
        // still sent again.
        if (p.I16(0) != 0 && p.I16(2) != 0) winExt = YX(p, 0);
        frame();
        break;
    case 0x0211: // OFFSETWINDOWORG
        // Word 0 is the y offset and word 1 the x offset.
        winOrg = {winOrg.X + p.I16(2), winOrg.Y + p.I16(0)};
        frame();
        break;
    case 0x0410: // SCALEWINDOWEXT
        // Words 0 to 3 are the y denominator, the y numerator, the x denominator and the x
        // numerator; all four must be non-zero, so no division by zero. For example, an x extent
        // of 1000 with word 3 = 3 and word 2 = 2 gives 1500.
        if (p.I16(0) && p.I16(1 * 2) && p.I16(2 * 2) && p.I16(3 * 2))
            winExt = {winExt.X * p.I16(6) / p.I16(4), winExt.Y * p.I16(2) / p.I16(0)};
        frame();
        break;
    case 0x0214: // MOVETO
        player.MoveTo(YX(p, 0));
        break;
    case 0x0213: // LINETO
        player.LineTo(YX(p, 0));
        break;
    case 0x0325: // POLYLINE
        player.Polyline(Points(p, 1, p.U16(0)));
        break;
    case 0x0324: // POLYGON
        player.Polygon(Points(p, 1, p.U16(0)));
        break;
    case 0x0538: { // POLYPOLYGON
        // Word 0 is the number of polygons, words 1 to polygons hold each one's point count, and
        // the points follow. For 2 polygons of 3 and 4 points, the first starts at word 3 and the
        // second at word 9, since each point takes 2 words.
        const size_t polygons = p.U16(0);
        std::vector<std::vector<TPointD>> all;
        size_t word = 1 + polygons;
        for (size_t i = 0; i < polygons; ++i) {
            const size_t count = p.U16(2 + 2 * i);
            all.push_back(Points(p, word, count));
            word += 2 * count;
        }
        player.PolyPolygon(all);
        break;
    }
    case 0x041B: { // RECTANGLE
        const auto [a, b] = Box(p, 0);
        player.Rectangle(a, b);
        break;
    }
    case 0x0418: { // ELLIPSE
        const auto [a, b] = Box(p, 0);
        player.Ellipse(a, b);
        break;
    }
    case 0x061C: { // ROUNDRECT
        // The box starts at word 2; the two words before it are the corner sizes, passed to the
        // player with word 1 first.
        const auto [a, b] = Box(p, 2);
        player.RoundRect(a, b, p.I16(2), p.I16(0));
        break;
    }
    case 0x0817:   // ARC
    case 0x081A:   // PIE
    case 0x0830: { // CHORD
        // The box starts at word 4; of the two points before it, the one in words 2 and 3 is
        // passed first.
        const auto [a, b] = Box(p, 4);
        const auto kind = function == 0x0817   ? TMetafilePlayer::TArcKind::akArc
                          : function == 0x081A ? TMetafilePlayer::TArcKind::akPie
                                               : TMetafilePlayer::TArcKind::akChord;
        player.Arc(a, b, YX(p, 2), YX(p, 0), kind);
        break;
    }
    case 0x041F: // SETPIXEL
        // The colour takes words 0 and 1, and the point follows in words 2 and 3.
        player.SetPixel(YX(p, 2), Colour(p, 0));
        break;
    case 0x0521: { // TEXTOUT
        const size_t length = p.U16(0);
        const std::string_view text = p.Part(2, length);
        // The string is padded to whole words before the point. For a length of 5, after is 2 + 6
        // = 8, so the point is at word 4.
        const size_t after = 2 + (length + 1) / 2 * 2;
        player.TextOut(YX(p, after / 2), MetafileText8(text));
        break;
    }
    case 0x0A32: { // EXTTEXTOUT
        const size_t length = p.U16(4);
        const uint16_t options = p.U16(6);
        // The point is in words 0 and 1, the length in word 2 and the options in word 3. An 8-byte
        // rectangle comes before the text only when the options include ETO_OPAQUE or ETO_CLIPPED;
        // the options and the rectangle are not passed on.
        const size_t at = 8 + ((options & 0x0006) ? 8 : 0);
        player.TextOut(YX(p, 0), MetafileText8(p.Part(at, length)));
        break;
    }
    case 0x02FA: // CREATEPENINDIRECT
        // The style is the low four bits of word 0, the width is word 1 and the colour starts at
        // byte 6.
        player.CreateObject(-1, TMfPen{p.U16(0) & 0x0F, double(p.I16(2)), Colour(p, 6)});
        break;
    case 0x02FC: // CREATEBRUSHINDIRECT
        // A style of 1 gives the brush's true flag; the colour starts at byte 2.
        player.CreateObject(-1, TMfBrush{p.U16(0) == 1, Colour(p, 2)});
        break;
    case 0x02FB: // CREATEFONTINDIRECT
        player.CreateObject(-1, Font(p));
        break;
    case 0x01F9: // CREATEPATTERNBRUSH
    case 0x0142: // DIBCREATEPATTERNBRUSH: shown as a plain grey
        player.CreateObject(-1, TMfBrush{false, TColor(0xC0C0C0)});
        break;
    case 0x00F7: // CREATEPALETTE
    case 0x06FF: // CREATEREGION
        player.CreateObject(-1, TMfOther{});
        break;
    case 0x012D: // SELECTOBJECT
        player.SelectObject(p.U16(0));
        break;
    case 0x01F0: // DELETEOBJECT
        player.DeleteObject(p.U16(0));
        break;
    case 0x001E: // SAVEDC
        player.SaveDC();
        break;
    case 0x0127: // RESTOREDC
        player.RestoreDC(p.I16(0));
        break;
    case 0x0F43:           // STRETCHDIB
        // Here the bitmap starts at byte 22, after 11 words of parameters.
        if (p.U16(4) == 0) // colours in the bitmap, not palette indexes
            Bitmap(p, 22, YX(p, 9), {double(p.I16(16)), double(p.I16(14))}, p.I16(12), p.I16(10), p.I16(8),
                   p.I16(6), p.U32(0), player);
        break;
    case 0x0B41: // DIBSTRETCHBLT, with a bitmap or (one word longer) without
        // Exactly 22 bytes is the form with no bitmap, so dibAt equals the size and Bitmap takes
        // its null-bitmap path; 18 bytes plays the same role for DIBBITBLT below.
        if (p.Data.size() == 22)
            Bitmap(p, 22, YX(p, 9), {double(p.I16(16)), double(p.I16(14))}, 0, 0, 0, 0, p.U32(0), player);
        else
            Bitmap(p, 20, YX(p, 8), {double(p.I16(14)), double(p.I16(12))}, p.I16(10), p.I16(8), p.I16(6),
                   p.I16(4), p.U32(0), player);
        break;
    case 0x0940: // DIBBITBLT, likewise
        if (p.Data.size() == 18)
            Bitmap(p, 18, YX(p, 7), {double(p.I16(12)), double(p.I16(10))}, 0, 0, 0, 0, p.U32(0), player);
        else
            Bitmap(p, 16, YX(p, 6), {double(p.I16(10)), double(p.I16(8))}, p.I16(6), p.I16(4), p.I16(10),
                   p.I16(8), p.U32(0), player);
        break;
    default:
        break;
    }
    return true;
}

} // namespace

// Never raises; a key without the full 22 bytes falls back to looking for a header at offset 0.
bool IsWmf(std::string_view data) {
    const TMetafileBytes d{data};
    if (data.size() >= kPlaceableBytes && d.U32(0) == kPlaceableKey) return HeaderAt(d, kPlaceableBytes);
    return HeaderAt(d, 0);
}

TSize WmfSize(std::string_view data) {
    const TWmfHeader h = ReadHeader(data);
    // The frame at 96 pixels per inch: 2880 units at 1440 per inch is 2 inches, which gives 192
    // pixels.
    if (h.Placeable && h.Right != h.Left && h.Bottom != h.Top)
        return {int(std::lround(std::abs(h.Right - h.Left) * 96.0 / h.Inch)),
                int(std::lround(std::abs(h.Bottom - h.Top) * 96.0 / h.Inch))};
    // Without a frame: the first window extent, taken as pixels.
    TSize size{256, 256};
    ForEachRecord(data, h.Records, [&](uint16_t function, const TMetafileBytes& p) {
        if (function != 0x020C) return true;
        // The first extent record ends the scan even when it has a zero part, leaving 256 by 256,
        // which is also the size when there is no extent record at all.
        if (p.I16(0) != 0 && p.I16(2) != 0) size = {std::abs(p.I16(2)), std::abs(p.I16(0))};
        return false;
    });
    return size;
}

void PlayWmf(std::string_view data, TMetafilePlayer& player) {
    // The size bound comes first, before the header or any record is read.
    if (data.size() > kMaxMetafileBytes) BadMetafile("file too large");
    const TWmfHeader h = ReadHeader(data);
    if (h.Objects > kMaxObjects) BadMetafile("too many objects");
    // The object count is set before any record creates or selects an object.
    player.SetObjectCount(h.Objects);
    TPointD winOrg, winExt{double(WmfSize(data).cx), double(WmfSize(data).cy)};
    // The placeable frame, when it has both sides, overrides the extent from WmfSize and puts the
    // origin at the frame's top-left. The frame is set before the first record, so drawing that
    // comes before any window record still has one.
    if (h.Placeable && h.Right != h.Left && h.Bottom != h.Top) {
        winOrg = {double(h.Left), double(h.Top)};
        winExt = {double(h.Right - h.Left), double(h.Bottom - h.Top)};
    }
    player.SetFrame(winOrg.X, winOrg.Y, winExt.X, winExt.Y);
    ForEachRecord(data, h.Records, [&](uint16_t function, const TMetafileBytes& p) {
        player.Charge(1);
        return Play(function, p, player, winOrg, winExt);
    });
}
