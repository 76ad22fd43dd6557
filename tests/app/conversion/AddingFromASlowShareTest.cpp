// Adding a folder on a share that answers every call, only late: its files
// are checked and probed off the window's thread, which is served all the
// while and makes each row as its probe answers; slow is not dead, so every
// file is added.

#include "platform/sys/MainThread.h"
#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

class AddingFromASlowShare : public RealConversion {
protected:
    // A share holding AFiles copies of a clip in "videos", in a case started
    // by StartMountCase.
    bool MountShare(int AFiles) {
        std::ifstream clip(FixturePath("clip.mkv"), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(clip), {});
        std::vector<TFuseEntry> entries;
        for (int i = 0; i < AFiles; ++i)
            entries.push_back({"videos/clip" + std::to_string(i) + ".mkv", bytes});
        Share = std::make_unique<THungMount>(Folder.Path() + "nas", entries);
        EXPECT_EQ(Share->Error(), "");
        return Share->Error().empty();
    }
    void TearDown() override {
        Share.reset();
        RealConversion::TearDown();
    }
    std::vector<std::string> Inputs() const {
        std::vector<std::string> inputs;
        for (int i = 0; i < Controller.Files().Count(); ++i)
            inputs.push_back(Controller.Files().Text(i, fcInputFile));
        return inputs;
    }
    std::unique_ptr<THungMount> Share;
};

} // namespace

// A share at 60 ms a call: the window's queue is served while the folder is
// added (a call posted meanwhile runs before the add ends, with part of the
// rows made), and the window thread reaches the share only through the door.
// The rows are those of an add from a share that answers at once.
TEST_F(AddingFromASlowShare, TheWindowIsServedWhileTheRowsComeInOrder) {
    if (!StartMountCase() || !MountShare(4)) return;
    Add("first", 0, 0); // the media libraries loaded
    Dialogs.Directory = Share->MountPoint() + "/videos";
    Controller.Button12Click();
    ASSERT_EQ(Controller.Files().Count(), 5) << Controller.StatusText();
    std::vector<std::string> atOnce = Inputs();
    atOnce.erase(atOnce.begin());
    Controller.btnClearClick();
    Add("second", 0, 0);

    Share->SetDelay(60);
    WatchGuiFileCalls(Share->MountPoint());
    std::atomic<int> rowsWhenServed{-1};
    std::atomic<bool> adding{true};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QueueInMainThread([&] { rowsWhenServed = adding ? Controller.Files().Count() : -2; });
    });
    Controller.Button12Click();
    adding = false;
    poster.join();
    CheckSynchronize(0);
    EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{}) << "made by the GUI thread itself";
    StopWatchingGuiFileCalls();
    EXPECT_GE(rowsWhenServed, 1) << "the window was not served while the files were added";
    EXPECT_LT(rowsWhenServed, 5);
    std::vector<std::string> late = Inputs();
    late.erase(late.begin());
    EXPECT_EQ(late, atOnce);
    EXPECT_EQ(Controller.StatusText(), "");
}

// A share at 2.5 s a call, a NAS over a poor wireless link: every file of
// the folder is added, slowly.
TEST_F(AddingFromASlowShare, EveryFileOfAFolderOnAShareAtTwoAndAHalfSecondsACallIsAdded) {
    if (!StartMountCase() || !MountShare(3)) return;
    Add("first", 0, 0); // the media libraries loaded
    Share->SetDelay(2500);
    Dialogs.Directory = Share->MountPoint() + "/videos";
    Controller.Button12Click();
    EXPECT_EQ(Controller.Files().Count(), 4) << Controller.StatusText();
    EXPECT_EQ(Controller.StatusText(), "");
}
