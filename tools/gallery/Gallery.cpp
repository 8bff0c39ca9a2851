// The skin gallery: every skin control and every picture of the artwork, laid out the way the
// installer's windows use them, for looking at (and for screenshots under a virtual display).
// Not part of the installer. tools/gallery/screenshot.sh probes pixels at the window places
// chosen in Run() below; keep the two in step.
//
//   kestro_gallery.exe [--hover] [--pictures] [--ready FILE] [--stop FILE] [--exit-after MS]
//
//   --hover       buttons in their hover frame, check boxes cleared, the progress bar complete
//   --pictures    one sheet with every picture of the catalogue on a checkerboard instead
//   --ready FILE  create FILE once every window has faded in and painted
//   --stop FILE   end as soon as FILE exists
//   --exit-after  end after MS milliseconds
#include <windows.h>
#include <stdlib.h>
#include <wchar.h>

#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/MessageLoop.h"
#include "skin/AlphaImage.h"
#include "skin/CheckButton.h"
#include "skin/NormalImage.h"
#include "skin/PercentStatic.h"
#include "skin/PngButton.h"
#include "skin/SkinRaster.h"
#include "skin/TextButton.h"
#include "skin/WindowChrome.h"

namespace kestro {
namespace {

// Every gallery window is a modeless dialog built from this one empty template resource.
constexpr WORD kTemplate = 7200;
constexpr unsigned short kIcon = 128;
// SS_NOTIFY lets the static-based skin controls report clicks. Plain pictures leave it out.
constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr DWORD kPicture = WS_CHILD | WS_VISIBLE;
// One fade-in timer id serves every layered window, since timer ids are per window. Timers 1 to 3
// live on ReadyWatch's own window.
constexpr UINT_PTR kFadeInTimer = 2012;
constexpr UINT_PTR kReadyTimer = 1;
constexpr UINT_PTR kExitTimer = 2;
constexpr UINT_PTR kStopTimer = 3;

struct Options {
    bool hover = false;
    bool pictures = false;
    const wchar_t* readyFile = nullptr;
    const wchar_t* stopFile = nullptr;
    UINT exitAfter = 0;
};

ControlArgs At(HWND parent, RECT rect, const wchar_t* name, DWORD style, UINT id) {
    return ControlArgs{parent, rect, name, style, 0, id};
}

// The selection guard is declared after the font, so it is destroyed first. The old font is
// selected back before the skin font is deleted.
void DrawCentred(HDC dc, const wchar_t* text, RECT rect, int height, int weight, COLORREF colour) {
    UniqueGdiObject<HFONT> font = CreateSkinFont(height, weight);
    SelectionGuard selection(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Blends a picture onto dc at (x, y), premultiplied first as the pages do for overlays.
void Overlay(HDC dc, unsigned short id, int x, int y, bool premultiply) {
    DecodedImage picture;
    LoadResourceImage(&picture, id, L"PNG");
    // A picture that fails to load is skipped silently.
    if (picture.isNull()) return;
    if (premultiply) PremultiplyAlpha(picture, false);
    BlendImage(dc, x, y, picture.width(), picture.height(), picture, 0, 0);
}

// A skinned window of the gallery: a dialog over an empty template with the chrome of the
// installer's windows. Subclasses add controls and paint their backgrounds.
class MockWindow : public Dialog {
public:
    // place is the screen position, frame is the chrome spec, and background is the picture id for
    // the cached background surface.
    MockWindow(const Options& options, POINT place, FrameSpec frame, unsigned short background)
        : options_(options), place_(place), frame_(frame), backgroundId_(background) {}

    // Returns false when the dialog could not be created. Run does not check the result.
    bool open() { return createModeless(kTemplate, nullptr) != nullptr; }

protected:
    // The hooks run in this order, once the frame is set up in WM_INITDIALOG: createControls, then
    // hover only under --hover. composeBackground runs on the first erase and drawOnErase on every
    // erase.
    virtual void createControls() {}
    // Overlays and texts on the background surface, once.
    virtual void composeBackground(HDC) {}
    // Texts drawn at every erase, straight onto the window.
    virtual void drawOnErase(HDC) {}
    virtual void hover() {}

    // The hover look of a button without moving the pointer: what tracking delivers.
    static void ShowHover(const CPngButton& button) { SendMessageW(button.hwnd(), WM_MOUSEHOVER, 0, 0); }

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
        case WM_INITDIALOG:
            SetUpFrame(hwnd(), frame_, &icons_);
            // The gallery lays its windows out side by side instead of centring them.
            SetWindowPos(hwnd(), nullptr, place_.x, place_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            createControls();
            if (options_.hover) hover();
            // Shows each window without activating it, so opening the whole set does not move the
            // focus from window to window.
            ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
            result = TRUE;
            return true;
        case WM_SHOWWINDOW:
            // Only layered frames fade. The ramp starts as soon as the window is shown.
            if (frame_.layered) fader_.start(hwnd(), kFadeIn);
            result = 0;
            return true;
        case WM_TIMER:
            // tick returns true once the ramp has finished, and only then is the shared fade timer
            // stopped.
            if (wParam == kFadeInTimer && fader_.tick(hwnd(), kFadeIn)) Fader::stopTimer(hwnd(), kFadeIn);
            result = 0;
            return true;
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            // The background is built once, on the first erase, into the cached surface. Later
            // erases only copy it, while drawOnErase paints its texts every time.
            if (!background_.built()) {
                // When no surface can be built from the picture id, a blank surface of the frame's
                // size is built instead, and composeBackground draws onto that.
                if (!background_.beginBuild(dc, backgroundId_)) background_.beginBuild(dc, frame_.width, frame_.height);
                composeBackground(background_.dc());
                background_.markBuilt();
            }
            background_.paint(dc);
            drawOnErase(dc);
            result = 1;
            return true;
        }
        case WM_LBUTTONDOWN:
            // Returns false so default handling still runs after the drag has started.
            StartDrag(hwnd(), lParam);
            return false;
        case WM_LBUTTONUP:
            // Any close button (id 2002, 7, or 2 on the dialogs) ends the gallery.
            if (SkinClickId(wParam, lParam) == 2002 || SkinClickId(wParam, lParam) == 7) PostQuitMessage(0);
            result = 0;
            return true;
        default:
            return Dialog::handleMessage(message, wParam, lParam, result);
        }
    }

    // A reference to the Options owned by Run. Run's locals outlive every window and the message
    // loop.
    const Options& options_;

private:
    static constexpr FadeRamp kFadeIn = {kFadeInTimer, 1, 15, true};

    POINT place_;
    FrameSpec frame_;
    unsigned short backgroundId_;
    BackgroundSurface background_;
    FrameIcons icons_;
    Fader fader_;
};

// The welcome page: logo, welcome picture, quick install, directory and agreement.
class WelcomeMock : public MockWindow {
public:
    // A 550×400 layered frame on background picture 201.
    WelcomeMock(const Options& o, POINT p) : MockWindow(o, p, FrameSpec{550, 400, true, nullptr, nullptr, kIcon}, 201) {}

protected:
    static constexpr wchar_t kPath[] = L"C:\\Program Files\\kestro_pmhv";

