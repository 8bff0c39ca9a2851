#pragma once
// Dialogs over templates of the executable (all of ours are empty: controls are made in code).
#include <windows.h>

#include "platform/Window.h"

namespace kestro {

class Dialog : public Window {
public:
    // A modeless dialog still open goes while the dialog part of the object still exists, so
    // its last messages reach DialogProc with a whole Dialog.
    ~Dialog() override;

    // Runs the dialog modally on this thread (DialogBoxParamW). The result given to
    // endDialog, or -1 when the dialog could not be created.
    INT_PTR runModal(WORD templateId, HWND owner);

    // Creates the dialog without running it (CreateDialogParamW); the thread's message loop
    // drives it. Null on failure.
    HWND createModeless(WORD templateId, HWND owner);

    // Ends a modal dialog; a modeless one is destroyed instead.
    bool endDialog(INT_PTR result);

    bool isModal() const { return modal_; }

protected:
    // As in Window. The object is bound at WM_INITDIALOG; for WM_INITDIALOG the result is
    // returned as is (TRUE: focus the default control). Unhandled messages get the dialog
    // manager's own processing.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool modal_ = false;
};

}  // namespace kestro
