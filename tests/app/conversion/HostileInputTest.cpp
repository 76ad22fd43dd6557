// Inputs that no camera or encoder writes, made in code, and disks that fail
// under a run: each row fails on its own with its cause in the user's words,
// the library's text in the log.

#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WavFile.h"

#include <cstdlib>
#include <functional>

namespace {

// A PNG file of the size its header declares, holding one short row of
// pixel data (stored, not compressed): a decoder must refuse or give up.
std::string PngDeclaring(uint32_t AWidth, uint32_t AHeight) {
    auto be = [](uint32_t AValue) {
        return std::string{char(AValue >> 24), char(AValue >> 16 & 0xFF), char(AValue >> 8 & 0xFF),
                           char(AValue & 0xFF)};
    };
    auto crc = [](const std::string& ABytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : ABytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto chunk = [&](const std::string& AType, const std::string& AData) {
        return be(uint32_t(AData.size())) + AType + AData + be(crc(AType + AData));
    };
    const std::string header = be(AWidth) + be(AHeight) + std::string("\x08\x02\x00\x00\x00", 5);
    // A zlib stream of one stored block: a filter byte and three black pixels.
    const std::string raw(10, '\0');
    const std::string zlib = std::string("\x78\x01\x01\x0A\x00\xF5\xFF", 7) + raw + be(0x000A0001);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", "");
}

// The test clip (MP4) with every chunk offset pointing past its end.
std::string Mp4WithChunksPastItsEnd() {
    std::ifstream in(FixturePath("clip.mp4"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto be = [&](size_t AAt) {
        return uint32_t(uint8_t(bytes[AAt])) << 24 | uint32_t(uint8_t(bytes[AAt + 1])) << 16 |
               uint32_t(uint8_t(bytes[AAt + 2])) << 8 | uint32_t(uint8_t(bytes[AAt + 3]));
    };
    int tables = 0;
    for (size_t at = bytes.find("stco"); at != std::string::npos; at = bytes.find("stco", at + 4)) {
        const uint32_t count = be(at + 8);
        for (uint32_t i = 0; i < count && at + 16 + 4 * i <= bytes.size(); ++i)
            bytes.replace(at + 12 + 4 * i, 4, "\x7F\xFF\xFF\xF0", 4);
        ++tables;
    }
    EXPECT_GT(tables, 0) << "the clip has no 32-bit chunk offsets";
    return bytes;
}

class HostileInput : public RealConversion {
protected:
    // Adds a file of these bytes through a profile of the menu.
    void AddBytes(const std::string& AName, int AMenuEntry, int ARow, const std::string& ABytes) {
        Controller.lvFilesSelectItem(-1);
        Controller.lxSkinImagesMenu1Change(AMenuEntry);
        Controller.lxSkinOfficeComboBox1Change(ARow);
        Dialogs.File = Folder.Write(AName, ABytes);
        const int before = Controller.Files().Count();
        Controller.btnAddClick();
        ASSERT_EQ(Controller.Files().Count(), before + 1) << AName << ": " << Controller.StatusText();
    }
};

} // namespace

TEST_F(HostileInput, ASoundOfATinySampleRateSaysItCannotBeConverted) {
    AddBytes("tiny.wav", 22, 0, WavBytes({.Rate = 1, .Channels = 1, .Frames = 4096})); // MP3
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));
    EXPECT_EQ(Dialogs.Failures[0], "无法转换 tiny.wav：文件声音的采样率或声道数无法转换");
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HostileInput, ASoundDeclaringTooManyChannelsIsDamaged) {
    AddBytes("wide.wav", 22, 0,
             WavBytes({.Rate = 8000, .Channels = 1, .Frames = 800, .DeclaredChannels = 65535}));
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));
    EXPECT_EQ(Dialogs.Failures[0], "无法转换 wide.wav：文件已损坏或格式不受支持");
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HostileInput, APictureDeclaringAHugeSizeIsDamaged) {
    AddBytes("huge.png", 0, 0, PngDeclaring(65535, 65535)); // iPod, 320 x 240
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));
    EXPECT_EQ(Dialogs.Failures[0], "无法转换 huge.png：文件已损坏或格式不受支持");
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HostileInput, AnMp4WhoseChunksLiePastItsEndIsDamaged) {
    AddBytes("far.mp4", 0, 0, Mp4WithChunksPastItsEnd()); // iPod, 320 x 240
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));
    EXPECT_EQ(Dialogs.Failures[0], "无法转换 far.mp4：文件已损坏或格式不受支持");
    EXPECT_TRUE(FolderNames().empty());
}

