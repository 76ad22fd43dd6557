#include "tests/app/conversion/ControllerFixture.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Exception.h"

class ConversionRun : public ControllerFixture {
protected:
    void AddThree() {
        Dialogs.Files = std::vector<std::string>{Make("a.avi"), Make("b.avi"), Make("c.avi")};
        Controller.Button8Click();
        ASSERT_EQ(Controller.Files().Count(), 3);
    }
    // Whether APath is a temporary name this run made in the output folder
    // for row ARow's output.
    bool PartialOf(const std::string& APath, int ARow) {
        const std::filesystem::path path(APath);
        const auto parts = ParsePartialOutputName(path.filename().string());
        return path.parent_path() == Controller.OutputFolder() && parts && parts->Run == ThisRun() &&
               parts->Final == Cell(ARow, fcOutputFile);
    }
    std::vector<std::string> OutputFolderNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Controller.OutputFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes over the file in place and puts its size and times back, as a
    // tool that hides its change would: only the inode's change time moves.
    static void RewriteInPlace(const std::filesystem::path& APath) {
        struct stat before {};
        ASSERT_EQ(lstat(APath.c_str(), &before), 0);
        // That time comes from a clock that moves by ticks of some
        // milliseconds: the write comes after it has moved past the file's.
        const auto nanoseconds = [](const timespec& ATime) {
            return static_cast<int64_t>(ATime.tv_sec) * 1000000000 + ATime.tv_nsec;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (timespec now{}; clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                             nanoseconds(now) <= nanoseconds(before.st_ctim);)
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        const std::string text(static_cast<std::size_t>(before.st_size), '#');
        const int fd = open(APath.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        close(fd);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, APath.c_str(), times, 0), 0);
        struct stat after {};
        ASSERT_EQ(lstat(APath.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(nanoseconds(after.st_mtim), nanoseconds(before.st_mtim));
    }
    void RaiseEnd(int ATask) {
        TProgressInfo progress;
        progress.TaskIndex = ATask;
        progress.CurrentDuration = progress.TotalDuration = 600'000'000;
        Converter.RaiseProgress(progress);
    }
};

TEST_F(ConversionRun, CommandsFollowTheStatesOfARun) {
    EXPECT_EQ(Controller.Commands(), CommandStates(TRunState::Empty));
    AddThree();
    EXPECT_EQ(Controller.Commands(), CommandStates(TRunState::Listed));
    ASSERT_TRUE(Controller.btnStartClick());
    EXPECT_EQ(Controller.State(), TRunState::Converting);
    EXPECT_EQ(Converter.StartedWith, 1);
    Controller.btnPauseClick();
    EXPECT_EQ(Controller.Commands(), CommandStates(TRunState::Paused));
    EXPECT_FALSE(Controller.Commands().PauseVisible);
    Controller.btnResumeClick();
    EXPECT_EQ(Controller.State(), TRunState::Converting);
    EXPECT_EQ(Converter.Pauses, 1);
    EXPECT_EQ(Converter.Resumes, 1);
    // Commands a state disables do nothing.
    Controller.btnAddClick();
    Controller.btnRemoveClick();
    Controller.btnClearClick();
    EXPECT_EQ(Controller.Files().Count(), 3);
    EXPECT_EQ(Dialogs.OpenCalls, 1);
}

TEST_F(ConversionRun, ReportsFromWorkersAreHandledInOrderAndTheActionRunsOnce) {
    Controller.SetAfterConversion(TAfterConversion::OpenOutputFolder);
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    // The tasks are rebuilt from the rows: task i is row i.
    ASSERT_EQ(Converter.Tasks.size(), 3u);
    EXPECT_EQ(Converter.Tasks[0], Cell(0, fcInputFile));
    // Each output is written under a temporary name until it ends well.
    EXPECT_TRUE(PartialOf(Converter.Outputs[2].FileName, 2)) << Converter.Outputs[2].FileName;

    TProgressInfo progress;
    progress.TaskIndex = 1;
    progress.CurrentDuration = 270'000'000;
    progress.TotalDuration = 600'000'000;
    progress.CurrentSize = 3 * 1024 * 1024;
    Converter.RaiseProgress(progress);
    EXPECT_EQ(Cell(1, fcProgress), "45%");
    EXPECT_EQ(Cell(1, fcCurrentTime), "00:04:30");
    EXPECT_EQ(Cell(1, fcCurrentSize), "3MB");

    RaiseEnd(1);
    for (int task : {0, 1, 2})
        Converter.RaiseFromWorker(TerminateReport(task, true));
    Converter.RaiseFromWorker(TerminateReport(-1, false));
    // Nothing is handled off the GUI thread.
    EXPECT_EQ(Controller.State(), TRunState::Converting);
    EXPECT_EQ(Cell(0, fcProgress), "");
    Serve();
    for (int row : {0, 1, 2})
        EXPECT_EQ(Cell(row, fcProgress), "100%");
    EXPECT_EQ(Controller.State(), TRunState::Finished);
    EXPECT_EQ(Controller.Commands(), CommandStates(TRunState::Finished, false));
    EXPECT_EQ(
        Controller.StatusText(),
        "所有视频转换完成！如需转换其他视频文件，您可以点击“清空”按钮“清空”转换列表，然后进行添加文件。");
    EXPECT_EQ(Desktop.Opened, std::vector<std::string>{Controller.OutputFolder()});
    EXPECT_EQ(OutputFolderNames(), (std::vector<std::string>{"a.mp4", "b.mp4", "c.mp4"}));

    // A stray final report runs nothing again.
    Converter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();
    EXPECT_EQ(Desktop.Opened.size(), 1u);
}

TEST_F(ConversionRun, StopNeverRunsTheActionAndSaysHowManyRowsDidNotFinish) {
    Controller.SetAfterConversion(TAfterConversion::PowerOff);
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    TProgressInfo progress;
    progress.TaskIndex = 1;
    progress.CurrentDuration = 60'000'000;
    progress.TotalDuration = 600'000'000;
    Converter.RaiseProgress(progress);
    RaiseEnd(0);
    Converter.RaiseFromWorker(TerminateReport(0, true));
    Serve();
    Converter.StopReports = {TerminateReport(1, false), TerminateReport(2, false),
                             TerminateReport(-1, false)};
    Controller.btnStopClick();
    Serve();
    EXPECT_EQ(Converter.Stops, 1);
    EXPECT_EQ(Controller.State(), TRunState::Finished);
    EXPECT_EQ(Desktop.PowerOffs, 0);
    EXPECT_EQ(Cell(0, fcProgress), "100%");
    // Broken off, or never started: the row says so, and its partial output goes.
    EXPECT_EQ(Cell(1, fcProgress), "已停止");
    EXPECT_EQ(Cell(2, fcProgress), "已停止");
    EXPECT_EQ(OutputFolderNames(), std::vector<std::string>{Cell(0, fcOutputFile)});
    EXPECT_EQ(Controller.StatusText(), "转换结束：2 个文件已停止，0 个文件转换失败。");
    // After a stop the skinned start button starts again, with rebuilt tasks.
    EXPECT_EQ(Controller.Commands(), CommandStates(TRunState::Finished, true));
    ASSERT_TRUE(Controller.btnStartClick());
    EXPECT_EQ(Converter.Cleared, 2);
    EXPECT_EQ(Cell(1, fcProgress), "");
}

TEST_F(ConversionRun, ANaturalEndPowersOffThroughThePlatformOnce) {
    Controller.SetAfterConversion(TAfterConversion::PowerOff);
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    for (int task : {0, 1, 2, -1})
        Converter.RaiseFromWorker(TerminateReport(task, task >= 0));
    Serve();
    EXPECT_EQ(Desktop.PowerOffs, 1);
}

// A failure box holds nothing up: the run goes on, its end and its action
// come while the box is open, and the box comes after the report's handling.
TEST_F(ConversionRun, AFailureBoxHoldsNeitherTheOtherRowsNorTheEnd) {
    Controller.SetAfterConversion(TAfterConversion::OpenOutputFolder);
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    std::vector<std::string> seenInsideBox;
    Dialogs.WhileFailureShown = [&] {
        seenInsideBox = {Cell(1, fcProgress), RunStateName(Controller.State())};
        // The box's own message loop serves the queue: the rest of the run is handled.
        Serve();
        seenInsideBox.push_back(Cell(2, fcProgress));
        seenInsideBox.push_back(RunStateName(Controller.State()));
        EXPECT_EQ(Desktop.Opened.size(), 1u);
    };
    Converter.RaiseFromWorker(TerminateReport(0, true));
    Converter.RaiseFromWorker(TerminateReport(1, false, "Encoder failed: broken frame"));
    Serve(1);
    EXPECT_EQ(Cell(1, fcProgress), "失败") << "the row fails before any box";
    Converter.RaiseFromWorker(TerminateReport(2, true));
    Converter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();
    EXPECT_EQ(seenInsideBox, (std::vector<std::string>{"失败", "Converting", "100%", "Finished"}));
    // A converter's text of no known cause reads as a general one; its own words are the log's.
    EXPECT_EQ(Dialogs.Failures, std::vector<std::string>{"无法转换 b.avi：媒体库出错"});
    EXPECT_TRUE(std::any_of(
        Controller.Log().Lines().begin(), Controller.Log().Lines().end(),
        [](const std::string& ALine) { return ALine.ends_with(": Encoder failed: broken frame"); }));
    EXPECT_EQ(Controller.StatusText(), "转换结束：0 个文件已停止，1 个文件转换失败。");
    EXPECT_EQ(Desktop.Opened.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Converter.Outputs[1].FileName));
}

// Boxes come one at a time, in the order the rows failed, and never inside
// the converter's own wait.
TEST_F(ConversionRun, FailureBoxesComeOneAtATimeAndNeverInsideTheConvertersWait) {
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    int open = 0;
    int mostOpen = 0;
    bool insideStop = false;
    bool boxInsideStop = false;
    Dialogs.WhileFailureShown = [&] {
        mostOpen = std::max(mostOpen, ++open);
        boxInsideStop |= insideStop;
        Serve();
        --open;
    };
    Converter.RaiseFromWorker(TerminateReport(0, false, "第一个错误"));
    Converter.StopReports = {TerminateReport(1, false, "第二个错误"), TerminateReport(2, false, "第三个错误"),
                             TerminateReport(-1, false)};
    Converter.OnStopWait = [&](bool AInside) { insideStop = AInside; };
    Controller.btnStopClick();
    Serve();
    EXPECT_FALSE(boxInsideStop);
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(Dialogs.Failures,
              (std::vector<std::string>{"无法转换 c.avi：第一个错误", "无法转换 b.avi：第二个错误",
                                        "无法转换 a.avi：第三个错误"}));
}

// Every failure queued is shown once, in the order the rows failed, whatever
// comes between: another failure while a box is up, the converter's stop
// (whose wait serves the queue) inside a box, a box that cannot be shown.
TEST_F(ConversionRun, EveryFailureQueuedIsShownWhateverComesBetween) {
    enum TOrder { FailureWhileABoxIsUp, StopInsideABox, ABoxThatCannotBeShown };
    for (TOrder order : {FailureWhileABoxIsUp, StopInsideABox, ABoxThatCannotBeShown}) {
        SCOPED_TRACE(order);
        TFreshRoad road(Dir / "out", Desktop);
        TScriptedConverter& converter = road.Converter;
        TRecordingDialogs& dialogs = road.Dialogs;
        TConversionController& controller = road.Controller;
        dialogs.Files = std::vector<std::string>{Make("a.avi"), Make("b.avi"), Make("c.avi")};
        controller.Button8Click();
        ASSERT_TRUE(controller.btnStartClick());
        bool first = true;
        dialogs.WhileFailureShown = [&] {
            if (!std::exchange(first, false)) return;
            switch (order) {
            case FailureWhileABoxIsUp:
                converter.RaiseFromWorker(TerminateReport(1, false, "第二个错误"));
                Serve();
                break;
            case StopInsideABox:
                converter.StopReports = {TerminateReport(1, false, "第二个错误"),
                                         TerminateReport(2, false, "第三个错误"), TerminateReport(-1, false)};
                controller.btnStopClick();
                break;
            case ABoxThatCannotBeShown:
                throw Exception("the box cannot be made");
            }
        };
        converter.RaiseFromWorker(TerminateReport(0, false, "第一个错误"));
        if (order == ABoxThatCannotBeShown)
            converter.RaiseFromWorker(TerminateReport(1, false, "第二个错误"));
        Serve();
        std::vector<std::string> expected = {"无法转换 c.avi：第一个错误", "无法转换 b.avi：第二个错误"};
        if (order == StopInsideABox) expected.push_back("无法转换 a.avi：第三个错误");
        EXPECT_EQ(dialogs.Failures, expected);
        if (order == ABoxThatCannotBeShown) {
            const auto& lines = controller.Log().Lines();
            EXPECT_NE(
                std::find(lines.begin(), lines.end(),
                          "Cannot show the failure box (the box cannot be made): 无法转换 c.avi：第一个错误"),
                lines.end());
        }
    }
}

TEST_F(ConversionRun, EachRowIsConvertedWithItsOwnValuesOnly) {
    Controller.lxSkinImagesMenu1Change(AviEntry);
    AddFile(Make("a.avi"));
    // The row moves to an audio-only profile: nothing of the video profile survives.
    Controller.lxSkinImagesMenu1Change(Mp3Entry);
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_EQ(Converter.Outputs.size(), 1u);
    const TOutputOptions& options = Converter.Outputs[0].Options;
    EXPECT_TRUE(options.DisableVideo);
    EXPECT_EQ(options.VideoCodec, "");
    EXPECT_EQ(options.VideoBitrate, TOutputOptions().VideoBitrate);
    EXPECT_EQ(options.AudioLanguage, "");
    EXPECT_TRUE(PartialOf(Converter.Outputs[0].FileName, 0)) << Converter.Outputs[0].FileName;
    EXPECT_EQ(Cell(0, fcOutputFile), "a.mp3");
}

// A link under an output's name, dangling or not, is a taken name whatever
// is chosen for existing files: never followed or replaced; the output takes
// the next free name and is kept.
TEST_F(ConversionRun, ALinkUnderAnOutputsNameIsNeverFollowedOrReplaced) {
    struct Case {
        const char* What;
        int ExistingChoice; // "输出文件存在时：" 0 overwrite, 1 rename
        bool Dangling;
        bool BeforeAdding; // else it comes during the run
    } cases[] = {
        {"renaming, dangling, during the run", 1, true, false},
        {"overwriting, dangling, during the run", 0, true, false},
        {"overwriting, to a file, during the run", 0, false, false},
        {"renaming, dangling, before adding", 1, true, true},
        {"overwriting, to a file, before adding", 0, false, true},
    };
    const std::string target = (Dir / "target.avi").string();
    const std::filesystem::path link = Dir / "out" / "a.avi";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(Dir / "out");
        std::filesystem::create_directories(Dir / "out");
        std::ofstream(target) << "someone's file";
        auto makeLink = [&] {
            std::filesystem::create_symlink(c.Dangling ? (Dir / "gone.avi").string() : target, link);
        };
        Controller.lxSkinComboBox6Change(c.ExistingChoice);
        Controller.lxSkinImagesMenu1Change(AviEntry);
        if (c.BeforeAdding) makeLink();
        AddFile(Make("a.mp4"));
        ASSERT_TRUE(Controller.btnStartClick());
        if (!c.BeforeAdding) makeLink();
        RaiseEnd(0);
        Converter.RaiseFromWorker(TerminateReport(0, true));
        Converter.RaiseFromWorker(TerminateReport(-1, false));
        Serve();
        EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();
        EXPECT_EQ(Cell(0, fcProgress), "100%");
        EXPECT_EQ(Cell(0, fcOutputFile), "a_1.avi");
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(Dir / "out" / "a_1.avi")));
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        std::ifstream kept(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone's file");
        Controller.btnClearClick();
        Dialogs.Failures.clear();
    }
}

