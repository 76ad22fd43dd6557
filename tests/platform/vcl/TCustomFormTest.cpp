/*
 * Checks the form and focus machinery through a headless Session: tab order, enter and exit order,
 * dialog keys, modal loops, window ownership and z-order, placement, sizing and timers. Most tests
 * build forms with MakeForm and probe buttons with Button, then drive input or Application->OnIdle
 * from inside a running ShowModal loop. Tests that free a form themselves first take it out of
 * Owned, so the fixture's list holds no freed form. Results are read from probe counters, ProbeLog
 * and window-system queries after the loops return.
 */
#include "VclProbes.h"

#include "platform/backend/headless/TMessageRecorder.h"
#include "platform/sys/MainThread.h"
#include "platform/vcl/TTimer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TCustomFormFixture : public TVclFixture {
protected:
    // A probe button is owned by the form its parent lies on, or by the parent itself when there
    // is no such form, and is sized 40 by 20.
    TProbeButton* Button(TWinControl* Parent, const char* Name, int X, int Y) {
        auto* b = new TProbeButton(GetParentForm(Parent) ? static_cast<TComponent*>(GetParentForm(Parent))
                                                         : Parent);
        b->SetName(Name);
        b->SetParent(Parent);
        b->SetBounds(X, Y, 40, 20);
        return b;
    }
    // The focused window handle is mapped back to its control; FocusedName gives "none" when no
    // control is found.
    TWinControl* Focused() { return TWinControl::FindControl(GetFocus()); }
    std::string FocusedName() {
        TWinControl* c = Focused();
        return c ? c->Name() : "none";
    }
};

} // namespace

TEST_F(TCustomFormFixture, TabCyclesByTabOrderSkippingWhatCannotTakeTheFocus) {
    TForm* form = MakeForm(0, 0, 300, 200);
    form->SetName("Form");
    auto* b1 = Button(form, "B1", 10, 10);
    auto* disabled = Button(form, "Disabled", 60, 10);
    auto* hidden = Button(form, "Hidden", 110, 10);
    auto* noStop = Button(form, "NoStop", 160, 10);
    auto* panel = new TProbePanel(form);
    panel->SetName("Panel");
    panel->SetParent(form);
    panel->SetBounds(10, 50, 200, 100);
    auto* inner = Button(panel, "Inner", 10, 10);
    auto* b0 = Button(form, "B0", 210, 10);
    // B0 is made last but given tab order 0, so it takes the first focus at Show.
    b0->SetTabOrder(0);
    disabled->SetEnabled(false);
    hidden->SetVisible(false);
    noStop->SetTabStop(false);
    (void)b1;
    (void)inner;
    form->Show();
    Session.Pump();
    EXPECT_EQ(FocusedName(), "B0");
    std::vector<std::string> order;
    // Four Tabs visit B1, then Inner inside the panel, wrap to B0, then B1 again. The disabled,
    // hidden and non-stop buttons are never reached.
    for (int i = 0; i < 4; ++i) {
        Session.Key(VK_TAB);
        Session.Pump();
        order.push_back(FocusedName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"B1", "Inner", "B0", "B1"}));
    Session.KeyDown(VK_SHIFT);
    Session.Key(VK_TAB);
    Session.KeyUp(VK_SHIFT);
    Session.Pump();
    EXPECT_EQ(FocusedName(), "B0");
}

TEST_F(TCustomFormFixture, FocusChangesExitTheOldFirstAndReachEveryControl) {
    TForm* form = MakeForm(0, 0, 300, 200);
    auto* a = Button(form, "A", 10, 10);
    auto* panel = new TProbePanel(form);
    panel->SetName("Panel");
    panel->SetParent(form);
    panel->SetBounds(10, 50, 200, 100);
    auto* inner = Button(panel, "Inner", 10, 10);
    auto* graphic = new TProbeGraphic(form);
    graphic->SetName("Graphic");
    graphic->SetParent(panel);
    form->Show();
    Session.Pump();
    // The logs are cleared after Show, so only the focus change below is recorded.
    ProbeLog().clear();
    for (auto* c : std::vector<std::vector<std::string>*>{&a->FocusChanges, &panel->FocusChanges,
                                                          &inner->FocusChanges, &graphic->FocusChanges})
        c->clear();
    inner->SetFocus();
    Session.Pump();
    // The old control exits first, then the enters run from the panel down to the inner button.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"A CM_EXIT", "Panel CM_ENTER", "Inner CM_ENTER"}));
    // Every probe, the graphic control included, hears of the change exactly once.
    for (auto* c : std::vector<std::vector<std::string>*>{&a->FocusChanges, &panel->FocusChanges,
                                                          &inner->FocusChanges, &graphic->FocusChanges})
        EXPECT_EQ(*c, std::vector<std::string>{"Inner"});
    EXPECT_TRUE(inner->Focused());
    EXPECT_EQ(form->ActiveControl(), inner);
}

