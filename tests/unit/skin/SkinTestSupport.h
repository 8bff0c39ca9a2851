#pragma once
// Pixel read-back and a host window for the tests of the skin controls and the chrome.
#include <windows.h>

#include <functional>
#include <ostream>
#include <vector>

#include "platform/DecodedImage.h"
#include "platform/Window.h"
#include "skin/WindowChrome.h"

namespace kestro::test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// True when every channel differs by at most tolerance.
bool Near(const Rgb& a, const Rgb& b, int tolerance);

// A width x height block of pixels, row by row from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Rgb> data;
    const Rgb& at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
};

// The bitmap read back with GetDIBits (as 32-bit, top-down).
Pixels ReadBitmap(HBITMAP bitmap, int width, int height);
// (x, y, width, height) of a DC copied into a DIB section and read.
Pixels ReadDc(HDC dc, int x, int y, int width, int height);
// What a window shows on screen in its client area, read through its own DC.
Pixels ReadWindow(HWND window);

// Colour and alpha of a decoded image's pixel.
Rgb ImageRgb(const DecodedImage& image, int x, int y);
int ImageAlpha(const DecodedImage& image, int x, int y);

// Dispatches the calling thread's queued messages (including timers due within ms); every
// WM_NCLBUTTONDOWN is kept from dispatch (it would start the modal move loop) and counted
// in *dragStarts when given.
void Pump(DWORD ms = 0, int* dragStarts = nullptr);

// A top-level window standing in for a page: 550 x 400 client area, the page background 201
// at (0, 0), drag to move on WM_LBUTTONDOWN, and a record of the clicks it is told of.
class TestHost : public Window {
public:
    struct Click {
        WPARAM wParam;
        LPARAM lParam;
    };

    // Creates and shows the host without activating it, its client area's top-left at
    // (left, top) of the screen.
    bool open(int left = 40, int top = 40, int width = 550, int height = 400);

    std::vector<Click> clicks;            // every WM_LBUTTONUP the host received
    std::vector<int> commands;            // the ids of those that the click protocol accepts
    int presses = 0;                      // WM_LBUTTONDOWN on the host's own surface
    std::function<void(int id)> onCommand;  // runs for each accepted click, as a page would

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    BackgroundSurface background_;
};

}  // namespace kestro::test
