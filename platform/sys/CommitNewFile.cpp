#include "platform/sys/CommitNewFile.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The whole of From written into the open reservation To; its bytes in ASize.
bool CopyInto(int FromDir, const std::string& From, int To, off_t& ASize) {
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
    ASize = st.st_size;
    return ok;
}

} // namespace

// A share's client may give the name the entry it cached a while ago,
// whatever the server holds now, so the attributes are asked of the server:
// our file left without a link was replaced, and a server that answers for
// the name rather than the file tells another file there by its size.
std::optional<bool> NameHoldsFile(int ToDir, const std::string& To, const struct stat& AOurs, off_t ASize) {
    struct statx now {};
    if (statx(ToDir, To.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC,
              STATX_INO | STATX_NLINK | STATX_SIZE, &now) != 0)
        return errno == ENOENT ? std::optional<bool>(false) : std::nullopt;
    return makedev(now.stx_dev_major, now.stx_dev_minor) == AOurs.st_dev && now.stx_ino == AOurs.st_ino &&
           now.stx_nlink > 0 && static_cast<off_t>(now.stx_size) == ASize;
}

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
    int why = errno;
    // The name reserved, and the file written into that reservation through
    // its descriptor: nothing here replaces a name.
    const int reserved =
        openat(ToDir, To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (reserved < 0) {
        if (errno == EEXIST) return TCommitResult::Taken;
        Error = errno;
        return TCommitResult::Failed;
    }
    struct stat ours {};
    const bool known = fstat(reserved, &ours) == 0;
    off_t size = 0;
    bool whole = false;
    if (!known)
        why = errno;
    else if (!BeforeCopy || BeforeCopy(ours)) {
        whole = CopyInto(FromDir, From, reserved, size);
        if (!whole) why = errno;
    }
    TCommitResult result = TCommitResult::Failed;
    if (whole) {
        const std::optional<bool> named = NameHoldsFile(ToDir, To, ours, size);
        if (named == true) {
            unlinkat(FromDir, From.c_str(), 0);
            result = TCommitResult::Done;
        } else if (named == false) {
            // Another client's file took the name meanwhile: the copy is under none.
            result = TCommitResult::Taken;
        } else {
            why = errno; // not known: both stay
        }
    } else if (known) {
        // Only our own reservation goes, emptied first (a full share gets its
        // room back, and the look knows it by its size too); what came there
        // in the one round trip after the look is beyond any call we have.
        if (ftruncate(reserved, 0) == 0 && NameHoldsFile(ToDir, To, ours, 0) == true)
            unlinkat(ToDir, To.c_str(), 0);
    }
    if (result == TCommitResult::Failed) Error = why;
    close(reserved);
    return result;
}
