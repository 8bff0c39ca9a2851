#pragma once
// Scoped device contexts and selections. The handle owners themselves are in UniqueHandle.h.
#include <windows.h>

namespace kestro {

// A window's DC from GetDC, handed back with ReleaseDC to the same window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back when it goes, so the object
// can be deleted afterwards (a selected object cannot be).
class SelectionGuard {
public:
    SelectionGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~SelectionGuard() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

    // False when nothing was selected (no DC, no object, or the selection failed).
    bool selected() const { return previous_ && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint and EndPaint around one paint, over a caller's PAINTSTRUCT.
class PaintScope {
public:
    PaintScope(HWND window, PAINTSTRUCT* paint) : window_(window), paint_(paint), dc_(BeginPaint(window, paint)) {}
    ~PaintScope() {
        if (dc_) EndPaint(window_, paint_);
    }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT* paint_;
    HDC dc_;
};

}  // namespace kestro