// A disk that fails under the input halfway: its reads give EIO from a byte
// on (a library preloaded into a process of the case's own). The row fails
// with the read's cause, where it ended 不完整 with no word of it.
TEST_F(HostileInput, AnInputWhoseReadsFailHalfwaySaysSo) {
    setenv("LD_PRELOAD", DUVA_READ_FAULT_LIBRARY, 1);
    EXPECT_EQ(RunInChild([&]() -> std::string {
                  // 20 s of sound, of which the first 800000 bytes can be read.
                  AddBytes("long-eio-after-800000.wav", 22, 0,
                           WavBytes({.Rate = 44100, .Channels = 1, .Frames = 44100 * 20}));
                  if (!RunToEnd(1)) return "the run never ended";
                  if (!WaitFor([&] { return !Dialogs.Failures.empty(); }))
                      return "no failure; the row shows " + Controller.Files().Text(0, fcProgress);
                  if (!FolderNames().empty()) return "an output stayed";
                  const std::string wanted = "无法转换 long-eio-after-800000.wav：读写文件时出错";
                  return Dialogs.Failures[0] == wanted ? "" : Dialogs.Failures[0];
              }),
              "");
}

// The boxes of a failed write say the cause in the user's words alone; the
// system's English goes to the log. A full disk under the header, a disk
// that fails under a packet (writes give EIO from a byte on, by the library
// preloaded into a process of the case's own) and an output folder that is
// a loop of links.
TEST_F(HostileInput, AFailedWriteIsSaidInTheUsersWordsAndLoggedInTheSystems) {
    setenv("LD_PRELOAD", DUVA_READ_FAULT_LIBRARY, 1);
    const std::string loop = Folder.Path() + "loop";
    const struct {
        const char* Cause;
        std::function<void()> Prepare;
        std::string Output; // the box's output and its folder
        const char* Shown;
        const char* Logged;
    } cases[] = {
        {"a full disk",
         [&] {
             Add("full", 0, 0, "clip_1s.mkv"); // iPod: mp4 writes its first bytes with the header
             Converter.BeforeOutputSet = [](const std::string& AFileName) {
                 std::filesystem::remove(AFileName);
                 std::filesystem::create_symlink("/dev/full", AFileName);
             };
         },
         "full.mp4（输出目录 " + Controller.OutputFolder() + "）", "磁盘空间不足", "No space left on device"},
        {"a disk failing under a packet",
         [&] {
             AddBytes("long-wio-after-100000.wav", 22, 0,
                      WavBytes({.Rate = 44100, .Channels = 1, .Frames = 44100 * 20})); // MP3
         },
         "long-wio-after-100000.mp3（输出目录 " + Controller.OutputFolder() + "）", "读写文件时出错",
         "I/O error"},
        {"a loop of links",
         [&] {
             Add("a", 22, 0); // MP3
             std::filesystem::create_symlink(loop, loop);
             Controller.SetOutputFolder(loop);
         },
         "a.mp3（输出目录 " + loop + "）", "无法创建输出目录：路径中的符号链接形成了循环",
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunInChild([&]() -> std::string {
                      c.Prepare();
                      if (!RunToEnd(1)) return "the run never ended";
                      if (!WaitFor([&] { return !Dialogs.Failures.empty(); }))
                          return "no box; the row shows " + Controller.Files().Text(0, fcProgress);
                      const std::string wanted = "无法保存 " + c.Output + "：" + c.Shown;
                      if (Dialogs.Failures[0] != wanted) return Dialogs.Failures[0];
                      for (const std::string& line : Controller.Log().Lines())
                          if (line.find(c.Logged) != std::string::npos) return "";
                      return std::string("the log has no \"") + c.Logged + "\"";
                  }),
                  "")
            << c.Cause;
    }
}
