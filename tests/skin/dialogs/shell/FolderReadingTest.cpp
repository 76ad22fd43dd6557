// Folders read for the shell views without the window waiting on them: a
// big folder and one of 20,000 links list whole while the window serves its
// input and a folder beside them answers; a folder still
// being read says so; a folder left or a view freed meanwhile drops what
// its reading still finds.

#include "platform/sys/TFileDoor.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/ShellSort.h"
#include "skin/dialogs/shell/TShellFolderReading.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/HungMount.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Holds the next door job on Path at the door's gate until Let, as a disk
// that is slow to start does, saying progress meanwhile as such a disk's
// calls do (the door never judges it, however busy the machine); the jobs
// after it pass.
class THeldJob {
public:
    explicit THeldJob(std::string Path) : FState(std::make_shared<TState>()) {
        TFileDoor::SetJobGate([state = FState, Path](const std::string&) {
            if (TFileDoor::Here() != Path) return;
            std::unique_lock<std::mutex> lock(state->Lock);
            if (state->Taken) return;
            state->Taken = true;
            while (!state->Let) {
                state->Changed.wait_for(lock, std::chrono::milliseconds(100));
                TFileDoor::Progress();
            }
        });
    }
    ~THeldJob() {
        Let();
        TFileDoor::SetJobGate(nullptr);
    }
    THeldJob(const THeldJob&) = delete;
    THeldJob& operator=(const THeldJob&) = delete;
    void Let() {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Let = true;
        FState->Changed.notify_all();
    }

private:
    struct TState {
        std::mutex Lock;
        std::condition_variable Changed;
        bool Taken = false, Let = false; // guarded by Lock
    };
    std::shared_ptr<TState> FState;
};

// Holds every call on the given mounts at the door's gate until Answer (of
// that mount, or of all), as the kernel holds calls on mounts that stopped
// answering, and notes which were reached by a job that is not their own
// root's look.
class THeldMounts {
public:
    explicit THeldMounts(std::vector<std::string> Mounts) : FState(std::make_shared<TState>()) {
        FState->Mounts = std::move(Mounts);
        TFileDoor::SetJobGate([state = FState](const std::string& AMount) {
            if (std::find(state->Mounts.begin(), state->Mounts.end(), AMount) == state->Mounts.end()) return;
            std::unique_lock<std::mutex> lock(state->Lock);
            if (TFileDoor::Here() != AMount) state->Reached.insert(AMount);
            state->Changed.wait(lock, [&] { return state->Answering || state->Answered.count(AMount) > 0; });
        });
    }
    ~THeldMounts() {
        Answer();
        TFileDoor::SetJobGate(nullptr);
    }
    THeldMounts(const THeldMounts&) = delete;
    THeldMounts& operator=(const THeldMounts&) = delete;
    void Answer() {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Answering = true;
        FState->Changed.notify_all();
    }
    void Answer(const std::string& Mount) {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Answered.insert(Mount);
        FState->Changed.notify_all();
    }
    bool Reached(const std::string& Mount) const {
        std::lock_guard<std::mutex> lock(FState->Lock);
        return FState->Reached.count(Mount) > 0;
    }

private:
    struct TState {
        std::vector<std::string> Mounts;
        std::mutex Lock;
        std::condition_variable Changed;
        std::set<std::string> Reached;  // guarded by Lock
        std::set<std::string> Answered; // guarded by Lock
        bool Answering = false;         // guarded by Lock
    };
    std::shared_ptr<TState> FState;
};

class TFolderReadingTest : public TShellViewTest {
protected:
    // Count empty files named Prefix000000... in the folder Relative of home.
    void MakeFiles(const std::string& Relative, int Count, const char* Prefix = "f") const {
        MakeDir(Relative);
        const std::string dir = Home + "/" + Relative;
        char name[64];
        for (int i = 0; i < Count; ++i) {
            std::snprintf(name, sizeof name, "%s%06d", Prefix, i);
            const int fd = open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << name;
            close(fd);
        }
    }
    static bool InOrder(const std::vector<TShellItem>& Items) {
        return std::is_sorted(Items.begin(), Items.end(), [](const TShellItem& a, const TShellItem& b) {
            return CompareShellItems(a, b) < 0;
        });
    }
    // The names of the rows the view lists, in its order.
    static std::vector<std::string> Names(const TlxCustomShellListView& View) {
        std::vector<std::string> out;
        for (const TShellItem& item : View.Folders())
            out.push_back(item.DisplayName);
        return out;
    }
    using TRead = TlxCustomShellListView::TReadState;
};

} // namespace

