#pragma once

#include "platform/vcl/TDragObject.h"

// A drag that docks its control: where the control would stand if dropped
// now (DockRect, screen coordinates, the control's own size), and the point
// of the control the pointer holds.
class TDragDockObject : public TDragObject {
public:
    using TDragObject::TDragObject;

    TRect DockRect() const { return FDockRect; }
    TPoint DragOffset() const { return FDragOffset; }

private:
    friend class TDragManager;
    TRect FDockRect;
    TPoint FDragOffset;
};
