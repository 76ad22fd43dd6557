/*
 * Drives the skinned select-folder dialog through scripted sessions over the fixture's folders.
 * The checks cover where it opens for various directory strings, what OK, Cancel, Enter and the
 * Alt keys do, the optional tool bar with its path edit and New folder button, remembered and
 * least sizes, renames of names the editor cannot show, and reads that answer late. SetUp points
 * HOME at the fixture's home, so "~" and the home folder resolve inside it, and logs the dialog's
 * show and close events; TearDown puts HOME back. Run executes the dialog with one action on its
 * form, and each action ends by closing the form with a button, a key or a modal result.
 */
#include "skin/dialogs/seldir/TlxSkinSelectDirectoryDialog.h"

#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/windows/TlxLumivex.h"
#include "tests/skin/dialogs/DialogTestSkin.h"
#include "tests/skin/dialogs/message/MessageBoxDriver.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldDoorJob.h"
#include "tests/support/UnshownNames.h"
#include "tests/support/pictures/GoldenPicture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class TlxSkinSelectDirectoryDialogTest : public TShellViewTest {
protected:
    void SetUp() override {
        TShellViewTest::SetUp();
        // HOME is saved before it is overridden so that TearDown can restore it for later tests.
        SavedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", Home.c_str(), 1);
        Dialog = new TlxSkinSelectDirectoryDialog(Form);
        Dialog->OnShow = [this](TObject*) { Events.push_back("show"); };
        // The close event notes whether the dialog's form still exists when OnClose fires. The
        // first test expects "close", so the form is still there then, and gone once Execute
        // returns.
        Dialog->OnClose = [this](TObject*) {
            Events.push_back(Dialog->Form() ? "close" : "close without form");
        };
    }
    void TearDown() override {
        // Any idle handler set on the global Application is cleared before the next test.
        Application->OnIdle = nullptr;
        setenv("HOME", SavedHome.c_str(), 1);
        TShellViewTest::TearDown();
    }
    // Execute with Act run on the dialog while it shows.
    bool Run(const std::function<void(TlxSelDirDlgForm*)>& Act) {
        return WhileShown<TlxSelDirDlgForm, bool>(
            Session, [&] { return Dialog->Execute(); }, Act);
    }
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }

    TlxSkinSelectDirectoryDialog* Dialog = nullptr;
    std::vector<std::string> Events;
    std::string SavedHome;
};

} // namespace

TEST_F(TlxSkinSelectDirectoryDialogTest, OpensOnTheFolderAndOkReturnsTheChosenOne) {
    Dialog->SetDirectory(Home + "/a");
    std::string opened;
    TSize client;
    bool okEnabled = false, hasToolBar = true;
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        opened = f->DirTreeView->Path();
        client = {f->ClientWidth(), f->ClientHeight()};
        okEnabled = f->OkButton->Enabled();
        // With the tool bar off by default, the tool panel, path edit and New folder button must
        // all be null, and the tree starts at the top.
        hasToolBar = f->ToolPanel || f->DirEdit || f->NewFolderToolButton;
        EXPECT_EQ(f->DirTreeViewPanel->Top(), 0) << "the tree fills the space above the buttons";
        EXPECT_EQ(f->Caption(), "Select folder");
        f->DirTreeView->SetPath(Home + "/a/b");
        Session.Click(Centre(f->OkButton));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(opened, Home + "/a");
    // The default client size is 280 x 280, and Execute writes the width back to DialogWidth.
    EXPECT_EQ(client, (TSize{280, 280}));
    EXPECT_TRUE(okEnabled);
    EXPECT_FALSE(hasToolBar);
    EXPECT_EQ(Dialog->Directory(), Home + "/a/b");
    EXPECT_EQ(Dialog->DialogWidth(), 280);
    EXPECT_EQ(Events, (std::vector<std::string>{"show", "close"}));
    EXPECT_EQ(Dialog->Form(), nullptr);
}

