/*
 * Checks the edit control's behaviour through simulated keys, mouse input, the clipboard and
 * screen captures. Each test builds edits on the fixture's white form. Input runs through the
 * headless Session, either directly or through Run's small script language. The tests then read
 * back the text, the selection, the clipboard or captured pixels. Pixel tests compare a shot of
 * the form against a bitmap drawn with the same font by TextWidth and Reference, so the two
 * pictures line up pixel for pixel. TWantingEdit, TClearEdit and TStripedPanel each change one
 * creation style or paint pattern for the tests that need it.
 */
#include "VclProbes.h"

#include "platform/gdi/Text.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TCustomEdit.h"
#include "tests/support/UnshownNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

namespace {

// An edit that keeps Enter and Esc, as the multi-line style asks.
class TWantingEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    // The base params are filled first and ES_MULTILINE is then added to them, so every other
    // style bit of a plain edit stays as it was.
    void CreateParams(TCreateParams& Params) override {
        TEdit::CreateParams(Params);
        Params.Style |= ES_MULTILINE;
    }
};

// An edit painting its text over its parent.
class TClearEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    // WS_EX_TRANSPARENT is added on top of the base extended style, so the edit draws its text
    // over what the parent painted instead of over its own background.
    void CreateParams(TCreateParams& Params) override {
        TEdit::CreateParams(Params);
        Params.ExStyle |= WS_EX_TRANSPARENT;
    }
};

// A parent painted in vertical stripes: red, blue, red, ... two pixels each.
class TStripedPanel : public TProbePanel {
public:
    using TProbePanel::TProbePanel;

protected:
    // Each 2-pixel column pair takes its colour from the parity of x/2: x 0 is red, x 2 is blue, x
    // 4 is red again, and each fill runs the full height.
    void Paint() override {
        for (int x = 0; x < Width(); x += 2) {
            Canvas()->Brush()->SetColor((x / 2) % 2 ? clBlue : clRed);
            Canvas()->FillRect({x, 0, x + 2, Height()});
        }
    }
};

