// A file on a mount that stops answering: its reader waits in the kernel,
// where neither the open's time limit nor a stop reaches it.

#include "tests/media/player/PlayerTestSupport.h"

#include <fstream>
#include <iterator>
#include <thread>

#include "media/AVBindings.h"
#include "platform/backend/headless/THeadlessSession.h"
#include "platform/sys/LeftThreads.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/win/WinConst.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/TTempFolder.h"

namespace {

using TCustomPlayerHeldMountTest = PlayerLibrariesTest;

// Opening gives up all the same, on a stop from another thread or at the
// bound of its reads, and the player opens the next file; its reads wait
// through the door, so no reader is left behind, and the reads left in the
// kernel end when the mount answers. Open waited for the mount.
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
        player.SetOpenTimeout(0);
        {
            TRepeatedStop stopper(player);
            EXPECT_FALSE(player.Open(held, 0, true));
        }
        EXPECT_FALSE(watchdog.Stop()) << "the open waited until the mount answered";
        EXPECT_EQ(player.LastErrMsg(), held + ": opening was stopped.");
    }
    {
        // A time limit does not cut a read the door waits on: the door
        // judges it (a share answering late is slow, not dead), at the bound
        // of its reads.
        THungMountWatchdog watchdog(mount);
        player.SetOpenTimeout(500);
        EXPECT_FALSE(player.Open(held, 0, true));
        EXPECT_FALSE(watchdog.Stop()) << "the open waited until the mount answered";
        EXPECT_EQ(player.LastErrMsg(), held + ": the file does not answer.");
    }
    EXPECT_EQ(ThreadsLeftRunning(), 0);

    ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, true)) << player.LastErrMsg();
    player.Stop(true);

    mount.Answer();
    EXPECT_TRUE(WaitServingFor([] { return TFileDoor::Instance().SilentMounts().empty(); }, 30000))
        << "a read left behind never ended";
}

