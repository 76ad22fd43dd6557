#include "VclProbes.h"

#include "platform/vcl/TAction.h"
#include "platform/vcl/TActionList.h"
#include "platform/vcl/TComponentReader.h"
#include "platform/vcl/TComponentWriter.h"

namespace {

class TActionTest : public TVclFixture {
protected:
    void SetUp() override {
        TVclFixture::SetUp();
        Form = MakeForm(0, 0, 300, 200);
        Button = new TProbeGraphic(Form);
        Button->SetName("Button");
        Button->SetParent(Form);
        Button->SetBounds(20, 20, 60, 24);
        List = new TActionList(Form);
        Save = new TAction(Form);
        Save->SetName("Save");
        Save->SetCaption("Save");
        Save->SetHint("Saves the list");
        Save->OnExecute = [this](TObject* Sender) {
            TComponent* by = dynamic_cast<TBasicAction*>(Sender)->ActionComponent();
            Log.push_back("execute " + (by ? by->Name() : std::string("code")));
        };
        Form->Show();
        Session.Pump();
    }
    void ClickButton() {
        Session.Click(Centre(Button));
        Session.Pump();
    }
    // One idle step of the program's own loop.
    void Idle() {
        Application->OnIdle = [](TObject*, bool& Done) { Done = false; };
        Application->HandleMessage();
        Application->OnIdle = nullptr;
    }

    TForm* Form = nullptr;
    TProbeGraphic* Button = nullptr;
    TActionList* List = nullptr;
    TAction* Save = nullptr;
    std::vector<std::string> Log;
};

} // namespace

TEST_F(TActionTest, AControlShowsItsActionAndRunsItOnAClick) {
    Button->SetCaption("Button");
    Button->SetAction(Save);
    EXPECT_EQ(Button->Caption(), "Save");
    EXPECT_EQ(Button->Hint(), "Saves the list");

    // Every later change reaches it.
    Save->SetCaption("Save as");
    Save->SetEnabled(false);
    EXPECT_EQ(Button->Caption(), "Save as");
    EXPECT_FALSE(Button->Enabled());
    Save->SetVisible(false);
    EXPECT_FALSE(Button->Visible());
    Save->SetVisible(true);
    Save->SetEnabled(true);

    ClickButton();
    EXPECT_EQ(Log, (std::vector<std::string>{"execute Button"}));
    EXPECT_EQ(Save->ActionComponent(), nullptr) << "set only while the action runs";

    // A handler of the control's own comes first and the action stays still.
    Button->OnClick = [this](TObject*) { Log.push_back("own click"); };
    ClickButton();
    EXPECT_EQ(Log, (std::vector<std::string>{"execute Button", "own click"}));

    // Without its action the control keeps what it took and runs nothing.
    Button->OnClick = nullptr;
    Button->SetAction(nullptr);
    Save->SetCaption("Other");
    ClickButton();
    EXPECT_EQ(Button->Caption(), "Save as");
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(TActionTest, ADisabledActionRunsNeitherByClickNorFromCode) {
    Button->SetAction(Save);
    // Its update disables it just before it would run.
    Save->OnUpdate = [this](TObject*) { Save->SetEnabled(false); };
    EXPECT_FALSE(Save->Execute());
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(Button->Enabled());
    ClickButton();
    EXPECT_TRUE(Log.empty());
}

TEST_F(TActionTest, TheListSeesItsActionsFirst) {
    Save->SetActionList(List);
    ASSERT_EQ(List->ActionCount(), 1);
    bool take = true;
    List->OnExecute = [&](TBasicAction* Action, bool& Handled) {
        Log.push_back("list " + Action->Name());
        Handled = take;
    };
    EXPECT_TRUE(Save->Execute());
    take = false;
    EXPECT_TRUE(Save->Execute());
    EXPECT_EQ(Log, (std::vector<std::string>{"list Save", "list Save", "execute code"}));

    // An action that leaves its list, or whose list goes, is on its own.
    Save->SetActionList(nullptr);
    EXPECT_EQ(List->ActionCount(), 0);
    Save->SetActionList(List);
    List->Free();
    EXPECT_EQ(Save->ActionList(), nullptr);
    Log.clear();
    EXPECT_TRUE(Save->Execute());
    EXPECT_EQ(Log, (std::vector<std::string>{"execute code"}));
}

TEST_F(TActionTest, ActionsUpdateThemselvesWhileTheProgramIdles) {
    auto* Loose = new TAction(Form); // in no list, followed by no control
    auto* Linked = new TAction(Form);
    Button->SetAction(Linked);
    Save->SetActionList(List);
    int saveUpdates = 0, looseUpdates = 0, linkedUpdates = 0;
    Save->OnUpdate = [&](TObject*) { ++saveUpdates; };
    Loose->OnUpdate = [&](TObject*) { ++looseUpdates; };
    Linked->OnUpdate = [&](TObject*) {
        ++linkedUpdates;
        Linked->SetEnabled(false);
    };
    Idle();
    EXPECT_EQ(saveUpdates, 1);
    EXPECT_EQ(looseUpdates, 0);
    EXPECT_EQ(linkedUpdates, 1);
    EXPECT_FALSE(Button->Enabled()) << "the control follows what the update decided";

    // A suspended list's actions rest; a list that handles the update stops the action's own.
    List->SetState(asSuspended);
    Idle();
    EXPECT_EQ(saveUpdates, 1);
    List->SetState(asNormal);
    List->OnUpdate = [](TBasicAction*, bool& Handled) { Handled = true; };
    Idle();
    EXPECT_EQ(saveUpdates, 1);

    // An update that frees another action does not trip the idle step.
    List->OnUpdate = nullptr;
    Save->OnUpdate = [&](TObject*) { Linked->Free(); };
    Idle();
    EXPECT_EQ(Button->Action(), nullptr);
    EXPECT_FALSE(Button->Enabled());
}

TEST_F(TActionTest, AFreedActionLeavesItsControlsAsTheyAre) {
    Button->SetAction(Save);
    Save->Free();
    EXPECT_EQ(Button->Action(), nullptr);
    EXPECT_EQ(Button->Caption(), "Save");
    ClickButton(); // nothing to run, nothing breaks
    EXPECT_TRUE(Log.empty());
}

TEST_F(TActionTest, AnActionsShortcutRunsItFromTheForm) {
    Save->SetActionList(List);
    Save->SetShortCut(ShortCut('K', {ssCtrl}));
    Session.KeyDown(VK_CONTROL);
    Session.Key('K');
    Session.KeyUp(VK_CONTROL);
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"execute code"}));

    Save->SetEnabled(false);
    Session.KeyDown(VK_CONTROL);
    Session.Key('K');
    Session.KeyUp(VK_CONTROL);
    Session.Pump();
    EXPECT_EQ(Log.size(), 1u);
}