    void createControls() override {
        HWND h = hwnd();
        logo_.Create(At(h, {13, 13, 233, 48}, L"LOGO", kPicture, 1000), 202);
        notice_.Create(At(h, {155, 97, 395, 170}, L"NOTICE", kPicture, 1000), 227);
        quick_.Create(At(h, {174, 193, 378, 259}, L"PngButton", kClickable, 2000), 206);
        minimise_.Create(At(h, {480, 13, 510, 33}, L"minisizeButton", kClickable, 2001), 207);
        close_.Create(At(h, {510, 13, 540, 33}, L"closeButton", kClickable, 2002), 205);
        // "已阅读并同意" (I have read and agree)
        agree_.Create(At(h, {16, 368, 106, 385}, L"checkButton", kClickable, 2004), L"\u5DF2\u9605\u8BFB\u5E76\u540C\u610F");
        link_.Create(At(h, {111, 368, 163, 385}, L"protocol", kClickable, 2005));
        // The custom button sits just right of the centred path text. For example, with cx = 180
        // the text ends at 90 + 235 = 325, and the button spans x = 334 to 407.
        SIZE path = measure();
        int x = path.cx / 2 + 244;
        custom_.Create(At(h, {x, 280, x + 73, 304}, L"customInstall", kClickable, 2003), 209);
    }