// Every edit made here takes the form's Arial font at height -14. TextWidth and Reference measure
// and draw with that same font, so expected pixels match the edit's own.
class TCustomEditTest : public TVclFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        TVclFixture::SetUp();
        SetCaretBlinkTime(0);
        // The clipboard is emptied so that each test's clipboard expectations start from an empty
        // text.
        Clipboard().SetAsText("");
        Form = MakeForm(0, 0, 300, 200);
        Form->SetColor(clWhite);
        Form->Font()->SetName("Arial");
        Form->Font()->SetHeight(-14);
        Form->Font()->SetColor(clBlack);
    }
    // The height is fixed at 22 and the default width is 120, which match Reference's default
    // size. The edit is owned by the form as well as parented to it.
    template <class T = TEdit> T* Edit(int X = 10, int Y = 10, int W = 120) {
        auto* e = new T(Form);
        e->SetParent(Form);
        e->SetBounds(X, Y, W, 22);
        return e;
    }
    // The modifier is held around one press and released after it.
    void Chord(int Modifier, int Key) {
        Session.KeyDown(Modifier);
        Session.Key(Key);
        Session.KeyUp(Modifier);
    }
    // Steps separated by spaces: "T:abc" types, "Home", "End", "Left", "Right",
    // "Del", "Back", "Ins" press keys; prefixes "S-", "C-" and "CS-" hold Shift, Ctrl or both;
    // "C-a", "C-c", "C-x", "C-v", "C-z" are Ctrl with a letter.
    void Run(const std::string& Script) {
        // Steps are split on whitespace, so a typed space has to be written as '_' and is turned
        // back into a space before typing.
        std::istringstream in(Script);
        std::string step;
        while (in >> step) {
            if (step.rfind("T:", 0) == 0) {
                std::string text = step.substr(2);
                for (char& c : text)
                    if (c == '_') c = ' ';
                Session.Type(text);
                continue;
            }
            bool shift = false, ctrl = false;
            if (step.rfind("CS-", 0) == 0) {
                shift = ctrl = true;
                step = step.substr(3);
            } else if (step.rfind("S-", 0) == 0) {
                shift = true;
                step = step.substr(2);
            } else if (step.rfind("C-", 0) == 0) {
                ctrl = true;
                step = step.substr(2);
            }
            // A single character becomes its upper case, which for letters is its virtual-key
            // code, so "C-a" sends Ctrl with 'A'. An unknown name maps to 0.
            int key = step == "Home"     ? VK_HOME
                      : step == "End"    ? VK_END
                      : step == "Left"   ? VK_LEFT
                      : step == "Right"  ? VK_RIGHT
                      : step == "Del"    ? VK_DELETE
                      : step == "Back"   ? VK_BACK
                      : step == "Ins"    ? VK_INSERT
                      : step.size() == 1 ? std::toupper(static_cast<unsigned char>(step[0]))
                                         : 0;
            // A fatal failure in a helper returns from Run only: the rest of the script and the
            // final Pump are skipped, while the test goes on.
            ASSERT_NE(key, 0) << step;
            // Shift is pressed before Ctrl and the two are released in the reverse order.
            if (shift) Session.KeyDown(VK_SHIFT);
            if (ctrl) Session.KeyDown(VK_CONTROL);
            Session.Key(key);
            if (ctrl) Session.KeyUp(VK_CONTROL);
            if (shift) Session.KeyUp(VK_SHIFT);
        }
        // Pumping once after every step lets the caller read results only after all the queued
        // input has been handled.
        Session.Pump();
    }
    TBitmap Shot() { return Session.WindowShot(Form->Handle()); }
    // The edit's client area on screen compared with Expected (its size).
    int Differences(TControl* C, const TBitmap& Expected) {
        // The count is 0 when every pixel of Expected equals the shot at the control's Left and
        // Top offset; each differing pixel adds one.
        TBitmap shot = Shot();
        int n = 0;
        for (int y = 0; y < Expected.Height(); ++y)
            for (int x = 0; x < Expected.Width(); ++x)
                if (Pixel(shot, C->Left() + x, C->Top() + y) != Pixel(Expected, x, y)) ++n;
        return n;
    }
    int TextWidth(const std::string& S) {
        // The bitmap's size plays no part in the measurement; only its canvas's font does.
        TBitmap b(1, 1);
        b.Canvas()->SetFont(*Form->Font());
        return b.Canvas()->TextWidth(S);
    }
    // Text drawn at (X, Y) on white, clipped to Clip.
    TBitmap Reference(const std::string& S, int X, int Y, TRect Clip, int W = 120, int H = 22) {
        // With a clear brush, TextRect draws only the glyphs onto the white fill, placed at X and
        // Y and cut at Clip.
        TBitmap b(W, H);
        TCanvas* c = b.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect({0, 0, W, H});
        c->Brush()->SetStyle(bsClear);
        c->SetFont(*Form->Font());
        c->TextRect(Clip, X, Y, S);
        return b;
    }
};

} // namespace

