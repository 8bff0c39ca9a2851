/*
 * Runs the progress page. initialise builds the frame, the bar's memory surfaces and the controls,
 * posts 0 and starts the install worker. WM_SHOWWINDOW starts the fade-in, and only its end starts
 * the tick timer; each tick advances the bar from InstallDone, posts the values it marks and
 * repaints the bar. At completion the page posts 100, stops ticking and fades out, then opens the
 * finish notice. The worker starter and the notice opener are held in replaceable pointers.
 */
#include "wizard/ThirdMainDlg.h"

#include "engine/InstallWorker.h"
#include "platform/UniqueHandle.h"
#include "skin/SkinControl.h"
#include "wizard/FinishDlg.h"
#include "wizard/ProgressNotification.h"

namespace kestro {
namespace {

constexpr unsigned short kIconId = 128;
constexpr unsigned short kTrackId = 213;      // 500 x 15, the bar's track
constexpr unsigned short kLeftEndId = 218;    // 5 x 13
constexpr unsigned short kBodyId = 219;       // 1 x 13, stretched
constexpr unsigned short kRightEndId = 220;   // 5 x 13, shown when the bar completes
constexpr unsigned short kFirstHeadId = 221;  // 221..223: the head's three frames, 20 x 13
constexpr COLORREF kTextColour = RGB(200, 225, 200);
// "正在为您安装Kestro" (installing Kestro for you)
constexpr wchar_t kInstallingText[] = L"\u6B63\u5728\u4E3A\u60A8\u5B89\u88C5Kestro";

void OpenFinishNotice(HWND owner) {
    CFinishDlg notice;
    notice.DoModal(owner);
}

// Called through these pointers so tests can substitute their own; the setters below restore the
// defaults when given null.
void (*gStartWorker)() = StartInstallWorker;
void (*gOpenFinishNotice)(HWND) = OpenFinishNotice;

// Blends picture id onto surface at (x, y), premultiplied first when asked.
void Overlay(HDC surface, unsigned short id, int x, int y, int width, int height, bool premultiply) {
    DecodedImage picture;
    LoadResourceImage(&picture, id, L"PNG");
    if (picture.isNull()) return;
    if (premultiply) PremultiplyAlpha(picture, false);
    BlendImage(surface, x, y, width, height, picture, 0, 0);
}

}  // namespace

void StartInstallWorker() {
    // The handle is closed as this returns; the thread keeps running, and nothing here waits for
    // it.
    UniqueKernelHandle thread(CreateThread(nullptr, 0, InstallWorkerThread, reinterpret_cast<LPVOID>(1), 0, nullptr));
}

void CThirdBkgnd::build(HDC dc) {
    // Returns with the surface unbuilt when the build cannot begin, so the next erase tries again.
    if (!surface_.beginBuild(dc, kPageBackgroundId)) return;
    HDC surface = surface_.dc();
    Overlay(surface, kTrackId, 25, 340, 500, 15, true);
    // The left end sits 1 px inside the 500 x 15 track: at (26, 341), its 13 px leave one row free
    // above and below.
    Overlay(surface, kLeftEndId, 26, 341, 5, 13, false);
    UniqueGdiObject<HFONT> big = CreateSkinFont(-22);
    // Drawn just right of the percent control, which spans x 25 to 82.
    DrawSkinText(surface, big.get(), kTextColour, TRANSPARENT, 85, 275, L"%");
    UniqueGdiObject<HFONT> small = CreateSkinFont(-13);
    DrawSkinText(surface, small.get(), kTextColour, TRANSPARENT, 25, 310, kInstallingText);
    surface_.markBuilt();
}

void CThirdBkgnd::erase(HDC dc) {
    if (!surface_.built()) build(dc);
    surface_.paint(dc);
}

void ThirdMainDlg::SetWorkerStarterForTesting(void (*start)()) { gStartWorker = start ? start : StartInstallWorker; }

void ThirdMainDlg::SetFinishNoticeForTesting(void (*open)(HWND)) {
    gOpenFinishNotice = open ? open : OpenFinishNotice;
}

void ThirdMainDlg::createBarSurfaces() {
    // Needs windowDc_, which initialise creates just before this call.
    HDC dc = windowDc_->get();
    DecodedImage pictures[kBarHeadFrames + 1];
    for (int k = 0; k < kBarHeadFrames; ++k) {
        LoadResourceImage(&pictures[k], static_cast<unsigned short>(kFirstHeadId + k), L"PNG");
    }
    LoadResourceImage(&pictures[kBarHeadFrames], kBodyId, L"PNG");
    for (int k = 0; k < kBarHeadFrames; ++k) {
        // A surface that cannot be created, or a picture that did not load, leaves that frame
        // without its picture.
        if (heads_[k].create(dc, kBarHeadWidth, kBarHeight) && !pictures[k].isNull()) {
            BlendImage(heads_[k].dc(), 0, 0, kBarHeadWidth, kBarHeight, pictures[k], 0, 0);
        }
    }
    if (body_.create(dc, 1, kBarHeight) && !pictures[kBarHeadFrames].isNull()) {
        BlendImage(body_.dc(), 0, 0, 1, kBarHeight, pictures[kBarHeadFrames], 0, 0);
    }
}

void ThirdMainDlg::createControls() {
    HWND page = hwnd();
    constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
    logo_.Create(ControlArgs{page, {13, 13, 233, 48}, L"LOGO", kShown, 0, 1000}, 202);
    illustration_.Create(ControlArgs{page, {30, 100, 500, 270}, L"LOGO", kShown, 0, 1000}, 226);
    barEnd_.create(ControlArgs{page, {519, 341, 524, 354}, L"progress", WS_CHILD, 0, 1000}, kRightEndId);
    barEnd_.setPicture(kRightEndId, 5, 13);
    barEnd_.BuildLook();
    percent_.create(ControlArgs{page, {25, 270, 82, 310}, L"percentStatic", kShown, 0, 0});
}

void ThirdMainDlg::initialise() {
    const FrameSpec frame = {550, 400, true, nullptr, nullptr, kIconId};
    SetUpFrame(hwnd(), frame, &icons_);
    bar_ = ProgressBar{};
    windowDc_ = std::make_unique<WindowDc>(hwnd());
    createBarSurfaces();
    createControls();
    // 0 is shown and posted before the worker starts, so subscribers receive it before any other
    // value.
    percent_.SetPercent(0);
    PostProgress(0);
    gStartWorker();
}

void ThirdMainDlg::paintBar() {
    PaintScope scope(hwnd(), &paint_);
    HDC dc = windowDc_ ? windowDc_->get() : nullptr;
    if (!dc) return;
    // wholeBody stretches the 1 px body column across the full bar width; otherwise the body is
    // drawn up to bodyWidth and the head frame is copied at headX.
    BarDrawing drawing = DrawingOf(bar_);
    if (drawing.wholeBody) {
        StretchBlt(dc, kBarLeft, kBarTop, kBarFullBodyWidth, kBarHeight, body_.dc(), 0, 0, 1, kBarHeight, SRCCOPY);
        return;
    }
    if (drawing.bodyWidth > 0) {
        StretchBlt(dc, kBarLeft, kBarTop, drawing.bodyWidth, kBarHeight, body_.dc(), 0, 0, 1, kBarHeight, SRCCOPY);
    }
    BitBlt(dc, drawing.headX, kBarTop, kBarHeadWidth, kBarHeight, heads_[drawing.headFrame].dc(), 0, 0, SRCCOPY);
}

void ThirdMainDlg::progressTick() {
    ProgressTick tick = AdvanceProgressBar(bar_, InstallDone.load());
    // Values go out only on the ticks AdvanceProgressBar marks, to subscribers and the percent
    // control alike.
    if (tick.posts) {
        PostProgress(tick.shownValue);
        percent_.SetPercent(tick.shownValue);
    }
    if (tick.completes) {
        ShowWindow(barEnd_.hwnd(), SW_SHOW);
        paintBar();
        PostProgress(100);
        percent_.SetPercent(100);
        // Killing the tick timer before the fade-out starts means no further tick can post after
        // 100.
        KillTimer(hwnd(), kProgressTickTimer);
        fader_.start(hwnd(), kProgressFadeOut);
        paintBar();
        return;
    }
    paintBar();
}

void ThirdMainDlg::onTimer(UINT_PTR id) {
    if (id == kProgressTickTimer) {
        progressTick();
    } else if (id == kProgressFadeIn.timerId) {
        if (fader_.tick(hwnd(), kProgressFadeIn)) {
            Fader::stopTimer(hwnd(), kProgressFadeIn);
            // The bar starts only once the page is fully visible.
            SetTimer(hwnd(), kProgressTickTimer, kProgressTickMs, nullptr);
        }
    } else if (id == kProgressFadeOut.timerId) {
        if (fader_.tick(hwnd(), kProgressFadeOut)) {
            Fader::stopTimer(hwnd(), kProgressFadeOut);
            // The page stays shown at alpha 0 behind the notice, which ends the process.
            gOpenFinishNotice(GetActiveWindow());
        }
    }
}

bool ThirdMainDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_INITDIALOG:
        initialise();
        result = TRUE;
        return true;
    case WM_SHOWWINDOW:
        fader_.start(hwnd(), kProgressFadeIn);
        result = 0;
        return true;
    case WM_TIMER:
        onTimer(wParam);
        result = 0;
        return true;
    case WM_PAINT:
        paintBar();
        result = 0;
        return true;
    case WM_ERASEBKGND:
        background_.erase(reinterpret_cast<HDC>(wParam));
        result = 1;
        return true;
    case WM_LBUTTONDOWN:
        StartDrag(hwnd(), lParam);
        return false;
    case WM_DESTROY:
        // The window DC is released while the window still exists.
        windowDc_.reset();
        return false;
    default:
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
}

}  // namespace kestro
