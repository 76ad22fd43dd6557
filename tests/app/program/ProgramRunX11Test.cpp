// The run of the started program where its inputs or its conversions wait:
// an input that became a pipe, a stop while every conversion is held, and
// the menu keys while a run goes on.

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"

// Last: it brings Xlib, whose macros clash with the names above.
#include "ProgramX11Fixture.h"

namespace fs = std::filesystem;

namespace {

class ProgramRunX11 : public ProgramX11 {
protected:
    void TearDown() override {
        // Held threads are reaped by this process before the program's own
        // end can be: the fixture's plain wait would never return.
        if (Pid > 0 && !Held.empty()) {
            kill(Pid, SIGKILL);
            ExitCodeOfHeld(QuitMs);
        }
        ProgramX11::TearDown();
    }
    XPoint StartButton(XPoint AClient) { return {short(AClient.x + 585 + 70), short(AClient.y + 358 + 30)}; }
    XPoint StopButton(XPoint AClient) { return {short(AClient.x + 585 + 200), short(AClient.y + 358 + 30)}; }
    XPoint SkinButton(XPoint AClient) { return {short(AClient.x + 296), short(AClient.y + 66)}; }
    // The program's threads of that name.
    std::vector<pid_t> Threads(const std::string& AName) {
        std::vector<pid_t> found;
        std::error_code ec;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(Pid) + "/task", ec)) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            if (name == AName) found.push_back(std::stoi(task.path().filename().string()));
        }
        return found;
    }
    // Holds each thread (the others run on) as it begins to read or write one
    // of the conversion's files, as a mount that stopped answering would hold
    // it. Caught anywhere else, it might hold a lock the window needs (a
    // queue's, the allocator's), which no stalled mount does.
    bool Hold(const std::vector<pid_t>& AThreads) {
        for (pid_t tid : AThreads) {
            if (ptrace(PTRACE_SEIZE, tid, nullptr, PTRACE_O_TRACESYSGOOD) != 0) return false;
            Held.push_back(tid);
            if (ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0) return false;
            int status = 0;
            if (waitpid(tid, &status, __WALL) != tid) return false;
            if (!RunToFileAccess(tid)) return false;
        }
        return true;
    }
    // Runs the stopped thread on to the start of its next read or write of a
    // file below the home folder, and stops it there.
    bool RunToFileAccess(pid_t ATid) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int signal = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (ptrace(PTRACE_SYSCALL, ATid, nullptr, signal) != 0) return false;
            signal = 0;
            int status = 0;
            if (waitpid(ATid, &status, __WALL) != ATid || !WIFSTOPPED(status)) return false;
            if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
                __ptrace_syscall_info info{};
                if (ptrace(PTRACE_GET_SYSCALL_INFO, ATid, sizeof info, &info) <= 0) return false;
                if (info.op == PTRACE_SYSCALL_INFO_ENTRY && IsFileAccess(info.entry.nr, info.entry.args[0]))
                    return true;
            } else if (status >> 16 == 0) {
                signal = WSTOPSIG(status); // the thread's own signal, passed on
            }
        }
        return false;
    }
    bool IsFileAccess(uint64_t ACall, uint64_t AFd) {
        if (ACall != SYS_read && ACall != SYS_write && ACall != SYS_pread64 && ACall != SYS_pwrite64 &&
            ACall != SYS_readv && ACall != SYS_writev)
            return false;
        std::error_code ec;
        const fs::path target =
            fs::read_symlink("/proc/" + std::to_string(Pid) + "/fd/" + std::to_string(AFd), ec);
        return !ec && target.string().rfind(Folder.Path() + "home/", 0) == 0;
    }
    void Release() {
        for (pid_t tid : Held)
            ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
        Held.clear();
    }
    // Whether the skin dialog opens and closes.
    bool SkinDialogAnswers(XPoint AClient, int ATimeoutMs) {
        const XPoint skin = SkinButton(AClient);
        Click(skin.x, skin.y);
        if (!WaitForActive("选择皮肤", ATimeoutMs)) return false;
        Key(XK_Escape);
        return WaitFor([&] { return FindWindow("选择皮肤") == 0; }, ATimeoutMs);
    }
    // Holds the conversions while the window still answers. A wait in the
    // kernel holds no lock, but a thread held at any point may be inside
    // one the window needs (a queue's, the allocator's): then the hold is
    // let go, the window settled, and the hold taken again. AFirstOnly holds
    // only the first row's thread: the codec threads it started bear its
    // name and may wait on it for good, where no file access comes.
    bool HoldConversions(XPoint AClient, bool AFirstOnly = false) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::vector<pid_t> threads = Threads("conversion");
            if (AFirstOnly && !threads.empty()) threads = {*std::min_element(threads.begin(), threads.end())};
            if (!Hold(threads)) return false;
            if (SkinDialogAnswers(AClient, 10000)) return true;
            Release();
            // The click waiting in the window's queue is served now.
            if (!WaitForActive("选择皮肤")) return false;
            Key(XK_Escape);
            if (!WaitFor([&] { return FindWindow("选择皮肤") == 0; }, 30000)) return false;
        }
        return false;
    }
    // The program's exit code once every held thread is gone too (a traced
    // thread is reaped by its tracer).
    std::optional<int> ExitCodeOfHeld(int ATimeoutMs) {
        std::optional<int> code;
        WaitFor(
            [&] {
                int status = 0;
                for (pid_t who; (who = waitpid(-1, &status, __WALL | WNOHANG)) > 0;)
                    if (who == Pid) code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return code.has_value();
            },
            ATimeoutMs);
        if (code) Pid = -1;
        return code;
    }
    // The titles of the mapped top-level windows.
    std::vector<std::string> MappedTitles() {
        std::vector<std::string> titles;
        for (Window w : MappedWindows()) {
            XTextProperty name;
            if (XGetWMName(FConnection, w, &name) && name.value) {
                titles.emplace_back(reinterpret_cast<const char*>(name.value));
                XFree(name.value);
            }
        }
        return titles;
    }
    std::vector<pid_t> Held;
};

} // namespace

