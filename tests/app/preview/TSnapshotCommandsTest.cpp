// The snapshot and the snapshot menu over the settings file, a recording
// player and a recorded shell opener.

#include "app/preview/TSnapshotCommands.h"
#include "app/conversion/IConversionDialogs.h"
#include "app/preview/TPreviewPanel.h"
#include "app/settings/SettingsLocation.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "tests/app/preview/FakePreviewPlayer.h"
#include "tests/app/settings/SettingsFolders.h"
#include "tests/support/HungMount.h"
#include "tests/support/THeldFolder.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

struct RecordedDesktop : IDesktopServices {
    std::vector<std::string> Opened;
    bool OpenFolder(const std::string& AFolder) override {
        Opened.push_back(AFolder);
        return true;
    }
    bool OpenDocument(const std::string&) override { return false; }
    bool PowerOff() override { return false; }
};

class TSnapshotCommandsTest : public SettingsFolders {
protected:
    void SetUp() override {
        SettingsFolders::SetUp();
        Settings.emplace(IniName());
        Commands.emplace(Panel, *Settings, Desktop);
        Commands->OnStatus = [this](const std::string& AText) { Status = AText; };
        Commands->OnWritten = [this](const std::string& AName) { Written = AName; };
        Panel.T_Movie_PLayer_FileName = "/videos/clip.avi";
        Player.Frame.SetPixelFormat(pf24bit);
        Player.Frame.SetSize(64, 48);
        std::fill_n(Player.Frame.Bits(), 64 * 48, 0xFFF08030u);
        Shots = Root + "/shots";
    }
    void Store(const std::string& AText) { WriteText(IniName(), AText); }
    // A click and the end of its write, which a loaded machine may not give
    // within the window's slice: the written name, or empty.
    std::string Ended(const std::function<std::string()>& AClick) {
        Written.clear();
        const std::string name = AClick();
        EXPECT_TRUE(WaitServingFor([&] { return Commands->Writing() == 0; }, 60000));
        return name.empty() ? Written : name;
    }
    std::string Snapshot() {
        return Ended([&] { return Commands->lxSkinButton22Click(); });
    }
    std::string Capture() {
        return Ended([&] { return Commands->btnCaptureClick(); });
    }
    std::string Ini() const { return ReadText(IniName()); }

    FakePreviewPlayer Player;
    TPreviewPanel Panel{Player};
    RecordedDesktop Desktop;
    std::optional<TSettings> Settings;
    std::optional<TSnapshotCommands> Commands;
    std::string Status;
    std::string Written;
    std::string Shots;
};

TEST_F(TSnapshotCommandsTest, WithoutASettingsFileASnapshotWritesTheDefaultsAndABitmap) {
    const std::string name = Snapshot();
    const std::string folder = Home + "/Vantrel视频软件/快照";
    EXPECT_EQ(DefaultSnapshotFolder(), folder);
    EXPECT_EQ(name, folder + "/clip_1.bmp");
    TBitmap picture;
    DecodeImage(ReadText(name), picture);
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
    EXPECT_EQ(picture.ScanLine(10)[10] & 0xFFFFFF, 0xF08030u);
    EXPECT_NE(Ini().find("Dir=" + folder), std::string::npos);
    EXPECT_NE(Ini().find("Picture=BMP"), std::string::npos);
    EXPECT_EQ(Status, "");
}

TEST_F(TSnapshotCommandsTest, NothingOpenWritesNoPictureButStillReadsTheSettings) {
    Player.Frame.SetSize(0, 0);
    Store("[SnapShot]\nDir=" + Shots + "\nPicture=png\n");
    EXPECT_EQ(Snapshot(), "");
    EXPECT_TRUE(std::filesystem::is_directory(Shots));
    EXPECT_EQ(FileCount(Shots), 0);
    // A lower-case type is no type: it goes back to BMP.
    EXPECT_NE(Ini().find("Picture=BMP"), std::string::npos);
    EXPECT_EQ(Commands->CheckedType(), TSnapshotType::BMP);
}

