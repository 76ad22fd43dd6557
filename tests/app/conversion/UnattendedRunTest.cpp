// A batch that runs unattended over the real converter: a failed row holds
// nothing up, an output is whole or absent, an input cut short is not taken
// for a success, every video leaves in the format devices play, and one odd
// file in a multi-file add keeps none of the others out.

#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/app/conversion/RecordRuns.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST_F(RealConversion, AFailedRowHoldsUpNeitherTheOthersNorTheRunsEnd) {
    for (const char* name : {"a", "b", "c"})
        Add(name, 5, 0, "clip_1s.mkv"); // "AVI视频"
    // The second input goes after it was added.
    std::filesystem::remove(Controller.Files().Text(1, fcInputFile));
    Controller.SetAfterConversion(TAfterConversion::OpenOutputFolder);

    // The box is modal: its own loop serves the queue, as the real one does,
    // until the run has ended or the user would have closed it.
    std::vector<std::string> seenInsideBox;
    Dialogs.WhileFailureShown = [&] {
        seenInsideBox.push_back(Controller.Files().Text(1, fcProgress));
        WaitServingFor([&] { return Controller.State() == TRunState::Finished; }, 20000);
        seenInsideBox.push_back(Controller.Files().Text(2, fcProgress));
        seenInsideBox.push_back(std::filesystem::exists(Output(2)) ? "output" : "no output");
        seenInsideBox.push_back(Desktop.Opened.empty() ? "no action" : "action");
    };
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));

    EXPECT_EQ(seenInsideBox, (std::vector<std::string>{"失败", "100%", "output", "action"}));
    ASSERT_EQ(Dialogs.Failures.size(), 1u);
    const std::string& text = Dialogs.Failures[0];
    EXPECT_EQ(text, "无法转换 b.mkv：文件不存在");
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), "100%");
    EXPECT_EQ(Controller.StatusText(), "转换结束：0 个文件已停止，1 个文件转换失败。");
}

// What came to a waiting row's input name after it was added is checked at
// its turn as adding checks it: a pipe (whose opening waited for a writer
// for good) or a folder fails its row with adding's reason, the others
// convert.
TEST_F(RealConversion, AnInputThatBecameAPipeOrAFolderFailsItsRowWithTheAddsReason) {
    struct Case {
        const char* Kind;
        const char* Reason;
    };
    for (const Case c : {Case{"pipe", "是管道，不是普通文件"}, Case{"folder", "是文件夹，不是文件"}}) {
        SCOPED_TRACE(c.Kind);
        Controller.btnClearClick();
        Dialogs.Failures.clear();
        const std::string prefix = c.Kind;
        Add(prefix + "a", 5, 0, "clip_1s.mkv");
        Add(prefix + "b", 5, 0, "clip_1s.mkv");
        const std::string input = Controller.Files().Text(0, fcInputFile);
        std::filesystem::remove(input);
        if (c.Kind == std::string("pipe"))
            ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(input);
        ASSERT_TRUE(RunToEnd(1)) << "the run never ended";
        ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));
        EXPECT_EQ(Dialogs.Failures[0], "无法转换 " + prefix + "a.mkv：" + c.Reason);
        EXPECT_EQ(Controller.Files().Text(0, fcProgress), "失败");
        EXPECT_EQ(Controller.Files().Text(1, fcProgress), "100%");
        EXPECT_TRUE(std::filesystem::exists(Output(1)));
    }
}

