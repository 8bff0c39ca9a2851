#pragma once
// The post-install prompt of silent builds: a picture announcing the finished install, a box
// "create the desktop and taskbar icons" and two buttons. The box alone decides the answer,
// whichever way the prompt ends. A named mutex tells other programs while it is shown.
#include <windows.h>

#include "platform/Dialog.h"
#include "platform/UniqueHandle.h"
#include "skin/CheckButton.h"
#include "skin/PngButton.h"
#include "skin/WindowChrome.h"

namespace kestro {

// Exists exactly while a prompt is shown (another installer's prompt included).
constexpr wchar_t kPromptMutex[] = L"qafkqw_shkqj_tacasmcxd_uvhnzbgbn_kyl_75ln!#5tca";
// Control ids: the buttons report these clicks, the box is found by its id.
constexpr int kPromptStartId = 6;
constexpr int kPromptCloseId = 7;
constexpr int kPromptIconsBoxId = 2009;

class CSetupDlg : public Dialog {
public:
    CSetupDlg();

    // Runs the prompt modally on this thread, owned by owner (may be null). 6 when the box
    // was checked as the prompt ended, 7 when not; -1 when it could not be created.
    INT_PTR DoModal(HWND owner);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void initialise();
    void finish();

    FrameIcons icons_;
    CPngButton close_;
    CPngButton start_;
    CCheckButton2 iconsBox_;
    UniqueKernelHandle mutex_;
};

// The prompt as the install worker takes it: shown on the calling thread, owned by its
// active window (the worker thread has none).
int RunPostInstallPrompt();

}  // namespace kestro