TEST_F(TCustomEditTest, InputScriptsGiveTextAndSelection) {
    // Worked example: after "one two three" the caret is at 13. Ctrl+Left goes to 8, the start of
    // "three", and a second Ctrl+Left goes to 4. "CS-Left" from 7 selects "two", so the start is 4
    // and the length 3. "C-Ins" copies and "S-Ins" pastes.
    struct Case {
        const char* script;
        const char* text;
        int selStart, selLength;
        const char* clipboard;
    } cases[] = {
        {"T:hello", "hello", 5, 0, ""},
        {"T:hello Home T:>", ">hello", 1, 0, ""},
        {"T:hello Left Left Back", "helo", 2, 0, ""},
        {"T:hello Home Del", "ello", 0, 0, ""},
        {"T:hello End Del Home Back", "hello", 0, 0, ""}, // nothing to delete at either end
        {"T:one_two_three C-Left", "one two three", 8, 0, ""},
        {"T:one_two_three C-Left C-Left", "one two three", 4, 0, ""},
        {"T:one_two_three Home C-Right C-Right", "one two three", 8, 0, ""},
        {"T:a.b Home C-Right", "a.b", 1, 0, ""}, // punctuation is a word of its own
        {"T:hello Home S-Right S-Right", "hello", 0, 2, ""},
        {"T:hello Home S-Right S-Right T:J", "Jllo", 1, 0, ""},
        {"T:hello S-Home", "hello", 0, 5, ""},
        {"T:hello S-Left S-Left Right", "hello", 5, 0, ""},
        {"T:hello S-Left S-Left Left", "hello", 3, 0, ""},
        {"T:one_two CS-Left", "one two", 4, 3, ""},
        {"T:abc C-a", "abc", 0, 3, ""},
        {"T:abc C-a C-c End C-v", "abcabc", 6, 0, "abc"},
        {"T:abc C-a C-x", "", 0, 0, "abc"},
        {"T:abc C-a C-x C-v C-v", "abcabc", 6, 0, "abc"},
        {"T:abc S-Home S-Del End S-Ins S-Ins", "abcabc", 6, 0, "abc"},
        {"T:abc Left S-Left C-Ins", "abc", 1, 1, "b"},
        {"T:abc C-z", "", 0, 0, ""},        // a run of typing is one step
        {"T:abc C-z C-z", "abc", 3, 0, ""}, // undoing twice redoes
        {"T:ab Left T:X C-z", "ab", 1, 0, ""},
        {"T:ab C-a Del C-z", "ab", 0, 2, ""},
        {"T:abc End S-Home Del", "", 0, 0, ""},
        {"T:abc C-a Back", "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Every case gets a new focused edit that is freed at the end, so no case sees another's
        // text, selection or undo state.
        TEdit* e = Edit();
        Form->Show();
        e->SetFocus();
        Session.Pump();
        // The clipboard is emptied after the focus has settled, so only the script can fill it.
        Clipboard().SetAsText("");
        Run(c.script);
        EXPECT_EQ(e->Text(), c.text) << c.script;
        EXPECT_EQ(e->SelStart(), c.selStart) << c.script;
        EXPECT_EQ(e->SelLength(), c.selLength) << c.script;
        EXPECT_EQ(Clipboard().AsText(), c.clipboard) << c.script;
        e->Free();
    }
}

TEST_F(TCustomEditTest, MouseClickDragAndDoubleClickSelect) {
    TEdit* e = Edit();
    e->SetText("alpha beta.gamma");
    // The button is first in tab order and so takes the focus at Show. That leaves the click below
    // as what moves the focus into the edit.
    auto* other = new TProbeButton(Form);
    other->SetParent(Form);
    other->SetBounds(10, 60, 40, 20);
    other->SetTabOrder(0);
    Form->Show();
    Session.Pump();
    ASSERT_TRUE(other->Focused());
    const int y = e->ClientToScreen({0, 10}).Y;
    // at gives the screen x of the boundary after Prefix, so a click there puts the caret after
    // it: "alp" gives 3.
    auto at = [&](const char* Prefix) { return e->ClientToScreen({TextWidth(Prefix), 10}).X; };

    // A click focuses and places the caret: no select-all.
    Session.Click({at("alp"), y});
    Session.Pump();
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->SelStart(), 3);
    EXPECT_EQ(e->SelLength(), 0);

    // Dragging from after "al" to after "alpha be" anchors at 2 and selects "pha be".
    Session.Drag({at("al"), y}, {at("alpha be"), y});
    Session.Pump();
    EXPECT_EQ(e->SelStart(), 2);
    EXPECT_EQ(e->SelText(), "pha be");

    Session.KeyDown(VK_SHIFT);
    // The anchor stays at 2 while the selection's other end moves to after "alpha beta.ga".
    Session.Click({at("alpha beta.ga"), y});
    Session.KeyUp(VK_SHIFT);
    Session.Pump();
    EXPECT_EQ(e->SelText(), "pha beta.ga"); // Shift+click extends from the anchor

    // Two clicks 2 pixels past the 'b' of "beta" select the word. The '.' ends it, giving "beta".
    Session.Click({at("alpha b") + 2, y});
    Session.Click({at("alpha b") + 2, y});
    Session.Pump();
    EXPECT_EQ(e->SelText(), "beta");

    // Entered by Tab, the whole text is selected.
    Session.Key(VK_TAB);
    Session.Pump();
    Session.Key(VK_TAB);
    Session.Pump();
    ASSERT_TRUE(e->Focused());
    EXPECT_EQ(e->SelLength(), 16);
}

