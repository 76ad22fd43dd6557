#include "platform/sys/Shell.h"

#include "platform/sys/LeftThreads.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/RunWithin.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// Guards the installed opener, power-off handler and log; each is copied
// out before it is called.
std::mutex gSeamLock;
TShellOpener gOpener;
TPowerOffHandler gPowerOffHandler;
TPowerOffLog gPowerOffLog;

} // namespace

bool ShellOpen(const std::string& Target) {
    TShellOpener opener;
    {
        std::lock_guard guard(gSeamLock);
        opener = gOpener;
    }
    return opener ? opener(Target) : StartDetached({"xdg-open", Target});
}

TShellOpener SetShellOpener(TShellOpener Opener) {
    std::lock_guard guard(gSeamLock);
    std::swap(gOpener, Opener);
    return Opener;
}

bool PowerOff() {
    TPowerOffHandler handler;
    TPowerOffLog log;
    {
        std::lock_guard guard(gSeamLock);
        handler = gPowerOffHandler;
        log = gPowerOffLog;
    }
    if (!log) log = [](const std::string& line) { std::clog << line << std::endl; };
    if (std::getenv("DUVA_NO_POWEROFF")) {
        log("Power-off requested; skipped because DUVA_NO_POWEROFF is set");
        return true;
    }
    log("Powering off");
    if (!handler) {
        // Asked for at a run's end: the window does not wait for the start.
        StartDetachedInBackground({"systemctl", "poweroff"}, [log] { log("Power-off failed"); });
        return true;
    }
    const bool ok = handler();
    if (!ok) log("Power-off failed");
    return ok;
}

TPowerOffHandler SetPowerOffHandler(TPowerOffHandler Handler) {
    std::lock_guard guard(gSeamLock);
    std::swap(gPowerOffHandler, Handler);
    return Handler;
}

TPowerOffLog SetPowerOffLog(TPowerOffLog Log) {
    std::lock_guard guard(gSeamLock);
    std::swap(gPowerOffLog, Log);
    return Log;
}

namespace {

// StartDetached's work, on a thread of its own. A shell started by
// posix_spawn, which shares this program's memory until it execs, starts the
// program in the background in a session of its own and exits at once: the
// program is adopted by init and leaves no zombie, and the shell's status
// says whether it could be found. A fork would copy the page tables of this
// whole program and leave every page of it copy-on-write, which the window,
// painting at a run's end as the output folder opens, pays for page by page.
bool SpawnInBackground(const std::vector<std::string>& Argv) {
    static const char* const Starter = "p=$(command -v \"$0\") || exit 127; case $p in /*) [ -f \"$p\" ] && "
                                       "[ -x \"$p\" ] || exit 126;; esac; "
                                       "\"$0\" \"$@\" & exit 0";
    std::vector<char*> args{const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(Starter)};
    for (const std::string& a : Argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // The program's threads may block signals it takes on one thread.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int failed = posix_spawn(&child, "/bin/sh", nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (failed != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool StartDetached(const std::vector<std::string>& Argv) {
    if (Argv.empty()) return false;
    // A child closes the descriptors it was given as it execs or ends, and
    // closing a file of a mount that stopped answering (a conversion's input
    // on a hung FUSE mount) waits for the mount: the children are started
    // and waited for off the calling (GUI) thread, for up to StartWaitMs.
    // One still on its way then counts as started.
    auto started = std::make_shared<std::atomic<bool>>(false);
    const bool ended = RunWithin([Argv, started] { *started = SpawnInBackground(Argv); }, StartWaitMs);
    return !ended || *started;
}

void StartDetachedInBackground(std::vector<std::string> Argv, std::function<void()> AFailed) {
    const auto failed = [AFailed] {
        if (AFailed) QueueInMainThread(AFailed);
    };
    if (Argv.empty()) {
        failed();
        return;
    }
    // Counted as a thread nobody waits for: the program never tears down
    // what it uses while it may still be held.
    NoteThreadLeft();
    try {
        std::thread([Argv, failed] {
            if (!SpawnInBackground(Argv)) failed();
            NoteLeftThreadEnded();
        }).detach();
    } catch (const std::system_error&) {
        NoteLeftThreadEnded();
        // No thread to be had: the bounded wait, as before.
        if (!StartDetached(Argv)) failed();
    }
}

void ShellOpenInBackground(const std::string& Target, std::function<void()> AFailed) {
    TShellOpener opener;
    {
        std::lock_guard guard(gSeamLock);
        opener = gOpener;
    }
    if (!opener) {
        StartDetachedInBackground({"xdg-open", Target}, std::move(AFailed));
        return;
    }
    if (!opener(Target) && AFailed) QueueInMainThread(std::move(AFailed));
}
