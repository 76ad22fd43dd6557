// A row whose input is on a mount that stops answering while it converts:
// its thread waits in the kernel, past every signal, for as long as the
// mount does.

#include <fstream>
#include <sstream>

#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/HungMount.h"

namespace {

std::string FileBytes(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class HeldInput : public RealConversion {
protected:
    // A mount of the test's own serving one long clip; false when the case
    // runs elsewhere (its fresh process) or cannot have one.
    bool MountClip() {
        if (!StartMountCase()) return false;
        Mount = std::make_unique<THungMount>(
            Folder.Path() + "mnt",
            std::vector<TFuseEntry>{{"held.mkv", FileBytes(FixturePath("long_20s.mkv"))}});
        EXPECT_EQ(Mount->Error(), "");
        return Mount->Error().empty();
    }
    // Adds the clip on the mount as row 0, two local clips after it, and
    // converts one at a time until row 0's next read waits on the mount.
    void HoldTheFirstRow() {
        Dialogs.File = Mount->MountPoint() + "/held.mkv";
        Controller.btnAddClick();
        ASSERT_EQ(Controller.Files().Count(), 1) << Controller.StatusText();
        Add("a", 0, 0);
        Add("b", 0, 0);
        Controller.SetThreadCount(1);
        ASSERT_TRUE(Controller.btnStartClick());
        ASSERT_TRUE(WaitFor([&] { return Converted(0); })) << Controller.Files().Text(0, fcProgress);
        Mount->Hang();
        // Served meanwhile: the worker may be reporting its progress to this
        // thread before its next read.
        ASSERT_TRUE(WaitFor([&] { return Mount->HeldRequests() >= 1; }))
            << Controller.Files().Text(0, fcProgress);
    }
    void TearDown() override {
        // Its end fails what it holds: the held thread ends before the run's.
        Mount.reset();
        RealConversion::TearDown();
    }
    std::vector<std::string> PartialsInFolder() {
        std::vector<std::string> partials;
        for (const std::string& name : FolderNames())
            if (IsPartialOutputName(name)) partials.push_back(name);
        return partials;
    }

    std::unique_ptr<THungMount> Mount;
};

} // namespace

// 停止 gives the commands back at once with row 0 marked as waiting for its
// file, though its thread cannot end; 开始转换 then converts the other rows
// (row 0, whose file still does not answer, is not started again and still
// says it waits); once the mount answers, the held thread ends and removes
// its partial output, row 0 reads stopped and 开始转换 converts it. Row 0
// reads 等待文件 as soon as 停止 returns. The stop waited for that thread:
// the row kept its percentage and every command stayed off for as long as
// the mount hung; and the run that skipped row 0 left 开始转换 off for good,
// the row stopped with nothing to say why.
TEST_F(HeldInput, AStopGivesTheCommandsBackWhileARowWaitsOnTheMount) {
    if (!MountClip()) return;
    HoldTheFirstRow();
    if (HasFatalFailure()) return;

    Controller.btnStopClick();
    // At once, not when the let-go conversion's report has come through the
    // converter's notices: before, the row said nothing until then.
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), HeldProgressText);
    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }))
        << "the stop waits for the held row: " << RunStateName(Controller.State());
    EXPECT_TRUE(Controller.Commands().StartButton);
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), HeldProgressText);
    EXPECT_GE(Mount->HeldRequests(), 1);

    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }))
        << RunStateName(Controller.State()) << " " << Controller.Files().Text(0, fcProgress) << " "
        << Controller.Files().Text(1, fcProgress) << " " << Controller.Files().Text(2, fcProgress) << " "
        << Controller.StatusText();
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), HeldProgressText);
    for (int row : {1, 2}) {
        EXPECT_EQ(Controller.Files().Text(row, fcProgress), "100%");
        EXPECT_TRUE(std::filesystem::exists(Output(row))) << Output(row);
    }
    EXPECT_GE(Mount->HeldRequests(), 1);
    EXPECT_EQ(Zorvex.LeftRunning(), 1);
    EXPECT_FALSE(Controller.Commands().StartButton) << "row 0 would wait for its file again";

    Mount->Answer();
    ASSERT_TRUE(WaitFor([&] { return Zorvex.LeftRunning() == 0; }));
    ASSERT_TRUE(WaitFor([&] { return Controller.Commands().StartButton; }))
        << "开始转换 stays off once the held conversion ended";
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), StoppedProgressText);
    EXPECT_EQ(PartialsInFolder(), std::vector<std::string>{});

    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }))
        << RunStateName(Controller.State()) << " " << Controller.Files().Text(0, fcProgress);
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), "100%") << Controller.StatusText();
    EXPECT_TRUE(std::filesystem::exists(Output(0))) << Output(0);
    EXPECT_EQ(PartialsInFolder(), std::vector<std::string>{});
}

// Closing with row 0 held returns at once (the window goes back to its loop
// and the program ends) and leaves no partial output, the held row's
// included. It waited for the held thread.
TEST_F(HeldInput, ClosingReturnsWhileARowWaitsOnTheMount) {
    if (!MountClip()) return;
    HoldTheFirstRow();
    if (HasFatalFailure()) return;
    // Were the close to wait for the held thread, this would end the wait
    // (after far longer than any close takes), and the test would see it.
    std::atomic<bool> closed{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !closed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Mount->Answer();
    });
    Controller.FormCloseQuery();
    const int heldAfterClose = Mount->HeldRequests();
    closed = true;
    watchdog.join();
    EXPECT_GE(heldAfterClose, 1) << "the close waited until the mount answered";
    EXPECT_EQ(PartialsInFolder(), std::vector<std::string>{});
    ASSERT_TRUE(WaitFor([&] { return Zorvex.LeftRunning() == 0; }));
    EXPECT_EQ(PartialsInFolder(), std::vector<std::string>{});
}

// The mount stops answering before row 0's conversion has opened its output:
// stopped, it is let go with the empty partial output the start's look made
// for it, which the converter never opened and so never removes. Once the
// mount answers and the let-go conversion has ended, that partial output
// goes, and 开始转换 converts the row with no partial output left beside
// its output. It stayed beside held.mp4 for as long as the program ran.
TEST_F(HeldInput, APartialOutputOfAConversionLetGoBeforeItWroteGoesOnceItEnded) {
    if (!MountClip()) return;
    Dialogs.File = Mount->MountPoint() + "/held.mkv";
    Controller.btnAddClick();
    ASSERT_EQ(Controller.Files().Count(), 1) << Controller.StatusText();
    Controller.SetThreadCount(1);
    Mount->Hang();
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Mount->HeldRequests() >= 1; }))
        << Controller.Files().Text(0, fcProgress);
    ASSERT_EQ(PartialsInFolder().size(), 1u);

    Controller.btnStopClick();
    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }));
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), HeldProgressText);

    Mount->Answer();
    ASSERT_TRUE(WaitFor([&] { return Zorvex.LeftRunning() == 0 && Controller.Commands().StartButton; }));
    EXPECT_TRUE(WaitFor([&] { return PartialsInFolder().empty(); }))
        << testing::PrintToString(PartialsInFolder());

    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }))
        << RunStateName(Controller.State()) << " " << Controller.Files().Text(0, fcProgress);
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), "100%") << Controller.StatusText();
    EXPECT_TRUE(std::filesystem::exists(Output(0))) << Output(0);
    EXPECT_EQ(PartialsInFolder(), std::vector<std::string>{});
}
