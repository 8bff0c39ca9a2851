/*
 * Implements the wizard's welcome page, a layered 550 x 400 window. WM_INITDIALOG may end the
 * wizard after the running-product question. Otherwise it sizes, titles, centres and gives the
 * page icons, registers it with the message loop, creates the skin controls and fits the install
 * directory into one line. Every WM_SHOWWINDOW starts the fade-in. Skin clicks are dispatched by
 * id: quick install, change path, minimise, close and agreement link. The picture background is
 * composed once and the path line is drawn on every erase. One page object exists per process.
 */
#include "wizard/FirstMainDlg.h"

#include <shellapi.h>

#include <initializer_list>

#include "engine/StatsReport.h"
#include "manifest/InstallDirectory.h"
#include "manifest/InstallManifest.h"
#include "platform/CenterWindow.h"
#include "platform/ComApartment.h"
#include "platform/Gdi.h"
#include "platform/Once.h"
#include "platform/UniqueHandle.h"
#include "skin/SkinControl.h"
#include "wizard/CommonDlg.h"
#include "wizard/DisplayPath.h"
#include "wizard/PageChecks.h"
#include "wizard/PagePosition.h"
#include "wizard/ProgressNotification.h"
#include "wizard/QuitDlg.h"
#include "wizard/RunningProductQuestion.h"
#include "wizard/SecondMainDlg.h"
#include "wizard/ThirdMainDlg.h"
#include "wizard/WizardEnd.h"

