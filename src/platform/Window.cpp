/*
 * Binds Window objects to the windows they create and routes messages to their handleMessage,
 * falling back to DefWindowProcW through defaultProc. The object pointer passed to CreateWindowExW
 * arrives at WM_NCCREATE and is kept in GWLP_USERDATA until WM_NCDESTROY. At that point the
 * binding is dropped before onFinalMessage runs.
 */
#include "platform/Window.h"

namespace kestro {

Window::~Window() {
    // When this runs, derived parts are already destroyed, so the messages of this destruction
    // reach only Window's own handleMessage.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

Window* Window::FromHandle(HWND window) {
    // User data is only read as a Window pointer when the window's procedure is WindowProc, since
    // other windows may keep anything there.
    if (!window || GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&WindowProc)) {
        return nullptr;
    }
    return reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND Window::createWindow(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* name,
                          DWORD style, DWORD exStyle, HMENU menuOrId) {
    if (hwnd_) return nullptr;  // one object, one window
    return CreateWindowExW(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, menuOrId, GetModuleHandleW(nullptr), this);
}

bool Window::handleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT Window::defaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self) {
            self->hwnd_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO of a top-level window) have no object yet.
    if (!self) return DefWindowProcW(window, message, wParam, lParam);

    LRESULT result = 0;
    if (!self->handleMessage(message, wParam, lParam, result)) result = self->defaultProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Cleared first, so any later stray message goes to DefWindowProcW with no object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->onFinalMessage();
    }
    return result;
}

}  // namespace kestro
