#pragma once
// What the borderless, skinned windows share: frame set-up, fades through a layered window,
// drag to move, polygon outlines, icons, a background surface composed once, and the
// parent side of the skin controls' click protocol.
#include <windows.h>

#include "platform/UniqueHandle.h"
#include "skin/SkinRaster.h"

namespace kestro {

// ---- Fades --------------------------------------------------------------------------------

constexpr int kFadeTicks = 18;  // counter values 0 to 17

// One fade: a timer, its period and 18 alpha steps of size step, between 0 and 17 x step.
struct FadeRamp {
    UINT_PTR timerId;
    UINT periodMs;
    int step;       // 15 (top 255) or 9 (top 153)
    bool fadeIn;
};

constexpr int FadeTop(const FadeRamp& ramp) { return ramp.step * (kFadeTicks - 1); }

// The alpha of tick counter (0..17): step x counter fading in, top - step x counter fading out.
constexpr BYTE FadeAlpha(const FadeRamp& ramp, int counter) {
    return static_cast<BYTE>(ramp.fadeIn ? ramp.step * counter : FadeTop(ramp) - ramp.step * counter);
}

// The fade counter of one layered window; every fade of the window shares it, and starting
// any fade resets it (so a fade started during another changes the other's sequence).
class Fader {
public:
    // Counter to 0 and SetTimer(window, ramp.timerId, ramp.periodMs).
    void start(HWND window, const FadeRamp& ramp);

    // One tick, on WM_TIMER ramp.timerId: sets the alpha of the current counter and counts
    // on. True after the 18th tick: the caller then runs the ramp's end action (which
    // normally begins with KillTimer; stopTimer does that).
    bool tick(HWND window, const FadeRamp& ramp);

    static void stopTimer(HWND window, const FadeRamp& ramp) { KillTimer(window, ramp.timerId); }

    int counter() const { return counter_; }
    void setCounter(int counter) { counter_ = counter; }

private:
    int counter_ = 0;
};

// ---- Outlines -----------------------------------------------------------------------------

constexpr int kOutlineCorners = 8;
// 300 x 150: 2 pixels cut off the top corners, 3 off the bottom ones.
extern const POINT kOutlineA[kOutlineCorners];
// 306 x 93: 2 pixels cut off every corner.
extern const POINT kOutlineB[kOutlineCorners];

// CreatePolygonRgn over the corners (WINDING).
UniqueGdiObject<HRGN> CreateOutlineRegion(const POINT* corners, int count);

// Gives the window the outline (SetWindowRgn, no redraw); the window owns the region after.
bool SetOutline(HWND window, const POINT* corners, int count);

// ---- Frame --------------------------------------------------------------------------------

// Adds WS_EX_LAYERED when it is missing. The window is then invisible until an alpha is set.
void MakeLayered(HWND window);

// The big and small icons of one icon resource, owned here (the window does not destroy icons
// set with WM_SETICON): keep the object as long as the window.
class FrameIcons {
public:
    // Loads icon iconId of the executable at the system's big and small icon sizes and sets
    // both on window.
    void set(HWND window, unsigned short iconId);

private:
    UniqueIcon big_;
    UniqueIcon small_;
};

// What a window's WM_INITDIALOG does for its frame, step by step in this order: size at (0, 0),
// layered style, centring, outline, background surface (the window's own step), icons.
struct FrameSpec {
    int width;
    int height;
    bool layered;
    HWND centreOn;            // null: the owner when visible, else the monitor work area
    const POINT* outline;     // null: the plain rectangle
    unsigned short iconId;    // 0: no icons
};

// Runs the frame set-up; buildBackground (may be null) runs between the outline and icons.
void SetUpFrame(HWND window, const FrameSpec& spec, FrameIcons* icons, void (*buildBackground)(void* context) = nullptr,
                void* context = nullptr);

// ---- Mouse --------------------------------------------------------------------------------

// Drag to move, for WM_LBUTTONDOWN reaching the window itself: the system's move loop starts
// as if the caption were pressed. The button message stays unhandled.
void StartDrag(HWND window, LPARAM buttonLParam);

// The parent side of the click protocol: a WM_LBUTTONUP is a skin control's click only with
// wParam 0, and then lParam is the control id. Returns the id, or -1 for anything else (a
// real mouse release, whatever its lParam).
inline int SkinClickId(WPARAM wParam, LPARAM lParam) {
    return wParam == 0 ? static_cast<int>(lParam) : -1;
}

// ---- Background ---------------------------------------------------------------------------

// A window's background composed once into a memory surface and copied on every erase.
class BackgroundSurface {
public:
    // Creates a surface of the picture's size compatible with reference and draws the picture
    // into it at (0, 0). The caller adds its overlays to dc() and then calls markBuilt.
    // False when the picture is missing (the surface then exists only when sized by hand).
    bool beginBuild(HDC reference, unsigned short pictureId);
    // For backgrounds not taken from a picture.
    bool beginBuild(HDC reference, int width, int height);
    void markBuilt() { built_ = true; }

    bool built() const { return built_; }
    HDC dc() const { return surface_.dc(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // The erase: BitBlt of the whole surface to (0, 0) of dc.
    bool paint(HDC dc) const;

private:
    MemorySurface surface_;
    int width_ = 0;
    int height_ = 0;
    bool built_ = false;
};

}  // namespace kestro
