/*
 * Drives the skinned open-picture dialog through scripted sessions over a folder of good, damaged
 * and non-picture files. The checks cover which files get a preview and at what size, how a
 * preview waits on a mount whose reads are held, the default filter and layout, and what the
 * dialog remembers between runs. The fixture builds the folder and the dialog anew for each test.
 * Run queues an action on the dialog's form, then any further steps, and returns what Execute
 * returned. Row and Names read the file list as displayed, so tests pick files by name and not by
 * position.
 */
#include "skin/dialogs/picture/TlxSkinOpenPictureDialog.h"

#include "platform/gdi/ImageCodecs.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TScreen.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinScrollBox.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinSplitter.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/filectrl/TlxSkinFilterComboBox.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/picture/TlxOpenPictureDlgForm.h"
#include "skin/dialogs/picture/TlxSkinSavePictureDialog.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/skin/dialogs/DialogTestSkin.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldMountGate.h"
#include "tests/support/picturefiles/IconFile.h"
#include "tests/support/picturefiles/MetafileFile.h"
#include "tests/support/pictures/GoldenPicture.h"

#include <optional>

#include <sys/stat.h>

namespace {

// A picture in four colour quarters.
TBitmap Quarters(int W = 12, int H = 8) {
    TBitmap b(W, H);
    b.SetPixelFormat(pf24bit);
    const TColor colours[] = {0x2040E0, 0x30C040, 0xE08020, 0x202020};
    for (int q = 0; q < 4; ++q) {
        // q % 2 picks the column and q / 2 the row: for the default 12 x 8, q = 3 gives x = 6, y =
        // 4, and fills {6, 4, 12, 8}.
        const int x = (q % 2) * W / 2, y = (q / 2) * H / 2;
        b.Canvas()->Brush()->SetColor(colours[q]);
        b.Canvas()->FillRect({x, y, x + W / 2, y + H / 2});
    }
    return b;
}

class TlxSkinOpenPictureDialogTest : public TShellViewTest {
protected:
    void SetUp() override {
        TShellViewTest::SetUp();
        // Every file the tests use lies in p, so each test opens the dialog there.
        MakeDir("p");
        const TBitmap q = Quarters();
        // The four good files carry the same 12 x 8 picture, so a preview of any of them is 12
        // wide, which the preview and held-read tests rely on.
        WriteFile("p/a.bmp", EncodeBmp(q, 24));
        WriteFile("p/b.jpg", EncodeJpeg(q, 90));
        WriteFile("p/c.png", EncodePng(q, false));
        WriteFile("p/d.gif", EncodeGif(q));
        const std::string png = EncodePng(q, false);
        // Only the first half of a valid PNG is kept, so the file starts like a picture but cannot
        // be decoded.
        WriteFile("p/broken.png", png.substr(0, png.size() / 2));
        // It has a .bmp name and the BM start, but no bitmap behind it.
        WriteFile("p/fake.bmp", "BM but no bitmap at all");
        // An icon of three pictures, the largest (32 x 32) a PNG; metafiles of
        // both kinds (200 x 100 of their own), and damaged ones.
        const TBitmap icon = Quarters(32, 32);
        // The 32 x 32 PNG picture is second of three and is the largest, so the 32 x 32 preview
        // expected for e.ico is chosen by size and not by position.
        const std::string ico = MakeIconFile({IconBitmapPicture(Quarters(16, 16), 24), IconPngPicture(icon),
                                              IconBitmapPicture(Quarters(24, 24), 32)});
        WriteFile("p/e.ico", ico);
        WriteFile("p/f.wmf", SampleWmf());
        WriteFile("p/g.emf", SampleEmf());
        // The 60-byte cut keeps the icon's directory and drops every picture it points to.
        WriteFile("p/broken.ico", ico.substr(0, 60)); // the directory, no pictures
        WriteFile("p/broken.emf", SampleEmf().substr(0, 300));
        const std::string wmf = SampleWmf();
        // The wmf is shortened by 6 bytes so that its end record is missing.
        WriteFile("p/cut.wmf", wmf.substr(0, wmf.size() - 6)); // cut before its end record
        WriteFile("p/notes.txt", "just text");
        MakeDir("p/sub");
        // A named pipe listed under All files. Selecting it must neither preview nor stall the
        // session.
        mkfifo((Home + "/p/pipe").c_str(), 0644);
        Dialog = new TlxSkinOpenPictureDialog(Form);
    }
    // The first step runs Act once the dialog's form shows. The More steps follow in order, for
    // example a message form that answers a prompt raised by Act's click. The steps are moved in,
    // so each vector serves one run.
    bool Run(std::function<void(TlxOpenPictureDlgForm*)> Act, std::vector<TDialogStep> More = {}) {
        std::vector<TDialogStep> steps{OnForm<TlxOpenPictureDlgForm>(std::move(Act))};
        for (TDialogStep& s : More)
            steps.push_back(std::move(s));
        return RunDialog<bool>(
            Session, [&] { return Dialog->Execute(); }, std::move(steps), Form);
    }
    // Gives the screen point at the middle of a control, which is where Session clicks and drags.
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
    // Searches the displayed items linearly by display name and returns -1 when none matches. The
    // hold step uses that -1 to wait until the listing has filled.
    static int Row(TlxCustomShellListView* L, const std::string& Name) {
        for (size_t i = 0; i < L->Folders().size(); ++i)
            if (L->Folders()[i].DisplayName == Name) return static_cast<int>(i);
        return -1;
    }
    // Returns the names in display order, so a comparison against it also checks the sort.
    static std::vector<std::string> Names(TlxCustomShellListView* L) {
        std::vector<std::string> names;
        for (const TShellItem& i : L->Folders())
            names.push_back(i.DisplayName);
        return names;
    }
    // Goes over every form on the screen. Only a visible message form counts, so a hidden one does
    // not fail a test.
    static bool MessageBoxShown() {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (dynamic_cast<TlxMessageForm*>(Screen->Forms(i)) && Screen->Forms(i)->Visible()) return true;
        return false;
    }