// A file that became a pipe after it was added: at its turn its row fails
// with adding's reason, unopened, the next row converts and SIGTERM ends
// the program at once. Opening the pipe on the window's thread held the
// window, the stop and the signals for good.
TEST_F(ProgramRunX11, AnInputThatBecameAPipeFailsItsRowAndTheNextConverts) {
    Folder.Link(FixturePath("clip.mkv"), "home/a.mkv");
    Folder.Link(FixturePath("clip.mp4"), "home/b.mp4");
    Start();
    XPoint client{};
    ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
    AddFileWithOpenDialog(client, "a.mkv");
    AddFileWithOpenDialog(client, "b.mp4");
    if (HasFatalFailure()) return;
    const std::string pipe = Folder.Path() + "home/a.mkv";
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    const XPoint start = StartButton(client);
    Click(start.x, start.y);
    // The run's end opens the output folder; the first row's box shows meanwhile.
    ASSERT_TRUE(WaitFor([&] { return !OpenedText().empty(); }, 120000)) << "the run never ended";
    const std::string folder = OpenedText().substr(0, OpenedText().find('\n'));
    EXPECT_TRUE(fs::exists(folder + "/b.mp4"));
    EXPECT_FALSE(fs::exists(folder + "/a.mp4"));
    // The box bears the program's title, as the main window does.
    std::vector<std::string> titles;
    EXPECT_TRUE(WaitFor(
        [&] {
            titles = MappedTitles();
            return std::count(titles.begin(), titles.end(), "DuvavudeZaruvove") == 2;
        },
        30000))
        << "no failure box beside the main window: " << ::testing::PrintToString(titles);
    kill(Pid, SIGTERM);
    EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
}

// 停止 with eight conversions running, each held where it is: the window
// tells them all and serves the next click (the skin dialog opens) while
// they have not ended. It waited for each in turn, holding the input. Then
// SIGTERM, with the conversions still held, ends the program all the same
// and removes their unfinished outputs.
TEST_F(ProgramRunX11, StopServesTheNextClickWhileTheConversionsEnd) {
    Folder.Write("program/option.ini", "[Options]\nThread_Count=8\n");
    for (int i = 0; i < 8; ++i)
        Folder.Link(FixturePath("long_20s.mkv"), "home/in" + std::to_string(i) + ".mkv");
    Start();
    XPoint client{};
    ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
    for (int i = 0; i < 8; ++i) {
        AddFileWithOpenDialog(client, "in" + std::to_string(i) + ".mkv");
        if (HasFatalFailure()) return;
    }
    const XPoint start = StartButton(client);
    Click(start.x, start.y);
    ASSERT_TRUE(WaitFor([&] { return WrittenPartialsBelow(Folder.Path() + "home").size() == 8; }, 60000))
        << "eight conversions never ran at once";
    ASSERT_TRUE(HoldConversions(client)) << "cannot hold the conversions: " << std::strerror(errno);
    ASSERT_GE(Held.size(), 8u);

    const XPoint stop = StopButton(client);
    const XPoint skin = SkinButton(client);
    Click(stop.x, stop.y);
    Click(skin.x, skin.y);
    EXPECT_TRUE(WaitFor([&] { return FindWindow("选择皮肤") != 0; }, 30000))
        << "the click after the stop was not served while the conversions ended";

    kill(Pid, SIGTERM);
    EXPECT_EQ(ExitCodeOfHeld(QuitMs), std::optional<int>(0));
    EXPECT_EQ(PartialOutputsBelow(Folder.Path() + "home"), std::vector<std::string>{});
}

