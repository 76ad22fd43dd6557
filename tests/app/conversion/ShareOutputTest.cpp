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
    bool MountShare() {
        if (!StartMountCase()) return false;
        Share = std::make_unique<THungMount>(Folder.Path() + "share", std::vector<TFuseEntry>{},
                                             TFuseOptions{.RefusesNoReplaceRenameAndLinks = true});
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
