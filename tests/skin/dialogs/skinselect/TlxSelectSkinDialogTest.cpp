/*
 * Tests for the skin selection dialog. Each test opens the dialog through WhileShown, which calls
 * Execute and runs a callback on the shown form. The callback either records the form's state or
 * drives it with the headless session's keys and clicks, and the test then checks what Execute
 * returned and what the dialog reports as chosen. The fixture gives every test a visible owner
 * form, the embedded skin list and an application skin on index 0. The layout test photographs the
 * list at two widths and compares the ink of each line. The remaining tests compare whole pictures
 * with stored golden ones.
 */
#include "skin/dialogs/skinselect/TlxSelectSkinDialog.h"

#include "FrameSkin.h"
#include "resources/skins/EmbeddedSkinList.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomListBox.h"
#include "skin/dialogs/skinselect/TlxSelectSkinDlgForm.h"
#include "skin/engine/CompressedStoredSkin.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "tests/skin/dialogs/message/MessageBoxDriver.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TestSkin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A test skin whose button is the standard nine-part frame, in a light or
// a dark variant of the standard picture's state halves.
void FillTestSkin(TTestSkin& Skin, bool Dark) {
    // Both variants draw from the same standard picture; only the offset given to the nine-part
    // frame differs, so the light and dark buttons differ in look and nothing else.
    const int picture = Skin.AddPicture(TTestSkin::StandardPicture());
    TTestSkin::SetNinePart(Skin.Add<TlxDataSkinButtonControl>("button"), picture, Dark ? 24 : 0);
}

class TlxSelectSkinDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Main is shown and pumped before the dialog exists, so the dialog has a live, visible
        // owner to open over.
        Application->Initialize();
        Main = new TForm(nullptr);
        Main->SetBounds(50, 50, 500, 400);
        Main->Show();
        Session.Pump();
        List = new TlxCompressedSkinList(Main);
        LoadEmbeddedSkinList(*List);
        // The application's own skin: the first of the list.
        AppSD = new TlxSkinData(Main);
        AppSD->SetSkinIndex(0);
        AppSD->SetSkinList(List);
        Dialog = new TlxSelectSkinDialog(Main);
        Dialog->SetSkinList(List);
    }
    void TearDown() override {
        // OnIdle is cleared first so that no idle handler runs against forms that are being freed.
        Application->OnIdle = nullptr;
        // Main owns the list, the skin data, the dialog and anything a test creates on it, so
        // freeing Main frees them all.
        Main->Free();
        // Components are freed from the last one back, because freeing one removes it from the
        // collection and shifts the later indexes down.
        while (Application->ComponentCount() > 0)
            Application->Components(Application->ComponentCount() - 1)->Free();
    }

    // Execute(Index) with Act run on the dialog while it shows.
    bool Run(int Index, const std::function<void(TlxSelectSkinDlgForm*)>& Act) {
        // WhileShown returns whatever Execute returned once Act has closed the dialog.
        return WhileShown<TlxSelectSkinDlgForm, bool>(
            Session, [&] { return Dialog->Execute(Index); }, Act);
    }
    // The stored-skin form of Execute, which takes the skin to highlight rather than an index.
    bool RunStored(TlxCompressedStoredSkin* Default, const std::function<void(TlxSelectSkinDlgForm*)>& Act) {
        return WhileShown<TlxSelectSkinDlgForm, bool>(
            Session, [&] { return Dialog->Execute(Default); }, Act);
    }
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
    // The screen point in the middle of line Index of the list.
    static TPoint Line(TlxSelectSkinDlgForm* F, int Index) {
        TlxListBox* list = F->SkinsListBox->ListBox();
        const TRect r = list->ItemRect(Index);
        // For example, an item rect of (0,34)-(170,51) gives the client point (85,42), which is
        // then turned into screen coordinates.
        return list->ClientToScreen({r.Left + r.Width() / 2, r.Top + r.Height() / 2});
    }
    // Per visible line of the list, the rightmost column where the line's
    // text left ink in the dialog's picture (where Shot differs from Blank,
    // the dialog with the list's texts emptied), or -1 for none.
    static std::vector<int> InkRights(TlxSelectSkinDlgForm* F, TBitmap& Shot, TBitmap& Blank) {
        TlxListBox* list = F->SkinsListBox->ListBox();
        TRect window;
        GetWindowRect(F->Handle(), window);
        const TPoint origin = list->ClientToScreen({0, 0});
        // The offset from the window's corner to the list's client origin turns list coordinates
        // into coordinates in the window shot. For example, a window at (100,50) and a list origin
        // at (110,80) give dx 10 and dy 30.
        const int dx = origin.X - window.Left, dy = origin.Y - window.Top;
        std::vector<int> out;
        for (int i = list->TopIndex(); i < list->Count(); ++i) {
            const TRect r = list->ItemRect(i);
            // Lines past the first one cut off by the list's bottom edge are left out, so a line
            // that is only partly visible is never judged.
            if (r.Bottom > list->Height()) break;
            int right = -1;
            // x is capped at the shot's width so that a list wider than the window never reads
            // beyond the picture.
            for (int y = r.Top + dy; y < r.Bottom + dy; ++y)
                for (int x = r.Left + dx; x < std::min(r.Right + dx, Shot.Width()); ++x)
                    if (Shot.Canvas()->Pixels(x, y) != Blank.Canvas()->Pixels(x, y))
                        right = std::max(right, x - dx);
            out.push_back(right);
        }
        return out;
    }
    static std::vector<std::string> Lines(TlxSelectSkinDlgForm* F) {
        std::vector<std::string> out;
        for (int i = 0; i < F->SkinsListBox->Items()->Count(); ++i)
            out.push_back(F->SkinsListBox->Items()->Strings(i));
        return out;
    }

    // Session pumps the message loop, sends the keys and clicks, and takes window shots.
    THeadlessSession Session;
    TForm* Main = nullptr;
    TlxCompressedSkinList* List = nullptr;
    TlxSkinData* AppSD = nullptr;
    TlxSelectSkinDialog* Dialog = nullptr;
};

} // namespace

