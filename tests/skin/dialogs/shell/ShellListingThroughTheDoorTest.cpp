// A folder listed through the door is judged by each look at it, never by
// the listing's length: a big folder, a folder of links and a busy share
// list whole, and the folders beside them answer all the while.

#include "skin/dialogs/shell/ShellEnumeration.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr TShellObjectTypes kAll{otFolders, otNonFolders};

template <class F> bool ServeUntil(F Done) {
    for (int i = 0; i < 12000 && !Done(); ++i)
        CheckSynchronize(10);
    return Done();
}

void MakeFiles(const std::string& Folder, int Count) {
    mkdir(Folder.c_str(), 0755);
    for (int i = 0; i < Count; ++i)
        close(creat((Folder + "/clip " + std::to_string(i) + ".avi").c_str(), 0644));
}

} // namespace

// A folder of 30,000 files and one of 20,000 links each list whole, on a
// door thread and from the GUI thread, while a folder of 50 clips beside
// them lists through the door the whole time; no mount ever goes silent.
TEST(ShellListingThroughTheDoor, ABigFolderAndAFolderOfLinksListWholeWhileTheirSiblingAnswers) {
    if (RunCaseInFreshProcess()) return;
    TTempFolder temp;
    const std::string big = temp.Path() + "big", links = temp.Path() + "links",
                      sibling = temp.Path() + "clips";
    MakeFiles(big, 30000);
    MakeFiles(sibling, 50);
    mkdir(links.c_str(), 0755);
    for (int i = 0; i < 20000; ++i)
        symlink((sibling + "/clip " + std::to_string(i % 50) + ".avi").c_str(),
                (links + "/link " + std::to_string(i)).c_str());
    TFileDoor& door = TFileDoor::Instance();
    for (const auto& [name, count] : {std::pair{big, 30000}, std::pair{links, 20000}}) {
        const std::string folder = name;
        SCOPED_TRACE(folder);
        auto listed = std::make_shared<std::atomic<size_t>>(0);
        std::optional<bool> answered;
        door.Start(
            folder, [listed, folder] { *listed = ListDirectory(folder, kAll).Items.size(); },
            [&answered](bool Answered) { answered = Answered; });
        int siblingLists = 0;
        while (!answered) {
            const TShellListing near = ListDirectory(sibling, kAll);
            ASSERT_EQ(near.Error, "") << "the sibling did not answer while the big folder listed";
            ASSERT_EQ(near.Items.size(), 50u);
            ASSERT_EQ(door.SilentMounts(), std::vector<std::string>{});
            ++siblingLists;
            CheckSynchronize(20);
        }
        EXPECT_EQ(answered, std::optional<bool>(true));
        EXPECT_EQ(*listed, static_cast<size_t>(count));
        EXPECT_GT(siblingLists, 0);
        const TShellListing whole = ListDirectory(folder, kAll);
        EXPECT_EQ(whole.Error, "");
        EXPECT_EQ(whole.Items.size(), static_cast<size_t>(count));
        EXPECT_EQ(door.SilentMounts(), std::vector<std::string>{});
    }
}

// A busy share, each request answered 20 ms late: a folder of 150 clips
// there lists whole through the door and its mount is never silent.
TEST(ShellListingThroughTheDoor, AFolderOnABusyShareListsWhole) {
    if (!StartMountCase()) return;
    TTempFolder home;
    std::vector<TFuseEntry> clips;
    for (int i = 0; i < 150; ++i)
        clips.push_back({"clip " + std::to_string(i) + ".avi", "x"});
    THungMount share(home.Path() + "share", clips);
    ASSERT_EQ(share.Error(), "");
    share.SetDelay(20);
    const TShellListing listing = ListDirectory(share.MountPoint(), kAll);
    EXPECT_EQ(listing.Error, "");
    EXPECT_EQ(listing.Items.size(), 150u);
    EXPECT_TRUE(TFileDoor::Instance().Answering(share.MountPoint()));
    share.SetDelay(0);
}

// A folder read in batches on a door thread hands every item over once, in
// the file system's order, in batches no larger than the size said, and
// keeps none itself. How a batch's wait cut the items is the clock's.
TEST(ShellListingThroughTheDoor, AListingReadInBatchesHandsOverEveryItem) {
    TTempFolder temp;
    const std::string folder = temp.Path() + "clips";
    MakeFiles(folder, 2 * static_cast<int>(ShellBatchSize) + 7);
    std::vector<std::string> inOrder;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
        ASSERT_TRUE(dir);
        while (const dirent* e = readdir(dir.get()))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                inOrder.push_back(folder + "/" + e->d_name);
    }
    struct THanded {
        std::vector<std::string> Paths;
        size_t Largest = 0, Empty = 0;
    };
    auto handed = std::make_shared<THanded>();
    auto kept = std::make_shared<size_t>(1);
    std::optional<bool> answered;
    TFileDoor::Instance().Start(
        folder,
        [=] {
            *kept = ListDirectoryHere(folder, kAll, [handed](std::vector<TShellItem>&& Items) {
                        handed->Largest = std::max(handed->Largest, Items.size());
                        handed->Empty += Items.empty();
                        for (const TShellItem& item : Items)
                            handed->Paths.push_back(item.Path);
                    }).Items.size();
        },
        [&answered](bool Answered) { answered = Answered; });
    ASSERT_TRUE(ServeUntil([&] { return answered.has_value(); }));
    EXPECT_EQ(answered, std::optional<bool>(true));
    EXPECT_EQ(handed->Paths, inOrder);
    EXPECT_LE(handed->Largest, ShellBatchSize);
    EXPECT_EQ(handed->Empty, 0u) << "a folder without links onto other mounts has nothing to wait for";
    EXPECT_EQ(*kept, 0u);

    // A listing nobody wants any more ends where it is.
    int asked = 0;
    const TShellListing stopped = ListDirectoryHere(folder, kAll, nullptr, [&asked] { return ++asked < 10; });
    EXPECT_EQ(stopped.ErrorCode, ECANCELED);
    EXPECT_LT(stopped.Items.size(), 10u);
}

// A loop of links and a chain of more than 40 are said as such (ELOOP), not
// as a folder that is not there.
TEST(ShellListingThroughTheDoor, ALoopOfLinksOrALongChainIsSaidAsSuch) {
    TTempFolder temp;
    const std::string dir = temp.Path().substr(0, temp.Path().size() - 1);
    symlink("loop-b", (dir + "/loop-a").c_str());
    symlink("loop-a", (dir + "/loop-b").c_str());
    mkdir((dir + "/end").c_str(), 0755);
    symlink("end", (dir + "/chain-0").c_str());
    for (int i = 1; i <= 41; ++i)
        symlink(("chain-" + std::to_string(i - 1)).c_str(), (dir + "/chain-" + std::to_string(i)).c_str());
    for (const char* name : {"loop-a", "chain-41"}) {
        SCOPED_TRACE(name);
        const TShellListing listing = ListDirectory(dir + "/" + name, kAll);
        EXPECT_EQ(listing.ErrorCode, ELOOP);
        EXPECT_EQ(listing.Error, std::strerror(ELOOP));
    }
    EXPECT_EQ(ListDirectory(dir + "/chain-39", kAll).ErrorCode, 0) << "a chain of 40 links is no loop";
}
