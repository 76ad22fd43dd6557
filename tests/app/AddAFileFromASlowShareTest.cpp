// 添加一个文件 of a clip on a share reached by a link from home (~/nas),
// its path typed into the open dialog, the share slow on every call: what
// the add costs the share from the typed path to the row shown, counted in
// calls, each of which is seconds on such a share.

#include "app/TForm1Preview.h"
#include "media/TFFmpegLoader.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "tests/app/TForm1Fixture.h"
#include "tests/support/HungMount.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <linux/fuse.h>
#include <unistd.h>

namespace {

std::string FixtureBytes(const char* AName) {
    std::ifstream in(FixturePath(AName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TAddAFileFromASlowShare : public TForm1Fixture {
protected:
    void SetUp() override {
        if (!(Mounting = StartMountCase())) return;
        TFileDoor::Instance().ReopenMountTable();
        Share = std::make_unique<THungMount>(
            Folder.Path() + "share", std::vector<TFuseEntry>{{"videos/clip.mkv", FixtureBytes("clip.mkv")}});
        ASSERT_EQ(Share->Error(), "");
        TForm1Fixture::SetUp();
    }
    void BeforeWindow() override {
        const std::string nas = Folder.Path() + "home/nas";
        ASSERT_EQ(symlink(Share->MountPoint().c_str(), nas.c_str()), 0);
    }
    void TearDown() override {
        if (!Mounting) return;
        Share->SetDelay(0);
        TForm1Fixture::TearDown();
    }

    std::string Home() { return Folder.Path() + "home"; }

    bool Mounting = false;
    std::unique_ptr<THungMount> Share;
};

} // namespace

// From Enter on the typed path to the row: the dialog's one look (the walk
// of the path, the open that tells it may be read) and the adder's check
// and probe (the walk, the open, its reads), each name looked up once per
// walk and the file's size asked of nobody once it is open. At 2.5 s a call
// the row shows within 30 s. The preview of the new row then opens the
// file from one more walk, asking its size again only at its end.
TEST_F(TAddAFileFromASlowShare, ATypedFileIsAddedInAFewCalls) {
    if (!Mounting) return;
    ASSERT_TRUE(FFLoader.Load(PlayerLibraries)) << FFLoader.LastErrMsg();
    Share->SetDelay(300);
    std::vector<TFuseCall> toTheRow;
    TConversionController& controller = Form->Controller();
    controller.OnPreview = [&, preview = controller.OnPreview](const std::string& AFile) {
        if (!AFile.empty() && toTheRow.empty()) toTheRow = Share->TakeCalls();
        preview(AFile);
    };
    ClickOn(Form->lxSkinMenuSpeedButton1);
    WhenModalShows([&](TCustomForm* box) {
        auto* dialog = dynamic_cast<TlxOpenDlgForm*>(box);
        ASSERT_NE(dialog, nullptr);
        ClickOn(dialog->FileNameEdit);
        Session.Type("~/nas/videos/clip.mkv");
        Share->RecordCalls();
        Session.Key(VK_RETURN);
        Session.Pump();
    });
    ClickMenuRow(0); // 添加一个文件
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    EXPECT_LE(toTheRow.size(), 12u) << DescribeCalls(toTheRow);
    const auto lookups =
        std::count(toTheRow.begin(), toTheRow.end(), TFuseCall{FUSE_LOOKUP, "videos/clip.mkv"});
    EXPECT_EQ(lookups, 2) << "looked up once by the dialog and once by the adder\n"
                          << DescribeCalls(toTheRow);

    // The preview stands at the clip's first picture.
    TCustomPlayer& player = Form->Preview().VIDedazu();
    ASSERT_TRUE(Session.RunUntil(
        [&] {
            const auto& log = controller.Log().Lines();
            return player.FileName() == Home() + "/nas/videos/clip.mkv" &&
                   std::find(log.begin(), log.end(), "Pause") != log.end();
        },
        60000))
        << player.LastErrMsg();
    const std::vector<TFuseCall> preview = Share->TakeCalls();
    EXPECT_EQ(std::count(preview.begin(), preview.end(), TFuseCall{FUSE_LOOKUP, "videos/clip.mkv"}), 1)
        << DescribeCalls(preview);
    // Asked again at most once its reads met the end.
    EXPECT_LE(std::count(preview.begin(), preview.end(), TFuseCall{FUSE_GETATTR, "videos/clip.mkv"}), 1)
        << DescribeCalls(preview);
}
