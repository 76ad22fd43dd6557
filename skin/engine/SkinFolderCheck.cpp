/*
 * Checks a loaded skin for problems and warns about description text that the reader would take
 * differently; each finding is one line of text. CheckSkinContent runs the name check and a trial
 * image write. It then walks the form info, popup, layer frame, hint window, controls and objects,
 * and a Checker flags picture indexes that name no picture, rectangles that cover nothing and
 * image rectangles that leave their picture. SkinWarnings needs both the ini file and the content
 * read from it. It compares each present key's text with what the reader makes of it, checks the
 * NAME:KIND entries of the object and control lists, and compares mask sizes.
 */
#include "skin/engine/SkinFolderCheck.h"

#include "platform/base/Exception.h"
#include "platform/base/IniFile.h"
#include "platform/base/MemoryStream.h"
#include "platform/base/Strings.h"
#include "platform/base/SysUtils.h"
#include "skin/engine/SkinFolder.h"
#include "skin/engine/SkinImage.h"
#include "skin/engine/SkinKinds.h"

#include <optional>

namespace {

// Returns no size for a missing or empty bitmap, so that Inside skips the check instead of
// reporting against a zero size.
std::optional<TSize> SizeOf(const TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty()) return std::nullopt;
    return TSize{bitmap->Width(), bitmap->Height()};
}

