#pragma once
// Centring a top-level window on another window or on the work area of its monitor.
#include <windows.h>

namespace kestro {

// Top-left corner for a window of width x height centred on reference (integer halves),
// then pushed left or up so it does not cross the right or bottom edge of workArea, then
// right or down so it does not cross the left or top edge.
POINT CenteredPosition(int width, int height, const RECT& reference, const RECT& workArea);

// Centres window on reference; with none, on the owner of a popup. The reference counts only
// when it is visible and not minimised; otherwise the work area of the monitor nearest the
// window is used. Size and z-order stay, and the window is not activated.
bool CenterWindow(HWND window, HWND reference = nullptr);

}  // namespace kestro
