// The output folder on a share whose calls are held at the door's gate, as a
// share that answers late or not at all holds them: the window waits a
// slice, never the door's judgement, says meanwhile that it reads, and does
// what was asked once the share answers.

#include "app/conversion/TOutputRecord.h"
#include "app/settings/TSettings.h"
#include "platform/sys/MainThread.h"
#include "tests/app/conversion/ControllerFixture.h"
#include "tests/support/THeldFolder.h"

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class OutputFolderHeld : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // The window waits its slice, as for the user: the gate holds past it.
        SetWindowWaitMs(TFileDoor::SliceMs);
        Share = (Dir / "share").string();
        std::filesystem::create_directories(Share + "/out");
    }
    std::string Share;
};

} // namespace

// "浏览" onto a folder of the share: the click gives the window back with
// the status saying it reads, and the folder is taken once the share
// answers that it is one. A folder chosen meanwhile is the one that counts.
TEST_F(OutputFolderHeld, ABrowsedFolderIsTakenOnceTheShareAnswers) {
    const std::string before = Controller.OutputFolder();
    const std::string chosen = Share + "/out";
    {
        THeldFolder held(Share);
        Dialogs.OutputDirectory = chosen;
        Controller.lxSkinButton5Click();
        EXPECT_TRUE(held.Answering()) << "the click waited for the door's judgement";
        EXPECT_EQ(Controller.OutputFolder(), before);
        EXPECT_EQ(Controller.StatusText(), "输出目录 " + chosen + "：正在读取…");
        held.Answer();
        EXPECT_TRUE(WaitServingFor([&] { return Controller.OutputFolder() == chosen; }, 30000));
        EXPECT_EQ(Controller.StatusText(), "");
    }

    // Chosen again, then another folder that answers at once: the share's
    // late answer changes nothing.
    {
        THeldFolder held(Share);
        const std::string other = (Dir / "in").string();
        Controller.SetOutputFolder(before);
        Controller.lxSkinButton5Click();
        Dialogs.OutputDirectory = other;
        SetWindowWaitMs(StepWaitMs);
        Controller.lxSkinButton5Click();
        EXPECT_EQ(Controller.OutputFolder(), other);
        held.Answer();
        EXPECT_TRUE(WaitServingFor([&] { return held.Held() == 1; }, 30000));
        WaitServingFor([] { return false; }, 200); // only shows that the late answer changes nothing
        EXPECT_EQ(Controller.OutputFolder(), other);
    }
}

// "浏览" onto a folder of a share that does not answer: the status line says
// so in the boxes' words, slow or not answering, and the folder stays.
TEST_F(OutputFolderHeld, AChosenFolderThatDoesNotAnswerIsSaidInTheUsersWords) {
    const std::string before = Controller.OutputFolder();
    const std::string chosen = Share + "/out";
    THeldFolder held(Share);
    held.Silence();
    Dialogs.OutputDirectory = chosen;
    Controller.lxSkinButton5Click();
    EXPECT_TRUE(
        WaitServingFor([&] { return Controller.StatusText().find("无响应") != std::string::npos; }, 30000));
    EXPECT_EQ(Controller.StatusText(),
              "输出目录 " + chosen + "（无响应）：存放它的磁盘或网络位置响应太慢或没有应答");
    EXPECT_EQ(Controller.OutputFolder(), before);
}

// At start-up the output folder is made on the share without holding the
// window, and the notice that it cannot be made comes once the share answers.
TEST_F(OutputFolderHeld, AStartUpMakesTheFolderOnceTheShareAnswersAndTellsWhatFailed) {
    std::ofstream(Share + "/file") << "not a folder";
    const std::string ini = (Dir / "option.ini").string();
    const std::string impossible = Share + "/file/out";
    std::ofstream(ini) << "[OutPath]\r\nOutPath=" << impossible << "\r\n";
    TSettings settings(ini);
    TConversionController controller(Converter, Prober, Dialogs, Desktop);
    controller.AttachSettings(settings);
    controller.ShowNotices();
    THeldFolder held(Share);
    controller.Initialize();
    EXPECT_TRUE(held.Answering()) << "the start waited for the door's judgement";
    EXPECT_EQ(controller.OutputFolder(), impossible);
    EXPECT_TRUE(Dialogs.Failures.empty());
    held.Answer();
    EXPECT_TRUE(WaitServingFor([&] { return !Dialogs.Failures.empty(); }, 30000));
    EXPECT_EQ(Dialogs.Failures,
              (std::vector<std::string>{"无法创建输出目录 " + impossible + "：路径中有一项不是文件夹"}));
}

// A row whose output the converter could not write fails at once; its box,
// which says what the folder's trouble is, comes once the folder answers.
TEST_F(OutputFolderHeld, AnOutputFailureFailsTheRowAtOnceAndItsBoxComesOnceTheFolderAnswers) {
    Controller.SetOutputFolder(Share + "/out");
    AddFile(Make("a.avi"));
    SetWindowWaitMs(StepWaitMs);
    ASSERT_TRUE(Controller.btnStartClick());
    SetWindowWaitMs(TFileDoor::SliceMs);
    ASSERT_EQ(Converter.Outputs.size(), 1u);
    const std::string partial = Converter.Outputs[0].FileName;
    THeldFolder held(Share);
    Converter.RaiseFromWorker(TerminateReport(0, false, "Cannot open " + partial + ": Permission denied"));
    Serve();
    EXPECT_TRUE(held.Answering()) << "the report waited for the door's judgement";
    EXPECT_EQ(Cell(0, fcProgress), FailedProgressText);
    EXPECT_TRUE(Dialogs.Failures.empty());
    held.Answer();
    EXPECT_TRUE(WaitServingFor([&] { return !Dialogs.Failures.empty(); }, 30000));
    ASSERT_EQ(Dialogs.Failures.size(), 1u);
    EXPECT_EQ(Dialogs.Failures[0].rfind(
                  "无法保存 " + Cell(0, fcOutputFile) + "（输出目录 " + Share + "/out）：", 0),
              0u)
        << Dialogs.Failures[0];
    EXPECT_EQ(Dialogs.Failures[0].find(".duva-partial"), std::string::npos) << Dialogs.Failures[0];
}

// The record of kept outputs on the share: the start waits a slice for it,
// and what an earlier program kept takes its name once the share answers.
TEST_F(OutputFolderHeld, TheRecordOfKeptOutputsIsTakenOverOnceTheShareAnswers) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string folder = (Dir / "elsewhere").string();
    std::filesystem::create_directories(folder);
    const std::string kept = ".duva-partial-" + std::to_string(gone) + "-0-a.mp4";
    std::ofstream(folder + "/" + kept) << "a whole output";
    const TOutputRecord record(Share + "/state/outputs");
    std::string error;
    ASSERT_TRUE(record.Change(
        [&](TOutputRecordEntries& AEntries) {
            AEntries.Kept.push_back({gone, folder, kept, "a.mp4", false, 0, 0, {}});
        },
        error))
        << error;

    THeldFolder held(Share);
    Controller.AttachOutputRecord(record.FileName());
    EXPECT_TRUE(held.Answering()) << "the start waited for the door's judgement";
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + kept));
    held.Answer();
    EXPECT_TRUE(WaitServingFor([&] { return std::filesystem::exists(folder + "/a.mp4"); }, 30000));
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + kept));
}