TEST_F(TCustomEditTest, PastedLineBreaksNeverEnterTheEdit) {
    TEdit* e = Edit();
    Form->Show();
    e->SetFocus();
    Session.Pump();
    struct Case {
        const char* clip;
        const char* text;
    } cases[] = {{"ab\ncd", "ab cd"}, {"ab\r\n\r\ncd", "ab cd"}, {"\r\npath/to\r\n", "path/to"}, {"\n", ""}};
    for (const Case& c : cases) {
        e->SetText("");
        Clipboard().SetAsText(c.clip);
        e->PasteFromClipboard();
        EXPECT_EQ(e->Text(), c.text) << c.clip;
    }
    // SetText applies the same rule as a paste.
    e->SetText("x\ny");
    EXPECT_EQ(e->Text(), "x y");
}

// The text the program gives is kept: what the user leaves alone keeps its
// bytes, though the edit shows line breaks as spaces or not at all and bytes
// that are not UTF-8 as U+FFFD, and a text left as it was is the given one.
TEST_F(TCustomEditTest, AnEditedTextKeepsTheGivenBytesOfWhatTheUserLeftAlone) {
    // The two lone 0xE9 bytes are not valid UTF-8, so each is shown as one U+FFFD, while
    // EditedText puts back the byte it stood for.
    const std::string latin = "x\xE9t\xE9.avi";
    struct Case {
        std::string Given;
        std::string Script;
        std::string Shown;
        std::optional<std::string> Edited;
    };
    std::vector<Case> cases;
    // Each name gives five cases: left alone, an appended x, an appended x deleted again, an
    // appended x undone, and all replaced by typing.
    for (const TUnshownName& n : UnshownNames()) {
        cases.push_back({n.Name, "", n.Shown, n.Name});
        cases.push_back({n.Name, "End T:x", n.Shown + "x", n.WithX});
        cases.push_back({n.Name, "End T:x Back", n.Shown, n.Name}); // typed and taken back
        cases.push_back({n.Name, "End T:x C-z", n.Shown, n.Name});
        cases.push_back({n.Name, "C-a T:new", "new", "new"}); // typed anew: nothing hidden stays
    }
    // For "a\r\n\r\nb" the single shown space stands for both breaks, so deleting it or typing
    // over it removes all four bytes.
    const Case more[] = {
        {"trail\n", "End Back", "trai", "trai\n"},
        {"\nlead.avi", "Home T:x", "xlead.avi", "\nxlead.avi"},
        {"\nlead.avi", "C-a Del T:a", "a", "a"},
        {"a\r\n\r\nb", "", "a b", "a\r\n\r\nb"},
        {"a\r\n\r\nb", "Home Right Del", "ab", "ab"}, // the space stood for the breaks
        {"a\r\n\r\nb", "Home Right S-Right T:-", "a-b", "a-b"},
        {"\n\n", "", "", "\n\n"},
        {"\n\n", "T:a", "a", "a"},
        {latin, "Home Del T:y", "y\uFFFDt\uFFFD.avi", "y\xE9t\xE9.avi"},
        {latin, "End Back Back Back T:mp4", "x\uFFFDt\uFFFD.mp4", "x\xE9t\xE9.mp4"},
        {latin, "Home Right Right Right T:oto", "x\uFFFDtoto\uFFFD.avi", "x\xE9toto\xE9.avi"},
        {latin, "Home Right Del", "xt\uFFFD.avi", "xt\xE9.avi"},
        {latin, "Home Right Right Del", "x\uFFFD\uFFFD.avi", "x\xE9\xE9.avi"},
        {latin, "C-a T:\u00E9t\u00E9.avi", "\u00E9t\u00E9.avi", "\u00E9t\u00E9.avi"},
        {latin, "C-a Del", "", ""},
        // A pasted U+FFFD could mean any of the bytes shown as one.
        {latin, "End C-v", "x\uFFFDt\uFFFD.avi\uFFFD", std::nullopt},
        {"ab", "End C-v", "ab\uFFFD", "ab\uFFFD"},
    };
    // The fixed cases are appended after the generated ones.
    cases.insert(cases.end(), std::begin(more), std::end(more));
    Form->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Given) + " " + c.Script);
        TEdit* e = Edit();
        e->SetText(c.Given);
        e->SetFocus();
        Session.Pump();
        // The clipboard holds one U+FFFD, so every C-v in a script pastes exactly that character.
        Clipboard().SetAsText("\uFFFD");
        Run(c.Script);
        EXPECT_EQ(e->Text(), c.Shown);
        EXPECT_EQ(e->GivenText(), c.Given);
        EXPECT_EQ(e->EditedText(), c.Edited);
        // An edited value of nullopt never equals a string, so the ambiguous paste counts as
        // modified.
        EXPECT_EQ(e->Modified(), c.Edited != c.Given);
        e->Free();
    }
}

