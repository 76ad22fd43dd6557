// hung-mount: runs a command beside a FUSE mount that stops answering, in a
// mount namespace of its own, for trying the program by hand and for running
// the tests on a machine where such a mount exists.
//
//   hung-mount [--answering] [--refusing-links] [--delay MS] [--file NAME=HOSTFILE]... MOUNTPOINT -- COMMAND
//   [ARG]...
//
// The mount holds every request from the start, or from SIGUSR1 with
// --answering; SIGUSR2 answers again. With --refusing-links it refuses
// no-replace renames and hard links, as many user-space mounts of shares do. With --delay
// (and --answering) every call is answered MS milliseconds late: a share that is slow, not dead. With
// --hold-renames SIGUSR1 holds renames only, and with --drops-interrupted a held call whose
// process ended meanwhile is not done once the mount answers, as a share its client left. It ends with
// the command, whose status hung-mount exits with.
#include "tests/support/HungMount.h"

#include <linux/fuse.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: hung-mount [--answering] [--refusing-links] [--delay MS] [--hold-renames] "
                         "[--drops-interrupted] [--file NAME=HOSTFILE]... "
                         "MOUNTPOINT -- COMMAND [ARG]...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool answering = false;
    bool holdRenames = false;
    TFuseOptions serving;
    std::vector<TFuseEntry> entries;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != 0; ++i) {
        if (std::strcmp(argv[i], "--answering") == 0) {
            answering = true;
        } else if (std::strcmp(argv[i], "--refusing-links") == 0) {
            serving.RefusesNoReplaceRenameAndLinks = true;
        } else if (std::strcmp(argv[i], "--hold-renames") == 0) {
            holdRenames = true;
        } else if (std::strcmp(argv[i], "--drops-interrupted") == 0) {
            serving.DropsInterruptedCalls = true;
        } else if (std::strcmp(argv[i], "--delay") == 0 && i + 1 < argc) {
            serving.DelayMs = std::atoi(argv[++i]);
            if (serving.DelayMs <= 0) return Usage();
        } else if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
            std::string served = argv[++i];
            size_t equals = served.find('=');
            if (equals == std::string::npos) return Usage();
            std::ifstream file(served.substr(equals + 1), std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "hung-mount: cannot read %s\n", served.substr(equals + 1).c_str());
                return 2;
            }
            std::ostringstream bytes;
            bytes << file.rdbuf();
            entries.push_back({served.substr(0, equals), bytes.str(), false});
        } else {
            return Usage();
        }
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) return Usage();
    std::string mountPoint = argv[i];
    char** command = argv + i + 2;

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    sigaddset(&signals, SIGCHLD);
    sigprocmask(SIG_BLOCK, &signals, nullptr);

    if (std::string error = EnterPrivateMountNamespace(); !error.empty()) {
        std::fprintf(stderr, "hung-mount: %s\n", error.c_str());
        return 2;
    }
    THungMount mount(mountPoint, entries, serving);
    if (!mount.Error().empty()) {
        std::fprintf(stderr, "hung-mount: %s\n", mount.Error().c_str());
        return 2;
    }
    if (!answering) mount.Hang();

    pid_t child = fork();
    if (child == 0) {
        sigprocmask(SIG_UNBLOCK, &signals, nullptr);
        execvp(command[0], command);
        std::fprintf(stderr, "hung-mount: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    for (;;) {
        int signal = sigwaitinfo(&signals, nullptr);
        if (signal == SIGUSR1) {
            // A commit's first call is a rename that does not replace.
            if (holdRenames)
                mount.HangCalls(FUSE_RENAME2);
            else
                mount.Hang();
        } else if (signal == SIGUSR2) {
            mount.Answer();
        } else if (signal == SIGCHLD) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
}