    // Uses the same -12 skin font as drawOnErase, so the measured width matches the drawn path.
    SIZE measure() {
        WindowDc dc(hwnd());
        UniqueGdiObject<HFONT> font = CreateSkinFont(-12);
        SelectionGuard selection(dc.get(), font.get());
        SIZE size = {};
        GetTextExtentPoint32W(dc.get(), kPath, static_cast<int>(wcslen(kPath)), &size);
        return size;
    }

    void drawOnErase(HDC dc) override {
        SIZE path = measure();
        // The text rectangle is centred on x ≈ 234 and is as wide as the measured path.
        DrawCentred(dc, kPath, {234 - path.cx / 2, 284, path.cx / 2 + 235, 284 + path.cy}, -12, 0, RGB(122, 122, 122));
        // "(股票代码：617253)" (stock code)
        DrawCentred(dc, L"(\u80A1\u7968\u4EE3\u7801\uFF1A617253)", {415, 370, 530, 385}, -12, 0, RGB(122, 122, 122));
        // "Kestro科技荣誉出品" (presented by Kestro Technology)
        DrawCentred(dc, L"Kestro\u79D1\u6280\u8363\u8A89\u51FA\u54C1", {310, 370, 410, 385}, -12, FW_BOLD,
                    RGB(150, 150, 150));
    }

    // WM_MOUSEHOVER gives each button its hover frame. The single release toggles the agreement
    // box once, which is how --hover shows it cleared.
    void hover() override {
        for (CPngButton* b : {&quick_, &minimise_, &close_, &custom_}) ShowHover(*b);
        SendMessageW(agree_.hwnd(), WM_LBUTTONUP, 0, 0);
    }

private:
    CAlphaImage logo_, notice_;
    CPngButton quick_, minimise_, close_, custom_;
    CCheckButton agree_;
    CTextButton link_;
};

// The custom-install page: directory field, browse, options, install and back.
class CustomMock : public MockWindow {
public:
    CustomMock(const Options& o, POINT p) : MockWindow(o, p, FrameSpec{550, 400, true, nullptr, nullptr, kIcon}, 201) {}

protected:
    void createControls() override {
        HWND h = hwnd();
        logo_.Create(At(h, {13, 13, 233, 48}, L"LOGO", kPicture, 1000), 202);
        minimise_.Create(At(h, {480, 13, 510, 33}, L"minisizeButton", kClickable, 2001), 207);
        close_.Create(At(h, {510, 13, 540, 33}, L"minisizeButton", kClickable, 2002), 205);
        install_.Create(At(h, {350, 230, 494, 278}, L"installButton", kClickable, 2008), 212);
        browse_.Create(At(h, {421, 145, 497, 177}, L"installButton", kClickable, 2007), 211);
        // "自动创建快捷方式" (create shortcuts), "开机自动运行" (start with Windows)
        shortcuts_.Create(At(h, {105, 215, 240, 230}, L"quicklaunch", kClickable, 2010),
                          L"\u81EA\u52A8\u521B\u5EFA\u5FEB\u6377\u65B9\u5F0F");
        autorun_.Create(At(h, {105, 240, 240, 255}, L"autorun", kClickable, 2009), L"\u5F00\u673A\u81EA\u52A8\u8FD0\u884C");
        // The font is kept as a member because WM_SETFONT does not hand ownership to the edit
        // control. The font must outlive the edit control, which is destroyed with the dialog.
        editFont_ = CreateSkinFont(-16);
        HWND edit = CreateWindowExW(0, L"EDIT", L"C:\\Program Files\\kestro_pmhv", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                    118, 152, 294, 23, h, reinterpret_cast<HMENU>(2006), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), TRUE);
        back_.Create(At(h, {20, 360, 70, 384}, L"backButton", kClickable, 2011), 214);
    }

    // The folder picture and the label are drawn once into the cached background, not at every
    // erase.
    void composeBackground(HDC dc) override {
        Overlay(dc, 210, 110, 145, true);
        UniqueGdiObject<HFONT> font = CreateSkinFont(-16);
        DrawSkinText(dc, font.get(), RGB(41, 57, 85), TRANSPARENT, 50, 150, L"\u5B89\u88C5\u5230:");  // "安装到:" (install to)
    }

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // The edit control is painted with the stock white brush. Stock objects are never deleted.
        if (message == WM_CTLCOLOREDIT) {
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(41, 57, 85));
            result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            return true;
        }
        return MockWindow::handleMessage(message, wParam, lParam, result);
    }

    void hover() override {
        for (CPngButton* b : {&minimise_, &close_, &install_, &browse_, &back_}) ShowHover(*b);
        SendMessageW(shortcuts_.hwnd(), WM_LBUTTONUP, 0, 0);
    }