TEST_F(TActionTest, AControlReadFromADescriptionKeepsWhatItWasGiven) {
    // While the action is being read, only properties still at their
    // defaults follow it.
    Button->SetCaption("Keep");
    Button->SetEnabled(false);
    Save->BeginLoading();
    Button->SetAction(Save);
    Save->EndLoading();
    EXPECT_EQ(Button->Caption(), "Keep");
    EXPECT_FALSE(Button->Enabled());
    EXPECT_EQ(Button->Hint(), "Saves the list");
    // After loading every change reaches it.
    Save->SetCaption("Save");
    Save->SetCaption("Now");
    EXPECT_EQ(Button->Caption(), "Now");
    EXPECT_TRUE(Button->Enabled());
}

TEST_F(TActionTest, AnActionWrittenInsideItsListJoinsIt) {
    TForm* form = MakeForm(0, 0, 100, 100);
    TComponentReader::ReadText(form, "object Form2: TForm\n"
                                     "  object List1: TActionList\n"
                                     "    object Open1: TAction\n"
                                     "      Caption = 'Open'\n"
                                     "    end\n"
                                     "  end\n"
                                     "end\n");
    auto* list = dynamic_cast<TActionList*>(form->FindComponent("List1"));
    auto* open = dynamic_cast<TAction*>(form->FindComponent("Open1"));
    ASSERT_TRUE(list && open);
    ASSERT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(list->Actions(0), open);
    EXPECT_EQ(open->ActionList(), list);
    // The list updates it while the program idles.
    list->OnUpdate = [this](TBasicAction* Action, bool&) { Log.push_back("update " + Action->Name()); };
    Idle();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "update Open1"), Log.end());

    // Written back and read again, it is still in its list.
    TForm* again = MakeForm(0, 0, 100, 100);
    TComponentReader::ReadText(again, TComponentWriter::WriteText(form));
    auto* list2 = dynamic_cast<TActionList*>(again->FindComponent("List1"));
    ASSERT_TRUE(list2);
    ASSERT_EQ(list2->ActionCount(), 1);
    EXPECT_EQ(list2->Actions(0)->Name(), "Open1");
}
