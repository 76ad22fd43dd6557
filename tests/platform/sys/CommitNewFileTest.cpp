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
