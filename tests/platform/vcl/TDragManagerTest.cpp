/*
 * Drag-and-drop and drag-docking tests that drive mouse and key input through Session and compare
 * the events the controls report. The TDragTest fixture builds a form with a windowless,
 * automatically dragged A above the windowed panels B and C. A's and B's handlers append one
 * string per event to Log, and each test checks that sequence, the cursor shape and the drag
 * state. TDockTest builds on the same form, turns B and C into dock sites and adds a windowed Tool
 * that docks when dragged. Handlers get coordinates local to the control named: screen 30,120 over
 * B, whose corner is 20,100, is logged as 10,20.
 */
#include "VclProbes.h"

#include "platform/vcl/TDragDockObject.h"
#include "platform/vcl/TDragManager.h"

namespace {

// Form at the screen's origin: A (windowless, dragged) at 10,10; B and C
// (windowed) side by side below it.
class TDragTest : public TVclFixture {
protected:
    // Pumping after Show lets the form and its windows be created before any test moves the mouse.
    void SetUp() override {
        TVclFixture::SetUp();
        Form = MakeForm(0, 0, 400, 300);
        A = Place<TProbeGraphic>("A", Form, {10, 10, 50, 40});
        B = Place<TProbePanel>("B", Form, {20, 100, 140, 200});
        C = Place<TProbePanel>("C", Form, {200, 100, 320, 200});
        A->SetDragMode(dmAutomatic);
        A->OnStartDrag = [this](TObject* Sender, TDragObject*&) { Log.push_back(Name(Sender) + " start"); };
        A->OnEndDrag = [this](TObject* Sender, TObject* Target, int X, int Y) {
            Log.push_back(Name(Sender) + " end on " + Name(Target) + " " + At(X, Y));
        };
        A->OnClick = [this](TObject*) { Log.push_back("A click"); };
        B->OnDragOver = [this](TObject* Sender, TObject* Source, int X, int Y, TDragState State,
                               bool& Accept) {
            // The string is picked by State's ordinal value, so this array must follow
            // TDragState's order.
            static const char* states[] = {"enter", "leave", "move"};
            Log.push_back(Name(Sender) + " " + states[State] + " " + Name(Source) + " " + At(X, Y));
            // Tests set AcceptOnB to false to make B refuse while still logging that it was asked.
            Accept = AcceptOnB;
        };
        B->OnDragDrop = [this](TObject* Sender, TObject* Source, int X, int Y) {
            Log.push_back(Name(Sender) + " drop " + Name(Source) + " " + At(X, Y));
        };
        Form->Show();
        Session.Pump();
    }
    // Each control is owned by Form, so the form frees it; the parent is set before the bounds so
    // the rect is taken relative to that parent.
    template <class T> T* Place(const char* AName, TWinControl* Parent, TRect R) {
        auto* c = new T(Form);
        c->SetName(AName);
        c->SetParent(Parent);
        c->SetBoundsRect(R);
        return c;
    }
    // A component logs its name, any other object logs "object" and null logs "nothing"; the tests
    // read targets and sources through this.
    static std::string Name(TObject* O) {
        if (auto* c = dynamic_cast<TComponent*>(O)) return c->Name();
        return O ? "object" : "nothing";
    }
    static std::string At(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
    void Move(TPoint P) {
        Session.MouseMove(P);
        Session.Pump();
    }
    // Wraps GetCursor so the tests can compare the current cursor with the IDC_ shapes.
    int CursorShape() const { return GetCursor(); }

    TForm* Form = nullptr;
    TProbeGraphic* A = nullptr;
    TProbePanel* B = nullptr;
    TProbePanel* C = nullptr;
    bool AcceptOnB = true;
    std::vector<std::string> Log;
};

} // namespace

TEST_F(TDragTest, AControlDraggedOntoOneThatTakesItIsDropped) {
    Move({20, 20});
    Session.MouseDown({20, 20});
    Session.Pump();
    EXPECT_TRUE(A->Dragging());
    // B is at 20,100, so 30,120 reaches its handler as 10,20 and 40,130 as 20,30.
    Move({30, 120}); // over B: asked, takes it
    EXPECT_EQ(CursorShape(), IDC_DRAG);
    Move({40, 130});
    Move({250, 150}); // over C, which has no OnDragOver: refuses
    EXPECT_EQ(CursorShape(), IDC_NO);
    // Back over B at 40,50 in B's terms. B was last left, so it logs a fresh enter and then the
    // drop, both at that point.
    Move({60, 150});
    Session.MouseUp({60, 150});
    Session.Pump();
    EXPECT_FALSE(A->Dragging());
    EXPECT_EQ(CursorShape(), IDC_ARROW);
    // The leave is reported in B's own coordinates even when the mouse is over C: 250-20,150-100
    // gives 230,50.
    EXPECT_EQ(Log,
              (std::vector<std::string>{"A start", "B enter A 10,20", "B move A 20,30", "B leave A 230,50",
                                        "B enter A 40,50", "B drop A 40,50", "A end on B 40,50"}))
        << "the press belongs to the drag: no click";
}

TEST_F(TDragTest, ARefusedOrCancelledDragDropsNothing) {
    AcceptOnB = false;
    // B refuses, so there is no target. The end event then reports the point relative to A itself:
    // 60-10,150-10 gives 50,140.
    Session.Drag({20, 20}, {60, 150});
    Session.Pump();
    EXPECT_EQ(Log.back(), "A end on nothing 50,140");
    EXPECT_EQ(std::count_if(Log.begin(), Log.end(), [](auto& e) { return e.find("drop") != e.npos; }), 0);

    // Escape ends it where it is; the release that follows is a plain release.
    AcceptOnB = true;
    Log.clear();
    Move({20, 20});
    Session.MouseDown({20, 20});
    Move({60, 150});
    // Escape ends the drag before the release, so the end event names no target. The MouseUp that
    // follows must add nothing to Log.
    Session.Key(VK_ESCAPE);
    Session.Pump();
    EXPECT_FALSE(A->Dragging());
    EXPECT_EQ(CursorShape(), IDC_ARROW);
    Session.MouseUp({60, 150});
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"A start", "B enter A 40,50", "A end on nothing 50,140"}));

    // So does the other button.
    Log.clear();
    Session.MouseDown({20, 20});
    Move({60, 150});
    // Pressing the right button while the left still drags cancels the drag just as Escape does.
    Session.MouseDown({60, 150}, TMouseButton::mbRight);
    Session.Pump();
    EXPECT_FALSE(A->Dragging());
    EXPECT_EQ(Log.back(), "A end on nothing 50,140");
}

