/*
 * Checks TCustomPlayer's open, pause, play, end and stop behaviour on a 3-second 320x240 fixture
 * clip, with PlayerRecorder collecting the reported file info, states and positions. Each test
 * opens a player, waits through WaitServingFor for recorded states, positions or frames, asserts
 * on what was recorded, then stops the player. The thread tests compare against a count taken
 * before the player exists, so a failed open and each stop must leave no extra threads behind.
 */
#include "tests/media/player/PlayerTestSupport.h"

#include <cstdlib>

namespace {

class TCustomPlayerTest : public PlayerLibrariesTest {};

TEST_F(TCustomPlayerTest, OpenPausedReportsTheFileThenPlayAndPauseAndShowsFrameZero) {
    TCustomPlayer player;
    PlayerRecorder rec(player);
    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, true)) << player.LastErrMsg();
    EXPECT_EQ(rec.FileOpens, 1);
    // Times are in microseconds: 3000000 is the 3 s clip, and the 40000 tolerance is one frame at
    // 25 fps.
    EXPECT_NEAR(double(rec.OpenDuration), 3000000.0, 40000.0);
    EXPECT_EQ(rec.OpenWidth, 320);
    EXPECT_EQ(rec.OpenHeight, 240);
    ASSERT_TRUE(rec.WaitState(psPause));
    int64_t shown = -1;
    // The comma operator lets CurrentFrame fill shown before it is compared with 0, the time of
    // frame zero.
    ASSERT_TRUE(WaitServingFor([&] { return (player.CurrentFrame(shown), shown == 0); }, 30000));
    Serve(100); // no further state comes: an absence, which only a short look shows
    EXPECT_EQ(rec.StatesNow(), (std::vector<TPlayState>{psPlay, psPause}));
    EXPECT_TRUE(player.Paused());
    // Starts at -2, apart from the -1 given before any picture, so the later check that it is 0
    // proves CurrentFrame wrote it.
    int64_t pts = -2;
    TBitmap* frame = player.CurrentFrame(pts);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Width(), 320);
    ASSERT_EQ(frame->Height(), 240);
    EXPECT_EQ(FrameNumberOf(*frame), 0);
    EXPECT_LT(BarError(*frame), 40);
    EXPECT_EQ(pts, 0);
    player.Stop(true);
    EXPECT_EQ(rec.StatesNow(), (std::vector<TPlayState>{psPlay, psPause, psStop}));
    EXPECT_FALSE(rec.OffGuiThread);
}

} // namespace

namespace {

TEST_F(TCustomPlayerTest, PlaysAtWallClockSpeedReportsTheEndOnceAndStopsOnce) {
    TCustomPlayer player;
    PlayerRecorder rec(player);
    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, true)) << player.LastErrMsg();
    ASSERT_TRUE(rec.WaitState(psPause));
    player.Resume();
    const double start = WallSeconds();
    // start is taken after Resume, so the time passed must be at least the position reached less
    // 150 ms of slack; at a position of 1.0 s, at least 0.85 s must have gone by.
    ASSERT_TRUE(WaitServingFor([&] { return player.CurrentPTS() >= 1000000; }, 30000));
    // Never ahead of the wall clock; a loaded machine may only lag behind it.
    EXPECT_GE(WallSeconds() - start, double(player.CurrentPTS()) / 1e6 - 0.150);
    ASSERT_TRUE(rec.WaitState(psEnd));
    // The position runs on to the duration after the last picture.
    const int64_t duration = player.AVProbe().FileStreamInfo().Duration;
    // Waits for the last position to equal the probed duration exactly, not merely to come near
    // it.
    ASSERT_TRUE(WaitServingFor(
        [&] {
            auto p = rec.PositionsNow();
            return !p.empty() && p.back().PTS == duration;
        },
        30000));
    Serve(200); // nothing comes after the end: an absence, which only a short look shows
    auto positions = rec.PositionsNow();
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(double(duration), 3000000.0, 40000.0);
    EXPECT_EQ(positions.back().PTS, duration);
    // One psEnd only, even after the extra serving time.
    EXPECT_EQ(rec.CountOf(psEnd), 1);
    player.Stop(true);
    EXPECT_EQ(rec.CountOf(psStop), 1);
    EXPECT_EQ(rec.StatesNow(), (std::vector<TPlayState>{psPlay, psPause, psResume, psEnd, psStop}));
}

TEST_F(TCustomPlayerTest, MissingFileFailsWithTheLibraryTextAndLeavesNoThread) {
    const int baseline = ThreadCount();
    TCustomPlayer player;
    PlayerRecorder rec(player);
    const std::string name = FixtureFolder() + "/no_such_file.mkv";
    EXPECT_FALSE(player.Open(name, 0, false));
    // The message is the file name followed by the library's text for the missing file.
    EXPECT_EQ(player.LastErrMsg(), name + ": No such file or directory");
    EXPECT_LE(ThreadCountSettlingAt(baseline), baseline);
    EXPECT_EQ(rec.FileOpens, 0);
    EXPECT_TRUE(rec.StatesNow().empty());
    // A player whose open failed still reports itself paused.
    EXPECT_TRUE(player.Paused());
}

TEST_F(TCustomPlayerTest, ThreadsReturnToTheBaselineAfterEveryStop) {
    const int baseline = ThreadCount();
    TCustomPlayer player;
    for (int i = 0; i < 20; ++i) {
        // Alternates paused (even i) and playing opens on the same player over 20 cycles.
        ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, i % 2 == 0)) << player.LastErrMsg();
        Serve(20);
        player.Stop(true);
        ASSERT_LE(ThreadCountSettlingAt(baseline), baseline) << "cycle " << i;
    }
}

} // namespace