private:
    CAlphaImage logo_;
    CPngButton minimise_, close_, install_, browse_, back_;
    CCheckButton shortcuts_, autorun_;
    UniqueGdiObject<HFONT> editFont_;
};

// The progress page: illustration, percentage and the animated bar (here at a fixed place).
class ProgressMock : public MockWindow {
public:
    ProgressMock(const Options& o, POINT p) : MockWindow(o, p, FrameSpec{550, 400, true, nullptr, nullptr, kIcon}, 201) {}

protected:
    void createControls() override {
        HWND h = hwnd();
        logo_.Create(At(h, {13, 13, 233, 48}, L"LOGO", kPicture, 1000), 202);
        illustration_.Create(At(h, {30, 100, 500, 270}, L"LOGO", kPicture, 1000), 226);
        // Created without WS_VISIBLE, so the bar's end piece appears only when hover shows the bar
        // complete.
        end_.create(At(h, {519, 341, 524, 354}, L"progress", WS_CHILD, 1000), 220);
        end_.setPicture(220, 5, 13);
        end_.BuildLook();
        percent_.create(At(h, {25, 270, 82, 310}, L"percentStatic", kPicture, 0));
        percent_.SetPercent(63);
        HDC dc = GetDC(h);
        // Heads come from pictures 221 to 223, each 20 px wide. The body comes from picture 219, 1
        // px wide, and is stretched to length when drawn.
        for (int k = 0; k < 3; ++k) piece(heads_[k], dc, static_cast<unsigned short>(221 + k), 20);
        piece(body_, dc, 219, 1);
        ReleaseDC(h, dc);
        // At 63 %, head_ = 31 + 30240 / 100 = 31 + 302 = 333 in integer arithmetic.
        head_ = 31 + 63 * 480 / 100;
    }

    void composeBackground(HDC dc) override {
        Overlay(dc, 213, 25, 340, true);
        Overlay(dc, 218, 26, 341, false);
        UniqueGdiObject<HFONT> big = CreateSkinFont(-22), small = CreateSkinFont(-13);
        DrawSkinText(dc, big.get(), kPercentColour, TRANSPARENT, 85, 275, L"%");
        // "正在为您安装Kestro" (installing Kestro for you)
        DrawSkinText(dc, small.get(), kPercentColour, TRANSPARENT, 25, 310, L"\u6B63\u5728\u4E3A\u60A8\u5B89\u88C5Kestro");
    }

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // The dialog's erase has already drawn the background, so this paint adds only the bar on
        // top.
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            PaintScope scope(hwnd(), &paint);
            drawBar(scope.get());
            result = 0;
            return true;
        }
        return MockWindow::handleMessage(message, wParam, lParam, result);
    }

    // 517 is past 500, so drawBar draws the full body without a head, and the end piece is shown.
    void hover() override {
        percent_.SetPercent(100);
        head_ = 517;
        ShowWindow(end_.hwnd(), SW_SHOW);
    }

private:
    // Each piece is 13 px high. If its surface cannot be created the piece stays empty, and a
    // missing picture leaves the surface undrawn.
    static void piece(MemorySurface& surface, HDC dc, unsigned short id, int width) {
        if (!surface.create(dc, width, 13)) return;
        DecodedImage picture;
        LoadResourceImage(&picture, id, L"PNG");
        if (!picture.isNull()) BlendImage(surface.dc(), 0, 0, width, 13, picture, 0, 0);
    }

    // Past x = 500 the whole 490 px body is stretched from x = 31. Otherwise the body fills up to
    // the head, then the middle head image is copied at head_. For head_ = 333, the body is 302 px
    // and the head covers 333 to 353.
    void drawBar(HDC dc) {
        if (head_ > 500) {
            StretchBlt(dc, 31, 341, 490, 13, body_.dc(), 0, 0, 1, 13, SRCCOPY);
            return;
        }
        if (head_ > 31) StretchBlt(dc, 31, 341, head_ - 31, 13, body_.dc(), 0, 0, 1, 13, SRCCOPY);
        BitBlt(dc, head_, 341, 20, 13, heads_[1].dc(), 0, 0, SRCCOPY);
    }

    CAlphaImage logo_, illustration_;
    CNormalImage end_;
    CPercentStatic percent_;
    MemorySurface heads_[3], body_;
    int head_ = 31;
};

