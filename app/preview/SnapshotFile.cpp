/*
 * Saves a preview frame as a numbered picture file, named from the previewed file's stem plus "_N"
 * and an extension. EncodeSnapshot turns the frame into file bytes. WriteNewSnapshotFile writes
 * those bytes to a hidden temporary file in the same folder, syncs it, and then hands it to
 * CommitNewFile under each candidate name. It starts at FirstFreeSnapshotNumber and moves up
 * whenever the commit reports the name taken. A scope guard unlinks the temporary file on every
 * path except a successful commit.
 */
#include "app/preview/SnapshotFile.h"

#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TPicture.h"
#include "platform/sys/CommitNewFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int AErrno) {
    return std::strerror(AErrno);
}

// Any lstat result other than "does not exist" counts as taken, including a dangling link or a
// permission error, so such a name is skipped rather than risked.
bool NameTaken(const std::string& AName) {
    struct stat st;
    return ::lstat(AName.c_str(), &st) == 0 || errno != ENOENT;
}

// The whole of the data into the descriptor; errno set on failure.
bool WriteAll(int AFd, std::string_view AData) {
    // A write interrupted by a signal is retried. A write that returns 0 is reported as ENOSPC, so
    // the caller's message still has a reason.
    size_t done = 0;
    while (done < AData.size()) {
        const ssize_t n = ::write(AFd, AData.data() + done, AData.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Gives the complete temporary file the name, unless something holds it:
// 1 done, 0 the name is taken, -1 failed (errno set).
int TakeName(const std::string& ATemp, const std::string& AName) {
    // Only Failed falls through to set errno from CommitNewFile's error.
    int error = 0;
    switch (CommitNewFile(AT_FDCWD, ATemp, AT_FDCWD, AName, error)) {
    case TCommitResult::Done:
        return 1;
    case TCommitResult::Taken:
        return 0;
    case TCommitResult::Failed:
        break;
    }
    errno = error;
    return -1;
}

} // namespace

// std::filesystem stem drops only the last extension: "/v/clip.tar.gz" gives "clip.tar".
std::string SnapshotBaseName(const std::string& AFileName) {
    return std::filesystem::path(AFileName).stem().string();
}

std::string SnapshotFileName(const std::string& AFolder, const std::string& ABase, int ANumber,
                             const std::string& AExtension) {
    std::string name = AFolder;
    // A slash is added only when missing, and an empty folder gives a bare relative name. For
    // example, ("shots", "clip", 3, ".png") gives "shots/clip_3.png".
    if (!name.empty() && name.back() != '/') name += '/';
    return name + ABase + "_" + std::to_string(ANumber) + AExtension;
}

int FirstFreeSnapshotNumber(const std::string& AFolder, const std::string& ABase,
                            const std::string& AExtension) {
    // Counts up from 1 and stops at the first free name, so gaps are reused. With clip_2 present
    // but clip_1 absent, the result is 1.
    int n = 1;
    while (NameTaken(SnapshotFileName(AFolder, ABase, n, AExtension)))
        ++n;
    return n;
}

// BMP breaks out of the switch to the shared 24-bit BMP tail.
std::string EncodeSnapshot(const TBitmap& AFrame, TSnapshotType AType) {
    switch (AType) {
    case TSnapshotType::JPG:
        return EncodeJpeg(AFrame, TJPEGImage().CompressionQuality());
    case TSnapshotType::GIF:
        return EncodeGif(AFrame);
    case TSnapshotType::PNG:
        return EncodePng(AFrame, false);
    case TSnapshotType::BMP:
        break;
    }
    return EncodeBmp(AFrame, 24);
}

std::string WriteNewSnapshotFile(const std::string& AFolder, const std::string& ABase,
                                 const std::string& AExtension, std::string_view AData,
                                 const std::function<void(const std::string& AName)>& ABeforeCommit) {
    // mkostemp replaces the six X's in place. Keeping the temporary file in the target folder lets
    // it take its final name there.
    std::string temp = SnapshotFileName(AFolder, ".snapshot", 0, ".tmp-XXXXXX");
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw EFCreateError("Cannot create a file in \"" + AFolder + "\". " + ErrorText(errno));
    // Set only once the temporary file has its final name, so that success is the one path that
    // keeps it.
    bool placed = false;
    TScopeGuard removeTemp([&] {
        if (!placed) ::unlink(temp.c_str());
    });
    // A picture gets the permissions of any new file, not mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // fsync runs before the file gets its name, so a named snapshot never points at unsynced data.
    bool ok = WriteAll(fd, AData) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it. A failed close is reported only when nothing
    // failed before it, so the first error is the one kept.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The message names the first candidate, because the real number is chosen only after writing.
    const std::string first = SnapshotFileName(AFolder, ABase, 1, AExtension);
    if (!ok) throw EWriteError("Cannot write file \"" + first + "\". " + ErrorText(error));

    // Advances only on Taken. A commit failure throws, and so does an exception from
    // ABeforeCommit; the guard then removes the temporary file.
    for (int n = FirstFreeSnapshotNumber(AFolder, ABase, AExtension);; ++n) {
        const std::string name = SnapshotFileName(AFolder, ABase, n, AExtension);
        if (ABeforeCommit) ABeforeCommit(name);
        const int taken = TakeName(temp, name);
        if (taken == 1) {
            placed = true;
            return name;
        }
        if (taken < 0) throw EWriteError("Cannot write file \"" + name + "\". " + ErrorText(errno));
    }
}
