/*
 * Drives the small modal dialogs through scripted steps and checks their layout, colours, pixels
 * and results. test::DriveModal runs DoModal and gives each DialogStep the dialog's handle; the
 * steps inspect the window or post messages to it, and the value DoModal returns is checked at the
 * end. CCommonDlg shows a message with one acknowledge button (result 6), or yes and no (6 and 7)
 * in mode 4. CQuitDlg offers ids 1 and 2, and choosing 2 starts a cancellation run that
 * test::RunRecorder captures.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "engine/RunRecorder.h"
#include "platform/CenterWindow.h"
#include "skin/PngButton.h"
#include "TestSupport.h"
#include "skin/SkinTestSupport.h"
#include "wizard/CommonDlg.h"
#include "wizard/ModalDriver.h"
#include "wizard/QuitDlg.h"

namespace kestro {
namespace {

using test::DialogStep;
using test::Rgb;

// "Kestro安装程序已经在运行\n只能运行一个" (the Kestro installer is already running; only one can run)
const wchar_t kAlreadyRunning[] = L"Kestro\u5B89\u88C5\u7A0B\u5E8F\u5DF2\u7ECF\u5728\u8FD0\u884C\n\u53EA\u80FD\u8FD0\u884C\u4E00\u4E2A";
// The colour the dialog sets in WM_CTLCOLORSTATIC. Read-back pixels are compared with it using a
// tolerance of 24.
constexpr Rgb kTextGreen = {13, 150, 13};

// GetWindowRect gives screen coordinates. Mapping both corners into the dialog's client
// coordinates lets a child's position be compared with layout numbers.
RECT ChildRect(HWND dialog, HWND child) {
    RECT r = {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The what argument names the rectangle in each failure message.
void ExpectRect(const RECT& want, const RECT& got, const char* what) {
    EXPECT_EQ(want.left, got.left) << what;
    EXPECT_EQ(want.top, got.top) << what;
    EXPECT_EQ(want.right, got.right) << what;
    EXPECT_EQ(want.bottom, got.bottom) << what;
}

// The skin button with this id: where it is and which strip it shows.
void ExpectButton(HWND dialog, int id, const RECT& rect, int imageId) {
    HWND window = GetDlgItem(dialog, id);
    // ASSERT returns from this helper only, so a missing child skips the rest of this helper but
    // the test goes on.
    ASSERT_NE(nullptr, window) << "button " << id;
    ExpectRect(rect, ChildRect(dialog, window), "button");
    auto* button = static_cast<CPngButton*>(Window::FromHandle(window));
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(imageId, button->imageId()) << "button " << id;
    // SS_NOTIFY makes a static control report clicks to its parent, which these static-based
    // buttons need.
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY);
}

// Frame of the small dialogs: 300 x 150, outline A, centred on the work area without an owner.
void ExpectSmallFrame(HWND dialog) {
    RECT r = {};
    GetWindowRect(dialog, &r);
    EXPECT_EQ(300, r.right - r.left);
    EXPECT_EQ(150, r.bottom - r.top);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    // With no owner, the work area serves as both the reference rectangle and the bounds, so the
    // dialog must sit where CenteredPosition puts a 300 x 150 window for it.
    POINT centred = CenteredPosition(300, 150, monitor.rcWork, monitor.rcWork);
    EXPECT_EQ(centred.x, r.left);
    EXPECT_EQ(centred.y, r.top);
    UniqueGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn returns ERROR when no region is set, so the dialog must have a shaped region
    // before the corner checks mean anything.
    ASSERT_NE(ERROR, GetWindowRgn(dialog, region.get()));
    EXPECT_FALSE(PtInRegion(region.get(), 0, 0));      // a cut corner
    EXPECT_FALSE(PtInRegion(region.get(), 299, 149));  // another
    EXPECT_TRUE(PtInRegion(region.get(), 150, 75));
    EXPECT_FALSE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(0, GetWindowTextLengthW(dialog));
}

// How many pixels of the area show the text colour (glyph cores; edges are blended).
int GreenPixels(const test::Pixels& shown, RECT area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        // Near yields a bool, which counts as 0 or 1. The tolerance of 24 admits anti-aliased
        // glyph cores that are close to the text colour.
        for (int x = area.left; x < area.right; ++x) count += test::Near(shown.at(x, y), kTextGreen, 24);
    }
    return count;
}

Rgb BackgroundPixel(int x, int y) {
    DecodedImage picture;
    // Resource 215 is the picture that the shown background is compared with, and it is decoded
    // again on every call.
    LoadResourceImage(&picture, 215, L"PNG");
    return test::ImageRgb(picture, x, y);
}

TEST(CommonDlg, ShowsItsTextInGreenOnThePictureWithOneButtonAndItsMark) {
    CCommonDlg dialog(kAlreadyRunning, 0);
    // Each lambda is one step, run with the dialog's handle.
    INT_PTR result = test::DriveModal([&] { return dialog.DoModal(nullptr); }, {
        [](HWND d) {
            ExpectSmallFrame(d);
            // The common dialog stores its own handle under kMessageDialogMark; the quit dialog
            // below has no such property.
            EXPECT_EQ(reinterpret_cast<HANDLE>(d), GetPropW(d, kMessageDialogMark));
            HWND text = GetDlgItem(d, kMessageTextId);
            ASSERT_NE(nullptr, text);
            wchar_t className[16] = L"";
            GetClassNameW(text, className, 16);
            EXPECT_EQ(0, lstrcmpiW(L"Static", className)) << test::Utf8(className);
            wchar_t shown[128] = L"";
            GetWindowTextW(text, shown, 128);
            EXPECT_STREQ(kAlreadyRunning, shown);
            // Masking with SS_TYPEMASK keeps only the static's type, so other style bits do not
            // matter. The type must be SS_CENTER, and the control must be a visible child.
            EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_VISIBLE | SS_CENTER),
                      GetWindowLongW(text, GWL_STYLE) & (WS_CHILD | WS_VISIBLE | SS_TYPEMASK));
            ExpectRect({30, 25, 270, 90}, ChildRect(d, text), "text");
            LOGFONTW font = {};
            ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)), sizeof font, &font));
            // A negative lfHeight is a character height in pixels, here 14.
            EXPECT_EQ(-14, font.lfHeight);
            EXPECT_STREQ(L"\u5FAE\u8F6F\u96C5\u9ED1", font.lfFaceName);

            // The single button is centred, 72 pixels wide from 114 to 186 in the 300-pixel
            // dialog, and shows strip 230.
            ExpectButton(d, 1, {114, 100, 186, 126}, 230);
            EXPECT_EQ(nullptr, GetDlgItem(d, 2));
        },
        [](HWND d) {
            // The colour answer: transparent glyphs in green, no brush.
            HWND text = GetDlgItem(d, kMessageTextId);
            HDC dc = GetDC(text);
            // The DC starts with a wrong colour and an opaque mode, so the checks prove the
            // handler itself set green text and a transparent background.
            SetTextColor(dc, RGB(1, 2, 3));
            SetBkMode(dc, OPAQUE);
            LRESULT brush = SendMessageW(d, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)), brush);
            EXPECT_EQ(RGB(13, 150, 13), GetTextColor(dc));
            EXPECT_EQ(TRANSPARENT, GetBkMode(dc));
            ReleaseDC(text, dc);
            // Painting now lets the next step's read-back see the finished window.
            UpdateWindow(d);
        },
        [](HWND d) {
            test::Pixels shown = test::ReadWindow(d);
            ASSERT_EQ(300, shown.width);
            // Pixels away from the text must match the background image within 1 per channel.
            EXPECT_TRUE(test::Near(BackgroundPixel(10, 10), shown.at(10, 10), 1)) << shown.at(10, 10);
            EXPECT_TRUE(test::Near(BackgroundPixel(150, 140), shown.at(150, 140), 1)) << shown.at(150, 140);
            EXPECT_GT(GreenPixels(shown, {30, 25, 270, 90}), 20);
            // No green above row 24, so the text does not start above the top of its rectangle at
            // 25.
            EXPECT_EQ(0, GreenPixels(shown, {0, 0, 300, 24}));
            // The one-button form has no id 2, so the dialog must stay open. The result 6 then
            // shows that the next step's click on 1 is what ended it.
            test::PostClick(d, 2);  // the one-button form has no "no"
        },
        [](HWND d) { test::PostClick(d, 1); },
    });
    EXPECT_EQ(6, result);
}

struct ButtonCase {
    int mode;
    int click;
    INT_PTR result;
};

TEST(CommonDlg, ModeFourAsksYesOrNoAndEveryOtherModeOnlyAcknowledges) {
    // Only mode 4 shows two buttons. Id 1 always returns 6 and, in mode 4, id 2 returns 7, the
    // same values as IDYES and IDNO.
    const ButtonCase cases[] = {{4, 1, 6}, {4, 2, 7}, {0, 1, 6}, {1, 1, 6}, {-1, 1, 6}, {5, 1, 6}, {0x104, 1, 6}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", click " << c.click);
        CCommonDlg dialog(L"question", c.mode);
        INT_PTR result = test::DriveModal([&] { return dialog.DoModal(nullptr); }, {
            [&](HWND d) {
                if (c.mode == 4) {
                    ExpectButton(d, 1, {70, 100, 142, 126}, 228);
                    ExpectButton(d, 2, {160, 100, 232, 126}, 229);
                } else {
                    ExpectButton(d, 1, {114, 100, 186, 126}, 230);
                    EXPECT_EQ(nullptr, GetDlgItem(d, 2));
                }
                // A real mouse release has the key state in wParam: never a command.
                PostMessageW(d, WM_LBUTTONUP, MK_SHIFT, c.click);
                // Id 3 matches no button, so this zero-wParam release must be ignored as well; the
                // next step checks that the dialog is still shown.
                PostMessageW(d, WM_LBUTTONUP, 0, 3);
            },
            [](HWND d) { EXPECT_TRUE(IsWindowVisible(d)); },
            [&](HWND d) { test::PostClick(d, c.click); },
        });
        EXPECT_EQ(c.result, result);
    }
}

TEST(CommonDlg, TheButtonsOwnClickEndsItLikeThePostedOne) {
    CCommonDlg dialog(L"", 4);
    INT_PTR result = test::DriveModal([&] { return dialog.DoModal(nullptr); }, {
        [](HWND d) {
            HWND no = GetDlgItem(d, 2);
            // Sent straight to the button in its own coordinates, so the dialog ends through the
            // button's own release handling rather than a message posted to the dialog.
            SendMessageW(no, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            SendMessageW(no, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        },
    });
    EXPECT_EQ(7, result);
}

// What a user's Escape, Alt+F4 and a close request deliver; none of them may end a dialog.
std::vector<DialogStep> TryToCloseThenClick(int id) {
    // The key-up lParam values set bits 30 and 31 (previous state down, transition up). 0x20000001
    // sets bit 29, the context bit that means Alt is held.
    return {
        [](HWND d) {
            PostMessageW(d, WM_KEYDOWN, VK_ESCAPE, 1);
            PostMessageW(d, WM_KEYUP, VK_ESCAPE, 0xC0000001);
            PostMessageW(d, WM_SYSKEYDOWN, VK_F4, 0x20000001);  // Alt held
            PostMessageW(d, WM_SYSKEYUP, VK_F4, 0xE0000001);
        },
        [](HWND d) {
            PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
            PostMessageW(d, WM_CLOSE, 0, 0);
            PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
        },
        [](HWND) {},
        [](HWND d) { EXPECT_TRUE(IsWindowVisible(d)); },
        [id](HWND d) { test::PostClick(d, id); },
    };
}

TEST(CommonDlg, EscapeAltF4AndCloseRequestsLeaveItOpen) {
    CCommonDlg dialog(L"text", 4);
    EXPECT_EQ(7, test::DriveModal([&] { return dialog.DoModal(nullptr); }, TryToCloseThenClick(2)));
}

TEST(CommonDlg, IsCentredOnItsVisibleOwner) {
    test::TestHost owner;
    ASSERT_TRUE(owner.open(100, 120, 550, 400));
    // Runs the owner's queued messages for 20 ms before the dialog opens over it.
    test::Pump(20);
    CCommonDlg dialog(L"text", 0);
    RECT ownerRect = {}, placed = {};
    GetWindowRect(owner.hwnd(), &ownerRect);
    HWND parent = nullptr;
    EXPECT_EQ(6, test::DriveModal([&] { return dialog.DoModal(owner.hwnd()); }, {
        [&](HWND d) {
            GetWindowRect(d, &placed);
            parent = GetParent(d);
            test::PostClick(d, 1);
        },
    }));
    EXPECT_EQ(owner.hwnd(), parent);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner.hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
    // The expected position uses the owner's rectangle as the reference and its monitor's work
    // area as the bounds.
    POINT want = CenteredPosition(300, 150, ownerRect, monitor.rcWork);
    EXPECT_EQ(want.x, placed.left);
    EXPECT_EQ(want.y, placed.top);
}

TEST(CommonDlg, AnOverlongTextIsCutNotOverrun) {
    std::wstring text(3000, L'x');
    CCommonDlg dialog(text.c_str(), 0);
    EXPECT_EQ(6, test::DriveModal([&] { return dialog.DoModal(nullptr); }, {
        [](HWND d) {
            // The 3000 characters are cut to the capacity, less one unit for the terminator.
            EXPECT_EQ(CCommonDlg::kTextCapacity - 1, GetWindowTextLengthW(GetDlgItem(d, kMessageTextId)));
            test::PostClick(d, 1);
        },
    }));
}

TEST(QuitDlg, DrawsItsQuestionOnThePictureWithContinueAndQuit) {
    test::RunRecorder recorder;
    CQuitDlg dialog;
    INT_PTR result = test::DriveModal([&] { return dialog.DoModal(nullptr); }, {
        [](HWND d) {
            ExpectSmallFrame(d);
            ExpectButton(d, 1, {70, 80, 142, 106}, 217);
            ExpectButton(d, 2, {160, 80, 232, 106}, 216);
            // Unlike CCommonDlg, the quit dialog carries no message-dialog mark.
            EXPECT_EQ(nullptr, GetPropW(d, kMessageDialogMark));
            UpdateWindow(d);
        },
        [](HWND d) {
            test::Pixels shown = test::ReadWindow(d);
            ASSERT_EQ(300, shown.width);
            EXPECT_TRUE(test::Near(BackgroundPixel(10, 10), shown.at(10, 10), 1)) << shown.at(10, 10);
            // The question's line starts at (70, 40) and is one 14-pixel line high.
            EXPECT_GT(GreenPixels(shown, {70, 40, 290, 60}), 20);
            // No green left of x = 69 or above y = 38, so the question begins no earlier than its
            // stated start.
            EXPECT_EQ(0, GreenPixels(shown, {0, 0, 69, 80}));
            EXPECT_EQ(0, GreenPixels(shown, {0, 0, 300, 38}));
            test::PostClick(d, 1);
        },
    });
    // Id 1 returns 1, and the empty recorder shows it started no run.
    EXPECT_EQ(1, result);
    EXPECT_TRUE(test::RunRecorder::runs().empty());
}

TEST(QuitDlg, QuitReportsTheCancellationOnceBeforeItEnds) {
    test::RunRecorder recorder;
    CQuitDlg dialog;
    // Static storage lets the capture-less probe reach the dialog's handle.
    static HWND sDialog;
    INT_PTR result = test::DriveModal([&] { return dialog.DoModal(nullptr); }, {
        [&](HWND d) {
            sDialog = d;
            test::RunRecorder::probe() = [](const test::RecordedRun&) {
                // The report runs while the dialog is still there, so the caller waits for it.
                if (!IsWindow(sDialog)) ADD_FAILURE() << "the dialog ended before its report";
            };
            test::PostClick(d, 2);
            // A second click on 2 is also posted. The single recorded run below shows that the
            // cancellation is reported only once.
            test::PostClick(d, 2);
        },
    });
    EXPECT_EQ(2, result);
    ASSERT_EQ(1u, test::RunRecorder::runs().size());
    const std::wstring& line = test::RunRecorder::runs()[0].commandLine;
    // The run's command line must contain this fixed argument text.
    EXPECT_NE(std::wstring::npos, line.find(L" 0000_2014/3.8660.21950/3 cancelinstall")) << test::Utf8(line);
}

TEST(QuitDlg, EscapeAltF4AndCloseRequestsLeaveItOpen) {
    test::RunRecorder recorder;
    CQuitDlg dialog;
    // After the close attempts, id 1 still returns 1 and records no run.
    EXPECT_EQ(1, test::DriveModal([&] { return dialog.DoModal(nullptr); }, TryToCloseThenClick(1)));
    EXPECT_TRUE(test::RunRecorder::runs().empty());
}

}  // namespace
}  // namespace kestro
