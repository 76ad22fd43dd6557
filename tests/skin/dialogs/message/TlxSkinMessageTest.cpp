/*
 * Drives TlxSkinMessage in a headless session against a shown main form. Layout and caption tests
 * build a box with a Create*MessageForm call and inspect it before freeing it. Modal tests go
 * through Box or Run, where WhileShown runs an action on the form while the call shows it and then
 * returns the call's result. SetUp counts the top-level windows, so a test can check that every
 * box it raised was freed. TearDown clears the idle and message handlers the tests set, and frees
 * every application component.
 */
#include "skin/dialogs/message/TlxSkinMessage.h"

#include "FrameSkin.h"
#include "platform/sys/Shell.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinScrollBox.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxTrayBalloon.h"
#include "skin/windows/TlxTrayIcon.h"
#include "tests/skin/dialogs/message/MessageBoxDriver.h"
#include "tests/support/THeldMountGate.h"
#include "tests/support/TTempFolder.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/TestSkin.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

class TlxSkinMessageTest : public ::testing::Test {
protected:
    // Main is shown and pumped before the message component is made on it, and the window count is
    // taken last, so it already includes Main.
    void SetUp() override {
        Application->Initialize();
        Main = new TForm(nullptr);
        Main->SetBounds(100, 100, 400, 300);
        Main->Show();
        Session.Pump();
        Msg = new TlxSkinMessage(Main);
        TopLevelsBefore = TopLevelCount();
    }
    void TearDown() override {
        // Tests install idle handlers that capture their own locals; clearing them stops a later
        // test from running them.
        Application->OnIdle = nullptr;
        Application->OnMessage = nullptr;
        Main->Free();
        // Frees from the last index; the loop relies on each free taking the component out of the
        // list, or it would not end.
        while (Application->ComponentCount() > 0)
            Application->Components(Application->ComponentCount() - 1)->Free();
    }

    // Windows with no parent, which includes every open box; tests compare this with
    // TopLevelsBefore.
    static int TopLevelCount() { return static_cast<int>(GetChildWindows(nullptr).size()); }
    static TlxSkinButton* ButtonOf(TlxMessageForm* F, const std::string& Name) {
        return dynamic_cast<TlxSkinButton*>(F->FindComponent(Name));
    }
    // In screen coordinates, as Session.Click takes them.
    static TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
    // Names in component order, which tests compare with the left-to-right order of the button
    // row.
    static std::vector<std::string> ButtonNames(TlxMessageForm* F) {
        std::vector<std::string> names;
        for (int i = 0; i < F->ComponentCount(); ++i)
            if (auto* b = dynamic_cast<TlxSkinButton*>(F->Components(i))) names.push_back(b->Name());
        return names;
    }
    // MessageDlg with Act run on the box while it shows.
    int Run(TMsgDlgButtons Buttons, const std::function<void(TlxMessageForm*)>& Act,
            TMsgDlgType Type = mtInformation) {
        // The help context is 0, so no help file is given.
        return Box([&] { return Msg->MessageDlg("Text", Type, Buttons, 0); }, Act);
    }
    // Call, with Act run on its box while it shows.
    int Box(const std::function<int()>& Call, const std::function<void(TlxMessageForm*)>& Act) {
        return WhileShown<TlxMessageForm, int>(Session, Call, Act);
    }
    // A skin with a frame, a "button" description SkinHeight pixels high,
    // and a "stdlabel" in navy.
    void LoadSkin(int SkinHeight = 20) {
        TFrameSkin frame;
        TTestSkin& skin = frame.Skin;
        const int picture = skin.AddPicture(TTestSkin::StandardPicture());
        auto& button = skin.Add<TlxDataSkinButtonControl>("button");
        TTestSkin::SetNinePart(button, picture);
        // The bottom of SkinRect sets the button description's height, which the button-height
        // test reads back as 22.
        button.SkinRect.Bottom = SkinHeight;
        button.FontName = "Arial";
        button.FontHeight = 14;
        auto& label = skin.Add<TlxDataSkinStdLabelControl>("stdlabel");
        label.FontName = "Arial";
        label.FontHeight = 14;
        label.FontColor = clNavy;
        // SD must already hold a TlxSkinData, since it starts out null.
        skin.LoadInto(SD);
    }
    // Builds a string table owned by Main from "KEY=value" lines.
    TlxResourceStrData* Strings(const std::vector<std::string>& Lines) {
        auto* strings = new TlxResourceStrData(Main);
        TStringList list;
        for (const auto& l : Lines)
            list.Add(l);
        strings->SetResStrings(list);
        return strings;
    }

