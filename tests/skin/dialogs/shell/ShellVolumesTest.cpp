// The shell views follow volumes mounted and unmounted while they show.

#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TMountWatch.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/ChildProcess.h"

#include <algorithm>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The helpers turn what each view shows into plain names, so a case checks a volume only by
// membership.
class TShellVolumesTest : public TShellViewTest {
protected:
    static bool Holds(const std::vector<std::string>& Names, const std::string& Name) {
        return std::find(Names.begin(), Names.end(), Name) != Names.end();
    }
    static std::vector<std::string> Names(const TlxCustomShellListView* L) {
        std::vector<std::string> names;
        for (const TShellItem& item : L->Folders())
            names.push_back(item.DisplayName);
        return names;
    }
    // Node is checked on every turn, so a null computer node gives an empty list and the check
    // fails instead of crashing.
    static std::vector<std::string> Children(const TTreeNode* Node) {
        std::vector<std::string> texts;
        for (int i = 0; Node && i < Node->Count(); ++i)
            texts.push_back(Node->Item(i)->Text());
        return texts;
    }
    static std::vector<std::string> Entries(const TlxCustomShellComboBox* C) {
        std::vector<std::string> captions;
        for (const TlxItemEx& e : C->ItemsEx())
            captions.push_back(e.Caption);
        return captions;
    }
    // Searches from the tree's first node and may return null, which Children accepts.
    static TTreeNode* ComputerNode(TlxCustomShellTreeView* T) {
        return T->FindNodeByID(ShellNamespace().ComputerItem(), T->Items()->GetFirstNode());
    }
};

} // namespace

TEST_F(TShellVolumesTest, ViewsShowAVolumeMountedAndLeaveOneUnmounted) {
    MakeDir("media");
    MakeDir("media/usb");
    MakeDir("media/usb/sub");
    // The starting volumes are kept so they can be put back to unmount the stick.
    const std::vector<TVolume> before = ShellNamespace().Environment().Volumes;
    auto* computer = Make<TlxSkinFileListView>(10, 10, 300, 200);
    computer->SetPath("Computer");
    auto* inside = Make<TlxSkinFileListView>(10, 220, 300, 200);
    inside->SetPath(Home + "/media/usb/sub");
    auto* tree = Make<TlxSkinDirTreeView>(320, 10, 200, 300);
    // Expands the computer so its volumes are children in the tree, not only in the lists.
    tree->ExpandMyComputer();
    auto* box = Make<TlxSkinShellComboBox>(320, 320, 200, 24);
    Session.Pump();
    ASSERT_FALSE(Holds(Names(computer), "usb"));

    std::vector<TVolume> mounted = before;
    // A one-line mount table whose single entry makes the usb folder an ext4 volume.
    mounted.push_back(ParseMountTable("/dev/sdz1 " + Home + "/media/usb ext4 rw 0 0\n").front());
    // Replaces the whole volume list; the views change only after the events are pumped.
    SetShellVolumes(mounted);
    Session.Pump();
    EXPECT_TRUE(Holds(Names(computer), "usb"));
    EXPECT_TRUE(Holds(Children(ComputerNode(tree)), "usb"));
    EXPECT_TRUE(Holds(Entries(box), "usb"));
    EXPECT_EQ(inside->Path(), Home + "/media/usb/sub") << "a new volume moves nobody";

    // Putting the old list back removes the usb volume.
    SetShellVolumes(before);
    Session.Pump();
    EXPECT_FALSE(Holds(Names(computer), "usb"));
    EXPECT_FALSE(Holds(Children(ComputerNode(tree)), "usb"));
    EXPECT_FALSE(Holds(Entries(box), "usb"));
    // Its folder was on the volume gone: the list goes where it was mounted.
    EXPECT_EQ(inside->Path(), Home + "/media");
    EXPECT_EQ(tree->Path(), "Computer");
    EXPECT_TRUE(Errors.empty());
}

// A real mount, in a mount namespace of the test's own: the kernel's mark on
// the mount table reaches the views through the event loop, no refresh asked.
TEST_F(TShellVolumesTest, AVolumeMountedAndUnmountedWhileAListShowsTheComputer) {
    // When this returns true, the case ran in another process and this one stops here.
    if (RunCaseInFreshProcess()) return;
    // First tries a plain mount namespace. Failing that, it tries a user namespace with a mount
    // namespace and private mounts. If neither works, the case is skipped.
    if (unshare(CLONE_NEWNS) != 0 && (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                                      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0))
        GTEST_SKIP() << "no mount namespace of our own here";
    // Makes every mount private, so the bind mount below stays inside this namespace. This is done
    // even when the first unshare worked.
    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    MakeDir("source");
    MakeDir("stick");
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ReadMountTable();
    // The real table is read, and following it makes the views react to changes without being
    // told.
    env.FollowMountTable = true;
    SetShellEnvironment(env);
    auto* list = Make<TlxSkinFileListView>(10, 10, 300, 200);
    list->SetPath("Computer");
    Session.Pump();
    auto shown = [&] { return Holds(Names(list), "stick"); };
    ASSERT_FALSE(shown());

    ASSERT_EQ(mount((Home + "/source").c_str(), (Home + "/stick").c_str(), nullptr, MS_BIND, nullptr), 0);
    // Some file systems list a bind mount in a way the table reader does not take as a volume, so
    // the case is skipped then.
    const std::vector<TVolume> table = ReadMountTable();
    if (std::none_of(table.begin(), table.end(),
                     [&](const TVolume& v) { return v.MountPoint == Home + "/stick"; }))
        GTEST_SKIP() << "a bind mount of this file system is no volume to show";
    EXPECT_TRUE(Session.RunUntil(shown, 30000));
    // A detached unmount goes through even if something still holds the mount open.
    ASSERT_EQ(umount2((Home + "/stick").c_str(), MNT_DETACH), 0);
    EXPECT_TRUE(Session.RunUntil([&] { return !shown(); }, 30000));
    EXPECT_TRUE(Errors.empty());
}