TEST_F(TlxSelectSkinDialogTest, ExecuteHighlightsThePassedSkinPreviewsItAndDownEnterReturnsTheNext) {
    int lineShown = -1, previewIndex = -1;
    std::string previewName, focused;
    TSize client;
    int listWidth = 0;
    bool previewIsChild = false, previewDisabled = false;
    std::vector<std::string> lines, captions;
    const bool ok = Run(1, [&](TlxSelectSkinDlgForm* f) {
        lineShown = f->SkinsListBox->ItemIndex();
        previewIndex = f->PreviewSkinData->SkinIndex();
        // An empty preview has no name worth reading, so an empty text stands in for it.
        previewName = f->PreviewSkinData->Empty ? "" : f->PreviewSkinData->SkinName;
        client = {f->ClientWidth(), f->ClientHeight()};
        listWidth = f->SkinsListBox->Width();
        previewIsChild = IsChild(f->Handle(), f->PreviewForm->Handle()) && f->PreviewForm->Visible();
        previewDisabled = !f->PreviewForm->Enabled();
        focused = GetFocus() == f->SkinsListBox->ListBox()->Handle() ? "list" : "other";
        lines = Lines(f);
        captions = {f->Caption(), f->PreviewForm->Caption(), f->PreviewButton->Caption(),
                    f->OpenButton->Caption(), f->CancelButton->Caption()};
        Session.Key(VK_DOWN);
        Session.Pump();
        EXPECT_EQ(f->PreviewSkinData->SkinIndex(), 2) << "the preview follows the keys";
        Session.Key(VK_RETURN);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialog->SelectedSkinIndex(), 2);
    EXPECT_EQ(lineShown, 1);
    EXPECT_EQ(previewIndex, 1);
    // A fresh skin data set to index 1 of the same list gives the name the preview should have
    // loaded.
    TlxSkinData loaded(nullptr);
    loaded.SetSkinIndex(1);
    loaded.SetSkinList(List);
    EXPECT_EQ(previewName, loaded.SkinName);
    // The list grew to show the program's descriptions whole; the rest moved along.
    EXPECT_EQ(client, (TSize{420 + listWidth - 170, 240}));
    EXPECT_TRUE(previewIsChild);
    EXPECT_TRUE(previewDisabled);
    EXPECT_EQ(focused, "list");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], List->Skins()->GetItem(0)->Description());
    EXPECT_EQ(captions, (std::vector<std::string>{"Select skin", "Preview", "Button", "OK", "Cancel"}));
    // The application's skin stays as it was.
    EXPECT_EQ(AppSD->SkinIndex(), 0);
    // Once Execute returns, the dialog no longer holds its form.
    EXPECT_EQ(Dialog->DlgFrm(), nullptr);
}