// For example 64 and 32 give "64x32".
std::string SizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Rectangles that are places within a control or item (text and caption
// areas, client parts) rather than images taken from a picture.
bool IsImageRect(const TlxField& f) {
    // Only rectangles count. The parts below are matched as substrings: "CaptionRect" contains
    // "Caption" and is excluded, while "SkinRect" passes. "ClRect" is excluded by exact name.
    if (f.Type != TlxFieldType::Rect) return false;
    std::string name = f.Name;
    for (const char* part : {"Area", "Text", "Caption", "Items", "Rct", "BorderRect", "ItemCheckRect"})
        if (name.find(part) != std::string::npos) return false;
    return name != "ClRect";
}

// Collects problem texts in the order they are found. CheckSkinContent returns Problems as they
// stand.
class Checker {
public:
    std::vector<std::string> Problems;

    // Looks only at integer fields whose key ends in "pictureindex". -1 means "no picture"; any
    // other value must lie in 0..count-1. With 5 pictures, both 5 and -2 are reported.
    void PictureIndexes(const std::string& owner, const TlxFieldList& fields, int count) {
        for (const TlxField& f : fields) {
            // The length test keeps compare from starting before the key's first character.
            if (f.Type != TlxFieldType::Integer || f.Key.size() < 12 ||
                f.Key.compare(f.Key.size() - 12, 12, "pictureindex") != 0)
                continue;
            int v = f.As<int>();
            if (v != -1 && (v < 0 || v >= count))
                Add(KeyPlace(owner, f.Key) + std::to_string(v) + " names no picture (the skin has " +
                    std::to_string(count) + ")");
        }
    }

    // Right and Bottom are compared with the size as exclusive edges, so 0,0,64,32 fits a 64x32
    // picture and 0,0,65,32 does not.
    void Inside(const std::string& owner, const TlxField& f, const std::optional<TSize>& size,
                const std::string& picture) {
        const TRect& r = f.As<TRect>();
        // Nothing is checked for an empty rectangle or for a picture with no known size.
        if (r.IsEmpty() || !size) return;
        if (r.Left < 0 || r.Top < 0 || r.Right > size->cx || r.Bottom > size->cy)
            Add(KeyPlace(owner, f.Key) + RectText(r) + " lies outside " + picture + " (" +
                SizeText(size->cx, size->cy) + ")");
    }

    // A rectangle whose right edge lies left of its left edge, or whose
    // bottom lies above its top, covers nothing; so does one set (not all
    // zero) with no width or no height: a button placed there never
    // answers, an image taken from there is never drawn.
    void CoversNothing(const std::string& owner, const TlxFieldList& fields) {
        for (const TlxField& f : fields) {
            if (f.Type != TlxFieldType::Rect) continue;
            const TRect& r = f.As<TRect>();
            // Inversion is tested first, so a rectangle that is also zero in the other direction
            // reports only the inversion. When both directions are inverted, the message names the
            // right edge.
            if (r.Right < r.Left || r.Bottom < r.Top) {
                Add(KeyPlace(owner, f.Key) + RectText(r) + " is inverted: its " +
                    (r.Right < r.Left ? "right edge lies left of its left edge"
                                      : "bottom lies above its top") +
                    ", so it covers nothing");
            } else if ((r.Right == r.Left || r.Bottom == r.Top) && r != TRect{}) {
                Add(KeyPlace(owner, f.Key) + RectText(r) + " has no " +
                    (r.Right == r.Left ? "width" : "height") + ", so it covers nothing");
            }
        }
    }

    void Add(std::string problem) { Problems.push_back(std::move(problem)); }
};

// Index 3 gives "picture 3".
std::string PictureLabel(int index) {
    return "picture " + std::to_string(index);
}

// ---- warnings

// Whether a word reads back as itself: the reader maps every other word
// silently to a fall-back.
template <typename E>
bool IsWord(const std::string& v, E (*fromText)(std::string_view), const char* (*word)(E)) {
    // A round trip through the reader and back to the word. Any text that does not come back
    // unchanged, however close, counts as read as the fall-back.
    return v == word(fromText(v));
}

// An empty value is no styles. Each comma-separated token is trimmed and must be one of the four
// words, so "fsbold, fsitalic" passes, while "fsbold,,fsitalic" and "fsbold," fail on the empty
// token.
bool IsStyleList(const std::string& v) {
    if (v.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t comma = v.find(',', start);
        const std::string token =
            Trim(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (token != "fsbold" && token != "fsitalic" && token != "fsunderline" && token != "fsstrikeout")
            return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Why the reader takes v differently from what it says, or "" when it does not.
std::string Misread(const TlxField& f, const std::string& v) {
    // n only receives the parse result; the value itself is not needed.
    int n = 0;
    switch (f.Type) {
    case TlxFieldType::Integer:
    case TlxFieldType::Color:
        if (TryStrToInt(v, n)) return "";
        return "is not a number; the default " + std::to_string(f.Read.Int) + " is used";
    case TlxFieldType::Boolean:
        // Only 0 and 1 pass; "2" or "true" is reported.
        if (TryStrToInt(v, n) && (n == 0 || n == 1)) return "";
        return "reads as 0 (false); a flag is 1 or 0";
    case TlxFieldType::Rect:
    case TlxFieldType::Point: {
        // Only digits, commas and spaces pass. For other text the message shows what remains after
        // dropping everything else, e.g. "-5,0,10,10" shows 5,0,10,10.
        if (v.find_first_not_of("0123456789, ") == std::string::npos) return "";
        std::string read;
        for (char c : v)
            if ((c >= '0' && c <= '9') || c == ',') read += c;
        return "the reader keeps only the digits and reads " + read;
    }
    case TlxFieldType::String:
        // Any text is a valid string.
        return "";
    case TlxFieldType::FontStyles:
        if (IsStyleList(v)) return "";
        return "holds words other than fsbold, fsitalic, fsunderline and fsstrikeout; reads as \"" +
               FontStylesText(FontStylesFromText(v)) + "\"";
    case TlxFieldType::Alignment:
        if (IsWord(v, AlignmentFromText, AlignmentWord)) return "";
        return std::string("is no alignment word; reads as ") + AlignmentWord(AlignmentFromText(v));
    case TlxFieldType::MorphKind:
        if (IsWord(v, MorphKindFromText, MorphKindWord)) return "";
        return std::string("is no morph kind word; reads as ") + MorphKindWord(MorphKindFromText(v));
    case TlxFieldType::StretchType:
        if (IsWord(v, StretchTypeFromText, StretchTypeWord)) return "";
        return std::string("is no stretch type word; reads as ") + StretchTypeWord(StretchTypeFromText(v));
    case TlxFieldType::InActiveEffect:
        if (IsWord(v, InActiveEffectFromText, InActiveEffectWord)) return "";
        return std::string("is no inactive effect word; reads as ") +
               InActiveEffectWord(InActiveEffectFromText(v));
    case TlxFieldType::StdCommand:
        if (IsWord(v, StdCommandFromText, StdCommandWord)) return "";
        return std::string("is no command word; reads as ") + StdCommandWord(StdCommandFromText(v));
    }
    // Reached only for a type value outside the listed cases; it gives no warning.
    return "";
}

// Only keys present in the section are checked. A missing key silently takes the field's default
// and is not warned about.
void FieldWarnings(const TCustomIniFile& ini, const std::string& section, const TlxFieldList& fields,
                   std::vector<std::string>& out) {
    for (const TlxField& f : fields) {
        if (!ini.ValueExists(section, f.Key)) continue;
        const std::string v = ini.ReadString(section, f.Key, "");
        const std::string why = Misread(f, v);
        if (!why.empty()) out.push_back(KeyPlace(section, f.Key) + "\"" + v + "\" " + why);
    }
}

// Checks a list section: its count key and the entries numbered 0..count-1, each of the form
// NAME:KIND, where KIND must be a word of the given kind table.
template <typename T>
void EntryWarnings(const TCustomIniFile& ini, const char* section, std::span<const TlxSkinKind<T>> kinds,
                   std::vector<std::string>& out) {
    // Without a count key no entry is in range, so nothing in the section is checked.
    const int count = ini.ReadInteger(section, "count", 0);
    TStringList keys;
    ini.ReadSection(section, keys);
    for (int i = 0; i < keys.Count(); ++i) {
        int index = 0;
        const std::string key = keys[i];
        // A key must be the canonical decimal of its index. "07" and "+7" are skipped because they
        // differ from "7". "count" and other non-numbers are skipped, and so are indexes outside
        // 0..count-1.
        if (!TryStrToInt(key, index) || std::to_string(index) != key || index < 0 || index >= count) continue;
        const std::string entry = ini.ReadString(section, key, "");
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            out.push_back(KeyPlace(section, key) + "\"" + entry +
                          "\" is not NAME:KIND; the entry creates nothing");
            continue;
        }
        // The kind is everything after the first colon, so "panel:a:b" has the kind "a:b". Words
        // are compared exactly.
        const std::string kind = entry.substr(colon + 1);
        bool known = false;
        for (const auto& k : kinds)
            known = known || kind == k.Word;
        if (!known)
            out.push_back(KeyPlace(section, key) + "\"" + kind +
                          "\" is no kind word of this list; the entry creates nothing");
    }
}

} // namespace

// Returns every problem found; an empty list means none were found.
std::vector<std::string> CheckSkinContent(TlxSkinContent& content) {
    Checker check;
    // The first exception from the name check or the image write becomes one problem, and the
    // remaining checks still run.
    try {
        content.CheckSkinNames();
        // What the compressed skin's reader refuses, refused before packing.
        TMemoryStream image;
        // The image is written only to see whether it is refused; the stream is then discarded.
        WriteSkinImage(content, image);
    } catch (const Exception& e) {
        check.Add(e.Message());
    }

    // Picture indexes are judged against the number of picture names.
    const int count = content.FActivePicturesNames.Count();
    check.PictureIndexes(TlxSkinFormInfo::Section, content.FormInfoFields(), count);
    check.PictureIndexes(TlxDataSkinPopupWindow::Section, content.PopupWindow->Fields(), count);
    check.PictureIndexes(TlxDataSkinLayerFrame::Section, content.LayerFrame->Fields(), count);
    check.PictureIndexes(TlxDataSkinHintWindow::Section, content.HintWindow->Fields(), count);

    check.CoversNothing(TlxSkinFormInfo::Section, content.FormInfoFields());
    check.CoversNothing(TlxDataSkinPopupWindow::Section, content.PopupWindow->Fields());
    check.CoversNothing(TlxDataSkinLayerFrame::Section, content.LayerFrame->Fields());
    check.CoversNothing(TlxDataSkinHintWindow::Section, content.HintWindow->Fields());
    // Every form-info rectangle, with no image-rectangle filter, is checked against the frame
    // picture.
    for (const TlxField& f : content.FormInfoFields())
        if (f.Type == TlxFieldType::Rect)
            check.Inside(TlxSkinFormInfo::Section, f, SizeOf(content.FPicture.get()), "the frame picture");

    // A control's image rectangles are checked against the picture its PictureIndex picks. When
    // that gives no bitmap or an empty one, SizeOf yields no size and the check is skipped.
    for (auto& c : content.CtrlList) {
        TlxFieldList fields = c->Fields();
        check.PictureIndexes(c->IDName, fields, count);
        check.CoversNothing(c->IDName, fields);
        for (const TlxField& f : fields)
            if (IsImageRect(f))
                check.Inside(c->IDName, f, SizeOf(content.ActivePicture(c->PictureIndex)),
                             PictureLabel(c->PictureIndex));
    }

    for (auto& o : content.ObjectList) {
        TlxFieldList fields = o->Fields();
        check.PictureIndexes(o->IDName, fields, count);
        check.CoversNothing(o->IDName, fields);
        // The object's own picture counts only when its index names a picture.
        const bool ownPicture = o->ActivePictureIndex >= 0 && o->ActivePictureIndex < count;
        for (const TlxField& f : fields) {
            if (!IsImageRect(f)) continue;
            // The normal image is a place in the frame picture unless the
            // object says it is taken from its own picture.
            bool fromOwn = f.Name == std::string("SkinRect") ? o->SkinRectInAPicture : ownPicture;
            if (fromOwn)
                check.Inside(o->IDName, f, SizeOf(content.ActivePicture(o->ActivePictureIndex)),
                             PictureLabel(o->ActivePictureIndex));
            else
                check.Inside(o->IDName, f, SizeOf(content.FPicture.get()), "the frame picture");
        }
    }
    return check.Problems;
}

// Sections are checked in a fixed order: form info, popup, layer frame, hint, colours, the object
// list then each object, and the control list then each control. Mask warnings come last.
std::vector<std::string> SkinWarnings(const TCustomIniFile& IniFile, TlxSkinContent& Content) {
    std::vector<std::string> out;
    FieldWarnings(IniFile, TlxSkinFormInfo::Section, Content.FormInfoFields(), out);
    FieldWarnings(IniFile, TlxDataSkinPopupWindow::Section, Content.PopupWindow->Fields(), out);
    FieldWarnings(IniFile, TlxDataSkinLayerFrame::Section, Content.LayerFrame->Fields(), out);
    FieldWarnings(IniFile, TlxDataSkinHintWindow::Section, Content.HintWindow->Fields(), out);
    FieldWarnings(IniFile, TlxSkinColors::Section, Content.SkinColors()->Fields(), out);
    EntryWarnings(IniFile, "SKINOBJECTS", SkinObjectKinds(), out);
    for (auto& o : Content.ObjectList)
        FieldWarnings(IniFile, o->IDName, o->Fields(), out);
    EntryWarnings(IniFile, "SKINCONTROLS", SkinControlKinds(), out);
    for (auto& c : Content.CtrlList)
        FieldWarnings(IniFile, c->IDName, c->Fields(), out);

    // The mask is compared with the frame picture only when both are present.
    if (!Content.FMask->Empty() && !Content.FPicture->Empty() &&
        (Content.FMask->Width() != Content.FPicture->Width() ||
         Content.FMask->Height() != Content.FPicture->Height()))
        out.push_back(KeyPlace("PICTURES", "mask") + "the mask is " +
                      SizeText(Content.FMask->Width(), Content.FMask->Height()) + ", the frame picture " +
                      SizeText(Content.FPicture->Width(), Content.FPicture->Height()));
    // A control's mask picture must match its SkinRect in size: a 40x20 mask against SkinRect
    // 0,0,40,21 is reported. A missing mask or an empty SkinRect is skipped.
    for (auto& c : Content.CtrlList) {
        const TBitmap* mask = Content.ActivePicture(c->MaskPictureIndex);
        if (!mask || mask->Empty() || c->SkinRect.IsEmpty()) continue;
        if (mask->Width() != c->SkinRect.Width() || mask->Height() != c->SkinRect.Height())
            out.push_back(KeyPlace(c->IDName, "maskpictureindex") + "the mask picture " +
                          std::to_string(c->MaskPictureIndex) + " is " +
                          SizeText(mask->Width(), mask->Height()) + ", the skin rectangle " +
                          SizeText(c->SkinRect.Width(), c->SkinRect.Height()));
    }
    return out;
}