// What a run killed midway left goes at the next run in its folder, when the
// record knows the run is over and the file's bytes prove it cut short;
// nothing else is touched: a run still running, a link, a folder, a name of
// the older form (no process id proves a run over), a user's files.
TEST_F(RealConversion, AnOutputHasItsNameOnlyOnceWholeAndACrashesLeftoversGoAtTheNextRun) {
    const std::string out = Controller.OutputFolder() + "/";
    const std::string record = Folder.Path() + "state/outputs";
    const TRunIdentity gone = GoneRun(TOutputRecord(record));
    const TRunningRun running(record, Controller.OutputFolder());
    ASSERT_FALSE(running.Run.empty());
    std::string error;
    ASSERT_TRUE(TOutputRecord(record).Change(
        [&](TOutputRecordEntries& AEntries) {
            AEntries.Runs.push_back(gone);
            AEntries.Live.push_back({0, Controller.OutputFolder(), gone.Run});
        },
        error))
        << error;
    const pid_t goneProcess = fork();
    if (goneProcess == 0) _exit(0);
    ASSERT_GT(goneProcess, 0);
    waitpid(goneProcess, nullptr, 0);
    const std::string dead = PartialName(gone, "long.avi", 0);
    const std::string living = ".duva-partial-" + running.Run + "-0-other.avi";
    const std::string linked = PartialName(gone, "linked.avi", 1);
    const std::string folder = PartialName(gone, "folder.avi", 2);
    const std::string older = ".duva-partial-" + std::to_string(goneProcess) + "-0-older.avi";
    const std::string user = ".duva-partial-x-0-mine.avi";
    for (const std::string& name : {dead, living, older, user, std::string("long.avi")})
        std::ofstream(out + name) << "stub";
    const std::string elsewhere = Folder.Write("keep.avi", "someone's file");
    std::filesystem::create_symlink(elsewhere, out + linked);
    std::filesystem::create_directory(out + folder);

    Controller.AttachOutputRecord(record);
    Add("clip", 5, 0);
    Converter.FrameDelayMs = 40;
    Controller.SetThreadCount(1);
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Converted(0); }));
    // Only the leftover of the run that is over was removed.
    std::vector<std::string> left = {std::filesystem::path(Partial(0)).filename().string(),
                                     folder,
                                     linked,
                                     living,
                                     older,
                                     user,
                                     "long.avi"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(FolderNames(), left);
    EXPECT_EQ(Controller.Files().Text(0, fcOutputFile), "clip.avi");
    EXPECT_FALSE(std::filesystem::exists(Output(0))) << "nothing under the final name while it converts";
    EXPECT_TRUE(std::filesystem::exists(elsewhere));

    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }));
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), "100%");
    EXPECT_TRUE(ReadFacts(Output(0)));
    EXPECT_FALSE(std::filesystem::exists(Partial(0)));
}

TEST_F(RealConversion, AnInputCutShortWhileItIsReadIsShownIncomplete) {
    // A copy of its own: the cut must not reach the shared clip.
    const std::string input = Folder.Path() + "cut.mkv";
    std::filesystem::copy_file(FixturePath("long_20s.mkv"), input);
    Controller.lxSkinImagesMenu1Change(5);
    Dialogs.File = input;
    Controller.btnAddClick();
    ASSERT_EQ(Controller.Files().Count(), 1) << Controller.StatusText();
    Converter.FrameDelayMs = 10;
    Controller.SetThreadCount(1);
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Converted(0); }));
    std::filesystem::resize_file(input, std::filesystem::file_size(input) / 3);
    ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }));

    EXPECT_EQ(Controller.Files().Text(0, fcProgress), "不完整");
    EXPECT_EQ(Controller.StatusText(), "转换结束：0 个文件已停止，0 个文件转换失败，1 个文件不完整。");
    // What was read is kept, playable, under the output's name.
    EXPECT_TRUE(ReadFacts(Output(0)));
}

TEST_F(RealConversion, EveryVideoLeavesIn8Bit420WhateverTheSourcesFormat) {
    struct Profile {
        const char* Name;
        int MenuEntry, Row;
    } profiles[] = {
        {"ipod", 0, 0},     // "iPod - (320X240) ...": H.264
        {"avi_h264", 3, 0}, // "AVI - 高清AVI H.264编码视频格式(*.avi)"
        {"mp4_h264", 4, 4}, // "MP4 - MP4 H264编码视频格式(*.mp4)"
        {"dvd", 14, 0},     // MPEG-2, which takes 4:2:2 as well
        {"flv", 8, 0},
    };
    const char* sources[] = {"yuv444p_640x360.nut", "yuv422p_320x240.nut", "yuv422p10_320x240.nut",
                             "rgb_320x240.nut", "pal8_320x240.nut"};
    for (const char* source : sources)
        for (const Profile& p : profiles)
            Add(std::string(p.Name) + "_" + std::filesystem::path(source).stem().string(), p.MenuEntry, p.Row,
                source);
    ASSERT_TRUE(RunToEnd(4, 120000));
    EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();
    for (int row = 0; row < Controller.Files().Count(); ++row) {
        SCOPED_TRACE(Controller.Files().Text(row, fcOutputFile));
        const TPictureFacts facts = ReadPictureFacts(Output(row));
        EXPECT_EQ(facts.PixelFormat, "yuv420p");
        EXPECT_EQ(facts.Profile.find("4:4:4"), std::string::npos) << facts.Profile;
    }
}

