#pragma once
// Drives the windows of another process the way a user's input reaches them: finds them by
// their marks or their shape, reads their texts, and posts clicks and keys.
#include <windows.h>

#include <string>

#include "InstallerDriver.h"

namespace kestro::e2e {

// A program started by the test and not waited for; ended by the destructor if still running.
class StartedProgram {
public:
    StartedProgram() = default;
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Runs "path" arguments. False when it could not be started.
    bool start(const std::wstring& path, const std::wstring& arguments);
    DWORD processId() const { return processId_; }
    // Waits for the end; finished false (and the program ended) after timeoutMs.
    RunResult wait(DWORD timeoutMs);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// A visible top-level window of the process whose property mark holds its own handle, waiting
// up to timeoutMs for one to appear; null when none did.
HWND WaitForMarkedWindow(DWORD processId, const wchar_t* mark, DWORD timeoutMs = 60000);
// A visible top-level dialog (class "#32770") of the process with exactly this outer size.
HWND WaitForDialog(DWORD processId, int width, int height, DWORD timeoutMs = 60000);
// True once the window is destroyed (a dialog that ended), false after timeoutMs.
bool WaitUntilGone(HWND window, DWORD timeoutMs = 15000);

std::wstring ControlText(HWND dialog, int id);

// A skin control's click as the control reports it to the dialog.
void PostClick(HWND dialog, int id);
// What Escape, Alt+F4 and a close request deliver to a dialog.
void PostEscape(HWND dialog);
void PostAltF4(HWND dialog);

}  // namespace kestro::e2e