// A big folder whose reading goes on while one of its links leads onto a
// mount that holds every call: the window waits only a slice, serves its
// input and a folder beside it answers meanwhile; the rows come in as they
// are found, in order, the link's in its place once the mount answers.
TEST_F(TFolderReadingTest, ABigFolderListsWhileTheWindowServesInput) {
    constexpr size_t kFiles = 30000;
    MakeFiles("big", static_cast<int>(kFiles));
    MakeFiles("ok", 50, "clip");
    const std::string share = Root + "/share";
    mkdir(share.c_str(), 0755);
    ASSERT_EQ(symlink(share.c_str(), (Home + "/big/nas").c_str()), 0);
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("share " + share + " fuse.held rw 0 0\n");
    SetShellEnvironment(env);
    auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
    list->SetViewStyle(vsReport);
    auto* edit = Make<TlxSkinEdit>(10, 220, 200, 24);
    Session.Pump();
    {
        THeldMounts held({share});
        list->SetPath(Home + "/big");
        ASSERT_EQ(list->ReadState(), TRead::rsReading) << "the window waits only a slice";
        EXPECT_NE(list->ReadStateText().find("Reading..."), std::string::npos) << list->ReadStateText();
        // The window serves its input while the folder is read, and the
        // folder beside it answers.
        edit->SetFocus();
        Session.Type("abc");
        Session.Pump();
        EXPECT_EQ(edit->Text(), "abc");
        EXPECT_TRUE(IsExistingDirectory(Home + "/ok"));
        EXPECT_EQ(ListDirectory(Home + "/ok", {otFolders, otNonFolders}).Items.size(), 50u);
        // Rows come in as they are found: the folder's own, in order, while
        // its link is still looked at.
        EXPECT_TRUE(Session.RunUntil([&] { return list->Folders().size() == kFiles; }, 240000))
            << list->Folders().size();
        EXPECT_EQ(list->ReadState(), TRead::rsReading) << "all of it was served while the folder was read";
        EXPECT_TRUE(InOrder(list->Folders()));
        held.Answer();
        ASSERT_TRUE(Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 30000));
    }
    EXPECT_EQ(list->ReadState(), TRead::rsRead);
    EXPECT_EQ(list->ReadStateText(), "");
    ASSERT_EQ(list->Folders().size(), kFiles + 1);
    EXPECT_EQ(list->Items()->Count(), static_cast<int>(kFiles + 1));
    EXPECT_TRUE(InOrder(list->Folders()));
    EXPECT_EQ(list->Folders()[0].DisplayName, "nas") << "the link's row, a folder's, in its place";
    EXPECT_EQ(list->Folders()[1].DisplayName, "f000000");
    EXPECT_EQ(list->Folders().back().DisplayName, "f029999");
    WaitServingFor([&] { return TFileDoor::Instance().Answering(share); }, 30000);
}

TEST_F(TFolderReadingTest, TheOpenDialogListsAFolderOf20000Links) {
    MakeFiles("ok", 1, "clip");
    MakeDir("links");
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(symlink((Home + "/ok/clip000000").c_str(), (Home + "/links/l" + std::to_string(i)).c_str()),
                  0);
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetInitialDir(Home + "/links");
    size_t listed = 0;
    bool read = false;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            read =
                Session.RunUntil([&] { return f->FileListView->ReadState() != TRead::rsReading; }, 240000) &&
                f->FileListView->ReadState() == TRead::rsRead;
            listed = f->FileListView->Folders().size();
            f->FileListView->SetPath(Home + "/ok");
            Session.Click(f->CancelButton->ClientToScreen({5, 5}));
        })},
        Form);
    EXPECT_TRUE(read);
    EXPECT_EQ(listed, 20000u);
    EXPECT_TRUE(Errors.empty());
}

