#pragma once
// The program as a user starts it, on a private X server with a home folder
// of its own, driven with XTest from a second connection: its start, the
// windows it shows, clicks and keys, and its exit code.

#include "TXvfbServer.h"

#include "platform/sys/ProgramFolder.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

inline constexpr int ClientWidth = 870;
inline constexpr int ClientHeight = 515;

inline bool WaitFor(const std::function<bool()>& ADone, int ATimeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
    while (!ADone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The unfinished outputs anywhere below AFolder.
inline std::vector<std::string> PartialOutputsBelow(const std::string& AFolder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(AFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().rfind(".duva-partial-", 0) == 0)
            found.push_back(it->path().string());
    return found;
}

// The partial outputs below AFolder a conversion has begun to write: each is
// made empty as the run starts, before its conversion runs.
inline std::vector<std::string> WrittenPartialsBelow(const std::string& AFolder) {
    std::vector<std::string> written;
    for (std::string& path : PartialOutputsBelow(AFolder)) {
        std::error_code ec;
        if (std::filesystem::file_size(path, ec) > 0 && !ec) written.push_back(std::move(path));
    }
    return written;
}

// How long a closing program may take: it ends within a few seconds; the
// bound only keeps a loaded machine (or a sanitized build, which scans its
// heap for leaks on the way out) from failing.
inline constexpr int QuitMs = 30000;

class ProgramX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TXvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        Server = std::make_unique<TXvfbServer>();
        FConnection = XOpenDisplay(Server->Display().c_str());
        ASSERT_NE(FConnection, nullptr);
        // The program's windows come and go while this connection reads them
        // (the splash above all): a window gone meanwhile is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // The program by a link of its own, so its settings file lands here.
        std::filesystem::create_directories(Folder.Path() + "program");
        std::filesystem::create_directories(Folder.Path() + "home");
        std::filesystem::create_directories(Folder.Path() + "tools");
        std::filesystem::create_hard_link(GetExePath() + "duvavudezaruvove",
                                          Folder.Path() + "program/duvavudezaruvove");
        std::filesystem::create_directory_symlink(GetExePath() + "LibAV", Folder.Path() + "program/LibAV");
        // The desktop's opener, recording what the program opens.
        Opened = Folder.Path() + "opened.txt";
        const std::string opener = Folder.Path() + "tools/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << Opened << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        // The file to add waits in the home folder, where the open dialog starts.
        Folder.Link(FixturePath("clip.mkv"), "home/in.mkv");
    }
    void TearDown() override {
        KillProgram();
        if (FConnection) XCloseDisplay(FConnection);
    }

    // AVideoDriver: SDL's video driver for the preview ("x11" draws into the panel).
    void Start(const std::string& AVideoDriver = "dummy") {
        std::vector<std::string> env = {"DISPLAY=" + Server->Display(),
                                        "HOME=" + Folder.Path() + "home",
                                        "PATH=" + Folder.Path() + "tools:/usr/bin:/bin",
                                        "DUVA_NO_POWEROFF=1",
                                        "SDL_VIDEODRIVER=" + AVideoDriver,
                                        "SDL_AUDIODRIVER=dummy"};
        // A sanitized build's program runs with the test's sanitizer settings.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = getenv(name)) env.push_back(std::string(name) + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = Folder.Path() + "program/duvavudezaruvove";
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, Folder.Path().c_str());
        // What the program says on its way out, kept for ErrorText.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (Folder.Path() + "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_EQ(posix_spawn(&Pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // The program, if it still runs, ended at once.
    void KillProgram() {
        if (Pid <= 0) return;
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }

    // The top-level window named ATitle, mapped; 0 when there is none.
    Window FindWindow(const std::string& ATitle) {
        Window root = DefaultRootWindow(FConnection), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(FConnection, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(FConnection, children[i], &a) || a.map_state != IsViewable) continue;
            XTextProperty name;
            if (XGetWMName(FConnection, children[i], &name) && name.value) {
                if (reinterpret_cast<const char*>(name.value) == ATitle) found = children[i];
                XFree(name.value);
            }
        }
        if (children) XFree(children);
        return found;
    }
    // The screen origin of the window's client area: the skinned frame keeps
    // as much on the left as on the right and bottom, the rest on top.
    XPoint ClientOrigin(Window AWindow) {
        XWindowAttributes a;
        XGetWindowAttributes(FConnection, AWindow, &a);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(FConnection, AWindow, DefaultRootWindow(FConnection), 0, 0, &x, &y, &child);
        const int side = (a.width - ClientWidth) / 2;
        const int top = a.height - ClientHeight - side;
        return {static_cast<short>(x + side), static_cast<short>(y + top)};
    }
    // The child window of AParent of that size; 0 when there is none.
    Window ChildWindow(Window AParent, int AWidth, int AHeight) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(FConnection, AParent, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(FConnection, children[i], &a) && a.width == AWidth &&
                a.height == AHeight)
                found = children[i];
        }
        if (children) XFree(children);
        return found;
    }
    // Whether the keyboard's focus is in the window or a window inside it.
    bool HasFocus(Window AWindow) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(FConnection, &focus, &revert);
        while (focus != None && focus != PointerRoot) {
            if (focus == AWindow) return true;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(FConnection, focus, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            if (focus == root) return false;
            focus = parent;
        }
        return false;
    }
    // The top-level window named ATitle once it is mapped and has the
    // keyboard: the program focuses a window it shows as it handles its
    // mapping, so keys sent from then on reach it. 0 when that did not come.
    Window WaitForActive(const std::string& ATitle, int ATimeoutMs = 30000) {
        Window window = 0;
        return WaitFor([&] { return (window = FindWindow(ATitle)) != 0 && HasFocus(window); }, ATimeoutMs)
                   ? window
                   : 0;
    }
    // A top-level window mapped since ABefore that covers the screen point;
    // 0 when there is none.
    Window NewWindowAt(const std::vector<Window>& ABefore, int AX, int AY) {
        for (Window w : MappedWindows()) {
            if (std::find(ABefore.begin(), ABefore.end(), w) != ABefore.end()) continue;
            XWindowAttributes a;
            if (XGetWindowAttributes(FConnection, w, &a) && AX >= a.x && AX < a.x + a.width && AY >= a.y &&
                AY < a.y + a.height)
                return w;
        }
        return 0;
    }
    // Whether the window is mapped and its ancestors too.
    bool Viewable(Window AWindow) {
        XWindowAttributes a;
        return XGetWindowAttributes(FConnection, AWindow, &a) && a.map_state == IsViewable;
    }
    // The mapped top-level windows.
    std::vector<Window> MappedWindows() {
        Window root = DefaultRootWindow(FConnection), parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<Window> found;
        if (!XQueryTree(FConnection, root, &root, &parent, &children, &count)) return found;
        for (unsigned i = 0; i < count; ++i)
            if (Viewable(children[i])) found.push_back(children[i]);
        if (children) XFree(children);
        return found;
    }
    // The pixel (0xRRGGBB) at (AX, AY) of the window as the server holds it.
    unsigned long Pixel(Window AWindow, int AX, int AY) {
        XImage* image = XGetImage(FConnection, AWindow, AX, AY, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0xDEAD;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    void Move(int AX, int AY) {
        XTestFakeMotionEvent(FConnection, -1, AX, AY, CurrentTime);
        XSync(FConnection, False);
    }
    // The program takes input in the order given, so a click or key needs
    // no pause after it; a test waits for what it should bring about.
    void Click(int AX, int AY) {
        XTestFakeMotionEvent(FConnection, -1, AX, AY, CurrentTime);
        XTestFakeButtonEvent(FConnection, 1, True, CurrentTime);
        XTestFakeButtonEvent(FConnection, 1, False, CurrentTime);
        XSync(FConnection, False);
    }
    void Key(KeySym ASym) {
        const KeyCode code = XKeysymToKeycode(FConnection, ASym);
        XTestFakeKeyEvent(FConnection, code, True, CurrentTime);
        XTestFakeKeyEvent(FConnection, code, False, CurrentTime);
        XSync(FConnection, False);
    }
    // The window manager's close request.
    void RequestClose(Window AWindow) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = AWindow;
        e.xclient.message_type = XInternAtom(FConnection, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(FConnection, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(FConnection, AWindow, False, NoEventMask, &e);
        XSync(FConnection, False);
    }
    // The main window, mapped and with the keyboard; its client origin in
    // AClient.
    Window WaitForMainWindow(XPoint& AClient) {
        const Window window = WaitForActive("DuvavudeZaruvove");
        if (window) AClient = ClientOrigin(window);
        return window;
    }
    // Drops the add button's menu and waits for it over its first row.
    void OpenAddMenu(XPoint AClient) {
        const std::vector<Window> before = MappedWindows();
        Click(AClient.x + 44, AClient.y + 66);
        ASSERT_TRUE(
            WaitFor([&] { return NewWindowAt(before, AClient.x + 44, AClient.y + 106 + 12) != 0; }, 30000))
            << "no add menu";
    }
    // Adds a file of the home folder (home/in.mkv unless named) as a user
    // does: the add button drops its menu, its first row asks for one file in
    // the open dialog, which starts in the home folder with its name box
    // focused. The name is typed: lower-case letters, digits, "." and "/".
    void AddFileWithOpenDialog(XPoint AClient, const std::string& AName = "in.mkv") {
        OpenAddMenu(AClient);
        if (HasFatalFailure()) return;
        Click(AClient.x + 44, AClient.y + 106 + 12);
        ASSERT_NE(WaitForActive("打开文件"), 0u) << "no open dialog with the keyboard";
        for (char c : AName)
            Key(c == '.' ? XK_period : c == '/' ? XK_slash : KeySym(c));
        Key(XK_Return);
        ASSERT_TRUE(WaitFor([&] { return FindWindow("打开文件") == 0; }, 30000));
        // The file is listed before the program reads the next input.
        ASSERT_NE(WaitForActive("DuvavudeZaruvove"), 0u) << "the main window did not get the keyboard back";
    }
    // Whether the program runs a thread of that name (the player's "player"
    // while a file is open in the preview).
    bool HasThread(const std::string& AName) {
        std::error_code ec;
        for (const auto& task :
             std::filesystem::directory_iterator("/proc/" + std::to_string(Pid) + "/task", ec)) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            if (name == AName) return true;
        }
        return false;
    }
    std::optional<int> ExitCode(int ATimeoutMs) {
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(Pid, &status, WNOHANG) == Pid; }, ATimeoutMs);
        if (!ended) return std::nullopt;
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // What the programs started so far wrote on standard error.
    std::string ErrorText() {
        std::ifstream in(Folder.Path() + "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string OpenedText() {
        std::ifstream in(Opened);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TTempFolder Folder;
    std::unique_ptr<TXvfbServer> Server;
    _XDisplay* FConnection = nullptr; // the test's own connection
    pid_t Pid = -1;
    std::string Opened;
};
