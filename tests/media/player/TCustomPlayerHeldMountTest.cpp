// A file on a mount that stops answering: its reader waits in the kernel,
// where neither the open's time limit nor a stop reaches it.

#include "tests/media/player/PlayerTestSupport.h"

#include <fstream>
#include <iterator>

#include "platform/sys/LeftThreads.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/TTempFolder.h"

namespace {

using TCustomPlayerHeldMountTest = PlayerLibrariesTest;

// Opening gives up all the same, at its time limit or on a stop from another
// thread, and the player opens the next file; each reader left behind ends
// when the mount answers and frees what it held. Open waited for the mount.
TEST_F(TCustomPlayerHeldMountTest, OpeningAFileThatDoesNotAnswerGivesUpAndTheNextFileOpens) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    std::ifstream clip(FixturePath("clip3s.mkv"), std::ios::binary);
    THungMount mount(folder.Path() + "mnt",
                     {{"held.mkv", std::string(std::istreambuf_iterator<char>(clip), {})}});
    ASSERT_EQ(mount.Error(), "");
    const std::string held = mount.MountPoint() + "/held.mkv";
    mount.Hang();
    TCustomPlayer player;

    {
        THungMountWatchdog watchdog(mount);
        player.SetOpenTimeout(500);
        EXPECT_FALSE(player.Open(held, 0, true));
        EXPECT_FALSE(watchdog.Stop()) << "the open waited until the mount answered";
        EXPECT_EQ(player.LastErrMsg(), held + ": the source delivered too little data in time.");
    }
    {
        THungMountWatchdog watchdog(mount);
        player.SetOpenTimeout(0);
        {
            TRepeatedStop stopper(player);
            EXPECT_FALSE(player.Open(held, 0, true));
        }
        EXPECT_FALSE(watchdog.Stop()) << "the open waited until the mount answered";
        EXPECT_EQ(player.LastErrMsg(), held + ": opening was stopped.");
    }
    EXPECT_EQ(ThreadsLeftRunning(), 2);

    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, true)) << player.LastErrMsg();
    player.Stop(true);

    mount.Answer();
    EXPECT_TRUE(WaitServingFor([] { return ThreadsLeftRunning() == 0; }, 30000))
        << "a reader left behind never ended";
}

} // namespace
