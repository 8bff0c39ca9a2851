/*
 * A two-frame picture button. Create composes both frames and prepares hover and leave tracking.
 * Each mouse message then becomes a ButtonEvent, which PngButtonStep maps to the next frame, a
 * possible repaint and a possible click posted to the parent. state_ indexes frames_ and is only
 * ever 0 or 1.
 */
#include "skin/PngButton.h"

#include "platform/Gdi.h"

namespace kestro {

// For example, a hover gives 1 with a redraw, a press gives 0, and the release gives 1 with
// notify; plain moves change nothing.
ButtonStep PngButtonStep(int state, ButtonEvent event) {
    switch (event) {
    case ButtonEvent::MouseMove:
        return {state, false, false};
    case ButtonEvent::Hover:
        return {1, true, false};
    case ButtonEvent::Leave:
        return {0, true, false};
    case ButtonEvent::Press:
        return {0, true, false};
    case ButtonEvent::Release:
        return {1, true, true};
    }
    return {state, false, false};
}

HWND CPngButton::Create(const ControlArgs& args, int imageId) {
    HWND window = create(args, imageId);
    imageId_ = imageId;
    composeFrames();
    tracking_.cbSize = sizeof(tracking_);
    tracking_.dwFlags = TME_HOVER | TME_LEAVE;
    tracking_.hwndTrack = window;
    // With one millisecond, WM_MOUSEHOVER follows almost at once after a move arms the tracking.
    tracking_.dwHoverTime = 1;
    state_ = 0;
    return window;
}

void CPngButton::composeFrames() {
    WindowDc dc(hwnd());
    for (MemorySurface& surface : frames_) {
        if (dc && surface.create(dc.get(), width(), height())) FillSolid(surface.dc(), 0, 0, width(), height(), kKeyColour);
    }
    DecodedImage strip;
    LoadResourceImage(&strip, static_cast<unsigned short>(imageId_), L"PNG");
    if (strip.isNull()) return;
    // Protecting white keeps opaque white artwork from matching the key and vanishing in the keyed
    // paint.
    PremultiplyAlpha(strip, true);
    for (int k = 0; k < 2; ++k) {
        // Each frame is cut at the control's own size.
        RECT source = StripFrame(k, width(), height());
        if (frames_[k].valid()) BlendImage(frames_[k].dc(), 0, 0, width(), height(), strip, source.left, source.top);
    }
}

void CPngButton::apply(ButtonEvent event) {
    ButtonStep step = PngButtonStep(state_, event);
    state_ = step.state;
    // A frame that was never composed has a null DC, and paintSurface then only validates.
    if (step.redraw) paintSurface(frames_[state_].dc(), true);
    if (step.notify) notifyParent();
}

bool CPngButton::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_MOUSEMOVE:
        SetHandCursor();
        TrackMouseEvent(&tracking_);  // re-armed on every move: hover fires once per arming
        apply(ButtonEvent::MouseMove);
        return true;
    case WM_MOUSEHOVER:
        apply(ButtonEvent::Hover);
        return true;
    case WM_MOUSELEAVE:
        apply(ButtonEvent::Leave);
        return true;
    case WM_LBUTTONDOWN:
        apply(ButtonEvent::Press);
        return true;
    case WM_LBUTTONUP:
        apply(ButtonEvent::Release);
        return true;
    case WM_PAINT:
        paintSurface(frames_[state_].dc(), true);
        return true;
    default:
        return false;
    }
}

}  // namespace kestro
