#include "app/startup/TQuitSignals.h"

#include "platform/sys/LostDisplay.h"
#include "platform/sys/WatchedFd.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// The pipe the handler writes a byte into: [0] read, [1] write.
int Pipe[2] = {-1, -1};
// The same for the thread that ends a close still held after QuitGrace:
// it waits on its own, so a window thread held as well holds nothing up.
int GracePipe[2] = {-1, -1};
TFdWatchId Watched = 0;
std::function<void()> OnQuit;
// Whether the handler ran: the program is ending.
bool Quitting = false;
// The close a signal begins may be held by a wait nothing can cut (a read
// on a mount that stopped answering): the program then ends all the same,
// its unfinished outputs removed, this long after the signal.
constexpr auto QuitGrace = std::chrono::seconds(4);

// The handler stays in place: a signal while the program ends is noted like
// the first and ends nothing (a full pipe drops it; one byte is enough).
void Noted(int ASignal) {
    const int saved = errno;
    const char byte = static_cast<char>(ASignal);
    [[maybe_unused]] const ssize_t n = write(Pipe[1], &byte, 1);
    [[maybe_unused]] const ssize_t m = write(GracePipe[1], &byte, 1);
    errno = saved;
}

void Drain() {
    char bytes[16];
    while (read(Pipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

void TQuitSignals::Install() {
    if (Pipe[0] >= 0) return;
    if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Pipe[0] = Pipe[1] = -1;
        return;
    }
    if (pipe2(GracePipe, O_CLOEXEC) == 0) {
        // The handler must never block on it: only its writing end is non-blocking.
        fcntl(GracePipe[1], F_SETFL, O_NONBLOCK);
        std::thread([] {
            char byte = 0;
            while (read(GracePipe[0], &byte, 1) < 0 && errno == EINTR) {
            }
            std::this_thread::sleep_for(QuitGrace);
            EndAtOnce(0);
        }).detach();
    }
    struct sigaction action {};
    action.sa_handler = Noted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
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
