#pragma once
// The progress page: starts the install worker, shows a percentage and a timed progress bar,
// posts every shown value to the subscribed outside windows, holds at 94 % until the worker
// has ended, then fades out and opens the finish notice. It has no buttons: once it is open
// the installation cannot be cancelled.
#include <windows.h>

#include <memory>

#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "skin/AlphaImage.h"
#include "skin/NormalImage.h"
#include "skin/PercentStatic.h"
#include "skin/SkinRaster.h"
#include "skin/WindowChrome.h"
#include "wizard/ProgressBarModel.h"

namespace kestro {

constexpr WORD kProgressTemplateId = 131;

constexpr FadeRamp kProgressFadeIn = {2012, 1, 15, true};
constexpr FadeRamp kProgressFadeOut = {2013, 1, 15, false};
constexpr UINT_PTR kProgressTickTimer = 2010;
constexpr UINT kProgressTickMs = 30;

// The progress page's background: picture 201, the bar's track and left end, the "%" sign
// and the line under the number. Composed once, at the first erase.
class CThirdBkgnd {
public:
    // Builds the surface against dc on the first call, then copies it to (0, 0) of dc.
    void erase(HDC dc);
    bool built() const { return surface_.built(); }

private:
    void build(HDC dc);

    BackgroundSurface surface_;
};

// Starts the install worker with parameter 1 on a thread of its own; the thread's handle is
// not kept.
void StartInstallWorker();

class ThirdMainDlg : public Dialog {
public:
    // Runs the page modally on the calling thread. The finish notice ends the process, so
    // this returns only under the test hooks.
    INT_PTR DoModal(HWND owner) { return runModal(kProgressTemplateId, owner); }

    const ProgressBar& bar() const { return bar_; }
    const CPercentStatic& percent() const { return percent_; }

    // Tests and the benchmark: what the page calls instead of StartInstallWorker (null
    // restores it), and instead of opening the finish notice (null restores it).
    static void SetWorkerStarterForTesting(void (*start)());
    static void SetFinishNoticeForTesting(void (*open)(HWND owner));

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void initialise();
    void createBarSurfaces();
    void createControls();
    void onTimer(UINT_PTR id);
    void progressTick();
    void paintBar();

    Fader fader_;
    FrameIcons icons_;
    CThirdBkgnd background_;
    ProgressBar bar_;
    // The window's own DC, kept for the page's life: the bar is drawn straight onto it.
    std::unique_ptr<WindowDc> windowDc_;
    MemorySurface heads_[kBarHeadFrames];
    MemorySurface body_;
    PAINTSTRUCT paint_ = {};

    CAlphaImage logo_;
    CAlphaImage illustration_;
    CNormalImage barEnd_;
    CPercentStatic percent_;
};

}  // namespace kestro
