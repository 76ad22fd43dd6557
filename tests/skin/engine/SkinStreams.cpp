/*
 * Builds the byte streams that the skin loading tests feed in. A stream is an 8-byte head
 * (version, then payload length) before a zlib payload that holds an image of pictures and skin
 * text. GoodImage and NamedSkinStream assemble well-formed images for Deflate and Head to wrap.
 * MalformedSkinStreams breaks one layer of that same layout per case: the head, the zlib data, the
 * image fields, the BMPs or the picture names.
 */
#include "SkinStreams.h"

#include "SkinFixtures.h"
#include "platform/base/MemoryStream.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "skin/engine/ZlibStream.h"

#include <zlib.h>

#include <stdexcept>

// Writes four bytes, low byte first, through uint32_t so negatives keep their bits: Int(3) gives
// 03 00 00 00 and Int(-1) gives four FF bytes.
std::string Int(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char(uint32_t(v) >> (8 * i));
    return s;
}

std::string Bmp(int w, int h, uint32_t pixel) {
    TBitmap b(w, h);
    b.Fill(pixel);
    return EncodeBmp(b, 24);
}

std::string Pictures(const std::string& names) {
    return SkinText("", "count=0\r\n", "count=0\r\n", "borderwidth=0\r\n", names);
}

std::string GoodImage() {
    // Layout as built: version 3, a zero byte, a 4 by 3 BMP, two one bytes, a count of 2 with its
    // two BMPs, then text naming f.bmp and the two pictures, so count and names agree.
    return Int(3) + '\0' + Bmp(4, 3) + '\1' + '\1' + Int(2) + Bmp(2, 2) + Bmp(1, 5) +
           Pictures("picture=f.bmp\r\nactivepicturescount=2\r\n0=a.bmp\r\n1=b.bmp\r\n");
}

// zlib at level 9 directly: the stream classes are tested on their own, and
// this builds the 64 MiB case quickly.
std::string Deflate(const std::string& raw) {
    // compressBound is the worst-case output size, so the buffer always fits; compress2 writes the
    // real length back into size and resize trims the rest.
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

std::string Head(int32_t version, const std::string& zlib) {
    // The length field lets the malformed cases claim more bytes than follow.
    return Int(version) + Int(int32_t(zlib.size())) + zlib;
}

std::string NamedSkinStream(const std::string& Name, int LayerPictureIndex) {
    const std::string text = "[VERSION]\r\nskinname=" + Name +
                             "\r\n[PICTURES]\r\nactivepicturescount=1\r\n0=a.bmp\r\n"
                             "[FORMINFO]\r\nborderwidth=2\r\n"
                             "[LAYERFRAME]\r\npictureindex=" +
                             std::to_string(LayerPictureIndex) +
                             "\r\n[SKINOBJECTS]\r\ncount=0\r\n"
                             "[SKINCONTROLS]\r\ncount=1\r\n0=BTN:button\r\n[BTN]\r\npictureindex=0\r\n";
    // One 3 by 2 picture, a skin named by the caller, a layer frame picture index the caller
    // picks, and one button control.
    return Head(3, Deflate(Int(3) + '\1' + '\1' + '\1' + Int(1) + Bmp(3, 2) + text));
}

std::vector<MalformedSkinStream> MalformedSkinStreams() {
    const std::string good = GoodImage();
    const std::string zgood = Deflate(good);
    std::string corrupt = zgood;
    // XOR with a nonzero byte always changes both middle bytes, so the zlib header survives and
    // the failure lies inside the data.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    corrupt[corrupt.size() / 2 + 1] ^= 0x5A;
    // A BMP's file length is stored low byte first from byte 2; a 2 by 2 picture is far shorter
    // than the 0x7070 = 28784 these two bytes claim.
    std::string badSize = Bmp(2, 2);
    badSize[2] = char(0x70); // a file length beyond the data
    badSize[3] = char(0x70);
    const std::string big = Bmp(8193, 1);
    // Picture bytes, a count that need not match them, and names, after three one bytes.
    const auto image = [](const std::string& pictures, int32_t count, const std::string& names) {
        return Int(3) + '\1' + '\1' + '\1' + Int(count) + pictures + Pictures(names);
    };
    // For example, the count case claims zgood.size() + 1, one byte more than follows, and the 64
    // MiB case inflates to (64 << 20) + 1 = 67108865 bytes.
    return {
        {"no head", ""},
        {"head of 7 bytes", Int(3) + std::string(3, '\0')},
        {"version 0", Head(0, zgood)},
        {"version -1", Head(-1, zgood)},
        {"negative count", Int(3) + Int(-1) + zgood},
        {"count beyond the data", Int(3) + Int(int32_t(zgood.size() + 1)) + zgood},
        {"truncated zlib", Head(3, zgood.substr(0, zgood.size() - 6))},
        {"corrupt zlib", Head(3, corrupt)},
        {"no zlib at all", Head(3, "not compressed")},
        {"beyond 64 MiB", Head(3, Deflate(std::string((64 << 20) + 1, 'x')))},
        {"image version 0", Head(3, Deflate(Int(0) + good.substr(4)))},
        {"newer image version in truncated zlib",
         Head(3, Deflate(Int(4) + good.substr(4)).substr(0, zgood.size() / 2))},
        {"image cut in the flags", Head(3, Deflate(Int(3) + '\1'))},
        {"picture count beyond the data",
         Head(3, Deflate(image(Bmp(2, 2), 1000, "activepicturescount=1\r\n0=a.bmp\r\n")))},
        {"negative picture count", Head(3, Deflate(image("", -1, "activepicturescount=0\r\n")))},
        {"picture count and names disagree",
         Head(3, Deflate(image(Bmp(2, 2), 1, "activepicturescount=2\r\n0=a.bmp\r\n1=b.bmp\r\n")))},
        {"BMP size beyond the data",
         Head(3, Deflate(image(badSize, 1, "activepicturescount=1\r\n0=a.bmp\r\n")))},
        {"BMP too wide", Head(3, Deflate(image(big, 1, "activepicturescount=1\r\n0=a.bmp\r\n")))},
        {"not a BMP",
         Head(3, Deflate(image(std::string(40, 'Q'), 1, "activepicturescount=1\r\n0=a.bmp\r\n")))},
        {"picture name with a folder",
         Head(3, Deflate(image(Bmp(2, 2), 1, "activepicturescount=1\r\n0=x/a.bmp\r\n")))},
        {"picture name ..", Head(3, Deflate(image(Bmp(2, 2), 1, "activepicturescount=1\r\n0=..\r\n")))},
        {"frame picture name ../f.bmp",
         Head(3, Deflate(image("", 0, "picture=../f.bmp\r\nactivepicturescount=0\r\n")))},
        {"duplicate picture names",
         Head(3,
              Deflate(image(Bmp(2, 2) + Bmp(2, 2), 2, "activepicturescount=2\r\n0=a.bmp\r\n1=A.bmp\r\n")))},
        {"text that is no skin",
         Head(3, Deflate(Int(3) + '\1' + '\1' + '\1' + Int(0) + "[VERSION]\r\nx=1\r\n"))},
    };
}
