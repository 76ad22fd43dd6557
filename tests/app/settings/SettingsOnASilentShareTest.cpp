// The settings file on a share that stops answering for a while (a NAS over
// Wi-Fi, a disk spinning up), reached by a link as a user's dotfiles are: a
// change made meanwhile waits and is written once the share answers, and
// the changes after it are written as ever, without a restart.

#include "app/settings/TSettings.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string ReadText(const std::string& AName) {
    std::ifstream in(AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Holds(const std::string& AName, const std::string& ALine) {
    return ReadText(AName).find(ALine + "\r\n") != std::string::npos;
}

} // namespace

TEST(SettingsOnASilentShare, AChangeMadeWhileItIsSilentIsWrittenOnceItAnswersAndLaterOnesAsEver) {
    if (!StartMountCase()) return;
    TTempFolder temp;
    THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=2\r\n"}});
    ASSERT_EQ(share.Error(), "");
    const std::string held = share.MountPoint() + "/option.ini";
    std::filesystem::create_symlink(held, temp.Path() + "option.ini");
    TSettings settings(temp.Path() + "option.ini");
    int told = 0;
    settings.SetOnCannotSave([&] { ++told; });
    EXPECT_EQ(settings.ReadSkinIndex(11), 2);

    share.Hang();
    EXPECT_TRUE(settings.SetThreadCount(4)); // within the door's bound
    EXPECT_TRUE(settings.NotAnswering());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(settings.ReadOptions().ThreadCount, 4) << "it holds here meanwhile";
    EXPECT_TRUE(settings.WriteSkinIndex(5));
    EXPECT_TRUE(WaitServingFor([&] { return !TFileDoor::Instance().SilentMounts().empty(); }, 30000));

    share.Answer();
    EXPECT_TRUE(
        WaitServingFor([&] { return Holds(held, "Thread_Count=4") && Holds(held, "SetSkin=5"); }, 30000))
        << "never written: " << ReadText(held);
    EXPECT_FALSE(settings.NotAnswering());

    // Later changes, the skin and an option, reach the file as ever.
    EXPECT_TRUE(settings.WriteSkinIndex(7));
    EXPECT_TRUE(settings.SetShowPreview(true));
    EXPECT_EQ(settings.LastErrMsg(), "");
    EXPECT_TRUE(WaitServingFor([&] { return Holds(held, "SetSkin=7"); }, 30000)) << ReadText(held);
    EXPECT_TRUE(Holds(held, "Show_Preview=1")) << ReadText(held);
    EXPECT_TRUE(Holds(held, "Thread_Count=4")) << ReadText(held);
    EXPECT_EQ(told, 1);
}
