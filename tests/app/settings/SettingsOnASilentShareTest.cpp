// The settings file on a share that stops answering for a while (a NAS over
// Wi-Fi, a disk spinning up), reached by a link as a user's dotfiles are: a
// change made meanwhile waits and is written once the share answers, and
// the changes after it are written as ever, without a restart.

#include "app/settings/TSettings.h"
#include "app/settings/TSettingsFile.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// "" while it cannot be read whole: a write may replace it meanwhile, and
// the test's share keeps no file it replaced readable to those reading it.
std::string ReadText(const std::string& AName) {
    try {
        std::ifstream in(AName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception&) {
        return "";
    }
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

    // A change on the window's thread returns within a slice: before the
    // door could judge the share, which takes its bound.
    share.Hang();
    EXPECT_TRUE(settings.SetThreadCount(4));
    EXPECT_TRUE(TFileDoor::Instance().SilentMounts().empty()) << "the window waited the door's bound";
    EXPECT_FALSE(settings.NotAnswering());
    EXPECT_EQ(settings.Options().ThreadCount, 4);
    EXPECT_TRUE(WaitServingFor([&] { return settings.NotAnswering(); }, 30000));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(settings.ReadOptions().ThreadCount, 4) << "it holds here meanwhile";
    EXPECT_TRUE(settings.WriteSkinIndex(5));
    EXPECT_TRUE(WaitServingFor([&] { return !TFileDoor::Instance().SilentMounts().empty(); }, 30000));

    share.Answer();
    EXPECT_TRUE(WaitServingFor(
        [&] { return Holds(held, "Thread_Count=4") && Holds(held, "SetSkin=5") && !settings.NotAnswering(); },
        30000))
        << "never written: " << ReadText(held);

    // Later changes, the skin and an option, reach the file as ever.
    EXPECT_TRUE(settings.WriteSkinIndex(7));
    EXPECT_TRUE(settings.SetShowPreview(true));
    EXPECT_EQ(settings.LastErrMsg(), "");
    EXPECT_TRUE(
        WaitServingFor([&] { return Holds(held, "SetSkin=7") && Holds(held, "Show_Preview=1"); }, 30000))
        << ReadText(held);
    EXPECT_TRUE(Holds(held, "Thread_Count=4")) << ReadText(held);
    EXPECT_EQ(told, 1);
}

// The order the window hears of it either way: a change handed on while the
// door still counts the share silent (its answer waits in the window's queue)
// is refused after the news that the share answers has been told, and is
// written all the same.
TEST(SettingsOnASilentShare, AChangeRefusedJustAsTheShareAnswersIsWritten) {
    if (!StartMountCase()) return;
    TTempFolder temp;
    THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=2\r\n"}});
    ASSERT_EQ(share.Error(), "");
    const std::string held = share.MountPoint() + "/option.ini";
    TSettingsFile file(held, "");

    // The share stops answering; a short bound makes its mount silent.
    share.Hang();
    auto returned = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(TFileDoor::Instance().Run<bool>(
        share.MountPoint(),
        [held, returned] {
            struct stat st;
            ::stat(held.c_str(), &st);
            *returned = true;
            return true;
        },
        200));
    file.Set({{"Skin", "SetSkin", "3"}});
    EXPECT_TRUE(WaitServingFor([&] { return file.NotAnswering(); }, 10000));

    // It answers; the window has not yet been told (nothing is served here).
    share.Answer();
    for (int i = 0; i < 6000 && !*returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(*returned);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the door posts the answer as the call ends
    file.SetLater({{"Options", "Thread_Count", "4"}});

    EXPECT_TRUE(WaitServingFor(
        [&] { return Holds(held, "SetSkin=3") && Holds(held, "Thread_Count=4") && !file.NotAnswering(); },
        10000))
        << "never written: " << ReadText(held);
}