namespace kestro {
namespace {

constexpr int kPageWidth = 550;
constexpr int kPageHeight = 400;
constexpr unsigned short kIconId = 128;
constexpr int kTitleCapacity = 600;
constexpr int kAddressCapacity = 2048;
constexpr int kPathFontHeight = -12;
constexpr COLORREF kPathColour = RGB(122, 122, 122);
constexpr COLORREF kCreditColour = RGB(150, 150, 150);
// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// These ids come back as the click id in WM_LBUTTONUP. The logo and notice share id 1000, which
// onCommand ignores.
enum CommandId {
    kQuickInstallId = 2000,
    kMinimiseId = 2001,
    kCloseId = 2002,
    kChangePathId = 2003,
    kAgreementBoxId = 2004,
    kAgreementLinkId = 2005,
};

// "已阅读并同意" (I have read and agree)
constexpr wchar_t kAgreementLabel[] = L"\u5DF2\u9605\u8BFB\u5E76\u540C\u610F";
// "(股票代码：617253)" (stock code 617253)
constexpr wchar_t kStockCodeText[] = L"(\u80A1\u7968\u4EE3\u7801\uFF1A617253)";
// "Kestro科技荣誉出品" (presented by Kestro Technology)
constexpr wchar_t kCreditText[] = L"Kestro\u79D1\u6280\u8363\u8A89\u51FA\u54C1";
// "您未选择同意许可协议\n请选择同意后才能安装" (you have not agreed to the licence; agree first
// to install): the quick install's check shows the same text.
constexpr wchar_t kAgreementMissing[] =
    L"\u60A8\u672A\u9009\u62E9\u540C\u610F\u8BB8\u53EF\u534F\u8BAE\n"
    L"\u8BF7\u9009\u62E9\u540C\u610F\u540E\u624D\u80FD\u5B89\u88C5";

// The context for MeasureInPageFont: a DC that already has the path font selected.
struct Measure {
    HDC dc;
};

SIZE MeasureInPageFont(const wchar_t* text, void* context) {
    // The size starts at zero, so a failed measurement reads as 0 wide and FitDisplayPath then
    // shortens nothing.
    SIZE size = {};
    GetTextExtentPoint32W(static_cast<Measure*>(context)->dc, text, lstrlenW(text), &size);
    return size;
}

// The custom page's thread: the page runs modally without owner (this thread has no active
// window) and goes with the thread.
DWORD WINAPI CustomPageThread(LPVOID welcome) {
    // The apartment is declared first, so it lasts for the whole modal run of the page.
    ComApartment com;  // the folder browser needs COM on the thread that shows it
    SecondMainDlg page(static_cast<HWND>(welcome));
    page.DoModal(GetActiveWindow());
    return 0;
}

}  // namespace

void CFirstBkgnd::erase(HDC dc, const wchar_t* displayPath, SIZE displaySize) {
    // The surface is built on the first erase. After a failed build, built() stays false and the
    // next erase tries again.
    if (!surface_.built() && surface_.beginBuild(dc, kPageBackgroundId)) {
        SetBkMode(surface_.dc(), TRANSPARENT);
        surface_.markBuilt();
    }
    surface_.paint(dc);

    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, kPathColour);
    {
        // The selection guard is declared after the font, so at the end of the block the DC lets
        // go of the font before the font object goes.
        UniqueGdiObject<HFONT> font = CreateSkinFont(kPathFontHeight);
        SelectionGuard selection(dc, font.get());
        // Example: a path 200 pixels wide gives left 234 - 100 = 134 and right 100 + 235 = 335.
        RECT path = DisplayPathRect(displaySize);
        DrawTextW(dc, displayPath, -1, &path, kCentredLine);
        RECT stockCode = {415, 370, 530, 385};
        DrawTextW(dc, kStockCodeText, -1, &stockCode, kCentredLine);
    }
    {
        UniqueGdiObject<HFONT> bold = CreateSkinFont(kPathFontHeight, FW_BOLD);
        SelectionGuard selection(dc, bold.get());
        SetTextColor(dc, kCreditColour);
        // Wider than its 100 pixels in some substitute faces: centred on the rectangle and
        // not clipped to it, so no glyph is cut off.
        RECT credit = {310, 370, 410, 385};
        DrawTextW(dc, kCreditText, -1, &credit, kCentredLine | DT_NOCLIP);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

bool FirstMainDlg::preTranslateMessage(MSG* message) {
    // True only when IsDialogMessageW handled the message. Before the window exists, every message
    // is passed on.
    return hwnd() && IsDialogMessageW(hwnd(), message) != FALSE;
}

void FirstMainDlg::createControls() {
    HWND page = hwnd();
    constexpr DWORD kPicture = WS_CHILD;
    constexpr DWORD kClickable = WS_CHILD | SS_NOTIFY;
    // The styles lack WS_VISIBLE, so every control stays hidden until the loop below shows them
    // all together.
    logo_.Create(ControlArgs{page, {13, 13, 233, 48}, L"LOGO", kPicture, 0, 1000}, 202);
    notice_.Create(ControlArgs{page, {155, 97, 395, 170}, L"NOTICE", kPicture, 0, 1000}, 227);
    quickInstall_.Create(ControlArgs{page, {174, 193, 378, 259}, L"PngButton", kClickable, 0, kQuickInstallId}, 206);
    minimise_.Create(ControlArgs{page, {480, 13, 510, 33}, L"minisizeButton", kClickable, 0, kMinimiseId}, 207);
    close_.Create(ControlArgs{page, {510, 13, 540, 33}, L"closeButton", kClickable, 0, kCloseId}, 205);
    agreement_.Create(ControlArgs{page, {16, 368, 106, 385}, L"checkButton", kClickable, 0, kAgreementBoxId},
                      kAgreementLabel);
    agreementLink_.Create(ControlArgs{page, {111, 368, 163, 385}, L"protocol", kClickable, 0, kAgreementLinkId});
    changePath_.Create(ControlArgs{page, {435, 360, 508, 384}, L"customInstall", kClickable, 0, kChangePathId}, 209);
    for (SkinControl* control : std::initializer_list<SkinControl*>{&logo_, &notice_, &quickInstall_, &minimise_, &close_,
                                                                     &agreement_, &agreementLink_, &changePath_}) {
        ShowWindow(control->hwnd(), SW_SHOW);
    }
}

void FirstMainDlg::refreshDisplayPath() {
    // InstallDir is converted from code page 936. When the conversion fails, the line is empty.
    if (!WideFrom936(gManifest.InstallDir, displayPath_, kPathCapacity)) displayPath_[0] = L'\0';
    {
        WindowDc dc(hwnd());
        UniqueGdiObject<HFONT> font = CreateSkinFont(kPathFontHeight);
        SelectionGuard selection(dc.get(), font.get());
        Measure measure = {dc.get()};
        // The text is measured with the same font height that erase draws it with, so the fitted
        // width matches what is drawn.
        displaySize_ = FitDisplayPath(displayPath_, kPathCapacity, MeasureInPageFont, &measure);
    }
    // Continuing the 200-pixel example: the button's left edge is 100 + 244 = 344, 9 pixels right
    // of the path's right edge at 335. The button spans 344 to 417 and y 280 to 304.
    RECT button = ChangePathButtonRect(displaySize_);
    MoveWindow(changePath_.hwnd(), button.left, button.top, button.right - button.left, button.bottom - button.top, TRUE);
}

void FirstMainDlg::initialise() {
    // When the question returns true, the wizard ends with code 0 before any of the page is set
    // up.
    if (AskCloseRunningProductWithDialog()) {
        EndWizard(0);  // the window is never shown
        return;
    }
    HWND page = hwnd();
    MoveWindow(page, 0, 0, kPageWidth, kPageHeight, TRUE);
    // The title is not drawn; it names the window in the taskbar.
    wchar_t title[kTitleCapacity];
    // When the conversion fails, the window keeps its template title.
    if (WideFrom936(gManifest.windowTitle, title, kTitleCapacity)) SetWindowTextW(page, title);
    // The page stays invisible until the fade-in started by WM_SHOWWINDOW sets an alpha.
    MakeLayered(page);
    CenterWindow(page, nullptr);
    icons_.set(page, kIconId);
    if (MessageLoop* loop = MessageLoop::Current()) {
        loop->addMessageFilter(this);
        loop->addIdleHandler(this);
        // registered_ records the registration, so WM_DESTROY removes only what was added.
        registered_ = true;
    }
    createControls();
    // This runs before refreshDisplayPath, which reads gManifest.InstallDir.
    LookUpEarlierInstallDir();
    refreshDisplayPath();
}

void FirstMainDlg::onShowWindow(WPARAM wParam, LPARAM lParam) {
    // The path is refitted on every WM_SHOWWINDOW, so the line reflects gManifest.InstallDir as it
    // stands at that moment.
    refreshDisplayPath();
    InvalidateRect(hwnd(), nullptr, TRUE);
    if (wParam == kShowFromCustomPage) {
        POINT place = UnpackPagePosition(lParam);
        MoveWindow(hwnd(), place.x, place.y, kPageWidth, kPageHeight, TRUE);
        ShowWindow(hwnd(), SW_SHOW);
    }
    fader_.start(hwnd(), kWelcomeFadeIn);
}

void FirstMainDlg::onTimer(UINT_PTR id) {
    HWND page = hwnd();
    if (id == kWelcomeFadeIn.timerId) {
        // At the end of the fade-in only the timer stops, so the page keeps its last alpha.
        if (fader_.tick(page, kWelcomeFadeIn)) Fader::stopTimer(page, kWelcomeFadeIn);
    } else if (id == kWelcomeFadeOutForProgress.timerId || id == kWelcomeFadeOutForCustom.timerId) {
        const FadeRamp& ramp = id == kWelcomeFadeOutForProgress.timerId ? kWelcomeFadeOutForProgress
                                                                         : kWelcomeFadeOutForCustom;
        if (fader_.tick(page, ramp)) {
            Fader::stopTimer(page, ramp);
            ShowWindow(page, SW_HIDE);
        }
    } else if (id == kWelcomeFadeOutAndEnd.timerId) {
        if (fader_.tick(page, kWelcomeFadeOutAndEnd)) {
            Fader::stopTimer(page, kWelcomeFadeOutAndEnd);
            EndWizard(0);
        }
    }
}

void FirstMainDlg::quickInstall() {
    InstallCheckResult check = CheckQuickInstall(gManifest.InstallDir, agreement_.checked(), WelcomeInstallChecks());
    if (check.verdict == InstallVerdict::EndProcess) {
        EndWizard(static_cast<UINT>(check.exitCode));
        return;
    }
    // Any verdict other than Proceed or EndProcess leaves the page as it is.
    if (check.verdict != InstallVerdict::Proceed) return;
    SendQuickInstallReport();
    gManifest.autorun = 0;
    // The fade-out is started before the modal progress page, whose message loop keeps dispatching
    // this page's timer until the page hides itself.
    fader_.start(hwnd(), kWelcomeFadeOutForProgress);
    // The progress page's own end closes the process: this does not come back normally.
    ThirdMainDlg progress;
    progress.DoModal(GetActiveWindow());
}

void FirstMainDlg::changePath() {
    if (!agreement_.checked()) {
        // Mode 0 is not kYesNoMode, so the dialog shows the one-button form.
        AskWithMessageDialog(GetActiveWindow(), kAgreementMissing, 0);
        return;
    }
    fader_.start(hwnd(), kWelcomeFadeOutForCustom);
    gManifest.autorun = 1;
    // The handle is closed when thread goes out of scope. Closing a thread handle does not stop
    // the thread.
    UniqueKernelHandle thread(CreateThread(nullptr, 0, CustomPageThread, hwnd(), 0, nullptr));
}

void FirstMainDlg::confirmCancel() {
    CQuitDlg quit;
    // Any answer other than kQuitConfirmed leaves the page as it is.
    if (quit.DoModal(hwnd()) != kQuitConfirmed) return;
    // The dialog has reported the cancellation itself.
    PostProgress(kProgressCancelled);
    fader_.start(hwnd(), kWelcomeFadeOutAndEnd);
}

void FirstMainDlg::openAgreement() {
    wchar_t address[kAddressCapacity];
    // When the address does not convert, nothing is opened.
    if (!WideFrom936(gManifest.agreementAddress, address, kAddressCapacity)) return;
    ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

void FirstMainDlg::onCommand(int id) {
    switch (id) {
    case kQuickInstallId:
        quickInstall();
        break;
    case kChangePathId:
        changePath();
        break;
    case kMinimiseId:
        ShowWindow(hwnd(), SW_MINIMIZE);
        break;
    case kCloseId:
        confirmCancel();
        break;
    case kAgreementLinkId:
        openAgreement();
        break;
    default:  // the agreement box toggles itself
        break;
    }
}

bool FirstMainDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Progress-subscription messages are taken here first, before any case below sees them.
    if (HandleProgressSubscription(message, wParam)) {
        result = 0;
        return true;
    }
    switch (message) {
    case WM_INITDIALOG:
        initialise();
        result = TRUE;
        return true;
    case WM_SHOWWINDOW:
        onShowWindow(wParam, lParam);
        result = 0;
        return true;
    case WM_TIMER:
        onTimer(wParam);
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        StartDrag(hwnd(), lParam);
        // Returning false lets default processing run after the drag message has been posted.
        return false;
    case WM_LBUTTONUP: {
        int id = SkinClickId(wParam, lParam);
        if (id >= 0) onCommand(id);
        result = 0;
        return true;
    }
    case WM_CLOSE:
        // WM_CLOSE asks the same quit question as the close button.
        confirmCancel();
        result = 0;
        return true;
    case WM_DESTROY:
        if (registered_) {
            // The filters are removed only from the loop that is current while the page is being
            // destroyed.
            if (MessageLoop* loop = MessageLoop::Current()) {
                loop->removeMessageFilter(this);
                loop->removeIdleHandler(this);
            }
            registered_ = false;
        }
        result = 0;
        return true;
    case WM_ERASEBKGND:
        background_.erase(reinterpret_cast<HDC>(wParam), displayPath_, displaySize_);
        result = 1;
        return true;
    case WM_ACTIVATEAPP:
        result = 0;
        return true;
    default:
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
}

HWND CreateWelcomeWindow(int) {
    // Never destroyed: the custom page's thread posts to the page until the process ends,
    // and every end of the wizard is ExitProcess.
    static ProcessOnce<FirstMainDlg> page;
    // The first call constructs the page. Every call then calls Create on that same object.
    return page.get([] { return FirstMainDlg(); }).Create();
}

}  // namespace kestro
