/*
 * Tests of the compressed stored skin. It keeps the bytes of a compressed skin stream, parses them
 * into a skin content, saves them back, and takes part in round trips through a skin folder and
 * the skintool command. Streams are built with the fixture helpers Head, Deflate, Int, Bmp and
 * Pictures. Loading is always two steps: LoadFromCompressStream keeps the bytes and ReadContent
 * parses them. Results are compared as raw pixel bytes through Pixels, and descriptions through
 * the INI text each content writes.
 */
#include "SkinFixtures.h"
#include "SkinStreams.h"

#include "platform/base/Exception.h"
#include "platform/base/IniFile.h"
#include "platform/base/MemoryStream.h"
#include "platform/gdi/ImageCodecs.h"
#include "skin/engine/CompressedStoredSkin.h"
#include "skin/engine/SkinFolder.h"
#include "skin/engine/SkinImage.h"
#include "skin/engine/SkinStore.h"
#include "skin/engine/ZlibStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

// The pixels are read as four bytes each with rows back to back, e.g. 24 bytes for a 3x2 bitmap.
// Comparing them as strings makes any changed byte fail the test.
std::string Pixels(const TBitmap& b) {
    return std::string(reinterpret_cast<const char*>(b.Bits()), size_t(b.Width() * b.Height()) * 4);
}

// Loads a compressed skin stream into a stored skin and parses it into a
// staged content; what a skin data object does.
bool LoadAll(const std::string& bytes, TlxCompressedStoredSkin& stored, TlxSkinContent& content) {
    TStringStream in(bytes);
    stored.LoadFromCompressStream(in);
    // The result is ReadContent's alone, because loading reports nothing.
    return stored.ReadContent(content);
}

// Loads the skin folder File and checks that it equals Expected: the same
// description text and the same pixels.
void ExpectSameSkin(const std::string& File, TlxSkinContent& Expected) {
    TlxSkinContent loaded;
    // As an ASSERT inside a void helper, a failure here leaves only the helper, and the calling
    // test goes on.
    ASSERT_TRUE(LoadSkinFolder(File, loaded, ReadSkinBitmap));
    TMemIniFile a(""), b("");
    Expected.WriteSkinIni(a);
    loaded.WriteSkinIni(b);
    EXPECT_EQ(a.Text(), b.Text());
    // Pixels are compared loaded-against-expected, with the description text checked separately
    // above.
    EXPECT_EQ(Pixels(*loaded.FPicture), Pixels(*Expected.FPicture));
    EXPECT_EQ(Pixels(*loaded.FMask), Pixels(*Expected.FMask));
    EXPECT_TRUE(loaded.FInActivePicture->Empty());
    ASSERT_EQ(loaded.FActivePictures.size(), Expected.FActivePictures.size());
    for (size_t i = 0; i < loaded.FActivePictures.size(); ++i)
        EXPECT_EQ(Pixels(*loaded.FActivePictures[i]), Pixels(*Expected.FActivePictures[i]));
}

} // namespace

TEST(TlxCompressedStoredSkin, EmptyStoredSkinLayout) {
    TempFolder folder;
    // The null owner makes the test own the object itself.
    TlxCompressedStoredSkin stored(nullptr);
    EXPECT_TRUE(stored.Empty());
    TMemoryStream out;
    stored.SaveToCompressStream(out);
    // Even an empty stored skin writes a fixed 8-byte stream.
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), size_t(out.Size())),
              std::string("\3\0\0\0\0\0\0\0", 8));
    stored.SaveToCompressFile(folder.File("e.skn"));
    // Saving an empty stored skin to a file writes no file at all.
    EXPECT_FALSE(std::filesystem::exists(folder.File("e.skn")));
    TlxSkinContent content;
    out.SetPosition(0);
    stored.LoadFromCompressStream(out);
    EXPECT_TRUE(stored.Empty());
    // Reading the stream written above gives back an empty stored skin, which has no content to
    // read.
    EXPECT_FALSE(stored.ReadContent(content));
}

