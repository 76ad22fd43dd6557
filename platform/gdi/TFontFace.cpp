/*
 * Builds, caches and renders FreeType fonts sized from LOGFONT descriptions. Get keeps one shared
 * TFontFace per key in a process-wide map, and ReleaseUnused sweeps that map in rounds. The
 * constructor matches the description to a font file and derives the pixel size and metrics from
 * the face's OS/2 Windows ascent and descent, else its ascender and descender. Each glyph request
 * runs GlyphFor, then FaceFor, which tries the primary face, then a CJK face, then a per-character
 * match, then Render, and the result is memoised per character. Get, ReleaseUnused, GlyphFor and
 * the destructor hold FontMutex.
 */
#include "platform/gdi/TFontFace.h"

#include "platform/base/Math.h"
#include "platform/base/SysUtils.h"
#include "platform/base/Utf8.h"
#include "platform/gdi/TFontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <tuple>

namespace {

// Embedded bitmap strikes are never loaded, so every glyph is rendered from its outline.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

// Underline and strike-out are drawn from the face's own LOGFONT, so they
// are part of the key.
using TFaceKey = std::tuple<std::string, int, bool, bool, int, bool, bool>;

// The faces made so far, each with the release round in which it was last
// asked for. Guarded by FontMutex.
struct TCachedFace {
    std::shared_ptr<TFontFace> Face;
    // The ReleaseRound value at the latest Get for this key.
    uint64_t LastRound = 0;
};
std::map<TFaceKey, TCachedFace>& FaceCache() {
    // The map is heap-allocated and never deleted, so no destructor runs for it at exit.
    static auto* cache = new std::map<TFaceKey, TCachedFace>;
    return *cache;
}
uint64_t ReleaseRound = 0; // guarded by FontMutex

} // namespace

std::shared_ptr<TFontFace> TFontFace::Get(const LOGFONT& lf) {
    std::lock_guard lock(FontMutex());
    // The name is lower-cased, and every weight from 600 up counts as bold, so descriptions
    // differing only in case or in a heavier weight share an entry. LOGFONT fields outside the key
    // take the values of the first description made for that key.
    TFaceKey key{LowerCase(lf.lfFaceName), lf.lfHeight,  lf.lfWeight >= 600,
                 lf.lfItalic != 0,         lf.lfCharSet, lf.lfUnderline != 0,
                 lf.lfStrikeOut != 0};
    TCachedFace& slot = FaceCache()[key];
    // The constructor is private and std::make_shared cannot reach it, hence the explicit new.
    if (!slot.Face) slot.Face = std::shared_ptr<TFontFace>(new TFontFace(lf));
    slot.LastRound = ReleaseRound;
    return slot.Face;
}

int TFontFace::ReleaseUnused() {
    std::lock_guard lock(FontMutex());
    // A count of one is the cache's own reference: no font holds the face,
    // and none can take it while the lock is held. A face asked for since the
    // last round stays one more: fonts made for a moment while painting ask
    // for theirs on every paint.
    const size_t released = std::erase_if(FaceCache(), [](const auto& entry) {
        // Example: a face last asked for while ReleaseRound was 3 survives the sweep run at round
        // 3. If it is still unheld, it goes in the sweep run at round 4.
        return entry.second.Face.use_count() == 1 && entry.second.LastRound < ReleaseRound;
    });
    ++ReleaseRound;
    return static_cast<int>(released);
}

