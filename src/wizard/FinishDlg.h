#pragma once
// The finish notice: a small always-on-top picture announcing the finished installation. It
// fades in to 153 of 255, stays half a second, fades out, starts the product when the
// manifest asks for it and ends the process with exit code 0. No controls, no input.
#include <windows.h>

#include "platform/Dialog.h"
#include "skin/WindowChrome.h"

namespace kestro {

constexpr WORD kFinishTemplateId = 224;
constexpr unsigned short kFinishPictureId = 225;
constexpr int kFinishWidth = 306;
constexpr int kFinishHeight = 93;

constexpr FadeRamp kFinishFadeIn = {2012, 20, 9, true};
constexpr FadeRamp kFinishFadeOut = {2013, 66, 9, false};
// The notice rests at its top alpha this long before the first fade-out step.
constexpr DWORD kFinishPauseMs = 500;

// Appends a backslash to InstallDir for good (when it fits its 260 bytes) and starts
// "kestro.exe" from there.
void LaunchInstalledProduct();

class CFinishDlg : public Dialog {
public:
    // Runs the notice modally on this thread with owner (the progress page, at alpha 0). In
    // normal operation the process ends inside; the call returns only under a test hook.
    INT_PTR DoModal(HWND owner) { return runModal(kFinishTemplateId, owner); }

    int fadeCounter() const { return fader_.counter(); }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void setUp();
    void onTimer(UINT_PTR id);

    Fader fader_;
    BackgroundSurface background_;
    FrameIcons icons_;
};

}  // namespace kestro
