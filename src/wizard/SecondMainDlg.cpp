/*
 * Runs the custom install page. initialise sizes, layers and centres the page on the welcome page,
 * then creates the skinned controls, one box per selected offer and the directory field filled
 * from the manifest. Clicks arrive as mouse releases mapped to command ids. Install, back and
 * cancel each start a fade whose timer then hides the page, ends the dialog with kBackResult or
 * ends the process. browse writes the chosen folder into the manifest's directory and refreshes
 * the field.
 */
#include "wizard/SecondMainDlg.h"

#include <shlobj.h>

#include <initializer_list>
#include <memory>

#include "platform/CenterWindow.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "skin/SkinControl.h"
#include "wizard/PageChecks.h"
#include "wizard/PagePosition.h"
#include "wizard/ProgressNotification.h"
#include "wizard/QuitDlg.h"
#include "wizard/ThirdMainDlg.h"
#include "wizard/WizardEnd.h"

namespace kestro {
namespace {

constexpr int kPageWidth = 550;
constexpr int kPageHeight = 400;
constexpr unsigned short kIconId = 128;
constexpr int kTitleCapacity = 600;
constexpr int kFieldTextCapacity = 600;
constexpr int kOfferLabelCapacity = 40;
// Applied to the directory field with EM_LIMITTEXT in initialise.
constexpr int kFieldCharacterLimit = 99;
constexpr COLORREF kTextColour = RGB(41, 57, 85);

enum CommandId {
    kMinimiseId = 2001,
    kCloseId = 2002,
    kPathEditId = 2006,
    kBrowseId = 2007,
    kNextId = 2008,
    kAutostartId = 2009,
    kShortcutsId = 2010,
    kBackId = 2011,
    // Offer i gets the id 4000 + i; onCommand leaves these ids to the boxes themselves.
    kFirstOfferId = 4000,
};

// "自动创建快捷方式" (create shortcuts)
constexpr wchar_t kShortcutsLabel[] = L"\u81EA\u52A8\u521B\u5EFA\u5FEB\u6377\u65B9\u5F0F";
// "开机自动运行" (start with Windows)
constexpr wchar_t kAutostartLabel[] = L"\u5F00\u673A\u81EA\u52A8\u8FD0\u884C";
// "安装到:" (install to)
constexpr wchar_t kInstallToLabel[] = L"\u5B89\u88C5\u5230:";
// "选择安装目录" (choose the installation folder)
constexpr wchar_t kBrowseTitle[] = L"\u9009\u62E9\u5B89\u88C5\u76EE\u5F55";
// The folder name appended to a browsed folder when the manifest names none.
constexpr char kDefaultFolderName[] = "kestro";

// Frees the item list returned by SHBrowseForFolderW, which the caller must release with
// CoTaskMemFree.
struct ItemListFree {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }  // the shell's allocator
};

}  // namespace

void BrowsedInstallDir(const wchar_t* chosen, const char* folderName, char* installDir) {
    char dir[kPathCapacity];
    // Built in a local buffer, so installDir is overwritten only when the conversion succeeds; a
    // path that cannot be converted leaves it unchanged.
    if (!NarrowTo936(chosen, dir, kPathCapacity)) return;  // too long: the directory stays
    // Decided on the wide text: the last byte of a double-byte character can be 0x5C too.
    size_t length = wcslen(chosen);
    // Example: L"D:\\Apps" with no folder name gives "D:\\Apps\\kestro"; L"D:\\" gives
    // "D:\\kestro". An empty chosen also gets the backslash.
    if (length == 0 || chosen[length - 1] != L'\\') AppendText(dir, kPathCapacity, "\\");
    AppendText(dir, kPathCapacity, folderName && folderName[0] ? folderName : kDefaultFolderName);
    // Copies all kPathCapacity bytes, so installDir must hold at least that many.
    memcpy(installDir, dir, kPathCapacity);
}