TEST_F(TCustomFormFixture, DialogKeysReachTheDefaultButtonUnlessTheFocusedControlClaimsThem) {
    TForm* form = MakeForm(0, 0, 300, 200);
    auto* edit = Button(form, "Edit", 10, 10);
    auto* ok = Button(form, "OK", 60, 10);
    auto* cancel = Button(form, "Cancel", 110, 10);
    auto* save = Button(form, "Save", 160, 10);
    ok->Default = true;
    cancel->Cancel = true;
    save->SetCaption("&Save");
    form->Show();
    edit->SetFocus();
    Session.Pump();
    // Enter reaches the Default button and Esc the Cancel one before the focused probe sees any
    // key down.
    Session.Key(VK_RETURN);
    Session.Key(VK_ESCAPE);
    Session.Pump();
    EXPECT_EQ(ok->Clicks, 1);
    EXPECT_EQ(cancel->Clicks, 1);
    EXPECT_TRUE(edit->KeysDown.empty());

    // Arrows move the focus, unless the focused control wants them.
    Session.Key(VK_RIGHT);
    Session.Pump();
    EXPECT_EQ(FocusedName(), "OK");
    edit->SetFocus();
    edit->WantsArrows = true;
    Session.Key(VK_RIGHT);
    Session.Pump();
    EXPECT_EQ(FocusedName(), "Edit");
    EXPECT_EQ(edit->KeysDown, std::vector<uint16_t>{VK_RIGHT});

    // Alt+S reaches the owner of the accelerator.
    Session.KeyDown(VK_MENU);
    Session.Key('S');
    Session.KeyUp(VK_MENU);
    Session.Pump();
    EXPECT_EQ(save->Clicks, 1);
}

TEST_F(TCustomFormFixture, APressSendsCancelModeToTheFocusedControlBeforeItArrives) {
    TForm* form = MakeForm(0, 0, 300, 200);
    auto* focused = Button(form, "Focused", 10, 10);
    auto* other = Button(form, "Other", 60, 10);
    auto* graphic = new TProbeGraphic(form);
    graphic->SetName("Graphic");
    graphic->SetParent(form);
    graphic->SetBounds(10, 100, 30, 30);
    (void)other;
    form->Show();
    focused->SetFocus();
    // The pointer is moved and pumped before the log is cleared, so only the press's messages are
    // logged.
    Session.MouseMove(Centre(graphic));
    Session.Pump();
    ProbeLog().clear();
    Session.MouseDown(Centre(graphic));
    Session.MouseUp(Centre(graphic));
    Session.Pump();
    // The focused control hears the cancel mode, naming the graphic, before the graphic sees its
    // press.
    ASSERT_GE(ProbeLog().size(), 2u);
    EXPECT_EQ(ProbeLog()[0], "Focused CM_CANCELMODE from Graphic");
    EXPECT_EQ(ProbeLog()[1], "Graphic down");
}

