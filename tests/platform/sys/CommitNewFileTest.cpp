// A whole file takes its final name without replacing anything, also in a
// folder whose file system refuses a rename that does not replace and hard
// links, as a share mounted by a desktop's file manager does.

#include "platform/sys/CommitNewFile.h"

#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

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
// puts its file at the final name right after the commit reserved it: the
// name is left to that file, and ours stays whole where it was. The rename
// onto the reservation replaced the other client's file.
TEST(CommitNewFile, NeverReplacesAFileAnotherClientPutAtTheReservedName) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount share(folder.Path() + "share", {},
                     {.RefusesNoReplaceRenameAndLinks = true, .RivalAfterExclusiveCreate = "another's"});
    ASSERT_EQ(share.Error(), "");
    const std::string from = share.MountPoint() + "/.partial", to = share.MountPoint() + "/clip.mp4";
    std::ofstream(from) << "the whole output";
    int error = -1;
    EXPECT_EQ(CommitNewFile(AT_FDCWD, from, AT_FDCWD, to, error), TCommitResult::Taken) << strerror(error);
    EXPECT_EQ(Read(to), "another's");
    EXPECT_EQ(Read(from), "the whole output");
}

// The last way, a copy into the reservation, is told before it begins; a
// copy refused leaves the file where it was and the name free. On a share
// that refuses every rename onto an existing name, and on one where the
// copy finds no room.
TEST(CommitNewFile, TellsTheCopyBeforeItBeginsAndLeavesTheFileWhenItCannotBeMade) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount share(folder.Path() + "share", {},
                     {.RefusesNoReplaceRenameAndLinks = true, .RefusesReplacingRename = true});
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