TEST_F(TlxSkinSelectDirectoryDialogTest, WhereItOpens) {
    struct Case {
        std::string Directory, Opened;
        bool OkEnabled;
    } cases[] = {
        {Home + "/a/b/c", Home + "/a/b/c", true},
        {Home + "/a/gone/deeper", Home + "/a", true},
        {"~/z", Home + "/z", true},
        {"relative/a", Home, true},
        {"", "Computer", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Directory);
        Dialog->SetDirectory(c.Directory);
        std::string opened;
        bool okEnabled = false;
        const bool ok = Run([&](TlxSelDirDlgForm* f) {
            opened = f->DirTreeView->Path();
            okEnabled = f->OkButton->Enabled();
            // With OK disabled, Enter cannot accept a place.
            Session.Key(VK_RETURN);
            Settle(Session);
            if (f->ModalResult() == mrNone) Session.Key(VK_ESCAPE);
        });
        EXPECT_EQ(opened, c.Opened);
        EXPECT_EQ(okEnabled, c.OkEnabled);
        EXPECT_EQ(ok, c.OkEnabled);
        // Only an accepted run writes the opened folder back. A cancelled one leaves Directory as
        // it was set, so the empty case stays empty.
        EXPECT_EQ(Dialog->Directory(), c.OkEnabled ? c.Opened : c.Directory);
    }
}

TEST_F(TlxSkinSelectDirectoryDialogTest, CancelKeepsTheDirectoryButRemembersTheSize) {
    Dialog->SetDirectory(Home + "/a");
    Dialog->SetDialogWidth(300);
    Dialog->SetDialogHeight(320);
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        EXPECT_EQ(f->ClientWidth(), 300);
        f->DirTreeView->SetPath(Home + "/z");
        // The width changes before Cancel. Cancel discards the folder but keeps the size, so
        // DialogWidth becomes 333 while the height stays 320.
        f->SetClientWidth(333);
        Session.Click(Centre(f->CancelButton));
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Dialog->Directory(), Home + "/a");
    EXPECT_EQ(Dialog->DialogWidth(), 333);
    EXPECT_EQ(Dialog->DialogHeight(), 320);
}

TEST_F(TlxSkinSelectDirectoryDialogTest, TheFrameSkinsMinimumSizeWins) {
    auto* frameSD = new TlxSkinData(Form);
    TFrameSkin frame;
    frame.Skin.LoadInto(frameSD);
    Dialog->SetSkinData(frameSD);
    // The dialog's own minimum of 420 x 300 is combined with the frame skin's minimum. The client
    // then takes on each axis the larger of 280 and the result, so its width is at least 420.
    Dialog->SetDialogMinWidth(420);
    Dialog->SetDialogMinHeight(300);
    TSize client, minimum;
    Run([&](TlxSelDirDlgForm* f) {
        client = {f->ClientWidth(), f->ClientHeight()};
        minimum = {f->LVX->GetMinWidth(), f->LVX->GetMinHeight()};
        Session.Key(VK_ESCAPE);
    });
    EXPECT_GE(minimum.cx, 420);
    EXPECT_EQ(client, (TSize{std::max(280, minimum.cx), std::max(280, minimum.cy)}));
}