    TlxSkinOpenPictureDialog* Dialog = nullptr;
};

} // namespace

TEST_F(TlxSkinOpenPictureDialogTest, PreviewsEachPictureKindAndNoPreviewForAnythingElse) {
    // The trailing slash names the folder p itself and no file in it.
    Dialog->SetFileName(Home + "/p/");
    // Under *.* the text file and the pipe are listed too, so the cases can select them.
    Dialog->SetFilter("All files|*.*");
    // Each case gives a file, whether it previews, the expected preview size when it does, and the
    // label's caption when it does not. Damaged pictures say "cannot preview"; a file of no
    // picture kind keeps the default caption.
    struct TCase {
        const char* Name;
        bool Preview;
        TSize Size = {12, 8}; // a metafile's: 2 : 1, as wide as fits
        const char* Caption = "no preview";
    };
    const TCase cases[] = {
        {"a.bmp", true},
        {"b.jpg", true},
        {"c.png", true},
        {"d.gif", true},
        {"e.ico", true, {32, 32}},
        {"f.wmf", true, {0, 0}},
        {"g.emf", true, {0, 0}},
        {"broken.png", false, {}, "cannot preview"},
        {"fake.bmp", false, {}, "cannot preview"},
        {"broken.ico", false, {}, "cannot preview"},
        {"broken.emf", false, {}, "cannot preview"},
        {"cut.wmf", false, {}, "cannot preview"},
        {"notes.txt", false},
        {"pipe", false},
    };
    std::string afterFolder;
    bool boxShown = false;
    const bool ok = Run([&](TlxOpenPictureDlgForm* f) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            // The row is looked up again for each case. Settle lets the preview load before the
            // checks read the form.
            f->FileListView->SetItemIndex(Row(f->FileListView, c.Name));
            Settle(Session);
            // The flag is carried over all cases, so a box raised by any one file fails the check
            // after Run.
            boxShown = boxShown || MessageBoxShown();
            EXPECT_EQ(f->FileNameEdit->Text(), c.Name);
            EXPECT_EQ(f->NoPreview(), !c.Preview);
            if (!c.Preview) {
                EXPECT_EQ(f->NoPreviewLabel->Caption(), c.Caption);
            }
            EXPECT_EQ(f->Image->Visible(), c.Preview);
            // A case with a nonzero width expects the picture at its own size, placed at the box's
            // top left. The {0, 0} metafile cases take the other branch.
            if (c.Preview && c.Size.cx) {
                EXPECT_EQ(f->Image->Picture()->Width(), c.Size.cx);
                EXPECT_EQ(f->Image->BoundsRect(), (TRect{0, 0, c.Size.cx, c.Size.cy}));
            } else if (c.Preview) {
                // A metafile preview is scaled to the scroll box's client width and keeps its 200
                // x 100 shape: a box 180 wide gives 180 x 90, and one pixel of rounding is allowed
                // in height.
                const int box = f->ScrollBox->ClientWidth();
                EXPECT_EQ(f->Image->Picture()->Width(), box);
                EXPECT_NEAR(f->Image->Picture()->Height(), box / 2, 1);
            }
        }
        // Choosing a folder must clear the name edit and show neither a picture of any width nor
        // the no-preview label.
        f->FileListView->SetItemIndex(Row(f->FileListView, "sub"));
        afterFolder = f->FileNameEdit->Text();
        EXPECT_FALSE(f->Image->Visible() && f->Image->Width() > 0)
            << "a folder shrinks the preview to nothing";
        EXPECT_FALSE(f->NoPreview());
        // The test ends on c.png and Open, so Execute returns true and FileName is the full path
        // under p.
        f->FileListView->SetItemIndex(Row(f->FileListView, "c.png"));
        Session.Click(Centre(f->OpenButton));
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(boxShown) << "no error box for a file that is no picture";
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(afterFolder, "");
    EXPECT_EQ(Dialog->FileName(), Home + "/p/c.png");
}

