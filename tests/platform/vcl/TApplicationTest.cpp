/*
 * Tests the application object: CreateForm builds a registered form class from its text
 * description, binds its fields and handler names, and makes it the main form, while a class
 * without a description is refused. Exceptions thrown by handlers must reach OnException.
 * Characters that arrive with a key taken by OnMessage or by a message filter must not reach the
 * focused control. Before each test, SetUp registers the probe classes, each naming its base, and
 * stores the description under the form's class name.
 */
#include "VclProbes.h"

#include "platform/vcl/TClassRegistry.h"
#include "platform/vcl/TFormResources.h"

#include <gtest/gtest.h>

namespace {

class TProbeMainForm : public TForm {
public:
    using TForm::TForm;
    TProbeButton* OkButton = nullptr;
    TProbePanel* Panel1 = nullptr;
    std::vector<std::string> Log;
    // Logs whether OkButton is already bound when OnCreate runs, so the test can see that fields
    // are filled before the create handler.
    void FormCreate(TObject*) {
        Log.push_back("create, button " + std::string(OkButton ? "bound" : "missing"));
    }
    void OkClick(TObject*) { Log.push_back("ok"); }
};

class TApplicationFixture : public TVclFixture {
protected:
    void SetUp() override {
        TVclFixture::SetUp();
        RegisterClass<TProbePanel>("TProbePanel", "TCustomControl");
        RegisterClass<TProbeButton>("TProbeButton", "TProbePanel");
        // Field and Handler tie names used in the description to members, so object names such as
        // OkButton and handler names such as OkClick resolve through them.
        RegisterClass<TProbeMainForm>("TProbeMainForm", "TForm")
            .Field("OkButton", &TProbeMainForm::OkButton)
            .Field("Panel1", &TProbeMainForm::Panel1)
            .Handler("FormCreate", &TProbeMainForm::FormCreate)
            .Handler("OkClick", &TProbeMainForm::OkClick);
        // bsNone leaves no border, so the client area is the full 320 wide, and alTop stretches
        // Panel1 from its written width of 100 to the {0, 0, 320, 50} the test expects.
        RegisterFormResource("TProbeMainForm", R"(object ProbeMainForm: TProbeMainForm
  Left = 10
  Top = 20
  Width = 320
  Height = 200
  Caption = '主窗口'
  BorderStyle = bsNone
  OnCreate = FormCreate
  object Panel1: TProbePanel
    Left = 0
    Top = 0
    Width = 100
    Height = 50
    Align = alTop
    object OkButton: TProbeButton
      Left = 5
      Top = 5
      Width = 40
      Height = 20
      OnClick = OkClick
    end
  end
end
)");
    }
    // A shown form whose focused panel adds each character it is given to ATyped.
    void FocusTypingPanel(std::string& ATyped) {
        TForm* form = MakeForm(0, 0, 100, 100);
        auto* panel = new TProbePanel(form);
        panel->SetParent(form);
        // ATyped is captured by reference, so the caller's string must outlive every key that
        // reaches the panel; the cast keeps one byte per character, which is enough for the ASCII
        // these tests type.
        panel->OnKeyPress = [&ATyped](TObject*, char32_t& Key) { ATyped += static_cast<char>(Key); };
        form->Show();
        Session.Pump();
        panel->SetFocus();
        Session.Pump();
    }
};

} // namespace

TEST_F(TApplicationFixture, CreateFormBuildsTheFormFromItsDescription) {
    TProbeMainForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_EQ(form->Log, std::vector<std::string>{"create, button bound"});
    EXPECT_EQ(form->Caption(), "主窗口");
    EXPECT_EQ(form->OkButton->Parent(), form->Panel1);
    EXPECT_EQ(form->Panel1->BoundsRect(), (TRect{0, 0, 320, 50}));
    ASSERT_GE(Screen->FormCount(), 1);
    EXPECT_EQ(Screen->Forms(Screen->FormCount() - 1), form);

    form->Show();
    Session.Pump();
    EXPECT_EQ(form->Panel1->Width(), form->ClientWidth());
    Session.Click(Centre(form->OkButton));
    Session.Pump();
    EXPECT_EQ(form->Log.back(), "ok");
    EXPECT_EQ(Screen->ActiveForm(), form);

    // Closing the main form ends the program's loop.
    form->Close();
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(TApplicationFixture, AFormClassWithoutADescriptionIsRefused) {
    class TUndescribed : public TForm {
    public:
        using TForm::TForm;
    };
    // Beyond the throw, the test requires that Application owns no component afterwards.
    EXPECT_THROW(TCustomForm::Create<TUndescribed>(Application), EResNotFound);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(TApplicationFixture, ExceptionsFromHandlersReachHandleException) {
    TForm* form = MakeForm(0, 0, 100, 100);
    auto* b = new TProbeButton(form);
    b->SetParent(form);
    b->OnClick = [](TObject*) { throw EConvertError("bad input"); };
    std::vector<std::string> seen;
    Application->OnException = [&](TObject*, const std::exception& e) { seen.push_back(e.what()); };
    form->Show();
    Session.Pump();
    Session.Click(Centre(b));
    Session.Pump();
    // Cleared so the handler, which refers to the local vector, is not called after this test
    // ends.
    Application->OnException = nullptr;
    EXPECT_EQ(seen, std::vector<std::string>{"bad input"});
}

TEST_F(TApplicationFixture, CharactersOfAKeyThatOnMessageTookNeverReachTheFocus) {
    std::string typed;
    FocusTypingPanel(typed);
    Application->OnMessage = [](TMsg& M, bool& Handled) {
        if (M.message == WM_KEYDOWN && M.wParam == VK_F2) Handled = true;
    };
    Session.KeyDown(VK_F2);
    // Typed while F2, which OnMessage takes, is held down; only y and the a that Key('A') brings
    // should arrive, giving "ya".
    Session.Type("x"); // a character the taken key brought with it
    Session.KeyUp(VK_F2);
    Session.Type("y");
    Session.Key('A'); // a key left alone: its character arrives
    Session.Pump();
    Application->OnMessage = nullptr;
    EXPECT_EQ(typed, "ya");
}

// A menu that goes on the key it took never hears that key's release (the
// release acts nowhere): what is typed after the release reaches the focus.
TEST_F(TApplicationFixture, CharactersTypedAfterTheReleaseOfAKeyThatClosedAMenuReachTheFocus) {
    std::string typed;
    FocusTypingPanel(typed);
    uint64_t menu = 0;
    // menu is captured by reference because its id is assigned only after AddMessageFilter
    // returns; the filter takes every key press and, on Escape, removes itself from inside its own
    // call.
    menu = Application->AddMessageFilter([&](TMsg& M) {
        if (M.message != WM_KEYDOWN) return false;
        if (M.wParam == VK_ESCAPE) Application->RemoveMessageFilter(menu);
        return true;
    });
    Session.KeyDown(VK_ESCAPE);
    Session.Type("x"); // the character the taken key brought with it
    Session.KeyUp(VK_ESCAPE);
    Session.Type("y");
    Session.Pump();
    EXPECT_EQ(typed, "y");
}
