#pragma once

// What a task bar (or xdotool) asks of a window manager for a window, and
// reads of it, through another client's connection. Kept apart from the
// framework's headers (Xlib's names clash with them).

struct _XDisplay;

// Asks the window manager to activate AWindow (_NET_ACTIVE_WINDOW, as a
// pager does): an iconified window is given back first.
void RequestActivation(_XDisplay* ADisplay, unsigned long AWindow);
// Asks the window manager to maximise AWindow (_NET_WM_STATE), as a task
// bar or xdotool does.
void RequestMaximize(_XDisplay* ADisplay, unsigned long AWindow);
// Asks for another size of AWindow, as xdotool windowsize does; a window
// manager decides.
void RequestSize(_XDisplay* ADisplay, unsigned long AWindow, int AWidth, int AHeight);
// The window manager shows AWindow as iconified (WM_STATE IconicState).
bool WindowIconic(_XDisplay* ADisplay, unsigned long AWindow);
// The window that has the X input focus.
unsigned long FocusedWindow(_XDisplay* ADisplay);
