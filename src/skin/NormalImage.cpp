/*
 * Shows one resource picture through the colour key. setPicture fixes the id and size, BuildLook
 * composes white plus the picture once, and WM_PAINT copies that with white left out.
 */
#include "skin/NormalImage.h"

#include "platform/Gdi.h"

namespace kestro {

void CNormalImage::setPicture(int imageId, int width, int height) {
    imageId_ = imageId;
    setSize(width, height);
}

void CNormalImage::BuildLook() {
    WindowDc dc(hwnd());
    // setPicture must come first: the surface takes width() and height(), and at zero size no
    // surface is created.
    if (!dc || !surface_.create(dc.get(), width(), height())) return;
    FillSolid(surface_.dc(), 0, 0, width(), height(), kKeyColour);
    DecodedImage picture;
    LoadResourceImage(&picture, static_cast<unsigned short>(imageId_), L"PNG");
    if (!picture.isNull()) BlendImage(surface_.dc(), 0, 0, width(), height(), picture, 0, 0);
}

bool CNormalImage::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_PAINT) return false;
    paintSurface(surface_.dc(), true);
    result = 0;
    return true;
}

}  // namespace kestro
