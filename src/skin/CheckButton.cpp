/*
 * Builds both check-box looks once at creation and afterwards only copies them. A release flips
 * state_ between 0 and 1, repaints the matching look and posts the click to the parent. The two
 * classes differ only in the CheckLook they pass to the shared base, which sets the fill, the box
 * offset, the label colour and whether painting uses the colour key.
 */
#include "skin/CheckButton.h"

#include <wchar.h>

#include "platform/Gdi.h"

namespace kestro {

namespace {

// On a page the fill is the key colour, so the keyed paint leaves the ground out. The label keeps
// the DC's opaque white cell background, which the key leaves out too.
constexpr CheckLook kOnPage = {kKeyColour, 1, RGB(0, 0, 0), false, true};
// On the dark ground the box sits 3 pixels down, the light glyphs are drawn transparent and the
// look is copied opaque.
constexpr CheckLook kOnDarkGround = {RGB(17, 30, 38), 3, RGB(240, 240, 240), true, false};

}  // namespace

CCheckButton::CCheckButton() : CheckButtonBase(kOnPage) {}
CCheckButton2::CCheckButton2() : CheckButtonBase(kOnDarkGround) {}

HWND CheckButtonBase::Create(const ControlArgs& args, const wchar_t* label) {
    HWND window = create(args, reinterpret_cast<LPARAM>(label));
    composeLooks(label ? label : L"");
    // This is set after the looks are composed, so every new box starts checked; releases then go
    // 1, 0, 1.
    state_ = 1;
    return window;
}

void CheckButtonBase::composeLooks(const wchar_t* label) {
    WindowDc dc(hwnd());
    for (MemorySurface& surface : looks_) {
        if (dc && surface.create(dc.get(), width(), height())) FillSolid(surface.dc(), 0, 0, width(), height(), style_.fill);
    }
    // The strip has no alpha channel: the blend is a plain copy, so it is not premultiplied.
    DecodedImage strip;
    LoadResourceImage(&strip, kCheckBoxStripId, L"PNG");
    UniqueGdiObject<HFONT> font = CreateSkinFont(-12);
    int length = static_cast<int>(wcslen(label));
    for (int k = 0; k < 2; ++k) {
        HDC surface = looks_[k].dc();
        if (!surface) continue;
        if (!strip.isNull()) {
            RECT box = StripFrame(k, kCheckBoxSide, kCheckBoxSide);
            BlendImage(surface, 0, style_.boxY, kCheckBoxSide, kCheckBoxSide, strip, box.left, box.top);
        }
        // The font comes out again before it is deleted; mode and colour may stay.
        SelectionGuard selection(surface, font.get());
        if (style_.labelTransparent) SetBkMode(surface, TRANSPARENT);
        SetTextColor(surface, style_.labelColour);
        TextOutW(surface, kCheckLabelX, 0, label, length);
    }
}

void CheckButtonBase::paint() { paintSurface(looks_[state_].dc(), style_.keyed); }

bool CheckButtonBase::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_MOUSEMOVE:
        SetHandCursor();
        return true;
    case WM_LBUTTONUP:
        state_ = ToggledCheckState(state_);
        paint();
        notifyParent();
        return true;
    case WM_PAINT:
        paint();
        return true;
    default:
        return false;
    }
}

}  // namespace kestro