void CSecondBkgnd::erase(HDC dc) {
    // Composed only once; a failed build leaves the surface unbuilt, so the next erase tries
    // again, and the surface is painted either way.
    if (!surface_.built() && surface_.beginBuild(dc, kPageBackgroundId)) {
        HDC surface = surface_.dc();
        DecodedImage frame;
        LoadResourceImage(&frame, 210, L"PNG");  // 311 x 32, the frame around the field
        if (!frame.isNull()) {
            PremultiplyAlpha(frame, false);
            // The 311 x 32 frame at (110, 145) encloses the edit field placed at (118, 152), 294 x
            // 23: inset 8 px on the left and 7 px at the top.
            BlendImage(surface, 110, 145, 311, 32, frame, 0, 0);
        }
        UniqueGdiObject<HFONT> font = CreateSkinFont(-16);
        DrawSkinText(surface, font.get(), kTextColour, TRANSPARENT, 50, 150, kInstallToLabel);
        surface_.markBuilt();
    }
    surface_.paint(dc);
}

void SecondMainDlg::createControls() {
    HWND page = hwnd();
    constexpr DWORD kPicture = WS_CHILD | WS_VISIBLE;
    constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
    logo_.Create(ControlArgs{page, {13, 13, 233, 48}, L"LOGO", kPicture, 0, 1000}, 202);
    minimise_.Create(ControlArgs{page, {480, 13, 510, 33}, L"minisizeButton", kClickable, 0, kMinimiseId}, 207);
    close_.Create(ControlArgs{page, {510, 13, 540, 33}, L"minisizeButton", kClickable, 0, kCloseId}, 205);
    next_.Create(ControlArgs{page, {350, 230, 494, 278}, L"installButton", kClickable, 0, kNextId}, 212);
    browse_.Create(ControlArgs{page, {421, 145, 497, 177}, L"installButton", kClickable, 0, kBrowseId}, 211);
    shortcuts_.Create(ControlArgs{page, {105, 215, 240, 230}, L"quicklaunch", kClickable, 0, kShortcutsId},
                      kShortcutsLabel);
    autostart_.Create(ControlArgs{page, {105, 240, 240, 255}, L"autorun", kClickable, 0, kAutostartId},
                      kAutostartLabel);
    // The field is a plain EDIT child rather than a skinned control; its id comes back in
    // WM_COMMAND with change notices.
    pathEdit_ = CreateWindowExW(0, L"EDIT", L"pathEdit", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 118, 152, 294, 23,
                                page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPathEditId)),
                                GetModuleHandleW(nullptr), nullptr);
    back_.Create(ControlArgs{page, {20, 360, 70, 384}, L"backButton", kClickable, 0, kBackId}, 214);
}

void SecondMainDlg::createOffers() {
    OfferTable& offers = gManifest.offers;
    constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
    // The table is read only up to the first zero selection flag, so a selected offer after a gap
    // gets no box.
    for (int i = 0; i < kOfferCapacity && offers.offerSelected[i] != 0; ++i) {
        // The count lives in the shared manifest and grows by one for each box created here.
        ++offers.offerShownCount;
        wchar_t label[kOfferLabelCapacity];
        // A missing or unconvertible label gives a box with empty text.
        if (!offers.offerLabel[i] || !WideFrom936(offers.offerLabel[i], label, kOfferLabelCapacity)) label[0] = L'\0';
        // Boxes stack 25 px apart: offer 0 spans y 265..283, offer 2 spans 315..333.
        RECT place = {105, 265 + 25 * i, 340, 283 + 25 * i};
        offers_[i].Create(ControlArgs{hwnd(), place, L"additialSoftware", kClickable, 0,
                                      static_cast<UINT>(kFirstOfferId + i)},
                          label);
        // install reads only the first offerCount_ boxes, so only created boxes are queried.
        offerCount_ = i + 1;
    }
}

