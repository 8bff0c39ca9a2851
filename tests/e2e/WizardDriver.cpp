/*
 * Drives an interactive installer process from outside and records the progress messages it posts.
 * ProgressSubscriber owns a hidden window on a thread of its own. Its constructor waits for that
 * thread's ready signal, Proc appends each progress value with its arrival time under a mutex, and
 * the readers copy the list under the same mutex. WizardRun owns the installer's process handle,
 * classifies its top-level windows with kindOf, and polls them through Visit every 20 ms in
 * waitFor and waitUntilGone. SuspendedThreads holds suspended thread handles until resume or
 * destruction, and the two measuring functions read screen font metrics and a window's layered
 * alpha.
 */
#include "WizardDriver.h"

#include <tlhelp32.h>

#include "InstallerDriver.h"

namespace kestro::e2e {

// ---- ProgressSubscriber ------------------------------------------------------------------

ProgressSubscriber::ProgressSubscriber() {
    // The event is manual-reset and starts unsignalled, so once the thread sets it the wait below
    // sees it, whichever runs first.
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Thread, this, 0, &threadId_);
    // Waits up to 10 seconds for the window and the thread's queue to exist; without a thread the
    // constructor returns at once and window() stays null.
    if (thread_) WaitForSingleObject(ready_, 10000);
}

ProgressSubscriber::~ProgressSubscriber() {
    if (thread_) {
        // WM_QUIT ends the thread's GetMessageW loop, after which the thread destroys its window.
        // The post reaches the thread only because its queue was created before ready_ was set.
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
    }
    if (ready_) CloseHandle(ready_);
}

DWORD WINAPI ProgressSubscriber::Thread(LPVOID parameter) {
    auto* self = static_cast<ProgressSubscriber*>(parameter);
    // The function-local static registers the class once per process, so later subscribers reuse
    // it; if registration failed, every later subscriber also gets no window.
    static const bool registered = [] {
        WNDCLASSW info = {};
        info.lpfnWndProc = &Proc;
        info.hInstance = GetModuleHandleW(nullptr);
        info.lpszClassName = L"KestroTestProgressSubscriber";
        return RegisterClassW(&info) != 0;
    }();
    if (registered) {
        // A plain hidden top-level window: the installer posts to it like to any window.
        self->window_ = CreateWindowExW(0, L"KestroTestProgressSubscriber", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
        // Proc finds its subscriber through this user data; a message handled before this line
        // finds null and is dropped.
        SetWindowLongPtrW(self->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
    SetEvent(self->ready_);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    if (self->window_) DestroyWindow(self->window_);
    return 0;
}

LRESULT CALLBACK ProgressSubscriber::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The value travels in wParam and is narrowed through intptr_t to int, so a value posted as -1
    // is recorded as -1.
    if (message == kProgress) {
        auto* self = reinterpret_cast<ProgressSubscriber*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self) {
            std::lock_guard<std::mutex> hold(self->lock_);
            self->arrivals_.push_back({static_cast<int>(static_cast<intptr_t>(wParam)), GetTickCount64()});
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<ProgressSubscriber::Arrival> ProgressSubscriber::arrivals() const {
    std::lock_guard<std::mutex> hold(lock_);
    // Returns a copy, so callers read it without holding the lock while Proc keeps appending.
    return arrivals_;
}

std::vector<int> ProgressSubscriber::values() const {
    std::vector<int> out;
    for (const Arrival& a : arrivals()) out.push_back(a.value);
    return out;
}

bool ProgressSubscriber::waitFor(int value, DWORD timeoutMs) const {
    // The list is checked before the deadline is, so a zero timeout still looks once. The whole
    // list is searched each time, so a value that arrived before the call counts too.
    ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        for (const Arrival& a : arrivals()) {
            if (a.value == value) return true;
        }
        Sleep(20);
    } while (GetTickCount64() < end);
    return false;
}

// ---- WizardRun ---------------------------------------------------------------------------

WizardRun::WizardRun(const std::wstring& arguments) {
    // The installer path is quoted so blanks in it survive; one blank and the arguments follow
    // only when there are any.
    std::wstring line = L"\"" + InstallerPath() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // On failure process_ stays null: started() reports it, and running() and waitForExit() return
    // false.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        processId_ = info.dwProcessId;
    }
}

WizardRun::~WizardRun() {
    if (!process_) return;
    // A running installer is ended with exit code 99 and given 10 seconds before its handle is
    // closed.
    if (running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 10000);
    }
    CloseHandle(process_);
}

bool WizardRun::running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool WizardRun::waitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    // The exit code is read only once the wait saw the process end.
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(process_, exitCode);
    return true;
}

// The same mark test as WindowDriver's: the property must hold the window's own handle, and any
// other value does not count.
static bool Marked(HWND window, const wchar_t* mark) { return GetPropW(window, mark) == window; }

