/*
 * Registers one window class per process, a copy of the system static class with its procedure
 * swapped. On top of it, every control gets creation, fallback message handling, painting from a
 * composed surface and the click report. ClassName triggers the registration. create stores the
 * id, the size and the parameter before the window exists, so handlers that run during creation
 * already see them.
 */
#include "skin/SkinControl.h"

#include "platform/Once.h"

#include "platform/Gdi.h"
#include "skin/SkinRaster.h"

namespace kestro {

namespace {

constexpr wchar_t kClassName[] = L"KestroSkinStatic";

struct ControlClass {
    WNDPROC staticProc;  // the system static control's procedure
    bool registered;
};

}  // namespace

ProcessOnce<ControlClass> gControlClass;

// Registered once per process; the static class keeps its styles, extra bytes and cursor,
// only its procedure is ours (which hands on what it does not handle).
static const ControlClass& Class(WNDPROC ourProc) {
    // The result, failure included, is computed once and reused afterwards.
    return gControlClass.get([ourProc] {
        WNDCLASSEXW info = {};
        info.cbSize = sizeof(info);
        if (!GetClassInfoExW(nullptr, L"STATIC", &info)) return ControlClass{nullptr, false};
        WNDPROC staticProc = info.lpfnWndProc;
        info.lpfnWndProc = ourProc;
        info.hInstance = GetModuleHandleW(nullptr);
        info.lpszClassName = kClassName;
        // The copy is registered as this module's own class, not as a global one.
        info.style &= ~CS_GLOBALCLASS;
        // A class already registered under this name counts as success.
        bool ok = RegisterClassExW(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        return ControlClass{staticProc, ok};
    });
}

const wchar_t* SkinControl::ClassName() { return Class(&WindowProc).registered ? kClassName : nullptr; }

HWND SkinControl::create(const ControlArgs& args, LPARAM creationParameter) {
    const wchar_t* className = ClassName();
    // Each object gets one window only: a second create returns null.
    if (!className || hwnd()) return nullptr;
    controlId_ = args.id;
    width_ = args.rect.right - args.rect.left;
    height_ = args.rect.bottom - args.rect.top;
    creationParameter_ = creationParameter;
    DWORD style = args.style ? args.style : kDefaultControlStyle;
    return createWindow(className, args.parent, args.rect, args.name, style, args.exStyle,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(args.id)));
}

LRESULT SkinControl::defaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC staticProc = Class(&WindowProc).staticProc;
    if (!staticProc) return DefWindowProcW(hwnd(), message, wParam, lParam);
    return CallWindowProcW(staticProc, hwnd(), message, wParam, lParam);
}

void SkinControl::paintSurface(HDC surface, bool keyed) {
    // Painting is begun and ended here to validate the update region. Drawing goes through a
    // separate window DC, so a direct call outside WM_PAINT still draws.
    PaintScope paint(hwnd(), &paint_);
    WindowDc dc(hwnd());
    if (!dc || !surface) return;
    if (keyed) {
        KeyedCopy(dc.get(), surface, width_, height_);
    } else {
        OpaqueCopy(dc.get(), surface, width_, height_);
    }
}

void SkinControl::notifyParent() {
    PostMessageA(GetParent(hwnd()), WM_LBUTTONUP, 0, static_cast<LPARAM>(controlId_));
}

void SkinControl::SetHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

}  // namespace kestro