TEST_F(TlxSkinSelectDirectoryDialogTest, EnterInThePathEditGoesThereAndASecondEnterAccepts) {
    Dialog->SetShowToolBar(true);
    Dialog->SetDirectory(Home);
    std::vector<std::string> steps;
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        ASSERT_NE(f->DirEdit, nullptr);
        EXPECT_EQ(f->DirEdit->Text(), Home) << "the edit follows the tree";
        // Left to right: the path edit, the spacer, the New folder button.
        EXPECT_LT(f->DirEdit->Left() + f->DirEdit->Width(), f->NewFolderToolButton->Left());
        EXPECT_EQ(f->NewFolderToolButton->Hint(), "Create New Folder");
        f->DirEdit->SetFocus();
        struct Step {
            const char* Text;
            std::string Expected;
        } typed[] = {
            {"a", Home + "/a"},       // a sub-folder of the selection
            {"missing", Home + "/a"}, // names nothing: stays
            {"~/z", Home + "/z"},     // below home
            {"/", "/"},               // absolute
        };
        for (const Step& s : typed) {
            f->DirEdit->SetText(s.Text);
            Session.Key(VK_RETURN);
            Settle(Session);
            steps.push_back(f->DirTreeView->Path());
            ASSERT_EQ(f->ModalResult(), mrNone) << s.Text << " closed the dialog";
            EXPECT_EQ(f->DirTreeView->Path(), s.Expected) << s.Text;
            f->DirEdit->SetText(s.Expected == "/" ? "/" : s.Text);
        }
        // The first Enter on a path that differs from the selection only goes there. Once the edit
        // shows the selection, the second Enter accepts it.
        f->DirEdit->SetText(Home + "/a/b");
        Session.Key(VK_RETURN);
        Settle(Session);
        EXPECT_EQ(f->ModalResult(), mrNone);
        EXPECT_EQ(f->DirEdit->Text(), Home + "/a/b");
        Session.Key(VK_RETURN);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialog->Directory(), Home + "/a/b");
}

TEST_F(TlxSkinSelectDirectoryDialogTest, ARelativeNameIsRefusedWhileTheComputerIsSelected) {
    Dialog->SetShowToolBar(true);
    // An empty Directory opens at Computer, so a relative name has no folder to resolve against.
    Dialog->SetDirectory("");
    std::string before, after;
    bool open = false;
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        before = f->DirTreeView->Path();
        f->DirEdit->SetFocus();
        f->DirEdit->SetText("a");
        Session.Key(VK_RETURN);
        Settle(Session);
        after = f->DirTreeView->Path();
        open = f->Visible() && f->ModalResult() == mrNone;
        Session.Key(VK_ESCAPE);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(before, "Computer");
    EXPECT_EQ(after, "Computer");
    EXPECT_TRUE(open);
    EXPECT_EQ(Dialog->Directory(), "");
}

TEST_F(TlxSkinSelectDirectoryDialogTest, AltUpSelectsTheParentAndAltLeftGoesBack) {
    MakeDir("a/.secret");
    Dialog->SetDirectory(Home + "/a/b");
    std::vector<std::string> paths;
    bool hiddenShown = true, siblingShown = false;
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        // Alt is held around the key, as for a chord. Each chord records the tree's path after it.
        auto alt = [&](int Key) {
            Session.KeyDown(VK_MENU);
            Session.Key(Key);
            Session.KeyUp(VK_MENU);
            Session.Pump();
            paths.push_back(f->DirTreeView->Path());
        };
        // Alt+Up goes from a/b to a. The tree must then list the sibling b but not the hidden
        // .secret.
        alt(VK_UP);
        hiddenShown = false;
        for (int i = 0; i < f->DirTreeView->Items()->Count(); ++i) {
            const std::string& text = f->DirTreeView->Items()->Item(i)->Text();
            hiddenShown = hiddenShown || text == ".secret";
            siblingShown = siblingShown || text == "b";
        }
        // After a jump to z, the first Alt+Left returns to a, the second to a/b, and the third
        // finds no earlier place and stays on a/b. That gives the recorded a, a, a/b, a/b.
        f->DirTreeView->SetPath(Home + "/z");
        alt(VK_LEFT);
        alt(VK_LEFT);
        alt(VK_LEFT);
        Session.Key(VK_RETURN);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(siblingShown);
    EXPECT_FALSE(hiddenShown) << "hidden folders are off by default";
    EXPECT_EQ(paths, (std::vector<std::string>{Home + "/a", Home + "/a", Home + "/a/b", Home + "/a/b"}));
    EXPECT_EQ(Dialog->Directory(), Home + "/a/b");
}

