/*
 * Centres top-level windows. CenterWindow picks a reference, either the one given or the owner,
 * and drops it when it is hidden or minimised, in which case the monitor's work area is centred on
 * instead. It then moves the window to the corner that CenteredPosition computes, leaving size and
 * z-order unchanged. CenteredPosition holds the pure arithmetic without touching any window.
 */
#include "platform/CenterWindow.h"

namespace kestro {

POINT CenteredPosition(int width, int height, const RECT& reference, const RECT& workArea) {
    LONG x = (reference.left + reference.right) / 2 - width / 2;
    LONG y = (reference.top + reference.bottom) / 2 - height / 2;
    // Example: width 300 on a reference spanning 0..1000 gives x = 500 − 150 = 350; with a
    // work-area right edge of 600, x becomes 300.
    if (x + width > workArea.right) x = workArea.right - width;
    if (y + height > workArea.bottom) y = workArea.bottom - height;
    // The left and top clamps run last, so a window larger than the work area keeps its top-left
    // corner on screen.
    if (x < workArea.left) x = workArea.left;
    if (y < workArea.top) y = workArea.top;
    return POINT{x, y};
}

bool CenterWindow(HWND window, HWND reference) {
    if (!IsWindow(window)) return false;
    if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) return false;  // only top-level windows here
    if (!reference) reference = GetWindow(window, GW_OWNER);
    if (reference) {
        LONG style = GetWindowLongW(reference, GWL_STYLE);
        if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE)) reference = nullptr;
    }

    // The monitor is chosen from the reference when there is one, otherwise from the window
    // itself.
    HMONITOR monitor = MonitorFromWindow(reference ? reference : window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return false;
    RECT area = info.rcWork;
    // Without a reference, the work area is both the centre and the bounds.
    RECT centre = area;
    if (reference && !GetWindowRect(reference, &centre)) return false;

    RECT own = {};
    if (!GetWindowRect(window, &own)) return false;
    POINT corner = CenteredPosition(own.right - own.left, own.bottom - own.top, centre, area);
    return SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

}  // namespace kestro
