// The program as a user starts it: on a private X server, with a home folder
// of its own, a file added through the add button's menu and the open dialog,
// converted with the start button, and the window closed as a window manager
// closes it.

#include "media/TFFmpegLoader.h"
#include "media/prober/TAVProbe.h"
#include "tests/support/WavFile.h"

// Last: it brings Xlib, whose macros clash with the names above.
#include "ProgramX11Fixture.h"

namespace fs = std::filesystem;

TEST_F(ProgramX11, AFileIsAddedConvertedAndTheWindowClosesWithCodeZero) {
    Start();
    XPoint client{};
    const Window window = WaitForMainWindow(client);
    ASSERT_NE(window, 0u) << "the main window never mapped";
    AddFileWithOpenDialog(client);
    if (HasFatalFailure()) return;

    // Start; the run ends by opening the output folder ("转换完成后：" first choice).
    Click(client.x + 585 + 70, client.y + 358 + 30);
    ASSERT_TRUE(WaitFor([&] { return !OpenedText().empty(); }, 120000)) << "the run never ended";
    const std::string folder = OpenedText().substr(0, OpenedText().find('\n'));
    const std::string output = folder + "/in.mp4";
    ASSERT_TRUE(fs::exists(output)) << output;

    // The first iPod profile: MPEG-4 at 320 x 240 with sound.
    ASSERT_TRUE(FFLoader.Load(ProbeLibraries)) << FFLoader.LastErrMsg();
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(output));
    ASSERT_GT(probe.VideoStreamCount(), 0);
    EXPECT_EQ(probe.FirstVideoStreamInfo().Width, 320);
    EXPECT_EQ(probe.FirstVideoStreamInfo().Height, 240);
    EXPECT_GT(probe.AudioStreamCount(), 0);

    RequestClose(window);
    EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
}

// A logout or a shutdown sends SIGTERM: the program closes as its window
// does, with a file open in the preview (the player's library took the
// signals for itself once) and with a conversion running, whose unfinished
// output goes with it.
TEST_F(ProgramX11, SigtermClosesTheProgramAsItsWindowDoes) {
    for (const bool converting : {false, true}) {
        SCOPED_TRACE(converting ? "converting" : "in the preview");
        if (converting) {
            fs::remove(Folder.Path() + "home/in.mkv");
            Folder.Link(FixturePath("long_20s.mkv"), "home/in.mkv");
        }
        Start();
        XPoint client{};
        ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
        AddFileWithOpenDialog(client);
        if (HasFatalFailure()) return;
        if (converting) {
            Click(client.x + 585 + 70, client.y + 358 + 30);
            ASSERT_TRUE(
                WaitFor([&] { return !WrittenPartialsBelow(Folder.Path() + "home").empty(); }, 30000));
        }
        kill(Pid, SIGTERM);
        EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
        EXPECT_TRUE(PartialOutputsBelow(Folder.Path() + "home").empty());
        EXPECT_TRUE(fs::exists(Folder.Path() + "program/option.ini"));
    }
}

// A file of a tiny sample rate open in the preview: the sound device played
// at the file's rate, one buffer lasted 17 minutes at 1 Hz and 10 s at
// 100 Hz, and closing the program waited for it.
TEST_F(ProgramX11, SigtermEndsTheProgramWithAFileOfATinySampleRateInThePreview) {
    for (const int rate : {1, 100}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        const std::string name = "tiny" + std::to_string(rate) + ".wav";
        Folder.Write("home/" + name, WavBytes({.Rate = rate, .Channels = 1, .Frames = rate * 60}));
        Start();
        XPoint client{};
        ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
        AddFileWithOpenDialog(client, name);
        if (HasFatalFailure()) return;
        // The row, selected, opens in the preview.
        Click(client.x + 60, client.y + 121 + 30);
        ASSERT_TRUE(WaitFor([&] { return HasThread("player"); }, 30000)) << "the preview never opened";
        kill(Pid, SIGTERM);
        EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
        KillProgram(); // one still there goes before the next starts
    }
}