// Alt, Down, Enter while a run goes on: 文件 opens with its add rows
// disabled, its first row is lit all the same, and Enter there does
// nothing. The menu lit the first enabled row, 退出, and Enter ended the
// program and its conversions without asking.
TEST_F(ProgramRunX11, AltDownEnterDuringARunLeavesTheProgramAndTheRunGoingOn) {
    Folder.Link(FixturePath("long_20s.mkv"), "home/long.mkv");
    Start();
    XPoint client{};
    ASSERT_NE(WaitForMainWindow(client), 0u) << "the main window never mapped";
    AddFileWithOpenDialog(client, "long.mkv");
    if (HasFatalFailure()) return;
    const XPoint start = StartButton(client);
    Click(start.x, start.y);
    ASSERT_TRUE(WaitFor([&] { return !WrittenPartialsBelow(Folder.Path() + "home").empty(); }, 60000))
        << "the row never converted";
    // Held, the run cannot end before the keys are read.
    ASSERT_TRUE(HoldConversions(client, true)) << "cannot hold the conversion: " << std::strerror(errno);

    const std::vector<Window> before = MappedWindows();
    Key(XK_Alt_L);
    Key(XK_Down);
    // 文件's menu drops below the bar at the client's top.
    ASSERT_TRUE(WaitFor([&] { return NewWindowAt(before, client.x + 20, client.y + 22 + 10) != 0; }, 30000))
        << "文件 did not open";
    Key(XK_Return);
    Key(XK_Escape);
    Key(XK_Escape);
    // Served after the keys: the program still runs and answers.
    EXPECT_TRUE(SkinDialogAnswers(client, 30000)) << "the program did not answer after Enter";
    ASSERT_EQ(ExitCodeOfHeld(0), std::nullopt) << "Enter ended the program";
    EXPECT_FALSE(PartialOutputsBelow(Folder.Path() + "home").empty()) << "the run was stopped";

    Release();
    ASSERT_TRUE(WaitFor([&] { return !OpenedText().empty(); }, 120000)) << "the run never ended";
    const std::string folder = OpenedText().substr(0, OpenedText().find('\n'));
    EXPECT_TRUE(fs::exists(folder + "/long.mp4"));
    kill(Pid, SIGTERM);
    EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
}

// A row reads a clip on a mount that stops answering, its thread held in the
// kernel, past every signal: the close box and SIGTERM each take the window
// off the X server while that thread still holds the process, which ends
// with no unfinished output once the mount answers. The close
// waited for the held thread (the conversion's, then the preview's, which
// reads the same file), the window frozen on the screen; after
// SIGTERM the safety net ended everything but that thread, which kept the
// display connection and so the window.
TEST_F(ProgramRunX11, TheCloseBoxAndSigtermTakeTheWindowAwayWhileARowWaitsOnAMount) {
    if (RunCaseInFreshProcess()) return;
    ASSERT_TRUE(FuseAvailable()) << "no FUSE here: /dev/fuse and root are needed";
    ASSERT_EQ(EnterPrivateMountNamespace(), "");
    std::ifstream clip(FixturePath("long_20s.mkv"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(clip)), std::istreambuf_iterator<char>());
    THungMount mount(Folder.Path() + "home/mnt", {{"held.mkv", bytes}});
    ASSERT_EQ(mount.Error(), "");
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "the close box" : "SIGTERM");
        mount.Answer();
        Start();
        XPoint client{};
        const Window window = WaitForMainWindow(client);
        ASSERT_NE(window, 0u) << "the main window never mapped";
        AddFileWithOpenDialog(client, "mnt/held.mkv");
        if (HasFatalFailure()) return;
        const XPoint start = StartButton(client);
        Click(start.x, start.y);
        ASSERT_TRUE(WaitFor([&] { return !WrittenPartialsBelow(Folder.Path() + "home").empty(); }, 60000))
            << "the row never converted";
        mount.Hang();
        ASSERT_TRUE(mount.WaitUntilHeld());

        if (closeBox)
            RequestClose(window);
        else
            kill(Pid, SIGTERM);
        XWindowAttributes attributes;
        EXPECT_TRUE(WaitFor([&] { return !XGetWindowAttributes(FConnection, window, &attributes); }, 30000))
            << "the window stayed on the X server";
        EXPECT_GE(mount.HeldRequests(), 1);
        int status = 0;
        EXPECT_EQ(waitpid(Pid, &status, WNOHANG), 0) << "the held thread let the process end";

        // It ends once the mount answers, as a clean end: nothing waited on
        // the held thread until the safety net cut it short.
        mount.Answer();
        EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
        EXPECT_EQ(PartialOutputsBelow(Folder.Path() + "home"), std::vector<std::string>{});
        KillProgram();
    }
}
