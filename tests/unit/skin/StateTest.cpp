/*
 * Table-driven checks of the pure functions behind the skin controls: the button's hover state
 * machine, the check toggle, right alignment of the percentage text, the fade alpha ramps and the
 * click id protocol. Each case passes its inputs straight to the function and compares the result,
 * so no window is created.
 */
#include <gtest/gtest.h>

#include "skin/CheckButton.h"
#include "skin/PercentStatic.h"
#include "skin/PngButton.h"
#include "skin/WindowChrome.h"

namespace kestro {
namespace {

// A ButtonStep is {state, redraw, notify}. MouseMove leaves the frame alone without a redraw,
// Hover goes to frame 1 and Leave and Press to frame 0. Only Release sets notify, and it also
// moves to frame 1.
TEST(PngButtonStep, FollowsTheHoverFrameAndReportsOnlyReleases) {
    const struct {
        int from;
        ButtonEvent event;
        ButtonStep expected;
    } cases[] = {
        {0, ButtonEvent::MouseMove, {0, false, false}}, {1, ButtonEvent::MouseMove, {1, false, false}},
        {0, ButtonEvent::Hover, {1, true, false}},      {1, ButtonEvent::Hover, {1, true, false}},
        {1, ButtonEvent::Leave, {0, true, false}},      {0, ButtonEvent::Leave, {0, true, false}},
        {1, ButtonEvent::Press, {0, true, false}},      // no pressed frame: a press shows the normal one
        {0, ButtonEvent::Press, {0, true, false}},
        {0, ButtonEvent::Release, {1, true, true}},     // a release alone is a click
        {1, ButtonEvent::Release, {1, true, true}},
    };
    for (const auto& c : cases) {
        ButtonStep step = PngButtonStep(c.from, c.event);
        // One loop covers every row, so the from state and the event's number are streamed to
        // identify a failing case.
        EXPECT_EQ(c.expected.state, step.state) << c.from << " " << static_cast<int>(c.event);
        EXPECT_EQ(c.expected.redraw, step.redraw) << c.from << " " << static_cast<int>(c.event);
        EXPECT_EQ(c.expected.notify, step.notify) << c.from << " " << static_cast<int>(c.event);
    }
}

TEST(CheckButton, ReleaseTogglesBetweenTheTwoValues) {
    EXPECT_EQ(0, ToggledCheckState(1));
    EXPECT_EQ(1, ToggledCheckState(0));
    EXPECT_EQ(1, ToggledCheckState(ToggledCheckState(1)));
}

TEST(PercentTextX, RightAlignsOneTwoAndThreeDigits) {
    const struct {
        int value, x;
    } cases[] = {{0, 40}, {5, 40}, {9, 40}, {10, 20}, {42, 20}, {99, 20}, {100, 0}, {-5, 40}, {-42, 20}, {1000, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.x, PercentTextX(c.value)) << c.value;
}

// Collects the alpha for each counter from 0 to kFadeTicks - 1. The expectations below make that
// 18 values.
std::vector<int> Ramp(const FadeRamp& ramp) {
    std::vector<int> alphas;
    for (int counter = 0; counter < kFadeTicks; ++counter) alphas.push_back(FadeAlpha(ramp, counter));
    return alphas;
}

// An in-ramp climbs 0, s, 2s up to 17s and an out-ramp falls from 17s to 0, where s is the third
// field. FadeTop is 17s: a step of 15 gives 255 and a step of 9 gives 153, in both directions.
TEST(FadeAlpha, RampsHaveEighteenStepsBetweenZeroAndTheTop) {
    std::vector<int> in15, out15, in9, out9;
    for (int k = 0; k < 18; ++k) {
        in15.push_back(15 * k);
        out15.push_back(255 - 15 * k);
        in9.push_back(9 * k);
        out9.push_back(153 - 9 * k);
    }
    EXPECT_EQ(in15, Ramp({2012, 1, 15, true}));
    EXPECT_EQ(out15, Ramp({2013, 1, 15, false}));
    EXPECT_EQ(in9, Ramp({2012, 20, 9, true}));
    EXPECT_EQ(out9, Ramp({2013, 66, 9, false}));
    EXPECT_EQ(255, FadeTop({1, 1, 15, true}));
    EXPECT_EQ(153, FadeTop({1, 1, 9, false}));
}

TEST(SkinClickId, OnlyAZeroWParamIsAClick) {
    // The id is lParam itself, even 0. Any key-state bit in wParam, such as MK_SHIFT, makes it -1.
    EXPECT_EQ(2000, SkinClickId(0, 2000));
    EXPECT_EQ(0, SkinClickId(0, 0));
    EXPECT_EQ(-1, SkinClickId(MK_SHIFT, 2000));
    EXPECT_EQ(-1, SkinClickId(MK_CONTROL, 0));
}

}  // namespace
}  // namespace kestro