// A picture on a mount whose calls are held at the door's gate, as the
// kernel holds them on a share that stopped answering: choosing it gives the
// window back within a slice while the preview says it is reading, and the
// picture shows once the read answers. Another file chosen meanwhile, or the
// dialog closed, drops the held read's answer. A read held past the door's
// bound says that the file does not answer, and the file is read afresh when
// chosen again once the mount answers.
TEST_F(TlxSkinOpenPictureDialogTest, APictureWhoseReadIsHeldShowsOnceItAnswers) {
    // The mount table line makes p its own fuse.held volume, so the file door judges reads under p
    // by that mount.
    const std::string mount = Home + "/p";
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("held " + mount + " fuse.held rw 0 0\n");
    SetShellEnvironment(env);
    Dialog->SetFileName(mount + "/");
    Dialog->SetFilter("All files|*.*");
    TFileDoor& door = TFileDoor::Instance();
    // This is a snapshot of what the window shows: whether the door finds the mount answering,
    // whether the image is visible, and the label's caption, or empty when the label is hidden.
    struct TSeen {
        bool Answering = false;
        bool Image = true;
        std::string Note;
    } held, other;
    bool shown = false, shownAgain = false;
    std::string silentNote;
    const auto seen = [&](TlxOpenPictureDlgForm* f) {
        return TSeen{door.Answering(mount), f->Image->Visible(),
                     f->NoPreviewLabel->Visible() ? f->NoPreviewLabel->Caption() : ""};
    };
    // The folder is listed before its mount's calls are held.
    std::optional<THeldMountGate> gate;
    // The wait until notes.txt is listed happens before the gate is emplaced, so only the reads
    // that follow are held and not the listing.
    const auto hold = [&](TlxOpenPictureDlgForm* f) {
        Session.RunUntil([&] { return Row(f->FileListView, "notes.txt") >= 0; }, 30000);
        Settle(Session);
        gate.emplace(mount);
    };
    Run([&](TlxOpenPictureDlgForm* f) {
        hold(f);
        // A single Pump, not Settle, captures the window while the read is still held, when the
        // label must say "Reading...". The gate's answer and Settle then let the 12-wide picture
        // show.
        f->FileListView->SetItemIndex(Row(f->FileListView, "c.png"));
        Session.Pump();
        held = seen(f);
        gate->Answer();
        Settle(Session);
        shown = f->Image->Visible() && f->Image->Picture()->Width() == 12 && !f->NoPreview();
        f->SetModalResult(mrCancel);
    });
    // Each run emplaces its own gate, so this one is dropped first.
    gate.reset();
    Run([&](TlxOpenPictureDlgForm* f) {
        hold(f);
        f->FileListView->SetItemIndex(Row(f->FileListView, "b.jpg"));
        // Settle runs while the read stays held, long enough for the door's bound to pass, so the
        // label names the file as not answering.
        Settle(Session);
        silentNote = f->NoPreviewLabel->Visible() ? f->NoPreviewLabel->Caption() : "";
        gate->Answer();
        // Going to sub and back to b.jpg only once the door finds the mount answering makes the
        // second choice read the file afresh instead of reusing the failed answer.
        Session.RunUntil([&] { return door.Answering(mount) && Row(f->FileListView, "b.jpg") >= 0; }, 30000);
        f->FileListView->SetItemIndex(Row(f->FileListView, "sub"));
        f->FileListView->SetItemIndex(Row(f->FileListView, "b.jpg"));
        Settle(Session);
        shownAgain = f->Image->Visible() && !f->NoPreview();
        f->SetModalResult(mrCancel);
    });
    gate.reset();
    Run([&](TlxOpenPictureDlgForm* f) {
        hold(f);
        // Choosing a.bmp and then notes.txt before any answer leaves both reads held. The label
        // must still say "Reading..." for the later choice.
        f->FileListView->SetItemIndex(Row(f->FileListView, "a.bmp"));
        f->FileListView->SetItemIndex(Row(f->FileListView, "notes.txt"));
        Session.Pump();
        other = seen(f);
        f->SetModalResult(mrCancel);
    });
    // The third run's gate is still emplaced after its dialog closed, so both held reads are
    // pending. The gate answers them only now, and the empty Errors shows that answers for a
    // closed dialog do nothing.
    EXPECT_EQ(TDoorQuestion::Pending(), 2) << "both reads held";
    gate->Answer();
    Settle(Session);
    gate.reset();
    EXPECT_TRUE(held.Answering) << "the window waited until the door judged the mount";
    EXPECT_FALSE(held.Image);
    EXPECT_EQ(held.Note, "Reading...");
    EXPECT_TRUE(shown);
    EXPECT_EQ(silentNote, "b.jpg (not answering)");
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(other.Answering);
    EXPECT_EQ(other.Note, "Reading...");
    EXPECT_TRUE(Errors.empty());
}