TEST_F(ConversionRun, ARowThatCannotBeRebuiltFailsAloneAndTheOthersRun) {
    AddThree(); // rows c, b, a
    const std::string b = Cell(1, fcInputFile);
    Converter.FailAddTask.insert(b);
    ASSERT_TRUE(Controller.btnStartClick());
    EXPECT_EQ(Converter.StartedWith, 1);
    EXPECT_EQ(Converter.Tasks, (std::vector<std::string>{Cell(0, fcInputFile), Cell(2, fcInputFile)}));
    EXPECT_EQ(Cell(2, fcTaskNumber), "2");
    EXPECT_TRUE(LogHas("***File open error: cannot open " + b));

    // Task 1 is row 2 now; the failed row's report comes first.
    Converter.RaiseFromWorker(TerminateReport(0, true));
    Converter.RaiseFromWorker(TerminateReport(1, true));
    Converter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();
    EXPECT_EQ(Dialogs.Failures, std::vector<std::string>{"无法转换 b.avi：媒体库出错"});
    EXPECT_EQ(Cell(0, fcProgress), "100%");
    EXPECT_EQ(Cell(1, fcProgress), "失败");
    EXPECT_EQ(Cell(2, fcProgress), "100%");
    EXPECT_EQ(Controller.State(), TRunState::Finished);
    EXPECT_EQ(Controller.StatusText(), "转换结束：0 个文件已停止，1 个文件转换失败。");
}

