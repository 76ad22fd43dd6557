// The check that the GUI thread reaches the file system only through the
// door sees the calls it must see, and no others.

#include "tests/support/guifilecalls/GuiFileCalls.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

TEST(GuiFileCalls, NotesTheGuiThreadsOwnCallsBelowAWatchedFolderOnly) {
    TTempFolder folder;
    const std::string file = folder.Path() + "a.avi";
    std::ofstream(file) << "x";
    WatchGuiFileCalls(folder.Path());
    struct stat st {};
    stat(file.c_str(), &st);
    std::ifstream(file).get();
    stat("/", &st); // not watched
    std::thread([&] {
        struct stat s {};
        stat(file.c_str(), &s); // a worker's
    }).join();
    TFileDoor::Instance().Run<bool>(file, [file] {
        struct stat s {};
        return stat(file.c_str(), &s) == 0;
    });
    const std::vector<std::string> calls = TakeGuiFileCalls();
    StopWatchingGuiFileCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "stat " + file);
    EXPECT_TRUE(calls[1].ends_with(" " + file)) << calls[1];
}