TEST_F(RealConversion, AnOddSourceSizeKeptByTheProfileIsMadeEven) {
    Add("odd", 4, 4, "odd_321x241.mkv"); // "MP4 - MP4 H264编码视频格式(*.mp4)"
    const auto& items = Controller.Box(TParameterBox::Resolution).Items();
    const auto keep = std::find(items.begin(), items.end(), "保持原分辨率");
    ASSERT_NE(keep, items.end());
    Controller.lvFilesSelectItem(0);
    Controller.SetParameterIndex(TParameterBox::Resolution, static_cast<int>(keep - items.begin()));
    ASSERT_TRUE(RunToEnd(1));
    EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();
    const auto facts = ReadFacts(Output(0));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->Width, 320);
    EXPECT_EQ(facts->Height, 240);
    EXPECT_EQ(ReadPictureFacts(Output(0)).PixelFormat, "yuv420p");
}

TEST_F(RealConversion, AFifoOrAFolderInAMultiFileAddIsSkippedAndTheRestAdded) {
    const std::string first = Folder.Link(FixturePath("clip_1s.mkv"), "first.mkv");
    const std::string fifo = Folder.Path() + "pipe.mkv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = Folder.Path() + "x.mp4";
    std::filesystem::create_directory(folder);
    const std::string last = Folder.Link(FixturePath("clip_1s.mkv"), "last.mkv");
    Dialogs.Files = std::vector<std::string>{first, fifo, folder, Folder.Path() + "gone.mkv", last};
    Controller.Button8Click();

    ASSERT_EQ(Controller.Files().Count(), 2);
    EXPECT_EQ(Controller.Files().Text(0, fcInputFile), last);
    EXPECT_EQ(Controller.Files().Text(1, fcInputFile), first);
    EXPECT_EQ(Controller.StatusText(), "未能添加的文件：gone.mkv（文件不存在）、x."
                                       "mp4（是文件夹，不是文件）、pipe.mkv（是管道，不是普通文件）");
}

TEST_F(RealConversion, ADanglingLinkUnderTheOutputsNameKeepsTheConversion) {
    Add("clip", 5, 0, "clip_1s.mkv"); // "AVI视频"
    const std::string link = Output(0);
    std::filesystem::create_symlink(Folder.Path() + "gone.avi", link);
    ASSERT_TRUE(RunToEnd(1));
    EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();
    EXPECT_EQ(Controller.Files().Text(0, fcOutputFile), "clip_1.avi");
    EXPECT_TRUE(ReadFacts(Output(0)));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "gone.avi"));
}

// An output name longer than the file system takes loses the end of its stem;
// the add goes on with the files after it, and each converts.
TEST_F(RealConversion, AnOutputNameTooLongForTheFileSystemIsShortenedAndTheAddGoesOn) {
    std::string stem = "ab";
    for (int i = 0; i < 83; ++i)
        stem += "视"; // 251 bytes: with ".mkv" the longest name a file may have
    std::string kept = "ab";
    for (int i = 0; i < 82; ++i)
        kept += "视";
    const std::string first = Folder.Link(FixturePath("clip_1s.mkv"), "first.mkv");
    const std::string longMkv = Folder.Link(FixturePath("clip_1s.mkv"), stem + ".mkv");
    const std::string longMp4 = Folder.Link(FixturePath("clip_1s.mkv"), stem + ".mp4");
    const std::string last = Folder.Link(FixturePath("clip_1s.mkv"), "last.mkv");
    Controller.lxSkinImagesMenu1Change(25);     // "更多音频"
    Controller.lxSkinOfficeComboBox1Change(10); // FLAC
    Dialogs.Files = std::vector<std::string>{first, longMkv, longMp4, last};
    Controller.Button8Click();

    ASSERT_EQ(Controller.Files().Count(), 4) << Controller.StatusText();
    EXPECT_EQ(Controller.StatusText(), "");
    std::vector<std::string> outputs;
    for (int row = 0; row < 4; ++row)
        outputs.push_back(Controller.Files().Text(row, fcOutputFile));
    EXPECT_EQ(outputs,
              (std::vector<std::string>{"last.flac", kept + ".flac", kept + "_1.flac", "first.flac"}));
    ASSERT_TRUE(RunToEnd(2));
    EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();
    for (int row = 0; row < 4; ++row) {
        const auto facts = ReadFacts(Output(row));
        ASSERT_TRUE(facts) << Output(row);
        EXPECT_EQ(facts->AudioCodec, "flac");
    }
}

