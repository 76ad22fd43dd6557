/*
 * Runs the program's one drag through a single static state that Current points at. BeginDrag
 * builds that state, asks the control for a drag object (making and owning one when no handler
 * gives one), installs a message hook and takes the mouse capture. The hook turns pointer moves
 * into DragTo calls once the threshold is passed, and ends the drag through Finish on a release,
 * another button or Escape. DragTo finds the target and asks it through AskTarget, and the cursor
 * shows its answer. Finish clears the state before any handler runs, then drops or docks and
 * reports the end to the control.
 */
#include "platform/vcl/TDragManager.h"

#include "platform/vcl/Mouse.h"
#include "platform/vcl/TDragDockObject.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TWinControl.h"

#include <cstdlib>

namespace {

// Pixels the pointer must move on either axis before a drag that is not immediate starts;
// BeginDrag uses it when given a negative threshold.
constexpr int DefaultThreshold = 5;

} // namespace

// Lives only from BeginDrag to Finish, which frees it; Current points at it meanwhile.
struct TDragManager::TState {
    // Set to null by Forget when the control dies; Finish then sends no notice at all.
    TControl* Control = nullptr;
    // The handler's own object or the one in Owned; DragTo and Finish work only through this
    // pointer.
    TDragObject* Object = nullptr;
    // The drag made Object itself (no handler gave one): it frees it.
    std::unique_ptr<TDragObject> Owned;
    // Chosen once from DragKind; when set, Object is a TDragDockObject and targets must be dock
    // sites.
    bool Dock = false;
    // The pointer has left the threshold, or the drag was immediate; a drop needs it.
    bool Started = false;
    // Screen point of the press, the centre of the threshold box.
    TPoint StartPos;
    int Threshold = DefaultThreshold;
    // Id from AddMessageHook, given back first thing in Finish.
    uint64_t Hook = 0;
    TCursor SavedCursor = crDefault;
    // Ends at most once, whatever ends it.
    bool Finishing = false;
};

// A function-local static, so every static member shares one pointer; null while no drag runs.
TDragManager::TState*& TDragManager::Current() {
    static TState* current = nullptr;
    return current;
}

TControl* TDragManager::DragControl() {
    return Current() ? Current()->Control : nullptr;
}

// Ignored while a drag runs, for a null control or before the window system is ready. The state
// stays in a unique_ptr until it is handed to Current, so every early return frees it.
void TDragManager::BeginDrag(TControl* Control, bool Immediate, int Threshold) {
    if (Current() || !Control || !WindowSystemReady()) return;
    auto state = std::make_unique<TState>();
    TState& s = *state;
    s.Control = Control;
    s.Dock = Control->DragKind() == dkDock;
    // A negative threshold means the default (-1 gives 5); 0 starts the drag on the first move.
    s.Threshold = Threshold < 0 ? DefaultThreshold : Threshold;
    GetCursorPos(s.StartPos);
    // The start handlers may free the control; this holds it until FreePending below is checked.
    TComponent::TKeepAlive alive(Control);
    if (s.Dock) {
        TDragDockObject* dock = nullptr;
        // A handler may set dock to an object of its own; otherwise the drag makes one and owns
        // it.
        Control->DoStartDock(dock);
        if (!dock) {
            dock = new TDragDockObject(Control);
            s.Owned.reset(dock);
        }
        // The control's corner in screen coordinates; without a parent, Left and Top are taken as
        // screen coordinates already.
        TPoint origin = Control->Parent()
                            ? Control->Parent()->ClientToScreen({Control->Left(), Control->Top()})
                            : TPoint{Control->Left(), Control->Top()};
        // Press at (300,200) with the corner at (280,190) gives offset (20,10); DragTo subtracts
        // it to place DockRect.
        dock->FDragOffset = {s.StartPos.X - origin.X, s.StartPos.Y - origin.Y};
        s.Object = dock;
    } else {
        TDragObject* object = nullptr;
        Control->DoStartDrag(object);
        if (!object) {
            object = new TDragObject(Control);
            s.Owned.reset(object);
        }
        s.Object = object;
    }
    // A start handler asked for the control to go: no drag begins, and the state and any owned
    // object are freed here.
    if (Control->FreePending()) return;
    s.Object->FDragPos = s.StartPos;
    // Current must be set before the hook exists, as Hook reads it.
    Current() = state.release();
    s.Hook = AddMessageHook([](TMsg& m) { return Hook(m); });
    // Every move and release reaches the drag, wherever the pointer goes.
    if (!Control->MouseCapture()) Control->SetMouseCapture(true);
    if (Screen) s.SavedCursor = Screen->Cursor();
    // An immediate drag finds its target at once instead of waiting for the threshold.
    if (Immediate) Start(s);
}

