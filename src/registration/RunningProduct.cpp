#include "registration/RunningProduct.h"

#include <tlhelp32.h>

#include "platform/UniqueHandle.h"

namespace kestro {

// "安装程序检测到Kestro正在运行\n是否关闭程序继续安装？"
const wchar_t kRunningProductQuestion[] =
    L"\u5B89\u88C5\u7A0B\u5E8F\u68C0\u6D4B\u5230Kestro\u6B63\u5728\u8FD0\u884C\n"
    L"\u662F\u5426\u5173\u95ED\u7A0B\u5E8F\u7EE7\u7EED\u5B89\u88C5\uFF1F";

namespace {

constexpr int kYesNoMode = 4;
constexpr int kAnswerContinue = 6;
constexpr int32_t kCancelledValue = -100;

struct WindowSearch {
    const wchar_t* propertyName;
    HWND found;
};

// A property that holds some other window's handle is not a mark: only the product sets a
// window's own handle under its own window.
BOOL CALLBACK MatchMarkedWindow(HWND window, LPARAM context) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
    if (GetPropW(window, search->propertyName) == static_cast<HANDLE>(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The snapshot reports failure as INVALID_HANDLE_VALUE, like CreateFile.
using UniqueSnapshot = UniqueHandle<FileHandleTraits>;

// The question is owned by the asking thread's active window, so it stays above the page.
bool UserAgreesToStop(QuestionFunction ask) {
    return ask(GetActiveWindow(), kRunningProductQuestion, kYesNoMode) == kAnswerContinue;
}

}  // namespace

HWND FindWindowByProperty(const wchar_t* propertyName) {
    WindowSearch search{propertyName, nullptr};
    EnumWindows(MatchMarkedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindChildWindowByProperty(const wchar_t* propertyName, HWND parent) {
    WindowSearch search{propertyName, nullptr};
    EnumChildWindows(parent, MatchMarkedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindChildWindowByProperties(const wchar_t* mainName, const wchar_t* childName) {
    HWND mainWindow = FindWindowByProperty(mainName);
    return mainWindow ? FindChildWindowByProperty(childName, mainWindow) : nullptr;
}

DWORD FindProcessByName(const wchar_t* exeName) {
    UniqueSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (lstrcmpW(entry.szExeFile, exeName) == 0) return entry.th32ProcessID;
    }
    return 0;
}

bool AskCloseRunningProduct(QuestionFunction ask, CancelReportFunction reportCancel, ProgressPostFunction post) {
    HWND mainWindow = FindWindowByProperty(kProductMainWindowMark);
    if (!mainWindow) return false;
    if (UserAgreesToStop(ask)) {
        PostMessageW(mainWindow, WM_CLOSE, 1, 0);
        // Searched anew: the main window may already have gone, and then so has its child.
        if (HWND child = FindChildWindowByProperties(kProductMainWindowMark, kProductChildWindowMark)) {
            PostMessageW(child, WM_CLOSE, 1, 0);
        }
        return false;
    }
    if (reportCancel) reportCancel();
    if (post) post(kCancelledValue);
    return true;
}

bool AskTerminateRunningProduct(QuestionFunction ask, ProgressPostFunction post) {
    if (!FindWindowByProperty(kProductMainWindowMark)) return false;
    if (UserAgreesToStop(ask)) {
        if (DWORD id = FindProcessByName(kProductProcessName)) {
            UniqueKernelHandle process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, id));
            if (process) TerminateProcess(process.get(), 0);
        }
        return false;
    }
    if (post) post(kCancelledValue);
    return true;
}

}  // namespace kestro