// Given again, a text equal to the one shown stands for itself, not for the
// bytes of the text given before it.
TEST_F(TCustomEditTest, ATextGivenAgainIsTheGivenText) {
    TEdit* e = Edit();
    Form->Show();
    e->SetText("a\xE9");
    e->SetFocus();
    Session.Pump();
    Run("Home Del T:b");
    ASSERT_EQ(e->Text(), "b\uFFFD");
    ASSERT_EQ(e->EditedText(), "b\xE9");
    // The new given text is taken as it stands, so the earlier hidden byte is dropped.
    e->SetText("b\uFFFD");
    EXPECT_EQ(e->GivenText(), "b\uFFFD");
    EXPECT_EQ(e->EditedText(), "b\uFFFD");
    EXPECT_FALSE(e->Modified());
}

TEST_F(TCustomEditTest, ReadOnlyRefusesChangesAndKeepsCaretSelectionAndCopy) {
    TEdit* e = Edit();
    e->SetText("abc");
    e->SetReadOnly(true);
    int changes = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    Form->Show();
    e->SetFocus();
    Session.Pump();
    Clipboard().SetAsText("zz");
    // The only thing the script can do here is move and select: "Home" puts the caret at 0 and
    // "S-End" selects all three characters. Every key that would change the text or cut is
    // refused.
    Run("End T:x Back Home Del C-v S-Ins C-z S-End C-x S-Del");
    EXPECT_EQ(e->Text(), "abc");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(e->SelStart(), 0); // the caret moved and selected
    EXPECT_EQ(e->SelLength(), 3);
    EXPECT_EQ(Clipboard().AsText(), "zz"); // no cut happened
    // ClearSelection is refused as well, so the text and the selection stay.
    e->ClearSelection();
    EXPECT_EQ(e->Text(), "abc");
    // A copy is still allowed and takes the whole selection, "abc".
    Run("C-c");
    EXPECT_EQ(Clipboard().AsText(), "abc");
    // The program still sets the text.
    e->SetSelText("X");
    EXPECT_EQ(e->Text(), "X");
}

TEST_F(TCustomEditTest, PasswordCharMaxLengthAndCharCase) {
    TEdit* pw = Edit(10, 10);
    pw->SetPasswordChar('*');
    TEdit* shown = Edit(10, 40);
    shown->SetTabStop(false);
    Form->Show();
    pw->SetFocus();
    Session.Pump();
    Clipboard().SetAsText("keep");
    // Select all, copy, and both kinds of cut run on the password edit. The text stays "secret"
    // and the clipboard keeps "keep".
    Run("T:secret C-a C-c S-Del C-x Ins");
    EXPECT_EQ(pw->Text(), "secret");
    EXPECT_EQ(Clipboard().AsText(), "keep"); // a password is never copied or cut
    // "Home" collapses the selection, so neither edit shows a highlight when they are compared.
    Run("Home");
    // It shows stars, exactly as a plain edit showing stars.
    shown->SetText("******");
    Session.Pump();
    TBitmap s = Shot();
    int differing = 0;
    // The rows of the password edit at y 10 are compared with the plain edit's at y 40, over 22
    // rows and columns 2 to 119.
    for (int y = 0; y < 22; ++y)
        for (int x = 2; x < 120; ++x) // the caret stands at x 0 of the focused edit
            if (Pixel(s, 10 + x, 10 + y) != Pixel(s, 10 + x, 40 + y)) ++differing;
    EXPECT_EQ(differing, 0);

    TEdit* limited = Edit(10, 70);
    limited->SetMaxLength(3);
    limited->SetFocus();
    Session.Pump();
    // With MaxLength 3 only "abc" of the six typed characters gets in, and a paste with no room
    // adds nothing.
    Run("T:abcdef");
    EXPECT_EQ(limited->Text(), "abc");
    Clipboard().SetAsText("xyz");
    Run("C-v");
    EXPECT_EQ(limited->Text(), "abc");
    // Left moves the caret from 3 to 2 and S-Left selects "b". That frees one place, so only the
    // "x" of "xyz" is pasted.
    Run("Left S-Left C-v");
    EXPECT_EQ(limited->Text(), "axc"); // a paste is cut to the room left

    TEdit* upper = Edit(10, 100);
    upper->SetCharCase(ecUpperCase);
    upper->SetFocus();
    Session.Pump();
    // The whole token after "T:" is typed as one string, "abC-9", and each letter is upper-cased
    // as it arrives.
    Run("T:abC-9");
    EXPECT_EQ(upper->Text(), "ABC-9");
    // Changing CharCase converts the text that is already there.
    upper->SetCharCase(ecLowerCase);
    EXPECT_EQ(upper->Text(), "abc-9");
    // Only the cased letters change, and SetText leaves the caret at 0. The four characters count
    // as 4 in the selection even though they take more bytes.
    upper->SetText("中文Ab");
    EXPECT_EQ(upper->Text(), "中文ab");
    EXPECT_EQ(upper->SelStart(), 0);
    upper->SelectAll();
    EXPECT_EQ(upper->SelLength(), 4); // code points, not bytes
}

