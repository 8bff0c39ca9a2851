#pragma once
// The progress page's bar is a timed animation, not a measure of the install: it advances
// one step per 30 ms tick, waits at 94 % until the install worker has ended, then completes.
// This is its arithmetic, apart from any window.
#include <stdint.h>

namespace kestro {

constexpr int32_t kBarLeft = 31;          // x where the body starts; also the first head x
constexpr int32_t kBarTop = 341;
constexpr int32_t kBarHeight = 13;
constexpr int32_t kBarFullBodyWidth = 490;
constexpr int32_t kBarHeadWidth = 20;
constexpr int32_t kBarHeldValue = 284;    // shown as 94 %
constexpr int32_t kBarHeadFrames = 3;

struct ProgressBar {
    double position = 0.0;  // p: advances 1.6 per tick, in double precision
    int32_t value = 0;      // v = trunc(100 * p / 160); counts ticks, give or take one
    int32_t phase = 1;      // head frame, 0..2
    int32_t headX = kBarLeft;  // w: where the body ends and the head begins
};

struct ProgressTick {
    bool posts = false;        // false while the bar waits for the worker: nothing is posted
    int32_t shownValue = 0;    // when posts: the percentage to post and show
    bool completes = false;    // the bar is full: show its right end, post and show 100 once
                               // more, stop ticking and fade out; the tick ends there
};

// One tick of the bar. installDone is the worker's flag as read at this tick. The caller
// posts and shows shownValue when posts is set, then either completes or paints.
ProgressTick AdvanceProgressBar(ProgressBar& bar, bool installDone);

// What one paint draws: the whole body without a head once the head has passed x 500, else
// the body up to the head (nothing when its width is 0) and the head frame of the phase.
struct BarDrawing {
    bool wholeBody = false;
    int32_t bodyWidth = 0;   // from kBarLeft
    int32_t headX = 0;       // when !wholeBody
    int32_t headFrame = 0;   // when !wholeBody: index of the head picture
};

BarDrawing DrawingOf(const ProgressBar& bar);

}  // namespace kestro