// Only the dragged control can end its drag; a call for any other control does nothing.
void TDragManager::EndDrag(TControl* Control, bool Drop) {
    if (Current() && Current()->Control == Control) Finish(Drop);
}

void TDragManager::Forget(TControl* Control) {
    TState* s = Current();
    if (!s) return;
    // The dying control was the target: the drag forgets it, so Finish cannot drop on it.
    if (s->Object->FDragTarget == Control) {
        s->Object->FDragTarget = nullptr;
        s->Object->FAccepted = false;
    }
    if (s->Control != Control) return;
    // The dragged control dies: the drag ends without a drop and without
    // telling it.
    s->Control = nullptr;
    Finish(false);
}

// Marks the drag as moving and asks the target under the pointer right away.
void TDragManager::Start(TState& S) {
    S.Started = true;
    TPoint p;
    GetCursorPos(p);
    DragTo(S, p);
}

// True swallows the message so no control sees it; false lets it through, as for keys other than
// Escape. Once Finish has begun, every message passes.
bool TDragManager::Hook(TMsg& Msg) {
    TState* s = Current();
    if (!s || s->Finishing) return false;
    switch (Msg.message) {
    case WM_MOUSEMOVE:
        // Inside the threshold DragPos still follows the pointer, for Finish's end report. With
        // threshold 5 and a press at (100,100), (104,97) is swallowed and (105,100) starts the
        // drag.
        if (!s->Started) {
            s->Object->FDragPos = Msg.pt;
            if (std::abs(Msg.pt.X - s->StartPos.X) < s->Threshold &&
                std::abs(Msg.pt.Y - s->StartPos.Y) < s->Threshold)
                return true;
            s->Started = true;
        }
        DragTo(*s, Msg.pt);
        return true;
    // A left release drops; Finish still requires Started and an accepting target.
    case WM_LBUTTONUP:
        Finish(true);
        return true;
    // Any other button, down or up, ends the drag without a drop.
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Finish(false);
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Msg.wParam != VK_ESCAPE) return false;
        // Only Escape marks the object as cancelling.
        s->Object->FCancelling = true;
        Finish(false);
        return true;
    }
    return false;
}

// Walks from the control under the point up through its parents, so the nearest suitable control
// wins.
TControl* TDragManager::FindTarget(const TState& S, TPoint P) {
    TControl* c = FindControlAtScreen(P);
    if (S.Dock) {
        // The nearest dock site holding the point, never the dragged control
        // or one of its own children.
        for (; c; c = c->Parent()) {
            auto* site = dynamic_cast<TWinControl*>(c);
            if (!site || !site->DockSite() || !site->Enabled()) continue;
            bool inside = false;
            // Walking up from the site: meeting the dragged control means the site is that control
            // or lies inside it.
            for (TControl* up = site; up && !inside; up = up->Parent())
                inside = up == S.Control;
            if (!inside) return site;
        }
        return nullptr;
    }
    // A disabled control passes the drag to its parent.
    while (c && !c->Enabled())
        c = c->Parent();
    return c;
}

// The point is given in the target's client coordinates. A dock site starts out accepting and its
// handler may refuse; any other target starts out refusing.
bool TDragManager::AskTarget(TState& S, TControl* Target, TPoint P, TDragState State) {
    TPoint at = Target->ScreenToClient(P);
    bool accept = false;
    TComponent::TKeepAlive alive(Target);
    if (S.Dock) {
        accept = true;
        static_cast<TWinControl*>(Target)->DockOver(static_cast<TDragDockObject*>(S.Object), at.X, at.Y,
                                                    State, accept);
    } else {
        // When the drag made its own object, targets see the dragged control as the source; a
        // handler's object is passed as it is.
        TObject* source = S.Owned ? static_cast<TObject*>(S.Control) : S.Object;
        Target->DragOver(source, at.X, at.Y, State, accept);
    }
    return accept;
}

