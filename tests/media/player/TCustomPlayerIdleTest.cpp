#include "tests/media/player/PlayerTestSupport.h"
#include "tests/support/ThreadSwitches.h"

namespace {

class TCustomPlayerIdleTest : public PlayerLibrariesTest {};

// Switches of the threads the player started over a second while nothing is
// asked of it (the GUI thread is not served: the player's threads are on
// their own), once they have settled: a second with at most AMost within
// 30 s. Work left from the last request may take a while on a loaded
// machine; a thread that polls switches hundreds of times every second and
// never settles.
long PlayerSwitchesOnceSettled(const std::set<long>& ABefore, long AMost) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    long switches = 0;
    do {
        const auto first = ThreadSwitches();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        switches = SwitchesBetween(first, ThreadSwitches(), ABefore);
    } while (switches > AMost && std::chrono::steady_clock::now() < end);
    return switches;
}

TEST_F(TCustomPlayerIdleTest, APausedPlayerSleepsAndStillAnswersSeekResumeAndStop) {
    // The test's own thread and the helpers of the test framework or a sanitizer.
    const std::set<long> before = ThreadsNow();
    TCustomPlayer player;
    PlayerRecorder rec(player);
    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, true)) << player.LastErrMsg();
    ASSERT_TRUE(rec.WaitState(psPause));
    ASSERT_TRUE(WaitServingFor([&] { return player.CurrentPTS() == 0; }, 30000));
    EXPECT_LE(PlayerSwitchesOnceSettled(before, 4), 4);

    // Asleep, it still sees a seek: the key frame at or before the target
    // (every 12th) is shown, paused.
    player.Seek(int64_t(1000000), {}, true);
    int64_t pts = -1;
    EXPECT_EQ(FrameNumberOf(*player.CurrentFrame(pts)), 24);
    EXPECT_EQ(pts, 24 * 40000);
    EXPECT_TRUE(player.Paused());
    EXPECT_LE(PlayerSwitchesOnceSettled(before, 4), 4);

    // Resuming plays on from there; stopping ends every thread.
    player.Resume();
    ASSERT_TRUE(WaitServingFor([&] { return player.CurrentPTS() > 1300000; }, 30000));
    player.Stop(true);
    EXPECT_EQ(rec.CountOf(psStop), 1);
}

} // namespace
