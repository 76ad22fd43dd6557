// Mounts that may stop answering are touched by the GUI thread only with a
// bound. The mount here is a folder given as a FUSE volume; its calls are
// held at TMountAnswers' gate, as the kernel holds them on a hung mount.

#include "skin/dialogs/shell/TMountAnswers.h"

#include "platform/sys/MainThread.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldMountGate.h"

#include <algorithm>
#include <thread>

namespace {

class TMountAnswersTest : public TShellViewTest {
protected:
    void SetUp() override {
        TShellViewTest::SetUp();
        MakeDir("hung");
        MakeDir("hung/inside");
        TShellEnvironment env = ShellNamespace().Environment();
        env.Volumes = ParseMountTable("hung " + Mount + " fuse.held rw 0 0\n");
        SetShellEnvironment(env);
    }
    void TearDown() override {
        // Whatever a case left held returns before the next one.
        WaitServingFor([&] { return Answers.Answering(Mount); }, 30000);
        for (TMountAnswers::TListenerId id : Listeners)
            Answers.Unlisten(id);
        TShellViewTest::TearDown();
    }
    // The mounts the listeners were told of, in order.
    std::vector<std::string> Told;
    void Listen() {
        Listeners.push_back(Answers.Listen([this](const std::string& AMount) { Told.push_back(AMount); }));
    }

    TMountAnswers& Answers = TMountAnswers::Instance();
    std::string Mount = Home + "/hung";
    std::vector<TMountAnswers::TListenerId> Listeners;
};

} // namespace

TEST(MountTable, TellsTheMountsThatMayStopAnswering) {
    const std::vector<TMountEntry> entries = ParseMountEntries("proc /proc proc rw 0 0\n"
                                                               "/dev/sda1 / ext4 rw 0 0\n"
                                                               "me@box:/ /mnt/My\\040Box fuse.sshfs rw 0 0\n"
                                                               "short line\n"
                                                               "tmpfs /run tmpfs rw 0 0\n");
    ASSERT_EQ(entries.size(), 4u) << "every mount, the system's own too";
    EXPECT_EQ(entries[2].MountPoint, "/mnt/My Box");
    EXPECT_EQ(entries[2].FsType, "fuse.sshfs");
    for (const char* type :
         {"fuse", "fuse.sshfs", "fuse.rclone", "nfs4", "cifs", "9p", "autofs", "ceph", "virtiofs"})
        EXPECT_TRUE(MayStopAnswering(type)) << type;
    for (const char* type : {"ext4", "xfs", "btrfs", "vfat", "tmpfs", "proc", "sysfs", "overlay", "iso9660"})
        EXPECT_FALSE(MayStopAnswering(type)) << type;
}

TEST_F(TMountAnswersTest, ACallHeldPastTheBoundMarksItsMountNotAnsweringUntilItReturns) {
    Listen();
    EXPECT_EQ(Answers.GuardedMountOf(Mount + "/inside/x"), Mount);
    EXPECT_EQ(Answers.GuardedMountOf(Home + "/a"), "");
    // Elsewhere too a call goes through the door: no path is known to answer.
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_EQ(Answers.Run<bool>(Home + "/a", [&] { return std::this_thread::get_id() == here; }), false);

    THeldMountGate gate(Mount);
    EXPECT_FALSE(IsExistingDirectory(Mount + "/inside")) << "given up after the bound";
    EXPECT_EQ(gate.Held(), 1);
    EXPECT_FALSE(Answers.Answering(Mount));
    EXPECT_EQ(Told, std::vector<std::string>{Mount});
    // Known not to answer, the mount is not touched again: no call reaches it.
    EXPECT_FALSE(IsExistingDirectory(Mount));
    EXPECT_EQ(Answers.Run<int>(Mount, [] { return 1; }), std::nullopt);
    EXPECT_TRUE(ListDirectory(Mount, {otFolders}).Items.empty());
    EXPECT_EQ(gate.Held(), 1);

    gate.Answer();
    EXPECT_TRUE(WaitServingFor([&] { return Answers.Answering(Mount); }, 30000));
    EXPECT_EQ(Told, (std::vector<std::string>{Mount, Mount}));
    EXPECT_TRUE(IsExistingDirectory(Mount + "/inside"));
    ASSERT_EQ(ListDirectory(Mount, {otFolders}).Items.size(), 1u);
}

