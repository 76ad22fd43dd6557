/*
 * Starts a private Xvfb for one test and learns which display it took. The constructor spawns the
 * server with the write end of a pipe as its -displayfd argument, then reads the display number
 * the server writes there once it accepts connections, and stores it as ":N". FPid holds the child
 * from spawn until the destructor terminates and reaps it. ProgramInstalled searches PATH so
 * callers can skip tests when Xvfb is absent.
 */
#include "TXvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

// Tries each PATH entry joined with "/" and AName for execute permission, using "/usr/bin:/bin"
// when PATH is unset; the loop condition start <= size lets the last entry, which has no colon
// after it, be tried before end + 1 passes the size.
bool ProgramInstalled(const std::string& AName) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string file = dirs.substr(start, end - start) + "/" + AName;
        if (access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool TXvfbServer::Installed() {
    return ProgramInstalled("Xvfb");
}

TXvfbServer::TXvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // Only the read end is marked close-on-exec: the server must inherit the write end to report
    // its display there.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                     "1024x768x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the server's stdout and stderr to /dev/null to keep them out of test output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&FPid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end at once, so if the server dies the read sees end of file
    // instead of waiting out the poll.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("Xvfb could not be started");
    }
    // The display number comes, ended by a newline, when the server is ready.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads until a newline arrives, 15 s pass with no data, or end of file; e.g. "1\n" gives the
    // display ":1".
    while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        // SIGKILL and then waitpid, so no zombie is left behind when the constructor throws.
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
        throw std::runtime_error("Xvfb did not become ready");
    }
    FDisplay = ":" + number.substr(0, number.find('\n'));
}

TXvfbServer::~TXvfbServer() {
    // Only a positive pid is signalled; waiting after SIGTERM ensures the server has exited before
    // the next test starts one.
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
}