TEST(TlxCompressedStoredSkin, ReadsFromTheStartAndAcceptsVersion2AndDropsHigherVersions) {
    // A stream positioned in its middle is read from offset 0.
    TStringStream in(Head(3, Deflate(GoodImage())));
    // Offset 11 is any point past the head.
    in.SetPosition(11);
    TlxCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressStream(in);
    TlxSkinContent content;
    ASSERT_TRUE(stored.ReadContent(content));
    EXPECT_EQ(content.FPicture->Width(), 4);
    // GoodImage has no inactive picture and two active ones, the second 5 pixels high.
    EXPECT_TRUE(content.FInActivePicture->Empty());
    ASSERT_EQ(content.FActivePictures.size(), 2u);
    EXPECT_EQ(content.FActivePictures[1]->Height(), 5);

    // Version 2 carries two more flagged pictures after the mask, dropped.
    const std::string v2 = Int(2) + '\1' + '\1' + '\1' + '\0' + Bmp(3, 3) + '\1' + Int(1) + Bmp(2, 2) +
                           Pictures("activepicturescount=1\r\n0=a.bmp\r\n");
    TlxSkinContent c2;
    // The same stored object is reused, so this load replaces what the first load kept.
    ASSERT_TRUE(LoadAll(Head(3, Deflate(v2)), stored, c2));
    ASSERT_EQ(c2.FActivePictures.size(), 1u);
    EXPECT_EQ(c2.FActivePictures[0]->Width(), 2);
    EXPECT_TRUE(c2.FPicture->Empty());

    // Version 4 in the head: empty stored skin; inside the image: nothing read.
    TlxSkinContent c3;
    // A head version above 3 empties the stored skin, so nothing can be read.
    EXPECT_FALSE(LoadAll(Head(4, Deflate(GoodImage())), stored, c3));
    EXPECT_TRUE(stored.Empty());
    // With the head valid and only the image's leading version set to 4, the bytes are kept but
    // ReadContent fails and leaves c3 as it was.
    EXPECT_FALSE(LoadAll(Head(3, Deflate(Int(4) + GoodImage().substr(4))), stored, c3));
    EXPECT_FALSE(stored.Empty());
    EXPECT_TRUE(c3.FActivePicturesNames.Count() == 0 && c3.FPicture->Empty());
    // The content read first is a separate object and is untouched by the later loads.
    EXPECT_TRUE(content.FActivePictures.size() == 2u && content.FActivePicturesNames.Count() == 2);
}

// A picture is read from the inflating data row by row: large ones in many
// pieces, top-down ones, 32-bit ones and ones with bytes after their rows
// come out as the same file decoded whole does.
TEST(TlxCompressedStoredSkin, PicturesReadAsTheyInflateEqualTheFilesDecodedWhole) {
    // Each pixel gets a distinct pattern, so a row read out of place or shifted shows up. For
    // 24-bit pictures alpha is forced opaque, because the encoded file carries none.
    auto patterned = [](int w, int h, int bits) {
        TBitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.ScanLine(y)[x] = uint32_t(x * 7 + y * 131) * 2654435761u | (bits == 32 ? 0 : 0xFF000000u);
        if (bits == 32) b.SetPixelFormat(pf32bit);
        return EncodeBmp(b, bits);
    };
    auto topDown = [](std::string bmp) {
        // Bytes 22 to 24 are the BMP header's height. Storing it negated marks the rows as
        // top-down, e.g. 90 becomes -90.
        const int32_t h = -int32_t(uint8_t(bmp[22]) | uint8_t(bmp[23]) << 8 | uint8_t(bmp[24]) << 16);
        bmp.replace(22, 4, Int(h));
        return bmp;
    };
    auto trailing = [](std::string bmp) {
        bmp += std::string(1000, '\x5A');
        // Bytes 2 to 5 are the BMP header's file size. It is raised to cover the 1000 extra bytes,
        // so the reader must skip them to reach the next picture.
        bmp.replace(2, 4, Int(int32_t(bmp.size())));
        return bmp;
    };
    const std::string pictures[] = {patterned(300, 250, 24), topDown(patterned(301, 90, 24)),
                                    patterned(97, 400, 32), trailing(patterned(5, 3, 24)), Bmp(1, 1)};
    // The picture count written into the image is the array's size, 5, matching the
    // activepicturescount line built next.
    std::string image = Int(3) + '\1' + '\1' + '\1' + Int(int32_t(std::size(pictures)));
    std::string names = "activepicturescount=" + std::to_string(std::size(pictures)) + "\r\n";
    for (size_t i = 0; i < std::size(pictures); ++i) {
        image += pictures[i];
        names += std::to_string(i) + "=p" + std::to_string(i) + ".bmp\r\n";
    }
    TlxCompressedStoredSkin stored(nullptr);
    TlxSkinContent content;
    // All pictures sit in one deflated stream, so each is read across inflate chunk boundaries.
    ASSERT_TRUE(LoadAll(Head(3, Deflate(image + Pictures(names))), stored, content));
    ASSERT_EQ(content.FActivePictures.size(), std::size(pictures));
    for (size_t i = 0; i < std::size(pictures); ++i) {
        SCOPED_TRACE(i);
        TBitmap whole;
        // DecodeBmp on the whole file is the reference that the row-by-row read must match
        // exactly.
        DecodeBmp(pictures[i], whole);
        const TBitmap& read = *content.FActivePictures[i];
        ASSERT_EQ(read.Width(), whole.Width());
        ASSERT_EQ(read.Height(), whole.Height());
        EXPECT_EQ(Pixels(read), Pixels(whole));
        // Pixel format and alpha format must match too, so 32-bit pictures keep their alpha
        // handling.
        EXPECT_EQ(read.PixelFormat(), whole.PixelFormat());
        EXPECT_EQ(read.AlphaFormat(), whole.AlphaFormat());
    }
}

