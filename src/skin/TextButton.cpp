/*
 * Draws the link's fixed caption once into a memory surface, so that every pixel except the glyphs
 * is the key colour. The surface is first filled with white, and the text is then drawn with
 * opaque cells on the DC's default white background. Each handled message repaints from that
 * surface through paintSurface, and a left-button release also notifies the parent.
 */
#include "skin/TextButton.h"

#include "platform/Gdi.h"

namespace kestro {

HWND CTextButton::Create(const ControlArgs& args, void* unused) {
    HWND window = create(args, reinterpret_cast<LPARAM>(unused));
    // The caption is composed after creation because it needs the new window's DC and size.
    composeCaption();
    return window;
}

void CTextButton::composeCaption() {
    WindowDc dc(hwnd());
    if (!dc || !caption_.create(dc.get(), width(), height())) return;
    FillSolid(caption_.dc(), 0, 0, width(), height(), kKeyColour);
    UniqueGdiObject<HFONT> font = CreateSkinFont(-12);
    // Opaque cells filled with the DC's default background, white: the key colour again.
    DrawSkinText(caption_.dc(), font.get(), kTextButtonColour, OPAQUE, 0, 0, kTextButtonCaption);
}

bool CTextButton::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_MOUSEMOVE:
        SetHandCursor();
        return true;
    case WM_LBUTTONDOWN:
        paintSurface(caption_.dc(), true);
        return true;
    case WM_LBUTTONUP:
        paintSurface(caption_.dc(), true);
        notifyParent();
        return true;
    case WM_PAINT:
        paintSurface(caption_.dc(), true);
        return true;
    default:
        return false;
    }
}

}  // namespace kestro
