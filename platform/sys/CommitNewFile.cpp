#include "platform/sys/CommitNewFile.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// The whole of From written into the open reservation To.
bool CopyInto(int FromDir, const std::string& From, int To) {
    const int from = openat(FromDir, From.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (from < 0) return false;
    struct stat st {};
    bool ok = fstat(from, &st) == 0;
    for (off_t done = 0; ok && done < st.st_size;) {
        const ssize_t n = sendfile(To, from, &done, static_cast<size_t>(st.st_size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO; // the file shrank meanwhile
            ok = false;
        }
    }
    const int error = errno;
    close(from);
    ok = ok && fsync(To) == 0;
    if (!ok) errno = error;
    return ok;
}

} // namespace

TCommitResult CommitNewFile(int FromDir, const std::string& From, int ToDir, const std::string& To,
                            int& Error, const TBeforeCopy& BeforeCopy) {
    Error = 0;
    if (renameat2(FromDir, From.c_str(), ToDir, To.c_str(), RENAME_NOREPLACE) == 0)
        return TCommitResult::Done;
    if (errno == EEXIST) return TCommitResult::Taken;
    // A hard link fails on an existing name as well.
    if (linkat(FromDir, From.c_str(), ToDir, To.c_str(), 0) == 0) {
        unlinkat(FromDir, From.c_str(), 0);
        return TCommitResult::Done;
    }
    if (errno == EEXIST) return TCommitResult::Taken;
    // The name reserved: what holds it from now on is ours, until another
    // client replaces it.
    const int reserved =
        openat(ToDir, To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (reserved < 0) {
        if (errno == EEXIST) return TCommitResult::Taken;
        Error = errno;
        return TCommitResult::Failed;
    }
    struct stat ours {};
    const bool known = fstat(reserved, &ours) == 0;
    // Whether the name still holds our reservation: only then may it be replaced.
    const auto stillOurs = [&] {
        struct stat now {};
        return known && fstatat(ToDir, To.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, ours);
    };
    if (!stillOurs()) {
        close(reserved);
        return TCommitResult::Taken;
    }
    bool done = renameat(FromDir, From.c_str(), ToDir, To.c_str()) == 0;
    int why = errno;
    bool taken = false;
    if (!done && (!BeforeCopy || BeforeCopy(ours))) {
        if (CopyInto(FromDir, From, reserved)) {
            // A copy into a reservation another client replaced meanwhile is
            // under no name: the file stays where it was.
            if (stillOurs()) {
                unlinkat(FromDir, From.c_str(), 0);
                done = true;
            } else {
                taken = true;
            }
        } else {
            why = errno;
        }
    }
    if (!done && !taken) {
        Error = why;
        // Only our own reservation goes: a file put there meanwhile stays.
        if (stillOurs()) unlinkat(ToDir, To.c_str(), 0);
    }
    close(reserved);
    return done ? TCommitResult::Done : taken ? TCommitResult::Taken : TCommitResult::Failed;
}