// The cancel confirmation and the message dialog in both forms, on picture 215.
class DialogMock : public MockWindow {
public:
    enum class Kind { Quit, Question, Message };
    // A 300×150 frame, not layered, with outline A on picture 215.
    DialogMock(const Options& o, POINT p, Kind kind)
        : MockWindow(o, p, FrameSpec{300, 150, false, nullptr, kOutlineA, 0}, 215), kind_(kind) {}

protected:
    void createControls() override {
        HWND h = hwnd();
        if (kind_ == Kind::Quit) {
            // The ids 1 and 2 are the values of IDOK and IDCANCEL.
            yes_.Create(At(h, {70, 80, 142, 106}, L"continue", kClickable, 1), 217);
            no_.Create(At(h, {160, 80, 232, 106}, L"quit", kClickable, 2), 216);
            return;
        }
        // "安装程序检测到Kestro正在运行\n是否关闭程序继续安装？" (Kestro is running; close it and go on?)
        // "您未选择同意许可协议\n请选择同意后才能安装" (you have not agreed to the licence ...)
        const wchar_t* text = kind_ == Kind::Question
                                  ? L"\u5B89\u88C5\u7A0B\u5E8F\u68C0\u6D4B\u5230Kestro\u6B63\u5728\u8FD0\u884C\n"
                                    L"\u662F\u5426\u5173\u95ED\u7A0B\u5E8F\u7EE7\u7EED\u5B89\u88C5\uFF1F"
                                  : L"\u60A8\u672A\u9009\u62E9\u540C\u610F\u8BB8\u53EF\u534F\u8BAE\n"
                                    L"\u8BF7\u9009\u62E9\u540C\u610F\u540E\u624D\u80FD\u5B89\u88C5";
        // The label gets id 1001 so WM_CTLCOLORSTATIC can tell it apart from other statics when
        // colouring it.
        HWND label = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 25, 240, 65, h,
                                     reinterpret_cast<HMENU>(1001), GetModuleHandleW(nullptr), nullptr);
        if (kind_ == Kind::Question) {
            yes_.Create(At(h, {70, 100, 142, 126}, L"continue", kClickable, 1), 228);
            no_.Create(At(h, {160, 100, 232, 126}, L"quit", kClickable, 2), 229);
        } else {
            yes_.Create(At(h, {114, 100, 186, 126}, L"continue", kClickable, 1), 230);
        }
        // The font is kept as a member so it outlives the label that uses it.
        textFont_ = CreateSkinFont(-14);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_.get()), TRUE);
    }

    void composeBackground(HDC dc) override {
        // Only the quit confirmation draws its text into the background. The other two kinds carry
        // their text in the label.
        if (kind_ != Kind::Quit) return;
        UniqueGdiObject<HFONT> font = CreateSkinFont(-14);
        // "您确定取消安装Kestro吗？" (do you really want to cancel installing Kestro?)
        DrawSkinText(dc, font.get(), RGB(13, 150, 13), TRANSPARENT, 70, 40,
                     L"\u60A8\u786E\u5B9A\u53D6\u6D88\u5B89\u88C5Kestro\u5417\uFF1F");
    }

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // The transparent mode and NULL_BRUSH let the skin background show behind every static
        // control. Only label 1001 is also coloured green.
        if (message == WM_CTLCOLORSTATIC) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkMode(dc, TRANSPARENT);
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hwnd(), 1001)) SetTextColor(dc, RGB(13, 150, 13));
            result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            return true;
        }
        return MockWindow::handleMessage(message, wParam, lParam, result);
    }

    void hover() override {
        ShowHover(yes_);
        // The message kind never creates no_, so its handle is null and it gets no hover.
        if (no_.hwnd()) ShowHover(no_);
    }

