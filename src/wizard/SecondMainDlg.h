#pragma once
// The custom install page: the directory field with a folder browser, the shortcut and
// autostart boxes, the offer boxes of the manifest, back to the welcome page, and the install
// command that checks the choices, stores them in the manifest and opens the progress page.
// It runs modally on a thread of its own, without owner.
#include <windows.h>

#include "manifest/InstallManifest.h"
#include "platform/Dialog.h"
#include "platform/UniqueHandle.h"
#include "skin/AlphaImage.h"
#include "skin/CheckButton.h"
#include "skin/PngButton.h"
#include "skin/WindowChrome.h"
#include "wizard/InstallValidation.h"

namespace kestro {

constexpr WORD kCustomTemplateId = 130;

constexpr FadeRamp kCustomFadeIn = {2012, 1, 15, true};
constexpr FadeRamp kCustomFadeOutForProgress = {2013, 1, 15, false};  // then hidden
constexpr FadeRamp kCustomFadeOutAndEnd = {2014, 1, 15, false};       // then the process ends
constexpr FadeRamp kCustomFadeOutForBack = {2011, 1, 15, false};      // then the dialog ends
constexpr INT_PTR kBackResult = 2011;

// The installation directory after browsing to chosen: chosen in code page 936, a backslash
// unless it ends in one, then folderName ("kestro" when empty). Each part is appended only
// when it fits the 260 bytes, so the result is always a zero-terminated text.
void BrowsedInstallDir(const wchar_t* chosen, const char* folderName, char* installDir /*260*/);

// The custom page's background: picture 201, the frame around the directory field and the
// "安装到:" label, composed once at the first erase.
class CSecondBkgnd {
public:
    void erase(HDC dc);

private:
    BackgroundSurface surface_;
};

class SecondMainDlg : public Dialog {
public:
    // welcome: the welcome page, which the page centres on and reports its position to when
    // the user goes back.
    explicit SecondMainDlg(HWND welcome) : welcome_(welcome) {}

    // Runs the page modally; kBackResult when the user went back. The install and cancel
    // paths end the process inside.
    INT_PTR DoModal(HWND owner) { return runModal(kCustomTemplateId, owner); }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void initialise();
    void createControls();
    void createOffers();
    void onTimer(UINT_PTR id);
    void onCommand(int id);
    void install(InstallCommandForm form);
    void browse();
    void goBack();
    void confirmCancel();

    HWND welcome_;
    Fader fader_;
    FrameIcons icons_;
    CSecondBkgnd background_;
    UniqueGdiObject<HFONT> editFont_;
    HWND pathEdit_ = nullptr;  // a child of the page, destroyed with it

    CAlphaImage logo_;
    CPngButton minimise_;
    CPngButton close_;
    CPngButton next_;
    CPngButton browse_;
    CCheckButton shortcuts_;
    CCheckButton autostart_;
    CPngButton back_;
    CCheckButton offers_[kOfferCapacity];
    int offerCount_ = 0;
};

}  // namespace kestro