// Every skin's description reads whole, in the built-in look and in each of
// the program's skins: the list is as wide as its longest line needs, and
// the preview and the buttons stay beside it, inside the dialog.
TEST_F(TlxSelectSkinDialogTest, EveryDescriptionReadsWholeInEverySkin) {
    // Index -1 runs first, while the dialog still has no skin data, so it covers the built-in
    // look. Each later pass sets AppSD to that skin.
    for (int skin = -1; skin < List->Skins()->Count(); ++skin) {
        SCOPED_TRACE(skin);
        if (skin >= 0) {
            Dialog->SetSkinData(AppSD);
            Dialog->SetCtrlSkinData(AppSD);
            AppSD->SetSkinIndex(skin);
        }
        Run(skin < 0 ? 0 : skin, [&](TlxSelectSkinDlgForm* f) {
            Session.Pump();
            TlxSkinListBox* list = f->SkinsListBox;
            EXPECT_EQ(list->TextShortfall(), 0);
            // Each line shows as much of its text as it does in a much wider list.
            const int width = list->Width(), selected = list->ItemIndex();
            const std::vector<std::string> texts = Lines(f);
            const int previewLeft = f->PreviewForm->Left();
            auto inkRights = [&](int Width) {
                list->SetWidth(Width);
                // The preview is shifted by the same amount as the list, so the wider list's lines
                // are not drawn over.
                f->PreviewForm->SetLeft(previewLeft + Width - width); // out of the wider list's way
                auto shot = [&] {
                    list->ListBox()->Invalidate();
                    Session.Pump();
                    return Session.WindowShot(f->Handle());
                };
                for (int i = 0; i < list->Items()->Count(); ++i)
                    list->Items()->Put(i, texts[i]);
                // The selection is set again after the texts change, so both shots draw the same
                // highlighted line and only the text differs.
                list->SetItemIndex(selected);
                TBitmap lines = shot();
                for (int i = 0; i < list->Items()->Count(); ++i)
                    list->Items()->Put(i, "");
                list->SetItemIndex(selected);
                TBitmap blank = shot();
                return InkRights(f, lines, blank);
            };
            // Sixty extra pixels give every line room; this is the reference that the real width
            // must match.
            const std::vector<int> wide = inkRights(width + 60);
            EXPECT_TRUE(std::ranges::none_of(wide, [](int Right) { return Right < 0; }))
                << "every line shows";
            // Equal rightmost ink at the real width means no line lost any pixels to clipping.
            EXPECT_EQ(inkRights(width), wide);
            // The texts are put back so that the dialog closes with its list as it was shown.
            for (int i = 0; i < list->Items()->Count(); ++i)
                list->Items()->Put(i, texts[i]);
            EXPECT_GE(f->PreviewForm->Left(), list->Left() + list->Width());
            EXPECT_LE(f->CancelButton->Left() + f->CancelButton->Width(), f->ClientWidth());
            EXPECT_GE(f->OpenButton->Left(), list->Left() + list->Width());
            Session.Key(VK_ESCAPE);
        });
    }
}

