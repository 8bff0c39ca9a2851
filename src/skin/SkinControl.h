#pragma once
// The window class all skin controls share: the system static control with our own message
// handling on top, painting itself from surfaces composed once.
#include <windows.h>

#include "platform/Window.h"

namespace kestro {

// Used when a creator passes style 0.
constexpr DWORD kDefaultControlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// Where a control goes and who it is, in the order window creation takes them.
struct ControlArgs {
    HWND parent;
    RECT rect;             // in the parent's client coordinates
    const wchar_t* name;   // the window text; never drawn
    DWORD style;           // 0: kDefaultControlStyle. Without SS_NOTIFY the control lets all
                           // mouse input through to the window underneath.
    DWORD exStyle;
    UINT id;               // the child-window id, and the id a click reports
};

// The page background every backdrop is cut from.
constexpr unsigned short kPageBackgroundId = 201;

class SkinControl : public Window {
public:
    // Creates the window (the platform create) and records the id and the rectangle's size.
    // creationParameter is kept for the control (creationParameter()) while the window itself
    // is bound to this object. Null on failure.
    HWND create(const ControlArgs& args, LPARAM creationParameter = 0);

    UINT controlId() const { return controlId_; }
    int width() const { return width_; }
    int height() const { return height_; }
    LPARAM creationParameter() const { return creationParameter_; }

    // The registered class name, registering the class on first use (any thread).
    static const wchar_t* ClassName();

protected:
    // Everything a control does not handle goes to the static control's own procedure.
    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The paint routine of every control: validates the update region, copies surface over
    // the whole control (keyed: leaving white out) through a fresh DC of the control. Called
    // for WM_PAINT and directly whenever the look changes.
    void paintSurface(HDC surface, bool keyed);

    // The click protocol: WM_LBUTTONUP to the parent, wParam 0, lParam the control id.
    void notifyParent();

    static void SetHandCursor();

    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    PAINTSTRUCT paint_ = {};
    UINT controlId_ = 0;
    int width_ = 0;
    int height_ = 0;
    LPARAM creationParameter_ = 0;
};

}  // namespace kestro