    THeadlessSession Session;
    TForm* Main = nullptr;
    TlxSkinMessage* Msg = nullptr;
    TlxSkinData* SD = nullptr;
    int TopLevelsBefore = 0;
};

// ---- Results and keys

struct TButtonSetCase {
    TMsgDlgButtons Buttons;
    std::vector<std::pair<std::string, int>> Clicks; // each button and its result
    // Result when Return is pressed.
    int Enter;
    std::optional<int> Escape; // none: Escape leaves the box open
    // Result when the window gets a close request.
    int Close;
};

// Enter presses the default button: Yes, OK, or Retry in the Abort/Retry/Ignore set. Escape
// presses the cancel button, which is No when only Yes and No are offered. Abort/Retry/Ignore has
// no cancel button, so Escape leaves it open, yet a close request still returns mrCancel.
TEST_F(TlxSkinMessageTest, EachButtonSetReturnsTheClickedResultAndEnterEscapeAndCloseFollowTheRoles) {
    const std::vector<TButtonSetCase> cases = {
        {{mbOK}, {{"OK", mrOk}}, mrOk, mrOk, mrOk},
        {{mbYes, mbNo}, {{"Yes", mrYes}, {"No", mrNo}}, mrYes, mrNo, mrNo},
        {{mbOK, mbCancel}, {{"OK", mrOk}, {"Cancel", mrCancel}}, mrOk, mrCancel, mrCancel},
        {{mbAbort, mbRetry, mbIgnore},
         {{"Abort", mrAbort}, {"Retry", mrRetry}, {"Ignore", mrIgnore}},
         mrRetry,
         std::nullopt,
         mrCancel},
        {{mbYes, mbNo, mbCancel},
         {{"Yes", mrYes}, {"No", mrNo}, {"Cancel", mrCancel}},
         mrYes,
         mrCancel,
         mrCancel},
    };
    for (const auto& c : cases) {
        std::string setName;
        for (const auto& [name, result] : c.Clicks)
            setName += name + " ";
        SCOPED_TRACE(setName);
        for (const auto& [name, result] : c.Clicks) {
            SCOPED_TRACE("click " + name);
            // Every click runs a new box; the button name is captured by reference under its own
            // name for the lambda.
            EXPECT_EQ(Run(c.Buttons, [&, &button = name](
                                         TlxMessageForm* f) { Session.Click(Centre(ButtonOf(f, button))); }),
                      result);
        }
        EXPECT_EQ(Run(c.Buttons, [&](TlxMessageForm*) { Session.Key(VK_RETURN); }), c.Enter) << "Enter";
        bool stayedOpen = false;
        const int escape = Run(c.Buttons, [&](TlxMessageForm* f) {
            Session.Key(VK_ESCAPE);
            Session.Pump();
            // The box counts as still open only if it is visible and has no modal result after the
            // pump; a click on the first button then ends it, so Run returns.
            stayedOpen = f->Visible() && f->ModalResult() == mrNone;
            if (stayedOpen) Session.Click(Centre(ButtonOf(f, c.Clicks[0].first)));
        });
        if (c.Escape)
            EXPECT_EQ(escape, *c.Escape) << "Escape";
        else
            EXPECT_TRUE(stayedOpen) << "Escape";
        EXPECT_EQ(Run(c.Buttons,
                      [&](TlxMessageForm* f) {
                          // A close request delivered to the box's window, as a window manager
                          // sends it.
                          QueueRawInput({.Kind = TRawInputKind::riClose, .Pos = {}, .Window = f->Handle()});
                      }),
                  c.Close)
            << "close request";
    }
    // After all twenty runs, no box window is left and Main takes input again.
    EXPECT_EQ(TopLevelCount(), TopLevelsBefore);
    EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
}

// A box raised while another program is active is told of by the program's
// tray icon too, with its caption, text and kind; one raised while the
// program is active is not.
TEST_F(TlxSkinMessageTest, ABoxRaisedWhileTheProgramIsInactiveIsToldOfByTheTrayIcon) {
    TForm* program = nullptr;
    // The tray icon belongs to the application's main form, so the CreateForm form must become
    // MainForm.
    Application->CreateForm(program);
    ASSERT_EQ(Application->MainForm(), program);
    auto* lvx = new TlxLumivex(program);
    auto* tray = new TlxTrayIcon(program);
    lvx->SetTrayIcon(tray);
    tray->SetIconVisible(true);
    program->Show();
    Session.Pump();
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "another program active");
        if (!active) {
            // The second pass deactivates the application, so no window is active when the box is
            // raised.
            QueueRawInput({.Kind = TRawInputKind::riAppDeactivate, .Pos = {}});
            Session.Pump();
            ASSERT_EQ(GetActiveWindow(), nullptr);
        }
        bool shown = false;
        std::string title, text;
        Box([&] { return Msg->MessageDlg("The task failed", mtWarning, TMsgDlgButtons{mbOK}, 0); },
            [&](TlxMessageForm* box) {
                // Balloon() can be null when nothing has been shown, hence the check before
                // Visible.
                shown = tray->Balloon() && tray->Balloon()->Visible();
                if (shown) {
                    title = tray->Balloon()->Title();
                    text = tray->Balloon()->Caption();
                }
                // Ends the box without input, so both passes return at once.
                box->SetModalResult(mrOk);
            });
        EXPECT_EQ(shown, !active);
        if (!active) {
            EXPECT_EQ(title, "Warning");
            EXPECT_EQ(text, "The task failed");
        }
    }
}