TEST_F(TCustomEditTest, OnChangeFiresOncePerChange) {
    TEdit* e = Edit();
    int changes = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    Form->Show();
    e->SetFocus();
    Session.Pump();
    // Typing "abc" fires once per character. Back at the start, Del at the end and a cut with
    // nothing selected fire none. Select-all plus cut, paste and undo each fire once. Moves fire
    // none, and "T:Z" fires once as it replaces the one character S-Left selected.
    struct Step {
        const char* script;
        int changes;
    } steps[] = {
        {"T:abc", 3},   {"Home Back", 0}, {"End Del", 0}, {"C-x", 0}, // nothing selected
        {"C-a C-x", 1}, {"C-v", 1},       {"C-z", 1},     {"Left Right S-Left", 0},
        {"T:Z", 1},
    };
    for (const Step& s : steps) {
        changes = 0;
        Run(s.script);
        EXPECT_EQ(changes, s.changes) << s.script;
    }
    changes = 0;
    // Pasting an empty clipboard changes nothing, and neither does SetText with the current text.
    Clipboard().SetAsText("");
    Run("C-v");
    e->SetText(e->Text());
    EXPECT_EQ(changes, 0);
    e->SetText("new");
    EXPECT_EQ(changes, 1);
    // SetSelText replaces the 'e' at index 1, which fires the second change.
    e->SetSelStart(1);
    e->SetSelLength(1);
    e->SetSelText("E");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(e->Text(), "nEw");
}

TEST_F(TCustomEditTest, EnterAndEscGoToTheFormUnlessWantedArrowsStay) {
    auto* ok = new TProbeButton(Form);
    ok->SetParent(Form);
    ok->SetBounds(10, 150, 40, 20);
    // One button that is both Default and Cancel takes Enter as well as Esc, so the two keys give
    // two clicks.
    ok->Default = true;
    ok->Cancel = true;
    ok->SetTabStop(false);
    TEdit* plain = Edit(10, 10);
    TEdit* second = Edit(10, 40);
    auto* wanting = Edit<TWantingEdit>(10, 70);
    char32_t pressed = 0;
    wanting->OnKeyPress = [&](TObject*, char32_t& Key) { pressed = Key; };
    Form->Show();
    plain->SetFocus();
    Session.Pump();
    Session.Key(VK_RETURN);
    Session.Key(VK_ESCAPE);
    Session.Pump();
    EXPECT_EQ(ok->Clicks, 2);
    // The caret goes 2, 1, 2, 1 and the focus stays in the edit.
    Run("T:ab Left Right Left");
    EXPECT_TRUE(plain->Focused()); // arrows move the caret, not the focus
    EXPECT_EQ(plain->SelStart(), 1);
    (void)second;

    wanting->SetFocus();
    Session.Pump();
    // TWantingEdit keeps Return: there is no click, OnKeyPress sees '\r', and no line break enters
    // the text.
    Session.Key(VK_RETURN);
    Session.Pump();
    EXPECT_EQ(ok->Clicks, 2);
    EXPECT_EQ(pressed, U'\r');
    EXPECT_EQ(wanting->Text(), ""); // a single line even when it keeps Enter
}

