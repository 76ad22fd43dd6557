/*
 * Wraps a POSIX file descriptor as a TStream and writes whole files by replacing them. The
 * constructor opens or creates the descriptor and the destructor closes it. Read and Write loop
 * over short transfers, while Seek and SetSize raise on failure. The atomic writers make a
 * temporary file, then ReplaceThrough fills, syncs and renames it over the target, keeping or
 * choosing its permissions. The two Via overloads differ only in whether those permissions are
 * looked up.
 */
#include "platform/base/FileStream.h"

#include "platform/base/Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string ErrText() {
    return std::strerror(errno);
}
} // namespace

TFileStream::TFileStream(const std::string& fileName, Word mode) : FFileName(fileName) {
    // Any mode whose high byte is all set counts as create, so fmCreate combined with a share flag
    // still creates; the share bits are otherwise ignored.
    if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
        FHandle = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + ErrText());
        return;
    }
    int flags = O_CLOEXEC;
    // Only the low two bits choose the access, and the value 3 falls to read-only.
    switch (mode & 3) {
    case fmOpenWrite:
        flags |= O_WRONLY;
        break;
    case fmOpenReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    FHandle = ::open(fileName.c_str(), flags);
    if (FHandle >= 0) {
        // Opening a directory read-only succeeds on POSIX, so it is rejected here with EISDIR, and
        // the message below gives that reason.
        struct stat st;
        if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(FHandle);
            FHandle = -1;
            errno = EISDIR;
        }
    }
    if (FHandle < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + ErrText());
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

Int64 TFileStream::Read(void* buffer, Int64 count) {
    Int64 done = 0;
    // Keeps reading after a short read and after EINTR. End of file or an error stops the loop,
    // and the count read so far is returned instead of raising.
    while (done < count) {
        ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

Int64 TFileStream::Write(const void* buffer, Int64 count) {
    Int64 done = 0;
    // Same loop as Read: a failed or zero-byte write hands the short count back to the caller.
    while (done < count) {
        ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(FHandle, off_t(offset), whence);
    if (r < 0) throw EStreamError("Seek error on \"" + FFileName + "\". " + ErrText());
    return Int64(r);
}

void TFileStream::SetSize(Int64 size) {
    if (::ftruncate(FHandle, off_t(size)) != 0)
        throw EStreamError("Cannot set the size of \"" + FFileName + "\"");
    // Truncating below the position moves it back to the new end: size 10 with position 40 leaves
    // position 10.
    if (Position() > size) Seek(size, soBeginning);
}

bool FileExists(const std::string& fileName) {
    struct stat st;
    // Directories and other non-regular paths give false.
    return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
// Fills the open temporary file fd, named tmp, and renames it over fileName,
// with the permissions of the file replaced: as existing says when it is
// given (none: a new file), else as fileName shows them now.
void ReplaceThrough(int fd, const std::string& tmp, const std::string& fileName, std::string_view data,
                    std::optional<std::optional<mode_t>> existing,
                    const std::function<void(const std::string& tempName)>& beforeReplace) {
    size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes is treated as a full disk, so the error text below has a
            // reason.
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        done += size_t(n);
    }
    // Keep the permissions of a file being replaced; a new file gets the usual ones.
    struct stat st;
    // An empty outer optional means the caller knows nothing, so the target is looked at; a failed
    // stat treats it as a new file.
    if (!existing)
        existing =
            ::stat(fileName.c_str(), &st) == 0 ? std::optional<mode_t>(st.st_mode & 07777) : std::nullopt;
    mode_t perm = 0666;
    if (*existing)
        perm = **existing;
    else {
        // umask can only be read by setting it, so it is set and put straight back. A new file
        // thus gets 0666 less the mask, e.g. 0644 under 022.
        mode_t mask = ::umask(0);
        ::umask(mask);
        perm &= ~mask;
    }
    ::fchmod(fd, perm);
    // The data reaches the disk before the rename, so a crash cannot leave the target's name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) ok = false;
    // errno is kept from the first failure, so the message reports that failure rather than one
    // from close.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    errno = savedErrno;
    // The hook sees the finished temporary file. If it throws, the file is removed and the
    // exception passes on unchanged, leaving the target untouched.
    if (ok && beforeReplace) {
        try {
            beforeReplace(tmp);
        } catch (...) {
            ::unlink(tmp.c_str());
            throw;
        }
    }
    if (!ok || ::rename(tmp.c_str(), fileName.c_str()) != 0) {
        // The text is taken before unlink, which may change errno.
        std::string err = ErrText();
        ::unlink(tmp.c_str());
        throw EWriteError("Cannot write file \"" + fileName + "\". " + err);
    }
}
} // namespace

void WriteFileAtomic(const std::string& fileName, std::string_view data,
                     const std::function<void(const std::string& tempName)>& beforeReplace) {
    // The temporary file lies in the target's directory, so the rename stays on one filesystem;
    // mkstemp replaces the six X with a unique suffix.
    std::string tmp = fileName + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + ErrText());
    ReplaceThrough(fd, tmp, fileName, data, std::nullopt, beforeReplace);
}

namespace {
// O_EXCL makes an existing file of that name an error instead of reusing it.
void ReplaceVia(const std::string& fileName, const std::string& tempName, std::string_view data,
                std::optional<std::optional<mode_t>> existing,
                const std::function<void(const std::string& tempName)>& beforeReplace) {
    // Private until complete, as mkstemp's; the permissions follow below.
    int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + ErrText());
    ReplaceThrough(fd, tempName, fileName, data, existing, beforeReplace);
}
} // namespace

void WriteFileAtomicVia(const std::string& fileName, const std::string& tempName, std::string_view data,
                        const std::function<void(const std::string& tempName)>& beforeReplace) {
    // No permissions are known, so ReplaceThrough stats the target.
    ReplaceVia(fileName, tempName, data, std::nullopt, beforeReplace);
}

void WriteFileAtomicVia(const std::string& fileName, const std::string& tempName, std::string_view data,
                        std::optional<mode_t> existing,
                        const std::function<void(const std::string& tempName)>& beforeReplace) {
    // Wrapping existing in the outer optional skips the stat, even when it holds none for a new
    // file.
    ReplaceVia(fileName, tempName, data, existing, beforeReplace);
}

std::string ReadFileToString(const std::string& fileName) {
    // Opened read-only, so a missing file or a directory raises EFOpenError.
    TFileStream f(fileName, fmOpenRead);
    return f.ReadAll();
}
