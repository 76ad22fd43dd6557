// option.ini that cannot be opened for a while: a share reconnecting answers
// an open with "I/O error", and another program's lease on the file makes a
// non-blocking open fail with "would block" until the holder lets go. That
// says nothing about the file's bytes: it is tried again, and when it still
// cannot be read the program runs on the defaults and never touches it.

#include "app/settings/TSettings.h"

#include "tests/app/settings/SettingsFolders.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Every key the start reads there, so that a read writes nothing back.
const std::string Stored = "[Skin]\r\nSetSkin=3\r\n[Options]\r\nThread_Count=1\r\nAfter_Done=0\r\n"
                           "Show_Preview=1\r\nThread_Priority=3\r\nOverwrite_File=1\r\n";

// What a run that could not read the file shows and keeps: the defaults, a
// change held for the run and said, the file never written.
void ExpectRunOnDefaults(TSettings& settings) {
    EXPECT_EQ(settings.ReadSkinIndex(11), 0);
    EXPECT_NE(settings.LastErrMsg().find("could not be read"), std::string::npos) << settings.LastErrMsg();
    EXPECT_TRUE(settings.NotRead());
    EXPECT_TRUE(settings.OnDefaults());
    EXPECT_FALSE(settings.ReadOptions().ShowPreview);
    EXPECT_TRUE(settings.WriteSkinIndex(5)); // a skin switch
    EXPECT_EQ(settings.ReadSkinIndex(11), 5);
    EXPECT_EQ(settings.Flush().Kind, TSettingsFile::TFlushed::TKind::Written); // the close: nothing to write
    EXPECT_FALSE(settings.File().Pending());
}

// The lease's holder, told by the kernel (SIGIO) that another opens the file.
int LeaseFd = -1;
void LetGo(int) {
    ::fcntl(LeaseFd, F_SETLEASE, F_UNLCK);
}
void HoldOn(int) {}

class SettingsNotRead : public SettingsFolders {
protected:
    void TearDown() override {
        if (LeaseFd >= 0) ::close(LeaseFd);
        LeaseFd = -1;
        std::signal(SIGIO, SIG_DFL);
        SettingsFolders::TearDown();
    }
    void TakeLease(void (*holder)(int)) {
        std::signal(SIGIO, holder);
        LeaseFd = ::open(IniName().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(LeaseFd, 0);
        ASSERT_EQ(::fcntl(LeaseFd, F_SETLEASE, F_WRLCK), 0) << std::strerror(errno);
    }
};

} // namespace

// A lease whose holder lets go when told: the try again reads the user's
// settings. One that is held on: the run goes on with the defaults, and
// neither a skin switch nor the close touches the file.
TEST_F(SettingsNotRead, ALeaseOnTheFileIsNoVerdictOnIt) {
    struct TCase {
        const char* Name;
        void (*Holder)(int);
        bool LetsGo;
    };
    for (const TCase& c : {TCase{"let go when told", LetGo, true}, TCase{"held on", HoldOn, false}}) {
        SCOPED_TRACE(c.Name);
        WriteText(IniName(), Stored);
        TakeLease(c.Holder);
        {
            TSettings settings(IniName());
            if (c.LetsGo) {
                EXPECT_EQ(settings.ReadSkinIndex(11), 3);
                EXPECT_TRUE(settings.ReadOptions().ShowPreview);
                EXPECT_FALSE(settings.NotRead());
            } else {
                ExpectRunOnDefaults(settings);
            }
        }
        // Let go before looking: a look would wait for the lease's end.
        ::close(std::exchange(LeaseFd, -1));
        EXPECT_EQ(ReadText(IniName()), Stored);
        EXPECT_EQ(FileCount(Program), 1) << "set aside or a file left beside it";
    }
}

// The settings file on a share whose open fails with "I/O error", once (it
// reconnects) or on every try: read on the try again, or left as it is.
TEST(SettingsNotReadOnAShare, AnOpenThatFailsIsNoVerdictOnTheFile) {
    if (!StartMountCase()) return;
    // The start waits for its read, tries again included, as on a disk.
    TSettingsFile::SetWindowWaitMs(TFileDoor::AnswerMs);
    for (const int failures : {1, 1000}) {
        SCOPED_TRACE(std::to_string(failures) + " failed opens");
        TTempFolder temp;
        TFuseOptions serving;
        serving.FailsOpensOf = "option.ini";
        serving.FailedOpens = failures;
        THungMount share(temp.Path() + "share", {{"option.ini", Stored}}, serving);
        ASSERT_EQ(share.Error(), "");
        const std::string ini = share.MountPoint() + "/option.ini";
        {
            TSettings settings(ini);
            if (failures == 1) {
                EXPECT_EQ(settings.ReadSkinIndex(11), 3);
                EXPECT_TRUE(settings.ReadOptions().ShowPreview);
                EXPECT_FALSE(settings.NotRead());
            } else {
                ExpectRunOnDefaults(settings);
            }
        }
        EXPECT_EQ(share.ServedFile("option.ini"), Stored);
        EXPECT_EQ(share.ServedFile("option.ini.broken-1"), std::nullopt);
    }
}
