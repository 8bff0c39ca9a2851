#pragma once
// The cancel confirmation: "really cancel installing Kestro?" with continue and quit. Quitting
// reports the cancellation itself before the dialog ends. Only a button ends it.
#include <windows.h>

#include "platform/Dialog.h"
#include "skin/PngButton.h"
#include "skin/WindowChrome.h"

namespace kestro {

// Results of CQuitDlg.
constexpr INT_PTR kQuitContinue = 1;
constexpr INT_PTR kQuitConfirmed = 2;

class CQuitDlg : public Dialog {
public:
    CQuitDlg();

    // Runs the dialog modally on this thread, owned by owner (may be null). 1 for continue;
    // 2 for quit, after the cancel report has run (or failed); -1 when the dialog could not
    // be created.
    INT_PTR DoModal(HWND owner);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void initialise();
    void composeBackground();

    BackgroundSurface background_;
    CPngButton continue_;
    CPngButton quit_;
};

}  // namespace kestro
