#pragma once
// The window base of our own thin layer: one object owns one HWND, and one static window
// procedure routes every message to the object's virtual handleMessage.
#include <windows.h>

namespace kestro {

class Window {
public:
    Window() = default;
    // Destroys a window that is still alive (only possible on the thread that made it). By then
    // the derived parts are gone and no longer see messages: owners that must handle the
    // window's last messages destroy it themselves first.
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }

    // The object that owns window, or null (a window of another kind or not yet created).
    static Window* FromHandle(HWND window);

protected:
    // Creates a window of a class whose procedure is WindowProc (see RegisterClass). The object
    // is bound at WM_NCCREATE, so it sees WM_NCCREATE and WM_CREATE.
    HWND createWindow(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* name,
                      DWORD style, DWORD exStyle, HMENU menuOrId);

    // True when the message was handled, with its result in result; otherwise the message
    // goes to defaultProc.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // DefWindowProcW, or the procedure of the class this one is derived from.
    virtual LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Runs after WM_NCDESTROY, when the object no longer has a window.
    virtual void onFinalMessage() {}

    // The procedure to register classes of this layer with.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Set by the static procedures when the window is bound, cleared after WM_NCDESTROY.
    HWND hwnd_ = nullptr;
};

}  // namespace kestro