TEST_F(TMountAnswersTest, AMountsRootIsReadOffTheGuiThreadAndKnownOnceItAnswers) {
    Listen();
    THeldMountGate gate(Mount);
    EXPECT_EQ(Answers.Root(Mount), std::nullopt) << "nothing waits for it";
    EXPECT_TRUE(Answers.Answering(Mount));
    EXPECT_TRUE(WaitServingFor([&] { return !Answers.Answering(Mount); }, 30000))
        << "late, it does not answer";
    EXPECT_EQ(Answers.Root(Mount), std::nullopt) << "one probe at a time";
    EXPECT_EQ(gate.Held(), 1);

    gate.Answer();
    EXPECT_TRUE(WaitServingFor([&] { return Answers.Root(Mount).has_value(); }, 30000));
    EXPECT_TRUE(Answers.Answering(Mount));
    EXPECT_TRUE(Answers.Root(Mount)->Folders);
    EXPECT_FALSE(Answers.Root(Mount)->Files);
    // Told it was late, that it answers, and what its root holds (the last
    // two may come as one).
    EXPECT_GE(Told.size(), 2u);
    EXPECT_EQ(Told, std::vector<std::string>(Told.size(), Mount));

    // Forgotten (a refresh), it is read again.
    WriteFile("hung/file.avi");
    Answers.ForgetRoot(Mount);
    EXPECT_EQ(Answers.Root(Mount), std::nullopt);
    EXPECT_TRUE(WaitServingFor([&] { return Answers.Root(Mount).has_value(); }, 30000));
    EXPECT_TRUE(Answers.Root(Mount)->Files);
}

// Listing the folder that holds the mount point never looks into it: its
// entry is a folder by what its parent says, nothing stat'ed.
TEST_F(TMountAnswersTest, AFolderHoldingAMountPointIsListedWithoutLookingIntoIt) {
    THeldMountGate gate(Mount);
    const TShellListing listing = ListDirectory(Home, {otFolders});
    const auto hung = std::find_if(listing.Items.begin(), listing.Items.end(),
                                   [&](const TShellItem& I) { return I.Path == Mount; });
    ASSERT_NE(hung, listing.Items.end());
    EXPECT_EQ(hung->Kind, ikDirectory);
    EXPECT_FALSE(hung->Stat.Valid);
    const auto other = std::find_if(listing.Items.begin(), listing.Items.end(),
                                    [&](const TShellItem& I) { return I.Path == Home + "/a"; });
    ASSERT_NE(other, listing.Items.end());
    EXPECT_TRUE(other->Stat.Valid);
    EXPECT_EQ(gate.Held(), 0);
}

// The tree shows the computer at once; the mount's node says that it does
// not answer, has no expand button, and takes its place again once it does.
TEST_F(TMountAnswersTest, TheTreeShowsAMountThatDoesNotAnswerAndFollowsItWhenItDoes) {
    THeldMountGate gate(Mount);
    auto* tree = Make<TlxSkinDirTreeView>(10, 10, 220, 260);
    tree->ExpandMyComputer();
    Session.Pump();
    TShellItem volume;
    volume.Path = Mount;
    TTreeNode* node = tree->FindNodeByID(volume, tree->Items()->GetFirstNode());
    EXPECT_EQ(ShellNamespace().ItemFor(Mount).DisplayName, "hung") << "a volume as listed, not stat'ed";
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), "hung");
    EXPECT_TRUE(node->HasChildren()) << "not known yet";
    EXPECT_TRUE(Session.RunUntil([&] { return node->Text() == "hung (not answering)"; }, 30000));
    EXPECT_FALSE(node->HasChildren());
    node->Expand(false);
    EXPECT_EQ(node->Count(), 0);
    EXPECT_EQ(gate.Held(), 1);

    gate.Answer();
    EXPECT_TRUE(Session.RunUntil([&] { return node->Text() == "hung"; }, 30000));
    EXPECT_TRUE(node->HasChildren());
    node->Expand(false);
    ASSERT_EQ(node->Count(), 1);
    EXPECT_EQ(node->Item(0)->Text(), "inside");
}