// A failure says its real cause: a full disk and a damaged input; where
// writing failed, the output's own name and folder, never the temporary one.
TEST_F(RealConversion, AFailureSaysItsRealCauseAndNamesTheOutput) {
    Add("full", 0, 0, "clip_1s.mkv"); // "iPod - (320X240) ...": mp4 writes its first bytes with the header
    Add("noise", 5, 0, "noise.mkv");  // "AVI视频"; no picture of it decodes
    // The disk is full for the first row: its output goes to the device that always is.
    Converter.BeforeOutputSet = [](const std::string& AFileName) {
        if (!AFileName.ends_with("-full.mp4")) return;
        std::filesystem::remove(AFileName);
        std::filesystem::create_symlink("/dev/full", AFileName);
    };
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return Dialogs.Failures.size() == 2; }));
    const std::string out = Controller.OutputFolder();
    EXPECT_EQ(Dialogs.Failures,
              (std::vector<std::string>{"无法保存 full.mp4（输出目录 " + out + "）：磁盘空间不足",
                                        "无法转换 noise.mkv：文件已损坏或格式不受支持"}));
    EXPECT_TRUE(FolderNames().empty());
}

// The output folder removed after adding is made again at the start; one
// that cannot be made says so, one that goes during the run is said to be gone.
TEST_F(RealConversion, AnOutputFolderThatGoesIsMadeAgainOrSaidToBeGone) {
    const std::string out = Controller.OutputFolder();
    Add("clip", 5, 0, "clip_1s.mkv");
    std::filesystem::remove_all(out);
    ASSERT_TRUE(RunToEnd(1));
    EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();
    EXPECT_TRUE(ReadFacts(Output(0)));

    // A file where the folder was: it cannot be made.
    Controller.btnClearClick();
    Add("second", 5, 0, "clip_1s.mkv");
    std::filesystem::remove_all(out);
    std::ofstream(out) << "a file";
    ASSERT_TRUE(RunToEnd(1));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Failures.empty(); }));
    EXPECT_EQ(Dialogs.Failures[0].rfind("无法保存 second.avi（输出目录 " + out + "）：无法创建输出目录：", 0),
              0u)
        << Dialogs.Failures[0];
    EXPECT_EQ(Dialogs.Failures[0].find(".duva-partial"), std::string::npos) << Dialogs.Failures[0];

    // Renamed away while the row converts: the finished output stays in it,
    // under a visible name, and the box says where that folder is now.
    std::filesystem::remove(out);
    std::filesystem::create_directories(out);
    Controller.btnClearClick();
    Dialogs.Failures.clear();
    Add("third", 5, 0, "clip_1s.mkv");
    Converter.FrameDelayMs = 40;
    Controller.SetThreadCount(1);
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_TRUE(WaitFor([&] { return Converted(0); }));
    std::filesystem::rename(out, out + "-moved");
    ASSERT_TRUE(
        WaitFor([&] { return Controller.State() == TRunState::Finished && !Dialogs.Failures.empty(); }));
    EXPECT_EQ(Dialogs.Failures, std::vector<std::string>{"无法保存 third.avi（输出目录 " + out +
                                                         "）：输出目录已不存在（转换好的文件留在 " + out +
                                                         "-moved，名为 third (未保存).avi）"});
    EXPECT_TRUE(ReadFacts(out + "-moved/third (未保存).avi"));
}
