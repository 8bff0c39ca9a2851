/*
 * Reads pixels back from bitmaps, device contexts and windows as top-down RGB arrays, reads single
 * pixels of decoded images, drains the message queue for a set time, and provides a host window
 * for tests. ReadWindow goes through ReadDc, which copies the DC into a 32-bit top-down DIB
 * section. ReadBitmap asks GetDIBits for the same layout, and both convert the BGRX bytes with
 * FromBgrx. Pump sees only the calling thread's queue, so it must run on the thread that owns the
 * windows under test. TestHost::open registers its window class once per process before it creates
 * the window.
 */
#include "skin/SkinTestSupport.h"

#include <ostream>

#include "platform/Gdi.h"
#include "skin/SkinControl.h"

namespace kestro::test {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "RGB(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance;
}

// A negative height asks for a top-down DIB, so row 0 is the top row and the bytes follow the
// order of Pixels. 32 bits with BI_RGB gives 4 bytes per pixel and no row padding.
static BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

static Pixels FromBgrx(const unsigned char* bits, int width, int height) {
    Pixels out;
    out.width = width;
    out.height = height;
    out.data.resize(static_cast<size_t>(width) * height);
    // Each 32-bit pixel is stored as blue, green, red and then an unused byte, so red is at 4i+2;
    // for example, pixel 1 reads red, green and blue from bytes 6, 5 and 4.
    for (size_t i = 0; i < out.data.size(); ++i) out.data[i] = Rgb{bits[4 * i + 2], bits[4 * i + 1], bits[4 * i]};
    return out;
}

Pixels ReadBitmap(HBITMAP bitmap, int width, int height) {
    std::vector<unsigned char> bits(static_cast<size_t>(width) * height * 4);
    BITMAPINFO info = TopDown32(width, height);
    HDC screen = GetDC(nullptr);
    // GetDIBits converts to the layout in info and returns the number of rows copied. Any
    // shortfall, including 0 on failure, gives an empty Pixels.
    int rows = GetDIBits(screen, bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height) return Pixels{};
    return FromBgrx(bits.data(), width, height);
}

Pixels ReadDc(HDC dc, int x, int y, int width, int height) {
    BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    // A DIB section exposes its bits through the pointer, so the copied pixels can be read
    // directly without a further GetDIBits call.
    UniqueGdiObject<HBITMAP> target(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueHdc memory(CreateCompatibleDC(nullptr));
    {
        // The inner block limits the bitmap's selection into the memory DC to the copy itself, and
        // it ends before the bits are read.
        SelectionGuard selection(memory.get(), target.get());
        if (!BitBlt(memory.get(), 0, 0, width, height, dc, x, y, SRCCOPY)) return Pixels{};
    }
    // GDI may batch drawing calls. Flushing makes sure the BitBlt has reached the DIB bits before
    // they are read through the pointer.
    GdiFlush();
    return FromBgrx(static_cast<unsigned char*>(bits), width, height);
}

Pixels ReadWindow(HWND window) {
    RECT client = {};
    // A client rectangle always starts at (0, 0), so its right and bottom are the width and
    // height.
    GetClientRect(window, &client);
    WindowDc dc(window);
    return ReadDc(dc.get(), 0, 0, client.right, client.bottom);
}

Rgb ImageRgb(const DecodedImage& image, int x, int y) {
    // The address moves pitch bytes per row and bitsPerPixel/8 bytes per column, and the colour is
    // read blue-first. For example, a 24-bit image at (2, 1) starts at pitch + 6.
    const unsigned char* p = image.bits() + y * image.pitch() + x * image.bitsPerPixel() / 8;
    return Rgb{p[2], p[1], p[0]};
}

int ImageAlpha(const DecodedImage& image, int x, int y) {
    // Images that do not use 32 bits per pixel have no alpha byte and count as fully opaque.
    if (image.bitsPerPixel() != 32) return 255;
    return image.bits()[y * image.pitch() + x * 4 + 3];
}

void Pump(DWORD ms, int* dragStarts) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_NCLBUTTONDOWN) {
                if (dragStarts) ++*dragStarts;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // The unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. The
        // queue is drained at least once, so Pump(0) simply empties it.
        if (GetTickCount() - start >= ms) break;
        // Sleeps up to 5 ms or until input arrives, so the loop does not spin while timers come
        // due and overshoots the deadline only slightly.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

bool TestHost::open(int left, int top, int width, int height) {
    // The function-local static registers the class on the first call only. A failed registration
    // is remembered, and every later open then fails as well.
    static const bool registered = [] {
        WNDCLASSEXW info = {};
        info.cbSize = sizeof(info);
        info.lpfnWndProc = &WindowProc;
        info.hInstance = GetModuleHandleW(nullptr);
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        info.lpszClassName = L"KestroTestHost";
        return RegisterClassExW(&info) != 0;
    }();
    if (!registered) return false;
    RECT rect = {left, top, left + width, top + height};
    if (!createWindow(L"KestroTestHost", nullptr, rect, L"test host", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW,
                      nullptr)) {
        return false;
    }
    // Shows the window without taking activation from the active window. UpdateWindow then paints
    // it at once, so the background exists before the first read-back.
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd());
    return true;
}

bool TestHost::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_ERASEBKGND:
        // The background is built on the first erase, from the DC passed in wParam. If beginBuild
        // fails, it is not marked built and the next erase tries again.
        if (!background_.built() && background_.beginBuild(reinterpret_cast<HDC>(wParam), kPageBackgroundId)) {
            background_.markBuilt();
        }
        background_.paint(reinterpret_cast<HDC>(wParam));
        // A nonzero result tells Windows the background has been erased.
        result = 1;
        return true;
    case WM_LBUTTONDOWN:
        ++presses;
        StartDrag(hwnd(), lParam);
        return false;
    case WM_LBUTTONUP: {
        clicks.push_back(Click{wParam, lParam});
        // Every release is recorded, but only those SkinClickId accepts become commands. The tests
        // show it accepts only a zero wParam and then returns lParam as the id.
        int id = SkinClickId(wParam, lParam);
        if (id >= 0) {
            commands.push_back(id);
            if (onCommand) onCommand(id);
        }
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace kestro::test
