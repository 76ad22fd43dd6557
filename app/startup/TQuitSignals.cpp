#include "app/startup/TQuitSignals.h"

#include "platform/sys/LostDisplay.h"
#include "platform/sys/WatchedFd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The pipe the handler writes a byte into: [0] read, [1] write.
int Pipe[2] = {-1, -1};
// The same for the safety net's thread: it waits on its own, so a window
// thread held as well holds nothing up. The byte is the signal (0: Arm).
int GracePipe[2] = {-1, -1};
TFdWatchId Watched = 0;
std::function<void()> OnQuit;
// Whether the watch ran the quit: the program is ending.
bool Quitting = false;
constexpr int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Whether a signal came: the next one ends the program at once.
std::atomic<bool> Signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The steady clock's count before which the safety net does not end the
// program (Postpone).
std::atomic<std::chrono::steady_clock::rep> PostponedUntil{0};
// The close's last words (SetLastWords), asked by the net as it ends the program.
std::mutex WordsLock;
std::function<std::string()> LastWords;

void Noted(int ASignal) {
    if (Signalled.exchange(true)) EndAtOnceFromSignal(128 + ASignal, "收到第二个结束信号，程序已立即结束");
    const int saved = errno;
    const char byte = static_cast<char>(ASignal);
    // The net's first: the close the other starts tells the net too (Arm).
    [[maybe_unused]] const ssize_t m = write(GracePipe[1], &byte, 1);
    [[maybe_unused]] const ssize_t n = write(Pipe[1], &byte, 1);
    errno = saved;
}

void Drain() {
    char bytes[16];
    while (read(Pipe[0], bytes, sizeof bytes) > 0) {
    }
}

// The safety net: the first byte starts the grace (0: Arm, else the
// signal), then the end at once. Its thread is the one that takes the
// signals, so a signal during Arm's grace is read here too, and its own
// grace, which nothing postpones, begins.
void SafetyNet() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : QuitSignals)
        sigaddset(&signals, signal);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    using Clock = std::chrono::steady_clock;
    char byte = 0;
    while (read(GracePipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    int signal = static_cast<unsigned char>(byte);
    const Clock::time_point armed = Clock::now() + std::chrono::milliseconds(TQuitSignals::QuitGraceMs);
    Clock::time_point signalled = Clock::now() + std::chrono::milliseconds(TQuitSignals::SignalGraceMs);
    for (;;) {
        const Clock::time_point now = Clock::now();
        Clock::time_point end = signalled;
        if (!signal) end = std::max(armed, Clock::time_point{Clock::duration(PostponedUntil.load())});
        if (now >= end) break;
        // Woken by a byte (a signal) or the time to look again.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        pollfd p{GracePipe[0], POLLIN, 0};
        if (poll(&p, 1, int(std::min<long long>(left, 1000))) > 0 && read(GracePipe[0], &byte, 1) == 1 &&
            byte && !signal) {
            signal = static_cast<unsigned char>(byte);
            signalled = Clock::now() + std::chrono::milliseconds(TQuitSignals::SignalGraceMs);
        }
    }
    std::string why = signal
                          ? "收到结束信号后程序没有在 " + std::to_string(TQuitSignals::SignalGraceMs / 1000) +
                                " 秒内结束，已立即结束"
                          : "窗口关闭后程序没有在 " + std::to_string(TQuitSignals::QuitGraceMs / 1000) +
                                " 秒内结束，已立即结束";
    std::function<std::string()> words;
    {
        std::lock_guard lock(WordsLock);
        words = LastWords;
    }
    if (words)
        if (const std::string said = words(); !said.empty()) why += "：" + said;
    EndAtOnce(signal ? 128 + signal : 1, why.c_str());
}

} // namespace

void TQuitSignals::Install() {
    if (Pipe[0] >= 0) return;
    if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Pipe[0] = Pipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = Noted;
    sigemptyset(&action.sa_mask);
    // One at a time: a second signal finds the first one noted.
    for (int signal : QuitSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int signal : QuitSignals)
        sigaction(signal, &action, nullptr);
    if (pipe2(GracePipe, O_CLOEXEC) != 0) return;
    // The handler must never block on it: only its writing end is non-blocking.
    fcntl(GracePipe[1], F_SETFL, O_NONBLOCK);
    std::thread(SafetyNet).detach();
    // Only the net's thread takes the signals: the kernel gives a signal for
    // the process to one thread, and one waiting on a mount that does not
    // answer would keep it pending for as long as the mount hangs. Threads
    // started from here on inherit the block; programs started by the
    // desktop services clear it.
    pthread_sigmask(SIG_BLOCK, &action.sa_mask, nullptr);
}

void TQuitSignals::Watch(std::function<void()> AOnQuit) {
    if (Pipe[0] < 0) return;
    OnQuit = std::move(AOnQuit);
    Quitting = false;
    if (Watched) return;
    Watched = WatchFd(Pipe[0], [] {
        Drain();
        if (Quitting || !OnQuit) return;
        Quitting = true;
        OnQuit();
    });
}

void TQuitSignals::Postpone() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(QuitGraceMs);
    PostponedUntil.store(until.time_since_epoch().count());
}

void TQuitSignals::SetLastWords(std::function<std::string()> AWords) {
    std::lock_guard lock(WordsLock);
    LastWords = std::move(AWords);
}

void TQuitSignals::Arm() {
    if (GracePipe[1] < 0) return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(GracePipe[1], &byte, 1);
}
