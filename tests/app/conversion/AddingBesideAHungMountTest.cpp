// Adding files beside a mount that stopped answering: the rows' checks, the
// probes and the output names reach the disk through the file door, so the
// window waits no longer than its bound, and what does not answer is named.

#include "app/conversion/WindowWait.h"
#include "platform/sys/TFileDoor.h"
#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

using Clock = std::chrono::steady_clock;

// How long a step beside the hung mount may take: the door's bound, with
// room for a machine loaded by the tests beside (the step's own work takes
// seconds there); one that waits on the mount takes the watchdog's minute.
constexpr auto StepBound = std::chrono::milliseconds(TFileDoor::AnswerMs + 18000);

class AddingBesideAHungMount : public RealConversion {
protected:
    bool Mount(TFuseOptions AServing = {}) {
        return StartMountCase() &&
               MountNas({{"videos/held.mkv", "not read"}, {"videos/late.mkv", "not read"}}, AServing);
    }
    // In a case started by StartMountCase.
    bool MountNas(const std::vector<TFuseEntry>& AEntries, TFuseOptions AServing = {}) {
        Hung = std::make_unique<THungMount>(Folder.Path() + "nas", AEntries, AServing);
        EXPECT_EQ(Hung->Error(), "");
        return Hung->Error().empty();
    }
    // From here on the GUI thread reaches the case's folders only through
    // the door.
    void WatchFileCalls() {
        WatchGuiFileCalls(Folder.Path());
        WatchGuiFileCalls(Hung->MountPoint());
        Watching = true;
    }
    void TearDown() override {
        if (Watching) {
            EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{}) << "made by the GUI thread itself";
            StopWatchingGuiFileCalls();
        }
        Hung.reset();
        RealConversion::TearDown();
    }
    bool Watching = false;
    std::unique_ptr<THungMount> Hung;
};

} // namespace

// The output folder lies on the mount (as the start may have left it): a
// local clip is added all the same, its output named without the disk's word.
// The window waits for the folder's first look a slice, not until the door
// gives the folder up (the door's whole bound, 6 s), and makes no other
// look while that one is under way.
TEST_F(AddingBesideAHungMount, AFileIsAddedWhileTheOutputFolderDoesNotAnswer) {
    if (!Mount()) return;
    SetWindowWaitMs(TFileDoor::SliceMs);
    Add("warm", 0, 0); // the media libraries loaded: no part of what is timed
    Controller.SetOutputFolder(Hung->MountPoint() + "/out");
    Hung->Hang();
    THungMountWatchdog watchdog(*Hung);
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        const Clock::time_point begin = Clock::now();
        Add(name, 0, 0);
        EXPECT_LT(Clock::now() - begin, StepBound) << "the add waited on the output folder";
        if (std::string(name) == "first")
            EXPECT_TRUE(TFileDoor::Instance().Answering(Hung->MountPoint()))
                << "the add waited until the door gave the folder up";
    }
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
    EXPECT_EQ(Controller.Files().Text(1, fcOutputFile).rfind("first", 0), 0u);
    EXPECT_EQ(Controller.Files().Text(2, fcOutputFile).rfind("second", 0), 0u);
}

// Files and a folder on the mount, reached by a link from the home folder as
// a share is: the local file of a batch is added, the held one named as not
// answering; a folder there is said not to answer. Each batch asks the door
// once, so the window waits its bound once at most.
TEST_F(AddingBesideAHungMount, WhatDoesNotAnswerIsNamedAndTheRestIsAdded) {
    if (!Mount()) return;
    const std::string nas = Folder.Link(Hung->MountPoint(), "home-nas");
    const std::string local = Folder.Link(FixturePath("clip.mkv"), "local.mkv");
    Add("first", 0, 0); // the media libraries loaded: no part of what is timed
    Hung->Hang();
    THungMountWatchdog watchdog(*Hung);

    Dialogs.Files = std::vector<std::string>{nas + "/videos/held.mkv", local};
    Clock::time_point begin = Clock::now();
    Controller.Button8Click();
    EXPECT_LT(Clock::now() - begin, StepBound);
    EXPECT_EQ(Controller.Files().Count(), 2);
    EXPECT_EQ(Controller.StatusText(), "未能添加的文件：held.mkv（无响应）");

    Dialogs.Directory = nas + "/videos";
    begin = Clock::now();
    Controller.Button12Click();
    EXPECT_LT(Clock::now() - begin, StepBound);
    EXPECT_EQ(Controller.StatusText(),
              "目录 " + nas + "/videos（无响应）：存放它的磁盘或网络位置响应太慢或没有应答");
    EXPECT_EQ(Controller.Files().Count(), 2);
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
}

// The mount answers the checks but holds every read, as a share whose data
// stopped coming: the probe of the first file gives the window back at the
// door's bound and names it as not answering; the second file there is not
// read at all (the mount is known silent), and the local file is added.
TEST_F(AddingBesideAHungMount, AProbeThatDoesNotAnswerNamesTheFileAndTheBatchGoesOn) {
    if (!Mount({.HoldsReads = true})) return;
    const std::string nas = Folder.Link(Hung->MountPoint(), "home-nas");
    const std::string local = Folder.Link(FixturePath("clip.mkv"), "local.mkv");
    Add("first", 0, 0); // the media libraries loaded: no part of what is timed
    THungMountWatchdog watchdog(*Hung);
    WatchFileCalls();

    Dialogs.Files = std::vector<std::string>{nas + "/videos/held.mkv", nas + "/videos/late.mkv", local};
    const Clock::time_point begin = Clock::now();
    Controller.Button8Click();
    EXPECT_LT(Clock::now() - begin, StepBound);
    EXPECT_EQ(Controller.Files().Count(), 2);
    // The last chosen is probed first.
    EXPECT_EQ(Controller.StatusText(), "未能添加的文件：late.mkv（无响应）、held.mkv（无响应）");
    EXPECT_EQ(Hung->HeldRequests(), 1) << "each hung mount costs one wait";
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
}

// A row's input on the mount and a file of its name in the (local) output
// folder: whether that file is the input is asked of the input's own mount,
// so the hold silences that mount, and the output folder's goes on
// answering for every later call.
TEST_F(AddingBesideAHungMount, AnInputThatDoesNotAnswerSilencesItsOwnMountOnly) {
    if (!StartMountCase()) return;
    Add("first", 0, 0);
    const std::string extension =
        std::filesystem::path(Controller.Files().Text(0, fcOutputFile)).extension().string();
    std::ifstream clip(FixturePath("clip.mkv"), std::ios::binary);
    if (!MountNas({{"videos/held" + extension, std::string(std::istreambuf_iterator<char>(clip), {})}}))
        return;
    Dialogs.File = Hung->MountPoint() + "/videos/held" + extension;
    Controller.btnAddClick();
    ASSERT_EQ(Controller.Files().Count(), 2) << Controller.StatusText();
    ASSERT_EQ(Controller.Files().Text(1, fcOutputFile), "held" + extension);
    Folder.Write("out/held" + extension, "not the input");
    Hung->Hang();
    THungMountWatchdog watchdog(*Hung);
    WatchFileCalls();

    const Clock::time_point begin = Clock::now();
    Controller.SetOutputFolder(Controller.OutputFolder()); // the rows' names decided afresh
    EXPECT_LT(Clock::now() - begin, StepBound);
    EXPECT_EQ(TFileDoor::Instance().SilentMounts(), std::vector<std::string>{Hung->MountPoint()});
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
}
