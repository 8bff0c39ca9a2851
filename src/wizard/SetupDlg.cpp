/*
 * Shows the post-install prompt modally on the calling thread. initialise builds the frame, the
 * two buttons and the icons box, then creates the named mutex. finish ends the dialog with 6 or 7,
 * decided only by the box, and releases the mutex; either button and WM_CLOSE all end the prompt
 * through it.
 */
#include "wizard/SetupDlg.h"

#include "skin/SkinRaster.h"

namespace kestro {

namespace {

constexpr WORD kTemplate = 133;
constexpr unsigned short kPictureId = 233;
constexpr unsigned short kIconId = 128;
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
// "生成桌面图标和任务栏图标" (create the desktop icon and the taskbar icon)
constexpr wchar_t kIconsLabel[] = L"\u751F\u6210\u684C\u9762\u56FE\u6807\u548C\u4EFB\u52A1\u680F\u56FE\u6807";

}  // namespace

CSetupDlg::CSetupDlg() = default;

INT_PTR CSetupDlg::DoModal(HWND owner) { return runModal(kTemplate, owner); }

void CSetupDlg::initialise() {
    HWND dialog = hwnd();
    SetUpFrame(dialog, FrameSpec{kWidth, kHeight, false, nullptr, nullptr, kIconId}, &icons_);
    close_.Create(ControlArgs{dialog, {370, 1, 399, 30}, L"closeButton", kClickable, 0, kPromptCloseId}, 235);
    start_.Create(ControlArgs{dialog, {127, 200, 273, 246}, L"startButton", kClickable, 0, kPromptStartId}, 234);
    iconsBox_.Create(ControlArgs{dialog, {116, 260, 289, 276}, L"autorun", kClickable, 0, kPromptIconsBoxId},
                     kIconsLabel);
    // An existing name (another installer's prompt) still gives a handle, held the same way.
    mutex_.reset(CreateMutexW(nullptr, FALSE, kPromptMutex));
}

void CSetupDlg::finish() {
    // The result is read from the box before the handle is released, so the mutex goes only as the
    // prompt ends, unless another handle to it is still open.
    endDialog(iconsBox_.checked() ? 6 : 7);
    mutex_.reset();
}

bool CSetupDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_INITDIALOG:
        initialise();
        result = TRUE;
        return true;
    case WM_ERASEBKGND: {
        // Decoded at every erase: the prompt is shown once and keeps no surface.
        DecodedImage picture;
        LoadResourceImage(&picture, kPictureId, L"PNG");
        if (!picture.isNull()) CopyImageRect(reinterpret_cast<HDC>(wParam), 0, 0, kWidth, kHeight, picture, 0, 0);
        result = 0;
        return true;
    }
    case WM_LBUTTONDOWN:
        StartDrag(hwnd(), lParam);
        return false;
    case WM_LBUTTONUP: {
        int id = SkinClickId(wParam, lParam);
        // Clicks elsewhere, the box included, go on to default handling and leave the prompt open.
        if (id != kPromptStartId && id != kPromptCloseId) return false;
        finish();
        result = 0;
        return true;
    }
    case WM_CLOSE:
        finish();
        result = 0;
        return true;
    default:
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
}

int RunPostInstallPrompt() {
    CSetupDlg prompt;
    // On a thread without an active window, GetActiveWindow returns null and the prompt has no
    // owner.
    return static_cast<int>(prompt.DoModal(GetActiveWindow()));
}

}  // namespace kestro
