/*
 * Implements the frame helpers shared by the skinned windows. Fades step a per-window counter
 * through alpha values set with SetLayeredWindowAttributes. Outlines become window regions, and
 * icons are loaded at the system sizes and kept alive here. SetUpFrame applies size, layering,
 * centring, outline, the caller's background step and icons in that order. BackgroundSurface
 * decodes a PNG resource into a memory surface once and copies it on each erase.
 */
#include "skin/WindowChrome.h"

#include "platform/CenterWindow.h"

namespace kestro {

void Fader::start(HWND window, const FadeRamp& ramp) {
    counter_ = 0;
    SetTimer(window, ramp.timerId, ramp.periodMs, nullptr);
}

bool Fader::tick(HWND window, const FadeRamp& ramp) {
    // Example with step 9 fading in: the ticks set 0, 9, …, 153, and the 18th tick leaves the
    // counter at 18 and returns true. Fading out, the same ticks set 153 down to 0.
    SetLayeredWindowAttributes(window, 0, FadeAlpha(ramp, counter_), LWA_ALPHA);
    ++counter_;
    return counter_ > kFadeTicks - 1;
}

const POINT kOutlineA[kOutlineCorners] = {{0, 2}, {2, 0}, {298, 0}, {300, 2}, {300, 147}, {297, 150}, {3, 150}, {0, 147}};
const POINT kOutlineB[kOutlineCorners] = {{0, 2}, {2, 0}, {304, 0}, {306, 2}, {306, 91}, {304, 93}, {2, 93}, {0, 91}};

UniqueGdiObject<HRGN> CreateOutlineRegion(const POINT* corners, int count) {
    return UniqueGdiObject<HRGN>(CreatePolygonRgn(corners, count, WINDING));
}

bool SetOutline(HWND window, const POINT* corners, int count) {
    UniqueGdiObject<HRGN> region = CreateOutlineRegion(corners, count);
    // When SetWindowRgn fails, the region still belongs here and is deleted when region goes out
    // of scope.
    if (!region || !SetWindowRgn(window, region.get(), FALSE)) return false;
    (void)region.release();  // the system owns it now and deletes it with the window
    return true;
}

void MakeLayered(HWND window) {
    LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    // The style is written only when it is missing, so repeated calls change nothing.
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
}

void FrameIcons::set(HWND window, unsigned short iconId) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    UniqueIcon big(static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
    UniqueIcon small(static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                   LR_DEFAULTCOLOR)));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    // The window now shows the new icons; the old ones may go.
    big_ = std::move(big);
    small_ = std::move(small);
}

void SetUpFrame(HWND window, const FrameSpec& spec, FrameIcons* icons, void (*buildBackground)(void*), void* context) {
    // The window is sized before it is centred, because centring works from the window's size.
    MoveWindow(window, 0, 0, spec.width, spec.height, TRUE);
    if (spec.layered) MakeLayered(window);
    CenterWindow(window, spec.centreOn);
    if (spec.outline) SetOutline(window, spec.outline, kOutlineCorners);
    if (buildBackground) buildBackground(context);
    if (spec.iconId && icons) icons->set(window, spec.iconId);
}

void StartDrag(HWND window, LPARAM buttonLParam) {
    PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, buttonLParam);
}

bool BackgroundSurface::beginBuild(HDC reference, unsigned short pictureId) {
    DecodedImage picture;
    // The returned bool is not used: isNull also catches a resource that was found but did not
    // decode.
    LoadResourceImage(&picture, pictureId, L"PNG");
    if (picture.isNull()) return false;
    if (!beginBuild(reference, picture.width(), picture.height())) return false;
    RECT all = {0, 0, picture.width(), picture.height()};
    return DrawImage(surface_.dc(), all, picture);
}

bool BackgroundSurface::beginBuild(HDC reference, int width, int height) {
    // built_ is cleared first, so a failed rebuild leaves built() false.
    built_ = false;
    width_ = width;
    height_ = height;
    return surface_.create(reference, width, height);
}

bool BackgroundSurface::paint(HDC dc) const {
    if (!surface_.valid()) return false;
    // Copies the size stored by beginBuild.
    return BitBlt(dc, 0, 0, width_, height_, surface_.dc(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace kestro
