/*
 * Prepares a text surface while the window is being created. Each SetPercent redraws it: the
 * background piece under the control, then the number, then a direct paint. WM_PAINT only copies
 * the last result again.
 */
#include "skin/PercentStatic.h"

#include <wchar.h>

#include "platform/Gdi.h"
#include "skin/AlphaImage.h"

namespace kestro {

void CPercentStatic::setUp() {
    WindowDc dc(hwnd());
    RECT client = {};
    GetClientRect(hwnd(), &client);
    // The client rectangle replaces the size that create took from the argument rectangle.
    setSize(client.right - client.left, client.bottom - client.top);
    RectInParent(hwnd(), &place_);
    if (!dc || !surface_.create(dc.get(), width(), height())) return;
    LoadResourceImage(&backdrop_, kPageBackgroundId, L"PNG");
    font_ = CreateSkinFont(kPercentFontHeight);
    // The font, the transparent mode and the colour stay on the surface DC, so SetPercent only has
    // to draw.
    if (font_) SelectObject(surface_.dc(), font_.get());
    SetBkMode(surface_.dc(), TRANSPARENT);
    SetTextColor(surface_.dc(), kPercentColour);
}

void CPercentStatic::SetPercent(int value) {
    wsprintfW(text_, L"%d", value);
    HDC surface = surface_.dc();
    if (!surface) return;
    // A fresh copy of the background first: no digit of the previous value survives.
    if (!backdrop_.isNull()) CopyImageRect(surface, 0, 0, width(), height(), backdrop_, place_.left, place_.top);
    // For example, 7 is drawn at x 40, 42 at x 20 and 100 at x 0.
    TextOutW(surface, PercentTextX(value), 0, text_, static_cast<int>(wcslen(text_)));
    paintSurface(surface, false);
}

bool CPercentStatic::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_CREATE:
        setUp();
        result = 0;
        return true;
    case WM_PAINT:
        paintSurface(surface_.dc(), false);
        result = 0;
        return true;
    default:
        return false;
    }
}

}  // namespace kestro
