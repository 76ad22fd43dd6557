// The preview of a clip on a share slow on reads, so that opening it takes
// seconds: the user picks its row and presses play a moment later, as one
// does before a black panel. Each case in a process and mount namespace of
// its own.

#include "app/TForm1Preview.h"
#include "media/TFFmpegLoader.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "tests/app/TForm1Fixture.h"
#include "tests/support/HungMount.h"

#include <linux/fuse.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string FixtureBytes(const char* AName) {
    std::ifstream in(FixturePath(AName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TPreviewOnASlowShare : public TForm1Fixture {
protected:
    void SetUp() override {
        if (!(Mounting = StartMountCase())) return;
        TFileDoor::Instance().ReopenMountTable();
        Share = std::make_unique<THungMount>(
            Folder.Path() + "share", std::vector<TFuseEntry>{{"clip.mkv", FixtureBytes("long_20s.mkv")}});
        ASSERT_EQ(Share->Error(), "");
        TForm1Fixture::SetUp();
    }
    void TearDown() override {
        if (!Mounting) return;
        Share->SetCallDelay(0, FUSE_READ);
        TForm1Fixture::TearDown();
    }
    TPoint RowPoint(int ARow) {
        const TRect r = Form->lvFiles->Items()->Item(ARow)->DisplayRect(drBounds);
        return Form->lvFiles->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }

    bool Mounting = false;
    std::unique_ptr<THungMount> Share;
};

// The press on play gives the slow open up, which the status bar says; play
// then opens the row's file again, the status bar saying it is reading until
// the file plays.
TEST_F(TPreviewOnASlowShare, PlayAfterTheSlowOpenWasGivenUpOpensTheFile) {
    if (!Mounting) return;
    ASSERT_TRUE(FFLoader.Load(PlayerLibraries)) << FFLoader.LastErrMsg();
    const std::string clip = Share->MountPoint() + "/clip.mkv";
    AddThroughTheMenu(clip);
    AddThroughTheMenu(FixturePath("clip_1s.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 2) << StatusText();
    TCustomPlayer& player = Form->Preview().VIDedazu();
    ASSERT_TRUE(Session.RunUntil([&] { return player.FileName() == FixturePath("clip_1s.mkv"); }, 60000))
        << player.LastErrMsg();
    std::vector<std::string> told;
    TPreviewPanel& panel = Form->Preview().Panel();
    panel.OnStatus = [&told, said = panel.OnStatus](const std::string& AText) {
        told.push_back(AText);
        said(AText);
    };

    Share->SetCallDelay(600, FUSE_READ, "clip.mkv");
    Session.Click(RowPoint(0));
    Session.Click(
        Centre(dynamic_cast<TControl*>(Form->FindComponent("lxSkinLinkImage1")))); // play, a moment later
    Session.Pump();
    ASSERT_TRUE(Session.RunUntil([&] { return player.FileName() == clip && !player.Paused(); }, 60000))
        << player.LastErrMsg();
    const std::string reading = "预览 clip.mkv：正在读取…，它所在的磁盘或网络位置响应较慢";
    EXPECT_EQ(told, (std::vector<std::string>{reading, "预览已中止：clip.mkv 读取较慢，点击“播放”可重新打开",
                                              reading}));
    EXPECT_NE(StatusText(), reading) << "the text stayed once the file played";
}

} // namespace
