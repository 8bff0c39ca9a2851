#pragma once
// A picture drawn with the colour key: every pixel shows except pure white ones.
#include <windows.h>

#include "skin/SkinControl.h"
#include "skin/SkinRaster.h"

namespace kestro {

class CNormalImage : public SkinControl {
public:
    // The page creates the window with create(args, imageId), then calls setPicture and
    // BuildLook.
    void setPicture(int imageId, int width, int height);

    // Composes the look once: white, with the picture blended on it (not premultiplied).
    void BuildLook();

    const MemorySurface& surface() const { return surface_; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    MemorySurface surface_;
    int imageId_ = 0;
};

}  // namespace kestro
