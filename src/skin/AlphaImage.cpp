#include "skin/AlphaImage.h"

#include "platform/Gdi.h"

namespace kestro {

bool RectInParent(HWND control, RECT* rect) {
    if (!GetWindowRect(control, rect)) return false;
    HWND parent = GetParent(control);
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    if (!ScreenToClient(parent, &corners[0])) return false;
    if (!ScreenToClient(parent, &corners[1])) return false;
    *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
}

HWND CAlphaImage::Create(const ControlArgs& args, int imageId) {
    HWND window = create(args, imageId);
    imageId_ = imageId;
    composeLook();
    return window;
}

void CAlphaImage::composeLook() {
    WindowDc dc(hwnd());
    RECT place = {};
    RectInParent(hwnd(), &place);
    if (!dc || !surface_.create(dc.get(), width(), height())) return;
    // The pages draw 201 unchanged at (0, 0) as the base of their backgrounds, and none of
    // their overlays lies under a picture: this piece is exactly what shows behind it.
    LoadResourceImage(&backdrop_, kPageBackgroundId, L"PNG");
    if (!backdrop_.isNull()) CopyImageRect(surface_.dc(), 0, 0, width(), height(), backdrop_, place.left, place.top);
    LoadResourceImage(&picture_, static_cast<unsigned short>(imageId_), L"PNG");
    if (picture_.isNull()) return;
    PremultiplyAlpha(picture_, false);
    BlendImage(surface_.dc(), 0, 0, width(), height(), picture_, 0, 0);
}

bool CAlphaImage::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_PAINT) return false;
    paintSurface(surface_.dc(), false);
    result = 0;
    return true;
}

}  // namespace kestro