TEST_F(TDragTest, AManualDragMovesOnlyPastItsThreshold) {
    A->SetDragMode(dmManual);
    // With dmManual nothing drags until BeginDrag. Passing false with 8 starts the drag at once,
    // and "A start" is logged, but drag-over waits until the mouse has moved 8 pixels from the
    // press.
    A->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { A->BeginDrag(false, 8); };
    Session.MouseMove({20, 20});
    Session.MouseDown({20, 20});
    // From 20,20 to 27,27 is 7 pixels on each axis, under the threshold of 8.
    Move({27, 27}); // inside the threshold: nothing asked yet
    EXPECT_EQ(Log, (std::vector<std::string>{"A start"}));
    Move({30, 120});
    Session.MouseUp({30, 120});
    Session.Pump();
    EXPECT_EQ(Log,
              (std::vector<std::string>{"A start", "B enter A 10,20", "B drop A 10,20", "A end on B 10,20"}));

    // A release inside the threshold ends the drag with nothing dropped.
    Log.clear();
    Session.MouseDown({20, 20});
    Move({22, 22});
    // Released at 22,22, still under the threshold. The end names no target and gives 12,12,
    // relative to A at 10,10.
    Session.MouseUp({22, 22});
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"A start", "A end on nothing 12,12"}));
}