TEST_F(TlxSelectSkinDialogTest, CancelEscapeAndCloseReturnFalseWithNoIndexAndADoubleClickReturnsItsLine) {
    const std::vector<std::pair<const char*, std::function<void(TlxSelectSkinDlgForm*)>>> cancels = {
        {"Cancel button", [&](TlxSelectSkinDlgForm* f) { Session.Click(Centre(f->CancelButton)); }},
        {"Escape", [&](TlxSelectSkinDlgForm*) { Session.Key(VK_ESCAPE); }},
        {"close request",
         [&](TlxSelectSkinDlgForm* f) {
             QueueRawInput({.Kind = TRawInputKind::riClose, .Pos = {}, .Window = f->Handle()});
         }},
    };
    for (const auto& [name, act] : cancels) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Run(1, [&, &cancel = act](TlxSelectSkinDlgForm* f) {
            Session.Click(Line(f, 4)); // previewed, then given up
            cancel(f);
        }));
        // A cancelled run leaves no selected index at all, not even the line that was previewed.
        EXPECT_EQ(Dialog->SelectedSkinIndex(), -1);
    }
    EXPECT_TRUE(Run(1, [&](TlxSelectSkinDlgForm* f) {
        Session.Click(Line(f, 3));
        Session.Click(Line(f, 3));
    }));
    EXPECT_EQ(Dialog->SelectedSkinIndex(), 3);
    EXPECT_EQ(AppSD->SkinIndex(), 0);
    // The dialog's form and its preview window have both gone once Execute returns.
    EXPECT_EQ(static_cast<int>(GetChildWindows(nullptr).size()), 1) << "only the main form is left";
}

TEST_F(TlxSelectSkinDialogTest, AnEmptyDescriptionIsListedByNameAndTheTableGivesTheCaptions) {
    // With its description emptied, skin 2 has to be listed by its name.
    List->Skins()->GetItem(2)->SetDescription("");
    auto* ctrl = new TlxSkinData(Main);
    auto* strings = new TlxResourceStrData(Main);
    TStringList table;
    for (const char* line : {"MSG_PREVIEWSKIN=预览", "MSG_PREVIEWBUTTON=按钮", "MSG_BTN_OK=确定"})
        table.Add(line);
    // The table gives only the preview, preview button and OK captions. The title comes from
    // SetTitle, and Cancel, which has no key here, shows as an empty caption.
    strings->SetResStrings(table);
    ctrl->SetResourceStrData(strings);
    Dialog->SetCtrlSkinData(ctrl);
    Dialog->SetTitle("选择皮肤");
    std::vector<std::string> lines, captions;
    Run(0, [&](TlxSelectSkinDlgForm* f) {
        lines = Lines(f);
        captions = {f->Caption(), f->PreviewForm->Caption(), f->PreviewButton->Caption(),
                    f->OpenButton->Caption(), f->CancelButton->Caption()};
        Session.Key(VK_ESCAPE);
    });
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[2], List->Skins()->GetItem(2)->Name());
    EXPECT_EQ(captions, (std::vector<std::string>{"选择皮肤", "预览", "按钮", "确定", ""}));

    Dialog->SetSkinList(nullptr);
    // With no skin list, Execute returns false at once and no form is created.
    EXPECT_FALSE(Dialog->Execute(0));
    EXPECT_EQ(Screen->FormCount(), 1) << "no dialog without a list";
}

