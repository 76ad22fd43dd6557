// Inputs that no camera or encoder writes, made in code: each fails on its
// own with its cause in Chinese and the library's text in brackets.

#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/WavFile.h"

namespace {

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
    EXPECT_EQ(Dialogs.Failures[0],
              "无法转换 tiny.wav：文件声音的采样率或声道数无法转换（Can not resample 1 channels @ 1 Hz "
              "to 2 channels @ 48000 Hz）");
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HostileInput, ASoundDeclaringTooManyChannelsIsDamaged) {
    AddBytes("wide.wav", 22, 0,
             WavBytes({.Rate = 8000, .Channels = 1, .Frames = 800, .DeclaredChannels = 65535}));
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));
    EXPECT_EQ(Dialogs.Failures[0],
              "无法转换 wide.wav：文件已损坏或格式不受支持（Error while opening decoder for input "
              "stream #0.0 (Audio): Invalid data found when processing input）");
    EXPECT_TRUE(FolderNames().empty());
}
