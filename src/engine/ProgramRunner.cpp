/*
 * Starts processes with CreateProcessW in a new console and closes their handles when done.
 * RunAndWait copies the command line, waits with a time limit, and can be redirected to a test
 * hook.
 */
#include "engine/ProgramRunner.h"

#include <wchar.h>

#include "engine/CommandLine.h"
#include "engine/InstallLog.h"
#include "platform/Cp936.h"
#include "platform/Text.h"

namespace kestro {

namespace {

RunAndWaitHook gRunAndWaitHook = nullptr;

bool Start(const wchar_t* applicationPath, wchar_t* commandLine, UniqueKernelHandle& process) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(applicationPath, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &info)) {
        return false;
    }
    // The thread handle is wrapped only so it closes when Start returns; the process handle moves
    // to the caller.
    UniqueKernelHandle thread(info.hThread);
    process.reset(info.hProcess);
    return true;
}

}  // namespace

void SetRunAndWaitHookForTesting(RunAndWaitHook hook) { gRunAndWaitHook = hook; }

void LogCommandLineTooLong(const char* what) {
    AppendLogLine({"command line too long, not run: ", what}, ERROR_FILENAME_EXCED_RANGE);
}

void RunAndWait(const wchar_t* commandLine, DWORD waitMs, UniqueFile* heldImage) {
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    wchar_t line[kCommandLineCapacity] = L"";
    if (!AppendText(line, kCommandLineCapacity, commandLine)) {
        // The log names the start of it: the program.
        char narrow[kCommandLineCapacity];
        // Only the first 200 wide units are converted, one byte is kept for the terminator, and a
        // failed conversion logs an empty name.
        int n = WideCharToMultiByte(kCodePage936, 0, commandLine, 200, narrow, sizeof narrow - 1, nullptr, nullptr);
        narrow[n > 0 ? n : 0] = '\0';
        LogCommandLineTooLong(narrow);
        if (heldImage) heldImage->reset();
        return;
    }
    if (gRunAndWaitHook) {
        gRunAndWaitHook(line, waitMs);
        if (heldImage) heldImage->reset();
        return;
    }
    UniqueKernelHandle process;
    bool started = Start(nullptr, line, process);
    // Released right after the start attempt and before the wait, whether or not the start
    // succeeded.
    if (heldImage) heldImage->reset();
    if (!started) return;
    // The wait's result is ignored; the process handle closes on return while the program may keep
    // running.
    WaitForSingleObject(process.get(), waitMs);
}

bool StartWithoutWaiting(const wchar_t* applicationPath, const wchar_t* commandLine) {
    wchar_t line[kCommandLineCapacity] = L"";
    if (!AppendText(line, kCommandLineCapacity, commandLine)) return false;
    UniqueKernelHandle process;
    return Start(applicationPath, line, process);
}

}  // namespace kestro
