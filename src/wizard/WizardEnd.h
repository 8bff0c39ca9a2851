#pragma once
// How the interactive installer ends. Every end of the wizard (finish notice, confirmed
// cancel, refused running-product question) comes here from whichever thread it happens on,
// while other threads (the main thread's message loop, the custom page's thread, perhaps the
// install worker) still run.
#include <windows.h>

namespace kestro {

// Ends the process with exitCode through ExitProcess, which stops every other thread before
// anything is torn down. The C run time's exit would run static destructors first, while the
// other threads may still use those objects. The install log needs no flush: every line is
// written straight to the file when it is logged. Does not return, unless a test hook is set.
void EndWizard(UINT exitCode);

// Tests: called instead of ExitProcess, with the exit code; EndWizard then returns to its
// caller, which carries on as if nothing happened. Null restores the real end.
void SetWizardEndHookForTesting(void (*hook)(UINT exitCode));

}  // namespace kestro
