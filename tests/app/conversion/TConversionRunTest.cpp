// The run alone, against a fake host: no controller, no window.
#include "app/conversion/TConversionRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/conversion/PartialOutput.h"
#include "tests/app/conversion/FakeRoadHost.h"
#include "tests/support/TTempFolder.h"

namespace {

class TConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.Folder = (Root() / "out").string();
        std::filesystem::create_directories(Host.Folder);
        for (const char* name : {"a.avi", "b.avi"}) {
            const auto input = Root() / name;
            std::ofstream(input) << "x";
            Host.List(input.string());
        }
    }
    void TearDown() override { Serve(); }
    void Serve() {
        for (int i = 0; i < 5; ++i)
            CheckSynchronize(0);
    }
    bool InFolder(const std::string& AName) {
        return std::filesystem::is_regular_file(std::filesystem::path(Host.Folder) / AName);
    }
    bool AnyPartial() {
        for (const auto& entry : std::filesystem::directory_iterator(Host.Folder))
            if (IsPartialOutputName(entry.path().filename().string())) return true;
        return false;
    }

    std::filesystem::path Root() const { return Temp.Path(); }

    TTempFolder Temp;
    TFakeRoadHost Host;
    TConversionRun Run{Host};
};

TEST_F(TConversionRunTest, StartBuildsATaskARowAndTheRowsCommitTheirOutputsBeforeTheEndText) {
    Host.After = TAfterConversion::OpenOutputFolder;
    Host.ScriptedConverter.SetOnTerminate([this](const TTerminateInfo& AInfo) { Run.Terminate(AInfo); });
    Run.Start();
    // Start rebuilds the tasks itself: one per row, each written under a temporary name.
    ASSERT_EQ(Host.ScriptedConverter.Tasks.size(), 2u);
    EXPECT_EQ(Host.ScriptedConverter.StartedWith, 2);
    EXPECT_EQ(Host.ScriptedConverter.Priority, TThreadPriority::tpNormal);
    EXPECT_EQ(Host.RunState, TRunState::Converting);
    EXPECT_TRUE(AnyPartial());

    Host.ScriptedConverter.RaiseFromWorker(TerminateReport(0, true));
    Host.ScriptedConverter.RaiseFromWorker(TerminateReport(1, true));
    Host.ScriptedConverter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();

    EXPECT_TRUE(InFolder("a.mp4"));
    EXPECT_TRUE(InFolder("b.mp4"));
    EXPECT_FALSE(AnyPartial());
    EXPECT_EQ(Host.Files.Text(0, fcProgress), "100%");
    EXPECT_EQ(Host.Files.Text(1, fcProgress), "100%");
    EXPECT_EQ(Host.RunState, TRunState::Finished);
    EXPECT_EQ(Host.Status.rfind("所有视频转换完成！", 0), 0u) << Host.Status;
    EXPECT_EQ(Host.FolderOpenings, 1);
    EXPECT_GT(Host.Changes, 0);
}

TEST_F(TConversionRunTest, AFailedRowFailsAloneWithItsBoxAndTheOtherIsCommitted) {
    // Row 1 cannot be set up: it fails at the start, on its own.
    Host.ScriptedConverter.FailSetOutput.insert(Host.Files.Text(1, fcInputFile));
    Host.ScriptedConverter.SetOnTerminate([this](const TTerminateInfo& AInfo) { Run.Terminate(AInfo); });
    Run.Start();
    ASSERT_EQ(Host.ScriptedConverter.Tasks.size(), 1u);
    EXPECT_EQ(Host.Files.Text(1, fcProgress), FailedProgressText);

    Host.ScriptedConverter.RaiseFromWorker(TerminateReport(0, true));
    Host.ScriptedConverter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();

    EXPECT_TRUE(InFolder("a.mp4"));
    EXPECT_FALSE(InFolder("b.mp4"));
    EXPECT_FALSE(AnyPartial());
    EXPECT_EQ(Host.Files.Text(0, fcProgress), "100%");
    ASSERT_EQ(Host.RecordingDialogs.Failures.size(), 1u);
    EXPECT_EQ(Host.RecordingDialogs.Failures[0].rfind("无法转换 b.avi：", 0), 0u)
        << Host.RecordingDialogs.Failures[0];
    EXPECT_EQ(Host.Status, "转换结束：0 个文件已停止，1 个文件转换失败。");
    EXPECT_EQ(Host.RunState, TRunState::Finished);
}

TEST_F(TConversionRunTest, ARowTheConverterFailsLosesItsPartialOutputAndSaysWhy) {
    Host.ScriptedConverter.SetOnTerminate([this](const TTerminateInfo& AInfo) { Run.Terminate(AInfo); });
    Run.Start();
    Host.ScriptedConverter.RaiseFromWorker(
        TerminateReport(0, false, "Invalid data found when processing input"));
    Host.ScriptedConverter.RaiseFromWorker(TerminateReport(1, true));
    Host.ScriptedConverter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();

    EXPECT_FALSE(InFolder("a.mp4"));
    EXPECT_TRUE(InFolder("b.mp4"));
    EXPECT_FALSE(AnyPartial());
    EXPECT_EQ(Host.Files.Text(0, fcProgress), FailedProgressText);
    ASSERT_EQ(Host.RecordingDialogs.Failures.size(), 1u);
    EXPECT_EQ(Host.RecordingDialogs.Failures[0].rfind("无法转换 a.avi：", 0), 0u)
        << Host.RecordingDialogs.Failures[0];
}

TEST_F(TConversionRunTest, AStopRemovesThePartialOutputsAndRunsNoAfterAction) {
    Host.After = TAfterConversion::OpenOutputFolder;
    Host.ScriptedConverter.SetOnTerminate([this](const TTerminateInfo& AInfo) { Run.Terminate(AInfo); });
    Host.ScriptedConverter.StopReports = {TerminateReport(0, true), TerminateReport(1, false),
                                          TerminateReport(-1, false)};
    Run.Start();
    Run.Stop();
    Serve();

    EXPECT_TRUE(InFolder("a.mp4")); // finished before the stop took it
    EXPECT_FALSE(InFolder("b.mp4"));
    EXPECT_FALSE(AnyPartial());
    EXPECT_EQ(Host.Files.Text(1, fcProgress), StoppedProgressText);
    EXPECT_EQ(Host.Status, "转换结束：1 个文件已停止，0 个文件转换失败。");
    EXPECT_EQ(Host.FolderOpenings, 0);
}

} // namespace