void SecondMainDlg::initialise() {
    HWND page = hwnd();
    // Sized before layering and centring, so CenterWindow works with the final 550 x 400.
    MoveWindow(page, 0, 0, kPageWidth, kPageHeight, TRUE);
    MakeLayered(page);
    CenterWindow(page, welcome_);
    wchar_t title[kTitleCapacity];
    // When the conversion fails, the template's title stays.
    if (WideFrom936(gManifest.windowTitle, title, kTitleCapacity)) SetWindowTextW(page, title);
    icons_.set(page, kIconId);
    createControls();
    createOffers();

    editFont_ = CreateSkinFont(-16);
    // The font is held in a member because WM_SETFONT does not take ownership and the field keeps
    // using it.
    SendMessageW(pathEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), TRUE);
    SendMessageW(pathEdit_, EM_LIMITTEXT, kFieldCharacterLimit, 0);
    wchar_t field[kFieldTextCapacity];
    // An unconvertible directory leaves the field empty.
    if (!WideFrom936(gManifest.InstallDir, field, kFieldTextCapacity)) field[0] = L'\0';
    SetWindowTextW(pathEdit_, field);

    // A hidden box keeps its checked state and is still read by the install command.
    if (gManifest.hideShortcutOption) ShowWindow(shortcuts_.hwnd(), SW_HIDE);
    if (gManifest.hideAutorunOption) ShowWindow(autostart_.hwnd(), SW_HIDE);
}

void SecondMainDlg::install(InstallCommandForm form) {
    wchar_t field[kPathCapacity] = {};
    // The buffer starts zeroed, so a failed read gives empty text.
    GetWindowTextW(pathEdit_, field, kPathCapacity);
    CustomPageChoices choices = {};
    choices.shortcutsChecked = shortcuts_.checked();
    choices.autostartChecked = autostart_.checked();
    for (int i = 0; i < offerCount_; ++i) choices.offerChecked[i] = offers_[i].checked();

    // The verdict is decided from the field text, the box states and the manifest.
    InstallCheckResult check = CheckCustomInstall(form, field, choices, gManifest, CustomInstallChecks());
    if (check.verdict == InstallVerdict::EndProcess) {
        EndWizard(static_cast<UINT>(check.exitCode));
        return;
    }
    // Any other verdict keeps the page open for another try.
    if (check.verdict != InstallVerdict::Proceed) return;
    // The fade starts before the blocking DoModal; the progress page's modal loop on this thread
    // dispatches this page's timer messages, so this page fades and hides behind it.
    fader_.start(hwnd(), kCustomFadeOutForProgress);
    // The progress page ends the process; when it returns, the command is over.
    ThirdMainDlg progress;
    progress.DoModal(GetActiveWindow());
}

void SecondMainDlg::browse() {
    wchar_t displayName[kPathCapacity] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = hwnd();
    info.pszDisplayName = displayName;
    info.lpszTitle = kBrowseTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    // Freed on every path by the deleter; null means the browse was cancelled.
    std::unique_ptr<ITEMIDLIST, ItemListFree> chosen(SHBrowseForFolderW(&info));
    if (chosen) {
        wchar_t path[MAX_PATH] = {};
        // A choice without a file-system path leaves the stored directory unchanged.
        if (SHGetPathFromIDListW(chosen.get(), path)) BrowsedInstallDir(path, gManifest.folderName, gManifest.InstallDir);
    }
    // Also after a cancelled browse: the field then shows the last stored directory again.
    wchar_t field[kFieldTextCapacity];
    if (!WideFrom936(gManifest.InstallDir, field, kFieldTextCapacity)) field[0] = L'\0';
    SetWindowTextW(pathEdit_, field);
}

void SecondMainDlg::goBack() {
    RECT place = {};
    GetWindowRect(hwnd(), &place);
    // Posted with the current screen position, so the welcome page can show where this page now
    // is; the fade-out that follows ends this dialog with kBackResult.
    PostMessageA(welcome_, WM_SHOWWINDOW, kShowFromCustomPage, PackPagePosition(place.left, place.top));
    fader_.start(hwnd(), kCustomFadeOutForBack);
}