TEST_F(TCustomFormFixture, ShowModalReturnsTheButtonsResultWhileOtherFormsTakeNoInputAndTimersTick) {
    TForm* main = MakeForm(0, 0, 300, 200);
    auto* mainButton = Button(main, "MainButton", 10, 10);
    main->Show();
    Session.Pump();
    TForm* dialog = MakeForm(400, 0, 200, 100);
    auto* ok = Button(dialog, "OK", 10, 10);
    ok->ModalResult = mrOk;
    auto* timer = new TTimer(dialog);
    // The 10 ms interval runs on the virtual clock, so ticks come only as the session advances
    // time.
    timer->SetInterval(10);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) {
        if (++ticks == 3) {
            Session.Click(Centre(mainButton)); // ignored: the main form is disabled
            Session.Click(Centre(ok));
        }
    };
    // Each idle skips 5 ms and sets Done false, so the modal loop keeps idling: two idles pass per
    // tick and the third tick comes at 30 ms.
    Application->OnIdle = [&](TObject*, bool& Done) {
        Session.Skip(5);
        Done = false;
    };
    TModalResult result = dialog->ShowModal();
    Application->OnIdle = nullptr;
    // The dialog ends with mrOk from its button, is hidden, and the main form is enabled again.
    EXPECT_EQ(result, mrOk);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(ok->Clicks, 1);
    EXPECT_EQ(mainButton->Clicks, 0);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
}

TEST_F(TCustomFormFixture, AModalFormIsOwnedByTheActiveWindowCentredOnItsMonitorAndGivesTheFocusBack) {
    // Two monitors side by side; the owner lies on the second.
    Session.Backend().SetMonitors(
        {{{0, 0, 800, 600}, {0, 0, 800, 560}, true}, {{800, 0, 2080, 1024}, {800, 0, 2080, 984}, false}});
    TForm* main = MakeForm(900, 100, 300, 200);
    Button(main, "First", 10, 10);
    auto* second = Button(main, "Second", 60, 10);
    auto* panel = new TProbePanel(main);
    panel->SetParent(main);
    panel->SetBounds(10, 50, 100, 100);
    main->Show();
    Session.Pump();
    second->SetFocus();
    TForm* dialog = MakeForm(0, 0, 200, 100);
    dialog->SetPosition(poScreenCenter);
    auto* ok = Button(dialog, "OK", 10, 10);
    ok->ModalResult = mrOk;
    ok->Default = true;
    HWND ownerWhileShown = nullptr;
    TRect boundsWhileShown;
    int paintsWhileShown = 0;
    std::string focusWhileShown;
    int step = 0;
    // Everything runs on the first idle only. The click on the disabled owner is ignored, and
    // Return presses the default OK button, which ends the loop.
    Application->OnIdle = [&](TObject*, bool&) {
        if (step++ != 0) return;
        ownerWhileShown = GetWindow(dialog->Handle(), GW_OWNER);
        boundsWhileShown = dialog->BoundsRect();
        focusWhileShown = FocusedName();
        // The disabled owner still paints.
        int before = panel->Paints;
        // Invalidating and pumping while the owner is disabled must give exactly one paint.
        panel->Invalidate();
        Session.Pump();
        paintsWhileShown = panel->Paints - before;
        Session.Click(Centre(second)); // ignored
        Session.Key(VK_RETURN);        // the default OK button
    };
    TModalResult result = dialog->ShowModal();
    Application->OnIdle = nullptr;
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(ownerWhileShown, main->Handle());
    // The second monitor is 1280 by 1024 with its centre at (1440, 512), so a 200 by 100 dialog
    // lands at (1340, 462), centred on the monitor's full rect.
    EXPECT_EQ(boundsWhileShown, Bounds(800 + 640 - 100, 512 - 50, 200, 100));
    EXPECT_EQ(focusWhileShown, "OK");
    EXPECT_EQ(paintsWhileShown, 1);
    EXPECT_EQ(second->Clicks, 0);
    // Afterwards the main form is active, Second has its focus back, and the dialog no longer has
    // an owner.
    EXPECT_EQ(GetActiveWindow(), main->Handle());
    EXPECT_EQ(FocusedName(), "Second");
    EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), nullptr);
}

