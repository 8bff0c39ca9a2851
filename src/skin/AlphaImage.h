#pragma once
// A picture with soft edges, composed once over the exact piece of the page background that
// lies under it, and painted opaque: no colour key, true alpha edges.
#include <windows.h>

#include "platform/DecodedImage.h"
#include "skin/SkinControl.h"
#include "skin/SkinRaster.h"

namespace kestro {

// The control's rectangle in its parent's client coordinates (GetWindowRect, then the
// parent's ScreenToClient on both corners). False when the conversion failed.
bool RectInParent(HWND control, RECT* rect);

class CAlphaImage : public SkinControl {
public:
    // Creates the control and composes its look: the page background (201) under the
    // control, with picture imageId premultiplied and blended on it. A control moved later
    // keeps the backdrop of its first place.
    HWND Create(const ControlArgs& args, int imageId);

    const MemorySurface& surface() const { return surface_; }
    const DecodedImage& picture() const { return picture_; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void composeLook();

    DecodedImage picture_;
    DecodedImage backdrop_;
    MemorySurface surface_;
    int imageId_ = 0;
};

}  // namespace kestro
