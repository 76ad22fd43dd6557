#pragma once

// Routines the parts of the window system share; not for callers above it.

#include "platform/win/TWindowSystem.h"

void SetWindowSystemInstance(TWindowSystem* ws);

// Geometry and frames
void RecalcClient(TWindow* w);
TRect DefaultFrameInsets(const TWindow* w); // Left, Top, Right, Bottom widths
int DefaultNcHitTest(TWindow* w, TPoint screenPt);
// The close button of a tool window's default caption, in window
// coordinates; empty when it has none (no caption or no system menu).
TRect DefaultCloseButtonRect(const TWindow* w);
bool PointInWindowShape(const TWindow* w, TPoint screenPt);
TWindow* TopLevelOf(TWindow* w);

// Surfaces of top-level windows
void SyncSurface(TWindow* w);
void RestackSurfaces();
void BringTopLevelToTop(TWindow* w);

// Focus and activation
void ActivateWindow(HWND top, WPARAM how);
void ActivateNextAfter(TWindow* leaving);
void ForgetInputState(TWindow* w);

// Input and the queue
bool ConvertRawInput(const TRawInput& in, TMsg& out);
// Input a loop of the window system's takes for itself (a move or size)
// reaches no window, yet its keys and buttons are pressed and let go all the
// same: a key whose release the loop took is up after it, and a key pressed
// there belongs to no window, its repeats and release included.
void KeepStateOfTakenInput(const TRawInput& in);
bool NextPaintMessage(TMsg& out);
bool NextTimerMessage(TMsg& out);
void KillTimersOf(HWND wnd);
uint64_t NextTimerDue(); // UINT64_MAX: none

// Painting (Paint.cpp)
void InvalidateWhole(TWindow* w, bool frame, bool erase);
void ExposeScreenArea(TWindow* parent, const TRect& screenRect);
void DropPaintState(TWindow* w);
void DefaultNcPaint(HWND wnd);
// Sends WM_PAINT; drops the paint state when the handler never began painting.
LRESULT SendPaint(HWND wnd);
// Shows the caret's new state (or its absence) on the screen.
void PresentCaretWindow();
void ReleaseAllDCs();

// Native child windows: those whose host is changed or lies inside it take
// their host's new place and visibility (null: all of them).
void FollowNativeChildren(TWindow* changed);

// Moving and sizing
void RunMoveSizeLoop(HWND wnd, WPARAM command, TPoint start);
// Ends the running move/size loop, if any, as a loss of capture does: the
// capture goes and the window hears WM_EXITSIZEMOVE if the move began.
void EndMoveSizeLoop();

// The built-in system menu of a window with the default caption (Move and
// Close), opened at a point on the screen; the chosen command is sent as
// WM_SYSCOMMAND. It takes the input until an item is chosen or it is left.
void TrackSystemMenu(HWND wnd, TPoint at);
