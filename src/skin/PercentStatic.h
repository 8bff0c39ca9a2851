#pragma once
// The large percentage number, redrawn over its own piece of the page background each time
// the page sets a value. The "%" sign belongs to the page background.
#include <windows.h>

#include "platform/DecodedImage.h"
#include "skin/SkinControl.h"
#include "skin/SkinRaster.h"

namespace kestro {

constexpr COLORREF kPercentColour = RGB(200, 225, 200);
constexpr int kPercentFontHeight = -30;

// Where the number starts, so that one, two and three digits end near the same edge:
// 40 for one digit, 20 for two, 0 otherwise (integer division toward zero).
constexpr int PercentTextX(int value) { return value / 10 == 0 ? 40 : value / 100 == 0 ? 20 : 0; }

class CPercentStatic : public SkinControl {
public:
    // The control composes its resources while it handles WM_CREATE, so a plain
    // create(args) makes it ready; the page calls SetPercent(0) right after.
    void SetPercent(int value);

    const MemorySurface& surface() const { return surface_; }
    const wchar_t* text() const { return text_; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void setUp();

    RECT place_ = {};
    // Declared before the surface: the font stays selected into the surface for the control's
    // life, so the surface's DC must go first.
    UniqueGdiObject<HFONT> font_;
    MemorySurface surface_;
    DecodedImage backdrop_;
    // Room for any 32-bit value ("-2147483648"), though callers pass 0 to 100.
    wchar_t text_[12] = {};
};

}  // namespace kestro