TEST_F(TSnapshotCommandsTest, TheTypeEntriesStoreTheirTextAndTheNextSnapshotUsesIt) {
    Store("[SnapShot]\nDir=" + Shots + "\n");
    struct Case {
        void (TSnapshotCommands::*Click)();
        TSnapshotType Type;
        const char* Text;
        const char* File;
        TImageFormat Format;
    };
    for (const Case& c :
         {Case{&TSnapshotCommands::JPG1Click, TSnapshotType::JPG, "JPG", "clip_1.jpg", ifJpeg},
          Case{&TSnapshotCommands::GIF1Click, TSnapshotType::GIF, "GIF", "clip_1.gif", ifGif},
          Case{&TSnapshotCommands::PNG1Click, TSnapshotType::PNG, "PNG", "clip_1.png", ifPng},
          Case{&TSnapshotCommands::BMP1Click, TSnapshotType::BMP, "BMP", "clip_1.bmp", ifBmp}}) {
        ((*Commands).*c.Click)();
        EXPECT_EQ(Commands->CheckedType(), c.Type);
        EXPECT_NE(Ini().find(std::string("Picture=") + c.Text), std::string::npos) << c.Text;
        EXPECT_EQ(Snapshot(), Shots + "/" + c.File);
        EXPECT_EQ(DetectImageFormat(ReadText(Shots + "/" + c.File)), c.Format);
    }
}

TEST_F(TSnapshotCommandsTest, TheSettingsClickMarksTheStoredType) {
    Store("[SnapShot]\nDir=" + Shots + "\nPicture=GIF\n");
    Commands->lxSkinButton23Click();
    EXPECT_EQ(Commands->CheckedType(), TSnapshotType::GIF);
    // Only the four exact texts count: any other becomes "BMP".
    for (const char* stored : {"Jpeg", "png", "bmp", ""}) {
        Store("[SnapShot]\nDir=" + Shots + "\nPicture=GIF\n");
        Commands->lxSkinButton23Click();
        Store("[SnapShot]\nDir=" + Shots + "\nPicture=" + stored + "\n");
        Commands->lxSkinButton23Click();
        EXPECT_EQ(Commands->CheckedType(), TSnapshotType::BMP) << stored;
        EXPECT_NE(Ini().find("Picture=BMP"), std::string::npos) << stored;
    }
}

TEST_F(TSnapshotCommandsTest, OpenFolderCreatesTheStoredFolderAndHandsItToTheOpener) {
    Store("[SnapShot]\nDir=" + Shots + "/new/deeper\n");
    Commands->MenuItem1Click();
    EXPECT_TRUE(WaitServingFor([&] { return !Desktop.Opened.empty(); }, 60000));
    EXPECT_EQ(Desktop.Opened, (std::vector<std::string>{Shots + "/new/deeper"}));
    EXPECT_TRUE(std::filesystem::is_directory(Shots + "/new/deeper"));
}

// A snapshot folder on a share not answering yet: the click gives the window
// back at once and says it is reading, a second click looks no more, and
// the folder is made and opened once the share answers.
TEST_F(TSnapshotCommandsTest, OpenFolderOnAShareNotAnsweringYetOpensItOnceItAnswers) {
    std::filesystem::create_directories(Shots);
    Store("[SnapShot]\nDir=" + Shots + "/new\n");
    Settings->ReadSnapshotType(); // the program's start reads the file
    {
        THeldFolder held(Shots);
        Commands->MenuItem1Click();
        EXPECT_TRUE(held.Answering()) << "the click waited for the door's judgement";
        EXPECT_EQ(Status, "快照目录 " + Shots + "/new：正在读取…");
        EXPECT_TRUE(WaitServingFor([&] { return held.Held() == 1; }, 30000));
        Commands->MenuItem1Click();
        EXPECT_TRUE(Desktop.Opened.empty());
        held.Answer();
        EXPECT_TRUE(WaitServingFor([&] { return !Desktop.Opened.empty(); }, 30000));
        EXPECT_EQ(held.Held(), 1) << "a second look";
    }
    EXPECT_EQ(Desktop.Opened, (std::vector<std::string>{Shots + "/new"}));
    EXPECT_TRUE(std::filesystem::is_directory(Shots + "/new"));
    EXPECT_EQ(Status, "");
}