TEST_F(ConversionRun, ARunWhoseRowsAllFailEndsWithoutStartingTheConverter) {
    AddThree();
    Converter.FailSetOutput = {Cell(0, fcInputFile), Cell(1, fcInputFile), Cell(2, fcInputFile)};
    ASSERT_TRUE(Controller.btnStartClick());
    Serve();
    EXPECT_EQ(Converter.StartedWith, 0);
    EXPECT_TRUE(Converter.Tasks.empty()) << "a task whose output failed is removed";
    EXPECT_EQ(Dialogs.Failures.size(), 3u);
    EXPECT_EQ(Controller.State(), TRunState::Finished);
    EXPECT_EQ(Controller.StatusText(), "转换结束：0 个文件已停止，3 个文件转换失败。");
}

TEST_F(ConversionRun, PausedRowsSaySoAndResumeBringsTheirPercentageBack) {
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    TProgressInfo progress;
    progress.TaskIndex = 0;
    progress.CurrentDuration = 270'000'000;
    progress.TotalDuration = 600'000'000;
    Converter.RaiseProgress(progress);
    Controller.btnPauseClick();
    EXPECT_EQ(Cell(0, fcProgress), "已暂停");
    EXPECT_EQ(Cell(1, fcProgress), "") << "a row not started yet says nothing";
    // A report the worker sent just before it halted changes nothing on screen.
    progress.CurrentDuration = 300'000'000;
    Converter.RaiseProgress(progress);
    EXPECT_EQ(Cell(0, fcProgress), "已暂停");
    EXPECT_EQ(Cell(0, fcCurrentTime), "00:05:00");
    Controller.btnResumeClick();
    EXPECT_EQ(Cell(0, fcProgress), "50%");
}

