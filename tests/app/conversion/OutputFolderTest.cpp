#include "app/conversion/OpenDialogFilter.h"
#include "app/settings/TSettings.h"
#include "platform/sys/MainThread.h"
#include "tests/app/conversion/ControllerFixture.h"

class OutputFolder : public ControllerFixture {
protected:
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < Controller.Files().Count(); ++i)
            names.push_back(Cell(i, fcOutputFile));
        return names;
    }
};

TEST_F(OutputFolder, ANewFolderGivesEveryRowANameFreeThereAndNeverAnInput) {
    Controller.lxSkinImagesMenu1Change(AviEntry);
    const std::string a = Make("a.avi");
    Dialogs.Files = std::vector<std::string>{a, Make("b.mp4"), Make("c.mp4")};
    Controller.Button8Click();
    ASSERT_EQ(Names(), (std::vector<std::string>{"c.avi", "b.avi", "a.avi"}));

    // The inputs' own folder: a.avi is an input there, b.avi a file on disk.
    std::ofstream(Dir / "in" / "b.avi") << "taken";
    Dialogs.OutputDirectory = (Dir / "in").string();
    Controller.lxSkinButton5Click();
    EXPECT_EQ(Controller.OutputFolder(), (Dir / "in").string());
    EXPECT_EQ(Names(), (std::vector<std::string>{"c.avi", "b_1.avi", "a_1.avi"}));

    // The start builds every output in the folder chosen last.
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_EQ(Converter.Outputs.size(), 3u);
    const std::filesystem::path partial = Converter.Outputs[2].FileName;
    EXPECT_EQ(partial.parent_path(), Dir / "in");
    EXPECT_EQ(ParsePartialOutputName(partial.filename().string())->Final, "a_1.avi");
    EXPECT_NE(Converter.Outputs[2].FileName, a);
}

// "浏览" opens on the current output folder, the chosen one next time.
TEST_F(OutputFolder, BrowseOpensOnTheCurrentOutputFolder) {
    const std::string first = Controller.OutputFolder();
    ASSERT_FALSE(first.empty());
    Dialogs.OutputDirectory = (Dir / "in").string();
    Controller.lxSkinButton5Click();
    Controller.lxSkinButton5Click();
    EXPECT_EQ(Dialogs.StartFolders, (std::vector<std::string>{first, (Dir / "in").string()}));
}

TEST_F(OutputFolder, CancelAMissingFolderOrARunningConversionChangeNothing) {
    const std::string before = Controller.OutputFolder();
    Controller.lxSkinButton5Click(); // cancelled
    Dialogs.OutputDirectory = (Dir / "gone").string();
    Controller.lxSkinButton5Click();
    EXPECT_EQ(Controller.OutputFolder(), before);

    AddFile(Make("a.avi"));
    ASSERT_TRUE(Controller.btnStartClick());
    Dialogs.OutputDirectory = (Dir / "in").string();
    const int calls = Dialogs.OpenCalls;
    Controller.lxSkinButton5Click();
    EXPECT_EQ(Dialogs.OpenCalls, calls) << "the browse button is disabled while converting";
    EXPECT_EQ(Controller.OutputFolder(), before);

    Controller.lxSkinButton6Click();
    EXPECT_EQ(Desktop.Opened, std::vector<std::string>{before});
}