// A folder still being read when the view goes elsewhere, or is freed:
// what its reading finds later reaches nothing. Its reading again (F5) is
// held at the door until the view has gone on, so it is under way then on
// any machine, and finds the whole folder afterwards.
TEST_F(TFolderReadingTest, AFolderLeftOrAViewFreedWhileReadDropsWhatComesLater) {
    MakeFiles("ok", 3, "clip");
    MakeDir("links");
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(symlink((Home + "/ok/clip000000").c_str(), (Home + "/links/l" + std::to_string(i)).c_str()),
                  0);
    auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
    Session.Pump();
    // The folder read whole, then read again, held.
    std::optional<THeldJob> held;
    auto readAgainHeld = [&] {
        list->SetPath(Home + "/links");
        ASSERT_TRUE(Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 240000));
        ASSERT_EQ(list->Folders().size(), 20000u);
        held.emplace(Home + "/links");
        list->Refresh();
        ASSERT_EQ(list->ReadState(), TRead::rsReading);
    };
    readAgainHeld();
    list->SetPath(Home + "/ok");
    ASSERT_TRUE(Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 30000));
    EXPECT_EQ(list->ReadState(), TRead::rsRead);
    held.reset();
    // Nothing to wait for but what must not happen: a short serve says so.
    Session.RunUntil([] { return false; }, 1500);
    EXPECT_EQ(list->Folders().size(), 3u) << "the folder left adds nothing";
    EXPECT_EQ(list->Path(), Home + "/ok");
    readAgainHeld();
    delete list;
    held.reset();
    // Its reading, let go now, finds its folder for a view that is gone.
    Session.RunUntil([] { return false; }, 1500);
}

// A folder of the tree read past the slice opens on a row saying so; its
// folders come in at their places.
TEST_F(TFolderReadingTest, ATreeNodeReadPastTheSliceSaysSoThenFillsIn) {
    for (const char* sub : {"wide", "wide/c", "wide/a", "wide/b"})
        MakeDir(sub);
    auto* tree = Make<TlxSkinDirTreeView>(10, 10, 360, 260);
    tree->SetRoot(Home);
    Session.Pump();
    TShellItem wide;
    wide.Path = Home + "/wide";
    TTreeNode* node = tree->FindNodeByID(wide, tree->Items()->GetFirstNode());
    ASSERT_TRUE(node);
    std::vector<std::string> whileRead, after;
    {
        THeldJob held(Home + "/wide");
        node->Expand(false);
        for (int i = 0; i < node->Count(); ++i)
            whileRead.push_back(node->Item(i)->Text());
        held.Let();
        Session.RunUntil([&] { return node->Count() == 3; }, 30000);
    }
    for (int i = 0; i < node->Count(); ++i)
        after.push_back(node->Item(i)->Text());
    ASSERT_EQ(whileRead.size(), 1u);
    EXPECT_NE(whileRead[0].find("Reading..."), std::string::npos) << whileRead[0];
    EXPECT_TRUE(node->Expanded());
    EXPECT_EQ(after, (std::vector<std::string>{"a", "b", "c"}));
}

// A folder with links onto two mounts that do not answer: the links are
// looked at side by side, so the second mount is reached while the first
// is still held (one bound for both, not one each), and the folder reads
// whole, as answering.
TEST_F(TFolderReadingTest, LinksOntoTwoMountsThatDoNotAnswerAreLookedAtSideBySide) {
    MakeDir("one");
    MakeDir("two");
    MakeDir("links");
    WriteFile("links/clip.avi");
    const std::string one = Home + "/one", two = Home + "/two";
    ASSERT_EQ(symlink(one.c_str(), (Home + "/links/a").c_str()), 0);
    ASSERT_EQ(symlink("../two", (Home + "/links/b").c_str()), 0);
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("one " + one + " fuse.held rw 0 0\ntwo " + two + " fuse.held rw 0 0\n");
    SetShellEnvironment(env);
    TFileDoor& door = TFileDoor::Instance();
    THeldMounts held({one, two});
    auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
    Session.Pump();
    list->SetPath(Home + "/links");
    EXPECT_TRUE(Session.RunUntil([&] { return held.Reached(one) && held.Reached(two); }, 30000));
    EXPECT_TRUE(door.Answering(one) && door.Answering(two))
        << "a mount was judged before the other was looked at";
    held.Answer();
    Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 30000);
    EXPECT_EQ(list->ReadState(), TRead::rsRead);
    std::vector<std::string> names;
    for (const TShellItem& item : list->Folders())
        names.push_back(item.DisplayName);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "clip.avi"}));
    WaitServingFor([&] { return door.Answering(one) && door.Answering(two); }, 30000);
}