// No filter is set, so the default one applies. The expected list holds the folder first and then
// only .bmp, .emf, .ico and .wmf files by name; the png, jpg, gif, text file and pipe are left
// out.
TEST_F(TlxSkinOpenPictureDialogTest, DefaultsAndTheDefaultFilterListOnlyItsKinds) {
    Dialog->SetFileName(Home + "/p/");
    std::vector<std::string> names;
    std::string caption;
    TSize client;
    int panelWidth = 0;
    Run([&](TlxOpenPictureDlgForm* f) {
        names = Names(f->FileListView);
        caption = f->Caption();
        client = {f->ClientWidth(), f->ClientHeight()};
        panelWidth = f->ImagePanel->Width();
        // From left to right: the file list's panel, the splitter, the image panel. On the tool
        // bar, New folder comes before Stretch and Stretch before the style button.
        EXPECT_LT(f->Splitter->Left(), f->ImagePanel->Left());
        EXPECT_LT(f->FileListViewPanel->Left(), f->Splitter->Left());
        EXPECT_LT(f->StretchButton->Left(), f->StyleToolButton->Left());
        EXPECT_GT(f->StretchButton->Left(), f->NewFolderToolButton->Left());
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "a.bmp", "broken.emf", "broken.ico", "cut.wmf", "e.ico",
                                               "f.wmf", "fake.bmp", "g.emf"}));
    EXPECT_EQ(caption, "Open picture");
    EXPECT_EQ(client, (TSize{550, 290}));
    EXPECT_EQ(panelWidth, 190);
    EXPECT_EQ(Dialog->AlphaBlendValue(), 200);
}