TEST_F(TlxSkinMessageTest, ANestedBoxReturnsToTheModalFormThatOpenedItWhileItsOwnerTakesNoInput) {
    auto* outer = new TForm(Main);
    outer->SetBounds(150, 150, 300, 200);
    auto* open = new TlxSkinButton(outer);
    open->SetParent(outer);
    open->SetBounds(10, 10, 70, 25);
    auto* outerOk = new TlxSkinButton(outer);
    outerOk->SetParent(outer);
    outerOk->SetBounds(100, 10, 70, 25);
    outerOk->SetModalResult(mrOk);
    int outerClicks = 0;
    outerOk->OnClick = [&](TObject*) { ++outerClicks; };
    int boxResult = -1;
    bool outerEnabledAfter = false;
    // The open button runs the nested box inside the outer modal loop. In the box, a click on
    // outerOk must do nothing, and No closes it.
    open->OnClick = [&](TObject*) {
        boxResult = Box(
            [&] {
                return Msg->MessageDlg("Nested", mtConfirmation, {mbYes, mbNo}, 0);
            },
            [&](TlxMessageForm* f) {
                Session.Click(Centre(outerOk)); // the outer form takes no input now
                Session.Click(Centre(ButtonOf(f, "No")));
            });
        // Read as soon as the nested box returns, so it shows whether the outer form was enabled
        // again.
        outerEnabledAfter = IsWindowEnabled(outer->Handle());
        // The outer loop goes on: the user closes the outer form.
        Application->OnIdle = [&](TObject*, bool& Done) {
            // Done is false so the handler runs on the next idle pass without waiting for input.
            Done = false;
            Application->OnIdle = nullptr;
            Session.Click(Centre(outerOk));
        };
    };
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        Session.Click(Centre(open));
    };
    EXPECT_EQ(outer->ShowModal(), mrOk);
    Application->OnIdle = nullptr;
    EXPECT_EQ(boxResult, mrNo);
    EXPECT_TRUE(outerEnabledAfter);
    // Only the final click counts; the one made while the box was up reached nothing.
    EXPECT_EQ(outerClicks, 1);
}

// ---- Layout