// Once its settings change, nothing an earlier run showed of a row stays.
TEST_F(ConversionRun, AFinishedRowWhoseSettingsChangeForgetsItsResult) {
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    for (int task : {0, 1, 2}) {
        RaiseEnd(task);
        Converter.RaiseFromWorker(TerminateReport(task, true));
    }
    Converter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();
    ASSERT_EQ(Cell(0, fcProgress), "100%");
    ASSERT_NE(Cell(0, fcCurrentSize), "");

    Controller.lvFilesSelectItem(0);
    Controller.lxSkinImagesMenu1Change(AviEntry);
    Controller.lvFilesSelectItem(1);
    Controller.SetParameterIndex(TParameterBox::FrameRate, 1);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        for (TFileRowColumn column : {fcProgress, fcFPS, fcCurrentTime, fcCurrentSize})
            EXPECT_EQ(Cell(row, column), "");
    }
    EXPECT_EQ(Cell(2, fcProgress), "100%");
}

// While a run goes, nothing changes a row of it, a waiting row included: the
// category, profile, parameter and folder controls are refused, so every row
// commits the file its task wrote under the name it shows, and the run ends
// with its end text. Also while a stop waits for the ending tasks.
TEST_F(ConversionRun, NoControlChangesARowWhileTheRunGoes) {
    for (const bool stopping : {false, true}) {
        SCOPED_TRACE(stopping ? "while stopping" : "while converting");
        AddThree();
        ASSERT_TRUE(Controller.btnStartClick());
        const std::vector<TFileRowTexts> before = {Controller.Files().Row(0).Columns,
                                                   Controller.Files().Row(1).Columns,
                                                   Controller.Files().Row(2).Columns};
        const std::string folder = Controller.OutputFolder();
        auto tryChanges = [&] {
            EXPECT_FALSE(Controller.Commands().Settings);
            Controller.lvFilesSelectItem(2); // a waiting row
            Controller.lxSkinImagesMenu1Change(Mp3Entry);
            Controller.lxSkinOfficeComboBox1Change(1);
            Controller.SetParameterIndex(TParameterBox::Resolution, 1);
            Controller.SetParameterIndex(TParameterBox::FrameRate, 2);
            Controller.SetOutputFolder((Dir / "in").string());
            EXPECT_FALSE(Controller.BeginRename());
            for (int row : {0, 1, 2})
                for (int column = fcOutputFile; column < FileRowColumnCount; ++column)
                    if (column < fcProgress || column > fcCurrentSize) {
                        EXPECT_EQ(Cell(row, static_cast<TFileRowColumn>(column)),
                                  before[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                            << "row " << row << " column " << column;
                    }
            EXPECT_EQ(Controller.OutputFolder(), folder);
        };
        if (stopping) {
            Converter.StopReports = {TerminateReport(0, true), TerminateReport(1, true),
                                     TerminateReport(2, true), TerminateReport(-1, false)};
            Converter.OnStopWait = [&](bool AInside) {
                if (AInside) tryChanges();
            };
            for (int task : {0, 1, 2})
                RaiseEnd(task);
            Controller.btnStopClick();
            Converter.OnStopWait = nullptr;
        } else {
            tryChanges();
            for (int task : {0, 1, 2}) {
                RaiseEnd(task);
                Converter.RaiseFromWorker(TerminateReport(task, true));
            }
            Converter.RaiseFromWorker(TerminateReport(-1, false));
        }
        Serve();
        EXPECT_EQ(Controller.State(), TRunState::Finished);
        EXPECT_EQ(OutputFolderNames(), (std::vector<std::string>{"a.mp4", "b.mp4", "c.mp4"}));
        for (int row : {0, 1, 2}) {
            EXPECT_EQ(Cell(row, fcProgress), "100%");
            EXPECT_TRUE(std::filesystem::is_regular_file(Dir / "out" / Cell(row, fcOutputFile)));
        }
        EXPECT_EQ(Controller.StatusText().rfind("所有视频转换完成！", 0), 0u) << Controller.StatusText();
        Controller.btnClearClick();
        for (const auto& entry : std::filesystem::directory_iterator(Dir / "out"))
            std::filesystem::remove(entry.path());
    }
}

// The output folder renamed away mid-run: the partial outputs are removed
// from its new place, a finished one is not committed into a folder the
// window no longer names but kept there under a visible name, said with
// that folder, and neither that failed row nor a stopped one shows a size
// of a file that is gone.
TEST_F(ConversionRun, PartialOutputsAreRemovedFromAMovedOutputFolder) {
    AddThree();
    ASSERT_TRUE(Controller.btnStartClick());
    for (int task : {0, 1}) {
        TProgressInfo progress;
        progress.TaskIndex = task;
        progress.CurrentDuration = task == 0 ? 600'000'000 : 60'000'000;
        progress.TotalDuration = 600'000'000;
        progress.CurrentSize = 3 * 1024 * 1024;
        Converter.RaiseProgress(progress);
    }
    ASSERT_EQ(Cell(1, fcCurrentSize), "3MB");
    const std::filesystem::path moved = Dir / "moved";
    std::filesystem::rename(Dir / "out", moved);
    Converter.RaiseFromWorker(TerminateReport(0, true));
    Serve();
    Converter.StopReports = {TerminateReport(1, false), TerminateReport(2, false),
                             TerminateReport(-1, false)};
    Controller.btnStopClick();
    Serve();
    EXPECT_EQ(Cell(0, fcProgress), FailedProgressText);
    EXPECT_EQ(Cell(0, fcCurrentSize), "");
    EXPECT_EQ(Cell(1, fcProgress), StoppedProgressText);
    EXPECT_EQ(Cell(1, fcCurrentSize), "");
    // The finished one stays, under a visible name; the stopped ones go.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(moved))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{KeptOutputName(Cell(0, fcOutputFile), 1)});
    ASSERT_EQ(Dialogs.Failures.size(), 1u);
    EXPECT_NE(Dialogs.Failures[0].find("输出目录已不存在"), std::string::npos) << Dialogs.Failures[0];
    EXPECT_NE(Dialogs.Failures[0].find("留在 " + moved.string()), std::string::npos) << Dialogs.Failures[0];
}

// Start after a stop converts a row again unless an earlier run finished it
// and its output is still there, the same file, under the name it shows.
TEST_F(ConversionRun, StartAfterAStopConvertsWhatIsNotDoneUnderTheNamesShown) {
    for (const char* name : {"a_kept.avi", "b_removed.avi", "c_replaced.avi", "d_rewritten.avi",
                             "e_stopped.avi", "f_failed.avi"})
        AddFile(Make(name));
    ASSERT_EQ(Controller.Files().Count(), 6);
    ASSERT_TRUE(Controller.btnStartClick());
    for (int task : {0, 1, 2, 3}) {
        RaiseEnd(task);
        Converter.RaiseFromWorker(TerminateReport(task, true));
    }
    Converter.RaiseFromWorker(TerminateReport(5, false, "broken"));
    Serve();
    Converter.StopReports = {TerminateReport(4, false), TerminateReport(-1, false)};
    Controller.btnStopClick();
    Serve();
    ASSERT_EQ(OutputFolderNames(),
              (std::vector<std::string>{"a_kept.mp4", "b_removed.mp4", "c_replaced.mp4", "d_rewritten.mp4"}));
    std::filesystem::remove(Dir / "out" / "b_removed.mp4");
    std::ofstream(Dir / "out" / "c_replaced.mp4") << "the user's own";
    RewriteInPlace(Dir / "out" / "d_rewritten.mp4");

    ASSERT_TRUE(Controller.btnStartClick());
    std::vector<std::string> inputs;
    for (const std::string& task : Converter.Tasks)
        inputs.push_back(std::filesystem::path(task).filename().string());
    EXPECT_EQ(inputs, (std::vector<std::string>{"b_removed.avi", "c_replaced.avi", "d_rewritten.avi",
                                                "e_stopped.avi", "f_failed.avi"}));
    EXPECT_EQ(Cell(0, fcOutputFile), "a_kept.mp4");
    EXPECT_EQ(Cell(0, fcProgress), "100%");
    EXPECT_EQ(Cell(1, fcOutputFile), "b_removed.mp4");
    EXPECT_EQ(Cell(1, fcProgress), "");
    EXPECT_EQ(Cell(2, fcOutputFile), "c_replaced_1.mp4") << "the user's file keeps its name";
    EXPECT_EQ(Cell(3, fcOutputFile), "d_rewritten_1.mp4");
    EXPECT_EQ(Cell(3, fcProgress), "");
    for (int task : {0, 1, 2, 3, 4}) {
        RaiseEnd(task);
        Converter.RaiseFromWorker(TerminateReport(task, true));
    }
    Converter.RaiseFromWorker(TerminateReport(-1, false));
    Serve();
    EXPECT_EQ(
        OutputFolderNames(),
        (std::vector<std::string>{"a_kept.mp4", "b_removed.mp4", "c_replaced.mp4", "c_replaced_1.mp4",
                                  "d_rewritten.mp4", "d_rewritten_1.mp4", "e_stopped.mp4", "f_failed.mp4"}));
    EXPECT_EQ(Controller.StatusText().rfind("所有视频转换完成！", 0), 0u) << Controller.StatusText();
}

// A row stopped while its conversion, let go, still waits for its file says
// so, and the next start leaves it alone; once that conversion has ended,
// whether during that start's run or after it, the row reads stopped and
// the skinned start button converts it. The run that left it alone ended
// with the start button off for good.
TEST_F(ConversionRun, ARowWaitingForItsFileIsConvertedAgainOnceItsStoppedConversionEnds) {
    enum TEnd { WhileTheNextRunConverts, AfterTheNextRun };
    for (TEnd end : {WhileTheNextRunConverts, AfterTheNextRun}) {
        SCOPED_TRACE(end);
        const auto out = Dir / ("out" + std::to_string(end));
        std::filesystem::create_directories(out);
        TFreshRoad road(out, Desktop);
        TScriptedConverter& converter = road.Converter;
        TConversionController& controller = road.Controller;
        road.Dialogs.Files = std::vector<std::string>{Make("a.avi"), Make("b.avi")};
        controller.Button8Click();
        ASSERT_TRUE(controller.btnStartClick());
        const std::string held = controller.Files().Text(0, fcInputFile);
        converter.Held = {held};
        TTerminateInfo leftRunning = TerminateReport(0, false);
        leftRunning.LeftRunning = true;
        converter.StopReports = {leftRunning, TerminateReport(1, false), TerminateReport(-1, false)};
        controller.btnStopClick();
        Serve();
        EXPECT_EQ(controller.Files().Text(0, fcProgress), HeldProgressText);

        ASSERT_TRUE(controller.btnStartClick());
        EXPECT_EQ(converter.Tasks, std::vector<std::string>{controller.Files().Text(1, fcInputFile)});
        EXPECT_EQ(controller.Files().Text(0, fcProgress), HeldProgressText);
        const auto& log = controller.Log().Lines();
        const std::string why = std::filesystem::path(held).filename().string() +
                                "：文件无响应，上次的转换仍在等待它，本次不转换";
        EXPECT_NE(std::find(log.begin(), log.end(), why), log.end());
        if (end == WhileTheNextRunConverts) converter.RaiseLeftEnded(held);
        converter.RaiseFromWorker(TerminateReport(0, true));
        converter.RaiseFromWorker(TerminateReport(-1, false));
        Serve();
        EXPECT_EQ(controller.Files().Text(1, fcProgress), "100%");
        if (end == AfterTheNextRun) {
            EXPECT_EQ(controller.Commands(), CommandStates(TRunState::Finished, false));
            converter.RaiseLeftEnded(held);
            Serve();
        }
        EXPECT_EQ(controller.Files().Text(0, fcProgress), StoppedProgressText);
        EXPECT_EQ(controller.Commands(), CommandStates(TRunState::Finished, true));
        ASSERT_TRUE(controller.btnStartClick());
        EXPECT_EQ(converter.Tasks, std::vector<std::string>{held});
    }
}

// An output folder that is a link loop is not "gone": the row says why the
// folder could not be made.
TEST_F(ConversionRun, AnOutputFolderThatIsALinkLoopSaysSo) {
    AddThree();
    const std::filesystem::path loop = Dir / "loop";
    std::filesystem::create_symlink(loop, loop);
    Controller.SetOutputFolder(loop.string());
    ASSERT_TRUE(Controller.btnStartClick());
    Converter.RaiseFromWorker(TerminateReport(0, true));
    Serve();
    ASSERT_FALSE(Dialogs.Failures.empty());
    EXPECT_NE(Dialogs.Failures[0].find("无法创建输出目录：路径中的符号链接形成了循环"), std::string::npos)
        << Dialogs.Failures[0];
    EXPECT_EQ(Dialogs.Failures[0].find("输出目录已不存在"), std::string::npos) << Dialogs.Failures[0];
}
