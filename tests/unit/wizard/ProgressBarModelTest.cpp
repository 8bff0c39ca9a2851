#include <gtest/gtest.h>

#include <stdint.h>

#include <algorithm>
#include <vector>

#include "wizard/ProgressBarModel.h"

namespace kestro {
namespace {

// Drives the bar as the page does: 0 posted when it opens, then one tick every 30 ms, with
// the worker's flag set from tick doneAt on (0: never).
struct BarRun {
    std::vector<int32_t> posted;
    std::vector<int32_t> headsDrawn;  // head x of every paint that drew a head
    int completedAt = 0;              // tick of completion, 0 when it never came
    ProgressBar bar;
    BarDrawing lastDrawing;
    int postsBeforeDone = 0;
};

BarRun Simulate(int doneAt, int maxTicks = 5000) {
    BarRun run;
    run.posted.push_back(0);
    for (int tick = 1; tick <= maxTicks; ++tick) {
        bool done = doneAt != 0 && tick >= doneAt;
        if (!done) run.postsBeforeDone = static_cast<int>(run.posted.size());
        ProgressTick t = AdvanceProgressBar(run.bar, done);
        if (t.posts) run.posted.push_back(t.shownValue);
        if (t.completes) run.posted.push_back(100);
        run.lastDrawing = DrawingOf(run.bar);
        if (!run.lastDrawing.wholeBody) run.headsDrawn.push_back(run.lastDrawing.headX);
        if (t.completes) {
            run.completedAt = tick;
            break;
        }
    }
    return run;
}

void ExpectNeverDecreasing(const std::vector<int32_t>& values) {
    for (size_t i = 1; i < values.size(); ++i) ASSERT_LE(values[i - 1], values[i]) << "at post " << i;
}

TEST(ProgressBarModel, WorkerDoneFromTheStartCompletesOnTick304) {
    BarRun run = Simulate(1);
    EXPECT_EQ(304, run.completedAt);
    EXPECT_EQ(517, run.bar.headX);
    EXPECT_EQ(304, run.bar.value);
    ASSERT_FALSE(run.headsDrawn.empty());
    EXPECT_EQ(498, run.headsDrawn.back());
    EXPECT_TRUE(run.lastDrawing.wholeBody);
    EXPECT_EQ(kBarFullBodyWidth, run.lastDrawing.bodyWidth);
    ExpectNeverDecreasing(run.posted);
    EXPECT_EQ(0, run.posted.front());
    EXPECT_EQ(100, run.posted.back());
    EXPECT_EQ(100, run.posted[run.posted.size() - 2]) << "100 on the last tick, then once more";
    // Every tick posts: one value per tick, the opening 0 and the extra 100.
    EXPECT_EQ(304u + 2u, run.posted.size());
    for (int32_t v = 0; v <= 100; ++v) {
        EXPECT_NE(std::find(run.posted.begin(), run.posted.end(), v), run.posted.end()) << v << " never shown";
    }
}

TEST(ProgressBarModel, HeadMovesInJumpsAndOnlyForward) {
    BarRun run = Simulate(1);
    std::vector<int32_t> positions;
    for (int32_t x : run.headsDrawn) {
        if (positions.empty() || positions.back() != x) positions.push_back(x);
    }
    EXPECT_EQ(kBarLeft, positions.front());
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GT(positions[i], positions[i - 1]);
        EXPECT_LE(positions[i] - positions[i - 1], 20) << "jump to " << positions[i];
    }
}

TEST(ProgressBarModel, WorkerThatNeverEndsHoldsAt94) {
    BarRun run = Simulate(0, 3000);
    EXPECT_EQ(0, run.completedAt);
    EXPECT_EQ(kBarHeldValue, run.bar.value);
    EXPECT_EQ(94, run.posted.back());
    ExpectNeverDecreasing(run.posted);
    // Posting stops at the hold: the first 283 ticks post, the held ones do not.
    EXPECT_EQ(1u + 283u, run.posted.size());
    for (int32_t x : run.headsDrawn) EXPECT_LE(x, 500);
    EXPECT_FALSE(run.lastDrawing.wholeBody);

    // Held, the head frame turns on every tick (v stays a multiple of 4) while x stays.
    ProgressBar held = run.bar;
    for (int i = 0; i < 6; ++i) {
        int32_t phase = held.phase;
        int32_t x = held.headX;
        double p = held.position;
        ProgressTick t = AdvanceProgressBar(held, false);
        EXPECT_FALSE(t.posts);
        EXPECT_FALSE(t.completes);
        EXPECT_EQ((phase + 1) % 3, held.phase);
        EXPECT_EQ(x, held.headX);
        EXPECT_EQ(p, held.position);
    }
}

TEST(ProgressBarModel, ValueEqualsTheTickAt284) {
    ProgressBar bar;
    for (int tick = 1; tick <= 284; ++tick) AdvanceProgressBar(bar, true);
    EXPECT_EQ(284, bar.value);
}

TEST(ProgressBarModel, WorkerFinishingEarlyDoesNotShortenTheAnimation) {
    BarRun fromStart = Simulate(1);
    for (int doneAt : {2, 100, 283, 284}) {
        BarRun run = Simulate(doneAt);
        EXPECT_EQ(fromStart.completedAt, run.completedAt) << doneAt;
        EXPECT_EQ(fromStart.posted, run.posted) << doneAt;
        EXPECT_EQ(fromStart.headsDrawn, run.headsDrawn) << doneAt;
    }
}

TEST(ProgressBarModel, WorkerFinishingLateReleasesTheHold) {
    const struct {
        int doneAt;
        int completedAt;
        int32_t finalHeadX;
    } cases[] = {
        // Each held tick turns the head frame without moving p, so the tick and the x of
        // completion depend on how long the bar was held.
        {285, 301, 511},
        {286, 310, 523},
        {500, 520, 517},
        {2000, 2020, 517},
    };
    for (const auto& c : cases) {
        BarRun run = Simulate(c.doneAt);
        EXPECT_EQ(c.completedAt, run.completedAt) << c.doneAt;
        EXPECT_EQ(c.finalHeadX, run.bar.headX) << c.doneAt;
        ExpectNeverDecreasing(run.posted);
        // Before the flag: 0, then v / 3 up to 94, and nothing above it.
        ASSERT_LE(static_cast<size_t>(run.postsBeforeDone), run.posted.size());
        for (int i = 0; i < run.postsBeforeDone; ++i) EXPECT_LE(run.posted[i], 94) << c.doneAt;
        EXPECT_EQ(94, run.posted[run.postsBeforeDone - 1]) << c.doneAt;
        // The releasing tick shows 94 once more (v is 284 again), then the bar moves on.
        EXPECT_EQ(94, run.posted[run.postsBeforeDone]) << c.doneAt;
        EXPECT_EQ(95, run.posted[run.postsBeforeDone + 1]) << c.doneAt;
        EXPECT_EQ(100, run.posted.back());
    }
}

TEST(ProgressBarModel, DrawingFollowsTheHead) {
    const struct {
        int32_t headX;
        int32_t phase;
        bool wholeBody;
        int32_t bodyWidth;
    } cases[] = {
        {31, 1, false, 0}, {43, 0, false, 12}, {498, 2, false, 467}, {500, 0, false, 469},
        {501, 1, true, 490}, {517, 0, true, 490},
    };
    for (const auto& c : cases) {
        ProgressBar bar;
        bar.headX = c.headX;
        bar.phase = c.phase;
        BarDrawing d = DrawingOf(bar);
        EXPECT_EQ(c.wholeBody, d.wholeBody) << c.headX;
        EXPECT_EQ(c.bodyWidth, d.bodyWidth) << c.headX;
        if (!c.wholeBody) {
            EXPECT_EQ(c.headX, d.headX);
            EXPECT_EQ(c.phase, d.headFrame);
        }
    }
}

}  // namespace
}  // namespace kestro
