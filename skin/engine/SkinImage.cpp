/*
 * Writes a skin's pictures and description into one binary image and reads such an image back into
 * a TlxSkinContent. The image holds a version number and three flagged frame pictures. A flag byte
 * of 1 stands for an empty picture; 0 is followed by a BMP. Then come a count, that many numbered
 * BMPs, and the description's ini text up to the end of the stream. WriteSkinImage checks names
 * and picture sizes and builds the whole image in memory before copying it out. ReadSkinImage
 * reads through ImageReader, which bounds reads by the stream's size or MaxInflatedSize, and moves
 * pictures into Content only after the description's picture names pass.
 */
#include "skin/engine/SkinImage.h"

#include "platform/base/Exception.h"
#include "platform/base/IniFile.h"
#include "platform/base/MemoryStream.h"
#include "platform/base/SysUtils.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBmpRowDecoder.h"
#include "skin/engine/SkinError.h"
#include "skin/engine/SkinValues.h"
#include "skin/engine/ZlibStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// Little-endian, the byte order ImageReader::U32 reads back; e.g. 258 is written as 02 01 00 00.
void WriteInt(TStream& S, int32_t V) {
    unsigned char b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    S.WriteBuffer(b, 4);
}

void WriteBmp(TStream& S, TBitmap& B) {
    B.SaveToStream(S);
}

// An empty picture is written as the single byte 1 with no BMP; the reader reads a BMP only after
// a 0.
void WriteFlagged(TStream& S, TBitmap& B) {
    uint8_t flag = B.Empty() ? 1 : 0;
    S.WriteBuffer(&flag, 1);
    if (!flag) WriteBmp(S, B);
}

// The reader inflates at most MaxInflatedSize bytes.
void CheckImageSize(TStream& S) {
    // Called after each record is appended, so an image that grows past the limit is refused
    // before anything reaches the caller's stream.
    if (S.Size() > MaxInflatedSize) throw ECompressionError(InflateLimitText());
}

// Labels of the three frame pictures in write and read order, used in size error messages.
const char* const FrameLabels[] = {"the frame picture", "the inactive frame picture", "the mask"};

std::string NumberedLabel(int Index) {
    return "picture " + std::to_string(Index);
}

