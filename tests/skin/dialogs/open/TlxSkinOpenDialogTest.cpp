/*
 * Drives the skinned open dialog end to end under the headless session. Each test sets up a
 * TlxSkinOpenDialog, then calls Execute through Run, which hands RunDialog a step for the
 * TlxOpenDlgForm and optional later steps for message boxes or the same form shown again. The test
 * then checks what Execute returned and what the dialog kept: FileName, Files, Skipped, filter
 * index, size and view style. The fixture writes files under the home folder, records OnShow and
 * OnClose in Events, and supplies helpers that find a row by its display name, click rows, type
 * into the name edit and copy Files out. Settle follows actions that may ask the file system
 * something, so later checks see the result.
 */
#include "skin/dialogs/open/TlxSkinOpenDialog.h"

#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TGraphicTabStop.h"
#include "platform/vcl/TMenu.h"
#include "platform/win/WinConst.h"
#include "resources/skins/EmbeddedSkinList.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinFilterComboBox.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/shell/TShellItem.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinData.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinStdButtonObject.h"
#include "tests/skin/dialogs/DialogTestSkin.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/skin/dialogs/shell/TLockedPath.h"
#include "tests/support/UnshownNames.h"
#include "tests/support/pictures/GoldenPicture.h"

#include <functional>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class TlxSkinOpenDialogTest : public TShellViewTest {
protected:
    // Every test starts with these five files in "a". The dot-named one is listed only when hidden
    // files are shown.
    void SetUp() override {
        TShellViewTest::SetUp();
        for (const char* f : {"a/one.avi", "a/two.avi", "a/three.avi", "a/notes.txt", "a/.hidden.avi"})
            WriteFile(f);
        // Form owns the dialog. The save-mode test frees it and puts a subclass in its place.
        Dialog = new TlxSkinOpenDialog(Form);
        Dialog->OnShow = [this](TObject*) { Events.push_back("show"); };
        // Events records whether the form still existed when OnClose ran. The tests expect plain
        // "close", so the form must outlive that event.
        Dialog->OnClose = [this](TObject*) {
            Events.push_back(Dialog->Form() ? "close" : "close without form");
        };
    }
    // The first step always acts on the dialog form, and the extra steps follow in order.
    // RunDialog requires each step's form to differ from the previous step's, so the same dialog
    // can be matched again after a box.
    bool Run(std::function<void(TlxOpenDlgForm*)> Act, std::vector<TDialogStep> More = {}) {
        std::vector<TDialogStep> steps{OnForm<TlxOpenDlgForm>(std::move(Act))};
        for (TDialogStep& s : More)
            steps.push_back(std::move(s));
        // Form is passed as the kept form, so RunDialog's stuck-script cancel never closes the
        // test's own window. Execute returns true only when a choice was confirmed.
        return RunDialog<bool>(
            Session, [&] { return Dialog->Execute(); }, std::move(steps), Form);
    }
    // Gives a control's centre in screen coordinates, for Session.Click.
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
    // Matches on DisplayName, the text the list shows, so a name with bytes that are no UTF-8 is
    // looked up by its shown text. Returns -1 when no row matches.
    static int Row(TlxCustomShellListView* L, const std::string& Name) {
        for (size_t i = 0; i < L->Folders().size(); ++i)
            if (L->Folders()[i].DisplayName == Name) return static_cast<int>(i);
        return -1;
    }
    static std::vector<std::string> Names(TlxCustomShellListView* L) {
        std::vector<std::string> names;
        for (const TShellItem& i : L->Folders())
            names.push_back(i.DisplayName);
        return names;
    }
    // Focus and Enter go to the name edit, so Enter confirms the text. Settle then waits until the
    // file-system questions raised by that Enter are answered, so the caller sees the outcome.
    void Type(TlxOpenDlgForm* F, const std::string& Text) {
        F->FileNameEdit->SetText(Text);
        F->FileNameEdit->SetFocus();
        Session.Key(VK_RETURN);
        Settle(Session);
    }
    // Clicks the first name's row, then the others' with Ctrl held, apart
    // enough for no click to make a double click.
    void SelectRows(TlxOpenDlgForm* F, std::initializer_list<const char*> Names) {
        TlxCustomShellListView* l = F->FileListView;
        for (const char* const* name = Names.begin(); name != Names.end(); ++name) {
            if (name != Names.begin()) Session.Advance(1000);
            // Ctrl goes down only before the second click, so the first click replaces any earlier
            // selection and the later ones add to it.
            if (name == Names.begin() + 1) Session.KeyDown(VK_CONTROL);
            // Clicking 3 pixels into the label rectangle lands on the name itself and not on empty
            // space in the row.
            const TRect r = l->ItemRect(Row(l, *name), drLabel);
            Session.Click(l->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2}));
        }
        Session.KeyUp(VK_CONTROL);
        Session.Pump();
    }
    // Copies the dialog's Files list into a vector so EXPECT_EQ can compare it whole.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (int i = 0; i < Dialog->Files()->Count(); ++i)
            files.push_back(Dialog->Files()->Get(i));
        return files;
    }

    TlxSkinOpenDialog* Dialog = nullptr;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(TlxSkinOpenDialogTest, OpensInTheFileNamesFolderAndReturnsTheSelectedFile) {
    // A full path picks the start folder, and only its last part goes into the name edit, as
    // "two.avi".
    Dialog->SetFileName(Home + "/a/two.avi");
    std::string listed, edit, caption;
    TSize client;
    const bool ok = Run([&](TlxOpenDlgForm* f) {
        listed = f->FileListView->Path();
        edit = f->FileNameEdit->Text();
        caption = f->OpenButton->Caption();
        client = {f->ClientWidth(), f->ClientHeight()};
        EXPECT_EQ(f->ShellBox->Path(), Home + "/a");
        // The dot-named file is absent because hidden files were not turned on.
        EXPECT_EQ(Names(f->FileListView),
                  (std::vector<std::string>{"b", "notes.txt", "one.avi", "three.avi", "two.avi"}));
        // Choosing a row replaces the name the dialog was given, so the result is three.avi and
        // not two.avi.
        f->FileListView->SetItemIndex(Row(f->FileListView, "three.avi"));
        Session.Click(Centre(f->OpenButton));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(listed, Home + "/a");
    EXPECT_EQ(edit, "two.avi");
    EXPECT_EQ(caption, "&Open");
    // With no remembered size the client is 450 by 290.
    EXPECT_EQ(client, (TSize{450, 290}));
    EXPECT_EQ(Dialog->FileName(), Home + "/a/three.avi");
    EXPECT_EQ(Files(), (std::vector<std::string>{Home + "/a/three.avi"}));
    // OnShow and OnClose each fire exactly once.
    EXPECT_EQ(Events, (std::vector<std::string>{"show", "close"}));
}

TEST_F(TlxSkinOpenDialogTest, CancelKeepsTheNamesButRemembersFilterSizeAndStyle) {
    Dialog->SetFileName(Home + "/a/one.avi");
    Dialog->Files()->Add("kept");
    Dialog->SetFilter("Videos|*.avi|Texts|*.txt|All|*.*");
    // Nine is beyond the three filters. The box shows the last entry, combo index 2, and
    // FilterIndex counts from 1, so picking combo index 0 later reads back as 1.
    Dialog->SetFilterIndex(9);
    int shownIndex = -1;
    const bool ok = Run([&](TlxOpenDlgForm* f) {
        shownIndex = f->FilterComboBox->ItemIndex();
        f->FilterComboBox->SetItemIndex(0);
        // With the Videos filter, notes.txt drops out of the list and the folder stays.
        EXPECT_EQ(Names(f->FileListView), (std::vector<std::string>{"b", "one.avi", "three.avi", "two.avi"}));
        f->ReportMenuItem->Click();
        f->SetClientWidth(500);
        f->FileListView->SetItemIndex(Row(f->FileListView, "two.avi"));
        Session.Key(VK_ESCAPE);
    });
    // A cancel leaves FileName and Files as they were given, but keeps the filter, the width and
    // the view style chosen while the dialog was open.
    EXPECT_FALSE(ok);
    EXPECT_EQ(shownIndex, 2) << "a filter index too large is clamped";
    EXPECT_EQ(Dialog->FileName(), Home + "/a/one.avi");
    EXPECT_EQ(Files(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(Dialog->FilterIndex(), 1);
    EXPECT_EQ(Dialog->DialogWidth(), 500);
    EXPECT_EQ(Dialog->ListViewStyle(), vsReport);

    Dialog->SetFilterIndex(0);
    // The second showing must open with the width and details view kept from the cancelled first
    // one.
    Run([&](TlxOpenDlgForm* f) {
        shownIndex = f->FilterComboBox->ItemIndex();
        EXPECT_EQ(f->ClientWidth(), 500);
        EXPECT_TRUE(f->ReportMenuItem->Checked());
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(shownIndex, 0) << "0 is clamped to the first entry";
}

TEST_F(TlxSkinOpenDialogTest, StartFolderFallsBackToTheNearestAncestorAndHome) {
    struct TCase {
        std::string FileName, InitialDir, Listed;
    };
    // Rows: a file under folders that no longer exist lists the nearest existing ancestor, and an
    // empty FileName uses InitialDir. A drive-letter name, or a relative InitialDir, falls back to
    // Home.
    const TCase cases[] = {
        {Home + "/a/gone/deeper/x.avi", "", Home + "/a"},
        {"", Home + "/a/b", Home + "/a/b"},
        {"c:x.avi", "", Home},
        {"", "relative", Home},
    };
    for (const TCase& c : cases) {
        // Both values are set on every row, so one row's start folder cannot carry over into the
        // next.
        Dialog->SetFileName(c.FileName);
        Dialog->SetInitialDir(c.InitialDir);
        std::string listed;
        Run([&](TlxOpenDlgForm* f) {
            listed = f->FileListView->Path();
            f->SetModalResult(mrCancel);
        });
        EXPECT_EQ(listed, c.Listed) << c.FileName << c.InitialDir;
    }
}

TEST_F(TlxSkinOpenDialogTest, TypedNamesFoldersAndTheBackHistory) {
    Dialog->SetFileName(Home + "/a/");
    // With hidden files shown, the dot-named file must have a row.
    Dialog->SetShowHiddenFiles(true);
    std::vector<std::string> paths;
    const bool ok = Run([&](TlxOpenDlgForm* f) {
        EXPECT_NE(Row(f->FileListView, ".hidden.avi"), -1);
        f->BackToolButton->Click();
        EXPECT_EQ(f->FileListView->Path(), Home + "/a") << "a one-entry history goes nowhere";
        Type(f, "b");
        paths.push_back(f->FileListView->Path());
        Type(f, "~/z");
        paths.push_back(f->FileListView->Path());
        auto alt = [&](int Key) {
            Session.KeyDown(VK_MENU);
            Session.Key(Key);
            Session.KeyUp(VK_MENU);
            Session.Pump();
            paths.push_back(f->FileListView->Path());
        };
        // Alt+Left works as Back and Alt+Up as Up. Expected trace: "b" gives a/b, "~/z" gives
        // Home/z, Alt+Left gives a/b, Back gives a, Up gives Home, the typed absolute path gives
        // a/b, and Alt+Up gives a.
        alt(VK_LEFT);
        f->BackToolButton->Click();
        paths.push_back(f->FileListView->Path());
        f->UpToolButton->Click();
        paths.push_back(f->FileListView->Path());
        Type(f, Home + "/a/b");
        paths.push_back(f->FileListView->Path());
        alt(VK_UP);
        Type(f, "missing.avi");
        EXPECT_EQ(f->ModalResult(), mrNone) << "a missing name keeps the dialog open";
        // An absolute file path typed from any folder confirms that file.
        Type(f, Home + "/a/one.avi");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(paths, (std::vector<std::string>{Home + "/a/b", Home + "/z", Home + "/a/b", Home + "/a", Home,
                                               Home + "/a/b", Home + "/a"}));
    EXPECT_EQ(Dialog->FileName(), Home + "/a/one.avi");
}

TEST_F(TlxSkinOpenDialogTest, BackToAFolderDeletedMeanwhileGoesToItsNearestExistingAncestor) {
    Dialog->SetFileName(Home + "/a/b/c/");
    std::string listed;
    Run([&](TlxOpenDlgForm* f) {
        Type(f, "~/z");
        // The child is removed before its parent because rmdir takes only empty folders. That
        // leaves "a" as the nearest existing ancestor of the history entry a/b/c.
        ASSERT_EQ(rmdir((Home + "/a/b/c").c_str()), 0);
        ASSERT_EQ(rmdir((Home + "/a/b").c_str()), 0);
        f->BackToolButton->Click();
        listed = f->FileListView->Path();
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(listed, Home + "/a");
    // Going back to a vanished folder must not record anything in the fixture's Errors.
    EXPECT_TRUE(Errors.empty());
}

// What cannot be opened is said, in a box over the dialog, which stays open.
TEST_F(TlxSkinOpenDialogTest, OpenSaysWhyANameCannotBeOpenedAndStaysOpen) {
    mkfifo((Home + "/a/pipe").c_str(), 0644);
    // The link points at a name that is never created, so it is a broken link.
    symlink((Home + "/a/gone.avi").c_str(), (Home + "/a/dangling.avi").c_str());
    Dialog->SetFileName(Home + "/a/");
    struct TCase {
        const char* Typed;    // typed into the name edit, or nullptr
        const char* Selected; // selected in the list and opened with the Open button, or nullptr
        std::string Message;
    };
    // Each box shows the full path on its first line and the reason on the next.
    const std::string missing = "File not found. Check the name and try again.";
    const std::string notAFile = "This is a pipe, socket or device, not a file that can be opened.";
    const TCase cases[] = {
        {"nothing.avi", nullptr, Home + "/a/nothing.avi\n" + missing},
        {"dangling.avi", nullptr, Home + "/a/dangling.avi\n" + missing},
        {"pipe", nullptr, Home + "/a/pipe\n" + notAFile},
        {nullptr, "pipe", Home + "/a/pipe\n" + notAFile},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed ? c.Typed : c.Selected);
        std::string message;
        bool stillOpen = false;
        // The steps run in order: the dialog acts, the box's text is read and dismissed with
        // Enter, then the dialog must still be showing with no modal result before it is
        // cancelled.
        Run(
            [&](TlxOpenDlgForm* f) {
                if (c.Typed) {
                    Type(f, c.Typed);
                } else {
                    // This row reaches the pipe by selecting its row and pressing Open, instead of
                    // typing its name.
                    f->FileListView->SetItemIndex(Row(f->FileListView, c.Selected));
                    Session.Click(Centre(f->OpenButton));
                }
            },
            {OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
                 message = m->Message->Caption();
                 Session.Key(VK_RETURN);
             }),
             OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                 stillOpen = f->Visible() && f->ModalResult() == mrNone;
                 f->SetModalResult(mrCancel);
             })});
        EXPECT_EQ(message, c.Message);
        EXPECT_TRUE(stillOpen);
    }
}

// The list shows a name that is no UTF-8 with replacement characters; every
// way of choosing the file returns its own bytes.
TEST_F(TlxSkinOpenDialogTest, AFileNamedWithBytesThatAreNoUtf8IsChosenEveryWay) {
    const std::string file = WriteFile("a/\xFF\xFE.avi");
    Dialog->SetFileName(Home + "/a/");
    const std::string shown = "\xEF\xBF\xBD\xEF\xBF\xBD.avi";
    auto rowPoint = [&](TlxCustomShellListView* l) {
        TRect r = l->ItemRect(Row(l, shown), drLabel);
        return l->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2});
    };
    // Five ways of choosing the same row: double click, Enter in the list, the Open button, Enter
    // on the name edit's own text, and Open with the edit emptied.
    const std::pair<const char*, std::function<void(TlxOpenDlgForm*)>> ways[] = {
        {"double click",
         [&](TlxOpenDlgForm* f) {
             Session.Click(rowPoint(f->FileListView));
             Session.Click(rowPoint(f->FileListView));
         }},
        {"Enter in the list",
         [&](TlxOpenDlgForm* f) {
             Session.Click(rowPoint(f->FileListView));
             Session.Key(VK_RETURN);
         }},
        {"Open button",
         [&](TlxOpenDlgForm* f) {
             Session.Click(rowPoint(f->FileListView));
             Session.Click(Centre(f->OpenButton));
         }},
        {"Enter in the name edit",
         [&](TlxOpenDlgForm* f) {
             Session.Click(rowPoint(f->FileListView));
             Type(f, f->FileNameEdit->Text());
         }},
        {"emptied name edit",
         [&](TlxOpenDlgForm* f) {
             Session.Click(rowPoint(f->FileListView));
             f->FileNameEdit->SetText("");
             Session.Click(Centre(f->OpenButton));
         }},
    };
    // Each way runs with multi-selection off and on. Both settings must return the file's own
    // bytes.
    for (bool multi : {false, true}) {
        Dialog->SetMultiSelection(multi);
        for (const auto& [way, act] : ways) {
            SCOPED_TRACE(std::string(way) + (multi ? ", several files" : ""));
            Dialog->SetFileName(Home + "/a/");
            std::string edit;
            // The way's action is captured by reference under its own name, apart from the loop's
            // binding.
            const bool ok = Run([&, &choose = act](TlxOpenDlgForm* f) {
                ASSERT_GE(Row(f->FileListView, shown), 0);
                choose(f);
                Session.Pump();
                edit = f->FileNameEdit->Text();
                // Cancels only if the way did not confirm. A way that fails to choose then shows
                // as ok being false, instead of leaving the dialog open.
                if (f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
            });
            EXPECT_TRUE(ok);
            // The result holds the bytes that were written, not the replacement characters the
            // edit shows.
            EXPECT_EQ(Dialog->FileName(), file);
            EXPECT_EQ(Files(), std::vector<std::string>{file});
        }
    }
}

TEST_F(TlxSkinOpenDialogTest, SaveModeCompletesAsksOnTheCompletedNameAndFollowsTheFilter) {
    class TSaveDialog : public TlxSkinOpenDialog {
    public:
        // The subclass only sets the protected save-mode flag before the dialog is shown.
        explicit TSaveDialog(TComponent* AOwner) : TlxSkinOpenDialog(AOwner) { FSaveMode = true; }
    };
    Dialog->Free();
    Dialog = new TSaveDialog(Form);
    WriteFile("a/report.txt");
    Dialog->SetFileName(Home + "/a/report");
    Dialog->SetFilter("Texts|*.txt|Pictures|*.bmp;*.dib|All|*.*");
    Dialog->SetOverwritePromt(true);
    std::vector<std::string> edits;
    const bool ok = Run(
        [&](TlxOpenDlgForm* f) {
            EXPECT_EQ(f->OpenButton->Caption(), "&Save");
            // Changing the filter rewrites the edit's extension. "report" becomes report.bmp under
            // Pictures, taking the first pattern's extension. It stays report.bmp under All, since
            // "*.*" gives no extension. It becomes report.txt under Texts.
            f->FilterComboBox->SetItemIndex(1);
            edits.push_back(f->FileNameEdit->Text());
            f->FilterComboBox->SetItemIndex(2);
            edits.push_back(f->FileNameEdit->Text());
            f->FilterComboBox->SetItemIndex(0);
            edits.push_back(f->FileNameEdit->Text());
            // A bare "report" completes to report.txt, which exists, so the overwrite question
            // appears.
            f->FileNameEdit->SetText("report");
            Session.Click(Centre(f->OpenButton));
        },
        {OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
             // While the question is showing, the completed name has not yet been stored as the
             // result.
             EXPECT_NE(Dialog->Form()->FileName, Home + "/a/report.txt");
             m->SetModalResult(mrCancel);
         }),
         OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
             EXPECT_EQ(f->ModalResult(), mrNone) << "Cancel on the question keeps the dialog";
             // Open is pressed again and the same question returns. OK on it confirms the
             // overwrite.
             Session.Click(Centre(f->OpenButton));
         }),
         OnForm<TlxMessageForm>([&](TlxMessageForm* m) { m->SetModalResult(mrOk); })});
    EXPECT_TRUE(ok);
    EXPECT_EQ(edits, (std::vector<std::string>{"report.bmp", "report.bmp", "report.txt"}));
    EXPECT_EQ(Dialog->FileName(), Home + "/a/report.txt");
}