// Moves the drag to screen point P, recomputes DockRect, then tells the targets: the old one hears
// dsDragLeave before the new one hears dsDragEnter.
void TDragManager::DragTo(TState& S, TPoint P) {
    TDragObject& o = *S.Object;
    o.FDragPos = P;
    if (S.Dock && S.Control) {
        auto& dock = static_cast<TDragDockObject&>(o);
        // Pointer at (400,300), offset (20,10), control 120×80: DockRect is (380,290,500,370).
        TPoint topLeft{P.X - dock.FDragOffset.X, P.Y - dock.FDragOffset.Y};
        dock.FDockRect = {topLeft.X, topLeft.Y, topLeft.X + S.Control->Width(),
                          topLeft.Y + S.Control->Height()};
    }
    TControl* target = FindTarget(S, P);
    if (target != o.FDragTarget) {
        if (TControl* old = o.FDragTarget) {
            // Cleared before the leave notice, so its handler already sees no target.
            o.FDragTarget = nullptr;
            o.FAccepted = false;
            AskTarget(S, old, P, dsDragLeave);
            // The leave handler may have ended the drag and freed S; nothing of it may be touched
            // then.
            if (Current() != &S) return;
        }
        o.FDragTarget = target;
        if (target) o.FAccepted = AskTarget(S, target, P, dsDragEnter);
    } else if (target) {
        // Same target as before: every move asks it again and refreshes the answer.
        o.FAccepted = AskTarget(S, target, P, dsDragMove);
    }
    // An enter or move handler may have ended the drag just the same.
    if (Current() != &S) return;
    if (!o.FDragTarget) o.FAccepted = false;
    // The control's DragCursor while the target accepts, crNoDrop otherwise.
    if (Screen && S.Control) Screen->SetCursor(o.FAccepted ? S.Control->DragCursor() : crNoDrop);
}

// Runs once per drag; Finishing turns away calls from handlers it triggers. The state, with any
// owned object, is freed on every return.
void TDragManager::Finish(bool Drop) {
    TState* current = Current();
    if (!current || current->Finishing) return;
    current->Finishing = true;
    std::unique_ptr<TState> state(current);
    TState& s = *state;
    // Removed first, so no more messages reach the ending drag.
    RemoveMessageHook(s.Hook);
    if (Screen) Screen->SetCursor(s.SavedCursor);
    TControl* control = s.Control;
    TDragObject& o = *s.Object;
    // The control may be going, or a handler may start the next drag: the
    // drag is over before anybody hears of its end.
    Current() = nullptr;
    // A control removed by Forget gets no drop and no end report.
    if (!control) return;
    // The release went to the drag: the press that started it is no click.
    control->FControlState.Exclude(csClicked);
    if (control->MouseCapture()) control->SetMouseCapture(false);
    TComponent::TKeepAlive keepControl(control);
    // A drop happens only when asked for, after the threshold, on a target that accepted;
    // otherwise target is null and the point is given in the control's coordinates.
    TControl* target = Drop && s.Started && o.FAccepted ? o.FDragTarget : nullptr;
    TPoint at = target ? target->ScreenToClient(o.FDragPos) : control->ScreenToClient(o.FDragPos);
    if (s.Dock) {
        auto* site = static_cast<TWinControl*>(target);
        if (site) {
            TComponent::TKeepAlive keepSite(site);
            TWinControl* host = control->Parent();
            // Moving is allowed within the same site, from no parent, from a parent that is no
            // dock site, or when the old site's DoUnDock agrees.
            bool allowed = host == site || !host || !host->DockSite() || host->DoUnDock(site, control);
            if (allowed && !control->FreePending() && !site->FreePending()) {
                auto& dock = static_cast<TDragDockObject&>(o);
                // The control lands at DockRect's corner within the site and keeps its size.
                TPoint topLeft = site->ScreenToClient(dock.FDockRect.TopLeft());
                control->SetParent(site);
                control->SetBounds(topLeft.X, topLeft.Y, control->Width(), control->Height());
                site->DockDrop(&dock, at.X, at.Y);
            } else {
                // A refused undock or a party being freed: the end report names no target.
                target = nullptr;
            }
        }
        if (!control->FreePending()) control->DoEndDock(target, at.X, at.Y);
        return;
    }
    if (target) {
        TComponent::TKeepAlive keepTarget(target);
        // Same source rule as in AskTarget.
        TObject* source = s.Owned ? static_cast<TObject*>(control) : s.Object;
        target->DragDrop(source, at.X, at.Y);
    }
    if (!control->FreePending()) control->DoEndDrag(target, at.X, at.Y);
}