// Reads from a stream of known size, or from one whose size shows only at
// its end (an inflating one), whose bytes left are bounded by what a skin
// may inflate to.
struct ImageReader {
    // Size is taken once; a negative size marks a stream whose length shows only at its end.
    explicit ImageReader(TStream& AStream) : S(AStream), Size(AStream.Size()) {}
    TStream& S;
    const Int64 Size;
    // Bytes still to come: with Size 1000 at position 400, 600. For an unknown size it is
    // MaxInflatedSize less the position, a bound rather than a count.
    Int64 Left() { return (Size >= 0 ? Size : MaxInflatedSize) - S.Position(); }
    void Need(Int64 n, const char* what) {
        // Negative counts are refused too, so a length read from a header as a negative or huge
        // value fails here before any read.
        if (n < 0 || Left() < n) throw ESkinError(std::string("skin image truncated: ") + what);
    }
    void Get(void* p, Int64 n, const char* what) {
        Need(n, what);
        // A short read still fails even where Left() allowed the count, as with an unknown-size
        // stream that ends early.
        if (S.Read(p, n) != n) throw ESkinError(std::string("skin image truncated: ") + what);
    }
    // The top byte is widened before shifting so a byte of 0x80 or more does not shift into the
    // sign bit of int.
    uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
    int32_t Int(const char* what) {
        unsigned char b[4];
        Get(b, 4, what);
        return int32_t(U32(b));
    }
    uint8_t Byte(const char* what) {
        uint8_t b;
        Get(&b, 1, what);
        return b;
    }
    // One BMP image; its extent is the file length in its own header.
    void Bmp(TBitmap& B, const std::string& what) {
        // 26 bytes cover the file header and the info header's size, width and height fields in
        // both header layouts.
        unsigned char head[26];
        Get(head, 26, "picture header");
        if (head[0] != 'B' || head[1] != 'M') throw ESkinError("skin image: a picture is no BMP image");
        const Int64 size = U32(head + 2);
        const char* const sizeDisagrees = "skin image: a picture's size disagrees with the data";
        // 26 bytes are already read, so the declared file size may exceed Left() by at most 26; a
        // size under 26 could not hold the header just read.
        if (size < 26 || size > Left() + 26) throw ESkinError(sizeDisagrees);
        uint32_t hdr = U32(head + 14);
        int64_t w, h;
        // A 12-byte info header has 16-bit width and height; the other layouts hold 32-bit signed
        // ones.
        if (hdr == 12) {
            w = head[18] | head[19] << 8;
            h = int16_t(head[20] | head[21] << 8);
        } else {
            w = int32_t(U32(head + 18));
            h = int32_t(U32(head + 22));
        }
        // A negative height marks rows stored top-down; only its magnitude counts toward the size
        // limit.
        if (h < 0) h = -h;
        // Width is clamped to -1..INT32_MAX so a negative width stays negative and fails, and a
        // width beyond int cannot wrap into range.
        CheckSkinPictureSize(int(std::clamp<int64_t>(w, -1, INT32_MAX)), int(std::min<int64_t>(h, INT32_MAX)),
                             what);
        // The header up to the pixels, then the rows as they come through a
        // small buffer, decoded in place: a picture's bytes are never all
        // held. Left() bounds the size, and only what the stream gives is
        // touched.
        const Int64 headSize = std::clamp<Int64>(U32(head + 10), 26, size);
        // The pixel offset from bytes 10..13 is clamped to 26..size, so no more than the declared
        // file size is allocated for the header; an offset of 54 allocates 54 bytes.
        const auto start = std::make_unique_for_overwrite<char[]>(size_t(headSize));
        std::memcpy(start.get(), head, 26);
        // Reads the rest of the header after the 26 bytes already copied in.
        Fetch(start.get() + 26, headSize - 26, sizeDisagrees);
        try {
            TBmpRowDecoder rows(std::string_view(start.get(), size_t(headSize)), uint64_t(size));
            // An offset inside the header bytes already read would have rows and header share
            // bytes.
            if (rows.PixelOffset() < uint64_t(headSize))
                throw ESkinError("skin image: a picture's pixels overlap its header");
            const Int64 stride = Int64(rows.RowBytes());
            // Rows per piece so one piece holds about 64 KiB: with 3000-byte rows, 21 rows (63000
            // bytes); a row over 64 KiB still gives one row per piece.
            const Int64 perPiece = std::max<Int64>(1, (Int64(1) << 16) / stride);
            std::vector<uint8_t> piece(size_t(perPiece * stride));
            for (int64_t y = 0; y < rows.Rows(); y += perPiece) {
                const Int64 n = std::min<Int64>(perPiece, rows.Rows() - y);
                Fetch(piece.data(), n * stride, sizeDisagrees);
                for (Int64 i = 0; i < n; ++i)
                    rows.Row(y + i, piece.data() + i * stride);
            }
            // What the file holds after its rows.
            for (Int64 rest = size - Int64(rows.PixelOffset()) - stride * rows.Rows(); rest > 0;) {
                // Bytes after the rows up to the declared file size are read and dropped, so the
                // stream lands on the next record; a rest of 0 or less skips the loop.
                const Int64 n = std::min<Int64>(rest, Int64(piece.size()));
                Fetch(piece.data(), n, sizeDisagrees);
                rest -= n;
            }
            // The bitmap is built into B only after all rows and trailing bytes were read.
            rows.Finish(B);
        } catch (const EInvalidGraphic& e) {
            // Decoder errors become skin errors, so callers see one exception kind for a bad
            // image.
            throw ESkinError("skin image: " + e.Message());
        }
    }
    // Unlike Get, no Left() bound is applied; only a short read fails, with the given message.
    void Fetch(void* p, Int64 n, const char* error) {
        if (S.Read(p, n) != n) throw ESkinError(error);
    }
    void Flagged(TBitmap& B, const std::string& what) {
        // Flag 0 means a BMP follows; any other flag byte leaves B as it was.
        if (Byte("picture flag") == 0) Bmp(B, what);
    }
    // The rest of the stream.
    std::string Rest() {
        // A known-size stream is read whole; otherwise 16 KiB pieces are appended until a read
        // returns nothing.
        if (Size >= 0) return S.ReadAll();
        std::string text;
        char piece[16384];
        for (Int64 got; (got = S.Read(piece, sizeof piece)) > 0;)
            text.append(piece, size_t(got));
        return text;
    }
};

} // namespace

void CheckSkinPictureSize(int Width, int Height, const std::string& What) {
    // Both sides must lie in 1..MaxSkinPictureSide; the message gives the sizes found, e.g. 0x20
    // for a picture with no width.
    if (Width >= 1 && Height >= 1 && Width <= MaxSkinPictureSide && Height <= MaxSkinPictureSide) return;
    throw ESkinError("skin image: " + What + " is " + std::to_string(Width) + "x" + std::to_string(Height) +
                     " pixels; a skin picture has 1 to " + std::to_string(MaxSkinPictureSide) +
                     " pixels on each side");
}