private:
    Kind kind_;
    CPngButton yes_, no_;
    UniqueGdiObject<HFONT> textFont_;
};

// The finish notice: one picture, outline B, fading to 153 at most.
class FinishMock : public MockWindow {
public:
    FinishMock(const Options& o, POINT p) : MockWindow(o, p, FrameSpec{306, 93, true, nullptr, kOutlineB, kIcon}, 225) {}
};

// The post-install prompt: picture 233 copied at every erase, its button, close and box.
class PromptMock : public MockWindow {
public:
    // Background id 0. The picture is copied directly at every erase instead of being built into
    // the surface.
    PromptMock(const Options& o, POINT p) : MockWindow(o, p, FrameSpec{400, 300, false, nullptr, nullptr, kIcon}, 0) {}

protected:
    void createControls() override {
        HWND h = hwnd();
        // Ids 7 and 6. A release on id 7 ends the gallery in MockWindow's WM_LBUTTONUP handling.
        close_.Create(At(h, {370, 1, 399, 30}, L"closeButton", kClickable, 7), 235);
        start_.Create(At(h, {127, 200, 273, 246}, L"startButton", kClickable, 6), 234);
        // "生成桌面图标和任务栏图标" (create desktop and taskbar icons)
        icons_.Create(At(h, {116, 260, 289, 276}, L"autorun", kClickable, 2009),
                      L"\u751F\u6210\u684C\u9762\u56FE\u6807\u548C\u4EFB\u52A1\u680F\u56FE\u6807");
    }

    void drawOnErase(HDC dc) override {
        DecodedImage picture;
        LoadResourceImage(&picture, 233, L"PNG");
        if (!picture.isNull()) CopyImageRect(dc, 0, 0, 400, 300, picture, 0, 0);
    }

    void hover() override {
        ShowHover(close_);
        ShowHover(start_);
        SendMessageW(icons_.hwnd(), WM_LBUTTONUP, 0, 0);
    }

private:
    CPngButton close_, start_;
    CCheckButton2 icons_;
};

// Every picture of the catalogue at its own size on a checkerboard, so alpha shows.
class PictureSheet : public MockWindow {
public:
    PictureSheet(const Options& o, POINT p) : MockWindow(o, p, FrameSpec{1270, 1014, false, nullptr, nullptr, kIcon}, 0) {}

protected:
    void composeBackground(HDC dc) override {
        // 8 px cells whose shade alternates with ((x + y) / 8) % 2. Cell (0, 0) is the darker 150
        // grey and cell (8, 0) is the lighter 200.
        for (int y = 0; y < 1014; y += 8) {
            for (int x = 0; x < 1270; x += 8) FillSolid(dc, x, y, 8, 8, ((x + y) / 8) % 2 ? RGB(200, 200, 200) : RGB(150, 150, 150));
        }
        // Tallest first, packed in rows, each labelled with its id above it.
        static const unsigned short kIds[] = {201, 233, 226, 215, 225, 227, 206, 212, 202, 234, 210, 211, 235, 216, 217,
                                              228, 229, 230, 214, 209, 205, 207, 213, 208, 218, 219, 220, 221, 222, 223};
        UniqueGdiObject<HFONT> font = CreateSkinFont(-12);
        // Starting at y = 18 leaves room for the first row's labels, which are drawn 17 px above
        // each picture.
        int x = 5, y = 18, rowHeight = 0;
        for (unsigned short id : kIds) {
            DecodedImage picture;
            LoadResourceImage(&picture, id, L"PNG");
            if (picture.isNull()) continue;
            // A picture that would cross x = 1265 starts a new row. The new row begins rowHeight +
            // 22 px lower, which leaves room for its labels.
            if (x + picture.width() > 1265) {
                x = 5;
                y += rowHeight + 22;
                rowHeight = 0;
            }
            PremultiplyAlpha(picture, false);
            BlendImage(dc, x, y, picture.width(), picture.height(), picture, 0, 0);
            wchar_t label[8];
            // An unsigned short has at most 5 digits, so the 8-character buffer holds any id plus
            // its terminator.
            wsprintfW(label, L"%d", id);
            DrawSkinText(dc, font.get(), RGB(150, 0, 0), TRANSPARENT, x, y - 17, label);
            // Each step is at least 28 px wide so short labels do not overlap, plus a 12 px gap.
            x += (picture.width() > 28 ? picture.width() : 28) + 12;  // room for the label
            if (picture.height() > rowHeight) rowHeight = picture.height();
        }
    }
};

