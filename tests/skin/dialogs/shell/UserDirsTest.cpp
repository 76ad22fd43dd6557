#include "skin/dialogs/shell/UserDirs.h"

#include "skin/dialogs/shell/TMimeDatabase.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(UserDirs, ParsesHomeRelativeAndAbsoluteEntries) {
    const char* text = "# written by the desktop\n"
                       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                       "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n"
                       "XDG_MUSIC_DIR=\"/srv/music/\"\n"
                       "XDG_TEMPLATES_DIR=\"$HOME/\"\n"  // home itself: switched off
                       "XDG_PUBLICSHARE_DIR=\"$HOME\"\n" // likewise
                       "XDG_VIDEOS_DIR=\"$HOME/My \\\"Films\\\"\"\n"
                       "XDG_PICTURES_DIR=relative/not/allowed\n"
                       "XDG_DOCUMENTS_DIR=\"Documents\"\n"
                       "NOT_A_DIR=\"$HOME/x\"\n";
    std::vector<TUserDir> dirs = ParseUserDirs(text, "/home/me");
    ASSERT_EQ(dirs.size(), 4u);
    EXPECT_EQ(dirs[0].Key, "DESKTOP");
    EXPECT_EQ(dirs[0].Path, "/home/me/Desktop");
    EXPECT_EQ(dirs[1].Path, "/home/me/下载");
    EXPECT_EQ(dirs[2].Key, "MUSIC");
    EXPECT_EQ(dirs[2].Path, "/srv/music");
    EXPECT_EQ(dirs[3].Path, "/home/me/My \"Films\"");
}

TEST(UserDirs, OnlyExistingFoldersAndTheDesktopFallbackWithoutAFile) {
    TTempFolder home;
    std::string h = home.Path().substr(0, home.Path().size() - 1);
    mkdir((h + "/config").c_str(), 0755);
    mkdir((h + "/Desk").c_str(), 0755);
    mkdir((h + "/Desktop").c_str(), 0755);
    home.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_VIDEOS_DIR=\"$HOME/Missing\"\n");

    std::vector<TUserDir> dirs = ReadUserDirs(h + "/config", h);
    ASSERT_EQ(dirs.size(), 1u) << "the missing folder is left out";
    EXPECT_EQ(dirs[0].Path, h + "/Desk");

    dirs = ReadUserDirs(h + "/no-config", h);
    ASSERT_EQ(dirs.size(), 1u);
    EXPECT_EQ(dirs[0].Key, "DESKTOP");
    EXPECT_EQ(dirs[0].Path, h + "/Desktop");

    rmdir((h + "/Desktop").c_str());
    EXPECT_TRUE(ReadUserDirs(h + "/no-config", h).empty());
}

// What another program or the user put at the name of a file the shell views
// read for themselves (the user-dirs file, the MIME database's globs and a
// type's comment) reads as no file at once, and whole: a FIFO never holds a
// door thread (to be taken for a dead mount), a link to /dev/zero never grows
// without end.
TEST(UserDirs, WhatIsNoRegularFileAtAFileTheViewsReadReadsAsNone) {
    TTempFolder home;
    const std::string h = home.Path().substr(0, home.Path().size() - 1);
    for (const char* dir : {"/config", "/Desktop", "/data", "/data/mime", "/data/mime/video"})
        mkdir((h + dir).c_str(), 0755);
    const std::string failures = RunInChild([&] {
        // A read that waits or grows for good fails the child, not the machine.
        alarm(120);
        // (A sanitizer's shadow memory takes more address space than that.)
        if (!SanitizerAllocator) {
            const rlimit memory{rlim_t{4} << 30, rlim_t{4} << 30};
            setrlimit(RLIMIT_AS, &memory);
        }
        std::ostringstream out;
        const std::string files[] = {h + "/config/user-dirs.dirs", h + "/data/mime/globs2",
                                     h + "/data/mime/video/x-test.xml"};
        for (const char* kind : {"a FIFO", "a link to /dev/zero"}) {
            for (const std::string& file : files) {
                unlink(file.c_str());
                const bool fifo = std::string(kind) == "a FIFO";
                const bool made =
                    fifo ? mkfifo(file.c_str(), 0600) == 0 : symlink("/dev/zero", file.c_str()) == 0;
                if (!made) out << kind << ": not made at " << file << "\n";
            }
            bool whole = false;
            const std::vector<TUserDir> dirs = ReadUserDirs(h + "/config", h, &whole);
            if (!whole || dirs.size() != 1 || dirs[0].Path != h + "/Desktop")
                out << kind << ": the user's folders were not the desktop alone, whole\n";
            const TMimeDatabase mime = TMimeDatabase::Load({h + "/data"}, &whole);
            if (!whole || !mime.Empty()) out << kind << ": the MIME globs were not read as none, whole\n";
            const std::string comment =
                TMimeDatabase::ReadComment({h + "/data/mime"}, "video/x-test", {}, &whole);
            if (!whole || !comment.empty()) out << kind << ": the comment was not read as none, whole\n";
        }
        return out.str();
    });
    EXPECT_EQ(failures, "");
}
