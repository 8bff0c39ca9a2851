/*
 * Checks the skinned child controls against a live host window. Each test creates a control under
 * host_ at a page rectangle and pumps messages so it paints. It then compares the control's
 * prebuilt bitmaps, or the window's own pixels, with PNG resources loaded and composed here. Click
 * notifications are posted, so host_.clicks and host_.commands fill only once test::Pump has run;
 * that makes the order send, check, pump, check matter. PointerTest drives real input through
 * SendInput, using positions written as 40 plus a page position.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "skin/AlphaImage.h"
#include "skin/CheckButton.h"
#include "skin/NormalImage.h"
#include "skin/PercentStatic.h"
#include "skin/PngButton.h"
#include "skin/SkinTestSupport.h"
#include "skin/TextButton.h"

namespace kestro {
namespace {

using test::Pixels;
using test::Rgb;

// SS_NOTIFY is the bit that makes a control answer hit tests as HTCLIENT; kPicture lacks it, so
// pictures answer HTTRANSPARENT (see OnlyControlsWithNotifyTakeTheMouse).
constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr DWORD kPicture = WS_CHILD | WS_VISIBLE;
// Pure white is the key colour: KeyedCopy leaves exactly these pixels out, so on screen they show
// whatever lies under the control.
constexpr Rgb kWhite = {255, 255, 255};

// "已阅读并同意" (I have read and agree)
constexpr wchar_t kAgreeLabel[] = L"\u5DF2\u9605\u8BFB\u5E76\u540C\u610F";

// Every control here gets the same text L"control" and a zero in the field before the id; only
// parent, rectangle, id and style vary per test.
ControlArgs Args(HWND parent, RECT rect, UINT id, DWORD style) { return ControlArgs{parent, rect, L"control", style, 0, id}; }

// Premultiplied source over a destination, as AlphaBlend computes it (to within rounding).
Rgb Over(const DecodedImage& premultiplied, int x, int y, const Rgb& below) {
    // s is already multiplied by alpha, so only the part underneath needs scaling by what the
    // source lets through.
    Rgb s = test::ImageRgb(premultiplied, x, y);
    int keep = 255 - test::ImageAlpha(premultiplied, x, y);
    // Integer division rounds down, which is why callers compare with a tolerance of 1. Example:
    // alpha 128 over white gives keep 127 and 255 * 127 / 255 = 127 per channel.
    return Rgb{s.r + below.r * keep / 255, s.g + below.g * keep / 255, s.b + below.b * keep / 255};
}

// The first pixel where two looks differ and neither is the key colour.
bool FindTellingPixel(const Pixels& a, const Pixels& b, POINT* where) {
    // Scans row by row and returns the first hit. White on either side is skipped because onScreen
    // reads the window, where key-white pixels show the page instead of the look.
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) != b.at(x, y) && a.at(x, y) != kWhite && b.at(x, y) != kWhite) {
                *where = POINT{x, y};
                return true;
            }
        }
    }
    // No usable pixel (looks equal, or differing only where one is white); callers ASSERT on this,
    // so the test stops rather than comparing nothing.
    return false;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.open());
        // Lets the host window finish its first paint before any control is created over it.
        test::Pump(20);
    }
    // Reads the whole window on each call, so every check sees the current state, not a cached
    // one.
    Rgb onScreen(HWND control, POINT p) { return test::ReadWindow(control).at(p.x, p.y); }

    test::TestHost host_;
};

TEST_F(ControlsTest, PngButtonFramesAreTheStripCutAtItsSizeBlendedOnWhite) {
    CPngButton button;
    // The rectangle 174..378 by 193..259 makes the button 204 by 66, the frame size read back
    // below.
    ASSERT_NE(nullptr, button.Create(Args(host_.hwnd(), {174, 193, 378, 259}, 2000, kClickable), 206));
    EXPECT_EQ(0, button.state());
    DecodedImage strip;
    ASSERT_TRUE(LoadResourceImage(&strip, 206, L"PNG"));
    // protectWhite true, as the button uses it: premultiplied opaque white turns blue 254 and is
    // no longer the key (see RasterTest).
    PremultiplyAlpha(strip, true);
    // Frame k is cut from the strip starting at column k * 204, the button's width.
    for (int k = 0; k < 2; ++k) {
        Pixels frame = test::ReadBitmap(button.frame(k).bitmap(), 204, 66);
        ASSERT_EQ(204, frame.width);
        int mismatches = 0;
        for (int y = 0; y < 66; ++y) {
            for (int x = 0; x < 204; ++x) {
                // Each frame pixel must equal the strip pixel composed over white, within 1 per
                // channel.
                if (!test::Near(Over(strip, k * 204 + x, y, kWhite), frame.at(x, y), 1)) ++mismatches;
            }
        }
        EXPECT_EQ(0, mismatches) << "frame " << k;
    }
}

TEST_F(ControlsTest, PngButtonShowsHoverAndNormalFramesAndReportsOneClickPerRelease) {
    CPngButton button;
    HWND window = button.Create(Args(host_.hwnd(), {174, 193, 378, 259}, 2000, kClickable), 206);
    ASSERT_NE(nullptr, window);
    test::Pump(20);
    // Frame 0 is the look for state 0 and frame 1 the look for state 1 (hover).
    Pixels normal = test::ReadBitmap(button.frame(0).bitmap(), 204, 66);
    Pixels hover = test::ReadBitmap(button.frame(1).bitmap(), 204, 66);
    POINT p;
    ASSERT_TRUE(FindTellingPixel(normal, hover, &p));
    EXPECT_EQ(normal.at(p.x, p.y), onScreen(window, p));

    // WM_MOUSEHOVER is sent directly, so no hover tracking or timing is involved here.
    SendMessageW(window, WM_MOUSEHOVER, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(1, button.state());
    EXPECT_EQ(hover.at(p.x, p.y), onScreen(window, p));  // drawn at once, not at the next paint

    SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(0, button.state());
    EXPECT_EQ(normal.at(p.x, p.y), onScreen(window, p));

    // Hovering first makes the next check meaningful: the press itself must bring the look back to
    // state 0, and it posts nothing.
    SendMessageW(window, WM_MOUSEHOVER, 0, 0);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(0, button.state());  // no pressed look: the normal one
    EXPECT_EQ(normal.at(p.x, p.y), onScreen(window, p));
    test::Pump();
    EXPECT_TRUE(host_.clicks.empty());

    // The release returns to the hover look and posts the click; the parent's list stays empty
    // until the queue is pumped.
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(1, button.state());
    EXPECT_EQ(hover.at(p.x, p.y), onScreen(window, p));
    EXPECT_TRUE(host_.clicks.empty());  // posted, so the parent runs after the button is done
    test::Pump();
    ASSERT_EQ(1u, host_.clicks.size());
    // The notification carries wParam 0 and the control id 2000 as lParam.
    EXPECT_EQ(0u, host_.clicks[0].wParam);
    EXPECT_EQ(2000, host_.clicks[0].lParam);

    // A release that comes without a press (the press was on another control) still counts.
    SendMessageW(window, WM_LBUTTONUP, 0, 0);
    test::Pump();
    EXPECT_EQ((std::vector<int>{2000, 2000}), host_.commands);
}

TEST_F(ControlsTest, PngButtonLeavesTransparentPixelsToThePageAndKeepsOpaqueWhite) {
    CPngButton button;
    // Strip 205 is 30 by 20 at (510, 13); the page is resource 201, read at the same client
    // coordinates.
    HWND window = button.Create(Args(host_.hwnd(), {510, 13, 540, 33}, 2002, kClickable), 205);
    ASSERT_NE(nullptr, window);
    test::Pump(20);
    DecodedImage strip, page;
    ASSERT_TRUE(LoadResourceImage(&strip, 205, L"PNG"));
    ASSERT_TRUE(LoadResourceImage(&page, 201, L"PNG"));
    Pixels shown = test::ReadWindow(window);
    int clear = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Alpha 0 composes to pure white on the key surface, so the keyed copy leaves those
            // pixels out and the page shows through.
            if (test::ImageAlpha(strip, x, y) == 0) {
                ++clear;
                EXPECT_EQ(test::ImageRgb(page, 510 + x, 13 + y), shown.at(x, y)) << x << "," << y;
            }
        }
    }
    // Guards against a strip with no clear pixels, in which case the loop above checked nothing.
    EXPECT_GT(clear, 0);
}

TEST_F(ControlsTest, MissingArtworkLeavesAnInvisibleButtonThatStillClicks) {
    CPngButton button;
    HWND window = button.Create(Args(host_.hwnd(), {20, 60, 80, 90}, 2999, kClickable), 203);
    ASSERT_NE(nullptr, window);
    // Resource 203 yields a frame that is all key white, so nothing of the button appears on
    // screen.
    Pixels frame = test::ReadBitmap(button.frame(0).bitmap(), 60, 30);
    for (const Rgb& c : frame.data) ASSERT_EQ(kWhite, c);
    SendMessageW(window, WM_LBUTTONUP, 0, 0);
    test::Pump();
    EXPECT_EQ((std::vector<int>{2999}), host_.commands);
}

TEST_F(ControlsTest, TextButtonDrawsGreenGlyphsOnTheKeyAndReportsReleases) {
    CTextButton link;
    HWND window = link.Create(Args(host_.hwnd(), {111, 368, 163, 385}, 2005, kClickable));
    ASSERT_NE(nullptr, window);
    // 52 by 17, the link's rectangle size.
    Pixels caption = test::ReadBitmap(link.surface().bitmap(), 52, 17);
    int white = 0, green = 0;
    for (const Rgb& c : caption.data) {
        if (c == kWhite) ++white;
        // Strongly green means g exceeds both r and b by more than 20.
        if (c.g > c.r + 20 && c.g > c.b + 20) ++green;
        EXPECT_TRUE(c.g >= c.r && c.g >= c.b) << c;  // only the green caption, smoothed toward white
    }
    EXPECT_GT(green, 20);
    // More than a third white: 52 * 17 / 3 = 294 pixels must be left as the key.
    EXPECT_GT(white, 52 * 17 / 3);
    // A press then a release yields exactly one command.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(window, WM_LBUTTONUP, 0, 0);
    test::Pump();
    EXPECT_EQ((std::vector<int>{2005}), host_.commands);
}

TEST_F(ControlsTest, CheckButtonStartsCheckedAndTogglesBeforeItNotifies) {
    CCheckButton box;
    HWND window = box.Create(Args(host_.hwnd(), {16, 368, 106, 385}, 2004, kClickable), kAgreeLabel);
    ASSERT_NE(nullptr, window);
    // State 1 is checked, the look the box starts with.
    EXPECT_EQ(1, box.state());
    std::vector<int> seen;
    // Records the box's state at the moment the parent handles each command, or -1 for any other
    // id.
    host_.onCommand = [&](int id) { seen.push_back(id == 2004 ? box.state() : -1); };

    Pixels unchecked = test::ReadBitmap(box.look(0).bitmap(), 90, 17);
    Pixels checked = test::ReadBitmap(box.look(1).bitmap(), 90, 17);
    POINT p;
    ASSERT_TRUE(FindTellingPixel(unchecked, checked, &p));
    test::Pump(20);
    EXPECT_EQ(checked.at(p.x, p.y), onScreen(window, p));

    // The release toggles at once and redraws synchronously, before any pumping.
    SendMessageW(window, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(0, box.state());
    EXPECT_EQ(unchecked.at(p.x, p.y), onScreen(window, p));
    SendMessageW(window, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(1, box.state());
    test::Pump();
    // Two quick clicks: two notifications; each handler saw the value as it was when
    // handled (both posts are handled after the second toggle here).
    EXPECT_EQ(2u, host_.commands.size());
    // Both notifications were queued before either ran, so both handlers saw the value after the
    // second toggle.
    EXPECT_EQ((std::vector<int>{1, 1}), seen);

    SendMessageW(window, WM_LBUTTONUP, 0, 0);
    test::Pump();
    EXPECT_EQ(0, seen.back());  // the parent sees the new value
    // A press alone neither toggles nor posts a command.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    test::Pump();
    EXPECT_EQ(3u, host_.commands.size());  // a press alone changes nothing
    EXPECT_EQ(0, box.state());
}

// Both looks: the box of strip 208 at (0, boxY), the label from x = 17.
void ExpectLooks(const CheckButtonBase& box, int boxY, const Rgb& fill, int width, int height) {
    // Strip 208 holds two 13 by 13 boxes side by side; look k uses the box at column 13 * k,
    // copied exactly with no tolerance.
    DecodedImage strip;
    ASSERT_TRUE(LoadResourceImage(&strip, 208, L"PNG"));
    for (int k = 0; k < 2; ++k) {
        Pixels look = test::ReadBitmap(box.look(k).bitmap(), width, height);
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 13; ++x) {
                ASSERT_EQ(test::ImageRgb(strip, 13 * k + x, y), look.at(x, boxY + y)) << k << ": " << x << "," << y;
            }
        }
        // Rows above the box, and the four-column gap at x 13..16 over the full height, must be
        // the fill.
        for (int y = 0; y < boxY; ++y) {
            for (int x = 0; x < 13; ++x) ASSERT_EQ(fill, look.at(x, y)) << k << ": " << x << "," << y;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 13; x < 17; ++x) ASSERT_EQ(fill, look.at(x, y)) << k << ": " << x << "," << y;
        }
    }
}

TEST_F(ControlsTest, CheckButtonDrawsBlackGlyphsOnTheKeyColour) {
    CCheckButton box;
    ASSERT_NE(nullptr, box.Create(Args(host_.hwnd(), {16, 368, 106, 385}, 2004, kClickable), kAgreeLabel));
    // The box sits one row down in the 17-row look.
    ExpectLooks(box, 1, kWhite, 90, 17);
    Pixels look = test::ReadBitmap(box.look(0).bitmap(), 90, 17);
    int dark = 0;
    for (int y = 0; y < 17; ++y) {
        for (int x = 17; x < 90; ++x) {
            const Rgb& c = look.at(x, y);
            // Every label pixel is a grey, equal in all channels.
            EXPECT_TRUE(c.r == c.g && c.g == c.b) << c;  // black glyphs smoothed toward white
            if (c.r < 80) ++dark;
        }
    }
    // At least some real glyph ink, with channels below 80.
    EXPECT_GT(dark, 30);
}

TEST_F(ControlsTest, CheckButton2CoversItsRectangleWithTheDarkGroundAndLightGlyphs) {
    CCheckButton2 box;
    HWND window = box.Create(Args(host_.hwnd(), {116, 260, 289, 276}, 2009, kClickable), L"Icons");
    ASSERT_NE(nullptr, window);
    const Rgb ground = {17, 30, 38};
    // CheckButton2 puts its box three rows down in a 16-row look over this dark ground instead of
    // white.
    ExpectLooks(box, 3, ground, 173, 16);
    Pixels look = test::ReadBitmap(box.look(1).bitmap(), 173, 16);
    int light = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = kCheckLabelX; x < 173; ++x) {
            const Rgb& c = look.at(x, y);
            if (c.r >= 200 && c.g >= 200 && c.b >= 200) ++light;
            // No channel may exceed 240, so no label pixel can ever be pure white and get keyed
            // out.
            EXPECT_FALSE(c.r > 240 || c.g > 240 || c.b > 240) << c;  // RGB(240, 240, 240) at most
        }
    }
    EXPECT_GT(light, 10);
    test::Pump(20);
    Pixels shown = test::ReadWindow(window);
    // The last column of the top row shows the ground on screen, so the control is not keyed.
    EXPECT_EQ(ground, shown.at(172, 0));  // painted opaque over the page
}

TEST_F(ControlsTest, AlphaImageShowsItsEdgesOverExactlyTheBackgroundUnderIt) {
    CAlphaImage notice;
    // The notice is 240 by 73 at (155, 97).
    HWND window = notice.Create(Args(host_.hwnd(), {155, 97, 395, 170}, 1000, kPicture), 227);
    ASSERT_NE(nullptr, window);
    DecodedImage picture, page;
    ASSERT_TRUE(LoadResourceImage(&picture, 227, L"PNG"));
    ASSERT_TRUE(LoadResourceImage(&page, 201, L"PNG"));
    // Premultiplied with protectWhite false, unlike the button.
    PremultiplyAlpha(picture, false);
    Pixels look = test::ReadBitmap(notice.surface().bitmap(), 240, 73);
    int edges = 0, mismatches = 0;
    for (int y = 0; y < 73; ++y) {
        for (int x = 0; x < 240; ++x) {
            int a = test::ImageAlpha(picture, x, y);
            if (a > 0 && a < 255) ++edges;
            // Each pixel must be the picture composed over the page pixel at the same place,
            // within 1, not over white.
            if (!test::Near(Over(picture, x, y, test::ImageRgb(page, 155 + x, 97 + y)), look.at(x, y), 1)) ++mismatches;
        }
    }
    // More than 100 partly transparent pixels, so the composition over the page is really
    // exercised.
    EXPECT_GT(edges, 100);
    EXPECT_EQ(0, mismatches);
    test::Pump(20);
    Pixels shown = test::ReadWindow(window);
    // Exact equality: the surface goes to the screen unchanged, white pixels too.
    EXPECT_EQ(look.data, shown.data);  // painted opaque, white included
}

TEST_F(ControlsTest, NormalImageShowsItsPictureWithTheKey) {
    CNormalImage end;
    // Created without WS_VISIBLE so the picture is set and the look built before the window is
    // first shown.
    HWND window = end.create(Args(host_.hwnd(), {519, 341, 524, 354}, 1000, WS_CHILD), 220);
    ASSERT_NE(nullptr, window);
    end.setPicture(220, 5, 13);
    end.BuildLook();
    ShowWindow(window, SW_SHOW);
    test::Pump(20);
    DecodedImage picture;
    ASSERT_TRUE(LoadResourceImage(&picture, 220, L"PNG"));
    Pixels shown = test::ReadWindow(window);
    // On screen each pixel equals the picture's own colour exactly.
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(test::ImageRgb(picture, x, y), shown.at(x, y)) << x << "," << y;
    }
}

// The first column (from the left) where the number's surface differs from the background.
int FirstInkedColumn(const Pixels& look, const DecodedImage& page, POINT origin) {
    // Walks columns left to right and returns the first with any pixel that differs from the page,
    // or -1 if none does.
    for (int x = 0; x < look.width; ++x) {
        for (int y = 0; y < look.height; ++y) {
            if (look.at(x, y) != test::ImageRgb(page, origin.x + x, origin.y + y)) return x;
        }
    }
    return -1;
}

TEST_F(ControlsTest, PercentStaticRightAlignsTheNumberOverAFreshBackground) {
    CPercentStatic percent;
    // The number's area is 57 by 40 at (25, 270).
    HWND window = percent.create(Args(host_.hwnd(), {25, 270, 82, 310}, 0, kPicture));
    ASSERT_NE(nullptr, window);
    DecodedImage page;
    ASSERT_TRUE(LoadResourceImage(&page, 201, L"PNG"));
    const POINT origin = {25, 270};
    const struct {
        int value;
        int x;
        const wchar_t* text;
    } cases[] = {{100, 0, L"100"}, {5, 40, L"5"}, {42, 20, L"42"}, {7, 40, L"7"}, {100, 0, L"100"}};
    for (const auto& c : cases) {
        percent.SetPercent(c.value);
        EXPECT_STREQ(c.text, percent.text());
        Pixels look = test::ReadBitmap(percent.surface().bitmap(), 57, 40);
        int first = FirstInkedColumn(look, page, origin);
        // A first ink column left of c.x would mean an earlier, longer number was not wiped.
        EXPECT_GE(first, c.x) << c.value;  // nothing of a longer earlier number is left
        EXPECT_LT(first, c.x + 8) << c.value;
        bool tinted = false;
        // The digits carry a tint near RGB(200, 225, 200), within 12 per channel.
        for (const Rgb& p : look.data) tinted |= test::Near(p, Rgb{200, 225, 200}, 12);
        EXPECT_TRUE(tinted) << c.value;
        EXPECT_EQ(look.data, test::ReadWindow(window).data) << c.value;  // on screen at once
    }
    // Setting the same value again must give an identical bitmap, so each redraw starts from the
    // background rather than drawing over the last one.
    Pixels once = test::ReadBitmap(percent.surface().bitmap(), 57, 40);
    percent.SetPercent(100);
    EXPECT_EQ(once.data, test::ReadBitmap(percent.surface().bitmap(), 57, 40).data);
}

TEST_F(ControlsTest, OnlyControlsWithNotifyTakeTheMouse) {
    CAlphaImage logo;
    CPngButton button;
    HWND image = logo.Create(Args(host_.hwnd(), {13, 13, 233, 48}, 1000, kPicture), 202);
    HWND clickable = button.Create(Args(host_.hwnd(), {174, 193, 378, 259}, 2000, kClickable), 206);
    ASSERT_TRUE(image && clickable);
    // WM_NCHITTEST takes screen coordinates: (90, 60) is page point (50, 20), inside the logo.
    EXPECT_EQ(HTTRANSPARENT, SendMessageW(image, WM_NCHITTEST, 0, MAKELPARAM(40 + 50, 40 + 20)));
    // (290, 260) is page point (250, 220), inside the button.
    EXPECT_EQ(HTCLIENT, SendMessageW(clickable, WM_NCHITTEST, 0, MAKELPARAM(40 + 250, 40 + 220)));
}

TEST_F(ControlsTest, StyleZeroMeansTheDefaultChildStyle) {
    CAlphaImage plain;
    // Style 0 is passed on purpose.
    HWND window = plain.Create(Args(host_.hwnd(), {0, 0, 5, 5}, 1, 0), 202);
    ASSERT_NE(nullptr, window);
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    // All default bits are set and SS_NOTIFY is not, so a control created with style 0 does not
    // take the mouse.
    EXPECT_EQ(kDefaultControlStyle, style & kDefaultControlStyle);
    EXPECT_EQ(0u, style & SS_NOTIFY);
    wchar_t className[64];
    GetClassNameW(window, className, 64);
    // The control's window class is SkinControl::ClassName().
    EXPECT_STREQ(SkinControl::ClassName(), className);
}

// Real pointer input on the virtual display: what the static class does with presses and
// how hover tracking reaches the button.
class PointerTest : public ControlsTest {
protected:
    static void MoveTo(int x, int y) {
        // The cursor is placed directly, and an absolute move is also sent so the input queue sees
        // a real pointer move.
        SetCursorPos(x, y);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // Absolute input is scaled to 0..65535 across the screen, rounded to the nearest step.
        // Example: x 140 on a 1024-wide screen gives (9174900 + 512) / 1023 = 8969.
        input.mi.dx = (x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = (y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof(input));
    }
    // One button event at wherever the pointer is now.
    static void Button(DWORD flag) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        SendInput(1, &input, sizeof(input));
    }
};

TEST_F(PointerTest, PressOnAPictureDragsTheWindowAndOnAButtonDoesNot) {
    CAlphaImage logo;
    CPngButton button;
    ASSERT_NE(nullptr, logo.Create(Args(host_.hwnd(), {13, 13, 233, 48}, 1000, kPicture), 202));
    ASSERT_NE(nullptr, button.Create(Args(host_.hwnd(), {174, 193, 378, 259}, 2000, kClickable), 206));
    // The host is brought to the foreground so the injected input reaches it.
    SetForegroundWindow(host_.hwnd());
    test::Pump(50);

    int drags = 0;
    MoveTo(40 + 100, 40 + 30);  // over the logo
    // drags goes to every Pump so its count covers the whole sequence.
    test::Pump(50, &drags);
    Button(MOUSEEVENTF_LEFTDOWN);
    test::Pump(100, &drags);
    Button(MOUSEEVENTF_LEFTUP);
    test::Pump(50, &drags);
    // Pressing the logo reaches the host as one press and one drag.
    EXPECT_EQ(1, host_.presses);
    EXPECT_EQ(1, drags);
    // Without the move loop (kept from running here) the release reaches the page itself,
    // with wParam 0 and the position as lParam; it is not the button's.
    host_.clicks.clear();
    host_.commands.clear();

    MoveTo(40 + 270, 40 + 225);  // over the button
    test::Pump(50, &drags);
    Button(MOUSEEVENTF_LEFTDOWN);
    test::Pump(100, &drags);
    Button(MOUSEEVENTF_LEFTUP);
    test::Pump(100, &drags);
    // Pressing the button adds neither a press nor a drag, only the button's command.
    EXPECT_EQ(1, host_.presses);
    EXPECT_EQ(1, drags);
    EXPECT_EQ((std::vector<int>{2000}), host_.commands);
}

TEST_F(PointerTest, RestingOnAButtonShowsHoverAndLeavingShowsNormal) {
    CPngButton button;
    ASSERT_NE(nullptr, button.Create(Args(host_.hwnd(), {174, 193, 378, 259}, 2000, kClickable), 206));
    test::Pump(20);
    // Starting away from the button makes the next moves an actual entry.
    MoveTo(40 + 20, 40 + 150);
    test::Pump(50);
    MoveTo(40 + 270, 40 + 225);
    test::Pump(50);
    // A second, small move inside the button, then a long pump, gives hover tracking time to
    // report.
    MoveTo(40 + 272, 40 + 226);
    test::Pump(200);
    EXPECT_EQ(1, button.state());
    MoveTo(40 + 20, 40 + 150);
    // Moving off long enough must bring the normal state back.
    test::Pump(200);
    EXPECT_EQ(0, button.state());
}

}  // namespace
}  // namespace kestro
