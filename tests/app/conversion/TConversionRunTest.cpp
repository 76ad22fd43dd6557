// The run alone, against a fake host: no controller, no window.
#include "app/conversion/TConversionRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/conversion/PartialOutput.h"
#include "tests/app/conversion/FakeRoadHost.h"
#include "tests/support/TTempFolder.h"

namespace {

class TConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.Output.SetPath((Root() / "out").string());
        std::filesystem::create_directories(Host.Output.Path());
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
        return std::filesystem::is_regular_file(std::filesystem::path(Host.Output.Path()) / AName);
    }
    // A file of the user's at out/AName.
    void Place(const std::string& AName, const std::string& AText = "the user's") {
        std::ofstream(std::filesystem::path(Host.Output.Path()) / AName) << AText;
    }
    std::string Look(const std::string& AName) {
        std::ifstream in(std::filesystem::path(Host.Output.Path()) / AName);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every task finishes well, then the run ends.
    void FinishAll() {
        for (int task = 0; task < static_cast<int>(Host.ScriptedConverter.Tasks.size()); ++task)
            Host.ScriptedConverter.RaiseFromWorker(TerminateReport(task, true));
        Host.ScriptedConverter.RaiseFromWorker(TerminateReport(-1, false));
        Serve();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < Host.Files.Count(); ++i)
            names.push_back(Host.Files.Text(i, fcOutputFile));
        return names;
    }
    bool AnyPartial() {
        for (const auto& entry : std::filesystem::directory_iterator(Host.Output.Path()))
            if (IsPartialOutputName(entry.path().filename().string())) return true;
        return false;
    }

    std::filesystem::path Root() const { return Temp.Path(); }

    TTempFolder Temp;
    TFakeRoadHost Host;
    TConversionRun Run{Host, TRunRows(Host.Files), Host.Naming};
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

// The names of the outputs at the start and at the commit, by the one rule:
// a file of the user's that comes under a row's name before the start or
// during the run is never replaced but by the row's own name with "直接覆盖",
// a row never takes another's name, and a numbered name is made from the
// row's own name, the one the user typed included.
TEST_F(TConversionRunTest, TheStartAndTheCommitNameEachOutputByTheOneRule) {
    struct Case {
        const char* What;
        bool Overwrite;
        const char* Typed;                       // the own name the user gave row 1, or none
        std::vector<std::string> Before, During; // the user's files, before the start and during the run
        std::vector<std::string> Started, Committed;
    } cases[] = {
        {"a file at a name before the start",
         false,
         nullptr,
         {"a.mp4"},
         {},
         {"a_2.mp4", "b.mp4", "a_1.mp4"},
         {"a_2.mp4", "b.mp4", "a_1.mp4"}},
        {"files at the names during the run",
         false,
         nullptr,
         {},
         {"a.mp4", "a_1.mp4", "b.mp4"},
         {"a.mp4", "b.mp4", "a_1.mp4"},
         {"a_2.mp4", "b_1.mp4", "a_3.mp4"}},
        {"overwriting: only an own name replaces",
         true,
         nullptr,
         {},
         {"a.mp4", "a_1.mp4"},
         {"a.mp4", "b.mp4", "a_1.mp4"},
         {"a.mp4", "b.mp4", "a_2.mp4"}},
        {"a typed name keeps its own stem",
         false,
         "mine",
         {"mine.mp4"},
         {"mine_1.mp4"},
         {"a.mp4", "mine_1.mp4", "a_1.mp4"},
         {"a.mp4", "mine_2.mp4", "a_1.mp4"}},
    };
    Host.ScriptedConverter.SetOnTerminate([this](const TTerminateInfo& AInfo) { Run.Terminate(AInfo); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(Host.Output.Path());
        std::filesystem::create_directories(Host.Output.Path());
        Run.Clear();
        Host.Files.Clear();
        Host.Output.SetRenameExisting(!c.Overwrite);
        // Rows 0 and 2 have inputs of the same name in two folders.
        for (const auto& input : {Root() / "a.avi", Root() / "b.avi", Root() / "other" / "a.avi"}) {
            std::filesystem::create_directories(input.parent_path());
            std::ofstream(input) << "x";
            Host.List(input.string());
        }
        ASSERT_EQ(Names(), (std::vector<std::string>{"a.mp4", "b.mp4", "a_1.mp4"}));
        if (c.Typed) {
            // As a rename makes it: the typed name is the row's own from then on.
            TFileRow& row = Host.Files.Row(1);
            row.OwnName.Stem = c.Typed;
            row.Columns[fcOutputFile] = std::string(c.Typed) + row.OwnName.Extension;
        }
        for (const std::string& name : c.Before)
            Place(name);
        Run.Start();
        EXPECT_EQ(Names(), c.Started);
        for (const std::string& name : c.During)
            Place(name);
        FinishAll();
        EXPECT_EQ(Names(), c.Committed);
        for (int row = 0; row < Host.Files.Count(); ++row) {
            EXPECT_EQ(Host.Files.Text(row, fcProgress), "100%") << row;
            EXPECT_EQ(Look(c.Committed[static_cast<std::size_t>(row)]), "x") << row;
        }
        // What the user had is kept, but under a name a row replaced as its own.
        for (const std::vector<std::string>* placed : {&c.Before, &c.During})
            for (const std::string& name : *placed) {
                if (std::find(c.Committed.begin(), c.Committed.end(), name) == c.Committed.end()) {
                    EXPECT_EQ(Look(name), "the user's") << name;
                }
            }
        EXPECT_FALSE(AnyPartial());
        EXPECT_TRUE(Host.RecordingDialogs.Failures.empty());
    }
}

} // namespace
