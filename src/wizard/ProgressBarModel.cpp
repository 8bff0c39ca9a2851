#include "wizard/ProgressBarModel.h"

#if defined(__i386__)
#include <float.h>
#endif

namespace kestro {
namespace {

constexpr double kStep = 1.6;
constexpr int32_t kLastHeadX = 500;
constexpr int32_t kCompleteAfterX = 510;

// The tick and phase arithmetic depends on the exact double rounding of p (the held value
// and the head positions change otherwise). The x87 unit of 32-bit builds computes with a
// 64-bit mantissa unless told otherwise, so narrow it to double's 53 bits for the tick.
class DoublePrecision {
public:
#if defined(__i386__)
    DoublePrecision() : saved_(_controlfp(0, 0)) { _controlfp(_PC_53, _MCW_PC); }
    ~DoublePrecision() { _controlfp(saved_, _MCW_PC); }

private:
    unsigned saved_;
#endif
};

int32_t ValueAt(double position) { return static_cast<int32_t>(100.0 * position / 160.0); }

}  // namespace

ProgressTick AdvanceProgressBar(ProgressBar& bar, bool installDone) {
    [[maybe_unused]] DoublePrecision precision;
    ProgressTick tick;
    bar.position += kStep;
    bar.value = ValueAt(bar.position);
    if (bar.value == kBarHeldValue && !installDone) {
        bar.position -= kStep;  // v stays 284: the phase below runs on, the bar does not
    } else {
        tick.posts = true;
        tick.shownValue = bar.value > 300 ? 100 : bar.value / 3;
    }
    bool quarter = bar.value % 4 == 0;
    if (quarter) bar.phase = (bar.phase + 1) % kBarHeadFrames;
    if (bar.phase == 0 && quarter) {
        bar.headX = static_cast<int32_t>(bar.position + kBarLeft);
        if (bar.headX > kCompleteAfterX) {
            if (installDone) {
                tick.completes = true;
            } else {
                bar.position -= kStep;
            }
        }
    }
    return tick;
}

BarDrawing DrawingOf(const ProgressBar& bar) {
    BarDrawing drawing;
    if (bar.headX > kLastHeadX) {
        drawing.wholeBody = true;
        drawing.bodyWidth = kBarFullBodyWidth;
    } else {
        drawing.bodyWidth = bar.headX - kBarLeft;
        drawing.headX = bar.headX;
        drawing.headFrame = bar.phase;
    }
    return drawing;
}

}  // namespace kestro