std::string FixtureBytes(const char* AName) {
    std::ifstream file(FixturePath(AName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The next file plays with sound: its device is open and playing, and its
// position moves on.
void ExpectPlayingWithSound(TCustomPlayer& APlayer, PlayerRecorder& ARecorder) {
    EXPECT_GE(APlayer.AudioStreamIndex(), 0);
    EXPECT_EQ(sdl::SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    const size_t before = ARecorder.PositionsNow().size();
    EXPECT_TRUE(WaitServingFor([&] { return ARecorder.PositionsNow().size() >= before + 3; }, 30000))
        << "the next file does not play on";
    EXPECT_EQ(APlayer.PlayState(), psPlay);
}

// A file plays from a mount that stops answering: its reads wait a bounded
// time. Opening the next file while a read is held returns at once, and the
// next file (a local one) plays with sound, undisturbed when the held read
// returns; a read that does not answer in time ends the playback as a read
// error by itself, and the stop that follows returns at once. Both waited
// until the mount answered: the stop joined a reader held in the kernel.
TEST_F(TCustomPlayerHeldMountTest, AFilePlayingFromAMountThatStopsAnsweringLetsTheNextFilePlay) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount mount(folder.Path() + "mnt", {{"held.mkv", FixtureBytes("long_20s.mkv")}});
    ASSERT_EQ(mount.Error(), "");
    const std::string held = mount.MountPoint() + "/held.mkv";
    TCustomPlayer player;
    PlayerRecorder recorder(player);
    // Plays the held file, then holds a read of it: the seek reads where
    // nothing was read yet.
    const auto playThenHold = [&] {
        ASSERT_TRUE(player.Open(held, 0, false)) << player.LastErrMsg();
        ASSERT_TRUE(recorder.WaitPosition());
        mount.Hang();
        player.Seek(int64_t(12000000), {}, false);
        ASSERT_TRUE(mount.WaitUntilHeld());
    };

    {
        SCOPED_TRACE("the next file opened while a read is held");
        playThenHold();
        if (HasFatalFailure()) return;
        THungMountWatchdog watchdog(mount);
        // A snapshot takes the picture shown.
        EXPECT_EQ(player.CurrentFrame()->Width(), 640);
        ASSERT_TRUE(player.Open(FixturePath("clip3s.mkv"), 0, false)) << player.LastErrMsg();
        EXPECT_FALSE(watchdog.Stop()) << "opening the next file waited until the mount answered";
        EXPECT_GE(mount.HeldRequests(), 1);
        ExpectPlayingWithSound(player, recorder);
        // The held read returns while the next file plays.
        mount.Answer();
        Serve(300);
        ExpectPlayingWithSound(player, recorder);
        player.Stop(true);
    }
    ASSERT_TRUE(WaitServingFor([] { return TFileDoor::Instance().SilentMounts().empty(); }, 30000));
    {
        SCOPED_TRACE("a read that does not answer in time");
        playThenHold();
        if (HasFatalFailure()) return;
        THungMountWatchdog watchdog(mount);
        const int stops = recorder.CountOf(psStop);
        EXPECT_TRUE(WaitServingFor([&] { return recorder.CountOf(psStop) > stops; }, 20000))
            << "the playback went on without its file";
        EXPECT_EQ(player.LastErrMsg(), held + ": the file does not answer.");
        EXPECT_FALSE(player.HasOpenFile()) << "the ended playback left a file open";
        player.Stop(true);
        EXPECT_FALSE(watchdog.Stop()) << "the stop waited until the mount answered";
        EXPECT_GE(mount.HeldRequests(), 1);
    }
    mount.Answer();
    EXPECT_TRUE(WaitServingFor([] { return ThreadsLeftRunning() == 0; }, 30000));
}

} // namespace

namespace {

// A file on a share that answers every request late, but answers: its open
// takes longer than the player's time limit in all, and it opens, since the
// limit counts from the file's last answer. The open says once, while it
// waits, that it is slow.
TEST_F(TCustomPlayerHeldMountTest, AFileOnAShareAnsweringEachRequestLateOpensPastTheTimeLimitInAll) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount mount(folder.Path() + "mnt", {{"slow.mkv", FixtureBytes("clip3s.mkv")}});
    ASSERT_EQ(mount.Error(), "");
    mount.SetDelay(400);
    TCustomPlayer player;
    player.SetOpenTimeout(1500);
    int slow = 0;
    bool opening = false;
    player.SetOnOpenSlow([&](TCustomPlayer*) { slow += opening ? 1 : 100; });
    opening = true;
    EXPECT_TRUE(player.Open(mount.MountPoint() + "/slow.mkv", 0, true)) << player.LastErrMsg();
    opening = false;
    EXPECT_EQ(slow, 1) << "told while the open waited, once";
    EXPECT_TRUE(player.HasOpenFile());
    EXPECT_FALSE(player.OpenStopped());
    player.Stop(true);
    EXPECT_FALSE(player.HasOpenFile());
    mount.SetDelay(0);
}

// While an open holds the window's input, a press gives it up, so that the
// press acts at once: here a file on a mount that does not answer, which the
// open would otherwise wait for until the door gives its read up.
TEST_F(TCustomPlayerHeldMountTest, APressWhileAnOpenWaitsOnAFileGivesTheOpenUp) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    THungMount mount(folder.Path() + "mnt", {{"held.mkv", FixtureBytes("clip3s.mkv")}});
    ASSERT_EQ(mount.Error(), "");
    const std::string held = mount.MountPoint() + "/held.mkv";
    THeadlessSession session(false);
    TCustomPlayer player;
    mount.Hang();
    std::thread presser([keys = &session] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        QueueInMainThread([keys] { keys->KeyDown(VK_DOWN); });
    });
    EXPECT_FALSE(player.Open(held, 0, true));
    presser.join();
    EXPECT_EQ(player.LastErrMsg(), held + ": opening was stopped.");
    EXPECT_TRUE(player.OpenStopped());
    EXPECT_FALSE(player.HasOpenFile());
    EXPECT_TRUE(TFileDoor::Instance().Answering(mount.MountPoint()))
        << "the open waited for the door's bound";
    mount.Answer();
    EXPECT_TRUE(WaitServingFor([] { return ThreadsLeftRunning() == 0; }, 30000));
}

} // namespace