void WriteSkinImage(TlxSkinContent& Content, TStream& Stream) {
    // Names are checked first, so an invalid skin throws before anything is built.
    Content.CheckSkinNames();
    // The reader compares the picture count it reads with the names in the description, so the two
    // must agree here.
    if (int(Content.FActivePictures.size()) != Content.FActivePicturesNames.Count())
        throw ESkinError("the numbered pictures and their names disagree");
    TBitmap* frames[] = {Content.FPicture.get(), Content.FInActivePicture.get(), Content.FMask.get()};
    // Empty frame pictures are written as a flag alone and so are not size checked; numbered
    // pictures are all written as BMPs and all checked.
    for (size_t i = 0; i < std::size(frames); ++i)
        if (!frames[i]->Empty())
            CheckSkinPictureSize(frames[i]->Width(), frames[i]->Height(), FrameLabels[i]);
    for (size_t i = 0; i < Content.FActivePictures.size(); ++i)
        CheckSkinPictureSize(Content.FActivePictures[i]->Width(), Content.FActivePictures[i]->Height(),
                             NumberedLabel(int(i)));
    // The description becomes text before the image is built, so a failure there also leaves
    // Stream untouched.
    TMemIniFile ini("");
    Content.WriteSkinIni(ini);
    const std::string text = ini.Text();

    // Built apart, so that an image the reader would refuse writes nothing.
    TMemoryStream image;
    WriteInt(image, SkinImageVersion);
    for (TBitmap* frame : frames) {
        WriteFlagged(image, *frame);
        // Checking after each record refuses a too-large image as soon as it passes the limit.
        CheckImageSize(image);
    }
    WriteInt(image, int32_t(Content.FActivePictures.size()));
    for (auto& b : Content.FActivePictures) {
        WriteBmp(image, *b);
        CheckImageSize(image);
    }
    // The text has no length field; the reader takes everything after the last picture as the
    // description.
    image.WriteBuffer(text.data(), Int64(text.size()));
    CheckImageSize(image);
    // Only an image that passed every check is copied to Stream.
    image.SaveToStream(Stream);
}

bool ReadSkinImage(TStream& Stream, TlxSkinContent& Content, std::string* Text) {
    ImageReader r(Stream);
    int32_t version = r.Int("version");
    // A newer version is no error: false tells the caller this reader cannot take it, and Content
    // is untouched.
    if (version > SkinImageVersion) return false;
    if (version <= 0) throw ESkinError("skin image: unknown version " + std::to_string(version));
    TBitmap picture, inactive, mask, dropped;
    r.Flagged(picture, FrameLabels[0]);
    r.Flagged(inactive, FrameLabels[1]);
    r.Flagged(mask, FrameLabels[2]);
    // Version 2 images hold two more flagged pictures after the frame ones; both are read only to
    // get past them.
    if (version == 2) {
        r.Flagged(dropped, "a dropped picture");
        r.Flagged(dropped, "a dropped picture");
    }
    int32_t count = r.Int("picture count");
    // Each BMP takes at least 26 bytes, which bounds a believable count.
    if (count < 0 || Int64(count) * 26 > r.Left())
        throw ESkinError("skin image: the picture count disagrees with the data");
    // Pictures are read into a local vector, so a failure part way leaves Content's pictures as
    // they were.
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (int32_t i = 0; i < count; ++i) {
        pictures.push_back(std::make_unique<TBitmap>());
        r.Bmp(*pictures.back(), NumberedLabel(i));
    }
    // Everything after the numbered pictures is the description text.
    std::string text = r.Rest();
    TMemIniFile ini("");
    ini.SetText(text);
    if (!IsSkinDescription(ini)) throw ESkinError("skin image: the text is no skin description");
    Content.ReadSkinIni(ini);
    // Reading the ini sets the picture names; their number must equal the pictures read.
    if (Content.FActivePicturesNames.Count() != count)
        throw ESkinError(KeyPlace("PICTURES", "activepicturescount") + "names " +
                         std::to_string(Content.FActivePicturesNames.Count()) +
                         " pictures, but the skin image holds " + std::to_string(count));
    // Names are compared in lower case, so "Back" and "back" clash; the error names the later
    // one's index.
    std::set<std::string> seen;
    for (int i = 0; i < Content.FActivePicturesNames.Count(); ++i) {
        const std::string& name = Content.FActivePicturesNames[i];
        CheckPictureName(name);
        if (!seen.insert(LowerCase(name)).second)
            throw ESkinError(KeyPlace("PICTURES", std::to_string(i)) + "the picture name " + name +
                             " is taken by an earlier picture");
    }
    // Frame picture names are optional; only those that are set are checked.
    for (const std::string* name : {&Content.FPictureName, &Content.FInActivePictureName, &Content.FMaskName})
        if (!name->empty()) CheckPictureName(*name);
    *Content.FPicture = std::move(picture);
    *Content.FInActivePicture = std::move(inactive);
    *Content.FMask = std::move(mask);
    // The frame pictures above and the numbered ones here replace Content's only once all checks
    // passed; the description itself was read into Content earlier.
    Content.FActivePictures = std::move(pictures);
    // When Text is given, it receives the description as read.
    if (Text) *Text = std::move(text);
    return true;
}