// A tool window (a preview, a palette) comes and goes on its own: a dialog
// shown while one is active belongs to the tool window's owner (else the
// main form), so it outlives the tool window.
TEST_F(TCustomFormFixture, AModalFormShownOverAToolWindowOutlivesIt) {
    TForm* main = MakeForm(0, 0, 300, 200);
    main->Show();
    Session.Pump();
    TForm* tool = MakeForm(350, 0, 160, 120);
    tool->SetBorderStyle(bsToolWindow);
    tool->SetFormStyle(fsStayOnTop);
    tool->HandleNeeded();
    // GWL_HWNDPARENT makes the main form the tool window's owner, and the tool window is made
    // active.
    SetWindowLongPtr(tool->Handle(), GWL_HWNDPARENT, reinterpret_cast<intptr_t>(main->Handle()));
    tool->Show();
    tool->SetFocus();
    Session.Pump();
    const HWND toolWindow = tool->Handle();
    ASSERT_EQ(GetActiveWindow(), toolWindow);
    TForm* dialog = MakeForm(0, 0, 200, 100);
    auto* ok = Button(dialog, "OK", 10, 10);
    ok->ModalResult = mrOk;
    HWND owner = nullptr;
    bool shownAfter = false;
    int idle = 0;
    // On the first idle the dialog's owner is recorded and the tool window is freed. A dialog
    // still shown is closed by its button; otherwise mrAbort ends the loop, and the expectations
    // then fail.
    Application->OnIdle = [&](TObject*, bool&) {
        if (idle++ != 0) return;
        owner = GetWindow(dialog->Handle(), GW_OWNER);
        Owned.erase(std::find(Owned.begin(), Owned.end(), tool));
        tool->Free();
        Session.Pump();
        shownAfter = IsWindow(dialog->Handle()) && IsWindowVisible(dialog->Handle());
        // Without its window nothing could close it.
        if (shownAfter)
            Session.Click(Centre(ok));
        else
            dialog->SetModalResult(mrAbort);
    };
    const TModalResult result = dialog->ShowModal();
    Application->OnIdle = nullptr;
    EXPECT_EQ(owner, main->Handle());
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
}

