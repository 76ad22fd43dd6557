/*
 * Holds a skin as a compressed image in FCompressedStream. A skin folder is encoded with
 * WriteSkinImage and compressed. A compressed file or stream has an 8-byte head: a version, then
 * the byte count of the compressed data, both little-endian. SaveToCompressStream writes that same
 * head back. ReadContent inflates the image while parsing it into skin content. An image of a
 * newer version loads as empty rather than failing.
 */
#include "skin/engine/CompressedStoredSkin.h"

#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "skin/engine/SkinError.h"
#include "skin/engine/SkinFolder.h"
#include "skin/engine/SkinImage.h"
#include "skin/engine/ZlibStream.h"

#include <cstdint>
#include <filesystem>

namespace {

// Returns the part after the last slash: "/a/b/skin.ini" gives "skin.ini", and a path with no
// slash comes back whole.
std::string FilePart(const std::string& Path) {
    size_t slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
void WriteInt(TStream& S, int32_t V) {
    unsigned char b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    S.WriteBuffer(b, 4);
}

// Compresses into a temporary first, so Out changes only if CompressStream returns.
void Compress(TMemoryStream& Image, TMemoryStream& Out) {
    TMemoryStream packed;
    CompressStream(Image, packed);
    Out.Clear();
    packed.SetPosition(0);
    Out.LoadFromStream(packed);
}

} // namespace

TlxCompressedStoredSkin::TlxCompressedStoredSkin(TComponent* AOwner) : TComponent(AOwner) {}

void TlxCompressedStoredSkin::SetFileName(const std::string& Value) {
    // At design time, outside streaming, setting the name loads the file and keeps only its file
    // part. While loading, or at run time, the name is only stored.
    if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) {
        LoadFromIniFile(Value);
        FFileName = FilePart(Value);
    } else {
        FFileName = Value;
    }
}

void TlxCompressedStoredSkin::SetCompressedFileName(const std::string& Value) {
    if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) {
        LoadFromCompressFile(Value);
        FCompressedFileName = FilePart(Value);
    } else {
        FCompressedFileName = Value;
    }
}

void TlxCompressedStoredSkin::LoadFromSkinData(TlxSkinContent& ASkinData) {
    TMemoryStream image;
    WriteSkinImage(ASkinData, image);
    Compress(image, FCompressedStream);
}

bool TlxCompressedStoredSkin::LoadFromIniFile(const std::string& AFileName) {
    TlxSkinContent content;
    if (!LoadSkinFolder(AFileName, content, ReadSkinBitmap)) return false;
    LoadFromSkinData(content);
    return true;
}

void TlxCompressedStoredSkin::LoadFromCompressFile(const std::string& AFileName) {
    try {
        TFileStream file(AFileName, fmOpenRead);
        LoadFromCompressStream(file);
    } catch (Exception& e) {
        // The file name is put in front of the message unless it already starts with it; the same
        // exception is rethrown.
        if (e.Message().rfind(AFileName, 0) != 0) e.SetMessage(AFileName + ": " + e.Message());
        throw;
    }
}

void TlxCompressedStoredSkin::LoadFromCompressStream(TStream& Stream) {
    Stream.SetPosition(0);
    unsigned char head[8];
    if (Stream.Read(head, 8) != 8) throw ESkinError("compressed skin: the head is shorter than 8 bytes");
    auto i32 = [&](int at) {
        return int32_t(head[at] | head[at + 1] << 8 | head[at + 2] << 16 | uint32_t(head[at + 3]) << 24);
    };
    int32_t version = i32(0);
    // A newer version empties the skin and returns without an error; ReadContent then reports it
    // as empty.
    if (version > SkinImageVersion) {
        FCompressedStream.Clear();
        return;
    }
    if (version <= 0) throw ESkinError("compressed skin: unknown version " + std::to_string(version));
    int32_t count = i32(4);
    // The count must fit in what follows the head: in a 100-byte stream a count of 92 passes and
    // 93 throws.
    Int64 left = Stream.Size() - Stream.Position();
    if (count < 0 || count > left)
        throw ESkinError("compressed skin: the byte count disagrees with the data");
    TMemoryStream bytes;
    if (count > 0) bytes.CopyFrom(Stream, count);
    FCompressedStream.Clear();
    bytes.SetPosition(0);
    FCompressedStream.LoadFromStream(bytes);
}

void TlxCompressedStoredSkin::SaveToCompressStream(TStream& Stream) {
    WriteInt(Stream, SkinImageVersion);
    WriteInt(Stream, int32_t(FCompressedStream.Size()));
    // An empty skin writes only the head, with a count of 0.
    if (!Empty()) Stream.WriteBuffer(FCompressedStream.Memory(), FCompressedStream.Size());
}

void TlxCompressedStoredSkin::SaveToCompressFile(const std::string& AFileName) {
    // Nothing is written for an empty skin, so an existing file is left as it was.
    if (Empty()) return;
    TMemoryStream out;
    SaveToCompressStream(out);
    out.SaveToFile(AFileName);
}

void TlxCompressedStoredSkin::DeCompressToStream(TMemoryStream& S) {
    FCompressedStream.SetPosition(0);
    DecompressStream(S, FCompressedStream);
}

bool TlxCompressedStoredSkin::ReadContent(TlxSkinContent& Content, std::string* Text) {
    if (Empty()) return false;
    // Read as it inflates: no copy of the whole image grows first, and each
    // picture's bytes go once into a buffer of the size its header states.
    FCompressedStream.SetPosition(0);
    TInflateReader image(FCompressedStream);
    // Parsed into a staging object, so Content is replaced only when the image was read and its
    // version known.
    TlxSkinContent staged;
    const bool known = ReadSkinImage(image, staged, Text);
    // Inflated to its end even when of a newer version, so that data that is
    // corrupt or too large fails alike, however far it was read.
    image.Drain();
    if (!known) return false;
    Content = std::move(staged);
    return true;
}
