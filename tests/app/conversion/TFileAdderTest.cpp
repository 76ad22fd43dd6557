// Adding files alone, against a fake host: no controller, no window.
#include "app/conversion/TFileAdder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/conversion/FakeRoadHost.h"
#include "tests/support/TTempFolder.h"

namespace {

// Each test lists inputs under in/ of a temporary folder and drives the adder against a fake host
// whose prober, dialogs and converter are scripted per test.
class TFileAdderTest : public ::testing::Test {
protected:
    void SetUp() override { Host.Output.SetPath((Root() / "out").string()); }
    // Writes a one-byte file at in/AName, creating in/ first, and returns its full path, the key
    // the fake prober's table is looked up by.
    std::string Make(const std::string& AName) {
        const auto path = Root() / "in" / AName;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }

    std::filesystem::path Root() const { return Temp.Path(); }

    TTempFolder Temp;
    TFakeRoadHost Host;
    TFileAdder Adder{Host};
};

// Three files are chosen and the middle one is refused by the prober, so only two rows must
// result.
TEST_F(TFileAdderTest, AFileTheProberRefusesIsSkippedWithItsReasonAndTheOthersAreAdded) {
    const std::string bad = Make("bad.avi");
    Host.FakeProber.Files[bad].Error = "Invalid data found when processing input";
    Host.RecordingDialogs.Files = std::vector<std::string>{Make("a.avi"), bad, Make("c.avi")};
    Adder.AddFiles();

    ASSERT_EQ(Host.Files.Count(), 2);
    // The last chosen file first, so the first chosen ends as the last row.
    EXPECT_EQ(Host.Files.Text(0, fcInputFile), (Root() / "in" / "c.avi").string());
    EXPECT_EQ(Host.Files.Text(1, fcInputFile), (Root() / "in" / "a.avi").string());
    EXPECT_EQ(Host.Files.Text(1, fcOutputFile), "a.mp4");
    EXPECT_EQ(Host.Files.Text(1, fcTaskNumber), "2");
    EXPECT_EQ(Host.Files.Row(1).OwnName.Extension, ".mp4");
    EXPECT_EQ(Host.Files.ItemIndex(), 1);
    EXPECT_EQ(Host.RunState, TRunState::Listed);
    EXPECT_EQ(Host.Status.rfind("未能添加的文件：bad.avi（", 0), 0u) << Host.Status;
    EXPECT_EQ(Host.Progress, (std::vector<int>{1, 2}));
}

// Each case arranges one failure for a single chosen file and expects no row and exactly the given
// status text.
TEST_F(TFileAdderTest, WhatCannotBeAddedIsNamedInTheStatusTextAndAddsNoRow) {
    struct {
        const char* name;
        std::function<void(TFakeRoadHost&, const std::string& AFile)> arrange;
        const char* status; // in the user's words alone: the libraries' are the log's
    } cases[] = {
        {"libraries that do not load",
         [](TFakeRoadHost& AHost, const std::string&) {
             AHost.ScriptedConverter.Loaded = false;
             AHost.ScriptedConverter.LoadSucceeds = false;
         },
         "无法加载媒体库"},
        {"a file that is gone",
         [](TFakeRoadHost&, const std::string& AFile) { std::filesystem::remove(AFile); },
         "无法添加文件 gone.avi：文件不存在"},
        {"a file the prober refuses",
         [](TFakeRoadHost& AHost, const std::string& AFile) {
             AHost.FakeProber.Files[AFile].Error = "Invalid data found when processing input";
         },
         "无法添加文件 gone.avi：文件已损坏或格式不受支持"},
    };
    for (const auto& c : cases) {
        // A fresh host and adder per case, so the unloadable libraries of the first case do not
        // carry into the later ones.
        TFakeRoadHost host;
        TFileAdder adder(host);
        // Made again on every pass, so the file removed by the second case exists again for the
        // third.
        const std::string file = Make("gone.avi");
        host.RecordingDialogs.File = file;
        // Runs after the dialog is given the file and before AddFile, so each case's failure is in
        // place when the adder asks.
        c.arrange(host, file);
        adder.AddFile();
        EXPECT_EQ(host.Files.Count(), 0) << c.name;
        EXPECT_EQ(host.Status, c.status) << c.name;
    }
}

TEST_F(TFileAdderTest, AnAddingStoppedByTheWindowKeepsTheRowsAddedSoFarAndSaysNothing) {
    // Adding stops at the first progress step, which leaves only c.avi, the last chosen and so the
    // first added.
    Host.StopAtProgress = 1;
    Host.RecordingDialogs.Files = std::vector<std::string>{Make("a.avi"), Make("b.avi"), Make("c.avi")};
    Adder.AddFiles();
    ASSERT_EQ(Host.Files.Count(), 1);
    EXPECT_EQ(Host.Files.Text(0, fcInputFile), (Root() / "in" / "c.avi").string());
    EXPECT_EQ(Host.Status, "");
}

TEST_F(TFileAdderTest, AFolderWithoutAUsableFileSaysSo) {
    Make("only.avi");
    // The key must be the same full path Make built, or the prober opens the file with its
    // defaults.
    Host.FakeProber.Files[(Root() / "in" / "only.avi").string()].Error = "Invalid data";
    Host.RecordingDialogs.Directory = (Root() / "in").string();
    Adder.AddFolder();
    EXPECT_EQ(Host.Files.Count(), 0);
    ASSERT_EQ(Host.RecordingDialogs.Informations.size(), 1u);
    EXPECT_EQ(Host.RecordingDialogs.Informations[0], "在该目录没有发现可以用的视频或音频文件！");
}

} // namespace
