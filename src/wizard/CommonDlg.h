#pragma once
// The message dialog every question and message of the installer goes through: a text with
// one button (acknowledge) or two (yes, no) on the small framed skin background. Only a
// button ends it; Escape, Alt+F4 and WM_CLOSE do nothing.
#include <windows.h>

#include "platform/Dialog.h"
#include "platform/UniqueHandle.h"
#include "skin/PngButton.h"
#include "skin/WindowChrome.h"

namespace kestro {

// Property set on every message dialog, holding the dialog's own handle, so that other
// programs can recognise it.
constexpr wchar_t kMessageDialogMark[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";
// The static control that shows the text.
constexpr int kMessageTextId = 1001;
// The mode of the yes/no form; every other mode shows one acknowledge button.
constexpr int kYesNoMode = 4;
// Results: the left button (yes, or acknowledge) and the right one (no).
constexpr INT_PTR kAnswerYes = 6;
constexpr INT_PTR kAnswerNo = 7;

class CCommonDlg : public Dialog {
public:
    // Longer texts are cut here; the text area shows far fewer characters anyway.
    static constexpr int kTextCapacity = 1024;

    // text (may be null: an empty message) is copied.
    CCommonDlg(const wchar_t* text, int mode);

    // Runs the dialog modally on this thread, owned by owner (may be null). 6 for the left
    // button, 7 for the right one; -1 when the dialog could not be created.
    INT_PTR DoModal(HWND owner);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void initialise();

    wchar_t text_[kTextCapacity] = {};
    int mode_;
    BackgroundSurface background_;
    UniqueGdiObject<HFONT> font_;  // outlives the text control: the dialog ends before the object
    CPngButton yes_;
    CPngButton no_;
};

// The message dialog as a plain function, for parts that take the question as a function:
// shows text in the given mode, owned by owner, and returns the dialog's result.
int AskWithMessageDialog(HWND owner, const wchar_t* text, int mode);

}  // namespace kestro
