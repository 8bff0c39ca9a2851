#pragma once
// The welcome page, the installer's main window in the interactive mode: logo, welcome
// picture, the one-click install, the install directory with its change-path link, the
// agreement box and link. From here the user installs at once (the progress page runs
// modally on this thread) or opens the custom page on a thread of its own, which can come
// back here. Outside programs subscribe to the install progress at this window.
#include <windows.h>

#include "platform/Cp936.h"
#include "platform/Dialog.h"
#include "platform/MessageLoop.h"
#include "skin/AlphaImage.h"
#include "skin/CheckButton.h"
#include "skin/PngButton.h"
#include "skin/TextButton.h"
#include "skin/WindowChrome.h"

namespace kestro {

constexpr WORD kWelcomeTemplateId = 129;

constexpr FadeRamp kWelcomeFadeIn = {2012, 1, 15, true};
constexpr FadeRamp kWelcomeFadeOutForProgress = {2013, 1, 15, false};  // then hidden
constexpr FadeRamp kWelcomeFadeOutForCustom = {100000, 1, 15, false};  // then hidden
constexpr FadeRamp kWelcomeFadeOutAndEnd = {2014, 1, 15, false};       // then the process ends

// The welcome page's background: picture 201 composed once; the directory and the two
// credit lines drawn onto the window at every erase.
class CFirstBkgnd {
public:
    void erase(HDC dc, const wchar_t* displayPath, SIZE displaySize);

private:
    BackgroundSurface surface_;
};

class FirstMainDlg : public Dialog, private MessageFilter, private IdleHandler {
public:
    // Creates the page as a modeless dialog without owner, driven by the thread's message
    // loop. Null on failure.
    HWND Create() { return createModeless(kWelcomeTemplateId, nullptr); }

    const wchar_t* displayPath() const { return displayPath_; }
    SIZE displaySize() const { return displaySize_; }
    bool agreementChecked() const { return agreement_.checked(); }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool preTranslateMessage(MSG* message) override;
    bool onIdle() override { return false; }

    void initialise();
    void createControls();
    void refreshDisplayPath();
    void onShowWindow(WPARAM wParam, LPARAM lParam);
    void onTimer(UINT_PTR id);
    void onCommand(int id);
    void quickInstall();
    void changePath();
    void confirmCancel();
    void openAgreement();

    Fader fader_;
    FrameIcons icons_;
    CFirstBkgnd background_;
    bool registered_ = false;  // with the thread's message loop
    wchar_t displayPath_[kPathCapacity] = {};
    SIZE displaySize_ = {};

    CAlphaImage logo_;
    CAlphaImage notice_;
    CPngButton quickInstall_;
    CPngButton minimise_;
    CPngButton close_;
    CCheckButton agreement_;
    CTextButton agreementLink_;
    CPngButton changePath_;
};

// For the program entry: creates the welcome page modeless on the calling thread and returns
// its window, or null; the entry marks and shows it. The page object lives until the process
// ends.
HWND CreateWelcomeWindow(int showCommand);

}  // namespace kestro
