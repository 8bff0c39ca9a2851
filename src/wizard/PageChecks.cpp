#include "wizard/PageChecks.h"

#include "engine/StatsReport.h"
#include "registration/RunningProduct.h"
#include "wizard/CommonDlg.h"
#include "wizard/ProgressNotification.h"

namespace kestro {

bool WelcomeRunningProductDeclined() {
    return AskCloseRunningProduct(AskWithMessageDialog, SendCancelReport, PostProgress);
}

bool CustomRunningProductDeclined() { return AskTerminateRunningProduct(AskWithMessageDialog, PostProgress); }

InstallCheckSystem WelcomeInstallChecks() {
    InstallCheckSystem system = FileSystemInstallChecks();
    system.runningProductDeclined = WelcomeRunningProductDeclined;
    system.showMessage = AskWithMessageDialog;
    return system;
}

InstallCheckSystem CustomInstallChecks() {
    InstallCheckSystem system = FileSystemInstallChecks();
    system.runningProductDeclined = CustomRunningProductDeclined;
    system.showMessage = AskWithMessageDialog;
    return system;
}

}  // namespace kestro
