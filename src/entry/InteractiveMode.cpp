/*
 * Runs the interactive installer on the calling thread. RunInteractiveMode sets up COM and the bar
 * controls for as long as the wizard runs, then calls RunWizard. RunWizard claims the named
 * single-instance mutex, sends the start report, and hands the thread to the message loop around
 * the main window. The mutex handle is moved into a file-level holder, so the name stays claimed
 * until the process ends or a test releases it.
 */
#include "entry/InteractiveMode.h"

#include <commctrl.h>

#include "engine/StatsReport.h"
#include "manifest/InstallDirectory.h"
#include "platform/ComApartment.h"
#include "platform/MessageLoop.h"
#include "platform/SystemLibrary.h"
#include "platform/UniqueHandle.h"
#include "wizard/CommonDlg.h"

namespace kestro {

// "Kestro安装程序已经在运行\n只能运行一个"
const wchar_t kAlreadyRunningMessage[] =
    L"Kestro\u5B89\u88C5\u7A0B\u5E8F\u5DF2\u7ECF\u5728\u8FD0\u884C\n\u53EA\u80FD\u8FD0\u884C\u4E00\u4E2A";

namespace {

// Process-wide by nature: the name must stay taken until the process ends.
UniqueKernelHandle gSingleInstance;

}  // namespace

void ReleaseSingleInstanceForTesting() { gSingleInstance.reset(); }

int RunWizard(const wchar_t*, int showCommand, MainWindowFactory createMainWindow) {
    ExpandInstallDir();

    UniqueKernelHandle mutex(CreateMutexW(nullptr, FALSE, kSingleInstanceMutex));
    // GetLastError is read straight after CreateMutexW. ERROR_ALREADY_EXISTS with a valid handle
    // means another process already holds the name, so this process closes its own copy and shows
    // the refusal.
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        mutex.reset();
        AskWithMessageDialog(GetActiveWindow(), kAlreadyRunningMessage, 0);
        return 0;
    }
    // Without a handle nothing can be told about other installers: go on as the only one.
    if (mutex) gSingleInstance = std::move(mutex);

    SendStartReport();

    // The loop exists before the factory runs, because the factory relies on MessageLoop::Current.
    MessageLoop loop;
    HWND window = createMainWindow ? createMainWindow(showCommand) : nullptr;
    if (!window) return 0;
    SetPropW(window, kMainWindowMark, window);
    ShowWindow(window, showCommand);
    int result = loop.run();
    // The window may already be destroyed when the loop ends, so the mark is removed only from a
    // live window.
    if (IsWindow(window)) RemovePropW(window, kMainWindowMark);
    return result;
}

int RunInteractiveMode(const wchar_t* commandLine, int showCommand, MainWindowFactory createMainWindow) {
    ComApartment com;
    StartCommonControls(ICC_BAR_CLASSES);
    // RunWizard's result, 0 or the WM_QUIT code, is not used; this mode always ends with 2.
    RunWizard(commandLine, showCommand, createMainWindow);
    return 2;
}

}  // namespace kestro
