#include "app/settings/TSettings.h"
#include "tests/app/conversion/ControllerFixture.h"

// The run's settings as the window's boxes give them, and what the window
// is told of the controller's changes.
class RunSettings : public ControllerFixture {
protected:
    // Converts one row to its end and clears the list again.
    void RunOne(const std::string& AName) {
        AddFile(Make(AName));
        ASSERT_TRUE(Controller.btnStartClick());
        Converter.RaiseFromWorker(TTerminateInfo{0, true, false, {}});
        Converter.RaiseFromWorker(TTerminateInfo{-1, false, false, {}});
        Serve();
        ASSERT_EQ(Controller.State(), TRunState::Finished);
        Controller.btnClearClick();
    }
};

TEST_F(RunSettings, TheAfterRunBoxChoosesTheActionByItsIndex) {
    struct Case {
        int Index; // "转换完成后："
        std::size_t Opened;
        int PowerOffs;
    } cases[] = {
        {0, 1, 0},  // "打开输出文件夹"
        {1, 0, 1},  // "关闭计算机"
        {2, 0, 0},  // "不进行任何操作"
        {1, 0, 1},  // and back
        {-1, 0, 1}, // no entry: the last choice holds
        {3, 0, 1},  // nor does an index past the list
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Desktop.Opened.clear();
        Desktop.PowerOffs = 0;
        Controller.lxSkinComboBox5Change(c.Index);
        RunOne("clip" + std::to_string(run++) + ".avi");
        EXPECT_EQ(Desktop.Opened.size(), c.Opened);
        EXPECT_EQ(Desktop.PowerOffs, c.PowerOffs);
    }
}

TEST_F(RunSettings, TheExistingFileBoxOverwritesOrRenames) {
    std::ofstream(Dir / "out" / "a.mp4") << "earlier";
    Controller.lxSkinComboBox6Change(0); // "直接覆盖"
    AddFile(Make("a.avi"));
    EXPECT_EQ(Cell(0, fcOutputFile), "a.mp4");
    Controller.btnClearClick();
    Controller.lxSkinComboBox6Change(1); // "自动重命名"
    AddFile(Make("a.avi"));
    EXPECT_EQ(Cell(0, fcOutputFile), "a_1.mp4");
}

TEST_F(RunSettings, TheProcessorBoxSetsThePriorityAtTheNextStart) {
    struct Case {
        int Index; // "CPU利用方式："
        TThreadPriority Priority;
    } cases[] = {
        {3, TThreadPriority::tpNormal}, // "正常优先级"
        {0, TThreadPriority::tpIdle},   // "系统空闲时"
        {1, TThreadPriority::tpLowest}, // "最低优先级"
        {2, TThreadPriority::tpLower},  // "较低优先级"
        {-1, TThreadPriority::tpLower}, // no entry: the last choice holds
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Controller.lxSkinComboBox8Change(c.Index);
        EXPECT_NE(Converter.Priority, c.Priority) << "not before the start";
        RunOne("clip" + std::to_string(run++) + ".avi");
        EXPECT_EQ(Converter.Priority, c.Priority);
        Converter.Priority.reset();
    }
}

// The window's preview switch and the options' stored preview set the same
// flag; saving any other option must not undo the switch.
TEST_F(RunSettings, ThePreviewSwitchHoldsUntilTheStoredPreviewChanges) {
    TSettings settings((Dir / "option.ini").string());
    ASSERT_TRUE(settings.SetShowPreview(false));
    TConversionController controller(Converter, Prober, Dialogs, Desktop);
    controller.AttachSettings(settings);
    EXPECT_FALSE(Converter.Preview);

    controller.lxSkinCheckRadioBox8Click(true);
    EXPECT_TRUE(Converter.Preview);
    ASSERT_TRUE(settings.SetThreadCount(3));
    EXPECT_TRUE(Converter.Preview) << "another option saved";
    EXPECT_TRUE(controller.Preview());

    ASSERT_TRUE(settings.SetShowPreview(true));
    controller.lxSkinCheckRadioBox8Click(false);
    EXPECT_FALSE(Converter.Preview);
    ASSERT_TRUE(settings.SetShowPreview(false));
    ASSERT_TRUE(settings.SetShowPreview(true));
    EXPECT_TRUE(Converter.Preview) << "the stored preview changed";
    EXPECT_TRUE(controller.Preview());
}

// One notification per command, however many steps it takes inside, and
// one for each report the converter raises.
TEST_F(RunSettings, TheWindowIsToldOnceForEachCommandAndEachReport) {
    int changes = 0;
    Controller.OnChange = [&] { ++changes; };
    const auto told = [&](auto AStep) {
        changes = 0;
        AStep();
        return changes;
    };
    Dialogs.Files = std::vector<std::string>{Make("a.avi"), Make("b.avi"), Make("c.avi")};
    EXPECT_EQ(told([&] { Controller.Button8Click(); }), 1) << "three files added";
    EXPECT_EQ(told([&] { Controller.lvFilesSelectItem(1); }), 1);
    EXPECT_EQ(told([&] { Controller.btnRemoveClick(); }), 1) << "removed, the first row selected";
    EXPECT_EQ(told([&] { Controller.lxSkinImagesMenu1Change(AviEntry); }), 1);
    EXPECT_EQ(told([&] { Controller.btnStartClick(); }), 1);

    TProgressInfo progress;
    progress.TaskIndex = 1;
    progress.CurrentDuration = 60'000'000;
    progress.TotalDuration = 600'000'000;
    EXPECT_EQ(told([&] { Converter.RaiseProgress(progress); }), 1);
    EXPECT_EQ(Cell(1, fcProgress), "10%");
    EXPECT_EQ(told([&] {
                  Converter.RaiseFromWorker(TTerminateInfo{0, true, false, {}});
                  Serve();
              }),
              1);
    EXPECT_EQ(told([&] { Controller.btnPauseClick(); }), 1);

    // Closing tells nothing: the window is going.
    EXPECT_EQ(told([&] { Controller.FormCloseQuery(); }), 0);
    EXPECT_EQ(told([&] { Controller.btnClearClick(); }), 0);
}
