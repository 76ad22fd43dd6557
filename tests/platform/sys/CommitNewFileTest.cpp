// A whole file takes its final name without replacing anything, also in a
// folder whose file system refuses a rename that does not replace and hard
// links, as a share mounted by a desktop's file manager does.

#include "platform/sys/CommitNewFile.h"

#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <linux/fuse.h>
#include <sstream>
#include <sys/stat.h>

void PrintTo(TCommitResult AResult, std::ostream* AOut) {
    *AOut << (AResult == TCommitResult::Done ? "Done" : AResult == TCommitResult::Taken ? "Taken" : "Failed");
}

namespace {

std::string Read(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : "(none)";
}

bool Exists(const std::string& Path) {
    struct stat st {};
    return lstat(Path.c_str(), &st) == 0;
}

void CommitsWithoutReplacing(const std::string& Folder) {
    const std::string from = Folder + "/.partial", to = Folder + "/clip.mp4";
    std::ofstream(from) << "the whole output";
    int error = -1;
    EXPECT_EQ(CommitNewFile(AT_FDCWD, from, AT_FDCWD, to, error), TCommitResult::Done) << strerror(error);
    EXPECT_EQ(Read(to), "the whole output");
    EXPECT_FALSE(Exists(from));

    // A name held by another file is left to it, and the file stays whole.
    std::ofstream(from) << "a second output";
    EXPECT_EQ(CommitNewFile(AT_FDCWD, from, AT_FDCWD, to, error), TCommitResult::Taken);
    EXPECT_EQ(Read(to), "the whole output");
    EXPECT_EQ(Read(from), "a second output");
}

} // namespace

TEST(CommitNewFile, TakesAFreeNameAndLeavesATakenOneOnALocalFolder) {
    TTempFolder folder;
    CommitsWithoutReplacing(folder.Path().substr(0, folder.Path().size() - 1));
}

TEST(CommitNewFile, TakesAFreeNameAndLeavesATakenOneOnAShareRefusingNoReplaceRenamesAndLinks) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount share(folder.Path() + "share", {}, {.RefusesNoReplaceRenameAndLinks = true});
    ASSERT_EQ(share.Error(), "");
    // The share refuses both ways the commit tried first.
    std::ofstream(share.MountPoint() + "/a") << "a";
    EXPECT_NE(renameat2(AT_FDCWD, (share.MountPoint() + "/a").c_str(), AT_FDCWD,
                        (share.MountPoint() + "/b").c_str(), RENAME_NOREPLACE),
              0);
    EXPECT_NE(link((share.MountPoint() + "/a").c_str(), (share.MountPoint() + "/b").c_str()), 0);
    CommitsWithoutReplacing(share.MountPoint());
}

// On a share with neither no-replace renames nor hard links, another client
// puts its file at the final name after the commit reserved it: the name is
// left to that file, and ours stays whole where it was. With the file there
// as the reservation is answered; and, on a share whose client caches names
// and attributes for a while, as real ones do, at the commit's next request
// and during its copy. On the caching share the look at the reservation saw
// the cached entry, and the rename onto it replaced the other client's file;
// a copy that found no room then removed that file as its own reservation.
TEST(CommitNewFile, NeverReplacesNorRemovesAFileAnotherClientPutAtTheReservedName) {
    if (!StartMountCase()) return;
    struct TCase {
        const char* When;
        uint32_t RivalBefore;
        int CacheMs;
        bool RefusesReplacingRename;
        uint64_t Space; // of the share, beyond the output's bytes; 0: no bound
        TCommitResult Result;
        int Error;
    };
    const TCase cases[] = {
        {"with the reservation's answer", 0, 0, false, 0, TCommitResult::Taken, 0},
        {"at the next request, names cached", AnyFuseRequest, 60000, false, 0, TCommitResult::Taken, 0},
        {"during the copy, names cached", FUSE_WRITE, 60000, false, 0, TCommitResult::Taken, 0},
        {"during a copy with no room, names cached", FUSE_WRITE, 60000, true, 1000, TCommitResult::Failed,
         ENOSPC},
    };
    TTempFolder folder;
    int number = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.When);
        THungMount share(folder.Path() + "share" + std::to_string(++number), {},
                         {.RefusesNoReplaceRenameAndLinks = true,
                          .RefusesReplacingRename = c.RefusesReplacingRename,
                          .RivalAfterExclusiveCreate = "another's",
                          .RivalBefore = c.RivalBefore,
                          .CacheMs = c.CacheMs});
        ASSERT_EQ(share.Error(), "");
        const std::string from = share.MountPoint() + "/.partial", to = share.MountPoint() + "/clip.mp4";
        const std::string whole(300000, 'x');
        std::ofstream(from) << whole;
        if (c.Space) share.SetSpace(whole.size() + c.Space);
        int error = -1;
        EXPECT_EQ(CommitNewFile(AT_FDCWD, from, AT_FDCWD, to, error), c.Result) << strerror(error);
        EXPECT_EQ(error, c.Error) << strerror(error);
        // As the server holds it: this machine's kernel may still show our copy there.
        const std::optional<std::string> there = share.ServedFile("clip.mp4");
        EXPECT_TRUE(there == "another's") << (there ? there->size() : 0) << " bytes at the final name";
        EXPECT_TRUE(Read(from) == whole) << "the output is not whole where it was";
    }
}

// The last way, a copy into the reservation, is told before it begins; a
// copy refused leaves the file where it was and the name free. On a share
// that refuses every rename onto an existing name, and on one where the
// copy finds no room; its client caches names, as real ones do.
TEST(CommitNewFile, TellsTheCopyBeforeItBeginsAndLeavesTheFileWhenItCannotBeMade) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount share(
        folder.Path() + "share", {},
        {.RefusesNoReplaceRenameAndLinks = true, .RefusesReplacingRename = true, .CacheMs = 60000});
    ASSERT_EQ(share.Error(), "");
    const std::string from = share.MountPoint() + "/.partial", to = share.MountPoint() + "/clip.mp4";
    const std::string whole(300000, 'x');
    std::ofstream(from) << whole;
    struct stat told {};
    int error = -1;
    // Refused by the one told.
    EXPECT_EQ(CommitNewFile(AT_FDCWD, from, AT_FDCWD, to, error, [&](const struct stat&) { return false; }),
              TCommitResult::Failed);
    EXPECT_FALSE(Exists(to));
    // No room for a second copy.
    share.SetSpace(whole.size() + 1000);
    EXPECT_EQ(CommitNewFile(AT_FDCWD, from, AT_FDCWD, to, error), TCommitResult::Failed);
    EXPECT_EQ(error, ENOSPC) << strerror(error);
    EXPECT_FALSE(Exists(to));
    EXPECT_EQ(Read(from), whole);
    // Room again: the copy is told, and made whole.
    share.SetSpace(0);
    EXPECT_EQ(CommitNewFile(AT_FDCWD, from, AT_FDCWD, to, error,
                            [&](const struct stat& AReservation) {
                                told = AReservation;
                                return true;
                            }),
              TCommitResult::Done)
        << strerror(error);
    struct stat now {};
    ASSERT_EQ(lstat(to.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, told.st_ino);
    EXPECT_EQ(Read(to), whole);
    EXPECT_FALSE(Exists(from));
}