TEST_F(TlxSkinOpenPictureDialogTest, StretchStateAndPanelWidthAreRemembered) {
    // The offered file is an existing picture, so it is previewed as soon as the form settles.
    Dialog->SetFileName(Home + "/p/c.png");
    Dialog->SetFilter("Pictures|*.png");
    TRect stretched;
    Run([&](TlxOpenPictureDlgForm* f) {
        Settle(Session);
        EXPECT_FALSE(f->StretchButton->Down());
        EXPECT_FALSE(f->NoPreview()) << "the offered file is previewed";
        EXPECT_EQ(f->Image->Width(), 12);
        Session.Click(Centre(f->StretchButton));
        Session.Pump();
        stretched = f->Image->BoundsRect();
        const TPoint grip = Centre(f->Splitter);
        // Dragging the splitter 40 to the left widens the image panel from 190 to 230, the width
        // the dialog is expected to keep.
        Session.Drag(grip, {grip.X - 40, grip.Y});
        Session.Pump();
        f->SetModalResult(mrCancel);
    });
    EXPECT_TRUE(Dialog->DialogStretch());
    EXPECT_EQ(Dialog->ImagePanelWidth(), 230);
    EXPECT_GT(stretched.Width(), 100) << "a stretched picture fills the box";

    struct TCase {
        bool StretchPicture, Clicked, DownAtOpen, Remembered;
    };
    // The cases run in order, and each one starts from the stretch state the one before it left.
    // Case one: the property is false, but the first run remembered stretch, so the button opens
    // down and a click raises it, which is remembered as false. Case two: nothing is remembered
    // and there is no click, so the button stays up. Cases three and four: StretchPicture set to
    // true opens the button down, and a click raises it again.
    for (const TCase c : {TCase{false, true, true, false}, TCase{false, false, false, false},
                          TCase{true, false, true, true}, TCase{true, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.StretchPicture << c.Clicked);
        Dialog->SetStretchPicture(c.StretchPicture);
        bool down = false;
        int width = 0;
        TRect bounds;
        Run([&](TlxOpenPictureDlgForm* f) {
            down = f->StretchButton->Down();
            width = f->ImagePanel->Width();
            if (c.Clicked) {
                Session.Click(Centre(f->StretchButton));
                Session.Pump();
                bounds = f->Image->BoundsRect();
            }
            f->SetModalResult(mrCancel);
        });
        EXPECT_EQ(down, c.DownAtOpen);
        EXPECT_EQ(width, 230);
        // With the button raised, the picture goes back to its own 12 x 8 at the box's corner.
        if (c.Clicked && !c.StretchPicture) {
            EXPECT_EQ(bounds, (TRect{0, 0, 12, 8})) << "unstretched again";
        }
        EXPECT_EQ(Dialog->DialogStretch(), c.Remembered);
    }
}

TEST_F(TlxSkinOpenPictureDialogTest, AnOfferedFileThatIsNoPictureOpensWithNoPreview) {
    Dialog->SetFileName(Home + "/p/broken.png");
    bool noPreview = false;
    const bool ok = Run([&](TlxOpenPictureDlgForm* f) {
        Settle(Session);
        noPreview = f->NoPreview();
        f->SetModalResult(mrCancel);
    });
    // Cancel makes Execute return false; the point of the test is that a damaged offered file
    // still opens, without a preview.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(noPreview);
}

TEST_F(TlxSkinOpenPictureDialogTest, TheSaveVariantAddsTheSelectedFiltersExtensionAndAsksOnThatName) {
    // The open dialog is freed and the fixture's pointer now holds the save dialog, so Run drives
    // the save dialog.
    Dialog->Free();
    auto* save = new TlxSkinSavePictureDialog(Form);
    Dialog = save;
    // Only snap.bmp exists, so the prompt is expected only when the selected filter adds .bmp.
    WriteFile("p/snap.bmp");
    save->SetFilter("Bitmaps|*.bmp|JPEG pictures|*.jpg");
    save->SetOverwritePromt(true);
    for (int index : {1, 2}) {
        save->SetFileName(Home + "/p/");
        // Filter index 1 selects Bitmaps and 2 selects JPEG pictures. The name typed without an
        // extension gets the first pattern's extension of that filter.
        save->SetFilterIndex(index);
        std::string caption, button;
        bool asked = false;
        std::vector<TDialogStep> question;
        // Only the first pass queues a step for the overwrite question, and that step answers OK
        // so the save goes on.
        if (index == 1)
            question.push_back(OnForm<TlxMessageForm>([&](TlxMessageForm* m) {
                asked = true;
                m->SetModalResult(mrOk);
            }));
        const bool ok = Run(
            [&](TlxOpenPictureDlgForm* f) {
                caption = f->Caption();
                button = f->OpenButton->Caption();
                f->FileNameEdit->SetText("snap");
                Session.Click(Centre(f->OpenButton));
            },
            std::move(question));
        EXPECT_TRUE(ok);
        EXPECT_EQ(asked, index == 1) << "only snap.bmp exists";
        EXPECT_EQ(caption, "Save file");
        EXPECT_EQ(button, "&Save");
        EXPECT_EQ(save->FileName(), Home + (index == 1 ? "/p/snap.bmp" : "/p/snap.jpg"));
    }
}

TEST_F(TlxSkinOpenPictureDialogTest, GoldenDialogInTheBuiltInLookAndTheTestSkin) {
    // A larger picture, 120 x 80, gives the screenshot a visible preview.
    WriteFile("p/big.png", EncodePng(Quarters(120, 80), false));
    Dialog->SetFileName(Home + "/p/big.png");
    Dialog->SetFilter("Pictures|*.bmp;*.png|All files|*.*");
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "test skin" : "built-in");
        // The skin, once set on the first pass, stays on the dialog, so the order built-in then
        // skinned matters.
        if (skinned) {
            TlxSkinData* skinData = NewDialogTestSkin(Form);
            Dialog->SetSkinData(skinData);
            Dialog->SetCtrlSkinData(skinData);
        }
        TBitmap shot;
        Run([&](TlxOpenPictureDlgForm* f) {
            Settle(Session);
            shot = Session.WindowShot(f->Handle());
            f->SetModalResult(mrCancel);
        });
        EXPECT_TRUE(MatchesGolden(
            shot, std::string("skin/dialogs/picture/dialog-") + (skinned ? "test-skin" : "built-in"), 8));
    }
}

