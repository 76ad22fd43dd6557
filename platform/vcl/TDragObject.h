#pragma once

#include "platform/base/Object.h"
#include "platform/base/Types.h"

class TControl;

// One drag of a control between controls of the program: what is dragged,
// where the pointer is (screen coordinates), the control under it that
// was asked to take it and whether it said yes. A handler of OnStartDrag
// may put an object of its own in place of the one the drag makes; the
// targets then see that object as the drag's source, and the handler frees
// it (in OnEndDrag at the latest).
class TDragObject : public TObject {
public:
    explicit TDragObject(TControl* AControl = nullptr) : FControl(AControl) {}

    TControl* Control() const { return FControl; }
    TPoint DragPos() const { return FDragPos; }
    TControl* DragTarget() const { return FDragTarget; }
    bool Accepted() const { return FAccepted; }
    // Escape or another button ended the drag: nothing is dropped.
    bool Cancelling() const { return FCancelling; }

private:
    friend class TDragManager;
    TControl* FControl;
    TPoint FDragPos;
    TControl* FDragTarget = nullptr;
    bool FAccepted = false;
    bool FCancelling = false;
};