TEST_F(TCustomEditTest, MarginsAlignmentScrollingMatchGoldens) {
    const TRect whole{0, 0, 120, 22};
    TEdit* margin = Edit(10, 10);
    margin->SetText("abc");
    // MakeLParam(5, 7) sets a left margin of 5 and a right margin of 7, so the reference text
    // starts at x 5 and is cut at 120 - 7 = 113.
    margin->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MakeLParam(5, 7));
    TEdit* right = Edit(10, 40);
    right->SetText("abc");
    // The text is right-justified against the 7-pixel margin and ends at x 112, so it starts at
    // 112 minus its width.
    right->SetAlignment(taRightJustify);
    right->Perform(EM_SETMARGINS, EC_RIGHTMARGIN, MakeLParam(0, 7));
    TEdit* centre = Edit(10, 70);
    centre->SetText("abc");
    centre->SetAlignment(taCenter);
    // A long text in a formatting rect narrower than the client, the caret at the end.
    TEdit* scrolled = Edit(10, 100);
    const std::string longText = "The quick brown fox jumps";
    scrolled->SetText(longText);
    // The formatting rect runs from 10 to 70, which is 60 pixels wide, and from 3 to 20 down.
    TRect fmt{10, 3, 70, 20};
    scrolled->Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&fmt));
    scrolled->SetSelStart(static_cast<int>(longText.size()));
    for (TEdit* e : {margin, right, centre, scrolled})
        e->SetTabStop(false);
    Form->Show();
    Session.Pump();

    const int w = TextWidth("abc");
    EXPECT_EQ(Differences(margin, Reference("abc", 5, 0, {5, 0, 113, 22})), 0);
    EXPECT_EQ(Differences(right, Reference("abc", 120 - 7 - 1 - w, 0, {0, 0, 113, 22})), 0);
    // The centred text starts at half the width less half its own, with integer division.
    EXPECT_EQ(Differences(centre, Reference("abc", 60 - w / 2, 0, whole)), 0);
    const int full = TextWidth(longText);
    // An offset of full - 59 puts the text's end at column 59 of the 60-wide rect. For a text 200
    // wide the offset is 141, the text is drawn from 10 - 141 = -131, and it ends at 69.
    EXPECT_EQ(scrolled->ScrollOffset(), full - 59);
    EXPECT_EQ(Differences(scrolled, Reference(longText, 10 - (full - 59), 3, fmt)), 0);

    // Home scrolls back to the start.
    scrolled->SetSelStart(0);
    Session.Pump();
    EXPECT_EQ(scrolled->ScrollOffset(), 0);
    EXPECT_EQ(Differences(scrolled, Reference(longText, 10, 3, fmt)), 0);
}

TEST_F(TCustomEditTest, TransparentTextOverAPatternedParentAndPaintingIntoAContext) {
    auto* panel = new TStripedPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 300, 100);
    auto* e = new TClearEdit(Form);
    e->SetParent(panel);
    e->SetBounds(11, 10, 120, 22); // an odd left: the stripes must stay in place
    e->SetText("Wm");
    e->SetTabStop(false);
    Form->Show();
    Session.Pump();

    TBitmap expected(120, 22);
    TCanvas* c = expected.Canvas();
    // Edit column x is panel column x + 11. Starting at -1 aligns column 0 with the stripe at
    // panel 10: (10/2)%2 is 1, so it is blue, and columns 1 and 2 are red.
    for (int x = -1; x < 120; x += 2) {
        c->Brush()->SetColor(((x + 11) / 2) % 2 ? clBlue : clRed);
        c->FillRect({x, 0, x + 2, 22});
    }
    c->Brush()->SetStyle(bsClear);
    c->SetFont(*Form->Font());
    c->TextOut(0, 0, "Wm");
    EXPECT_EQ(Differences(e, expected), 0);

    // Painting into a supplied context gives the same picture.
    TBitmap copy(120, 22);
    // PaintTo into a bitmap's DC has to reproduce the parent's stripes under the text too.
    HDC dc = CreateBitmapDC(&copy);
    e->PaintTo(dc, 0, 0);
    DeleteDC(dc);
    int differing = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 120; ++x)
            if (Pixel(copy, x, y) != Pixel(expected, x, y)) ++differing;
    EXPECT_EQ(differing, 0);

    // A new text leaves no trace of the old one.
    e->SetText("i");
    Session.Pump();
    TBitmap again(120, 22);
    TCanvas* a = again.Canvas();
    for (int x = -1; x < 120; x += 2) {
        a->Brush()->SetColor(((x + 11) / 2) % 2 ? clBlue : clRed);
        a->FillRect({x, 0, x + 2, 22});
    }
    a->Brush()->SetStyle(bsClear);
    a->SetFont(*Form->Font());
    a->TextOut(0, 0, "i");
    EXPECT_EQ(Differences(e, again), 0);
}

