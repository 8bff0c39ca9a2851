/*
 * Ends the process with the given exit code through ExitProcess, or passes the code to the hook
 * set by SetWizardEndHookForTesting and returns.
 */
#include "wizard/WizardEnd.h"

namespace kestro {
namespace {

void (*gEndHook)(UINT) = nullptr;

}  // namespace

void EndWizard(UINT exitCode) {
    if (gEndHook) {
        gEndHook(exitCode);
        return;
    }
    ExitProcess(exitCode);
}

void SetWizardEndHookForTesting(void (*hook)(UINT)) { gEndHook = hook; }

}  // namespace kestro
