/*
 * Implements the message dialog. The constructor keeps a bounded copy of the text. WM_INITDIALOG
 * sets up the 300 x 150 frame with outline A, builds the picture background, and then creates the
 * text control and one or two picture buttons. Skin-control clicks arrive as WM_LBUTTONUP and end
 * the dialog with 6 or 7. The window carries the mark property from WM_INITDIALOG until
 * WM_DESTROY.
 */
#include "wizard/CommonDlg.h"

#include <wchar.h>

#include "platform/Gdi.h"
#include "skin/SkinRaster.h"

namespace kestro {

namespace {

constexpr WORD kTemplate = 132;
constexpr int kWidth = 300;
constexpr int kHeight = 150;
constexpr unsigned short kBackgroundId = 215;
constexpr COLORREF kTextColour = RGB(13, 150, 13);
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

}  // namespace

CCommonDlg::CCommonDlg(const wchar_t* text, int mode) : mode_(mode) {
    // text_ starts all zero and at most kTextCapacity - 1 units are copied, so the last unit stays
    // a terminator. A null text leaves the message empty.
    if (text) wcsncpy(text_, text, kTextCapacity - 1);
}

INT_PTR CCommonDlg::DoModal(HWND owner) { return runModal(kTemplate, owner); }

void CCommonDlg::initialise() {
    HWND dialog = hwnd();
    // Not layered and without icons; outline A has the same 300 x 150 size as the frame.
    FrameSpec frame{kWidth, kHeight, false, nullptr, kOutlineA, 0};
    // A captureless lambda converts to the plain function pointer, and this comes back as its
    // context.
    SetUpFrame(dialog, frame, nullptr, [](void* self) {
        auto* me = static_cast<CCommonDlg*>(self);
        WindowDc dc(me->hwnd());
        if (!dc || !me->background_.beginBuild(dc.get(), kBackgroundId)) return;
        SetBkMode(me->background_.dc(), TRANSPARENT);
        me->background_.markBuilt();
    }, this);

    HINSTANCE module = GetModuleHandleW(nullptr);
    HWND text = CreateWindowExW(0, L"STATIC", text_, WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 25, 240, 65, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageTextId)), module, nullptr);
    // Button ids 1 and 2 are the click ids handled below. The single button is centred on x 150,
    // half of the 300-pixel width: (114 + 186) / 2 = 150.
    if (mode_ == kYesNoMode) {
        yes_.Create(ControlArgs{dialog, {70, 100, 142, 126}, L"continue", kButtonStyle, 0, 1}, 228);
        no_.Create(ControlArgs{dialog, {160, 100, 232, 126}, L"quit", kButtonStyle, 0, 2}, 229);
    } else {
        yes_.Create(ControlArgs{dialog, {114, 100, 186, 126}, L"continue", kButtonStyle, 0, 1}, 230);
    }
    font_ = CreateSkinFont(-14);
    if (text) SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    SetPropW(dialog, kMessageDialogMark, dialog);
}

bool CCommonDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_INITDIALOG:
        initialise();
        result = TRUE;
        return true;
    case WM_ERASEBKGND:
        background_.paint(reinterpret_cast<HDC>(wParam));
        result = 1;
        return true;
    case WM_CTLCOLORSTATIC: {
        // The picture shows through behind the text: no brush, glyphs only.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        // Every static child gets the transparent mode, but only the message text gets the green
        // colour.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hwnd(), kMessageTextId)) SetTextColor(dc, kTextColour);
        result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    }
    case WM_LBUTTONDOWN:
        StartDrag(hwnd(), lParam);
        // Returning false lets default processing run after the drag message has been posted.
        return false;
    case WM_LBUTTONUP:
        switch (SkinClickId(wParam, lParam)) {
        case 1:
            endDialog(kAnswerYes);
            break;
        case 2:
            // Only the yes/no form has a "no": the one-button form answers 6 whatever arrives.
            if (mode_ == kYesNoMode) endDialog(kAnswerNo);
            break;
        default:
            break;
        }
        // Real mouse releases, which come with a nonzero wParam, are consumed here too.
        result = 0;
        return true;
    case WM_DESTROY:
        RemovePropW(hwnd(), kMessageDialogMark);
        return false;
    default:
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
}

int AskWithMessageDialog(HWND owner, const wchar_t* text, int mode) {
    CCommonDlg dialog(text, mode);
    return static_cast<int>(dialog.DoModal(owner));
}

}  // namespace kestro