// Nothing covers a modal form: it is on top above the stay-on-top forms,
// those shown before it and one made while it is up (a preview's first
// frame), which stay on top of the other windows; afterwards it is an
// ordinary window again.
TEST_F(TCustomFormFixture, AModalFormIsAboveTheStayOnTopFormsWhichStayAboveTheOthers) {
    TForm* main = MakeForm(0, 0, 400, 300);
    main->Show();
    Session.Pump();
    auto stayOnTop = [&] {
        TForm* f = MakeForm(50, 50, 300, 200);
        f->SetBorderStyle(bsToolWindow);
        f->SetFormStyle(fsStayOnTop);
        f->Show();
        return f;
    };
    auto topmost = [](TForm* f) { return (GetWindowLongPtr(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    // The stay-on-top form is shown before the dialog in one pass and made during the dialog's
    // first idle in the other.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "shown before" : "made meanwhile");
        TForm* shownBefore = before ? stayOnTop() : nullptr;
        Session.Pump();
        TForm* dialog = MakeForm(100, 100, 200, 100);
        TForm* preview = shownBefore;
        HWND onTop = nullptr, overMain = nullptr;
        bool dialogTopmost = false, previewTopmost = false;
        int idle = 0;
        Application->OnIdle = [&](TObject*, bool&) {
            if (idle++ != 0) return;
            if (!preview) preview = stayOnTop();
            Session.Pump();
            // (150, 120) lies in both the dialog and the stay-on-top form, while (60, 60) lies in
            // the stay-on-top form and the main form only.
            onTop = WindowFromPoint({150, 120});
            overMain = WindowFromPoint({60, 60});
            dialogTopmost = topmost(dialog);
            previewTopmost = topmost(preview);
            dialog->SetModalResult(mrOk);
        };
        dialog->ShowModal();
        Application->OnIdle = nullptr;
        EXPECT_EQ(onTop, dialog->Handle()) << "a stay-on-top form covers it";
        ASSERT_TRUE(preview);
        EXPECT_EQ(overMain, preview->Handle()) << "the stay-on-top form went under the main window";
        EXPECT_TRUE(dialogTopmost);
        EXPECT_TRUE(previewTopmost);
        // After the loop the dialog is no longer topmost, while the stay-on-top form still is.
        EXPECT_FALSE(topmost(dialog));
        EXPECT_TRUE(topmost(preview));
        EXPECT_FALSE(Application->ModalFormUp());
        preview->Hide();
    }
}

// A modal form destroyed with its owner gives Cancel and the other forms
// take input again, rather than a loop that nothing can end.
// A box raised by queued work while the user drags a window's caption or
// moves it by keys (a failed conversion's box during a move): the move ends
// as the box comes, the box takes the keys and the mouse, and afterwards the
// window takes input again. A Move chosen by Return from the system menu has
// the Return's release taken by the move: the box's Return is a press of its
// own all the same.
TEST_F(TCustomFormFixture, AModalFormRaisedDuringAMoveEndsTheMoveAndTakesTheInput) {
    struct TCase {
        const char* Name;
        bool ByKeys; // a move chosen from the system menu, else a caption drag
        bool Click;  // the box answered by a click, else by Return
        bool ByMenu; // the move chosen in the menu by Alt+Space and Return
    };
    for (const TCase& c : {TCase{"caption drag, Return", false, false, false},
                           TCase{"caption drag, click", false, true, false},
                           TCase{"keyboard move, Return", true, false, false},
                           TCase{"keyboard move, click", true, true, false},
                           TCase{"keyboard move chosen by Return, Return", true, false, true}}) {
        SCOPED_TRACE(c.Name);
        TForm* main = MakeForm(100, 100, 300, 200);
        main->SetBorderStyle(bsSingle);
        auto* mainButton = Button(main, "MainButton", 10, 10);
        main->Show();
        Session.Pump();
        // The caption point is 8 pixels below the form's top, and dragTo is 20 to the right and 10
        // down from it.
        const TPoint caption{250, 108}, dragTo{270, 118};
        ASSERT_EQ(SendMessage(main->Handle(), WM_NCHITTEST, 0, PointToLParam(caption)), HTCAPTION);
        TForm* box = MakeForm(0, 0, 200, 100);
        auto* ok = Button(box, "OK", 10, 10);
        ok->ModalResult = mrOk;
        ok->Default = true;
        // Only the main form's entering and leaving of a size or move loop is counted.
        TMessageRecorder rec({main->Handle()}, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});
        TModalResult result = mrNone;
        bool moveEndedWhileUp = false, captureFreeWhileUp = false;
        // The box comes from a call queued once the window has begun to move.
        bool queued = false;
        // The box is queued on the main form's first WM_MOVING, so ShowModal starts while the move
        // is under way. The queued flag keeps it to one.
        const uint64_t hook = AddMessageObserver([&](HWND wnd, const TMessage& m) {
            if (wnd != main->Handle() || m.Msg != WM_MOVING || queued) return;
            queued = true;
            QueueInMainThread([&] {
                int idles = 0;
                // Idle again and again, so a box that never got the input is closed.
                Application->OnIdle = [&](TObject*, bool& Done) {
                    Done = false;
                    if (++idles == 1) {
                        moveEndedWhileUp = rec.Count(WM_EXITSIZEMOVE) == 1;
                        captureFreeWhileUp = GetCapture() == nullptr;
                        if (!c.ByKeys) Session.MouseUp(dragTo); // the drag's button
                        if (c.Click)
                            Session.Click(Centre(ok));
                        else
                            Session.Key(VK_RETURN);
                    } else if (idles > 1000) {
                        box->SetModalResult(mrAbort); // the box never got the input
                    }
                };
                result = box->ShowModal();
                Application->OnIdle = nullptr;
            });
        });
        // Alt+Space opens the system menu and Return picks Move, after which Right moves the
        // window. The other keyboard case queues Right and then starts the move with SC_MOVE.
        if (c.ByMenu) {
            Session.KeyDown(VK_MENU);
            Session.Key(VK_SPACE);
            Session.KeyUp(VK_MENU);
            Session.Key(VK_RETURN);
            Session.Key(VK_RIGHT);
        } else if (c.ByKeys) {
            Session.Key(VK_RIGHT);
            SendMessage(main->Handle(), WM_SYSCOMMAND, SC_MOVE, PointToLParam(caption));
        } else {
            Session.MouseDown(caption);
            Session.MouseMove(dragTo);
            Session.Pump();
        }
        Session.Pump();
        RemoveMessageObserver(hook);
        EXPECT_TRUE(queued);
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(ok->Clicks, 1);
        EXPECT_TRUE(moveEndedWhileUp) << "the move was still on while the box was up";
        EXPECT_TRUE(captureFreeWhileUp);
        EXPECT_EQ(rec.Count(WM_ENTERSIZEMOVE), 1);
        EXPECT_EQ(rec.Count(WM_EXITSIZEMOVE), 1);
        EXPECT_EQ(GetCapture(), nullptr);
        // The window stays where the move had taken it, and takes input again.
        EXPECT_EQ(main->BoundsRect().TopLeft(), (c.ByKeys ? TPoint{108, 100} : TPoint{120, 110}));
        EXPECT_EQ(GetActiveWindow(), main->Handle());
        Session.Click(Centre(mainButton));
        Session.Pump();
        EXPECT_EQ(mainButton->Clicks, 1);
        // Both forms are taken out of Owned and freed, so each pass starts with new windows.
        for (TForm* f : {box, main}) {
            std::erase(Owned, f);
            f->Free();
        }
    }
}

TEST_F(TCustomFormFixture, AModalFormDestroyedWithItsOwnerGivesCancel) {
    TForm* main = MakeForm(0, 0, 300, 200);
    main->Show();
    Session.Pump();
    TForm* owner = MakeForm(350, 0, 200, 150);
    owner->Show();
    owner->SetFocus();
    Session.Pump();
    TForm* dialog = MakeForm(0, 0, 200, 100);
    int idle = 0;
    Application->OnIdle = [&](TObject*, bool& Done) {
        // The form shown and focused last becomes the dialog's owner. Freeing it must end the loop
        // with mrCancel; after 20 idles the loop is aborted instead.
        Done = false; // idle again at once, no message waited for
        if (idle++ == 0) {
            ASSERT_EQ(GetWindow(dialog->Handle(), GW_OWNER), owner->Handle());
            Owned.erase(std::find(Owned.begin(), Owned.end(), owner));
            owner->Free();
        } else if (idle > 20) {
            dialog->SetModalResult(mrAbort); // the loop did not end by itself
        }
    };
    const TModalResult result = dialog->ShowModal();
    Application->OnIdle = nullptr;
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
}

TEST_F(TCustomFormFixture, AModalFormClosedByTheDisplayOrAQuitRequestGivesCancel) {
    TForm* main = MakeForm(0, 0, 300, 200);
    main->Show();
    Session.Pump();
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit request" : "close request");
        TForm* dialog = MakeForm(400, 0, 200, 100);
        Application->OnIdle = [&](TObject*, bool&) {
            // On every idle either a quit request or a queued close input reaches the dialog, and
            // both must give mrCancel.
            if (quit)
                Application->Terminate();
            else
                QueueRawInput({.Kind = TRawInputKind::riClose, .Pos = {}, .Window = dialog->Handle()});
        };
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        Application->OnIdle = nullptr;
        EXPECT_FALSE(dialog->Visible());
        EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    }
}

