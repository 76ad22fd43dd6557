// Snapshot names, the exclusive write and the four picture formats.

#include "app/preview/SnapshotFile.h"
#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "tests/support/FixtureFrames.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Returns the folder's entry names, sorted and joined by single spaces, so a test compares a
// folder's whole content in one string; an empty folder gives "".
std::string Names(const std::string& AFolder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(AFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : " ") + n;
    return text;
}

std::string ReadText(const std::string& AName) {
    std::ifstream in(AName, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields "".
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SnapshotFile, TheBaseNameIsTheFileNameWithoutFolderAndExtension) {
    EXPECT_EQ(SnapshotBaseName("/videos/clip.avi"), "clip");
    // Only the last extension is dropped, and a dot in a folder name does not count as one.
    EXPECT_EQ(SnapshotBaseName("/a/b.c/movie.part1.mkv"), "movie.part1");
    EXPECT_EQ(SnapshotBaseName("/videos/noext"), "noext");
    EXPECT_EQ(SnapshotBaseName("/视频/我的 视频.mp4"), "我的 视频");
    EXPECT_EQ(SnapshotFileName("/shots", "clip", 12, ".png"), "/shots/clip_12.png");
    // A slash is added between folder and name only when the folder lacks one.
    EXPECT_EQ(SnapshotFileName("/shots/", "clip", 1, ".bmp"), "/shots/clip_1.bmp");
}

// Each case lists files already present, the extension to write, and the two names that two writes
// in a row are expected to get.
TEST(SnapshotFile, NamesTakeTheFirstFreeNumberPerExtension) {
    struct Case {
        std::vector<std::string> Present;
        const char* Extension;
        const char* First;
        const char* Second;
    };
    // In the second case, 1 and 3 are taken, so the writes get 2 and then 4. Files of another
    // extension or another base name do not block a number, and neither does "clip_2.GIF", which
    // differs from "clip_2.gif" only in case.
    const Case cases[] = {
        {{}, ".png", "clip_1.png", "clip_2.png"},
        {{"clip_1.png", "clip_3.png"}, ".png", "clip_2.png", "clip_4.png"},
        {{"clip_1.bmp", "clip_2.bmp"}, ".jpg", "clip_1.jpg", "clip_2.jpg"},
        {{"clip_1.gif", "other_2.gif", "clip_2.GIF"}, ".gif", "clip_2.gif", "clip_3.gif"},
    };
    for (const Case& c : cases) {
        TTempFolder folder;
        for (const std::string& name : c.Present)
            folder.Write(name, "present");
        EXPECT_EQ(WriteNewSnapshotFile(folder.Path(), "clip", c.Extension, "one"), folder.Path() + c.First);
        EXPECT_EQ(WriteNewSnapshotFile(folder.Path(), "clip", c.Extension, "two"), folder.Path() + c.Second);
        EXPECT_EQ(ReadText(folder.Path() + c.Second), "two");
        // Files already present keep their content, so no write replaced one.
        for (const std::string& name : c.Present)
            EXPECT_EQ(ReadText(folder.Path() + name), "present");
    }
    // Anything holding the name counts, a folder too.
    TTempFolder folder;
    fs::create_directory(folder.Path() + "clip_1.png");
    EXPECT_EQ(WriteNewSnapshotFile(folder.Path(), "clip", ".png", "x"), folder.Path() + "clip_2.png");
}

TEST(SnapshotFile, ANameTakenJustBeforeTheWriteIsSkippedAndKept) {
    TTempFolder folder;
    int calls = 0;
    const std::string name =
        WriteNewSnapshotFile(folder.Path(), "clip", ".png", "snapshot", [&](const std::string& n) {
            // The hook gets each candidate name before the write. On the first call only, it
            // creates that file, so the write must move on to clip_2 and leave clip_1 as it is.
            if (calls++ == 0) std::ofstream(n) << "another program's";
        });
    EXPECT_EQ(name, folder.Path() + "clip_2.png");
    EXPECT_EQ(ReadText(folder.Path() + "clip_1.png"), "another program's");
    EXPECT_EQ(ReadText(name), "snapshot");
    EXPECT_EQ(Names(folder.Path()), "clip_1.png clip_2.png");
}

TEST(SnapshotFile, AFailedWriteLeavesNoFileBehind) {
    TTempFolder folder;
    // A throw from the hook propagates to the caller, and the folder is left empty.
    EXPECT_THROW(WriteNewSnapshotFile(folder.Path(), "clip", ".png", "data",
                                      [](const std::string&) { throw EWriteError("disk gone"); }),
                 EWriteError);
    EXPECT_EQ(Names(folder.Path()), "");
    // A folder that does not exist raises EFCreateError instead.
    EXPECT_THROW(WriteNewSnapshotFile(folder.Path() + "missing", "clip", ".png", "data"), EFCreateError);
    EXPECT_EQ(Names(folder.Path()), "");
}

// The fixture picture's bars over a smooth ramp: far more than 256 colours,
// so the GIF palette has to be chosen.
TBitmap TestFrame() {
    TBitmap frame;
    frame.SetPixelFormat(pf24bit);
    frame.SetSize(320, 240);
    // The upper half keeps the fixture picture. In the lower half, red rises from 0 to 255 across
    // x, blue falls from 255 to 0, and green rises with y from 0 to 238.
    for (int y = 0; y < 240; ++y) {
        uint32_t* row = frame.ScanLine(y);
        for (int x = 0; x < 320; ++x) {
            fixture::Rgb c = fixture::PixelAt(x, y, 320, 240, 5);
            if (y >= 120) c = {uint8_t(x * 255 / 319), uint8_t((y - 120) * 2), uint8_t(255 - x * 255 / 319)};
            // Each pixel is packed as 0xAARRGGBB with full alpha.
            row[x] = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        }
    }
    return frame;
}

// Each type is encoded, recognised from its bytes alone, and decoded at the same size. Its mean
// and worst per-channel differences must stay within the case's bounds: zero for BMP and PNG,
// looser for JPEG and GIF.
TEST(SnapshotFile, EveryTypeDecodesToTheFrameWithinItsFormatsLoss) {
    const TBitmap frame = TestFrame();
    struct Case {
        TSnapshotType Type;
        TImageFormat Format;
        double MeanError; // per channel, over the whole picture
        int MaxError;     // at any pixel away from an edge between colours (JPEG rings there)
    };
    for (const Case& c : {Case{TSnapshotType::BMP, ifBmp, 0, 0}, Case{TSnapshotType::PNG, ifPng, 0, 0},
                          Case{TSnapshotType::JPG, ifJpeg, 3, 16}, Case{TSnapshotType::GIF, ifGif, 5, 40}}) {
        const std::string data = EncodeSnapshot(frame, c.Type);
        ASSERT_EQ(DetectImageFormat(data), c.Format) << SnapshotTypeText(c.Type);
        TBitmap decoded;
        DecodeImage(data, decoded);
        ASSERT_EQ(decoded.Width(), 320);
        ASSERT_EQ(decoded.Height(), 240);
        double sum = 0;
        int worst = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint32_t a = frame.ScanLine(y)[x], b = decoded.ScanLine(y)[x];
                // Pixels within 8 rows of the seam at y = 120 count as edge pixels. So do
                // upper-half pixels whose neighbours 8 to the left and 8 to the right fall in
                // different columns by fixture::ColumnOf. Edge pixels count toward the mean but
                // not toward the worst difference.
                const bool edge = std::abs(y - 120) < 8 || (y < 120 && fixture::ColumnOf(x + 8, 320, 8) !=
                                                                           fixture::ColumnOf(x - 8, 320, 8));
                // Shifts 0, 8 and 16 select blue, green and red; alpha is not compared.
                for (int shift : {0, 8, 16}) {
                    const int d = std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
                    sum += d;
                    if (!edge) worst = std::max(worst, d);
                }
            }
        // The divisor is 320 × 240 × 3 = 230400 channel samples.
        EXPECT_LE(sum / (320.0 * 240 * 3), c.MeanError) << SnapshotTypeText(c.Type);
        EXPECT_LE(worst, c.MaxError) << SnapshotTypeText(c.Type);
    }
}

} // namespace

