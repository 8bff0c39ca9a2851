/*
 * Tests the skin's window chrome: timer-driven alpha fades on layered windows, outline regions
 * with cut corners, the order and placement of frame set-up, caption dragging, the cached page
 * background, and that a page full of controls frees every GDI object it made. Windows are
 * test::TestHost popups driven by pumping real messages. FadingWindow routes one ramp's WM_TIMER
 * ticks to a Fader and records the alpha the window actually has after each tick. The leak tests
 * check individual handles after destruction and, where supported, the process's GDI and USER
 * object counts across many pages.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/Gdi.h"
#include "skin/AlphaImage.h"
#include "skin/CheckButton.h"
#include "skin/NormalImage.h"
#include "skin/PercentStatic.h"
#include "skin/PngButton.h"
#include "skin/SkinTestSupport.h"
#include "skin/TextButton.h"
#include "skin/WindowChrome.h"

namespace kestro {
namespace {

using test::Rgb;

// A popup that fades on its timers the way the pages do and records what it set.
class FadingWindow : public test::TestHost {
public:
    // One Fader serves every ramp on this window, so all ramps share its single counter.
    Fader fader;
    // -1 is recorded when the window has no alpha attribute set.
    std::vector<int> alphas;  // read back after every tick
    int endedRamps = 0;
    // Only this ramp's timer id is handled; null leaves every timer to the base class.
    const FadeRamp* running = nullptr;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_TIMER && running && wParam == running->timerId) {
            // tick applies the next alpha and returns true on the ramp's last step.
            bool ended = fader.tick(hwnd(), *running);
            BYTE alpha = 0;
            DWORD flags = 0;
            GetLayeredWindowAttributes(hwnd(), nullptr, &alpha, &flags);
            // The alpha is read back from the window itself, so a value the fader computed but
            // never applied would show.
            alphas.push_back((flags & LWA_ALPHA) ? alpha : -1);
            if (ended) {
                // The fader does not stop its own timer; without this call the timer would keep
                // ticking after the last step.
                Fader::stopTimer(hwnd(), *running);
                ++endedRamps;
            }
            result = 0;
            return true;
        }
        return TestHost::handleMessage(message, wParam, lParam, result);
    }
};

// The alpha sequence one full ramp should produce: FadeAlpha for steps 0 to kFadeTicks - 1.
std::vector<int> Expected(const FadeRamp& ramp) {
    std::vector<int> out;
    for (int k = 0; k < kFadeTicks; ++k) out.push_back(FadeAlpha(ramp, k));
    return out;
}

// Runs one ramp on the window's real timer until it ends, and a little longer.
void RunRamp(FadingWindow& window, const FadeRamp& ramp) {
    window.alphas.clear();
    window.running = &ramp;
    // The end of the ramp is detected by endedRamps changing from this value.
    int ended = window.endedRamps;
    window.fader.start(window.hwnd(), ramp);
    DWORD start = GetTickCount();
    while (window.endedRamps == ended && GetTickCount() - start < 5000) test::Pump(10);
    // Three more periods plus 30 ms: any tick after the stop would add an extra alpha and break
    // the comparison.
    test::Pump(ramp.periodMs * 3 + 30);  // a stopped timer ticks no more
}

TEST(Fades, EachRampSetsItsEighteenAlphasOnItsTimerAndStops) {
    FadingWindow window;
    ASSERT_TRUE(window.open(600, 40, 306, 93));
    MakeLayered(window.hwnd());
    ASSERT_TRUE(GetWindowLongW(window.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);

    const FadeRamp ramps[] = {{2012, 1, 15, true}, {2013, 1, 15, false}, {2012, 20, 9, true}, {2013, 66, 9, false}};
    for (const FadeRamp& ramp : ramps) {
        RunRamp(window, ramp);
        EXPECT_EQ(Expected(ramp), window.alphas) << ramp.timerId << " step " << ramp.step;
        // After a full ramp the shared counter stands at kFadeTicks.
        EXPECT_EQ(kFadeTicks, window.fader.counter());
    }
}

TEST(Fades, StartingAnyRampResetsTheSharedCounter) {
    FadingWindow window;
    ASSERT_TRUE(window.open(600, 40, 306, 93));
    MakeLayered(window.hwnd());
    const FadeRamp in = {2012, 1, 15, true}, out = {2013, 1, 15, false};
    // The counter is set mid-ramp to show that start resets it to 0 whatever it held.
    window.fader.setCounter(11);
    window.running = &out;
    window.fader.start(window.hwnd(), out);
    EXPECT_EQ(0, window.fader.counter());
    // Stopped at once so the real timer cannot tick during the direct tick calls below.
    Fader::stopTimer(window.hwnd(), out);
    // Half-way through a fade in, a fade out starts from the top, not from where it was.
    window.fader.setCounter(9);
    // Step 9 of a fade in is not its last, so tick returns false.
    EXPECT_FALSE(window.fader.tick(window.hwnd(), in));
    window.fader.setCounter(0);
    EXPECT_FALSE(window.fader.tick(window.hwnd(), out));
    BYTE alpha = 0;
    GetLayeredWindowAttributes(window.hwnd(), nullptr, &alpha, nullptr);
    // The first tick of a fade out from counter 0 leaves the window fully opaque.
    EXPECT_EQ(255, alpha);
}

// Each case pairs a point that must be inside with one that must be outside; points on the right
// or bottom edge, such as (300, 75) for a 300-wide outline, count as outside.
TEST(Outlines, CutCornersAreOutsideAndTheirNeighboursInside) {
    const struct {
        const POINT* corners;
        POINT in;
        POINT out;
    } cases[] = {
        // Outline A, 300 x 150: two pixels off the top corners, three off the bottom ones.
        {kOutlineA, {2, 2}, {0, 0}},     {kOutlineA, {1, 2}, {0, 1}},     {kOutlineA, {297, 2}, {299, 0}},
        {kOutlineA, {296, 146}, {299, 149}}, {kOutlineA, {296, 147}, {298, 149}}, {kOutlineA, {3, 146}, {0, 149}},
        {kOutlineA, {150, 75}, {300, 75}}, {kOutlineA, {150, 149}, {150, 150}},
        // Outline B, 306 x 93: two pixels off every corner.
        {kOutlineB, {2, 2}, {0, 0}},     {kOutlineB, {303, 2}, {305, 0}}, {kOutlineB, {303, 90}, {305, 92}},
        {kOutlineB, {2, 90}, {0, 92}},   {kOutlineB, {153, 92}, {306, 46}},
    };
    for (const auto& c : cases) {
        // The region is built from kOutlineCorners points and released by UniqueGdiObject when the
        // case ends.
        UniqueGdiObject<HRGN> region = CreateOutlineRegion(c.corners, kOutlineCorners);
        ASSERT_TRUE(region);
        const char* name = c.corners == kOutlineA ? "A" : "B";
        EXPECT_TRUE(PtInRegion(region.get(), c.in.x, c.in.y)) << name << " " << c.in.x << "," << c.in.y;
        EXPECT_FALSE(PtInRegion(region.get(), c.out.x, c.out.y)) << name << " " << c.out.x << "," << c.out.y;
    }
}

// Records, at the background step of the set-up, which earlier steps had run.
struct SetUpProbe {
    HWND window;
    bool hadOutline = false;
    bool hadIcon = false;
    bool ran = false;
    // Frame set-up callback: notes whether the window already has its outline region and its big
    // icon at this point.
    static void Build(void* context) {
        auto* self = static_cast<SetUpProbe*>(context);
        // GetWindowRgn copies into an existing region and returns ERROR when the window has none,
        // so an empty region is made first.
        UniqueGdiObject<HRGN> copy(CreateRectRgn(0, 0, 0, 0));
        self->hadOutline = GetWindowRgn(self->window, copy.get()) != ERROR;
        self->hadIcon = SendMessageW(self->window, WM_GETICON, ICON_BIG, 0) != 0;
        self->ran = true;
    }
};

TEST(FrameSetUp, SizesLayersCentresOnTheOwnerOutlinesAndSetsIcons) {
    test::TestHost owner;
    ASSERT_TRUE(owner.open(100, 100, 550, 400));
    test::TestHost dialog;
    ASSERT_TRUE(dialog.open(0, 0, 10, 10));
    // Setting GWLP_HWNDPARENT makes the owner the dialog is centred on.
    SetWindowLongPtrW(dialog.hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner.hwnd()));  // owned popup

    FrameIcons icons;
    SetUpProbe probe{dialog.hwnd()};
    const FrameSpec spec = {300, 150, true, nullptr, kOutlineA, 128};
    SetUpFrame(dialog.hwnd(), spec, &icons, &SetUpProbe::Build, &probe);

    RECT rect;
    GetWindowRect(dialog.hwnd(), &rect);
    EXPECT_EQ(300, rect.right - rect.left);
    EXPECT_EQ(150, rect.bottom - rect.top);
    // The owner is 550 x 400 at (100, 100), so its centre is (375, 300); minus half of 300 x 150
    // the frame lands at (225, 225).
    EXPECT_EQ(100 + 275 - 150, rect.left);  // centred on the owner
    EXPECT_EQ(100 + 200 - 75, rect.top);
    EXPECT_TRUE(GetWindowLongW(dialog.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(probe.ran);
    EXPECT_TRUE(probe.hadOutline);
    // The build callback runs after the outline is set but before the icons.
    EXPECT_FALSE(probe.hadIcon);  // icons come last
    EXPECT_NE(0, SendMessageW(dialog.hwnd(), WM_GETICON, ICON_BIG, 0));
    EXPECT_NE(0, SendMessageW(dialog.hwnd(), WM_GETICON, ICON_SMALL, 0));

    UniqueGdiObject<HRGN> outline(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(ERROR, GetWindowRgn(dialog.hwnd(), outline.get()));
    // Outline A cuts the corners, so (0, 0) and (299, 149) fall outside and (2, 2) inside.
    EXPECT_FALSE(PtInRegion(outline.get(), 0, 0));
    EXPECT_TRUE(PtInRegion(outline.get(), 2, 2));
    EXPECT_FALSE(PtInRegion(outline.get(), 299, 149));

    // Without a visible owner the work area is the reference.
    ShowWindow(owner.hwnd(), SW_HIDE);
    const FrameSpec plain = {550, 400, false, nullptr, nullptr, 0};
    // With the owner hidden and no icons or callback, the 550 x 400 frame is centred on the
    // nearest monitor's work area.
    SetUpFrame(dialog.hwnd(), plain, nullptr);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(dialog.hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
    GetWindowRect(dialog.hwnd(), &rect);
    EXPECT_EQ((monitor.rcWork.left + monitor.rcWork.right) / 2 - 275, rect.left);
    EXPECT_EQ((monitor.rcWork.top + monitor.rcWork.bottom) / 2 - 200, rect.top);
}

TEST(Drag, APressOnTheWindowPostsACaptionPressWithTheSamePosition) {
    test::TestHost host;
    ASSERT_TRUE(host.open());
    // Pumping first empties the queue, so the peek below can only find the press StartDrag posts.
    test::Pump();
    StartDrag(host.hwnd(), MAKELPARAM(12, 34));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, host.hwnd(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    // A non-client press on HTCAPTION at the same position lets the system move the window as if
    // its caption were dragged.
    EXPECT_EQ(static_cast<WPARAM>(HTCAPTION), message.wParam);
    EXPECT_EQ(MAKELPARAM(12, 34), message.lParam);
}

TEST(BackgroundSurface, IsThePictureComposedOnceAndCopiedWhole) {
    HDC screen = GetDC(nullptr);
    BackgroundSurface background;
    // An id outside the artwork catalogue fails to start a build.
    EXPECT_FALSE(background.beginBuild(screen, 203));
    ASSERT_TRUE(background.beginBuild(screen, kPageBackgroundId));
    EXPECT_FALSE(background.built());
    // built stays false until markBuilt is called; the size comes from the decoded page picture.
    background.markBuilt();
    EXPECT_EQ(550, background.width());
    EXPECT_EQ(400, background.height());

    MemorySurface target;
    ASSERT_TRUE(target.create(screen, 550, 400));
    // The screen DC is released once both surfaces exist, before the copy is painted.
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(background.paint(target.dc()));
    DecodedImage picture;
    ASSERT_TRUE(LoadResourceImage(&picture, kPageBackgroundId, L"PNG"));
    test::Pixels copied = test::ReadBitmap(target.bitmap(), 550, 400);
    for (int y = 0; y < 400; y += 7) {
        // Every seventh pixel of the copy must match the decoded picture exactly.
        for (int x = 0; x < 550; x += 7) ASSERT_EQ(test::ImageRgb(picture, x, y), copied.at(x, y)) << x << "," << y;
    }
}

// Every control of the skin on one host, as a page holds them.
struct Page {
    test::TestHost host;
    CAlphaImage logo;
    CPngButton button;
    CTextButton link;
    CCheckButton box;
    CCheckButton2 darkBox;
    CNormalImage end;
    CPercentStatic percent;
    Fader fader;
    FrameIcons icons;

    // Creates every kind of control at its page position, then makes the host layered, gives it
    // outline A and icons, starts a fade and pumps 30 ms so timers and painting run. It returns
    // false only when the host itself cannot open.
    bool open() {
        if (!host.open()) return false;
        HWND h = host.hwnd();
        constexpr DWORD click = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
        logo.Create({h, {13, 13, 233, 48}, L"LOGO", WS_CHILD | WS_VISIBLE, 0, 1000}, 202);
        button.Create({h, {174, 193, 378, 259}, L"PngButton", click, 0, 2000}, 206);
        link.Create({h, {111, 368, 163, 385}, L"protocol", click, 0, 2005});
        box.Create({h, {16, 368, 106, 385}, L"checkButton", click, 0, 2004}, L"x");
        darkBox.Create({h, {116, 260, 289, 276}, L"autorun", click, 0, 2009}, L"y");
        // This control is created hidden, and its picture and look are built by explicit calls
        // rather than by painting.
        end.create({h, {519, 341, 524, 354}, L"progress", WS_CHILD, 0, 1000}, 220);
        end.setPicture(220, 5, 13);
        end.BuildLook();
        percent.create({h, {25, 270, 82, 310}, L"percentStatic", WS_CHILD | WS_VISIBLE, 0, 0});
        percent.SetPercent(42);
        MakeLayered(h);
        SetOutline(h, kOutlineA, kOutlineCorners);
        icons.set(h, 128);
        // The fade is still running when the page goes away, so teardown with a live timer is part
        // of what the leak tests cover.
        fader.start(h, {2012, 1, 15, true});
        test::Pump(30);
        return true;
    }

    // The DC and bitmap of each control's memory surface, plus the bitmap of the logo's decoded
    // picture.
    std::vector<HGDIOBJ> handles() const {
        std::vector<HGDIOBJ> all;
        for (const MemorySurface* s : {&logo.surface(), &button.frame(0), &button.frame(1), &link.surface(), &box.look(0),
                                       &box.look(1), &darkBox.look(0), &darkBox.look(1), &end.surface(), &percent.surface()}) {
            all.push_back(s->dc());
            all.push_back(s->bitmap());
        }
        all.push_back(logo.picture().bitmap());
        return all;
    }
};

TEST(Leaks, APageWithEveryControlReleasesEveryGdiObject) {
    std::vector<HGDIOBJ> handles;
    {
        Page page;
        ASSERT_TRUE(page.open());
        handles = page.handles();
        // Each handle must be a live GDI object before teardown, or the later check would prove
        // nothing.
        for (HGDIOBJ h : handles) ASSERT_NE(0u, GetObjectType(h));
        // The window is destroyed before the Page members are destroyed at the end of the scope.
        DestroyWindow(page.host.hwnd());
    }
    // GetObjectType returning 0 means the handle was freed.
    for (HGDIOBJ h : handles) EXPECT_EQ(0u, GetObjectType(h)) << h;
}

TEST(Leaks, CreatingAndDestroyingPagesManyTimesKeepsTheObjectCounts) {
    HANDLE self = GetCurrentProcess();
    // A live bitmap makes the process count nonzero wherever counting works, so 0 means counting
    // is not supported and the test is skipped.
    UniqueGdiObject<HBITMAP> probe(CreateBitmap(4, 4, 1, 32, nullptr));
    if (GetGuiResources(self, GR_GDIOBJECTS) == 0) {
        GTEST_SKIP() << "GetGuiResources does not count objects here (Wine); the handle test above covers this";
    }
    // The probe bitmap is freed before the baseline counts are taken.
    probe.reset();
    { Page warmUp; ASSERT_TRUE(warmUp.open()); }  // one-time allocations: fonts, classes, GDI+
    DWORD gdi = GetGuiResources(self, GR_GDIOBJECTS);
    DWORD user = GetGuiResources(self, GR_USEROBJECTS);
    // After 25 pages are created and destroyed, both counts must match the baseline exactly.
    for (int i = 0; i < 25; ++i) {
        Page page;
        ASSERT_TRUE(page.open());
    }
    // Pumping lets messages still queued from the destroyed pages run before the counts are read.
    test::Pump(20);
    EXPECT_EQ(gdi, GetGuiResources(self, GR_GDIOBJECTS));
    EXPECT_EQ(user, GetGuiResources(self, GR_USEROBJECTS));
}

}  // namespace
}  // namespace kestro