TEST_F(TCustomFormFixture, ANestedModalFormReturnsToTheOuterLoop) {
    TForm* main = MakeForm(0, 0, 300, 200);
    main->Show();
    Session.Pump();
    TForm* outer = MakeForm(350, 0, 200, 100);
    auto* open = Button(outer, "Open", 10, 10);
    auto* outerOk = Button(outer, "OuterOK", 60, 10);
    outerOk->ModalResult = mrOk;
    TForm* inner = MakeForm(600, 0, 200, 100);
    auto* innerNo = Button(inner, "InnerNo", 10, 10);
    innerNo->ModalResult = mrNo;
    std::vector<std::string> steps;
    open->OnClick = [&](TObject*) {
        steps.push_back("inner " + std::to_string(inner->ShowModal()));
        steps.push_back(std::string("outer enabled ") + (IsWindowEnabled(outer->Handle()) ? "yes" : "no") +
                        ", main enabled " + (IsWindowEnabled(main->Handle()) ? "yes" : "no"));
    };
    int idle = 0;
    // Idle 0 clicks Open, whose OnClick runs the inner modal loop. Idle 1, inside that loop,
    // clicks OuterOK with no effect and then InnerNo. Idle 2, back in the outer loop, clicks
    // OuterOK.
    Application->OnIdle = [&](TObject*, bool&) {
        switch (idle++) {
        case 0:
            Session.Click(Centre(open));
            break;
        case 1:
            Session.Click(Centre(outerOk)); // the outer form takes no input now
            Session.Click(Centre(innerNo));
            break;
        case 2:
            Session.Click(Centre(outerOk));
            break;
        }
    };
    steps.push_back("outer " + std::to_string(outer->ShowModal()));
    Application->OnIdle = nullptr;
    // 7 and 1 are mrNo and mrOk. Once the inner loop returns, the outer form is enabled while the
    // main form stays disabled.
    EXPECT_EQ(steps, (std::vector<std::string>{"inner 7", "outer enabled yes, main enabled no", "outer 1"}));
    EXPECT_EQ(outerOk->Clicks, 1);
}

