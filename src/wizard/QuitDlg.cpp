/*
 * Shows the cancel confirmation modally. initialise sets up the skinned frame and two clickable
 * statics, the background is composed once through the frame's callback, and a mouse release over
 * a static ends the dialog. Quitting sends the cancel report on this thread before the dialog
 * ends, so DoModal returns only after it.
 */
#include "wizard/QuitDlg.h"

#include "engine/StatsReport.h"
#include "platform/Gdi.h"
#include "skin/SkinRaster.h"

namespace kestro {

namespace {

constexpr WORD kTemplate = 100;
constexpr int kWidth = 300;
constexpr int kHeight = 150;
constexpr unsigned short kBackgroundId = 215;
constexpr COLORREF kTextColour = RGB(13, 150, 13);
// SS_NOTIFY makes the statics report clicks, which SkinClickId maps to the ids 1 and 2 given to
// the buttons below.
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
// "您确定取消安装Kestro吗？" (are you sure you want to cancel installing Kestro?)
constexpr wchar_t kQuestion[] = L"\u60A8\u786E\u5B9A\u53D6\u6D88\u5B89\u88C5Kestro\u5417\uFF1F";

}  // namespace

CQuitDlg::CQuitDlg() = default;

INT_PTR CQuitDlg::DoModal(HWND owner) { return runModal(kTemplate, owner); }

void CQuitDlg::composeBackground() {
    WindowDc dc(hwnd());
    // Without a window DC, or when the build cannot begin, the surface stays unbuilt and nothing
    // is drawn.
    if (!dc || !background_.beginBuild(dc.get(), kBackgroundId)) return;
    SetBkMode(background_.dc(), TRANSPARENT);
    UniqueGdiObject<HFONT> font = CreateSkinFont(-14);
    DrawSkinText(background_.dc(), font.get(), kTextColour, TRANSPARENT, 70, 40, kQuestion);
    background_.markBuilt();
}

void CQuitDlg::initialise() {
    HWND dialog = hwnd();
    FrameSpec frame{kWidth, kHeight, false, nullptr, kOutlineA, 0};
    // The lambda captures nothing, so it reaches this dialog through the void pointer passed as
    // the last argument.
    SetUpFrame(dialog, frame, nullptr, [](void* self) { static_cast<CQuitDlg*>(self)->composeBackground(); }, this);
    continue_.Create(ControlArgs{dialog, {70, 80, 142, 106}, L"continue", kButtonStyle, 0, 1}, 217);
    quit_.Create(ControlArgs{dialog, {160, 80, 232, 106}, L"quit", kButtonStyle, 0, 2}, 216);
}

bool CQuitDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_INITDIALOG:
        initialise();
        result = TRUE;
        return true;
    case WM_ERASEBKGND:
        background_.paint(reinterpret_cast<HDC>(wParam));
        result = 1;
        return true;
    case WM_LBUTTONDOWN:
        StartDrag(hwnd(), lParam);
        return false;
    case WM_LBUTTONUP:
        // Any other id leaves the dialog open; the release is still reported as handled.
        switch (SkinClickId(wParam, lParam)) {
        case 1:
            endDialog(kQuitContinue);
            break;
        case 2:
            // On this thread, so the caller goes on only after the report has run.
            SendCancelReport();
            endDialog(kQuitConfirmed);
            break;
        default:
            break;
        }
        result = 0;
        return true;
    default:
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
}

}  // namespace kestro
