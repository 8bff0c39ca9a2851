/*
 * Starts a program for a test, waits for it with a time limit, and finds and pokes its windows
 * from outside. StartedProgram owns the process handle from start until the destructor, which ends
 * a still-running process with exit code 99 before closing the handle. WaitForMarkedWindow and
 * WaitForDialog share one polling loop, WaitFor, which enumerates top-level windows every 50 ms
 * and hands Match a Search record. Match stops the enumeration at the first hit by returning
 * FALSE. The posting helpers only queue messages and return at once, so a caller confirms their
 * effect with a wait afterwards.
 */
#include "WindowDriver.h"

#include <wchar.h>

namespace kestro::e2e {

StartedProgram::~StartedProgram() {
    if (!process_) return;
    // A zero timeout only tests the state: WAIT_TIMEOUT means the process still runs, so it is
    // ended and given up to 5 seconds to go before its handle is closed.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool StartedProgram::start(const std::wstring& path, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so the local copy's writable buffer is
    // passed rather than the const arguments.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    // Only the process handle is kept; the thread handle is not needed for waiting or ending the
    // program.
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    processId_ = process.dwProcessId;
    return true;
}

RunResult StartedProgram::wait(DWORD timeoutMs) {
    RunResult result;
    if (!process_) return result;
    if (WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0) {
        result.finished = true;
        GetExitCodeProcess(process_, &result.exitCode);
    } else {
        // On timeout the result keeps finished false and the program is ended, so no started
        // program outlives the wait.
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    return result;
}

namespace {

struct Search {
    DWORD processId;
    const wchar_t* mark;  // or null: match by class and size
    int width, height;
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    if (search->mark) {
        // A marked window carries a property named by the mark whose value is its own handle; any
        // other value, null included, is no match.
        if (GetPropW(window, search->mark) != window) return TRUE;
    } else {
        wchar_t name[16] = L"";
        GetClassNameW(window, name, 16);
        RECT r = {};
        GetWindowRect(window, &r);
        // GetWindowRect gives the outer size, borders and caption included, so a caller's width
        // and height must count those in.
        if (wcscmp(name, L"#32770") != 0 || r.right - r.left != search->width || r.bottom - r.top != search->height) {
            return TRUE;
        }
    }
    search->found = window;
    return FALSE;
}

HWND WaitFor(Search search, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
        // The unsigned subtraction keeps the elapsed time right across GetTickCount's wrap. Each
        // pass enumerates before it checks the time, so a window that appears just at the deadline
        // is still found.
        if (search.found || GetTickCount() - start > timeoutMs) return search.found;
        Sleep(50);
    }
}

}  // namespace

HWND WaitForMarkedWindow(DWORD processId, const wchar_t* mark, DWORD timeoutMs) {
    return WaitFor(Search{processId, mark, 0, 0, nullptr}, timeoutMs);
}

HWND WaitForDialog(DWORD processId, int width, int height, DWORD timeoutMs) {
    return WaitFor(Search{processId, nullptr, width, height, nullptr}, timeoutMs);
}

bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (IsWindow(window)) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

std::wstring ControlText(HWND dialog, int id) {
    wchar_t text[512] = L"";
    // WM_GETTEXT is carried across processes; GetWindowTextW would not ask the other process.
    SendMessageTimeoutW(GetDlgItem(dialog, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    // On a timeout or a hung window the buffer stays empty, so an empty result also means the text
    // could not be read.
    return text;
}

// Posted, not sent: this returns before the dialog has handled the click.
void PostClick(HWND dialog, int id) { PostMessageW(dialog, WM_LBUTTONUP, 0, id); }

void PostEscape(HWND dialog) {
    // Both carry a repeat count of 1; the key-up's 0xC0000001 also sets bits 30 and 31, key
    // previously down and being released.
    PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(dialog, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

void PostAltF4(HWND dialog) {
    PostMessageW(dialog, WM_SYSKEYDOWN, VK_F4, 0x20000001);  // bit 29: Alt held
    // 0xE0000001 is the key-up form of the same: bits 29, 30 and 31 set, repeat count 1.
    PostMessageW(dialog, WM_SYSKEYUP, VK_F4, 0xE0000001);
}

}  // namespace kestro::e2e
