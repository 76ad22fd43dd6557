// The settings file on a share that answers every call, but late (a NAS
// over a poor wireless link), reached by a link as a user's dotfiles are: a
// write takes many calls, each slow, and is judged call by call, never by
// its total.

#include "app/settings/TSettings.h"
#include "app/settings/TSettingsFile.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Each call of the share answers this late: a write of many calls takes
// longer than the door's bound, each call far less.
constexpr int SlowMs = 300;

std::string ReadText(const std::string& AName) {
    std::ifstream in(AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Three skins chosen one after another, then the close: it writes what
// waits in turn, the close told now and then that it still works, and the
// file holds the last. The close's wait was bounded as a whole by the door's
// bound and left the first skin in the file.
TEST(SettingsOnASlowShare, ThreeChangesAndTheCloseLeaveTheLastInTheFile) {
    if (!StartMountCase()) return;
    TTempFolder temp;
    THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=0\r\n"}});
    ASSERT_EQ(share.Error(), "");
    const std::string ini = temp.Path() + "option.ini";
    std::filesystem::create_symlink(share.MountPoint() + "/option.ini", ini);
    share.SetDelay(SlowMs);
    {
        TSettings settings(ini);
        for (int skin : {1, 2, 3})
            EXPECT_TRUE(settings.WriteSkinIndex(skin));
        int working = 0;
        EXPECT_EQ(settings.Flush([&] { ++working; }).Kind,
                  TSettingsFile::TFlushed::TKind::Written); // the close
        EXPECT_GT(working, 0);
        EXPECT_FALSE(settings.File().Pending());
        EXPECT_FALSE(settings.NotAnswering());
    }
    share.SetDelay(0);
    EXPECT_EQ(ReadText(ini), "[Skin]\r\nSetSkin=3\r\n");
}
