/*
 * Holds application-wide screen state: the current cursor, the registered forms and the active
 * form. It also answers display queries: screen size, work area and monitors. Every query of the
 * window system first checks WindowSystemReady and returns zero, an empty rectangle or a default
 * monitor when it is not ready.
 */
#include "platform/vcl/TScreen.h"

#include "platform/vcl/TCustomForm.h"

#include <algorithm>

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TWinControl* TScreen::ActiveControl() const {
    return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

void TScreen::SetCursor(TCursor Value) {
    // The value is stored even before the window system is ready, but the system cursor only
    // changes once it is.
    if (FCursor == Value) return;
    FCursor = Value;
    // crDefault is shown with the arrow's cursor id.
    if (WindowSystemReady()) ::SetCursor(CursorId(Value == crDefault ? crArrow : Value));
}

int TScreen::CursorId(TCursor Cursor) const {
    // Cursors registered in FCursors take precedence over the built-in mapping below, so a
    // registration can replace a standard shape.
    if (auto it = FCursors.find(Cursor); it != FCursors.end()) return it->second;
    switch (Cursor) {
    case crCross:
        return IDC_CROSS;
    case crIBeam:
        return IDC_IBEAM;
    case crSizeNESW:
        return IDC_SIZENESW;
    case crSizeNS:
        return IDC_SIZENS;
    case crSizeNWSE:
        return IDC_SIZENWSE;
    case crSizeWE:
        return IDC_SIZEWE;
    case crHourGlass:
        return IDC_WAIT;
    case crNo:
    case crNoDrop:
        return IDC_NO;
    case crDrag:
        return IDC_DRAG;
    case crAppStart:
        return IDC_APPSTARTING;
    case crHandPoint:
        return IDC_HAND;
    case crSizeAll:
        return IDC_SIZEALL;
    default:
        // Any cursor without its own case, crArrow included, maps to the arrow.
        return IDC_ARROW;
    }
}

int TScreen::Width() const {
    return WindowSystemReady() ? GetSystemMetrics(SM_CXSCREEN) : 0;
}

int TScreen::Height() const {
    return WindowSystemReady() ? GetSystemMetrics(SM_CYSCREEN) : 0;
}

TRect TScreen::WorkAreaRect() const {
    return WindowSystemReady() ? GetWorkArea() : TRect{};
}

int TScreen::MonitorCount() const {
    return WindowSystemReady() ? static_cast<int>(EnumDisplayMonitors().size()) : 0;
}

TMonitor TScreen::Monitors(int Index) const {
    TMonitor m;
    // When not ready, the default monitor comes back without any index check.
    if (!WindowSystemReady()) return m;
    // Monitors are enumerated again on every call, so the index refers to the current list.
    auto list = EnumDisplayMonitors();
    if (Index < 0 || Index >= static_cast<int>(list.size()))
        throw EListError("Monitor index out of bounds (" + std::to_string(Index) + ")");
    TMonitorInfo info;
    GetMonitorInfo(list[Index], info);
    m.MonitorNum = Index;
    m.BoundsRect = info.rcMonitor;
    m.WorkareaRect = info.rcWork;
    m.Primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    return m;
}

void TScreen::AddForm(TCustomForm* Form) {
    // A form already listed is not added a second time.
    if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    // Removing the active form leaves no active form; no other form takes its place.
    if (FActiveForm == Form) FActiveForm = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* Form) {
    FActiveForm = Form;
}
