#include "tests/media/player/PlayerTestSupport.h"
#include "tests/support/ThreadSwitches.h"

namespace {

class TCustomPlayerIdleTest : public PlayerLibrariesTest {};

// Switches of the threads the player started, over AMs while nothing is asked
// of it (the GUI thread is not served: the player's threads are on their own).
long PlayerSwitchesOver(const std::set<long>& ABefore, int AMs) {
    const auto first = ThreadSwitches();
    std::this_thread::sleep_for(std::chrono::milliseconds(AMs));
    return SwitchesBetween(first, ThreadSwitches(), ABefore);
}

TEST_F(TCustomPlayerIdleTest, APausedPlayerSleepsAndStillAnswersSeekResumeAndStop) {
    // The test's own thread and the helpers of the test framework or a sanitizer.
    const std::set<long> before = ThreadsNow();
    TCustomPlayer player;
    PlayerRecorder rec(player);
    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, true)) << player.LastErrMsg();
    ASSERT_TRUE(rec.WaitState(psPause));
    ASSERT_TRUE(WaitServingFor([&] { return player.CurrentPTS() == 0; }, 30000));
    Serve(300); // the pictures of the open are decoded and the first one shown

    // Polling threads would switch hundreds of times a second.
    EXPECT_LE(PlayerSwitchesOver(before, 1000), 4);

    // Asleep, it still sees a seek: the key frame at or before the target
    // (every 12th) is shown, paused.
    player.Seek(int64_t(1000000), {}, true);
    int64_t pts = -1;
    EXPECT_EQ(FrameNumberOf(*player.CurrentFrame(pts)), 24);
    EXPECT_EQ(pts, 24 * 40000);
    EXPECT_TRUE(player.Paused());
    Serve(300);
    EXPECT_LE(PlayerSwitchesOver(before, 1000), 4);

    // Resuming plays on from there; stopping ends every thread.
    player.Resume();
    ASSERT_TRUE(WaitServingFor([&] { return player.CurrentPTS() > 1300000; }, 30000));
    player.Stop(true);
    EXPECT_EQ(rec.CountOf(psStop), 1);
}

} // namespace
