#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

// Files the program reads or locks for itself (settings, the record of kept
// outputs, the user's folders, the MIME database) may lie where another
// program or the user put something else: a FIFO at the name would hold an
// open for a writer that never comes, a link to /dev/zero would never end a
// read, and a lock another copy of the program holds (stopped with Ctrl+Z,
// in a debugger, its own write on a slow share) is held for as long as it
// likes. None of these is a mount that stopped answering, and inside a door
// job a sleep on any of them would read as one. So nothing here waits on
// what is not a file-system call.

// Opens APath with AFlags (O_CLOEXEC and O_NOCTTY added) without ever
// blocking: what is no regular file is refused at once, EISDIR for a folder,
// EINVAL for anything else (a FIFO, a device, a socket). -1 with errno set.
int OpenRegularFile(const std::string& APath, int AFlags, mode_t AMode = 0);

// The whole of the regular file APath, read in one pass with each read said
// to the door as progress; nothing, with the errno value in AError, when it
// cannot be opened (ENOENT for none there), is no regular file, or holds
// more than AMaxBytes (EFBIG).
std::optional<std::string> ReadRegularFile(const std::string& APath, std::size_t AMaxBytes, int& AError);

enum class TLockAnswer {
    Locked, // the lock is ours until the descriptor is closed
    Busy,   // another holds it still (or the door job was given up)
    Failed  // the file system refuses locks; errno kept
};
// An exclusive advisory lock (flock) on AFd, never waited for in the
// kernel: tried at once and again every LockRetryMs, each retry said to the
// door as progress, for AWaitMs at most (0: once).
TLockAnswer LockWithoutBlocking(int AFd, int AWaitMs);
inline constexpr int LockRetryMs = 25;
