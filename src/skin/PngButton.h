#pragma once
// A picture button: the normal and the hover look are frames 0 and 1 of one artwork strip,
// caption included. A release over it reports a click to the parent.
#include <windows.h>

#include "skin/SkinControl.h"
#include "skin/SkinRaster.h"

namespace kestro {

enum class ButtonEvent { MouseMove, Hover, Leave, Press, Release };

struct ButtonStep {
    int state;    // the frame shown next: 0 normal, 1 hover
    bool redraw;
    bool notify;  // post the click to the parent
};

// The button's state machine. There is no pressed look: a press shows the normal frame and a
// release the hover frame, and only the release reports the click.
ButtonStep PngButtonStep(int state, ButtonEvent event);

class CPngButton : public SkinControl {
public:
    // Creates the button and composes both frames from strip imageId once: each frame is the
    // strip cut at the control's size, premultiplied (white protected) and blended on white.
    HWND Create(const ControlArgs& args, int imageId);

    int state() const { return state_; }
    int imageId() const { return imageId_; }
    // The composed frames, for inspection: 0 normal, 1 hover.
    const MemorySurface& frame(int index) const { return frames_[index & 1]; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void composeFrames();
    void apply(ButtonEvent event);

    MemorySurface frames_[2];
    TRACKMOUSEEVENT tracking_ = {};
    int imageId_ = 0;
    int state_ = 0;
};

}  // namespace kestro
