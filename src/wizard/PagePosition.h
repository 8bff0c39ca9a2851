#pragma once
// Going back from the custom page, the welcome page reappears where the custom page stood:
// the position travels in the lParam of WM_SHOWWINDOW, left in the high and top in the low
// 16 bits. Both halves are signed, so a page dragged above or left of the screen comes back
// where it was.
#include <windows.h>

#include <stdint.h>

namespace kestro {

// wParam of the WM_SHOWWINDOW that the custom page posts to the welcome page.
constexpr WPARAM kShowFromCustomPage = 50000;

// Coordinates outside -32768..32767 do not survive the trip; no screen reaches them.
constexpr LPARAM PackPagePosition(int left, int top) {
    return static_cast<LPARAM>(static_cast<int32_t>(
        (static_cast<uint32_t>(static_cast<uint16_t>(left)) << 16) | static_cast<uint16_t>(top)));
}

constexpr POINT UnpackPagePosition(LPARAM packed) {
    return POINT{static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(packed) >> 16)),
                 static_cast<int16_t>(static_cast<uint16_t>(packed))};
}

}  // namespace kestro