// A folder holding links onto mounts that hold every call (a share at
// seconds a call, or a dead one): its own entries show while the links are
// still looked at, the door taking the mounts as answering all the while,
// and each link's row comes once its mount answers, the others still held.
TEST_F(TFolderReadingTest, AFolderWithLinksOntoAHeldMountShowsItsOwnEntriesAtOnce) {
    const std::string share = Root + "/share", other = Root + "/data";
    for (const char* dir : {"", "/a", "/a/b"})
        mkdir((share + dir).c_str(), 0755);
    MakeDir("Videos");
    WriteFile("notes.txt");
    ASSERT_EQ(symlink(share.c_str(), (Home + "/nas").c_str()), 0);
    ASSERT_EQ(symlink((share + "/a").c_str(), (Home + "/work").c_str()), 0);
    ASSERT_EQ(symlink("../share/a/b", (Home + "/deep").c_str()), 0);
    ASSERT_EQ(symlink(other.c_str(), (Home + "/usb").c_str()), 0);
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes =
        ParseMountTable("share " + share + " fuse.held rw 0 0\nother " + other + " fuse.held rw 0 0\n");
    SetShellEnvironment(env);
    TFileDoor& door = TFileDoor::Instance();
    auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
    Session.Pump();
    auto names = [&] { return Names(*list); };
    const std::vector<std::string> own{"a", "Desktop", "Videos", "z", "notes.txt"};
    const std::vector<std::string> withShare{"a",      "deep", "Desktop", "nas",
                                             "Videos", "work", "z",       "notes.txt"};
    {
        THeldMounts held({share, other});
        list->SetPath(Home);
        EXPECT_TRUE(Session.RunUntil([&] { return names() == own; }, 30000))
            << "the folder's own entries waited for its links: " << ::testing::PrintToString(names());
        // The links' looks start once the folder's own entries have gone.
        EXPECT_TRUE(Session.RunUntil([&] { return held.Reached(share) && held.Reached(other); }, 30000));
        EXPECT_EQ(list->ReadState(), TRead::rsReading) << "the links are still looked at";
        EXPECT_TRUE(door.Answering(share) && door.Answering(other));
        held.Answer(share);
        EXPECT_TRUE(Session.RunUntil([&] { return names() == withShare; }, 30000))
            << "the share's links waited for the other mount: " << ::testing::PrintToString(names());
        EXPECT_EQ(list->ReadState(), TRead::rsReading);
        EXPECT_TRUE(door.Answering(other));
        held.Answer();
        Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 30000);
    }
    EXPECT_EQ(list->ReadState(), TRead::rsRead);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "deep", "Desktop", "nas", "usb", "Videos", "work", "z",
                                                 "notes.txt"}));
    for (const TShellItem& item : list->Folders())
        EXPECT_FALSE(item.LinkUnreached()) << item.DisplayName;
    WaitServingFor([&] { return door.Answering(share) && door.Answering(other); }, 30000);
}

// A home whose links lead onto a share that answers every call late (its
// root's look and its statfs too), slow, not dead: by a link to its root,
// one to a folder there, a chain of two links, a link through the first
// and one by "..". The folder's own entries show before the share has
// answered anything, the door taking it as answering all the while; the
// links' rows come in as their looks answer.
TEST_F(TFolderReadingTest, AFolderWithLinksOntoASlowShareShowsItsOwnEntriesFirst) {
    if (!StartMountCase()) return;
    TFileDoor& door = TFileDoor::Instance();
    door.ReopenMountTable();
    THungMount share(Root + "/share", {{"Movies/m.avi", "x"}, {"Work/w.avi", "x"}});
    ASSERT_EQ(share.Error(), "");
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("duva-test " + share.MountPoint() + " fuse.duva-test rw 0 0\n");
    SetShellEnvironment(env);
    MakeDir("Videos");
    WriteFile("notes.txt");
    const std::pair<const char*, std::string> links[] = {
        {"nas", share.MountPoint()}, {"films", share.MountPoint() + "/Movies"},
        {"movies", "films"},         {"work", "nas/Work"},
        {"up", "../share/Work"},
    };
    for (const auto& [name, to] : links)
        ASSERT_EQ(symlink(to.c_str(), (Home + "/" + name).c_str()), 0) << name;
    auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
    Session.Pump();
    auto names = [&] { return Names(*list); };
    const std::vector<std::string> own{"a", "Desktop", "Videos", "z", "notes.txt"};
    share.SetDelay(3000);
    share.RecordCalls();
    list->SetPath(Home);
    ASSERT_TRUE(Session.RunUntil([&] { return names() == own; }, 60000)) << ::testing::PrintToString(names());
    EXPECT_EQ(share.AnsweredCalls(), 0) << "the folder's own entries waited for the share:\n"
                                        << DescribeCalls(share.TakeCalls());
    EXPECT_TRUE(door.Answering(share.MountPoint()));
    EXPECT_EQ(list->ReadState(), TRead::rsReading) << "the links are still looked at";
    share.SetDelay(0);
    EXPECT_TRUE(Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 60000));
    EXPECT_EQ(list->ReadState(), TRead::rsRead);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "Desktop", "films", "movies", "nas", "up", "Videos",
                                                 "work", "z", "notes.txt"}));
    for (const TShellItem& item : list->Folders()) {
        EXPECT_FALSE(item.LinkUnreached()) << item.DisplayName;
        if (item.Stat.IsLink) EXPECT_EQ(item.LeadsTo, share.MountPoint()) << item.DisplayName;
    }
    EXPECT_TRUE(door.Answering(share.MountPoint()));
}