TFontFace::TFontFace(const LOGFONT& lf) : FLogFont(lf) {
    FMatch = MatchFont(lf.lfFaceName, lf.lfWeight >= 600, lf.lfItalic != 0, lf.lfCharSet);
    Face* primary = Open(FMatch);
    if (!primary) {
        // An unreadable match: fall back to the default family so text still shows.
        FMatch = MatchFont("", lf.lfWeight >= 600, lf.lfItalic != 0, DEFAULT_CHARSET);
        primary = Open(FMatch);
    }
    double wa = 0, wd = 0, upem = 1000;
    FT_Face f = primary ? primary->FT : nullptr;
    const TT_OS2* os2 = nullptr;
    if (f) {
        // A zero units-per-em falls back to 1000, so the scaling below never divides by zero.
        upem = f->units_per_EM ? f->units_per_EM : 1000;
        os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            wa = os2->usWinAscent;
            wd = os2->usWinDescent;
        } else {
            wa = f->ascender;
            // FreeType's descender is negative below the baseline, hence the negation.
            wd = -f->descender;
        }
    }
    if (wa + wd <= 0) {
        // With no face or no usable metrics, the em is split 80/20 between ascent and descent.
        wa = 0.8 * upem;
        wd = 0.2 * upem;
    }
    // A zero height is treated as -12, a 12-pixel em.
    int h = lf.lfHeight == 0 ? -12 : lf.lfHeight;
    if (h > 0) {
        // Whole pixels per em, as hinting is made for.
        FPixelSize = std::max<double>(1, double(Round(h * upem / (wa + wd))));
        FAscent = int(Round(wa * h / (wa + wd)));
        FDescent = h - FAscent;
    } else {
        // Example: h = -16 with the same metrics gives an ascent of 16 and a descent of 4, so the
        // cell is 20 and the internal leading below is 4.
        FPixelSize = -h;
        FAscent = int(Round(wa * FPixelSize / upem));
        FDescent = int(Round(wd * FPixelSize / upem));
    }
    FInternalLeading = std::max(0, CellHeight() - int(Round(FPixelSize)));
    const double scale = FPixelSize / upem;
    if (f) {
        // The size must be active before FT_Set_Char_Size, so that it sets this font's size rather
        // than another font's on the shared file face. A value of 72 dpi makes points equal
        // pixels, and ×64 gives 26.6 fixed point.
        FT_Activate_Size(primary->Size);
        FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(FPixelSize * 64)), 72, 72);
        FMaxCharWidth = int(Round(f->max_advance_width * scale));
        // FreeType's underline position is negative below the baseline; negated, it becomes a
        // downward offset of at least 1.
        FUnderlineOffset = std::max(1, int(Round(-f->underline_position * scale)));
        FLineThickness = std::max(1, int(Round(f->underline_thickness * scale)));
        FStrikeOutOffset =
            os2 && os2->yStrikeoutPosition > 0 ? int(Round(os2->yStrikeoutPosition * scale)) : FAscent / 3;
        if (os2 && os2->xAvgCharWidth > 0) FAveCharWidth = int(Round(os2->xAvgCharWidth * scale));
    }
    // The underline is pulled up to fit inside the descent. For example, descent 4, thickness 2
    // and offset 3 become offset 2.
    if (FUnderlineOffset + FLineThickness > FDescent)
        FUnderlineOffset = std::max(0, FDescent - FLineThickness);
    // GlyphFor uses the faces already opened above. With no face, the advance of 'x' is 0, so the
    // width becomes 1.
    if (FAveCharWidth <= 0) FAveCharWidth = std::max(1, GlyphFor(U'x').Advance);
    // Synthetic emboldening widens glyphs, so the maximum width gains a pixel.
    if (primary && primary->SynthBold) FMaxCharWidth += 1;
}

TFontFace::~TFontFace() {
    std::lock_guard lock(FontMutex());
    // Only the sizes are freed under the lock. The files go with FFaces' shared pointers after
    // this body, once the lock_guard is gone.
    for (auto& f : FFaces)
        FT_Done_Size(f->Size);
}

TFontFace::Face* TFontFace::Open(const TFontMatch& m) {
    // An empty file name means nothing matched.
    if (m.File.empty()) return nullptr;
    std::string key = m.File + "#" + std::to_string(m.Index);
    // A failed open is cached as null too, so an unreadable file is tried only once per TFontFace.
    if (auto it = FFaceByFile.find(key); it != FFaceByFile.end()) return it->second;
    Face* result = nullptr;
    std::shared_ptr<TFontFile> file = TFontFile::Open(m.File, m.Index);
    FT_Size size = nullptr;
    if (file && FT_New_Size(file->Face(), &size) == 0) {
        FT_Face ft = file->Face();
        FT_Activate_Size(size);
        // The first face opened is sized by the constructor once FPixelSize is known. Fallback
        // faces opened later are sized here at the size already chosen.
        if (!FFaces.empty()) FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(FPixelSize * 64)), 72, 72);
        auto face = std::make_unique<Face>();
        face->FT = ft;
        face->Size = size;
        face->File = std::move(file);
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        const bool isBold = (ft->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= 600);
        const bool isItalic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        // Bold or italic is synthesised only when the file's own face lacks it.
        face->SynthBold = (m.SynthBold || FLogFont.lfWeight >= 600) && !isBold;
        face->SynthItalic = (m.SynthItalic || FLogFont.lfItalic) && !isItalic;
        result = face.get();
        FFaces.push_back(std::move(face));
    }
    FFaceByFile[key] = result;
    return result;
}

