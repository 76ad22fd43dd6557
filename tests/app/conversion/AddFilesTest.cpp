#include "tests/app/conversion/ControllerFixture.h"

using AddFiles = ControllerFixture;

TEST_F(AddFiles, OneFileFillsItsRowAndListsTheWindow) {
    EXPECT_EQ(Controller.State(), TRunState::Empty);
    Controller.lxSkinImagesMenu1Change(Mp4Entry);
    const std::string input = Make("clip.avi");
    AddFile(input);

    ASSERT_EQ(Controller.Files().Count(), 1);
    EXPECT_EQ(Controller.State(), TRunState::Listed);
    EXPECT_EQ(Controller.Files().ItemIndex(), 0);
    EXPECT_EQ(Cell(0, fcInputFile), input);
    EXPECT_EQ(Cell(0, fcDuration), "00:10:00");
    EXPECT_EQ(Cell(0, fcFileSize), "1.5MB");
    EXPECT_EQ(Cell(0, fcOutputFile), "clip.mp4");
    for (auto c : {fcProgress, fcFPS, fcCurrentTime, fcCurrentSize})
        EXPECT_EQ(Cell(0, c), "") << c;
    EXPECT_EQ(Cell(0, fcTaskNumber), "1");
    EXPECT_EQ(Cell(0, fcProfileCode), "500");
    EXPECT_EQ(Cell(0, fcParameterIndexes).size(), 12u);
    EXPECT_EQ(Cell(0, fcDisableVideo), "False");

    // The row keeps its settings; the run makes its task. The file was
    // opened once, by the prober.
    EXPECT_TRUE(Converter.Tasks.empty());
    EXPECT_TRUE(Converter.Outputs.empty());
    EXPECT_EQ(Prober.Loads, 1);
    const TFileRow& row = Controller.Files().Row(0);
    EXPECT_EQ(row.Input.FileName, input);
    EXPECT_EQ(row.Output.FileName, Controller.OutputFolder() + "/clip.mp4");
    // The slot marker of the old design never reaches the engine.
    EXPECT_EQ(row.Output.AudioLanguage, "");
    EXPECT_TRUE(LogHas("***Can do convert."));
    EXPECT_TRUE(LogHas("Duration: 600 s"));
    EXPECT_EQ(Controller.StatusText(), "");
}

TEST_F(AddFiles, DurationUnknownShowsNA) {
    const std::string input = Make("live.ts");
    Prober.Files[input].Duration = 0;
    AddFile(input);
    EXPECT_EQ(Cell(0, fcDuration), "N/A");
}

TEST_F(AddFiles, SeveralFilesAreAddedLastToFirstAndTheFirstChosenIsSelected) {
    const std::string a = Make("a.avi"), b = Make("b.avi"), c = Make("c.avi");
    Dialogs.Files = std::vector<std::string>{a, b, c};
    Controller.Button8Click();
    ASSERT_EQ(Controller.Files().Count(), 3);
    EXPECT_EQ(Cell(0, fcInputFile), c);
    EXPECT_EQ(Cell(1, fcInputFile), b);
    EXPECT_EQ(Cell(2, fcInputFile), a);
    EXPECT_EQ(Controller.Files().ItemIndex(), 2);
    EXPECT_EQ(Cell(2, fcTaskNumber), "3");
}

TEST_F(AddFiles, AFileTheProberRefusesIsSkippedWithItsReasonAndTheOthersAreAdded) {
    const std::string a = Make("a.avi"), b = Make("b.avi"), c = Make("c.avi");
    Prober.Files[b].Error = "not a media file";
    Dialogs.Files = std::vector<std::string>{a, b, c};
    Controller.Button8Click();

    std::vector<std::string> rows;
    for (int i = 0; i < Controller.Files().Count(); ++i)
        rows.push_back(std::filesystem::path(Cell(i, fcInputFile)).filename().string());
    EXPECT_EQ(rows, (std::vector<std::string>{"c.avi", "a.avi"}));
    EXPECT_TRUE(LogHas("***File load error: not a media file"));
    // The user sees the reason, naming the file.
    EXPECT_NE(Controller.StatusText().find("b.avi"), std::string::npos) << Controller.StatusText();
    EXPECT_EQ(Controller.StatusText(), "未能添加的文件：b.avi（文件已损坏或格式不受支持）");
    // Each file is opened once, by the prober; the converter is not asked
    // until the run.
    EXPECT_EQ(Prober.Loads, 3);
    EXPECT_TRUE(Converter.Tasks.empty());
}

TEST_F(AddFiles, LibrariesThatCannotLoadAreLoggedAndNoDialogIsShown) {
    Converter.Loaded = false;
    Converter.LoadSucceeds = false;
    AddFile(Make("a.avi"));
    EXPECT_EQ(Dialogs.OpenCalls, 0);
    EXPECT_TRUE(LogHas("cannot load libavcodec"));
    // The loader's words are the log's; the status bar says what they mean.
    EXPECT_EQ(Controller.StatusText(), "无法加载媒体库");
    EXPECT_EQ(Controller.State(), TRunState::Empty);
}

