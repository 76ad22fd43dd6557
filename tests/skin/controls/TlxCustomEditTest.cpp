/*
 * Tests the single-line skinned edit through a headless session: its window styles and margins,
 * read-only behaviour, how Enter and Esc pass through OnKeyPress to the form, and the context menu
 * it builds. The fixture replaces the popup presenter with one that records a plain menu and its
 * point into Shown and ShownAt. It also installs a recording menu host that catches the skinned
 * menu. TakeHostMenu moves the host's record into the same two fields, so Item and Entries read
 * whichever menu came last. SetUp empties the clipboard so no test starts with text to paste.
 */
#include "skin/controls/TlxCustomEdit.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/VclMessages.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinMessages.h"
#include "tests/support/skin/TRecordingMenuHost.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for a form's default and cancel buttons: hears the dialog keys
// the form broadcasts.
class TDialogKeyProbe : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Target of the "dialog <key>" entries; while null the probe records nothing but still passes
    // every message on.
    std::vector<std::string>* Log = nullptr;
    void WndProc(TMessage& M) override {
        // Recording before the base handler runs lets the shared log show the form's dialog key
        // arriving after the edit's OnKeyPress entry.
        if (M.Msg == CM_DIALOGKEY && Log) Log->push_back("dialog " + std::to_string(M.WParam));
        TWinControl::WndProc(M);
    }
};

class TlxCustomEditTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        // A plain popup menu goes to the presenter, the edit's own skinned
        // menu to the form's skinning.
        FPrevious = TPopupMenu::SetPresenter([this](TPopupMenu* M, int X, int Y) {
            Shown = M;
            ShownAt = {X, Y};
        });
        // Form is the owner, so the host lives as long as the form the edits sit on.
        Host = new TRecordingMenuHost(Form);
        Clipboard().SetAsText("");
    }
    void TearDown() override {
        TPopupMenu::SetPresenter(FPrevious);
        TSkinControlTest::TearDown();
    }
    // Pumping lets the focus messages be handled before Focused is checked, so each test starts
    // with a focused edit holding Text.
    TlxCustomEdit* Edit(const std::string& Text) {
        auto* e = Make<TlxCustomEdit>(20, 30, 120, 20);
        e->SetText(Text);
        e->SetFocus();
        Session.Pump();
        EXPECT_TRUE(e->Focused());
        return e;
    }
    // Answers null when no menu was shown or no entry has exactly this caption.
    TMenuItem* Item(const std::string& Caption) {
        TakeHostMenu();
        for (int i = 0; Shown && i < Shown->Items()->Count(); ++i)
            if (Shown->Items()->Items(i)->Caption() == Caption) return Shown->Items()->Items(i);
        return nullptr;
    }
    // The menu's entries as "caption" or "caption (off)".
    std::vector<std::string> Entries() {
        TakeHostMenu();
        std::vector<std::string> out;
        for (int i = 0; Shown && i < Shown->Items()->Count(); ++i) {
            TMenuItem* m = Shown->Items()->Items(i);
            // Separators never get " (off)", which is why the expected lists show "-" bare.
            out.push_back(m->Caption() + (m->Enabled() || m->IsLine() ? "" : " (off)"));
        }
        return out;
    }

    // The menu the skinning showed last, once.
    void TakeHostMenu() {
        // With nothing new at the host, Shown keeps what the presenter recorded, so a plain popup
        // menu is still found.
        if (!Host->Shown) return;
        Shown = dynamic_cast<TPopupMenu*>(Host->Shown.Get());
        ShownAt = Host->ShownRect.TopLeft();
        // Clearing the record means a second call does not take the same menu again.
        Host->Shown.Set(nullptr);
    }

    TPopupMenu* Shown = nullptr;
    TPoint ShownAt{-100, -100};
    TRecordingMenuHost* Host = nullptr;

private:
    TPopupMenu::TPresenter FPrevious;
};

} // namespace

TEST_F(TlxCustomEditTest, WindowIsBorderlessSingleLineWithMargins) {
    auto* e = Edit("abc");
    auto style = [&] { return static_cast<uint32_t>(GetWindowLongPtr(e->Handle(), GWL_STYLE)); };
    auto exStyle = [&] { return static_cast<uint32_t>(GetWindowLongPtr(e->Handle(), GWL_EXSTYLE)); };
    EXPECT_FALSE(style() & WS_BORDER);
    EXPECT_TRUE(style() & ES_MULTILINE);
    EXPECT_FALSE(exStyle() & WS_EX_TRANSPARENT);
    // EM_GETMARGINS packs the left margin in the low word and the right in the high word: left 2,
    // right 0.
    EXPECT_EQ(e->Perform(EM_GETMARGINS), MakeLParam(2, 0));

    e->SetEditTransparent(true);
    EXPECT_TRUE(exStyle() & WS_EX_TRANSPARENT);
    e->SetPasswordChar(U'*');
    // The password style is read from a new window, so the window is recreated after the change.
    e->RecreateWnd();
    EXPECT_TRUE(style() & ES_PASSWORD);
    EXPECT_FALSE(style() & ES_MULTILINE);

    // Still one line: a pasted text stops at its first line break.
    Clipboard().SetAsText("one\r\ntwo");
    e->SetPasswordChar(0);
    e->SelectAll();
    e->PasteFromClipboard();
    EXPECT_EQ(e->Text(), "one");
}