// A logout ends the X server under a running conversion with a file open in
// the preview: the program removes its unfinished output and ends. Xlib's
// own handler called exit(), whose static destructors waited for the
// preview's thread for ever, and the hidden output stayed.
TEST_F(ProgramX11, ALostDisplayEndsTheProgramAndRemovesItsUnfinishedOutput) {
    fs::remove(Folder.Path() + "home/in.mkv");
    Folder.Link(FixturePath("long_20s.mkv"), "home/in.mkv");
    Start();
    XPoint client{};
    ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
    AddFileWithOpenDialog(client);
    if (HasFatalFailure()) return;
    Click(client.x + 60, client.y + 121 + 30);
    ASSERT_TRUE(WaitFor([&] { return HasThread("player"); }, 30000)) << "the preview never opened";
    Click(client.x + 585 + 70, client.y + 358 + 30);
    ASSERT_TRUE(WaitFor([&] { return !WrittenPartialsBelow(Folder.Path() + "home").empty(); }, 30000));

    // This connection goes first: Xlib's own handler would end the test.
    XCloseDisplay(FConnection);
    FConnection = nullptr;
    Server.reset();
    EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(1));
    EXPECT_TRUE(PartialOutputsBelow(Folder.Path() + "home").empty());
}

// The terminal closing (SIGHUP) ends the program as SIGTERM does, no
// unfinished output left behind; a second signal ends it at once, with
// 128 + the signal (what it leaves goes at the next start: its process is gone).
TEST_F(ProgramX11, SighupEndsTheProgramAndASecondSignalEndsItAtOnce) {
    fs::remove(Folder.Path() + "home/in.mkv");
    Folder.Link(FixturePath("long_20s.mkv"), "home/in.mkv");
    const std::vector<std::vector<int>> cases = {{SIGHUP}, {SIGHUP, SIGTERM}, {SIGTERM, SIGINT}};
    for (const std::vector<int>& signals : cases) {
        SCOPED_TRACE(::testing::PrintToString(signals));
        Start();
        XPoint client{};
        ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
        AddFileWithOpenDialog(client);
        if (HasFatalFailure()) return;
        Click(client.x + 585 + 70, client.y + 358 + 30);
        ASSERT_TRUE(WaitFor([&] { return !WrittenPartialsBelow(Folder.Path() + "home").empty(); }, 30000));
        for (int signal : signals)
            kill(Pid, signal);
        const std::optional<int> code = ExitCode(QuitMs);
        if (signals.size() == 1) {
            EXPECT_EQ(code, std::optional<int>(0));
            EXPECT_EQ(PartialOutputsBelow(Folder.Path() + "home"), std::vector<std::string>{});
        } else {
            // Two kinds of signal are never merged: the second ends it, whichever comes first.
            ASSERT_TRUE(code.has_value());
            EXPECT_TRUE(*code == 128 + signals[0] || *code == 128 + signals[1]) << *code;
        }
    }
}

// An output folder renamed while a conversion writes into it: the
// unfinished output is removed from the folder's new place as the program
// ends.
TEST_F(ProgramX11, AnOutputFolderMovedMidRunKeepsNoUnfinishedOutput) {
    fs::remove(Folder.Path() + "home/in.mkv");
    Folder.Link(FixturePath("long_20s.mkv"), "home/in.mkv");
    Start();
    XPoint client{};
    ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
    AddFileWithOpenDialog(client);
    if (HasFatalFailure()) return;
    Click(client.x + 585 + 70, client.y + 358 + 30);
    std::vector<std::string> partials;
    ASSERT_TRUE(
        WaitFor([&] { return !(partials = WrittenPartialsBelow(Folder.Path() + "home")).empty(); }, 30000));
    const fs::path folder = fs::path(partials.front()).parent_path();
    const fs::path moved = Folder.Path() + "home/moved-away";
    fs::rename(folder, moved);
    kill(Pid, SIGTERM);
    EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
    EXPECT_EQ(PartialOutputsBelow(Folder.Path() + "home"), std::vector<std::string>{});
}

// SIGTERM while a modal box waits for the user (the open dialog): the
// program still ends.
TEST_F(ProgramX11, SigtermEndsTheProgramWithTheOpenDialogShown) {
    Start();
    XPoint client{};
    ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
    OpenAddMenu(client);
    if (HasFatalFailure()) return;
    Click(client.x + 44, client.y + 106 + 12);
    ASSERT_TRUE(WaitFor([&] { return FindWindow("打开文件") != 0; }, 30000)) << "no open dialog";
    kill(Pid, SIGTERM);
    EXPECT_TRUE(ExitCode(QuitMs).has_value());
}