TFontFace::Face* TFontFace::FaceFor(char32_t ch, unsigned& glyphIndex) {
    Face* primary = FFaces.empty() ? nullptr : FFaces[0].get();
    // Glyph index 0 is FreeType's missing glyph, so a zero result moves on to the next face.
    if (primary && (glyphIndex = FT_Get_Char_Index(primary->FT, FT_ULong(ch))) != 0) return primary;
    const bool bold = FLogFont.lfWeight >= 600, italic = FLogFont.lfItalic != 0;
    // The CJK face is tried at most once. If it cannot be opened, FCjk stays null for good.
    if (!FTriedCjk) {
        FTriedCjk = true;
        TFontMatch m = MatchFont("Noto Sans CJK SC", bold, italic, GB2312_CHARSET);
        FCjk = Open(m);
    }
    if (FCjk && (glyphIndex = FT_Get_Char_Index(FCjk->FT, FT_ULong(ch))) != 0) return FCjk;
    // Open caches by file and index, so later characters from the same fallback file reuse that
    // face.
    if (auto m = MatchFontForChar(ch)) {
        m->SynthBold = bold;
        m->SynthItalic = italic;
        if (Face* f = Open(*m); f && (glyphIndex = FT_Get_Char_Index(f->FT, FT_ULong(ch))) != 0) return f;
    }
    // When no face has the character, index 0 on the primary face renders that face's
    // missing-glyph box.
    glyphIndex = 0;
    return primary;
}

void TFontFace::Render(Face& face, unsigned glyphIndex, Glyph& g) {
    FT_Face f = face.FT;
    FT_Activate_Size(face.Size);
    // When a glyph fails to load, it keeps a zero advance and no bitmap.
    if (FT_Load_Glyph(f, glyphIndex, kLoadFlags) != 0) return;
    FT_GlyphSlot slot = f->glyph;
    if (face.SynthBold) FT_GlyphSlot_Embolden(slot);
    if (face.SynthItalic) FT_GlyphSlot_Oblique(slot);
    // The advance is in 26.6 fixed point, and +32 >> 6 rounds it to the nearest pixel. For
    // example, 672 (10.5 px) becomes 11.
    g.Advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    // Only 8-bit grey bitmaps are copied. Any other result keeps its advance with empty coverage.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = int(bm.width);
    g.Rows = int(bm.rows);
    g.Coverage.resize(size_t(g.Width) * size_t(g.Rows));
    for (int y = 0; y < g.Rows; ++y) {
        // A negative pitch means the rows are stored bottom-up; they are read in reverse so
        // Coverage starts with the top row.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + size_t(y) * size_t(bm.pitch)
                                                 : bm.buffer + size_t(g.Rows - 1 - y) * size_t(-bm.pitch);
        std::copy(src, src + g.Width, g.Coverage.begin() + long(size_t(y) * size_t(g.Width)));
    }
}

const TFontFace::Glyph& TFontFace::GlyphFor(char32_t ch) {
    std::lock_guard lock(FontMutex());
    // References to unordered_map elements stay valid across later insertions, which is why the
    // returned reference lasts.
    if (auto it = FGlyphs.find(ch); it != FGlyphs.end()) return it->second;
    Glyph& g = FGlyphs[ch];
    if (ch == U'\r' || ch == U'\n') return g; // line breaks take no room
    if (ch == U'\t') {
        g.Advance = GlyphFor(U' ').Advance;
        return g;
    }
    unsigned index = 0;
    Face* face = FaceFor(ch, index);
    // Missing is set from the final index, so a glyph drawn as the primary's box is still flagged.
    g.Missing = index == 0;
    if (face) Render(*face, index, g);
    return g;
}

int TFontFace::TextWidth(std::string_view text) {
    int w = 0;
    for (char32_t ch : Utf8Chars(text))
        w += GlyphFor(ch).Advance;
    return w;
}
