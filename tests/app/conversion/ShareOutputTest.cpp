// Outputs written to a share whose file system refuses a rename that does
// not replace and hard links, as a share mounted by a desktop's file manager
// does: every finished output keeps its name, and a user's file keeps its own.

#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/HungMount.h"

#include <fstream>
#include <sstream>

namespace {

class ShareOutput : public RealConversion {
protected:
    bool MountShare(TFuseOptions AOptions = {.RefusesNoReplaceRenameAndLinks = true}) {
        if (!StartMountCase()) return false;
        Share = std::make_unique<THungMount>(Folder.Path() + "share", std::vector<TFuseEntry>{}, AOptions);
        EXPECT_EQ(Share->Error(), "");
        return Share->Error().empty();
    }
    void TearDown() override {
        RealConversion::TearDown();
        Share.reset();
    }
    static std::string Read(const std::string& APath) {
        std::ifstream in(APath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::unique_ptr<THungMount> Share;
};

} // namespace

// Each row converts fully and is then committed; every output was deleted
// with "没有访问权限（Operation not permitted）".
TEST_F(ShareOutput, ClipsConvertIntoAShareThatRefusesNoReplaceRenamesAndLinks) {
    if (!MountShare()) return;
    Controller.SetOutputFolder(Share->MountPoint());
    Add("a", 0, 0);
    Add("b", 0, 0);
    // A user's file under the second row's name stays as it is.
    std::ofstream(Output(1)) << "the user's own";
    const std::string users = Output(1);
    ASSERT_TRUE(RunToEnd(2));
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Controller.Files().Text(row, fcProgress), "100%")
            << Controller.Files().Text(row, fcProgress);
        EXPECT_GT(Read(Output(row)).size(), 1000u);
    }
    EXPECT_NE(Output(1), users);
    EXPECT_EQ(Read(users), "the user's own");
    for (const std::string& name : FolderNames())
        EXPECT_FALSE(IsPartialOutputName(name)) << name;
}

// A share that refuses no-replace renames, hard links and renames onto an
// existing name, with no room for a copy: no way can give the finished
// output its name. It stays in its folder under a visible name, and the box
// says the folder and that name. It was removed, and the box said only
// 磁盘空间不足.
TEST_F(ShareOutput, AnOutputNoWayCanCommitIsKeptUnderAVisibleNameAndSaidWithItsFolder) {
    if (!MountShare({.RefusesNoReplaceRenameAndLinks = true, .RefusesReplacingRename = true})) return;
    Controller.SetOutputFolder(Share->MountPoint());
    Add("a", 0, 0);
    uintmax_t bytes = 0;
    Converter.BeforeTermination = [&](const TTerminateInfo& AInfo) {
        if (AInfo.TaskIndex < 0) return;
        for (const auto& entry : std::filesystem::directory_iterator(Share->MountPoint()))
            bytes += entry.file_size();
        Share->SetSpace(bytes + 1000);
    };
    ASSERT_TRUE(RunToEnd(1));
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), FailedProgressText);
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); })) << testing::PrintToString(FolderNames());
    const std::string& box = Dialogs.Failures[0];
    EXPECT_NE(box.find("磁盘空间不足"), std::string::npos) << box;
    EXPECT_NE(box.find("转换好的文件留在 " + Share->MountPoint() + "，名为 a (未保存).mp4"),
              std::string::npos)
        << box;
    const std::string kept = Share->MountPoint() + "/a (未保存).mp4";
    EXPECT_EQ(Read(kept).size(), bytes);
    const std::optional<TOutputFacts> facts = ReadFacts(kept);
    EXPECT_TRUE(facts && !facts->VideoCodec.empty());
    for (const std::string& name : FolderNames())
        EXPECT_FALSE(IsPartialOutputName(name)) << name;
}