// A share whose file system refuses a rename that does not replace and hard
// links (as one mounted by a desktop's file manager): each snapshot still
// takes the next free name, none replaced. It failed with EPERM and kept
// nothing.
TEST(SnapshotFile, SnapshotsTakeFreshNamesOnAShareRefusingNoReplaceRenamesAndLinks) {
    // When StartMountCase returns false, the test returns at once and checks nothing.
    if (!StartMountCase()) return;
    TTempFolder temp;
    // Mounts a share under the temporary folder that refuses no-replace renames and hard links; an
    // empty Error means the mount worked.
    THungMount share(temp.Path() + "share", {}, {.RefusesNoReplaceRenameAndLinks = true});
    ASSERT_EQ(share.Error(), "");
    const std::string folder = share.MountPoint() + "/";
    EXPECT_EQ(WriteNewSnapshotFile(folder, "clip", ".png", "one"), folder + "clip_1.png");
    EXPECT_EQ(WriteNewSnapshotFile(folder, "clip", ".png", "two"), folder + "clip_2.png");
    EXPECT_EQ(ReadText(folder + "clip_1.png"), "one");
    EXPECT_EQ(ReadText(folder + "clip_2.png"), "two");
    // Exactly the two snapshots are present, with no temporary file left behind.
    EXPECT_EQ(Names(folder), "clip_1.png clip_2.png");
}