TEST_F(TlxCustomEditTest, ReadOnlyRefusesEveryChangeButKeepsCaretSelectionAndCopy) {
    auto* e = Edit("abc");
    e->SetReadOnly(true);
    Clipboard().SetAsText("zz");
    e->SetSelStart(1);
    e->SetSelLength(1);
    Session.Type("x");
    Session.Key(VK_DELETE);
    Session.Pump();
    e->Perform(WM_CUT);
    e->Perform(WM_PASTE);
    e->Perform(WM_CLEAR);
    e->Perform(WM_UNDO);
    EXPECT_EQ(e->Text(), "abc");
    // The clipboard still holds "zz", so the refused cut copied nothing either.
    EXPECT_EQ(Clipboard().AsText(), "zz");

    Session.Key(VK_END);
    Session.Pump();
    // End moves the caret to after the third character, so moving the caret still works while
    // read-only.
    EXPECT_EQ(e->SelStart(), 3);
    e->SelectAll();
    e->CopyToClipboard();
    EXPECT_EQ(Clipboard().AsText(), "abc");
}

TEST_F(TlxCustomEditTest, EnterAndEscReachTheFormAfterOnKeyPress) {
    std::vector<std::string> log;
    auto* probe = Make<TDialogKeyProbe>(200, 200, 10, 10);
    probe->Log = &log;
    auto* e = Edit("abc");
    e->OnKeyPress = [&](TObject*, char32_t& Key) {
        log.push_back("keypress " + std::to_string(static_cast<int>(Key)));
        Key = U'q'; // has no effect on what the form receives
    };
    Session.Type("\r");
    Session.Pump();
    e->Perform(WM_CHAR, VK_ESCAPE);
    // Each key appears first to OnKeyPress and then to the form. The form still gets 13 and 27
    // although the handler set Key to 'q', and the text does not change.
    EXPECT_EQ(log, (std::vector<std::string>{"keypress 13", "dialog 13", "keypress 27", "dialog 27"}));
    EXPECT_EQ(e->Text(), "abc");
}