TEST_F(OutputFolder, TheSettingsFileHoldsTheFolderAndTheThreadCount) {
    const std::string ini = (Dir / "option.ini").string();
    const std::string stored = (Dir / "stored" / "deep").string();
    {
        std::filesystem::create_directories(stored);
        TSettings writer(ini);
        ASSERT_TRUE(writer.WriteOutputFolder(stored));
        std::filesystem::remove_all(Dir / "stored");
    }
    TSettings settings(ini);
    TConversionController controller(Converter, Prober, Dialogs, Desktop);
    controller.AttachSettings(settings);
    controller.Initialize();
    // Read at start-up, the missing folder made again.
    EXPECT_EQ(controller.OutputFolder(), stored);
    EXPECT_TRUE(std::filesystem::is_directory(stored));
    // The open dialogs' filters, the first entry selected.
    EXPECT_EQ(Dialogs.Filter, OpenDialogFilter());
    EXPECT_EQ(Dialogs.FilterIndex, 0);

    // A browsed folder is written back.
    Dialogs.OutputDirectory = (Dir / "out").string();
    controller.lxSkinButton5Click();
    EXPECT_EQ(TSettings(ini).ReadOutputFolder(), (Dir / "out").string());

    // The options form's count is what a run uses; its preview box switches
    // the converter's preview.
    ASSERT_TRUE(settings.SetShowPreview(true));
    EXPECT_TRUE(Converter.Preview);
    ASSERT_TRUE(settings.SetThreadCount(3));
    Dialogs.File = Make("a.avi");
    controller.btnAddClick();
    ASSERT_TRUE(controller.btnStartClick());
    EXPECT_EQ(Converter.StartedWith, 3);
}

TEST(OpenDialogFilterText, HasItsFourEntriesAllFilesFirst) {
    const std::string& filter = OpenDialogFilter();
    EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 8);
    EXPECT_EQ(filter.rfind("所有文件格式 (*.*)|*.*|支持的视频/音频文件格式|*.AVI;", 0), 0u);
    EXPECT_NE(filter.find("*.SWF;*.FLAC;"), std::string::npos);
    EXPECT_NE(filter.find("|支持的视频文件格式|"), std::string::npos);
    EXPECT_EQ(filter.substr(filter.size() - 7), ";*.AC3|");
}

// A stored output folder that cannot be made stays the folder, and a box of
// its own says so, with the cause, once the window shows.
TEST_F(OutputFolder, AStoredFolderThatCannotBeMadeIsToldAtStartUp) {
    const std::string ini = (Dir / "option.ini").string();
    std::ofstream((Dir / "file").string()) << "not a folder";
    const std::string impossible = (Dir / "file" / "out").string();
    std::ofstream(ini) << "[OutPath]\r\nOutPath=" << impossible << "\r\n";
    TSettings settings(ini);
    TConversionController controller(Converter, Prober, Dialogs, Desktop);
    controller.AttachSettings(settings);
    controller.Initialize();
    EXPECT_EQ(controller.OutputFolder(), impossible);
    Serve();
    EXPECT_TRUE(Dialogs.Failures.empty()) << "not before the window shows";
    controller.ShowNotices();
    Serve();
    EXPECT_EQ(Dialogs.Failures,
              (std::vector<std::string>{"无法创建输出目录 " + impossible + "：路径中有一项不是文件夹"}));
    EXPECT_EQ(controller.StatusText(), "");
}

// Opening the output folder (a run's end does it) waits for no program's
// start: one that cannot be started is logged later, once the GUI thread is
// served, and not by a controller gone by then.
TEST_F(OutputFolder, OpeningItWaitsForNoProgramAndLogsOneThatCouldNotStartLater) {
    const TTempFolder noPrograms;
    setenv("PATH", noPrograms.Path().c_str(), 1);
    TPlatformDesktopServices desktop;
    auto road = std::make_unique<TFreshRoad>(Dir / "out", desktop);
    const auto logged = [&] {
        for (const std::string& line : road->Controller.Log().Lines())
            if (line.starts_with("Cannot open the output folder ")) return true;
        return false;
    };
    road->Controller.Button20Click();
    EXPECT_FALSE(logged()) << "the click waited for the opener's start";
    EXPECT_TRUE(WaitServingFor(logged, 10000));

    // This failure comes after the controller has gone: it finds nobody.
    road->Controller.Button20Click();
    road.reset();
    WaitServingFor([] { return false; }, 300);
}
