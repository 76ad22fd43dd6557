#pragma once

// What a window manager reads of a window, through another client's
// connection. Kept apart from the framework's headers, whose global Screen
// Xlib's headers would clash with.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

// The window a window is transient for (0: none).
unsigned long TransientFor(_XDisplay* Dpy, unsigned long Window);
// The atom names of a property holding atoms (_NET_WM_WINDOW_TYPE, _NET_WM_STATE).
std::vector<std::string> AtomNames(_XDisplay* Dpy, unsigned long Window, const char* Property);
// Where two windows' frames (a window manager's, else the windows) lie in
// the root's stacking order: true when A is above B.
bool StackedAbove(_XDisplay* Dpy, unsigned long A, unsigned long B);
// The window that has the X input focus.
unsigned long KeyboardFocus(_XDisplay* Dpy);

// The urgency hint of the window's WM_HINTS.
bool UrgencyHint(_XDisplay* Dpy, unsigned long Window);
// Another program's window, mapped at the given place.
unsigned long MapOtherWindow(_XDisplay* Dpy, int X, int Y, int Width, int Height);
// Gives the window the keyboard, as a program does without a window manager.
void GiveFocus(_XDisplay* Dpy, unsigned long Window);

// Asks the window manager to give the window the keyboard and raise it, as
// a task bar asks for the window the user picked in it.
void ActivateAsTaskBar(_XDisplay* Dpy, unsigned long Window);

// The least size a window announces in its WM_NORMAL_HINTS ({0, 0}: none).
std::pair<int, int> MinSizeHint(_XDisplay* Dpy, unsigned long Window);
// Asks for Window to be sized to Width x Height, as a window manager's user
// would (a configure request from another client).
void AskForSize(_XDisplay* Dpy, unsigned long Window, int Width, int Height);

// The root's children that are mapped and override-redirect (menus, popups,
// a window manager's window list while Alt+Tab is held).
std::vector<unsigned long> ViewablePopups(_XDisplay* Dpy);

// The key symbol of the Enter key.
constexpr unsigned long KeySymReturn = 0xff0d;