// F5 reads the folder again where the user is: the rows stay scrolled where
// they were and the selection stays, while the new reading is held and
// after it; F5 again while that reading is still going keeps them too.
TEST_F(TFolderReadingTest, F5KeepsTheScrollPositionAndTheSelection) {
    MakeFiles("many", 200);
    auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
    list->SetViewStyle(vsReport);
    Session.Pump();
    list->SetPath(Home + "/many");
    Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 30000);
    ASSERT_EQ(list->Folders().size(), 200u);
    list->SetItemIndex(120);
    list->Items()->Item(120)->MakeVisible(false);
    list->Scroll(0, -5 * list->RowHeight());
    const int top = list->TopIndex();
    ASSERT_GT(top, 50);
    list->SetFocus();
    auto where = [&] { return std::make_pair(list->TopIndex(), list->ItemIndex()); };
    const std::pair<int, int> before{top, 120};
    THeldJob held(Home + "/many");
    Session.Key(VK_F5);
    Session.Pump();
    EXPECT_EQ(list->ReadState(), TRead::rsReading) << "the new reading is held";
    EXPECT_EQ(where(), before) << "while the folder is read again";
    Session.Key(VK_F5);
    Session.Pump();
    EXPECT_EQ(where(), before) << "after F5 on a folder still being read";
    held.Let();
    Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 30000);
    EXPECT_EQ(list->ReadState(), TRead::rsRead);
    EXPECT_EQ(list->Folders().size(), 200u);
    EXPECT_EQ(where(), before) << "once read again";
    ASSERT_GE(list->ItemIndex(), 0);
    EXPECT_EQ(list->Folders()[list->ItemIndex()].DisplayName, "f000120");
}

// F5 reads the folder again wherever the focus is in the open dialog: from
// the name box, where the dialog opens, as from the list.
TEST_F(TFolderReadingTest, F5InTheOpenDialogsNameBoxReadsTheFolderAgain) {
    MakeFiles("clips", 3, "clip");
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetInitialDir(Home + "/clips");
    bool inNameBox = false;
    TRead afterF5 = TRead::rsRead;
    size_t listed = 0;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            Session.RunUntil([&] { return l->Path() == Home + "/clips" && l->ReadState() == TRead::rsRead; },
                             30000);
            WriteFile("clips/new.avi");
            inNameBox = f->ActiveControl() == f->FileNameEdit;
            {
                THeldJob held(Home + "/clips");
                Session.Key(VK_F5);
                Session.Pump();
                afterF5 = l->ReadState();
            }
            Session.RunUntil([&] { return l->ReadState() != TRead::rsReading; }, 30000);
            listed = l->Folders().size();
            Session.Click(f->CancelButton->ClientToScreen({5, 5}));
        })},
        Form);
    EXPECT_TRUE(inNameBox);
    EXPECT_EQ(afterF5, TRead::rsReading) << "F5 did not read the folder again";
    EXPECT_EQ(listed, 4u);
}

