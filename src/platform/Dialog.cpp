/*
 * Binds Dialog objects to dialog windows made from templates, either run modally or created
 * modeless, and routes their messages into the shared handleMessage. DialogProc takes the object
 * from WM_INITDIALOG's parameter and keeps it in the window's DWLP_USER slot. It then turns
 * handleMessage's result into the form the dialog manager expects for each message. At
 * WM_NCDESTROY the binding is cleared before onFinalMessage runs.
 */
#include "platform/Dialog.h"

namespace kestro {

namespace {

// Messages whose dialog-procedure result is the answer itself rather than "handled".
bool AnswersDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return true;
    default:
        return false;
    }
}

}  // namespace

Dialog::~Dialog() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

INT_PTR Dialog::runModal(WORD templateId, HWND owner) {
    // An object already bound to a window cannot start another; -1 matches DialogBoxParamW's own
    // failure value.
    if (hwnd_) return -1;
    modal_ = true;
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, &DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

HWND Dialog::createModeless(WORD templateId, HWND owner) {
    if (hwnd_) return nullptr;
    modal_ = false;
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, &DialogProc,
                              reinterpret_cast<LPARAM>(this));
}

bool Dialog::endDialog(INT_PTR result) {
    if (!hwnd_) return false;
    // EndDialog applies to a dialog run by DialogBoxParamW, so modeless ones take DestroyWindow
    // instead.
    if (modal_) return EndDialog(hwnd_, result) != FALSE;
    return DestroyWindow(hwnd_) != FALSE;
}

bool Dialog::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message == WM_INITDIALOG) {
        result = TRUE;
        return true;
    }
    return false;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        if (self) {
            self->hwnd_ = window;
            SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    if (!self) return FALSE;  // WM_SETFONT and the like, before WM_INITDIALOG

    LRESULT result = 0;
    bool handled = self->handleMessage(message, wParam, lParam, result);
    if (message == WM_NCDESTROY) {
        // Cleared first, so any message that still arrives after this finds no object and gets
        // FALSE.
        SetWindowLongPtrW(window, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        self->onFinalMessage();
    }
    if (!handled) return FALSE;
    if (AnswersDirectly(message)) return static_cast<INT_PTR>(result);
    // For these messages TRUE only means handled; the actual LRESULT, such as a WM_NOTIFY answer,
    // travels in DWLP_MSGRESULT.
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace kestro