TEST_F(TlxSkinMessageTest, LayoutFollowsTheTextTheButtonRowAndTheCheckBox) {
    auto* form = Msg->CreateTypedMessageForm("Short", mtWarning, {mbYes, mbNo, mbCancel}, MessagePosCentred,
                                             MessagePosCentred);
    const int h = form->Message->Height();
    EXPECT_EQ(form->Message->Left(), 50);
    EXPECT_EQ(form->Message->Top(), 15);
    // Text top 15, text height h, and 50 below it for the button row.
    EXPECT_EQ(form->ClientHeight(), 25 + h + 50);
    // Three buttons: a row of 230, wider than the text; client 270.
    EXPECT_EQ(form->ClientWidth(), 270);
    EXPECT_EQ(ButtonNames(form), (std::vector<std::string>{"Yes", "No", "Cancel"}));
    // Buttons are 70 wide with 10 between them: 3×70 + 2×10 = 230, plus 20 at each side, gives
    // client width 270 and lefts 20, 100 and 180. Each button's top is 35 above the client bottom,
    // so a 25-high button ends 10 above it.
    const int lefts[] = {20, 100, 180};
    for (int i = 0; i < 3; ++i) {
        auto* b = ButtonOf(form, ButtonNames(form)[i]);
        EXPECT_EQ(b->BoundsRect(), Bounds(lefts[i], form->ClientHeight() - 35, 70, 25));
    }
    EXPECT_TRUE(ButtonOf(form, "Yes")->Default());
    EXPECT_TRUE(ButtonOf(form, "Cancel")->Cancel());
    // A system icon never sits above 10.
    auto* image = dynamic_cast<TImage*>(form->FindComponent("Image"));
    ASSERT_NE(image, nullptr);
    // The 32-pixel icon is centred on the text but kept at 10 or below; with h = 16, 15 + 8 − 16 =
    // 7, which is raised to 10.
    EXPECT_EQ(image->BoundsRect(), Bounds(5, std::max(15 + h / 2 - 16, 10), 32, 32));
    EXPECT_EQ(form->DisplayCheckBox, nullptr);
    form->Free();

    Msg->SetShowAgainFlag(true);
    form = Msg->CreateTypedMessageForm("Short", mtWarning, {mbOK}, MessagePosCentred, MessagePosCentred);
    ASSERT_NE(form->DisplayCheckBox, nullptr);
    // The check box adds 40 to the height; its top is 75 above the client bottom.
    EXPECT_EQ(form->ClientHeight(), 25 + h + 50 + 40);
    EXPECT_TRUE(form->DisplayCheckBox->Checked()); // ShowAgainFlagValue is false
    EXPECT_EQ(form->DisplayCheckBox->Caption(), "Do not display this message again");
    EXPECT_EQ(form->DisplayCheckBox->Top(), form->ClientHeight() - 25 - 50);
    EXPECT_EQ(form->DisplayCheckBox->Left(), 5);
    // The check box's caption decides the width.
    EXPECT_EQ(form->ClientWidth(), form->DisplayCheckBox->Width() + 5);
    form->Free();

    // The wide box has no check box.
    form = Msg->CreateWideMessageForm("Short", mtWarning, {mbOK}, MessagePosCentred, MessagePosCentred);
    EXPECT_EQ(form->DisplayCheckBox, nullptr);
    form->Free();
}

TEST_F(TlxSkinMessageTest, AnImageListIconStaysAtItsComputedTopInTheListsSize) {
    auto* images = new TImageList(Main);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap picture(16, 16);
    picture.Fill(0xFF00C000);
    images->Add(&picture, nullptr);
    // Index 0 is the list's only picture; 1 and −1 name none and leave an empty picture 32 wide.
    for (int index : {0, 1, -1}) {
        SCOPED_TRACE(index);
        auto* form = Msg->CreateImageMessageForm("Short", "Caption", images, index, {mbOK}, MessagePosCentred,
                                                 MessagePosCentred);
        auto* image = dynamic_cast<TImage*>(form->FindComponent("Image"));
        // The same centring as the system icon but with no floor of 10, which is what the test
        // name says stays.
        const int top = 15 + form->Message->Height() / 2 - 16;
        EXPECT_EQ(image->Top(), top);
        EXPECT_EQ(image->Picture()->Empty(), index != 0);
        EXPECT_EQ(image->Width(), index == 0 ? 16 : 32);
        EXPECT_EQ(form->Caption(), "Caption");
        form->Free();
    }
}

TEST_F(TlxSkinMessageTest, ButtonHeightComesFromTheSkinsButtonDescriptionElse25) {
    SD = new TlxSkinData(Main);
    Msg->SetCtrlSkinData(SD);
    // Builds a box with an OK button, checks that the button sits 10 above the client bottom
    // whatever its height, and returns that height.
    auto height = [&] {
        auto* form =
            Msg->CreateTypedMessageForm("Text", mtInformation, {mbOK}, MessagePosCentred, MessagePosCentred);
        auto* ok = ButtonOf(form, "OK");
        int h = ok->Height();
        EXPECT_EQ(ok->Top(), form->ClientHeight() - h - 10);
        form->Free();
        return h;
    };
    EXPECT_EQ(height(), 25) << "empty skin";
    LoadSkin(22);
    EXPECT_EQ(height(), 22) << "button description";
    // A "button" entry of panel type does not count as a button description, so the height falls
    // back to 25.
    TTestSkin other;
    TTestSkin::SetNinePart(other.Add<TlxDataSkinPanelControl>("button"),
                           other.AddPicture(TTestSkin::StandardPicture()));
    other.LoadInto(SD);
    EXPECT_EQ(height(), 25) << "a \"button\" that is no button description";
}

