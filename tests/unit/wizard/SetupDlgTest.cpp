/*
 * Tests the post-install prompt as a real modal dialog run by test::DriveModal, with each step
 * lambda run on the live dialog in turn. The first test checks the window's size, its centring on
 * the monitor's work area, its styles, region, icons, controls and painted picture, and that the
 * named mutex exists only while the prompt is up. The second test shows that the result is 6 while
 * the icons box stays checked and 7 once it is cleared, however the prompt is ended. The third
 * test shows that a mutex already held elsewhere neither blocks the prompt nor gets closed by it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "TestSupport.h"
#include "platform/CenterWindow.h"
#include "skin/CheckButton.h"
#include "skin/PngButton.h"
#include "skin/SkinTestSupport.h"
#include "wizard/ModalDriver.h"
#include "wizard/SetupDlg.h"

namespace kestro {
namespace {

using test::DialogStep;

// Opening by name succeeds only while some process still holds a handle to kPromptMutex.
// UniqueKernelHandle closes the handle it opened on return, so this probe never keeps the mutex
// alive.
bool PromptMutexExists() {
    UniqueKernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kPromptMutex));
    return mutex.valid();
}

// MapWindowPoints with a count of 2 converts both corners of the RECT at once, from screen
// coordinates to the dialog's client coordinates.
RECT ChildRect(HWND dialog, HWND child) {
    RECT r = {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Checks the control's place, its window text and its SS_NOTIFY style. A static control without
// SS_NOTIFY sends its parent no click notifications.
void ExpectControl(HWND dialog, int id, RECT want, const wchar_t* name) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_NE(nullptr, control) << id;
    RECT got = ChildRect(dialog, control);
    EXPECT_TRUE(EqualRect(&want, &got)) << id << ": " << got.left << "," << got.top << "," << got.right << ","
                                        << got.bottom;
    wchar_t text[32] = L"";
    GetWindowTextW(control, text, 32);
    EXPECT_STREQ(name, text);
    EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & SS_NOTIFY) << id;
}

// The static_cast trusts that the wrapper registered for the box's handle really derives from
// CheckButtonBase.
CheckButtonBase* IconsBox(HWND dialog) {
    return static_cast<CheckButtonBase*>(Window::FromHandle(GetDlgItem(dialog, kPromptIconsBoxId)));
}

// A user's click on the box: the box handles the release itself.
void ToggleBox(HWND dialog) {
    // The release is posted, not sent, so the dialog's own loop handles it in order with the
    // messages the step posts after it. The point (4, 4) lies inside the box.
    PostMessageW(GetDlgItem(dialog, kPromptIconsBoxId), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// The prompt must create its mutex on showing and drop it on closing: it is absent before, present
// during the first step and absent again after DoModal returns.
TEST(SetupDlg, ShowsThePictureTheButtonsAndACheckedBoxAndHoldsItsMutex) {
    EXPECT_FALSE(PromptMutexExists());
    CSetupDlg prompt;
    bool mutexWhileShown = false;
    INT_PTR result = test::DriveModal([&] { return prompt.DoModal(nullptr); }, {
        [&](HWND d) {
            mutexWhileShown = PromptMutexExists();
            RECT r = {};
            GetWindowRect(d, &r);
            EXPECT_EQ(400, r.right - r.left);
            EXPECT_EQ(300, r.bottom - r.top);
            MONITORINFO monitor = {};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(d, MONITOR_DEFAULTTONEAREST), &monitor);
            POINT centred = CenteredPosition(400, 300, monitor.rcWork, monitor.rcWork);
            EXPECT_EQ(centred.x, r.left);
            EXPECT_EQ(centred.y, r.top);
            LONG exStyle = GetWindowLongW(d, GWL_EXSTYLE);
            EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
            EXPECT_FALSE(exStyle & WS_EX_LAYERED);
            UniqueGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
            // GetWindowRgn returns ERROR when no window region is set, so the window keeps its
            // plain rectangle.
            EXPECT_EQ(ERROR, GetWindowRgn(d, region.get()));  // rectangular
            EXPECT_NE(0, SendMessageW(d, WM_GETICON, ICON_BIG, 0));
            EXPECT_NE(0, SendMessageW(d, WM_GETICON, ICON_SMALL, 0));

            ExpectControl(d, kPromptCloseId, {370, 1, 399, 30}, L"closeButton");
            ExpectControl(d, kPromptStartId, {127, 200, 273, 246}, L"startButton");
            ExpectControl(d, kPromptIconsBoxId, {116, 260, 289, 276}, L"autorun");
            EXPECT_EQ(235, static_cast<CPngButton*>(Window::FromHandle(GetDlgItem(d, kPromptCloseId)))->imageId());
            EXPECT_EQ(234, static_cast<CPngButton*>(Window::FromHandle(GetDlgItem(d, kPromptStartId)))->imageId());
            ASSERT_NE(nullptr, IconsBox(d));
            EXPECT_TRUE(IconsBox(d)->checked());
            // Forces the pending paint now, so the next step's screen read sees the painted
            // picture.
            UpdateWindow(d);
        },
        [](HWND d) {
            DecodedImage picture;
            ASSERT_TRUE(LoadResourceImage(&picture, 233, L"PNG"));
            test::Pixels shown = test::ReadWindow(d);
            ASSERT_EQ(400, shown.width);
            // Three sample points, far apart, must match picture 233 within 1 per channel. This
            // shows the picture is copied unscaled at the client origin.
            for (POINT p : {POINT{200, 20}, POINT{10, 290}, POINT{390, 150}}) {
                EXPECT_TRUE(test::Near(test::ImageRgb(picture, p.x, p.y), shown.at(p.x, p.y), 1))
                    << p.x << "," << p.y << ": " << shown.at(p.x, p.y);
            }
            test::PostClick(d, kPromptStartId);
        },
    });
    // 6 is the answer while the icons box is still checked, and the start button ended the prompt.
    EXPECT_EQ(6, result);
    EXPECT_TRUE(mutexWhileShown);
    EXPECT_FALSE(PromptMutexExists());
}

enum class Ending { Start, Close, AltF4, CloseRequest };

struct PromptCase {
    bool uncheck;
    Ending ending;
    INT_PTR result;
};

// Each row pairs the box state with an ending. Every checked row expects 6 and every unchecked row
// expects 7, so the way the prompt ends never changes the answer.
TEST(SetupDlg, TheBoxAloneDecidesTheAnswerWhicheverWayThePromptEnds) {
    const PromptCase cases[] = {
        {false, Ending::Start, 6},        {true, Ending::Start, 7},       {false, Ending::Close, 6},
        {true, Ending::Close, 7},         {false, Ending::AltF4, 6},      {true, Ending::AltF4, 7},
        {true, Ending::CloseRequest, 7},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "uncheck " << c.uncheck << ", ending " << static_cast<int>(c.ending));
        CSetupDlg prompt;
        INT_PTR result = test::DriveModal([&] { return prompt.DoModal(nullptr); }, {
            [&](HWND d) {
                if (c.uncheck) ToggleBox(d);
                // Neither Escape, nor a release with keys held, nor the box's own report ends it.
                PostMessageW(d, WM_KEYDOWN, VK_ESCAPE, 1);
                // WM_COMMAND with IDCANCEL is the route that dialogs normally take for Escape. The
                // test shows it is swallowed here too.
                PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
                PostMessageW(d, WM_LBUTTONUP, MK_SHIFT, kPromptStartId);
            },
            [&](HWND d) {
                // The prompt is still visible, which proves that none of the three posts in the
                // first step closed it.
                EXPECT_TRUE(IsWindowVisible(d));
                EXPECT_EQ(!c.uncheck, IconsBox(d)->checked());
                switch (c.ending) {
                case Ending::Start: test::PostClick(d, kPromptStartId); break;
                case Ending::Close: test::PostClick(d, kPromptCloseId); break;
                // In the WM_SYSKEYDOWN lParam, bit 29 means Alt is held and the low word is a
                // repeat count of 1, so this is Alt+F4 as the keyboard would send it.
                case Ending::AltF4: PostMessageW(d, WM_SYSKEYDOWN, VK_F4, 0x20000001); break;
                case Ending::CloseRequest: PostMessageW(d, WM_CLOSE, 0, 0); break;
                }
            },
        });
        EXPECT_EQ(c.result, result);
        EXPECT_FALSE(PromptMutexExists());
    }
}

TEST(SetupDlg, AnotherPromptsMutexDoesNotStopIt) {
    // Another holder opens the same mutex name first. The prompt still shows, and closing it with
    // the box checked gives 6.
    UniqueKernelHandle other(CreateMutexW(nullptr, FALSE, kPromptMutex));
    ASSERT_TRUE(other.valid());
    CSetupDlg prompt;
    EXPECT_EQ(6, test::DriveModal([&] { return prompt.DoModal(nullptr); }, {
        [](HWND d) { test::PostClick(d, kPromptCloseId); },
    }));
    // The mutex still exists because `other` keeps its own handle open.
    EXPECT_TRUE(PromptMutexExists());  // the other holder's handle is untouched
}

}  // namespace
}  // namespace kestro
