// Outputs written to a share whose file system refuses a rename that does
// not replace and hard links, as a share mounted by a desktop's file manager
// does: every finished output keeps its name, and a user's file keeps its own.

#include "app/conversion/WindowWait.h"
#include "platform/sys/MainThread.h"
#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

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
        StopWatchingGuiFileCalls();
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
// says the folder and that name, and why in the user's words alone. It was
// removed, and the box said only 磁盘空间不足.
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
    EXPECT_EQ(box.find("No space left on device"), std::string::npos)
        << "the system's words said again: " << box;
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

// A share answering every call after 2.5 s, a NAS over a poor wireless
// link, as the output folder: every output is written whole, and the window
// is served all the while. A call queued while the start asks the folder,
// and while each output is committed, runs before that step ends: the rows
// read 等待文件 meanwhile. The start and every commit waited on the window's
// thread, a rename alone about 12 s.
TEST_F(ShareOutput, EveryOutputGoesToAShareAtTwoAndAHalfSecondsACallWhileTheWindowIsServed) {
    if (!MountShare({})) return;
    SetWindowWaitMs(TFileDoor::SliceMs);
    Controller.SetOutputFolder(Share->MountPoint());
    Add("a", 0, 0, "turned_0.mp4");
    Add("b", 0, 0, "turned_0.mp4");
    Share->SetDelay(2500);
    WatchGuiFileCalls(Share->MountPoint());

    // What the window shows each time it is served, from a thread that asks it every 50 ms.
    bool startShown = false;
    std::vector<bool> commitShown(2);
    std::atomic<bool> watching{true};
    std::thread asker([&] {
        while (watching) {
            QueueInMainThread([&] {
                const std::vector<int> ended = Converter.Terminations();
                for (int row = 0; row < 2; ++row) {
                    if (Controller.Files().Text(row, fcProgress) != HeldProgressText) continue;
                    if (ended.empty() && Controller.State() == TRunState::Converting) startShown = true;
                    if (std::find(ended.begin(), ended.end(), row) != ended.end())
                        commitShown[static_cast<std::size_t>(row)] = true;
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const bool ended = RunToEnd(2, 240000);
    watching = false;
    asker.join();
    CheckSynchronize(0);
    ASSERT_TRUE(ended) << RunStateName(Controller.State());
    EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{}) << "made by the GUI thread itself";
    StopWatchingGuiFileCalls();
    EXPECT_TRUE(startShown) << "the window was not served while the start asked the folder";
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(commitShown[static_cast<std::size_t>(row)])
            << "the window was not served while the output was committed";
        EXPECT_EQ(Controller.Files().Text(row, fcProgress), "100%")
            << Controller.Files().Text(row, fcProgress);
        const std::optional<TOutputFacts> facts = ReadFacts(Output(row));
        EXPECT_TRUE(facts && !facts->VideoCodec.empty()) << Output(row);
    }
    EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();
    for (const std::string& name : FolderNames())
        EXPECT_FALSE(IsPartialOutputName(name)) << name;
}