TEST_F(TlxSkinOpenDialogTest, CtrlClicksSelectSeveralFilesReturnedInRowOrder) {
    Dialog->SetFileName(Home + "/a/");
    Dialog->SetMultiSelection(true);
    const bool ok = Run([&](TlxOpenDlgForm* f) {
        SelectRows(f, {"two.avi", "notes.txt", "one.avi"});
        Session.Click(Centre(f->OpenButton));
    });
    EXPECT_TRUE(ok);
    // Files come back in row order (notes, one, two) though they were clicked as two, notes, one.
    // FileName is the first of them.
    EXPECT_EQ(Files(),
              (std::vector<std::string>{Home + "/a/notes.txt", Home + "/a/one.avi", Home + "/a/two.avi"}));
    EXPECT_EQ(Dialog->FileName(), Home + "/a/notes.txt");
}

// A pipe and a folder chosen with a file hold nothing up: the file is
// opened, the others come back as skipped.
TEST_F(TlxSkinOpenDialogTest, AFileChosenWithAPipeAndAFolderIsOpenedAndTheRestSkipped) {
    mkfifo((Home + "/a/pipe").c_str(), 0644);
    mkdir((Home + "/a/sub").c_str(), 0755);
    Dialog->SetFileName(Home + "/a/");
    Dialog->SetMultiSelection(true);
    bool stillOpen = false;
    const bool ok = Run(
        [&](TlxOpenDlgForm* f) {
            // One file, the pipe and the folder are picked with Ctrl-clicks.
            SelectRows(f, {"one.avi", "pipe", "sub"});
            Session.Click(Centre(f->OpenButton));
            // The dialog's answer to the click may wait on file-system questions, so they are
            // settled before reading its modal result.
            Settle(Session);
            stillOpen = f->ModalResult() == mrNone;
            if (stillOpen) f->SetModalResult(mrCancel);
        },
        {OnForm<TlxMessageForm>([&](TlxMessageForm* m) { m->SetModalResult(mrOk); })});
    EXPECT_TRUE(ok);
    EXPECT_FALSE(stillOpen);
    // Skipped lists the pipe and then the folder, in row order.
    EXPECT_EQ(Files(), std::vector<std::string>{Home + "/a/one.avi"});
    std::vector<std::string> skipped;
    for (int i = 0; i < Dialog->Skipped()->Count(); ++i)
        skipped.push_back(Dialog->Skipped()->Get(i));
    EXPECT_EQ(skipped, (std::vector<std::string>{Home + "/a/pipe", Home + "/a/sub"}));
}

