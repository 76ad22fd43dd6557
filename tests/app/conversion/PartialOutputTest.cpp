#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/conversion/PartialOutput.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <fcntl.h>
#include <linux/fuse.h>

#include <fstream>
#include <sstream>

// The name carries this run's random bits and a number it never gives twice,
// and ends with the final name; a name of the older form, by process id, is
// known too. A process id alone was shared by a later start and by programs
// in other PID namespaces.
TEST(PartialOutput, TheNameIsHiddenNamesTheRunAndEndsWithTheFinalName) {
    const std::string run = ThisRun();
    ASSERT_EQ(run.size(), 16u);
    EXPECT_EQ(run.find_first_not_of("0123456789abcdef"), std::string::npos) << run;
    const std::string name = PartialOutputName("long.mp4");
    EXPECT_TRUE(name.starts_with(".duva-partial-" + run + "-")) << name;
    EXPECT_TRUE(name.ends_with("-long.mp4")) << name;
    EXPECT_NE(PartialOutputName("long.mp4"), name);
    const auto parts = ParsePartialOutputName(name);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->Run, run);
    EXPECT_EQ(parts->Final, "long.mp4");

    // Too long for a file name: shortened in the stem, on a character's
    // boundary, the extension kept.
    std::string stem;
    for (int i = 0; i < 100; ++i)
        stem += "视";
    const std::string shortened = PartialOutputName(stem + ".mp4");
    EXPECT_LE(shortened.size(), 255u);
    EXPECT_TRUE(shortened.ends_with("视.mp4"));
    EXPECT_TRUE(IsPartialOutputName(shortened));

    const auto old = ParsePartialOutputName(".duva-partial-4242-3-a.mp4");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Pid, 4242);
    EXPECT_EQ(old->Run, "");
    for (const char* other : {"long.mp4", ".duva-partial-", ".duva-partial-12-3-", ".duva-partial-x-3-a.mp4",
                              ".duva-partial-12-y-a.mp4", ".duva-partial-12-3", "duva-partial-12-3-a.mp4",
                              ".duva-partial-1234567890-0-a.mp4", ".duva-partial-0123456789ABCDEF-0-a.mp4"})
        EXPECT_FALSE(IsPartialOutputName(other)) << other;

    // A process forked from this one is a run of its own.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        const std::string childRun = ThisRun();
        (void)!write(fds[1], childRun.data(), childRun.size());
        _exit(0);
    }
    close(fds[1]);
    char bytes[32] = {};
    const ssize_t n = read(fds[0], bytes, sizeof bytes);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(n, 16);
    EXPECT_NE(std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0), run);
}

// A temporary output is made new and empty by an exclusive create; a folder
// that is not there says so.
TEST(PartialOutput, ATemporaryOutputIsANewFile) {
    TTempFolder folder;
    int error = -1;
    const std::string made = CreatePartialOutput(folder.Path(), "a.mp4", error);
    ASSERT_FALSE(made.empty()) << std::strerror(error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(std::filesystem::file_size(made), 0u);
    EXPECT_EQ(ParsePartialOutputName(std::filesystem::path(made).filename().string())->Final, "a.mp4");
    EXPECT_TRUE(CreatePartialOutput(folder.Path() + "missing", "a.mp4", error).empty());
    EXPECT_EQ(error, ENOENT);
}

// A finished output kept under a visible name on a share that refuses
// no-replace renames and hard links: another client's file put at that name
// after it was seen free, while the ways that cannot replace were tried,
// stays, and the output takes the next name. The plain rename after that
// look replaced it.
TEST(PartialOutput, AVisibleNameAnotherClientTookMeanwhileIsNeverReplaced) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount share(folder.Path() + "share", {},
                     {.RefusesNoReplaceRenameAndLinks = true,
                      .RivalAfterExclusiveCreate = "another client's file",
                      .RivalBefore = FUSE_LINK,
                      .RivalAfterMissingLookupOf = "a (未保存).mp4"});
    ASSERT_EQ(share.Error(), "");
    const std::string partial = ".duva-partial-0123456789abcdef-0-a.mp4";
    std::ofstream(share.MountPoint() + "/" + partial) << "the whole output";
    const int dir = open(share.MountPoint().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    EXPECT_EQ(KeepUnderVisibleName(dir, partial, "a.mp4"), "a (未保存 2).mp4");
    close(dir);
    EXPECT_EQ(share.ServedFile("a (未保存).mp4"), std::optional<std::string>("another client's file"));
    EXPECT_EQ(share.ServedFile("a (未保存 2).mp4"), std::optional<std::string>("the whole output"));
    EXPECT_EQ(share.ServedFile(partial), std::nullopt);
}