// A name typed into the open dialog's name box stays there whatever the
// list does after: a link's row coming in while the folder is still read
// (a share that answers late), its rows read again in place (F5); the
// row selected before stays selected. A row the user picks then names it.
TEST_F(TFolderReadingTest, ANameTypedStaysWhileTheFolderIsReadAgain) {
    MakeFiles("clips", 200, "m");
    const std::string share = Root + "/share";
    mkdir(share.c_str(), 0755);
    ASSERT_EQ(symlink(share.c_str(), (Home + "/clips/nas").c_str()), 0);
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("share " + share + " fuse.held rw 0 0\n");
    SetShellEnvironment(env);
    THeldMounts held({share});
    auto* dialog = new TlxSkinOpenDialog(Form);
    dialog->SetInitialDir(Home + "/clips");
    struct TSeen {
        std::string Name, Selected;
    };
    std::vector<std::pair<std::string, TSeen>> seen;
    std::string picked;
    RunDialog<bool>(
        Session, [&] { return dialog->Execute(); }, {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            auto clickRow = [&](const std::string& Name) {
                int row = -1;
                for (size_t i = 0; i < l->Folders().size(); ++i)
                    if (l->Folders()[i].DisplayName == Name) row = static_cast<int>(i);
                ASSERT_GE(row, 0) << Name;
                l->Items()->Item(row)->MakeVisible(false);
                Session.Pump();
                const TRect r = l->ItemRect(row, drLabel);
                Session.Click(l->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2}));
                Session.Pump();
            };
            auto note = [&](const std::string& When) {
                const TShellItem* selected = l->SelectedFolder();
                seen.push_back({When, {f->TypedFileName(), selected ? selected->DisplayName : ""}});
            };
            ASSERT_TRUE(Session.RunUntil([&] { return l->Folders().size() == 200; }, 60000));
            ASSERT_EQ(l->ReadState(), TRead::rsReading) << "the link onto the share is still looked at";
            clickRow("m000077");
            f->FileNameEdit->SetFocus();
            f->FileNameEdit->SelectAll();
            Session.Type("keepme");
            Session.Pump();
            note("typed");
            held.Answer();
            Session.RunUntil([&] { return l->ReadState() != TRead::rsReading; }, 30000);
            note("the link's row came");
            Session.Key(VK_F5);
            Session.Pump();
            Session.RunUntil([&] { return l->ReadState() != TRead::rsReading; }, 30000);
            note("read again");
            Session.Advance(1000); // no double click
            clickRow("m000078");
            picked = f->TypedFileName();
            Session.Click(f->CancelButton->ClientToScreen({5, 5}));
        })},
        Form);
    const TSeen kept{"keepme", "m000077"};
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [when, what] : seen) {
        EXPECT_EQ(what.Name, kept.Name) << when;
        EXPECT_EQ(what.Selected, kept.Selected) << when;
    }
    EXPECT_EQ(picked, "m000078");
}

// A listing cut partway by a share that stopped answering is read again,
// whole, once the share answers: nothing for the user to do.
TEST_F(TFolderReadingTest, AListingCutByASilenceIsReadAgainWhenTheMountAnswers) {
    if (!StartMountCase()) return;
    TFileDoor::Instance().ReopenMountTable();
    constexpr size_t kClips = 600;
    std::vector<TFuseEntry> clips;
    char name[32];
    for (size_t i = 0; i < kClips; ++i) {
        std::snprintf(name, sizeof name, "clip%04zu.avi", i);
        clips.push_back({name, "x"});
    }
    THungMount share(Root + "/share", clips);
    ASSERT_EQ(share.Error(), "");
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("duva-test " + share.MountPoint() + " fuse.duva-test rw 0 0\n");
    SetShellEnvironment(env);
    // Slow enough that the listing is still going when the share stops.
    share.SetDelay(5);
    auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
    Session.Pump();
    list->SetPath(share.MountPoint());
    ASSERT_TRUE(Session.RunUntil([&] { return !list->Folders().empty(); }, 60000));
    share.Hang();
    Session.RunUntil([&] { return list->ReadState() != TRead::rsReading; }, 60000);
    ASSERT_EQ(list->ReadState(), TRead::rsNotAnswering);
    const size_t cut = list->Folders().size();
    EXPECT_LT(cut, kClips) << "the listing was not cut";
    share.SetDelay(0);
    share.Answer();
    EXPECT_TRUE(Session.RunUntil(
        [&] { return list->ReadState() == TRead::rsRead && list->Folders().size() == kClips; }, 60000))
        << list->Folders().size() << " of " << kClips << " listed, " << cut << " when cut";
    EXPECT_TRUE(InOrder(list->Folders()));
}