// A long text wraps in a box at most about two thirds of the work area wide:
// at spaces, a path after a "/", a word longer than a line anywhere. The box
// grows in height up to the work area; beyond that the text scrolls. Every
// character shows.
TEST_F(TlxSkinMessageTest, LongTextsWrapWithinTheWorkAreaAndKeepEveryCharacter) {
    std::string words, path, tall;
    // 60 × "wrapping words ", a path of numbered folders past 300 bytes, 300 short lines, and 400
    // 'x' with no break point.
    for (int i = 0; i < 60; ++i)
        words += "wrapping words ";
    while (path.size() < 300)
        path += "/folder" + std::to_string(path.size());
    path += "/clip.avi";
    for (int i = 0; i < 300; ++i)
        tall += "line " + std::to_string(i) + "\n";
    const std::string word(400, 'x');
    struct TCase {
        const char* Name;
        std::string Text;
        char Joint; // where lines break: at a space (which goes), after a "/", or anywhere (0)
        bool Scrolls;
    };
    const TCase cases[] = {
        {"words", words, ' ', false},
        {"a path without spaces", path, '/', false},
        {"one long word", word, 0, false},
        {"more lines than the screen holds", tall, 0, true},
    };
    TMonitorInfo info;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(Main->Handle(), MONITOR_DEFAULTTONEAREST), info));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form =
            Msg->CreateTypedMessageForm(c.Text, mtInformation, {mbOK}, MessagePosCentred, MessagePosCentred);
        TlxSkinStdLabel* label = form->Message;
        // The box stays within two thirds of the work area's width and within its full height.
        EXPECT_LE(form->Width(), info.rcWork.Width() * 2 / 3);
        EXPECT_LE(form->Height(), info.rcWork.Height());
        // The whole text, each line within the label and the label within the box.
        std::string shown = label->Caption();
        const std::string original = c.Text;
        std::string joined;
        TBitmap measure(1, 1);
        measure.Canvas()->SetFont(*label->Font());
        size_t start = 0;
        // Splits the shown caption at each newline and checks that every line fits the label. At
        // each break it puts back the original's character when the break used a space (dropped by
        // the wrap) or a newline that was already in the text. With a wrap after "/" or anywhere,
        // nothing was dropped, so nothing is put back. If the rebuilt text equals the original, no
        // character was lost or added.
        for (;;) {
            const size_t end = shown.find('\n', start);
            const std::string line = shown.substr(start, end == std::string::npos ? end : end - start);
            EXPECT_LE(measure.Canvas()->TextWidth(line), label->Width()) << line;
            if (c.Joint == '/' && end != std::string::npos) {
                EXPECT_TRUE(line.ends_with('/')) << line;
            }
            joined += line;
            if (end == std::string::npos) break;
            if (c.Joint == ' ' || original[joined.size()] == '\n') joined += original[joined.size()];
            start = end + 1;
        }
        EXPECT_EQ(joined, original);
        // The label's parent is the form itself, or the scroll box when the text is too tall.
        TWinControl* holder = label->Parent();
        EXPECT_LE(label->Left() + label->Width(), holder->ClientWidth());
        // Compares right edges in screen coordinates, which still holds when the label sits inside
        // the scroll box.
        EXPECT_LE(holder->ClientToScreen({label->Left() + label->Width(), 0}).X,
                  form->ClientToScreen({form->ClientWidth(), 0}).X);
        EXPECT_EQ(form->MessageScrollBox != nullptr, c.Scrolls);
        if (c.Scrolls) {
            EXPECT_EQ(holder, static_cast<TWinControl*>(form->MessageScrollBox));
            EXPECT_GT(label->Height(), holder->ClientHeight());
            EXPECT_TRUE(form->MessageScrollBar->Visible());
            // When scrolling, the scroll box's height takes the place of the label's in the height
            // sum.
            EXPECT_EQ(form->ClientHeight(), 25 + form->MessageScrollBox->Height() + 50);
            // The wheel over the text scrolls it.
            form->Show();
            Session.Pump();
            // A downward wheel turn over the text moves the bar off 0 and the label above the top
            // of its holder.
            Session.Wheel(-240, holder->ClientToScreen({10, 10}));
            Session.Pump();
            EXPECT_GT(form->MessageScrollBar->Position(), 0);
            EXPECT_LT(label->Top(), 0);
        } else {
            EXPECT_EQ(holder, static_cast<TWinControl*>(form));
            EXPECT_EQ(form->ClientHeight(), 25 + label->Height() + 50);
        }
        form->Free();
    }
}

// A file name with an "&" shows it: the text has no accelerators.
TEST_F(TlxSkinMessageTest, AnAmpersandInTheTextIsShown) {
    const std::string text = "/videos/Tom & Jerry.avi";
    auto* form = Msg->CreateTypedMessageForm(text, mtWarning, {mbOK}, MessagePosCentred, MessagePosCentred);
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(*form->Message->Font());
    // The label is as wide as the whole text measured with its "&", so the "&" is drawn and not
    // taken as an accelerator.
    EXPECT_EQ(form->Message->Width(), measure.Canvas()->TextWidth(text));
    form->Free();
}