TEST_F(AddFiles, CancelledOrMissingFileAddsNothing) {
    Dialogs.File.reset();
    Controller.btnAddClick();
    EXPECT_EQ(Controller.StatusText(), "");
    // A file gone since the dialog closed is named in the status panel.
    AddFile((Dir / "in" / "gone.avi").string());
    EXPECT_EQ(Controller.StatusText(), "无法添加文件 gone.avi：文件不存在");
    Dialogs.Files.reset();
    Controller.Button8Click();
    Dialogs.Directory.reset();
    Controller.Button12Click();
    EXPECT_EQ(Controller.Files().Count(), 0);
    EXPECT_TRUE(Dialogs.Informations.empty());
}

TEST_F(AddFiles, FolderAddsItsOwnFilesOnlyAndSaysWhenNothingWasAdded) {
    Make("x.avi");
    Make("y.mp4");
    Make("sub/deep.avi");
    Dialogs.Directory = (Dir / "in").string();
    Controller.Button12Click();
    ASSERT_EQ(Controller.Files().Count(), 2);
    EXPECT_EQ(Controller.Files().ItemIndex(), 1);
    EXPECT_TRUE(Dialogs.Informations.empty());

    // A folder whose files all fail to open adds nothing and says so, and
    // lists the skipped files.
    const std::string bad = Make("bad/only.txt");
    Prober.Files[bad].Error = "Invalid data found when processing input";
    Dialogs.Directory = (Dir / "in" / "bad").string();
    Controller.Button12Click();
    EXPECT_EQ(Controller.Files().Count(), 2);
    EXPECT_EQ(Dialogs.Informations, std::vector<std::string>{"在该目录没有发现可以用的视频或音频文件！"});
    EXPECT_NE(Controller.StatusText().find("only.txt"), std::string::npos);

    // Cancel does nothing, whatever was chosen before.
    Dialogs.Directory.reset();
    Controller.Button12Click();
    EXPECT_EQ(Controller.Files().Count(), 2);
    EXPECT_EQ(Dialogs.Informations.size(), 1u);
}

// "添加整个目录" opens on the folder files were last added from: a folder
// added, or the folder of files chosen in the open dialogs. At first it has
// none, and the dialog opens on the user's videos folder.
TEST_F(AddFiles, TheFolderDialogOpensWhereFilesWereLastAddedFrom) {
    Make("x.avi");
    const std::string other = Make("other/y.avi");
    Dialogs.Directory.reset();
    Controller.Button12Click(); // cancelled: nothing to remember
    Dialogs.Directory = (Dir / "in").string();
    Controller.Button12Click();
    Controller.Button12Click();
    Dialogs.Files = std::vector<std::string>{other};
    Controller.Button8Click();
    Controller.Button12Click();
    EXPECT_EQ(Dialogs.StartFolders,
              (std::vector<std::string>{"", "", (Dir / "in").string(), (Dir / "in" / "other").string()}));
}

// While a folder is added, the status text says how far it has got; the
// window's answer can stop the adding, keeping the rows added so far.
TEST_F(AddFiles, AFolderTellsHowFarItHasGotAndStopsWhenTheWindowCloses) {
    for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi"})
        Make(name);
    Dialogs.Directory = (Dir / "in").string();
    std::vector<std::string> told;
    Controller.OnAddProgress = [&](int ADone, int ATotal) {
        told.push_back(std::to_string(ADone) + "/" + std::to_string(ATotal) + " " + Controller.StatusText());
        EXPECT_EQ(Controller.Files().Count(), ADone);
        return true;
    };
    Controller.Button12Click();
    EXPECT_EQ(told, (std::vector<std::string>{"1/4 正在添加文件：1/4", "2/4 正在添加文件：2/4",
                                              "3/4 正在添加文件：3/4"}));
    EXPECT_EQ(Controller.Files().Count(), 4);
    EXPECT_EQ(Controller.StatusText(), "");

    Controller.btnClearClick();
    Controller.OnAddProgress = [](int ADone, int) { return ADone < 2; };
    Controller.Button12Click();
    EXPECT_EQ(Controller.Files().Count(), 2);
    EXPECT_EQ(Controller.StatusText(), "");
    EXPECT_TRUE(Dialogs.Informations.empty());
}

TEST_F(AddFiles, OutputNamesAreUniqueAcrossRowsAndNeverTheInput) {
    Controller.lxSkinImagesMenu1Change(AviEntry);
    const std::string clip = Make("clip.mp4");
    AddFile(clip);
    AddFile(clip);
    EXPECT_EQ(Cell(0, fcOutputFile), "clip.avi");
    EXPECT_EQ(Cell(1, fcOutputFile), "clip_1.avi");

    // An input in the output folder with the profile's extension is never overwritten.
    Controller.SetOutputFolder((Dir / "in").string());
    const std::string same = Make("same.avi");
    AddFile(same);
    EXPECT_EQ(Cell(2, fcOutputFile), "same_1.avi");
}

TEST_F(AddFiles, AddingNeverTouchesTheSelectedRow) {
    Controller.lxSkinImagesMenu1Change(AviEntry);
    AddFile(Make("a.avi"));
    // The selected row's own parameter edit must survive the next add.
    Controller.SetParameterIndex(TParameterBox::FrameRate, 2);
    const TFileRowTexts before = Controller.Files().Row(0).Columns;
    AddFile(Make("b.avi"));
    EXPECT_EQ(Controller.Files().Row(0).Columns, before);
}
