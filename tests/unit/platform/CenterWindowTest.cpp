/*
 * Tests centring of a window: CenteredPosition computes the top-left corner from a size, a
 * reference rectangle and a work area, and CenterWindow applies it to a real window, choosing a
 * visible owner as reference and otherwise the monitor's work area.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/CenterWindow.h"

namespace kestro {
namespace {

// x = left + (reference width − width) / 2 with integer division, then clamped into the work area.
// For {1000,0,1280,200}: 1000 + (280 − 550) / 2 = 865, whose right edge 1415 is pulled back to
// 1280 − 550 = 730, while y = −100 becomes 0. When the window is bigger than the screen the left
// and top clamps are applied last.
TEST(CenteredPosition, CentresOnTheReferenceAndStaysInsideTheWorkArea) {
    const RECT screen = {0, 0, 1280, 1024};
    const struct {
        int width, height;
        RECT reference;
        POINT expected;
    } cases[] = {
        {550, 400, screen, {365, 312}},
        {300, 150, {100, 100, 650, 500}, {225, 225}},        // on an owner page
        {51, 51, {0, 0, 101, 101}, {25, 25}},                // integer halves: 50 - 25
        {550, 400, {1000, 0, 1280, 200}, {730, 0}},          // pushed back from the right and top
        {550, 400, {0, 900, 100, 1024}, {0, 624}},           // from the left and the bottom
        {2000, 1200, screen, {0, 0}},                        // too big: the left and top edges win
    };
    for (const auto& c : cases) {
        POINT p = CenteredPosition(c.width, c.height, c.reference, screen);
        EXPECT_EQ(c.expected.x, p.x) << c.width << "x" << c.height;
        EXPECT_EQ(c.expected.y, p.y) << c.width << "x" << c.height;
    }
}

// A plain STATIC tool window, so the tests need no class of their own; a hidden popup can still be
// moved.
HWND Popup(int x, int y, int width, int height, HWND owner, bool visible) {
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, width, height,
                                  owner, nullptr, nullptr, nullptr);
    return window;
}

// A visible owner at (200, 100) sized 550×400 puts the 300×150 dialog at 200 + 275 − 150 = 325 and
// 100 + 200 − 75 = 225. A hidden or minimised owner is ignored in favour of the nearest monitor's
// work area, and the width is kept.
TEST(CenterWindow, UsesAVisibleOwnerElseTheWorkArea) {
    HWND owner = Popup(200, 100, 550, 400, nullptr, true);
    HWND dialog = Popup(0, 0, 300, 150, owner, false);
    ASSERT_TRUE(owner && dialog);
    RECT rect;
    ASSERT_TRUE(CenterWindow(dialog));
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(200 + 275 - 150, rect.left);
    EXPECT_EQ(100 + 200 - 75, rect.top);

    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    for (bool minimise : {false, true}) {
        ShowWindow(owner, minimise ? SW_SHOWMINNOACTIVE : SW_HIDE);
        ASSERT_TRUE(CenterWindow(dialog));
        GetWindowRect(dialog, &rect);
        EXPECT_EQ((monitor.rcWork.left + monitor.rcWork.right) / 2 - 150, rect.left) << minimise;
        EXPECT_EQ((monitor.rcWork.top + monitor.rcWork.bottom) / 2 - 75, rect.top) << minimise;
        EXPECT_EQ(300, rect.right - rect.left);
    }
    DestroyWindow(dialog);
    DestroyWindow(owner);
}

}  // namespace
}  // namespace kestro