TEST_F(TlxSkinMessageTest, ASkinnedBoxMayBeNarrowerThanItsFramePictureDownToTheFormMinimum) {
    // A frame picture 160 wide with borders of 10 at either side and a
    // minimum form width of 120.
    TFrameSkin frame(false, false);
    TlxSkinContent& c = frame.Skin.Content();
    // Stretches a frame picture to 160 wide so that it is wider than the box will be.
    auto widen = [](const TBitmap& B) {
        TBitmap wide(160, B.Height());
        wide.Canvas()->StretchDraw({0, 0, 160, B.Height()}, const_cast<TBitmap*>(&B));
        return wide;
    };
    c.FPicture = std::make_unique<TBitmap>(widen(*c.FPicture));
    c.FInActivePicture = std::make_unique<TBitmap>(widen(*c.FInActivePicture));
    // The client area runs from 10 to 150, leaving a 10-pixel border on each side; the corner
    // points, caption and buttons rectangles are moved to fit the 160 width.
    c.ClRect = {10, 25, 150, 55};
    c.MaskRectArea = c.ClRect;
    c.RTPoint.X = c.RBPoint.X = 100;
    c.CaptionRect = {8, 4, 152, 20};
    c.ButtonsRect = {130, 4, 152, 20};
    c.HitTestRTPoint.X = c.HitTestRBPoint.X = 152;
    c.FormMinWidth = 120;
    SD = new TlxSkinData(Main);
    frame.Skin.LoadInto(SD);
    Msg->SetSkinData(SD);
    auto* form =
        Msg->CreateTypedMessageForm("Hi", mtInformation, {mbOK}, MessagePosCentred, MessagePosCentred);
    EXPECT_EQ(form->LVX->GetMinWidth(), 120);
    // "Hi" with one OK button needs 70 + 20 + 20 = 110 of client. Adding the two 10-pixel borders
    // gives 130, narrower than the 160 picture but not below the minimum of 120.
    EXPECT_EQ(form->ClientWidth(), 110);
    EXPECT_EQ(form->Width(), 130);
    form->Free();
}

// ---- Texts