TEST_F(TlxSkinSelectDirectoryDialogTest, BackToAFolderDeletedMeanwhileSelectsItsNearestExistingAncestor) {
    Dialog->SetDirectory(Home + "/a/b/c");
    std::string path;
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        f->DirTreeView->SetPath(Home + "/z");
        // c is removed while the dialog shows, so going back must fall back to its nearest
        // existing ancestor, a/b, without an error.
        ASSERT_EQ(rmdir((Home + "/a/b/c").c_str()), 0);
        Session.KeyDown(VK_MENU);
        Session.Key(VK_LEFT);
        Session.KeyUp(VK_MENU);
        Session.Pump();
        path = f->DirTreeView->Path();
        Session.Key(VK_RETURN);
    });
    EXPECT_EQ(path, Home + "/a/b");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialog->Directory(), Home + "/a/b") << "never a folder that is gone";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TlxSkinSelectDirectoryDialogTest, NewFolderMakesTheFirstFreeNameAndStartsRenamingIt) {
    Dialog->SetShowToolBar(true);
    Dialog->SetDirectory(Home + "/a");
    // "New Folder" is taken, so the first free name expected is "New Folder(2)".
    MakeDir("a/New Folder");
    bool editing = false, open = false;
    std::string selected, edit;
    Run([&](TlxSelDirDlgForm* f) {
        Session.Click(Centre(f->NewFolderToolButton));
        Settle(Session);
        selected = f->DirTreeView->Path();
        editing = f->DirTreeView->LabelEditor()->Editing();
        Session.Type("fresh");
        // Enter while renaming commits "fresh" and leaves the dialog open; the path edit must then
        // follow the new name.
        Session.Key(VK_RETURN); // ends the rename, not the dialog
        Settle(Session);
        open = f->ModalResult() == mrNone;
        edit = f->DirEdit->Text();
        if (open) Session.Key(VK_ESCAPE);
    });
    EXPECT_EQ(selected, Home + "/a/New Folder(2)");
    EXPECT_TRUE(editing);
    EXPECT_TRUE(open);
    EXPECT_TRUE(IsExistingDirectory(Home + "/a/fresh"));
    EXPECT_EQ(edit, Home + "/a/fresh") << "the path edit follows the rename";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TlxSkinSelectDirectoryDialogTest, GoldenDialogInTheBuiltInLookAndTheTestSkin) {
    Dialog->SetShowToolBar(true);
    Dialog->SetDirectory(Home + "/a");
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "test skin" : "built-in");
        if (skinned) {
            TlxSkinData* skinData = NewDialogTestSkin(Form);
            Dialog->SetSkinData(skinData);
            Dialog->SetCtrlSkinData(skinData);
        }
        TBitmap shot;
        Run([&](TlxSelDirDlgForm* f) {
            // The temporary folder's name differs from run to run.
            f->DirEdit->SetText("~/a");
            Session.Pump();
            shot = Session.WindowShot(f->Handle());
            Session.Key(VK_ESCAPE);
        });
        EXPECT_TRUE(MatchesGolden(
            shot, std::string("skin/dialogs/seldir/dialog-") + (skinned ? "test-skin" : "built-in"), 40));
    }
}

// The path edit shows a folder name that is no UTF-8 with replacement
// characters; the text stands for the selected folder's own bytes until it
// is edited, so Enter on it is OK's.
TEST_F(TlxSkinSelectDirectoryDialogTest, EnterOnTheShownPathOfAFolderOfAnyBytesAcceptsIt) {
    // The folder's name has two bytes that are not valid UTF-8, split off so the escapes do not
    // swallow "dir".
    MakeDir("bad\xFE\xFD"
            "dir");
    const std::string folder = Home + "/bad\xFE\xFD"
                                      "dir";
    Dialog->SetShowToolBar(true);
    Dialog->SetDirectory(folder);
    std::string edit;
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        edit = f->DirEdit->Text();
        f->DirEdit->SetFocus();
        Session.Key(VK_RETURN);
        Settle(Session);
        if (f->ModalResult() == mrNone) Session.Key(VK_ESCAPE);
    });
    // Each of the two bad bytes is shown as one replacement character, yet Enter on that unedited
    // text accepts the folder's real bytes.
    EXPECT_EQ(edit, Home + "/bad\xEF\xBF\xBD\xEF\xBF\xBD"
                           "dir");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialog->Directory(), folder);
}