// A snapshot folder on a share that does not answer: the status line says so
// in the boxes' words, slow or not answering, and nothing is opened.
TEST_F(TSnapshotCommandsTest, OpenFolderOnAShareThatDoesNotAnswerSaysSoInTheUsersWords) {
    std::filesystem::create_directories(Shots);
    Store("[SnapShot]\nDir=" + Shots + "/new\n");
    Settings->ReadSnapshotType(); // the program's start reads the file
    THeldFolder held(Shots);
    held.Silence();
    Commands->MenuItem1Click();
    EXPECT_TRUE(WaitServingFor([&] { return Status.find("无响应") != std::string::npos; }, 30000));
    EXPECT_EQ(Status, "快照目录 " + Shots + "/new（无响应）：存放它的磁盘或网络位置响应太慢或没有应答");
    EXPECT_TRUE(Desktop.Opened.empty());
}

TEST_F(TSnapshotCommandsTest, SetFolderStoresAnExistingChoiceAndCancelChangesNothing) {
    const std::string stored = "[SnapShot]\nDir=" + Shots + "\nPicture=PNG\n";
    Store(stored);
    std::optional<std::string> choice;
    Commands->SelectFolder = [&] { return choice; };
    Commands->MenuItem2Click(); // cancelled
    EXPECT_EQ(Ini(), stored);
    EXPECT_FALSE(std::filesystem::exists(Shots));
    choice = Root + "/not-there";
    Commands->MenuItem2Click();
    EXPECT_EQ(Ini(), stored);
    EXPECT_FALSE(std::filesystem::exists(*choice));
    choice = Program;
    Commands->MenuItem2Click();
    EXPECT_NE(Ini().find("Dir=" + Program), std::string::npos);
    EXPECT_EQ(Snapshot(), Program + "/clip_1.png");
}

TEST_F(TSnapshotCommandsTest, AWriteFailureSaysSoInTheStatusPanelAndLeavesNoFile) {
    // The folder cannot be made: a file stands where its parent should be.
    WriteText(Root + "/blocker", "x");
    Store("[SnapShot]\nDir=" + Root + "/blocker/shots\nPicture=PNG\n");
    EXPECT_EQ(Snapshot(), "");
    // The place and the cause in the user's words.
    EXPECT_EQ(Status, "快照保存失败（快照目录 " + Root + "/blocker/shots）：路径中有一项不是文件夹");
    EXPECT_EQ(FileCount(Root), 3); // home, program (with option.ini), blocker: nothing else
    EXPECT_EQ(FileCount(Program), 1);
}

TEST_F(TSnapshotCommandsTest, CaptureSavesABitmapForBmpNamesAndAJpegForEveryOtherName) {
    std::filesystem::create_directories(Shots);
    struct Case {
        const char* Name;
        TImageFormat Format;
    };
    for (const Case& c : {Case{"a.bmp", ifBmp}, Case{"b.BmP", ifBmp}, Case{"c.jpg", ifJpeg},
                          Case{"d.png", ifJpeg}, Case{"e", ifJpeg}, Case{"bmp", ifJpeg}}) {
        const std::string name = Shots + "/" + c.Name;
        Commands->SaveCaptureAs = [&] { return std::optional<std::string>(name); };
        EXPECT_EQ(Capture(), name);
        const std::string data = ReadText(name);
        EXPECT_EQ(DetectImageFormat(data), c.Format) << c.Name;
        TBitmap picture;
        DecodeImage(data, picture);
        EXPECT_EQ(picture.Width(), 64) << c.Name;
        EXPECT_EQ(picture.Height(), 48) << c.Name;
    }
    // The dialog asked before an existing name was chosen: it is replaced.
    WriteText(Shots + "/a.bmp", "old");
    Commands->SaveCaptureAs = [&] { return std::optional<std::string>(Shots + "/a.bmp"); };
    EXPECT_EQ(Capture(), Shots + "/a.bmp");
    EXPECT_EQ(DetectImageFormat(ReadText(Shots + "/a.bmp")), ifBmp);
    EXPECT_EQ(Status, "");
}