TEST_F(TlxSkinMessageTest, CaptionsComeFromTheStringTableWhenTheSkinHasOneElseBuiltIn) {
    // mtCustom takes its caption from the application title.
    Application->SetTitle("App title");
    auto texts = [&](TMsgDlgType Type, TMsgDlgButtons Buttons) {
        auto* form = Msg->CreateTypedMessageForm("Text", Type, Buttons, MessagePosCentred, MessagePosCentred);
        std::vector<std::string> out{form->Caption()};
        for (const auto& name : ButtonNames(form))
            out.push_back(ButtonOf(form, name)->Caption());
        form->Free();
        return out;
    };
    using V = std::vector<std::string>;
    // The built-in texts give Close no accelerator, unlike Yes and No.
    EXPECT_EQ(texts(mtWarning, {mbYes, mbNo, mbClose}), (V{"Warning", "&Yes", "&No", "Close"}));
    EXPECT_EQ(texts(mtCustom, {mbOK}), (V{"App title", "OK"}));
    SD = new TlxSkinData(Main);
    Msg->SetCtrlSkinData(SD);
    EXPECT_EQ(texts(mtError, {mbRetry}), (V{"Error", "&Retry"})) << "a skin data object without a table";
    SD->SetResourceStrData(Strings({"MSG_BTN_YES=是(&Y)", "MSG_BTN_CLOSE=关闭", "MSG_CAP_WARNING=警告"}));
    // Keys missing from the table give empty texts, here for No.
    EXPECT_EQ(texts(mtWarning, {mbYes, mbNo, mbClose}), (V{"警告", "是(&Y)", "", "关闭"}));
    EXPECT_EQ(texts(mtConfirmation, {mbOK}), (V{"", ""})) << "missing keys";
    // The mtCustom caption stays the application title even when a table is present.
    EXPECT_EQ(texts(mtCustom, {mbOK}), (V{"App title", ""}));
    // The check box's caption falls back to the built-in text when the key is missing.
    Msg->SetShowAgainFlag(true);
    auto* form = Msg->CreateTypedMessageForm("Text", mtWarning, {mbOK}, MessagePosCentred, MessagePosCentred);
    EXPECT_EQ(form->DisplayCheckBox->Caption(), "Do not display this message again");
    form->Free();
    // A key added to the table in place is used by the next box that is built.
    SD->ResourceStrData()->ResStrings().Add("MSG_CAP_SHOWFLAG=不再显示此消息");
    form = Msg->CreateTypedMessageForm("Text", mtWarning, {mbOK}, MessagePosCentred, MessagePosCentred);
    EXPECT_EQ(form->DisplayCheckBox->Caption(), "不再显示此消息");
    form->Free();
    // MessageDlg2 with mtCustom shows its own caption and no icon picture.
    form = Msg->CreateCaptionedMessageForm("Text", "提示", mtCustom, {mbOK}, MessagePosCentred,
                                           MessagePosCentred);
    EXPECT_EQ(form->Caption(), "提示");
    auto* image = dynamic_cast<TImage*>(form->FindComponent("Image"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Picture()->Empty());
    form->Free();
}

// ---- The check box's value, the freeing, help

TEST_F(TlxSkinMessageTest, ShowAgainFlagValueIsWrittenBackAndTheBoxFreedOnEveryPath) {
    Msg->SetShowAgainFlag(true);
    // The box starts ticked, because ShowAgainFlagValue is false; unticking it and pressing OK
    // writes back true.
    auto untickThenOk = [&](TlxMessageForm* f) {
        Session.Click(Centre(f->DisplayCheckBox));
        Session.Click(Centre(ButtonOf(f, "OK")));
    };
    EXPECT_EQ(Box([&] { return Msg->MessageDlg("Text", mtInformation, {mbOK}, 0); }, untickThenOk), mrOk);
    EXPECT_TRUE(Msg->ShowAgainFlagValue());
    EXPECT_EQ(TopLevelCount(), TopLevelsBefore);

    // The owner's handler raises: the value still goes back (here the
    // handler itself unticks the box first) and the box is freed.
    Msg->SetShowAgainFlagValue(true); // the box starts unticked
    Msg->OnSetShowPos = [](int&, int&, int, int) {
        // OnSetShowPos runs while the form exists, so the handler can find it among Screen's
        // forms, tick it, and then throw.
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* f = dynamic_cast<TlxMessageForm*>(Screen->Forms(i)))
                f->DisplayCheckBox->SetChecked(true);
        throw std::runtime_error("handler");
    };
    // The exception reaches the caller, yet the ticked state is written back as false and no
    // message form is left.
    EXPECT_THROW(Msg->MessageDlgPos("Text", mtWarning, {mbOK}, 0, 10, 10), std::runtime_error);
    EXPECT_FALSE(Msg->ShowAgainFlagValue());
    EXPECT_EQ(TopLevelCount(), TopLevelsBefore);
    for (int i = 0; i < Screen->FormCount(); ++i)
        EXPECT_EQ(dynamic_cast<TlxMessageForm*>(Screen->Forms(i)), nullptr);

    // The wide box never touches it.
    EXPECT_EQ(Box([&] { return Msg->WideMessageDlg("Text", mtInformation, {mbOK}, 0); },
                  [&](TlxMessageForm* f) {
                      EXPECT_EQ(f->DisplayCheckBox, nullptr);
                      Session.Click(Centre(ButtonOf(f, "OK")));
                  }),
              mrOk);
    EXPECT_FALSE(Msg->ShowAgainFlagValue());
}

TEST_F(TlxSkinMessageTest, APositionedBoxGoesWhereTheOwnerSays) {
    // The handler gets the asked-for 30,40 and the box's size; moving by 100,50 must place the box
    // at 130,90.
    Msg->OnSetShowPos = [](int& X, int& Y, int W, int H) {
        EXPECT_EQ(X, 30);
        EXPECT_EQ(Y, 40);
        EXPECT_GT(W, 0);
        EXPECT_GT(H, 0);
        X += 100;
        Y += 50;
    };
    TRect bounds;
    Box([&] { return Msg->MessageDlgPos("Text", mtInformation, {mbOK}, 0, 30, 40); },
        [&](TlxMessageForm* f) {
            bounds = f->BoundsRect();
            Session.Key(VK_RETURN);
        });
    EXPECT_EQ(bounds.TopLeft(), (TPoint{130, 90}));
    Box([&] { return Msg->WideMessageDlgPos("Text", mtInformation, {mbOK}, 0, 30, 40); },
        [&](TlxMessageForm* f) {
            bounds = f->BoundsRect();
            Session.Key(VK_RETURN);
        });
    // The wide variant does not call OnSetShowPos, so its box keeps 30,40.
    EXPECT_EQ(bounds.TopLeft(), (TPoint{30, 40})) << "the wide box asks no one";
}

