// The program closed and started again at once, its settings on a share
// that answers every call late: the closing copy still writes the skin the
// user chose while the new one starts and reads the file.

#include "app/settings/TSettings.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Each call of the share answers this late: the close's write takes seconds.
constexpr int SlowMs = 300;
} // namespace

// The new copy's start reads the file while the closing copy writes it: it
// shows what the close writes once that has landed, the close is written,
// not given up on the new copy's reads, and the file keeps the change.
TEST(SettingsQuickRestart, TheNextStartShowsWhatTheCloseWrites) {
    if (!StartMountCase()) return;
    TTempFolder temp;
    THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=0\r\n"}});
    ASSERT_EQ(share.Error(), "");
    const std::string ini = temp.Path() + "option.ini";
    std::filesystem::create_symlink(share.MountPoint() + "/option.ini", ini);
    share.SetDelay(SlowMs);
    int go[2], told[2];
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
    // Made before this process runs a thread: the next copy, waiting to start.
    const pid_t next = ::fork();
    ASSERT_GE(next, 0);
    if (next == 0) {
        char c = 0;
        if (::read(go[0], &c, 1) != 1) ::_exit(2);
        SetGuiThread();
        int shown = -1;
        {
            TSettings settings(ini);
            // The skin at the start, and again whenever the settings read later say so.
            shown = settings.ReadSkinIndex(11).value_or(-1);
            settings.SetOnStartRead([&] { shown = settings.ReadSkinIndex(11).value_or(-1); });
            WaitServingFor([&] { return shown == 5; }, 60000);
            settings.SetOnStartRead(nullptr);
        }
        ::_exit(::write(told[1], &shown, sizeof shown) == sizeof shown ? 0 : 1);
    }
    {
        TSettings settings(ini);
        ASSERT_EQ(settings.ReadSkinIndex(11), 0); // this copy's start
        EXPECT_TRUE(settings.WriteSkinIndex(5));  // a skin chosen
        ASSERT_EQ(::write(go[1], "g", 1), 1);     // closed, and started again at once
        EXPECT_EQ(settings.Flush().Kind, TSettingsFile::TFlushed::TKind::Written);
    }
    int shown = -1;
    EXPECT_EQ(::read(told[0], &shown, sizeof shown), ssize_t(sizeof shown));
    int status = 0;
    ::waitpid(next, &status, 0);
    EXPECT_EQ(shown, 5) << "the new copy kept what it read before the close's write landed";
    EXPECT_EQ(share.ServedFile("option.ini"), "[Skin]\r\nSetSkin=5\r\n");
}
