// option.ini on a share, replaced by another program (an editor saving it,
// the program on another computer) while this one reads it. A share may
// drop the file a reader had looked up or opened as soon as another takes
// its name (NFS answers "stale", the project's test share "no such file"):
// that is no missing file, nor one whose content is broken.

#include "app/settings/TSettings.h"

#include "tests/support/HungMount.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <linux/fuse.h>

namespace {

std::string ReadText(const std::string& AName) {
    std::ifstream in(AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The read is held at its open (the name already looked up) or at its first
// read (the file open) while another program puts a new file in its place:
// the new file is read, and neither written over with the defaults nor set
// aside as broken.
TEST(SettingsReplacedWhileRead, TheNewFileIsReadNeverTakenAsMissingOrBroken) {
    if (!StartMountCase()) return;
    struct TCase {
        const char* Name;
        uint32_t Held;
    };
    for (const TCase& c : {TCase{"between its look and its open", FUSE_OPEN},
                           TCase{"between its open and its read", FUSE_READ}}) {
        SCOPED_TRACE(c.Name);
        TTempFolder temp;
        THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=2\r\n"}});
        ASSERT_EQ(share.Error(), "");
        const std::string ini = temp.Path() + "option.ini";
        const std::string onShare = share.MountPoint() + "/option.ini";
        std::filesystem::create_symlink(onShare, ini);
        share.HangCalls(c.Held);
        std::optional<int> read;
        std::thread reader([&] {
            TSettings settings(ini);
            read = settings.ReadSkinIndex(11);
        });
        ASSERT_TRUE(share.WaitUntilHeld(1));
        std::ofstream(onShare + ".new", std::ios::binary) << "[Skin]\r\nSetSkin=5\r\n";
        std::filesystem::rename(onShare + ".new", onShare);
        share.Answer();
        reader.join();
        EXPECT_EQ(read, 5);
        EXPECT_EQ(ReadText(onShare), "[Skin]\r\nSetSkin=5\r\n");
        EXPECT_FALSE(std::filesystem::exists(onShare + ".broken-1"));
    }
}