static SIZE ClientSize(HWND window) {
    RECT r = {};
    GetClientRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

Page WizardRun::kindOf(HWND window) const {
    // The tests run in order and the first match wins: the two marks, then field 2006, then a
    // child titled percentStatic, then client sizes. For example, a 306 by 93 client area is the
    // finish page, while 300 by 150 is the quit page only if controls 1 and 2 also exist.
    if (Marked(window, kMainWindowMark)) return Page::Welcome;
    if (Marked(window, kMessageDialogMark)) return Page::Message;
    if (GetDlgItem(window, 2006)) return Page::Custom;
    if (FindWindowExW(window, nullptr, nullptr, L"percentStatic")) return Page::Progress;
    SIZE size = ClientSize(window);
    if (size.cx == 306 && size.cy == 93) return Page::Finish;
    if (size.cx == 300 && size.cy == 150 && GetDlgItem(window, 1) && GetDlgItem(window, 2)) return Page::Quit;
    return Page::Other;
}

namespace {

struct Search {
    const WizardRun* run;
    DWORD processId;
    Page page;
    HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    // Only the welcome page may be hidden, because its mark identifies it even then; every other
    // kind must be visible.
    if (search->page != Page::Welcome && !IsWindowVisible(window)) return TRUE;
    // kindOf decides, so a window counts only under the first kind it matches.
    if (search->run->kindOf(window) != search->page) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND WizardRun::waitFor(Page page, DWORD timeoutMs) const {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        Search search = {this, processId_, page, nullptr};
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        // A process that has ended with no such window makes the wait give up at once instead of
        // running out the timeout.
        if (!running()) return nullptr;
        Sleep(20);
    } while (GetTickCount64() < end);
    return nullptr;
}

bool WizardRun::waitUntilGone(Page page, DWORD timeoutMs) const {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        Search search = {this, processId_, page, nullptr};
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        // True on the first pass that finds none, including after the process has ended and its
        // windows are gone.
        if (!search.found) return true;
        Sleep(20);
    } while (GetTickCount64() < end);
    return false;
}

// Posts to the page with the control's id in lParam, so the page handles it as if that control had
// reported the click.
void WizardRun::click(HWND page, int controlId) { PostMessageW(page, WM_LBUTTONUP, 0, controlId); }

void WizardRun::releaseOver(HWND page, int controlId) {
    // Posted to the control itself at client point (2, 2), inside its area, so the control reacts
    // first and then reports to its page.
    PostMessageW(GetDlgItem(page, controlId), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

static std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    // For another process's window, GetWindowTextW reads the text the system stores for it without
    // sending WM_GETTEXT; at most 1023 characters plus the terminator fit.
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring WizardRun::messageText(HWND dialog) { return TextOf(GetDlgItem(dialog, 1001)); }

std::wstring WizardRun::fieldText(HWND customPage) {
    // An edit control keeps its text itself: ask it (the message is carried across processes).
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    // Waits up to 5 seconds for the installer's thread; on a timeout the zeroed buffer gives an
    // empty string.
    SendMessageTimeoutW(GetDlgItem(customPage, 2006), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        5000, &copied);
    return text;
}

void WizardRun::setFieldText(HWND customPage, const std::wstring& text) {
    // SendMessageW blocks until the installer's thread has handled WM_SETTEXT; the system carries
    // the string across to the other process.
    SendMessageW(GetDlgItem(customPage, 2006), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool WizardRun::answerMessage(const std::wstring& expectedText, int button, DWORD timeoutMs) const {
    HWND dialog = waitFor(Page::Message, timeoutMs);
    // A dialog with other text is left open and not clicked.
    if (!dialog || messageText(dialog) != expectedText) return false;
    click(dialog, button);
    // Success also needs the dialog to be gone within another timeoutMs, so the answer took
    // effect.
    return waitUntilGone(Page::Message, timeoutMs);
}

std::vector<DWORD> WizardRun::threads() const {
    std::vector<DWORD> ids;
    // A snapshot of every thread in the system, filtered by owner below; threads that start or end
    // after it are not reflected.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == processId_) ids.push_back(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}

// ---- SuspendedThreads --------------------------------------------------------------------

SuspendedThreads::SuspendedThreads(const std::vector<DWORD>& ids) {
    for (DWORD id : ids) {
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, id);
        if (!thread) continue;
        // SuspendThread returns the previous suspend count, or (DWORD)-1 on failure. Only threads
        // that were actually suspended are kept, so count() tells how many took.
        if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
            CloseHandle(thread);
            continue;
        }
        handles_.push_back(thread);
    }
}

void SuspendedThreads::resume() {
    for (HANDLE thread : handles_) {
        // One resume for each suspension taken. The list is cleared afterwards, so the
        // destructor's later call does nothing.
        ResumeThread(thread);
        CloseHandle(thread);
    }
    handles_.clear();
}

// ---- Measurements ------------------------------------------------------------------------

int PathTextWidth(const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    // "微软雅黑", as the page asks for it
    HFONT font = CreateFontW(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"\u5FAE\u8F6F\u96C5\u9ED1");
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size = {};
    // The width in pixels of the text on the screen's device context, measured as a single line.
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

int WindowAlpha(HWND window) {
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    // A window that is not layered, or has no LWA_ALPHA set, is fully opaque and reported as 255.
    if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags) || !(flags & LWA_ALPHA)) return 255;
    return alpha;
}

}  // namespace kestro::e2e