TEST_F(TDragTest, ADragObjectOfTheHandlersOwnIsTheSource) {
    TDragObject own;
    // This handler replaces the logging one, so "A start" is missing. Because the supplied
    // TDragObject is not a TComponent, B logs its source as "object", while the end event still
    // goes to A.
    A->OnStartDrag = [&](TObject*, TDragObject*& Object) { Object = &own; };
    Session.Drag({20, 20}, {30, 120});
    Session.Pump();
    EXPECT_EQ(Log,
              (std::vector<std::string>{"B enter object 10,20", "B drop object 10,20", "A end on B 10,20"}));
}

TEST_F(TDragTest, ControlsFreedDuringADragLeaveItSafely) {
    // The target goes while asked: the drop finds nobody.
    B->OnDragOver = [this](TObject*, TObject*, int, int, TDragState, bool& Accept) {
        Accept = true;
        // Freeing B while it is being asked must not leave the drop aimed at it. The end reports
        // no target, at A-local 20,110.
        B->Free();
    };
    Session.Drag({20, 20}, {30, 120});
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"A start", "A end on nothing 20,110"}));

    // The dragged control goes: the drag ends without a word.
    Log.clear();
    Session.MouseDown({20, 20});
    Move({250, 150});
    ASSERT_TRUE(A->Dragging());
    // Freeing the dragged control mid-drag must clear the manager's drag control and restore the
    // cursor, and it sends no end event.
    A->Free();
    EXPECT_EQ(TDragManager::DragControl(), nullptr);
    EXPECT_EQ(CursorShape(), IDC_ARROW);
    Session.MouseUp({250, 150});
    Session.Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"A start"}));
}

TEST_F(TDragTest, ADragEndsThroughTheApplicationsOwnLoop) {
    // The loop of Application->Run and ShowModal, not the window system's pump.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Log.clear();
        Session.Drag({20, 20}, {30, 120}, 2);
        // The application's own message loop, not Session.Pump, has to finish the drag. Running
        // two rounds shows the drag state is reset, so a second drag starts again.
        Application->ProcessMessages();
        EXPECT_FALSE(A->Dragging());
        EXPECT_EQ(CursorShape(), IDC_ARROW);
        EXPECT_EQ(Log.back(), "A end on B 10,20");
        EXPECT_EQ(Log.front(), "A start") << "a later drag starts too";
    }
    // Escape there ends it as well.
    Log.clear();
    Session.MouseMove({20, 20});
    Session.MouseDown({20, 20});
    Session.MouseMove({60, 150});
    Session.Key(VK_ESCAPE);
    Application->ProcessMessages();
    EXPECT_FALSE(A->Dragging());
    Session.MouseUp({60, 150});
    Application->ProcessMessages();
    EXPECT_EQ(Log.back(), "A end on nothing 50,140");
}

namespace {

// Two dock sites and a windowed control docked by dragging.
class TDockTest : public TDragTest {
protected:
    void SetUp() override {
        TDragTest::SetUp();
        // Removing the drag-over handler inherited from TDragTest leaves only dock events in B's
        // log.
        B->OnDragOver = nullptr;
        B->SetDockSite(true);
        C->SetDockSite(true);
        Tool = Place<TProbePanel>("Tool", Form, {300, 10, 340, 40});
        Tool->SetDragKind(dkDock);
        Tool->SetDragMode(dmAutomatic);
        for (TProbePanel* site : {B, C}) {
            site->OnDockOver = [this](TObject* S, TDragDockObject* D, int X, int Y, TDragState State,
                                      bool& Accept) {
                static const char* states[] = {"enter", "leave", "move"};
                Log.push_back(Name(S) + " dock " + states[State] + " " + At(X, Y));
                // A site refuses when its name equals Refusing, which the tests set to "B".
                Accept = Name(S) != Refusing;
                // Every dock event must carry Tool as the docking control.
                EXPECT_EQ(D->Control(), Tool);
            };
            site->OnDockDrop = [this](TObject* S, TDragDockObject* D, int, int) {
                // Logging the new parent shows that Tool has already been reparented when
                // OnDockDrop runs, as "B docked B" expects.
                Log.push_back(Name(S) + " docked " + Name(D->Control()->Parent()));
            };
            site->OnUnDock = [this](TObject* S, TControl* Client, TWinControl* NewTarget, bool& Allow) {
                Log.push_back(Name(S) + " undock " + Name(Client) + " to " + Name(NewTarget));
                // The site named by KeepIn vetoes losing its client, so the move to the new site
                // is cancelled.
                Allow = KeepIn != Name(S);
            };
        }
        Tool->OnEndDock = [this](TObject*, TObject* Target, int, int) {
            Log.push_back("end dock on " + Name(Target));
        };
    }
    TProbePanel* Tool = nullptr;
    std::string Refusing, KeepIn;
};

} // namespace

