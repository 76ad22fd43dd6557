// The file controls look at a folder on a door thread: the window waits a
// slice, then the control says it is reading and fills in once the look
// answers. The folder is a mount given to the door whose calls are held at
// the door's gate, as the kernel holds them on a share that stopped
// answering, and answered before the door's bound: no case waits for it.

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/filectrl/TlxSkinDirectoryListBox.h"
#include "skin/dialogs/filectrl/TlxSkinDriveComboBox.h"
#include "skin/dialogs/filectrl/TlxSkinFileListBox.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "tests/skin/dialogs/filectrl/FileCtrlFixture.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/support/THeldMountGate.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class TFileCtrlWhileALookIsHeldTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        TFileDoor::Instance().SetGivenMountPoints({Held});
        const char* home = std::getenv("HOME");
        SavedHome = home ? home : "";
    }
    void TearDown() override {
        Settle(Session);
        setenv("HOME", SavedHome.c_str(), 1);
        TFileDoor::Instance().SetGivenMountPoints({});
        TSkinControlTest::TearDown();
    }
    static std::string LastRow(TlxSkinListBox* L) {
        const int count = L->Items()->Count();
        return count > 0 ? L->Items()->Get(count - 1) : "";
    }

    TFileCtrlTree Tree;
    // A sub-folder of the tree (holding nothing), taken as a mount.
    std::string Held = Tree.B + "/c2";
    std::string SavedHome;
};

} // namespace

TEST_F(TFileCtrlWhileALookIsHeldTest,
       EachControlGivesTheWindowBackSaysItIsReadingAndFillsInOnceTheLookAnswers) {
    std::vector<TDriveRoot> roots = Tree.Roots;
    roots.insert(roots.begin() + 1, {Held, "Held", vkNetwork});
    struct TCase {
        const char* Name;
        // Makes the control on the tree, out of the held folder.
        std::function<TlxSkinListBox*()> Make;
        // Sends it into the held folder.
        std::function<void(TlxSkinListBox*)> Act;
        // The folder it shows.
        std::function<std::string(TlxSkinListBox*)> Folder;
    };
    const auto files = [&] {
        auto* l = Make<TlxSkinFileListBox>(10, 10, 160, 180);
        l->SetDirectory(Tree.B);
        return l;
    };
    const auto folders = [&] {
        auto* l = Make<TlxSkinDirectoryListBox>(10, 10, 160, 180);
        l->SetRoots(roots);
        l->SetDirectory(Tree.B);
        return l;
    };
    const auto fileFolder = [](TlxSkinListBox* L) {
        return static_cast<TlxSkinFileListBox*>(L)->Directory();
    };
    const auto dirFolder = [](TlxSkinListBox* L) {
        return static_cast<TlxSkinDirectoryListBox*>(L)->Directory();
    };
    const TCase cases[] = {
        {"the file list sent to a folder", files,
         [&](TlxSkinListBox* L) { static_cast<TlxSkinFileListBox*>(L)->SetDirectory(Held); }, fileFolder},
        {"the file list refilled",
         [&] {
             auto* l = files();
             Settle(Session);
             l->SetFileDirectory(Held);
             return l;
         },
         [&](TlxSkinListBox* L) { static_cast<TlxSkinFileListBox*>(L)->SetMask("*.avi"); }, fileFolder},
        {"the file list made with home there",
         [&] {
             setenv("HOME", Held.c_str(), 1);
             return Make<TlxSkinFileListBox>(10, 10, 160, 180);
         },
         nullptr, fileFolder},
        {"the directory list and the drive combo made with home there",
         [&] {
             setenv("HOME", Held.c_str(), 1);
             unsetenv("XDG_CONFIG_HOME");
             auto* l = Make<TlxSkinDirectoryListBox>(10, 10, 160, 180);
             Make<TlxSkinDriveComboBox>(200, 10, 160, 20)->SetDirList(l);
             return l;
         },
         nullptr, dirFolder},
        {"the directory list sent to a folder", folders,
         [&](TlxSkinListBox* L) { static_cast<TlxSkinDirectoryListBox*>(L)->SetDirectory(Held); }, dirFolder},
        {"the directory list refilled",
         [&] {
             auto* l = folders();
             Settle(Session);
             l->SetDirectory(Held);
             return l;
         },
         [&](TlxSkinListBox* L) { L->Update(); }, dirFolder},
        {"a place chosen in the drive combo",
         [&] {
             auto* l = folders();
             auto* combo = Make<TlxSkinDriveComboBox>(200, 10, 160, 20);
             combo->SetRoots(roots);
             combo->SetDirList(l);
             return l;
         },
         [&](TlxSkinListBox* L) { static_cast<TlxSkinDirectoryListBox*>(L)->DriveCombo()->SetItemIndex(1); },
         dirFolder},
    };
    TFileDoor& door = TFileDoor::Instance();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TlxSkinListBox* l = c.Act ? c.Make() : nullptr;
        Settle(Session);
        {
            THeldMountGate gate(Held);
            if (c.Act)
                c.Act(l);
            else
                l = c.Make();
            Session.Pump();
            EXPECT_TRUE(door.Answering(Held)) << "the window waited until the door judged the mount";
            EXPECT_EQ(LastRow(l), "Reading...");
            gate.Answer();
            Settle(Session);
        }
        EXPECT_EQ(c.Folder(l), Held);
        EXPECT_NE(LastRow(l), "Reading...");
        l->Free();
        Session.RunUntil([&] { return door.Answering(Held); }, 30000);
        setenv("HOME", SavedHome.c_str(), 1);
    }
}
