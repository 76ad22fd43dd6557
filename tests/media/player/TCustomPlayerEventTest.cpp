/*
 * Tests how the player delivers its events: a unit check of the TPlayEvent queue, then players
 * whose handlers are slow, run off the GUI thread, or follow audio-only files. The queue merges
 * position items and keeps every state item in order, and each player test records what arrives
 * through a PlayerRecorder. The tone cases take each position's wall time as it is made, which
 * lets them measure how fast the position advances.
 */
#include "tests/media/player/PlayerTestSupport.h"

#include "media/player/TPlayEvent.h"

namespace {

class TCustomPlayerEventTest : public PlayerLibrariesTest {};

// Only the last position put since the previous state survives: 1 and 2 merge into 2, and 3
// through 99 merge into 99. Each state stays its own item in put order, and reading until ekNone
// empties the queue and clears its event.
TEST(TPlayEvent, PositionsCoalesceWhileStatesAreKeptInOrder) {
    TPlayEvent q;
    q.Put(TPlayEvent::ekPosition, 1);
    q.Put(TPlayEvent::ekPosition, 2);
    q.Put(TPlayEvent::ekState, int64_t(psPause));
    q.Put(TPlayEvent::ekState, int64_t(psResume));
    q.Put(TPlayEvent::ekPosition, 3);
    for (int i = 4; i < 100; ++i)
        q.Put(TPlayEvent::ekPosition, i);
    q.Put(TPlayEvent::ekState, int64_t(psStop));
    std::vector<std::pair<int, int64_t>> got;
    EXPECT_TRUE(q.Event().IsSet());
    for (TPlayEvent::TItem item = q.Get(); item.Kind != TPlayEvent::ekNone; item = q.Get())
        got.emplace_back(item.Kind, item.Value);
    EXPECT_EQ(got, (std::vector<std::pair<int, int64_t>>{{TPlayEvent::ekPosition, 2},
                                                         {TPlayEvent::ekState, int64_t(psPause)},
                                                         {TPlayEvent::ekState, int64_t(psResume)},
                                                         {TPlayEvent::ekPosition, 99},
                                                         {TPlayEvent::ekState, int64_t(psStop)}}));
    EXPECT_FALSE(q.Event().IsSet());
}

TEST_F(TCustomPlayerEventTest, ASlowHandlerGetsEveryStateInOrderWhilePositionsCoalesce) {
    TCustomPlayer player;
    PlayerRecorder rec(player);
    // The recorder's handlers are taken before being replaced, so each slow wrapper sleeps 200 ms
    // and then records as usual.
    auto slow_state = player.OnState();
    auto slow_position = player.OnPosition();
    player.SetOnState([&](TCustomPlayer* s, TPlayState a) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        slow_state(s, a);
    });
    player.SetOnPosition([&](TCustomPlayer* s, int64_t a) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        slow_position(s, a);
    });
    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, false)) << player.LastErrMsg();
    const double start = WallSeconds();
    ASSERT_TRUE(rec.WaitPosition());
    player.Pause();
    player.Resume();
    player.Pause();
    player.Resume();
    ASSERT_TRUE(
        WaitServingFor([&] { return rec.CountOf(psResume) == 2 && rec.PositionsNow().size() >= 2; }, 30000));
    player.Stop(true);
    const double elapsed = WallSeconds() - start;
    EXPECT_EQ(rec.StatesNow(),
              (std::vector<TPlayState>{psPlay, psPause, psResume, psPause, psResume, psStop}));
    // About 30 positions were produced; a 200 ms handler sees a few of them.
    const auto positions = rec.PositionsNow();
    EXPECT_GE(positions.size(), 2u);
    // Each delivered position costs at least 200 ms of handler time, so at most elapsed / 0.2 + 1
    // can arrive; 1.5 s elapsed allows 8.
    EXPECT_LE(double(positions.size()), elapsed / 0.2 + 1);
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_GE(positions[i].PTS, positions[i - 1].PTS);
}

TEST_F(TCustomPlayerEventTest, HandlersRunOnTheEventThreadWhenAsked) {
    TCustomPlayer player;
    PlayerRecorder rec(player);
    // With false the handlers run on the event thread itself, so the recorder gets events although
    // the test never serves the GUI thread.
    player.SetTriggerEventInMainThread(false);
    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, false)) << player.LastErrMsg();
    // Nobody serves the GUI thread here: events still arrive.
    EXPECT_TRUE(rec.WaitPositionUnserved());
    player.Stop(true);
    EXPECT_EQ(rec.StatesNow(), (std::vector<TPlayState>{psPlay, psStop}));
    EXPECT_TRUE(rec.OffGuiThread);
}

// Audio-only sources of several formats: the position follows the wall clock.
struct ToneCase {
    const char* File;
};
void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << c.File;
}
class TCustomPlayerToneTest : public PlayerLibrariesTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(TCustomPlayerToneTest, AdvancesAtWallClockSpeedAndEndsAtTheDuration) {
    TCustomPlayer player;
    PlayerRecorder rec(player);
    player.SetTriggerEventInMainThread(false); // wall times taken as positions are made
    ASSERT_TRUE(player.Open(FixturePath(GetParam().File), 0, false)) << player.LastErrMsg();
    ASSERT_TRUE(WaitServingFor([&] { return rec.CountOf(psEnd) > 0; }, 30000));
    // Lets events still queued after the end reach the recorder before the positions are read.
    Serve(100);
    const auto p = rec.PositionsNow();
    // The slope between the positions nearest 0.2 s and 0.8 s.
    auto nearest = [&](double AWanted) {
        size_t best = 0;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::fabs(p[i].PTS / 1e6 - AWanted) < std::fabs(p[best].PTS / 1e6 - AWanted)) best = i;
        return p[best];
    };
    ASSERT_GE(p.size(), 10u);
    const auto a = nearest(0.2), b = nearest(0.8);
    ASSERT_GT(b.Wall, a.Wall);
    // Media seconds per wall second: 0.6 s of PTS over 0.61 s of wall time gives 0.984, inside the
    // 0.05 margin.
    const double speed = double(b.PTS - a.PTS) / 1e6 / (b.Wall - a.Wall);
    EXPECT_NEAR(speed, 1.0, 0.05);
    // The last position reported must equal the probed duration exactly, not merely come near it.
    EXPECT_EQ(p.back().PTS, player.AVProbe().FileStreamInfo().Duration);
    EXPECT_EQ(rec.CountOf(psEnd), 1);
    player.Stop(true);
}

INSTANTIATE_TEST_SUITE_P(Formats, TCustomPlayerToneTest,
                         ::testing::Values(ToneCase{"tone_flt_stereo_48000.wav"},
                                           ToneCase{"tone_s16_mono_22050.wav"},
                                           ToneCase{"tone_s16_6ch_48000.wav"}),
                         [](const auto& info) {
                             // Drops the five-character prefix and the extension:
                             // "tone_flt_stereo_48000.wav" becomes "flt_stereo_48000".
                             std::string name = info.param.File;
                             return name.substr(5, name.find('.') - 5);
                         });

} // namespace
