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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <linux/fuse.h>

namespace {

// Each call of the share answers this late: a write of many calls takes
// longer than the door's bound, each call far less.
constexpr int SlowMs = 300;

std::string ReadText(const std::string& AName) {
    std::ifstream in(AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The calls of one kind (a FUSE opcode) among calls.
int CountOf(const std::vector<TFuseCall>& calls, uint32_t opcode) {
    return int(std::count_if(calls.begin(), calls.end(),
                             [opcode](const TFuseCall& c) { return c.Opcode == opcode; }));
}

} // namespace

// Three skins chosen one after another, then the close: it writes what
// waits in turn, the close told now and then that it still works, and the
// file holds the last. The close's wait was bounded as a whole by the door's
// bound and left the first skin in the file. The two skins chosen while the
// first one's write was on its way go together in one write.
TEST(SettingsOnASlowShare, ThreeChangesAndTheCloseLeaveTheLastInTheFile) {
    if (!StartMountCase()) return;
    TTempFolder temp;
    THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=0\r\n"}});
    ASSERT_EQ(share.Error(), "");
    const std::string ini = temp.Path() + "option.ini";
    std::filesystem::create_symlink(share.MountPoint() + "/option.ini", ini);
    share.SetDelay(SlowMs);
    share.RecordCalls();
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
    const std::vector<TFuseCall> calls = share.TakeCalls();
    EXPECT_EQ(CountOf(calls, FUSE_CREATE), 2) << DescribeCalls(calls);
    EXPECT_EQ(ReadText(ini), "[Skin]\r\nSetSkin=3\r\n");
}

// What one access costs the share, by kind of call: a read opens the file
// its look found (no second look), reads it in one call and takes no lock;
// a write opens the folder once for its lock, looks at the file's name under
// it and reads the file only where another changed it since this object's
// last access (to keep that writer's keys), makes its temporary file with
// the file's permissions (no call to set them), writes, syncs and renames
// it, looks at the name once more, the change landed, for the next write,
// and asks nothing of whether it may write (its create says so). Both leave
// the leftovers of cut-short writes to the start.
TEST(SettingsOnASlowShare, AnAccessCostsTheShareOnlyTheCallsItsWorkNeeds) {
    if (!StartMountCase()) return;
    TTempFolder temp;
    THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=0\r\n"}});
    ASSERT_EQ(share.Error(), "");
    const std::string ini = temp.Path() + "option.ini";
    std::filesystem::create_symlink(share.MountPoint() + "/option.ini", ini);
    TSettingsFile file(ini, "[Skin]\r\nSetSkin=0\r\n");
    auto read = [&] { file.Update([](TMemIniFile&, bool) { return false; }); };
    int skin = 0;
    auto write = [&] {
        file.Set({{"Skin", "SetSkin", std::to_string(++skin)}});
        file.Flush();
    };
    read(); // the first access, which tidies
    struct TCase {
        const char* Access;
        std::function<void()> Run;
        // The most calls the access waits for, and of each kind. The ends of
        // open files and folders (RELEASE, RELEASEDIR) are left out: the
        // kernel sends them after the close returns, so an access waits for
        // none, and one may come in the next access's count. A name's look
        // may cost the kernel two lookups where its cache still held the file
        // the last write replaced: one more is allowed for that.
        int Waited;
        std::map<uint32_t, int> Most;
    };
    // A write of a file as this object last left it reads nothing.
    const std::map<uint32_t, int> writeMost = {{FUSE_OPENDIR, 1}, {FUSE_OPEN, 0},    {FUSE_READ, 0},
                                               {FUSE_ACCESS, 0},  {FUSE_GETATTR, 0}, {FUSE_SETATTR, 0},
                                               {FUSE_READDIR, 0}, {FUSE_LOOKUP, 7}};
    const TCase cases[] = {
        {"read", read, 5, {{FUSE_LOOKUP, 2}, {FUSE_READ, 1}, {FUSE_GETATTR, 0}, {FUSE_OPENDIR, 0}}},
        {"write", write, 13, writeMost},
        {"read after a write",
         read,
         5,
         {{FUSE_LOOKUP, 2}, {FUSE_READ, 1}, {FUSE_GETATTR, 0}, {FUSE_OPENDIR, 0}}},
        {"another write", write, 13, writeMost},
        {"a write after a write", write, 13, writeMost},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Access);
        share.RecordCalls();
        c.Run();
        const std::vector<TFuseCall> calls = share.TakeCalls();
        const int waited = int(calls.size()) - CountOf(calls, FUSE_RELEASE) - CountOf(calls, FUSE_RELEASEDIR);
        EXPECT_LE(waited, c.Waited) << DescribeCalls(calls);
        for (const auto& [opcode, most] : c.Most)
            EXPECT_LE(CountOf(calls, opcode), most) << "opcode " << opcode << ":\n" << DescribeCalls(calls);
    }
    EXPECT_EQ(ReadText(ini), "[Skin]\r\nSetSkin=3\r\n");
}

// A write that finds the file as this object last left it does not read it
// again: whatever changed it since (another writer's replace, an editor's
// save in place) is still read and kept. (This share keeps no times: a save
// in place of the same size is told by its time on a real one.)
TEST(SettingsOnASlowShare, AWriteKeepsWhatChangedTheFileSinceItsLastAccess) {
    if (!StartMountCase()) return;
    const std::string other = "[Other]\r\nKey=kept\r\n";
    struct TCase {
        const char* What;
        std::function<void(const std::string&)> Change;
    } cases[] = {
        {"replaced by another writer",
         [&](const std::string& name) {
             std::ofstream(name + ".other", std::ios::binary) << other;
             std::filesystem::rename(name + ".other", name);
         }},
        {"saved in place, grown",
         [&](const std::string& name) {
             const std::string text = ReadText(name);
             std::ofstream(name, std::ios::binary) << text + other;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTempFolder temp;
        THungMount share(temp.Path() + "share", {{"option.ini", "[Skin]\r\nSetSkin=0\r\n"}});
        ASSERT_EQ(share.Error(), "");
        const std::string ini = temp.Path() + "option.ini";
        std::filesystem::create_symlink(share.MountPoint() + "/option.ini", ini);
        TSettingsFile file(ini, "[Skin]\r\nSetSkin=0\r\n");
        file.Set({{"Mine", "Key", "x"}});
        file.Flush();
        c.Change(share.MountPoint() + "/option.ini");
        file.Set({{"Mine", "Key", "y"}});
        file.Flush();
        TMemIniFile written("");
        written.SetText(ReadText(ini));
        EXPECT_EQ(written.ReadString("Other", "Key", ""), "kept") << ReadText(ini);
        EXPECT_EQ(written.ReadString("Mine", "Key", ""), "y");
    }
}