// Each malformed stream must raise an Exception from the load or the read, and must leave the
// previously read content unchanged.
TEST(TlxCompressedStoredSkin, MalformedInputsFailAndChangeNothing) {
    const std::string zgood = Deflate(GoodImage());
    for (const auto& c : MalformedSkinStreams()) {
        SCOPED_TRACE(c.What);
        TlxCompressedStoredSkin stored(nullptr);
        // A good stream is loaded first, so before holds real bytes against which a failed head
        // can be compared.
        TStringStream previous(Head(3, zgood));
        stored.LoadFromCompressStream(previous);
        const std::string before(static_cast<const char*>(stored.CompressedStream().Memory()),
                                 size_t(stored.CompressedStream().Size()));
        TlxSkinContent content;
        content.SkinName = "previous";
        bool threw = false;
        try {
            TStringStream in(c.Bytes);
            stored.LoadFromCompressStream(in);
            stored.ReadContent(content);
        } catch (const Exception&) {
            threw = true;
        }
        EXPECT_TRUE(threw);
        // A failure in the head keeps the stored bytes; no failure touches
        // the content.
        const std::string what = c.What;
        // These failures are found in the head, before any stored bytes are replaced. Other cases
        // only fail later in ReadContent, so for them only the content is checked.
        if (what == "no head" || what == "head of 7 bytes" || what.starts_with("version") ||
            what == "negative count" || what == "count beyond the data") {
            EXPECT_EQ(std::string(static_cast<const char*>(stored.CompressedStream().Memory()),
                                  size_t(stored.CompressedStream().Size())),
                      before);
        }
        // ReadContent never runs or fails before writing, so the name set before stays.
        EXPECT_EQ(content.SkinName, "previous");
    }
}

// Round trip from a skin folder to a .skn file and back: it is compared with the folder read
// directly, then written back to a folder both by the library and by skintool.
TEST(TlxCompressedStoredSkin, FolderToSknAndBackKeepsValuesAndPixels) {
    TempFolder folder;
    const std::string ini = folder.File("skin.ini");
    WriteTextFile(ini, SkinText("[BUTTON1]\r\npictureindex=1\r\n", "count=0\r\n",
                                "count=1\r\n0=button:BUTTON1\r\n", "borderwidth=3\r\n",
                                "picture=f.bmp\r\ninactivepicture=\r\nmask=m.bmp\r\n"
                                "activepicturescount=2\r\n0=a.bmp\r\n1=b.bmp\r\n"));
    int n = 0;
    for (const char* name : {"f.bmp", "m.bmp", "a.bmp", "b.bmp"}) {
        // Sizes grow with n, so the four files are 3x2, 4x3, 5x4 and 6x5. A picture swapped with
        // another then fails on size as well as pixels.
        TBitmap b(3 + n, 2 + n);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                b.ScanLine(y)[x] = 0xFF000000u | uint32_t(x * 40 + y * 7 + n * 1000);
        WriteTextFile(folder.File(name), EncodeBmp(b, 24));
        ++n;
    }
    TlxSkinContent original;
    // The folder is read directly, as the reference for every comparison below.
    ASSERT_TRUE(LoadSkinFolder(ini, original, ReadSkinBitmap));

    TlxCompressedStoredSkin stored(nullptr);
    ASSERT_TRUE(stored.LoadFromIniFile(ini));
    // The file goes through the compress path, so a fresh object must rebuild everything from the
    // .skn alone.
    stored.SaveToCompressFile(folder.File("skin.skn"));
    TlxCompressedStoredSkin back(nullptr);
    back.LoadFromCompressFile(folder.File("skin.skn"));
    TlxSkinContent loaded;
    ASSERT_TRUE(back.ReadContent(loaded));

    TMemIniFile a(""), b("");
    original.WriteSkinIni(a);
    loaded.WriteSkinIni(b);
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(Pixels(*loaded.FPicture), Pixels(*original.FPicture));
    EXPECT_EQ(Pixels(*loaded.FMask), Pixels(*original.FMask));
    EXPECT_TRUE(loaded.FInActivePicture->Empty());
    ASSERT_EQ(loaded.FActivePictures.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Pixels(*loaded.FActivePictures[i]), Pixels(*original.FActivePictures[i]));

    // Back to a folder, by the library and by the tool.
    std::filesystem::create_directory(folder.File("out"));
    StoreSkinToDisk(folder.File("out/skin.ini"), loaded);
    ExpectSameSkin(folder.File("out/skin.ini"), original);
    // The tool is run on the same folder. Its output must match the original too, and status 0
    // means success.
    EXPECT_EQ(RunSkintool("pack " + folder.Path() + "/skin.ini " + folder.File("tool.skn")).Status, 0);
    EXPECT_EQ(RunSkintool("unpack " + folder.File("tool.skn") + " " + folder.File("tool")).Status, 0);
    ExpectSameSkin(folder.File("tool/skin.ini"), original);
    // Unpacking a file that does not exist must give a nonzero status.
    EXPECT_NE(RunSkintool("unpack " + folder.File("missing.skn") + " " + folder.File("x")).Status, 0);

    // A folder that is no skin description keeps what was stored.
    WriteTextFile(folder.File("no.ini"), "[VERSION]\r\nver=1\r\n");
    // The last stored skin, from the .skn file, survives a failed LoadFromIniFile.
    EXPECT_FALSE(back.LoadFromIniFile(folder.File("no.ini")));
    EXPECT_FALSE(back.Empty());
}
