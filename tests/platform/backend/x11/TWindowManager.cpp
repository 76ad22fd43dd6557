/*
 * Starts a real window manager as a child process on a given display and blocks until it can be
 * used, in two stages. The constructor waits until the manager publishes its check window on the
 * root. WaitUntilTakingWindows then maps probe windows until one is reparented into a frame. Each
 * check opens its own short-lived connection, so none of the test's connections is touched, and
 * the destructor terminates and reaps the process.
 */
#include "TWindowManager.h"

#include "TXvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The manager's check window on the root, which it sets once it manages the screen.
bool Announced(Display* ADisplay) {
    // Reads one item of type WINDOW. An absent property or one of another type yields no item and
    // counts as not announced.
    const Atom check = XInternAtom(ADisplay, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool set = XGetWindowProperty(ADisplay, DefaultRootWindow(ADisplay), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     data && count == 1;
    if (data) XFree(data);
    return set;
}

// Whether the window has been framed by the manager within AMs.
bool Framed(Display* ADisplay, Window AWindow, int AMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        const bool framed =
            XQueryTree(ADisplay, AWindow, &root, &parent, &children, &count) && parent != root;
        if (children) XFree(children);
        if (framed || std::chrono::steady_clock::now() >= end) return framed;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A probe window not framed soon is given up for a fresh one, each given
// longer (a loaded machine), until one is.
bool TakesWindows(Display* ADisplay) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Patience doubles per probe up to a cap: 250, 500, 1000, 2000, 4000, 4000 ms and so on, until
    // 30 s in all have passed.
    for (int patience = 250; std::chrono::steady_clock::now() < end;
         patience = std::min(patience * 2, 4000)) {
        const Window probe =
            XCreateSimpleWindow(ADisplay, DefaultRootWindow(ADisplay), 0, 0, 10, 10, 0, 0, 0);
        // It never takes the keyboard: a test's windows keep their focus.
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = False;
        XSetWMHints(ADisplay, probe, &hints);
        XMapWindow(ADisplay, probe);
        XSync(ADisplay, False);
        const bool framed = Framed(ADisplay, probe, patience);
        // Each probe is destroyed whether it was framed or not, so none is left on the test's
        // screen.
        XDestroyWindow(ADisplay, probe);
        XSync(ADisplay, False);
        if (framed) return true;
    }
    return false;
}

} // namespace

bool TWindowManager::Installed() {
    return ProgramInstalled("openbox");
}

TWindowManager::TWindowManager(const std::string& ADisplay) : FDisplay(ADisplay) {
    std::vector<std::string> env;
    // The child gets this process's environment with any DISPLAY entry replaced, so it runs on the
    // test's server.
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    env.push_back("DISPLAY=" + ADisplay);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = "openbox", session = "--sm-disable";
    char* argv[] = {name.data(), session.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its output and errors go to /dev/null, away from the test output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&FPid, "openbox", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("openbox could not be started");
    Display* dpy = XOpenDisplay(ADisplay.c_str());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool ready = false;
    // Polls every 10 ms for up to 30 s. If the display cannot be opened, ready stays false and the
    // start fails.
    while (dpy && !(ready = Announced(dpy)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (dpy) XCloseDisplay(dpy);
    if (!ready) {
        // The process is killed and reaped here because a constructor that throws never reaches
        // the destructor.
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
        throw std::runtime_error("openbox did not start managing the screen");
    }
}

bool TWindowManager::WaitUntilTakingWindows() {
    Display* dpy = XOpenDisplay(FDisplay.c_str());
    if (!dpy) return false;
    const bool taking = TakesWindows(dpy);
    XCloseDisplay(dpy);
    return taking;
}

TWindowManager::~TWindowManager() {
    if (FPid <= 0) return;
    // SIGTERM asks it to quit, and waitpid reaps it so that no zombie outlives the test.
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
}