TEST_F(TlxCustomEditTest, ContextMenuEnabledStatesFollowTheEdit) {
    struct Case {
        const char* Name;
        std::function<void(TlxCustomEdit*)> Set;
        std::vector<std::string> Expected;
    } cases[] = {
        {"selection, undo and clipboard text",
         [](TlxCustomEdit* e) {
             Clipboard().SetAsText("zz");
             e->SelectAll();
             // Replacing the whole selection gives "abcd" and a step to undo, which turns Undo on.
             e->SetSelText("abcd");
             e->SetSelStart(0);
             e->SetSelLength(2);
         },
         {"Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"}},
        {"read-only",
         [](TlxCustomEdit* e) {
             Clipboard().SetAsText("zz");
             e->SetSelLength(2);
             // Read-only is set last, after the selection, so only the read-only rule decides
             // which entries are off.
             e->SetReadOnly(true);
         },
         {"Undo (off)", "-", "Cut (off)", "Copy", "Paste (off)", "Delete (off)", "-", "Select All"}},
        {"password",
         [](TlxCustomEdit* e) {
             e->SetPasswordChar(U'*');
             e->SetSelLength(2);
         },
         {"Undo (off)", "-", "Cut (off)", "Copy (off)", "Paste (off)", "Delete", "-", "Select All"}},
        {"everything selected",
         [](TlxCustomEdit* e) { e->SelectAll(); },
         {"Undo (off)", "-", "Cut", "Copy", "Paste (off)", "Delete", "-", "Select All (off)"}},
        {"empty",
         [](TlxCustomEdit* e) {
             e->SetText("");
             e->SetSelStart(0);
         },
         {"Undo (off)", "-", "Cut (off)", "Copy (off)", "Paste (off)", "Delete (off)", "-",
          "Select All (off)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty clipboard and a new "abc" edit with the caret at 0, so
        // Paste and Undo depend only on what the case does.
        Clipboard().SetAsText("");
        auto* e = Edit("abc");
        e->SetSelStart(0);
        c.Set(e);
        // Reset so a menu left from the previous case cannot pass for this case's menu.
        Shown = nullptr;
        e->Perform(WM_CONTEXTMENU, 0, PointToLParam({50, 60}));
        EXPECT_EQ(Entries(), c.Expected);
        // Freed so the next case's edit is the only one on the form.
        e->Free();
    }
}

TEST_F(TlxCustomEditTest, ContextMenuCaptionsComeFromTheSkinStringTable) {
    auto* e = Edit("abc");
    // The point (-1, -1) is the keyboard form of the request; the menu is still built and its
    // captions are read.
    e->Perform(WM_CONTEXTMENU, 0, PointToLParam({-1, -1}));
    ASSERT_NE(Item("Select All"), nullptr);

    auto* strings = new TlxResourceStrData(Form);
    TStringList lines;
    lines.Add("EDIT_COPY=复制");
    lines.Add("EDIT_SELECTALL=全选");
    strings->SetResStrings(lines);
    // Lines in the table are KEY=text; only EDIT_COPY and EDIT_SELECTALL are given here.
    SD->SetResourceStrData(strings);
    e->Perform(WM_CONTEXTMENU, 0, PointToLParam({-1, -1}));
    EXPECT_NE(Item("复制"), nullptr);
    EXPECT_NE(Item("全选"), nullptr);
    EXPECT_NE(Item("Paste"), nullptr); // a key the table lacks keeps the built-in text
}

// A dialog's form owns no skin data: its edits take the table of the skin
// its skinning gives its menus.
TEST_F(TlxCustomEditTest, ContextMenuTakesTheTableOfTheFormsSkinning) {
    auto* e = Edit("abc");
    // No owner, so the skin is deleted at the end of the test.
    auto* dialogs = new TlxSkinData(nullptr);
    auto* strings = new TlxResourceStrData(dialogs);
    strings->ResStrings().Insert(0, "EDIT_SELECTALL=全选");
    dialogs->SetResourceStrData(strings);
    Host->MenusSkin = dialogs;
    e->Perform(WM_CONTEXTMENU, 0, PointToLParam({-1, -1}));
    // Cleared before the skin is deleted, so the host keeps no pointer to a freed skin.
    Host->MenusSkin = nullptr;
    EXPECT_NE(Item("全选"), nullptr);
    EXPECT_EQ(Item("Select All"), nullptr);
    delete dialogs;
}

TEST_F(TlxCustomEditTest, ContextMenuOpensAtThePointOrTheCentreAndRunsItsCommand) {
    auto* e = Edit("abc");
    e->SetSelStart(1);
    e->Perform(WM_CONTEXTMENU, 0, PointToLParam({50, 60}));
    TakeHostMenu();
    EXPECT_EQ(ShownAt, (TPoint{50, 60}));
    EXPECT_EQ(Host->ShownOpener.Get(), e);
    auto* menu = dynamic_cast<TlxSkinPopupMenu*>(Shown);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PopupComponent(), e);
    EXPECT_EQ(menu->ComponentForm(), Form);

    // The menu key: the centre of the edit. The earlier menu is replaced.
    e->Perform(WM_CONTEXTMENU, 0, PointToLParam({-1, -1}));
    TakeHostMenu();
    // The edit is 120 x 20, so its centre is client point (120 / 2, 20 / 2) = (60, 10).
    EXPECT_EQ(ShownAt, e->ClientToScreen({60, 10}));
    EXPECT_EQ(e->SysPopupMenu(), Shown);

    Item("Select All")->Click();
    // Sent before the checks, which then expect the command to have run and the built menu to be
    // released.
    e->Perform(WM_AFTERDISPATCH);
    Session.Pump();
    EXPECT_EQ(e->SelLength(), 3);
    EXPECT_EQ(e->SysPopupMenu(), nullptr);
}

TEST_F(TlxCustomEditTest, OwnPopupMenuIsShownInsteadOfTheBuiltOne) {
    auto* e = Edit("abc");
    auto* own = new TPopupMenu(Form);
    e->SetPopupMenu(own);
    e->Perform(WM_CONTEXTMENU, 0, PointToLParam({5, 6}));
    // The presenter set Shown directly; a menu of the edit's own takes the place of the built one,
    // so SysPopupMenu stays null.
    EXPECT_EQ(Shown, own);
    EXPECT_EQ(e->SysPopupMenu(), nullptr);
}

TEST_F(TlxCustomEditTest, CancelModeNamesTheControlThatCausedIt) {
    auto* e = Edit("abc");
    TControl* seen = nullptr;
    e->OnEditCancelMode = [&](TControl* Sender) { seen = Sender; };
    // The lParam of CM_CANCELMODE carries the control, and OnEditCancelMode receives that same
    // pointer.
    e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Form));
    EXPECT_EQ(seen, Form);
}
