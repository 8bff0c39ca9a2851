/*
 * Builds the two InstallCheckSystem sets the pages pass to their install checks; they share the
 * file-system operations and message dialog and differ only in the running-product question.
 */
#include "wizard/PageChecks.h"

#include "wizard/CommonDlg.h"
#include "wizard/RunningProductQuestion.h"

namespace kestro {

InstallCheckSystem WelcomeInstallChecks() {
    // The dialog members come back empty here, so both must be set before any check calls them.
    InstallCheckSystem system = FileSystemInstallChecks();
    system.runningProductDeclined = AskCloseRunningProductWithDialog;
    system.showMessage = AskWithMessageDialog;
    return system;
}

InstallCheckSystem CustomInstallChecks() {
    InstallCheckSystem system = FileSystemInstallChecks();
    system.runningProductDeclined = AskTerminateRunningProductWithDialog;
    system.showMessage = AskWithMessageDialog;
    return system;
}

}  // namespace kestro