TEST_F(TCustomEditTest, CaretAndSelectionShowWithTheFocus) {
    TEdit* e = Edit(10, 10);
    e->SetText("abcdef");
    e->SetTabStop(false);
    TEdit* kept = Edit(10, 40);
    kept->SetText("abcdef");
    kept->SetHideSelection(false);
    kept->SetTabStop(false);
    Form->Show();
    Session.Pump();
    e->SetSelStart(1);
    e->SetSelLength(2);
    kept->SetSelStart(1);
    kept->SetSelLength(2);
    Session.Pump();
    // Two pixels into the 'b', which is inside the selection from 1 to 3, is where the highlight
    // shows or not.
    const int inSel = TextWidth("a") + 2;
    // Unfocused: the selection shows only where HideSelection is off.
    EXPECT_EQ(Pixel(Shot(), 10 + inSel, 10 + 1), Rgb(clWhite));
    EXPECT_EQ(Pixel(Shot(), 10 + inSel, 40 + 1), Rgb(clHighlight));
    EXPECT_FALSE(CaretVisible());

    e->SetFocus();
    Session.Pump();
    // A focus set by the program selects all six characters.
    EXPECT_EQ(e->SelLength(), 6); // entered from the program: all selected
    e->SetSelStart(3);
    Session.Pump();
    EXPECT_TRUE(CaretVisible());
    TPoint caret;
    // The caret's x in client coordinates is the width of "abc", and CaretX reports the same
    // value.
    GetCaretPos(caret);
    EXPECT_EQ(caret.X, TextWidth("abc"));
    EXPECT_EQ(caret.X, e->CaretX());
    // S-Left selects "c" from 2 to 3, and the pixel one past the width of "ab" lies inside it.
    Run("S-Left");
    EXPECT_EQ(Pixel(Shot(), 10 + TextWidth("ab") + 1, 10 + 1), Rgb(clHighlight));

    kept->SetFocus();
    Session.Pump();
    // Once the focus moves away, e hides its selection again.
    EXPECT_EQ(Pixel(Shot(), 10 + TextWidth("ab") + 1, 10 + 1), Rgb(clWhite)); // hidden again
}

TEST_F(TCustomEditTest, AClickFindsItsCharacterBeforeTheFirstPaintAndPaintingChangesNothing) {
    struct Case {
        const char* Name;
        char32_t PasswordChar;
        int FontHeight;
    } cases[] = {{"plain", 0, -14}, {"password", U'*', -14}, {"font changed", 0, -22}};
    Form->Show();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TEdit* e = Edit(10, 10, 200);
        e->SetText("alpha beta");
        e->SetPasswordChar(k.PasswordChar);
        e->SetParentFont(false);
        e->Font()->SetHeight(k.FontHeight);
        // The text is measured as it and the font change, not when painted.
        TBitmap scratch(1, 1);
        scratch.Canvas()->SetFont(*e->Font());
        // The click goes at the width of five characters (five stars when masked), which must give
        // caret position 5.
        const std::string prefix = k.PasswordChar ? "*****" : "alpha";
        const int x = scratch.Canvas()->TextWidth(prefix);
        // Perform sends the messages directly with no pump, so the click is resolved before any
        // paint has run.
        e->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, 10));
        e->Perform(WM_LBUTTONUP, 0, MakeLParam(x, 10));
        EXPECT_EQ(e->SelStart(), 5);
        EXPECT_EQ(e->SelLength(), 0);

        // Text and selection go into one string, which neither the pump's paint nor PaintTo may
        // change.
        auto state = [e] {
            return e->Text() + " " + std::to_string(e->SelStart()) + "+" + std::to_string(e->SelLength());
        };
        const std::string before = state();
        Session.Pump();
        EXPECT_EQ(state(), before);
        TBitmap copy(e->Width(), e->Height());
        HDC dc = CreateBitmapDC(&copy);
        e->PaintTo(dc, 0, 0);
        DeleteDC(dc);
        EXPECT_EQ(state(), before);
        e->Free();
    }
}
