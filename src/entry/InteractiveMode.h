#pragma once
// The interactive mode: one installer at a time, the start report, the main window and the
// thread's message loop. The wizard's pages drive everything from there and end the process.
#include <windows.h>

namespace kestro {

// Held by an interactive installer for the rest of its life; a second one refuses to run.
constexpr wchar_t kSingleInstanceMutex[] = L"ZoveDedIVI";
// Set on the main window, holding its own handle, so other programs can find the installer.
constexpr wchar_t kMainWindowMark[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";
// The refusal, two lines: "the Kestro installer is already running / only one can run".
extern const wchar_t kAlreadyRunningMessage[];

// Creates the main window as a modeless dialog without a parent, on the calling thread,
// whose message loop (MessageLoop::Current) already exists; RunWizard marks and shows it.
// Null when it cannot be created.
using MainWindowFactory = HWND (*)(int showCommand);

// The whole interactive mode: COM and the common controls for the thread, RunWizard, and
// their release. Returns the exit code, 2.
int RunInteractiveMode(const wchar_t* commandLine, int showCommand, MainWindowFactory createMainWindow);

// Expands the default directory, takes the single-instance mutex (or shows the refusal and
// returns 0), sends the start report, creates the main window (none: returns 0), marks it,
// shows it with showCommand and runs the message loop until WM_QUIT, whose code it returns.
// The command line is not examined.
int RunWizard(const wchar_t* commandLine, int showCommand, MainWindowFactory createMainWindow);

// Tests: lets go of the single-instance mutex this process holds.
void ReleaseSingleInstanceForTesting();

}  // namespace kestro