TEST_F(TCustomFormFixture, AFormPlacedInsideAnotherIsAChildWindowWithItsFrame) {
    TForm* outer = MakeForm(100, 100, 300, 200);
    outer->Show();
    Session.Pump();
    auto* inner = new TForm(outer);
    inner->SetBorderStyle(bsSingle);
    inner->SetParent(outer);
    inner->SetBounds(20, 30, 150, 100);
    inner->SetEnabled(false);
    inner->Show();
    Session.Pump();
    EXPECT_TRUE(IsChild(outer->Handle(), inner->Handle()));
    EXPECT_EQ(GetActiveWindow(), outer->Handle());
    // The child's client origin lies to the right of its own left edge on the outer form, which
    // shows it keeps a frame.
    EXPECT_GT(inner->ClientToScreen({0, 0}).X, 120) << "a frame around the client";
    EXPECT_LT(inner->ClientWidth(), 150);
    // The child form is not among the top-level windows.
    const auto tops = GetChildWindows(nullptr);
    EXPECT_EQ(std::count(tops.begin(), tops.end(), inner->Handle()), 0);
    // A modal form elsewhere leaves the child's state to its holder.
    TForm* dialog = MakeForm(450, 0, 100, 50);
    // When the modal loop ends, the child it did not disable stays disabled.
    Application->OnIdle = [&](TObject*, bool&) { dialog->SetModalResult(mrOk); };
    dialog->ShowModal();
    Application->OnIdle = nullptr;
    EXPECT_FALSE(IsWindowEnabled(inner->Handle()));
}

TEST_F(TCustomFormFixture, AFormClosedFromItsButtonsOnClickIsFreedAfterTheHandler) {
    auto* form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 100);
    auto* button = Button(form, "Close", 10, 10);
    bool destroyed = false;
    bool aliveAfterClose = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    // With caFree the form is freed only after OnClick returns, so the button can still be read
    // inside the handler.
    form->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    button->OnClick = [&](TObject*) {
        form->Close();
        aliveAfterClose = !destroyed && button->Caption().empty();
    };
    form->Show();
    Session.Pump();
    Session.Click(Centre(button));
    Session.Pump();
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_TRUE(destroyed);
    // With the form freed, Application owns no components at all.
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(TCustomFormFixture, RecreateWndKeepsIdentityTextFocusAndChildren) {
    TForm* form = MakeForm(0, 0, 300, 200);
    auto* panel = new TProbePanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 200, 100);
    panel->SetCaption("panel text");
    auto* inner = Button(panel, "Inner", 10, 10);
    form->Show();
    inner->SetFocus();
    Session.Pump();
    HWND before = panel->Handle();
    // The panel gets a new handle, but keeps its caption, its child button and the focus inside
    // it.
    panel->RecreateWnd();
    Session.Pump();
    EXPECT_NE(panel->Handle(), before);
    EXPECT_EQ(GetWindowText(panel->Handle()), "panel text");
    EXPECT_EQ(inner->Parent(), panel);
    EXPECT_TRUE(IsChild(panel->Handle(), inner->Handle()));
    EXPECT_TRUE(inner->Focused());
}