// OK takes a folder typed into the path edit, as Enter does, without Enter
// pressed first; a text that names no folder is said and the dialog stays.
TEST_F(TlxSkinSelectDirectoryDialogTest, OkTakesTheFolderTypedIntoThePathEdit) {
    Dialog->SetShowToolBar(true);
    struct TCase {
        std::string Typed, Chosen;
    } cases[] = {
        {"a/b", Home + "/a/b"},
        {"~/z", Home + "/z"},
        {Home + "/a/", Home + "/a"},
        {"", Home},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Dialog->SetDirectory(Home);
        const bool ok = Run([&](TlxSelDirDlgForm* f) {
            f->DirEdit->SetText(c.Typed);
            Session.Click(Centre(f->OkButton));
            Settle(Session);
            if (f->ModalResult() == mrNone) Session.Key(VK_ESCAPE);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(Dialog->Directory(), c.Chosen);
    }

    Dialog->SetDirectory(Home);
    std::string message;
    bool stillOpen = false;
    // The missing folder needs three steps in order: the dialog, the message it raises, and the
    // dialog again once the message closes, where the test checks that it stayed open before
    // Cancel.
    const bool ok = RunDialog<bool>(
        Session, [&] { return Dialog->Execute(); },
        {OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             f->DirEdit->SetText("~/missing");
             Session.Click(Centre(f->OkButton));
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             message = m->Message->Caption();
             Session.Key(VK_RETURN);
         }),
         OnForm<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
             stillOpen = f->Visible() && f->ModalResult() == mrNone;
             Session.Click(Centre(f->CancelButton));
         })},
        Form);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stillOpen);
    // The message names the resolved path, with "~" expanded, above the fixed advice.
    EXPECT_EQ(message, Home + "/missing\nFolder not found. Check the path and try again.");
    EXPECT_EQ(Dialog->Directory(), Home);
}

// OK on a typed folder whose look answered while the tree's way there is
// still to come closes the dialog there once the tree arrives, unless the
// user chose another folder or typed another path meanwhile: that folder
// then closes nothing, not even selected by a click later.
TEST_F(TlxSkinSelectDirectoryDialogTest, OkOnAFolderTheTreeIsStillGoingToIsDroppedOnceTheUserGoesElsewhere) {
    Dialog->SetShowToolBar(true);
    const std::string z = Home + "/z";
    // Finds the tree node for Path by its shell folder from the tree's first node and returns the
    // screen centre of its text rectangle. A missing node fails the expectation and gives the
    // centre of an empty rectangle.
    auto nodeCentre = [](TlxSelDirDlgForm* f, const std::string& Path) {
        TlxSkinDirTreeView* tree = f->DirTreeView;
        TTreeNode* node = tree->FindNodeByID(ShellNamespace().FolderFor(Path), tree->Items()->GetFirstNode());
        EXPECT_TRUE(node) << Path;
        const TRect r = node ? node->DisplayRect(true) : TRect{};
        return tree->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    };
    enum class TMeanwhile { Nothing, AnotherFolderClicked, AnotherPathTyped };
    for (const TMeanwhile meanwhile :
         {TMeanwhile::Nothing, TMeanwhile::AnotherFolderClicked, TMeanwhile::AnotherPathTyped}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        Dialog->SetDirectory(Home);
        const bool ok = Run([&](TlxSelDirDlgForm* f) {
            Settle(Session);
            // The tree's look on its way to z is held; OK's own look answers.
            THeldDoorJob way(z);
            f->DirEdit->SetFocus();
            f->DirEdit->SetText("~/z");
            Session.Click(Centre(f->OkButton));
            // Once the tree's job has reached the door, OK must not yet have closed the dialog.
            ASSERT_TRUE(Session.RunUntil([&] { return way.Taken(); }, 30000));
            ASSERT_EQ(f->ModalResult(), mrNone);
            if (meanwhile == TMeanwhile::AnotherFolderClicked) Session.Click(nodeCentre(f, Home + "/a"));
            if (meanwhile == TMeanwhile::AnotherPathTyped) {
                f->DirEdit->SetFocus();
                Session.Type("/b");
            }
            Session.Pump();
            // Letting the held job go lets the tree arrive at z. Only the Nothing case may then
            // close with z.
            way.Let();
            Settle(Session);
            // After a click on a, a later click on z selects z but must still not close the
            // dialog, so Cancel ends these runs.
            if (meanwhile == TMeanwhile::AnotherFolderClicked && f->ModalResult() == mrNone) {
                Session.Click(nodeCentre(f, z));
                Settle(Session);
            }
            if (f->ModalResult() == mrNone) Session.Click(Centre(f->CancelButton));
        });
        EXPECT_EQ(ok, meanwhile == TMeanwhile::Nothing);
        EXPECT_EQ(Dialog->Directory(), ok ? z : Home);
    }
}

