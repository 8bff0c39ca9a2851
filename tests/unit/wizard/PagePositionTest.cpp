#include <gtest/gtest.h>

#include <windows.h>

#include "wizard/PagePosition.h"

namespace kestro {
namespace {

TEST(PagePosition, BothHalvesTravelAsSigned16BitValues) {
    const struct {
        int left, top;
        uint32_t packed;  // the low 32 bits of lParam
    } cases[] = {
        {365, 312, 0x016D0138u},
        {0, 0, 0u},
        {100, -20, 0x0064FFECu},   // dragged above the screen's top edge
        {-5, 300, 0xFFFB012Cu},    // left of the screen
        {-1, -1, 0xFFFFFFFFu},
        {-1600, -200, 0xF9C0FF38u},
        {32767, -32768, 0x7FFF8000u},
        {-32768, 32767, 0x80007FFFu},
        {2560, 1440, 0x0A0005A0u},
    };
    for (const auto& c : cases) {
        LPARAM packed = PackPagePosition(c.left, c.top);
        EXPECT_EQ(c.packed, static_cast<uint32_t>(packed)) << c.left << ", " << c.top;
        // Posted as a 32-bit value on 32-bit Windows; on 64-bit the value arrives sign-extended.
        EXPECT_EQ(static_cast<LPARAM>(static_cast<int32_t>(c.packed)), packed);
        POINT back = UnpackPagePosition(packed);
        EXPECT_EQ(c.left, back.x);
        EXPECT_EQ(c.top, back.y);
        // A receiver that sees only the low 32 bits (zero-extended) unpacks the same point.
        POINT fromLow = UnpackPagePosition(static_cast<LPARAM>(static_cast<uintptr_t>(c.packed)));
        EXPECT_EQ(c.left, fromLow.x);
        EXPECT_EQ(c.top, fromLow.y);
    }
}

// The way it travels: in a posted WM_SHOWWINDOW.
TEST(PagePosition, SurvivesAPostedMessage) {
    HWND window = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(PostMessageA(window, WM_SHOWWINDOW, kShowFromCustomPage, PackPagePosition(-40, -12)));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, window, WM_SHOWWINDOW, WM_SHOWWINDOW, PM_REMOVE));
    EXPECT_EQ(kShowFromCustomPage, msg.wParam);
    POINT at = UnpackPagePosition(msg.lParam);
    EXPECT_EQ(-40, at.x);
    EXPECT_EQ(-12, at.y);
    DestroyWindow(window);
}

}  // namespace
}  // namespace kestro