TEST_F(TCustomFormFixture, TimerTicksOnTheVirtualClock) {
    auto* timer = Make<TTimer>();
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    timer->SetInterval(100);
    // Over 350 ms the timer fires at 100, 200 and 300; once disabled, 500 ms more add nothing.
    Session.Advance(350);
    EXPECT_EQ(ticks, 3);
    timer->SetEnabled(false);
    Session.Advance(500);
    EXPECT_EQ(ticks, 3);
}

// The user's sizing keeps within the form's constraints, whichever edge is
// dragged: the dragged edges stop, the others stay.
TEST_F(TCustomFormFixture, SizingByTheFrameKeepsWithinTheConstraints) {
    struct TCase {
        const char* Name;
        TPoint From, To;
        TRect Expected;
    } cases[] = {
        {"bottom-right inward", {597, 497}, {300, 190}, Bounds(100, 100, 400, 300)},
        {"top-left inward", {101, 101}, {500, 480}, Bounds(200, 200, 400, 300)},
        {"bottom-right outward", {597, 497}, {900, 900}, Bounds(100, 100, 600, 450)},
        {"right inward", {598, 300}, {150, 300}, Bounds(100, 100, 400, 400)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = MakeForm(100, 100, 500, 400);
        form->SetBorderStyle(bsSizeable);
        form->Constraints()->SetMinWidth(400);
        form->Constraints()->SetMinHeight(300);
        form->Constraints()->SetMaxWidth(600);
        form->Constraints()->SetMaxHeight(450);
        form->Show();
        Session.Pump();
        Session.Drag(c.From, c.To);
        Session.Pump();
        EXPECT_EQ(form->BoundsRect(), c.Expected);
        TRect r;
        GetWindowRect(form->Handle(), r);
        EXPECT_EQ(r, c.Expected);
        form->Free();
        // The freed form is taken out of Owned, so the list holds no freed form.
        Owned.erase(std::remove(Owned.begin(), Owned.end(), form), Owned.end());
    }
}

// A form centred where it does not fit keeps its top-left corner, where its
// caption starts and its menu bar lies, on the work area; one that fits is
// centred as before, and a dialog centred on a form off the screen's corner
// stays on the work area too.
TEST_F(TCustomFormFixture, ACentredFormStaysOnTheWorkArea) {
    Session.Backend().SetMonitors({{{0, 0, 800, 600}, {0, 20, 800, 580}, true}});
    struct TCase {
        const char* Name;
        TPosition Position;
        TSize Size;
        TPoint Expected;
    } cases[] = {
        {"larger than the screen", poDesktopCenter, {878, 620}, {0, 20}},
        {"wider only", poScreenCenter, {900, 300}, {0, 150}},
        {"fits", poDesktopCenter, {400, 300}, {200, 150}},
        {"on a form at the screen's bottom-left", poOwnerFormCenter, {300, 200}, {0, 380}},
    };
    TForm* owner = MakeForm(-300, 400, 400, 300);
    owner->Show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form = new TForm(owner);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, c.Size.cx, c.Size.cy);
        form->SetPosition(c.Position);
        form->Show();
        Session.Pump();
        EXPECT_EQ(form->BoundsRect().TopLeft(), c.Expected);
        form->Free();
    }
}

// Sized by the window system itself (a window manager's size reaching the
// backend), the form's handlers of WM_SIZE read the size it now has.
TEST_F(TCustomFormFixture, AFormSizedByTheWindowSystemHasItsSizeWhenItHearsOfIt) {
    TForm* form = MakeForm(10, 10, 300, 200);
    form->Show();
    Session.Pump();
    TSize seen;
    const TWndMethod previous = form->WindowProc;
    // The wrapper records the size the form reports while it handles WM_SIZE, then passes the
    // message on. The previous handler is put back afterwards.
    form->WindowProc = [&](TMessage& M) {
        if (M.Msg == WM_SIZE) seen = {form->Width(), form->Height()};
        previous(M);
    };
    // The size is set on the window handle directly, not through SetBounds, so the form learns it
    // only from the window system.
    SetWindowPos(form->Handle(), nullptr, 0, 0, 420, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    form->WindowProc = previous;
    EXPECT_EQ(seen, (TSize{420, 260}));
    EXPECT_EQ(form->BoundsRect(), Bounds(10, 10, 420, 260));
}
