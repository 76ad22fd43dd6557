// The settings folder's lock held by another program (a second copy stopped
// with Ctrl+Z or in a debugger, or one whose own write sits on a slow
// share): a wait on it is no mount that stopped answering.

#include "app/settings/TSettings.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"

#include "SettingsFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class SettingsFolderLock : public SettingsFolders {
protected:
    void SetUp() override {
        SettingsFolders::SetUp();
        // The window waits its slice, as for the user.
        TSettingsFile::SetWindowWaitMs(TFileDoor::SliceMs);
    }
    // Another program takes the lock every writer of the file takes.
    void HoldLock() {
        FHeld = ::open(Program.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(FHeld, 0);
        ASSERT_EQ(::flock(FHeld, LOCK_EX), 0);
    }
    void FreeLock() {
        if (FHeld >= 0) ::close(FHeld);
        FHeld = -1;
    }
    void TearDown() override {
        FreeLock();
        SettingsFolders::TearDown();
    }
    // Served for longer than the door's bound: a wait it judged by its
    // bound would have made a mount silent by then.
    static bool AnyMountSilentWithinTheBound() {
        return WaitServingFor([] { return !TFileDoor::Instance().SilentMounts().empty(); },
                              TFileDoor::AnswerMs + 2000);
    }

private:
    int FHeld = -1;
};

} // namespace

// The start reads the file while another holds the lock (an atomically
// replaced file needs none to read); a change then waits for the lock, kept
// here and read back meanwhile, and is written once the lock is free. No
// mount reads as silent and the file is never said not to answer.
TEST_F(SettingsFolderLock, AReadNeedsNoLockAndAChangeIsWrittenOnceTheLockIsFree) {
    WriteText(IniName(), "[Skin]\r\nSetSkin=2\r\n");
    HoldLock();
    TSettings settings(IniName());
    EXPECT_EQ(settings.ReadSkinIndex(11), 2);
    EXPECT_TRUE(settings.WriteSkinIndex(4));
    EXPECT_EQ(settings.ReadSkinIndex(11), 4);
    EXPECT_FALSE(AnyMountSilentWithinTheBound()) << "the wait on the lock was taken for a held call";
    EXPECT_FALSE(settings.NotAnswering());
    EXPECT_EQ(ReadText(IniName()), "[Skin]\r\nSetSkin=2\r\n") << "written past the lock";
    EXPECT_TRUE(settings.File().Pending());

    FreeLock();
    EXPECT_TRUE(WaitServingFor([&] { return !settings.File().Pending(); }, 30000));
    EXPECT_EQ(ReadText(IniName()), "[Skin]\r\nSetSkin=4\r\n");
    EXPECT_EQ(settings.LastErrMsg(), "");
}

// At the close another still holds the lock: the close waits for it a
// while, then says the change was not written, and a later flush (the
// destructors') does not wait for it again.
TEST_F(SettingsFolderLock, TheCloseSaysWhatTheLockKeptFromTheFile) {
    WriteText(IniName(), "[Skin]\r\nSetSkin=2\r\n");
    HoldLock();
    TSettings settings(IniName());
    EXPECT_TRUE(settings.WriteSkinIndex(4));
    int working = 0;
    EXPECT_EQ(settings.Flush([&] { ++working; }, 1000).Kind, TSettingsFile::TFlushed::TKind::LockHeld);
    EXPECT_GT(working, 0);
    working = 0;
    EXPECT_EQ(settings.Flush([&] { ++working; }).Kind, TSettingsFile::TFlushed::TKind::LockHeld);
    EXPECT_EQ(working, 0) << "waited again";
    EXPECT_TRUE(TFileDoor::Instance().SilentMounts().empty());
    EXPECT_EQ(ReadText(IniName()), "[Skin]\r\nSetSkin=2\r\n");
}