// The path edit names a place or the computer as the tree does, in the words
// of the string table, and Enter on that name is still OK's.
TEST_F(TlxSkinSelectDirectoryDialogTest, ThePathEditNamesPlacesAndTheComputerInTheTablesWords) {
    auto* strings = new TlxResourceStrData(Form);
    for (const char* line : {"MSG_PLACES=位置", "MSG_COMPUTER=计算机", "MSG_HOME=主文件夹"})
        strings->ResStrings().Insert(0, line);
    TlxSkinData* skin = NewDialogTestSkin(Form);
    skin->SetResourceStrData(strings);
    Dialog->SetCtrlSkinData(skin);
    Dialog->SetShowToolBar(true);
    Dialog->SetDirectory("");
    std::vector<std::string> shown, nodes;
    const bool ok = Run([&](TlxSelDirDlgForm* f) {
        shown.push_back(f->DirEdit->Text());
        nodes.push_back(f->DirTreeView->Selected()->Text());
        Session.KeyDown(VK_MENU);
        Session.Key(VK_UP);
        Session.KeyUp(VK_MENU);
        // An empty Directory opens at Computer, and Alt+Up goes to the places above it. Both names
        // must match the tree's node text.
        Session.Pump();
        shown.push_back(f->DirEdit->Text());
        nodes.push_back(f->DirTreeView->Selected()->Text());
        f->DirEdit->SetFocus();
        Session.Key(VK_RETURN);
        Settle(Session);
        // Errors doubles as a log here, so the final check finds exactly one entry, and the run
        // must fail if any real error was also logged.
        Errors.push_back(f->ModalResult() == mrNone ? "open" : "closed");
        Session.Key(VK_ESCAPE);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(shown, (std::vector<std::string>{"计算机", "位置"}));
    EXPECT_EQ(shown, nodes) << "the edit names the folder as the tree shows it";
    EXPECT_EQ(Errors, (std::vector<std::string>{"open"})) << "no warning, OK stays disabled";
}

// The form holds its client at the least size that shows every control: a
// remembered size below it is not used, and the form's constraints (what a
// window manager is told) keep the user from sizing it smaller, in the
// built-in look and in a skinned frame, with and without the tool bar.
TEST_F(TlxSkinSelectDirectoryDialogTest, ARememberedSizeBelowTheLeastIsNotUsed) {
    auto* frameSD = new TlxSkinData(Form);
    TFrameSkin frame;
    frame.Skin.LoadInto(frameSD);
    for (TlxSkinData* skin : {static_cast<TlxSkinData*>(nullptr), frameSD})
        for (bool toolBar : {false, true}) {
            SCOPED_TRACE(std::string(skin ? "skinned" : "built-in") + (toolBar ? ", tool bar" : ""));
            Dialog->SetSkinData(skin);
            Dialog->SetShowToolBar(toolBar);
            // 120 x 34 lies below the least client size in every look, so the form must ignore it.
            Dialog->SetDialogWidth(120);
            Dialog->SetDialogHeight(34);
            TSize client, least, constraints, frameSize, tracked;
            bool buttonsShow = false;
            Run([&](TlxSelDirDlgForm* f) {
                client = {f->ClientWidth(), f->ClientHeight()};
                least = f->MinClientSize();
                constraints = {f->Constraints()->MinWidth(), f->Constraints()->MinHeight()};
                tracked = LeastTrackSize(f);
                tracked = LeastTrackSize(f);
                frameSize = {f->Width() - f->ClientWidth(), f->Height() - f->ClientHeight()};
                const TRect cancel = f->CancelButton->BoundsRect();
                // Cancel must end inside the bottom panel and the tree must keep some height, so
                // the least size shows every control.
                buttonsShow = cancel.Right <= f->BottomPanel->Width() && f->DirTreeView->Height() > 0;
                Session.Key(VK_ESCAPE);
            });
            EXPECT_GE(least.cx, 180);
            EXPECT_GE(client.cx, least.cx);
            EXPECT_GE(client.cy, least.cy);
            // The form's minimum sizes are the least client size plus the frame's width and
            // height, and the size the window manager is told must match them.
            EXPECT_EQ(constraints, (TSize{least.cx + frameSize.cx, least.cy + frameSize.cy}));
            EXPECT_EQ(tracked, constraints) << "what sizing and the window manager are told";
            EXPECT_TRUE(buttonsShow);
        }
}

// Folders whose names the label editor cannot show as they are (line
// breaks, bytes that are not UTF-8): a rename left as it was, by Enter or by
// a click elsewhere, renames nothing; an edit keeps the bytes of what it did
// not touch.
TEST_F(TlxSkinSelectDirectoryDialogTest, ARenameKeepsTheBytesOfNamesTheEditCannotShow) {
    Dialog->SetShowToolBar(true);
    MakeDir("r");
    // Each name comes with the text the editor shows for it and the name expected once X is typed.
    for (const TUnshownName& n : UnshownNames()) {
        SCOPED_TRACE(::testing::PrintToString(n.Name));
        const std::string path = Home + "/r/" + n.Name;
        MakeDir("r/" + n.Name);
        Dialog->SetDirectory(path);
        std::vector<std::string> kept;
        Run([&](TlxSelDirDlgForm* f) {
            TlxCustomShellTreeView* t = f->DirTreeView;
            // F2 on the focused tree starts the rename, and the editor must show the name's
            // displayable form.
            auto startRename = [&] {
                t->SetFocus();
                Session.Key(VK_F2);
                Settle(Session);
                EXPECT_TRUE(t->LabelEditor()->Editing());
                EXPECT_EQ(t->LabelEditor()->Text(), n.Shown);
            };
            // The helper leaves a rename unchanged by Enter and by a click on the path edit,
            // records which of those kept the name, and then renames by typing X.
            kept = LeaveARenameThenTypeX(startRename, Centre(f->DirEdit), path);
            f->SetModalResult(mrCancel);
        });
        EXPECT_EQ(kept, (std::vector<std::string>{"Enter", "a click elsewhere"}));
        EXPECT_TRUE(IsExistingDirectory(Home + "/r/" + n.WithX));
        EXPECT_FALSE(IsExistingDirectory(path));
        EXPECT_TRUE(Errors.empty());
        // The renamed folder is removed, so r holds no folder from an earlier name when the next
        // one is made.
        rmdir((Home + "/r/" + n.WithX).c_str());
    }
}