TEST_F(TlxSkinOpenDialogTest, GoldenDialogInTheBuiltInLookAndTheTestSkin) {
    Dialog->SetFileName(Home + "/a/one.avi");
    Dialog->SetFilter("Videos|*.avi|All files|*.*");
    // The first pass uses the built-in look. The second sets the test skin on both the dialog and
    // its controls.
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "test skin" : "built-in");
        if (skinned) {
            TlxSkinData* skinData = NewDialogTestSkin(Form);
            Dialog->SetSkinData(skinData);
            Dialog->SetCtrlSkinData(skinData);
        }
        TBitmap shot;
        Run([&](TlxOpenDlgForm* f) {
            // Pending paints are pumped first, so the shot shows the finished window.
            Session.Pump();
            shot = Session.WindowShot(f->Handle());
            f->SetModalResult(mrCancel);
        });
        EXPECT_TRUE(MatchesGolden(
            shot, std::string("skin/dialogs/open/dialog-") + (skinned ? "test-skin" : "built-in"), 8));
    }
}

// The details view sorted by a click on its Size header, then another view,
// then the dialog closed: the list's header is gone by then, and the list
// lets go of it when it goes, not when the form is torn down.
TEST_F(TlxSkinOpenDialogTest, ASortedDetailsViewLeftForAnotherThenClosedKeepsTheProgram) {
    TlxSkinData* skinData = NewDialogTestSkin(Form);
    Dialog->SetSkinData(skinData);
    Dialog->SetCtrlSkinData(skinData);
    struct Case {
        const char* Name;
        std::vector<TViewStyle> Then; // each details view sorted again
        bool Open;
    } cases[] = {
        {"list, cancel", {vsList}, false},
        {"small icons, cancel", {vsSmallIcon}, false},
        {"list, open", {vsList}, true},
        {"small icons, open", {vsSmallIcon}, true},
        {"large icons, open", {vsIcon}, true},
        {"list, details again, cancel", {vsList, vsReport}, false},
        {"list, details again, small icons, open", {vsList, vsReport, vsSmallIcon}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialog->SetFileName(Home + "/a/");
        // Every row starts in list view, so the first click on details really changes the style.
        Dialog->SetListViewStyle(vsList);
        const bool ok = Run([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            const std::map<TViewStyle, TMenuItem*> items{{vsIcon, f->IconMenuItem},
                                                         {vsSmallIcon, f->SmallIconMenuItem},
                                                         {vsList, f->ListMenuItem},
                                                         {vsReport, f->ReportMenuItem}};
            // Details always comes first. Each time it is chosen its Size header is clicked, which
            // sorts the list, before the next style is picked.
            std::vector<TViewStyle> styles{vsReport};
            styles.insert(styles.end(), c.Then.begin(), c.Then.end());
            for (TViewStyle style : styles) {
                items.at(style)->Click();
                Session.Pump();
                if (style == vsReport) {
                    ASSERT_NE(l->Header(), nullptr);
                    // Section 1 of the header is the Size column named in the test's comment.
                    const TRect size = l->Header()->SectionRect(1);
                    Session.Click(
                        l->Header()->ClientToScreen({(size.Left + size.Right) / 2, size.Height() / 2}));
                    Session.Pump();
                }
                // After every switch, the control the list reports as its header must be the same
                // object as Header().
                EXPECT_EQ(l->HeaderControl(), l->Header());
            }
            if (c.Open) {
                SelectRows(f, {"two.avi"});
                Session.Click(Centre(f->OpenButton));
            } else {
                Session.Click(Centre(f->CancelButton));
            }
        });
        EXPECT_EQ(ok, c.Open);
        if (c.Open) {
            EXPECT_EQ(Dialog->FileName(), Home + "/a/two.avi");
        }
        // The last style chosen is remembered, whether the dialog was confirmed or cancelled.
        EXPECT_EQ(Dialog->ListViewStyle(), c.Then.back());
    }
}

// Enter commits a rename and Escape cancels one; neither reaches Open or
// Cancel.
TEST_F(TlxSkinOpenDialogTest, EnterAndEscapeInALabelEditorStayTheEditors) {
    Dialog->SetFileName(Home + "/a/");
    std::vector<bool> open;
    Run([&](TlxOpenDlgForm* f) {
        f->FileListView->SetFocus();
        f->FileListView->SetItemIndex(Row(f->FileListView, "one.avi"));
        // F2 starts renaming the selected row.
        Session.Key(VK_F2);
        Settle(Session);
        EXPECT_TRUE(f->FileListView->LabelEditor()->Editing());
        Session.Type("uno.avi");
        // Enter commits the rename and must leave the dialog open.
        Session.Key(VK_RETURN);
        Settle(Session);
        open.push_back(f->Visible() && f->ModalResult() == mrNone);
        EXPECT_EQ(f->FileNameEdit->Text(), "uno.avi") << "the name edit follows the rename";
        Session.Key(VK_F2);
        Settle(Session);
        // Escape during a second rename ends only the rename, not the dialog.
        Session.Key(VK_ESCAPE);
        Session.Pump();
        open.push_back(f->Visible() && f->ModalResult() == mrNone);
        // The new-folder tool button starts a label edit on the new folder, which is then named
        // "made".
        f->NewFolderToolButton->Click();
        Settle(Session);
        EXPECT_TRUE(f->FileListView->LabelEditor()->Editing());
        Session.Type("made");
        Session.Key(VK_RETURN);
        Settle(Session);
        open.push_back(f->Visible() && f->ModalResult() == mrNone);
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(open, (std::vector<bool>{true, true, true}));
    // The committed rename and the new folder must both exist on disk afterwards.
    EXPECT_TRUE(IsExistingFile(Home + "/a/uno.avi"));
    EXPECT_TRUE(IsExistingDirectory(Home + "/a/made"));
}

// The name a showing starts with stands for its own bytes, though the edit
// shows what is no UTF-8 as replacement characters; once changed, the
// edit's text is taken as typed.
// 取消, the close box and Alt+F4 while a rename is typed give the rename up
// and close the dialog at once, as it always closes on them.
TEST_F(TlxSkinOpenDialogTest, CancelTheCloseBoxAndAltF4WhileRenamingGiveTheRenameUpAndClose) {
    // Finds the skin's close-command button among the window's skin objects. Its rectangle is
    // relative to the window, so the window's screen origin is added to get a point to click.
    auto closeBox = [](TlxOpenDlgForm* F) {
        TRect window;
        GetWindowRect(F->Handle(), window);
        for (int i = 0; i < F->LVX->ObjectCount(); ++i)
            if (auto* b = dynamic_cast<TlxSkinStdButtonObject*>(F->LVX->Objects(i));
                b && b->Command == cmClose)
                return TPoint{window.Left + (b->ObjectRect.Left + b->ObjectRect.Right) / 2,
                              window.Top + (b->ObjectRect.Top + b->ObjectRect.Bottom) / 2};
        ADD_FAILURE() << "no close box";
        return TPoint{};
    };
    const std::pair<const char*, std::function<void(TlxOpenDlgForm*)>> closes[] = {
        {"取消", [&](TlxOpenDlgForm* f) { Session.Click(Centre(f->CancelButton)); }},
        {"the close box", [&](TlxOpenDlgForm* f) { Session.Click(closeBox(f)); }},
        {"Alt+F4",
         [&](TlxOpenDlgForm*) {
             Session.KeyDown(VK_MENU);
             Session.Key(VK_F4);
             Session.KeyUp(VK_MENU);
         }},
    };
    // Not a structured binding: the lambda below captures close, which
    // clang 14 does not allow of a binding.
    for (const auto& entry : closes) {
        const auto& close = entry.second;
        SCOPED_TRACE(entry.first);
        // The folder and file are made anew for each way of closing, and deleted at the end of the
        // round.
        MakeDir("r");
        const std::string name = WriteFile("r/given.avi");
        Dialog->SetFileName(Home + "/r/");
        Events.clear();
        bool closedAtOnce = false;
        const bool ok = Run([&](TlxOpenDlgForm* f) {
            f->FileListView->SetFocus();
            f->FileListView->SetItemIndex(Row(f->FileListView, "given.avi"));
            Session.Key(VK_F2);
            Settle(Session);
            ASSERT_TRUE(f->FileListView->LabelEditor()->Editing());
            Session.Type("typed.avi");
            // The close comes while the typed rename is still uncommitted.
            close(f);
            Session.Pump();
            // Only one Pump separates the close from this check, so the dialog must have taken its
            // Cancel at once instead of waiting for the rename to end.
            closedAtOnce = f->ModalResult() == mrCancel;
        });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(closedAtOnce);
        EXPECT_EQ(Events, (std::vector<std::string>{"show", "close"}));
        // The original file must remain.
        EXPECT_TRUE(IsExistingFile(name));
        EXPECT_TRUE(Errors.empty());
        unlink(name.c_str());
        // A successful unlink of the typed name would mean the rename was carried out.
        if (unlink((Home + "/r/typed.avi").c_str()) == 0) ADD_FAILURE() << "renamed";
    }
}

TEST_F(TlxSkinOpenDialogTest, ANameOfAnyBytesGivenToTheDialogIsConfirmedFromTheEdit) {
    const std::string file = WriteFile("a/\xFF\xFE.avi");
    for (bool edited : {true, false}) {
        SCOPED_TRACE(edited ? "edited" : "as given");
        // The given name's bytes are no UTF-8. Left untouched, the edit's text stands for those
        // bytes. Once edited, the edit's text is taken as typed and resolved in "a".
        Dialog->SetFileName(file);
        std::string edit;
        const bool ok = Run([&](TlxOpenDlgForm* f) {
            edit = f->FileNameEdit->Text();
            if (edited) f->FileNameEdit->SetText("one.avi");
            Session.Click(Centre(f->OpenButton));
            Settle(Session);
            if (f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
        });
        // The edit shows replacement characters in both cases.
        EXPECT_EQ(edit, "\xEF\xBF\xBD\xEF\xBF\xBD.avi");
        EXPECT_TRUE(ok);
        EXPECT_EQ(Dialog->FileName(), edited ? Home + "/a/one.avi" : file);
    }
}

TEST_F(TlxSkinOpenDialogTest, ATypedPathThatNamesAFolderOpensItWhateverItsSpelling) {
    const std::pair<const char*, std::string> typed[] = {
        {"..", Home + "/a"}, {"~/a/..", Home},     {"a/b/.", Home + "/a/b"}, {"../..", Home},
        {"/", "/"},          {".", Home + "/a/b"}, {"c/../", Home + "/a/b"},
    };
    for (const auto& [text, listed] : typed) {
        SCOPED_TRACE(text);
        Dialog->SetFileName(Home + "/a/b/");
        std::string after, edit;
        Run([&, &text = text](TlxOpenDlgForm* f) {
            // The row spelled "a/b/." first goes home with "~", so the relative path resolves from
            // Home.
            if (std::string(text).starts_with("a/")) Type(f, "~");
            Type(f, text);
            after = f->FileListView->Path();
            edit = f->FileNameEdit->Text();
            f->SetModalResult(mrCancel);
        });
        EXPECT_EQ(after, listed);
        // After a typed path opens a folder, the name edit is left empty.
        EXPECT_EQ(edit, "");
    }
}

// Entering a folder by a double click selects nothing in it, so the next
// Enter cannot open a file the user never chose; the name edit keeps what
// was typed.
TEST_F(TlxSkinOpenDialogTest, ADoubleClickIntoAFolderSelectsNothingThere) {
    for (const char* f : {"z/1.avi", "z/2.avi", "z/3.avi", "z/4.avi"})
        WriteFile(f);
    // The given name lies in Home, so the list starts in Home with z's row showing.
    Dialog->SetFileName(Home + "/typed.avi");
    std::string listed, edit;
    int selected = 0;
    Run([&](TlxOpenDlgForm* f) {
        TlxCustomShellListView* l = f->FileListView;
        TRect r = l->ItemRect(Row(l, "z"), drLabel);
        const TPoint z = l->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2});
        // Two clicks at the same spot with no time advanced between them make a double click.
        Session.Click(z);
        Session.Click(z);
        Settle(Session);
        listed = l->Path();
        selected = l->SelCount();
        edit = f->FileNameEdit->Text();
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(listed, Home + "/z");
    // The list entered by the double click has no selected row.
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(edit, "typed.avi");
}

// Escape on an open drop-down closes the drop-down only, as Enter does.
TEST_F(TlxSkinOpenDialogTest, EscapeOnAnOpenDropDownClosesOnlyTheDropDown) {
    Dialog->SetFileName(Home + "/a/");
    Dialog->SetFilter("Videos|*.avi|All files|*.*");
    // Escape and Enter are each tried on both drop-downs, the Look in box and the file-type box.
    for (int key : {VK_ESCAPE, VK_RETURN})
        for (bool lookIn : {true, false}) {
            SCOPED_TRACE(std::string(lookIn ? "Look in" : "file type") +
                         (key == VK_ESCAPE ? ", Escape" : ", Enter"));
            bool dropped = false, closed = false, open = false;
            std::string listed;
            Run([&](TlxOpenDlgForm* f) {
                // Both boxes are handled through their common combo base, which offers
                // IsPopupVisible.
                TlxSkinCustomComboBox* box = lookIn ? static_cast<TlxSkinCustomComboBox*>(f->ShellBox)
                                                    : static_cast<TlxSkinCustomComboBox*>(f->FilterComboBox);
                Session.Click(Centre(box));
                Session.Pump();
                dropped = box->IsPopupVisible();
                Session.Key(key);
                Session.Pump();
                closed = !box->IsPopupVisible();
                open = f->Visible() && f->ModalResult() == mrNone;
                listed = f->FileListView->Path();
                // With no drop-down open any more, this Escape cancels the dialog and ends the
                // run.
                Session.Key(VK_ESCAPE);
            });
            EXPECT_TRUE(dropped);
            EXPECT_TRUE(closed);
            EXPECT_TRUE(open);
            EXPECT_EQ(listed, Home + "/a");
        }
}

// What the user may not read, or a folder the user may not read or enter,
// is said to be so, never "not found", and the dialog stays where it was.
TEST_F(TlxSkinOpenDialogTest, WhatMayNotBeReadIsSaidToBeSo) {
    MakeDir("a/locked");
    WriteFile("a/locked/clip.avi");
    const std::string denied = "\nAccess denied.";
    struct TCase {
        const char* Name;
        std::string Locked;
        std::function<void(TlxOpenDlgForm*)> Act;
        std::string Said;
    };
    // Builds an action that selects the named row and presses Open. Name is captured by value,
    // since the action runs after this call returns.
    auto open = [&](const char* Name) {
        return [&, Name](TlxOpenDlgForm* f) {
            f->FileListView->SetItemIndex(Row(f->FileListView, Name));
            Session.Click(Centre(f->OpenButton));
        };
    };
    // The lock is taken inside the step, after the dialog has listed the folder. A listed file or
    // folder can therefore become unreadable before it is opened.
    const TCase cases[] = {
        {"a listed file in a folder that became unreadable", Home + "/a", open("one.avi"),
         Home + "/a/one.avi" + denied},
        {"a listed file that became unreadable", Home + "/a/two.avi", open("two.avi"),
         Home + "/a/two.avi" + denied},
        {"a typed folder", Home + "/a/locked", [&](TlxOpenDlgForm* f) { Type(f, "locked"); },
         Home + "/a/locked" + denied},
        {"a typed file in it", Home + "/a/locked", [&](TlxOpenDlgForm* f) { Type(f, "locked/clip.avi"); },
         Home + "/a/locked/clip.avi" + denied},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialog->SetFileName(Home + "/a/");
        std::string message, listed;
        bool stillOpen = false;
        // Held outside the step so the lock lasts while the box and the second step run. It is
        // released right after Run, before the next row.
        std::unique_ptr<TLockedPath> locked;
        Run(
            [&](TlxOpenDlgForm* f) {
                locked = std::make_unique<TLockedPath>(c.Locked, Root);
                c.Act(f);
            },
            {OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
                 message = m->Message->Caption();
                 Session.Key(VK_RETURN);
             }),
             OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                 stillOpen = f->Visible() && f->ModalResult() == mrNone;
                 listed = f->FileListView->Path();
                 f->SetModalResult(mrCancel);
             })});
        locked.reset();
        EXPECT_EQ(message, c.Said);
        EXPECT_TRUE(stillOpen);
        // After a refusal the list still shows "a".
        EXPECT_EQ(listed, Home + "/a");
    }

    // The list itself does not enter a folder it could not show.
    Dialog->SetFileName(Home + "/a/");
    std::string listed;
    Run([&](TlxOpenDlgForm* f) {
        // This lock ends when the step returns. Enter on the locked folder's row is pressed while
        // it holds.
        TLockedPath locked(Home + "/a/locked", Root);
        f->FileListView->SetFocus();
        f->FileListView->SetItemIndex(Row(f->FileListView, "locked"));
        Session.Key(VK_RETURN);
        Settle(Session);
        listed = f->FileListView->Path();
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(listed, Home + "/a");
    // The refusal is recorded once, with the same "Access denied" text as the boxes.
    EXPECT_EQ(Errors, std::vector<std::string>{Home + "/a/locked" + denied});
}

// The list reached by Tab marks where the keyboard is: its focused row, or
// the list itself when it is empty, in the built-in look and every skin.
TEST_F(TlxSkinOpenDialogTest, TheListReachedByTabShowsAFocusMarkInEverySkin) {
    auto* list = new TlxCompressedSkinList(Form);
    LoadEmbeddedSkinList(*list);
    auto* skinData = new TlxSkinData(Form);
    // Index -1 is the built-in look, with no skin applied. Every embedded skin follows. Skin data
    // set in one pass stays on the dialog for the next folder.
    for (int skin = -1; skin < list->Skins()->Count(); ++skin)
        for (const char* folder : {"/a", "/z"}) {
            // For each skin, one folder has rows and the other is meant to leave the list empty,
            // so both branches of the mark check run.
            SCOPED_TRACE(std::to_string(skin) + folder);
            if (skin >= 0) {
                skinData->SetSkinIndex(skin);
                skinData->SetSkinList(list);
                Dialog->SetSkinData(skinData);
                Dialog->SetCtrlSkinData(skinData);
            }
            Dialog->SetFileName(Home + folder + "/");
            int marked = 0, outline = 0;
            Run([&](TlxOpenDlgForm* f) {
                TlxCustomShellListView* l = f->FileListView;
                Session.Pump();
                const TBitmap before = Session.Screenshot();
                // Tab is pressed at most 12 times. Stopping as soon as the list has focus keeps
                // "before" and "after" different only by that focus.
                for (int i = 0; i < 12 && !l->Focused(); ++i) {
                    Session.Key(VK_TAB);
                    Session.Pump();
                }
                ASSERT_TRUE(l->Focused());
                const TBitmap after = Session.Screenshot();
                // The outline of the focused row's first pixels, or of the list's client.
                TRect r = l->Items()->Count() > 0 ? l->ItemRect(0, drLabel) : l->ClientRect();
                if (l->Items()->Count() > 0) r.Right = r.Left + 6;
                auto pixel = [](const TBitmap& b, TPoint p) { return b.ScanLine(p.Y)[p.X] & 0xFFFFFFu; };
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x) {
                        // Only the border pixels of that region count toward the outline.
                        if (y != r.Top && y != r.Bottom - 1 && x != r.Left && x != r.Right - 1) continue;
                        ++outline;
                        const TPoint p = l->ClientToScreen({x, y});
                        if (pixel(before, p) != pixel(after, p)) ++marked;
                    }
                f->SetModalResult(mrCancel);
            });
            // At least a third of the outline must differ between the shot before the Tabs and the
            // shot after.
            EXPECT_GE(marked, outline / 3) << marked << " of " << outline;
        }
}

// The form holds its client at the least size that shows every control: a
// remembered size below it is not used, and the form's constraints (what a
// window manager is told) keep the user from sizing it smaller.
TEST_F(TlxSkinOpenDialogTest, ARememberedSizeBelowTheLeastIsNotUsed) {
    auto* frameSD = new TlxSkinData(Form);
    TFrameSkin frame;
    frame.Skin.LoadInto(frameSD);
    // A null skin is the built-in look. The other pass uses a skin loaded from TFrameSkin.
    for (TlxSkinData* skin : {static_cast<TlxSkinData*>(nullptr), frameSD}) {
        SCOPED_TRACE(skin ? "skinned" : "built-in");
        Dialog->SetSkinData(skin);
        // 200 by 150 is below the least client size, so it must be ignored.
        Dialog->SetDialogWidth(200);
        Dialog->SetDialogHeight(150);
        TSize client, least, constraints, frameSize, tracked;
        bool everyControlShows = false;
        Run([&](TlxOpenDlgForm* f) {
            client = {f->ClientWidth(), f->ClientHeight()};
            least = f->MinClientSize();
            constraints = {f->Constraints()->MinWidth(), f->Constraints()->MinHeight()};
            tracked = LeastTrackSize(f);
            // The frame is the part of the window outside the client, measured in both directions.
            frameSize = {f->Width() - f->ClientWidth(), f->Height() - f->ClientHeight()};
            everyControlShows = f->FileNameEdit->Width() >= 100 && f->FilterComboBox->Width() >= 100 &&
                                f->ShellBox->Width() >= 100 && f->FileListView->Height() > 50 &&
                                f->OpenButton->Left() > f->FileNameEdit->Left() + f->FileNameEdit->Width();
            Session.Key(VK_ESCAPE);
        });
        EXPECT_GE(client.cx, least.cx);
        EXPECT_GE(client.cy, least.cy);
        EXPECT_GT(least.cx, 200);
        // The constraints are the least client size plus the frame, since they bound the whole
        // window.
        EXPECT_EQ(constraints, (TSize{least.cx + frameSize.cx, least.cy + frameSize.cy}));
        EXPECT_EQ(tracked, constraints) << "what sizing and the window manager are told";
        EXPECT_TRUE(everyControlShows);
        // The size the form actually had is what gets remembered, so it is never below the least.
        EXPECT_GE(Dialog->DialogWidth(), least.cx) << "the size it had is remembered";
    }
}

// Escape after the keys stepped the file-type box, closed or in its open
// list, leaves the filter it had; a filter chosen otherwise (Enter in the
// list, leaving the box, or from code) is kept after a cancel, as the dialog remembers it after every
// showing.
TEST_F(TlxSkinOpenDialogTest, EscapeAfterStepsInTheClosedFilterBoxLeavesThePreviousFilter) {
    Dialog->SetFileName(Home + "/a/");
    Dialog->SetFilter("Videos|*.avi|Texts|*.txt|All|*.*");
    struct TCase {
        const char* Name;
        bool Dropped; // the keys go to the box's open list (opened by Alt+Down)
        std::vector<int> Keys;
        bool LeaveTheBox;
        int Remembered;
    } cases[] = {
        {"Down, Escape", false, {VK_DOWN}, false, 1},
        {"Down, Down, Up, Escape", false, {VK_DOWN, VK_DOWN, VK_UP}, false, 1},
        {"End, Escape", false, {VK_END}, false, 1},
        {"Down, Tab, Escape", false, {VK_DOWN}, true, 2},
        {"dropped: Down, Escape, Escape", true, {VK_DOWN, VK_ESCAPE}, false, 1},
        {"dropped: Down, Down, Escape, Escape", true, {VK_DOWN, VK_DOWN, VK_ESCAPE}, false, 1},
        {"dropped: Down, Enter, Escape", true, {VK_DOWN, VK_RETURN}, false, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every row starts on Videos (*.avi), so a changed mask shows the steps took effect.
        Dialog->SetFilterIndex(1);
        std::string stepped;
        const bool ok = Run([&](TlxOpenDlgForm* f) {
            f->FilterComboBox->SetFocus();
            if (c.Dropped) {
                Session.KeyDown(VK_MENU);
                Session.Key(VK_DOWN);
                Session.KeyUp(VK_MENU);
                Session.Pump();
                ASSERT_TRUE(f->FilterComboBox->IsPopupVisible());
            }
            for (int key : c.Keys) {
                // With the list dropped, the mask is read before the last key, because stepping
                // through the open list already changes it.
                if (c.Dropped && key == c.Keys.back()) stepped = f->FileListView->Mask();
                Session.Key(key);
                Session.Pump();
            }
            // In the closed box, the keys step the filter directly, so the mask is read after all
            // of them.
            if (!c.Dropped) stepped = f->FileListView->Mask();
            EXPECT_FALSE(f->FilterComboBox->IsPopupVisible());
            // After Escape in the open list the mask is back to *.avi. After Enter it stays *.txt.
            if (c.Dropped) EXPECT_EQ(f->FileListView->Mask(), c.Remembered == 1 ? "*.avi" : "*.txt");
            // Tabbing out of the box keeps the stepped filter, so the later cancel remembers Texts
            // (index 2).
            if (c.LeaveTheBox) {
                Session.Key(VK_TAB);
                Session.Pump();
            }
            Session.Key(VK_ESCAPE);
        });
        EXPECT_FALSE(ok);
        EXPECT_NE(stepped, "*.avi") << "the steps changed the filter";
        EXPECT_EQ(Dialog->FilterIndex(), c.Remembered);
    }
}

// Alt+Up in the file-type box's open list closes the list and puts back
// the filter it opened with, as Escape there does; the folder stays.
TEST_F(TlxSkinOpenDialogTest, AltUpInTheOpenFilterListClosesItAndStaysInTheFolder) {
    Dialog->SetFileName(Home + "/a/");
    Dialog->SetFilter("Videos|*.avi|Texts|*.txt|All|*.*");
    Dialog->SetFilterIndex(1);
    bool closed = false;
    std::string path, mask;
    Run([&](TlxOpenDlgForm* f) {
        f->FilterComboBox->SetFocus();
        auto alt = [&](int Key) {
            Session.KeyDown(VK_MENU);
            Session.Key(Key);
            Session.KeyUp(VK_MENU);
            Session.Pump();
        };
        alt(VK_DOWN);
        ASSERT_TRUE(f->FilterComboBox->IsPopupVisible());
        // Down in the open list steps to Texts before Alt+Up closes the list.
        Session.Key(VK_DOWN);
        Session.Pump();
        alt(VK_UP);
        closed = !f->FilterComboBox->IsPopupVisible();
        path = f->FileListView->Path();
        mask = f->FileListView->Mask();
        f->SetModalResult(mrCancel);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(path, Home + "/a");
    // The mask is back to the filter the list opened with.
    EXPECT_EQ(mask, "*.avi");
}

// Tab reaches every control of the dialog, the tool buttons among them, each
// in turn from the path box on; Space or Enter on one is its click.
TEST_F(TlxSkinOpenDialogTest, TabReachesTheToolButtonsWhichActOnSpaceOrEnter) {
    Dialog->SetFileName(Home + "/a/b/");
    std::vector<std::string> round;
    std::string afterUp;
    bool viewMenuOpened = false;
    Run([&](TlxOpenDlgForm* f) {
        const std::map<TControl*, std::string> names = {
            {f->ShellBox, "path"},        {f->BackToolButton, "back"},
            {f->UpToolButton, "up"},      {f->NewFolderToolButton, "new folder"},
            {f->StyleToolButton, "view"}, {f->FileListView, "list"},
            {f->FileNameEdit, "name"},    {f->FilterComboBox, "type"},
            {f->OpenButton, "open"},      {f->CancelButton, "cancel"}};
        // A tool button takes focus through a TGraphicTabStop window. Its Target maps the focus
        // back to the button, and an unknown control shows up by its class name.
        auto focused = [&]() -> std::string {
            TWinControl* active = f->ActiveControl();
            TControl* c = active;
            if (auto* stop = dynamic_cast<TGraphicTabStop*>(active)) c = stop->Target();
            auto it = names.find(c);
            return it == names.end() ? (c ? "?" + c->ClassName() : "none") : it->second;
        };
        f->ShellBox->SetFocus();
        Session.Pump();
        // Tabs continue until focus is back on the path box, at most 12 times.
        for (int i = 0; i < 12; ++i) {
            round.push_back(focused());
            Session.Key(VK_TAB);
            Session.Pump();
            if (focused() == "path") break;
        }
        ASSERT_NE(f->UpToolButton->TabStopWindow(), nullptr);
        ASSERT_NE(f->StyleToolButton->TabStopWindow(), nullptr);
        // Space on the Up button's tab-stop window goes from a/b to a.
        f->UpToolButton->TabStopWindow()->SetFocus();
        Session.Key(VK_SPACE);
        Session.Pump();
        afterUp = f->FileListView->Path();
        f->StyleToolButton->TabStopWindow()->SetFocus();
        Session.Key(VK_RETURN);
        Settle(Session);
        // Enter on the view button opens its menu. Two Escapes then close the menu and cancel the
        // dialog.
        viewMenuOpened = f->LVX->SkinMenu()->LastWindow() != nullptr;
        Session.Key(VK_ESCAPE);
        Session.Pump();
        Session.Key(VK_ESCAPE);
    });
    EXPECT_EQ(round, (std::vector<std::string>{"path", "back", "up", "new folder", "view", "list", "name",
                                               "type", "open", "cancel"}));
    EXPECT_EQ(afterUp, Home + "/a");
    EXPECT_TRUE(viewMenuOpened);
}

// The Menu key and Shift+F10 open the list's menu, whose View and Sort by
// reach the details view and every sort order without the mouse; the view
// menu's mark follows the list's.
TEST_F(TlxSkinOpenDialogTest, TheListsMenuOpensFromTheKeyboardAndOffersViewsAndSorting) {
    // A 5000-byte file, so that a sort by size puts it at the far end.
    WriteFile("a/big.avi", std::string(5000, 'x'));
    Dialog->SetFileName(Home + "/a/");
    struct TKey {
        const char* Name;
        std::vector<int> Held;
        int Key;
        bool HeldUpFirst; // a quick chord: the held key let go before the other
    } keys[] = {{"Menu key", {}, VK_APPS, false},
                {"Shift+F10", {VK_SHIFT}, VK_F10, false},
                {"Shift+F10 as one quick chord", {VK_SHIFT}, VK_F10, true}};
    for (const TKey& k : keys) {
        SCOPED_TRACE(k.Name);
        bool opened = false, detailsMarked = false;
        TViewStyle style = vsList;
        std::vector<std::string> bySize, bySizeDescending;
        Run([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            l->SetFocus();
            Session.Pump();
            for (int held : k.Held)
                Session.KeyDown(held);
            Session.KeyDown(k.Key);
            // With the quick chord, Shift is let go while F10 is still down, and F10 is released
            // last.
            if (!k.HeldUpFirst) Session.KeyUp(k.Key);
            for (int held : k.Held)
                Session.KeyUp(held);
            if (k.HeldUpFirst) Session.KeyUp(k.Key);
            Session.Pump();
            opened = f->LVX->SkinMenu()->LastWindow() != nullptr;
            Session.Key(VK_ESCAPE);
            Session.Pump();
            TMenuItem* menu = l->ContextMenu()->Items();
            // The name is matched by prefix against a submenu's name, and its last digit picks the
            // item. "ShellView3" is item 3 of the view submenu, which must give details;
            // "ShellSortBy1" is item 1 of Sort by.
            auto entry = [&](const std::string& Name) {
                for (int i = 0; i < menu->Count(); ++i)
                    if (TMenuItem* sub = menu->Items(i); Name.starts_with(sub->Name()) && sub->Count() > 0)
                        return sub->Items(Name.back() - '0');
                return static_cast<TMenuItem*>(nullptr);
            };
            ASSERT_NE(entry("ShellView3"), nullptr);
            entry("ShellView3")->Click();
            style = l->ViewStyle();
            detailsMarked = f->ReportMenuItem->Checked() && !f->ListMenuItem->Checked();
            entry("ShellSortBy1")->Click();
            bySize = Names(l);
            // A second click on the same sort order reverses it, so big.avi comes first.
            entry("ShellSortBy1")->Click();
            bySizeDescending = Names(l);
            Session.Key(VK_ESCAPE);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(style, vsReport);
        EXPECT_TRUE(detailsMarked);
        EXPECT_EQ(Dialog->ListViewStyle(), vsReport) << "remembered for the next showing";
        ASSERT_FALSE(bySize.empty());
        EXPECT_EQ(bySize.front(), "b");
        EXPECT_EQ(bySize.back(), "big.avi");
        EXPECT_EQ(bySizeDescending.front(), "big.avi");
        // Resets to list view, so the next key round starts from the same view.
        Dialog->SetListViewStyle(vsList);
    }
}

// Names the label editor cannot show as they are (line breaks, bytes that
// are not UTF-8). A rename left as it was, by Enter or by a click elsewhere,
// renames nothing; an edit keeps the bytes of what it did not touch; a
// pasted U+FFFD among bytes shown as one is refused with its reason.
TEST_F(TlxSkinOpenDialogTest, ARenameKeepsTheBytesOfNamesTheEditCannotShow) {
    MakeDir("r");
    // Each entry gives the name's bytes, the text the label editor should show, and the name
    // expected once an x is typed.
    for (const TUnshownName& n : UnshownNames()) {
        SCOPED_TRACE(::testing::PrintToString(n.Name));
        const std::string path = WriteFile("r/" + n.Name);
        Dialog->SetFileName(Home + "/r/");
        std::vector<std::string> kept;
        Run([&](TlxOpenDlgForm* f) {
            TlxCustomShellListView* l = f->FileListView;
            auto startRename = [&] {
                l->SetFocus();
                // The row is found by the display text derived from the bytes, since that is what
                // the list shows.
                l->SetItemIndex(Row(l, DisplayNameOfBytes(n.Name)));
                Session.Key(VK_F2);
                Settle(Session);
                EXPECT_TRUE(l->LabelEditor()->Editing());
                EXPECT_EQ(l->LabelEditor()->Text(), n.Shown);
            };
            kept = LeaveARenameThenTypeX(startRename, Centre(f->FileNameEdit), path);
            f->SetModalResult(mrCancel);
        });
        // Neither Enter nor a click elsewhere renamed the untouched name. The later typed x then
        // renamed the file, which is why only the WithX name remains.
        EXPECT_EQ(kept, (std::vector<std::string>{"Enter", "a click elsewhere"}));
        EXPECT_TRUE(IsExistingFile(Home + "/r/" + n.WithX));
        EXPECT_FALSE(IsExistingFile(path));
        EXPECT_TRUE(Errors.empty());
        // The renamed file is removed so the next name starts in a clean folder.
        unlink((Home + "/r/" + n.WithX).c_str());
    }

    // A name whose bytes are no UTF-8, which the list shows with replacement characters.
    const std::string latin = WriteFile("r/x\xE9t\xE9.avi");
    Dialog->SetFileName(Home + "/r/");
    Run([&](TlxOpenDlgForm* f) {
        TlxCustomShellListView* l = f->FileListView;
        l->SetFocus();
        l->SetItemIndex(Row(l, "x\uFFFDt\uFFFD.avi"));
        Session.Key(VK_F2);
        Settle(Session);
        // The pasted replacement character at the end cannot be told apart from the ones standing
        // for the raw bytes, so the commit is refused and the file keeps its name.
        Clipboard().SetAsText("\uFFFD");
        Session.Key(VK_END);
        Session.KeyDown(VK_CONTROL);
        Session.Key('V');
        Session.KeyUp(VK_CONTROL);
        Session.Key(VK_RETURN);
        Settle(Session);
        f->SetModalResult(mrCancel);
    });
    EXPECT_TRUE(IsExistingFile(latin));
    ASSERT_EQ(Errors.size(), 1u);
    // The one error names the refused text, with the pasted character after ".avi".
    EXPECT_NE(Errors[0].find("x\uFFFDt\uFFFD.avi\uFFFD"), std::string::npos) << Errors[0];
}
