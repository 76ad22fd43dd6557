// A run whose output folder lies on a mount that stops answering: the run
// reaches the folder only through the file door, so the window waits no
// longer than the door's bound, says the folder does not answer, and loses
// no finished conversion.

#include "app/conversion/WindowWait.h"
#include "platform/sys/TFileDoor.h"
#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// How long a step beside the hung mount may take: the door's bound, with
// room for a machine loaded by the tests beside; one that waits on the mount
// takes the watchdog's minute.
constexpr auto StepBound = std::chrono::milliseconds(TFileDoor::AnswerMs + 18000);

class OutputFolderNotAnswering : public RealConversion {
protected:
    void SetUp() override {
        RealConversion::SetUp();
        // The window waits for the folder a slice, as it does for the user.
        SetWindowWaitMs(TFileDoor::SliceMs);
    }
    bool Mount() {
        if (!StartMountCase()) return false;
        Nas = std::make_unique<THungMount>(Folder.Path() + "nas", std::vector<TFuseEntry>{{"out", "", true}});
        EXPECT_EQ(Nas->Error(), "");
        return Nas->Error().empty();
    }
    void TearDown() override {
        StopWatchingGuiFileCalls();
        // Its end fails what it holds: a held thread ends before the run's.
        Nas.reset();
        RealConversion::TearDown();
    }
    std::string Out() const { return Nas->MountPoint() + "/out"; }
    static std::string Read(const std::string& APath) {
        std::ifstream in(APath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    const std::string& Progress(int ARow) { return Controller.Files().Text(ARow, fcProgress); }

    std::unique_ptr<THungMount> Nas;
};

} // namespace

// 开始转换 gives the window back within the door's bound, every row fails
// and one box says the output folder does not answer; the GUI thread made no
// call of its own there. The start made the folder on the GUI thread and
// waited for as long as the mount hung.
TEST_F(OutputFolderNotAnswering, AStartGivesTheWindowBackAndSaysTheFolderDoesNotAnswer) {
    if (!Mount()) return;
    Add("a", 0, 0);
    Add("b", 0, 0);
    Controller.SetOutputFolder(Out());
    Nas->Hang();
    THungMountWatchdog watchdog(*Nas);
    WatchGuiFileCalls(Nas->MountPoint());

    const Clock::time_point begin = Clock::now();
    ASSERT_TRUE(Controller.btnStartClick());
    EXPECT_LT(Clock::now() - begin, StepBound) << "the start waited on the output folder";
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }))
        << RunStateName(Controller.State()) << " " << Progress(0);
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
    EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{});
    EXPECT_EQ(Progress(0), FailedProgressText);
    EXPECT_EQ(Progress(1), FailedProgressText);
    ASSERT_EQ(Dialogs.Failures.size(), 1u);
    EXPECT_EQ(Dialogs.Failures[0].rfind("输出目录 " + Out() + "（无响应）：2 个文件没有转换", 0), 0u)
        << Dialogs.Failures[0];
}

// After 开始转换 met an output folder that does not answer, the commands
// come back at once (adding, starting, the settings), and once the share
// answers 开始转换 converts the failed rows there. After such a start the
// run had ended: 添加文件 and 开始转换 did nothing until a restart.
TEST_F(OutputFolderNotAnswering, AStartAfterADeadOutputFolderConvertsOnceTheShareAnswers) {
    if (!Mount()) return;
    Add("a", 0, 0);
    Add("b", 0, 0);
    Controller.SetOutputFolder(Out());
    Nas->Hang();
    THungMountWatchdog watchdog(*Nas);
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); })) << Progress(0);
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
    EXPECT_EQ(Progress(0), FailedProgressText);
    const TCommandStates commands = Controller.Commands();
    EXPECT_TRUE(commands.Add && commands.Start && commands.Settings && commands.Clear)
        << RunStateName(Controller.State());

    Nas->Answer();
    ASSERT_TRUE(WaitFor([&] { return TFileDoor::Instance().Answering(Nas->MountPoint()); }));
    Controller.SetThreadCount(2);
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }))
        << RunStateName(Controller.State());
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Progress(row), "100%") << row;
        EXPECT_GT(Read(Output(row)).size(), 1000u) << Output(row);
    }
}

// The mount stops answering as the only row's conversion ends: its commit
// gives the window back within the bound, the row and a box say the output
// is kept under its temporary name, and once the mount answers it takes its
// name. "直接覆盖" is on and a file of the user's holds the row's name: the
// commit that came back late replaces nothing, the output takes the next
// free name. The commit waited on the GUI thread until the mount answered,
// then replaced the user's file.
TEST_F(OutputFolderNotAnswering, AFinishedOutputWhoseFolderStopsAnsweringIsKeptAndSavedLater) {
    if (!Mount()) return;
    Controller.SetOutputFolder(Out());
    Controller.lxSkinComboBox6Change(0); // 直接覆盖
    Add("a", 0, 0);
    const std::string users = Output(0);
    std::ofstream(users) << "the user's own";
    Converter.BeforeTermination = [this](const TTerminateInfo&) { Nas->Hang(); };
    THungMountWatchdog watchdog(*Nas);
    WatchGuiFileCalls(Nas->MountPoint());

    Controller.SetThreadCount(1);
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] {
        return Controller.State() == TRunState::Finished && !Dialogs.Failures.empty();
    })) << RunStateName(Controller.State())
        << " " << Progress(0);
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
    EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{});
    StopWatchingGuiFileCalls();
    EXPECT_EQ(Progress(0), UnsavedProgressText);
    ASSERT_EQ(Dialogs.Failures.size(), 1u);
    const std::string& box = Dialogs.Failures[0];
    // The output by its own name, and its folder; no record keeps it, so its
    // hidden name comes after, for a close before the folder answers.
    EXPECT_NE(box.find("输出目录 " + Out() + " 没有响应"), std::string::npos) << box;
    EXPECT_NE(box.find("保存为 a.mp4"), std::string::npos) << box;
    EXPECT_LT(box.find("保存为 a.mp4"), box.find("名为 .duva-partial")) << box;
    EXPECT_NE(Controller.StatusText().find("1 个文件等输出目录响应后保存"), std::string::npos)
        << Controller.StatusText();

    Nas->Answer();
    ASSERT_TRUE(WaitFor([&] { return Progress(0) == "100%"; }))
        << Progress(0) << " " << Dialogs.Failures.back();
    // The run's end says no longer that a file waits. It said so for good.
    EXPECT_EQ(Controller.StatusText().find("等输出目录响应后保存"), std::string::npos)
        << Controller.StatusText();
    EXPECT_EQ(Read(users), "the user's own");
    EXPECT_NE(Output(0), users);
    EXPECT_GT(Read(Output(0)).size(), 1000u) << Output(0);
    for (const std::string& name : FolderNames())
        EXPECT_FALSE(IsPartialOutputName(name)) << name;
}