void SecondMainDlg::confirmCancel() {
    CQuitDlg quit;
    // Continue, or -1 when the dialog cannot be created, leaves the page as it was.
    if (quit.DoModal(GetActiveWindow()) != kQuitConfirmed) return;
    // The dialog has reported the cancellation itself.
    PostProgress(kProgressCancelled);
    fader_.start(hwnd(), kCustomFadeOutAndEnd);
}

void SecondMainDlg::onCommand(int id) {
    switch (id) {
    case kNextId:
        install(InstallCommandForm::NextButton);
        break;
    case kBrowseId:
        browse();
        break;
    case kBackId:
        goBack();
        break;
    case kCloseId:
        confirmCancel();
        break;
    case kMinimiseId:
        ShowWindow(hwnd(), SW_MINIMIZE);
        break;
    default:  // the check boxes toggle themselves
        break;
    }
}

void SecondMainDlg::onTimer(UINT_PTR id) {
    HWND page = hwnd();
    // Each ramp has its own timer id, so the id picks the ramp to advance; tick returns true at
    // the ramp's end.
    if (id == kCustomFadeIn.timerId) {
        if (fader_.tick(page, kCustomFadeIn)) Fader::stopTimer(page, kCustomFadeIn);
    } else if (id == kCustomFadeOutForProgress.timerId) {
        if (fader_.tick(page, kCustomFadeOutForProgress)) {
            Fader::stopTimer(page, kCustomFadeOutForProgress);
            ShowWindow(page, SW_HIDE);
        }
    } else if (id == kCustomFadeOutAndEnd.timerId) {
        if (fader_.tick(page, kCustomFadeOutAndEnd)) {
            Fader::stopTimer(page, kCustomFadeOutAndEnd);
            // The cancel path ends the process with code 0 once the page has faded out.
            EndWizard(0);
        }
    } else if (id == kCustomFadeOutForBack.timerId) {
        // The timer goes with the dialog.
        if (fader_.tick(page, kCustomFadeOutForBack)) endDialog(kBackResult);
    }
}

bool SecondMainDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_INITDIALOG:
        initialise();
        result = TRUE;
        return true;
    case WM_SHOWWINDOW:
        fader_.start(hwnd(), kCustomFadeIn);
        result = 0;
        return true;
    case WM_TIMER:
        onTimer(wParam);
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        StartDrag(hwnd(), lParam);
        return false;
    case WM_LBUTTONUP: {
        int id = SkinClickId(wParam, lParam);
        // Negative ids mean the release was over no clickable control.
        if (id >= 0) onCommand(id);
        result = 0;
        return true;
    }
    case WM_COMMAND:
        // Each change repaints the whole field, background included.
        if (LOWORD(wParam) == kPathEditId && HIWORD(wParam) == EN_CHANGE) {
            InvalidateRect(pathEdit_, nullptr, TRUE);
            result = 0;
            return true;
        }
        // Enter arrives as IDOK and runs the same install as the next button, with its own command
        // form.
        if (LOWORD(wParam) == IDOK) {
            install(InstallCommandForm::EnterKey);
            result = 0;
            return true;
        }
        return false;  // Escape and the rest end nothing
    case WM_CTLCOLOREDIT:
        SetTextColor(reinterpret_cast<HDC>(wParam), kTextColour);
        // A stock brush, which needs no deletion.
        result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        return true;
    case WM_CLOSE:
        // WM_CLOSE takes the same path as the close button, so the page never closes without the
        // quit dialog.
        confirmCancel();
        result = 0;
        return true;
    case WM_DESTROY:
        result = 0;
        return true;
    case WM_ERASEBKGND:
        background_.erase(reinterpret_cast<HDC>(wParam));
        result = 1;
        return true;
    default:
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
}

}  // namespace kestro