TEST_F(TDockTest, ADockSiteTakesTheDraggedControlAsAChild) {
    // Held 5,5 from its corner and let go at 60,150: it stands at 35,45 of B.
    Session.Drag({305, 15}, {60, 150}, 2);
    Session.Pump();
    EXPECT_EQ(Tool->Parent(), B);
    // The drop point in B's terms is 60-20,150-100, which is 40,50. Subtracting the 5,5 grip gives
    // 35,45, and Tool's 40x30 size gives 75,75.
    EXPECT_EQ(Tool->BoundsRect(), (TRect{35, 45, 75, 75}));
    EXPECT_EQ(Log, (std::vector<std::string>{"B dock enter 40,50", "B docked B", "end dock on B"}));

    // From one site to another: the old one is asked first and may keep it.
    Log.clear();
    KeepIn = "B";
    // Tool now sits at screen 55,145, so pressing at 60,150 grips it 5,5 from its corner again.
    Session.Drag({60, 150}, {250, 150}, 1);
    Session.Pump();
    EXPECT_EQ(Tool->Parent(), B);
    // C accepts, but B is asked first and refuses. Tool stays in B, and the end names no target.
    EXPECT_EQ(Log,
              (std::vector<std::string>{"B dock enter 40,50", "B dock leave 230,50", "C dock enter 50,50",
                                        "B undock Tool to C", "end dock on nothing"}));
    KeepIn.clear();
    Log.clear();
    Session.Drag({60, 150}, {250, 150}, 1);
    Session.Pump();
    EXPECT_EQ(Tool->Parent(), C);
    EXPECT_EQ(Log.back(), "end dock on C");
}

TEST_F(TDockTest, OutsideADockSiteOrRefusedNothingMoves) {
    Session.Drag({305, 15}, {380, 250}, 1); // the form itself is no dock site
    Session.Pump();
    EXPECT_EQ(Tool->Parent(), Form);
    EXPECT_EQ(Tool->BoundsRect(), (TRect{300, 10, 340, 40}));
    EXPECT_EQ(Log, (std::vector<std::string>{"end dock on nothing"}));

    Log.clear();
    Refusing = "B";
    Session.Drag({305, 15}, {60, 150}, 1);
    Session.Pump();
    EXPECT_EQ(Tool->Parent(), Form);
    EXPECT_EQ(Log, (std::vector<std::string>{"B dock enter 40,50", "end dock on nothing"}));
}

TEST_F(TDockTest, DockingEndsThroughTheApplicationsOwnLoop) {
    Session.Drag({305, 15}, {60, 150}, 2);
    Application->ProcessMessages();
    EXPECT_EQ(Tool->Parent(), B);
    EXPECT_EQ(Log, (std::vector<std::string>{"B dock enter 40,50", "B docked B", "end dock on B"}));
    Log.clear();
    Session.Drag({60, 150}, {250, 150}, 1);
    Application->ProcessMessages();
    EXPECT_EQ(Tool->Parent(), C);
    EXPECT_EQ(Log.back(), "end dock on C");
}
