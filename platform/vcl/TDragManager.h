#pragma once

#include "platform/base/Types.h"
#include "platform/vcl/TControl.h"

#include <memory>

class TDragObject;
class TWinControl;

// Runs the one drag of the program (a control's BeginDrag starts it). From
// the start until the button is released, Escape is pressed or another
// button goes down, it takes the pointer's moves and releases before any
// control: the dragged control keeps the capture, the control under the
// pointer is asked whether it takes the drag (OnDragOver, or OnDockOver of
// a dock site) and the cursor says its answer. A drag that is not immediate
// starts moving only once the pointer has left the threshold around the
// press.
class TDragManager {
public:
    static void BeginDrag(TControl* Control, bool Immediate, int Threshold);
    // Drop: drop where the pointer is (when the target takes it); else cancel.
    static void EndDrag(TControl* Control, bool Drop);
    // The control being dragged (also before the threshold is passed).
    static TControl* DragControl();
    // A control that dies leaves the drag.
    static void Forget(TControl* Control);

private:
    struct TState;
    static TState*& Current();
    static bool Hook(TMsg& Msg);
    static void Start(TState& S);
    static void DragTo(TState& S, TPoint P);
    static void Finish(bool Drop);
    static TControl* FindTarget(const TState& S, TPoint P);
    static bool AskTarget(TState& S, TControl* Target, TPoint P, TDragState State);
};
