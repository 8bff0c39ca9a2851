#pragma once
// Starting the product's programs and StatsTool: a new console, shown normally, the
// installer's environment and current directory, and a bounded wait that never stops them.
#include <windows.h>

#include "platform/UniqueHandle.h"

namespace kestro {

// Starts commandLine (the program's quoted full path first) and waits at most waitMs for it to
// end; a program that outlives the wait keeps running. A program that does not start is
// skipped silently; a command line longer than the buffer is not run and is logged.
// heldImage, when given, is closed as soon as the process exists or failed to start: until
// then it keeps the program file from being replaced.
void RunAndWait(const wchar_t* commandLine, DWORD waitMs, UniqueFile* heldImage = nullptr);

// Starts applicationPath with commandLine (its quoted path, so the program sees no arguments)
// the same way, without waiting. False when it did not start.
bool StartWithoutWaiting(const wchar_t* applicationPath, const wchar_t* commandLine);

// One install log line for a command line that was not run because it would not fit its
// buffer; what names the program or command it was made from (code page 936).
void LogCommandLineTooLong(const char* what);

// Tests: every RunAndWait call goes to hook instead of the system; null restores.
using RunAndWaitHook = void (*)(const wchar_t* commandLine, DWORD waitMs);
void SetRunAndWaitHookForTesting(RunAndWaitHook hook);

}  // namespace kestro
