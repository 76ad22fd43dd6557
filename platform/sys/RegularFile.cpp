#include "platform/sys/RegularFile.h"

#include "platform/sys/TFileDoor.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& APath, int AFlags, mode_t AMode) {
    // O_NONBLOCK makes the open of a FIFO return at once; on a regular file
    // it changes nothing, and it is taken off again all the same.
    const int fd = open(APath.c_str(), AFlags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, AMode);
    if (fd < 0) return -1;
    struct stat st {};
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if (!(AFlags & O_NONBLOCK) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0) return fd;
    close(fd);
    errno = error;
    return -1;
}

std::optional<std::string> ReadRegularFile(const std::string& APath, std::size_t AMaxBytes, int& AError) {
    AError = 0;
    const int fd = OpenRegularFile(APath, O_RDONLY);
    if (fd < 0) {
        AError = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    // One byte past the bound tells a larger file.
    while (AError == 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            AError = errno;
        else if (n == 0)
            break;
        else if (text.size() + static_cast<std::size_t>(n) > AMaxBytes)
            AError = EFBIG;
        else
            text.append(buffer, static_cast<std::size_t>(n));
        TFileDoor::Progress();
    }
    close(fd);
    if (AError != 0) return std::nullopt;
    return text;
}

TLockAnswer LockWithoutBlocking(int AFd, int AWaitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(AWaitMs);
    for (;;) {
        if (flock(AFd, LOCK_EX | LOCK_NB) == 0) return TLockAnswer::Locked;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return TLockAnswer::Failed;
        // Asleep on another program, not on a mount: said as progress, so
        // the door never takes the wait for a held call.
        if (!TFileDoor::Progress() || std::chrono::steady_clock::now() >= until) return TLockAnswer::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(LockRetryMs));
        if (!TFileDoor::Progress()) return TLockAnswer::Busy;
    }
}