TEST_F(TlxSelectSkinDialogTest, StoredSkinModeListsTheOwnersStoredSkinsAndReturnsTheChosenOne) {
    TTestSkin light, dark;
    FillTestSkin(light, false);
    FillTestSkin(dark, true);
    // Stored skins owned by Main are the ones the stored mode lists. The first skin has no
    // description, so it is listed by its name.
    auto* first = new TlxCompressedStoredSkin(Main);
    first->SetName("LightSkin");
    first->LoadFromSkinData(light.Content());
    auto* second = new TlxCompressedStoredSkin(Main);
    second->SetName("DarkSkin");
    second->SetDescription("Dark");
    second->LoadFromSkinData(dark.Content());
    std::vector<std::string> lines;
    int highlighted = -1;
    TlxCompressedStoredSkin* previewedAfterClick = nullptr;
    EXPECT_TRUE(RunStored(second, [&](TlxSelectSkinDlgForm* f) {
        lines = Lines(f);
        highlighted = f->SkinsListBox->ItemIndex();
        Session.Click(Line(f, 0));
        Session.Pump();
        previewedAfterClick = f->GetSelectedSkin();
        Session.Click(Centre(f->OpenButton));
    }));
    EXPECT_EQ(lines, (std::vector<std::string>{"LightSkin", "Dark"}));
    EXPECT_EQ(highlighted, 1);
    EXPECT_EQ(previewedAfterClick, first);
    EXPECT_EQ(Dialog->SelectedSkin(), first);
    // A default that is not among them highlights the first line.
    EXPECT_TRUE(RunStored(nullptr, [&](TlxSelectSkinDlgForm* f) {
        highlighted = f->SkinsListBox->ItemIndex();
        // Enter on the highlighted first line accepts it, just as the OK button does.
        Session.Key(VK_RETURN);
    }));
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(Dialog->SelectedSkin(), first);
}

TEST_F(TlxSelectSkinDialogTest, WithoutStoredSkinsNothingCanBeChosen) {
    bool okEnabled = true;
    // This test's fixture puts no stored skins on Main, so the list is empty and Execute returns
    // false.
    EXPECT_FALSE(RunStored(nullptr, [&](TlxSelectSkinDlgForm* f) {
        okEnabled = f->OpenButton->Enabled();
        EXPECT_EQ(f->SkinsListBox->Items()->Count(), 0);
        EXPECT_TRUE(f->PreviewSkinData->Empty);
        // With OK disabled, Enter does not close the dialog, and Escape is needed to end the run.
        Session.Key(VK_RETURN); // nothing to accept
        Session.Pump();
        Session.Key(VK_ESCAPE);
    }));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(Dialog->SelectedSkin(), nullptr);
}

TEST_F(TlxSelectSkinDialogTest, GoldenDialogInTheBuiltInLookAndTheTestSkin) {
    // Two test skins with a frame, so the pictures do not follow the program's own.
    auto* list = new TlxCompressedSkinList(Main);
    for (bool dark : {false, true}) {
        TFrameSkin frame;
        FillTestSkin(frame.Skin, dark);
        TlxSkinListItem* item = list->Skins()->Add();
        item->SetName(dark ? "Dark" : "Light");
        item->SetDescription(dark ? "Dark test skin" : "Light test skin");
        item->Skin()->LoadFromSkinData(frame.Skin.Content());
    }
    Dialog->SetSkinList(list);
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "test skin" : "built-in");
        if (skinned) {
            // The skinned pass loads the light frame skin into both the dialog's skin data and its
            // control skin data. The built-in pass runs first, before either is set.
            auto* skinData = new TlxSkinData(Main);
            TFrameSkin frame;
            FillTestSkin(frame.Skin, false);
            frame.Skin.LoadInto(skinData);
            Dialog->SetSkinData(skinData);
            Dialog->SetCtrlSkinData(skinData);
        }
        TBitmap shot;
        Run(1, [&](TlxSelectSkinDlgForm* f) {
            Session.Pump();
            shot = Session.WindowShot(f->Handle());
            Session.Key(VK_ESCAPE);
        });
        // Each look is compared with its own golden picture, named after the pass.
        EXPECT_TRUE(MatchesGolden(shot, std::string("skin/dialogs/skinselect/dialog-") +
                                            (skinned ? "test-skin" : "built-in")));
    }
}
