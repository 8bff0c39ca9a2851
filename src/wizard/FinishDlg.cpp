#include "wizard/FinishDlg.h"

#include "engine/ProductLaunch.h"
#include "manifest/InstallManifest.h"
#include "platform/Gdi.h"
#include "platform/Text.h"
#include "wizard/WizardEnd.h"

namespace kestro {

void LaunchInstalledProduct() {
    // With no room left for the backslash the directory stays as it is; the launch then
    // joins the program name with a separator of its own.
    AppendText(gManifest.InstallDir, kPathCapacity, "\\");
    LaunchProduct(L"kestro.exe");
}

void CFinishDlg::setUp() {
    const FrameSpec frame = {kFinishWidth, kFinishHeight, true, nullptr, kOutlineB, 128};
    SetUpFrame(
        hwnd(), frame, &icons_,
        [](void* context) {
            auto* self = static_cast<CFinishDlg*>(context);
            WindowDc dc(self->hwnd());
            if (!dc || !self->background_.beginBuild(dc.get(), kFinishPictureId)) return;
            SetBkMode(self->background_.dc(), TRANSPARENT);
            self->background_.markBuilt();
        },
        this);
}

void CFinishDlg::onTimer(UINT_PTR id) {
    if (id == kFinishFadeIn.timerId) {
        if (fader_.tick(hwnd(), kFinishFadeIn)) {
            Fader::stopTimer(hwnd(), kFinishFadeIn);
            fader_.start(hwnd(), kFinishFadeOut);
        }
        return;
    }
    if (id != kFinishFadeOut.timerId) return;
    if (fader_.counter() == 0) Sleep(kFinishPauseMs);
    if (!fader_.tick(hwnd(), kFinishFadeOut)) return;
    // The fade-out timer keeps running: the process ends here.
    ShowWindow(hwnd(), SW_HIDE);
    if (gManifest.launchAfterInstall) LaunchInstalledProduct();
    EndWizard(0);
    endDialog(0);  // reached only when a test keeps the process alive
}

bool CFinishDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_INITDIALOG:
        setUp();
        result = TRUE;
        return true;
    case WM_ERASEBKGND:
        background_.paint(reinterpret_cast<HDC>(wParam));
        result = 1;
        return true;
    case WM_SHOWWINDOW:
        fader_.start(hwnd(), kFinishFadeIn);
        result = 1;
        return true;
    case WM_TIMER:
        onTimer(wParam);
        result = 0;
        return true;
    default:
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
}

}  // namespace kestro