// The folder the dialog opens at is on a mount whose calls are held: the
// dialog shows at once, and the offered name, which lies in that folder,
// is previewed once the folder's look answers, not looked for in the folder
// listed meanwhile.
TEST_F(TlxSkinOpenPictureDialogTest, AnOfferedNameInAFolderStillLookedAtIsPreviewedThereOnceItAnswers) {
    const std::string mount = Home + "/p";
    TShellEnvironment env = ShellNamespace().Environment();
    env.Volumes = ParseMountTable("held " + mount + " fuse.held rw 0 0\n");
    SetShellEnvironment(env);
    // A second c.png, in Home rather than p, that is no picture. A 12-wide preview can then come
    // only from p/c.png.
    WriteFile("c.png", "no picture beside the offered one");
    Dialog->SetInitialDir(mount);
    // The bare name is resolved against the initial folder p, which is held.
    Dialog->SetFileName("c.png");
    // The gate holds p's calls before Execute, so the dialog opens while its first folder is still
    // unanswered.
    THeldMountGate gate(mount);
    bool answering = false, shown = false;
    std::string folder;
    Run([&](TlxOpenPictureDlgForm* f) {
        answering = TFileDoor::Instance().Answering(mount);
        gate.Answer();
        Settle(Session);
        folder = f->FileListView->Path();
        shown = f->Image->Visible() && f->Image->Picture()->Width() == 12 && !f->NoPreview();
        f->SetModalResult(mrCancel);
    });
    EXPECT_TRUE(answering) << "the dialog showed once the door judged the mount";
    EXPECT_EQ(folder, mount);
    EXPECT_TRUE(shown);
}