TEST_F(TSnapshotCommandsTest,
       CaptureAsksNothingWithoutAFrameWritesNothingOnCancelAndKeepsTheOldFileOnFailure) {
    int asked = 0;
    std::optional<std::string> choice;
    Commands->SaveCaptureAs = [&] {
        ++asked;
        return choice;
    };
    Player.Frame.SetSize(0, 0);
    EXPECT_EQ(Capture(), "");
    EXPECT_EQ(asked, 0);
    Player.Frame.SetSize(64, 48);
    EXPECT_EQ(Capture(), ""); // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FileCount(Root), 2); // home and program

    // A folder where the file should be: the write fails, the status says so.
    std::filesystem::create_directories(Shots + "/taken.jpg");
    choice = Shots + "/taken.jpg";
    EXPECT_EQ(Capture(), "");
    EXPECT_EQ(Status, "快照保存失败（文件 " + Shots + "/taken.jpg）：已有同名的文件夹");
    EXPECT_TRUE(std::filesystem::is_directory(Shots + "/taken.jpg"));
    EXPECT_EQ(FileCount(Shots), 1);
}

// The snapshot folder on a mount that stopped answering: the snapshot and
// the capture give the window back within its slice, before the mount could
// be judged, and once it is they say that the place does not answer and the
// picture was not saved.
TEST_F(TSnapshotCommandsTest, APictureForAFolderThatDoesNotAnswerIsSaidNotSavedOnceItIsJudged) {
    if (!StartMountCase()) return;
    THungMount share(Root + "/share", {{"shots", "", true}});
    ASSERT_EQ(share.Error(), "");
    const std::string shots = share.MountPoint() + "/shots";
    Store("[SnapShot]\nDir=" + shots + "\nPicture=PNG\n");
    EXPECT_EQ(Snapshot(), shots + "/clip_1.png");
    Commands->SaveCaptureAs = [&] { return std::optional<std::string>(shots + "/capture.jpg"); };
    share.Hang();
    THungMountWatchdog watchdog(share);
    WatchGuiFileCalls(Root);

    EXPECT_EQ(Commands->lxSkinButton22Click(), "");
    EXPECT_TRUE(TFileDoor::Instance().Answering(share.MountPoint())) << "the window waited for the bound";
    EXPECT_EQ(Status, "");
    EXPECT_TRUE(WaitServingFor([&] { return !Status.empty(); }, 60000));
    EXPECT_EQ(Status, "快照保存失败：快照目录 " + shots + "（无响应），快照没有保存");
    // The mount is known silent now: the capture is refused at once.
    EXPECT_EQ(Capture(), "");
    EXPECT_EQ(Status, "快照保存失败：文件 " + shots + "/capture.jpg（无响应），快照没有保存");
    EXPECT_EQ(Commands->Writing(), 0);
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
    EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{}) << "made by the GUI thread itself";
    StopWatchingGuiFileCalls();
}

// A share answering each request after a couple of seconds takes the
// picture: the click returns at once and the written name comes later.
TEST_F(TSnapshotCommandsTest, ASnapshotOnASlowShareIsWrittenAfterTheClickReturns) {
    if (!StartMountCase()) return;
    THungMount share(Root + "/share", {{"shots", "", true}});
    ASSERT_EQ(share.Error(), "");
    const std::string shots = share.MountPoint() + "/shots";
    Store("[SnapShot]\nDir=" + shots + "\nPicture=PNG\n");
    share.SetDelay(300);
    EXPECT_EQ(Commands->lxSkinButton22Click(), "");
    EXPECT_EQ(Commands->Writing(), 1);
    EXPECT_TRUE(WaitServingFor([&] { return Commands->Writing() == 0; }, 60000));
    EXPECT_EQ(Written, shots + "/clip_1.png");
    EXPECT_EQ(Status, "");
    share.SetDelay(0);
    EXPECT_TRUE(std::filesystem::exists(shots + "/clip_1.png"));
}

} // namespace