TEST_F(TlxSkinMessageTest, TheHelpButtonShowsOnlyWithAHelpFileAndOpensItWithoutClosing) {
    // Each look is waited for, as a healthy disk answers it however loaded
    // the machine.
    SetHelpLookWaitMs(TFileDoor::AnswerMs);
    std::vector<std::string> opened;
    // Replaces the shell opener with one that only records its target; the previous opener is
    // restored at the end.
    TShellOpener previous = SetShellOpener([&](const std::string& Target) {
        opened.push_back(Target);
        return true;
    });
    auto* form = Msg->CreateTypedMessageForm("Text", mtInformation, {mbOK, mbHelp}, MessagePosCentred,
                                             MessagePosCentred, "no-such-help.chm");
    // With a help file that does not exist, the Help button is left out and the single OK button
    // is centred.
    EXPECT_EQ(ButtonNames(form), (std::vector<std::string>{"OK"}));
    EXPECT_EQ(ButtonOf(form, "OK")->Left(), (form->ClientWidth() - 70) / 2);
    form->Free();

    TTempFolder folder;
    const std::string help = folder.Write("help.chm", "help");
    bool stillOpen = false;
    const int result = Box(
        [&] {
            return Msg->MessageDlgHelp("Text", mtInformation, {mbOK, mbHelp}, 7, help);
        },
        [&](TlxMessageForm* f) {
            EXPECT_EQ(f->HelpContext, 7);
            // Help opens the file through the opener and leaves the box showing, so OK is still
            // needed to end it.
            Session.Click(Centre(ButtonOf(f, "Help")));
            Session.Pump();
            stillOpen = f->Visible();
            Session.Click(Centre(ButtonOf(f, "OK")));
        });
    SetShellOpener(previous);
    // Puts back the per-look wait that the test changed at its start.
    SetHelpLookWaitMs(TFileDoor::SliceMs);
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(opened, (std::vector<std::string>{help}));
}

// A help file on a mount whose calls are held at the door's gate, as the
// kernel holds them on a share that stopped answering: the box is built
// within a slice and offers Help, a click on it returns at once, and the
// help opens once the look answers.
TEST_F(TlxSkinMessageTest, AHelpFileWhoseLookIsHeldKeepsTheBoxServedAndOpensOnceItAnswers) {
    std::vector<std::string> opened;
    TShellOpener previous = SetShellOpener([&](const std::string& Target) {
        opened.push_back(Target);
        return true;
    });
    TTempFolder folder;
    const std::string help = folder.Write("help.chm", "help");
    // The temporary folder's path without its last character, given to the door as a mount point.
    const std::string mount = folder.Path().substr(0, folder.Path().size() - 1);
    TFileDoor& door = TFileDoor::Instance();
    door.SetGivenMountPoints({mount});
    {
        // While the gate is held, the door's calls for this mount do not answer.
        THeldMountGate gate(mount);
        auto* form = Msg->CreateTypedMessageForm("Text", mtInformation, {mbOK, mbHelp}, MessagePosCentred,
                                                 MessagePosCentred, help);
        // Building the box with the held file must return, with the door having judged the mount
        // as answering.
        EXPECT_TRUE(door.Answering(mount)) << "the box waited until the door judged the mount";
        EXPECT_EQ(ButtonNames(form), (std::vector<std::string>{"OK", "Help"}));
        // The click must return at once; the file opens only after the gate answers.
        form->HelpButtonClick(form);
        EXPECT_TRUE(door.Answering(mount)) << "the click waited until the door judged the mount";
        gate.Answer();
        // Waits up to 30000 ms for the opener to record the help file.
        Session.RunUntil([&] { return !opened.empty(); }, 30000);
        form->Free();
    }
    // Clears the mount points so that later tests see no given mounts.
    door.SetGivenMountPoints({});
    SetShellOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{help}));
}

// ---- Pictures

TEST_F(TlxSkinMessageTest, GoldenInformationBoxWithOkInTheBuiltInLookAndTheTestSkin) {
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "test skin" : "built-in");
        // The skinned pass applies the same SD to both the frame and the controls.
        if (skinned) {
            SD = new TlxSkinData(Main);
            LoadSkin();
            Msg->SetSkinData(SD);
            Msg->SetCtrlSkinData(SD);
        }
        TBitmap shot;
        Box([&] { return Msg->MessageDlg("The conversion has finished.", mtInformation, {mbOK}, 0); },
            [&](TlxMessageForm* f) {
                // Pumps first so the box is painted before the shot; Return then closes it.
                Session.Pump();
                shot = Session.WindowShot(f->Handle());
                Session.Key(VK_RETURN);
            });
        EXPECT_TRUE(MatchesGolden(shot, std::string("skin/dialogs/message/information-ok-") +
                                            (skinned ? "test-skin" : "built-in")));
    }
}

} // namespace