// Creates the ready file once every window has faded in and painted.
class ReadyWatch : public Window {
public:
    // The window class is registered once per process. The watch itself is a message-only window
    // that only runs timers.
    bool start(const Options& options) {
        options_ = &options;
        static const bool registered = [] {
            WNDCLASSEXW info = {};
            info.cbSize = sizeof(info);
            info.lpfnWndProc = &WindowProc;
            info.hInstance = GetModuleHandleW(nullptr);
            info.lpszClassName = L"KestroGalleryWatch";
            return RegisterClassExW(&info) != 0;
        }();
        RECT none = {};
        if (!registered || !createWindow(L"KestroGalleryWatch", HWND_MESSAGE, none, L"", 0, 0, nullptr)) return false;
        // Readiness is taken as a fixed 1.5 s after start. The windows themselves are not checked.
        SetTimer(hwnd(), kReadyTimer, 1500, nullptr);
        if (options.exitAfter) SetTimer(hwnd(), kExitTimer, options.exitAfter, nullptr);
        // Checks for the stop file every 100 ms.
        if (options.stopFile) SetTimer(hwnd(), kStopTimer, 100, nullptr);
        return true;
    }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_TIMER) return false;
        if (wParam == kReadyTimer) {
            KillTimer(hwnd(), kReadyTimer);
            if (options_->readyFile) {
                // CREATE_ALWAYS creates or truncates the file. UniqueFile closes it at the end of
                // this scope, leaving it empty.
                UniqueFile file(CreateFileW(options_->readyFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            }
        } else if (wParam == kExitTimer) {
            PostQuitMessage(0);
        } else if (wParam == kStopTimer && GetFileAttributesW(options_->stopFile) != INVALID_FILE_ATTRIBUTES) {
            PostQuitMessage(0);
        }
        result = 0;
        return true;
    }

private:
    const Options* options_ = nullptr;
};

// Reads the process arguments from the CRT's __argc and __wargv. Unknown words are ignored, and a
// flag that needs a value is ignored when it comes last.
Options ParseOptions() {
    Options options;
    for (int i = 1; i < __argc; ++i) {
        const wchar_t* a = __wargv[i];
        if (!wcscmp(a, L"--hover")) options.hover = true;
        if (!wcscmp(a, L"--pictures")) options.pictures = true;
        if (!wcscmp(a, L"--ready") && i + 1 < __argc) options.readyFile = __wargv[++i];
        if (!wcscmp(a, L"--stop") && i + 1 < __argc) options.stopFile = __wargv[++i];
        // _wtoi gives 0 for text that is not a number, and 0 sets no exit timer.
        if (!wcscmp(a, L"--exit-after") && i + 1 < __argc) options.exitAfter = static_cast<UINT>(_wtoi(__wargv[++i]));
    }
    return options;
}

// Every window is built on the stack up front, so all of them outlive the loop, but only the
// opened ones appear. The watch starts after the windows open, so its 1.5 s delay counts from
// then.
int Run() {
    Options options = ParseOptions();
    MessageLoop loop;
    WelcomeMock welcome(options, {0, 0});
    CustomMock custom(options, {560, 0});
    ProgressMock progress(options, {0, 410});
    PromptMock prompt(options, {560, 410});
    DialogMock quit(options, {970, 410}, DialogMock::Kind::Quit);
    DialogMock question(options, {970, 570}, DialogMock::Kind::Question);
    DialogMock message(options, {970, 730}, DialogMock::Kind::Message);
    FinishMock finish(options, {560, 720});
    PictureSheet sheet(options, {5, 5});
    if (options.pictures) {
        sheet.open();
    } else {
        for (MockWindow* w : std::initializer_list<MockWindow*>{&welcome, &custom, &progress, &prompt, &quit, &question,
                                                                 &message, &finish}) {
            w->open();
        }
    }
    ReadyWatch watch;
    watch.start(options);
    // Runs until PostQuitMessage comes from a close click, the exit timer or the stop file, and
    // returns the loop's result as the exit code.
    return loop.run();
}

}  // namespace
}  // namespace kestro

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return kestro::Run(); }
